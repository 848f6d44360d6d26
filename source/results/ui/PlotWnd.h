// What the three results plots share: the graph window with its chart, the chart header, the
// days to plot, the lists of items with their Add and Remove, the dates and comment fields,
// "Plot Data", "Print..." with the Print Graph dialog, and "Done".
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "chart/ChartData.h"
#include "core/OList.h"

// The chart of the open graph window and the chart's own window.
extern XrtChart results_chart;
extern HWND results_chart_window;
// Times New Roman 14, made with a graph window and deleted with it.
extern HFONT chart_font;
// Three header lines and a null entry: project, dates, comment.
extern const char* chart_header[4];
extern int32_t plot_first_day, plot_last_day;
extern HWND ctm_graph_window, expos_graph_window, flow_graph_window;

// A graph window kind: class, title, chart name, its handle and the plot it shows. build
// returns false when the results could not be read (the chart then shows no data).
struct PlotGraph {
    const char* class_name;
    const char* title;
    const char* chart_name;
    HWND* window;
    bool (*build)();
    void (*free)();
};
extern const PlotGraph ctm_graph, expos_graph, flow_graph;

ATOM register_ctm_graph_class(HINSTANCE instance);
ATOM register_expos_graph_class(HINSTANCE instance);
ATOM register_flow_graph_class(HINSTANCE instance);
LRESULT CALLBACK CtmGraphWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK ExposGraphWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK FlowGraphWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// Opens the graph window next to the dialog, or rebuilds the plot in the open one. Nothing
// when the list is empty.
void plot_graph_show(HWND dialog, const PlotGraph& graph, const OListNode* list);

// The chart's grey grid line style.
extern XrtDataStyle plot_grid_style;
// Every style of a data set's array (1280 or 1281) gets point style 1, and line pattern lpat
// when it is above 0.
void plot_styles_points(XrtChart chart, int id, int lpat);
// The chart of a plot whose results could not be read: no data, the header says so.
void plot_chart_unavailable(XrtChart chart);

// Empties the list box and adds the text of every entry (kind 0, 2 or 3) in order; selects the
// entry whose text equals `text` (entry 0 when none). Returns the count.
int plot_list_fill(HWND list, const OListNode* head, int kind, const char* text);
// Text of an entry of a list of that kind.
const char* plot_entry_text(const OListNode* node, int kind);

// One plot dialog's lists and the entry of the item shown.
struct PlotDialog {
    HWND dialog = nullptr;
    const PlotGraph* graph = nullptr;
    int list_id = 0;
    int box_kind = OLIST_TEXT;       // kind of the list box's list: 0, or 2 for the airflow plot
    OListNode* box = nullptr;        // the list box's entries
    OListNode* labels = nullptr;     // series labels (kind 3)
    OListNode* labels2 = nullptr;    // second set's labels (airflow plot)
    int help_topic = 0;
    bool has_dates = false;          // the results hold records to plot
    // The pending entry; key < 0 when there is none.
    int32_t key = -1;
    int32_t object = 0;
    std::string text, label, label2;
};

// Opening parts: the project header line, the comment limit, the dates and header line 2.
// Both plot days start at the simulation's start day when the results hold records.
void plot_dialog_open(PlotDialog* p);
// Builds the "Date:" header line from the plot days.
void plot_header_dates();
// Adds the pending entry to the lists; false when it is listed already or there is none.
bool plot_entry_add(PlotDialog* p);
// The common commands (Add, Remove, dates, comment, Plot Data, Print..., Done, Help). True
// when the command was one of them.
bool plot_dialog_command(PlotDialog* p, int id, int code);
// Frees the lists.
void plot_dialog_free(PlotDialog* p);
// "Plot Data" enabled while there is something to plot.
void plot_data_enable(PlotDialog* p);

struct PlotAxis;

// The procedures of one plot dialog, for plot_dialog_proc.
struct PlotDialogProcs {
    void (*init)(HWND dialog);
    void (*command)(HWND dialog, int id, int code);
    void (*spin)(HWND dialog, int delta);  // null without a spin control
    int spin_id;
    int help_topic;
};
// The messages every plot dialog handles alike: opening, help, commands, the spin's steps and
// the close box (as "Done").
INT_PTR plot_dialog_proc(const PlotDialogProcs& procs, HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

// Room for n y values, all XRT_HOLE; false after the ERROR "Not enough memory to show graph.".
bool plot_values_alloc(std::vector<double>* y, size_t n);
// Chart data of the axis's points with `series` y arrays laid end to end in y.
XrtData* plot_data_make(const PlotAxis& axis, const std::vector<double>& y, int series);
// The label texts of a kind-3 list, each `repeat` times, and a null entry.
std::vector<const char*> plot_labels(const OListNode* labels, int repeat);
// Number of entries of a list.
int plot_list_count(const OListNode* list);
// The attributes every results chart gets: its data, labels and y title, the header, fonts, the
// time axis with its label format and step and its title, the legend and the grey grid.
void plot_chart_common(XrtChart chart, XrtData* data, const char* const* labels, const char* y_title,
                       const char* x_title, const char* format, double step);
// Takes the data sets out of the chart and destroys them.
void plot_data_release(XrtData** first, XrtData** second);
