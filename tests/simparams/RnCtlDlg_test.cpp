// The Simulation Parameters sheet on the real main window with the sample house: its pages,
// the fields with their limits and messages, the groups the methods enable, the date layouts,
// the leave checks, the reset choice, the restart controls against a restart file our solver
// wrote, OK and Cancel, a run started from the Run button whose results follow the sheet, and a
// weather file found beside the project.
#include "app/FileWindow.h"
// After the test support that FileWindow.h brings.
#include "DialogKeys.h"
#include "FieldKeys.h"
#include "ListClose.h"
#include "SystemBox.h"
#include "WindowShot.h"
#include "modelsheets/SheetDriver.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "VORODID.h"
#include "app/Commands.h"
#include "core/Parse.h"
#include "core/Reader.h"
#include "model/ui/SheetKit.h"
#include "model/Zones.h"
#include "model/RunControl.h"
#include "results/ui/Resultsw.h"
#include "results/ui/RnCtlDlg.h"
#include "results/SimFile.h"
#include "results/SimParams.h"

namespace {

enum { RUN_CONTROL = 0, WEATHER = 1, OUTPUT = 2, AIRFLOW = 3, CONTAMINANT = 4 };

struct SimSheet : FileWindow {
    std::string folder, prj;
    SheetDriver s;
    size_t seen = 0;

    void SetUp() override {
        FileWindow::SetUp();
        solver_beside_test_program();
        folder = dir.file("sim params");
        std::filesystem::create_directories(folder);
        prj = folder + "\\house.prj";
        std::filesystem::copy_file(std::string(VORODID_FIXTURES) + "/../../samples/house.prj", prj);
        file_dialog_answers().push_back(prj);
        command(IDM_OPEN_PROJECT);
        ASSERT_STREQ(project_name, "house");
        message_box_history().clear();
        sheet_kit_modeless = true;
        sheet_kit_hidden = true;
        errors_logged();
    }
    void TearDown() override {
        s.close();
        sheet_kit_modeless = false;
        sheet_kit_hidden = false;
        simulation_run_request = 0;
        results_mode_leave();
        FileWindow::TearDown();
    }
    void open() {
        command(IDM_SIM_PARAMETERS);
        s.take();
    }
    RunControl& w() { return simulation_working; }
    // The log since the last call.
    std::string errors_logged() {
        std::fflush(log_file);
        const std::string all = log.text();
        const std::string out = all.substr(std::min(seen, all.size()));
        seen = all.size();
        return out;
    }
    // OK, and what the command does after a sheet that ended with OK.
    bool ok() {
        if (!s.ok()) return false;
        simulation_parameters_end(window, 1);
        return true;
    }
    // A click on the tab of a page.
    void tab_click(int index) {
        HWND tabs = PropSheet_GetTabControl(s.sheet);
        RECT r{};
        TabCtrl_GetItemRect(tabs, index, &r);
        const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        SendMessageA(tabs, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(tabs, WM_LBUTTONUP, 0, at);
        SheetDriver::pump();
    }
    void click_sheet(int id) {
        SendMessageA(s.sheet, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(s.sheet, id));
        SheetDriver::pump();
    }
};

TEST_F(SimSheet, PagesInOrderWithTheRunButton) {
    open();
    ASSERT_EQ(s.page_count(), 5);
    const char* titles[] = {"Run Control", "Weather", "Output", "Airflow Numerics", "Contaminant Numerics"};
    for (int i = 0; i < 5; i++) EXPECT_EQ(s.page_title(i), titles[i]);
    EXPECT_EQ(s.page_index(), RUN_CONTROL);
    char text[32] = "";
    GetDlgItemTextA(s.sheet, IDHELP, text, sizeof text);
    EXPECT_STREQ(text, "Run");
    GetWindowTextA(s.sheet, text, sizeof text);
    EXPECT_NE(std::string(text).find("Simulation Parameters"), std::string::npos);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(s.sheet, 0x3021)));  // no Apply button

    // The house: transient airflow without contaminants, a day of five-minute steps.
    EXPECT_TRUE(s.checked(IDC_RC_AF_TRANSIENT));
    EXPECT_TRUE(s.checked(IDC_RC_MF_NONE));
    EXPECT_EQ(s.combo(IDC_RC_START_MONTH), "Jan");
    EXPECT_EQ(s.combo(IDC_RC_START_DAY), "1");
    EXPECT_EQ(s.text(IDC_RC_STOP_HOUR), "24");
    EXPECT_EQ(s.text(IDC_RC_STEP_MINUTE), "05");
    EXPECT_EQ(s.text(IDC_RC_LIST_HOUR), "01");
    EXPECT_FALSE(s.enabled(IDC_RC_ST_MONTH));
    EXPECT_EQ(s.text(IDC_RC_ST_DAY), "--");
    EXPECT_EQ(s.text(IDC_RC_ST_HOUR), "--");
    EXPECT_FALSE(s.enabled(IDC_RC_RESTART));  // no restart file yet
    s.cancel();
}

// Cancel leaves the project's modified state as it found it, whatever pages were shown: turned
// to by the sheet or by a click on the tab, one page or all in turn.
TEST_F(SimSheet, CancelAfterAnyPageLeavesTheModifiedStateAsItWas) {
    enum { ALL_PAGES = -1 };
    const int shown[] = {RUN_CONTROL, WEATHER, OUTPUT, AIRFLOW, CONTAMINANT, ALL_PAGES};
    for (const int32_t before : {0, 1})
        for (const bool by_tab : {false, true})
            for (const int page : shown) {
                SCOPED_TRACE(std::string(by_tab ? "tab clicked, " : "sheet turned, ") + "page " +
                             std::to_string(page) + ", modified before " + std::to_string(before));
                project_modified = before;
                open();
                for (int p = page == ALL_PAGES ? 0 : page; p <= (page == ALL_PAGES ? CONTAMINANT : page); p++) {
                    if (by_tab)
                        tab_click(p);
                    else
                        s.turn(p);
                    ASSERT_EQ(s.page_index(), p);
                }
                s.cancel();
                EXPECT_EQ(s.page(), nullptr) << "the sheet stayed";
                s.close();
                simulation_parameters_end(window, 0);
                EXPECT_EQ(project_modified, before);
                EXPECT_TRUE(message_box_history().empty());
            }
}

TEST_F(SimSheet, FieldsReadTheirValuesWithinTheirLimits) {
    open();
    s.click(IDC_RC_MF_TRANSIENT);  // the contaminant solvers' groups enabled
    struct Case {
        int page, id;
        const char* typed;
        const char* message;  // "" accepted
        const char* shown;    // the text afterwards
    };
    const Case cases[] = {
        {RUN_CONTROL, IDC_RC_STEP_MINUTE, "10", "", "10"},
        {RUN_CONTROL, IDC_RC_LIST_HOUR, "2", "Time too late; > 01:00:00", "01"},
        {RUN_CONTROL, IDC_RC_START_HOUR, "25", "Value must not be greater than 24.", "00"},
        {RUN_CONTROL, IDC_RC_SCRN_MINUTE, "61", "Value must not be greater than 59.", "00"},
        {RUN_CONTROL, IDC_RC_STOP_HOUR, "12", "", "12"},
        {AIRFLOW, IDC_AN_MAXI, "0", "Value must not be less than 1.", "30"},
        {AIRFLOW, IDC_AN_MAXI, "50", "", "50"},
        {AIRFLOW, IDC_AN_RELAX, "0.4", "Value must not be less than 0.5", "0.75"},
        {AIRFLOW, IDC_AN_RELAX, "0.9", "", "0.9"},
        {AIRFLOW, IDC_AN_RCNVG, "-1", "Value must not be less than 0", "1e-05"},
        {AIRFLOW, IDC_AN_LMAXI, "0", "Value must not be less than 1.", "100"},
        {AIRFLOW, IDC_AN_TSMAXI, "0", "Value must not be less than 1.", "20"},
        {CONTAMINANT, IDC_CN_TRACE + IDC_CN_RELAX, "2.5", "Value must not be greater than 2", "1.1"},
        {CONTAMINANT, IDC_CN_TRACE + IDC_CN_RELAX, "2.0", "", "2"},
        {CONTAMINANT, IDC_CN_NONTRACE + IDC_CN_RELAX, "1.0", "", "1"},
        {CONTAMINANT, IDC_CN_NONTRACE + IDC_CN_MAXI, "0", "Value must not be less than 1.", "100"},
        {CONTAMINANT, IDC_CN_CYC_MAXI, "0", "Value must not be less than 1.", "30"},
        {CONTAMINANT, IDC_CN_TRACE + IDC_CN_GAMMA, "0.5", "", "0.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        if (s.page_index() != c.page) s.turn(c.page);
        ASSERT_EQ(s.page_index(), c.page);
        errors_logged();
        s.type(c.id, c.typed);
        const std::string added = errors_logged();
        if (*c.message)
            EXPECT_NE(added.find(c.message), std::string::npos) << added;
        else
            EXPECT_EQ(added.find("ERROR"), std::string::npos) << added;
        std::string shown = s.text(c.id);
        shown.erase(0, shown.find_first_not_of(' '));
        EXPECT_EQ(shown, c.shown);
    }
    EXPECT_EQ(w().t_step, 600);
    EXPECT_EQ(w().t_list, 3600);
    EXPECT_EQ(w().time_1, 12 * 3600);
    EXPECT_EQ(w().afmaxi, 50);
    EXPECT_FLOAT_EQ(w().afrelax, 0.9f);
    EXPECT_FLOAT_EQ(w().trace.relax, 2.0f);
    EXPECT_FLOAT_EQ(w().nontrace.relax, 1.0f);
    EXPECT_FLOAT_EQ(w().trace.gamma, 0.5f);
    // Nothing reaches the project before OK.
    EXPECT_EQ(run_control.afmaxi, 30);
    ASSERT_TRUE(ok());
    EXPECT_EQ(run_control.afmaxi, 50);
    EXPECT_EQ(run_control.t_step, 600);
    EXPECT_EQ(run_control.sim_mf, 2);
    EXPECT_EQ(project_modified, 1);
}

// A relaxation factor a file held for the trust region (which takes any) comes within the
// under-relaxed steps' limits when they are chosen, so that the sheet's OK saves a file the
// readers take.
TEST_F(SimSheet, UnderRelaxedStepsBringTheRelaxationFactorWithinItsLimits) {
    const struct {
        float held, taken;
    } cases[] = {{0.4f, 0.5f}, {7.0f, 1.0f}, {0.8f, 0.8f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.held);
        run_control.afcalc = 1;
        run_control.afrelax = c.held;
        open();
        s.turn(AIRFLOW);
        s.click(IDC_AN_SUR);
        EXPECT_FLOAT_EQ(w().afrelax, c.taken);
        EXPECT_FLOAT_EQ(std::strtof(s.text(IDC_AN_RELAX).c_str(), nullptr), c.taken);
        ASSERT_TRUE(ok());
        EXPECT_EQ(run_control.afcalc, 0);
        EXPECT_FLOAT_EQ(run_control.afrelax, c.taken);
    }
}

TEST_F(SimSheet, NumericsChoicesEnableTheirFields) {
    open();
    s.turn(AIRFLOW);
    EXPECT_TRUE(s.checked(IDC_AN_STR));
    EXPECT_FALSE(s.enabled(IDC_AN_RELAX));  // Simple Trust Region
    s.click(IDC_AN_SUR);
    EXPECT_TRUE(s.enabled(IDC_AN_RELAX));
    EXPECT_EQ(w().afcalc, 0);
    EXPECT_FALSE(s.enabled(IDC_AN_LMAXI));
    s.click(IDC_AN_PCG);
    EXPECT_TRUE(s.enabled(IDC_AN_LMAXI));
    EXPECT_TRUE(s.enabled(IDC_AN_LRCNVG));
    EXPECT_EQ(w().afslae, 1);
    s.click(IDC_AN_DENSITY);
    EXPECT_EQ(w().flags[RC_FLAG_VARY_DENSITY], 1);
    EXPECT_EQ(w().flags[RC_FLAG_HYDROSTATIC], 1);
    s.click(IDC_AN_STEADY_INIT);
    EXPECT_EQ(w().flags[RC_FLAG_STEADY_INIT], 0);
    // Another unit shows the absolute convergence factor in it.
    const std::string before = s.text(IDC_AN_ACNVG);
    s.choose(IDC_AN_ACNVG_UNIT, nullptr, 1);
    EXPECT_EQ(w().uac, 1);
    EXPECT_FLOAT_EQ(w().afacnvg, 1e-6f);

    // Contaminant numerics: the short time step method switches the solver groups for the 1D ones.
    s.turn(RUN_CONTROL);
    s.click(IDC_RC_MF_TRANSIENT);
    s.turn(CONTAMINANT);
    EXPECT_TRUE(s.enabled(IDC_CN_TRACE + IDC_CN_MAXI));
    EXPECT_TRUE(s.enabled(IDC_CN_NONTRACE + IDC_CN_BCG));
    EXPECT_FALSE(s.enabled(IDC_CN_CYC_MAXI));  // not cyclic
    EXPECT_FALSE(s.enabled(IDC_CN_1DZ));
    s.click(IDC_CN_TRACE + IDC_CN_SOR);
    EXPECT_EQ(w().trace.slae, 2);
    s.turn(RUN_CONTROL);
    s.click(IDC_RC_STS);
    EXPECT_EQ(w().sim_sts, 1);
    s.turn(CONTAMINANT);
    EXPECT_FALSE(s.enabled(IDC_CN_TRACE + IDC_CN_MAXI));
    EXPECT_FALSE(s.enabled(IDC_CN_NONTRACE + IDC_CN_MAXI));
    EXPECT_TRUE(s.enabled(IDC_CN_1DZ));
    EXPECT_EQ(s.checked(IDC_CN_1DD), false);
    EXPECT_FALSE(s.enabled(IDC_CN_CELLDX));
    s.click(IDC_CN_1DD);
    EXPECT_TRUE(s.enabled(IDC_CN_CELLDX));
    EXPECT_TRUE(s.enabled(IDC_CN_CELLDX_UNIT));
    EXPECT_EQ(w().sim_1dd, 1);
    s.cancel();
    EXPECT_EQ(run_control.sim_1dd, 0);  // Cancel leaves the project as it was
    EXPECT_EQ(run_control.afcalc, 1);
}

TEST_F(SimSheet, MethodsEnableTheirGroupsAndDateLayouts) {
    // Steady airflow and no contaminants: only the airflow outputs.
    const int32_t species = ctm_count;
    ctm_count = 0;
    open();
    s.click(IDC_RC_AF_STEADY);
    EXPECT_EQ(w().sim_af, 0);
    for (int id : {IDC_RC_MF_NONE, IDC_RC_MF_STEADY, IDC_RC_MF_TRANSIENT, IDC_RC_RESET_ZERO, IDC_RC_STS,
                   IDC_RC_PBLDG})
        EXPECT_FALSE(s.enabled(id)) << id;
    // The steady layout: the steady date and time, no period, steps or restart.
    EXPECT_TRUE(s.enabled(IDC_RC_ST_MONTH));
    EXPECT_TRUE(s.enabled(IDC_RC_ST_HOUR));
    EXPECT_FALSE(s.enabled(IDC_RC_START_MONTH));
    EXPECT_EQ(s.text(IDC_RC_STEP_HOUR), "--");
    EXPECT_FALSE(s.enabled(IDC_RC_RST_MONTH));
    s.turn(OUTPUT);
    for (int id : {IDC_OUT_PFSAVE, IDC_OUT_ACH, IDC_OUT_VOL, IDC_OUT_AGE}) EXPECT_TRUE(s.enabled(id)) << id;
    for (int id : {IDC_OUT_ACH_BW, IDC_OUT_AGE_BW, IDC_OUT_ZCSAVE, IDC_OUT_CBW, IDC_OUT_EXP, IDC_OUT_EXP_BW,
                   IDC_OUT_VALZ, IDC_OUT_RZF, IDC_OUT_RXR})
        EXPECT_FALSE(s.enabled(id)) << id;
    s.cancel();
    ctm_count = species;

    open();
    // Transient airflow with steady contaminants shows None.
    s.click(IDC_RC_AF_STEADY);
    s.click(IDC_RC_MF_STEADY);
    EXPECT_TRUE(s.checked(IDC_RC_MF_STEADY));
    s.click(IDC_RC_AF_TRANSIENT);
    EXPECT_TRUE(s.checked(IDC_RC_MF_NONE));
    EXPECT_EQ(w().sim_mf, 0);
    EXPECT_FALSE(s.enabled(IDC_RC_MF_STEADY));
    // Duct balance: every date, time and restart control disabled.
    s.click(IDC_RC_AF_BALANCE);
    for (int id : {IDC_RC_ST_MONTH, IDC_RC_ST_HOUR, IDC_RC_START_MONTH, IDC_RC_STOP_SECOND, IDC_RC_STEP_HOUR,
                   IDC_RC_LIST_MINUTE, IDC_RC_SCRN_SECOND, IDC_RC_RESTART, IDC_RC_RST_MONTH})
        EXPECT_FALSE(s.enabled(id)) << id;
    EXPECT_FALSE(s.enabled(IDC_RC_PBLDG));
    // The pressurization test asks for the building pressure.
    s.click(IDC_RC_AF_PRESSURE_TEST);
    EXPECT_TRUE(s.enabled(IDC_RC_PBLDG));
    EXPECT_TRUE(s.enabled(IDC_RC_PBLDG_UNIT));
    s.type(IDC_RC_PBLDG, "75");
    EXPECT_FLOAT_EQ(w().Pbldg, 75.0f);
    // Cyclic: the cyclic day with the time 0 and the steps.
    s.click(IDC_RC_AF_STEADY);
    s.click(IDC_RC_MF_CYCLIC);
    EXPECT_TRUE(s.enabled(IDC_RC_ST_MONTH));
    EXPECT_FALSE(s.enabled(IDC_RC_ST_HOUR));
    EXPECT_EQ(s.text(IDC_RC_ST_HOUR), "00");
    EXPECT_TRUE(s.enabled(IDC_RC_STEP_MINUTE));
    EXPECT_FALSE(s.enabled(IDC_RC_START_MONTH));
    s.turn(CONTAMINANT);
    EXPECT_TRUE(s.enabled(IDC_CN_CYC_MAXI));
    s.turn(RUN_CONTROL);
    // A date chosen from the combos; a typed day that is not in the list is replaced.
    s.choose(IDC_RC_ST_MONTH, "Mar");
    s.choose(IDC_RC_ST_DAY, "5");
    EXPECT_EQ(w().date_st, 31 + 28 + 5);
    SetDlgItemTextA(s.page(), IDC_RC_ST_DAY, "40");
    SendMessageA(s.page(), WM_COMMAND, MAKEWPARAM(IDC_RC_ST_DAY, CBN_KILLFOCUS), (LPARAM)GetDlgItem(s.page(), IDC_RC_ST_DAY));
    EXPECT_EQ(s.text(IDC_RC_ST_DAY), "5");
    EXPECT_EQ(w().date_st, 31 + 28 + 5);
    s.cancel();
}

TEST_F(SimSheet, LeavingTheRunControlPageChecksTheSteps) {
    open();
    struct Case {
        const char* minute;
        const char* second;
        const char* list_minute;
        const char* list_hour;
        const char* message;
    };
    const Case cases[] = {
        {"00", "07", "00", "01", "There must be an integral number of time steps in one hour"},
        {"10", "00", "15", "00", "The Output time step must be multiple of the Calculation time step"},
        {"30", "00", "15", "00", "The Calculation time step must not be greater than the Output time step."},
        {"05", "00", "00", "01", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        s.turn(RUN_CONTROL);
        s.type(IDC_RC_LIST_HOUR, "00");
        s.type(IDC_RC_LIST_MINUTE, c.list_minute);
        s.type(IDC_RC_LIST_HOUR, c.list_hour);
        s.type(IDC_RC_STEP_MINUTE, c.minute);
        s.type(IDC_RC_STEP_SECOND, c.second);
        errors_logged();
        s.turn(OUTPUT);
        const std::string added = errors_logged();
        if (*c.message) {
            EXPECT_EQ(s.page_index(), RUN_CONTROL);
            EXPECT_NE(added.find(c.message), std::string::npos) << added;
        } else {
            EXPECT_EQ(s.page_index(), OUTPUT) << added;
        }
    }
    // The time-step checks: a status step that is not a multiple of the calculation step.
    s.turn(RUN_CONTROL);
    s.type(IDC_RC_SCRN_HOUR, "00");
    s.type(IDC_RC_SCRN_MINUTE, "07");
    errors_logged();
    s.turn(OUTPUT);
    EXPECT_EQ(s.page_index(), RUN_CONTROL);
    EXPECT_NE(errors_logged().find("The Status time step must be a multiple of\n the Calculation time step."),
              std::string::npos);
    // OK keeps the sheet open on a page that refuses to be left.
    EXPECT_FALSE(ok());
    s.cancel();
}

TEST_F(SimSheet, ResetChoiceMayBeEmpty) {
    open();
    s.click(IDC_RC_MF_TRANSIENT);
    EXPECT_TRUE(s.enabled(IDC_RC_RESET_ZERO));
    EXPECT_FALSE(s.enabled(IDC_RC_RESET_RESULTS));  // no results shown
    s.click(IDC_RC_RESET_AMBIENT);
    EXPECT_TRUE(s.checked(IDC_RC_RESET_AMBIENT));
    s.click(IDC_RC_RESET_ZERO);
    EXPECT_TRUE(s.checked(IDC_RC_RESET_ZERO));
    EXPECT_FALSE(s.checked(IDC_RC_RESET_AMBIENT));
    s.click(IDC_RC_RESET_ZERO);
    EXPECT_FALSE(s.checked(IDC_RC_RESET_ZERO));
    s.click(IDC_RC_RESET_AMBIENT);
    s.click(IDC_RC_RESET_AMBIENT);
    EXPECT_FALSE(s.checked(IDC_RC_RESET_AMBIENT));
    // Ambient chosen and applied with OK: every zone starts at the outdoor concentration.
    for (int32_t i = 1; i <= zone_count; i++) ZnLst[i]->CC0[0] = 0.5f;
    s.click(IDC_RC_RESET_AMBIENT);
    ASSERT_TRUE(ok());
    for (int32_t i = 1; i <= zone_count; i++) EXPECT_FLOAT_EQ(ZnLst[i]->CC0[0], ambient_zone.CC0[0]) << i;
}

// The reset choice starts empty, and a method chosen fills the page's checks again: the group
// keeps its one tab stop on "Zero", which Tab and Shift+Tab reach without choosing it; Space
// there chooses it and the arrow the next button, and OK stores what the keys chose. The sheet
// runs as the program runs it, a key a tick.
TEST_F(SimSheet, FocusResetGroupWithNoChoiceReachedAndSetByTheKeys) {
    sheet_kit_modeless = false;
    sheet_kit_hidden = false;
    HWND page = nullptr, zero = nullptr;
    bool enabled = false, stop = false;
    int tabs = 0;
    // What the page shows after each step: the reset checks, and whether "Zero" has the focus.
    std::vector<std::string> seen;
    const auto look = [&page, &zero, &seen](const char* step) {
        std::string checks = step;
        for (int id : {IDC_RC_RESET_ZERO, IDC_RC_RESET_AMBIENT, IDC_RC_RESET_RESULTS})
            checks += IsDlgButtonChecked(page, id) == BST_CHECKED ? '1' : '0';
        const int focus = GetDlgCtrlID(GetFocus());
        seen.push_back(checks + (focus == IDC_RC_RESET_ZERO ? " zero" : focus == IDC_RC_RESET_AMBIENT ? " ambient" : " other"));
    };
    const auto press = DialogKeys::post;
    DialogAction tab_to_zero = [&](HWND) {
        if (GetFocus() == zero || tabs++ >= 4) return;
        press(VK_TAB, false);
        dialog_actions().push_front(tab_to_zero);
    };
    dialog_actions().push_back([&](HWND sheet) {
        page = PropSheet_GetCurrentPageHwnd(sheet);
        zero = GetDlgItem(page, IDC_RC_RESET_ZERO);
        HWND transient = GetDlgItem(page, IDC_RC_MF_TRANSIENT);
        SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_RC_MF_TRANSIENT, BN_CLICKED), (LPARAM)transient);
        enabled = IsWindowEnabled(zero) != FALSE;
        stop = (GetWindowLongA(zero, GWL_STYLE) & WS_TABSTOP) != 0;
        SendMessageA(sheet, WM_NEXTDLGCTL, (WPARAM)transient, TRUE);
    });
    dialog_actions().push_back(tab_to_zero);
    dialog_actions().push_back([&](HWND) {
        look("Tab ");
        press(VK_TAB, false);
    });
    dialog_actions().push_back([&](HWND) {
        look("Tab past ");
        press(VK_TAB, true);
    });
    dialog_actions().push_back([&](HWND) {
        look("Shift+Tab back ");
        press(VK_SPACE, false);
    });
    dialog_actions().push_back([&](HWND) {
        look("Space ");
        press(VK_RIGHT, false);
    });
    dialog_actions().push_back([&](HWND sheet) {
        look("Right ");
        for (int32_t i = 1; i <= zone_count; i++) ZnLst[i]->CC0[0] = 0.5f;
        PropSheet_PressButton(sheet, PSBTN_OK);
    });
    command(IDM_SIM_PARAMETERS);
    EXPECT_TRUE(dialog_actions().empty());
    dialog_actions().clear();
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(stop);
    const std::vector<std::string> expected = {"Tab 000 zero", "Tab past 000 other", "Shift+Tab back 000 zero",
                                               "Space 100 zero", "Right 010 ambient"};
    EXPECT_EQ(seen, expected);
    for (int32_t i = 1; i <= zone_count; i++) EXPECT_FLOAT_EQ(ZnLst[i]->CC0[0], ambient_zone.CC0[0]) << i;
}

TEST_F(SimSheet, RestartControlsFollowTheSolversRestartFile) {
    command(IDM_RUN_SIMULATION);
    ASSERT_EQ(view_mode, VIEW_RESULTS) << log.text();
    ASSERT_TRUE(std::filesystem::exists(folder + "\\house.rst"));
    open();
    EXPECT_TRUE(s.enabled(IDC_RC_RESTART));
    EXPECT_FALSE(s.checked(IDC_RC_RESTART));
    EXPECT_EQ(s.text(IDC_RC_RST_FIRST), "Jan01");
    EXPECT_EQ(s.text(IDC_RC_RST_LAST), "Jan01");
    EXPECT_EQ(s.text(IDC_RC_RST_HOUR), "00");
    s.click(IDC_RC_RESTART);
    EXPECT_TRUE(s.checked(IDC_RC_RESTART));
    EXPECT_EQ(w().restart, 1);
    EXPECT_EQ(w().rsttime, 86400);
    EXPECT_EQ(s.text(IDC_RC_RST_HOUR), "24");
    // A restart date outside the file's days is refused.
    errors_logged();
    s.choose(IDC_RC_RST_MONTH, "Feb");
    EXPECT_NE(errors_logged().find("Date not in range"), std::string::npos);
    EXPECT_EQ(w().rstdate, 1);
    // Results are shown with concentrations: the current results may give the initial ones.
    EXPECT_TRUE(s.enabled(IDC_RC_RESET_RESULTS));
    ASSERT_TRUE(ok());
    EXPECT_EQ(run_control.restart, 1);
    EXPECT_EQ(run_control.rsttime, 86400);

    // A restart file of another model leaves the restart off.
    results_mode_leave();
    std::filesystem::resize_file(folder + "\\house.rst", 20);
    open();
    EXPECT_FALSE(s.enabled(IDC_RC_RESTART));
    EXPECT_EQ(w().restart, 0);
    EXPECT_FALSE(s.enabled(IDC_RC_RESET_RESULTS));
    s.cancel();
}

TEST_F(SimSheet, WeatherPageChoosesTheWeatherAndWpcFiles) {
    open();
    ASSERT_EQ(w().sim_af, 1);  // the house runs transient airflow
    s.turn(WEATHER);
    EXPECT_EQ(s.text(IDC_WP_WTH_NAME), "None: Use Steady State Weather");
    EXPECT_EQ(s.text(IDC_WP_WTH_FIRST), " N/A");
    EXPECT_FALSE(s.enabled(IDC_WP_WTH_STEADY));
    EXPECT_EQ(s.text(IDC_WP_WPC_NAME), "None");
    EXPECT_FALSE(s.enabled(IDC_WP_WPC_TRANSIENT));
    // A weather file: its name and days.
    const std::string wth = folder + "\\two.wth";
    write_text_file(wth, "WeatherFile VorodiD 2.0\nTwo days\n1/1 1/2\n");
    file_dialog_answers().push_back(wth);
    s.click(IDC_WP_WTH_USE);
    EXPECT_EQ(s.text(IDC_WP_WTH_NAME), wth);
    EXPECT_EQ(s.text(IDC_WP_WTH_FIRST), "Jan01");
    EXPECT_EQ(s.text(IDC_WP_WTH_LAST), "Jan02");
    EXPECT_TRUE(s.enabled(IDC_WP_WTH_STEADY));
    s.click(IDC_WP_WTH_STEADY);
    EXPECT_EQ(s.text(IDC_WP_WTH_NAME), "None: Use Steady State Weather");
    // A contaminant file chosen as weather file: no name, and the page cannot be left.
    const std::string ctm = folder + "\\out.ctm";
    write_text_file(ctm, "SpeciesFile VorodiD 2.0\nOutdoor air\n1/1 12/31\n");
    file_dialog_answers().push_back(ctm);
    s.click(IDC_WP_WTH_USE);
    EXPECT_EQ(s.text(IDC_WP_WTH_NAME), "");
    errors_logged();
    s.turn(OUTPUT);
    EXPECT_EQ(s.page_index(), WEATHER);
    EXPECT_NE(errors_logged().find("The weather file path given is not valid."), std::string::npos);
    s.click(IDC_WP_WTH_STEADY);
    // A WPC file that supplies pressures stands in for the weather file.
    const std::string wpc = folder + "\\house.wpc";
    write_text_file(wpc, "WPCfile VorodiD 2.4\nhouse\n1 0 1 0\n1/1 1/1\n1 1 1 1 0\n1/1 24:00:00 101325 1.2\n 3\n");
    file_dialog_answers().push_back(wpc);
    s.click(IDC_WP_WPC_USE);
    EXPECT_EQ(s.text(IDC_WP_WPC_NAME), wpc);
    EXPECT_EQ(s.text(IDC_WP_WPC_FIRST), "Jan01");
    EXPECT_TRUE(s.checked(IDC_WP_WPC_PRESSURE));
    EXPECT_FALSE(s.checked(IDC_WP_WPC_CONTAMINANT));
    EXPECT_EQ(s.text(IDC_WP_WTH_NAME), "WPC file will be used.");
    EXPECT_FALSE(s.enabled(IDC_WP_WTH_USE));
    s.click(IDC_WP_WPC_TRANSIENT);
    EXPECT_EQ(s.text(IDC_WP_WPC_NAME), "None");
    EXPECT_EQ(s.text(IDC_WP_WTH_NAME), "None: Use Steady State Weather");
    s.cancel();
}

// "Use Transient Data" names no WPC file and leaves the EWC path empty; the project saves and
// opens again with that empty path. A weather file that does not exist keeps the chosen one.
TEST_F(SimSheet, UseTransientDataEmptiesTheEwcPathAndAMissingFileKeepsThePath) {
    std::snprintf(wpc_settings.ewc_path, sizeof wpc_settings.ewc_path, "%s", (folder + "\\site.ewc").c_str());
    open();
    s.turn(WEATHER);
    const std::string wth = folder + "\\two.wth";
    write_text_file(wth, "WeatherFile VorodiD 2.0\nTwo days\n1/1 1/2\n");
    file_dialog_answers().push_back(wth);
    s.click(IDC_WP_WTH_USE);
    file_dialog_answers().push_back(folder + "\\gone.wth");
    s.click(IDC_WP_WTH_USE);
    EXPECT_EQ(s.text(IDC_WP_WTH_NAME), wth);
    EXPECT_EQ(s.text(IDC_WP_WTH_FIRST), "Jan01");
    const std::string wpc = folder + "\\house.wpc";
    write_text_file(wpc, "WPCfile VorodiD 2.4\nhouse\n1 0 1 0\n1/1 1/1\n1 1 1 1 0\n1/1 24:00:00 101325 1.2\n 3\n");
    file_dialog_answers().push_back(wpc);
    s.click(IDC_WP_WPC_USE);
    EXPECT_EQ(s.text(IDC_WP_WPC_NAME), wpc);
    s.click(IDC_WP_WPC_TRANSIENT);
    ASSERT_TRUE(ok());
    EXPECT_STREQ(wpc_settings.wpc_path, "null");
    EXPECT_STREQ(wpc_settings.ewc_path, "");
    EXPECT_STREQ(weather_file, wth.c_str());

    command(IDM_SAVE_PROJECT);
    EXPECT_EQ(project_modified, 0) << log.text();
    std::snprintf(wpc_settings.ewc_path, sizeof wpc_settings.ewc_path, "x");
    errors_logged();
    message_box_history().clear();
    file_dialog_answers().push_back(prj);
    command(IDM_OPEN_PROJECT);
    EXPECT_EQ(errors(), 0) << errors_logged();
    EXPECT_TRUE(message_box_history().empty());
    EXPECT_STREQ(wpc_settings.ewc_path, "");
    EXPECT_STREQ(wpc_settings.wpc_path, "null");
}

TEST_F(SimSheet, WeatherPageShowsTheSteadyWeatherAndChecksTheFiles) {
    open();
    s.turn(WEATHER);
    EXPECT_EQ(s.text(IDC_WP_STEADY_VALUES), "    20\n101325\n     1");  // the house shows degrees C
    EXPECT_NE(s.text(IDC_WP_STEADY_UNITS).find("(1 - 12)"), std::string::npos);
    EXPECT_EQ(s.text(IDC_WP_WIND_VALUES), "     0\n     0");
    EXPECT_FALSE(s.enabled(IDC_WP_EDIT_WEATHER));  // the weather sheet is not here yet
    s.turn(OUTPUT);
    EXPECT_EQ(s.page_index(), OUTPUT);
    s.cancel();

    // A weather file with a contaminant file's header: transient airflow cannot leave the page.
    const std::string wth = folder + "\\w.wth";
    write_text_file(wth, "SpeciesFile VorodiD 2.0\nOutdoor air\n1/1 12/31\n");
    std::snprintf(weather_file, sizeof weather_file, "%s", wth.c_str());
    open();
    s.turn(WEATHER);
    errors_logged();
    s.turn(OUTPUT);
    EXPECT_EQ(s.page_index(), WEATHER);
    EXPECT_NE(errors_logged().find("The weather file header is not valid."), std::string::npos);
    s.cancel();
    // A valid file that does not cover the days: Yes moves the simulation to its first day.
    write_text_file(wth, "WeatherFile VorodiD 2.0\nA week in March\n3/1 3/7\n");
    open();
    s.turn(WEATHER);
    message_box_script({ANSWER_YES});
    s.turn(OUTPUT);
    EXPECT_EQ(s.page_index(), OUTPUT);
    EXPECT_EQ(w().date_0, 31 + 28 + 1);
    EXPECT_EQ(w().date_1, 31 + 28 + 1);
    // Start and stop dates now lie within the weather file's days.
    s.turn(RUN_CONTROL);
    errors_logged();
    s.choose(IDC_RC_START_MONTH, "Apr");
    EXPECT_NE(errors_logged().find("Date not in range"), std::string::npos);
    s.choose(IDC_RC_START_DAY, "6");
    EXPECT_EQ(w().date_0, 31 + 28 + 6);
    s.cancel();
}

TEST_F(SimSheet, OutputPageMirrorsItsFields) {
    open();
    s.click(IDC_RC_MF_TRANSIENT);
    s.turn(OUTPUT);
    EXPECT_TRUE(s.checked(IDC_OUT_PFSAVE));
    EXPECT_TRUE(s.checked(IDC_OUT_DIALOG));
    EXPECT_TRUE(s.checked(IDC_OUT_LIST1));
    s.click(IDC_OUT_PFSAVE);
    EXPECT_EQ(w().flags[RC_FLAG_PFSAVE], 0);
    s.click(IDC_OUT_CONSOLE);
    s.click(IDC_OUT_LIST3);
    EXPECT_EQ(w().list, 3);
    s.click(IDC_OUT_ECHO);
    EXPECT_FALSE(s.checked(IDC_OUT_RXR));
    s.click(IDC_OUT_CBW);
    EXPECT_EQ(w().flags[6], 1);
    EXPECT_FALSE(s.enabled(IDC_OUT_EXP));  // no occupants
    ASSERT_TRUE(ok());
    EXPECT_EQ(run_control.flags[RC_FLAG_PFSAVE], 0);
    EXPECT_EQ(run_control.flags[RC_FLAG_ZFSAVE], 0);  // follows pfsave
    EXPECT_EQ(solver_display_mode, 0);
    EXPECT_EQ(log_echo, 1);
    log_echo = 0;
}

TEST_F(SimSheet, RunButtonRunsWhatTheSheetSet) {
    open();
    // Half-hourly output over the morning of Jan 2.
    s.choose(IDC_RC_START_DAY, "2");
    s.choose(IDC_RC_STOP_DAY, "2");
    s.type(IDC_RC_STOP_HOUR, "12");
    s.type(IDC_RC_LIST_HOUR, "00");
    s.type(IDC_RC_LIST_MINUTE, "30");
    s.turn(AIRFLOW);
    s.type(IDC_AN_MAXI, "60");
    click_sheet(IDHELP);
    EXPECT_EQ(s.page(), nullptr);  // the sheet ended
    EXPECT_EQ(simulation_run_request, 1);
    s.close();
    simulation_parameters_end(window, 0);
    EXPECT_EQ(simulation_run_request, 0);
    EXPECT_TRUE(message_box_history().empty()) << message_box_history()[0].text;
    ASSERT_EQ(view_mode, VIEW_RESULTS) << log.text();
    EXPECT_EQ(run_control.t_list, 1800);
    EXPECT_EQ(run_control.afmaxi, 60);
    EXPECT_EQ(project_modified, 0);  // the run saved it
    EXPECT_EQ(sim_dt, 1800);
    EXPECT_EQ(sim_start_day, 2);
    EXPECT_EQ(sim_end_day, 2);
    EXPECT_EQ(sim_end_time, 12 * 3600);
    EXPECT_NE(read_text_file(prj).find("Jan02 00:00:00  Jan02 12:00:00  00:05:00 00:30:00"), std::string::npos);

    // A run request that a page refuses: the sheet stays open and nothing runs.
    results_mode_leave();
    open();
    s.type(IDC_RC_STEP_SECOND, "07");
    click_sheet(IDHELP);
    EXPECT_NE(s.page(), nullptr);
    EXPECT_EQ(simulation_run_request, 0);
    s.cancel();
}

// A project whose output step is above an hour (the reader takes it, the solver runs it): OK and
// Run with nothing touched leave the sheet and keep the step, told once with the field and its
// value; an edit left unchanged is not refused, one changed still is.
TEST_F(SimSheet, AnOutputStepAboveAnHourFromTheProjectIsKept) {
    std::string text = read_text_file(prj);
    const size_t at = text.find("00:05:00 01:00:00 01:00:00");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 26, "00:05:00 02:00:00 01:00:00");
    write_text_file(prj, text);
    file_dialog_answers().push_back(prj);
    command(IDM_OPEN_PROJECT);
    ASSERT_EQ(run_control.t_list, 7200);
    const std::string told =
        "The Output time step 02:00:00 lies outside its field's range 00:00:00 to 01:00:00; the value is "
        "kept.";
    // The reports since the last call: how often the step was told, and whether anything else was.
    auto reports = [this, &told](int* times) {
        const std::string logged = errors_logged();
        *times = 0;
        for (size_t at = logged.find(told); at != std::string::npos; at = logged.find(told, at + 1)) ++*times;
        return logged.find("ERROR") != std::string::npos;
    };
    int times = 0;
    reports(&times);

    open();
    EXPECT_EQ(s.text(IDC_RC_LIST_HOUR), "02");
    s.type(IDC_RC_LIST_HOUR, "02");  // left unchanged
    s.type(IDC_RC_LIST_MINUTE, "00");
    EXPECT_FALSE(reports(&times));
    EXPECT_EQ(times, 0);
    // Told once when the page is left, not again when it is left once more.
    s.turn(OUTPUT);
    EXPECT_EQ(s.page_index(), OUTPUT);
    EXPECT_FALSE(reports(&times));
    EXPECT_EQ(times, 1);
    s.turn(RUN_CONTROL);
    ASSERT_TRUE(ok());
    EXPECT_FALSE(reports(&times));
    EXPECT_EQ(times, 0);
    EXPECT_EQ(run_control.t_list, 7200);

    // Run with nothing touched ends the sheet with the run request.
    open();
    click_sheet(IDHELP);
    EXPECT_EQ(s.page(), nullptr);
    EXPECT_EQ(simulation_run_request, 1);
    s.close();
    EXPECT_FALSE(reports(&times));
    EXPECT_EQ(times, 1);
    simulation_run_request = 0;

    // A changed part is read: refused past the field's latest time, taken within it.
    open();
    s.type(IDC_RC_LIST_HOUR, "03");
    EXPECT_NE(errors_logged().find("Time too late; > 01:00:00"), std::string::npos);
    EXPECT_EQ(s.text(IDC_RC_LIST_HOUR), "02");
    EXPECT_EQ(w().t_list, 7200);
    s.type(IDC_RC_LIST_HOUR, "01");
    EXPECT_EQ(w().t_list, 3600);
    ASSERT_TRUE(ok());
    EXPECT_FALSE(reports(&times));
    EXPECT_EQ(times, 0);
    EXPECT_EQ(run_control.t_list, 3600);
}

// A weather file from Dec30 to Jan02: the start and stop dates move between December and
// January by their month combos, the day moved into the file's days; a day outside them in the
// month shown is still refused.
TEST_F(SimSheet, DatesOverTheYearsEndAreChosenByTheirMonths) {
    const std::string wth = folder + "\\newyear.wth";
    write_text_file(wth, "WeatherFile VorodiD 2.0\nOver the new year\n12/30 1/2\n");
    std::snprintf(weather_file, sizeof weather_file, "%s", wth.c_str());
    open();
    ASSERT_EQ(w().date_0, 1);
    errors_logged();
    s.choose(IDC_RC_START_MONTH, "Dec");
    EXPECT_EQ(w().date_0, 364);
    EXPECT_EQ(s.combo(IDC_RC_START_DAY), "30");
    EXPECT_EQ(s.combo_count(IDC_RC_START_DAY), 31);
    s.choose(IDC_RC_START_DAY, "31");
    EXPECT_EQ(w().date_0, 365);
    s.choose(IDC_RC_STOP_DAY, "2");
    EXPECT_EQ(w().date_1, 2);
    s.choose(IDC_RC_STOP_MONTH, "Dec");
    EXPECT_EQ(w().date_1, 364);
    s.choose(IDC_RC_STOP_MONTH, "Jan");  // Jan30 shown: Jan02
    EXPECT_EQ(w().date_1, 2);
    EXPECT_EQ(s.combo(IDC_RC_STOP_DAY), "2");
    EXPECT_EQ(errors_logged().find("ERROR"), std::string::npos);
    s.choose(IDC_RC_STOP_DAY, "3");
    EXPECT_NE(errors_logged().find("Date not in range: Dec30 to Jan02"), std::string::npos);
    EXPECT_EQ(w().date_1, 2);
    window_shot(s.sheet, "VORODID_SIMPARAMS_SHOTS");
    ASSERT_TRUE(ok());
    EXPECT_EQ(run_control.date_0, 365);
    EXPECT_EQ(run_control.date_1, 2);
    std::snprintf(weather_file, sizeof weather_file, "null");
}

// A run from Dec31 to Jan01 leaves a restart file of both days: the restart date moves from
// December to January by its month.
TEST_F(SimSheet, ARestartDateOverTheYearsEnd) {
    run_control.date_0 = 365;
    run_control.date_1 = 1;
    command(IDM_RUN_SIMULATION);
    ASSERT_EQ(view_mode, VIEW_RESULTS) << log.text();
    results_mode_leave();
    open();
    ASSERT_TRUE(s.enabled(IDC_RC_RESTART));
    EXPECT_EQ(s.text(IDC_RC_RST_FIRST), "Dec31");
    EXPECT_EQ(s.text(IDC_RC_RST_LAST), "Jan01");
    s.click(IDC_RC_RESTART);
    errors_logged();
    s.choose(IDC_RC_RST_MONTH, "Dec");
    EXPECT_EQ(w().rstdate, 365);
    s.choose(IDC_RC_RST_MONTH, "Jan");  // Jan31 shown: Jan01
    EXPECT_EQ(w().rstdate, 1);
    s.choose(IDC_RC_RST_MONTH, "Dec");
    EXPECT_EQ(w().rstdate, 365);
    EXPECT_EQ(errors_logged().find("ERROR"), std::string::npos);
    ASSERT_TRUE(ok());
    EXPECT_EQ(run_control.rstdate, 365);
}

// A weather file named without a folder lies beside the project, wherever the editor and the
// solver were started (the tests run in the build folder): the page shows its days, leaving the
// page and the run check take it, the solver's run finds it, and the project keeps the name.
TEST_F(SimSheet, WeatherFileBesideTheProjectServesThePageAndTheRun) {
    ASSERT_FALSE(std::filesystem::exists("newyear.wth"));
    std::filesystem::copy_file(std::string(VORODID_FIXTURES) + "/weather/newyear.wth",
                               folder + "\\newyear.wth");
    std::snprintf(weather_file, sizeof weather_file, "newyear.wth");
    open();
    ASSERT_EQ(w().sim_af, 1);
    s.turn(WEATHER);
    EXPECT_EQ(s.text(IDC_WP_WTH_NAME), "newyear.wth");
    EXPECT_EQ(s.text(IDC_WP_WTH_FIRST), "Dec30");
    EXPECT_EQ(s.text(IDC_WP_WTH_LAST), "Jan02");
    s.turn(RUN_CONTROL);
    EXPECT_EQ(s.page_index(), RUN_CONTROL) << errors_logged();
    s.choose(IDC_RC_START_DAY, "2");
    s.choose(IDC_RC_STOP_DAY, "2");
    s.type(IDC_RC_STOP_HOUR, "12");
    click_sheet(IDHELP);
    EXPECT_EQ(s.page(), nullptr) << errors_logged();
    s.close();
    simulation_parameters_end(window, 0);
    EXPECT_TRUE(message_box_history().empty()) << message_box_history()[0].text;
    EXPECT_EQ(errors_logged().find("The weather file path given is not valid."), std::string::npos);
    ASSERT_EQ(view_mode, VIEW_RESULTS) << log.text();
    EXPECT_EQ(sim_start_day, 2);
    EXPECT_EQ(sim_end_time, 12 * 3600);
    EXPECT_NE(read_text_file(prj).find("\nnewyear.wth ! weather file"), std::string::npos);
}

// The sheet run as the program runs it (modal, its own message loop and dialog manager; the focus
// is shared by the programs on the display, so the case runs alone), with
// keys posted to the field that has the focus: what the keys choose is what OK stores, Enter or
// Escape in a combo box whose list is open closes the list only, and a day or time typed and
// entered with Enter is checked before the sheet closes on it.
// The start date's month list and day list (a list under an edit) with the pointer moved onto
// another entry, closed without a click: the boxes show the date the page keeps, and OK stores
// it. The main window watches the combo boxes already.
TEST_F(SimSheet, FocusDateListsClosedWithoutAClickShowTheDateKept) {
    using namespace list_close;
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const struct Case {
        const char* what;
        int id, item;
        int32_t picked;  // the start day when the entry is taken
    } cases[] = {{"month", IDC_RC_START_MONTH, 2, 60}, {"day", IDC_RC_START_DAY, 4, 5}};
    const RunControl kept = run_control;
    ASSERT_EQ(kept.date_0, 1);
    for (const Case& c : cases)
        for (Close how : every_close) {
            SCOPED_TRACE(std::string(c.what) + ", " + close_name(how));
            run_control = kept;
            open();
            ShowWindow(s.sheet, SW_SHOW);
            HWND month = GetDlgItem(s.page(), IDC_RC_START_MONTH), day = GetDlgItem(s.page(), IDC_RC_START_DAY);
            ASSERT_TRUE(close_after_move(GetDlgItem(s.page(), c.id), c.item, how));
            const int32_t expected = takes_shown(how) ? c.picked : kept.date_0;
            EXPECT_EQ(w().date_0, expected);
            EXPECT_EQ(shown_text(month), months[date_month(w().date_0) - 1]);
            EXPECT_EQ(shown_text(day), std::to_string(date_day_of_month(w().date_0)));
            ASSERT_TRUE(ok());
            EXPECT_EQ(run_control.date_0, expected);
            s.close();
        }
}

TEST_F(SimSheet, FocusKeysChooseWhatOkStores) {
    sheet_kit_modeless = false;
    sheet_kit_hidden = false;
    const RunControl kept = run_control;
    enum { OPEN_LIST = -1, MORE = -2 };
    const struct Case {
        const char* name;
        int id;
        std::vector<int> keys;  // virtual keys, characters as 0x10000 + the character
        int32_t RunControl::*field;
        int32_t stored;       // MORE: above the value kept
        const char* message;  // the check's ERROR that keeps the sheet open ("" none)
    } cases[] = {
        {"a day typed", IDC_RC_STOP_DAY, {0x10000 + '9', VK_RETURN}, &RunControl::date_1, 9, ""},
        {"the open list's choice", IDC_RC_STOP_DAY, {OPEN_LIST, VK_DOWN, VK_RETURN, VK_DOWN, VK_RETURN},
         &RunControl::date_1, 3, ""},
        {"Escape in the open list", IDC_RC_STOP_DAY, {OPEN_LIST, VK_DOWN, VK_ESCAPE, VK_DOWN, VK_DOWN, VK_RETURN},
         &RunControl::date_1, MORE, ""},
        {"the month by End", IDC_RC_STOP_MONTH, {VK_END, VK_RETURN}, &RunControl::date_1, 335, ""},
        {"an hour typed", IDC_RC_STOP_HOUR, {0x10000 + '1', 0x10000 + '2', VK_RETURN}, &RunControl::time_1,
         12 * 3600, ""},
        {"a start off the output steps", IDC_RC_START_MINUTE, {0x10000 + '3', 0x10000 + '0', VK_RETURN},
         &RunControl::time_0, 0, "The Start time must be a multiple of the Output time step"},
        {"a step that does not divide the hour", IDC_RC_STEP_MINUTE, {0x10000 + '0', 0x10000 + '7', VK_RETURN},
         &RunControl::t_step, 300, "There must be an integral number of time steps in one hour"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run_control = kept;
        errors_logged();
        dialog_actions().push_back([&c](HWND sheet) {
            HWND page = PropSheet_GetCurrentPageHwnd(sheet);
            HWND field = GetDlgItem(page, c.id);
            COMBOBOXINFO info{};
            info.cbSize = sizeof info;
            if (GetComboBoxInfo(field, &info) && info.hwndItem) field = info.hwndItem;  // a combo box's edit
            SetFocus(field);
            SendMessageA(field, EM_SETSEL, 0, -1);
        });
        // One key a tick, each handled (and translated) before the next comes.
        for (int key : c.keys)
            dialog_actions().push_back([&c, key](HWND sheet) {
                if (key == OPEN_LIST)
                    SendDlgItemMessageA(PropSheet_GetCurrentPageHwnd(sheet), c.id, CB_SHOWDROPDOWN, TRUE, 0);
                else if (key > 0x10000)
                    PostMessageA(GetFocus(), WM_CHAR, (WPARAM)(key - 0x10000), 1);
                else  // with its scan code, so that the loop's translation gives Enter's and Esc's characters
                    PostMessageA(GetFocus(), WM_KEYDOWN, (WPARAM)key,
                                 (LPARAM)(1 | (MapVirtualKeyA((UINT)key, MAPVK_VK_TO_VSC) << 16)));
            });
        // A sheet that stays open is cancelled by the next tick without an action.
        command(IDM_SIM_PARAMETERS);
        EXPECT_TRUE(dialog_actions().empty());  // the sheet stayed open for every key
        dialog_actions().clear();
        EXPECT_EQ(SheetDriver::boxes(), "");
        const std::string logged = errors_logged();
        if (c.message[0])
            EXPECT_NE(logged.find(c.message), std::string::npos) << logged;
        else
            EXPECT_EQ(logged.find("ERROR"), std::string::npos) << logged;
        if (c.stored == MORE)
            EXPECT_GT(run_control.*c.field, kept.*c.field);
        else
            EXPECT_EQ(run_control.*c.field, c.stored);
    }
}

// A day typed that the month shown does not have is replaced by the day kept, and the month
// picked next keeps that day, in every date of the page.
TEST_F(SimSheet, ADayReplacedLeavesTheNextMonthPickedTaken) {
    struct Case {
        int month, day;
        int32_t RunControl::*field;
    } cases[] = {
        {IDC_RC_START_MONTH, IDC_RC_START_DAY, &RunControl::date_0},
        {IDC_RC_STOP_MONTH, IDC_RC_STOP_DAY, &RunControl::date_1},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        s.choose(c.month, "Feb");
        s.choose(c.day, "10");
        ASSERT_EQ(w().*c.field, 31 + 10);
        for (const char* typed : {"29", "", "40"}) {
            SCOPED_TRACE(typed);
            // Typed as keys give it: the list then has no entry chosen.
            COMBOBOXINFO info{};
            info.cbSize = sizeof info;
            ASSERT_TRUE(GetComboBoxInfo(GetDlgItem(s.page(), c.day), &info));
            SendMessageA(info.hwndItem, EM_SETSEL, 0, -1);
            SendMessageA(info.hwndItem, WM_CHAR, VK_BACK, 1);
            for (const char* k = typed; *k; ++k) SendMessageA(info.hwndItem, WM_CHAR, (WPARAM)*k, 1);
            SendMessageA(s.page(), WM_COMMAND, MAKEWPARAM(c.day, CBN_KILLFOCUS),
                         (LPARAM)GetDlgItem(s.page(), c.day));
            EXPECT_EQ(s.text(c.day), "10");
            s.choose(c.month, "Mar");
            EXPECT_EQ(w().*c.field, 31 + 28 + 10);
            EXPECT_EQ(s.combo(c.month), "Mar");
            EXPECT_EQ(s.combo(c.day), "10");
            s.choose(c.month, "Feb");
        }
    }
    EXPECT_EQ(errors_logged().find("ERROR"), std::string::npos);
    s.cancel();
}

// The sheet run as the program runs it, with the system's boxes (each takes the focus while it
// is up, then gives it back) and keys posted to the focus: one action gives at most one box, with
// its whole text. A refused hour typed and not left is told once at Enter or a page switch and
// not at all at Esc; a day typed past the weather file's days is told once at Enter or a click
// on OK; the sheet stays with the refused field selected. A month past the file's days reached in
// the open list, by a key or by a pick with its three notifications, is told once and the list
// shows the month kept.
TEST_F(SimSheet, FocusOneActionGivesOneBox) {
    sheet_kit_modeless = false;
    sheet_kit_hidden = false;
    const std::string wth = folder + "\\newyear.wth";
    write_text_file(wth, "WeatherFile VorodiD 2.0\nOver the new year\n12/30 1/2\n");
    std::snprintf(weather_file, sizeof weather_file, "%s", wth.c_str());
    const RunControl kept = run_control;
    ASSERT_EQ(kept.date_0, 1);
    enum { OPEN_LIST = -1, SWITCH = -2, PICK_FEB = -3, LOOK = -4, CLICK_OK = -5 };
    const std::string hour_refused = "Value must not be greater than 24.";
    const std::string date_refused = "Date not in range: Dec30 to Jan02";
    const struct Case {
        const char* name;
        int id;
        std::vector<int> keys;  // virtual keys, characters as 0x10000 + the character
        std::vector<std::string> boxes;
        const char* shown;      // what the field shows at LOOK
        bool selected = false;  // checked when set: at LOOK the field has the focus, its text selected
    } cases[] = {
        {"Enter on an hour refused and not left",
         IDC_RC_STOP_HOUR,
         {0x10000 + '2', 0x10000 + '5', VK_RETURN, LOOK},
         {hour_refused},
         "24",
         true},
        {"a page switch on it",
         IDC_RC_STOP_HOUR,
         {0x10000 + '2', 0x10000 + '5', SWITCH, LOOK},
         {hour_refused},
         "24",
         true},
        {"Enter on a day typed outside the file's days",
         IDC_RC_START_DAY,
         {0x10000 + '9', VK_RETURN, LOOK},
         {date_refused},
         "1",
         true},
        {"a click on OK after it",
         IDC_RC_START_DAY,
         {0x10000 + '9', CLICK_OK, LOOK},
         {date_refused},
         "1",
         true},
        {"Esc after it", IDC_RC_STOP_HOUR, {0x10000 + '2', 0x10000 + '5', VK_ESCAPE}, {}, ""},
        {"Down in the open month list",
         IDC_RC_START_MONTH,
         {OPEN_LIST, VK_DOWN, LOOK},
         {date_refused},
         "Jan"},
        {"a pick in the open month list",
         IDC_RC_START_MONTH,
         {OPEN_LIST, PICK_FEB, LOOK},
         {date_refused},
         "Jan"},
    };
    SystemBoxes system_boxes;
    error_mode = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run_control = kept;
        std::string looked;
        bool looked_selected = false;
        dialog_actions().push_back([&c](HWND sheet) {
            HWND field = field_keys::typing_in(PropSheet_GetCurrentPageHwnd(sheet), c.id);
            SetFocus(field);
            SendMessageA(field, EM_SETSEL, 0, -1);
        });
        for (int key : c.keys)
            dialog_actions().push_back([&c, &looked, &looked_selected, key](HWND sheet) {
                HWND page = PropSheet_GetCurrentPageHwnd(sheet);
                HWND field = GetDlgItem(page, c.id);
                if (key == OPEN_LIST) {
                    SendMessageA(field, CB_SHOWDROPDOWN, TRUE, 0);
                } else if (key == SWITCH) {
                    PropSheet_SetCurSel(sheet, nullptr, OUTPUT);
                } else if (key == PICK_FEB) {
                    SendMessageA(field, CB_SETCURSEL, 1, 0);
                    SendMessageA(page, WM_COMMAND, MAKEWPARAM(c.id, CBN_SELCHANGE), (LPARAM)field);
                    SendMessageA(page, WM_COMMAND, MAKEWPARAM(c.id, CBN_SELENDOK), (LPARAM)field);
                    SendMessageA(field, CB_SHOWDROPDOWN, FALSE, 0);
                } else if (key == CLICK_OK) {
                    input_click(GetDlgItem(sheet, IDOK));
                } else if (key == LOOK) {
                    char text[32] = "";
                    GetWindowTextA(field, text, sizeof text);
                    looked = text;
                    HWND typing = field_keys::typing_in(page, c.id);
                    DWORD from = 1, to = 0;
                    SendMessageA(typing, EM_GETSEL, (WPARAM)&from, (LPARAM)&to);
                    looked_selected =
                        GetFocus() == typing && from == 0 && (int)to == GetWindowTextLengthA(typing);
                } else if (key > 0x10000) {
                    PostMessageA(GetFocus(), WM_CHAR, (WPARAM)(key - 0x10000), 1);
                } else {
                    PostMessageA(GetFocus(), WM_KEYDOWN, (WPARAM)key,
                                 (LPARAM)(1 | (MapVirtualKeyA((UINT)key, MAPVK_VK_TO_VSC) << 16)));
                }
            });
        message_box_history().clear();
        // A sheet that stays open is cancelled by the next tick without an action.
        command(IDM_SIM_PARAMETERS);
        EXPECT_TRUE(dialog_actions().empty());  // the sheet stayed open for every key
        dialog_actions().clear();
        std::vector<std::string> shown;
        for (const ShownBox& b : message_box_history()) {
            const std::string line = b.text.substr(0, b.text.find('\n'));
            shown.push_back(line.empty() ? line : line.substr(1));
        }
        EXPECT_EQ(shown, c.boxes);
        EXPECT_EQ(looked, c.shown);
        if (c.selected) EXPECT_TRUE(looked_selected);
        EXPECT_EQ(run_control.time_1, kept.time_1);
        EXPECT_EQ(run_control.date_0, kept.date_0);
    }
    error_mode = 0;
    std::snprintf(weather_file, sizeof weather_file, "null");
}

}  // namespace
