// The results plot dialogs: contaminant concentrations of zones, occupant exposures and the
// airflows of paths, duct segments and junctions, each over chosen days of the open results.
#pragma once
#include <windows.h>

#include <cstdint>

// Template IDD_CTM_CHART; ends with 0.
INT_PTR CALLBACK CtmChartDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// Template IDD_EXPOS_CHART; ends with 0.
INT_PTR CALLBACK ExposChartDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// Template IDD_FLOW_CHART; ends with 0.
INT_PTR CALLBACK FlowChartDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

// The main window's commands 4051, 4060 and 4052: the dialog over the main window with the
// floating status hidden (4051 without zones: "There are no zones to plot.").
void command_plot_contaminants(HWND window, int32_t id, HWND control, int32_t notification);
void command_plot_exposures(HWND window, int32_t id, HWND control, int32_t notification);
void command_plot_airflows(HWND window, int32_t id, HWND control, int32_t notification);
// Runs a plot dialog modal over the window with the floating status hidden.
void plot_dialog_run(HWND window, int template_id, DLGPROC proc);
