// The Options sheet on its real pages, created modeless and driven by messages: each page's
// fields into the working copy, OK and "Save" (Zefrin.cfg written and read back as at a restart),
// Cancel, the palette choice that outlives a Cancel, and a refused grid that keeps the sheet open.
#include "StateReset.h"
#include "TestSupport.h"
#include "FieldKeys.h"
#include "ListClose.h"
#include "SheetCancel.h"

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "NoActivation.h"
#include "VORODID.h"
#include "app/CnfgDlg.h"
#include "shell/Config.h"
#include "app/Options.h"
#include "shell/Startup.h"
#include "core/MsgBox.h"
#include "core/Reader.h"
#include "core/Units.h"
#include "shell/Wutils.h"
#include "model/Levelw.h"
#include "model/ModelFlags.h"
#include "model/ModelList.h"
#include "model/Zones.h"
#include "zaroredaz/Glyphs.h"
#include "zaroredaz/Layers.h"
#include "core/Palette.h"

namespace {

struct OptionsSheet : ::testing::Test {
    NoActivation no_activation;
    ReporterReset reporter;
    LogCapture log;
    TempDir dir;
    HWND sheet = nullptr;

    void SetUp() override {
        state_reset_all();
        default_temperature = 293.15f;
        temperature_unit = 2;
        sketch_arrays_alloc();
        level_insert(nullptr, 0.0f);
        data_drive[0] = '\0';
        std::snprintf(data_dir, sizeof data_dir, "%s\\", dir.path.string().c_str());
        message_box_set_unattended(true);
        message_box_reset();
        options_changed = 0;
        project_modified = 0;
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
    }
    void TearDown() override {
        if (sheet && IsWindow(sheet)) DestroyWindow(sheet);
        message_box_set_unattended(false);
        state_reset_all();
    }

    void open() {
        sheet = (HWND)config_properties_run(nullptr, PSH_MODELESS);
        ASSERT_TRUE(sheet);
        pump();
    }
    void pump() {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
            if (!sheet || !PropSheet_IsDialogMessage(sheet, &m)) {
                TranslateMessage(&m);
                DispatchMessageA(&m);
            }
    }
    HWND page(int index) {
        PropSheet_SetCurSel(sheet, nullptr, index);
        pump();
        return PropSheet_GetCurrentPageHwnd(sheet);
    }
    bool closed() { return PropSheet_GetCurrentPageHwnd(sheet) == nullptr; }
    void press(int button) {
        PropSheet_PressButton(sheet, button);
        pump();
    }
    static void command(HWND w, int id, int code) { SendMessageA(w, WM_COMMAND, MAKEWPARAM(id, code), 0); }
    static void type(HWND w, int id, const char* text) {
        SetDlgItemTextA(w, id, text);
        command(w, id, EN_KILLFOCUS);
    }
    static void click(HWND w, int id) { SendDlgItemMessageA(w, id, BM_CLICK, 0, 0); }
    static std::string text(HWND w, int id) {
        char t[64] = "";
        GetDlgItemTextA(w, id, t, sizeof t);
        return t;
    }
    static bool on(HWND w, int id) { return IsWindowEnabled(GetDlgItem(w, id)) != FALSE; }
    static bool ticked(HWND w, int id) { return IsDlgButtonChecked(w, id) == BST_CHECKED; }
};

TEST_F(OptionsSheet, PagesShowTheSettings) {
    open();
    EXPECT_EQ(text(sheet, IDHELP), "Save");
    HWND units = page(0);
    EXPECT_TRUE(ticked(units, IDC_OPT_SI));
    EXPECT_TRUE(ticked(units, IDC_OPT_FLOW_FIRST));
    EXPECT_EQ(text(units, IDC_OPT_TEMPERATURE), "    20");
    HWND size = page(1);
    EXPECT_EQ(text(size, IDC_OPT_WIDTH), "66");
    EXPECT_EQ(text(size, IDC_OPT_HEIGHT), "58");
    HWND cells = page(2);
    EXPECT_TRUE(ticked(cells, IDC_OPT_CURRENT_FIRST + 5));  // 8 x 8
    EXPECT_FALSE(on(cells, IDC_OPT_OFFER_FIRST + 5));
    HWND look = page(3);
    EXPECT_TRUE(ticked(look, IDC_OPT_PALETTE_FIRST));
    HWND results = page(4);
    EXPECT_TRUE(ticked(results, IDC_OPT_LINES_BOTH));
    EXPECT_EQ(text(results, IDC_OPT_TIME_JUMP), "10");
}

TEST_F(OptionsSheet, SaveWritesEveryPageToTheFileAndARestartReadsItBack) {
    open();
    HWND units = page(0);
    click(units, IDC_OPT_IP);
    click(units, IDC_OPT_FLOW_FIRST + 4);  // sm3/h
    type(units, IDC_OPT_TEMPERATURE, "22");
    // Out of the range the file accepts: refused, the old value stays.
    type(units, IDC_OPT_TEMPERATURE, "50");
    EXPECT_EQ(text(units, IDC_OPT_TEMPERATURE), "    22");
    HWND size = page(1);
    click(size, IDC_OPT_MAXIMIZE);
    type(size, IDC_OPT_WIDTH, "80");
    type(size, IDC_OPT_WIDTH, "20");  // below 66: refused
    EXPECT_EQ(text(size, IDC_OPT_WIDTH), "80");
    HWND cells = page(2);
    click(cells, IDC_OPT_OFFER_FIRST + 0);  // 1 x 1 off
    click(cells, IDC_OPT_OFFER_FIRST + 2);  // 3 x 3 off
    type(cells, IDC_OPT_CELL_JUMP, "5");
    HWND look = page(3);
    click(look, IDC_OPT_COLOR_ZONES);
    click(look, IDC_OPT_PALETTE_FIRST + 1);
    HWND results = page(4);
    click(results, IDC_OPT_LINES_FLOW);
    type(results, IDC_OPT_TIME_JUMP, "3");
    page(0);
    press(PSBTN_HELP);  // "Save"
    EXPECT_TRUE(closed());
    EXPECT_EQ(options_changed, 1);
    EXPECT_EQ(project_modified, 1);
    EXPECT_EQ(grid_cols, 80);

    // A restart reads the file; the two refused entries were the only errors.
    EXPECT_EQ(error_report(ERR_COUNT_READ, "", 0, ""), 2);
    error_report(ERR_COUNT_RESET, "", 0, "");
    config_reset();
    palette_colors_reset();
    model_defaults_reset();
    read_config_file();
    EXPECT_EQ(error_report(ERR_COUNT_READ, "", 0, ""), 0);
    EXPECT_EQ(default_units, 1);
    EXPECT_EQ(default_flow_units, 4);
    EXPECT_NEAR(default_temperature, 295.15f, 0.001f);
    EXPECT_EQ(maximize_at_start, 1);
    EXPECT_EQ(cell_size_count, 5);
    EXPECT_EQ(cell_sizes[0], 2);
    EXPECT_EQ(cell_jump, 5);
    EXPECT_EQ(zone_coloring, 1);
    EXPECT_EQ(selected_palette, 1);
    EXPECT_EQ(color_foreground, 2);  // palette 1's foreground
    EXPECT_EQ(result_lines, 0);
    EXPECT_EQ(results_step_count, 3);
}

TEST_F(OptionsSheet, CancelKeepsOnlyThePaletteChoice) {
    open();
    HWND units = page(0);
    click(units, IDC_OPT_IP);
    HWND look = page(3);
    click(look, IDC_OPT_PALETTE_FIRST + 2);
    press(PSBTN_CANCEL);
    EXPECT_TRUE(closed());
    EXPECT_EQ(default_units, 0);
    EXPECT_EQ(selected_palette, 2);
    EXPECT_EQ(color_foreground, palette_colors_builtin[PALETTE_FOREGROUND][0]);
    EXPECT_FALSE(std::filesystem::exists(dir.file("Zefrin.cfg")));
}

TEST_F(OptionsSheet, OkWithANewTemperatureAsksAboutTheZones) {
    Zone z;
    zone_init(&z);
    z.T0 = 290.0f;
    const int32_t n = zone_add(&z);
    open();
    HWND units = page(0);
    type(units, IDC_OPT_TEMPERATURE, "25");
    message_box_script({ANSWER_YES});
    press(PSBTN_OK);
    EXPECT_TRUE(closed());
    ASSERT_EQ(message_box_history().size(), 1u);
    EXPECT_EQ(message_box_history()[0].text, "Reset temperatures for existing zones?");
    EXPECT_NEAR(ZnLst[n]->T0, 298.15f, 0.001f);
    EXPECT_FALSE(std::filesystem::exists(dir.file("Zefrin.cfg")));
}

// The sheet run modally with the system's boxes: a word in Default Temperature gives one box at
// Enter, Tab and a click on OK (none at Esc or Cancel), and the sheet stays with the field's
// earlier text selected; the next OK closes, and a temperature typed after the refusal is the one
// stored and shown again.
TEST_F(OptionsSheet, FocusARefusedTemperatureGivesOneBoxAndATypedOneIsStored) {
    UnhookWindowsHookEx(no_activation.hook);
    no_activation.hook = nullptr;
    auto open = [] { config_properties_run(nullptr, 0); };
    field_keys::FieldCase temperature{"Default Units, temperature", open, nullptr, IDC_OPT_TEMPERATURE, "abc",
                                      "Not a valid number: \"abc\""};
    field_keys::expect_one_box_each({temperature});
    temperature.good = "23";
    field_keys::expect_refusal_answered({temperature});
    EXPECT_NEAR(default_temperature, 296.15f, 0.001f);
}

// The default temperature unit list with the pointer moved onto \xB0F, closed without a click: the
// field shows the temperature in the unit the box shows, and a value typed then is read in it.
TEST_F(OptionsSheet, FocusATemperatureUnitListClosedWithoutAClickShowsTheFieldsUnit) {
    using namespace list_close;
    constexpr int CELSIUS = 2, FAHRENHEIT = 3;
    each_close(no_activation.hook, [&](Close how) {
        default_temperature = 293.15f;
        temperature_unit = CELSIUS;
        open();
        HWND units = page(0);
        HWND combo = GetDlgItem(units, IDC_OPT_TEMPERATURE_UNIT);
        ASSERT_TRUE(close_after_move(combo, FAHRENHEIT, how));
        const int unit = takes_shown(how) ? FAHRENHEIT : CELSIUS;
        EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), unit);
        EXPECT_EQ(shown_text(combo), units_name(UNITS_TEMPERATURE, unit));
        EXPECT_EQ(text(units, IDC_OPT_TEMPERATURE), unit == FAHRENHEIT ? "    68" : "    20");
        // 25 degrees in the unit shown, 298.15 K either way; the other unit would refuse it.
        type(units, IDC_OPT_TEMPERATURE, unit == FAHRENHEIT ? "77" : "25");
        EXPECT_EQ(error_report(ERR_COUNT_READ, "", 0, ""), 0) << log.text();
        press(PSBTN_OK);
        EXPECT_TRUE(closed());
        EXPECT_EQ(temperature_unit, unit);
        EXPECT_NEAR(default_temperature, 298.15f, 0.001f);
        if (IsWindow(sheet)) DestroyWindow(sheet);
        sheet = nullptr;
    });
}

TEST_F(OptionsSheet, CancelAfterAnyPageLeavesTheModifiedStateAsItWas) {
    cancel_check::expect_modified_kept([] { return (HWND)config_properties_run(nullptr, PSH_MODELESS); });
}

TEST_F(OptionsSheet, ShiftThenNarrowerGridIsRefusedAndTheSheetStaysOpen) {
    grid_cols = 100;
    sketch_arrays_free();
    sketch_arrays_alloc();
    icon_layer[10][60] = CELL_OCCUPANT;
    sketch_layers_touched_cell(0, 10, 60);
    open();
    HWND size = page(1);
    type(size, IDC_OPT_SHIFT_H, "37");  // taken as 36
    EXPECT_EQ(text(size, IDC_OPT_SHIFT_H), "36");
    type(size, IDC_OPT_WIDTH, "90");
    press(PSBTN_OK);
    EXPECT_FALSE(closed());
    EXPECT_EQ(grid_cols, 100);
    EXPECT_EQ(icon_layer[10][60], CELL_OCCUPANT);
    type(size, IDC_OPT_WIDTH, "98");
    press(PSBTN_OK);
    EXPECT_TRUE(closed());
    EXPECT_EQ(grid_cols, 98);
    EXPECT_EQ(icon_layer[10][96], CELL_OCCUPANT);
}

int beeps = 0;

TEST_F(OptionsSheet, CellSizesAndTheDefaultPalette) {
    open();
    HWND cells = page(2);
    // With the current size 8, every other size unticked: 8 alone stays offered.
    for (int i : {0, 1, 2, 3, 4, 6}) click(cells, IDC_OPT_OFFER_FIRST + i);
    // Choosing 16 as the current size ticks its box and keeps it ticked.
    click(cells, IDC_OPT_CURRENT_FIRST + 6);
    EXPECT_TRUE(ticked(cells, IDC_OPT_OFFER_FIRST + 6));
    EXPECT_FALSE(on(cells, IDC_OPT_OFFER_FIRST + 6));
    EXPECT_TRUE(on(cells, IDC_OPT_OFFER_FIRST + 0));
    click(cells, IDC_OPT_CURRENT_FIRST + 5);
    click(cells, IDC_OPT_OFFER_FIRST + 6);
    EXPECT_FALSE(ticked(cells, IDC_OPT_OFFER_FIRST + 6));

    HWND look = page(3);
    beeps = 0;
    message_beep_set_platform([] { ++beeps; });
    message_box_set_unattended(false);  // lets the beep through; no box is shown here
    const uint16_t before = options_work.palettes[PALETTE_FOREGROUND][0];
    SendMessageA(look, WM_COMMAND, MAKEWPARAM(IDC_OPT_SWATCH_FIRST, BN_CLICKED), 0);
    message_beep_set_platform(nullptr);
    message_box_set_unattended(true);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(options_work.palettes[PALETTE_FOREGROUND][0], before);

    press(PSBTN_OK);
    EXPECT_TRUE(closed());
    EXPECT_EQ(cell_size_count, 1);
    EXPECT_EQ(cell_sizes[0], 8);
    EXPECT_EQ(cell_size, 8);
}

}  // namespace
