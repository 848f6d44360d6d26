// Copies of the project in the older file versions 2.1 and 2.0: the feature checks and the
// writers (the 2.0 writer shares the 2.1 sections with its own limits).
#pragma once
#include <cstdint>
#include <cstdio>

// 0 when the project fits a 2.1 file; 1 after the log text and the ERROR that list what does not.
int project_check_v21();
// Writes the model as a 2.1 project file at path, through the scratch file. 0 written; 1 not
// (reported; the file at path untouched). The project's modified state is not changed.
int project_save_v21(const char* path);

// The sections shared by the 2.1 and 2.0 writers; version is 21 or 20.
void write_header_old(FILE* f, int version);
int32_t write_species_old(FILE* f, int version);
void write_control_nodes_old(FILE* f, int version);
void write_zones_old(FILE* f, int version);
void write_paths_old(FILE* f, int version, int32_t filters);
void write_junctions_old(FILE* f, int version);
void write_ducts_old(FILE* f, int version, int32_t filters);
void write_sources_old(FILE* f);
int32_t write_occupancy_schedules_old(FILE* f);
// The icons that a 2.1 or 2.0 file cannot hold, each an ERROR; writes nothing.
void check_icons_v21();
// The feature lines of the filter, source/sink, airflow and duct element scans, appended to
// text; the number of lines appended.
int element_features_append(char* text, size_t size);
// Writes text to the log, then the refusal ERROR of the version ("2.1", "2.0" or "1.0").
void features_refuse(const char* text, const char* version, bool period);
// Opens the scratch file; writes with `sections`; copies it over path when no ERROR was
// counted and every write reached the disk. 0 written; 1 not.
int older_copy_write(const char* path, void (*sections)(FILE* f));
