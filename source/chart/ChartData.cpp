// Charts, data and attributes of the chart component; axis ranges and labels.
#include "chart/ChartData.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

struct XrtData {
    int kind = XRT_DATA_SHARED_X;
    int series = 0;
    int points = 0;
    std::vector<double> x;  // shared: points; own: series x points
    std::vector<double> y;  // series x points
};

struct Chart {
    std::map<int, int> ints;
    std::map<int, double> doubles;
    std::map<int, std::string> texts;
    std::map<int, std::vector<std::string>> lists;
    std::map<int, std::vector<char*>> list_views;  // null-terminated views of `lists`
    std::map<int, void*> pointers;                 // fonts and other handles, kept as given
    std::map<int, std::vector<XrtValueLabel>> value_labels;
    std::map<int, std::vector<std::string>> value_label_texts;
    XrtData* data[2] = {nullptr, nullptr};
    std::vector<std::unique_ptr<XrtDataStyle>> styles[2];
    std::vector<XrtDataStyle*> style_views[2];
    XrtDataStyle grid[2] = {};
    bool grid_set[2] = {false, false};
    void* window = nullptr;
};

void (*chart_window_release)(Chart* chart) = nullptr;

namespace {

std::vector<Chart*>& charts() {
    static std::vector<Chart*> all;
    return all;
}

bool chart_known(const Chart* chart) {
    return chart && std::find(charts().begin(), charts().end(), chart) != charts().end();
}

XrtDataStyle style_default(int n) {
    static const int32_t colors[] = {xrt_rgb(0, 0, 255),   xrt_rgb(255, 0, 0),   xrt_rgb(0, 128, 0),
                                     xrt_rgb(255, 0, 255), xrt_rgb(0, 128, 128), xrt_rgb(128, 64, 0),
                                     xrt_rgb(0, 0, 0),     xrt_rgb(128, 0, 128)};
    XrtDataStyle s{};
    s.lpat = XRT_LPAT_SOLID;
    s.fpat = 1;
    s.color = s.pcolor = colors[n % 8];
    s.width = 1;
    s.point = 2 + (n % 11);
    s.psize = 6;
    return s;
}

void style_views_update(Chart* c, int set) {
    c->style_views[set].clear();
    for (auto& s : c->styles[set]) c->style_views[set].push_back(s.get());
    c->style_views[set].push_back(nullptr);
}

void style_set(Chart* c, int set, int n, const XrtDataStyle& style) {
    auto& v = c->styles[set];
    while ((int)v.size() <= n) v.push_back(std::make_unique<XrtDataStyle>(style_default((int)v.size())));
    *v[n] = style;
    style_views_update(c, set);
}

void list_set(Chart* c, int id, const char* const* lines) {
    auto& list = c->lists[id];
    list.clear();
    for (int i = 0; lines && lines[i]; i++) list.push_back(lines[i]);
    auto& view = c->list_views[id];
    view.clear();
    for (auto& s : list) view.push_back(&s[0]);
    view.push_back(nullptr);
}

bool is_text_id(int id) { return (id >= 3072 && id <= 3079); }
bool is_list_id(int id) {
    return id == XRTN_LABELS || id == XRTN_LABELS2 || id == XRTN_HEADER || id == XRTN_FOOTER;
}

void value_set(Chart* c, int id, va_list* ap) {
    switch (xrt_value_kind(id)) {
        case XRT_VALUE_DOUBLE: {
            double v = va_arg(*ap, double);
            if (v >= XRT_HOLE && id >= XRTN_AXIS_X_MAX && id <= XRTN_AXIS_Y_MIN)
                c->doubles.erase(id);
            else
                c->doubles[id] = v;
            return;
        }
        case XRT_VALUE_INT:
            c->ints[id] = va_arg(*ap, int);
            return;
        default:
            break;
    }
    void* p = va_arg(*ap, void*);
    if (id == XRTN_DATA || id == XRTN_DATA2) {
        c->data[id - XRTN_DATA] = static_cast<XrtData*>(p);
    } else if (id == XRTN_STYLES || id == XRTN_STYLES2) {
        auto* const* styles = static_cast<XrtDataStyle* const*>(p);
        for (int n = 0; styles && styles[n]; n++) style_set(c, id - XRTN_STYLES, n, *styles[n]);
    } else if (id == XRTN_GRID_X_STYLE || id == XRTN_GRID_Y_STYLE) {
        int k = id - XRTN_GRID_X_STYLE;
        c->grid_set[k] = p != nullptr;
        if (p) c->grid[k] = *static_cast<const XrtDataStyle*>(p);
    } else if (is_text_id(id)) {
        c->texts[id] = p ? static_cast<const char*>(p) : "";
    } else if (is_list_id(id)) {
        list_set(c, id, static_cast<const char* const*>(p));
    } else if (id == XRTN_AXIS_X_VALUE_LABELS) {
        auto& labels = c->value_labels[id];
        auto& texts = c->value_label_texts[id];
        labels.clear();
        texts.clear();
        for (auto* l = static_cast<const XrtValueLabel*>(p); l && l->text; l++) texts.push_back(l->text);
        int i = 0;
        for (auto* l = static_cast<const XrtValueLabel*>(p); l && l->text; l++, i++)
            labels.push_back({l->value, texts[i].c_str()});
        labels.push_back({0.0, nullptr});
    } else {
        c->pointers[id] = p;
    }
}

void value_get(Chart* c, int id, va_list* ap) {
    switch (xrt_value_kind(id)) {
        case XRT_VALUE_DOUBLE: {
            double* out = va_arg(*ap, double*);
            if (!out) return;
            if (id >= XRTN_AXIS_X_MAX && id <= XRTN_AXIS_Y_MIN && !c->doubles.count(id)) {
                // The range the chart chose.
                bool is_x = id == XRTN_AXIS_X_MAX || id == XRTN_AXIS_X_MIN;
                ChartAxis a = chart_axis(c, is_x ? 0 : 1);
                *out = (id == XRTN_AXIS_X_MAX || id == XRTN_AXIS_Y_MAX) ? a.max : a.min;
            } else {
                auto it = c->doubles.find(id);
                *out = it == c->doubles.end() ? 0.0 : it->second;
            }
            return;
        }
        case XRT_VALUE_INT: {
            int* out = va_arg(*ap, int*);
            if (out) *out = chart_int(c, id, 0);
            return;
        }
        default:
            break;
    }
    void** out = va_arg(*ap, void**);
    if (!out) return;
    *out = nullptr;
    if (id == XRTN_DATA || id == XRTN_DATA2) {
        *out = c->data[id - XRTN_DATA];
    } else if (id == XRTN_STYLES || id == XRTN_STYLES2) {
        int set = id - XRTN_STYLES;
        XrtData* d = c->data[set];
        int n = d ? d->series : 0;
        for (int k = (int)c->styles[set].size(); k < n; k++) style_set(c, set, k, style_default(k));
        style_views_update(c, set);
        *out = c->style_views[set].data();
    } else if (id == XRTN_GRID_X_STYLE || id == XRTN_GRID_Y_STYLE) {
        int k = id - XRTN_GRID_X_STYLE;
        *out = c->grid_set[k] ? &c->grid[k] : nullptr;
    } else if (is_text_id(id)) {
        auto it = c->texts.find(id);
        if (it != c->texts.end()) *out = &it->second[0];
    } else if (is_list_id(id)) {
        auto it = c->list_views.find(id);
        if (it != c->list_views.end()) *out = it->second.data();
    } else if (id == XRTN_AXIS_X_VALUE_LABELS) {
        auto it = c->value_labels.find(id);
        if (it != c->value_labels.end()) *out = it->second.data();
    } else {
        auto it = c->pointers.find(id);
        if (it != c->pointers.end()) *out = it->second;
    }
}

int data_index(const XrtData* d, int series, int point) { return series * d->points + point; }

}  // namespace

int xrt_value_kind(int id) {
    if (id == XRTN_AXIS_X_GRID || id == XRTN_AXIS_Y_GRID || id == XRTN_AXIS_X_NUM ||
        (id >= XRTN_AXIS_X_TICK && id <= XRTN_AXIS_Y_MIN))
        return XRT_VALUE_DOUBLE;
    if (id == XRTN_DATA || id == XRTN_DATA2 || id == XRTN_GRID_X_STYLE || id == XRTN_GRID_Y_STYLE ||
        id == XRTN_STYLES || id == XRTN_STYLES2 || (id >= XRTN_FONT_HEADER && id <= XRTN_FONT_FOOTER) ||
        is_text_id(id) || is_list_id(id) || id == XRTN_AXIS_X_VALUE_LABELS)
        return XRT_VALUE_POINTER;
    return XRT_VALUE_INT;
}

XrtChart XrtCreate() {
    Chart* c = new Chart;
    charts().push_back(c);
    return c;
}

void XrtDestroy(XrtChart chart) {
    if (!chart_known(chart)) return;
    if (chart->window && chart_window_release) chart_window_release(chart);
    charts().erase(std::find(charts().begin(), charts().end(), chart));
    delete chart;
}

int XrtSetValues(XrtChart chart, ...) {
    if (!chart_known(chart)) return 0;
    va_list ap;
    va_start(ap, chart);
    for (int id = va_arg(ap, int); id != 0; id = va_arg(ap, int)) value_set(chart, id, &ap);
    va_end(ap);
    return 1;
}

int XrtGetValues(XrtChart chart, ...) {
    if (!chart_known(chart)) return 0;
    va_list ap;
    va_start(ap, chart);
    for (int id = va_arg(ap, int); id != 0; id = va_arg(ap, int)) value_get(chart, id, &ap);
    va_end(ap);
    return 1;
}

XrtDataStyle* XrtGetNthDataStyle(XrtChart chart, int n) {
    if (!chart_known(chart) || n < 0) return nullptr;
    if ((int)chart->styles[0].size() <= n) style_set(chart, 0, n, style_default(n));
    return chart->styles[0][n].get();
}

void XrtSetNthDataStyle(XrtChart chart, int n, const XrtDataStyle* style) {
    if (!chart_known(chart) || n < 0 || !style) return;
    style_set(chart, 0, n, *style);
}

XrtDataStyle** XrtDupDataStyles(XrtDataStyle* const* styles) {
    int n = 0;
    while (styles && styles[n]) n++;
    auto** copy = new XrtDataStyle*[n + 1];
    for (int i = 0; i < n; i++) copy[i] = new XrtDataStyle(*styles[i]);
    copy[n] = nullptr;
    return copy;
}

void XrtFreeDataStyles(XrtDataStyle** styles) {
    if (!styles) return;
    for (int i = 0; styles[i]; i++) delete styles[i];
    delete[] styles;
}

XrtData* XrtDataCreate(int kind, int series, int points) {
    if (series < 0 || points < 0) return nullptr;
    auto* d = new XrtData;
    d->kind = kind == XRT_DATA_OWN_X ? XRT_DATA_OWN_X : XRT_DATA_SHARED_X;
    d->series = series;
    d->points = points;
    d->x.assign((size_t)(d->kind == XRT_DATA_OWN_X ? series : 1) * (size_t)points, 0.0);
    d->y.assign((size_t)series * (size_t)points, XRT_HOLE);
    return d;
}

void XrtDataDestroy(XrtData* data) {
    if (!data) return;
    // No chart keeps showing data that are gone.
    for (Chart* c : charts())
        for (auto& d : c->data)
            if (d == data) d = nullptr;
    delete data;
}

int XrtDataSetXElement(XrtData* d, int series, int point, double value) {
    if (!d || point < 0 || point >= d->points || series < 0) return 0;
    if (d->kind == XRT_DATA_SHARED_X) series = 0;
    if (series >= (d->kind == XRT_DATA_SHARED_X ? 1 : d->series)) return 0;
    d->x[(size_t)data_index(d, series, point)] = value;
    return 1;
}

int XrtDataSetYElement(XrtData* d, int series, int point, double value) {
    if (!d || point < 0 || point >= d->points || series < 0 || series >= d->series) return 0;
    d->y[(size_t)data_index(d, series, point)] = value;
    return 1;
}

int XrtDataSetXData(XrtData* d, int series, const double* values, int count, int start) {
    if (!d || !values) return 0;
    for (int i = 0; i < count; i++) XrtDataSetXElement(d, series, start + i, values[i]);
    return 1;
}

int XrtDataSetYData(XrtData* d, int series, const double* values, int count, int start) {
    if (!d || !values) return 0;
    for (int i = 0; i < count; i++) XrtDataSetYElement(d, series, start + i, values[i]);
    return 1;
}

XrtData* chart_data(const Chart* c, int set) {
    return chart_known(c) && set >= 0 && set < 2 ? c->data[set] : nullptr;
}
int chart_data_series(const XrtData* d) { return d ? d->series : 0; }
int chart_data_points(const XrtData* d) { return d ? d->points : 0; }

double chart_data_x(const XrtData* d, int series, int point) {
    if (!d || point < 0 || point >= d->points || series < 0 || series >= d->series) return XRT_HOLE;
    return d->x[(size_t)data_index(d, d->kind == XRT_DATA_SHARED_X ? 0 : series, point)];
}

double chart_data_y(const XrtData* d, int series, int point) {
    if (!d || point < 0 || point >= d->points || series < 0 || series >= d->series) return XRT_HOLE;
    return d->y[(size_t)data_index(d, series, point)];
}

std::string chart_text(const Chart* c, int id) {
    if (!chart_known(c)) return "";
    auto it = c->texts.find(id);
    return it == c->texts.end() ? "" : it->second;
}

std::vector<std::string> chart_text_list(const Chart* c, int id) {
    if (!chart_known(c)) return {};
    auto it = c->lists.find(id);
    return it == c->lists.end() ? std::vector<std::string>{} : it->second;
}

int chart_int(const Chart* c, int id, int none) {
    if (!chart_known(c)) return none;
    auto it = c->ints.find(id);
    return it == c->ints.end() ? none : it->second;
}

XrtDataStyle chart_style(const Chart* c, int set, int n) {
    if (chart_known(c) && set >= 0 && set < 2 && n >= 0 && n < (int)c->styles[set].size())
        return *c->styles[set][n];
    return style_default(n + (set == 1 ? 4 : 0));
}

int chart_live_count() { return (int)charts().size(); }

void* chart_window(const Chart* c) { return chart_known(c) ? c->window : nullptr; }
void chart_window_set(Chart* c, void* window) {
    if (chart_known(c)) c->window = window;
}

void axis_nice(double lo, double hi, int ticks, double* min, double* max, double* step) {
    if (!std::isfinite(lo) || !std::isfinite(hi)) lo = 0.0, hi = 1.0;
    if (lo > hi) std::swap(lo, hi);
    if (hi - lo <= std::fabs(hi) * 1e-12 || hi == lo) {
        double pad = lo == 0.0 ? 1.0 : std::fabs(lo) * 0.1;
        lo -= pad;
        hi += pad;
    }
    if (ticks < 1) ticks = 1;
    double raw = (hi - lo) / ticks;
    double p = std::pow(10.0, std::floor(std::log10(raw)));
    double s = p;
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        s = m * p;
        if (s >= raw) break;
    }
    *step = s;
    *min = std::floor(lo / s + 1e-9) * s;
    *max = std::ceil(hi / s - 1e-9) * s;
}

namespace {

// Finite range of the values that are not holes.
struct Span {
    double lo = INFINITY, hi = -INFINITY;
    void add(double v) {
        if (!std::isfinite(v) || v >= XRT_HOLE) return;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    bool empty() const { return lo > hi; }
};

double chart_double(const Chart* c, int id, double none) {
    auto it = c->doubles.find(id);
    return it == c->doubles.end() ? none : it->second;
}

}  // namespace

ChartAxis chart_axis(const Chart* c, int axis) {
    ChartAxis a{0.0, 1.0, 0.2, 0.2, 0, 0};
    if (!chart_known(c) || axis < 0 || axis > 2) return a;
    if (axis == 0 && chart_int(c, XRTN_AXIS_X_LOG, 0) == 1) {
        Span decades;
        for (int set = 0; set < 2; set++) {
            const XrtData* d = c->data[set];
            for (int s = 0; d && s < d->series; s++)
                for (int i = 0; i < d->points; i++) {
                    double x = chart_data_x(d, s, i);
                    if (d->y[(size_t)data_index(d, s, i)] < XRT_HOLE && x > 0) decades.add(std::log10(x));
                }
        }
        a.log = 1;
        a.has_data = !decades.empty();
        a.min = a.has_data ? std::floor(decades.lo + 1e-9) : 0.0;
        a.max = a.has_data ? std::ceil(decades.hi - 1e-9) : 1.0;
        if (a.max <= a.min) a.max = a.min + 1;
        a.tick = a.grid = 1.0;
        return a;
    }
    Span span;
    for (int set = 0; set < 2; set++) {
        const XrtData* d = c->data[set];
        if (!d) continue;
        if (axis == 1 && set != 0) continue;
        if (axis == 2 && set != 1) continue;
        for (int s = 0; s < d->series; s++)
            for (int i = 0; i < d->points; i++) {
                double y = d->y[(size_t)data_index(d, s, i)];
                if (axis == 0) {
                    if (y < XRT_HOLE) span.add(chart_data_x(d, s, i));
                } else {
                    span.add(y);
                }
            }
    }
    a.has_data = !span.empty();
    double lo = a.has_data ? span.lo : 0.0, hi = a.has_data ? span.hi : 1.0;
    int min_id = axis == 0 ? XRTN_AXIS_X_MIN : XRTN_AXIS_Y_MIN;
    int max_id = axis == 0 ? XRTN_AXIS_X_MAX : XRTN_AXIS_Y_MAX;
    int tick_id = axis == 0 ? XRTN_AXIS_X_NUM : XRTN_AXIS_Y_TICK;
    if (axis == 2) min_id = max_id = tick_id = -1;  // the second axis always chooses
    bool fixed_lo = c->doubles.count(min_id) > 0, fixed_hi = c->doubles.count(max_id) > 0;
    if (fixed_lo) lo = c->doubles.at(min_id);
    if (fixed_hi) hi = c->doubles.at(max_id);
    double tick = chart_double(c, tick_id, 0.0);
    if (axis == 0 && tick <= 0) tick = chart_double(c, XRTN_AXIS_X_TICK, 0.0);
    double step = 0.0;
    axis_nice(lo, hi, 6, &a.min, &a.max, &step);
    if (tick > 0 && (hi - lo) / tick <= 200) {
        step = tick;
        a.min = std::floor(lo / tick + 1e-9) * tick;
        a.max = std::ceil(hi / tick - 1e-9) * tick;
        if (a.max <= a.min) a.max = a.min + tick;
    }
    if (fixed_lo) a.min = lo;
    if (fixed_hi) a.max = hi;
    if (!(a.max > a.min)) a.max = a.min + step;
    a.tick = step;
    int grid_id = axis == 0 ? XRTN_AXIS_X_GRID : axis == 1 ? XRTN_AXIS_Y_GRID : -1;
    a.grid = chart_double(c, grid_id, step);
    if (!(a.grid > 0) || (a.max - a.min) / a.grid > 400) a.grid = step;
    return a;
}

std::string axis_label(double value, double step, const char* time_format, const char* number_format) {
    char text[64];
    if (time_format && *time_format) {
        long s = std::lround(value);
        long day = 86400;
        s = ((s % day) + day) % day;
        int h = (int)(s / 3600), m = (int)(s % 3600 / 60);
        if (std::strstr(time_format, "%M"))
            std::snprintf(text, sizeof text, "%02d:%02d", h, m);
        else
            std::snprintf(text, sizeof text, "%02d", h);
        return text;
    }
    if (std::fabs(value) < std::fabs(step) * 1e-9) value = 0.0;
    if (number_format && std::strchr(number_format, 'e')) {
        const char* dot = std::strchr(number_format, '.');
        int digits = 0;
        if (dot)
            for (const char* p = dot + 1; *p == '0'; p++) digits++;
        std::snprintf(text, sizeof text, "%.*e", digits, value);
        return text;
    }
    // Plain decimals, as many as the step has; exponent form for very large or small values.
    double a = std::fabs(value), st = std::fabs(step);
    if (value == 0.0 || (a >= 1e-4 && a < 1e7 && st >= 1e-9)) {
        int decimals = 0;
        while (decimals < 9) {
            double scaled = st * std::pow(10.0, decimals);
            if (std::fabs(scaled - std::round(scaled)) <= 1e-6 * scaled) break;
            decimals++;
        }
        std::snprintf(text, sizeof text, "%.*f", decimals, value);
    } else {
        std::snprintf(text, sizeof text, "%.3g", value);
    }
    return text;
}
