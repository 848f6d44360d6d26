// A project's open counts no line of its file again unless it refuses something: the source/sink,
// filter and super airflow elements and the contaminants line read with no line looked up, and a
// refusal among them looks up one for its message, naming the line the value stands on.
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <string>

#include "PrjWorld.h"
#include "core/Reader.h"
#include "solver/Solver.h"

namespace {

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// How many messages of a log name a line.
int64_t lines_named(const std::string& log) {
    int64_t n = 0;
    for (size_t at = log.find(" in line "); at != std::string::npos; at = log.find(" in line ", at + 1)) n++;
    return n;
}

struct LineLookups : ProjectWorld {
    // Line lookups of an editor's open and of a solver's read of the file.
    int64_t open_lookups(const std::string& path) {
        const int64_t before = reader_line_lookups();
        open_file(path);
        return reader_line_lookups() - before;
    }
    int64_t run_lookups(const std::string& path) {
        FILE* f = std::fopen(dir.file("run.log").c_str(), "w");
        const int64_t before = reader_line_lookups();
        solver_run(path.c_str(), f);
        const int64_t n = reader_line_lookups() - before;
        std::fclose(f);
        return n;
    }
};

TEST_F(LineLookups, ElementsNameTheirLineOnlyWhenRefused) {
    const std::string good =
        read_text_file(std::string(VORODID_FIXTURES) + "/project/zone_icon_undefined.prj");
    const std::string path = dir.file("good.prj");
    write_text_file(path, good);
    EXPECT_EQ(open_lookups(path), 0) << log.text();
    EXPECT_EQ(run_lookups(path), 0) << read_text_file(dir.file("run.log"));
    // The line named is that of the value `to` puts in.
    const struct {
        const char* from;
        const char* to;
        int line;
        const char* said;
    } cases[] = {
        {"2 ! contaminants:\n   1 2\n", "3 ! contaminants:\n   1 2 7\n", 49,
         "Invalid species number, contaminant 3: 7"},
        {"2 cef 0.5", "2 cex 0.5", 206, "Undefined Element Type: cex"},
        {"1 CO2 ccf a_ccf", "1 CO2 ccx a_ccf", 244, "Undefined Element Type: ccx"},
        {"  2 6 1\n", "  2 5 1\n", 384, "Invalid schedulable member, airflow element 28: 5"},
    };
    int serial = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        const std::string bad = dir.file("bad" + std::to_string(++serial) + ".prj");
        write_text_file(bad, replaced(good, c.from, c.to));
        const std::string place = " in line " + std::to_string(c.line) + " of " + bad;
        const size_t mark = log.text().size();
        const int64_t opened = open_lookups(bad);
        const std::string said = log.text().substr(mark);
        EXPECT_NE(said.find(std::string(c.said) + place), std::string::npos) << said;
        // One lookup for each message that names a line (a refusal the reader then meets at the
        // section's end names its own).
        EXPECT_EQ(opened, lines_named(said)) << said;
        const int64_t ran_lookups = run_lookups(bad);
        const std::string ran = read_text_file(dir.file("run.log"));
        EXPECT_NE(ran.find(std::string(c.said) + place), std::string::npos) << ran;
        EXPECT_EQ(ran_lookups, lines_named(ran)) << ran;
    }
}

}  // namespace
