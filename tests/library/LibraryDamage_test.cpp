// Damaged library files: every kind and form cut short at every line and inside it, and files
// of another kind. Each read ends, fails with its message when a section lost its end, and
// writes no more scratch text than the file holds; elements of the other kind are refused.
#include <gtest/gtest.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "shell/Startup.h"
#include "core/Error.h"
#include "core/Reader.h"
#include "library/LibConvert.h"
#include "library/Library.h"
#include "library/LibraryFixtures.h"
#include "project/Prjinout.h"

namespace {

class LibraryDamageTest : public LibraryFileWorld {
protected:
    int read_text(const std::string& text, int kind) {
        std::string file = dir.file("damaged.lib");
        write_text_file(file, text);
        std::remove(project_temp_path);
        library_lists_start();
        error_report(ERR_COUNT_RESET, "", 0, "");
        std::snprintf(path, sizeof path, "%s", file.c_str());
        return library_file_read(path, description, kind);
    }
    size_t log_mark = 0;
    // What the log received since the last mark.
    std::string recent() {
        std::fflush(log_file);
        std::ifstream in(log.name, std::ios::binary);
        in.seekg((std::streamoff)log_mark);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void mark() {
        std::fflush(log_file);
        std::error_code ec;
        log_mark = (size_t)std::filesystem::file_size(log.name, ec);
    }
    long scratch_size() {
        std::error_code ec;
        auto n = std::filesystem::file_size(project_temp_path, ec);
        return ec ? 0 : (long)n;
    }
};

// The text of a contaminant library of 2.1: the 2.0 fixture after its first step.
std::string contaminant_library_21(const std::string& folder) {
    char path[LIBRARY_PATH_SIZE];
    std::string file = folder + "/old.lb0";
    write_text_file(file, read_text_file(fixture_path("old_office.lb0")));
    std::snprintf(path, sizeof path, "%s", file.c_str());
    if (library_convert_20_21(path, 0) != 0) return "";
    return read_text_file(path);
}

// Offset of the start of the last line that begins with "-999": a cut before it takes a
// section's end away.
size_t last_end_mark(const std::string& text) {
    size_t at = text.rfind("\n-999");
    return at == std::string::npos ? 0 : at + 1;
}

TEST_F(LibraryDamageTest, EveryKindAndFormCutShortEndsWithItsMessage) {
    struct Case {
        const char* what;
        std::string text;
        int kind;
    };
    const std::vector<Case> cases = {
        {"contaminants 2.4", read_text_file(fixture_path("office.lb0")), 0},
        {"contaminants 2.0", read_text_file(fixture_path("old_office.lb0")), 0},
        {"contaminants 2.1", contaminant_library_21(dir.path.string()), 0},
        {"schedules 2.4", read_text_file(fixture_path("office.lb1")), 1},
        {"schedules without header", read_text_file(fixture_path("old_office.lb1")), 1},
        {"profiles 2.4", read_text_file(fixture_path("walls.lb2")), 2},
        {"profiles without header", read_text_file(fixture_path("old_walls.lb2")), 2},
        {"airflow elements 2.4", read_text_file(fixture_path("openings.lb3")), 3},
        {"airflow elements without header", read_text_file(fixture_path("old_openings.lb3")), 3},
        {"duct elements 2.4", read_text_file(fixture_path("ducts.lb4")), 4},
        {"duct elements without header", read_text_file(fixture_path("old_ducts.lb4")), 4},
        {"controls 2.4", read_text_file(fixture_path("office.lb5")), 5},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.text.empty()) << c.what;
        ASSERT_EQ(read_text(c.text, c.kind), 1) << c.what << "\n" << log.text();
        mark();
        // Cuts at every line start and in the middle of every line.
        std::vector<size_t> cuts = {0};
        for (size_t at = c.text.find('\n'); at != std::string::npos; at = c.text.find('\n', at + 1)) {
            size_t start = cuts.back();
            cuts.push_back(start + (at - start) / 2);
            cuts.push_back(at + 1);
        }
        const size_t end_mark = last_end_mark(c.text);
        for (size_t cut : cuts) {
            if (cut >= c.text.size()) continue;
            SCOPED_TRACE(std::string(c.what) + " cut at " + std::to_string(cut));
            mark();
            int result = read_text(c.text.substr(0, cut), c.kind);
            long scratch = scratch_size();
            EXPECT_LE(scratch, (long)(2 * cut + 4096)) << "scratch file grew";
            EXPECT_FALSE(reader_is_open());
            if (cut <= end_mark) {
                EXPECT_EQ(result, 0) << recent();
            }
            if (result == 0) {
                EXPECT_NE(recent().find("library"), std::string::npos) << recent();
            }
        }
    }
}

// A library of one kind opened as another, or a project opened as a library, is refused with
// the kind it holds; it is never taken for the older form without a header.
TEST_F(LibraryDamageTest, FileOfAnotherKindIsRefusedByItsKind) {
    struct Held {
        const char* file;
        const char* holds;
    };
    const Held held[] = {
        {"office.lb0", "holds a contaminant library"},  {"office.lb1", "holds a schedule library"},
        {"walls.lb2", "holds a wind pressure profile library"},
        {"openings.lb3", "holds an airflow element library"}, {"ducts.lb4", "holds a duct element library"},
        {"office.lb5", "holds a controls library"},
    };
    const char* const wanted[] = {", not a contaminant library", ", not a schedule library",
                                  ", not a wind pressure profile library", ", not an airflow element library",
                                  ", not a duct element library", ", not a controls library"};
    for (int k = 0; k < 6; k++) {
        const std::string text = read_text_file(fixture_path(held[k].file));
        for (int kind = 0; kind < 6; kind++) {
            if (kind == k) continue;
            SCOPED_TRACE(std::string(held[k].file) + " as kind " + std::to_string(kind));
            mark();
            EXPECT_EQ(read_text(text, kind), 0);
            EXPECT_NE(recent().find(std::string(held[k].holds) + wanted[kind]), std::string::npos) << recent();
            EXPECT_EQ(scratch_size(), 0) << "no conversion was tried";
        }
    }
    for (int kind = 0; kind < 6; kind++) {
        SCOPED_TRACE("project as kind " + std::to_string(kind));
        mark();
        EXPECT_EQ(read_text("VorodiD 2.4c 0\nA project\n", kind), 0);
        EXPECT_NE(recent().find(std::string("holds a project") + wanted[kind]), std::string::npos) << recent();
    }
}

// Elements of the other kind are refused by name in either library, whatever its form: a file
// whose header is misspelt passes for the form without a header, and its airflow elements (a
// super element among them, whose members only an airflow library resolves) must not come into
// a duct library that would save them as it could not read them again.
TEST_F(LibraryDamageTest, ElementsOfTheOtherKindAreRefusedByName) {
    std::string misspelt = read_text_file(fixture_path("openings.lb3"));
    misspelt.replace(0, std::strlen("AirflowElements"), "AilfrowElements");
    // The airflow fixture with a duct element after its last element.
    std::string with_duct = read_text_file(fixture_path("openings.lb3"));
    const std::string ducts = read_text_file(fixture_path("ducts.lb4"));
    const size_t first = ducts.find("\n1 23 dct_dwc") + 1, second = ducts.find("\n2 23 dct_plr") + 1;
    with_duct.replace(with_duct.find("28 ! flow elements:"), 2, "29");
    with_duct.insert(with_duct.rfind("-999\n"), "29" + ducts.substr(first + 1, second - first - 1));
    struct Case {
        const char* what;
        std::string text;
        int kind;
        const char* message;
    };
    const Case cases[] = {
        {"airflow library with a misspelt header as ducts", misspelt, 4, "Not a duct element: e00orfc"},
        {"airflow library without header as ducts", read_text_file(fixture_path("old_openings.lb3")), 4,
         "Not a duct element: e05qcn"},
        {"duct library without header as airflow elements", read_text_file(fixture_path("old_ducts.lb4")), 3,
         "Not an airflow element: d28dwc"},
        {"duct element in an airflow library", with_duct, 3, "Not an airflow element: d28dwc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mark();
        EXPECT_EQ(read_text(c.text, c.kind), 0);
        EXPECT_NE(recent().find(c.message), std::string::npos) << recent();
        EXPECT_NE(recent().find("Failed to read library file: "), std::string::npos) << recent();
    }
}

}  // namespace

namespace {

// A controls library whose super element holds a super node among its sub-nodes
// (nested_super.lb5), read whole and refused at faults after the super node's members were
// allocated: once the library lists are freed, LeakSanitizer (the native tree's) finds nothing
// the read allocated left behind.
TEST_F(LibraryDamageTest, ASuperNodeAmongSubNodesIsFreedWhetherReadOrRefused) {
    const std::string text = read_text_file(fixture_path("nested_super.lb5"));
    ASSERT_FALSE(text.empty());
    struct Case {
        const char* what;
        const char* from;  // its last occurrence replaced by `to`
        const char* to;
        int read;
    };
    const Case cases[] = {
        {"whole", "", "", 1},
        {"its section end mark damaged", "-999\n", "-998\n", 0},
        {"the node after it of an unknown kind", "  3 pas", "  3 pxs", 0},
        {"a member's number past the sub-nodes", "  3 pas   3 0 1   2", "  3 pas   3 0 1   7", 0},
        {"cut after the super node's data line", " 0 1 2 3\n", " 0 1 2 3\n*", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string damaged = text;
        if (*c.from) {
            const size_t at = damaged.rfind(c.from);
            ASSERT_NE(at, std::string::npos);
            damaged.replace(at, std::strlen(c.from), c.to);
        }
        const std::string file = dir.file("nested.lb5");
        write_text_file(file, damaged);
        int read = -1;
        read_boxes(file, 5, &read);
        EXPECT_EQ(read, c.read);
        library_lists_free();
#if defined(__SANITIZE_ADDRESS__)
        EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
    }
}

}  // namespace
