// The fan and cubic-spline model dialogs driven in-process through their entry points: defaults,
// units, messages, OK and Cancel, and the charts they draw.
#include "TestSupport.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "../elements/ElementWorld.h"
#include "Chart.h"
#include "chart/ChartWnd.h"
#include "core/MsgBox.h"
#include "elements/ui/AeCsfDlg.h"
#include "elements/ui/AeCurveDlg.h"
#include "elements/ui/AeFanDlg.h"
#include "elements/AfeModels.h"
#include "model/ModelFlags.h"

namespace {

// Scripts run, one per modal dialog, on the innermost open dialog once its message loop runs.
std::vector<std::function<void(HWND)>> scripts;

HWND innermost_dialog() {
    HWND found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND w, LPARAM p) -> BOOL {
            char cls[16] = "";
            GetClassNameA(w, cls, sizeof cls);
            if (!std::strcmp(cls, "#32770") && IsWindowEnabled(w)) *(HWND*)p = w;
            return TRUE;
        },
        (LPARAM)&found);
    return found;
}

void CALLBACK drive(HWND, UINT, UINT_PTR id, DWORD) {
    HWND dialog = innermost_dialog();
    if (!dialog && !scripts.empty()) return;  // not shown yet: the timer comes again
    KillTimer(nullptr, id);
    if (scripts.empty()) return;
    auto script = scripts.front();
    scripts.erase(scripts.begin());
    script(dialog);
}

// Queues a script for the next dialog that opens.
void when_open(std::function<void(HWND)> script) {
    scripts.push_back(std::move(script));
    SetTimer(nullptr, 0, 1, drive);
}

// Text of a control without the blanks a "%6g" puts before a short value.
std::string text_of(HWND dialog, int id) {
    char text[256] = "";
    GetDlgItemTextA(dialog, id, text, sizeof text);
    const char* p = text;
    while (*p == ' ') p++;
    return p;
}

// Types into an edit and leaves it.
void type(HWND dialog, int id, const char* text) {
    SetDlgItemTextA(dialog, id, text);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), (LPARAM)GetDlgItem(dialog, id));
}

void click(HWND dialog, int id) {
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(dialog, id));
}

void choose(HWND dialog, int id, int index, bool combo) {
    SendDlgItemMessageA(dialog, id, combo ? CB_SETCURSEL : LB_SETCURSEL, index, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, combo ? CBN_SELCHANGE : LBN_SELCHANGE),
                 (LPARAM)GetDlgItem(dialog, id));
}

int list_count(HWND dialog, int id) { return (int)SendDlgItemMessageA(dialog, id, LB_GETCOUNT, 0, 0); }
std::string list_line(HWND dialog, int id, int i) {
    char line[256] = "";
    SendDlgItemMessageA(dialog, id, LB_GETTEXT, i, (LPARAM)line);
    return line;
}
bool enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }

bool shown(const std::string& text) {
    for (auto& b : message_box_history())
        if (b.text.find(text) != std::string::npos) return true;
    return false;
}

// With VORODID_SHOTS set, the dialog is saved as a bitmap in that folder, for people to look at.
void screenshot(HWND dialog, const char* name) {
    const char* folder = std::getenv("VORODID_SHOTS");
    if (!folder) return;
    ShowWindow(dialog, SW_SHOW);
    for (int i = 0; i < 50; i++) {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
        Sleep(10);
    }
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    if (std::getenv("VORODID_SHOTS_WAIT")) Sleep(3000);  // time for a screen grab from outside
    RECT r;
    GetWindowRect(dialog, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    HDC screen = GetDC(nullptr), mem = CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, bitmap);
    BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    GdiFlush();
    std::string path = std::string(folder) + "\\" + name + ".bmp";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f) {
        const uint32_t image = (((uint32_t)w * 3 + 3) & ~3u) * (uint32_t)h;
        BITMAPFILEHEADER fh{0x4D42, (DWORD)(sizeof fh + sizeof bi.bmiHeader + image), 0, 0,
                            (DWORD)(sizeof fh + sizeof bi.bmiHeader)};
        std::fwrite(&fh, sizeof fh, 1, f);
        std::fwrite(&bi.bmiHeader, sizeof bi.bmiHeader, 1, f);
        std::fwrite(bits, 1, image, f);
        std::fclose(f);
    }
    SelectObject(mem, old);
    DeleteObject(bitmap);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
}

struct CurveDlgTest : ::testing::Test {
    ReporterReset reporter;
    FatalGuard fatal;
    void SetUp() override {
        element_world_reset();
        fan_dialogs_install();
        csf_dialogs_install();
        scripts.clear();
        project_modified = 0;
        error_mode = 2;  // reports as message boxes, as in the program
    }
    void TearDown() override {
        EXPECT_TRUE(scripts.empty()) << "a dialog script did not run";
        scripts.clear();
        element_world_reset();
    }
    // An element named `name` in the project list.
    FlowElement* listed(const char* name, int type) { return element_listed(name, type); }
};

FlowElement blank_element() {
    FlowElement e{};
    e.icon = FE_ICON_DEFAULT;
    return e;
}

TEST_F(CurveDlgTest, ConstantFlowFansStartWithTheirDefaultsInTheirUnits) {
    struct Case {
        int type;
        int16_t units;
        const char* caption;
        const char* flow;  // shown at the start
        const char* unit;
    } cases[] = {
        {FE_FAN_CMF, 0, "Constant Mass Flow Fan Model", "1", "kg/s"},
        {FE_FAN_CVF, 0, "Constant Volume Flow Fan Model", "1", "m\xb3/s"},
        {FE_FAN_CMF, 1, "Constant Mass Flow Fan Model", "1759.", "scfm"},
        {FE_FAN_CVF, 1, "Constant Volume Flow Fan Model", "2118.8", "cfm"},
    };
    for (const Case& c : cases) {
        default_units = c.units;
        FlowElement e = blank_element();
        when_open([&](HWND d) {
            char caption[96] = "";
            GetWindowTextA(d, caption, sizeof caption);
            EXPECT_STREQ(caption, c.caption);
            EXPECT_EQ(text_of(d, IDC_FAN_FLOW).rfind(c.flow, 0), 0u) << text_of(d, IDC_FAN_FLOW);
            EXPECT_EQ(text_of(d, IDC_FAN_FLOW_UNITS), c.unit);
            type(d, IDC_FAN_NAME, "fan1");
            type(d, IDC_FAN_DESC, "supply fan");
            screenshot(d, ("flow-fan-" + std::to_string(c.type) + "-" + std::to_string(c.units)).c_str());
            click(d, IDOK);
        });
        int ok = afe_new_handlers[c.type](&e, &afe_list, nullptr);
        EXPECT_EQ(ok, 1);
        EXPECT_EQ(e.type, c.type);
        EXPECT_STREQ(e.name, "fan1");
        EXPECT_STREQ(e.description, "supply fan");
        ASSERT_NE(e.data, nullptr);
        auto* d = static_cast<ForcedFlowData*>(e.data);
        EXPECT_FLOAT_EQ(d->flow, 1.0f);
        EXPECT_EQ(d->unit, c.units);
        EXPECT_EQ(project_modified, 1);
    }
}

TEST_F(CurveDlgTest, FlowUnitsLimitsNamesAndCancel) {
    listed("taken", FE_FAN_CMF);
    FlowElement e = blank_element();
    when_open([&](HWND d) {
        choose(d, IDC_FAN_FLOW_UNITS, 1, true);  // scfm
        EXPECT_EQ(text_of(d, IDC_FAN_FLOW).rfind("1759.", 0), 0u) << text_of(d, IDC_FAN_FLOW);
        type(d, IDC_FAN_FLOW, "0");  // below the least flow
        EXPECT_EQ(text_of(d, IDC_FAN_FLOW).rfind("1759.", 0), 0u);
        EXPECT_EQ(message_box_history().size(), 1u);
        type(d, IDC_FAN_FLOW, "100");
        type(d, IDC_FAN_NAME, "taken");
        click(d, IDOK);  // the name is used: the dialog stays with the old name
        EXPECT_TRUE(IsWindow(d));
        EXPECT_TRUE(shown("May not use existing name"));
        EXPECT_EQ(text_of(d, IDC_FAN_NAME), "");
        click(d, IDCANCEL);
    });
    EXPECT_EQ(fan_cmf_new(&e, &afe_list, nullptr), 0);
    EXPECT_EQ(e.data, nullptr);

    // Edit: the unit and value stay as entered.
    FlowElement* fan = listed("cmf", FE_FAN_CMF);
    when_open([&](HWND d) {
        choose(d, IDC_FAN_FLOW_UNITS, 1, true);
        // Typed, then Enter without leaving the field: OK reads it first.
        SetFocus(GetDlgItem(d, IDC_FAN_FLOW));
        SetDlgItemTextA(d, IDC_FAN_FLOW, "100");
        click(d, IDOK);
    });
    EXPECT_EQ(afe_edit(nullptr, fan), 0);
    auto* data = static_cast<ForcedFlowData*>(fan->data);
    EXPECT_EQ(data->unit, 1);
    EXPECT_NEAR(data->flow, 100 / 1759.0 * 1.0, 1e-3);
}

// The points of 100 - 10 F - F^3 entered one by one.
void enter_points(HWND d, std::initializer_list<double> flows) {
    for (double f : flows) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", f);
        type(d, IDC_FANP_FLOW, text);
        std::snprintf(text, sizeof text, "%g", 100 - 10 * f - f * f * f);
        type(d, IDC_FANP_PRESSURE, text);
        click(d, IDC_FANP_INSERT);
    }
}

TEST_F(CurveDlgTest, FanPerformancePointsChartAndFit) {
    alignas(8) FanData fan{};
    flow_element_defaults(FE_FAN_FAN, &fan, nullptr);
    when_open([&](HWND d) {
        EXPECT_TRUE(enabled(d, IDC_FANP_INSERT));
        EXPECT_FALSE(enabled(d, IDC_FANP_REPLACE));
        enter_points(d, {3, 0.5, 2});
        // The pressure rise is copied into the revised one.
        EXPECT_EQ(text_of(d, IDC_FANP_REVISED), "72");
        XrtChart chart = chart_of_window(GetDlgItem(d, IDC_FANP_CHART));
        ASSERT_NE(chart, nullptr);
        EXPECT_EQ(chart_data(chart, 0), nullptr);  // three points: nothing drawn
        enter_points(d, {1});
        ASSERT_EQ(list_count(d, IDC_FANP_LIST), 4);
        EXPECT_EQ(list_line(d, IDC_FANP_LIST, 0), "     0.500               94.875               94.875");
        EXPECT_EQ(list_line(d, IDC_FANP_LIST, 3), "     3.000               43.000               43.000");
        EXPECT_FALSE(enabled(d, IDC_FANP_DELETE));
        XrtData* data = chart_data(chart, 0);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(chart_data_series(data), 2);
        EXPECT_EQ(chart_data_points(data), 501);
        EXPECT_EQ(chart_text(chart, XRTN_AXIS_X_TITLE), "Flow Rate [kg/s]");
        EXPECT_EQ(chart_text(chart, XRTN_AXIS_Y_TITLE), "Pressure Rise [Pa]");
        EXPECT_EQ(chart_style(chart, 0, 0).lpat, XRT_LPAT_NONE);
        EXPECT_NE(chart_style(chart, 0, 0).point, XRT_POINT_NONE);
        EXPECT_EQ(chart_style(chart, 0, 1).lpat, XRT_LPAT_SOLID);
        EXPECT_EQ(chart_style(chart, 0, 1).point, XRT_POINT_NONE);
        // x from -3/8 to 3 + 3/8 in steps of 3.75 / 500; the curve at x = 0 is the shut-off pressure.
        EXPECT_NEAR(chart_data_x(data, 0, 0), -0.375, 1e-9);
        EXPECT_NEAR(chart_data_x(data, 0, 500), 3.375, 1e-9);
        EXPECT_NEAR(chart_data_x(data, 0, 50), 0.0, 1e-9);
        EXPECT_NEAR(chart_data_y(data, 1, 50), 100.0, 1e-3);
        int markers = 0;
        for (int i = 0; i < 501; i++) markers += chart_data_y(data, 0, i) < XRT_HOLE;
        EXPECT_EQ(markers, 4);
        enter_points(d, {2.5});
        EXPECT_TRUE(enabled(d, IDC_FANP_DELETE));
        // A revised value changes the fit only; the markers stay at the measured pressure rises.
        choose(d, IDC_FANP_LIST, 4, false);
        EXPECT_EQ(text_of(d, IDC_FANP_FLOW), "3");
        type(d, IDC_FANP_REVISED, "43");
        click(d, IDC_FANP_REPLACE);
        screenshot(d, "fan-performance");
        click(d, IDOK);
    });
    EXPECT_EQ(fan_performance_edit(&fan, nullptr), 1);
    EXPECT_EQ(fan.count, 5);
    EXPECT_NEAR(fan.a[0], 100, 1e-3);
    EXPECT_NEAR(fan.a[3], -1, 1e-4);
    EXPECT_NEAR(fan.max_flow, 3.930, 1e-3);
    EXPECT_NEAR(fan.shutoff, 100, 1e-3);
    EXPECT_EQ(project_modified, 1);
}

TEST_F(CurveDlgTest, FanPerformanceCancelUnitsAndContraflecture) {
    alignas(8) FanData fan{};
    flow_element_defaults(FE_FAN_FAN, &fan, nullptr);
    when_open([&](HWND d) {
        enter_points(d, {0.5, 1, 2, 3});
        click(d, IDCANCEL);
    });
    EXPECT_EQ(fan_performance_edit(&fan, nullptr), 0);
    EXPECT_EQ(fan.count, 0);  // Cancel keeps the data as they were

    when_open([&](HWND d) {
        enter_points(d, {0.5, 1, 2, 3});
        choose(d, IDC_FANP_PRESSURE_UNITS, 1, true);
        XrtChart chart = chart_of_window(GetDlgItem(d, IDC_FANP_CHART));
        EXPECT_EQ(chart_text(chart, XRTN_AXIS_Y_TITLE).rfind("Pressure Rise [", 0), 0u);
        EXPECT_NE(chart_text(chart, XRTN_AXIS_Y_TITLE), "Pressure Rise [Pa]");
        click(d, IDOK);
    });
    EXPECT_EQ(fan_performance_edit(&fan, nullptr), 1);
    for (int i = 0; i < fan.count; i++) EXPECT_EQ(fan.unit_pressure[i], 1);
    EXPECT_NEAR(fan.max_flow, 3.930, 1e-3);  // values stay SI

    alignas(8) FanData humped{};
    flow_element_defaults(FE_FAN_FAN, &humped, nullptr);
    when_open([&](HWND d) {
        for (double f : {0.0, 1.0, 2.0, 3.0, 4.0, 5.0}) {
            char text[32];
            std::snprintf(text, sizeof text, "%g", f);
            type(d, IDC_FANP_FLOW, text);
            std::snprintf(text, sizeof text, "%g", 100 + 30 * f - 20 * f * f + 2 * f * f * f);
            type(d, IDC_FANP_PRESSURE, text);
            click(d, IDC_FANP_INSERT);
        }
        message_box_history().clear();
        click(d, IDOK);
        EXPECT_TRUE(IsWindow(d));
        EXPECT_TRUE(shown(
            "The fitted curve includes points of contraflecture. Either modify the fan curve or CANCEL."));
        click(d, IDCANCEL);
    });
    EXPECT_EQ(fan_performance_edit(&humped, nullptr), 0);
}

TEST_F(CurveDlgTest, FanModelRunsThePerformanceDialogAndDerivesTheFanOffOrifice) {
    FlowElement e = blank_element();
    when_open([&](HWND d) {
        EXPECT_EQ(text_of(d, IDC_FAN_CUTOFF), "0.1");
        EXPECT_EQ(text_of(d, IDC_FAN_AREA), "0.01");
        type(d, IDC_FAN_NAME, "fan");
        type(d, IDC_FAN_CUTOFF, "2");  // beyond 0.95
        EXPECT_EQ(text_of(d, IDC_FAN_CUTOFF), "0.1");
        click(d, IDOK);  // no points: stays open and says what to enter
        EXPECT_TRUE(IsWindow(d));
        EXPECT_EQ(message_box_history().size(), 2u);
        EXPECT_TRUE(shown("Minimum of 4 points required: enter the fan's curve with Edit Fan Performance Data."));
        when_open([](HWND p) {
            enter_points(p, {0.5, 1, 2, 3});
            click(p, IDOK);
        });
        click(d, IDC_FAN_PERFORMANCE);
        screenshot(d, "fan-curve");
        click(d, IDOK);
    });
    ASSERT_EQ(fan_fan_new(&e, &afe_list, nullptr), 1);
    EXPECT_EQ(e.type, FE_FAN_FAN);
    auto* fan = static_cast<FanData*>(e.data);
    EXPECT_EQ(fan->count, 4);
    EXPECT_NEAR(fan->head.coef, 0.008485281, 1e-8);
    EXPECT_FLOAT_EQ(fan->density, 1.2041f);
    EXPECT_GT(fan->head.laminar, 0.0f);
    EXPECT_NEAR(fan->max_flow, 3.930, 1e-3);
}

// Spline points typed and added one by one.
void add_points(HWND d, std::initializer_list<std::pair<double, double>> points) {
    for (auto& p : points) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", p.first);
        type(d, IDC_CSF_X, text);
        std::snprintf(text, sizeof text, "%g", p.second);
        type(d, IDC_CSF_Y, text);
        click(d, IDC_CSF_ADD);
    }
}

TEST_F(CurveDlgTest, SplineDialogPointsChartAndOk) {
    FlowElement e = blank_element();
    when_open([&](HWND d) {
        char caption[96] = "";
        GetWindowTextA(d, caption, sizeof caption);
        EXPECT_STREQ(caption, "Cubic Spline Data - F vs P");
        EXPECT_EQ(text_of(d, IDC_CSF_X_LABEL), "Pressure:");
        EXPECT_EQ(text_of(d, IDC_CSF_Y_LABEL), "Mass Flow Rate:");
        EXPECT_EQ(IsDlgButtonChecked(d, IDC_CSF_SMALL), BST_CHECKED);
        type(d, IDC_CSF_NAME, "spl");
        add_points(d, {{4, 0.4}, {1, 0.1}, {2, 0.22}});
        click(d, IDOK);
        EXPECT_TRUE(shown("Minimum of 4 points required."));
        add_points(d, {{3, 0.3}, {2, 0.2}});  // the x of a point: its y is replaced
        ASSERT_EQ(list_count(d, IDC_CSF_LIST), 4);
        EXPECT_EQ(list_line(d, IDC_CSF_LIST, 1), " 2.000e+00                          0.200");
        EXPECT_FALSE(enabled(d, IDC_CSF_DELETE));
        XrtChart chart = chart_of_window(GetDlgItem(d, IDC_CSF_CHART));
        XrtData* data = chart_data(chart, 0);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(chart_data_series(data), 2);
        EXPECT_EQ(chart_data_points(data), 1001);
        EXPECT_NEAR(chart_data_x(data, 0, 1000), 4.0, 1e-9);
        EXPECT_EQ(chart_text(chart, XRTN_AXIS_X_TITLE), "Pressure Drop [Pa]");
        EXPECT_EQ(chart_text(chart, XRTN_AXIS_Y_TITLE), "Mass Flow Rate [kg/s]");
        screenshot(d, "spline");
        click(d, IDC_CSF_LARGE);
        click(d, IDOK);
    });
    ASSERT_EQ(csf_new(&e, &afe_list, nullptr, FE_CSF_FSP), 1);
    EXPECT_EQ(e.type, FE_CSF_FSP);
    EXPECT_EQ(e.icon, 25);
    auto* s = static_cast<SplineData*>(e.data);
    ASSERT_EQ(s->count, 4);
    for (int i = 0; i < 4; i++) EXPECT_FLOAT_EQ(s->x[i], (float)(i + 1));
    EXPECT_FLOAT_EQ(s->y[1], 0.2f);
}

TEST_F(CurveDlgTest, SplineFallingSegmentsAreMarkedAndRefused) {
    FlowElement e = blank_element();
    when_open([&](HWND d) {
        type(d, IDC_CSF_NAME, "bad");
        add_points(d, {{0, 0}, {1, 1}, {2, 0.5}, {3, 2}});
        XrtChart chart = chart_of_window(GetDlgItem(d, IDC_CSF_CHART));
        XrtData* data = chart_data(chart, 0);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(chart_data_series(data), 4);
        EXPECT_EQ(chart_style(chart, 0, 3).width, 3);
        screenshot(d, "spline-marked");
        message_box_history().clear();
        click(d, IDOK);
        EXPECT_TRUE(IsWindow(d));
        EXPECT_TRUE(shown("Unacceptable curve fit.\n  seg   1: "));
        // A new x unit shows the points in it; the stored points stay.
        choose(d, IDC_CSF_X_UNITS, 1, true);
        EXPECT_NE(chart_text(chart_of_window(GetDlgItem(d, IDC_CSF_CHART)), XRTN_AXIS_X_TITLE),
                  "Pressure Drop [Pa]");
        click(d, IDCANCEL);
    });
    EXPECT_EQ(csf_new(&e, &afe_list, nullptr, FE_CSF_FSP), 0);
    EXPECT_EQ(e.data, nullptr);
}

TEST_F(CurveDlgTest, SplineEditThroughTheElementDispatchKeepsPointsOnCancel) {
    FlowElement e = blank_element();
    std::snprintf(e.name, sizeof e.name, "q");
    when_open([](HWND d) {
        char caption[96] = "";
        GetWindowTextA(d, caption, sizeof caption);
        EXPECT_STREQ(caption, "Cubic Spline Data - Q vs P");
        add_points(d, {{1, 1}, {2, 2}, {3, 3}, {4, 4}});
        click(d, IDOK);
    });
    ASSERT_EQ(afe_new_handlers[FE_CSF_QSP](&e, &afe_list, nullptr), 1);
    FlowElement* listed = elmt_insert(&afe_list, &afe_free_list, &e, sizeof e, element_pool_select());
    when_open([](HWND d) {
        EXPECT_EQ(list_count(d, IDC_CSF_LIST), 4);
        choose(d, IDC_CSF_LIST, 2, false);
        EXPECT_EQ(text_of(d, IDC_CSF_X), "3");
        click(d, IDC_CSF_DELETE);  // four points: Delete is off and does nothing
        EXPECT_EQ(list_count(d, IDC_CSF_LIST), 4);
        add_points(d, {{5, 6}});
        click(d, IDCANCEL);
    });
    EXPECT_EQ(afe_edit(nullptr, listed), 0);
    EXPECT_EQ(static_cast<SplineData*>(listed->data)->count, 4);
}

TEST_F(CurveDlgTest, FullPointListsTurnAddAndInsertOff) {
    // 256 spline points: Add is off until one is deleted.
    FlowElement* e = listed("full", FE_CSF_PSF);
    static float xs[SPLINE_POINTS_MAX], ys[SPLINE_POINTS_MAX];
    for (int i = 0; i < SPLINE_POINTS_MAX; i++) xs[i] = (float)i, ys[i] = (float)(2 * i);
    SplineData full{SPLINE_POINTS_MAX, xs, ys, 0, 0};
    e->data = &full;
    when_open([](HWND d) {
        EXPECT_EQ(list_count(d, IDC_CSF_LIST), SPLINE_POINTS_MAX);
        EXPECT_FALSE(enabled(d, IDC_CSF_ADD));
        choose(d, IDC_CSF_LIST, 10, false);
        click(d, IDC_CSF_DELETE);
        EXPECT_EQ(list_count(d, IDC_CSF_LIST), SPLINE_POINTS_MAX - 1);
        EXPECT_TRUE(enabled(d, IDC_CSF_ADD));
        // The stored points stay SI when another unit shows them.
        choose(d, IDC_CSF_X_UNITS, 1, true);
        EXPECT_NE(list_line(d, IDC_CSF_LIST, 1).find("e+"), std::string::npos);
        click(d, IDOK);
    });
    ASSERT_EQ(csf_edit(e, &afe_list, nullptr, FE_CSF_PSF), 1);
    auto* s = static_cast<SplineData*>(e->data);
    ASSERT_NE(s, &full);
    EXPECT_EQ(s->count, SPLINE_POINTS_MAX - 1);
    EXPECT_FLOAT_EQ(s->x[1], 1.0f);
    EXPECT_FLOAT_EQ(s->x[10], 11.0f);
    EXPECT_EQ(s->unit_x, 1);
    EXPECT_EQ(full.count, SPLINE_POINTS_MAX);  // the former block is left as it was

    // Ten fan points: Insert is off.
    alignas(8) FanData fan{};
    flow_element_defaults(FE_FAN_FAN, &fan, nullptr);
    for (int i = 0; i < FAN_POINTS; i++) {
        double f = 0.3 * (i + 1);
        fan.flow[i] = (float)f;
        fan.pressure[i] = fan.revised[i] = (float)(100 - 10 * f - f * f * f);
    }
    fan.count = FAN_POINTS;
    when_open([](HWND d) {
        EXPECT_FALSE(enabled(d, IDC_FANP_INSERT));
        EXPECT_TRUE(enabled(d, IDC_FANP_DELETE));
        EXPECT_EQ(list_count(d, IDC_FANP_LIST), FAN_POINTS);
        click(d, IDOK);
    });
    EXPECT_EQ(fan_performance_edit(&fan, nullptr), 1);
    EXPECT_NEAR(fan.shutoff, 100, 1e-2);
}

}  // namespace
