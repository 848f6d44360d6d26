// Our chart component: charts, their data and attributes, axis ranges and ticks.
// This half builds everywhere; ChartWnd.h adds the windows, drawing, printing and clipboard.
//
// Use:
//   XrtChart chart = XrtCreate();                       // or XrtCreateWindow (ChartWnd.h)
//   XrtData* data = XrtDataCreate(XRT_DATA_SHARED_X, 2, n);
//   XrtDataSetXData(data, 0, x, n, 0);  XrtDataSetYData(data, k, y_k, n, 0);
//   XrtSetValues(chart, XRTN_DATA, data, XRTN_AXIS_X_TITLE, "Flow", 0);
//   ...                                                  // XrtDataDestroy(data); XrtDestroy(chart);
// XrtSetValues / XrtGetValues take (id, value) pairs ended by id 0. The value of an id is a
// double for the ids xrt_value_kind gives XRT_VALUE_DOUBLE, a pointer for XRT_VALUE_POINTER and
// an int otherwise; XrtGetValues takes the address of a variable of that kind. Ids without a
// role here are kept and read back unchanged.
// A y value of XRT_HOLE or more is no value: lines break there and no marker is drawn.
// An axis minimum or maximum set to XRT_HOLE is the chart's own choice again.
// Data are copied in; destroying data takes them out of every chart that shows them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Chart;
struct XrtData;
using XrtChart = Chart*;

constexpr double XRT_HOLE = 1e308;

// Data kinds: one x array for all series, or x values per series.
enum { XRT_DATA_SHARED_X = 1, XRT_DATA_OWN_X = 2 };

// Style of one series: nine 32-bit words.
struct XrtDataStyle {
    int32_t lpat;    // line pattern: 1 none, 2 solid, 3 long dash, 4 dotted, 5 short dash, 6 dash-dot
    int32_t fpat;    // fill pattern (kept)
    int32_t color;   // line colour, 0x00BBGGRR
    int32_t width;   // line width in pixels
    int32_t point;   // marker: 1 none, 2 dot, 3 box, 4 triangle, 5 diamond, 6 star, 7 vertical line,
                     // 8 horizontal line, 9 cross, 10 filled circle, 11 filled square,
                     // 12 filled triangle, 13 filled diamond
    int32_t pcolor;  // marker colour, 0x00BBGGRR
    int32_t psize;   // marker size in pixels
    int32_t reserved[2];
};
enum { XRT_LPAT_NONE = 1, XRT_LPAT_SOLID = 2, XRT_POINT_NONE = 1 };
constexpr int32_t xrt_rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// One value label of an axis: a text at a value; a list ends with a null text.
struct XrtValueLabel {
    double value;
    const char* text;
};

// Attribute ids.
enum : int {
    XRTN_LEGEND_SHOW = 265,           // 1 shows the legend of the series labels
    XRTN_AXIS_X_LOG = 266,            // 1: logarithmic x axis in whole decades (x values above 0)
    XRTN_DATA = 768,                  // XrtData* of the first set (y axis)
    XRTN_DATA2 = 769,                 // XrtData* of the second set (second y axis)
    XRTN_GRID_X_STYLE = 1026,         // XrtDataStyle* of the grid lines across the x axis
    XRTN_GRID_Y_STYLE = 1027,         // XrtDataStyle* of the grid lines across the y axis
    XRTN_STYLES = 1280,               // null-terminated XrtDataStyle* array of the first set
    XRTN_STYLES2 = 1281,              // of the second set
    XRTN_AXIS_X_GRID = 1798,          // double: x grid spacing
    XRTN_AXIS_Y_GRID = 1799,          // double: y grid spacing
    XRTN_AXIS_X_NUM = 1801,           // double: x label spacing
    XRTN_AXIS_X_TICK = 1809,          // double: x tick spacing
    XRTN_AXIS_Y_TICK = 1810,          // double: y tick and label spacing
    XRTN_AXIS_X_MAX = 1811,           // double
    XRTN_AXIS_Y_MAX = 1812,           // double
    XRTN_AXIS_X_MIN = 1814,           // double
    XRTN_AXIS_Y_MIN = 1815,           // double
    XRTN_FONT_HEADER = 2048,          // font handle of header and legend
    XRTN_FONT_AXIS = 2049,            // font handle of axis labels and titles
    XRTN_FONT_FOOTER = 2051,          // font handle of the footer
    XRTN_AXIS_X_TITLE = 3072,         // text
    XRTN_AXIS_Y_TITLE = 3073,         // text
    XRTN_AXIS_Y2_TITLE = 3074,        // text
    XRTN_TIME_FORMAT = 3076,          // text: "%H" or "%H:%M" labels of a time x axis (seconds)
    XRTN_NUMBER_FORMAT = 3078,        // text: "0.00e-00" gives y labels in exponent form
    XRTN_LABELS = 3328,               // null-terminated text array: series labels of the first set
    XRTN_LABELS2 = 3329,              // of the second set
    XRTN_HEADER = 3332,               // null-terminated text array: header lines
    XRTN_FOOTER = 3333,               // null-terminated text array: footer lines
    XRTN_GRID_X_SHOW = 3614,          // 1 draws the grid across the x axis
    XRTN_GRID_Y_SHOW = 3615,          // 1 draws the grid across the y axis
    XRTN_AXIS_X_VALUE_LABELS = 3840,  // XrtValueLabel* list; shown when the x annotation is 2
    XRTN_AXIS_X_ANNO = 17152,         // x annotation: 1 values, 2 value labels, 3 time of day
    XRTN_AXIS_X_TIME = 20480,         // 1: the x values are seconds of a time axis
};

enum { XRT_VALUE_INT = 0, XRT_VALUE_DOUBLE = 1, XRT_VALUE_POINTER = 2 };
int xrt_value_kind(int id);

// Charts.
XrtChart XrtCreate();
// Ends the chart and any window made for it; its data stay with their owner.
void XrtDestroy(XrtChart chart);
// Returns 1; an unknown chart is 0.
int XrtSetValues(XrtChart chart, ...);
int XrtGetValues(XrtChart chart, ...);
// The chart's style of series n of the first set (a default one is made when missing); the
// record stays the chart's. Null for a negative n.
XrtDataStyle* XrtGetNthDataStyle(XrtChart chart, int n);
void XrtSetNthDataStyle(XrtChart chart, int n, const XrtDataStyle* style);
// Copy of a null-terminated style array, for XrtFreeDataStyles.
XrtDataStyle** XrtDupDataStyles(XrtDataStyle* const* styles);
void XrtFreeDataStyles(XrtDataStyle** styles);

// Data. Series and points beyond the sizes given at creation are ignored.
XrtData* XrtDataCreate(int kind, int series, int points);
void XrtDataDestroy(XrtData* data);
// x values of a series (of series 0 for shared x); count is cut to the data's points.
int XrtDataSetXData(XrtData* data, int series, const double* values, int count, int start);
int XrtDataSetYData(XrtData* data, int series, const double* values, int count, int start);
int XrtDataSetXElement(XrtData* data, int series, int point, double value);
int XrtDataSetYElement(XrtData* data, int series, int point, double value);

// ---------------------------------------------------------------------------------------------
// Reading a chart back (tests, drawing)

// Set 0 is XRTN_DATA, set 1 XRTN_DATA2.
XrtData* chart_data(const Chart* chart, int set);
int chart_data_series(const XrtData* data);
int chart_data_points(const XrtData* data);
double chart_data_x(const XrtData* data, int series, int point);
double chart_data_y(const XrtData* data, int series, int point);
// Text of a text id; "" when unset.
std::string chart_text(const Chart* chart, int id);
// Lines of a text-array id (header, footer, labels).
std::vector<std::string> chart_text_list(const Chart* chart, int id);
// Integer id, `none` when unset.
int chart_int(const Chart* chart, int id, int none);
// Style of series n of a set, as drawn (a default when the chart has none).
XrtDataStyle chart_style(const Chart* chart, int set, int n);
// Charts alive (XrtCreate minus XrtDestroy).
int chart_live_count();

// Axes: 0 x, 1 y, 2 second y.
struct ChartAxis {
    double min, max;  // shown range
    double tick;      // label spacing
    double grid;      // grid spacing
    int has_data;     // 0: no finite value; the range is 0..1
    int log;          // 1: a logarithmic x axis; min, max, tick and grid are in log10 of x
};
// Range of an axis: the values' range (x of both sets; y of set 0; y2 of set 1) made round
// by axis_nice, or by the label step set on the chart; a min or max set on the chart is kept.
// A logarithmic x axis spans the whole decades around its values above 0, a label a decade.
ChartAxis chart_axis(const Chart* chart, int axis);
// Round range around lo..hi with about `ticks` labels: step 1, 2 or 5 times a power of ten,
// min and max on multiples of it. An empty or single-value range is widened.
void axis_nice(double lo, double hi, int ticks, double* min, double* max, double* step);
// Label of a value: time of day from seconds with a "%H" / "%H:%M" format (hours taken
// modulo 24), exponent form for "0.00e-00", else as many decimals as the step has (values
// beyond 1e-4..1e7 in %.3g).
std::string axis_label(double value, double step, const char* time_format, const char* number_format);

// Windows hook: the window part releases a chart's window when it ends.
extern void (*chart_window_release)(Chart* chart);
// Window of a chart (HWND), set by the window part.
void* chart_window(const Chart* chart);
void chart_window_set(Chart* chart, void* window);
