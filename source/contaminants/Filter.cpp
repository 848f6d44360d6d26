// Filter elements and filters: records, defaults, lists and the new/edit dispatch.
#include "contaminants/Filter.h"

#include <cstring>

#include "core/Error.h"
#include "core/MsgBox.h"
#include "elements/FlowElement.h"
#include "model/ModelFlags.h"
#include "model/ModelList.h"

const char* const filter_element_keywords[FILTER_MODEL_COUNT + 1] = {"cef", "pf0", "gf0", "spf", ""};

FilterElement* filter_element_list = nullptr;
FilterElement* filter_element_free_list = nullptr;
FilterElement* filter_element_lib_list = nullptr;
FilterElement* filter_element_lib_free_list = nullptr;

int32_t filter_element_chooser_choice = 0;
int32_t filter_element_nested_new = 0;

int (*filter_element_models_hook)(FilterElement* scratch, FilterElement** list, void* owner) = nullptr;
int (*filter_element_dialog_hook)(FilterElement* scratch, FilterElement** list, void* owner) = nullptr;
int (*super_filter_element_dialog_hook)(FilterElement* scratch, FilterElement** list, void* owner) = nullptr;
int (*filter_properties_hook)(Filter* filter, void* owner) = nullptr;

Filter** filter_items = nullptr;
int32_t filter_count = 0;
int32_t filter_capacity = 0;
Filter* filter_free_list = nullptr;
FilterLoad* filter_load_free = nullptr;

namespace {

const char* const PART_SCRATCH_TAG = "SFE_SLL";

const ModelListKind filter_kind = {"FtlLst", "filter",      MODEL_LIST_GROWTH, "Could not get filter ",
                                   nullptr,  CLIP_KIND_NONE};
const ModelList<Filter> filters = {&filter_items, &filter_count, &filter_capacity, &filter_free_list,
                                   &filter_kind};

struct FilterSide {
    FilterElement** list;
    FilterElement** free_chain;
};

FilterSide filter_side() {
    if (library_mode) return {&filter_element_lib_list, &filter_element_lib_free_list};
    return {&filter_element_list, &filter_element_free_list};
}

// Copies the scratch parts in order into parts from the pool and frees the scratch parts.
SuperFilterPart* super_filter_parts_to_pool(SuperFilterPart* scratch, PoolBlock** pool) {
    SuperFilterPart* first = nullptr;
    SuperFilterPart** tail = &first;
    while (scratch) {
        auto* part = static_cast<SuperFilterPart*>(pool_alloc(pool, sizeof(SuperFilterPart), "ped"));
        part->element = scratch->element;
        *tail = part;
        tail = &part->next;
        SuperFilterPart* next = scratch->next;
        mem_free(scratch, sizeof(SuperFilterPart), PART_SCRATCH_TAG);
        scratch = next;
    }
    return first;
}

SuperFilterPart* super_filter_parts_scratch_copy(const SuperFilterPart* part) {
    SuperFilterPart* first = nullptr;
    SuperFilterPart** tail = &first;
    for (; part; part = part->next) {
        SuperFilterPart* copy = super_filter_part_scratch_alloc();
        copy->element = part->element;
        *tail = copy;
        tail = &copy->next;
    }
    return first;
}

}  // namespace

const char* filter_model_text(int model) {
    switch (model) {
        case FILTER_CONSTANT_EFFICIENCY:
            return "Constant Efficiency";
        case FILTER_SIMPLE_PARTICLE:
            return "Simple Particle";
        case FILTER_SIMPLE_GASEOUS:
            return "Simple Gaseous";
        case FILTER_SUPER:
            return "Super Filter Element";
        default:
            return "";
    }
}

void filter_element_set_defaults(FilterElement* element) {
    std::memset(element, 0, sizeof *element);
    element->area = FILTER_DEFAULT_AREA;
    element->depth = FILTER_DEFAULT_DEPTH;
    element->density = FILTER_DEFAULT_DENSITY;
}

float filter_element_mass(const FilterElement* element) {
    return element->area * element->depth * element->density;
}

int filter_species_any_gaseous(const Species* first) {
    for (const Species* s = first; s; s = s->next)
        if (s->mdiam == 0.0f && s->edens == 0.0f) return 1;
    return 0;
}

int filter_element_models_start(const FilterElement* elements, const Species* species, int32_t species_count,
                                uint32_t* disabled) {
    auto bit = [](int model) { return 1u << model; };
    uint32_t off = 0;
    if (!elements || filter_element_nested_new) off |= bit(FILTER_SUPER);
    int model;
    if (species_count <= 0) {
        off |= bit(FILTER_CONSTANT_EFFICIENCY) | bit(FILTER_SIMPLE_GASEOUS);
        model = FILTER_SIMPLE_PARTICLE;
    } else {
        model = filter_element_chooser_choice - FILTER_CHOICE_BASE;
        if (model < 0 || model >= FILTER_MODEL_COUNT) model = FILTER_CONSTANT_EFFICIENCY;
        if (!filter_species_any_gaseous(species)) off |= bit(FILTER_SIMPLE_GASEOUS);
    }
    // A remembered model that is not offered this time: the first one that is.
    if (off & bit(model))
        model = (off & bit(FILTER_CONSTANT_EFFICIENCY)) ? FILTER_SIMPLE_PARTICLE : FILTER_CONSTANT_EFFICIENCY;
    if (disabled) *disabled = off;
    return FILTER_CHOICE_BASE + model;
}

void filter_element_models_accept(int id) {
    filter_element_chooser_choice = id;
    project_modified = 1;
}

SuperFilterPart* super_filter_part_scratch_alloc() {
    return static_cast<SuperFilterPart*>(mem_alloc(sizeof(SuperFilterPart), PART_SCRATCH_TAG));
}

void super_filter_parts_scratch_free(SuperFilterPart* first) {
    while (first) {
        SuperFilterPart* next = first->next;
        mem_free(first, sizeof(SuperFilterPart), PART_SCRATCH_TAG);
        first = next;
    }
}

FilterElement* filter_element_new(void* owner) {
    FilterElement scratch{};
    FilterSide side = filter_side();
    int id = filter_element_models_hook ? filter_element_models_hook(&scratch, side.list, owner)
                                        : FILTER_CHOICE_CANCEL;
    int model = id - FILTER_CHOICE_BASE;
    if (id == FILTER_CHOICE_CANCEL || model < 0 || model >= FILTER_MODEL_COUNT) return nullptr;
    scratch.model = (int16_t)model;
    scratch.area = FILTER_DEFAULT_AREA;
    scratch.depth = FILTER_DEFAULT_DEPTH;
    scratch.density = FILTER_DEFAULT_DENSITY;
    if (model == FILTER_SUPER) {
        scratch.data = nullptr;
        int answer = super_filter_element_dialog_hook
                         ? super_filter_element_dialog_hook(&scratch, side.list, owner)
                         : 2;
        if (answer != 1) {
            super_filter_parts_scratch_free(static_cast<SuperFilterPart*>(scratch.data));
            return nullptr;
        }
        scratch.data =
            super_filter_parts_to_pool(static_cast<SuperFilterPart*>(scratch.data), element_pool_select());
    } else {
        int answer = filter_element_dialog_hook ? filter_element_dialog_hook(&scratch, side.list, owner) : 2;
        if (answer != 1) return nullptr;
    }
    return elmt_insert(side.list, side.free_chain, &scratch, sizeof scratch, element_pool_select());
}

int filter_element_edit(void* owner, FilterElement* element) {
    FilterSide side = filter_side();
    FilterElement scratch = *element;
    bool super = element->model == FILTER_SUPER;
    int answer;
    if (super) {
        scratch.data = super_filter_parts_scratch_copy(static_cast<const SuperFilterPart*>(element->data));
        answer = super_filter_element_dialog_hook
                     ? super_filter_element_dialog_hook(&scratch, side.list, owner)
                     : 2;
    } else {
        answer = filter_element_dialog_hook ? filter_element_dialog_hook(&scratch, side.list, owner) : 2;
    }
    if (answer != 1) {
        if (super) super_filter_parts_scratch_free(static_cast<SuperFilterPart*>(scratch.data));
        return 0;
    }
    PoolBlock** pool = element_pool_select();
    if (super) scratch.data = super_filter_parts_to_pool(static_cast<SuperFilterPart*>(scratch.data), pool);
    return elmt_replace(side.list, side.free_chain, element, &scratch, sizeof scratch, pool);
}

void filter_free_list_reset() {
    model_list_free_list_reset(filters);
    filter_load_free = nullptr;
}

void filter_list_release() {
    model_list_release(filters, "FtlLst");
    filter_load_free = nullptr;
}

FilterLoad* filter_loading_alloc() {
    FilterLoad* node = filter_load_free;
    if (!node) return static_cast<FilterLoad*>(project_record_alloc(sizeof(FilterLoad), "flt_lds"));
    filter_load_free = node->next;
    std::memset(node, 0, sizeof *node);
    return node;
}

void filter_loading_release(FilterLoad* node) {
    node->next = filter_load_free;
    filter_load_free = node;
}

void filter_loadings_release(FilterLoad* first) {
    while (first) {
        FilterLoad* next = first->next;
        filter_loading_release(first);
        first = next;
    }
}

void filter_loading_rebuild(Filter* filter, FilterElement* element) {
    filter_loadings_release(filter->loading);
    filter->loading = nullptr;
    filter->element = element;
    if (!element) return;
    FilterLoad** tail = &filter->loading;
    auto append = [&tail](FilterElement* stage) {
        FilterLoad* node = filter_loading_alloc();
        node->element = stage;
        *tail = node;
        tail = &node->next;
    };
    if (element->model == FILTER_SUPER)
        for (SuperFilterPart* part = static_cast<SuperFilterPart*>(element->data); part; part = part->next)
            append(part->element);
    else
        append(element);
}

int filter_get(Filter* out, int32_t number) { return model_list_get(filters, out, number); }

Filter* filter_put(const Filter* filter, int32_t number) { return model_list_put(filters, filter, number); }

Filter* filter_add(Filter* filter) {
    int32_t n = model_list_add(filters, filter);
    return model_list_at(filters, n);
}

void filter_clear(Filter* filter) { std::memset(filter, 0, sizeof *filter); }

Filter* filter_new(void* owner) {
    Filter scratch;
    filter_clear(&scratch);
    int answer = filter_properties_hook ? filter_properties_hook(&scratch, owner) : 2;
    if (answer != 1) {
        filter_loadings_release(scratch.loading);
        return nullptr;
    }
    return filter_add(&scratch);
}

void filter_edit(void* owner, Filter* filter) {
    Filter copy = *filter;
    copy.loading = nullptr;
    FilterLoad** tail = &copy.loading;
    for (const FilterLoad* node = filter->loading; node; node = node->next) {
        FilterLoad* dup = filter_loading_alloc();
        *dup = *node;
        dup->next = nullptr;
        *tail = dup;
        tail = &dup->next;
    }
    int answer = filter_properties_hook ? filter_properties_hook(&copy, owner) : 2;
    if (answer != 1) {
        filter_loadings_release(copy.loading);
        return;
    }
    filter_loadings_release(filter->loading);
    filter->loading = nullptr;
    filter_put(&copy, filter->number);
}

Filter* filter_unless_released(Filter* filter) {
    if (!filter) return nullptr;
    const int32_t n = filter->number;
    return filter_items && n >= 1 && n <= filter_capacity && filter_items[n] == filter ? filter : nullptr;
}

void filter_free(int32_t number) {
    Filter* filter = model_list_at(filters, number);
    if (!filter) return;
    // The invariant gives one node, or one per part of a super filter: every node of the
    // chain belongs to this filter.
    filter_loadings_release(filter->loading);
    filter->loading = nullptr;
    model_list_free(filters, number);
}

void filter_delete(int32_t number) {
    if (number > 0 &&
        message_box("Delete this filter?", "VOZORAR2", BOX_YESNO | BOX_ICONQUESTION) == ANSWER_YES)
        filter_free(number);
    project_modified = 1;
}
