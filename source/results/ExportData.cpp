// The writers behind the choices of the Export Data dialog.
#include "results/ExportData.h"

#include "core/MsgBox.h"
#include "model/Paths.h"
#include "model/Zones.h"
#include "results/ExportFile.h"
#include "results/FlowsOut.h"
#include "results/Summary.h"
#include "results/ZonesOut.h"

namespace {
const char* const CAPTION = "VOZORAR2";
}

int export_choice_at_instant(int32_t choice) {
    return choice == EXPORT_LEVEL_REPORT || choice == EXPORT_FLOW_MATRIX || choice == EXPORT_CONC_REPORT_AT;
}

int export_request_check(const ExportRequest& r) {
    if (export_choice_at_instant(r.choice)) {
        if (export_instant_inside(r.day, r.time)) return 0;
        message_box("Export time lies outside the results.", CAPTION, BOX_OK | BOX_ICONEXCLAMATION);
        return 1;
    }
    if (r.choice == EXPORT_PATH_FLOW && (r.path < 1 || r.path > path_count || !PthLst[r.path])) {
        message_box("Choose an airflow path to export.", CAPTION, BOX_OK | BOX_ICONEXCLAMATION);
        return 1;
    }
    if (r.choice == EXPORT_CONC_ZONE && (r.zone < 1 || r.zone > zone_count || !ZnLst[r.zone])) {
        message_box("Choose a zone to export.", CAPTION, BOX_OK | BOX_ICONEXCLAMATION);
        return 1;
    }
    return export_period_check(r.first_day, r.first_time, r.last_day, r.last_time);
}

int export_request_write(const ExportRequest& r, const char* path) {
    FILE* f = export_file_open(path);
    if (!f) return 1;
    // Each writer closes its file; a close that failed has been reported.
    const int failures = export_file_failures();
    switch (r.choice) {
        case EXPORT_LEVEL_REPORT:
            level_report_write(f, r.day, r.time);
            break;
        case EXPORT_FLOW_MATRIX:
            flow_matrix_export_at(f, r.day, r.time);
            break;
        case EXPORT_PATH_FLOW:
            path_flow_export(r.path, f, r.first_day, r.first_time, r.last_day, r.last_time);
            break;
        case EXPORT_FLOW_AVERAGE:
            flow_matrix_export_average(f, r.first_day, r.first_time, r.last_day, r.last_time);
            break;
        case EXPORT_CONC_REPORT_AT:
            conc_report_at(f, r.day, r.time);
            break;
        case EXPORT_CONC_REPORT:
            conc_report_period(f, r.first_day, r.first_time, r.last_day, r.last_time);
            break;
        case EXPORT_CONC_ALL:
            conc_export_all(f, r.first_day, r.first_time, r.last_day, r.last_time);
            break;
        case EXPORT_CONC_ZONE:
            conc_export_zone(r.zone, f, r.first_day, r.first_time, r.last_day, r.last_time);
            break;
        default:
            export_file_close(f);
            return 1;
    }
    return export_file_failures() != failures ? 1 : 0;
}
