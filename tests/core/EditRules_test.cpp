// Rules behind the dialog fields and window helpers: reading a field's text with limits, units and
// exact messages, the text shown afterwards, the quiet name check, species positions, the checks
// before the shell opens a file, the colour picker's buttons and window placement arithmetic.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "contaminants/Species.h"
#include "core/Parse.h"
#include "core/Units.h"
#include "model/Zones.h"
#include "shell/EditRules.h"

namespace {

// Reports go to scripted message boxes; messages() gives each report's text without the
// leading blank and the location line.
struct Reports {
    ReporterReset reset;
    Reports() {
        error_mode = 2;
        message_box_set_unattended(true);
    }
    ~Reports() { message_box_set_unattended(false); }
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const ShownBox& box : message_box_history()) {
            std::string text = box.text.substr(0, box.text.find('\n'));
            out.push_back(text.empty() ? text : text.substr(1));
        }
        return out;
    }
    void clear() { message_box_reset(); }
};

using Messages = std::vector<std::string>;

const float NONE = EDIT_NO_LIMIT;

TEST(EditRuleReal, ReadsConvertsChecksAndShows) {
    struct Case {
        const char* what;
        const char* text;
        float previous;
        int category, unit;
        float minimum, maximum;
        int refused;
        float stored;
        const char* shown;
        Messages messages;
    } cases[] = {
        {"SI value shown at width 6", "2.5", 7, UNITS_LENGTH, 0, NONE, NONE, 0, 2.5f, "   2.5", {}},
        {"typed in feet, stored in metres", "1", 7, UNITS_LENGTH, 1, NONE, NONE, 0, 0.3048f, "     1", {}},
        {"typed in degrees Celsius", "20", 300, UNITS_TEMPERATURE, 2, NONE, NONE, 0, 293.15f, "    20", {}},
        {"a value equal to a limit is accepted", "250", 7, UNITS_PRESSURE, 0, 0, 250, 0, 250, "   250", {}},
        {"none disables both limits", "-50000", 7, UNITS_PRESSURE, 0, NONE, NONE, 0, -50000, "-50000", {}},
        {"exponent without digits",
         "1e",
         2,
         UNITS_LENGTH,
         0,
         NONE,
         NONE,
         1,
         2,
         "     2",
         {"Not a valid number: \"1e\""}},
        {"previous value shown in the field's unit",
         "x",
         0.3048f,
         UNITS_LENGTH,
         1,
         NONE,
         NONE,
         1,
         0.3048f,
         "     1",
         {"Not a valid number: \"x\""}},
        {"maximum converted to the unit, plain name",
         "1.1",
         100,
         UNITS_PRESSURE,
         1,
         NONE,
         250,
         1,
         100,
         "0.401865",
         {"Value must not be greater than 1.00466 in.H2O"}},
        {"minimum compared in SI",
         "3",
         2,
         UNITS_LENGTH,
         1,
         1,
         NONE,
         1,
         2,
         "6.56168",
         {"Value must not be less than 3.28084 ft"}},
        {"minimum before maximum",
         "-1",
         2,
         UNITS_LENGTH,
         0,
         0,
         -5,
         1,
         2,
         "     2",
         {"Value must not be less than 0 m"}},
        {"twenty characters refused unread",
         "12345678901234567890",
         2,
         UNITS_LENGTH,
         0,
         NONE,
         NONE,
         1,
         2,
         "     2",
         {"There are too many digits in this number."}},
        {"nineteen characters read",
         "1234567890123456789",
         2,
         UNITS_LENGTH,
         0,
         NONE,
         NONE,
         0,
         1234567890123456789.0f,
         "1.23457e+18",
         {}},
        {"an emptied field is no number, its quotes whole",
         "",
         2,
         UNITS_LENGTH,
         0,
         NONE,
         NONE,
         1,
         2,
         "     2",
         {"Not a valid number: \"\""}},
        {"too large once in SI",
         "3e38",
         2,
         UNITS_PRESSURE,
         1,
         NONE,
         NONE,
         1,
         2,
         "0.00803729",
         {"Not a valid number: \"3e38\""}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Reports reports;
        float value = c.previous;
        char shown[64] = "unset";
        EXPECT_EQ(edit_rule_real(c.text, &value, c.unit, c.category, c.minimum, c.maximum, NONE, shown,
                                 sizeof shown),
                  c.refused);
        EXPECT_FLOAT_EQ(value, c.stored);
        EXPECT_STREQ(shown, c.shown);
        EXPECT_EQ(reports.messages(), c.messages);
        EXPECT_EQ(error_report(ERR_COUNT_READ, "", 0, ""), (int)c.messages.size());
    }
}

TEST(EditRuleInteger, ShortAndIntLimitsAndMessages) {
    struct Case {
        const char* what;
        const char* text;
        int32_t minimum, maximum;
        int refused_short, refused_int;
        int32_t stored_short, stored_int;  // previous value 5
        const char* shown_short;
        Messages messages_short, messages_int;
    } cases[] = {
        {"plain", "12", -999, -999, 0, 0, 12, 12, "12", {}, {}},
        {"automatic base", "0x10", -999, -999, 0, 0, 16, 16, "16", {}, {}},
        {"outside 16 bits", "40000", 1, -999, 1, 0, 5, 40000, "5", {"Not a valid number: \"40000\""}, {}},
        {"below the minimum",
         "0",
         1,
         10,
         1,
         1,
         5,
         5,
         "5",
         {"Value must not be less than 1."},
         {"Value must not be less than 1."}},
        {"above the maximum",
         "11",
         1,
         10,
         1,
         1,
         5,
         5,
         "5",
         {"Value must not be greater than 10."},
         {"Value must not be greater than 10."}},
        {"limits are inclusive", "10", 1, 10, 0, 0, 10, 10, "10", {}, {}},
        {"not a number",
         "1.5",
         -999,
         -999,
         1,
         1,
         5,
         5,
         "5",
         {"Not a valid number: \"1.5\""},
         {"Not a valid number: \"1.5\""}},
        {"emptied",
         "",
         -999,
         -999,
         1,
         1,
         5,
         5,
         "5",
         {"Not a valid number: \"\""},
         {"Not a valid number: \"\""}},
        {"too long",
         "00000000000000000001",
         -999,
         -999,
         1,
         1,
         5,
         5,
         "5",
         {"There are too many digits in this number."},
         {"There are too many digits in this number."}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        char shown[64];
        {
            Reports reports;
            int16_t v = 5;
            EXPECT_EQ(edit_rule_short(c.text, &v, (int16_t)c.minimum, (int16_t)c.maximum, -999, shown,
                                      sizeof shown),
                      c.refused_short);
            EXPECT_EQ(v, c.stored_short);
            EXPECT_STREQ(shown, c.shown_short);
            EXPECT_EQ(reports.messages(), c.messages_short);
        }
        {
            Reports reports;
            int32_t v = 5;
            EXPECT_EQ(edit_rule_int(c.text, &v, c.minimum, c.maximum, -999, shown, sizeof shown),
                      c.refused_int);
            EXPECT_EQ(v, c.stored_int);
            EXPECT_STREQ(shown, std::to_string(c.stored_int).c_str());
            EXPECT_EQ(reports.messages(), c.messages_int);
        }
    }
}

TEST(EditRuleDate, RangesOverTheYearEndAndMessages) {
    const int32_t NOV01 = 305, FEB28 = 59, JAN15 = 15, MAR10 = 69;
    struct Case {
        const char* what;
        const char* text;
        int32_t previous, first, last;
        int refused;
        int32_t stored;
        const char* shown;
        Messages messages;
    } cases[] = {
        {"inside a wrapped range", "Jan15", MAR10, NOV01, FEB28, 0, JAN15, "Jan15", {}},
        {"case and blank ignored", "jan 15", MAR10, NOV01, FEB28, 0, JAN15, "Jan15", {}},
        {"outside a wrapped range",
         "Jun01",
         JAN15,
         NOV01,
         FEB28,
         1,
         JAN15,
         "Jan15",
         {"Date not in range: Nov01 to Feb28"}},
        {"outside a plain range",
         "Apr01",
         JAN15,
         1,
         90,
         1,
         JAN15,
         "Jan15",
         {"Date not in range: Jan01 to Mar31"}},
        {"empty field refused quietly", "", JAN15, 1, 365, 1, JAN15, "Jan15", {}},
        {"no such day", "Feb30", JAN15, 1, 365, 1, JAN15, "Jan15", {"Not a valid date: \"Feb30\""}},
        {"too long",
         "January the fifteenth",
         JAN15,
         1,
         365,
         1,
         JAN15,
         "Jan15",
         {"There are too many characters in this date."}},
        {"a day of 0 shows empty", "x", 0, 1, 365, 1, 0, "", {"Not a valid date: \"x\""}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Reports reports;
        int32_t day = c.previous;
        char shown[32] = "unset";
        EXPECT_EQ(edit_rule_date(c.text, &day, c.first, c.last, shown, sizeof shown), c.refused);
        EXPECT_EQ(day, c.stored);
        EXPECT_STREQ(shown, c.shown);
        EXPECT_EQ(reports.messages(), c.messages);
    }
}

TEST(DateCombosRule, DayOfTheMonthShownBeforeAndMissingSelections) {
    struct Case {
        const char* what;
        int month, index;
        int32_t first, last;
        int refused;
        int32_t stored;  // previous 100
        Messages messages;
    } cases[] = {
        {"Jan31", 0, 30, 1, 365, 0, 31, {}},
        {"February with January's day 31 gives Feb01", 1, 30, 1, 365, 0, 32, {}},
        {"Apr31 gives Apr01", 3, 30, 1, 365, 0, 91, {}},
        {"Dec31", 11, 30, 1, 365, 0, 365, {}},
        {"outside the range", 5, 0, 305, 59, 1, 100, {"Date not in range: Nov01 to Feb28"}},
        {"no month selected", -1, 3, 1, 365, 1, 100, {}},
        {"no day selected", 2, -1, 1, 365, 1, 100, {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Reports reports;
        int32_t day = 100;
        EXPECT_EQ(date_combos_rule(c.month, c.index, &day, c.first, c.last), c.refused);
        EXPECT_EQ(day, c.stored);
        EXPECT_EQ(reports.messages(), c.messages);
    }
}

// Month and day combos over a range: a new month takes the range's nearest day of that month, so
// every day of a range that wraps over the year's end can be chosen; the day already stored
// is no change.
TEST(DateCombosRule, ANewMonthMovesTheDayIntoTheRange) {
    const int32_t DEC30 = 364, DEC31 = 365, JAN01 = 1, JAN02 = 2, JUN01 = 152;
    const Messages refused = {"Date not in range: Dec30 to Jan02"};
    struct Case {
        const char* what;
        int32_t previous;
        int month, index;
        int32_t first, last;
        int refused;
        int32_t stored;
        Messages messages;
    } cases[] = {
        {"Dec30 to January (Jan30) gives Jan02", DEC30, 0, 29, DEC30, JAN02, 0, JAN02, {}},
        {"Dec31 to January (Jan31) gives Jan02", DEC31, 0, 30, DEC30, JAN02, 0, JAN02, {}},
        {"Jan02 to December (Dec02) gives Dec30", JAN02, 11, 1, DEC30, JAN02, 0, DEC30, {}},
        {"Jan01 to December (Dec01) gives Dec30", JAN01, 11, 0, DEC30, JAN02, 0, DEC30, {}},
        {"a day of the same month in the range", JAN01, 0, 1, DEC30, JAN02, 0, JAN02, {}},
        {"Dec31 from Dec30", DEC30, 11, 30, DEC30, JAN02, 0, DEC31, {}},
        {"a day of the same month outside the range", JAN01, 0, 5, DEC30, JAN02, 1, JAN01, refused},
        {"a month with no day in the range", JAN01, 5, 0, DEC30, JAN02, 1, JAN01, refused},
        {"a range within the year: Apr05 to March gives Mar15", 95, 2, 4, 74, 100, 0, 74, {}},
        {"a range within the year: Mar15 to April (Apr15) gives Apr10", 74, 3, 14, 74, 100, 0, 100, {}},
        {"the stored day outside the range chosen again", JUN01, 5, 0, DEC30, JAN02, 0, JUN01, {}},
        {"no day stored yet", 0, 0, 29, DEC30, JAN02, 0, JAN02, {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Reports reports;
        int32_t day = c.previous;
        EXPECT_EQ(date_combos_rule(c.month, c.index, &day, c.first, c.last), c.refused);
        EXPECT_EQ(day, c.stored);
        EXPECT_EQ(reports.messages(), c.messages);
    }
    // Every day of the wrapping range is reached from every other by its month, then its day.
    const int32_t range[] = {DEC30, DEC31, JAN01, JAN02};
    for (int32_t from : range)
        for (int32_t to : range) {
            Reports reports;
            int32_t day = from;
            const int month = date_month(to) - 1;
            const int index = date_day_of_month(day) - 1;
            EXPECT_EQ(date_combos_rule(month, index, &day, DEC30, JAN02), 0) << from << " " << to;
            EXPECT_EQ(date_combos_rule(month, date_day_of_month(to) - 1, &day, DEC30, JAN02), 0);
            EXPECT_EQ(day, to) << from;
            EXPECT_TRUE(reports.messages().empty()) << from << " " << to;
        }
}

// A time part's field that still shows the stored time is not read again; a stored time its
// field would not take is told, with the field and the value.
TEST(TimeParts, UnchangedFieldsAndStoredTimesOutsideTheField) {
    struct Unchanged {
        const char* text;
        int32_t seconds;
        int part, unchanged;
    } unchanged[] = {
        {"02", 7200, 1, 1},  {" 02 ", 7200, 1, 1}, {"00", 7200, 2, 1},  {"00", 7200, 3, 1},
        {"2", 7200, 1, 0},   {"03", 7200, 1, 0},   {"30", 7200, 2, 0},  {"", 7200, 1, 0},
        {"24", 86400, 1, 1}, {"05", 300, 2, 1},    {"02x", 7200, 1, 0}, {"00", 0, 4, 0},
        {"25", 90000, 1, 0},
    };
    for (auto& c : unchanged)
        EXPECT_EQ(time_part_unchanged(c.text, c.seconds, c.part), c.unchanged) << c.text << " " << c.seconds;

    struct Outside {
        int32_t seconds, earliest, latest;
        int outside;
        const char* told;  // "" no message
    } outside[] = {
        {7200, 0, 3600, 1, "02:00:00 lies outside its field's range 00:00:00 to 01:00:00"},
        {3600, 0, 3600, 0, ""},
        {0, 1, 86400, 1, "00:00:00 lies outside its field's range 00:00:01 to 24:00:00"},
        {90000, 0, 3600, 1, "90000 s lies outside its field's range 00:00:00 to 01:00:00"},
    };
    for (auto& c : outside) {
        SCOPED_TRACE(c.seconds);
        Reports reports;
        EXPECT_EQ(time_outside_field("The Output time step", c.seconds, c.earliest, c.latest), c.outside);
        const Messages told = {std::string("The Output time step ") + c.told + "; the value is kept."};
        EXPECT_EQ(reports.messages(), *c.told ? told : Messages{});
    }
}

TEST(EditRuleTimePart, PartsLimitsAndTheDaysEnd) {
    const int32_t T10_30 = 10 * 3600 + 30 * 60;
    struct Case {
        const char* what;
        const char* text;
        int part;
        int32_t previous, earliest, latest;
        int refused;
        int32_t stored;
        const char* shown;
        Messages messages;
    } cases[] = {
        {"hours", "7", 1, T10_30, 0, 86400, 0, 7 * 3600 + 1800, "07", {}},
        {"minutes", "5", 2, T10_30, 0, 86400, 0, 10 * 3600 + 300, "05", {}},
        {"seconds", "45", 3, T10_30, 0, 86400, 0, T10_30 + 45, "45", {}},
        {"24 hours and 30 minutes pass the day",
         "24",
         1,
         T10_30,
         0,
         86400,
         1,
         T10_30,
         "10",
         {"Time too late; > 24:00:00"}},
        {"24:00:00 is the day's end", "24", 1, 0, 0, 86400, 0, 86400, "24", {}},
        {"before the earliest",
         "6",
         1,
         T10_30,
         8 * 3600,
         86400,
         1,
         T10_30,
         "10",
         {"Time too early; < 08:00:00"}},
        {"after the latest", "20", 1, T10_30, 0, 18 * 3600, 1, T10_30, "10", {"Time too late; > 18:00:00"}},
        {"minutes above 59",
         "75",
         2,
         T10_30,
         0,
         86400,
         1,
         T10_30,
         "30",
         {"Value must not be greater than 59."}},
        {"negative hours", "-1", 1, T10_30, 0, 86400, 1, T10_30, "10", {"Value must not be less than 0."}},
        {"not a number", "ab", 3, T10_30, 0, 86400, 1, T10_30, "00", {"Not a valid number: \"ab\""}},
        // The fields show two digits: "09" as shown is nine hours, not a bad octal number.
        {"two digits as shown", "09", 1, T10_30, 0, 86400, 0, 9 * 3600 + 30 * 60, "09", {}},
        {"zero as shown", "00", 2, T10_30, 0, 86400, 0, 10 * 3600, "00", {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Reports reports;
        int32_t t = c.previous;
        char shown[32] = "unset";
        EXPECT_EQ(edit_rule_time_part(c.text, &t, c.earliest, c.latest, c.part, shown, sizeof shown),
                  c.refused);
        EXPECT_EQ(t, c.stored);
        EXPECT_STREQ(shown, c.shown);
        EXPECT_EQ(reports.messages(), c.messages);
    }
    EXPECT_STREQ(time_part_text(7), "07");
    EXPECT_STREQ(time_part_text(0), "00");
    EXPECT_STREQ(time_part_text(12), "12");
}

struct Named {
    Named* next;
    int32_t number, use_count;
    char name[16];
};

TEST(ElmtCheckNewNameQuiet, RefusesTakenNamesWithoutAMessage) {
    Named b{nullptr, 0, 0, "beta"};
    Named a{&b, 0, 0, "alpha"};
    struct Case {
        const char* what;
        const char* name;
        const char* old_name;
        int refused;
        Messages messages;
    } cases[] = {
        {"a new name", "gamma", "alpha", 0, {}},
        {"unchanged", "alpha", "alpha", 0, {}},
        {"another entry's name", "beta", "alpha", 1, {}},
        {"no old name", "beta", nullptr, 1, {}},
        {"rules still report", "has blank", "alpha", 1, {"Blanks not permitted in name"}},
        {"sixteen characters", "abcdefghijklmnop", "alpha", 1, {"Name is longer than 15 characters"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Reports reports;
        EXPECT_EQ(elmt_check_new_name_quiet(&a, c.name, c.old_name), c.refused);
        EXPECT_EQ(reports.messages(), c.messages);
    }
}

// Ctm holding the given species for the life of the object.
struct CtmScope {
    Species** saved = Ctm;
    int32_t saved_count = ctm_count;
    CtmScope(Species** array, int32_t count) {
        Ctm = array;
        ctm_count = count;
    }
    ~CtmScope() {
        Ctm = saved;
        ctm_count = saved_count;
    }
};

TEST(SpeciesIndex, PositionInTheSimulationOrder) {
    Species co2{}, co{}, z{};
    std::strcpy(co2.name, "CO2");
    std::strcpy(co.name, "CO");
    std::strcpy(z.name, "Z");
    Species* array[3] = {&co2, &co, &z};
    {
        CtmScope scope(array, 2);
        EXPECT_EQ(species_index("CO2"), 0);
        EXPECT_EQ(species_index("CO"), 1);
        EXPECT_EQ(species_index("co"), -1);
        EXPECT_EQ(species_index("Z"), -1);  // past ctm_count
    }
    CtmScope empty(nullptr, 0);
    EXPECT_EQ(species_index("CO"), 0);
}

TEST(ShellOpenCheck, OnlyTheExpectedKindOfFile) {
    struct Case {
        const char* what;
        const char* path;
        const char* expected;
        int refused;
        Messages messages;
    } cases[] = {
        {"expected extension", "C:\\work\\house.log", ".log", 0, {}},
        {"case ignored", "C:\\work\\HOUSE.WTH", ".wth", 0, {}},
        {"relative path and forward slashes", "data/house.ctm", ".CTM", 0, {}},
        {"another data type", "C:\\work\\house.txt", ".log", 1, {"Not a .log file: C:\\work\\house.txt"}},
        {"no extension", "C:\\work\\house", ".log", 1, {"Not a .log file: C:\\work\\house"}},
        {"dot in a folder only", "C:\\work.log\\house", ".log", 1, {"Not a .log file: C:\\work.log\\house"}},
        {"trailing dot", "C:\\work\\house.log.", ".log", 1, {"Not a .log file: C:\\work\\house.log."}},
        {"program", "C:\\work\\setup.exe", ".log", 1, {"Program files are not opened: C:\\work\\setup.exe"}},
        {"batch file", "house.BAT", ".log", 1, {"Program files are not opened: house.BAT"}},
        {"command script", "house.cmd", ".log", 1, {"Program files are not opened: house.cmd"}},
        {"shortcut", "house.lnk", ".log", 1, {"Program files are not opened: house.lnk"}},
        {"scripts", "house.vbs", ".log", 1, {"Program files are not opened: house.vbs"}},
        {"script named as expected", "house.js", ".js", 1, {"Program files are not opened: house.js"}},
        {"double extension", "house.log.exe", ".log", 1, {"Program files are not opened: house.log.exe"}},
        {"no expected type", "house.log", nullptr, 1, {"Program files are not opened: house.log"}},
        {"stream",
         "C:\\work\\house.log:run.exe",
         ".exe",
         1,
         {"Not a file path: C:\\work\\house.log:run.exe"}},
        {"stream after the name", "house.exe:x.log", ".log", 1, {"Not a file path: house.exe:x.log"}},
        {"URL", "http://host/house.log", ".log", 1, {"Not a file path: http://host/house.log"}},
        {"empty", "", ".log", 1, {"No file to open."}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Reports reports;
        EXPECT_EQ(shell_open_check(c.path, c.expected), c.refused);
        EXPECT_EQ(reports.messages(), c.messages);
    }
    for (const char* e :
         {".exe", ".com", ".bat", ".cmd", ".lnk", ".js", ".vbs", ".ps1", ".msi", ".scr", ".hta"})
        EXPECT_EQ(extension_runs_program(e), 1) << e;
    for (const char* e : {".log", ".txt", ".wth", ".ctm", ".cvf", ".csm", "", ".ex"})
        EXPECT_EQ(extension_runs_program(e), 0) << e;
}

TEST(ShellOpenErrorText, CodesWithMessages) {
    EXPECT_STREQ(shell_open_error_text(0), "The operating system is out of memory or resources.");
    EXPECT_STREQ(shell_open_error_text(2), "The specified file was not found.");
    EXPECT_STREQ(shell_open_error_text(5), "The operating system denied access to the specified file. ");
    EXPECT_STREQ(shell_open_error_text(11),
                 "The .exe file is invalid (non-Win32\xAE .exe or error in .exe image).");
    EXPECT_STREQ(shell_open_error_text(32), "The specified dynamic-link library was not found. ");
    for (int code : {1, 4, 31, 33, -1}) EXPECT_EQ(shell_open_error_text(code), nullptr) << code;
}

TEST(ColorPickerRules, ButtonsOfferedPerMode) {
    EXPECT_EQ(color_picker_button_id(-1), 2099);
    EXPECT_EQ(color_picker_button_id(0), 2100);
    EXPECT_EQ(color_picker_button_id(39), 2139);
    EXPECT_EQ(color_picker_button_id(40), 0);
    EXPECT_EQ(color_picker_button_id(-2), 0);

    // Current 5; 5 and 7 also used by other marks, the rest -1.
    int16_t colors[COLOR_PICKER_COLORS] = {5, 7, 5, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    for (int id = 2099; id <= 2139; id++) {
        int expected = !(id == 2099 || id == 2107);
        EXPECT_EQ(color_picker_button_enabled(id, colors, 0), expected) << id;
        EXPECT_EQ(color_picker_button_enabled(id, colors, 1), 1) << id;
    }
}

TEST(Placement, CentredBesideAndPaired) {
    const ScreenRect work{0, 0, 1280, 994};
    // Centred, and a dialog wider than its owner sticks out equally on both sides.
    EXPECT_EQ(place_centered({100, 100, 500, 400}, 200, 100, work).x, 200);
    EXPECT_EQ(place_centered({100, 100, 500, 400}, 200, 100, work).y, 200);
    EXPECT_EQ(place_centered({100, 100, 300, 200}, 301, 50, work).x, 50);  // (200 - 301) / 2 toward zero
    // Pushed back inside the work area on each side.
    EXPECT_EQ(place_centered({-300, 10, 100, 50}, 300, 100, work).x, 0);
    EXPECT_EQ(place_centered({-300, 10, 100, 50}, 300, 100, work).y, 0);
    EXPECT_EQ(place_centered({1100, 900, 1300, 1000}, 400, 300, work).x, 880);
    EXPECT_EQ(place_centered({1100, 900, 1300, 1000}, 400, 300, work).y, 694);

    // Beside the cursor cell; near the right edge it opens left of the cell.
    ScreenPoint p = place_beside_cell({400, 100, 408, 108}, 300, 200, work);
    EXPECT_EQ(p.x, 409);
    EXPECT_EQ(p.y, 100);
    p = place_beside_cell({1100, 900, 1108, 908}, 300, 200, work);
    EXPECT_EQ(p.x, 1100 - 300 - 1);
    EXPECT_EQ(p.y, 994 - 200 - 68);

    // Control dialog at the right edge, graph window in the room left of it.
    ScreenRect first, second;
    place_pair(work, 400, 300, &first, &second);
    EXPECT_EQ(first.left, 879);
    EXPECT_EQ(first.top, 347);
    EXPECT_EQ(first.right - first.left, 400);
    EXPECT_EQ(second.left, -3);
    EXPECT_EQ(second.right - second.left, 880);
    EXPECT_EQ(second.bottom - second.top, 550);
    EXPECT_EQ(second.top, 347);
    // A dialog wider than the work area leaves the graph half the width, one pixel in.
    place_pair(work, 1500, 300, &first, &second);
    EXPECT_EQ(second.left, 1);
    EXPECT_EQ(second.right - second.left, 640);
    EXPECT_EQ(second.bottom - second.top, 400);
}

// Two side-by-side monitors 0..1000 and 1000..2000 (work areas 40 pixels short at the bottom).
int two_monitors(int32_t x, int32_t y, int nearest, ScreenRect* work) {
    const ScreenRect monitors[] = {{0, 0, 1000, 760}, {1000, 0, 2000, 760}};
    for (const ScreenRect& m : monitors) {
        if (x >= m.left && x < m.right && y >= m.top && y < m.bottom + 40) {
            *work = m;
            return 1;
        }
    }
    if (!nearest) return 0;
    *work = x < 1000 ? monitors[0] : monitors[1];
    return 1;
}

TEST(Placement, BesideTheSketchAcrossMonitors) {
    struct Case {
        const char* what;
        ScreenRect sketch;
        int32_t w, h;
        ScreenPoint at;
    } cases[] = {
        {"room on the right", {100, 50, 600, 500}, 300, 400, {601, 50}},
        {"room on the left", {500, 50, 900, 500}, 300, 400, {199, 50}},
        {"onto the monitor to the right", {50, 50, 900, 500}, 300, 400, {1001, 50}},
        {"onto the monitor to the left", {1050, 50, 1990, 500}, 300, 400, {699, 50}},
        {"pulled up to stay on the work area", {100, 500, 600, 700}, 300, 400, {601, 360}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScreenPoint p = place_beside_sketch(c.sketch, c.w, c.h, two_monitors);
        EXPECT_EQ(p.x, c.at.x);
        EXPECT_EQ(p.y, c.at.y);
    }
    // No monitor beside: the sketch's own left edge.
    ScreenPoint p = place_beside_sketch({0, 0, 1000, 500}, 300, 400,
                                        [](int32_t x, int32_t y, int nearest, ScreenRect* work) {
                                            if (!nearest && (x < 0 || x >= 1280)) return 0;
                                            *work = {0, 0, 1280, 994};
                                            return 1;
                                        });
    EXPECT_EQ(p.x, 0);
}

TEST(Placement, MainWindowForTheGrid) {
    const ScreenRect work{0, 0, 1280, 994};
    ScreenRect r = main_window_rect(10, 20, 66, 58, 8, 19, work);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.right - r.left, 553);
    EXPECT_EQ(r.bottom - r.top, 564 + 19);
    // Cell size 1: the minimum size.
    r = main_window_rect(10, 20, 66, 58, 1, 19, work);
    EXPECT_EQ(r.right - r.left, 550);
    EXPECT_EQ(r.bottom - r.top, 177);
    r = main_window_rect(10, 20, 66, 30, 1, 19, work);
    EXPECT_EQ(r.bottom - r.top, 175);
    // Cut to the work area.
    r = main_window_rect(300, 100, 66, 58, 16, 19, work);
    EXPECT_EQ(r.right, 1280);
    EXPECT_EQ(r.bottom, 994);
}

}  // namespace
