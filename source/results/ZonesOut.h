// Zone concentration reports and exports of the results, and the heading of the reports.
// Each writes to a file the caller opened (export_file_open) and closes it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

// Columns of time steps conc_export_all writes at most.
constexpr int32_t CONC_EXPORT_STEPS = 250;
// Bytes of concentration records the reports of all zones over a period hold at once: the
// zones are read together in groups that fit, one read per step for each group.
extern size_t zone_series_bytes;
// Records between two that a group needs that are read along with them rather than skipped by
// reads of their own (a read costs about what copying some thousand records does).
extern int32_t zone_series_gap;

// "project:  <name>", the date and time of writing, and the project's description.
void report_heading_write(FILE* file);
// "Report transient concentrations of all zones for"
void conc_report_at(FILE* file, int32_t day, int32_t time);
// "Report transient concentrations of all zones."
void conc_report_period(FILE* file, int32_t first_day, int32_t first_time, int32_t last_day, int32_t last_time);
// "Export transient concentrations of all zones." (at most 250 steps, WARNING beyond)
void conc_export_all(FILE* file, int32_t first_day, int32_t first_time, int32_t last_day, int32_t last_time);
// "Export transient concentrations for zone"
void conc_export_zone(int32_t zone, FILE* file, int32_t first_day, int32_t first_time, int32_t last_day,
                      int32_t last_time);

// Calls visit for every zone shown by a zone icon, level by level from the lowest upward, in
// the order of each level's icon list.
void report_zones_each(void (*visit)(struct Zone* zone, void* context), void* context);
