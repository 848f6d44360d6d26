// The chart drawn with GDI into memory bitmaps, metafiles and files, its windows and the clipboard.
#include "TestSupport.h"

#include <windows.h>

#include "chart/ChartWnd.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr COLORREF RED = RGB(255, 0, 0), BLUE = RGB(0, 0, 255), BLACK = RGB(0, 0, 0),
                   WHITE = RGB(255, 255, 255);

// A 24-bit memory bitmap to draw into and read back.
struct Canvas {
    int w, h;
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
    unsigned char* bits = nullptr;
    Canvas(int width, int height) : w(width), h(height) {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = w;
        bi.bmiHeader.biHeight = -h;  // top-down
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 24;
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        bitmap = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
        ReleaseDC(nullptr, screen);
        old = SelectObject(dc, bitmap);
    }
    ~Canvas() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    RECT rect() const { return RECT{0, 0, w, h}; }
    COLORREF at(int x, int y) const {
        GdiFlush();
        const unsigned char* p = bits + (size_t)y * (((size_t)w * 3 + 3) & ~(size_t)3) + (size_t)x * 3;
        return RGB(p[2], p[1], p[0]);
    }
    // Whether a pixel of the colour lies within r pixels of (x, y).
    bool has_near(int x, int y, COLORREF color, int r = 1) const {
        for (int dy = -r; dy <= r; dy++)
            for (int dx = -r; dx <= r; dx++) {
                int px = x + dx, py = y + dy;
                if (px >= 0 && py >= 0 && px < w && py < h && at(px, py) == color) return true;
            }
        return false;
    }
    int count(COLORREF color, const RECT& r) const {
        int n = 0;
        for (int y = r.top; y < r.bottom; y++)
            for (int x = r.left; x < r.right; x++) n += at(x, y) == color;
        return n;
    }
};

// A chart of the line y = x on 0..10 (red, with a hole at x = 5) and blue markers.
struct DrawnChart : ::testing::Test {
    ReporterReset reporter;
    XrtChart chart = XrtCreate();
    XrtData* data = nullptr;
    double x[11], line[11], marks[11];
    const char* header[2] = {"Header line", nullptr};
    void SetUp() override {
        for (int i = 0; i <= 10; i++) x[i] = i, line[i] = i, marks[i] = XRT_HOLE;
        line[5] = XRT_HOLE;
        marks[2] = 8;
        data = XrtDataCreate(XRT_DATA_SHARED_X, 2, 11);
        XrtDataSetXData(data, 0, x, 11, 0);
        XrtDataSetYData(data, 0, line, 11, 0);
        XrtDataSetYData(data, 1, marks, 11, 0);
        XrtDataStyle s = *XrtGetNthDataStyle(chart, 0);
        s.lpat = XRT_LPAT_SOLID, s.point = XRT_POINT_NONE, s.color = (int32_t)RED, s.width = 1;
        XrtSetNthDataStyle(chart, 0, &s);
        s.lpat = XRT_LPAT_NONE, s.point = 10, s.pcolor = (int32_t)BLUE, s.psize = 9;
        XrtSetNthDataStyle(chart, 1, &s);
        XrtSetValues(chart, XRTN_DATA, data, XRTN_AXIS_X_MIN, 0.0, XRTN_AXIS_X_MAX, 10.0, XRTN_AXIS_Y_MIN,
                     0.0, XRTN_AXIS_Y_MAX, 10.0, XRTN_AXIS_X_TITLE, "Flow Rate [kg/s]", XRTN_AXIS_Y_TITLE,
                     "Pressure Rise [Pa]", XRTN_HEADER, header, 0);
    }
    void TearDown() override {
        XrtDataDestroy(data);
        XrtDestroy(chart);
    }
    POINT map(const RECT& p, double vx, double vy) const {
        return POINT{p.left + (LONG)((p.right - p.left) * vx / 10.0 + 0.5),
                     p.bottom - (LONG)((p.bottom - p.top) * vy / 10.0 + 0.5)};
    }
};

TEST_F(DrawnChart, AxesSeriesHolesAndMarkersInAMemoryBitmap) {
    Canvas c(480, 320);
    chart_draw(chart, c.dc, c.rect());
    RECT p = chart_plot_area(chart, c.dc, c.rect());
    ASSERT_GT(p.right - p.left, 200);
    ASSERT_GT(p.bottom - p.top, 150);
    // The frame of the axes.
    EXPECT_EQ(c.at(p.left, (p.top + p.bottom) / 2), BLACK);
    EXPECT_EQ(c.at((p.left + p.right) / 2, p.bottom), BLACK);
    // The line where the data are, none across the hole.
    for (double v : {1.0, 2.5, 3.5, 7.0, 9.0}) {
        POINT q = map(p, v, v);
        EXPECT_TRUE(c.has_near(q.x, q.y, RED)) << v;
    }
    POINT hole = map(p, 5.0, 5.0);
    EXPECT_FALSE(c.has_near(hole.x, hole.y, RED, 2));
    // A filled marker at (2, 8) and nowhere else blue.
    POINT m = map(p, 2.0, 8.0);
    EXPECT_EQ(c.at(m.x, m.y), BLUE);
    EXPECT_GT(c.count(BLUE, RECT{m.x - 6, m.y - 6, m.x + 7, m.y + 7}), 30);
    EXPECT_EQ(c.count(BLUE, c.rect()), c.count(BLUE, RECT{m.x - 6, m.y - 6, m.x + 7, m.y + 7}));
    // Texts: the header above the plot, labels and titles beside and below it.
    EXPECT_GT(c.count(BLACK, RECT{0, 0, c.w, p.top - 2}), 20);
    EXPECT_GT(c.count(BLACK, RECT{0, p.top, p.left - 2, p.bottom}), 40);
    EXPECT_GT(c.count(BLACK, RECT{p.left, p.bottom + 2, p.right, c.h}), 40);
    EXPECT_EQ(c.at(2, c.h - 2), WHITE);
}

TEST_F(DrawnChart, SecondAxisLegendAndGrid) {
    Canvas c(480, 320);
    RECT alone = chart_plot_area(chart, c.dc, c.rect());
    XrtData* second = XrtDataCreate(XRT_DATA_SHARED_X, 1, 11);
    double dp[11];
    for (int i = 0; i <= 10; i++) dp[i] = 1000.0 * i;
    XrtDataSetXData(second, 0, x, 11, 0);
    XrtDataSetYData(second, 0, dp, 11, 0);
    const char* labels[] = {"line", "marks", nullptr};
    const char* labels2[] = {"dP", nullptr};
    XrtDataStyle grid{XRT_LPAT_SOLID, 2, xrt_rgb(190, 190, 190), 1, 1, xrt_rgb(190, 190, 190), 0, {0, 0}};
    XrtSetValues(chart, XRTN_DATA2, second, XRTN_AXIS_Y2_TITLE, "dP [Pa]", XRTN_LABELS, labels, XRTN_LABELS2,
                 labels2, XRTN_LEGEND_SHOW, 1, XRTN_GRID_Y_SHOW, 1, XRTN_GRID_Y_STYLE, &grid, 0);
    RECT both = chart_plot_area(chart, c.dc, c.rect());
    EXPECT_LT(both.right, alone.right - 40);  // room for the second axis and the legend
    chart_draw(chart, c.dc, c.rect());
    // Grid lines in grey across the plot, the second set drawn on its own axis.
    EXPECT_GT(c.count(RGB(190, 190, 190), both), 2 * (both.right - both.left));
    ChartAxis y2 = chart_axis(chart, 2);
    EXPECT_LE(y2.min, 0.0);
    EXPECT_GE(y2.max, 10000.0);
    XrtDataDestroy(second);
    EXPECT_EQ(chart_data(chart, 1), nullptr);
}

TEST_F(DrawnChart, PrintsOntoAMetafilePageAsLinesOrAsABitmap) {
    TempDir dir;
    for (int format : {XRT_FORMAT_EMF, XRT_FORMAT_BMP}) {
        std::string path = dir.file("page" + std::to_string(format) + ".emf");
        HDC page = CreateEnhMetaFileA(nullptr, path.c_str(), nullptr, nullptr);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(chart_print_dc(chart, page, format, XRT_SCALE_FIT), 1);
        HENHMETAFILE emf = CloseEnhMetaFile(page);
        ASSERT_NE(emf, nullptr);
        // Bitmap pages hold a stretched picture; the other pages lines and texts.
        struct Seen {
            int dib = 0, lines = 0, texts = 0;
        } seen;
        EnumEnhMetaFile(
            nullptr, emf,
            [](HDC, HANDLETABLE*, const ENHMETARECORD* r, int, LPARAM p) -> int {
                auto* s = reinterpret_cast<Seen*>(p);
                s->dib += r->iType == EMR_STRETCHDIBITS;
                s->lines += r->iType == EMR_POLYLINE || r->iType == EMR_POLYLINE16 || r->iType == EMR_LINETO;
                s->texts += r->iType == EMR_EXTTEXTOUTA || r->iType == EMR_EXTTEXTOUTW;
                return 1;
            },
            &seen, nullptr);
        if (format == XRT_FORMAT_BMP) {
            EXPECT_EQ(seen.dib, 1);
            EXPECT_EQ(seen.texts, 0);
        } else {
            EXPECT_EQ(seen.dib, 0);
            EXPECT_GT(seen.lines, 10);
            EXPECT_GT(seen.texts, 5);
        }
        // Played back, the page shows the red line.
        Canvas c(480, 320);
        RECT r = c.rect();
        FillRect(c.dc, &r, (HBRUSH)GetStockObject(WHITE_BRUSH));
        PlayEnhMetaFile(c.dc, emf, &r);
        EXPECT_GT(c.count(RED, r), 50) << format;
        DeleteEnhMetaFile(emf);
        EXPECT_GT(std::filesystem::file_size(path), 1000u);
    }
}

TEST_F(DrawnChart, SavesEveryPictureFormat) {
    TempDir dir;
    struct Case {
        int format;
        const char* name;
        std::vector<unsigned char> start;
    } cases[] = {
        {XRT_FORMAT_BMP, "c.bmp", {'B', 'M'}},
        {XRT_FORMAT_PLACEABLE_WMF, "c.wmf", {0xD7, 0xCD, 0xC6, 0x9A}},
        {XRT_FORMAT_WMF, "w.wmf", {0x01, 0x00, 0x09, 0x00}},
    };
    for (const Case& c : cases) {
        std::string path = dir.file(c.name);
        ASSERT_EQ(chart_save_file(chart, c.format, path.c_str()), 1) << c.name;
        std::string bytes = read_text_file(path);
        ASSERT_GE(bytes.size(), 64u) << c.name;
        EXPECT_EQ(std::memcmp(bytes.data(), c.start.data(), c.start.size()), 0) << c.name;
    }
    // The bitmap is the picture size, 640 x 400 without a window.
    std::string bmp = read_text_file(dir.file("c.bmp"));
    int32_t w = 0, h = 0;
    std::memcpy(&w, bmp.data() + 18, 4);
    std::memcpy(&h, bmp.data() + 22, 4);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 400);
    // The enhanced metafile reads back with its frame.
    std::string emf_path = dir.file("c.emf");
    ASSERT_EQ(chart_save_file(chart, XRT_FORMAT_EMF, emf_path.c_str()), 1);
    HENHMETAFILE emf = GetEnhMetaFileA(emf_path.c_str());
    ASSERT_NE(emf, nullptr);
    ENHMETAHEADER head{};
    GetEnhMetaFileHeader(emf, sizeof head, &head);
    EXPECT_GT(head.nRecords, 20u);
    EXPECT_GT(head.rclFrame.right, 0);
    DeleteEnhMetaFile(emf);
    // A folder that does not exist is reported.
    EXPECT_EQ(chart_save_file(chart, XRT_FORMAT_BMP, dir.file("none/c.bmp").c_str()), 0);
    EXPECT_EQ(error_report(ERR_COUNT_READ, "", 0, ""), 1);
}

TEST_F(DrawnChart, CopiesToTheDesktopClipboardInEachFormat) {
    struct Case {
        int format;
        UINT clip;
    } cases[] = {{XRT_FORMAT_BMP, CF_BITMAP},
                 {XRT_FORMAT_EMF, CF_ENHMETAFILE},
                 {XRT_FORMAT_WMF, CF_METAFILEPICT},
                 {XRT_FORMAT_PLACEABLE_WMF, CF_METAFILEPICT}};
    for (const Case& c : cases) {
        ASSERT_EQ(XrtDrawToClipboard(chart, c.format), 1) << c.format;
        ASSERT_TRUE(OpenClipboard(nullptr));
        HANDLE h = GetClipboardData(c.clip);
        EXPECT_NE(h, nullptr) << c.format;
        if (c.clip == CF_BITMAP && h) {
            BITMAP bm{};
            GetObjectA(h, sizeof bm, &bm);
            EXPECT_EQ(bm.bmWidth, 640);
        }
        CloseClipboard();
    }
    EXPECT_EQ(error_report(ERR_COUNT_READ, "", 0, ""), 0);
}

TEST_F(DrawnChart, TheControlDrawsItsChartAndTimeAxesTheirLabels) {
    ASSERT_NE(chart_class_register(), 0);
    HWND control = CreateWindowExA(0, "OlectraChart2D", "", WS_POPUP, 0, 0, 480, 320, nullptr, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(control, nullptr);
    Canvas c(480, 320);
    SendMessageA(control, WM_PRINTCLIENT, (WPARAM)c.dc, PRF_CLIENT);
    EXPECT_EQ(c.count(RED, c.rect()), 0);  // no chart yet: an empty white area
    XrtAttachWindow(chart, control);
    SendMessageA(control, WM_PRINTCLIENT, (WPARAM)c.dc, PRF_CLIENT);
    RECT p = chart_plot_area(chart, c.dc, c.rect());
    POINT q = map(p, 7.0, 7.0);
    EXPECT_TRUE(c.has_near(q.x, q.y, RED));

    // Hours of the day below a time axis, with and without minutes; value labels in their place.
    Canvas hours(480, 320), minutes(480, 320), named(480, 320);
    const double day[] = {0, 21600, 43200, 64800, 86400}, v[] = {1, 2, 3, 2, 1};
    XrtData* d = XrtDataCreate(XRT_DATA_SHARED_X, 1, 5);
    XrtDataSetXData(d, 0, day, 5, 0);
    XrtDataSetYData(d, 0, v, 5, 0);
    XrtChart time = XrtCreate();
    XrtSetValues(time, XRTN_DATA, d, XRTN_AXIS_X_ANNO, 3, XRTN_TIME_FORMAT, "%H", XRTN_AXIS_X_NUM, 21600.0,
                 0);
    chart_draw(time, hours.dc, hours.rect());
    XrtSetValues(time, XRTN_TIME_FORMAT, "%H:%M", 0);
    chart_draw(time, minutes.dc, minutes.rect());
    XrtValueLabel names[] = {{0.0, "Sunday"}, {43200.0, "Monday"}, {0.0, nullptr}};
    XrtSetValues(time, XRTN_AXIS_X_ANNO, 2, XRTN_AXIS_X_VALUE_LABELS, names, 0);
    chart_draw(time, named.dc, named.rect());
    RECT tp = chart_plot_area(time, hours.dc, hours.rect());
    RECT below{tp.left - 20, tp.bottom + 6, tp.right + 20, tp.bottom + 24};
    const int h = hours.count(BLACK, below), m = minutes.count(BLACK, below), n = named.count(BLACK, below);
    EXPECT_GT(h, 20);
    EXPECT_GT(m, h);  // "06:00" has more ink than "06"
    EXPECT_GT(n, 20);
    EXPECT_NE(n, h);
    XrtDestroy(time);
    XrtDataDestroy(d);
    DestroyWindow(control);
}

TEST(ChartWindow, OwnWindowsEndWithTheChartAndControlsOutliveIt) {
    ASSERT_NE(chart_class_register(), 0);
    HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    const int before = chart_live_count();
    XrtChart own = XrtCreateWindow("ZefrinChart", 7, 7, 286, 186, parent, GetModuleHandleA(nullptr));
    HWND window = XrtGetWindow(own);
    ASSERT_TRUE(IsWindow(window));
    char cls[64] = "";
    GetClassNameA(window, cls, sizeof cls);
    EXPECT_STREQ(cls, "OlectraChart2D");
    EXPECT_EQ(GetParent(window), parent);
    EXPECT_EQ(chart_of_window(window), own);
    SIZE size = chart_picture_size(own);
    EXPECT_EQ(size.cx, 286);
    EXPECT_EQ(size.cy, 186);
    XrtDestroy(own);
    EXPECT_FALSE(IsWindow(window));

    // A control placed by a dialog stays when its chart ends, and a chart outlives its control.
    HWND control = CreateWindowExA(0, "OlectraChart2D", "", WS_CHILD, 0, 0, 100, 80, parent, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
    XrtChart chart = XrtCreate();
    EXPECT_EQ(XrtAttachWindow(chart, control), 1);
    EXPECT_EQ(XrtGetWindow(chart), control);
    XrtDetachWindow(chart);
    EXPECT_EQ(chart_of_window(control), nullptr);
    XrtAttachWindow(chart, control);
    XrtDestroy(chart);
    EXPECT_TRUE(IsWindow(control));
    EXPECT_EQ(chart_of_window(control), nullptr);
    XrtChart second = XrtCreate();
    XrtAttachWindow(second, control);
    DestroyWindow(control);
    EXPECT_EQ(XrtGetWindow(second), nullptr);
    XrtDestroy(second);
    DestroyWindow(parent);
    EXPECT_EQ(chart_live_count(), before);
}

}  // namespace
