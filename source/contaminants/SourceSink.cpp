// Source/sink elements: kind table, defaults, lists and the new/edit dispatch.
#include "contaminants/SourceSink.h"

#include <cstring>

#include "core/Error.h"
#include "elements/FlowElement.h"
#include "model/ModelFlags.h"

const char* const cse_keywords[CSE_KIND_COUNT + 1] = {"ccf", "prs", "cut", "eds", "bls", "brs", "dvs",
                                                      "drs", "sup", "plm", "pkm", "sxd", "dxd", ""};

const int32_t cse_sizes[CSE_HANDLED] = {
    sizeof(CcfData), sizeof(PrsData), sizeof(CutData),
    sizeof(EdsData), sizeof(BlsData), sizeof(BrsData),
    sizeof(DvsData), sizeof(DrsData), 0,
    sizeof(PlmData), sizeof(PkmData),
};

SourceSinkElement* cse_list = nullptr;
SourceSinkElement* cse_free_list = nullptr;
SourceSinkElement* cse_lib_list = nullptr;
SourceSinkElement* cse_lib_free_list = nullptr;

int32_t cse_last_model = 0;
int32_t cse_nested_new = 0;

int (*cse_models_hook)(void* owner) = nullptr;
int (*cse_model_dialog_hook)(int kind, SourceSinkElement* element, SourceSinkElement** list,
                             void* owner) = nullptr;
int (*cse_super_dialog_hook)(SourceSinkElement* element, SourceSinkElement** list, void* owner) = nullptr;

namespace {

const char* const PART_SCRATCH_TAG = "ped";
const char* const PART_RELEASE_TAG = "cse_sll";

struct CseSide {
    SourceSinkElement** list;
    SourceSinkElement** free_chain;
};

CseSide cse_side() {
    if (library_mode) return {&cse_lib_list, &cse_lib_free_list};
    return {&cse_list, &cse_free_list};
}

// Largest data record of kinds 0..10.
union AnyCseData {
    CcfData ccf;
    PrsData prs;
    CutData cut;
    EdsData eds;
    BlsData bls;
    BrsData brs;
    DvsData dvs;
    DrsData drs;
    PlmData plm;
    PkmData pkm;
};

int model_dialog(int kind, SourceSinkElement* element, SourceSinkElement** list, void* owner) {
    return cse_model_dialog_hook ? cse_model_dialog_hook(kind, element, list, owner) : 2;
}

// New handler of a kind with model data: defaults in a local record, the dialog on it, and
// on OK a pool block of the kind's size, tagged with the kind's keyword.
int new_with_data(int kind, SourceSinkElement* element, SourceSinkElement** list, void* owner) {
    AnyCseData local;
    cse_data_defaults(kind, &local);
    element->data = &local;
    if (model_dialog(kind, element, list, owner) != 1) {
        element->data = nullptr;
        return 0;
    }
    void* block = pool_alloc(element_pool_select(), (size_t)cse_sizes[kind], cse_keywords[kind]);
    std::memcpy(block, &local, (size_t)cse_sizes[kind]);
    element->data = block;
    element->kind = (int16_t)kind;
    return 1;
}

// Copies the scratch parts in order into parts of the pool and frees the scratch parts.
SourceSinkPart* parts_to_pool(SourceSinkPart* scratch, PoolBlock** pool) {
    SourceSinkPart* first = nullptr;
    SourceSinkPart** tail = &first;
    while (scratch) {
        auto* part = static_cast<SourceSinkPart*>(pool_alloc(pool, sizeof(SourceSinkPart), "ped"));
        part->element = scratch->element;
        *tail = part;
        tail = &part->next;
        SourceSinkPart* next = scratch->next;
        mem_free(scratch, sizeof(SourceSinkPart), PART_RELEASE_TAG);
        scratch = next;
    }
    return first;
}

}  // namespace

void cse_data_defaults(int kind, void* data) {
    if (kind < 0 || kind >= CSE_HANDLED || cse_sizes[kind] <= 0) return;
    std::memset(data, 0, (size_t)cse_sizes[kind]);
    if (kind == CSE_PLM) {
        auto* plm = static_cast<PlmData*>(data);
        plm->a = 1.0f;
        plm->b = 1.0f;
        plm->tp = 1.0f;
        plm->Ep_unit = 29;  // mg/h
        plm->tp_unit = 2;   // h
    } else if (kind == CSE_PKM) {
        auto* pkm = static_cast<PkmData*>(data);
        pkm->a = 2.77778e-10f;  // about 1 mg/h
        pkm->b = 1.0f;
        pkm->tp = 1.0f;
        pkm->tp_unit = 2;  // h
        pkm->a_unit = 29;  // mg/h
    }
}

int cse_new_ccf(SourceSinkElement* e, SourceSinkElement** l, void* o) {
    return new_with_data(CSE_CCF, e, l, o);
}
int cse_new_prs(SourceSinkElement* e, SourceSinkElement** l, void* o) {
    return new_with_data(CSE_PRS, e, l, o);
}
int cse_new_cut(SourceSinkElement* e, SourceSinkElement** l, void* o) {
    return new_with_data(CSE_CUT, e, l, o);
}
int cse_new_eds(SourceSinkElement* e, SourceSinkElement** l, void* o) {
    return new_with_data(CSE_EDS, e, l, o);
}
int cse_new_bls(SourceSinkElement* e, SourceSinkElement** l, void* o) {
    return new_with_data(CSE_BLS, e, l, o);
}
int cse_new_brs(SourceSinkElement* e, SourceSinkElement** l, void* o) {
    return new_with_data(CSE_BRS, e, l, o);
}
int cse_new_dvs(SourceSinkElement* e, SourceSinkElement** l, void* o) {
    return new_with_data(CSE_DVS, e, l, o);
}
int cse_new_drs(SourceSinkElement* e, SourceSinkElement** l, void* o) {
    return new_with_data(CSE_DRS, e, l, o);
}
int cse_new_plm(SourceSinkElement* e, SourceSinkElement** l, void* o) {
    return new_with_data(CSE_PLM, e, l, o);
}
int cse_new_pkm(SourceSinkElement* e, SourceSinkElement** l, void* o) {
    return new_with_data(CSE_PKM, e, l, o);
}

int cse_new_sup(SourceSinkElement* e, SourceSinkElement** l, void* o) {
    e->data = nullptr;
    int answer = cse_super_dialog_hook ? cse_super_dialog_hook(e, l, o) : 2;
    if (answer != 1) return 0;
    e->kind = CSE_SUP;
    return 1;
}

int cse_edit_ccf(SourceSinkElement* e, SourceSinkElement** l, void* o) {
    return model_dialog(CSE_CCF, e, l, o);
}
int cse_edit_prs(SourceSinkElement* e, SourceSinkElement** l, void* o) {
    return model_dialog(CSE_PRS, e, l, o);
}
int cse_edit_cut(SourceSinkElement* e, SourceSinkElement** l, void* o) {
    return model_dialog(CSE_CUT, e, l, o);
}
int cse_edit_eds(SourceSinkElement* e, SourceSinkElement** l, void* o) {
    return model_dialog(CSE_EDS, e, l, o);
}
int cse_edit_bls(SourceSinkElement* e, SourceSinkElement** l, void* o) {
    return model_dialog(CSE_BLS, e, l, o);
}
int cse_edit_brs(SourceSinkElement* e, SourceSinkElement** l, void* o) {
    return model_dialog(CSE_BRS, e, l, o);
}
int cse_edit_dvs(SourceSinkElement* e, SourceSinkElement** l, void* o) {
    return model_dialog(CSE_DVS, e, l, o);
}
int cse_edit_drs(SourceSinkElement* e, SourceSinkElement** l, void* o) {
    return model_dialog(CSE_DRS, e, l, o);
}
int cse_edit_plm(SourceSinkElement* e, SourceSinkElement** l, void* o) {
    return model_dialog(CSE_PLM, e, l, o);
}
int cse_edit_pkm(SourceSinkElement* e, SourceSinkElement** l, void* o) {
    return model_dialog(CSE_PKM, e, l, o);
}

int cse_edit_sup(SourceSinkElement* e, SourceSinkElement** l, void* o) {
    return cse_super_dialog_hook ? cse_super_dialog_hook(e, l, o) : 2;
}

namespace {
const SourceSinkHandler default_new_handlers[CSE_HANDLED] = {
    cse_new_ccf, cse_new_prs, cse_new_cut, cse_new_eds, cse_new_bls, cse_new_brs,
    cse_new_dvs, cse_new_drs, cse_new_sup, cse_new_plm, cse_new_pkm,
};
const SourceSinkHandler default_edit_handlers[CSE_HANDLED] = {
    cse_edit_ccf, cse_edit_prs, cse_edit_cut, cse_edit_eds, cse_edit_bls, cse_edit_brs,
    cse_edit_dvs, cse_edit_drs, cse_edit_sup, cse_edit_plm, cse_edit_pkm,
};
}  // namespace

SourceSinkHandler cse_new_handlers[CSE_HANDLED] = {
    cse_new_ccf, cse_new_prs, cse_new_cut, cse_new_eds, cse_new_bls, cse_new_brs,
    cse_new_dvs, cse_new_drs, cse_new_sup, cse_new_plm, cse_new_pkm,
};
SourceSinkHandler cse_edit_handlers[CSE_HANDLED] = {
    cse_edit_ccf, cse_edit_prs, cse_edit_cut, cse_edit_eds, cse_edit_bls, cse_edit_brs,
    cse_edit_dvs, cse_edit_drs, cse_edit_sup, cse_edit_plm, cse_edit_pkm,
};

SourceSinkPart* source_sink_part_scratch_alloc() {
    return static_cast<SourceSinkPart*>(mem_alloc(sizeof(SourceSinkPart), PART_SCRATCH_TAG));
}

void source_sink_parts_scratch_free(SourceSinkPart* first) {
    while (first) {
        SourceSinkPart* next = first->next;
        mem_free(first, sizeof(SourceSinkPart), PART_RELEASE_TAG);
        first = next;
    }
}

int cse_models_start(int* super_disabled) {
    const int super = CSE_CHOICE_BASE + CSE_SUP;
    int choice = cse_last_model >= CSE_CHOICE_BASE && cse_last_model < CSE_CHOICE_BASE + CSE_HANDLED
                     ? cse_last_model
                     : CSE_CHOICE_BASE;
    if (cse_nested_new == 1 && choice == super) choice = CSE_CHOICE_BASE;
    if (super_disabled) *super_disabled = cse_nested_new == 1;
    return choice;
}

void cse_models_accept(int id) {
    cse_last_model = id;
    project_modified = 1;
}

SourceSinkElement* cse_new(void* owner) {
    int id = cse_models_hook ? cse_models_hook(owner) : CSE_CHOICE_CANCEL;
    int kind = id - CSE_CHOICE_BASE;
    if (id == CSE_CHOICE_CANCEL || kind < 0 || kind >= CSE_HANDLED) return nullptr;
    CseSide side = cse_side();
    SourceSinkElement scratch{};
    scratch.kind = (int16_t)kind;
    SourceSinkHandler handler = cse_new_handlers[kind];
    if (!handler || !handler(&scratch, side.list, owner)) {
        if (kind == CSE_SUP) source_sink_parts_scratch_free(static_cast<SourceSinkPart*>(scratch.data));
        return nullptr;
    }
    PoolBlock** pool = element_pool_select();
    if (kind == CSE_SUP) scratch.data = parts_to_pool(static_cast<SourceSinkPart*>(scratch.data), pool);
    return elmt_insert(side.list, side.free_chain, &scratch, sizeof scratch, pool);
}

int cse_edit(void* owner, SourceSinkElement* element) {
    int kind = element->kind;
    if (kind < 0 || kind >= CSE_HANDLED) return 0;  // kinds without a dialog
    CseSide side = cse_side();
    SourceSinkElement scratch = *element;
    alignas(8) unsigned char buffer[CSE_EDIT_BUFFER] = {};
    int32_t size = cse_sizes[kind];
    if (kind == CSE_SUP) {
        SourceSinkPart* first = nullptr;
        SourceSinkPart** tail = &first;
        for (const SourceSinkPart* p = static_cast<const SourceSinkPart*>(element->data); p; p = p->next) {
            SourceSinkPart* copy = source_sink_part_scratch_alloc();
            copy->element = p->element;
            *tail = copy;
            tail = &copy->next;
        }
        scratch.data = first;
    } else {
        if (size > CSE_EDIT_BUFFER) ERR_REPORT(SEV_FATAL, "TEMP too small");
        if (element->data) std::memcpy(buffer, element->data, (size_t)size);
        scratch.data = buffer;
    }
    SourceSinkHandler handler = cse_edit_handlers[kind];
    int answer = handler ? handler(&scratch, side.list, owner) : 2;
    if (answer != 1) {
        if (kind == CSE_SUP) source_sink_parts_scratch_free(static_cast<SourceSinkPart*>(scratch.data));
        return 0;
    }
    PoolBlock** pool = element_pool_select();
    if (kind == CSE_SUP) {
        scratch.data = parts_to_pool(static_cast<SourceSinkPart*>(scratch.data), pool);
    } else {
        if (element->data) std::memcpy(element->data, scratch.data, (size_t)size);
        scratch.data = element->data;
    }
    return elmt_replace(side.list, side.free_chain, element, &scratch, sizeof scratch, pool);
}

void cse_lists_reset() { cse_list = cse_free_list = nullptr; }

void cse_library_reset() { cse_lib_list = cse_lib_free_list = nullptr; }

void cse_state_reset() {
    cse_lists_reset();
    cse_library_reset();
    cse_last_model = 0;
    cse_nested_new = 0;
    std::memcpy(cse_new_handlers, default_new_handlers, sizeof cse_new_handlers);
    std::memcpy(cse_edit_handlers, default_edit_handlers, sizeof cse_edit_handlers);
    cse_models_hook = nullptr;
    cse_model_dialog_hook = nullptr;
    cse_super_dialog_hook = nullptr;
}
