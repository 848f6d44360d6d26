// Flow paths: airflow connections between two zones or a zone and ambient, drawn as path
// icons (codes 23 to 31) on a wall or on the floor of a level. The records form the numbered
// list PthLst. The supply and return points and the implicit paths of the simple
// air-handling systems are flow paths too.
#pragma once
#include <cstdint>

#include "model/ModelList.h"

struct Zone;
struct FlowElement;
struct Filter;
struct WindProfile;
struct SimpleAhs;
struct WeekSchedule;
struct ControlNode;
struct Level;
struct FlowPath;

// Path flags.
enum : uint16_t {
    PATH_WIND = 0x001,         // wind pressure applies
    PATH_AHS_POINT = 0x008,    // supply or return point of an air-handling system
    PATH_AHS_RECIRC = 0x010,   // recirculation path of an air-handling system
    PATH_AHS_OUTDOOR = 0x020,  // outdoor-air path
    PATH_AHS_EXHAUST = 0x040,  // exhaust path
    PATH_PRESSURE_LIMITS = 0x080,
    PATH_FLOW_LIMITS = 0x100,
};

// Orientation codes shared by paths, duct segments and terminals; n and n + 3 are opposite.
enum : uint8_t {
    ORIENT_UP = 1,     // toward the top of the grid (horizontal wall)
    ORIENT_RIGHT = 2,  // toward the right (vertical wall)
    ORIENT_RISE = 3,   // upward from the level below (floor)
    ORIENT_DOWN = 4,
    ORIENT_LEFT = 5,
    ORIENT_SINK = 6,  // downward to the level below
};

// One member path made for a super airflow element (tag "Path Sll").
struct PathMember {
    PathMember* next;
    FlowPath* path;
};

struct FlowPath {
    FlowPath* link;  // free chain
    int32_t number;  // slot in PthLst
    uint16_t flags;
    Zone* from_zone;       // side the positive flow comes from: a zone, &ambient_zone or null
    Zone* to_zone;         // side the positive flow goes to
    FlowElement* element;  // airflow element
    Filter* filter;
    WindProfile* wind_profile;  // only with variable wind pressure
    SimpleAhs* ahs;             // system of a supply or return point
    WeekSchedule* schedule;
    ControlNode* control;
    Level* level;           // level of the path icon
    PathMember* members;    // member paths of a super element
    float mult;             // number of elements; total length (m) or area (m2) of leakage elements
    float X, Y;             // m, plan location
    float relHt;            // m, above the level's floor
    float wPmod;            // wind speed modifier
    float wPset;            // Pa, constant wind pressure
    float wazm;             // degrees, wall azimuth; -1 not set
    float Fahs;             // kg/s, design flow of a system path
    float Xmax, Xmin;       // limits: Pa with pressure limits, kg/s with flow limits
    float wP;               // Pa, wind pressure of the wind pressure view; not stored in files
    uint8_t icon;           // cell code of the path icon
    uint8_t orientation;    // 1 .. 6
    int16_t unit_xy;        // Length
    int16_t unit_relHt;     // Length
    int16_t unit_pressure;  // Pressure Difference: limits and constant wind pressure
    int16_t unit_flow;      // Mass Flow Rate: limits and Fahs
    int32_t sim_path;       // path record index in the results file, set by its summary
};

extern FlowPath** PthLst;
extern int32_t path_count;
extern int32_t path_capacity;
extern FlowPath* path_free_list;
extern const ModelListKind path_list_kind;
extern const ModelList<FlowPath> path_list;

// The "Airflow Path Properties" sheet on a local record (pages: 4): true for OK. The program
// installs the real sheet at start-up; until then it answers Cancel: nothing is stored and the
// icon stays undefined.
extern bool (*path_sheet_hook)(void* parent, FlowPath* path, int pages);
// Called after every path_put with the stored record: the wind pressure view recomputes the
// path's wind pressure and repaints. Null: no such view.
extern void (*path_stored_hook)(FlowPath* path);

// Releases the path array, empties the list and puts the hooks back.
void paths_reset();

void path_free_list_reset();
// Copies path n into out. 0 with ERROR "Could not get path " n for an empty slot.
int path_get(FlowPath* out, int32_t number);
FlowPath* path_put(const FlowPath* path, int32_t number);
// Numbers the path count + 1, sets its level to level_current and stores it.
int32_t path_add(FlowPath* path);
// Releases path n; empties the icon clipboard when it holds this path.
void path_free(int32_t number);

// Defaults of a new path at the cursor cell: orientation, elevation and zones from the layers.
void path_init(FlowPath* path);
// Orientation from the current level's wall and zone layers at (row, col); 0 on a cell that
// is neither a straight wall nor free of walls.
void path_set_orientation(FlowPath* path, int32_t row, int32_t col);
// From and to zone from the zone layers by the orientation; both null outside 1 .. 6.
void path_link_zones(FlowPath* path, int32_t row, int32_t col);
// Fan elements: the path's icon by orientation, copied into the element's icon.
void path_set_icon_variant(FlowPath* path);
// The path takes another element as its sheet would give it (Replace): the element's icon (a
// fan's by orientation) on the path's record and its cell, and, for a super element, new member
// paths in place of the old ones.
void path_element_replace(FlowPath* path, FlowElement* element);
// Member paths of a super element path, one per node of the element, appended to the
// stored path's member list. Returns how many were made.
int32_t path_members_create(FlowPath* parent);
// The member paths take the parent's zones, level and wind settings again (after a relink).
void path_members_follow(const FlowPath* parent);

// New path of the icon at the cursor; returns its number, 0 when cancelled.
int32_t path_new_at_cursor(void* parent);
// Edits path n; 1 stored on OK, 0 cancelled or missing.
int path_edit(void* parent, int32_t number);
// Deletes the path at the cursor, asking first when ask is set. 1 when the cell was cleared.
int path_delete_at_cursor(int ask);
// A new filter record copied from the filter, with loading nodes of its own; null for none.
Filter* path_filter_copy(const Filter* filter);
// New record for a pasted level: a copy of path n (own filter and member paths). Returns its
// number, 0 when n is missing.
int32_t path_copy(int32_t number);
