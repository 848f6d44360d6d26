// Section writers shared by the project writers of every version and the library writer
// (day schedules, wind pressure profiles, kinetic reactions, the filters of the 2.0 and 2.1
// files and the duct shape lines), and the helpers that every section reader and writer of
// the contaminant and schedule sections uses: descriptions that always read back, and the
// limits of the counts and sizes read from a file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/Heap.h"

struct DaySchedule;
struct WindProfile;
struct KineticReaction;
struct FilterElement;
struct DuctShape;
struct Species;

// Each list writer numbers its list 1..n in list order, writes the section and returns n.
int32_t write_day_schedules(DaySchedule* first, FILE* f);
int32_t write_wind_profiles(WindProfile* first, FILE* f);
int32_t write_kinetic_reactions(KineticReaction* first, FILE* f);
// Filters of the 2.0 and 2.1 files: one record per filter element with its constant
// efficiencies (an element of another model is written with no entries).
int32_t write_filters_v21(FilterElement* first, FILE* f);
// The two lines that end a duct element record.
void write_duct_shape(const DuctShape* shape, FILE* f);
// The same in the 2.0 form: units of the major and minor dimension above 5 are written as 0.
void write_duct_shape_v20(const DuctShape* shape, FILE* f);

// Descriptions occupy a line of their own, read with token mode 3, which skips lines that
// begin with "!". A description that is empty or begins with a blank, "!" or "*" is written
// with one blank before it, and the reader takes that blank away again, so every
// description reads back as it was; other lines are written and read unchanged.
void description_write(FILE* f, const char* text);
// Reads the next description into out (size bytes, at most size - 2 characters). A longer
// line is ERROR "Buffer overflow: <text>, in line N of <file>" and leaves out empty. 0 read, 1
// failed.
int description_read(char* out, int size);

// Makes sure the pool has a first block (the project pool of a new project has none yet).
void section_pool_ready(PoolBlock** pool);
// 1 when n items of elem_size bytes can be read: n is not negative, the rest of the file
// can hold n items of two characters each, and one allocation from the pool holds them.
int section_items_fit(int32_t n, PoolBlock** pool, size_t elem_size);
// 1 when unit is an index of the category (1..24); category 0 has the index 0 only.
int section_unit_valid(int category, int32_t unit);

// Numbers the entries of a list 1..n from first on; returns n.
template <class T>
int32_t section_list_number(T* first) {
    int32_t n = 0;
    for (T* e = first; e; e = e->next) e->number = ++n;
    return n;
}

// A zeroed record, and a zeroed array of n items, from the pool.
template <class T>
T* section_record_take(PoolBlock** pool, const char* tag) {
    auto* rec = static_cast<T*>(pool_alloc(pool, sizeof(T), tag));
    std::memset(rec, 0, sizeof(T));
    return rec;
}
template <class T>
T* section_array_take(PoolBlock** pool, int32_t n, const char* tag) {
    auto* a = static_cast<T*>(pool_alloc(pool, sizeof(T) * (size_t)n, tag));
    std::memset(a, 0, sizeof(T) * (size_t)n);
    return a;
}

// Reads the next token (mode 0) as an element name of at most ELMT_NAME_SIZE bytes.
void section_name_read(char* name);
// The species' name, "null" for none.
const char* section_species_name(const Species* species);
// Reports ERROR message + referrer with the unit and its line (section_value_refuse) unless
// the unit is an index of the category; a bad unit becomes 0 so that nothing indexes a unit
// table with it. Called right after the unit's token is read, so that the line is its own.
void section_unit_check(int16_t* unit, int category, const char* message, int32_t referrer);
