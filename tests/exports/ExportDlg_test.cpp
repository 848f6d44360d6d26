// The "Export Data" and "Shaft Report" dialogs driven in-process on results our solver wrote for
// the sample house: every choice with its fields and "Save As..." (each file compared with the
// writers' expected files), a cancelled save, "Done", results holding only concentrations, and
// the menu commands that start them.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <regex>

#include "ExportWorld.h"
#include "FieldKeys.h"
// After TestSupport.h: windows.h declares a FatalExit of its own.
#include <windows.h>

#include "DialogKeys.h"
#include "DialogTimer.h"
#include "WindowSupport.h"
#include "VORODID.h"
#include "shell/AppState.h"
#include "shell/FileDialog.h"
#include "app/ResultCmds.h"
#include "model/Levelw.h"
#include "results/ui/ExportDlg.h"
#include "results/ui/LevelLists.h"
#include "model/Zones.h"
#include "results/Shaft.h"
#include "results/ui/ShaftDlg.h"
#include "zaroredaz/CursorNav.h"
#include "zaroredaz/Layers.h"
#include "zaroredaz/ui/SketchWindow.h"

namespace {

std::deque<std::string> file_answers;
int file_dialogs_shown = 0;

BOOL scripted_file_dialog(OPENFILENAMEA* record, int) {
    file_dialogs_shown++;
    if (file_answers.empty()) return FALSE;
    std::string path = file_answers.front();
    file_answers.pop_front();
    if (path.empty()) return FALSE;
    std::snprintf(record->lpstrFile, record->nMaxFile, "%s", path.c_str());
    if (record->lpstrFileTitle) record->lpstrFileTitle[0] = '\0';
    return TRUE;
}

void house_with_co2(std::string& text) {
    text = std::regex_replace(text, std::regex("\\n    0             30"), "\n    2             30");
    text = std::regex_replace(text, std::regex("\\n   3  6.080e-04"), "\n   3  2.000e-03");
}

struct DialogWorld : ExportWorld {
    HWND dialog = nullptr;

    void SetUp() override {
        ExportWorld::SetUp();
        classes_register();
        file_dialog_set_platform(scripted_file_dialog);
        file_answers.clear();
        file_dialogs_shown = 0;
    }
    void TearDown() override {
        if (dialog) DestroyWindow(dialog);
        file_dialog_set_platform(nullptr);
        shaft_dialog_hook = nullptr;
        ExportWorld::TearDown();
    }
    void open_export() {
        dialog = CreateDialogParamA(module(), MAKEINTRESOURCEA(IDD_EXPORT_DATA), nullptr, ExportDataDlgProc, 0);
        ASSERT_TRUE(dialog);
    }
    // The dialog shown with the focus, driven by `keys`.
    void open_shown(DialogKeys& keys) {
        open_export();
        keys.dialog = dialog;
        ShowWindow(dialog, SW_SHOW);
        SetForegroundWindow(dialog);
    }
    // The dialog run modally, as the editor runs it.
    static void open_modal() {
        DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_EXPORT_DATA), nullptr,
                        ExportDataDlgProc, 0);
    }
    void notify(int id, int code) {
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, code), (LPARAM)GetDlgItem(dialog, id));
    }
    void click(int id) { notify(id, BN_CLICKED); }
    // Types hh:mm:ss into three time edits, each read as its focus leaves.
    void type_time(int hour_id, const char* h, const char* m, const char* s) {
        const char* parts[3] = {h, m, s};
        for (int k = 0; k < 3; k++) {
            SetDlgItemTextA(dialog, hour_id + k, parts[k]);
            notify(hour_id + k, EN_KILLFOCUS);
        }
    }
    void period(const char* h0, const char* h1) {
        type_time(IDC_EXPORT_TO_HOUR, "24", "00", "00");
        type_time(IDC_EXPORT_FROM_HOUR, h0, "00", "00");
        type_time(IDC_EXPORT_TO_HOUR, h1, "00", "00");
    }
    std::string text(int id) {
        char t[256] = "";
        GetDlgItemTextA(dialog, id, t, sizeof t);
        return t;
    }
    // With VORODID_EXPORTS_SHOTS=1 the dialog stays on the screen for a few seconds, for a
    // screenshot taken from outside.
    void show_for_shot() {
        if (!std::getenv("VORODID_EXPORTS_SHOTS")) return;
        ShowWindow(dialog, SW_SHOW);
        for (int i = 0; i < 60; i++) {
            pump();
            Sleep(50);
        }
    }
    bool checked(int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
    bool enabled(int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != 0; }
    // Each case run modally with "Save As..." as its OK and Enter pressing "Done": one box at Tab
    // and "Save As..." (then no file dialog, the focus in the field, its text selected), none at
    // Esc, "Done" and Enter; the next "Save As..." after a refusal opens the file dialog
    // (answered by Cancel).
    void expect_save_as_refusals(std::vector<field_keys::FieldCase> cases) {
        for (field_keys::FieldCase& c : cases) {
            c.ok = IDC_EXPORT_SAVE_AS;
            c.enter_leaves = true;
        }
        field_keys::expect_one_box_each(cases);
        EXPECT_EQ(file_dialogs_shown, 0);
        for (const field_keys::FieldCase& c : cases)
            for (field_keys::Leave how : {field_keys::Leave::Tab, field_keys::Leave::Ok}) {
                SCOPED_TRACE(std::string(c.dialog) + ", " + field_keys::leave_name(how));
                const int shown = file_dialogs_shown;
                const field_keys::AfterSeen seen =
                    field_keys::run_after(c.open, nullptr, c.id, c.typed, how, field_keys::Then::OkAgain,
                                          nullptr, IDC_EXPORT_SAVE_AS);
                EXPECT_EQ(seen.boxes, std::vector<std::string>{c.box});
                EXPECT_EQ(seen.focus_id, c.id);
                EXPECT_TRUE(seen.selected);
                EXPECT_EQ(seen.shown, seen.before);
                EXPECT_EQ(file_dialogs_shown, shown + 1);
            }
    }
    // Save As into a file of the test folder; its text.
    std::string save_as(const std::string& name) {
        file_answers.push_back(dir.file(name));
        click(IDC_EXPORT_SAVE_AS);
        return output(name);
    }
};

TEST_F(DialogWorld, OpeningShowsTheResultsPeriodAndChoosesTheLevelReport) {
    place_house(house_with_co2);
    solve_and_open();
    open_export();
    EXPECT_TRUE(checked(IDC_EXPORT_LEVEL_REPORT));
    EXPECT_EQ(text(IDC_EXPORT_AVAILABLE_DATE0), "Jan01");
    EXPECT_EQ(text(IDC_EXPORT_AVAILABLE_TIME0), "00:00:00");
    EXPECT_EQ(text(IDC_EXPORT_AVAILABLE_DATE1), "Jan01");
    EXPECT_EQ(text(IDC_EXPORT_AVAILABLE_TIME1), "24:00:00");
    EXPECT_EQ(text(IDC_EXPORT_PATH_NUMBER), "1");
    EXPECT_EQ(text(IDC_EXPORT_PATH_COUNT), "10");
    EXPECT_EQ(text(IDC_EXPORT_TO_HOUR), "24");
    // One day: the period's days and the instants' days cannot change.
    EXPECT_FALSE(enabled(IDC_EXPORT_FROM_MONTH));
    EXPECT_FALSE(enabled(IDC_EXPORT_LR_MONTH));
    EXPECT_TRUE(enabled(IDC_EXPORT_LR_HOUR));
    EXPECT_EQ(text(IDC_EXPORT_LEVEL), "Ground");
    EXPECT_EQ(text(IDC_EXPORT_ZONE), "Kitchen");
    show_for_shot();
    // Focus entering the zone list leaves only its choice set.
    notify(IDC_EXPORT_ZONE, CBN_SETFOCUS);
    EXPECT_TRUE(checked(IDC_EXPORT_CONC_ZONE));
    EXPECT_FALSE(checked(IDC_EXPORT_LEVEL_REPORT));
    // "Done" ends the dialog.
    click(IDCANCEL);
    EXPECT_FALSE(IsWindowVisible(dialog));
}

// Every choice with its fields, saved through "Save As...", gives the writer's expected text.
TEST_F(DialogWorld, EveryChoiceSavesItsExport) {
    place_house(house_with_co2);
    solve_and_open();
    open_export();
    struct Case {
        int radio;
        std::function<void(DialogWorld*)> fields;
        const char* expected;
    } cases[] = {
        {IDC_EXPORT_LEVEL_REPORT, [](DialogWorld* w) { w->type_time(IDC_EXPORT_LR_HOUR, "12", "30", "00"); },
         "level_si.txt"},
        {IDC_EXPORT_FLOW_MATRIX, [](DialogWorld* w) { w->type_time(IDC_EXPORT_FM_HOUR, "12", "00", "00"); },
         "matrix_si.txt"},
        {IDC_EXPORT_PATH_FLOW,
         [](DialogWorld* w) {
             SetDlgItemTextA(w->dialog, IDC_EXPORT_PATH_NUMBER, "5");
             w->notify(IDC_EXPORT_PATH_NUMBER, EN_KILLFOCUS);
             w->period("05", "09");
         },
         "path_si.txt"},
        {IDC_EXPORT_FLOW_AVERAGE, [](DialogWorld* w) { w->period("06", "18"); }, "average_si.txt"},
        {IDC_EXPORT_CONC_REPORT_AT, [](DialogWorld* w) { w->type_time(IDC_EXPORT_CR_HOUR, "12", "00", "00"); },
         "conc_at.txt"},
        {IDC_EXPORT_CONC_REPORT, [](DialogWorld* w) { w->period("20", "24"); }, "conc_period.txt"},
        {IDC_EXPORT_CONC_ALL, [](DialogWorld* w) { w->period("00", "04"); }, "conc_all.txt"},
        {IDC_EXPORT_CONC_ZONE,
         [](DialogWorld* w) {
             SendDlgItemMessageA(w->dialog, IDC_EXPORT_ZONE, CB_SELECTSTRING, (WPARAM)-1, (LPARAM) "Kitchen");
             w->notify(IDC_EXPORT_ZONE, CBN_SELCHANGE);
             w->period("21", "24");
         },
         "conc_zone.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        click(c.radio);
        c.fields(this);
        EXPECT_EQ(export_dialog_request().choice, c.radio);
        EXPECT_EQ(save_as(c.expected), read_text_file(exports_fixture(c.expected)));
    }
    EXPECT_EQ(file_dialogs_shown, 8);
    EXPECT_EQ(errors(), 0) << log.text();
    // A cancelled save writes nothing and keeps the dialog.
    click(IDC_EXPORT_SAVE_AS);
    EXPECT_EQ(file_dialogs_shown, 9);
    EXPECT_TRUE(IsWindow(dialog));
}

// Results from Dec31 to Jan01: the period's from and to dates and an instant's date move between
// December and January by their month combos, the day moved into the results.
TEST_F(DialogWorld, DatesOverTheYearsEnd) {
    place_house([](std::string& text) {
        const std::string period = "Jan01 00:00:00  Jan01 24:00:00";
        text.replace(text.find(period), period.size(), "Dec31 00:00:00  Jan01 24:00:00");
    });
    solve_and_open();
    open_export();
    auto choose = [this](int id, int index) {
        SendDlgItemMessageA(dialog, id, CB_SETCURSEL, index, 0);
        notify(id, CBN_SELCHANGE);
    };
    const ExportRequest& r = export_dialog_request();
    ASSERT_TRUE(enabled(IDC_EXPORT_LR_MONTH));
    choose(IDC_EXPORT_LR_MONTH, 11);
    EXPECT_EQ(r.day, 365);
    choose(IDC_EXPORT_LR_MONTH, 0);  // Jan31 shown: Jan01
    EXPECT_EQ(r.day, 1);
    EXPECT_EQ(text(IDC_EXPORT_LR_DAY), "1");

    click(IDC_EXPORT_FLOW_AVERAGE);
    ASSERT_EQ(r.first_day, 365);
    ASSERT_EQ(r.last_day, 1);
    choose(IDC_EXPORT_TO_MONTH, 11);  // Dec01 shown: Dec31
    EXPECT_EQ(r.last_day, 365);
    choose(IDC_EXPORT_TO_MONTH, 0);
    EXPECT_EQ(r.last_day, 1);
    choose(IDC_EXPORT_FROM_MONTH, 0);
    EXPECT_EQ(r.first_day, 1);
    EXPECT_EQ(text(IDC_EXPORT_FROM_DAY), "1");
    choose(IDC_EXPORT_FROM_MONTH, 11);
    EXPECT_EQ(r.first_day, 365);
    show_for_shot();
    EXPECT_EQ(errors(), 0) << log.text();
    // A day of the month shown outside the results is still refused.
    choose(IDC_EXPORT_TO_DAY, 1);
    EXPECT_EQ(r.last_day, 1);
    EXPECT_NE(log.text().find("Date not in range: Dec31 to Jan01"), std::string::npos);
}

// A day typed that the month shown does not have is replaced by the day kept, and the month
// picked next keeps that day, in each date of the dialog.
TEST_F(DialogWorld, ADayReplacedLeavesTheNextMonthPickedTaken) {
    place_house([](std::string& text) {
        const std::string period = "Jan01 00:00:00  Jan01 24:00:00";
        text.replace(text.find(period), period.size(), "Dec31 00:00:00  Jan01 24:00:00");
    });
    solve_and_open();
    open_export();
    const ExportRequest& r = export_dialog_request();
    struct Case {
        int choice, month, day;
        const int32_t ExportRequest::*field;
        const char* shown;  // the day kept, Dec31
        int32_t picked;     // January picked: Jan01, the results' only day of it
    } cases[] = {
        {IDC_EXPORT_LEVEL_REPORT, IDC_EXPORT_LR_MONTH, IDC_EXPORT_LR_DAY, &ExportRequest::day, "31", 1},
        {IDC_EXPORT_FLOW_AVERAGE, IDC_EXPORT_FROM_MONTH, IDC_EXPORT_FROM_DAY, &ExportRequest::first_day, "31",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        click(c.choice);
        ASSERT_EQ(r.*c.field, 365);
        // Typed as keys give it: the list then has no entry chosen.
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        ASSERT_TRUE(GetComboBoxInfo(GetDlgItem(dialog, c.day), &info));
        SendMessageA(info.hwndItem, EM_SETSEL, 0, -1);
        for (const char* k = "40"; *k; ++k) SendMessageA(info.hwndItem, WM_CHAR, (WPARAM)*k, 1);
        notify(c.day, CBN_KILLFOCUS);
        EXPECT_EQ(text(c.day), c.shown);
        SendDlgItemMessageA(dialog, c.month, CB_SETCURSEL, 0, 0);
        notify(c.month, CBN_SELCHANGE);
        EXPECT_EQ(r.*c.field, c.picked);
    }
    EXPECT_EQ(errors(), 0) << log.text();
}

// The current level holds no zone: the level list offers the levels with zones, the first one
// chosen, and a zone of it is exported.
TEST_F(DialogWorld, ZoneExportFromALevelWithoutZones) {
    place_house(house_with_co2);
    solve_and_open();
    sketch_level_load(level_current, 0);
    level_insert(level_highest, 3);
    ASSERT_EQ(level_current, level_highest);
    open_export();
    ASSERT_EQ(SendDlgItemMessageA(dialog, IDC_EXPORT_LEVEL, CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(text(IDC_EXPORT_LEVEL), "Ground");
    EXPECT_EQ(text(IDC_EXPORT_ZONE), "Kitchen");
    click(IDC_EXPORT_CONC_ZONE);
    period("21", "24");
    message_box_reset();
    EXPECT_EQ(save_as("conc_zone.txt"), read_text_file(exports_fixture("conc_zone.txt")));
    EXPECT_TRUE(message_box_history().empty());
    // Another level of the list gives its zones; a zone picked by the mouse is exported.
    SendDlgItemMessageA(dialog, IDC_EXPORT_LEVEL, CB_SETCURSEL, 1, 0);
    notify(IDC_EXPORT_LEVEL, CBN_SELCHANGE);
    EXPECT_EQ(text(IDC_EXPORT_LEVEL), "Upper");
    EXPECT_EQ(export_dialog_request().zone, 1);  // Bedroom2, the first zone of the level
    SendDlgItemMessageA(dialog, IDC_EXPORT_ZONE, CB_SELECTSTRING, (WPARAM)-1, (LPARAM) "Bedroom1");
    notify(IDC_EXPORT_ZONE, CBN_SELCHANGE);
    EXPECT_EQ(export_dialog_request().zone, 2);
}

// The two list helpers, on the house: levels without zones are left out, the last of two
// zones of one name is chosen, a level without zones gives an empty list; a sorted list
// selects the chosen zone's own entry.
TEST_F(DialogWorld, LevelAndZoneListsOfTheResultsDialogs) {
    place_house();
    ASSERT_EQ(open_file(prj), 1) << log.text();
    sketch_level_load(level_current, 0);
    HWND sorted = CreateWindowExA(0, "COMBOBOX", "", CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL, 0, 0, 100, 200,
                                  nullptr, nullptr, module(), nullptr);
    HWND plain = CreateWindowExA(0, "COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL, 0, 0, 100, 200, nullptr,
                                 nullptr, module(), nullptr);
    ASSERT_TRUE(sorted && plain);
    auto entries = [](HWND combo) {
        std::vector<std::string> out;
        const LRESULT n = SendMessageA(combo, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < n; i++) {
            char t[64] = "";
            SendMessageA(combo, CB_GETLBTEXT, (WPARAM)i, (LPARAM)t);
            out.push_back(t);
        }
        return out;
    };
    auto selected = [](HWND combo) {
        const LRESULT at = SendMessageA(combo, CB_GETCURSEL, 0, 0);
        return at == CB_ERR ? (LRESULT)-1 : SendMessageA(combo, CB_GETITEMDATA, (WPARAM)at, 0);
    };
    Level* ground = level_lowest;
    Level* upper = ground->next;
    ASSERT_TRUE(upper);

    // A lowest level without zones: the list starts with the first level above it with zones.
    level_insert(nullptr, 3);
    Level* bare = level_lowest;
    ASSERT_NE(bare, ground);
    EXPECT_EQ(level_combo_fill(plain, bare->name), ground);
    EXPECT_EQ(entries(plain), (std::vector<std::string>{"Ground", "Upper"}));
    EXPECT_EQ(SendMessageA(plain, CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(level_combo_fill(plain, "Upper"), upper);
    EXPECT_EQ(SendMessageA(plain, CB_GETCURSEL, 0, 0), 1);

    // A level without zones: no entry, no zone, no selection.
    EXPECT_EQ(zone_combo_fill(sorted, "Kitchen", bare), nullptr);
    EXPECT_TRUE(entries(sorted).empty());
    EXPECT_EQ(SendMessageA(sorted, CB_GETCURSEL, 0, 0), CB_ERR);

    // Two zones of one name: the later one in number order.
    std::strcpy(ZnLst[4]->name, "Kitchen");  // Living
    for (HWND combo : {sorted, plain}) {
        EXPECT_EQ(zone_combo_fill(combo, "Kitchen", ground), ZnLst[4]);
        EXPECT_EQ(selected(combo), 4);
    }
    // A name that sorts before the others: the sorted list selects its own entry.
    std::strcpy(ZnLst[5]->name, "Attic");  // Stairs
    EXPECT_EQ(zone_combo_fill(sorted, "Attic", ground), ZnLst[5]);
    EXPECT_EQ(entries(sorted), (std::vector<std::string>{"Attic", "Kitchen", "Kitchen"}));
    EXPECT_EQ(selected(sorted), 5);
    char shown[32] = "";
    GetWindowTextA(sorted, shown, sizeof shown);
    EXPECT_STREQ(shown, "Attic");
    // No name: the first zone of the level.
    EXPECT_EQ(zone_combo_fill(sorted, "", ground), ZnLst[3]);
    EXPECT_EQ(selected(sorted), 3);
    DestroyWindow(sorted);
    DestroyWindow(plain);
}

// Results that hold only concentrations: the concentration report is chosen and the airflow
// group is off.
TEST_F(DialogWorld, OnlyConcentrationsSaved) {
    place_house([](std::string& t) {
        house_with_co2(t);
        t = std::regex_replace(t, std::regex("\\n   1     1      1      1      1"), "\n   1     1      0      0      1");
    });
    solve_and_open();
    open_export();
    EXPECT_TRUE(checked(IDC_EXPORT_CONC_REPORT_AT));
    EXPECT_FALSE(checked(IDC_EXPORT_LEVEL_REPORT));
    for (int id : {IDC_EXPORT_LEVEL_REPORT, IDC_EXPORT_FLOW_MATRIX, IDC_EXPORT_PATH_FLOW, IDC_EXPORT_FLOW_AVERAGE})
        EXPECT_FALSE(enabled(id)) << id;
    EXPECT_TRUE(enabled(IDC_EXPORT_CONC_ALL));
    EXPECT_EQ(text(IDC_EXPORT_PATH_NUMBER), " N/A");
    EXPECT_EQ(text(IDC_EXPORT_LR_HOUR), "--");
}

TEST_F(DialogWorld, ExportCommandWithoutZonesOrPaths) {
    message_box_reset();
    command_export_results(nullptr, IDM_EXPORT_RESULTS, nullptr, 0);
    ASSERT_EQ(message_box_history().size(), 1u);
    EXPECT_EQ(message_box_history()[0].text, "There are no zones or paths to export.");
}

// The command shows the steps and arms the ZaroreDaz; its clicks reach the pick tool.
TEST_F(DialogWorld, ShaftCommandAndTheDialog) {
    place_house();
    solve_and_open();
    sketch_level_load(level_current, 0);
    result_commands_install();
    EXPECT_EQ(sketch_shaft_pick_hook, &shaft_report_pick);
    mode_draw_walls = 1;
    shaft_pick_state = -1;
    message_box_reset();
    command_shaft_report(nullptr, IDM_SHAFT_REPORT, nullptr, 0);
    ASSERT_EQ(message_box_history().size(), 1u);
    EXPECT_EQ(message_box_history()[0].caption, "Steps to Creating a Shaft Report");
    EXPECT_EQ(shaft_pick_state, 1);
    EXPECT_EQ(mode_draw_walls, 0);
    // While picking, the command does nothing.
    command_shaft_report(nullptr, IDM_SHAFT_REPORT, nullptr, 0);
    EXPECT_EQ(message_box_history().size(), 1u);

    results_ti = 12;
    int shown = 0;
    static int* counter;
    counter = &shown;
    shaft_dialog_hook = [] { ++*counter; };
    for (auto cell : {std::pair<int, int>{31, 21}, {25, 21}, {33, 15}}) {
        cursor_col = cell.first;
        cursor_row = cell.second;
        shaft_pick_state = sketch_shaft_pick_hook(shaft_pick_state);
    }
    EXPECT_EQ(shaft_pick_state, 0);
    EXPECT_EQ(shown, 1);
    // Esc cancels steps 1 and 2 and ends step 3 without a second path.
    for (int32_t step : {1, 2}) {
        shaft_pick_state = step;
        sketch_on_key(KEY_ESC);
        EXPECT_EQ(shaft_pick_state, -1);
    }
    shaft_pick_state = 3;
    sketch_on_key(KEY_ESC);
    EXPECT_EQ(shaft_pick_state, 0);
    EXPECT_EQ(shown, 2);
    shaft_pick_state = -1;

    dialog = CreateDialogParamA(module(), MAKEINTRESOURCEA(IDD_SHAFT_REPORT), nullptr, ShaftReportDlgProc, 0);
    ASSERT_TRUE(dialog);
    std::string picture = read_text_file(exports_fixture("shaft_picture.txt"));
    picture = std::regex_replace(picture, std::regex("\n"), "\r\n");
    char got[2048] = "";
    GetDlgItemTextA(dialog, IDC_SHAFT_PICTURE, got, sizeof got);
    EXPECT_EQ(std::string(got), picture);
    show_for_shot();
    file_answers.push_back(dir.file("shaft.txt"));
    click(IDC_SHAFT_SAVE_AS);
    EXPECT_EQ(output("shaft.txt"), read_text_file(exports_fixture("shaft_report.txt")));
    // Another flow unit is the program's from now on and changes the picture.
    SendDlgItemMessageA(dialog, IDC_SHAFT_FLOW_UNITS, CB_SETCURSEL, 1, 0);
    notify(IDC_SHAFT_FLOW_UNITS, CBN_SELCHANGE);
    EXPECT_EQ(default_flow_units, 1);
    GetDlgItemTextA(dialog, IDC_SHAFT_PICTURE, got, sizeof got);
    EXPECT_NE(std::string(got).find("2.07"), std::string::npos) << got;
    click(IDOK);
    EXPECT_FALSE(IsWindowVisible(dialog));
}

// The dialog run modally with the system's boxes: a refused hour gives one box at Tab and at
// "Save As..." (which then opens no file dialog and leaves the focus in the hour), and none at
// Esc, "Done" or Enter, which presses "Done".
TEST_F(DialogWorld, FocusOneActionGivesOneBoxInTheHours) {
    place_house(house_with_co2);
    solve_and_open();
    const std::string too_late = "Value must not be greater than 24.";
    expect_save_as_refusals({
        {"level report hour", open_modal, nullptr, IDC_EXPORT_LR_HOUR, "25", too_late},
        {"period's last hour", open_modal, nullptr, IDC_EXPORT_TO_HOUR, "x", "Not a valid number: \"x\""},
    });
}

// The same for a day typed outside results of Jan01 and Jan02 into the period's first day or an
// instant's day: after its box the focus is in the day, its text selected.
TEST_F(DialogWorld, FocusADayOutsideTheResultsKeepsItsField) {
    place_house([](std::string& text) {
        house_with_co2(text);
        const std::string period = "Jan01 00:00:00  Jan01 24:00:00";
        text.replace(text.find(period), period.size(), "Jan01 00:00:00  Jan02 24:00:00");
    });
    solve_and_open();
    const std::string outside = "Date not in range: Jan01 to Jan02";
    expect_save_as_refusals({
        {"period's first day", open_modal, nullptr, IDC_EXPORT_FROM_DAY, "5", outside},
        {"level report day", open_modal, nullptr, IDC_EXPORT_LR_DAY, "9", outside},
    });
}

// The export choices, in the dialog's order.
constexpr int export_radios[] = {IDC_EXPORT_LEVEL_REPORT, IDC_EXPORT_FLOW_MATRIX,    IDC_EXPORT_PATH_FLOW,
                                 IDC_EXPORT_FLOW_AVERAGE, IDC_EXPORT_CONC_REPORT_AT, IDC_EXPORT_CONC_REPORT,
                                 IDC_EXPORT_CONC_ALL,     IDC_EXPORT_CONC_ZONE};

// The control that has the focus (a combo box when its edit has it).
HWND focus_control() {
    HWND focus = GetFocus();
    char kind[16] = "";
    HWND parent = focus ? GetParent(focus) : nullptr;
    if (parent && GetClassNameA(parent, kind, sizeof kind) && lstrcmpiA(kind, "ComboBox") == 0) return parent;
    return focus;
}

// Tab and Shift+Tab from every field of the dialog, with each export chosen: the focus passes
// over the radio buttons that are not chosen and through the fields of other exports, the choice
// stays, only its radio button is checked, and "Save As..." writes the same file as before. The
// radio buttons are one tab stop, the chosen one; the arrows move the choice past the fields.
TEST_F(DialogWorld, FocusTabAndShiftTabKeepTheChoiceAndItsExport) {
    place_house(house_with_co2);
    solve_and_open();
    DialogKeys keys;
    open_shown(keys);
    std::vector<HWND> fields;
    for (HWND w = GetWindow(dialog, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        char kind[16] = "";
        GetClassNameA(w, kind, sizeof kind);
        if ((lstrcmpiA(kind, "Edit") == 0 || lstrcmpiA(kind, "ComboBox") == 0) && IsWindowEnabled(w) &&
            (GetWindowLongA(w, GWL_STYLE) & WS_TABSTOP))
            fields.push_back(w);
    }
    ASSERT_GE(fields.size(), 18u);

    auto only_checked = [&](int radio) {
        for (int r : export_radios)
            if (checked(r) != (r == radio)) return false;
        return export_dialog_request().choice == radio;
    };
    for (int radio : export_radios) {
        SCOPED_TRACE(radio);
        click(radio);
        ASSERT_TRUE(only_checked(radio));
        const std::string name = "choice" + std::to_string(radio);
        const std::string before = save_as(name + "_before.txt");
        ASSERT_FALSE(before.empty());
        // One tab stop for the radio buttons: the chosen one.
        for (int r : export_radios)
            EXPECT_EQ((GetWindowLongA(GetDlgItem(dialog, r), GWL_STYLE) & WS_TABSTOP) != 0, r == radio) << r;
        for (HWND field : fields)
            for (bool shift : {false, true}) {
                SCOPED_TRACE(std::to_string(GetDlgCtrlID(field)) + (shift ? " Shift+Tab" : " Tab"));
                keys.enter(field);
                ASSERT_EQ(focus_control(), field);
                keys.press(VK_TAB, shift);
                HWND now = focus_control();
                EXPECT_NE(now, field);
                const int id = GetDlgCtrlID(now);
                if (std::find(std::begin(export_radios), std::end(export_radios), id) !=
                    std::end(export_radios))
                    EXPECT_EQ(id, radio);
                EXPECT_TRUE(only_checked(radio));
            }
        EXPECT_EQ(save_as(name + "_after.txt"), before);
    }
    // The arrows on the chosen radio button choose the next export that can be chosen, past the
    // fields between, and back.
    click(IDC_EXPORT_FLOW_MATRIX);
    keys.enter(GetDlgItem(dialog, IDC_EXPORT_FLOW_MATRIX));
    keys.press(VK_DOWN);
    EXPECT_EQ(focus_control(), GetDlgItem(dialog, IDC_EXPORT_PATH_FLOW));
    EXPECT_TRUE(only_checked(IDC_EXPORT_PATH_FLOW));
    keys.press(VK_UP);
    EXPECT_TRUE(only_checked(IDC_EXPORT_FLOW_MATRIX));
    keys.press(VK_UP);
    EXPECT_TRUE(only_checked(IDC_EXPORT_LEVEL_REPORT));
    keys.press(VK_UP);  // round to the last
    EXPECT_TRUE(only_checked(IDC_EXPORT_CONC_ZONE));
    EXPECT_EQ(errors(), 0) << log.text();
}

// Path 8 typed into the number field entered by a click, then Tab, as one leaves a field: the
// path's flows are still the choice, and "Save As..." writes them, as a click on it straight
// after typing does. A value typed into another export's field, entered by Tab, chooses that export.
TEST_F(DialogWorld, FocusAPathNumberLeftByTabIsExported) {
    place_house(house_with_co2);
    solve_and_open();
    DialogKeys keys;
    open_shown(keys);
    // The file of path 8 chosen without Tab.
    click(IDC_EXPORT_PATH_FLOW);
    SetDlgItemTextA(dialog, IDC_EXPORT_PATH_NUMBER, "8");
    notify(IDC_EXPORT_PATH_NUMBER, EN_KILLFOCUS);
    const std::string path8 = save_as("path8.txt");
    SetDlgItemTextA(dialog, IDC_EXPORT_PATH_NUMBER, "1");
    notify(IDC_EXPORT_PATH_NUMBER, EN_KILLFOCUS);
    click(IDC_EXPORT_LEVEL_REPORT);

    HWND number = GetDlgItem(dialog, IDC_EXPORT_PATH_NUMBER);
    mouse_click(number);
    keys.pump();
    ASSERT_EQ(GetFocus(), number);
    EXPECT_EQ(export_dialog_request().choice, IDC_EXPORT_PATH_FLOW);
    SendMessageA(number, EM_SETSEL, 0, -1);
    keys.type("8");
    keys.press(VK_TAB);
    EXPECT_NE(GetFocus(), number);
    EXPECT_EQ(export_dialog_request().choice, IDC_EXPORT_PATH_FLOW);
    EXPECT_TRUE(checked(IDC_EXPORT_PATH_FLOW));
    EXPECT_FALSE(checked(IDC_EXPORT_CONC_REPORT_AT));
    EXPECT_EQ(save_as("path8_tab.txt"), path8);

    // Entered by Tab, the concentration report's hour takes the choice once an hour is typed.
    keys.enter(GetDlgItem(dialog, IDC_EXPORT_CR_HOUR));
    EXPECT_EQ(export_dialog_request().choice, IDC_EXPORT_PATH_FLOW);
    SendDlgItemMessageA(dialog, IDC_EXPORT_CR_HOUR, EM_SETSEL, 0, -1);
    keys.type("1");
    EXPECT_EQ(export_dialog_request().choice, IDC_EXPORT_CONC_REPORT_AT);
    EXPECT_TRUE(checked(IDC_EXPORT_CONC_REPORT_AT));
    EXPECT_FALSE(checked(IDC_EXPORT_PATH_FLOW));
    EXPECT_EQ(errors(), 0) << log.text();
}

}  // namespace
