// Coded fields of the run control, the species and the schedules: a value just outside the
// field's codes and a far one, written into the every-section project, are refused when the
// project is read, by the editor's open (its message box) and by the solver's run (its log and
// exit code 2), naming the field, the value and the line of the file; the last valid code
// reads, saves unchanged and opens again without a message.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "CodedText.h"
#include "PrjWorld.h"
#include "core/MsgBox.h"
#include "core/Units.h"
#include "solver/Solver.h"
#include "solver/SolverProgram.h"

namespace {

struct Row {
    const char* anchor;  // text of a line: the field stands `after` lines below it
    int after;
    int token;                         // the field's token in its line, from 0
    const char* message;               // the refusal; {} stands for the value
    std::vector<std::string> refused;  // just outside and far outside the codes
    std::string last;                  // the last valid code ("" when the row has none)
};

std::string units_last(int category) { return std::to_string(units_count(category) - 1); }
std::string units_past(int category) { return std::to_string(units_count(category)); }

std::vector<Row> rows() {
    const char* RC_AIR = "!sim_af";
    const char* RC_LINEAR = "!   slae";
    const char* RC_MF = "!sim_mf";
    const char* RC_1D = "!sim_sts";
    const char* RC_LIST = "!list";
    const char* SPECIES = "! # s t   molwt";  // CO2 1 line below, PM 5, VOC 7
    return {
        // A 16-bit field written wider is refused as written, not as the 16 bits it would be cut
        // to (65537 would read as 1, 65560 as 24, 65536 as 0).
        {"VorodiD", 0, 2, "Invalid echo flag, header: {}", {"2", "-1", "65537"}, "1"},
        {"! rows cols", 1, 0, "Invalid grid rows, run control: {}", {"65560"}, ""},
        {"! Ta       Pb",
         1,
         5,
         "Invalid steady weather day type number, run control: {}",
         {"13", "0", "65537", "99999"},
         "12"},
        {"! epsP", 1, 5, "Invalid wp, run control: {}", {"2", "-1"}, "1"},
        {"! epsP", 1, 6, "Invalid mf, run control: {}", {"2", "77"}, "1"},
        {RC_AIR, 1, 0, "Invalid sim_af, run control: {}", {"5", "-1", "99", "65537", "99999", "-65535"}, "4"},
        {RC_AIR, 1, 2, "Invalid afmaxi, run control: {}", {"32768", "65566", "-32769"}, "32767"},
        {RC_AIR, 1, 1, "Invalid afcalc, run control: {}", {"2", "-7"}, "1"},
        {RC_AIR,
         1,
         6,
         "Invalid uac unit number, run control: {}",
         {units_past(UNITS_TIME_CONSTANT), "99", "65536"},
         units_last(UNITS_TIME_CONSTANT)},
        {RC_AIR,
         1,
         8,
         "Invalid uPb unit number, run control: {}",
         {units_past(UNITS_PRESSURE), "99"},
         units_last(UNITS_PRESSURE)},
        {RC_LINEAR, 1, 0, "Invalid afslae, run control: {}", {"2", "50"}, "1"},
        {RC_LINEAR, 1, 1, "Invalid afrseq, run control: {}", {"2", "-1"}, "1"},
        {RC_LINEAR, 1, 2, "Invalid aflmaxi, run control: {}", {"32768", "99999"}, "32767"},
        {RC_LINEAR, 1, 4, "Invalid aflinit, run control: {}", {"2", "9"}, "1"},
        {RC_LINEAR, 1, 5, "Invalid Tadj, run control: {}", {"2", "-3"}, "1"},
        {RC_MF, 1, 0, "Invalid sim_mf, run control: {}", {"4", "-1", "65537"}, "3"},
        {RC_MF, 1, 1, "Invalid cyclic maxi, run control: {}", {"65566", "-32769"}, "32767"},
        {RC_MF, 2, 2, "Invalid non-trace maxi, run control: {}", {"70000"}, "32767"},
        {RC_MF, 2, 0, "Invalid non-trace slae, run control: {}", {"4", "77"}, "3"},
        {RC_MF, 2, 1, "Invalid non-trace rs, run control: {}", {"2", "-1"}, "1"},
        {RC_MF, 3, 0, "Invalid trace slae, run control: {}", {"4", "-2"}, "3"},
        {RC_MF, 3, 1, "Invalid trace rs, run control: {}", {"2", "30"}, "1"},
        {RC_1D, 1, 0, "Invalid sim_sts, run control: {}", {"2", "10"}, "1"},
        {RC_1D, 1, 1, "Invalid sim_1dz, run control: {}", {"2", "-1"}, "1"},
        {RC_1D, 1, 2, "Invalid sim_1dd, run control: {}", {"2", "5"}, "1"},
        {RC_1D, 1, 4, "Invalid sim_vjt, run control: {}", {"2", "-9"}, "1"},
        {RC_1D,
         1,
         5,
         "Invalid udx unit number, run control: {}",
         {units_past(UNITS_LENGTH), "-1"},
         units_last(UNITS_LENGTH)},
        {"!tsdens", 1, 0, "Invalid tsdens, run control: {}", {"2", "5"}, "1"},
        {"!tsdens", 1, 2, "Invalid tsmaxi, run control: {}", {"32768", "99999"}, "32767"},
        {"!restart", 1, 0, "Invalid restart, run control: {}", {"2", "-1"}, "1"},
        {RC_LIST, 1, 0, "Invalid list, run control: {}", {"4", "-1"}, "3"},
        {RC_LIST, 1, 1, "Invalid doDlg, run control: {}", {"2", "-1"}, "0"},
        {RC_LIST, 1, 2, "Invalid pfsave, run control: {}", {"2", "9"}, "1"},
        {RC_LIST, 1, 4, "Invalid zcsave, run control: {}", {"2", "-1"}, "1"},
        {"!vol", 1, 0, "Invalid output flag 3, run control: {}", {"2", "-1"}, "1"},
        {"!vol", 1, 7, "Invalid output flag 10, run control: {}", {"2", "100"}, "1"},
        {"!...", 1, 10, "Invalid output flag 21, run control: {}", {"2", "-1"}, "1"},
        {"!...", 1, 19, "Invalid output flag 30, run control: {}", {"2", "64"}, "1"},
        {"!valZ", 1, 0, "Invalid valZ, run control: {}", {"2", "-4"}, "1"},
        {"!valZ", 1, 1, "Invalid valD, run control: {}", {"2", "8"}, "1"},
        {"!valZ", 1, 2, "Invalid valC, run control: {}", {"2", "-1"}, "1"},
        {"! contaminants:", 1, 1, "Repeated species number, contaminant 2: {}", {"1"}, ""},
        {SPECIES, 5, 1, "Invalid s, species 3: {}", {"2", "-1"}, ""},
        {SPECIES, 7, 1, "Invalid s (not on the contaminants line), species VOC: {}", {"1"}, ""},
        {SPECIES, 1, 2, "Invalid t, species 1: {}", {"2", "7"}, "1"},
        // The particle's diameter and density let every concentration unit convert.
        {SPECIES,
         5,
         10,
         "Invalid unit index, species 3: {}",
         {units_past(UNITS_MASS_CONCENTRATION), "-1"},
         units_last(UNITS_MASS_CONCENTRATION)},
        {SPECIES, 5, 10, "Invalid concentration unit, species 3: {}", {"65536", "99999"}, ""},
        {"! # npts shap", 1, 2, "Invalid shap, day-schedule 1: {}", {"4", "-1", "99", "65537"}, "3"},
        {"! # npts shap", 1, 1, "Invalid point count, day-schedule 1: {}", {"65538"}, ""},
        {"! # utyp ucnv name", 1, 1, "Invalid unit category, week-schedule 1: {}", {"25", "-1"}, ""},
        {"! # utyp ucnv name", 3, 0, "Bad day-schedule: {}, week-schedule 1", {"3", "-1"}, "2"},
        {"! filter elements:", 1, 1, "Undefined Element Type: {}", {"spg", "filter"}, ""},
        {"! source/sink elements:", 1, 2, "Undefined Element Type: {}", {"ccg", "99"}, ""},
        {"! occupancy schedules:",
         1,
         2,
         "Invalid unit index, Occ 1: {}",
         {units_past(UNITS_LENGTH), "99", "65536"},
         units_last(UNITS_LENGTH)},
    };
}

struct CodedFields : ProjectWorld {
    std::vector<std::string> every = lines_of(whole_fixture("every_section.prj"));

    // The every-section project with the row's field set to value, written as `name`; the
    // line's number (from 1) in *line.
    std::string written(const Row& row, const std::string& value, int* line, const std::string& name) {
        const std::string text = token_set(every, row.anchor, row.after, row.token, value, line);
        EXPECT_FALSE(text.empty()) << row.message;
        if (text.empty()) return "";
        write_text_file(dir.file(name), text);
        return dir.file(name);
    }

    // The message boxes that the editor's open of the file shows.
    std::vector<std::string> open_boxes(const std::string& path) {
        error_report(ERR_COUNT_RESET, "", 0, "");
        message_box_reset();
        message_box_set_unattended(true);
        error_mode = 2;
        EXPECT_NE(open_file(path), 1);
        error_mode = 0;
        message_box_set_unattended(false);
        std::vector<std::string> said;
        for (const ShownBox& box : message_box_history()) said.push_back(box.text);
        message_box_reset();
        return said;
    }
};

TEST_F(CodedFields, ValuesOutsideTheCodesAreRefusedWithTheirLineByTheEditorAndTheSolver) {
    for (const Row& row : rows()) {
        for (const std::string& value : row.refused) {
            SCOPED_TRACE(filled(row.message, value));
            int line = 0;
            const std::string path = written(row, value, &line, "coded.prj");
            if (path.empty()) continue;
            const std::string said =
                filled(row.message, value) + " in line " + std::to_string(line) + " of " + path;

            // The line is counted alike from the file read whole and from the file streamed.
            expect_refused_by_open_and_run(path, said, dir.file("run.log"),
                                           [&](const std::string& file) { return open_boxes(file); });
        }
    }
}

// A file of CR LF lines names the same line as one of LF lines.
TEST_F(CodedFields, TheLineOfAFileWithCarriageReturnsIsCountedAsItsLines) {
    std::vector<std::string> lines = every;
    const int at = line_index(lines, "!sim_af", 1);
    ASSERT_GT(at, 0);
    lines[at].replace(token_span(lines[at], 0).first, 1, "7");
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    write_text_file(dir.file("crlf.prj"), text);
    for (int stream : {0, 1}) {
        reader_stream_only = stream;
        const std::vector<std::string> boxes = open_boxes(dir.file("crlf.prj"));
        reader_stream_only = 0;
        const std::string said = "Invalid sim_af, run control: 7 in line " + std::to_string(at + 1) + " of ";
        EXPECT_TRUE(any_holds(boxes, said + dir.file("crlf.prj"))) << (boxes.empty() ? "no box" : boxes[0]);
    }
}

TEST_F(CodedFields, TheLastValidCodeIsReadAndSavedUnchanged) {
    for (const Row& row : rows()) {
        if (row.last.empty()) continue;
        SCOPED_TRACE(filled(row.message, row.last));
        int line = 0;
        const std::string path = written(row, row.last, &line, "last.prj");
        if (path.empty()) continue;
        {
            LogCapture opened;
            error_report(ERR_COUNT_RESET, "", 0, "");
            ASSERT_EQ(open_file(path), 1) << opened.text();
            EXPECT_EQ(opened.text().find("ERROR"), std::string::npos) << opened.text();
            ASSERT_EQ(save_as("saved.prj"), 0) << opened.text();
        }
        const std::vector<std::string> saved = lines_of(text_of("saved.prj"));
        const int at = line_index(saved, row.anchor, row.after);
        ASSERT_GE(at, 0);
        EXPECT_EQ(token_of(saved[at], row.token), row.last) << saved[at];
        LogCapture reopened;
        error_report(ERR_COUNT_RESET, "", 0, "");
        EXPECT_EQ(open_file(dir.file("saved.prj")), 1) << reopened.text();
        EXPECT_EQ(reopened.text().find("ERROR"), std::string::npos) << reopened.text();
        EXPECT_EQ(reopened.text().find("WARNING"), std::string::npos) << reopened.text();
    }
}

// The solver program's run of the sample house: a method or display unit outside its codes, a
// species marked simulated that the contaminants line leaves out, and a fraction of 99 (or just
// above 1) at 07:00 in the window schedule, end it with exit code 2 before anything is simulated,
// the log naming the field, the value and the line.
TEST_F(CodedFields, TheSolverProgramRefusesTheProjectBeforeItRuns) {
    const struct {
        const char* from;
        const char* to;
        const char* said;
    } cases[] = {
        {"     1      1     30   1e-05", "     5      1     30   1e-05",
         "Invalid sim_af, run control: 5 in line 22"},
        {"    0             30  1.00e-04", "    4             30  1.00e-04",
         "Invalid sim_mf, run control: 4 in line 26"},
        {"   0.75   0 50.00   0\n", "   0.75  99 50.00   0\n",
         "Invalid uac unit number, run control: 99 in line 22"},
        {"   0.75   0 50.00   0\n", "   0.75   0 50.00  99\n",
         "Invalid uPb unit number, run control: 99 in line 22"},
        {"1 ! contaminants:\n   1\n1 ! species:", "0 ! contaminants:\n1 ! species:",
         "Invalid s (not on the contaminants line), species CO2: 1 in line 51"},
        {" 07:00:00 1\n", " 07:00:00 99\n", "Day-schedule daytime: fraction 99 outside 0 to 1, in line 104"},
        {" 07:00:00 1\n", " 07:00:00 1.0001\n", "Day-schedule daytime: fraction 1.0001 outside 0 to 1, in line 104"},
    };
    const std::string house = read_text_file(std::string(VORODID_FIXTURES) + "/../../samples/house.prj");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        std::string text = house;
        const size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::strlen(c.from), c.to);
        const std::string prj = dir.file("house.prj");
        write_text_file(prj, text);
        std::remove(dir.file("house.sim").c_str());
        EXPECT_EQ(solver_program_run(prj, [](const std::string&) {}), 2);
        const std::string run_log = read_text_file(dir.file("house.log"));
        EXPECT_NE(run_log.find(std::string(c.said) + " of " + prj), std::string::npos) << run_log;
        EXPECT_NE(run_log.find("error: cannot read the project file"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(dir.file("house.sim")));
    }
}

}  // namespace
