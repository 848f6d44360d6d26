// The solver program on a project where a "*" stands before a record's first number: the run
// is refused with exit code 2, its log names the line of the "*", and no scratch file or lock
// is left beside the project.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "TestSupport.h"

namespace {

TEST(SolverEndMark, AStarBeforeARecordsFirstNumberEndsTheRunWithItsRefusal) {
    struct Case {
        const char* fixture;  // below the fixtures' folder
        const char* line;     // the record's line as it stands
    };
    const Case cases[] = {
        {"/../../samples/house.prj", "   4    0   2   5   2   0   0   0   0   0   2"},  // a path
        {"/../../samples/house.prj", "   1  0   1   2   1   0"},                        // a duct segment
        {"/project/whole/every_section.prj", "   1  3   1   3   1   2"},                // a zone
        {"/project/whole/every_section.prj", "  1 1 0  44.0000"},                       // a species
        {"/project/whole/every_section.prj", "  1 sns"},                                // a control node
        {"/project/whole/every_section.prj", "  1   4   1   1   0"},                    // a source/sink
        {"/project/whole/every_section.prj", "1 4 0 office"},                           // an occupancy day
        {"/project/whole/every_section.prj", "2 cef 0.5"},                              // a filter element
        {"/project/whole/every_section.prj", "1 1 3 1 0.0001"},                         // an occupant
        {"/project/whole/every_section.prj", " 1 1 1 1 1 2 0"},                         // its week
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + ": " + c.line);
        std::string text = read_text_file(std::string(VORODID_FIXTURES) + c.fixture);
        const size_t found = text.find("\n" + std::string(c.line));
        ASSERT_NE(found, std::string::npos);
        const size_t at = text.find_first_not_of(' ', found + 1);
        text.insert(at, "*");
        int line = 1;
        for (size_t i = 0; i < at; i++) line += text[i] == '\n';
        const std::string prj = dir.file("starred.prj");
        write_text_file(prj, text);
        EXPECT_EQ(program_run(VORODID_SOLVER_EXE, {prj, "-w"}), 2);
        const std::string log = read_text_file(dir.file("starred.log"));
        EXPECT_NE(log.find("The data ends early at \"*\", in line " + std::to_string(line) + " of "),
                  std::string::npos)
            << log;
        EXPECT_EQ(log.find("FATAL"), std::string::npos) << log;
        for (const char* left : {"starred.log.tmp", "starred.sim.tmp", "starred.lock", "starred.sim"})
            EXPECT_FALSE(file_there(dir.file(left))) << left;
    }
}

}  // namespace
