// The reporter: counting, message joining and cutting, location, output modes, PathSplit, prompts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "TestSupport.h"
#include "core/Error.h"

TEST(ErrorReport, CountsOnlyErrorsAndAnswersRequests) {
    ReporterReset reset;
    LogCapture log;
    EXPECT_EQ(error_report(SEV_ERROR, "x", 1, "a", ""), 1);
    error_report(SEV_ERROR, "x", 1, "b", "");
    error_report(SEV_ERROR, "x", 1, "c", "");
    EXPECT_EQ(error_report(ERR_COUNT_READ, "", 0, ""), 3);
    EXPECT_EQ(error_report(SEV_NOTE, "x", 1, "n", ""), 3);
    EXPECT_EQ(error_report(ERR_COUNT_RESET, "", 0, ""), 0);
    EXPECT_EQ(error_report(SEV_WARNING, "x", 1, "w", ""), 0);
    EXPECT_EQ(error_report(-9, "", 0, ""), 0);
}

TEST(ErrorReport, LogHoldsCaptionLocationThenMessage) {
    ReporterReset reset;
    LogCapture log;
    error_report(SEV_ERROR, ".\\source\\Utils", 650, "Bad integer: ", "x1", "");
    EXPECT_EQ(log.text(), "ERROR  (file Utils, line 650)\n Bad integer: x1\n");
}

// Every piece is joined: an empty or null piece adds nothing and does not end the message, and
// the empty piece that older calls end their list with changes nothing.
TEST(ErrorReport, EmptyPiecesDoNotEndTheMessage) {
    const std::string empty, text = "x";
    struct Case {
        const char* what;
        std::string logged;
        std::string expected;
    };
    auto logged = [](auto... pieces) {
        ReporterReset reset;
        LogCapture log;
        error_report(SEV_ERROR, "f", 1, pieces...);
        return log.text();
    };
    const Case cases[] = {
        {"an empty text between quotes", logged("Not a valid number: ", "\"", empty.c_str(), "\""),
         "ERROR  (file f, line 1)\n Not a valid number: \"\"\n"},
        {"empty pieces first and last", logged("", "a", "", "b", ""), "ERROR  (file f, line 1)\n ab\n"},
        {"a null piece", logged("a", static_cast<const char*>(nullptr), "b"),
         "ERROR  (file f, line 1)\n ab\n"},
        {"a text piece", logged("<", text.c_str(), ">", ""), "ERROR  (file f, line 1)\n <x>\n"},
        {"only empty pieces", logged("", ""), "ERROR  (file f, line 1)\n \n"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.logged, c.expected) << c.what;
    ReporterReset reset;
    LogCapture log;
    ERR_REPORT(SEV_WARNING, "Date ", "", "not in range: ", empty.c_str(), "Dec30");
    EXPECT_NE(log.text().find("\n Date not in range: Dec30\n"), std::string::npos) << log.text();
}

TEST(ErrorReport, LongMessageIsCutAt255) {
    ReporterReset reset;
    LogCapture log;
    std::string piece(300, 'a');
    error_report(SEV_NOTE, "/src/core/Units.cpp", 7, piece.c_str(), "more", "");
    std::string text = log.text();
    std::string first = "NOTE  (file Units, line 7)\n";
    ASSERT_EQ(text.compare(0, first.size(), first), 0);
    std::string message = text.substr(first.size());
    EXPECT_EQ(message, " " + std::string(254, 'a') + "\n");
}

TEST(ErrorReport, FatalAndAboveEndTheProgram) {
    ReporterReset reset;
    LogCapture log;
    FatalGuard guard;
    EXPECT_THROW(error_report(7, "f", 3, "boom", ""), FatalExit);
    EXPECT_NE(log.text().find("FATAL  (file f, line 3)\n boom\n"), std::string::npos);
    EXPECT_EQ(error_report(ERR_COUNT_READ, "", 0, ""), 0);
}

TEST(ErrorReport, BoxModeShowsMessageWithLocationAndIcon) {
    ReporterReset reset;
    LogCapture log;
    error_mode = 2;
    struct Case {
        int severity;
        const char* caption;
        unsigned icon;
    } cases[] = {
        {SEV_NOTE, "NOTE", BOX_ICONINFORMATION},
        {SEV_WARNING, "WARNING", BOX_ICONEXCLAMATION},
        {SEV_ERROR, "ERROR", BOX_ICONSTOP},
    };
    for (auto& c : cases) {
        message_box_reset();
        error_report(c.severity, "a/b/Config.cpp", 12, "Hello", "");
        ASSERT_EQ(message_box_history().size(), 1u) << c.caption;
        const ShownBox& box = message_box_history()[0];
        EXPECT_EQ(box.caption, c.caption);
        EXPECT_EQ(box.text, " Hello\n  (file Config, line 12)\n");
        EXPECT_EQ(box.style, BOX_OK | c.icon);
    }
    EXPECT_NE(log.text().find("WARNING  (file Config, line 12)\n Hello\n"), std::string::npos);
}

TEST(ErrorReport, FpSignalTexts) {
    struct Case {
        int code;
        const char* text;
    } cases[] = {{129, "Invalid floating-point operation"},
                 {131, "Floating-point divide by zero"},
                 {136, "Square root of negative value"},
                 {140, "Floating-point explicit gen"},
                 {137, "Unspecified floating-point error"}};
    for (auto& c : cases) EXPECT_STREQ(fp_signal_text(c.code), c.text);
    ReporterReset reset;
    LogCapture log;
    FatalGuard guard;
    EXPECT_THROW(fp_signal_handler(8, 132), FatalExit);
    EXPECT_NE(log.text().find(" Floating-point overflow\n"), std::string::npos);
}

TEST(PathSplitTest, SplitsIntoParts) {
    struct Case {
        const char *path, *drive, *folder, *name, *ext;
    } cases[] = {
        {"C:\\data\\models\\house.prj", "C:", "\\data\\models\\", "house", ".prj"},
        {"a/b\\c.d.e", "", "a/", "b\\c.d", ".e"},
        {"plain", "", "", "plain", ""},
        {"D:x.y", "D:", "", "x", ".y"},
        {"", "", "", "", ""},
    };
    for (auto& c : cases) {
        char drive[3], folder[260], name[260], ext[260];
        PathSplit(c.path, drive, sizeof drive, folder, sizeof folder, name, sizeof name, ext, sizeof ext);
        EXPECT_STREQ(drive, c.drive) << c.path;
        EXPECT_STREQ(folder, c.folder) << c.path;
        EXPECT_STREQ(name, c.name) << c.path;
        EXPECT_STREQ(ext, c.ext) << c.path;
    }
}

// A part that does not fit is reported and left empty: cut short it would name another file.
TEST(PathSplitTest, PartsThatDoNotFitAreLeftEmpty) {
    ReporterReset reset;
    LogCapture log;
    char name[4];
    PathSplit("abcd.x", nullptr, 0, nullptr, 0, name, sizeof name, nullptr, 0);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(log.text(), "ERROR PathSplit: file name overrun\n");
    PathSplit("abc.x", nullptr, 0, nullptr, 0, name, sizeof name, nullptr, 0);
    EXPECT_STREQ(name, "abc");
    EXPECT_EQ(log.text(), "ERROR PathSplit: file name overrun\n");
    // the plain reporter does not count
    EXPECT_EQ(error_report(ERR_COUNT_READ, "", 0, ""), 0);
    char drive[2] = "?";
    PathSplit("E:f", drive, sizeof drive, nullptr, 0, nullptr, 0, nullptr, 0);
    EXPECT_STREQ(drive, "");
    EXPECT_NE(log.text().find("ERROR PathSplit: file drive overrun\n"), std::string::npos);
}

TEST(PathMake, JoinsParts) {
    struct Case {
        const char *drive, *folder, *name, *ext, *path;
    } cases[] = {
        {"C:", "\\data", "house", "prj", "C:\\data\\house.prj"},
        {"", "\\data\\", "house", ".prj", "\\data\\house.prj"},
        {nullptr, "/tmp/x", "a", "", "/tmp/x/a"},
        {"", "", "only", ".log", "only.log"},
    };
    for (auto& c : cases) {
        char out[260];
        path_make(out, c.drive, c.folder, c.name, c.ext);
        EXPECT_STREQ(out, c.path);
    }
}

// A joined path of 259 characters fits its 260 bytes; one of 260 or 400 is refused with its
// whole text and leaves the buffer empty, never cut.
TEST(PathMake, PathThatDoesNotFitIsRefusedNeverCut) {
    for (size_t length : {259u, 260u, 400u}) {
        SCOPED_TRACE(length);
        ReporterReset reset;
        LogCapture log;
        const std::string folder = "/" + std::string(length - 1 - 6, 'd') + "/";  // with "/" + "a.prj"
        char out[PATH_MAKE_SIZE];
        std::memset(out, 'x', sizeof out);
        int result = path_make(out, "", folder.c_str(), "a", ".prj");
        const std::string whole = folder + "a.prj";
        ASSERT_EQ(whole.size(), length);
        if (length < PATH_MAKE_SIZE) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(std::string(out), whole);
            EXPECT_EQ(error_report(ERR_COUNT_READ, "", 0, ""), 0);
        } else {
            EXPECT_EQ(result, 1);
            EXPECT_STREQ(out, "");
            EXPECT_EQ(error_report(ERR_COUNT_READ, "", 0, ""), 1);
            EXPECT_NE(log.text().find("Path too long: " + whole.substr(0, 200)), std::string::npos);  // messages hold 255
        }
    }
}

static const char* keys_left;
static int scripted_key(int) { return *keys_left ? *keys_left++ : 0; }

TEST(Prompts, ConsoleAsksUntilAValidKey) {
    ReporterReset reset;
    error_mode = 1;
    console_set_key_source(scripted_key);
    keys_left = "qY";
    EXPECT_EQ(prompt_yes_no("Delete"), 1);
    keys_left = "n";
    EXPECT_EQ(prompt_yes_no("Delete"), 0);
    keys_left = "xc";
    EXPECT_EQ(prompt_yes_no_cancel("Save"), -1);
    keys_left = "c";  // cancel is not an answer of the two-way prompt
    EXPECT_EQ(prompt_yes_no("Save"), 0);
    console_set_key_source(nullptr);
}

static int hides, resumes;
TEST(Prompts, BoxModeAsksWithQuestionBoxAndHidesFloatingStatus) {
    ReporterReset reset;
    error_mode = 2;
    hides = resumes = 0;
    floating_status_hide_hook = [] { hides++; };
    floating_status_resume_hook = [] { resumes++; };
    message_box_script({ANSWER_NO, ANSWER_CANCEL, ANSWER_YES});
    EXPECT_EQ(prompt_yes_no("Delete current level"), 0);
    EXPECT_EQ(prompt_yes_no_cancel("Save changes"), -1);
    floating_status_suppressed = 1;
    EXPECT_EQ(prompt_yes_no_cancel("Save changes"), 1);
    floating_status_suppressed = 0;
    EXPECT_EQ(hides, 2);
    EXPECT_EQ(resumes, 2);
    auto& h = message_box_history();
    ASSERT_EQ(h.size(), 3u);
    EXPECT_EQ(h[0].caption, "VOZORAR2");
    EXPECT_EQ(h[0].text, "Delete current level");
    EXPECT_EQ(h[0].style, BOX_YESNO | BOX_ICONQUESTION);
    EXPECT_EQ(h[1].style, BOX_YESNOCANCEL | BOX_ICONQUESTION);
    floating_status_hide_hook = floating_status_resume_hook = nullptr;
}
