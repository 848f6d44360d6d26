// Finding items of the building model and changing them in bulk: the found-item list of the
// Find window (cells of levels), the search list of the Find & Replace window (records), the
// per-kind criteria and replacements, and the description texts of a listed item. The
// dialogs in SrchDlg.cpp only move values between their controls and these functions.
#pragma once
#include <cstddef>
#include <cstdint>

struct Level;

// ---------------------------------------------------------------------------------------------
// Find

// One found item: a cell of a level (project pool, tag "find item").
struct FindItem {
    FindItem* next;
    int32_t col;
    int32_t row;
    Level* level;
};

enum FindKind : int32_t {
    FIND_AHS,
    FIND_PATH,
    FIND_CONTROL,
    FIND_JUNCTION,
    FIND_DUCT,
    FIND_OCCUPANT,
    FIND_SOURCE,
    FIND_UNDEFINED,
    FIND_ZONE,
    FIND_KIND_COUNT
};
extern const char find_kinds[FIND_KIND_COUNT][16];

// Items of the last search, the latest pushed first, and the item shown last.
extern FindItem* find_hits;
extern FindItem* find_current;

// Settings of the Find window; they outlast the window.
extern int32_t find_kind;
extern int16_t find_mode;  // 1223 by number, 1224 by name
extern int32_t find_number;
extern int32_t find_kind_count;
extern int32_t find_restart;
enum : int16_t { FIND_MODE_NUMBER = 1223, FIND_MODE_NAME = 1224 };

// Settings back to their start values, both lists empty.
void find_reset();
// Forgets the found items (they stay in the project pool).
void find_hits_clear();

// The first cell, level by level from the lowest, that holds item `number` of the kind; the
// current level is read from its layers, the others from their key cells. A new item that is
// not put on find_hits, or null (also for kind 7 and kinds outside 0..8).
FindItem* find_item_by_number(int32_t number, int32_t kind);
FindItem* find_hit_push(FindItem* item);
// Kinds 0, 2 and 8: pushes the cell of every record whose name contains the text
// (case-sensitive); records drawn nowhere are left out.
void find_by_name(int32_t kind, const char* text);
// Pushes every icon of every level that has no data record, and every CVF or DVF node whose
// value name the loaded values file lacks.
void find_undefined_icons();
// Count of the kind's numbered list; -1 for kind 7 and kinds outside 0..8.
int32_t find_list_count(int32_t kind);
// 1 for the kinds whose records Find looks up by name (0, 2 and 8).
int find_kind_has_names(int32_t kind);
// Kinds 0, 2, 8: the names offered by the name list, in list order ("<none>" nodes left out).
// Calls add(name, context) for each.
void find_names_each(int32_t kind, void (*add)(const char* name, void* context), void* context);
// Step 1 of showing the next item: the item after find_current, else the front of find_hits.
// find_current becomes it; null when the list is empty.
FindItem* find_advance();

// ---------------------------------------------------------------------------------------------
// Find & Replace

enum ReplaceKind : int32_t {
    RK_AHS,
    RK_AHS_RETURN,
    RK_AHS_SUPPLY,
    RK_PATH,
    RK_CONTROL,
    RK_JUNCTION,
    RK_DUCT,
    RK_OCCUPANT,
    RK_SOURCE,
    RK_TERMINAL,
    RK_ZONE,
    REPLACE_KIND_COUNT
};
extern const char replace_kinds[REPLACE_KIND_COUNT][16];

// Property names per kind, read from the kind table: [kind][0] the choice properties, [kind][1]
// the numeric ones; empty names are not offered. Each half is in the order of its codes
// (alphabetical, ignoring case).
using PropHalves = char[2][10][32];
struct PropTable {
    bool target;  // the replacements, else the criteria
    const PropHalves& operator[](int32_t kind) const;
};
extern const PropTable replace_search_props;
extern const PropTable replace_target_props;

// A numeric property: unit category and limits in SI (-999 no limit).
struct NumericProp {
    int16_t category;
    float minimum;
    float maximum;
};
constexpr float REPLACE_NO_LIMIT = -999.0f;
// Offered names of a half (0 choice, 1 numeric) of a table row.
int32_t replace_prop_count(const char (*half)[32]);
// Offset of the numeric criteria codes (count of choice criteria) and of the numeric
// replacement codes.
int32_t replace_search_offset(int32_t kind);
int32_t replace_target_offset(int32_t kind);
// Category and limits of the numeric criterion at a position / numeric replacement at a
// position of its sorted half.
NumericProp replace_search_numeric(int32_t kind, int32_t position);
NumericProp replace_target_numeric(int32_t kind, int32_t position);
// Units offered for a numeric criterion or replacement of the category: the first ones, which
// need no species (no record of a kind is of one species).
int32_t replace_units_offered(int16_t category);
// 1 for a colour property (choice code), else 0.
int replace_search_is_colour(int32_t kind, int32_t code);
int replace_target_is_colour(int32_t kind, int32_t code);
// Calls add(text, context) for every value offered for the choice property at `code` (side 0
// criterion, 1 replacement). Colour properties offer nothing.
void replace_values_each(int32_t kind, int32_t side, int32_t code,
                         void (*add)(const char* text, void* context), void* context);
// 1 when the kind has records to list.
int replace_kind_has_records(int32_t kind);
// 1 when the kind offers replacements (control nodes offer none).
int replace_kind_replaceable(int32_t kind);

// One entry of the search list: the record and its number when it was listed.
struct SearchItem {
    SearchItem* next;
    void* record;
    int32_t number;
};
extern SearchItem* search_list;

// Module state of the Find & Replace window (outlasts the window).
extern int32_t replace_kind;
extern int32_t replace_use_choice, replace_use_number, replace_set_choice, replace_set_number;
extern int32_t replace_offered;
extern int32_t replace_range_mode;  // 1 both bounds, 2 upper only, 3 lower only
extern int16_t replace_range_button;
extern int32_t replace_current_level;
extern float replace_lower, replace_upper, replace_value;
extern int16_t replace_find_category, replace_find_unit, replace_new_category, replace_new_unit;
extern int16_t replace_find_colour, replace_new_colour;

// Module state back to its start values and the search list freed.
void replace_reset();

SearchItem* search_list_add(int32_t kind, void* record);
void search_list_free();
// Removes the first entry whose number is `number`.
void search_list_remove(int32_t kind, int32_t number);
int32_t search_list_length();
// The record of an entry while its list slot still holds it and it is of the kind; null once it
// was freed (or the number was given to another record), and for a record of another kind that
// shares the list (a path listed as a system's return point, a junction as a terminal).
void* search_item_live(int32_t kind, const SearchItem* item);

// The record numbered n of the kind's list (kinds 1..3 share the paths, 5 and 9 the
// junctions), or null for an empty slot.
void* replace_record_at(int32_t kind, int32_t number);

// The test of one record against one criterion: 1 passes. Code -1 passes every record.
int replace_test(int32_t kind, const void* record, int32_t code, float lower, float upper, const char* text,
                 int32_t mode);
// Narrows search_list to the records that pass, or, when it is empty, fills it from the
// current level's layers (current_level set) or from the kind's numbered list.
void replace_kind_search(int32_t kind, int32_t code, float lower, float upper, const char* text, int32_t mode,
                         int32_t current_level);
// Find All: empties search_list unless keep is set, then runs the choice criterion (when
// replace_use_choice), the numeric one (numeric_position + offset, when replace_use_number), or
// code -1 when neither is on. The list's length.
int32_t replace_search_run(int32_t kind, int32_t choice_code, const char* text, int32_t numeric_position,
                           float lower, float upper, int32_t mode, int32_t current_level, int keep);
// Writes one property into every live record of search_list, whole or not at all. A name that
// names no entry of its list is refused before anything is written: ERROR "Name not found: " and
// 1. A result that a record which held before would not hold (a value beyond a row of the bounds
// table, model/ValueBounds, or what the record's sheet refuses at OK: a Darcy-Colebrook segment
// with neither length nor losses, a burst source without a schedule) is refused as a whole, every
// record as it was: one ERROR naming the record, the field and the value or what is refused, and
// 1. Switching a zone's 1-D option on gives a zone without 1-D data the zone sheet's cell size and
// dispersion. Else 0.
int replace_kind_replace(int32_t kind, int32_t code, float value, const char* text);
// Replace All: the choice replacement when replace_set_choice, then the numeric one
// (numeric_position + replacement offset) when replace_set_number, both as one: a refusal of
// either (as replace_kind_replace) leaves every record as it was, the choice's data too. Sets
// project_modified. 1 when a name or a result was refused.
int replace_apply(int32_t kind, int32_t choice_code, const char* text, int32_t numeric_position, float value);

// A filter given the filter element of that name with a new loading list (a new filter when
// there is none), or none for "<none>" (the old filter freed). An unknown name leaves the
// filter as it was.
struct Filter;
Filter* filter_replace(Filter* filter, const char* text);
struct SimpleAhs;
SimpleAhs* ahs_find_by_name(const char* name);

// Where the listed item is drawn: 1 with its cell, 0 when it is drawn on no level.
int replace_locate_item(int32_t number, int32_t kind, int32_t* col, int32_t* row, Level** level);

// The three columns of a listed item's description (labels, values, units), line by line.
// Returns 0 and the kind's message ("This zone is no longer in the project.") in `missing`
// when the slot is empty; kind -1 gives one empty line per column.
enum : size_t { DESCRIBE_SIZE = 1024 };
int replace_item_describe_text(int32_t kind, int32_t number, int32_t numeric_position, int16_t unit,
                               char* labels, char* values, char* units, const char** missing);
