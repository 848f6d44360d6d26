// Library files: one kind of named entries (species and contaminant elements, schedules, wind
// pressure profiles, airflow elements, duct elements or control super elements) kept apart from
// any project, read into and written from the library lists.
#pragma once
#include <cstdint>
#include <cstdio>

#include "core/Heap.h"
#include "core/OList.h"

struct Species;

enum {
    LIBRARY_KIND_COUNT = 6,
    LIBRARY_TYPE_COUNT = 12,  // data types 1..11 of the manager; 0 is none
    LIBRARY_PATH_SIZE = 260,
    LIBRARY_DESC_SIZE = 72,  // 71 characters and the terminator
};

// Copy of a converted library file, "LIBRARY.BKP" in the data folder (shell/Startup.h makes it).
extern char library_backup_path[LIBRARY_PATH_SIZE];

// Header word of each kind; the file extension is "LB" and the kind digit.
extern const char* const library_kind_names[LIBRARY_KIND_COUNT];
// Library kind of each data type 0..11; -1 for a type without a library.
extern const int library_file_kinds[LIBRARY_TYPE_COUNT];
// Name of each data type 0..11 ("" for 0).
extern const char* const library_type_names[LIBRARY_TYPE_COUNT];

struct ExposureLimitPoint {
    ExposureLimitPoint* next;
    int32_t time;  // seconds of the day, 0..86400
    float value;
};

// One exposure limit of a contaminant library; carried from a read to the next save.
struct ExposureLimit {
    ExposureLimit* next;  // name order
    int32_t number;       // number in the file
    int32_t use_count;
    char name[ELMT_NAME_SIZE];
    char description[ELMT_DESC_SIZE];
    Species* species;  // of the library species list, or none
    int16_t count;     // points
    ExposureLimitPoint* points;
};

extern ExposureLimit* exposure_limit_lib_list;
extern Species* species_lib_list;
extern Species* species_lib_free_list;

// Reads the exposure limits section (records and points from the pool, species by name from
// the list at *species); returns the count.
int32_t read_exposure_limits(ExposureLimit** head, Species** species, PoolBlock** pool);
// Numbers the records 1..n and writes the section; returns n.
int32_t write_exposure_limits(ExposureLimit* first, FILE* f);

// One library conversion step: reads the file at path (in/out, LIBRARY_PATH_SIZE) and on
// success makes path name the converted copy. 0 done, 1 failed (the step has reported).
using LibraryConvertStep = int (*)(char* path, int kind);
// Steps from the form without a header line (kinds 1..4), from a contaminant library of 2.0
// and of 2.1 (library_convert_10_20, _20_21, _21_22 at start). A null entry refuses files of
// its form.
extern LibraryConvertStep library_convert_steps[3];
// Reads the library file of the kind (0..5) into the library lists and library_pool. path may
// be replaced by library_backup_path (the converted copy); description gets at most 71 characters. 1 read,
// 0 failed (reported).
int library_file_read(char* path, char* description, int kind);
// Writes the library lists of the kind to path as a whole: the old file is replaced only by a
// complete text written without an ERROR. 1 written, 0 not (reported).
int library_file_write(const char* path, const char* description, int kind);
// Releases the library: sub-node arrays of the library super elements, library_pool and every
// library list and free chain.
void library_lists_free();
// library_lists_free and a new, empty library_pool.
void library_lists_start();
// Reads the library file of the kind as the open library, in place of the one open (the library
// lists and library_pool, which may hold a library or be empty). 1 read: the earlier library is
// released, path may name library_backup_path (the converted copy) and description holds the
// file's. 0 refused (reported): everything read of the file is released and the earlier library
// is open as it was, its records and pool untouched; path and description are left as they were.
int library_file_open(char* path, char* description, int kind);
// Recounts the use counts inside the library for a data type of the manager: 9 day schedules
// by the library week schedules, 1 species by the filter elements, reactions and source/sink
// elements, 7 filter elements, 4 airflow elements and 6 source/sink elements by the super
// elements of their kind. Other types: nothing.
void library_count_library_uses(int type);
// Recounts the use count of every project element of a data type (1..11; 0 for 1..10 in
// order) from the references of the building, the elements and the control network. A type
// above 11 is FATAL "Invalid data type: ".
void library_count_project_uses(int type);
