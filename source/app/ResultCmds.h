// The Simulation menu's commands of the exports and reports: Export Results, Generate Shaft
// Report and Create TRNSYS Input File, and the hooks that let the ZaroreDaz's clicks, the
// shaft report and the duct balance reach their windows.
#pragma once
#include <windows.h>

#include <cstdint>

void command_export_results(HWND window, int32_t id, HWND control, int32_t notification);
void command_shaft_report(HWND window, int32_t id, HWND control, int32_t notification);
void command_create_trnsys(HWND window, int32_t id, HWND control, int32_t notification);

// Installs the hooks (done when the main window is created).
void result_commands_install();
