// Compare and copy of library data: deep copies whose parts come from the destination side's
// pool, with the species and day schedules they refer to brought along.
#include "library/LibCopy.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "contaminants/Filter.h"
#include "contaminants/Kinetic.h"
#include "contaminants/SourceSink.h"
#include "contaminants/Species.h"
#include "contaminants/SuperElement.h"
#include "core/Error.h"
#include "core/Printf.h"
#include "core/Utils.h"
#include "elements/ElementData.h"
#include "elements/FlowElement.h"
#include "library/Library.h"
#include "model/Contssw.h"
#include "model/Levelw.h"
#include "model/ModelList.h"
#include "schedules/Schedules.h"
#include "schedules/WindProfile.h"
#include "zaroredaz/Layers.h"

namespace {

bool to_project(int d) { return (d & 1) != 0; }
PoolBlock** pool_of(int d) {
    PoolBlock** pool = to_project(d) ? &project_pool : &library_pool;
    if (!*pool)
        *pool = pool_create(to_project(d) ? 32000 : LIBRARY_POOL_BLOCK, to_project(d) ? "block" : "mblock");
    return pool;
}

template <class T>
T* take(int d, int32_t n, const char* tag) {
    if (n <= 0) return nullptr;
    auto* a = static_cast<T*>(pool_alloc(pool_of(d), sizeof(T) * (size_t)n, tag));
    std::memset(a, 0, sizeof(T) * (size_t)n);
    return a;
}

template <class T>
T* copy_array(const T* from, int32_t n, int d, const char* tag) {
    if (!from || n <= 0) return nullptr;
    T* a = take<T>(d, n, tag);
    std::memcpy(a, from, sizeof(T) * (size_t)n);
    return a;
}

bool texts_differ(const char* a, const char* b) { return std::strcmp(a, b) != 0; }

// The destination namesake of e in the list pair, or a new zeroed record inserted there.
// Returns the record and whether it existed.
template <class T>
T* destination_take(T** head, T** free_chain, const T* e, int d, bool* existed) {
    T* found = elmt_find_quiet(*head, e->name);
    *existed = found != nullptr;
    if (found) return found;
    T tmpl;
    std::memset(static_cast<void*>(&tmpl), 0, sizeof tmpl);
    std::memcpy(tmpl.name, e->name, sizeof tmpl.name);
    return elmt_insert(head, free_chain, &tmpl, sizeof tmpl, pool_of(d));
}

// Overwrites dst with src except the link and the use count.
template <class T>
void record_overwrite(T* dst, const T* src) {
    T* next = dst->next;
    int32_t uses = dst->use_count;
    std::memcpy(static_cast<void*>(dst), static_cast<const void*>(src), sizeof(T));
    dst->next = next;
    dst->use_count = uses;
}

Species** species_head(int d) { return to_project(d) ? &species_list : &species_lib_list; }
Species** species_free(int d) { return to_project(d) ? &species_free_list : &species_lib_free_list; }

// Asks about each referenced species (once per name) whose namesake on the destination side
// differs, and copies it over on yes.
void species_questions(const std::vector<Species*>& refs, int d) {
    std::vector<std::string> asked;
    for (Species* s : refs) {
        if (!s) continue;
        bool seen = false;
        for (const std::string& n : asked) seen = seen || n == s->name;
        if (seen) continue;
        asked.push_back(s->name);
        Species* other = elmt_find_quiet(*species_head(d), s->name);
        if (!other || !species_compare(other, s)) continue;
        char text[64];
        text_printf(text, sizeof text, "Replace species: \"%s\" ?", s->name);
        if (prompt_yes_no(text)) species_copy(s, d & 1);
    }
}

Species* species_ref(Species* s, int d) { return s ? species_copy(s, (d & 1) + 2) : nullptr; }

void day_questions(const std::vector<DaySchedule*>& refs, int d) {
    std::vector<std::string> asked;
    DaySchedule** head = to_project(d) ? &day_schedule_list : &day_schedule_lib_list;
    for (DaySchedule* s : refs) {
        if (!s) continue;
        bool seen = false;
        for (const std::string& n : asked) seen = seen || n == s->name;
        if (seen) continue;
        asked.push_back(s->name);
        DaySchedule* other = elmt_find_quiet(*head, s->name);
        if (!other || !day_schedule_compare(other, s)) continue;
        char text[64];
        text_printf(text, sizeof text, "Replace day schedule: \"%s\" ?", s->name);
        if (prompt_yes_no(text)) day_schedule_copy(s, d & 1);
    }
}

// Walks a data block by its layout: F a real (reals_differ), S a short (exactly), X a real
// that is not compared, A to the next multiple of 4. Returns 1 when something differs; the
// bytes walked go to *span.
int layout_compare(const char* layout, const void* a, const void* b, size_t* span) {
    const auto* pa = static_cast<const unsigned char*>(a);
    const auto* pb = static_cast<const unsigned char*>(b);
    size_t off = 0;
    int differ = 0;
    for (const char* p = layout; *p;) {
        char code = *p++;
        int n = 1;
        if (*p >= '0' && *p <= '9') {
            n = 0;
            while (*p >= '0' && *p <= '9') n = n * 10 + (*p++ - '0');
        }
        for (int i = 0; i < n; i++) {
            switch (code) {
                case 'F': {
                    float x, y;
                    if (pa && pb) {
                        std::memcpy(&x, pa + off, 4);
                        std::memcpy(&y, pb + off, 4);
                        if (reals_differ(x, y)) differ = 1;
                    }
                    off += 4;
                    break;
                }
                case 'X':
                    off += 4;
                    break;
                case 'S': {
                    int16_t x, y;
                    if (pa && pb) {
                        std::memcpy(&x, pa + off, 2);
                        std::memcpy(&y, pb + off, 2);
                        if (x != y) differ = 1;
                    }
                    off += 2;
                    break;
                }
                case 'A':
                    off = (off + 3) & ~(size_t)3;
                    break;
                default:
                    break;
            }
        }
    }
    if (span) *span = off;
    return differ;
}

const char* const shape_layout = "F8X2S8";

// Layout of each flow element type's data; the spline and super types are compared apart.
const char* flow_layout(int type) {
    static const char* const layouts[FE_TYPE_COUNT] = {
        "F7S2",   "F8S5A", "F8S5A", "F8S5A", "F5S1A", "F3",   "F3",      "F5S2",  "F7S4", "F5S2",  "F6S3A",
        "F7S4",   "F5",    "F5",    "F2",    "F2",    "F5S4", "F6S4",    "F7S3A", "F7S2", "F1S1A", "F1S1A",
        "F42S32", "",      "",      "",      "",      "",     "X3F2S1A", "F6S2",  "F3",   "F3",    "F42S32",
        "F1S1A",  "F1S1A", "F5",    "F5",    "",      "",     "",        ""};
    return type >= 0 && type < FE_TYPE_COUNT ? layouts[type] : "";
}

bool spline_type(int type) { return (type >= FE_CSF_FSP && type <= FE_CSF_PSQ) || type >= FE_DCT_FSP; }

int spline_compare(const SplineData* a, const SplineData* b) {
    if (a->count != b->count || a->unit_x != b->unit_x || a->unit_y != b->unit_y) return 1;
    for (int32_t i = 0; i < a->count; i++)
        if (reals_differ(a->x[i], b->x[i]) || reals_differ(a->y[i], b->y[i])) return 1;
    return 0;
}

void invalid_type(int severity, int type) {
    char text[16];
    text_printf(text, sizeof text, "%d", type);
    error_report(severity, __FILE__, __LINE__, "Invalid element type ", text, "");
}

int flow_data_compare(const FlowElement* a, const FlowElement* b) {
    int type = a->type;
    if (spline_type(type)) {
        if (spline_compare(static_cast<const SplineData*>(a->data), static_cast<const SplineData*>(b->data)))
            return 1;
        if (type >= FE_DCT_FSP)
            return duct_shape_compare(&static_cast<const DuctSplineData*>(a->data)->shape,
                                      &static_cast<const DuctSplineData*>(b->data)->shape);
        return 0;
    }
    size_t span = 0;
    if (layout_compare(flow_layout(type), a->data, b->data, &span)) return 1;
    if (type >= FE_DFE_FIRST) {
        const auto* pa = static_cast<const unsigned char*>(a->data);
        const auto* pb = static_cast<const unsigned char*>(b->data);
        return duct_shape_compare(reinterpret_cast<const DuctShape*>(pa + span),
                                  reinterpret_cast<const DuctShape*>(pb + span));
    }
    return 0;
}

int flow_head_compare(const FlowElement* a, const FlowElement* b) {
    return texts_differ(a->name, b->name) || texts_differ(a->description, b->description) ||
           a->icon != b->icon || a->type != b->type;
}

FlowElement* flow_copy(FlowElement* e, int d, int duct) {
    FlowElement** head =
        duct ? (to_project(d) ? &dfe_list : &dfe_lib_list) : (to_project(d) ? &afe_list : &afe_lib_list);
    FlowElement** free_chain = duct ? (to_project(d) ? &dfe_free_list : &dfe_lib_free_list)
                                    : (to_project(d) ? &afe_free_list : &afe_lib_free_list);
    bool existed = false;
    FlowElement* dst = destination_take(head, free_chain, e, d, &existed);
    record_overwrite(dst, e);
    dst->data = nullptr;
    int type = e->type;
    if (!e->data) return dst;
    if (type == FE_SUP_AFE) {
        const auto* from = static_cast<const SuperAfeHead*>(e->data);
        auto* to = take<SuperAfeHead>(d, 1, "afe_sup");
        to->unit = from->unit;
        SuperAfeNode** tail = &to->first;
        for (const SuperAfeNode* n = from->first; n; n = n->next) {
            auto* node = take<SuperAfeNode>(d, 1, "afe_sll");
            *node = *n;
            node->next = nullptr;
            node->element = n->element ? afe_copy(n->element, d & 1) : nullptr;
            *tail = node;
            tail = &node->next;
        }
        dst->data = to;
        return dst;
    }
    int32_t size = type >= 0 && type < FE_TYPE_COUNT ? flow_element_sizes[type] : 0;
    if (size <= 0) return dst;
    void* block = take<unsigned char>(d, size, "ped");
    std::memcpy(block, e->data, (size_t)size);
    dst->data = block;
    if (spline_type(type)) {
        auto* s = static_cast<SplineData*>(block);
        s->x = copy_array(s->x, s->count, d, "X");
        s->y = copy_array(s->y, s->count, d, "Y");
    }
    return dst;
}

// Chains of parts of a super element differ (1) when one is longer or a pair of their elements
// differs; a missing element equals only a missing one.
template <class Part, class Compare>
int parts_compare(const Part* p, const Part* q, Compare compare) {
    for (; p && q; p = p->next, q = q->next) {
        if (!p->element || !q->element) {
            if (p->element != q->element) return 1;
        } else if (compare(p->element, q->element)) {
            return 1;
        }
    }
    return p || q ? 1 : 0;
}

const char* cse_layout(int kind) {
    static const char* const layouts[CSE_HANDLED] = {"F2S2", "F2S1", "F2S2", "F2S2", "F4S3", "F1S1",
                                                     "F2S2", "F1S1", "",     "F3S2", "F3S2"};
    return kind >= 0 && kind < CSE_HANDLED ? layouts[kind] : "";
}

}  // namespace

int flow_element_compare_span(int type) {
    if (spline_type(type) || type == FE_SUP_AFE) return -1;
    size_t span = 0;
    layout_compare(flow_layout(type), nullptr, nullptr, &span);
    if (type >= FE_DFE_FIRST) {
        size_t shape = 0;
        layout_compare(shape_layout, nullptr, nullptr, &shape);
        span += shape;
    }
    return (int)span;
}

// ---- species ----

int species_compare(const Species* a, const Species* b) {
    return texts_differ(a->name, b->name) || texts_differ(a->description, b->description) ||
           reals_differ(a->molwt, b->molwt) || reals_differ(a->mdiam, b->mdiam) ||
           reals_differ(a->edens, b->edens) || reals_differ(a->decay, b->decay) ||
           reals_differ(a->Dm, b->Dm) || reals_differ(a->CCdef, b->CCdef) || reals_differ(a->Cp, b->Cp) ||
           a->conc_unit != b->conc_unit || a->nontrace != b->nontrace;
}

Species* species_copy(Species* e, int d) {
    Species* found = elmt_find_quiet(*species_head(d), e->name);
    if (found && (d >= 2 || !species_compare(found, e))) return found;
    bool existed = false;
    Species* dst = destination_take(species_head(d), species_free(d), e, d, &existed);
    record_overwrite(dst, e);
    dst->sim_use = 0;
    return dst;
}

// ---- schedules and profiles ----

int day_schedule_compare(const DaySchedule* a, const DaySchedule* b) {
    if (texts_differ(a->name, b->name) || texts_differ(a->description, b->description) ||
        a->count != b->count)
        return 1;
    for (int i = 0; i < a->count; i++)
        if (a->times[i] != b->times[i] || reals_differ(a->values[i], b->values[i])) return 1;
    return 0;
}

DaySchedule* day_schedule_copy(DaySchedule* e, int d) {
    DaySchedule** head = to_project(d) ? &day_schedule_list : &day_schedule_lib_list;
    DaySchedule** free_chain = to_project(d) ? &day_schedule_free_list : &day_schedule_lib_free_list;
    DaySchedule* found = elmt_find_quiet(*head, e->name);
    if (found && (d >= 2 || !day_schedule_compare(found, e))) return found;
    bool existed = false;
    DaySchedule* dst = destination_take(head, free_chain, e, d, &existed);
    int32_t* times = dst->times;
    float* values = dst->values;
    int16_t capacity = dst->capacity;
    record_overwrite(dst, e);
    if (capacity < e->count || !times || !values) {
        times = take<int32_t>(d, e->count, "time");
        values = take<float>(d, e->count, "ctrl");
        capacity = e->count;
    }
    dst->times = times;
    dst->values = values;
    dst->capacity = capacity;
    if (e->count > 0) {
        std::memcpy(times, e->times, sizeof(int32_t) * (size_t)e->count);
        std::memcpy(values, e->values, sizeof(float) * (size_t)e->count);
    }
    return dst;
}

int week_schedule_compare(const WeekSchedule* a, const WeekSchedule* b) {
    if (texts_differ(a->name, b->name) || texts_differ(a->description, b->description) ||
        a->unit_category != b->unit_category || a->unit != b->unit)
        return 1;
    for (int i = 0; i < DAY_TYPE_COUNT; i++) {
        const DaySchedule* x = a->days[i];
        const DaySchedule* y = b->days[i];
        if (!x || !y) {
            if (x != y) return 1;
            continue;
        }
        if (day_schedule_compare(x, y)) return 1;
    }
    return 0;
}

WeekSchedule* week_schedule_copy(WeekSchedule* e, int d) {
    day_questions(std::vector<DaySchedule*>(e->days, e->days + DAY_TYPE_COUNT), d);
    DaySchedule* days[DAY_TYPE_COUNT];
    for (int i = 0; i < DAY_TYPE_COUNT; i++)
        days[i] = e->days[i] ? day_schedule_copy(e->days[i], (d & 1) + 2) : nullptr;
    WeekSchedule** head = to_project(d) ? &week_schedule_list : &week_schedule_lib_list;
    WeekSchedule** free_chain = to_project(d) ? &week_schedule_free_list : &week_schedule_lib_free_list;
    bool existed = false;
    WeekSchedule* dst = destination_take(head, free_chain, e, d, &existed);
    for (int i = 0; i < DAY_TYPE_COUNT; i++)
        if (dst->days[i] && existed) dst->days[i]->use_count--;
    record_overwrite(dst, e);
    for (int i = 0; i < DAY_TYPE_COUNT; i++) {
        dst->days[i] = days[i];
        if (days[i]) days[i]->use_count++;
    }
    return dst;
}

int wind_profile_compare(const WindProfile* a, const WindProfile* b) {
    if (texts_differ(a->name, b->name) || texts_differ(a->description, b->description) || a->fit != b->fit ||
        a->count != b->count)
        return 1;
    int n = a->count < WIND_PROFILE_SLOTS ? a->count : WIND_PROFILE_SLOTS;
    for (int i = 0; i < n; i++)
        if (reals_differ(a->angle[i], b->angle[i]) || reals_differ(a->cp[i], b->cp[i])) return 1;
    return 0;
}

WindProfile* wind_profile_copy(WindProfile* e, int d) {
    WindProfile** head = to_project(d) ? &wind_profile_list : &wind_profile_lib_list;
    WindProfile** free_chain = to_project(d) ? &wind_profile_free_list : &wind_profile_lib_free_list;
    bool existed = false;
    WindProfile* dst = destination_take(head, free_chain, e, d, &existed);
    record_overwrite(dst, e);
    dst->spline = nullptr;
    dst->trig = nullptr;
    if (e->fit == WIND_FIT_SPLINE && e->spline && e->count > 0) {
        dst->spline = take<SplineRowF*>(d, e->count, "a");
        SplineRowF* rows = take<SplineRowF>(d, e->count, "a");
        for (int k = 0; k < e->count; k++) {
            rows[k] = *e->spline[k];
            dst->spline[k] = &rows[k];
        }
    } else if (e->fit == WIND_FIT_TRIG && e->trig) {
        dst->trig = copy_array(e->trig, 4, d, "cp");
    }
    return dst;
}

// ---- airflow and duct elements ----

int duct_shape_compare(const DuctShape* a, const DuctShape* b) {
    return layout_compare(shape_layout, a, b, nullptr);
}

int afe_compare(const FlowElement* a, const FlowElement* b) {
    if (flow_head_compare(a, b)) return 1;
    if (a->type < 0 || a->type > FE_SUP_AFE) {
        invalid_type(SEV_FATAL, a->type);
        return 1;
    }
    if (!a->data || !b->data) return a->data != b->data;
    if (a->type == FE_SUP_AFE) {
        const auto* x = static_cast<const SuperAfeHead*>(a->data);
        const auto* y = static_cast<const SuperAfeHead*>(b->data);
        if (x->unit != y->unit) return 1;
        const SuperAfeNode* p = x->first;
        const SuperAfeNode* q = y->first;
        for (; p && q; p = p->next, q = q->next) {
            if (p->filtered != q->filtered || p->schedulable != q->schedulable || p->rel_elev != q->rel_elev)
                return 1;
            if (!p->element || !q->element) {
                if (p->element != q->element) return 1;
            } else if (texts_differ(p->element->name, q->element->name)) {
                return 1;
            }
        }
        return p || q ? 1 : 0;
    }
    return flow_data_compare(a, b);
}

int dfe_compare(const FlowElement* a, const FlowElement* b) {
    if (flow_head_compare(a, b)) return 1;
    if (a->type < FE_DFE_FIRST || a->type >= FE_TYPE_COUNT) {
        invalid_type(SEV_FATAL, a->type);
        return 1;
    }
    if (!a->data || !b->data) return a->data != b->data;
    return flow_data_compare(a, b);
}

FlowElement* afe_copy(FlowElement* e, int d) { return flow_copy(e, d, 0); }
FlowElement* dfe_copy(FlowElement* e, int d) { return flow_copy(e, d, 1); }

// ---- source/sink elements ----

int cse_compare(const SourceSinkElement* a, const SourceSinkElement* b) {
    if (texts_differ(a->name, b->name) || texts_differ(a->description, b->description)) return 1;
    if (a->kind != CSE_SUP && b->kind != CSE_SUP) {
        if (!a->species || !b->species) {
            if (a->species != b->species) return 1;
        } else if (species_compare(a->species, b->species)) {
            return 1;
        }
    }
    if (a->kind != b->kind) return 1;
    if (a->kind == CSE_SUP)
        return parts_compare(static_cast<const SourceSinkPart*>(a->data),
                             static_cast<const SourceSinkPart*>(b->data), cse_compare);
    if (a->kind < 0 || a->kind >= CSE_HANDLED) {
        invalid_type(SEV_ERROR, a->kind);
        return 0;
    }
    if (!a->data || !b->data) return a->data != b->data;
    return layout_compare(cse_layout(a->kind), a->data, b->data, nullptr);
}

SourceSinkElement* cse_copy(SourceSinkElement* e, int d) {
    if (e->kind != CSE_SUP) species_questions({e->species}, d);
    SourceSinkElement** head = to_project(d) ? &cse_list : &cse_lib_list;
    SourceSinkElement** free_chain = to_project(d) ? &cse_free_list : &cse_lib_free_list;
    Species* species = e->kind != CSE_SUP ? species_ref(e->species, d) : nullptr;
    bool existed = false;
    SourceSinkElement* dst = destination_take(head, free_chain, e, d, &existed);
    if (existed && dst->species) dst->species->use_count--;
    record_overwrite(dst, e);
    dst->species = species;
    if (species) species->use_count++;
    dst->data = nullptr;
    if (e->kind == CSE_SUP) {
        SourceSinkPart** tail = reinterpret_cast<SourceSinkPart**>(&dst->data);
        for (const auto* p = static_cast<const SourceSinkPart*>(e->data); p; p = p->next) {
            auto* part = take<SourceSinkPart>(d, 1, "cse_sll");
            part->element = p->element ? cse_copy(p->element, d & 1) : nullptr;
            if (part->element) part->element->use_count++;
            *tail = part;
            tail = &part->next;
        }
    } else if (e->kind >= 0 && e->kind < CSE_HANDLED && e->data && cse_sizes[e->kind] > 0) {
        dst->data = copy_array(static_cast<const unsigned char*>(e->data), cse_sizes[e->kind], d, "cse_dat");
    }
    return dst;
}

// ---- filter elements ----

int filter_element_compare(const FilterElement* a, const FilterElement* b) {
    if (texts_differ(a->name, b->name) || texts_differ(a->description, b->description) ||
        a->model != b->model)
        return 1;
    if (a->model != FILTER_SUPER && (reals_differ(a->area, b->area) || reals_differ(a->depth, b->depth) ||
                                     reals_differ(a->density, b->density)))
        return 1;
    if (!a->data || !b->data) return a->data != b->data;
    auto species_differ = [](const Species* x, const Species* y) {
        if (!x || !y) return x != y;
        return species_compare(x, y) != 0;
    };
    switch (a->model) {
        case FILTER_CONSTANT_EFFICIENCY: {
            const auto* x = static_cast<const FilterEfficiencyTable*>(a->data);
            const auto* y = static_cast<const FilterEfficiencyTable*>(b->data);
            if (x->count != y->count) return 1;
            for (int32_t i = 0; i < x->count; i++)
                if (species_differ(x->species[i], y->species[i]) ||
                    reals_differ(x->efficiency[i], y->efficiency[i]))
                    return 1;
            return 0;
        }
        case FILTER_SIMPLE_PARTICLE: {
            const auto* x = static_cast<const FilterParticleCurve*>(a->data);
            const auto* y = static_cast<const FilterParticleCurve*>(b->data);
            if (x->count != y->count) return 1;
            for (int32_t i = 0; i < x->count; i++)
                if (reals_differ(x->size[i], y->size[i]) || reals_differ(x->efficiency[i], y->efficiency[i]))
                    return 1;
            return 0;
        }
        case FILTER_SIMPLE_GASEOUS: {
            const auto* x = static_cast<const FilterGaseousCurves*>(a->data);
            const auto* y = static_cast<const FilterGaseousCurves*>(b->data);
            if (x->count != y->count) return 1;
            for (int32_t i = 0; i < x->count; i++) {
                if (species_differ(x->species[i], y->species[i]) || x->point_count[i] != y->point_count[i] ||
                    x->breakthrough[i] != y->breakthrough[i])
                    return 1;
                for (int32_t k = 0; k < x->point_count[i]; k++)
                    if (reals_differ(x->loading[i][k], y->loading[i][k]) ||
                        reals_differ(x->efficiency[i][k], y->efficiency[i][k]))
                        return 1;
            }
            return 0;
        }
        case FILTER_SUPER:
            return parts_compare(static_cast<const SuperFilterPart*>(a->data),
                                 static_cast<const SuperFilterPart*>(b->data), filter_element_compare);
        default:
            return 0;
    }
}

FilterElement* filter_element_copy(FilterElement* e, int d) {
    std::vector<Species*> refs;
    if (e->data && e->model == FILTER_CONSTANT_EFFICIENCY) {
        const auto* t = static_cast<const FilterEfficiencyTable*>(e->data);
        refs.assign(t->species, t->species + t->count);
    } else if (e->data && e->model == FILTER_SIMPLE_GASEOUS) {
        const auto* t = static_cast<const FilterGaseousCurves*>(e->data);
        refs.assign(t->species, t->species + t->count);
    }
    species_questions(refs, d);
    FilterElement** head = to_project(d) ? &filter_element_list : &filter_element_lib_list;
    FilterElement** free_chain = to_project(d) ? &filter_element_free_list : &filter_element_lib_free_list;
    bool existed = false;
    FilterElement* dst = destination_take(head, free_chain, e, d, &existed);
    record_overwrite(dst, e);
    dst->data = nullptr;
    if (!e->data) return dst;
    switch (e->model) {
        case FILTER_CONSTANT_EFFICIENCY: {
            const auto* from = static_cast<const FilterEfficiencyTable*>(e->data);
            auto* to = take<FilterEfficiencyTable>(d, 1, "cef");
            to->count = from->count;
            to->species = take<Species*>(d, from->count, "cef");
            for (int32_t i = 0; i < from->count; i++) {
                to->species[i] = species_ref(from->species[i], d);
                if (to->species[i]) to->species[i]->use_count++;
            }
            to->efficiency = copy_array(from->efficiency, from->count, d, "cef");
            dst->data = to;
            break;
        }
        case FILTER_SIMPLE_PARTICLE: {
            const auto* from = static_cast<const FilterParticleCurve*>(e->data);
            auto* to = take<FilterParticleCurve>(d, 1, "pf0");
            *to = *from;
            to->size = copy_array(from->size, from->count, d, "pf0");
            to->efficiency = copy_array(from->efficiency, from->count, d, "pf0");
            dst->data = to;
            break;
        }
        case FILTER_SIMPLE_GASEOUS: {
            const auto* from = static_cast<const FilterGaseousCurves*>(e->data);
            auto* to = take<FilterGaseousCurves>(d, 1, "gf0");
            int32_t n = from->count;
            to->count = n;
            to->species = take<Species*>(d, n, "gf0");
            to->breakthrough = copy_array(from->breakthrough, n, d, "gf0");
            to->point_count = copy_array(from->point_count, n, d, "gf0");
            to->loading = take<float*>(d, n, "gf0");
            to->efficiency = take<float*>(d, n, "gf0");
            for (int32_t i = 0; i < n; i++) {
                to->species[i] = species_ref(from->species[i], d);
                if (to->species[i]) to->species[i]->use_count++;
                to->loading[i] = copy_array(from->loading[i], from->point_count[i], d, "gf0");
                to->efficiency[i] = copy_array(from->efficiency[i], from->point_count[i], d, "gf0");
            }
            dst->data = to;
            break;
        }
        case FILTER_SUPER: {
            SuperFilterPart** tail = reinterpret_cast<SuperFilterPart**>(&dst->data);
            for (const auto* p = static_cast<const SuperFilterPart*>(e->data); p; p = p->next) {
                auto* part = take<SuperFilterPart>(d, 1, "flte_sll");
                part->element = p->element ? filter_element_copy(p->element, d & 1) : nullptr;
                if (part->element) part->element->use_count++;
                *tail = part;
                tail = &part->next;
            }
            break;
        }
        default:
            break;
    }
    return dst;
}

// ---- kinetic reactions ----

int kinetic_reaction_compare(const KineticReaction* a, const KineticReaction* b) {
    if (texts_differ(a->name, b->name) || texts_differ(a->description, b->description)) return 1;
    const KineticPair* p = a->pairs;
    const KineticPair* q = b->pairs;
    auto species_differ = [](const Species* x, const Species* y) {
        if (!x || !y) return x != y;
        return species_compare(x, y) != 0;
    };
    for (; p && q; p = p->next, q = q->next)
        if (species_differ(p->product, q->product) || species_differ(p->reactant, q->reactant) ||
            reals_differ(p->coefficient, q->coefficient))
            return 1;
    return p || q ? 1 : 0;
}

KineticReaction* kinetic_reaction_copy(KineticReaction* e, int d) {
    std::vector<Species*> refs;
    for (const KineticPair* p = e->pairs; p; p = p->next) {
        refs.push_back(p->product);
        refs.push_back(p->reactant);
    }
    species_questions(refs, d);
    KineticReaction** head = to_project(d) ? &kinetic_list : &kinetic_lib_list;
    KineticReaction** free_chain = to_project(d) ? &kinetic_free_list : &kinetic_lib_free_list;
    bool existed = false;
    KineticReaction* dst = destination_take(head, free_chain, e, d, &existed);
    record_overwrite(dst, e);
    dst->pairs = nullptr;
    KineticPair** tail = &dst->pairs;
    for (const KineticPair* p = e->pairs; p; p = p->next) {
        auto* pair = take<KineticPair>(d, 1, "pkt");
        pair->product = species_ref(p->product, d);
        pair->reactant = species_ref(p->reactant, d);
        if (pair->product) pair->product->use_count++;
        if (pair->reactant) pair->reactant->use_count++;
        pair->coefficient = p->coefficient;
        *tail = pair;
        tail = &pair->next;
    }
    return dst;
}

// ---- control super elements ----

namespace {

bool in_library(const SuperElement* e) {
    for (const SuperElement* s = super_element_lib_list; s; s = s->next)
        if (s == e) return true;
    return false;
}

bool list_kind(int kind) { return kind >= CTRL_SUM && kind <= CTRL_MIN; }

// The species of a sensor, looked up by name on its node's side.
const Species* sensor_species(const ControlSensorData* d, bool library) {
    if (!d->species) return nullptr;
    const Species* found = elmt_find_quiet(library ? species_lib_list : species_list, d->species->name);
    return found ? found : d->species;
}

ControlNode* node_at(ControlNode** nodes, int32_t count, int32_t number) {
    return nodes && number >= 1 && number <= count ? nodes[number] : nullptr;
}

}  // namespace

int control_node_compare(const ControlNode* a, const ControlNode* b, int sides) {
    if (texts_differ(a->name, b->name) || texts_differ(a->description, b->description) ||
        a->kind != b->kind || a->flags != b->flags || a->n != b->n || a->c1 != b->c1 || a->c2 != b->c2)
        return 1;
    if (!a->data || !b->data) return a->data != b->data;
    switch (a->kind) {
        case CTRL_SNS: {
            const auto* x = static_cast<const ControlSensorData*>(a->data);
            const auto* y = static_cast<const ControlSensorData*>(b->data);
            if (x->offset != y->offset || x->gain != y->gain || x->time_constant != y->time_constant ||
                x->object_kind != y->object_kind || x->quantity != y->quantity)
                return 1;
            if (x->quantity == SENSE_MASS_FRACTION) {
                const Species* s = sensor_species(x, sides & 1);
                const Species* t = sensor_species(y, sides & 2);
                if (!s || !t) return s != t;
                return species_compare(s, t);
            }
            return 0;
        }
        case CTRL_SCH: {
            const WeekSchedule* x = static_cast<const ControlScheduleData*>(a->data)->schedule;
            const WeekSchedule* y = static_cast<const ControlScheduleData*>(b->data)->schedule;
            if (!x || !y) return x != y;
            return week_schedule_compare(x, y);
        }
        case CTRL_SET:
        case CTRL_LBS:
        case CTRL_UBS:
        case CTRL_PC1: {
            float x, y;
            std::memcpy(&x, a->data, sizeof x);
            std::memcpy(&y, b->data, sizeof y);
            return reals_differ(x, y);
        }
        case CTRL_CVF:
        case CTRL_DVF:
            return texts_differ(static_cast<const ControlValueNameData*>(a->data)->name,
                                static_cast<const ControlValueNameData*>(b->data)->name);
        case CTRL_LOG: {
            const auto* x = static_cast<const ControlReportData*>(a->data);
            const auto* y = static_cast<const ControlReportData*>(b->data);
            return reals_differ(x->offset, y->offset) || reals_differ(x->gain, y->gain) ||
                   texts_differ(x->header, y->header) || texts_differ(x->units, y->units) ||
                   x->units_state != y->units_state;
        }
        case CTRL_MOD:
        case CTRL_HYS:
        case CTRL_PI1: {
            float x[2], y[2];
            std::memcpy(x, a->data, sizeof x);
            std::memcpy(y, b->data, sizeof y);
            return reals_differ(x[0], y[0]) || reals_differ(x[1], y[1]);
        }
        case CTRL_DLS: {
            const auto* x = static_cast<const ControlDelayScheduleData*>(a->data);
            const auto* y = static_cast<const ControlDelayScheduleData*>(b->data);
            auto differ = [](const DaySchedule* s, const DaySchedule* t) {
                if (!s || !t) return s != t;
                return day_schedule_compare(s, t) != 0;
            };
            return differ(x->rising, y->rising) || differ(x->falling, y->falling);
        }
        case CTRL_DLX: {
            const auto* x = static_cast<const ControlDelayExpData*>(a->data);
            const auto* y = static_cast<const ControlDelayExpData*>(b->data);
            return x->rising != y->rising || x->falling != y->falling;
        }
        case CTRL_RAV:
            return static_cast<const ControlRunAvgData*>(a->data)->span !=
                   static_cast<const ControlRunAvgData*>(b->data)->span;
        case CTRL_SUM:
        case CTRL_AVG:
        case CTRL_MAX:
        case CTRL_MIN: {
            const auto* x = static_cast<const ControlInputList*>(a->data);
            const auto* y = static_cast<const ControlInputList*>(b->data);
            if (x->count != y->count) return 1;
            for (int32_t k = 0; k < x->count; k++) {
                const ControlNode* p = x->items && k <= x->capacity ? x->items[k] : nullptr;
                const ControlNode* q = y->items && k <= y->capacity ? y->items[k] : nullptr;
                if ((p ? p->number : 0) != (q ? q->number : 0)) return 1;
            }
            return 0;
        }
        case CTRL_PLY: {
            const auto* x = static_cast<const ControlPolyData*>(a->data);
            const auto* y = static_cast<const ControlPolyData*>(b->data);
            if (x->order != y->order) return 1;
            for (int k = 0; k < 10; k++)
                if (x->coef[k] != y->coef[k]) return 1;
            return 0;
        }
        default:
            return 0;
    }
}

int super_element_compare(const SuperElement* a, const SuperElement* b) {
    if (texts_differ(a->name, b->name) || texts_differ(a->description, b->description) ||
        a->flags != b->flags || a->n_inputs != b->n_inputs || a->count != b->count ||
        (a->level != nullptr) != (b->level != nullptr))
        return 1;
    int sides = (in_library(a) ? 1 : 0) | (in_library(b) ? 2 : 0);
    for (int32_t i = 1; i <= a->count; i++) {
        const ControlNode* x = a->nodes ? a->nodes[i] : nullptr;
        const ControlNode* y = b->nodes ? b->nodes[i] : nullptr;
        if (!x || !y) {
            if (x != y) return 1;
            continue;
        }
        if (control_node_compare(x, y, sides)) return 1;
    }
    return 0;
}

SuperElement* super_element_copy(SuperElement* e, int d) {
    std::vector<Species*> refs;
    for (int32_t i = 1; e->nodes && i <= e->count; i++) {
        ControlNode* n = e->nodes[i];
        if (n && n->kind == CTRL_SNS && n->data) {
            auto* s = static_cast<ControlSensorData*>(n->data);
            if (s->quantity == SENSE_MASS_FRACTION) refs.push_back(s->species);
        }
    }
    species_questions(refs, d);
    SuperElement** head = to_project(d) ? &super_element_list : &super_element_lib_list;
    SuperElement** free_chain = to_project(d) ? &super_element_free_list : &super_element_lib_free_list;
    bool existed = false;
    SuperElement* dst = destination_take(head, free_chain, e, d, &existed);
    if (existed) model_list_release(super_element_subnodes(dst), "CtLst");
    record_overwrite(dst, e);
    dst->nodes = nullptr;
    dst->input = dst->output = nullptr;
    dst->level = nullptr;
    dst->count = 0;
    dst->capacity = 0;
    int32_t count = e->nodes ? e->count : 0;
    if (count > 0) {
        int32_t capacity = e->capacity > count ? e->capacity : count + 1;
        dst->nodes = vector_new<ControlNode*>(1, capacity, "CtLst");
        dst->capacity = capacity;
        dst->count = count;
        for (int32_t i = 1; i <= count; i++) {
            const ControlNode* from = e->nodes[i];
            if (!from) continue;
            auto* node = take<ControlNode>(d, 1, "ctrl");
            *node = *from;
            node->phantom_count = 0;
            node->data = nullptr;
            int kind = from->kind;
            int32_t size = kind >= 0 && kind < CONTROL_READ_KIND_COUNT ? control_type_sizes[kind] : 0;
            if (from->data && size > 0) {
                node->data = copy_array(static_cast<const unsigned char*>(from->data), size, d, "ctrl");
                switch (kind) {
                    case CTRL_SNS: {
                        auto* s = static_cast<ControlSensorData*>(node->data);
                        s->species = species_ref(s->species, d);
                        // The sensed object belongs to the source side's building.
                        if (!to_project(d)) s->object = nullptr;
                        break;
                    }
                    case CTRL_SCH:
                        // Libraries hold no week schedules: the node keeps none across sides.
                        static_cast<ControlScheduleData*>(node->data)->schedule = nullptr;
                        break;
                    case CTRL_DLS: {
                        auto* s = static_cast<ControlDelayScheduleData*>(node->data);
                        if (s->rising) s->rising = day_schedule_copy(s->rising, d & 1);
                        if (s->falling) s->falling = day_schedule_copy(s->falling, d & 1);
                        break;
                    }
                    case CTRL_SUP: {
                        auto* s = static_cast<ControlSuperNodeData*>(node->data);
                        s->element = nullptr;
                        s->input_member = s->output_member = nullptr;
                        s->members = nullptr;
                        break;
                    }
                    default:
                        if (list_kind(kind)) {
                            auto* list = static_cast<ControlInputList*>(node->data);
                            int32_t cap = list->capacity > list->count ? list->capacity : list->count + 1;
                            list->items = vector_new<ControlNode*>(0, cap, "pc");
                            list->capacity = cap;
                            list->numbers = nullptr;
                        }
                        break;
                }
            }
            dst->nodes[i] = node;
        }
        // Links between the copies by the numbers of the source nodes.
        auto number_of = [](const ControlNode* n) { return n ? n->number : 0; };
        for (int32_t i = 1; i <= count; i++) {
            ControlNode* node = dst->nodes[i];
            const ControlNode* from = e->nodes[i];
            if (!node) continue;
            node->input1 = node_at(dst->nodes, count, node->c1);
            node->input2 = node_at(dst->nodes, count, node->c2);
            node->seq_link = node_at(dst->nodes, count, number_of(from->seq_link));
            node->link = nullptr;
            if (list_kind(node->kind) && node->data) {
                auto* list = static_cast<ControlInputList*>(node->data);
                const auto* old = static_cast<const ControlInputList*>(from->data);
                for (int32_t k = 0; k < list->count && k <= list->capacity; k++)
                    list->items[k] = old->items && k <= old->capacity
                                         ? node_at(dst->nodes, count, number_of(old->items[k]))
                                         : nullptr;
            }
        }
        dst->input = node_at(dst->nodes, count, number_of(e->input));
        dst->output = node_at(dst->nodes, count, number_of(e->output));
    }
    if (e->level) {
        auto* level = take<Level>(d, 1, "SElevel");
        std::strcpy(level->name, "SEsketch");
        LevelIcon** tail = &level->icons;
        for (const LevelIcon* icon = e->level->icons; icon; icon = icon->next) {
            auto* copy = take<LevelIcon>(d, 1, "icon");
            copy->row = icon->row;
            copy->col = icon->col;
            copy->code = icon->code;
            copy->number = icon->number;
            *tail = copy;
            tail = &copy->next;
        }
        dst->level = level;
    }
    return dst;
}
