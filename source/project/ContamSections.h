// Sections of the kinetic reactions, filter elements, filters and source/sink elements in
// project and library files. The kinetic reaction writer is in SharedWriters.h.
//
// The readers work as those of SchedSections.h: they read from the open token reader, take
// their records from the pool given, link them into the list given in name order, refer to
// species by name in the species list given, return the section's count and keep their
// number arrays until the caller frees them.
#pragma once
#include <cstdint>
#include <cstdio>

#include "core/Heap.h"

struct Species;
struct KineticReaction;
struct FilterElement;
struct SourceSinkElement;

// Number arrays of the last read ("KnrLst", "FlteLst", "CseLst"), null when the section was
// empty, with their counts.
extern KineticReaction** kinetic_numbers;
extern int32_t kinetic_numbers_count;
extern FilterElement** filter_element_numbers;
extern int32_t filter_element_numbers_count;
extern SourceSinkElement** cse_numbers;
extern int32_t cse_numbers_count;

// Frees the three number arrays.
void contam_numbers_free();

int32_t read_kinetic_reactions(KineticReaction** head, Species* species, PoolBlock** pool);

// A model outside 0..3 is ERROR "Invalid element type " + model.
int32_t write_filter_elements(FilterElement* first, FILE* f);
// Members of super filter elements are resolved once the whole section is in, and only
// when it read without errors.
int32_t read_filter_elements(FilterElement** head, Species* species, PoolBlock** pool);

// The filters of filter_items with their loadings; filter elements are written by the
// numbers that write_filter_elements gave them in the same save. A filter without an
// element of the list is ERROR "Invalid filter element number: ".
void write_filters(FILE* f);
// Fills filter_items (capacity n + 1, filter_count n). Filter elements are resolved through
// filter_element_numbers; loadings come from project_pool whatever the pool.
int32_t read_filters(Species* species, PoolBlock** pool);

// A kind outside 0..10 is ERROR "Invalid element type " + kind.
int32_t write_source_sink_elements(SourceSinkElement* first, FILE* f);
// Parts of super elements are resolved once the whole section is in, also after errors.
int32_t read_source_sink_elements(SourceSinkElement** head, Species* species, PoolBlock** pool);
