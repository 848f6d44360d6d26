// Airflow and duct elements: the one record of every flow model, the type tables indexed
// by the type code, the project and library element lists and the new/edit dispatch.
// The model dialogs plug in through the handler tables and hooks below; an empty slot
// acts as a dialog the user cancelled.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/Heap.h"
#include "core/OList.h"

// Type codes: 0-13 one-way powerlaw (12, 13 backdraft dampers), 14-17 one-way quadratic,
// 18-19 two-way flow, 20-22 fans and forced flow, 23-26 cubic spline, 27 super element,
// 28-40 duct models.
enum FlowElementType : int16_t {
    FE_PLR_ORFC = 0,
    FE_PLR_LEAK1,
    FE_PLR_LEAK2,
    FE_PLR_LEAK3,
    FE_PLR_CONN,
    FE_PLR_QCN,
    FE_PLR_FCN,
    FE_PLR_TEST1,
    FE_PLR_TEST2,
    FE_PLR_CRACK,
    FE_PLR_STAIR,
    FE_PLR_SHAFT,
    FE_PLR_BDQ,
    FE_PLR_BDF,
    FE_QFR_QAB,
    FE_QFR_FAB,
    FE_QFR_CRACK,
    FE_QFR_TEST2,
    FE_DOR_DOOR,
    FE_DOR_PL2,
    FE_FAN_CMF,
    FE_FAN_CVF,
    FE_FAN_FAN,
    FE_CSF_FSP,
    FE_CSF_QSP,
    FE_CSF_PSF,
    FE_CSF_PSQ,
    FE_SUP_AFE,
    FE_DCT_DWC,
    FE_DCT_PLR,
    FE_DCT_FCN,
    FE_DCT_QCN,
    FE_DCT_FAN,
    FE_DCT_CMF,
    FE_DCT_CVF,
    FE_DCT_BDQ,
    FE_DCT_BDF,
    FE_DCT_FSP,
    FE_DCT_QSP,
    FE_DCT_PSF,
    FE_DCT_PSQ,
};

enum : int32_t {
    FE_TYPE_COUNT = 41,
    FE_AFE_HANDLED = 27,   // types 0..26 have new/edit handlers
    FE_DFE_FIRST = 28,     // first duct type
    FE_DFE_COUNT = 13,     // duct types 28..40
    FE_ICON_DEFAULT = 23,  // "Small opening"
    FE_EDIT_BUFFER = 300,  // largest type data an edit copies
    AFE_CHOICE_BASE = 2000,
    AFE_CHOICE_CANCEL = 2,
};

struct FlowElement {
    FlowElement* next;  // name order; on the free chain the next free record
    int32_t number;     // given by the project writer and reader; 0 when made here
    int32_t use_count;  // objects that refer to the element
    char name[ELMT_NAME_SIZE];
    char description[ELMT_DESC_SIZE];
    void* data;    // the type's data block
    int16_t type;  // FlowElementType
    uint8_t icon;  // cell code of the paths that use the element (23 by default)
};

static_assert(std::is_standard_layout<FlowElement>::value &&
                  offsetof(FlowElement, next) == offsetof(Elmt, next) &&
                  offsetof(FlowElement, number) == offsetof(Elmt, number) &&
                  offsetof(FlowElement, use_count) == offsetof(Elmt, use_count) &&
                  offsetof(FlowElement, name) == offsetof(Elmt, name),
              "FlowElement must begin with the Elmt fields");

// One sub-element of a super airflow element.
struct SuperAfeNode {
    SuperAfeNode* next;
    FlowElement* element;    // an airflow element of types 0..26 of the same list
    float rel_elev;          // relative elevation, m
    int32_t element_number;  // number read from a file before the pointer is resolved
    int16_t filtered;        // 1 when the sub-element's flow is filtered
    int16_t schedulable;     // 1 for the one sub-element a schedule controls
};

// Data block of a super airflow element (type 27).
struct SuperAfeHead {
    SuperAfeNode* first;
    int16_t unit;  // display unit of the relative elevations (Length)
};

// Shape, size and leakage: the last member of every duct element's data.
struct DuctShape {
    float hydraulic_diameter;  // m
    float perimeter;           // m
    float flow_area;           // m2
    float major;               // m, width of a rectangle, major axis of an oval
    float minor;               // m, height of a rectangle, minor axis of an oval
    float reserved;            // carried through files and copies, never set
    float leakage_rate;        // L/s per m2 of duct surface at leakage_dp
    float leakage_dp;          // Pa
    float leakage_class;       // derived for display, not stored in files
    float class_ref_dp;        // Pa, 1 (SI) or 248.84 (IP); derived, not stored in files
    int16_t shape;             // 0 circle, 1 rectangle, 2 oval, 3 other
    int16_t unit_diameter;     // Length
    int16_t unit_perimeter;    // Length
    int16_t unit_area;         // Area
    int16_t unit_major;        // Length
    int16_t unit_minor;        // Length
    int16_t leakage_units;     // 0 SI, 1 IP
    int16_t unit_dp;           // Pressure Difference
};
static_assert(sizeof(DuctShape) == 56, "DuctShape is 8 + 2 reals and 8 short integers");

// Keyword of each type in project and library files; 41 entries and "".
extern const char* const flow_element_keywords[FE_TYPE_COUNT + 1];
// Size in bytes of each type's data block (the sizeof of its record in ElementData.h);
// 41 entries and -1. The super element's entry is that of one SuperAfeNode.
extern const int32_t flow_element_sizes[FE_TYPE_COUNT + 1];

// The "Type" and "Formula" texts of types 0..26; "INVALID TYPE" and "" for any other.
const char* flow_element_type_text(int type);
const char* flow_element_formula_text(int type);

// Project and library lists (name order), their free chains and the library pool.
extern FlowElement* afe_list;
extern FlowElement* afe_free_list;
extern FlowElement* afe_lib_list;
extern FlowElement* afe_lib_free_list;
extern FlowElement* dfe_list;
extern FlowElement* dfe_free_list;
extern FlowElement* dfe_lib_list;
extern FlowElement* dfe_lib_free_list;
// Records of the library open in the Data and Library Manager ("mblock").
extern PoolBlock* library_pool;
enum { LIBRARY_POOL_BLOCK = 32000 };
// 1 while the Data and Library Manager works on the library side: every element list
// operation then uses the library lists and library_pool.
extern int32_t library_mode;

// Pool of the side that library_mode selects, created when it does not exist yet.
PoolBlock** element_pool_select();

// Chooser state: control id of the last choice (0 at start) and the flag the Super
// Airflow Element dialog sets while it creates a sub-element.
extern int32_t afe_chooser_choice;
extern int32_t afe_new_nested;

// Handlers of the model dialogs. A new handler gets a template element and returns nonzero
// when the user accepted; it has then set the type, data (a block from the side's pool),
// name and description. An edit handler gets a working copy whose data points at a working
// copy of the data and returns 1 exactly when the user accepted. `list` is the address of
// the list head the name is checked against; `owner` the owner window's handle.
using FlowElementHandler = int (*)(FlowElement* element, FlowElement** list, void* owner);
extern FlowElementHandler afe_new_handlers[FE_AFE_HANDLED];
extern FlowElementHandler afe_edit_handlers[FE_AFE_HANDLED];
// Default handlers of the duct types 28..40 (index type - 28), called by the duct sheet
// with its notices; they act only while dfe_defaults_wanted is 1. Defined with the duct
// elements (DctElmt.cpp), all dfe_default_handle.
using DuctDefaultHandler = int (*)(FlowElement* element, int notice);
extern DuctDefaultHandler dfe_default_handlers[FE_DFE_COUNT];
extern int32_t dfe_defaults_wanted;

// Dialogs reached through hooks; an empty hook answers Cancel.
// "Airflow Element Models": returns 2000 + type, or 2 for Cancel.
extern int (*afe_models_hook)(void* owner);
// "Super Airflow Element" on an element whose data is a SuperAfeHead of scratch nodes
// (mem_alloc'd, sizeof(SuperAfeNode)): 1 OK, 2 Cancel.
extern int (*super_afe_dialog_hook)(FlowElement* element, FlowElement** list, void* owner);
// "Duct Flow Element Models": returns the chosen type 28..40, or -1 for Cancel.
extern int (*duct_models_hook)(void* owner);
// "Duct Airflow Element Properties" on a working element: nonzero on OK.
extern int (*duct_element_sheet_hook)(void* owner, FlowElement* element, FlowElement** list);
// Makes every path that uses the element show its icon, on every level.
extern void (*afe_icon_refresh_hook)(FlowElement* element);

// New airflow element through the chooser and the type's dialog, inserted in name order
// into the side's list. Returns it, or nullptr when the user cancelled.
FlowElement* afe_new(void* owner);
// Edits the element and its data in place. Returns the strcmp of new and old name (0 when
// the name stayed), 0 when cancelled. The element keeps its address.
int afe_edit(void* owner, FlowElement* element);
// New duct element (types 28..40) through the duct chooser and sheet, or nullptr.
FlowElement* dfe_new(void* owner);
// Edits a duct element in place; the result of elmt_replace on OK, 0 on Cancel.
int dfe_edit(void* owner, FlowElement* element);

// Start state of "Airflow Element Models": the button to check and the buttons to disable
// (bit i for id 2000 + i). `element` may be null; `cursor_on_wall` tells whether the
// cursor cell holds a wall. A start choice that is disabled falls back to 2000.
int afe_models_start(const FlowElement* element, int cursor_on_wall, uint32_t* disabled);

// Scratch nodes of the super element dialog, allocated singly.
SuperAfeNode* super_afe_node_scratch_alloc();
// Frees every scratch node of the chain.
void super_afe_nodes_scratch_free(SuperAfeNode* first);

// Empties the project element lists (the records go with project_pool).
void flow_element_lists_reset();
// Empties the library element lists (the records go with library_pool).
void flow_element_library_reset();
