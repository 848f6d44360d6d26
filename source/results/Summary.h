// The airflow level report of the results and the ambient header it shares with the
// concentration report.
#pragma once
#include <cstdint>
#include <cstdio>

// "Report airflows of all paths for": the report of the step of the instant; closes the file.
// Nothing is written when a record read fails.
void level_report_write(FILE* file, int32_t day, int32_t time);
// Date, time and outdoor conditions of results_time_record and results_day.
void ambient_header_write(FILE* file);
