// Window helpers on real windows: edit fields bound to variables, date combos, time parts and
// not-applicable markers; placement of windows; the shell's open with its refusals and the Open
// With fallback; the Color Picker dialog; closing the modeless windows; the status bar text.
// TestSupport.h comes before <windows.h>, which declares a function FatalExit.
#include "TestSupport.h"

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "VORODID.h"
#include "contaminants/Species.h"
#include "shell/EditRules.h"
#include "core/Units.h"
#include "shell/Wutils.h"
#include "zaroredaz/ui/CellPaint.h"
#include "zaroredaz/Glyphs.h"
#include "zaroredaz/Layers.h"
#include "core/Palette.h"

namespace {

HINSTANCE module() { return GetModuleHandleA(nullptr); }

// Reports go to unattended message boxes; messages() gives each report's first line.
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
};
using Messages = std::vector<std::string>;

std::string text_of(HWND w) {
    char text[256] = "";
    GetWindowTextA(w, text, sizeof text);
    return text;
}

std::string combo_text(HWND combo, int index) {
    char text[256] = "";
    if (index < 0) return "(none)";
    SendMessageA(combo, CB_GETLBTEXT, index, (LPARAM)text);
    return text;
}

int combo_selection(HWND combo) { return (int)SendMessageA(combo, CB_GETCURSEL, 0, 0); }
int combo_count(HWND combo) { return (int)SendMessageA(combo, CB_GETCOUNT, 0, 0); }

// A plain top-level window with child controls created on demand.
struct Host : ::testing::Test {
    HWND parent = nullptr;
    Reports reports;
    void SetUp() override {
        wutils_reset();
        parent = CreateWindowExA(0, "STATIC", "host", WS_OVERLAPPEDWINDOW, 50, 50, 500, 400, nullptr, nullptr,
                                 module(), nullptr);
        ASSERT_NE(parent, nullptr);
    }
    void TearDown() override {
        DestroyWindow(parent);
        wutils_reset();
    }
    HWND child(const char* cls, DWORD style, int id) {
        HWND w = CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 120, 200, parent,
                                 (HMENU)(INT_PTR)id, module(), nullptr);
        EXPECT_NE(w, nullptr);
        return w;
    }
    HWND edit(int id = 0) { return child("EDIT", ES_AUTOHSCROLL, id); }
    HWND combo(int id = 0) { return child("COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL, id); }
};

using EditFields = Host;

TEST_F(EditFields, RealFieldReadAndShown) {
    HWND e = edit();
    float pressure = 100;
    EditBinding b{e, {&pressure}, 1, UNITS_PRESSURE};

    SetWindowTextA(e, "1.1");
    EXPECT_EQ(edit_read_real(&b, EDIT_NO_LIMIT, 250, EDIT_NO_LIMIT), 0);
    EXPECT_FLOAT_EQ(pressure, 100);
    EXPECT_EQ(text_of(e), "0.401865");
    EXPECT_EQ(reports.messages(), Messages{"Value must not be greater than 1.00466 in.H2O"});

    b.unit = 0;
    SetWindowTextA(e, "2.5");
    edit_read_real(&b, EDIT_NO_LIMIT, EDIT_NO_LIMIT, EDIT_NO_LIMIT);
    EXPECT_FLOAT_EQ(pressure, 2.5f);
    EXPECT_EQ(text_of(e), "   2.5");
    EnableWindow(e, FALSE);
    edit_show_real(&b, &pressure);
    EXPECT_EQ(text_of(e), "2.5");
    EXPECT_TRUE(IsWindowEnabled(e));

    // Longer than the reader takes: refused without a parse and rewritten.
    SetWindowTextA(e, "1234567890123456789012345");
    edit_read_real(&b, EDIT_NO_LIMIT, EDIT_NO_LIMIT, EDIT_NO_LIMIT);
    EXPECT_FLOAT_EQ(pressure, 2.5f);
    EXPECT_EQ(text_of(e), "   2.5");
    EXPECT_EQ(reports.messages().back(), "There are too many digits in this number.");

    float shown = 1234.5678f;
    b.unit = 0;
    edit_show_real(&b, &shown);
    EXPECT_EQ(text_of(e), "1234.57");
}

TEST_F(EditFields, IntegerFields) {
    HWND e = edit();
    int16_t s = 5;
    EditBinding b{e, {nullptr}, 0, 0};
    b.short_value = &s;
    SetWindowTextA(e, "40000");
    EXPECT_EQ(edit_read_short(&b, 1, -999, -999), 1);
    EXPECT_EQ(s, 5);
    EXPECT_EQ(text_of(e), "5");
    SetWindowTextA(e, "12");
    EXPECT_EQ(edit_read_short(&b, 1, -999, -999), 0);
    EXPECT_EQ(s, 12);

    int32_t i = 5;
    b.int_value = &i;
    SetWindowTextA(e, "40000");
    EXPECT_EQ(edit_read_int(&b, 1, -999, -999), 0);
    EXPECT_EQ(i, 40000);
    SetWindowTextA(e, "0");
    EXPECT_EQ(edit_read_int(&b, 1, -999, -999), 0);  // refused, yet 0
    EXPECT_EQ(i, 40000);
    EXPECT_EQ(text_of(e), "40000");
    EXPECT_EQ(reports.messages(),
              (Messages{"Not a valid number: \"40000\"", "Value must not be less than 1."}));

    EnableWindow(e, FALSE);
    int32_t big = -70000;
    edit_show_int(&b, &big);
    EXPECT_EQ(text_of(e), "-70000");
    EXPECT_TRUE(IsWindowEnabled(e));
    EnableWindow(e, FALSE);
    int16_t small = -3;
    edit_show_short(&b, &small);
    EXPECT_EQ(text_of(e), "-3");
    EXPECT_TRUE(IsWindowEnabled(e));
}

TEST_F(EditFields, DateFieldAndDateCombos) {
    HWND e = edit();
    int32_t day = 0;
    EditBinding b{e, {nullptr}, 0, 0};
    b.int_value = &day;
    EnableWindow(e, FALSE);
    SetWindowTextA(e, "old");
    edit_show_date(&b, &day);
    EXPECT_EQ(text_of(e), "");
    EXPECT_TRUE(IsWindowEnabled(e));

    SetWindowTextA(e, "jan15");
    EXPECT_NE(edit_read_date(&b, 305, 59), 0);
    EXPECT_EQ(day, 15);
    EXPECT_EQ(text_of(e), "Jan15");
    SetWindowTextA(e, "Jun01");
    EXPECT_EQ(edit_read_date(&b, 305, 59), 0);
    EXPECT_EQ(day, 15);
    EXPECT_EQ(text_of(e), "Jan15");
    EXPECT_EQ(reports.messages(), Messages{"Date not in range: Nov01 to Feb28"});

    HWND month = combo(), days = combo();
    int32_t picked = 31;
    DateCombos dc{month, days, &picked};
    date_combos_fill(month, days, 31, 1);
    EXPECT_EQ(combo_count(month), 12);
    EXPECT_EQ(combo_text(month, combo_selection(month)), "Jan");
    EXPECT_EQ(combo_count(days), 31);
    EXPECT_EQ(combo_text(days, combo_selection(days)), "31");
    // February chosen while day 31 of January is still selected: February 1.
    SendMessageA(month, CB_SETCURSEL, 1, 0);
    EXPECT_EQ(date_combos_read(&dc, 1, 365), 0);
    EXPECT_EQ(picked, 32);
    EXPECT_EQ(combo_count(days), 28);
    EXPECT_EQ(combo_text(days, combo_selection(days)), "1");
    EXPECT_EQ(combo_selection(month), 1);
    // Outside the range: the stored day stays and the combos show it again.
    SendMessageA(month, CB_SETCURSEL, 6, 0);
    date_combos_read(&dc, 1, 90);
    EXPECT_EQ(picked, 32);
    EXPECT_EQ(combo_selection(month), 1);
    EXPECT_EQ(reports.messages().back(), "Date not in range: Jan01 to Mar31");

    date_combos_fill(month, days, 365, 0);
    EXPECT_EQ(combo_text(month, combo_selection(month)), "Dec");
    EXPECT_EQ(combo_text(days, combo_selection(days)), "31");
    EXPECT_FALSE(IsWindowEnabled(month));
    EXPECT_FALSE(IsWindowEnabled(days));
}

TEST_F(EditFields, TimeOfDayInThreeParts) {
    HWND h = edit(), m = edit(), s = edit();
    int32_t t = 10 * 3600 + 30 * 60 + 5;
    time_edits_set(h, m, s, t, 0);
    EXPECT_EQ(text_of(h), "10");
    EXPECT_EQ(text_of(m), "30");
    EXPECT_EQ(text_of(s), "05");
    EXPECT_FALSE(IsWindowEnabled(m));
    time_edits_set(h, m, s, t, 1);
    EXPECT_TRUE(IsWindowEnabled(s));

    EditBinding hb{h, {nullptr}, 0, 0}, mb{m, {nullptr}, 0, 0};
    hb.int_value = mb.int_value = &t;
    SetWindowTextA(h, "24");
    EXPECT_EQ(edit_read_time_part(&hb, 0, 86400, 1), 1);
    EXPECT_EQ(t, 10 * 3600 + 30 * 60 + 5);
    EXPECT_EQ(text_of(h), "10");
    EXPECT_EQ(reports.messages(), Messages{"Time too late; > 24:00:00"});
    SetWindowTextA(m, "7");
    EXPECT_EQ(edit_read_time_part(&mb, 0, 86400, 2), 0);
    EXPECT_EQ(t, 10 * 3600 + 7 * 60 + 5);
    EXPECT_EQ(text_of(m), "07");

    EnableWindow(h, FALSE);
    edit_show_time(&hb);
    EXPECT_EQ(text_of(h), "10:07:05");
    EXPECT_TRUE(IsWindowEnabled(h));
}

TEST_F(EditFields, NotApplicableMarkers) {
    HWND a = edit(), b = edit(), c = edit(), cb = combo();
    SetWindowTextA(a, "12");
    edit_show_na(a, 1);
    EXPECT_EQ(text_of(a), " N/A");
    EXPECT_FALSE(IsWindowEnabled(a));
    SetWindowTextA(a, "kept");
    edit_show_na(a, 0);
    EXPECT_EQ(text_of(a), "kept");
    EXPECT_TRUE(IsWindowEnabled(a));

    edits_show_dash(a, b, c, 1);
    for (HWND w : {a, b, c}) {
        EXPECT_EQ(text_of(w), "--");
        EXPECT_FALSE(IsWindowEnabled(w));
    }
    edits_show_dash(a, b, c, 0);
    for (HWND w : {a, b, c}) EXPECT_TRUE(IsWindowEnabled(w));

    SendMessageA(cb, CB_ADDSTRING, 0, (LPARAM) "m");
    SendMessageA(cb, CB_SETCURSEL, 0, 0);
    combo_edit_show_dash(cb, a, 1);
    EXPECT_EQ(combo_selection(cb), CB_ERR);
    EXPECT_EQ(text_of(a), "--");
    EXPECT_FALSE(IsWindowEnabled(cb));
    EXPECT_FALSE(IsWindowEnabled(a));
    combo_edit_show_dash(cb, a, 0);
    EXPECT_TRUE(IsWindowEnabled(cb));
    EXPECT_TRUE(IsWindowEnabled(a));
}

TEST_F(EditFields, UnitsFieldKeepsItsUnitWhenASpeciesOrItsPropertyIsMissing) {
    HWND units = combo(301), value = edit(302);
    float x = 100;
    int16_t unit = 0;
    UnitsField f{301, 302, UNITS_PRESSURE, &x, &unit};
    EXPECT_EQ(units_field_show(parent, &f, 1), 0);
    EXPECT_EQ(unit, 1);
    EXPECT_EQ(text_of(value), "0.401865");

    // ppm needs a molecular weight the species lacks: the combo goes back to kg/kg.
    Species sp;
    species_set_defaults(&sp);
    units_reset();
    units_species = &sp;
    float c = 1e-5f;
    int16_t cu = 0;
    UnitsField cf{301, 302, UNITS_MASS_CONCENTRATION, &c, &cu};
    for (const char* const* n = units_names(UNITS_MASS_CONCENTRATION); *n; n++)
        SendMessageA(units, CB_ADDSTRING, 0, (LPARAM)*n);
    SendMessageA(units, CB_SETCURSEL, 1, 0);
    SetWindowTextA(value, "1e-05");
    units_field_show(parent, &cf, 1);
    EXPECT_EQ(cu, 0);
    EXPECT_EQ(combo_selection(units), 0);
    EXPECT_EQ(text_of(value), "1e-05");
    EXPECT_EQ(reports.messages().back(), "Units [ppm] require a molecular weight");

    // With no species at all (a field of no species' record) the pick is refused the same way,
    // and the editor goes on.
    units_reset();
    SendMessageA(units, CB_SETCURSEL, 1, 0);
    units_field_show(parent, &cf, 1);
    EXPECT_EQ(cu, 0);
    EXPECT_EQ(combo_selection(units), 0);
    EXPECT_EQ(text_of(value), "1e-05");
    EXPECT_EQ(reports.messages().back(), "Units [ppm] require a species");
    units_reset();
}

// ---------------------------------------------------------------------------------------------
// Placement

RECT window_rect(HWND w) {
    RECT r;
    GetWindowRect(w, &r);
    return r;
}

RECT work_area() {
    RECT r;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &r, 0);
    return r;
}

HWND popup(const char* title, int x, int y, int w, int h, HMENU menu = nullptr) {
    return CreateWindowExA(0, "STATIC", title, WS_POPUP | WS_CAPTION, x, y, w, h, nullptr, menu, module(),
                           nullptr);
}

TEST(Placement, WindowsMoveWithoutResizing) {
    RECT work = work_area();
    ASSERT_GE(work.right - work.left, 1000);
    ASSERT_GE(work.bottom - work.top, 700);

    HWND owner = popup("owner", 100, 100, 400, 300);
    HWND dialog = popup("dialog", 0, 0, 200, 100);
    window_center_on_owner(dialog, owner);
    RECT r = window_rect(dialog);
    EXPECT_EQ(r.left, 200);
    EXPECT_EQ(r.top, 200);
    EXPECT_EQ(r.right - r.left, 200);
    // A dialog wider than its owner near the left edge goes back inside the work area.
    MoveWindow(owner, work.left, 100, 100, 100, FALSE);
    window_center_on_owner(dialog, owner);
    EXPECT_EQ(window_rect(dialog).left, work.left);

    // Right of the cursor cell, given in the parent's client coordinates.
    HWND sheet = popup("sheet", 0, 0, 300, 200);
    POINT origin{0, 0};
    ClientToScreen(owner, &origin);
    window_place_beside(sheet, owner, 16, 24, 24, 32);
    r = window_rect(sheet);
    EXPECT_EQ(r.left, origin.x + 25);
    EXPECT_EQ(r.top, origin.y + 24);
    EXPECT_EQ(r.right - r.left, 300);
    // Near the right edge of the monitor: left of the cell.
    MoveWindow(owner, work.right - 100, 100, 100, 100, FALSE);
    origin = {0, 0};
    ClientToScreen(owner, &origin);
    window_place_beside(sheet, owner, 16, 24, 24, 32);
    EXPECT_EQ(window_rect(sheet).left, origin.x + 16 - 300 - 1);

    // Beside the ZaroreDaz.
    HWND saved = zaroredaz_window;
    zaroredaz_window = popup("sketch", 10, 20, 400, 300);
    HWND tool = popup("tool", 0, 0, 250, 200);
    window_place_beside_sketch(tool);
    r = window_rect(tool);
    EXPECT_EQ(r.left, 411);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.right - r.left, 250);
    DestroyWindow(zaroredaz_window);
    zaroredaz_window = saved;

    // Chart pair.
    HWND chart = popup("chart", 0, 0, 300, 200), graph = popup("graph", 0, 0, 10, 10);
    window_place_pair(chart, graph);
    r = window_rect(chart);
    EXPECT_EQ(r.left, work.right - 301);
    EXPECT_EQ(r.right - r.left, 300);
    RECT g = window_rect(graph);
    EXPECT_EQ(g.left, work.left - 3);
    EXPECT_EQ(g.right - g.left, work.right - work.left - 300);
    EXPECT_EQ(g.bottom - g.top, (work.right - work.left - 300) * 5 / 8);
    EXPECT_EQ(g.top, r.top);

    for (HWND w : {owner, dialog, sheet, tool, chart, graph}) DestroyWindow(w);
}

TEST(Placement, MainWindowFitsTheGrid) {
    RECT work = work_area();
    ASSERT_GE(work.bottom - work.top, 700);
    HMENU menu = CreateMenu();
    AppendMenuA(menu, MF_STRING, 100, "&File");
    HWND main = CreateWindowExA(0, "STATIC", "main", WS_OVERLAPPEDWINDOW, 20, 30, 300, 300, nullptr, menu,
                                module(), nullptr);
    RECT item{};
    ASSERT_TRUE(GetMenuItemRect(main, menu, 0, &item));
    int menu_height = item.bottom - item.top;

    int32_t saved_cols = grid_cols, saved_rows = grid_rows, saved_cell = cell_size;
    grid_cols = 66;
    grid_rows = 58;
    cell_size = 8;
    main_window_fit_grid(main);
    RECT r = window_rect(main);
    EXPECT_EQ(r.left, 20);
    EXPECT_EQ(r.top, 30);
    EXPECT_EQ(r.right - r.left, 553);
    EXPECT_EQ(r.bottom - r.top, 564 + menu_height);
    cell_size = 1;
    main_window_fit_grid(main);
    r = window_rect(main);
    EXPECT_EQ(r.right - r.left, 550);
    EXPECT_EQ(r.bottom - r.top, std::max(175, 58 + menu_height + 100));
    grid_cols = saved_cols;
    grid_rows = saved_rows;
    cell_size = saved_cell;
    DestroyWindow(main);
}

// ---------------------------------------------------------------------------------------------
// Shell

struct ShellCall {
    std::string verb, file, parameters, folder;
    int show;
};
std::vector<ShellCall> shell_calls;
std::vector<int> shell_results;

HINSTANCE WINAPI fake_shell(HWND, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR folder, INT show) {
    shell_calls.push_back({verb ? verb : "(default)", file ? file : "", parameters ? parameters : "",
                           folder ? folder : "", show});
    int r = shell_results.empty() ? 42 : shell_results.front();
    if (!shell_results.empty()) shell_results.erase(shell_results.begin());
    return (HINSTANCE)(INT_PTR)r;
}

using Shell = Host;

TEST_F(Shell, OpensOnlyTheExpectedTypeAndFallsBackToOpenWith) {
    shell_execute_set(fake_shell);
    char system_folder[MAX_PATH];
    GetSystemDirectoryA(system_folder, sizeof system_folder);
    struct Case {
        const char* what;
        const char* path;
        const char* expected;
        std::vector<int> results;
        int returned;
        std::vector<ShellCall> calls;
        Messages messages;
    } cases[] = {
        {"opened",
         "C:\\work\\house.log",
         ".log",
         {42},
         42,
         {{"(default)", "C:\\work\\house.log", "", "", SW_SHOWNORMAL}},
         {}},
        {"no associated program: Open With by its full path",
         "C:\\work\\house.csm",
         ".csm",
         {31, 77},
         77,
         {{"(default)", "C:\\work\\house.csm", "", "", SW_SHOWNORMAL},
          {"Open", std::string(system_folder) + "\\rundll32.exe",
           "shell32.dll,OpenAs_RunDLL C:\\work\\house.csm", system_folder, SW_SHOWNORMAL}},
         {}},
        {"missing file",
         "C:\\work\\house.log",
         ".log",
         {2},
         2,
         {{"(default)", "C:\\work\\house.log", "", "", SW_SHOWNORMAL}},
         {"The specified file was not found."}},
        {"code without a message",
         "C:\\work\\house.log",
         ".log",
         {4},
         4,
         {{"(default)", "C:\\work\\house.log", "", "", SW_SHOWNORMAL}},
         {}},
        {"a program is never started",
         "C:\\work\\house.exe",
         ".log",
         {},
         SHELL_OPEN_REFUSED,
         {},
         {"Program files are not opened: C:\\work\\house.exe"}},
        {"another type",
         "C:\\work\\house.txt",
         ".log",
         {},
         SHELL_OPEN_REFUSED,
         {},
         {"Not a .log file: C:\\work\\house.txt"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        message_box_reset();
        shell_calls.clear();
        shell_results = c.results;
        EXPECT_EQ(shell_open(c.path, c.expected), c.returned);
        ASSERT_EQ(shell_calls.size(), c.calls.size());
        for (size_t i = 0; i < c.calls.size(); i++) {
            EXPECT_EQ(shell_calls[i].verb, c.calls[i].verb);
            EXPECT_EQ(shell_calls[i].file, c.calls[i].file);
            EXPECT_EQ(shell_calls[i].parameters, c.calls[i].parameters);
            EXPECT_EQ(shell_calls[i].folder, c.calls[i].folder);
            EXPECT_EQ(shell_calls[i].show, c.calls[i].show);
        }
        EXPECT_EQ(reports.messages(), c.messages);
    }
}

TEST_F(Shell, MissingFileThroughTheRealShell) {
    TempDir dir;
    std::string path = dir.file("absent.log");
    EXPECT_EQ(shell_open(path.c_str(), ".log"), 2);
    EXPECT_EQ(reports.messages(), Messages{"The specified file was not found."});
}

// ---------------------------------------------------------------------------------------------
// Color Picker

const char* const color_names[40] = {
    "Black",        "Dark Red",   "Red",       "Pink",         "Rose",         "Brown",       "Orange",
    "Light Orange", "Gold",       "Tan",       "Olive Green",  "Dark Yellow",  "Lime",        "Yellow",
    "Light Yellow", "Dark Green", "Green",     "Sea Green",    "Bright Green", "Light Green", "Dark Teal",
    "Teal",         "Aqua",       "Turquoise", "L. Turquoise", "Dark Blue",    "Blue",        "Light Blue",
    "Sky Blue",     "Pale Blue",  "Indigo",    "Blue Gray",    "Violet",       "Plum",        "Lavender",
    "Gray 80%",     "Gray 50%",   "Gray 40%",  "Gray 25%",     "White"};

bool checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
bool enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != 0; }

using ColorPicker = Host;

TEST_F(ColorPicker, ZaroreDazColoursGreyThoseInUse) {
    int16_t colors[13] = {13, 2, 13, 26, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    color_picker_object_mode = 0;
    HWND dialog = CreateDialogParamA(module(), MAKEINTRESOURCEA(IDD_COLOR_PICKER), parent, ColorPickerDlgProc,
                                     (LPARAM)colors);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(text_of(dialog), "Color Picker");
    for (int n = 0; n < 40; n++) {
        SCOPED_TRACE(n);
        EXPECT_EQ(text_of(GetDlgItem(dialog, IDC_COLOR_FIRST + n)), color_names[n]);
        EXPECT_NE(GetDlgItem(dialog, IDC_COLOR_SQUARE_FIRST + n), nullptr);
        EXPECT_EQ(checked(dialog, IDC_COLOR_FIRST + n), n == 13);
        EXPECT_EQ(enabled(dialog, IDC_COLOR_FIRST + n), n != 2 && n != 26);
    }
    EXPECT_EQ(text_of(GetDlgItem(dialog, IDC_COLOR_DEFAULT)), "Use Default");
    EXPECT_FALSE(enabled(dialog, IDC_COLOR_DEFAULT));
    EXPECT_FALSE(checked(dialog, IDC_COLOR_DEFAULT));

    // A click writes the colour at once and moves the check.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_COLOR_FIRST + 30, BN_CLICKED),
                 (LPARAM)GetDlgItem(dialog, IDC_COLOR_FIRST + 30));
    EXPECT_EQ(colors[0], 30);
    EXPECT_TRUE(checked(dialog, IDC_COLOR_FIRST + 30));
    EXPECT_FALSE(checked(dialog, IDC_COLOR_FIRST + 13));

    // Each square is painted on a brush of its palette colour.
    for (int n : {0, 3, 24, 39}) {
        HWND square = GetDlgItem(dialog, IDC_COLOR_SQUARE_FIRST + n);
        HDC dc = GetDC(square);
        auto brush = (HBRUSH)SendMessageA(dialog, WM_CTLCOLORSTATIC, (WPARAM)dc, (LPARAM)square);
        ReleaseDC(square, dc);
        LOGBRUSH lb{};
        ASSERT_EQ(GetObjectA(brush, sizeof lb, &lb), (int)sizeof lb) << n;
        EXPECT_EQ(lb.lbColor, (COLORREF)palette[n]) << n;
    }
    DestroyWindow(dialog);
}

TEST_F(ColorPicker, ObjectColoursOfferEverything) {
    int16_t colors[13] = {-1, 2, 13, 26, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    color_picker_object_mode = 1;
    HWND dialog = CreateDialogParamA(module(), MAKEINTRESOURCEA(IDD_COLOR_PICKER), parent, ColorPickerDlgProc,
                                     (LPARAM)colors);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(checked(dialog, IDC_COLOR_DEFAULT));
    for (int id = IDC_COLOR_DEFAULT; id < IDC_COLOR_FIRST + 40; id++) EXPECT_TRUE(enabled(dialog, id)) << id;
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_COLOR_FIRST + 2, BN_CLICKED), 0);
    EXPECT_EQ(colors[0], 2);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_COLOR_DEFAULT, BN_CLICKED), 0);
    EXPECT_EQ(colors[0], -1);
    DestroyWindow(dialog);
}

// Once the modal picker has initialised, clicks colour 7 and presses `button`; ended that early,
// the dialog never shows.
int picker_button;
HHOOK picker_hook;
LRESULT CALLBACK drive_picker(int code, WPARAM wp, LPARAM lp) {
    auto* m = reinterpret_cast<CWPRETSTRUCT*>(lp);
    if (code == HC_ACTION && m->message == WM_INITDIALOG) {
        SendMessageA(m->hwnd, WM_COMMAND, MAKEWPARAM(IDC_COLOR_FIRST + 7, BN_CLICKED), 0);
        SendMessageA(m->hwnd, WM_COMMAND, MAKEWPARAM(picker_button, BN_CLICKED), 0);
    }
    return CallNextHookEx(picker_hook, code, wp, lp);
}

TEST_F(ColorPicker, ModalResultIsOneOnOkAndZeroOnCancel) {
    color_picker_object_mode = 1;
    for (int button : {IDOK, IDCANCEL}) {
        int16_t colors[13] = {3, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
        picker_button = button;
        picker_hook = SetWindowsHookExA(WH_CALLWNDPROCRET, drive_picker, nullptr, GetCurrentThreadId());
        INT_PTR r = DialogBoxParamA(module(), MAKEINTRESOURCEA(IDD_COLOR_PICKER), parent, ColorPickerDlgProc,
                                    (LPARAM)colors);
        UnhookWindowsHookEx(picker_hook);
        EXPECT_EQ(r, button == IDOK ? 1 : 0);
        EXPECT_EQ(colors[0], 7);  // the caller keeps it only on 1
    }
}

// ---------------------------------------------------------------------------------------------
// Modeless windows and the status bar

std::vector<std::string> closed;

LRESULT CALLBACK tool_proc(HWND w, UINT message, WPARAM wp, LPARAM lp) {
    if (message == WM_CLOSE) {
        char title[32];
        GetWindowTextA(w, title, sizeof title);
        closed.push_back(title);
        for (HWND* h :
             {&find_window, &replace_window, &results_display_window, &check_window, &navigator_window})
            if (*h == w) *h = nullptr;
        DestroyWindow(w);
        return 0;
    }
    return DefWindowProcA(w, message, wp, lp);
}

TEST_F(Host, ModelessWindowsCloseInOrder) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = tool_proc;
    wc.hInstance = module();
    wc.lpszClassName = "WutilsTestTool";
    RegisterClassA(&wc);
    auto tool = [&](const char* title) {
        return CreateWindowExA(0, "WutilsTestTool", title, WS_POPUP, 0, 0, 50, 50, parent, nullptr, module(),
                               nullptr);
    };
    navigator_window = tool("navigator");
    check_window = tool("check");
    replace_window = tool("replace");
    find_window = tool("find");
    results_display_window = nullptr;  // closed already
    HWND super_node = tool("super node");
    closed.clear();
    modeless_windows_close();
    EXPECT_EQ(closed, (std::vector<std::string>{"find", "replace", "check", "navigator"}));
    EXPECT_EQ(find_window, nullptr);
    EXPECT_EQ(navigator_window, nullptr);
    EXPECT_TRUE(IsWindow(super_node));
    DestroyWindow(super_node);

    window_flash(nullptr);
}

TEST_F(Host, StatusBarParts) {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES};
    InitCommonControlsEx(&icc);
    status_set_text("no bar yet", 0);
    status_bar = CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent, nullptr,
                                 module(), nullptr);
    ASSERT_NE(status_bar, nullptr);
    int edges[3] = {100, 200, -1};
    SendMessageA(status_bar, SB_SETPARTS, 3, (LPARAM)edges);
    status_set_text("Level 1", 2);
    status_set_text("Zone", 0);
    char text[64] = "";
    SendMessageA(status_bar, SB_GETTEXTA, 2, (LPARAM)text);
    EXPECT_STREQ(text, "Level 1");
    SendMessageA(status_bar, SB_GETTEXTA, 0, (LPARAM)text);
    EXPECT_STREQ(text, "Zone");
}

}  // namespace
