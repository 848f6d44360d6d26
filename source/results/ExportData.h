// The choices of the Export Data dialog and the writer behind each: what a choice covers, the
// checks made before a file is asked for, and the writing of the chosen file.
#pragma once
#include <cstdint>

// The choices (radio button ids of the dialog).
enum ExportChoice : int32_t {
    EXPORT_LEVEL_REPORT = 1450,
    EXPORT_FLOW_MATRIX = 1451,
    EXPORT_PATH_FLOW = 1452,
    EXPORT_FLOW_AVERAGE = 1453,
    EXPORT_CONC_REPORT_AT = 1454,
    EXPORT_CONC_REPORT = 1456,
    EXPORT_CONC_ALL = 1457,
    EXPORT_CONC_ZONE = 1458,
};

struct ExportRequest {
    int32_t choice;
    int32_t day, time;  // the instant
    int32_t first_day, first_time, last_day, last_time;
    int32_t path;  // path number of EXPORT_PATH_FLOW
    int32_t zone;  // zone number of EXPORT_CONC_ZONE
};

// 1 when the choice covers an instant, 0 a period.
int export_choice_at_instant(int32_t choice);
// Checks made before the file is asked for: the instant or the period lies in the results, a
// path or a zone is chosen. 0 go on; 1 refused after its message box.
int export_request_check(const ExportRequest& r);
// Creates the file and writes the choice into it. 0 written; 1 not (reported).
int export_request_write(const ExportRequest& r, const char* path);
