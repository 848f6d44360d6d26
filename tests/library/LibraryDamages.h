// Damaged copies of the library fixtures, each refused by the reader after some of its records
// were read: a record's first line cut short or deleted, a record's line deleted, the last
// element's last line one value short, a bad value in the middle of the file.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "LibraryFixtures.h"

struct LibraryDamage {
    const char* what;
    const char* fixture;
    int kind;
    int type;          // the manager's data type that lists the damaged records
    const char* from;  // the first text of the fixture that is replaced,
    const char* to;    // and what replaces it
};

inline const LibraryDamage library_damages[] = {
    {"profile's first line cut short", "walls.lb2", 2, 3, "2 4 2 wall\n", "2 4 2\n"},
    {"profile's point line deleted", "walls.lb2", 2, 3, " 120.0 -0.200\n", ""},
    {"profile's bad value mid-file", "walls.lb2", 2, 3, " 180.0 -0.500", " 180.0 -0.5x0"},
    {"airflow element's first line deleted", "openings.lb3", 3, 4, "3 25 plr_leak2 e02leak2\n", ""},
    {"airflow element's first line cut short", "openings.lb3", 3, 4, "6 23 plr_qcn e05qcn\n", "6 23\n"},
    {"airflow element's bad value mid-file", "openings.lb3", 3, 4, " 0 0.000173 0.65", " 0 0.000173 0.6q5"},
    {"last duct element's last line one value short", "ducts.lb4", 4, 5, " 0 0 0 0 0 0 0 0\n-999",
     " 0 0 0 0 0 0 0\n-999"},
    {"week schedule's first line cut short", "office.lb1", 1, 2, "  1    1    0 plain\n", "  1    1    0\n"},
    {"species' bad value mid-file", "office.lb0", 0, 1, " 18.0200 ", " 18.0x00 "},
    {"super element's first line cut short", "office.lb5", 5, 11, "  3   0   0   2   2   0 SE_sched\n",
     "  3   0   0   2   2   0\n"},
};

// The fixture's text with the damage done.
inline std::string library_damaged_text(const LibraryDamage& d) {
    std::string text = read_text_file(fixture_path(d.fixture));
    const size_t at = text.find(d.from);
    EXPECT_NE(at, std::string::npos) << d.what;
    if (at != std::string::npos) text.replace(at, std::string(d.from).size(), d.to);
    return text;
}
