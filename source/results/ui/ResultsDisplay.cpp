#include <windows.h>

#include "results/ui/ResultsDisplay.h"

#include <cstdio>
#include <string>

#include "VORODID.h"
#include "model/Jctns.h"
#include "model/Levelw.h"
#include "model/ModelList.h"
#include "model/Occupants.h"
#include "model/Zones.h"
#include "core/Units.h"
#include "results/DisplayText.h"
#include "results/ui/PrintDlg.h"
#include "shell/AppState.h"
#include "shell/DisplayMode.h"
#include "shell/Shell.h"
#include "shell/Startup.h"
#include "shell/Wutils.h"
#include "zaroredaz/Layers.h"

HFONT results_display_font = nullptr;

namespace {

void text(HWND d, int id, const std::string& s) { SetDlgItemTextA(d, id, s.c_str()); }
void show(HWND d, int id, bool on) { ShowWindow(GetDlgItem(d, id), on ? SW_SHOWNA : SW_HIDE); }

template <class Cell>
int32_t cell_value(Cell** layer) {
    return layer && sketch_cell_on_grid(cursor_row, cursor_col) ? layer[cursor_row][cursor_col] : 0;
}

const char* level_name() { return level_current ? level_current->name : ""; }

void font_make(HWND d) {
    if (!results_display_font) {
        HDC dc = GetDC(d);
        results_display_font = CreateFontA(-MulDiv(8, GetDeviceCaps(dc, LOGPIXELSY), 72), 0, 0, 0, 400, 0, 0, 0,
                                           ANSI_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                           FIXED_PITCH, "Courier New");
        ReleaseDC(d, dc);
    }
    SendDlgItemMessageA(d, IDC_RD_CTM_BOX, WM_SETFONT, (WPARAM)results_display_font, FALSE);
    SendDlgItemMessageA(d, IDC_RD_FLOW_BOX, WM_SETFONT, (WPARAM)results_display_font, FALSE);
}

void component_headings(HWND d, const char* type) {
    show(d, IDC_RD_FLOW_BOX, true);
    show(d, IDC_RD_FLOW_GROUP, true);
    text(d, IDC_RD_CTM_GROUP, "Contaminant Results");
    text(d, IDC_RD_TYPE, type);
    text(d, IDC_RD_LEVEL, level_name());
    show(d, IDC_RD_AVG_HEADING, false);
    show(d, IDC_RD_AVG_HEADING2, false);
    show(d, IDC_RD_FLOW_HEADING, true);
}

void refresh_zone(HWND d) {
    const int32_t z = cell_value(zone_layer);
    component_headings(d, "Zone");
    text(d, IDC_RD_FLOW_GROUP, std::string("Zone Airflow Results [") +
                                   units_name_plain(UNITS_MASS_FLOW_RATE, default_flow_units) + "]");
    const Zone* zone = z >= 1 && z <= zone_count && ZnLst ? ZnLst[z] : nullptr;
    if (z == -1 || !zone) {
        text(d, IDC_RD_NAME, "Ambient");
        text(d, IDC_RD_NUMBER, "");
    } else {
        text(d, IDC_RD_NAME, zone->name);
        text(d, IDC_RD_NUMBER, std::to_string(z));
    }
    text(d, IDC_RD_FLOW_BOX, display_zone_airflows(zone ? z : -1));
    text(d, IDC_RD_CTM_BOX, display_contaminants(zone ? zone->sim_node : 0));
}

void refresh_junction(HWND d) {
    const int32_t j = cell_value(object_layer);
    const Junction* junction = j >= 1 && j <= junction_count && JctLst ? JctLst[j] : nullptr;
    if (!junction) return;
    component_headings(d, junction->type ? "Terminal" : "Junction");
    text(d, IDC_RD_FLOW_BOX, "N/A");
    text(d, IDC_RD_NAME, "N/A");
    text(d, IDC_RD_NUMBER, std::to_string(j));
    text(d, IDC_RD_CTM_BOX, display_contaminants(junction->sim_node));
}

void refresh_occupant(HWND d) {
    if (exposure_count <= 0) {
        text(d, IDC_RD_CTM_BOX, "Set simulation output parameters to\r\nprovide occupant exposure data.");
        return;
    }
    text(d, IDC_RD_CTM_BOX,
         "See .EBW file for summary exposure restuls, or\r\nplot transient exposure via Simulation menu.");
    const int32_t e = cell_value(object_layer);
    text(d, IDC_RD_CTM_GROUP, "Exposure Results");
    text(d, IDC_RD_FLOW_GROUP, "Dose Results");
    text(d, IDC_RD_TYPE, "Occupant");
    text(d, IDC_RD_LEVEL, level_name());
    text(d, IDC_RD_NAME, "n/a");
    const OccupantExposure* o = e >= 1 && e <= exposure_count && PxLst ? PxLst[e] : nullptr;
    text(d, IDC_RD_NUMBER, o ? std::to_string(o->number) : std::string());
    show(d, IDC_RD_AVG_HEADING, true);
    show(d, IDC_RD_FLOW_HEADING, false);
    show(d, IDC_RD_FLOW_BOX, false);
    show(d, IDC_RD_FLOW_GROUP, false);
    show(d, IDC_RD_AVG_HEADING2, false);
}

}  // namespace

INT_PTR CALLBACK ResultsDisplayDlgProc(HWND d, UINT message, WPARAM, LPARAM lparam) {
    switch (message) {
        case WM_INITDIALOG:
            font_make(d);
            switch (lparam) {
                case 0:
                    window_place_beside_sketch(d);
                    break;
                case 32:
                    refresh_zone(d);
                    break;
                case 1024:
                    refresh_junction(d);
                    break;
                case 131:
                    refresh_occupant(d);
                    break;
                default:
                    break;
            }
            RedrawWindow(d, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
            return TRUE;
        case WM_CLOSE:
            DestroyWindow(d);
            results_display_window = nullptr;
            if (results_display_font) DeleteObject(results_display_font);
            results_display_font = nullptr;
            return FALSE;
        case WM_HELP:
            html_help(d, help_path, PLOT_HELP_CONTEXT, 2013);
            return TRUE;
        default:
            return FALSE;
    }
}

void command_results_display(HWND window, int32_t, HWND, int32_t) {
    if (view_mode != VIEW_RESULTS) SendMessageA(window, WM_COMMAND, IDM_RESULTS_MODE, 0);
    if (results_display_window || !results_available) {
        if (results_display_window) SendMessageA(results_display_window, WM_CLOSE, 0, 0);
        return;
    }
    HINSTANCE inst = app_instance ? app_instance : GetModuleHandleA(nullptr);
    results_display_window =
        CreateDialogParamA(inst, MAKEINTRESOURCEA(IDD_RESULTS_DISPLAY), window, ResultsDisplayDlgProc, 0);
    if (zaroredaz_window) InvalidateRect(zaroredaz_window, nullptr, FALSE);
}
