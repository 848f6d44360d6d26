// Type data records: creation defaults and the data block of a new element.
#include "elements/ElementData.h"

#include <cstring>

#include "model/Level.h"
#include "model/ModelList.h"

// Field widths as stored; sizeof adds only the padding that alignment asks for.
static_assert(offsetof(PlrOrfcData, unit_diameter) + 2 == 32, "plr_orfc");
static_assert(offsetof(PlrLeakData, unit_dp) + 2 == 42, "plr_leak");
static_assert(offsetof(PlrConnData, unit_area) + 2 == 22, "plr_conn");
static_assert(sizeof(PlrData) == 12 && sizeof(PlrTest1Data) == 24 && sizeof(PlrTest2Data) == 36, "plr_test");
static_assert(sizeof(PlrCrackData) == 24 && sizeof(PlrShaftData) == 36, "plr_crack, plr_shaft");
static_assert(offsetof(PlrStairData, unit_height) + 2 == 30, "plr_stair");
static_assert(sizeof(PlrDamperData) == 20 && sizeof(QfrData) == 8, "plr_bd, qfr_ab");
static_assert(sizeof(QfrCrackData) == 28 && sizeof(QfrTest2Data) == 32, "qfr_crack, qfr_test2");
static_assert(offsetof(DorData, unit_width) + 2 == 34 && sizeof(DorPl2Data) == 32, "dor");
static_assert(offsetof(ForcedFlowData, unit) + 2 == 6 && sizeof(FanData) == 232, "fan");
static_assert(offsetof(DuctDwcData, unit_roughness) + 2 == 22 && sizeof(DuctPlrData) == 84, "dct");
static_assert(sizeof(DuctPowerData) == 68 && sizeof(DuctFanData) == 288 && sizeof(DuctDamperData) == 76,
              "dct");
// The shape block ends every duct record, with nothing after it.
static_assert(offsetof(DuctDwcData, shape) + sizeof(DuctShape) == sizeof(DuctDwcData), "dct_dwc");
static_assert(offsetof(DuctForcedData, shape) + sizeof(DuctShape) == sizeof(DuctForcedData), "dct_cmf");
static_assert(offsetof(DuctSplineData, shape) + sizeof(DuctShape) == sizeof(DuctSplineData), "dct_fsp");

const char* const flow_element_data_tags[FE_TYPE_COUNT] = {
    "orfc",  "leak", "leak", "leak", "conn", "qcn",   "fcn",   "test1", "test2", "crack", "stair",
    "shaft", "bdq",  "bdf",  "qab",  "fab",  "crack", "test2", "door",  "pl2",   "cmf",   "cvf",
    "fan",   "csf",  "csf",  "csf",  "csf",  "pse",   "dwc",   "plr",   "fcn",   "qcn",   "fan",
    "cmf",   "cvf",  "bdq",  "bdf",  "csf",  "csf",   "csf",   "csf",
};

int32_t plr_leak_ip_once = 1;

void element_data_reset() { plr_leak_ip_once = 1; }

float plr_level_height_default() {
    if (level_current && level_current->prev) return level_current->prev->delHt;
    return 3.0f;
}

namespace {

void plr_orfc_defaults(PlrOrfcData* d) {
    d->head.expt = 0.5f;
    d->area = 0.01f;
    d->diameter = 0.112838f;
    d->cd = 0.6f;
    d->reynolds = 30.0f;
    if (default_units == 1) d->unit_area = d->unit_diameter = 1;
}

void plr_leak_defaults(PlrLeakData* d) {
    d->head.expt = 0.65f;
    d->cd = 0.6f;
    d->dp_ref = 10.0f;
    d->unit_item = d->unit_length = d->unit_area = 2;
    if (default_units == 1 && plr_leak_ip_once) {
        d->cd = 1.0f;
        d->dp_ref = 4.0f;
        d->unit_item = d->unit_length = d->unit_area = d->unit_dp = 1;
        plr_leak_ip_once = 0;
    }
}

void plr_conn_defaults(PlrConnData* d) {
    d->head.expt = 0.5f;
    d->area = 0.01f;
    d->cd = 0.6f;
    if (default_units == 1) d->unit_area = 1;
}

void plr_power_defaults(PlrData* d) {
    d->coef = 0.01f;
    d->expt = 0.5f;
}

void plr_test1_defaults(PlrTest1Data* d) {
    d->head.expt = 0.5f;
    d->dp = 4.0f;
    d->flow = 0.019f;
    d->unit_flow = default_flow_units;
    if (default_units == 1) d->unit_dp = 1;
}

void plr_test2_defaults(PlrTest2Data* d) {
    d->head.expt = 0.5f;
    d->dp1 = 4.0f;
    d->flow1 = 0.019f;
    d->dp2 = 10.0f;
    d->flow2 = 0.029f;
    d->unit_flow1 = d->unit_flow2 = default_flow_units;
    if (default_units == 1) d->unit_dp1 = d->unit_dp2 = 1;
}

void plr_crack_defaults(PlrCrackData* d) {
    d->head.expt = 0.5f;
    d->length = 2.0f;
    d->width = 0.002f;
    d->unit_width = 4;
    if (default_units == 1) {
        d->unit_length = 1;
        d->unit_width = 3;
    }
}

void plr_stair_defaults(PlrStairData* d) {
    d->head.expt = 0.5f;
    d->height = plr_level_height_default();
    d->area = 12.5f;
    if (default_units == 1) d->unit_area = d->unit_height = 1;
}

void plr_shaft_defaults(PlrShaftData* d) {
    d->height = plr_level_height_default();
    d->area = 6.0f;
    d->perimeter = 10.0f;
    d->roughness = 0.1f;
    if (default_units == 1) d->unit_area = d->unit_height = d->unit_perimeter = d->unit_roughness = 1;
}

void plr_damper_defaults(PlrDamperData* d) {
    d->head.coef = 0.01f;
    d->head.expt = 0.5f;
    d->coef_neg = 0.0001f;
    d->expt_neg = 0.5f;
}

void qfr_crack_defaults(QfrCrackData* d) {
    d->length = 2.0f;
    d->width = 0.002f;
    d->depth = 0.05f;
    d->bends = 2;
    d->unit_width = 4;
    d->unit_depth = 2;
    if (default_units == 1) {
        d->unit_length = 1;
        d->unit_width = d->unit_depth = 3;
    }
}

void qfr_test2_defaults(QfrTest2Data* d) {
    d->dp1 = 4.0f;
    d->flow1 = 0.019f;
    d->dp2 = 10.0f;
    d->flow2 = 0.029f;
    d->unit_flow1 = d->unit_flow2 = default_flow_units;
    if (default_units == 1) d->unit_dp1 = d->unit_dp2 = 1;
}

void dor_door_defaults(DorData* d) {
    d->head.expt = 0.5f;
    d->dt_min = 0.01f;
    d->height = 2.0f;
    d->width = 0.8f;
    d->cd = 0.78f;
    if (default_units == 1) d->unit_dt = d->unit_height = d->unit_width = 1;
}

void dor_pl2_defaults(DorPl2Data* d) {
    d->head.expt = 0.5f;
    d->height2 = 0.555556f;
    d->height = 2.0f;
    d->width = 0.8f;
    d->cd = 0.78f;
    if (default_units == 1) d->unit_height = d->unit_width = 1;
}

void forced_flow_defaults(ForcedFlowData* d) {
    d->flow = 1.0f;
    if (default_units == 1) d->unit = 1;
}

void fan_defaults(FanData* d) {
    d->head.expt = 0.5f;
    d->cutoff = 0.1f;
    d->area = 0.01f;
    if (default_units == 1) {
        d->unit_area = 1;
        for (int i = 0; i < FAN_POINTS; i++) {
            d->unit_pressure[i] = d->unit_revised[i] = 1;
            d->unit_flow[i] = default_flow_units;
        }
    }
}

}  // namespace

void flow_element_defaults(int type, void* data, FlowElement* element) {
    if (type >= 0 && type < FE_TYPE_COUNT) std::memset(data, 0, (size_t)flow_element_sizes[type]);
    switch (type) {
        case FE_PLR_ORFC:
            plr_orfc_defaults(static_cast<PlrOrfcData*>(data));
            break;
        case FE_PLR_LEAK1:
        case FE_PLR_LEAK2:
        case FE_PLR_LEAK3:
            plr_leak_defaults(static_cast<PlrLeakData*>(data));
            break;
        case FE_PLR_CONN:
            plr_conn_defaults(static_cast<PlrConnData*>(data));
            break;
        case FE_PLR_QCN:
        case FE_PLR_FCN:
            plr_power_defaults(static_cast<PlrData*>(data));
            break;
        case FE_PLR_TEST1:
            plr_test1_defaults(static_cast<PlrTest1Data*>(data));
            break;
        case FE_PLR_TEST2:
            plr_test2_defaults(static_cast<PlrTest2Data*>(data));
            break;
        case FE_PLR_CRACK:
            plr_crack_defaults(static_cast<PlrCrackData*>(data));
            break;
        case FE_PLR_STAIR:
            plr_stair_defaults(static_cast<PlrStairData*>(data));
            break;
        case FE_PLR_SHAFT:
            plr_shaft_defaults(static_cast<PlrShaftData*>(data));
            break;
        case FE_PLR_BDQ:
        case FE_PLR_BDF:
            plr_damper_defaults(static_cast<PlrDamperData*>(data));
            break;
        case FE_QFR_CRACK:
            qfr_crack_defaults(static_cast<QfrCrackData*>(data));
            break;
        case FE_QFR_TEST2:
            qfr_test2_defaults(static_cast<QfrTest2Data*>(data));
            break;
        case FE_DOR_DOOR:
            dor_door_defaults(static_cast<DorData*>(data));
            break;
        case FE_DOR_PL2:
            dor_pl2_defaults(static_cast<DorPl2Data*>(data));
            break;
        case FE_FAN_CMF:
        case FE_FAN_CVF:
            forced_flow_defaults(static_cast<ForcedFlowData*>(data));
            break;
        case FE_FAN_FAN:
            fan_defaults(static_cast<FanData*>(data));
            break;
        default:
            if (type >= FE_DFE_FIRST && type < FE_TYPE_COUNT && duct_element_defaults_hook)
                duct_element_defaults_hook(type, data);
            break;
    }
    if (!element) return;
    if (type == FE_PLR_STAIR || type == FE_PLR_SHAFT) element->icon = 25;
    if (type == FE_DOR_DOOR || type == FE_DOR_PL2) element->icon = 24;
}

void* flow_element_data_store(FlowElement* element, int type, const void* data) {
    size_t size = (size_t)flow_element_sizes[type];
    void* block = pool_alloc(element_pool_select(), size, flow_element_data_tags[type]);
    std::memcpy(block, data, size);
    element->data = block;
    element->type = (int16_t)type;
    return block;
}

int afe_model_new(FlowElement* element, FlowElement** list, void* owner, int type, AfeModelDialog dialog) {
    alignas(8) unsigned char work[FE_EDIT_BUFFER];
    flow_element_defaults(type, work, element);
    element->type = (int16_t)type;
    element->data = work;
    int ok = dialog && dialog(element, list, owner) == 1;
    if (!ok) {
        element->data = nullptr;
        return 0;
    }
    bool leak = type >= FE_PLR_LEAK1 && type <= FE_PLR_LEAK3;
    if (leak && element->type >= FE_PLR_LEAK1 && element->type <= FE_PLR_LEAK3) type = element->type;
    flow_element_data_store(element, type, work);
    return 1;
}
