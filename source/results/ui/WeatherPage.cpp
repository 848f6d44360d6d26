#include <windows.h>

#include "results/ui/WeatherPage.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "VORODID.h"
#include "core/Parse.h"
#include "model/RunControl.h"
#include "model/Zones.h"
#include "project/ProjectName.h"
#include "results/SimParams.h"
#include "schedules/WindPressure.h"
#include "shell/FileDialog.h"
#include "core/Utils.h"

namespace {

void enable(HWND page, int id, bool on) { EnableWindow(GetDlgItem(page, id), on ? TRUE : FALSE); }

void dates_show(HWND page, int first_id, int last_id, bool valid, int32_t first, int32_t last) {
    SetDlgItemTextA(page, first_id, valid ? fmt_date_mmmdd(first) : " N/A");
    SetDlgItemTextA(page, last_id, valid ? fmt_date_mmmdd(last) : " N/A");
}

struct FileGroup {
    int name, first, last, use, steady;
    int kind;  // WTH_KIND_*
    int32_t group_bit;
    const char* none;
    int32_t wpc_flag;
};

void group_show(HWND page, const WeatherPageFiles& f, const FileGroup& g, const char* path, uint32_t groups) {
    const bool on = (groups & (uint32_t)g.group_bit) != 0;
    for (int id : {g.name, g.use, g.steady}) enable(page, id, on);
    if (!on) {
        SetDlgItemTextA(page, g.name, " N/A");
        dates_show(page, g.first, g.last, false, 0, 0);
        return;
    }
    int32_t first = 1, last = 365;
    const std::string open = project_data_path(path);
    const bool valid = path_named(path) && file_exists(open.c_str()) &&
                       read_wth_ctm_header(open.c_str(), g.kind, &first, &last) == 0;
    if (g.wpc_flag) {
        SetDlgItemTextA(page, g.name, "WPC file will be used.");
        dates_show(page, g.first, g.last, false, 0, 0);
        enable(page, g.use, false);
        enable(page, g.steady, false);
        return;
    }
    SetDlgItemTextA(page, g.name, path_named(path) || !path[0] ? path : g.none);
    dates_show(page, g.first, g.last, valid, first, last);
    enable(page, g.steady, valid || path_named(path) || !path[0]);
}

// The open-file dialog for a weather or contaminant file: a valid header takes the file, an
// invalid one leaves the path empty, a missing file keeps the path.
void file_choose(HWND page, char* path, int size, const char* keyword, int kind) {
    char file[FILE_BUFFER_SIZE], title[FILE_BUFFER_SIZE] = "";
    std::snprintf(file, sizeof file, "%s", path_named(path) ? path : "");
    if (file_open_dialog(page, file, title, keyword) != FILE_OPEN_CHOSEN) return;
    int32_t first, last;
    if (read_wth_ctm_header(file, kind, &first, &last) == 0)
        std::snprintf(path, (size_t)size, "%s", file);
    else
        path[0] = 0;
}

}  // namespace

void weather_page_files_show(HWND page, const WeatherPageFiles& f) {
    const RunControl& rc = *f.rc;
    const uint32_t groups = simulation_groups(rc, ctm_count);
    group_show(page, f,
               {IDC_WP_WTH_NAME, IDC_WP_WTH_FIRST, IDC_WP_WTH_LAST, IDC_WP_WTH_USE, IDC_WP_WTH_STEADY,
                WTH_KIND_WEATHER, SIMGRP_WEATHER_FILE, "None: Use Steady State Weather", wpc_use_pressures},
               f.weather, groups);
    group_show(page, f,
               {IDC_WP_CTM_NAME, IDC_WP_CTM_FIRST, IDC_WP_CTM_LAST, IDC_WP_CTM_USE, IDC_WP_CTM_STEADY,
                WTH_KIND_CONTAMINANT, SIMGRP_CTM_FILE, "None: Use Steady State Outdoor Contaminants",
                wpc_use_contaminants},
               f.contaminant, groups);
    const int layout = simulation_date_layout(rc.sim_af, rc.sim_mf);
    const bool on = layout == DATES_TRANSIENT || layout == DATES_CYCLIC;
    for (int id : {IDC_WP_WPC_NAME, IDC_WP_WPC_USE, IDC_WP_WPC_TRANSIENT, IDC_WP_WPC_DVF_ONLY}) enable(page, id, on);
    CheckDlgButton(page, IDC_WP_WPC_PRESSURE, wpc_use_pressures ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(page, IDC_WP_WPC_CONTAMINANT, wpc_use_contaminants ? BST_CHECKED : BST_UNCHECKED);
    if (!on) {
        SetDlgItemTextA(page, IDC_WP_WPC_NAME, "N/A");
        dates_show(page, IDC_WP_WPC_FIRST, IDC_WP_WPC_LAST, false, 0, 0);
        return;
    }
    CheckDlgButton(page, IDC_WP_WPC_DVF_ONLY, rc.flags[RC_FLAG_WPC_DVF_ONLY] ? BST_CHECKED : BST_UNCHECKED);
    if (!path_named(f.wpc->wpc_path)) {
        SetDlgItemTextA(page, IDC_WP_WPC_NAME, "None");
        dates_show(page, IDC_WP_WPC_FIRST, IDC_WP_WPC_LAST, false, 0, 0);
        CheckDlgButton(page, IDC_WP_WPC_PRESSURE, BST_UNCHECKED);
        CheckDlgButton(page, IDC_WP_WPC_CONTAMINANT, BST_UNCHECKED);
        enable(page, IDC_WP_WPC_TRANSIENT, false);
        return;
    }
    SetDlgItemTextA(page, IDC_WP_WPC_NAME, f.wpc->wpc_path);
    const bool read = read_wpc_file(f.wpc, 1) >= 0;
    dates_show(page, IDC_WP_WPC_FIRST, IDC_WP_WPC_LAST, read, f.wpc->day_start, f.wpc->day_end);
    CheckDlgButton(page, IDC_WP_WPC_PRESSURE, wpc_use_pressures ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(page, IDC_WP_WPC_CONTAMINANT, wpc_use_contaminants ? BST_CHECKED : BST_UNCHECKED);
    enable(page, IDC_WP_WPC_TRANSIENT, true);
}

bool weather_page_files_command(HWND page, int id, int code, const WeatherPageFiles& f) {
    if (code != BN_CLICKED) return false;
    switch (id) {
        case IDC_WP_WTH_USE:
            file_choose(page, f.weather, f.path_size, "WTH", WTH_KIND_WEATHER);
            break;
        case IDC_WP_CTM_USE:
            file_choose(page, f.contaminant, f.path_size, "CTM", WTH_KIND_CONTAMINANT);
            break;
        case IDC_WP_WTH_STEADY:
            std::snprintf(f.weather, (size_t)f.path_size, "null");
            break;
        case IDC_WP_CTM_STEADY:
            std::snprintf(f.contaminant, (size_t)f.path_size, "null");
            break;
        case IDC_WP_WPC_USE: {
            char file[FILE_BUFFER_SIZE], title[FILE_BUFFER_SIZE] = "";
            std::snprintf(file, sizeof file, "%s", path_named(f.wpc->wpc_path) ? f.wpc->wpc_path : "");
            if (file_open_dialog(page, file, title, "WPC") != FILE_OPEN_CHOSEN) break;
            WpcSettings trial = *f.wpc;
            std::snprintf(trial.wpc_path, sizeof trial.wpc_path, "%s", file);
            // A file that cannot be read leaves the previous one.
            if (read_wpc_file(&trial, 1) >= 0) *f.wpc = trial;
            break;
        }
        case IDC_WP_WPC_TRANSIENT:
            std::snprintf(f.wpc->wpc_path, sizeof f.wpc->wpc_path, "null");
            f.wpc->ewc_path[0] = '\0';
            wpc_use_pressures = wpc_use_contaminants = wpc_in_use = 0;
            break;
        case IDC_WP_WPC_DVF_ONLY:
            f.rc->flags[RC_FLAG_WPC_DVF_ONLY] = f.rc->flags[RC_FLAG_WPC_DVF_ONLY] ? 0 : 1;
            break;
        default:
            return false;
    }
    weather_page_files_show(page, f);
    return true;
}
