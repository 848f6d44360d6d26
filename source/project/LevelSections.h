// Project file sections of the levels (with their icon lists), the simple air-handling
// systems, the zones (with their initial concentrations) and the flow paths, and what the
// building-object sections share: unit and colour tests, level references, the writers'
// reference tests and the initial concentrations.
#pragma once
#include <cstdint>
#include <cstdio>

#include "core/Heap.h"
#include "core/Parse.h"
#include "core/Printf.h"
#include "model/Zones.h"
#include "project/Sections.h"

struct Level;
struct SimpleAhs;

// Levels by number while a project is read: vector 1..level_count (tag "LevLst"), built by
// read_levels; null when no level was read.
extern Level** LevLst;
// Frees LevLst (nothing when there is none).
void level_numbers_free();

// Reads a unit index of the category (read_short, mode 0); one outside the category is ERROR
// message + referrer and is stored as 0.
void section_unit_read(int16_t* to, int category, const char* message, int32_t referrer);
// Reads a colour number (read_short, mode 0); a bad one is reported and stored as -1.
void section_color_read(int16_t* to, const char* message, int32_t referrer);
// The level of number n (1..level_count, through LevLst), or none with ERROR message + referrer +
// ": " + n + " in line <L> of <file>".
Level* section_level_resolve(int32_t n, const char* message, int32_t referrer);
// Writer test of a reference: its number must lie in 1..count, else ERROR message + referrer.
void section_ref_write_test(int32_t number, int32_t count, const char* message, int32_t referrer);
// FATAL message + i: a writer met an empty slot of its list.
void section_slot_fatal(const char* message, int32_t i);
// Writer's record i of list; an empty slot (or no list) is FATAL message + i and null.
template <class T>
T* section_slot_get(T* const* list, int32_t i, const char* message) {
    T* rec = list ? list[i] : nullptr;
    if (!rec) section_slot_fatal(message, i);
    return rec;
}

// Entries of a named list: the count its section writer numbered them 1..n with.
template <class T>
int32_t section_list_length(const T* head) {
    int32_t n = 0;
    for (; head; head = head->next) n++;
    return n;
}

// Initial concentrations of zones and junctions: the heading (`first`, then each simulated
// species' name cut to 10 characters) and one row (the number, then ctm_count values; zeros
// for a record without its array).
void section_concentrations_heading_write(FILE* f, const char* first);
void section_concentrations_row_write(FILE* f, int32_t number, const float* cc0);
void section_concentrations_row_write(TextBlock& out, int32_t number, const float* cc0);
// Part 2 of the zone or junction section: the count line "n x ctm_count ! initial <what>
// concentrations:", the heading and rows when there is something to write, the end line.
template <class T>
void section_concentrations_write(FILE* f, T* const* list, int32_t n, const char* what, const char* first) {
    file_printf(f, "%d ! initial %s concentrations:\n", (int)(n * ctm_count), what);
    if (n > 0 && ctm_count > 0) {
        section_concentrations_heading_write(f, first);
        TextBlock out(f);
        for (int32_t i = 1; i <= n; i++)
            if (list[i]) section_concentrations_row_write(out, i, list[i]->CC0);
    }
    section_end_write(f);
}

// Reads part 2 of the zone or junction section: the count must be n x ctm_count (else ERROR
// count_message + count + " in line <L> of <file>"); when it is above 0, each of the n rows
// gives record i (a different number is refused as section_record_number_read does, and the
// rows stop after it) a CC0 array of ctm_count values from cblock. Ends with the end line.
// A record's name in a refusal: a zone's own, a junction's none (its number).
inline const char* section_record_name(const Zone* z) { return z->name; }
inline const char* section_record_name(const void*) { return nullptr; }

template <class T>
void section_concentrations_read(T** list, int32_t n, const char* count_message, const char* mismatch,
                                 const char* word) {
    int32_t m = read_long(1);
    if ((int64_t)m != (int64_t)n * ctm_count) section_count_refuse(count_message, m);
    // The rows are those of the records and contaminants read, whatever the count says.
    const int32_t mark = section_error_mark();
    for (int32_t i = 1; m > 0 && i <= n; i++) {
        section_record_number_read(i, mismatch);
        T* rec = list[i];
        if (ctm_count > 0) rec->CC0 = cblock_floats("CC0");
        for (int32_t j = 0; j < ctm_count; j++) rec->CC0[j] = read_float(0);
        int64_t place;
        if (ctm_count > 0 && !section_errors_since(mark) && section_values_place(&place)) {
            for (int32_t j = 0; j < ctm_count; j++)
                if (!section_bounds_check(BOUND_CONCENTRATION, 0, &rec->CC0[j], &place, word,
                                          section_record_name(rec), i))
                    break;
        }
        if (section_errors_since(mark)) break;
    }
    section_end_read();
}

// Numbers the levels 1..n from the lowest and writes them with their icon lists. Returns n.
int32_t write_levels(FILE* f);
// Reads the levels into level_lowest .. level_highest and LevLst; sets level_count. A file
// without levels is an ERROR, and so is an icon outside the file's grid (prj_grid_rows x
// prj_grid_cols), once per level: "Icon outside the grid of R x C cells: level L icon (code
// col row number), in line N of <file>". Returns the count.
int32_t read_levels(PoolBlock** pool);

// Writes the simple air-handling systems in name order.
void write_ahs(FILE* f);
// Reads the systems into AhsLst (capacity n + 1) and the name-sorted list at head; sets
// ahs_count. Returns the count.
int32_t read_ahs(SimpleAhs** head, PoolBlock** pool);

// Writes the zones and their initial concentrations.
void write_zones(FILE* f);
// Reads the zones into ZnLst (capacity n + 1) and sets zone_count; then tests the zone
// numbers of the systems. Returns the count.
int32_t read_zones(PoolBlock** pool);

// Writes the flow paths.
void write_paths(FILE* f);
// Reads the flow paths into PthLst (capacity n + 1) and sets path_count; then tests the path
// numbers of the systems, gives path icons their elements' icons (path_icons_from_elements)
// and gives every path with a super element the member paths that follow it. Returns the
// count.
int32_t read_paths(PoolBlock** pool);
// Path icons (codes 23 .. 27) of every level take the icon of their path's airflow element,
// and so does the path. Icons whose number is no path are left alone.
void path_icons_from_elements();
