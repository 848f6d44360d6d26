// The schedule plots: a day schedule over the 24 hours of a day, and a week schedule's 12 day
// types in two charts (types 1 to 6 above, 7 to 12 below) that share one y range.
#pragma once
#include <windows.h>

#include "chart/ChartData.h"

struct DaySchedule;
struct WeekSchedule;

// Window classes "wndclsDSched" and "wndclsWSched"; the class atom, 0 on failure.
ATOM register_dsched_class(HINSTANCE instance);
ATOM register_wsched_class(HINSTANCE instance);

// Opens the plot of the schedule owned by `owner`, or shows the schedule in the open plot.
// The plot keeps a reference to the schedule given. Return 0.
int day_schedule_plot(HWND owner, DaySchedule* schedule);
int week_schedule_plot(HWND owner, WeekSchedule* schedule);

// The open plot windows (none when closed) and their charts (tests read them back).
extern HWND day_plot_window;
extern HWND week_plot_window;
XrtChart day_plot_chart();
XrtChart week_plot_chart(int lower);

LRESULT CALLBACK DaySchedWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK WeekSchedWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
