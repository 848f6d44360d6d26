// Control node kinds: tables, node and block defaults, chooser rules.
#include "contaminants/ControlNode.h"

#include <cstring>

#include "core/Error.h"
#include "schedules/Schedules.h"

const char* const control_type_keywords[CONTROL_KIND_COUNT + 1] = {
    "sns", "sch", "set", "cvf", "dvf", "log", "pas", "mod", "hys", "abs", "bin", "dls", "dlx",
    "int", "rav", "inv", "and", "or",  "xor", "add", "sub", "mul", "div", "sum", "avg", "max",
    "min", "lls", "uls", "lbs", "ubs", "llc", "ulc", "pc1", "pi1", "sup", "sns", "exp", "lgn",
    "lg1", "pow", "sqt", "ply", "sin", "cos", "tan", "mdu", "cel", "flr", "sph", ""};

const char* const control_type_names[CONTROL_KIND_COUNT] = {
    "Sensor",
    "Scheduled value",
    "Constant value",
    "Continuous (CVF) value",
    "Discrete (DVF) value",
    "Report input",
    "Split (or pass) input",
    "Modify input",
    "Hysteresis effect",
    "Absolute value of input",
    "Convert Real to Binary",
    "Delay input by schedule",
    "Delay input by exponential",
    "Integrate input over time",
    "Running average of input",
    "NOT (or invert) input",
    "AND two inputs",
    "OR two inputs",
    "XOR two inputs",
    "Add two inputs",
    "Subtract input",
    "Multiply two inputs",
    "Divide input",
    "Sum of all inputs",
    "Average of all inputs",
    "Maximum of all inputs",
    "Minimum of all inputs",
    "Lower limit switch",
    "Upper limit switch",
    "Lower band switch",
    "Upper band switch",
    "Lower limit control",
    "Upper limit control",
    "Proportional control",
    "Proportional-Integral control",
    "Super element",
    "Sensor",
    "Exponent",
    "Log base e",
    "Log base 10",
    "Raise x to power y",
    "Square Root",
    "Polynomial",
    "Sin",
    "Cos",
    "Tan",
    "Modulo",
    "Ceiling",
    "Floor",
    "Super phantom",
};

#define S(T) (int32_t)sizeof(T)
// clang-format off
const int32_t control_type_sizes[CONTROL_READ_KIND_COUNT] = {
    S(ControlSensorData),         // 0 sns
    S(ControlScheduleData),       // 1 sch
    S(ControlValueData),          // 2 set
    S(ControlValueNameData),      // 3 cvf
    S(ControlValueNameData),      // 4 dvf
    S(ControlReportData),         // 5 log
    0,                            // 6 pas
    S(ControlModifierData),       // 7 mod
    S(ControlHysteresisData),     // 8 hys
    0, 0,                         // 9 abs, 10 bin
    S(ControlDelayScheduleData),  // 11 dls
    S(ControlDelayExpData),       // 12 dlx
    S(ControlIntData),            // 13 int
    S(ControlRunAvgData),         // 14 rav
    0, 0, 0, 0, 0, 0, 0, 0,       // 15-22
    S(ControlInputList),          // 23 sum
    S(ControlInputList),          // 24 avg
    S(ControlInputList),          // 25 max
    S(ControlInputList),          // 26 min
    0, 0,                         // 27 lls, 28 uls
    S(ControlBandData),           // 29 lbs
    S(ControlBandData),           // 30 ubs
    0, 0,                         // 31 llc, 32 ulc
    S(ControlPropData),           // 33 pc1
    S(ControlPiData),             // 34 pi1
    S(ControlSuperNodeData),      // 35 sup
    S(ControlSensorData),         // 36 sns
    0, 0, 0, 0, 0,                // 37-41
    S(ControlPolyData),           // 42 ply
    0, 0, 0, 0, 0, 0,             // 43-48
    0,                            // 49 sph
    S(ControlIntData),            // 50, 51: the reader's one-integer kinds
    S(ControlIntData),
};
// clang-format on
#undef S

const int16_t control_type_inputs[CONTROL_KIND_COUNT] = {
    0, 0, 0, 0, 0, 1, 1, 1, 1, 1,  // 0-9
    1, 1, 1, 2, 1, 1, 2, 2, 2, 2,  // 10-19
    2, 2, 2, 3, 3, 3, 3, 2, 2, 2,  // 20-29
    2, 2, 2, 1, 1, 1, 0, 1, 1, 1,  // 30-39
    2, 1, 1, 1, 1, 1, 2, 1, 1, 0,  // 40-49
};

const char* const control_type_tags[CONTROL_KIND_COUNT] = {
    "sns", "sch", "set", "cdvf",   "cdvf",   "log",    "",       "mod", "hys", "",     // 0-9
    "",    "dls", "dlx", "",       "rav",    "",       "",       "",    "",    "",     // 10-19
    "",    "",    "",    "sumavg", "sumavg", "sumavg", "sumavg", "",    "",    "bnd",  // 20-29
    "bnd", "",    "",    "pc",     "pic",    "sup",    "sns",    "",    "",    "",     // 30-39
    "",    "",    "ply", "",       "",       "",       "",       "",    "",    "",     // 40-49
};

#define D CTRL_FORM_DATA
#define G CTRL_FORM_GENERIC
#define M CTRL_FORM_MULTI
// clang-format off
const ControlForm control_type_forms[CONTROL_KIND_COUNT] = {
    CTRL_FORM_SENSOR, D, D, D, D, D, G, D, D, G,          // 0-9
    G, D, D, G, D, G, G, G, G, G,                         // 10-19
    G, G, G, M, M, M, M, G, G, D,                         // 20-29
    D, G, G, D, D, CTRL_FORM_SUPER, CTRL_FORM_SENSOR, G, G, G,  // 30-39
    G, G, D, G, G, G, G, G, G, CTRL_FORM_PHANTOM,         // 40-49
};
// clang-format on
#undef D
#undef G
#undef M

int control_kind_valid(int kind) { return kind >= 0 && kind < CONTROL_KIND_COUNT; }

int control_kind_has_block(int kind) {
    if (!control_kind_valid(kind)) return 0;
    return control_type_forms[kind] == CTRL_FORM_DATA || control_type_forms[kind] == CTRL_FORM_MULTI;
}

int control_node_init(ControlNode* node, int kind) {
    std::memset(node, 0, sizeof *node);
    if (!control_kind_valid(kind)) {
        ERR_REPORT(SEV_ERROR, "Invalid Control Type");
        return 0;
    }
    node->kind = (int16_t)kind;
    std::strcpy(node->name, "<none>");
    std::strcpy(node->description, control_type_names[kind]);
    node->n = control_type_inputs[kind];
    return 1;
}

void control_data_defaults(int kind, void* block) {
    if (!control_kind_valid(kind) && kind != 50 && kind != 51) return;
    std::memset(block, 0, (size_t)control_type_sizes[kind]);
    switch (kind) {
        case CTRL_SNS:
        case CTRL_SENSOR_CHOICE:
            static_cast<ControlSensorData*>(block)->gain = 1.0f;
            break;
        case CTRL_SET:
            static_cast<ControlValueData*>(block)->value = 1.0f;
            break;
        case CTRL_LOG: {
            auto* d = static_cast<ControlReportData*>(block);
            d->gain = 1.0f;
            std::strcpy(d->header, "?");
            std::strcpy(d->units, "n/a");
            d->units_state = 2;
            break;
        }
        case CTRL_MOD:
            static_cast<ControlModifierData*>(block)->gain = 1.0f;
            break;
        case CTRL_HYS:
            static_cast<ControlHysteresisData*>(block)->slack = 0.05f;
            break;
        case CTRL_RAV:
            static_cast<ControlRunAvgData*>(block)->span = 10;
            break;
        case CTRL_SUM:
        case CTRL_AVG:
        case CTRL_MAX:
        case CTRL_MIN:
            static_cast<ControlInputList*>(block)->capacity = 3;
            break;
        case CTRL_LBS:
        case CTRL_UBS:
            static_cast<ControlBandData*>(block)->width = 1.0f;
            break;
        case CTRL_PLY: {
            auto* d = static_cast<ControlPolyData*>(block);
            d->order = 1;
            d->coef[0] = d->coef[1] = 1.0f;
            break;
        }
        default:
            break;
    }
}

void* control_data_store(int kind, const void* scratch, PoolBlock** pool) {
    if (!control_kind_valid(kind) || control_type_sizes[kind] <= 0 || !control_type_tags[kind][0])
        return nullptr;
    void* block = pool_alloc(pool, (size_t)control_type_sizes[kind], control_type_tags[kind]);
    std::memcpy(block, scratch, (size_t)control_type_sizes[kind]);
    if (control_type_forms[kind] == CTRL_FORM_MULTI) {
        auto* list = static_cast<ControlInputList*>(block);
        list->capacity = 3;
        list->items = static_cast<ControlNode**>(vector_alloc(0, list->capacity, sizeof(ControlNode*), "pc"));
    }
    return block;
}

int control_chooser_enabled(int kind, int link_count, int super_mode) {
    if (kind < 0 || kind >= CONTROL_CHOOSER_KINDS) return 0;
    if (link_count > control_type_inputs[kind]) return 0;
    if (super_mode != 0) {
        switch (kind) {
            case CTRL_SUP:
            case CTRL_CVF:
            case CTRL_DVF:
            case CTRL_SCH:
            case CTRL_LOG:
                return 0;
            default:
                break;
        }
    }
    return 1;
}

int control_chooser_preselect(int link_count, int super_mode) {
    if (link_count >= 2) return CTRL_ADD;
    if (link_count == 1) return super_mode != 0 ? CTRL_PAS : CTRL_LOG;
    return CTRL_SET;
}

int day_schedule_is_ramp(const DaySchedule* s, int rising) {
    if (!s || s->unit_category != 1 || s->flags != DAY_SHAPE_TRAPEZOIDAL || s->count < 1 || !s->values) return 0;
    const float first = s->values[0], last = s->values[s->count - 1];
    return rising ? first == 0.0f && last == 1.0f : first == 1.0f && last == 0.0f;
}
