// Windows of the chart component: the chart control class, charts in windows of their own,
// drawing with GDI, printing and the clipboard.
//
// A dialog places a control of class "OlectraChart2D" (chart_class_register makes the class)
// and draws a chart in it with XrtAttachWindow; XrtCreateWindow makes a child window of that
// class for a new chart. The control repaints from the chart's state on WM_PAINT; a chart's
// attribute or data change is shown at the next repaint (callers invalidate the control).
#pragma once
#include <windows.h>

#include "chart/ChartData.h"

// Picture formats of printing and copying.
enum { XRT_FORMAT_BMP = 1, XRT_FORMAT_EMF = 2, XRT_FORMAT_PLACEABLE_WMF = 3, XRT_FORMAT_WMF = 4 };
// Scaling of a printed chart on the page.
enum {
    XRT_SCALE_NONE = 1,
    XRT_SCALE_WIDTH = 2,
    XRT_SCALE_HEIGHT = 3,
    XRT_SCALE_FIT = 4,
    XRT_SCALE_STRETCH = 5,
};

extern const char* const chart_class_name;  // "OlectraChart2D"
// Registers the control class once; returns its atom (0 on failure).
ATOM chart_class_register();

// Registers a class of top-level windows that hold charts: redrawn on size changes, the
// program's icon "VOZORAR2", the arrow pointer, the button-face colour behind the charts.
ATOM chart_holder_class_register(HINSTANCE instance, const char* name, WNDPROC proc);

// A new chart in a child window at (x, y, width, height) of the parent's client area.
XrtChart XrtCreateWindow(const char* name, int x, int y, int width, int height, HWND parent,
                         HINSTANCE instance);
HWND XrtGetWindow(XrtChart chart);
// Draws the chart in the control (any window); 1 done.
int XrtAttachWindow(XrtChart chart, HWND control);
// The control no longer shows the chart; a window XrtCreateWindow made stays until XrtDestroy.
void XrtDetachWindow(XrtChart chart);
// The chart the control shows, or null.
XrtChart chart_of_window(HWND control);

// Draws the chart into the rectangle of a device context (screen, bitmap, printer, metafile).
// Fonts given to the chart are used on screen; other devices get fonts of the same face made
// for the device's resolution.
void chart_draw(XrtChart chart, HDC dc, const RECT& rect);

// Size in pixels the chart is drawn at when it is not on screen: its window's client size,
// else 640 x 400.
SIZE chart_picture_size(XrtChart chart);
// Plot area (inside the axes) of the chart drawn into the rectangle on the device context.
RECT chart_plot_area(XrtChart chart, HDC dc, const RECT& rect);

// Draws the chart on a page of the printer device context (or any device context of a page,
// such as a metafile's) between StartPage and EndPage, placed by the scaling code: as a bitmap
// for format 1, else drawn with lines and texts. Returns 1.
int chart_print_dc(XrtChart chart, HDC printer, int format, int scale);
// Writes the chart as a picture file of the format. Returns 1, or 0 after an ERROR.
int chart_save_file(XrtChart chart, int format, const char* path);
// Prints the chart on the default printer (the format is how the page is built: a bitmap or
// a metafile). Returns 1 printed, 0 after an ERROR (no printer among them).
int XrtPrint(XrtChart chart, int format, int scale, int reserved1, int reserved2, int reserved3,
             int reserved4);
// Puts the chart on the clipboard: CF_BITMAP for 1, CF_ENHMETAFILE for 2, CF_METAFILEPICT for
// 3 and 4. Returns 1, or 0 after an ERROR.
int XrtDrawToClipboard(XrtChart chart, int format);
