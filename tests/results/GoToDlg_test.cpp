// The Go To Date/Time dialog on its template and procedure, run modeless with the dialog
// manager's keys: a day typed that the month does not have is replaced and the next month picked
// is still taken; Tab from the day into the hours selects their text, so digits typed replace it;
// a refused choice in the open month list gives one box. Run modally over a results file, a
// refused time or day keeps the dialog and the next OK goes to the time or day then typed.
#include "TestSupport.h"
// After the test support: windows.h declares a FatalExit of its own.
#include "FieldKeys.h"
#include "StepShown.h"
#include "SystemBox.h"
#include "WindowSupport.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "VORODID.h"
#include "core/Error.h"
#include "core/MsgBox.h"
#include "model/RunControl.h"
#include "results/SimFile.h"
#include "results/ui/SimWindow.h"
#include "shell/Wutils.h"

namespace {

enum { FEB01 = 32, FEB28 = 59, MAR01 = 60, MAR31 = 90, DEC30 = 364 };

struct GoToDialog : ::testing::Test {
    ReporterReset reporter;
    LogCapture log;
    RunControl kept = run_control;
    HWND dialog = nullptr;

    void SetUp() override {
        sim_file_close();  // no results shown: the dialog opens on the period's start
        error_mode = 2;
        message_box_set_unattended(true);
        dialog_leave_watch(true);
    }
    void TearDown() override {
        if (dialog) DestroyWindow(dialog);
        pump();
        dialog_leave_watch(false);
        message_box_set_unattended(false);
        run_control = kept;
    }
    // The dialog over the period first..last. It stays hidden: the focus and the dialog manager's
    // keys work the same, and a window shown on the display costs seconds to take away.
    void open(int32_t first, int32_t time_0, int32_t last, int32_t time_1) {
        run_control.date_0 = first;
        run_control.time_0 = time_0;
        run_control.date_1 = last;
        run_control.time_1 = time_1;
        dialog = CreateDialogParamA(module(), MAKEINTRESOURCEA(IDD_GOTO_DATE_TIME), nullptr,
                                    GoToDateTimeDlgProc, 0);
        ASSERT_TRUE(dialog);
        pump_dialog();
    }
    // Handles what waits, the dialog's keys through the dialog manager.
    void pump_dialog() {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
            if (!dialog || !IsDialogMessageA(dialog, &m)) {
                TranslateMessage(&m);
                DispatchMessageA(&m);
            }
    }
    HWND item(int id) { return GetDlgItem(dialog, id); }
    HWND day_edit() {
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        GetComboBoxInfo(item(IDC_GOTO_DAY), &info);
        return info.hwndItem;
    }
    // A key to the focus as the keyboard gives it (with its scan code, so that the dialog
    // manager and the translation see Tab, Enter and Esc), handled before the next one.
    void key(UINT vk) {
        PostMessageA(GetFocus(), WM_KEYDOWN, vk, (LPARAM)(1 | (MapVirtualKeyA(vk, MAPVK_VK_TO_VSC) << 16)));
        pump_dialog();
    }
    void type(const char* chars) {
        for (const char* c = chars; *c; ++c) {
            PostMessageA(GetFocus(), WM_CHAR, (WPARAM)(unsigned char)*c, 1);
            pump_dialog();
        }
    }
    std::string text(int id) {
        char t[64] = "";
        GetWindowTextA(item(id), t, sizeof t);
        return t;
    }
    std::string combo(int id) {
        char t[64] = "";
        const LRESULT sel = SendMessageA(item(id), CB_GETCURSEL, 0, 0);
        if (sel != CB_ERR) SendMessageA(item(id), CB_GETLBTEXT, sel, (LPARAM)t);
        return t;
    }
    void pick(int id, const char* entry) {
        const LRESULT index = SendMessageA(item(id), CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)entry);
        ASSERT_NE(index, CB_ERR) << entry;
        SendMessageA(item(id), CB_SETCURSEL, index, 0);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), (LPARAM)item(id));
        pump_dialog();
    }
    // First lines of the boxes shown since the last call.
    static std::vector<std::string> boxes() {
        std::vector<std::string> out;
        for (const ShownBox& b : message_box_history()) {
            const std::string line = b.text.substr(0, b.text.find('\n'));
            out.push_back(line.empty() ? line : line.substr(1));
        }
        message_box_history().clear();
        return out;
    }
};

// A day typed that the month shown does not have (29 in February) is replaced by the day kept,
// and the month picked next keeps that day; a day the month has is taken.
TEST_F(GoToDialog, ADayReplacedLeavesTheNextMonthPickedTaken) {
    struct Case {
        const char* typed;
        const char* shown;  // the day afterwards
        const char* month;  // picked next
        const char* day;    // the day then shown
    } cases[] = {
        {"29", "1", "Mar", "1"},
        {"40", "1", "Mar", "1"},
        {"", "1", "Mar", "1"},
        {"15", "15", "Mar", "15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        open(FEB01, 0, MAR31, 86400);
        ASSERT_EQ(combo(IDC_GOTO_MONTH), "Feb");
        // Typed as keys give it: the list then has no entry chosen.
        SendMessageA(day_edit(), EM_SETSEL, 0, -1);
        SendMessageA(day_edit(), WM_CHAR, VK_BACK, 1);
        for (const char* k = c.typed; *k; ++k) SendMessageA(day_edit(), WM_CHAR, (WPARAM)*k, 1);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_GOTO_DAY, CBN_KILLFOCUS), (LPARAM)item(IDC_GOTO_DAY));
        EXPECT_EQ(text(IDC_GOTO_DAY), c.shown);
        pick(IDC_GOTO_MONTH, c.month);
        EXPECT_EQ(combo(IDC_GOTO_MONTH), c.month);
        EXPECT_EQ(combo(IDC_GOTO_DAY), c.day);
        EXPECT_EQ(boxes(), std::vector<std::string>{});
        DestroyWindow(dialog);
        dialog = nullptr;
    }
}

// Tab from the day's field into the hours selects the hours' text, as an edit entered by Tab
// does, also when the day typed moved the time into the period; digits typed then replace it.
TEST_F(GoToDialog, FocusTabIntoTheHoursSelectsThem) {
    struct Case {
        const char* what;
        const char* day;    // typed into the day's field ("" leaves it)
        const char* hours;  // the hours shown when Tab has entered them
    } cases[] = {
        {"the day left as it was", "", "06"},
        {"another day of the list typed", "3", "06"},
        {"the first day, whose period starts at noon", "1", "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(FEB01, 12 * 3600, FEB28, 86400);
        // Feb 2, 06:00 first.
        pick(IDC_GOTO_DAY, "2");
        SetFocus(item(IDC_GOTO_HOUR));
        SendMessageA(item(IDC_GOTO_HOUR), EM_SETSEL, 0, -1);
        type("06");
        SetFocus(day_edit());
        ASSERT_EQ(text(IDC_GOTO_HOUR), "06");
        SendMessageA(day_edit(), EM_SETSEL, 0, -1);
        type(c.day);
        key(VK_TAB);
        ASSERT_EQ(GetFocus(), item(IDC_GOTO_HOUR));
        EXPECT_EQ(text(IDC_GOTO_HOUR), c.hours);
        DWORD start = 9, end = 9;
        SendMessageA(item(IDC_GOTO_HOUR), EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
        EXPECT_EQ(start, 0u);
        EXPECT_EQ(end, 2u);
        type("13");
        EXPECT_EQ(text(IDC_GOTO_HOUR), "13");
        key(VK_TAB);  // the hours left: taken
        EXPECT_EQ(text(IDC_GOTO_HOUR), "13");
        EXPECT_EQ(boxes(), std::vector<std::string>{});
        DestroyWindow(dialog);
        dialog = nullptr;
    }
}

// A month out of the period reached by a key in the open month list gives one box with the
// whole range, and the list is back on the month kept; Esc after a refused hour typed closes
// the dialog without a box.
TEST_F(GoToDialog, FocusOneActionOneBox) {
    SystemBoxes shown;
    open(DEC30, 0, 2, 86400);
    ASSERT_EQ(combo(IDC_GOTO_MONTH), "Dec");
    SetFocus(item(IDC_GOTO_MONTH));
    SendMessageA(item(IDC_GOTO_MONTH), CB_SHOWDROPDOWN, TRUE, 0);
    pump_dialog();
    key(VK_UP);
    EXPECT_EQ(boxes(), std::vector<std::string>{"Date not in range: Dec30 to Jan02"});
    EXPECT_EQ(combo(IDC_GOTO_MONTH), "Dec");
    EXPECT_EQ(combo(IDC_GOTO_DAY), "30");

    SetFocus(item(IDC_GOTO_HOUR));
    SendMessageA(item(IDC_GOTO_HOUR), EM_SETSEL, 0, -1);
    type("25");
    key(VK_ESCAPE);
    EXPECT_EQ(boxes(), std::vector<std::string>{});
}

// The dialog run as the editor runs it, in Results Mode at Jan02 10:00 of results from Jan01 to
// Jan04, with the system's boxes: a refused hour, or a day typed outside the results, gives one
// box at Enter, Tab and a click on OK (none at Esc or Cancel) and the dialog stays with the field
// selected; the next OK goes to the time or day shown, and hours or a day typed after the refusal
// are the ones gone to, by OK as by Enter.
struct GoToResults : StepWorld {
    static void open() {
        DialogBoxParamA(module(), MAKEINTRESOURCEA(IDD_GOTO_DATE_TIME), nullptr, GoToDateTimeDlgProc, 0);
    }
};

TEST_F(GoToResults, FocusARefusedTimeKeepsTheDialogAndTheNextOkGoesThere) {
    // The hours of the step gone to.
    auto hours = [] {
        char t[8];
        std::snprintf(t, sizeof t, "%02d", (int)(results_step_times[results_ti] / 3600));
        return std::string(t);
    };
    field_keys::FieldCase word{"hours, a word", open, nullptr,
                               IDC_GOTO_HOUR,   "ab", "Not a valid number: \"ab\""};
    field_keys::FieldCase late{"hours, 25",   open, nullptr,
                               IDC_GOTO_HOUR, "25", "Value must not be greater than 24."};
    field_keys::expect_one_box_each({word, late});
    EXPECT_EQ(results_day, DAY);
    EXPECT_EQ(hours(), "10");
    late.good = "13";
    late.stored = hours;
    field_keys::expect_refusal_answered({late});
}

TEST_F(GoToResults, FocusARefusedDayKeepsTheDialogAndTheNextOkGoesThere) {
    field_keys::FieldCase day{"day, 9",     open, nullptr,
                              IDC_GOTO_DAY, "9",  "Date not in range: Jan01 to Jan04"};
    field_keys::expect_one_box_each({day});
    EXPECT_EQ(results_day, DAY);
    day.good = "3";
    day.stored = [] { return std::to_string(results_day); };
    field_keys::expect_refusal_answered({day});
}

}  // namespace
