// Airflow and duct elements: type tables, element lists and the new/edit dispatch.
#include "elements/FlowElement.h"

#include <cstring>
#include <string>

#include "core/Error.h"
#include "elements/ElementData.h"
#include "model/ModelList.h"

const char* const flow_element_keywords[FE_TYPE_COUNT + 1] = {
    "plr_orfc",  "plr_leak1", "plr_leak2", "plr_leak3", "plr_conn",  "plr_qcn", "plr_fcn",
    "plr_test1", "plr_test2", "plr_crack", "plr_stair", "plr_shaft", "plr_bdq", "plr_bdf",
    "qfr_qab",   "qfr_fab",   "qfr_crack", "qfr_test2", "dor_door",  "dor_pl2", "fan_cmf",
    "fan_cvf",   "fan_fan",   "csf_fsp",   "csf_qsp",   "csf_psf",   "csf_psq", "sup_afe",
    "dct_dwc",   "dct_plr",   "dct_fcn",   "dct_qcn",   "dct_fan",   "dct_cmf", "dct_cvf",
    "dct_bdq",   "dct_bdf",   "dct_fsp",   "dct_qsp",   "dct_psf",   "dct_psq", "",
};

// Every size is the sizeof of the type's record on this build (see ElementData.h).
const int32_t flow_element_sizes[FE_TYPE_COUNT + 1] = {
    sizeof(PlrOrfcData),    sizeof(PlrLeakData),    sizeof(PlrLeakData),
    sizeof(PlrLeakData),    sizeof(PlrConnData),    sizeof(PlrData),
    sizeof(PlrData),        sizeof(PlrTest1Data),   sizeof(PlrTest2Data),
    sizeof(PlrCrackData),   sizeof(PlrStairData),   sizeof(PlrShaftData),
    sizeof(PlrDamperData),  sizeof(PlrDamperData),  sizeof(QfrData),
    sizeof(QfrData),        sizeof(QfrCrackData),   sizeof(QfrTest2Data),
    sizeof(DorData),        sizeof(DorPl2Data),     sizeof(ForcedFlowData),
    sizeof(ForcedFlowData), sizeof(FanData),        sizeof(SplineData),
    sizeof(SplineData),     sizeof(SplineData),     sizeof(SplineData),
    sizeof(SuperAfeNode),   sizeof(DuctDwcData),    sizeof(DuctPlrData),
    sizeof(DuctPowerData),  sizeof(DuctPowerData),  sizeof(DuctFanData),
    sizeof(DuctForcedData), sizeof(DuctForcedData), sizeof(DuctDamperData),
    sizeof(DuctDamperData), sizeof(DuctSplineData), sizeof(DuctSplineData),
    sizeof(DuctSplineData), sizeof(DuctSplineData), -1,
};

namespace {

struct TypeTexts {
    const char* type;
    const char* formula;
};

const char* const PLR = "One-way flow using powerlaw";
const char* const QFR = "One-way flow using quadratic";
const char* const BDD = "Backdraft damper";
const char* const DOR = "Two-way flow";
const char* const FAN = "Fan and forced flow";
const char* const CSF = "Cubic Spline Fit";

const TypeTexts type_texts[FE_AFE_HANDLED] = {
    {PLR, "Orifice area data"},
    {PLR, "Leakage area data (per item)"},
    {PLR, "Leakage area data (per unit length)"},
    {PLR, "Leakage area data (per unit area)"},
    {PLR, "Connection (ORVAN) data"},
    {PLR, "Q = C(dP)^n"},
    {PLR, "F = C(dP)^n"},
    {PLR, "Test data (1 point)"},
    {PLR, "Test data (2 points)"},
    {PLR, "Crack description"},
    {PLR, "Stairwell description"},
    {PLR, "Shaft description"},
    {BDD, "Q = C(dP)^n"},
    {BDD, "F = C(dP)^n"},
    {QFR, "dP = a\xB7Q + b\xB7Q\xB2"},
    {QFR,
     "dP = a\xB7"
     "F + b\xB7"
     "F\xB2"},
    {QFR, "Crack description"},
    {QFR, "Test data (2 points)"},
    {DOR, "One-opening"},
    {DOR, "Two-opening"},
    {FAN, "Constant mass flow"},
    {FAN, "Constant volume flow"},
    {FAN, "Fan performance curve"},
    {CSF, "F vs P"},
    {CSF, "Q vs P"},
    {CSF, "P vs F"},
    {CSF, "P vs Q"},
};

// The list, free chain and pool of one side.
struct ElementSide {
    FlowElement** list;
    FlowElement** free_chain;
};

ElementSide afe_side() {
    if (library_mode) return {&afe_lib_list, &afe_lib_free_list};
    return {&afe_list, &afe_free_list};
}

ElementSide dfe_side() {
    if (library_mode) return {&dfe_lib_list, &dfe_lib_free_list};
    return {&dfe_list, &dfe_free_list};
}

const char* const SCRATCH_TAG = "AFE_SLL";

void report_bad_type(int type) {
    std::string n = std::to_string(type);
    ERR_REPORT(SEV_ERROR, "Invalid element type ", n.c_str());
}

// Copies the scratch nodes in order into records of the side's pool, frees the scratch
// nodes and returns the first pool node.
SuperAfeNode* super_afe_nodes_to_pool(SuperAfeNode* scratch, PoolBlock** pool) {
    SuperAfeNode* first = nullptr;
    SuperAfeNode** tail = &first;
    while (scratch) {
        auto* node = static_cast<SuperAfeNode*>(pool_alloc(pool, sizeof(SuperAfeNode), "ped"));
        *node = *scratch;
        node->next = nullptr;
        *tail = node;
        tail = &node->next;
        SuperAfeNode* next = scratch->next;
        mem_free(scratch, sizeof(SuperAfeNode), SCRATCH_TAG);
        scratch = next;
    }
    return first;
}

// Gives the element a pool copy of the super head, whose nodes are the pool copies of the
// scratch nodes.
void super_afe_head_store(FlowElement* element, const SuperAfeHead& scratch, PoolBlock** pool) {
    SuperAfeNode* first = super_afe_nodes_to_pool(scratch.first, pool);
    auto* head = static_cast<SuperAfeHead*>(pool_alloc(pool, sizeof(SuperAfeHead), "pse"));
    head->first = first;
    head->unit = scratch.unit;
    element->data = head;
    element->type = FE_SUP_AFE;
}

}  // namespace

const char* flow_element_type_text(int type) {
    if (type < 0 || type >= FE_AFE_HANDLED) return "INVALID TYPE";
    return type_texts[type].type;
}

const char* flow_element_formula_text(int type) {
    if (type < 0 || type >= FE_AFE_HANDLED) return "";
    return type_texts[type].formula;
}

FlowElement* afe_list = nullptr;
FlowElement* afe_free_list = nullptr;
FlowElement* afe_lib_list = nullptr;
FlowElement* afe_lib_free_list = nullptr;
FlowElement* dfe_list = nullptr;
FlowElement* dfe_free_list = nullptr;
FlowElement* dfe_lib_list = nullptr;
FlowElement* dfe_lib_free_list = nullptr;
PoolBlock* library_pool = nullptr;
int32_t library_mode = 0;

int32_t afe_chooser_choice = 0;
int32_t afe_new_nested = 0;

FlowElementHandler afe_new_handlers[FE_AFE_HANDLED] = {};
FlowElementHandler afe_edit_handlers[FE_AFE_HANDLED] = {};
int32_t dfe_defaults_wanted = 0;

int (*afe_models_hook)(void* owner) = nullptr;
int (*super_afe_dialog_hook)(FlowElement* element, FlowElement** list, void* owner) = nullptr;
int (*duct_models_hook)(void* owner) = nullptr;
int (*duct_element_sheet_hook)(void* owner, FlowElement* element, FlowElement** list) = nullptr;
void (*afe_icon_refresh_hook)(FlowElement* element) = nullptr;

PoolBlock** element_pool_select() {
    if (library_mode) {
        if (!library_pool) library_pool = pool_create(LIBRARY_POOL_BLOCK, "mblock");
        return &library_pool;
    }
    if (!project_pool) project_pool = pool_create(PROJECT_POOL_BLOCK, "block");
    return &project_pool;
}

SuperAfeNode* super_afe_node_scratch_alloc() {
    return static_cast<SuperAfeNode*>(mem_alloc(sizeof(SuperAfeNode), SCRATCH_TAG));
}

void super_afe_nodes_scratch_free(SuperAfeNode* first) {
    while (first) {
        SuperAfeNode* next = first->next;
        mem_free(first, sizeof(SuperAfeNode), SCRATCH_TAG);
        first = next;
    }
}

FlowElement* afe_new(void* owner) {
    FlowElement tmpl{};
    tmpl.icon = FE_ICON_DEFAULT;
    int id = afe_models_hook ? afe_models_hook(owner) : AFE_CHOICE_CANCEL;
    if (id == AFE_CHOICE_CANCEL) return nullptr;
    int type = id - AFE_CHOICE_BASE;
    if (type < 0 || type > FE_SUP_AFE) {
        report_bad_type(type);
        return nullptr;
    }
    ElementSide side = afe_side();
    if (type != FE_SUP_AFE) {
        FlowElementHandler handler = afe_new_handlers[type];
        if (!handler || !handler(&tmpl, side.list, owner)) return nullptr;
        return elmt_insert(side.list, side.free_chain, &tmpl, sizeof tmpl, element_pool_select());
    }
    SuperAfeHead head{nullptr, 0};
    tmpl.data = &head;
    int result = super_afe_dialog_hook ? super_afe_dialog_hook(&tmpl, side.list, owner) : 2;
    if (result != 1) {
        super_afe_nodes_scratch_free(head.first);
        return nullptr;
    }
    PoolBlock** pool = element_pool_select();
    super_afe_head_store(&tmpl, head, pool);
    return elmt_insert(side.list, side.free_chain, &tmpl, sizeof tmpl, pool);
}

int afe_edit(void* owner, FlowElement* element) {
    ElementSide side = afe_side();
    uint8_t old_icon = element->icon;
    void* own_data = element->data;
    FlowElement work = *element;
    int result;
    if (element->type != FE_SUP_AFE) {
        int type = element->type;
        if (type < 0 || type >= FE_AFE_HANDLED) {
            report_bad_type(type);
            return 0;
        }
        int32_t size = flow_element_sizes[type];
        if (size > FE_EDIT_BUFFER) ERR_REPORT(SEV_FATAL, "TEMP too small");
        alignas(8) unsigned char buffer[FE_EDIT_BUFFER] = {};
        std::memcpy(buffer, own_data, (size_t)size);
        work.data = buffer;
        FlowElementHandler handler = afe_edit_handlers[type];
        if (!handler || handler(&work, side.list, owner) != 1) return 0;
        // A handler may have given the copy a new block; the element keeps its own.
        if (work.data != own_data) std::memcpy(own_data, work.data, (size_t)size);
        work.data = own_data;
        result = elmt_replace(side.list, side.free_chain, element, &work, sizeof work, element_pool_select());
    } else {
        SuperAfeNode* scratch = nullptr;
        SuperAfeNode** tail = &scratch;
        if (own_data)
            for (SuperAfeNode* n = static_cast<SuperAfeHead*>(own_data)->first; n; n = n->next) {
                SuperAfeNode* copy = super_afe_node_scratch_alloc();
                *copy = *n;
                copy->next = nullptr;
                *tail = copy;
                tail = &copy->next;
            }
        SuperAfeHead head{scratch, 0};
        work.data = &head;
        int answer = super_afe_dialog_hook ? super_afe_dialog_hook(&work, side.list, owner) : 2;
        if (answer != 1) {
            super_afe_nodes_scratch_free(head.first);
            return 0;
        }
        // The former nodes and head stay in the pool until it is released as a whole.
        PoolBlock** pool = element_pool_select();
        super_afe_head_store(&work, head, pool);
        result = elmt_replace(side.list, side.free_chain, element, &work, sizeof work, pool);
    }
    if (!library_mode && work.icon != old_icon && afe_icon_refresh_hook) {
        FlowElement* found = elmt_find_quiet(afe_list, work.name);
        if (found) afe_icon_refresh_hook(found);
    }
    return result;
}

FlowElement* dfe_new(void* owner) {
    int type = duct_models_hook ? duct_models_hook(owner) : -1;
    if (type < 0) return nullptr;
    if (type < FE_DFE_FIRST || type >= FE_TYPE_COUNT) {
        report_bad_type(type);
        return nullptr;
    }
    ElementSide side = dfe_side();
    FlowElement rec{};
    rec.type = (int16_t)type;
    rec.icon = FE_ICON_DEFAULT;
    dfe_defaults_wanted = 1;
    int ok = duct_element_sheet_hook ? duct_element_sheet_hook(owner, &rec, side.list) : 0;
    dfe_defaults_wanted = 0;
    if (!ok) return nullptr;
    return elmt_insert(side.list, side.free_chain, &rec, sizeof rec, element_pool_select());
}

int dfe_edit(void* owner, FlowElement* element) {
    ElementSide side = dfe_side();
    int type = element->type;
    if (type < FE_DFE_FIRST || type >= FE_TYPE_COUNT) {
        report_bad_type(type);
        return 0;
    }
    int32_t size = flow_element_sizes[type];
    if (size > FE_EDIT_BUFFER) ERR_REPORT(SEV_FATAL, "TEMP too small");
    void* own_data = element->data;
    FlowElement work = *element;
    alignas(8) unsigned char buffer[FE_EDIT_BUFFER] = {};
    std::memcpy(buffer, own_data, (size_t)size);
    work.data = buffer;
    dfe_defaults_wanted = 0;
    int ok = duct_element_sheet_hook ? duct_element_sheet_hook(owner, &work, side.list) : 0;
    if (!ok) return 0;
    if (work.data != own_data) std::memcpy(own_data, work.data, (size_t)size);
    work.data = own_data;
    return elmt_replace(side.list, side.free_chain, element, &work, sizeof work, element_pool_select());
}

int afe_models_start(const FlowElement* element, int cursor_on_wall, uint32_t* disabled) {
    auto bit = [](int id) { return 1u << (id - AFE_CHOICE_BASE); };
    const int first = AFE_CHOICE_BASE, super = AFE_CHOICE_BASE + FE_SUP_AFE;
    uint32_t off = 0;
    if (!afe_list || afe_new_nested) off |= bit(super);
    int choice;
    if (element)
        choice = AFE_CHOICE_BASE + element->type;
    else
        choice = afe_chooser_choice >= first && afe_chooser_choice <= super ? afe_chooser_choice : first;
    if (choice < first || choice > super) choice = first;
    if (afe_new_nested && choice == super) choice = first;
    const int stair = first + FE_PLR_STAIR, shaft = first + FE_PLR_SHAFT;
    const int door = first + FE_DOR_DOOR, pl2 = first + FE_DOR_PL2;
    if (cursor_on_wall) {
        off |= bit(stair) | bit(shaft);
        if (choice == stair || choice == shaft) choice = first;
    } else {
        off |= bit(door) | bit(pl2);
        if (choice == door || choice == pl2) choice = first;
    }
    if (off & bit(choice)) choice = first;
    if (disabled) *disabled = off;
    return choice;
}

void flow_element_lists_reset() {
    afe_list = afe_free_list = nullptr;
    dfe_list = dfe_free_list = nullptr;
}

void flow_element_library_reset() {
    afe_lib_list = afe_lib_free_list = nullptr;
    dfe_lib_list = dfe_lib_free_list = nullptr;
}
