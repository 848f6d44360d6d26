// Control node kinds: the kind tables, the ControlNode record and the data block of each kind.
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "core/Heap.h"

struct ControlNode;
struct DaySchedule;
struct Species;
struct SuperElement;
struct WeekSchedule;

enum ControlKind : int16_t {
    CTRL_SNS = 0,  // sensor; chooser entry 0 makes a phantom
    CTRL_SCH = 1,
    CTRL_SET = 2,
    CTRL_CVF = 3,
    CTRL_DVF = 4,
    CTRL_LOG = 5,
    CTRL_PAS = 6,
    CTRL_MOD = 7,
    CTRL_HYS = 8,
    CTRL_ABS = 9,
    CTRL_BIN = 10,
    CTRL_DLS = 11,
    CTRL_DLX = 12,
    CTRL_INT = 13,
    CTRL_RAV = 14,
    CTRL_INV = 15,
    CTRL_AND = 16,
    CTRL_OR = 17,
    CTRL_XOR = 18,
    CTRL_ADD = 19,
    CTRL_SUB = 20,
    CTRL_MUL = 21,
    CTRL_DIV = 22,
    CTRL_SUM = 23,
    CTRL_AVG = 24,
    CTRL_MAX = 25,
    CTRL_MIN = 26,
    CTRL_LLS = 27,
    CTRL_ULS = 28,
    CTRL_LBS = 29,
    CTRL_UBS = 30,
    CTRL_LLC = 31,
    CTRL_ULC = 32,
    CTRL_PC1 = 33,
    CTRL_PI1 = 34,
    CTRL_SUP = 35,
    CTRL_SENSOR_CHOICE = 36,  // chooser entry only; no node of this kind is stored
    CTRL_EXP = 37,
    CTRL_LGN = 38,
    CTRL_LG1 = 39,
    CTRL_POW = 40,
    CTRL_SQT = 41,
    CTRL_PLY = 42,
    CTRL_SIN = 43,
    CTRL_COS = 44,
    CTRL_TAN = 45,
    CTRL_MDU = 46,
    CTRL_CEL = 47,
    CTRL_FLR = 48,
    CTRL_SPH = 49,  // super phantom
};
enum : int { CONTROL_KIND_COUNT = 50, CONTROL_CHOOSER_KINDS = 49 };
// The project reader also takes kinds 50 and 51, each with a block of one integer.
enum : int { CONTROL_READ_KIND_COUNT = 52 };

// Node flags.
enum : uint16_t {
    CTRL_FLAG_SCALED = 1,         // gain not 1 or offset not 0
    CTRL_FLAG_TIME_CONSTANT = 2,  // sensor with a time constant above 0
    CTRL_FLAG_CELL = 4,           // sensor reads a one-dimensional zone cell
};

struct ControlNode {
    ControlNode* link;  // packing chain; free chain
    int32_t number;     // number in its list
    int32_t seq;        // evaluation order
    int16_t kind;       // ControlKind
    uint16_t flags;
    int32_t c1;  // numbers of the inputs, filled when the project is written
    int32_t c2;
    ControlNode* input1;  // for a super phantom, the building node it stands for
    ControlNode* input2;
    ControlNode* seq_link;  // evaluation chain
    void* data;             // the kind's block, or none
    char name[16];          // "<none>" when unnamed
    char description[72];
    int16_t n;              // number of inputs: 0, 1, 2, or 3 for a list
    int32_t phantom_count;  // phantom cells and super phantoms that stand for this node
};
static_assert(std::is_standard_layout<ControlNode>::value && std::is_trivially_copyable<ControlNode>::value,
              "ControlNode is a plain record");

// ---- data blocks (float: 32-bit IEEE; values SI) ----

// Sensed object kinds and quantities of a sensor.
enum : int16_t {
    SENSED_ZONE = 1,
    SENSED_PATH = 2,
    SENSED_JUNCTION = 3,
    SENSED_DUCT = 4,
    SENSED_OCCUPANT = 5,
    SENSED_TERMINAL = 6,
};
enum : int16_t {
    SENSE_MASS_FRACTION = 0,
    SENSE_TEMPERATURE = 1,
    SENSE_FLOW_RATE = 2,
    SENSE_PRESSURE_DROP = 3,
    SENSE_GAGE_PRESSURE = 4,
    SENSE_OCCUPANCY = 5,
};

struct ControlSensorData {  // kind 0 "sns"
    float offset;           // output = (sensed value - offset) * gain
    float gain;
    float time_constant;  // s, 0..86400; 0 instantaneous
    float fourth;         // carried through the file unchanged
    void* object;         // Zone, FlowPath, Junction, DuctSegment, OccupantExposure or terminal
    Species* species;     // species of a mass-fraction sensor
    float x;              // location in a one-dimensional zone, m
    float y;
    float rel_height;
    int16_t length_unit;
    int32_t object_number;  // -1 the ambient zone
    int16_t object_kind;    // SENSED_*
    int16_t quantity;       // SENSE_*
};
struct ControlScheduleData {  // kind 1 "sch"
    WeekSchedule* schedule;
};
struct ControlValueData {  // kind 2 "set"
    float value;
};
struct ControlValueNameData {  // kinds 3 "cvf", 4 "dvf"
    char name[16];             // a named value of the project's values file
};
struct ControlReportData {  // kind 5 "log"
    float offset;
    float gain;
    char header[32];
    char units[16];
    int32_t units_state;  // 0 typed by the user, 1 defaults of the upstream sensor, 2 not yet set
};
struct ControlModifierData {  // kind 7 "mod"
    float offset;
    float gain;
};
struct ControlHysteresisData {  // kind 8 "hys"
    float slack;
    float slack_factor;  // 1 / (1 - slack)
    float third;         // left at 0 by the editor
};
struct ControlDelayScheduleData {  // kind 11 "dls"
    DaySchedule* rising;
    DaySchedule* falling;
};
struct ControlDelayExpData {  // kind 12 "dlx"
    int32_t rising;           // time constants, s
    int32_t falling;
};
struct ControlIntData {  // kind 13 (no field the editor sets), and kinds 50, 51 of the reader
    int32_t value;
};
struct ControlRunAvgData {  // kind 14 "rav"
    int32_t span;           // s
};
struct ControlInputList {  // kinds 23-26
    int32_t count;         // linked inputs
    int32_t capacity;
    ControlNode** items;  // vector indexed 0..capacity
    int32_t* numbers;     // input numbers read from a file until the links are resolved
                          // (vector 0..capacity, tag "cnode"), else none
};
struct ControlBandData {  // kinds 29 "lbs", 30 "ubs"
    float width;
};
struct ControlPropData {  // kind 33 "pc1"
    float kp;
};
struct ControlPiData {  // kind 34 "pi1"
    float kp;
    float ki;
    float third;  // left at 0 by the editor
    float fourth;
};
struct ControlSuperNodeData {  // kind 35 "sup"
    int16_t spare;             // carried through the file
    int32_t input_member_number;
    int32_t output_member_number;
    SuperElement* element;
    ControlNode* input_member;   // copy of the element's input sub-node, or none
    ControlNode* output_member;  // copy of the element's output sub-node
    ControlNode** members;       // 1-based, one per sub-node of the element
};
enum : int { CONTROL_POLY_MAX_ORDER = 9 };
struct ControlPolyData {  // kind 42 "ply"
    int32_t order;        // 1..CONTROL_POLY_MAX_ORDER
    float coef[10];       // a0..a9
};

// How a kind is created and edited.
enum ControlForm : int8_t {
    CTRL_FORM_SENSOR = 0,   // sensor functions of the ZaroreDaz
    CTRL_FORM_DATA = 1,     // its own dialog on a copy of its block
    CTRL_FORM_MULTI = 2,    // Multiple Input Signals (block of inputs)
    CTRL_FORM_GENERIC = 3,  // Generic Control, no block
    CTRL_FORM_SUPER = 4,    // Super Node dialog
    CTRL_FORM_PHANTOM = 5,  // Phantom Control
};

// Keywords of kinds 0-49 and the empty end entry; "sns" stands at 0 and at 36.
extern const char* const control_type_keywords[CONTROL_KIND_COUNT + 1];
// Descriptions of kinds 0-49.
extern const char* const control_type_names[CONTROL_KIND_COUNT];
// Size in bytes of each kind's data block (0 for none), kinds 0-51. Blocks hold pointers,
// so the sizes are those of this build's records.
extern const int32_t control_type_sizes[CONTROL_READ_KIND_COUNT];
// Number of inputs each kind takes: 0, 1, 2, or 3 for a list.
extern const int16_t control_type_inputs[CONTROL_KIND_COUNT];
// Tag of the block a new node of the kind gets, or "" for kinds without one.
extern const char* const control_type_tags[CONTROL_KIND_COUNT];
extern const ControlForm control_type_forms[CONTROL_KIND_COUNT];

// 1 for a kind in 0..49.
int control_kind_valid(int kind);
// 1 for the kinds whose new node gets a block with defaults before its dialog runs.
int control_kind_has_block(int kind);

// A zeroed node of the kind named "<none>", with the kind's description and input count.
// A kind outside 0-49 is ERROR "Invalid Control Type"; returns 1, or 0 then.
int control_node_init(ControlNode* node, int kind);
// Fills a block of the kind's size with the defaults of a new node (inputs of kinds 23-26:
// 0 linked, capacity 3, no vector yet).
void control_data_defaults(int kind, void* block);
// A block of the kind's size from the pool, tagged by kind, holding a copy of `scratch`;
// kinds 23-26 get capacity 3 and a zeroed input vector 0..3 (vector_alloc, tag "pc").
// nullptr for kinds without a block.
void* control_data_store(int kind, const void* scratch, PoolBlock** pool);

// Chooser rules: button of kind 0-48 enabled for the links drawn into the cell (super-node
// editing also disables super element, CVF, DVF, schedule and report). Returns 1 or 0.
int control_chooser_enabled(int kind, int link_count, int super_mode);
// Kind of the preselected button: 19 for two or more links, 5 for one (6 while a super
// element or node is edited), 2 for none.
int control_chooser_preselect(int link_count, int super_mode);

// A day schedule that shapes a delayed signal: Dimensionless, flags exactly trapezoidal, from 0
// to 1 (rising) or from 1 to 0 (falling). 1 or 0.
int day_schedule_is_ramp(const DaySchedule* schedule, int rising);
