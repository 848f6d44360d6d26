// Airflow exports of the results: the zone-to-zone flow matrix at an instant and averaged over
// a period, and the transient flows of one path. Each writes to a file the caller opened
// (export_file_open) and closes it (export_file_close).
#pragma once
#include <cstdint>
#include <cstdio>

#include "results/SimFormat.h"

// Path record nr of step ti of any simulated day, without moving the reader's day. 1 read,
// 0 failed (ERROR ".SIM read error").
int read_path_flow_day(int32_t nr, int32_t day, int32_t ti, SimPathRecord* out);
// Turns a record's two signed flows into the forward total (flow0) and the backward one (flow1).
void flow_record_prepare(SimPathRecord* r);
// Writes the matrix of the prepared records in results_path_flows and checks its balance.
void flow_matrix_write(FILE* file);
// "Export airflows of all zones for"
void flow_matrix_export_at(FILE* file, int32_t day, int32_t time);
// "Export average transient flows for each zone between export result times."
void flow_matrix_export_average(FILE* file, int32_t first_day, int32_t first_time, int32_t last_day,
                                int32_t last_time);
// "Export transient flow for airflow path number"
void path_flow_export(int32_t path, FILE* file, int32_t first_day, int32_t first_time, int32_t last_day,
                      int32_t last_time);

// Base name of the project written in the headers.
const char* export_project_name();
