// Project file sections of the junctions and terminals (with their initial concentrations),
// duct segments, placed sources/sinks, occupant exposures and annotations.
#pragma once
#include <cstdint>
#include <cstdio>

#include "core/Heap.h"

// Writes the junctions and terminals and their initial concentrations.
void write_junctions(FILE* f);
// Reads them into JctLst (capacity n + 1) and sets junction_count. A junction's downward
// segment stays a number (dct_number) until junction_ducts_link. Returns the count.
int32_t read_junctions(PoolBlock** pool);
// Run once the duct segments are in: every junction whose downward segment number is not 0
// gets the pointer to that segment. A number outside 1..duct_count (or an empty slot) is
// ERROR "Invalid duct number, junction " + junction number + ": " + the number (+ " in line <L>
// of <file>" while the file it was read from is open) and leaves it without one.
// Returns 0, or 1 after an error.
int junction_ducts_link();

// Writes the duct segments.
void write_ducts(FILE* f);
// Reads them into DctLst (capacity n + 1) and sets duct_count. Returns the count.
int32_t read_ducts(PoolBlock** pool);

// Writes the placed sources/sinks.
void write_sources(FILE* f);
// Reads them into CssLst (capacity n + 1) and sets css_count. Returns the count.
int32_t read_sources(PoolBlock** pool);

// Writes the occupant exposures with their generation entries.
void write_exposures(FILE* f);
// Reads them into PxLst (capacity n + 1) and sets exposure_count. Returns the count.
int32_t read_exposures(PoolBlock** pool);

// Writes the annotations.
void write_annotations(FILE* f);
// Reads them into NtLst (capacity n + 1) and sets annotation_count. Returns the count.
int32_t read_annotations(PoolBlock** pool);
