// Simple air-handling systems: a whole mechanical system without drawn ducts. Each system
// owns a return zone and a supply zone and three flow paths (recirculation, outdoor air,
// exhaust) that are never drawn; the levels show its icon (code 130) and any number of
// supply points (128) and return points (129), flow paths between the system's zones and
// the zones of their cells. The systems form the name-sorted list ahs_list and the 1-based
// array AhsLst, rebuilt in name order after every creation, rename and deletion.
#pragma once
#include <cstdint>

#include "core/OList.h"

struct Zone;
struct FlowPath;

struct SimpleAhs {
    SimpleAhs* next;  // name order; on the free chain the next released record
    int32_t number;   // slot in AhsLst
    int32_t unused;   // the named-entry word systems do not use
    char name[ELMT_NAME_SIZE];
    char description[ELMT_DESC_SIZE];
    int32_t return_zone;  // zone numbers
    int32_t supply_zone;
    int32_t recirc_path;  // path numbers
    int32_t outdoor_path;
    int32_t exhaust_path;
};

extern SimpleAhs* ahs_list;
extern SimpleAhs* ahs_free_list;
extern SimpleAhs** AhsLst;  // [1 .. ahs_capacity]
extern int32_t ahs_count;
extern int32_t ahs_capacity;

// "Simple Air Handling System Properties" on the system, the list it is checked against,
// the return and supply zones and the recirculation and outdoor-air paths: true for OK.
// The default answers Cancel.
extern bool (*ahs_sheet_hook)(void* parent, SimpleAhs* ahs, SimpleAhs* list, Zone* return_zone,
                              Zone* supply_zone, FlowPath* recirc, FlowPath* outdoor);
// "Return/Supply Point Properties" on the point's path for code 128 or 129: true for OK.
// The sheet does not close without a system; the default answers Cancel.
extern bool (*ahs_terminal_sheet_hook)(void* parent, FlowPath* path, int code);

// Releases AhsLst, empties both lists, puts the sheet hooks back and installs the system
// entry of the level object table.
void ahs_reset();

// Runs the system sheet; OK marks the project modified. True for OK.
bool ahs_sheet_run(void* parent, SimpleAhs* ahs, SimpleAhs* list, Zone* return_zone, Zone* supply_zone,
                   FlowPath* recirc, FlowPath* outdoor);
// Sets the path's icon to the code and runs the point sheet. On OK links the system side (a
// supply point comes from the system's supply zone, a return point goes to its return zone)
// and marks the project modified. False when cancelled or when no system was chosen.
bool ahs_terminal_sheet_run(void* parent, FlowPath* path, int code);
// The rule of the point sheet: a point needs a system. Shows the refusal and returns 1 when
// the path has none, else 0.
int ahs_terminal_system_missing(const FlowPath* path);

// New system of the AHS icon at the cursor with its two zones and three paths; the stored
// system, or null when cancelled (the icon stays without a system).
SimpleAhs* ahs_new_at_cursor(void* parent);
// Edits the system with its zones and paths; 1 stored on OK, 0 cancelled.
int ahs_edit(void* parent, SimpleAhs* ahs);
// Code 130 edits system `number` of AhsLst; 128 and 129 the point at the cursor. 1 on OK.
int ahs_icon_edit(void* parent, int code, int32_t number);
// Numbers the systems in name order, carries the AHS icons of every level along and
// rebuilds AhsLst. ERROR "AHS numbering" when the last number is not ahs_count.
void ahs_renumber();
// Deletes system n with its zones and paths and every supply or return point that uses it.
// 1 done, 0 for a number without a system.
int ahs_delete(int32_t number);
// Deletes the system of the AHS icon at the cursor, asking first when ask is set. 1 when
// the cell was cleared, 0 when declined.
int ahs_delete_at_cursor(int ask);

// New supply (128) or return (129) point at the cursor: its path number, 0 when cancelled.
int32_t ahs_terminal_new_at_cursor(void* parent, int code);
// Edits the point at the cursor; 1 stored on OK, 0 cancelled or missing.
int ahs_terminal_edit_at_cursor(void* parent, int code);
// Deletes the point at the cursor, asking first when ask is set. 1 when the cell was
// cleared, 0 when declined.
int ahs_terminal_delete_at_cursor(int ask);
