// Junctions and terminals: the icons 158 .. 164 of the duct layer that join duct segments
// (junctions) or end a duct network in a zone or outdoors (terminals). One record kind for
// both, in the numbered list JctLst. A junction that links downward owns the vertical
// segment to the junction in the same cell of the level below.
#pragma once
#include <cstdint>

#include "model/ModelList.h"
#include "zaroredaz/Layers.h"

struct DuctSegment;
struct WeekSchedule;
struct ControlNode;
struct WindProfile;
struct Filter;
struct KineticReaction;
struct Zone;
struct Level;

// Junction types.
enum : uint16_t { JUNCTION_TYPE_JUNCTION = 0, JUNCTION_TYPE_TERMINAL = 1, JUNCTION_TYPE_AMBIENT = 3 };
// Junction flags.
enum : uint16_t { JUNCTION_WIND = 0x01 };  // the terminal has wind pressure

struct Junction {
    Junction* link;  // free chain
    int32_t number;  // slot in JctLst
    uint16_t flags;
    float X, Y;              // m, plan location
    float relHt;             // m above the level
    float T0;                // K
    float P0;                // Pa, carried from file to file
    float wPmod;             // wind pressure modifier
    float wPset;             // Pa, constant wind pressure
    float wazm;              // degrees, wall azimuth; -1 not set
    float* CC0;              // ctm_count initial concentrations from cblock; null without species
    WeekSchedule* schedule;  // temperature (junctions), loss coefficient or temperature (terminals)
    ControlNode* control;
    WindProfile* wind_profile;  // variable wind pressure
    Filter* filter;             // terminals
    KineticReaction* reaction;  // carried from file to file
    Zone* zone;                 // zone of the cell, &ambient_zone outdoors, or null
    DuctSegment* dct;           // owned downward segment, or null
    Level* level;
    float duct_area;           // m2, flow area of the terminal's duct
    float face_area;           // m2, free face area
    float design_flow;         // kg/s
    float loss_coef;           // terminal loss coefficient
    float balance_coef;        // balance loss coefficient
    float balance_max;         // max balance coefficient
    CellCode icon;             // 158 .. 164
    uint8_t opposite;          // opposite orientation
    uint16_t type;             // JUNCTION_TYPE_*
    int16_t balance;           // balance terminal 0 / 1
    int16_t unit_xy;           // Length
    int16_t unit_relHt;        // Length
    int16_t unit_temperature;  // Temperature
    int16_t unit_pressure;     // Pressure Difference (wind)
    int16_t unit_area;         // Area: duct area and free face area
    int16_t unit_flow;         // Mass Flow Rate
    int32_t dct_number;        // downward segment number as read from the project file
    int16_t color;             // palette index; -1 the duct colour
    uint8_t orientation;       // terminals: 1 .. 6, from the duct into the terminal
    uint8_t visited;           // duct system colouring
    int32_t sim_node;           // node index in the results file, set by its summary
    int32_t sim_terminal_path;  // record index of the terminal flow
    int32_t sim_leak_path;      // record index of the leakage flow
};

extern Junction** JctLst;
extern int32_t junction_count;
extern int32_t junction_capacity;
extern Junction* junction_free_list;
extern const ModelListKind junction_list_kind;
extern const ModelList<Junction> junction_list;

// Wind fields the Wind Pressure page edits, taken back for terminals at ambient.
struct JunctionWindCopyRecord {
    uint16_t flags;
    WindProfile* wind_profile;
    float wPmod;
    float wPset;
    float wazm;
    uint8_t orientation;
    int16_t unit_pressure;
};
extern JunctionWindCopyRecord JunctionWindCopy;

// Sheet state of one edit: icons 158 .. 164 the cell does not allow (index icon - 158), the
// chosen icon, whether it is a terminal on an ambient cell, whether it links downward.
extern uint8_t junction_icon_disabled[7];
extern CellCode junction_sheet_icon;
extern int32_t junction_at_ambient;
extern int32_t junction_down_duct_wanted;
// Relative elevation of the last junction created; lives for the program run.
extern float junction_last_elevation;

// The "Duct Junction Properties" sheet on the local record; `down` is the local downward
// segment, which the sheet attaches (junction->dct = down) once it has a duct element. The
// sheet reads and updates the sheet state above. Nonzero for OK; the default
// answers Cancel.
extern int (*junction_sheet_hook)(void* parent, Junction* junction, DuctSegment* down);
// Called after every junction_put with the stored record: the wind pressure view recomputes
// the terminal's wind pressure. Null: no such view.
extern void (*junction_stored_hook)(Junction* junction);
// Adds one problem of the building check at a cell of a level. Null: no list to add to.
extern void (*junction_problem_hook)(Level* level, int32_t row, int32_t col, const char* text);

// Releases the junction array, empties the list, puts the hooks and the sheet state back
// (not junction_last_elevation) and installs the junction entries of the level table.
void junctions_reset();
// Fills the junction entries of level_object_hooks (done at program start too).
void junctions_install_level_hooks();

void junction_free_list_reset();
// Copies junction n into out. 0 with ERROR "Could not get junction " n for an empty slot.
int junction_get(Junction* out, int32_t number);
Junction* junction_put(const Junction* junction, int32_t number);
// Numbers the junction count + 1, sets its level to level_current and stores it.
int32_t junction_add(Junction* junction);
// Frees the junction's downward segment, then the junction; empties the icon clipboard
// when it holds this junction. Segments that end at it are left without that end.
void junction_free(int32_t number);

// Defaults of a new junction on the cursor cell (icon := the cell's duct code); with
// species a CC0 array of their default concentrations.
void junction_init(Junction* junction);
// Works out the allowed icons and the first one at the cursor, runs the sheet and stores
// its results into the record. Nonzero on OK; Cancel leaves the record as it was.
int junction_sheet_run(void* parent, Junction* junction, DuctSegment* down);
// Defines the junction or terminal icon at the cursor (a cell without number). Returns its
// number; 0 when cancelled or refused (beep).
int32_t junction_new_at_cursor(void* parent);
// Edits the junction at the cursor with its downward segment. 1 stored, 0 cancelled or missing.
int junction_edit_at_cursor(void* parent);
// Terminal orientation from the current level's duct layer around (row, col).
void terminal_set_orientation(Junction* junction, int32_t row, int32_t col);
// Tests the connection rules of the cell on the current level against the level below and
// above. report 1 adds every problem through junction_problem_hook; report 0 reports the
// first one as ERROR. 1 when a rule is broken, else 0.
int junction_check_connections(int32_t row, int32_t col, int report);
// Zone, type and wind data of junction n from the zone layer at (row, col), its downward
// segment linked, and a terminal's duct area from its duct.
void junction_link_zone(int32_t number, int32_t row, int32_t col);
// Undefines the junction or terminal at the cursor, asking first when ask is set; refused
// with a WARNING while defined segments touch the cell. 1 when undefined, else 0.
int junction_undefine_at_cursor(int ask);
