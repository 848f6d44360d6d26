// "Simulation Parameters": the property sheet that edits a working copy of the run control
// with its Run Control, Weather, Output, Airflow Numerics and Contaminant Numerics pages, and
// starts a run from its Run button.
#pragma once
#include <windows.h>

#include <cstdint>

struct RunControl;

// Set by the Run button; the caller starts the run and clears it.
extern int simulation_run_request;
// The working block of the sheet the command opened.
extern RunControl simulation_working;

// The sheet on a working block (and copies of the files, the WPC settings, the solver's display
// mode and the echo setting). Returns the sheet's result, nonzero for OK; a modeless sheet
// (sheet_kit_modeless) stays open in sheet_kit_window and -1 returns.
INT_PTR simulation_parameters_show(HWND owner, RunControl* working);
// What follows the sheet: on OK or a run request the working block and its companions are
// taken (a WPC file of "null" clears the WPC use flags); a run request is cleared and the Run
// Simulation command sent to the window.
void simulation_parameters_end(HWND window, INT_PTR result);
// Command 4022 (F4): the sheet on a copy of the project's run control.
void command_simulation_parameters(HWND window, int32_t id, HWND control, int32_t notification);

// The Weather page asks the Weather and Wind Parameters sheet through this hook (null: the
// button is disabled). Nonzero when the steady weather changed.
extern int (*simulation_weather_sheet_hook)(HWND owner);

INT_PTR CALLBACK RunControlPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK WeatherPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK OutputPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK AirflowNumericsPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK ContaminantNumericsPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam);
