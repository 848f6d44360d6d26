// The results plot dialogs, Print Graph and the Results Display driven in-process on the sample
// house run over two days: lists, days, units, the series, labels and titles the chart reads back,
// printing to a picture file and copying to the clipboard, a results file cut short under an open
// plot, and the menu commands. With VORODID_PLOTS_SHOTS=1 each graph stays on the screen a few
// seconds for a screenshot taken from outside.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <regex>
#include <vector>

#include "PlotWorld.h"
// After TestSupport.h: windows.h declares a FatalExit of its own.
#include <windows.h>

#include <commctrl.h>

#include "FieldKeys.h"
#include "NoActivation.h"
#include "OwnWindow.h"
#include "VORODID.h"
#include "WindowShot.h"
#include "WindowSupport.h"
#include "chart/ChartWnd.h"
#include "core/MsgBox.h"
#include "model/Jctns.h"
#include "model/Levelw.h"
#include "model/Occupants.h"
#include "model/Paths.h"
#include "results/Exposres.h"
#include "results/PlotData.h"
#include "results/ui/GrphCtm.h"
#include "results/ui/PlotWnd.h"
#include "results/ui/PrintDlg.h"
#include "results/ui/ResultsDisplay.h"
#include "shell/AppState.h"
#include "shell/Wutils.h"
#include "zaroredaz/Layers.h"

namespace {

// What the stand-in printer was asked; it draws the page into a metafile file.
struct Printed {
    int calls = 0, format = 0, scale = 0;
    std::string file;
} printed;

int picture_printer(XrtChart chart, int format, int scale, int, int, int, int) {
    printed.calls++;
    printed.format = format;
    printed.scale = scale;
    HDC page = CreateEnhMetaFileA(nullptr, printed.file.c_str(), nullptr, nullptr);
    if (!page) return 0;
    chart_print_dc(chart, page, format, scale);
    DeleteEnhMetaFile(CloseEnhMetaFile(page));
    return 1;
}

// A script for the next "Print Graph" dialog, run from a timer inside its modal loop.
std::function<void(HWND)> print_script;
void CALLBACK print_drive(HWND, UINT, UINT_PTR id, DWORD) {
    HWND d = own_window("Print Graph");
    if (!d) return;
    KillTimer(nullptr, id);
    if (print_script) print_script(d);
}

struct Dlg : PlotWorld {
    NoActivation quiet;
    HWND dialog = nullptr;

    void SetUp() override {
        PlotWorld::SetUp();
        classes_register();
        chart_class_register();
        printed = Printed{};
        printed.file = dir.file("printed.emf");
        plot_print_hook = picture_printer;
    }
    void TearDown() override {
        if (dialog) DestroyWindow(dialog);
        dialog = nullptr;
        plot_print_hook = XrtPrint;
        exposures_reset();
        PlotWorld::TearDown();
    }
    void open(int id, DLGPROC proc) {
        dialog = CreateDialogParamA(module(), MAKEINTRESOURCEA(id), nullptr, proc, 0);
        ASSERT_TRUE(dialog);
    }
    void notify(int id, int code) {
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, code), (LPARAM)GetDlgItem(dialog, id));
    }
    void click(int id) { notify(id, BN_CLICKED); }
    void type(int id, const char* text) {
        SetDlgItemTextA(dialog, id, text);
        notify(id, EN_KILLFOCUS);
    }
    void choose(int id, int index) {
        SendDlgItemMessageA(dialog, id, CB_SETCURSEL, index, 0);
        notify(id, CBN_SELCHANGE);
    }
    void spin(int id, int delta) {
        NMUPDOWN nm{};
        nm.hdr.hwndFrom = GetDlgItem(dialog, id);
        nm.hdr.idFrom = (UINT_PTR)id;
        nm.hdr.code = UDN_DELTAPOS;
        nm.iDelta = delta;
        SendMessageA(dialog, WM_NOTIFY, id, (LPARAM)&nm);
    }
    std::string text(int id) {
        char t[512] = "";
        GetDlgItemTextA(dialog, id, t, sizeof t);
        return t;
    }
    bool enabled(int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != 0; }
    std::vector<std::string> list(int id) {
        std::vector<std::string> items;
        const int n = (int)SendDlgItemMessageA(dialog, id, LB_GETCOUNT, 0, 0);
        for (int i = 0; i < n; i++) {
            char t[128] = "";
            SendDlgItemMessageA(dialog, id, LB_GETTEXT, i, (LPARAM)t);
            items.push_back(t);
        }
        return items;
    }
    void shot() {
        if (std::getenv("VORODID_PLOTS_SHOTS")) ShowWindow(dialog, SW_SHOWNA);
        if (results_chart_window) window_shot(GetParent(results_chart_window), "VORODID_PLOTS_SHOTS");
    }
    // The house over Jan01 and Jan02 with its results open, plot days Jan01 to Jan02.
    void two_days() {
        solve_house();
        open_results();
        sketch_level_load(level_current, 0);
    }
    void both_days() {
        type(IDC_PLOT_TO, "Jan02");
        EXPECT_EQ(plot_last_day, 2);
    }
};

float conc(int32_t node, int32_t day, int32_t ti) {
    sim_day_position(day);
    std::vector<unsigned char> r(4 + 4 * (size_t)ctm_count);
    EXPECT_EQ(read_zone_ctm_results(node, ti, r.data()), 1);
    float c;
    std::memcpy(&c, r.data() + 4, 4);
    return c;
}

TEST_F(Dlg, ContaminantPlotOverTwoDays) {
    two_days();
    cursor_row = cursor_col = 0;  // no zone under the cursor: zone 1
    open(IDD_CTM_CHART, CtmChartDlgProc);
    EXPECT_EQ(text(IDC_PLOT_AVAIL_FROM), "Jan01");
    EXPECT_EQ(text(IDC_PLOT_AVAIL_TO), "Jan02");
    EXPECT_EQ(text(IDC_PLOT_FROM), "Jan01");
    EXPECT_EQ(text(IDC_PLOT_TO), "Jan01");
    char first[80];
    std::snprintf(first, sizeof first, "%4d: %5s\\%5s", 1, ZnLst[1]->level->name, ZnLst[1]->name);
    EXPECT_EQ(list(IDC_CTM_LIST), std::vector<std::string>{first});
    EXPECT_EQ(text(IDC_CTM_ZONE_NUMBER), "1");
    EXPECT_FALSE(enabled(IDC_CTM_RH));  // CO2 only
    EXPECT_FALSE(enabled(IDC_PLOT_PRINT));
    EXPECT_TRUE(enabled(IDC_PLOT_DATA));

    type(IDC_PLOT_TO, "Jan09");  // outside the results: refused
    EXPECT_EQ(text(IDC_PLOT_TO), "Jan01");
    both_days();
    // The second zone of the level, added; a second add is refused.
    choose(IDC_CTM_ZONE, 1);
    EXPECT_EQ(text(IDC_CTM_ZONE_NUMBER), "2");
    click(IDC_PLOT_ADD);
    click(IDC_PLOT_ADD);
    ASSERT_EQ(list(IDC_CTM_LIST).size(), 2u);
    type(IDC_PLOT_COMMENT, "two zones");
    click(IDC_PLOT_DATA);
    ASSERT_TRUE(ctm_graph_window);
    EXPECT_TRUE(enabled(IDC_PLOT_PRINT));
    XrtData* data = chart_data(results_chart, 0);
    ASSERT_TRUE(data);
    EXPECT_EQ(chart_data_series(data), 2);
    ASSERT_EQ(chart_data_points(data), 49);
    EXPECT_EQ(chart_data_x(data, 0, 48), 48 * 3600.0);
    for (int ti : {0, 7, 24})
        EXPECT_FLOAT_EQ((float)chart_data_y(data, 1, 24 + ti), conc(ZnLst[2]->sim_node, 2, ti)) << ti;
    EXPECT_EQ(chart_text(results_chart, XRTN_AXIS_Y_TITLE), "CO2 concentration [kg/kg]");
    EXPECT_EQ(chart_text(results_chart, XRTN_AXIS_X_TITLE), "Time of Day");
    EXPECT_EQ(chart_text(results_chart, XRTN_TIME_FORMAT), "%H");
    EXPECT_EQ(chart_text_list(results_chart, XRTN_HEADER),
              (std::vector<std::string>{"ZEFRIN Project: house.prj", "Date: Jan01 - Jan02", "two zones"}));
    EXPECT_EQ(chart_text_list(results_chart, XRTN_LABELS), list(IDC_CTM_LIST));
    EXPECT_EQ(chart_style(results_chart, 0, 1).point, XRT_POINT_NONE);
    shot();

    // Another unit: the title and the values follow it.
    choose(IDC_CTM_UNITS, 1);
    const std::string unit = units_name(UNITS_MASS_CONCENTRATION, 1);
    click(IDC_PLOT_DATA);
    EXPECT_EQ(chart_text(results_chart, XRTN_AXIS_Y_TITLE), "CO2 concentration [" + unit + "]");
    units_species = Ctm[0];
    EXPECT_FLOAT_EQ((float)chart_data_y(chart_data(results_chart, 0), 0, 3),
                    units_convert(conc(ZnLst[1]->sim_node, 1, 3), 1, UNITS_MASS_CONCENTRATION, 1));

    // Removing every entry disables Plot Data; a closed graph window disables Print.
    SendDlgItemMessageA(dialog, IDC_CTM_LIST, LB_SETCURSEL, 0, 0);
    click(IDC_PLOT_REMOVE);
    click(IDC_PLOT_REMOVE);
    EXPECT_TRUE(list(IDC_CTM_LIST).empty());
    EXPECT_FALSE(enabled(IDC_PLOT_DATA));
    DestroyWindow(ctm_graph_window);
    EXPECT_EQ(ctm_graph_window, nullptr);
    EXPECT_EQ(results_chart, nullptr);
    click(IDC_PLOT_PRINT);
    EXPECT_FALSE(enabled(IDC_PLOT_PRINT));
    EXPECT_EQ(printed.calls, 0);
    EXPECT_EQ(errors(), 1) << log.text();  // the refused date
    EXPECT_TRUE(logged("Date not in range: Jan01 to Jan02"));
}

TEST_F(Dlg, AResultsFileCutShortUnderTheWindowSaysResultsAreNotAvailable) {
    two_days();
    open(IDD_CTM_CHART, CtmChartDlgProc);
    both_days();
    click(IDC_PLOT_DATA);
    ASSERT_EQ(chart_data_points(chart_data(results_chart, 0)), 49);
    std::filesystem::resize_file(sim_path(), (uintmax_t)step_offset(header(), 2, 3));
    click(IDC_PLOT_DATA);
    ASSERT_TRUE(ctm_graph_window);
    EXPECT_TRUE(IsWindow(ctm_graph_window));
    EXPECT_EQ(chart_data(results_chart, 0), nullptr);
    EXPECT_EQ(chart_text_list(results_chart, XRTN_HEADER).at(0), "Results not available.");
    EXPECT_GT(errors(), 0);
    shot();
}

TEST_F(Dlg, ExposurePlotFollowsTheOccupants) {
    two_days();
    for (const char* person : {"person 1", "person 2", "person 3"}) occupant_staying_add(ZnLst[2], person);
    open(IDD_EXPOS_CHART, ExposChartDlgProc);
    EXPECT_EQ(text(IDC_EXP_NUMBER), "1");
    EXPECT_EQ(text(IDC_EXP_COUNT), "3");
    EXPECT_EQ(text(IDC_EXP_DESC), "person 1");
    EXPECT_EQ(list(IDC_EXP_LIST), std::vector<std::string>{"   1"});
    spin(IDC_EXP_SPIN, -1);  // wraps to the last
    EXPECT_EQ(text(IDC_EXP_NUMBER), "3");
    EXPECT_EQ(text(IDC_EXP_DESC), "person 3");
    click(IDC_PLOT_ADD);
    spin(IDC_EXP_SPIN, 1);  // wraps to the first
    EXPECT_EQ(text(IDC_EXP_NUMBER), "1");
    click(IDC_PLOT_ADD);  // listed already
    EXPECT_EQ(list(IDC_EXP_LIST), (std::vector<std::string>{"   1", "   3"}));
    both_days();
    click(IDC_PLOT_DATA);
    ASSERT_TRUE(expos_graph_window);
    XrtData* data = chart_data(results_chart, 0);
    ASSERT_TRUE(data);
    EXPECT_EQ(chart_data_series(data), 2);
    ASSERT_EQ(chart_data_points(data), 49);
    // Staying in zone 2: each step the mean of the zone's two ends.
    const int32_t node = ZnLst[2]->sim_node;
    for (int ti : {1, 12, 24})
        EXPECT_NEAR(chart_data_y(data, 1, 24 + ti), 0.5 * (conc(node, 2, ti - 1) + conc(node, 2, ti)), 1e-9) << ti;
    EXPECT_EQ(chart_text(results_chart, XRTN_AXIS_X_TITLE), "Time of Day [hour]");
    EXPECT_EQ(chart_text(results_chart, XRTN_AXIS_Y_TITLE), "CO2 concentration [kg/kg]");
    EXPECT_EQ(chart_text_list(results_chart, XRTN_LABELS), (std::vector<std::string>{"   1", "   3"}));
    shot();
    EXPECT_EQ(errors(), 0) << log.text();
}

TEST_F(Dlg, AirflowPlotOfPathsWithTwoWayFlowsAndPressures) {
    // The bedrooms upstairs 3 K warmer: their doors to the stairs carry air both ways.
    solve_house([](std::string& text) {
        house_two_days(text);
        house_warm_bedrooms(text);
    });
    open_results();
    sketch_level_load(level_current, 0);
    cursor_row = cursor_col = 0;
    open(IDD_FLOW_CHART, FlowChartDlgProc);
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_FLOW_PATHS), BST_CHECKED);
    EXPECT_EQ(text(IDC_FLOW_NUMBER), "1");
    EXPECT_EQ(text(IDC_FLOW_MAX), std::to_string(path_count));
    const std::string p1 = flow_path_text(PthLst[1], 0);
    EXPECT_EQ(list(IDC_FLOW_LIST), std::vector<std::string>{p1});
    EXPECT_EQ(text(IDC_FLOW_ELEMENT), PthLst[1]->element->name);
    type(IDC_FLOW_NUMBER, "4");
    click(IDC_PLOT_ADD);
    both_days();
    click(IDC_FLOW_TWO_WAY);
    click(IDC_FLOW_DP);
    click(IDC_PLOT_DATA);
    ASSERT_TRUE(flow_graph_window);
    XrtData* flows = chart_data(results_chart, 0);
    XrtData* dps = chart_data(results_chart, 1);
    ASSERT_TRUE(flows && dps);
    EXPECT_EQ(chart_data_series(flows), 4);
    EXPECT_EQ(chart_data_series(dps), 2);
    EXPECT_EQ(chart_data_points(flows), 49);
    const std::string p2 = flow_path_text(PthLst[4], 0);
    // Each path's positive and negative flow, labelled apart.
    EXPECT_EQ(chart_text_list(results_chart, XRTN_LABELS),
              (std::vector<std::string>{p1 + "(+)", p1 + "(-)", p2 + "(+)", p2 + "(-)"}));
    EXPECT_EQ(chart_text_list(results_chart, XRTN_LABELS2), (std::vector<std::string>{p1 + "(dP)", p2 + "(dP)"}));
    EXPECT_EQ(chart_text(results_chart, XRTN_AXIS_Y_TITLE), "Flow Rate [kg/s]");
    EXPECT_EQ(chart_text(results_chart, XRTN_AXIS_Y2_TITLE), "Pressure Difference [Pa]");
    EXPECT_EQ(chart_style(results_chart, 1, 0).lpat, 5);
    sim_day_position(2);
    SimPathRecord r{};
    ASSERT_EQ(read_path_flow(PthLst[4]->sim_path, 6, &r), 1);
    EXPECT_GT(r.flow0, 0.05f);
    EXPECT_LT(r.flow1, -0.05f);
    EXPECT_FLOAT_EQ((float)chart_data_y(flows, 2, 30), r.flow0);
    EXPECT_FLOAT_EQ((float)chart_data_y(flows, 3, 30), r.flow1);
    EXPECT_FLOAT_EQ((float)chart_data_y(dps, 1, 30), r.dP);
    shot();
    // One way: one series of the two flows' sum per path, under the path's own label.
    click(IDC_FLOW_TWO_WAY);
    click(IDC_PLOT_DATA);
    flows = chart_data(results_chart, 0);
    ASSERT_TRUE(flows);
    EXPECT_EQ(chart_data_series(flows), 2);
    EXPECT_EQ(chart_text_list(results_chart, XRTN_LABELS), (std::vector<std::string>{p1, p2}));
    EXPECT_FLOAT_EQ((float)chart_data_y(flows, 1, 30), r.flow0 + r.flow1);
    // Pressure differences only: one data set, labels every hour.
    click(IDC_FLOW_RATES);
    click(IDC_PLOT_DATA);
    EXPECT_EQ(chart_data(results_chart, 1), nullptr);
    EXPECT_EQ(chart_data_series(chart_data(results_chart, 0)), 2);
    EXPECT_EQ(chart_text(results_chart, XRTN_AXIS_Y_TITLE), "Pressure Difference [Pa]");
    EXPECT_EQ(chart_text(results_chart, XRTN_TIME_FORMAT), "%H");
    // Junctions: a plain junction without leakage cannot be added.
    click(IDC_FLOW_JUNCTIONS);
    EXPECT_EQ(text(IDC_FLOW_MAX), std::to_string(junction_count));
    for (int32_t j = 1; j <= junction_count; j++) {
        type(IDC_FLOW_NUMBER, std::to_string(j).c_str());
        const bool addable = JctLst[j]->type || JctLst[j]->sim_leak_path > 0;
        EXPECT_EQ(enabled(IDC_PLOT_ADD), addable) << j;
        if (!addable) EXPECT_EQ(text(IDC_FLOW_DESC), "No leakage at this junction");
    }
    EXPECT_EQ(errors(), 0) << log.text();
}

// The pixels of an icon drawn on a white 32 x 32 picture.
std::vector<COLORREF> icon_pixels(HICON icon) {
    std::vector<COLORREF> out;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 32, 32);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, 32, 32};
    FillRect(dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    if (icon) DrawIconEx(dc, 0, 0, icon, 32, 32, 0, nullptr, DI_NORMAL);
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++) out.push_back(GetPixel(dc, x, y));
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return out;
}

// "Positive Flow Direction" shows one arrow, pointing the way the path's positive flow runs on
// the drawing (orientation 2 to the right, 5 to the left).
TEST_F(Dlg, AirflowPlotArrowPointsAsTheDrawing) {
    two_days();
    cursor_row = cursor_col = 0;
    open(IDD_FLOW_CHART, FlowChartDlgProc);
    const struct {
        uint8_t orientation;
        int icon;
    } cases[] = {{1, IDI_ARROW_UP}, {3, IDI_ARROW_UP}, {4, IDI_ARROW_DOWN}, {6, IDI_ARROW_DOWN},
                 {2, IDI_ARROW_RIGHT}, {5, IDI_ARROW_LEFT}};
    const uint8_t kept = PthLst[1]->orientation;
    for (const auto& c : cases) {
        SCOPED_TRACE((int)c.orientation);
        PthLst[1]->orientation = c.orientation;
        type(IDC_FLOW_NUMBER, "2");
        type(IDC_FLOW_NUMBER, "1");
        int visible = 0, shown = 0;
        for (int id = IDC_FLOW_PICTURE1; id <= IDC_FLOW_PICTURE4; id++)
            if (GetWindowLongA(GetDlgItem(dialog, id), GWL_STYLE) & WS_VISIBLE) {
                visible++;
                shown = id;
            }
        ASSERT_EQ(visible, 1);
        const HICON icon = (HICON)SendDlgItemMessageA(dialog, shown, STM_GETICON, 0, 0);
        EXPECT_EQ(icon_pixels(icon), icon_pixels(LoadIconA(module(), MAKEINTRESOURCEA(c.icon))));
    }
    PthLst[1]->orientation = kept;
}

TEST_F(Dlg, PrintGraphToAPictureFileAndTheDesktopClipboard) {
    two_days();
    open(IDD_CTM_CHART, CtmChartDlgProc);
    click(IDC_PLOT_DATA);
    ASSERT_TRUE(results_chart);
    // OK without a change: printed with the format shown set and scale to width.
    print_script = [](HWND d) {
        EXPECT_EQ(IsDlgButtonChecked(d, IDC_PG_EMF), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(d, IDC_PG_WIDTH), BST_CHECKED);
        window_shot(d, "VORODID_PLOTS_SHOTS");
        SendMessageA(d, WM_COMMAND, IDOK, 0);
    };
    SetTimer(nullptr, 0, 10, print_drive);
    click(IDC_PLOT_PRINT);
    EXPECT_EQ(printed.calls, 1);
    EXPECT_EQ(printed.format, XRT_FORMAT_EMF);
    EXPECT_EQ(printed.scale, XRT_SCALE_WIDTH);
    EXPECT_GT(std::filesystem::file_size(printed.file), 1000u);
    // A bitmap page, fitted.
    print_script = [](HWND d) {
        SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDC_PG_BMP, BN_CLICKED), 0);
        SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDC_PG_FIT, BN_CLICKED), 0);
        SendMessageA(d, WM_COMMAND, IDOK, 0);
    };
    SetTimer(nullptr, 0, 10, print_drive);
    click(IDC_PLOT_PRINT);
    EXPECT_EQ(printed.calls, 2);
    EXPECT_EQ(printed.format, XRT_FORMAT_BMP);
    EXPECT_EQ(printed.scale, XRT_SCALE_FIT);
    // Copy to Clipboard as a bitmap: nothing printed.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    print_script = [](HWND d) {
        SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDC_PG_BMP, BN_CLICKED), 0);
        CheckDlgButton(d, IDC_PG_CLIPBOARD, BST_CHECKED);
        SendMessageA(d, WM_COMMAND, IDOK, 0);
    };
    SetTimer(nullptr, 0, 10, print_drive);
    click(IDC_PLOT_PRINT);
    EXPECT_EQ(printed.calls, 2);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
    // As a metafile; then Cancel does neither.
    print_script = [](HWND d) {
        CheckDlgButton(d, IDC_PG_CLIPBOARD, BST_CHECKED);
        SendMessageA(d, WM_COMMAND, IDOK, 0);
    };
    SetTimer(nullptr, 0, 10, print_drive);
    click(IDC_PLOT_PRINT);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_ENHMETAFILE));
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    print_script = [](HWND d) { SendMessageA(d, WM_COMMAND, IDCANCEL, 0); };
    SetTimer(nullptr, 0, 10, print_drive);
    click(IDC_PLOT_PRINT);
    EXPECT_EQ(printed.calls, 2);
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_ENHMETAFILE));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
    print_script = nullptr;
    EXPECT_EQ(errors(), 0) << log.text();
}

// The first cell of the current level whose layer value passes the test; false when none.
bool find_cell(const std::function<bool(int32_t, int32_t)>& test) {
    for (int32_t r = 0; r < grid_rows; r++)
        for (int32_t c = 0; c < grid_cols; c++)
            if (test(r, c)) {
                cursor_row = r;
                cursor_col = c;
                return true;
            }
    return false;
}

TEST_F(Dlg, ResultsDisplayForAZoneTheAmbientAJunctionAndAnOccupant) {
    two_days();
    results_day_load(1);
    results_ti = 12;
    results_load_step(12);
    open(IDD_RESULTS_DISPLAY, ResultsDisplayDlgProc);
    results_display_window = dialog;
    ASSERT_TRUE(results_display_font);
    static int32_t z = 0;
    for (z = 1; z <= zone_count && ZnLst[z]->level != level_current; z++) {
    }
    ASSERT_LE(z, zone_count);
    ASSERT_TRUE(find_cell([](int32_t r, int32_t c) { return zone_layer[r][c] == z; }));
    SendMessageA(dialog, WM_INITDIALOG, 0, 32);
    EXPECT_EQ(text(IDC_RD_TYPE), "Zone");
    EXPECT_EQ(text(IDC_RD_NAME), ZnLst[z]->name);
    EXPECT_EQ(text(IDC_RD_NUMBER), std::to_string(z));
    EXPECT_EQ(text(IDC_RD_LEVEL), level_current->name);
    EXPECT_EQ(text(IDC_RD_FLOW_GROUP), "Zone Airflow Results [kg/s]");
    EXPECT_NE(text(IDC_RD_FLOW_BOX).find(" Sum\r\n"), std::string::npos);
    char line[80];
    std::snprintf(line, sizeof line, "%12s %13g [kg/kg]\r\n", "CO2", (double)conc(ZnLst[z]->sim_node, 1, 12));
    EXPECT_EQ(text(IDC_RD_CTM_BOX), line);
    window_shot(dialog, "VORODID_PLOTS_SHOTS");

    ASSERT_TRUE(find_cell([](int32_t r, int32_t c) { return zone_layer[r][c] == -1; }));
    SendMessageA(dialog, WM_INITDIALOG, 0, 32);
    EXPECT_EQ(text(IDC_RD_NAME), "Ambient");
    EXPECT_EQ(text(IDC_RD_NUMBER), "");

    if (find_cell([](int32_t r, int32_t c) { return (icon_attributes[duct_layer[r][c]] & ATTR_JUNCTION) != 0; })) {
        SendMessageA(dialog, WM_INITDIALOG, 0, 1024);
        const int32_t j = object_layer[cursor_row][cursor_col];
        EXPECT_EQ(text(IDC_RD_TYPE), JctLst[j]->type ? "Terminal" : "Junction");
        EXPECT_EQ(text(IDC_RD_NUMBER), std::to_string(j));
        EXPECT_EQ(text(IDC_RD_FLOW_BOX), "N/A");
        EXPECT_NE(text(IDC_RD_CTM_BOX).find("CO2"), std::string::npos);
    } else {
        ADD_FAILURE() << "no junction on the level";
    }

    SendMessageA(dialog, WM_INITDIALOG, 0, 131);
    EXPECT_EQ(text(IDC_RD_CTM_BOX), "Set simulation output parameters to\r\nprovide occupant exposure data.");
    OccupantExposure o{};
    exposure_init(&o);
    exposure_add(&o);
    object_layer[cursor_row][cursor_col] = 1;
    SendMessageA(dialog, WM_INITDIALOG, 0, 131);
    EXPECT_EQ(text(IDC_RD_TYPE), "Occupant");
    EXPECT_EQ(text(IDC_RD_NAME), "n/a");
    EXPECT_EQ(text(IDC_RD_NUMBER), "1");
    EXPECT_EQ(text(IDC_RD_CTM_GROUP), "Exposure Results");
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, IDC_RD_FLOW_BOX)));

    SendMessageA(dialog, WM_CLOSE, 0, 0);
    dialog = nullptr;
    EXPECT_EQ(results_display_window, nullptr);
    EXPECT_EQ(results_display_font, nullptr);
}

// A bedroom's door to the stairwell carries air both ways: the Results Display's line of the
// stairs holds the inflow and the outflow, each the path's flow of that sign.
TEST_F(Dlg, ResultsDisplayShowsBothFlowsOfATwoWayDoor) {
    solve_house([](std::string& text) {
        house_two_days(text);
        house_warm_bedrooms(text);
    });
    open_results();
    static int32_t bedroom = 0;
    for (bedroom = 1; bedroom <= zone_count && std::strcmp(ZnLst[bedroom]->name, "Bedroom1") != 0; bedroom++) {
    }
    ASSERT_LE(bedroom, zone_count);
    level_current = ZnLst[bedroom]->level;
    sketch_level_load(level_current, 0);
    results_day_load(1);
    results_ti = 12;
    results_load_step(12);
    // The door between the bedroom and the stairs, and its two flows at noon.
    const FlowPath* door = nullptr;
    for (int32_t p = 1; p <= path_count; p++) {
        const FlowPath* f = PthLst[p];
        if (f && f->from_zone && f->to_zone &&
            ((f->from_zone->number == bedroom && !std::strcmp(f->to_zone->name, "Stairs")) ||
             (f->to_zone->number == bedroom && !std::strcmp(f->from_zone->name, "Stairs"))))
            door = f;
    }
    ASSERT_TRUE(door);
    const SimPathRecord r = results_path_flows[door->sim_path];
    ASSERT_LT(r.flow0 * r.flow1, -1e-4f) << r.flow0 << " " << r.flow1;
    // Seen from the bedroom: a flow away from it is its outflow.
    const float sign = door->from_zone->number == bedroom ? 1.0f : -1.0f;
    float in = 0, out = 0;
    for (float f : {r.flow0 * sign, r.flow1 * sign}) (f >= 0 ? out : in) += std::fabs(f);
    char line[80];
    std::snprintf(line, sizeof line, "%13g %13g %s\r\n", (double)in, (double)out, "Stairs");

    open(IDD_RESULTS_DISPLAY, ResultsDisplayDlgProc);
    results_display_window = dialog;
    ASSERT_TRUE(find_cell([](int32_t r, int32_t c) { return zone_layer[r][c] == bedroom; }));
    SendMessageA(dialog, WM_INITDIALOG, 0, 32);
    EXPECT_EQ(text(IDC_RD_NAME), "Bedroom1");
    const std::string flows = text(IDC_RD_FLOW_BOX);
    EXPECT_NE(flows.find(line), std::string::npos) << flows << "\nwanted: " << line;
    EXPECT_GT(in, 0.01f);
    EXPECT_GT(out, 0.01f);
    SendMessageA(dialog, WM_CLOSE, 0, 0);
    dialog = nullptr;
    EXPECT_EQ(errors(), 0) << log.text();
}

// The contaminant plot run as the editor runs it, with the system's boxes (Plot Data is its OK,
// Done its Cancel): a refused From or To date gives one box at Enter, Tab and Plot Data, keeps
// the dialog with the field's text selected and plots nothing; the next Plot Data plots with the
// date shown or the one typed.
TEST_F(Dlg, FocusARefusedDateGivesOneBoxAndNoPlot) {
    UnhookWindowsHookEx(quiet.hook);  // the dialog takes the focus as the program's does
    quiet.hook = nullptr;
    two_days();
    auto open = [] {
        DialogBoxParamA(module(), MAKEINTRESOURCEA(IDD_CTM_CHART), nullptr, CtmChartDlgProc, 0);
    };
    // The last day of the plot shown.
    auto made = []() -> std::string {
        if (!ctm_graph_window || !results_chart) return "";
        const std::string dates = chart_text_list(results_chart, XRTN_HEADER).at(1);
        return dates.substr(dates.rfind(' ') + 1);
    };
    field_keys::FieldCase word{
        "From, a word", open, nullptr, IDC_PLOT_FROM, "abc", "Not a valid date: \"abc\"", IDC_PLOT_DATA};
    word.made = made;
    field_keys::FieldCase late{
        "To, Jan09", open, nullptr, IDC_PLOT_TO, "Jan09", "Date not in range: Jan01 to Jan02", IDC_PLOT_DATA};
    late.made = made;
    field_keys::expect_one_box_each({word, late});
    late.good = "Jan02";
    field_keys::expect_refusal_answered({late});
}

// The item under the cursor is the one a plot dialog starts with.
TEST_F(Dlg, PlotDialogsStartWithTheItemUnderTheCursor) {
    two_days();
    ASSERT_TRUE(find_cell([](int32_t r, int32_t c) {
        return (icon_attributes[icon_layer[r][c]] & ATTR_PATH) && icon_layer[r][c] != 130 && object_layer[r][c] > 1;
    }));
    const int32_t path = object_layer[cursor_row][cursor_col];
    open(IDD_FLOW_CHART, FlowChartDlgProc);
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_FLOW_PATHS), BST_CHECKED);
    EXPECT_EQ(text(IDC_FLOW_NUMBER), std::to_string(path));
    EXPECT_EQ(list(IDC_FLOW_LIST), std::vector<std::string>{flow_path_text(PthLst[path], 0)});
    DestroyWindow(dialog);
    if (find_cell([](int32_t r, int32_t c) { return (icon_attributes[duct_layer[r][c]] & ATTR_DUCT_SEGMENT) != 0; })) {
        open(IDD_FLOW_CHART, FlowChartDlgProc);
        EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_FLOW_DUCTS), BST_CHECKED);
        EXPECT_EQ(text(IDC_FLOW_NUMBER), std::to_string(object_layer[cursor_row][cursor_col]));
        DestroyWindow(dialog);
    }
    // A zone cell: its zone; an occupant icon: that occupant.
    static int32_t z = 0;
    for (z = zone_count; z >= 1 && ZnLst[z]->level != level_current; z--) {
    }
    ASSERT_GE(z, 1);
    ASSERT_TRUE(find_cell([](int32_t r, int32_t c) { return zone_layer[r][c] == z; }));
    open(IDD_CTM_CHART, CtmChartDlgProc);
    EXPECT_EQ(text(IDC_CTM_ZONE_NUMBER), std::to_string(z));
    EXPECT_EQ(text(IDC_CTM_ZONE), ZnLst[z]->name);
    DestroyWindow(dialog);
    for (int k = 0; k < 2; k++) {
        OccupantExposure o{};
        exposure_init(&o);
        exposure_add(&o);
    }
    icon_layer[cursor_row][cursor_col] = 131;
    object_layer[cursor_row][cursor_col] = 2;
    open(IDD_EXPOS_CHART, ExposChartDlgProc);
    EXPECT_EQ(text(IDC_EXP_NUMBER), "2");
    EXPECT_EQ(list(IDC_EXP_LIST), std::vector<std::string>{"   2"});
}

// View > Results Display Window opens the window and, pressed again, closes it.
TEST_F(Dlg, ResultsDisplayCommandTogglesTheWindow) {
    two_days();
    view_mode = VIEW_RESULTS;
    results_available = 1;
    command_results_display(nullptr, IDM_RESULTS_DISPLAY, nullptr, 0);
    ASSERT_TRUE(results_display_window);
    char caption[64] = "";
    GetWindowTextA(results_display_window, caption, sizeof caption);
    EXPECT_STREQ(caption, "VORODID Results Display");
    command_results_display(nullptr, IDM_RESULTS_DISPLAY, nullptr, 0);
    EXPECT_EQ(results_display_window, nullptr);
    results_available = 0;
    command_results_display(nullptr, IDM_RESULTS_DISPLAY, nullptr, 0);
    EXPECT_EQ(results_display_window, nullptr);
    view_mode = VIEW_NORMAL;
}

TEST_F(Dlg, ContaminantCommandWithoutZones) {
    message_box_reset();
    command_plot_contaminants(nullptr, IDM_PLOT_CONTAMINANTS, nullptr, 0);
    ASSERT_EQ(message_box_history().size(), 1u);
    EXPECT_EQ(message_box_history()[0].text, "There are no zones to plot.");
}

TEST_F(Dlg, PlotDataStaysOffWithoutRecordsToPlot) {
    two_days();
    sim_pfsave = sim_zfsave = sim_zcsave = 0;  // results that hold no records
    open(IDD_CTM_CHART, CtmChartDlgProc);
    EXPECT_EQ(text(IDC_PLOT_FROM), " N/A");
    EXPECT_FALSE(enabled(IDC_PLOT_FROM));
    EXPECT_FALSE(enabled(IDC_PLOT_DATA));
    click(IDC_PLOT_DATA);
    EXPECT_EQ(ctm_graph_window, nullptr);
}

}  // namespace
