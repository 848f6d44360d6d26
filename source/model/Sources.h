// Placed sources and sinks: a source/sink element placed in a zone with the source/sink
// icon (code 133), with its own multiplier, schedule, initial concentration, location box
// and control. The records form the numbered list CssLst.
#pragma once
#include <cstdint>

#include "model/ModelList.h"

struct Zone;
struct SourceSinkElement;
struct WeekSchedule;
struct ControlNode;

struct Css {
    Css* link;              // free chain
    int32_t number;         // slot in CssLst
    int16_t unit_location;  // Length, the six location values
    Zone* zone;             // zone of the icon's cell, set by the building check; or none
    SourceSinkElement* element;
    WeekSchedule* schedule;         // or none
    ControlNode* control;           // or none
    float mult;                     // 1 by default
    float CC0;                      // kg/kg, initial concentration
    float x_min, y_min, relHt_min;  // m, location box
    float x_max, y_max, relHt_max;
};

extern Css** CssLst;
extern int32_t css_count;
extern int32_t css_capacity;
extern Css* css_free_list;
extern const ModelListKind css_list_kind;
extern const ModelList<Css> css_list;

// "Source/sink Properties" (pages: 2) on the record: true for OK. The default answers
// Cancel: nothing is stored and the icon stays undefined.
extern bool (*css_sheet_hook)(void* parent, Css* css, int pages);

// Releases the array, empties the list, puts the sheet hook back and installs the
// source/sink entry of the level object table.
void css_reset();
void css_free_list_reset();
// Copies source/sink n into out. 0 with ERROR "Could not get css " n for an empty slot.
int css_get(Css* out, int32_t number);
Css* css_put(const Css* css, int32_t number);
// Numbers the record count + 1 and stores it. Returns the number.
int32_t css_add(Css* css);
// Releases source/sink n; empties the icon clipboard when it holds this one.
void css_free(int32_t number);
// New record for a pasted level: a copy of source/sink n. Its number, 0 when n is missing.
int32_t css_copy(int32_t number);

// True for a source whose element is a burst without a schedule to release it: its sheet
// refuses it at OK, and Replace All refuses to make one.
bool css_burst_unscheduled(const Css* css);

// New source/sink of the icon at the cursor: its number, 0 when cancelled.
int32_t css_new_at_cursor(void* parent);
// Edits source/sink n on a copy; 1 stored on OK, 0 cancelled or missing.
int css_edit(void* parent, int32_t number);
// Deletes the source/sink at the cursor, asking first when ask is set. 1 when the cell was
// cleared, 0 when declined.
int css_delete_at_cursor(int ask);
