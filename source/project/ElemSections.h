// Element sections of project and library files: the airflow elements, the duct elements
// (one form for both, 41 model types) and the control super elements with their sub-nodes
// and drawings.
#pragma once
#include <cstdint>
#include <cstdio>

#include "core/Heap.h"

class SectionMarks;
struct DuctShape;
struct FlowElement;
struct Species;
struct SuperElement;

// Number arrays of the last read ("AfeLst", "DfeLst", "SELst"): entry i is the element read
// as number i, 1..count; null when the section was empty. Later sections resolve their
// references through them until elem_numbers_free.
extern FlowElement** flow_element_numbers;
extern int32_t flow_element_numbers_count;
extern FlowElement** duct_element_numbers;
extern int32_t duct_element_numbers_count;
extern SuperElement** super_element_numbers;
extern int32_t super_element_numbers_count;
// Frees the three number arrays and clears their counts.
void elem_numbers_free();

// Numbers the list 1..n and writes the airflow (duct 0) or duct (duct 1) element section.
// A type above 40 is ERROR "Invalid element type " and gets no data lines. Returns n.
int32_t write_flow_elements(FlowElement* first, FILE* f, int duct);
// Reads an airflow (duct 0) or duct (duct 1) element section into the list at head (name
// order), records and data from the pool, and fills the section's number array. The
// airflow section resolves the members of its super elements at the end when no ERROR was
// counted. Returns the count.
int32_t read_flow_elements(FlowElement** head, PoolBlock** pool, int duct);

// The two shape lines that end a duct element's data: eight reals, then the shape and seven
// unit words. A unit index outside its category is ERROR "Invalid unit number, element " +
// element. 0 read, 1 after an ERROR.
int read_duct_shape(DuctShape* shape, int32_t element);

// Numbers the list 1..n and writes the control super element section: each element's line,
// description, sub-node section and drawing. Returns n.
int32_t write_super_elements(SuperElement* first, FILE* f);
// Reads the control super element section into the list at head (name order): records,
// sub-nodes, levels and icons from the pool; sensor species from the list at `species`.
// Fills super_element_numbers. Returns the count.
int32_t read_super_elements(SuperElement** head, Species* species, PoolBlock** pool);

// Counts the phantom icons of the element's drawing on its sub-nodes and turns the sub-nodes'
// input numbers into pointers. An icon whose number is no sub-node is ERROR "Invalid sub-node
// number, super element " + the element's number + ": " + the number, naming the line the
// icon was read from when icon_places holds it (the places of the icons in their order).
void super_element_link_nodes(SuperElement* element, const SectionMarks* icon_places = nullptr);
