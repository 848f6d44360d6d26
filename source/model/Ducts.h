// Duct segments: runs of the duct layer between two junctions or terminals that the user
// has defined, each bound to a duct element, or vertical segments that join a junction to
// the junction in the same cell of the level below (owned by the upper junction). The
// records form the numbered list DctLst. Also the values a segment gets from its element.
#pragma once
#include <cstdint>

#include "model/ModelList.h"
#include "zaroredaz/Layers.h"

struct Junction;
struct FlowElement;
struct Filter;
struct WeekSchedule;
struct ControlNode;
struct Level;

struct DuctSegment {
    DuctSegment* link;     // free chain
    int32_t number;        // slot in DctLst
    uint16_t flags;        // kept in the project file, never set or tested here
    Junction* from;        // junction or terminal where positive flow enters; null none
    Junction* to;          // where positive flow leaves
    FlowElement* element;  // duct model of type 28 .. 40
    Filter* filter;
    WeekSchedule* schedule;  // dimensionless schedule
    ControlNode* control;
    float len;  // m
    float Ain;  // carried from file to file
    float Aout;
    float sllc;           // sum of loss coefficients
    CellCode icon;        // key cell code, 154 .. 157 once linked
    uint8_t orientation;  // 1 .. 6, positive flow direction
    int16_t color;        // palette index; -1 the duct colour
    int16_t unit_length;  // Length
    int16_t unit_second;  // carried to the file
    int32_t sim_path;     // path record index in the results file, set by its summary
};

extern DuctSegment** DctLst;
extern int32_t duct_count;
extern int32_t duct_capacity;
extern DuctSegment* duct_free_list;
extern const ModelListKind duct_list_kind;
extern const ModelList<DuctSegment> duct_list;

// The "Duct Segment Properties" sheet on a local record (pages: 3): true for OK. The default
// answers Cancel: nothing is stored and the cell stays undefined.
extern bool (*duct_sheet_hook)(void* parent, DuctSegment* duct, int pages);

// Releases the segment array, empties the list, puts the sheet hook back and installs the
// duct entries of the level deletion and copy table.
void ducts_reset();
// Fills the duct entries of level_object_hooks (done at program start too).
void ducts_install_level_hooks();

void duct_free_list_reset();
// Copies segment n into out. 0 with ERROR "Could not get duct " n for an empty slot.
int duct_get(DuctSegment* out, int32_t number);
DuctSegment* duct_put(const DuctSegment* duct, int32_t number);
// Numbers the segment count + 1 and stores it (no level is set).
int32_t duct_add(DuctSegment* duct);
// Releases segment n; empties the icon clipboard when it holds this segment. A junction
// whose downward segment it was is left without one.
void duct_free(int32_t number);

// Defaults of a new segment; the orientation follows the code's connections (column 1,
// row 2, anything else, code 0 included, 3). Returns the record.
DuctSegment* duct_init(DuctSegment* duct, CellCode code);

// Defines a segment on the undefined run piece (143 .. 146, no number) at the cursor.
// Returns its number; 0 when cancelled or refused (beep).
int32_t duct_new_at_cursor(void* parent);
// Edits segment n from its key cell at the cursor. 1 stored, 0 cancelled or missing.
int duct_edit(void* parent, int32_t number);
// Gives the key cell at (row, col) its code, carries the segment's number along its run and
// sets both ends to the junctions or terminals where the run ends (null elsewhere).
// Vertical segments take their ends from the object layers of both levels at the cell.
void duct_link_junctions(int32_t number, int32_t row, int32_t col);
// The lowest-numbered duct segment that starts or ends at the junction, or none.
DuctSegment* duct_first_at(const Junction* junction);
// While one is alive the ducts' ends are indexed by junction for duct_first_at (the relink of
// every level); only duct_link_junctions may change a duct's ends meanwhile.
struct DuctEndsIndex {
    DuctEndsIndex();
    ~DuctEndsIndex();
    DuctEndsIndex(const DuctEndsIndex&) = delete;
    DuctEndsIndex& operator=(const DuctEndsIndex&) = delete;
};
// Undefines the segment whose key cell is under the cursor, asking first when ask is set.
// Its end junctions are undefined with it unless another defined segment still uses them.
// 1 when undefined, 0 when declined or when the cell holds no segment (beep).
int duct_undefine_at_cursor(int ask);

// True for a segment of a Darcy-Colebrook element (type 28).
bool duct_is_dwc(const DuctSegment* duct);
// True for a Darcy-Colebrook segment with neither a length nor a sum of loss coefficients above
// 0: the segment sheet refuses it at OK, the project reader warns of it and Replace All refuses to
// make one.
bool duct_lacks_length(const DuctSegment* duct);

// Flow area of the segment's duct element (m2), from the shape block that ends the
// element's data. 0 when the segment has no duct element (type 28 .. 40).
int duct_element_flow_area(const DuctSegment* duct, float* area);

// A queued cell of the duct system deletion (heap tag "sketch_point").
struct SketchPoint {
    SketchPoint* next;
    Level* level;
    int32_t row;
    int32_t col;
};
// Points to visit on the levels above and below, built by pushing at the head.
struct DuctPointLists {
    SketchPoint* above;
    SketchPoint* below;
};

// Deletes every duct cell, segment, junction and terminal connected to the duct cell at the
// cursor, on every level it climbs to, and loads the starting level again.
void duct_system_delete_at_cursor();
// Floods the point's cell on its level (made current first), freeing and clearing every
// duct cell it reaches. Returns the points to visit on the levels above and below.
DuctPointLists duct_system_delete_from(const SketchPoint* point);
// Stores the current level and makes `level` current with only its ducts loaded.
void duct_system_switch_level(Level* level);
// Clears the set and fills it from the level's key cells, completing only the duct runs.
void sketch_level_load_ducts(Level* level, int set);
// Point records of the deletion queues.
SketchPoint* sketch_point_new(Level* level, int32_t row, int32_t col);
void sketch_point_release(SketchPoint* point);

// What a duct segment gets from its element.
struct DuctElementValues {
    float volume;           // m3
    float surface;          // m2
    float flow_area;        // m2
    float leakage_rate;     // L/s/m2
    float leakage_dp;       // Pa
    float leakage_class;    // IP terms
    float leakage_coef;     // m3/s per Pa^0.65, whole segment
    int16_t unit_segment;   // the segment's unit for volumes and areas
    int16_t leakage_units;  // 0 SI, 1 IP
    int16_t unit_dp;
    float laminar;  // Darcy-Colebrook segment's laminar coefficient; 0 for other models
};
// 1 done; 0 when the segment has no element, or ERROR "Invalid element type " for an
// element that is no duct element.
int duct_compute_element_values(const DuctSegment* duct, DuctElementValues* out);
