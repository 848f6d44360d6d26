// A "*" at the start of a line of a library ends its data there: a line that begins with a
// number (a record's first number, a count, a point of a schedule) makes the read refuse the
// file naming the line of the "*" and the file, in every kind of library, with no FATAL.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "LibraryFixtures.h"
#include "core/Error.h"

namespace {

struct LibraryEndMark : LibraryFileWorld {};

TEST_F(LibraryEndMark, AStarBeforeALinesFirstNumberIsRefusedNamingItsLine) {
    struct Kind {
        const char* fixture;
        int kind;
    };
    const Kind kinds[] = {{"office.lb0", 0},   {"office.lb1", 1}, {"walls.lb2", 2},
                          {"openings.lb3", 3}, {"ducts.lb4", 4},  {"office.lb5", 5}};
    FatalGuard guard;
    int refused = 0;
    for (const Kind& k : kinds) {
        std::vector<std::string> lines;
        std::istringstream in(read_text_file(fixture_path(k.fixture)));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        for (size_t i = 2; i < lines.size(); i++) {
            const size_t at = lines[i].find_first_not_of(' ');
            if (at == std::string::npos ||
                !(std::isdigit((unsigned char)lines[i][at]) || lines[i][at] == '-'))
                continue;
            SCOPED_TRACE(std::string(k.fixture) + " line " + std::to_string(i + 1) + ": " + lines[i]);
            std::string text;
            for (size_t j = 0; j < lines.size(); j++)
                text += (j == i ? lines[j].substr(0, at) + "*" + lines[j].substr(at) : lines[j]) + "\n";
            const std::string file = dir.file(std::string("starred.lb") + std::to_string(k.kind));
            write_text_file(file, text);
            std::snprintf(path, sizeof path, "%s", file.c_str());
            library_lists_start();
            error_report(ERR_COUNT_RESET, "", 0, "");
            const size_t mark = log.text().size();
            int r = -1;
            ASSERT_NO_THROW(r = library_file_read(path, description, k.kind));
            const std::string said = log.text().substr(mark);
            EXPECT_EQ(r, 0) << said;
            EXPECT_NE(
                said.find("The data ends early at \"*\", in line " + std::to_string(i + 1) + " of " + file),
                std::string::npos)
                << said;
            EXPECT_EQ(said.find("FATAL"), std::string::npos) << said;
            refused++;
        }
    }
    EXPECT_GT(refused, 0);
}

}  // namespace
