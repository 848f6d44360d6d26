// The window side of running a simulation and of Results Mode: the run procedure, the solver
// launch, the time-step commands with the "Go To Date/Time" dialog and the flow arrows on the
// ZaroreDaz.
#pragma once
#include <windows.h>

#include <cstdint>

// Run Simulation (4026) or Create Input File (4024): leaves Results Mode, checks the input
// files and the building, saves, and for a run starts the solver and enters Results Mode on
// its results. Stops without running when the save did not reach the project's file.
void simulation_start(HWND window, int32_t command);
// Starts the solver beside the program on the saved project file and waits for it. Returns
// its exit code (0 results written); a solver that cannot be started gives a nonzero value.
uint32_t simulation_run_solver();
// The solver's full path: the program's folder and "DEDUVAV2.exe".
void solver_path(char* out, size_t size);

// Command handlers of the main window: 4024 and 4026; the time steps 4034 .. 4037, 4111,
// 4112 and 4113 (the dialog).
void command_simulation_start(HWND window, int32_t id, HWND control, int32_t notification);
void command_results_step(HWND window, int32_t id, HWND control, int32_t notification);

// Modal dialog IDD_GOTO_DATE_TIME.
INT_PTR CALLBACK GoToDateTimeDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

// Draws the flow arrows of the current level on dc (path results loaded only): over the
// ZaroreDaz view, or with whole_grid over a drawing of the whole grid (the bitmap export).
void results_arrows_paint(HDC dc, int whole_grid = 0);

// results_install and the window hooks: the menus' view of the results, Results Mode entry
// with its first step loaded and shown, and the step time in the status bar.
void results_window_install();
