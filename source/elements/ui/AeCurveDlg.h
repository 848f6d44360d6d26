// Dialog procedures and charts of the fan and cubic-spline model dialogs (AeFanDlg.h and
// AeCsfDlg.h are their entry points).
#pragma once
#include <windows.h>

#include "chart/ChartWnd.h"
#include "core/Csf.h"
#include "elements/ui/AePlrDlg.h"
#include "elements/ElementData.h"
#include "elements/FlowElement.h"

// The chart and point list of a curve dialog: the chart, its data and the two fonts.
struct CurveChart {
    XrtChart chart;
    XrtData* data;
    HFONT chart_font;
    HFONT list_font;
};
// Gives the list its fixed-pitch font and attaches a new chart to the chart control.
void curve_chart_open(HWND dialog, int list_id, int chart_id, CurveChart* c);
// Frees the chart's data.
void curve_chart_data_free(CurveChart* c);
// Frees the data, the chart and the fonts.
void curve_chart_close(CurveChart* c);
// The selected line of a list box, -1 none.
int curve_list_selection(HWND dialog, int id);

// Fan model dialogs: 1 OK, 2 Cancel.
INT_PTR CALLBACK FanCmfDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK FanCvfDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK FanCurveDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// "Fan Performance" on a FanData: 1 OK, 0 Cancel.
INT_PTR CALLBACK FanPerformanceDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// "Cubic Spline Fit AFE Data" for the type csf_dialog_type set: 1 OK, 0 Cancel.
INT_PTR CALLBACK SplineDataDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

// The fan curve's chart: with more than 3 points, the measured pressure rises as markers and
// the cubic fit of the revised ones as a line, in the display units of the points. Replaces
// *data (destroying the old data). Returns 1 drawn, 0 nothing new.
int fan_curve_plot(XrtChart chart, const FanData* fan, XrtData** data, HFONT font);
// An empty chart on the control in place of *chart (after a failed fit): the data are
// destroyed and the chart is made anew.
void curve_chart_empty(XrtChart* chart, HWND control, XrtData** data);
// Draws curve samples: the points as blue markers, the curve as a blue line and, with four
// series, the points that start failing segments as red diamonds and those segments in red.
// Replaces *data.
void curve_plot_show(XrtChart chart, const CsfPlot* plot, XrtData** data, HFONT font, const char* x_title,
                     const char* y_title);
// The spline chart of the dialog's type; a failed fit empties the chart (a new chart on the
// same control, returned through *chart). Returns 1 drawn.
int spline_plot(XrtChart* chart, HWND control, const SplineData* spline, int type, XrtData** data,
                HFONT font);
