// The windows that read the results file, driven in-process (each choice of Export Data with
// "Save As...", "Plot Data" of the three plots), leave Results Mode's step as it was: the
// Results Display opened on the zone afterwards, the status text, and the Next Step command.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <sstream>
#include <string>

#include "StepShown.h"
// After TestSupport.h: windows.h declares a FatalExit of its own.
#include <windows.h>

#include "NoActivation.h"
#include "VORODID.h"
#include "WindowSupport.h"
#include "chart/ChartWnd.h"
#include "model/Occupants.h"
#include "results/ExportData.h"
#include "results/ui/ExportDlg.h"
#include "results/ui/GrphCtm.h"
#include "results/ui/PlotWnd.h"
#include "results/ui/ResultsDisplay.h"
#include "results/ui/SimWindow.h"
#include "schedules/Schedules.h"
#include "shell/FileDialog.h"

namespace {

std::string file_answer;

BOOL answer_file_dialog(OPENFILENAMEA* record, int) {
    std::snprintf(record->lpstrFile, record->nMaxFile, "%s", file_answer.c_str());
    if (record->lpstrFileTitle) record->lpstrFileTitle[0] = '\0';
    return TRUE;
}

std::string item_text(HWND d, int id) {
    char t[2048] = "";
    GetDlgItemTextA(d, id, t, sizeof t);
    return t;
}

// What the Results Display shows of the zone under the cursor, and the status text of the zone
// and the path.
struct Screen {
    std::string flows, concentrations, shown;
    bool operator==(const Screen& o) const {
        return flows == o.flows && concentrations == o.concentrations && shown == o.shown;
    }
};
std::ostream& operator<<(std::ostream& os, const Screen& s) {
    return os << "\n flows:\n" << s.flows << "\n concentrations: " << s.concentrations << s.shown;
}

struct StepDialogs : StepWorld {
    NoActivation quiet;
    HWND dialog = nullptr, display = nullptr;

    void SetUp() override {
        StepWorld::SetUp();
        classes_register();
        chart_class_register();
        file_dialog_set_platform(answer_file_dialog);
        file_answer = dir.file("export.txt");
        // An occupant staying in the second zone, for the exposure plot.
        occupant_staying_add(ZnLst[2]);
    }
    void TearDown() override {
        if (dialog) DestroyWindow(dialog);
        if (display) SendMessageA(display, WM_CLOSE, 0, 0);
        for (HWND* w : {&ctm_graph_window, &flow_graph_window, &expos_graph_window})
            if (*w) DestroyWindow(*w);
        file_dialog_set_platform(nullptr);
        StepWorld::TearDown();
    }
    void open(int id, DLGPROC proc) {
        dialog = CreateDialogParamA(module(), MAKEINTRESOURCEA(id), nullptr, proc, 0);
        ASSERT_TRUE(dialog);
    }
    void close() {
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        if (IsWindow(dialog)) DestroyWindow(dialog);
        dialog = nullptr;
    }
    void notify(int id, int code) {
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, code), (LPARAM)GetDlgItem(dialog, id));
    }
    void click(int id) { notify(id, BN_CLICKED); }
    // The Results Display on the zone under the cursor (made once, told of the zone as a click
    // tells it), and the status texts.
    Screen screen() {
        cursor_row = SHOWN_ZONE_ROW;
        cursor_col = SHOWN_ZONE_COL;
        if (!display)
            display = CreateDialogParamA(module(), MAKEINTRESOURCEA(IDD_RESULTS_DISPLAY), nullptr,
                                         ResultsDisplayDlgProc, 0);
        EXPECT_TRUE(display);
        SendMessageA(display, WM_INITDIALOG, 0, STATUS_NOTIFY_ZONE);
        Screen s;
        s.flows = item_text(display, IDC_RD_FLOW_BOX);
        s.concentrations = item_text(display, IDC_RD_CTM_BOX);
        std::ostringstream shown;
        shown << step_shown();
        s.shown = shown.str();
        return s;
    }
};

// Export Data's choices, each saved over the whole period or at the last day's same time.
void export_choice(StepDialogs& w, int radio) {
    w.open(IDD_EXPORT_DATA, ExportDataDlgProc);
    w.click(radio);
    const int day_combos[] = {IDC_EXPORT_LR_DAY, IDC_EXPORT_FM_DAY, IDC_EXPORT_CR_DAY};
    for (int combo : day_combos) {
        SendDlgItemMessageA(w.dialog, combo, CB_SETCURSEL, 3, 0);  // the 4th
        w.notify(combo, CBN_SELCHANGE);
    }
    w.click(radio);  // a day picked in a row takes that row's choice
    if (export_choice_at_instant(radio)) EXPECT_EQ(export_dialog_request().day, 4);
    EXPECT_EQ(export_dialog_request().choice, radio);
    w.click(IDC_EXPORT_SAVE_AS);
    EXPECT_GT(read_text_file(w.dir.file("export.txt")).size(), 100u);
    w.close();
}

// A plot dialog's item under the cursor plotted over the four days.
void plot_all_days(StepDialogs& w, int id, DLGPROC proc, HWND* graph) {
    cursor_row = cursor_col = 0;
    w.open(id, proc);
    SetDlgItemTextA(w.dialog, IDC_PLOT_TO, "Jan04");
    w.notify(IDC_PLOT_TO, EN_KILLFOCUS);
    EXPECT_EQ(plot_last_day, 4);
    w.click(IDC_PLOT_DATA);
    ASSERT_TRUE(*graph);
    XrtData* data = chart_data(results_chart, 0);
    ASSERT_TRUE(data);
    EXPECT_EQ(chart_data_points(data), 97);
    DestroyWindow(*graph);
    w.close();
}

TEST_F(StepDialogs, EachDialogThatReadsTheResultsLeavesTheStepShown) {
    const struct {
        const char* what;
        std::function<void(StepDialogs&)> run;
    } commands[] = {
        {"level report", [](StepDialogs& w) { export_choice(w, IDC_EXPORT_LEVEL_REPORT); }},
        {"flow matrix", [](StepDialogs& w) { export_choice(w, IDC_EXPORT_FLOW_MATRIX); }},
        {"path flows", [](StepDialogs& w) { export_choice(w, IDC_EXPORT_PATH_FLOW); }},
        {"average flows", [](StepDialogs& w) { export_choice(w, IDC_EXPORT_FLOW_AVERAGE); }},
        {"concentration report at", [](StepDialogs& w) { export_choice(w, IDC_EXPORT_CONC_REPORT_AT); }},
        {"concentration report", [](StepDialogs& w) { export_choice(w, IDC_EXPORT_CONC_REPORT); }},
        {"all concentrations", [](StepDialogs& w) { export_choice(w, IDC_EXPORT_CONC_ALL); }},
        {"concentrations of a zone", [](StepDialogs& w) { export_choice(w, IDC_EXPORT_CONC_ZONE); }},
        {"contaminant plot",
         [](StepDialogs& w) { plot_all_days(w, IDD_CTM_CHART, CtmChartDlgProc, &ctm_graph_window); }},
        {"airflow plot",
         [](StepDialogs& w) { plot_all_days(w, IDD_FLOW_CHART, FlowChartDlgProc, &flow_graph_window); }},
        {"exposure plot",
         [](StepDialogs& w) { plot_all_days(w, IDD_EXPOS_CHART, ExposChartDlgProc, &expos_graph_window); }},
    };
    const Screen at = screen();
    command_results_step(nullptr, IDM_NEXT_STEP, nullptr, 0);
    const Screen after = screen();
    EXPECT_NE(at.flows, after.flows);
    EXPECT_NE(at.concentrations, after.concentrations);
    for (const auto& c : commands) {
        SCOPED_TRACE(c.what);
        at_step();
        c.run(*this);
        EXPECT_EQ(screen(), at);
        command_results_step(nullptr, IDM_NEXT_STEP, nullptr, 0);
        EXPECT_EQ(screen(), after);
    }
    EXPECT_EQ(errors(), 0) << log.text();
}

}  // namespace
