#include <windows.h>

#include "chart/ChartWnd.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "core/Error.h"

const char* const chart_class_name = "OlectraChart2D";

namespace {

std::set<HWND>& own_windows() {
    static std::set<HWND> windows;
    return windows;
}

HINSTANCE module_instance() { return GetModuleHandleA(nullptr); }

// Selects a GDI object for the lifetime of the guard; deletes it when owned.
struct Selected {
    HDC dc;
    HGDIOBJ object, old;
    bool owned;
    Selected(HDC d, HGDIOBJ o, bool own) : dc(d), object(o), old(SelectObject(d, o)), owned(own) {}
    ~Selected() {
        SelectObject(dc, old);
        if (owned) DeleteObject(object);
    }
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;
};

struct Font {
    HFONT handle = nullptr;
    bool owned = false;
    ~Font() {
        if (owned) DeleteObject(handle);
    }
};

// The chart's font of an id, or a default one; a rotated copy with `vertical`.
void font_make(XrtChart chart, int id, bool vertical, Font* out) {
    HFONT given = nullptr;
    XrtGetValues(chart, id, &given, 0);
    LOGFONTA lf{};
    if (!given || !GetObjectA(given, sizeof lf, &lf)) {
        lf = LOGFONTA{};
        lf.lfHeight = -13;
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = ANSI_CHARSET;
        lf.lfQuality = DEFAULT_QUALITY;
        std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", "Arial");
        given = nullptr;
    }
    if (given && !vertical) {
        out->handle = given;
        return;
    }
    if (vertical) lf.lfEscapement = lf.lfOrientation = 900;
    out->handle = CreateFontIndirectA(&lf);
    out->owned = true;
}

SIZE text_size(HDC dc, const std::string& s) {
    SIZE size{0, 0};
    GetTextExtentPoint32A(dc, s.c_str(), (int)s.size(), &size);
    if (size.cy == 0) {
        TEXTMETRICA tm{};
        GetTextMetricsA(dc, &tm);
        size.cy = tm.tmHeight;
    }
    return size;
}

int pen_style(int lpat) {
    switch (lpat) {
        case 3:
        case 5:
            return PS_DASH;
        case 4:
            return PS_DOT;
        case 6:
            return PS_DASHDOT;
        default:
            return PS_SOLID;
    }
}

struct Layout {
    RECT plot{};
    RECT legend{};
    bool legend_shown = false;
    bool second_axis = false;
    int line_height = 14;
    std::vector<std::string> header, footer;
};

std::string time_format(XrtChart chart) {
    int anno = chart_int(chart, XRTN_AXIS_X_ANNO, 1);
    bool time = anno == 3 || chart_int(chart, XRTN_AXIS_X_TIME, 0) == 1;
    if (!time) return "";
    std::string f = chart_text(chart, XRTN_TIME_FORMAT);
    return f.empty() ? "%H" : f;
}

const XrtValueLabel* value_labels(XrtChart chart) {
    if (chart_int(chart, XRTN_AXIS_X_ANNO, 1) != 2) return nullptr;
    XrtValueLabel* labels = nullptr;
    XrtGetValues(chart, XRTN_AXIS_X_VALUE_LABELS, &labels, 0);
    return labels;
}

std::vector<std::string> legend_lines(XrtChart chart) {
    std::vector<std::string> lines;
    if (chart_int(chart, XRTN_LEGEND_SHOW, 0) != 1) return lines;
    for (int set = 0; set < 2; set++) {
        XrtData* d = chart_data(chart, set);
        if (!d) continue;
        auto labels = chart_text_list(chart, set == 0 ? XRTN_LABELS : XRTN_LABELS2);
        for (int s = 0; s < chart_data_series(d); s++)
            lines.push_back(s < (int)labels.size() ? labels[s] : "");
    }
    bool any = false;
    for (auto& l : lines) any = any || !l.empty();
    if (!any) lines.clear();
    return lines;
}

// Widest tick label of an axis.
int labels_width(HDC dc, XrtChart chart, int axis) {
    ChartAxis a = chart_axis(chart, axis);
    std::string number = chart_text(chart, XRTN_NUMBER_FORMAT);
    int w = 0;
    for (int k = 0; k <= 400; k++) {
        double v = a.min + k * a.tick;
        if (v > a.max + a.tick * 1e-6) break;
        w = std::max<int>(w, text_size(dc, axis_label(v, a.tick, "", number.c_str())).cx);
    }
    return w;
}

Layout layout_make(XrtChart chart, HDC dc, const RECT& r) {
    Layout l;
    const int margin = 8;
    l.header = chart_text_list(chart, XRTN_HEADER);
    l.footer = chart_text_list(chart, XRTN_FOOTER);
    Font header_font, axis_font;
    font_make(chart, XRTN_FONT_HEADER, false, &header_font);
    font_make(chart, XRTN_FONT_AXIS, false, &axis_font);
    int top = r.top + margin, bottom = r.bottom - margin, left = r.left + margin, right = r.right - margin;
    {
        Selected f(dc, header_font.handle, false);
        int h = text_size(dc, "Ag").cy;
        top += h * (int)l.header.size() + (l.header.empty() ? 0 : 4);
        bottom -= h * (int)l.footer.size() + (l.footer.empty() ? 0 : 4);
        auto lines = legend_lines(chart);
        if (!lines.empty()) {
            int w = 0;
            for (auto& s : lines) w = std::max<int>(w, text_size(dc, s).cx);
            l.legend_shown = true;
            l.line_height = h + 2;
            int legend_w = w + 36;
            l.legend = RECT{right - legend_w, top, right, top + l.line_height * (int)lines.size() + 8};
            right -= legend_w + margin;
        }
    }
    Selected f(dc, axis_font.handle, false);
    int h = text_size(dc, "Ag").cy;
    l.second_axis = chart_data(chart, 1) != nullptr;
    left += labels_width(dc, chart, 1) + 6;
    if (!chart_text(chart, XRTN_AXIS_Y_TITLE).empty()) left += h + 4;
    if (l.second_axis) {
        right -= labels_width(dc, chart, 2) + 6;
        if (!chart_text(chart, XRTN_AXIS_Y2_TITLE).empty()) right -= h + 4;
    }
    bottom -= h + 6;
    if (!chart_text(chart, XRTN_AXIS_X_TITLE).empty()) bottom -= h + 2;
    top += h / 2;
    // The last x label reaches half its width beyond the axis.
    right -= std::max<int>(0, text_size(dc, "00:00").cx / 2 - (l.second_axis ? 0 : 0));
    if (right <= left) right = left + 1;
    if (bottom <= top) bottom = top + 1;
    l.plot = RECT{left, top, right, bottom};
    return l;
}

struct Mapper {
    RECT p;
    ChartAxis x, y;
    int px(double v) const { return clamp(p.left + (v - x.min) / (x.max - x.min) * (p.right - p.left)); }
    // x of a data value in the axis' terms (log10 on a logarithmic axis; left of it for x <= 0).
    double ux(double v) const { return x.log ? (v > 0 ? std::log10(v) : x.min - 1) : v; }
    int py(double v) const { return clamp(p.bottom - (v - y.min) / (y.max - y.min) * (p.bottom - p.top)); }
    static int clamp(double v) { return (int)std::lround(std::max(-30000.0, std::min(30000.0, v))); }
};

void marker_draw(HDC dc, int x, int y, const XrtDataStyle& s) {
    int r = std::max(1, s.psize / 2);
    HPEN pen = CreatePen(PS_SOLID, 1, (COLORREF)s.pcolor);
    Selected p(dc, pen, true);
    bool filled = s.point >= 10 || s.point == 2;
    HGDIOBJ brush = filled ? (HGDIOBJ)CreateSolidBrush((COLORREF)s.pcolor) : GetStockObject(NULL_BRUSH);
    Selected b(dc, brush, filled);
    switch (s.point) {
        case 2:
            Ellipse(dc, x - 1, y - 1, x + 2, y + 2);
            break;
        case 3:
        case 11:
            Rectangle(dc, x - r, y - r, x + r + 1, y + r + 1);
            break;
        case 4:
        case 12: {
            POINT t[3] = {{x, y - r}, {x + r, y + r}, {x - r, y + r}};
            Polygon(dc, t, 3);
            break;
        }
        case 5:
        case 13: {
            POINT t[4] = {{x, y - r}, {x + r, y}, {x, y + r}, {x - r, y}};
            Polygon(dc, t, 4);
            break;
        }
        case 6:
            MoveToEx(dc, x - r, y, nullptr), LineTo(dc, x + r + 1, y);
            MoveToEx(dc, x, y - r, nullptr), LineTo(dc, x, y + r + 1);
            MoveToEx(dc, x - r, y - r, nullptr), LineTo(dc, x + r + 1, y + r + 1);
            MoveToEx(dc, x - r, y + r, nullptr), LineTo(dc, x + r + 1, y - r - 1);
            break;
        case 7:
            MoveToEx(dc, x, y - r, nullptr), LineTo(dc, x, y + r + 1);
            break;
        case 8:
            MoveToEx(dc, x - r, y, nullptr), LineTo(dc, x + r + 1, y);
            break;
        case 9:
            MoveToEx(dc, x - r, y - r, nullptr), LineTo(dc, x + r + 1, y + r + 1);
            MoveToEx(dc, x - r, y + r, nullptr), LineTo(dc, x + r + 1, y - r - 1);
            break;
        default:
            Ellipse(dc, x - r, y - r, x + r + 1, y + r + 1);
            break;
    }
}

HPEN style_pen(const XrtDataStyle& s) {
    int width = std::max(1, s.width);
    return CreatePen(width > 1 ? PS_SOLID : pen_style(s.lpat), width, (COLORREF)s.color);
}

void series_draw(HDC dc, const Mapper& m, XrtData* d, int set, int s, const XrtDataStyle& style) {
    const int n = chart_data_points(d);
    if (style.lpat != XRT_LPAT_NONE) {
        Selected pen(dc, style_pen(style), true);
        std::vector<POINT> run;
        auto flush = [&] {
            if (run.size() >= 2) Polyline(dc, run.data(), (int)run.size());
            run.clear();
        };
        for (int i = 0; i < n; i++) {
            double x = chart_data_x(d, s, i), y = chart_data_y(d, s, i);
            if (y >= XRT_HOLE || !std::isfinite(y) || !std::isfinite(x)) {
                flush();
                continue;
            }
            run.push_back(POINT{m.px(m.ux(x)), m.py(y)});
        }
        flush();
    }
}

// Markers of the points inside the plot area, whole even at its edges.
void markers_draw(HDC dc, const Mapper& m, XrtData* d, int s, const XrtDataStyle& style) {
    if (style.point == XRT_POINT_NONE || style.point <= 0) return;
    const int n = chart_data_points(d);
    for (int i = 0; i < n; i++) {
        double x = chart_data_x(d, s, i), y = chart_data_y(d, s, i);
        if (y >= XRT_HOLE || !std::isfinite(y) || !std::isfinite(x)) continue;
        int px = m.px(m.ux(x)), py = m.py(y);
        if (px < m.p.left || px > m.p.right || py < m.p.top || py > m.p.bottom) continue;
        marker_draw(dc, px, py, style);
    }
}

void text_out(HDC dc, int x, int y, const std::string& s, UINT align) {
    SetTextAlign(dc, align);
    TextOutA(dc, x, y, s.c_str(), (int)s.size());
}

void grid_draw(HDC dc, XrtChart chart, const Mapper& m, bool across_x) {
    XrtDataStyle* given = nullptr;
    XrtGetValues(chart, across_x ? XRTN_GRID_X_STYLE : XRTN_GRID_Y_STYLE, &given, 0);
    XrtDataStyle s{};
    s.lpat = XRT_LPAT_SOLID;
    s.color = xrt_rgb(190, 190, 190);
    s.width = 1;
    if (given) s = *given;
    if (s.lpat == XRT_LPAT_NONE) return;
    Selected pen(dc, style_pen(s), true);
    const ChartAxis& a = across_x ? m.x : m.y;
    double first = std::ceil(a.min / a.grid - 1e-9) * a.grid;
    for (int k = 0; k <= 400; k++) {
        double v = first + k * a.grid;
        if (v > a.max + a.grid * 1e-6) break;
        if (across_x) {
            MoveToEx(dc, m.px(v), m.p.top, nullptr);
            LineTo(dc, m.px(v), m.p.bottom);
        } else {
            MoveToEx(dc, m.p.left, m.py(v), nullptr);
            LineTo(dc, m.p.right, m.py(v));
        }
    }
}

}  // namespace

RECT chart_plot_area(XrtChart chart, HDC dc, const RECT& rect) { return layout_make(chart, dc, rect).plot; }

void chart_draw(XrtChart chart, HDC dc, const RECT& r) {
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(dc, &r, white);
    DeleteObject(white);
    if (!chart) return;
    int saved = SaveDC(dc);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    Layout l = layout_make(chart, dc, r);
    Mapper m{l.plot, chart_axis(chart, 0), chart_axis(chart, 1)};
    Font header_font, axis_font, vertical_font, footer_font;
    font_make(chart, XRTN_FONT_HEADER, false, &header_font);
    font_make(chart, XRTN_FONT_AXIS, false, &axis_font);
    font_make(chart, XRTN_FONT_AXIS, true, &vertical_font);
    font_make(chart, XRTN_FONT_FOOTER, false, &footer_font);
    const int cx = (r.left + r.right) / 2;
    {
        Selected f(dc, header_font.handle, false);
        int h = text_size(dc, "Ag").cy, y = r.top + 8;
        for (auto& line : l.header) text_out(dc, cx, y, line, TA_CENTER | TA_TOP), y += h;
    }
    {
        Selected f(dc, footer_font.handle, false);
        int h = text_size(dc, "Ag").cy, y = r.bottom - 8 - h * (int)l.footer.size();
        for (auto& line : l.footer) text_out(dc, cx, y, line, TA_CENTER | TA_TOP), y += h;
    }
    // Grids, then the series clipped to the plot area, then the axes over them.
    if (chart_int(chart, XRTN_GRID_Y_SHOW, 0) == 1) grid_draw(dc, chart, m, false);
    if (chart_int(chart, XRTN_GRID_X_SHOW, 0) == 1) grid_draw(dc, chart, m, true);
    {
        int clip = SaveDC(dc);
        IntersectClipRect(dc, l.plot.left, l.plot.top, l.plot.right + 1, l.plot.bottom + 1);
        for (int set = 0; set < 2; set++) {
            XrtData* d = chart_data(chart, set);
            if (!d) continue;
            Mapper ms = m;
            if (set == 1) ms.y = chart_axis(chart, 2);
            for (int s = 0; s < chart_data_series(d); s++)
                series_draw(dc, ms, d, set, s, chart_style(chart, set, s));
        }
        RestoreDC(dc, clip);
    }
    for (int set = 0; set < 2; set++) {
        XrtData* d = chart_data(chart, set);
        if (!d) continue;
        Mapper ms = m;
        if (set == 1) ms.y = chart_axis(chart, 2);
        for (int s = 0; s < chart_data_series(d); s++) markers_draw(dc, ms, d, s, chart_style(chart, set, s));
    }
    Selected axis_pen(dc, CreatePen(PS_SOLID, 1, RGB(0, 0, 0)), true);
    Selected no_brush(dc, GetStockObject(NULL_BRUSH), false);
    Rectangle(dc, l.plot.left, l.plot.top, l.plot.right + 1, l.plot.bottom + 1);
    Selected f(dc, axis_font.handle, false);
    const int h = text_size(dc, "Ag").cy;
    const std::string number = chart_text(chart, XRTN_NUMBER_FORMAT);
    // x axis: value labels, time of day or numbers.
    if (const XrtValueLabel* labels = value_labels(chart)) {
        for (const XrtValueLabel* v = labels; v->text; v++) {
            if (v->value < m.x.min - 1e-9 || v->value > m.x.max + 1e-9) continue;
            MoveToEx(dc, m.px(v->value), l.plot.bottom, nullptr);
            LineTo(dc, m.px(v->value), l.plot.bottom + 4);
            text_out(dc, m.px(v->value), l.plot.bottom + 5, v->text, TA_CENTER | TA_TOP);
        }
    } else {
        std::string tf = time_format(chart);
        double first = std::ceil(m.x.min / m.x.tick - 1e-9) * m.x.tick;
        int free_from = INT_MIN;  // labels that would overlap the one before are left out
        for (int k = 0; k <= 400; k++) {
            double v = first + k * m.x.tick;
            if (v > m.x.max + m.x.tick * 1e-6) break;
            MoveToEx(dc, m.px(v), l.plot.bottom, nullptr);
            LineTo(dc, m.px(v), l.plot.bottom + 4);
            char decade[32];
            if (m.x.log) std::snprintf(decade, sizeof decade, "%g", std::pow(10.0, std::round(v)));
            const std::string label = m.x.log ? std::string(decade) : axis_label(v, m.x.tick, tf.c_str(), "");
            const int w = text_size(dc, label).cx;
            if (m.px(v) - w / 2 < free_from) continue;
            text_out(dc, m.px(v), l.plot.bottom + 5, label, TA_CENTER | TA_TOP);
            free_from = m.px(v) + w / 2 + w / 3;
        }
    }
    std::string x_title = chart_text(chart, XRTN_AXIS_X_TITLE);
    if (!x_title.empty())
        text_out(dc, (l.plot.left + l.plot.right) / 2, l.plot.bottom + 7 + h, x_title, TA_CENTER | TA_TOP);
    // y axes.
    for (int axis = 1; axis <= (l.second_axis ? 2 : 1); axis++) {
        ChartAxis a = chart_axis(chart, axis);
        Mapper ma = m;
        ma.y = a;
        const bool left = axis == 1;
        const int edge = left ? l.plot.left : l.plot.right;
        int widest = 0;
        double first = std::ceil(a.min / a.tick - 1e-9) * a.tick;
        for (int k = 0; k <= 400; k++) {
            double v = first + k * a.tick;
            if (v > a.max + a.tick * 1e-6) break;
            std::string s = axis_label(v, a.tick, "", number.c_str());
            widest = std::max<int>(widest, text_size(dc, s).cx);
            MoveToEx(dc, edge, ma.py(v), nullptr);
            LineTo(dc, left ? edge - 4 : edge + 4, ma.py(v));
            text_out(dc, left ? edge - 6 : edge + 6, ma.py(v) - h / 2, s,
                     (left ? TA_RIGHT : TA_LEFT) | TA_TOP);
        }
        std::string title = chart_text(chart, left ? XRTN_AXIS_Y_TITLE : XRTN_AXIS_Y2_TITLE);
        if (!title.empty()) {
            Selected vf(dc, vertical_font.handle, false);
            int x = left ? edge - 8 - widest - h : edge + 8 + widest;
            text_out(dc, x, (l.plot.top + l.plot.bottom) / 2, title, TA_CENTER | TA_TOP);
        }
    }
    // Legend: a sample of each series' line and marker with its label.
    if (l.legend_shown) {
        Selected hf(dc, header_font.handle, false);
        Rectangle(dc, l.legend.left, l.legend.top, l.legend.right, l.legend.bottom);
        int y = l.legend.top + 4 + l.line_height / 2;
        auto lines = legend_lines(chart);
        size_t k = 0;
        for (int set = 0; set < 2; set++) {
            XrtData* d = chart_data(chart, set);
            if (!d) continue;
            for (int s = 0; s < chart_data_series(d) && k < lines.size(); s++, k++, y += l.line_height) {
                XrtDataStyle st = chart_style(chart, set, s);
                if (st.lpat != XRT_LPAT_NONE) {
                    Selected pen(dc, style_pen(st), true);
                    MoveToEx(dc, l.legend.left + 5, y, nullptr);
                    LineTo(dc, l.legend.left + 27, y);
                }
                if (st.point != XRT_POINT_NONE && st.point > 0) marker_draw(dc, l.legend.left + 16, y, st);
                text_out(dc, l.legend.left + 31, y - l.line_height / 2 + 1, lines[k], TA_LEFT | TA_TOP);
            }
        }
    }
    RestoreDC(dc, saved);
}

namespace {

LRESULT CALLBACK ChartWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(window, &ps);
            RECT r;
            GetClientRect(window, &r);
            // Drawn off screen first, so a repaint does not flicker.
            HDC mem = CreateCompatibleDC(dc);
            HBITMAP bitmap =
                CreateCompatibleBitmap(dc, std::max<LONG>(1, r.right), std::max<LONG>(1, r.bottom));
            {
                Selected b(mem, bitmap, true);
                chart_draw(chart_of_window(window), mem, r);
                BitBlt(dc, 0, 0, r.right, r.bottom, mem, 0, 0, SRCCOPY);
            }
            DeleteDC(mem);
            EndPaint(window, &ps);
            return 0;
        }
        case WM_PRINTCLIENT: {
            RECT r;
            GetClientRect(window, &r);
            chart_draw(chart_of_window(window), reinterpret_cast<HDC>(wparam), r);
            return 0;
        }
        case WM_SIZE:
            InvalidateRect(window, nullptr, FALSE);
            return 0;
        case WM_DESTROY: {
            XrtChart chart = chart_of_window(window);
            if (chart) chart_window_set(chart, nullptr);
            SetWindowLongPtrA(window, GWLP_USERDATA, 0);
            own_windows().erase(window);
            return 0;
        }
        default:
            return DefWindowProcA(window, message, wparam, lparam);
    }
}

void window_release(Chart* chart) {
    HWND window = static_cast<HWND>(chart_window(chart));
    if (!window) return;
    chart_window_set(chart, nullptr);
    if (IsWindow(window)) {
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        if (own_windows().count(window)) {
            own_windows().erase(window);
            DestroyWindow(window);
        } else {
            InvalidateRect(window, nullptr, FALSE);
        }
    }
}

}  // namespace

ATOM chart_class_register() {
    static ATOM atom = 0;
    chart_window_release = window_release;
    if (atom) return atom;
    WNDCLASSA wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ChartWndProc;
    wc.hInstance = module_instance();
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = chart_class_name;
    atom = RegisterClassA(&wc);
    return atom;
}

XrtChart chart_of_window(HWND control) {
    if (!control || !IsWindow(control)) return nullptr;
    return reinterpret_cast<XrtChart>(GetWindowLongPtrA(control, GWLP_USERDATA));
}

int XrtAttachWindow(XrtChart chart, HWND control) {
    if (!chart || !control || !IsWindow(control)) return 0;
    chart_class_register();
    if (chart_window(chart)) XrtDetachWindow(chart);
    if (XrtChart old = chart_of_window(control)) chart_window_set(old, nullptr);
    chart_window_set(chart, control);
    SetWindowLongPtrA(control, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(chart));
    InvalidateRect(control, nullptr, FALSE);
    return 1;
}

void XrtDetachWindow(XrtChart chart) {
    HWND window = static_cast<HWND>(chart_window(chart));
    if (!window || own_windows().count(window)) return;
    chart_window_set(chart, nullptr);
    if (IsWindow(window)) {
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        InvalidateRect(window, nullptr, FALSE);
    }
}

ATOM chart_holder_class_register(HINSTANCE instance, const char* name, WNDPROC proc) {
    WNDCLASSA wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(instance, "VOZORAR2");
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.lpszClassName = name;
    return RegisterClassA(&wc);
}

XrtChart XrtCreateWindow(const char* name, int x, int y, int width, int height, HWND parent,
                         HINSTANCE instance) {
    chart_class_register();
    HWND window = CreateWindowExA(0, chart_class_name, name ? name : "", WS_CHILD | WS_VISIBLE, x, y, width,
                                  height, parent, nullptr, module_instance(), nullptr);
    if (!window) return nullptr;
    XrtChart chart = XrtCreate();
    own_windows().insert(window);
    chart_window_set(chart, window);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(chart));
    return chart;
}

HWND XrtGetWindow(XrtChart chart) { return static_cast<HWND>(chart_window(chart)); }

SIZE chart_picture_size(XrtChart chart) {
    SIZE size{640, 400};
    HWND window = XrtGetWindow(chart);
    RECT r;
    if (window && GetClientRect(window, &r) && r.right > 0 && r.bottom > 0) size = SIZE{r.right, r.bottom};
    return size;
}

namespace {

// The header of a 24-bit bottom-up device-independent bitmap of the size.
BITMAPINFO bitmap_info(SIZE size) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = size.cx;
    bi.bmiHeader.biHeight = size.cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    return bi;
}

// Draws the chart on the whole of the bitmap (none: nothing).
void bitmap_draw(XrtChart chart, HBITMAP bitmap, SIZE size) {
    if (!bitmap) return;
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    {
        Selected b(mem, bitmap, false);
        RECT r{0, 0, size.cx, size.cy};
        chart_draw(chart, mem, r);
        GdiFlush();
    }
    DeleteDC(mem);
}

// The chart in a 24-bit bottom-up device-independent bitmap; bits point into it.
HBITMAP chart_bitmap(XrtChart chart, SIZE size, void** bits) {
    BITMAPINFO bi = bitmap_info(size);
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    bitmap_draw(chart, bitmap, size);
    return bitmap;
}

// The chart as an enhanced metafile, in memory or in a file.
HENHMETAFILE chart_metafile(XrtChart chart, const char* path) {
    SIZE size = chart_picture_size(chart);
    HDC screen = GetDC(nullptr);
    const int mm_w = GetDeviceCaps(screen, HORZSIZE), px_w = GetDeviceCaps(screen, HORZRES);
    const int mm_h = GetDeviceCaps(screen, VERTSIZE), px_h = GetDeviceCaps(screen, VERTRES);
    RECT frame{0, 0, MulDiv(size.cx, mm_w * 100, px_w), MulDiv(size.cy, mm_h * 100, px_h)};
    HDC meta = CreateEnhMetaFileA(screen, path, &frame, "VorodiD\0Chart\0");
    ReleaseDC(nullptr, screen);
    if (!meta) return nullptr;
    RECT r{0, 0, size.cx, size.cy};
    chart_draw(chart, meta, r);
    return CloseEnhMetaFile(meta);
}

// Windows metafile bits of the chart (the enhanced metafile converted).
std::vector<BYTE> chart_wmf_bits(XrtChart chart) {
    std::vector<BYTE> bits;
    HENHMETAFILE emf = chart_metafile(chart, nullptr);
    if (!emf) return bits;
    HDC screen = GetDC(nullptr);
    SetMapMode(screen, MM_TEXT);
    UINT n = GetWinMetaFileBits(emf, 0, nullptr, MM_ANISOTROPIC, screen);
    if (n) {
        bits.resize(n);
        if (!GetWinMetaFileBits(emf, n, bits.data(), MM_ANISOTROPIC, screen)) bits.clear();
    }
    ReleaseDC(nullptr, screen);
    DeleteEnhMetaFile(emf);
    return bits;
}

bool file_write(const char* path, const std::vector<BYTE>& head, const void* body, size_t size) {
    FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    bool ok =
        std::fwrite(head.data(), 1, head.size(), f) == head.size() && std::fwrite(body, 1, size, f) == size;
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

template <class T>
void put(std::vector<BYTE>& out, T value) {
    const BYTE* p = reinterpret_cast<const BYTE*>(&value);
    out.insert(out.end(), p, p + sizeof value);
}

// Page rectangle of a picture of `size` screen pixels on a page, by the scaling code.
RECT page_place(SIZE size, HDC page, int scale) {
    const int page_w = GetDeviceCaps(page, HORZRES), page_h = GetDeviceCaps(page, VERTRES);
    HDC screen = GetDC(nullptr);
    const int screen_dpi_x = GetDeviceCaps(screen, LOGPIXELSX),
              screen_dpi_y = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    double w = MulDiv(size.cx, GetDeviceCaps(page, LOGPIXELSX), screen_dpi_x);
    double h = MulDiv(size.cy, GetDeviceCaps(page, LOGPIXELSY), screen_dpi_y);
    const double sx = page_w / std::max(1.0, w), sy = page_h / std::max(1.0, h);
    switch (scale) {
        case XRT_SCALE_NONE:
            break;
        case XRT_SCALE_HEIGHT:
            w *= sy, h *= sy;
            break;
        case XRT_SCALE_FIT:
            w *= std::min(sx, sy), h *= std::min(sx, sy);
            break;
        case XRT_SCALE_STRETCH:
            w = page_w, h = page_h;
            break;
        default:  // scale to width
            w *= sx, h *= sx;
            break;
    }
    return RECT{0, 0, (LONG)std::lround(std::min<double>(w, page_w)),
                (LONG)std::lround(std::min<double>(h, page_h))};
}

}  // namespace

int chart_print_dc(XrtChart chart, HDC page, int format, int scale) {
    SIZE size = chart_picture_size(chart);
    RECT place = page_place(size, page, scale);
    if (format == XRT_FORMAT_BMP) {
        void* bits = nullptr;
        HBITMAP bitmap = chart_bitmap(chart, size, &bits);
        if (!bitmap) {
            ERR_REPORT(SEV_ERROR, "Not enough memory to print the chart.");
            return 0;
        }
        BITMAPINFO bi = bitmap_info(size);
        StretchDIBits(page, place.left, place.top, place.right - place.left, place.bottom - place.top, 0, 0,
                      size.cx, size.cy, bits, &bi, DIB_RGB_COLORS, SRCCOPY);
        DeleteObject(bitmap);
        return 1;
    }
    // Lines and texts in the picture's pixels, mapped onto the place on the page.
    int saved = SaveDC(page);
    SetMapMode(page, MM_ANISOTROPIC);
    SetWindowExtEx(page, size.cx, size.cy, nullptr);
    SetViewportExtEx(page, place.right - place.left, place.bottom - place.top, nullptr);
    SetViewportOrgEx(page, place.left, place.top, nullptr);
    RECT r{0, 0, size.cx, size.cy};
    chart_draw(chart, page, r);
    RestoreDC(page, saved);
    return 1;
}

int chart_save_file(XrtChart chart, int format, const char* path) {
    if (!chart) return 0;
    bool ok = false;
    if (format == XRT_FORMAT_BMP) {
        SIZE size = chart_picture_size(chart);
        void* bits = nullptr;
        HBITMAP bitmap = chart_bitmap(chart, size, &bits);
        if (bitmap) {
            const uint32_t row = ((uint32_t)size.cx * 3 + 3) & ~3u, image = row * (uint32_t)size.cy;
            std::vector<BYTE> head;
            put<uint16_t>(head, 0x4D42);
            put<uint32_t>(head, 14 + 40 + image);
            put<uint32_t>(head, 0);
            put<uint32_t>(head, 14 + 40);
            BITMAPINFOHEADER info{};
            info.biSize = sizeof info;
            info.biWidth = size.cx;
            info.biHeight = size.cy;
            info.biPlanes = 1;
            info.biBitCount = 24;
            info.biCompression = BI_RGB;
            info.biSizeImage = image;
            put(head, info);
            ok = file_write(path, head, bits, image);
            DeleteObject(bitmap);
        }
    } else if (format == XRT_FORMAT_EMF) {
        HENHMETAFILE emf = chart_metafile(chart, path);
        ok = emf != nullptr;
        if (emf) DeleteEnhMetaFile(emf);
    } else if (format == XRT_FORMAT_WMF || format == XRT_FORMAT_PLACEABLE_WMF) {
        std::vector<BYTE> bits = chart_wmf_bits(chart);
        std::vector<BYTE> head;
        if (format == XRT_FORMAT_PLACEABLE_WMF && !bits.empty()) {
            // Placeable header: key, handle, bounds in units of `inch` per inch, checksum.
            SIZE size = chart_picture_size(chart);
            uint16_t words[10] = {0xCDD7, 0x9AC6, 0, 0, 0, (uint16_t)size.cx, (uint16_t)size.cy, 96, 0, 0};
            uint16_t sum = 0;
            for (uint16_t w : words) sum ^= w;
            for (uint16_t w : words) put(head, w);
            put(head, sum);
        }
        ok = !bits.empty() && file_write(path, head, bits.data(), bits.size());
    } else {
        ERR_REPORT(SEV_ERROR, "Unknown picture format of the chart.");
        return 0;
    }
    if (!ok) ERR_REPORT(SEV_ERROR, "Cannot write the chart to ", path);
    return ok ? 1 : 0;
}

int XrtPrint(XrtChart chart, int format, int scale, int, int, int, int) {
    if (!chart) return 0;
    PRINTDLGA pd{};
    pd.lStructSize = sizeof pd;
    pd.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
    if (!PrintDlgA(&pd) || !pd.hDC) {
        if (pd.hDevMode) GlobalFree(pd.hDevMode);
        if (pd.hDevNames) GlobalFree(pd.hDevNames);
        ERR_REPORT(SEV_ERROR, "No printer is available to print the chart.");
        return 0;
    }
    DOCINFOA doc{};
    doc.cbSize = sizeof doc;
    doc.lpszDocName = "Chart";
    int ok = StartDocA(pd.hDC, &doc) > 0 && StartPage(pd.hDC) > 0;
    if (ok) {
        chart_print_dc(chart, pd.hDC, format, scale);
        ok = EndPage(pd.hDC) > 0 && EndDoc(pd.hDC) > 0;
    } else {
        AbortDoc(pd.hDC);
    }
    DeleteDC(pd.hDC);
    if (pd.hDevMode) GlobalFree(pd.hDevMode);
    if (pd.hDevNames) GlobalFree(pd.hDevNames);
    if (!ok) ERR_REPORT(SEV_ERROR, "The chart could not be printed.");
    return ok;
}

int XrtDrawToClipboard(XrtChart chart, int format) {
    if (!chart) return 0;
    HANDLE data = nullptr;
    UINT clip = 0;
    SIZE size = chart_picture_size(chart);
    if (format == XRT_FORMAT_BMP) {
        HDC screen = GetDC(nullptr);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, size.cx, size.cy);
        ReleaseDC(nullptr, screen);
        bitmap_draw(chart, bitmap, size);
        data = bitmap, clip = CF_BITMAP;
    } else if (format == XRT_FORMAT_EMF) {
        data = chart_metafile(chart, nullptr), clip = CF_ENHMETAFILE;
    } else {
        std::vector<BYTE> bits = chart_wmf_bits(chart);
        HGLOBAL picture = bits.empty() ? nullptr : GlobalAlloc(GMEM_MOVEABLE, sizeof(METAFILEPICT));
        if (picture) {
            auto* mp = static_cast<METAFILEPICT*>(GlobalLock(picture));
            mp->mm = MM_ANISOTROPIC;
            mp->xExt = MulDiv(size.cx, 2540, 96);
            mp->yExt = MulDiv(size.cy, 2540, 96);
            mp->hMF = SetMetaFileBitsEx((UINT)bits.size(), bits.data());
            GlobalUnlock(picture);
        }
        data = picture, clip = CF_METAFILEPICT;
    }
    if (!data) {
        ERR_REPORT(SEV_ERROR, "The chart could not be copied to the clipboard.");
        return 0;
    }
    if (!OpenClipboard(XrtGetWindow(chart))) {
        if (clip == CF_BITMAP) DeleteObject(data);
        if (clip == CF_ENHMETAFILE) DeleteEnhMetaFile((HENHMETAFILE)data);
        if (clip == CF_METAFILEPICT) {
            auto* mp = static_cast<METAFILEPICT*>(GlobalLock(data));
            DeleteMetaFile(mp->hMF);
            GlobalUnlock(data);
            GlobalFree(data);
        }
        ERR_REPORT(SEV_ERROR, "The chart could not be copied to the clipboard.");
        return 0;
    }
    EmptyClipboard();
    int ok = SetClipboardData(clip, data) != nullptr;
    CloseClipboard();
    if (!ok) ERR_REPORT(SEV_ERROR, "The chart could not be copied to the clipboard.");
    return ok;
}
