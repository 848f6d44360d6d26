// "Print Graph": how a results chart is printed or put on the clipboard.
#pragma once
#include <windows.h>

#include <cstdint>

#include "chart/ChartData.h"

// HTML Help's command for a topic number.
constexpr UINT PLOT_HELP_CONTEXT = 0x000F;

struct PrintGraphRequest {
    XrtChart chart;
    int32_t format;  // 1 BMP, 2 EMF, 3 placeable WMF, 4 WMF
    int32_t scale;   // 1 none, 2 width, 3 height, 4 fit, 5 stretch
    int32_t reserved[4];
    int32_t clipboard;  // 1 copy to the clipboard instead of printing
};

// Template IDD_PRINT_GRAPH; the creation parameter is the request. Ends with 1 (OK) or 0.
INT_PTR CALLBACK PrintGraphDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

// Runs the dialog over the owner on the chart and then prints it or copies it.
void print_graph_run(HWND owner, XrtChart chart);
// The printer the charts go to; tests may put another (a picture file) in its place.
using PlotPrintFn = int (*)(XrtChart chart, int format, int scale, int r1, int r2, int r3, int r4);
extern PlotPrintFn plot_print_hook;
