// Readers of the kinetic reaction, filter element, filter and source/sink element sections,
// and the writers of the last three.
#include "project/ContamSections.h"
#include "core/Printf.h"

#include <cstring>
#include <vector>

#include "contaminants/Filter.h"
#include "contaminants/Kinetic.h"
#include "contaminants/SourceSink.h"
#include "contaminants/Species.h"
#include "core/Cycles.h"
#include "core/Error.h"
#include "core/OList.h"
#include "core/Parse.h"
#include "core/Reader.h"
#include "core/Units.h"
#include "core/Utils.h"
#include "model/ModelList.h"
#include "project/Sections.h"
#include "project/SharedWriters.h"

KineticReaction** kinetic_numbers = nullptr;
int32_t kinetic_numbers_count = 0;
FilterElement** filter_element_numbers = nullptr;
int32_t filter_element_numbers_count = 0;
SourceSinkElement** cse_numbers = nullptr;
int32_t cse_numbers_count = 0;

namespace {

const char* const KINETIC_TAG = "KnrLst";
const char* const FILTER_ELEMENT_TAG = "FlteLst";
const char* const CSE_TAG = "CseLst";
const char* const FILTER_ARRAY_TAG = "FtlLst";  // the tag filter_list_release frees with

// A species named by the next token (mode given); "Name not found: " with its place when it is
// not listed.
Species* species_read(Species* species, int mode) {
    char name[ELMT_NAME_SIZE];
    read_token(name, mode, ELMT_NAME_SIZE);
    return section_name_find(species, name);
}

// 1 when the count of separate records (pairs, members, species values) lies within what
// the rest of the file can hold.
int count_fits(int32_t n) { return n >= 0 && section_count_fits(n) ? 1 : 0; }

// Member numbers of super elements, held while their section is read (tag as given).
struct PendingMembers {
    int16_t** numbers = nullptr;  // 1..n, each an array of counts[i] numbers or null
    int16_t* counts = nullptr;    // 1..n
    // 1..n: the place of each number (section_token_mark).
    std::vector<std::vector<int64_t>> places;
    int32_t n = 0;
    const char* tag;

    PendingMembers(int32_t count, const char* t) : n(count), tag(t) {
        if (n <= 0) return;
        numbers = vector_new<int16_t*>(1, n, tag);
        counts = vector_new<int16_t>(1, n, tag);
        places.resize((size_t)n + 1);
    }
    ~PendingMembers() {
        if (n <= 0) return;
        for (int32_t i = 1; i <= n; i++)
            if (numbers[i]) mem_free(numbers[i], sizeof(int16_t) * (size_t)counts[i], tag);
        vector_free(numbers, 1, n, sizeof(int16_t*), tag);
        vector_free(counts, 1, n, sizeof(int16_t), tag);
    }
    PendingMembers(const PendingMembers&) = delete;
    PendingMembers& operator=(const PendingMembers&) = delete;

    // Reads the count (read_short, mode 1) and the numbers of element i; a count that the
    // file cannot hold is ERROR message + i + ": " + the count + " in line <L> of <file>" and
    // reads as 0.
    void read(int32_t i, const char* message) {
        int16_t m = section_short_read(1, "member count", "element", i);
        if (!count_fits(m)) {
            section_value_refuse(message, i, m);
            m = 0;
        }
        counts[i] = m;
        if (m == 0) return;
        numbers[i] = static_cast<int16_t*>(mem_alloc(sizeof(int16_t) * (size_t)m, tag));
        places[i].resize((size_t)m);
        // The numbers stand on the line below their count, as Save writes them, or after it on its line.
        const int first_mode = reader_line_ends() ? 1 : 0;
        for (int k = 0; k < m; k++) {
            numbers[i][k] = section_short_read(k == 0 ? first_mode : 0, "member number", "element", i);
            places[i][k] = section_token_mark();
        }
    }
    // ERROR message + i + ": " + member k of element i + " in line <L> of <file>".
    void refuse(int32_t i, int k, const char* message) const {
        section_value_refuse_at(places[i][k], message, i, numbers[i][k]);
    }
};

// Refuses a super element that contains itself, directly or through others: ERROR message +
// the name of an element on the cycle.
template <class T>
void members_cycle_check(const PendingMembers& members, T** numbers, const char* message) {
    int32_t at = cycle_first(members.n, [&](int32_t i, auto visit) {
        for (int k = 0; members.numbers && members.numbers[i] && k < members.counts[i]; k++)
            visit(members.numbers[i][k]);
    });
    if (at > 0 && numbers[at]) ERR_REPORT(SEV_ERROR, message, numbers[at]->name);
}

}  // namespace

void contam_numbers_free() {
    kinetic_numbers = section_numbers_free(kinetic_numbers, kinetic_numbers_count, KINETIC_TAG);
    filter_element_numbers =
        section_numbers_free(filter_element_numbers, filter_element_numbers_count, FILTER_ELEMENT_TAG);
    cse_numbers = section_numbers_free(cse_numbers, cse_numbers_count, CSE_TAG);
    kinetic_numbers_count = filter_element_numbers_count = cse_numbers_count = 0;
}

// ---------------------------------------------------------------- kinetic reactions

int32_t read_kinetic_reactions(KineticReaction** head, Species* species, PoolBlock** pool) {
    elmt_tail_reset();
    section_pool_ready(pool);
    int32_t n = section_count_read("Invalid reaction count: ");
    section_numbers_renew(&kinetic_numbers, &kinetic_numbers_count, n, KINETIC_TAG);
    for (int32_t i = 1; i <= n; i++) {
        KineticReaction* r =
            section_record_new(pool, kinetic_numbers, i, "knr", "Reaction number mis-match: ");
        int32_t p = read_int(0, "pair count");
        const int64_t p_at = section_token_mark();
        section_name_read(r->name);
        description_read(r->description, ELMT_DESC_SIZE);
        if (!count_fits(p)) {
            section_value_refuse_at(p_at, "Invalid pair count, reaction ", i, p);
            p = 0;
        }
        KineticPair** tail = &r->pairs;
        for (int32_t k = 0; k < p; k++) {
            KineticPair* pair = section_record_take<KineticPair>(pool, "pkd");
            pair->product = species_read(species, 1);
            pair->reactant = species_read(species, 0);
            pair->coefficient = read_float(0, "rate coefficient");
            *tail = pair;
            tail = &pair->next;
        }
        elmt_append_sorted(head, r);
        if (section_errors()) break;
    }
    section_end_read();
    return n;
}

// ---------------------------------------------------------------- filter elements

int32_t write_filter_elements(FilterElement* first, FILE* f) {
    int32_t n = section_list_number(first);
    section_count_write(f, n, "filter elements:");
    for (FilterElement* e = first; e; e = e->next) {
        bool valid = e->model >= 0 && e->model < FILTER_MODEL_COUNT;
        file_printf(f, "%d %s %g %g %g %d %d %s\n", (int)e->number,
                     valid ? filter_element_keywords[e->model] : "", e->area, e->depth, e->density,
                     (int)e->length_unit, (int)e->density_unit, e->name);
        description_write(f, e->description);
        if (!valid) {
            ERR_REPORT(SEV_ERROR, "Invalid element type ", fmt_long(e->model));
            continue;
        }
        switch (e->model) {
            case FILTER_CONSTANT_EFFICIENCY: {
                const auto* t = static_cast<const FilterEfficiencyTable*>(e->data);
                int count = t ? t->count : 0;
                file_printf(f, "%3d\n", count);
                for (int k = 0; k < count; k++)
                    file_printf(f, "  %s %g\n", section_species_name(t->species[k]), t->efficiency[k]);
                break;
            }
            case FILTER_SIMPLE_PARTICLE: {
                const auto* c = static_cast<const FilterParticleCurve*>(e->data);
                int count = c ? c->count : 0;
                file_printf(f, " %d %d\n", count, c ? (int)c->size_unit : 0);
                for (int k = 0; k < count; k++) file_printf(f, "  %g %g\n", c->size[k], c->efficiency[k]);
                break;
            }
            case FILTER_SIMPLE_GASEOUS: {
                const auto* g = static_cast<const FilterGaseousCurves*>(e->data);
                int count = g ? g->count : 0;
                file_printf(f, " %d\n", count);
                for (int k = 0; k < count; k++) {
                    file_printf(f, "  %s %g %d\n", section_species_name(g->species[k]), g->breakthrough[k],
                                (int)g->point_count[k]);
                    for (int j = 0; j < g->point_count[k]; j++)
                        file_printf(f, "  %g %g\n", g->loading[k][j], g->efficiency[k][j]);
                }
                break;
            }
            case FILTER_SUPER: {
                int count = 0;
                for (auto* p = static_cast<const SuperFilterPart*>(e->data); p; p = p->next) count++;
                file_printf(f, "%d\n", count);
                for (auto* p = static_cast<const SuperFilterPart*>(e->data); p; p = p->next)
                    file_printf(f, " %d", p->element ? (int)p->element->number : 0);
                std::fputc('\n', f);
                break;
            }
        }
    }
    section_end_write(f);
    return n;
}

namespace {

// A unit index that serves two categories must be an index of both.
void unit_pair_check(int16_t* unit, int category1, int category2, int32_t i) {
    if (section_unit_valid(category1, *unit) && section_unit_valid(category2, *unit)) return;
    section_value_refuse("Invalid unit index, filter element ", i, *unit);
    *unit = 0;
}

// A value of the element's data against its rows (the place: after its line). False when
// refused.
bool filter_point_check(const FilterElement* e, float x, float efficiency, float breakthrough = 0) {
    int64_t place;
    if (!section_values_place(&place)) return true;
    const FilterCurvePoint point{x, efficiency, breakthrough};
    return section_bounds_check(BOUND_FILTER_POINT, e->model, &point, &place, "Filter element", e->name);
}

void filter_cef_read(FilterElement* e, Species* species, PoolBlock** pool, int32_t i) {
    auto* t = section_record_take<FilterEfficiencyTable>(pool, "cef");
    e->data = t;
    int32_t count = read_int(1, "species count");
    if (!section_items_fit(count, pool, sizeof(Species*))) {
        section_value_refuse("Invalid species count, filter element ", i, count);
        return;
    }
    t->count = count;
    if (count <= 0) return;
    t->species = section_array_take<Species*>(pool, count, "spcs");
    t->efficiency = section_array_take<float>(pool, count, "eff");
    for (int32_t k = 0; k < count; k++) {
        t->species[k] = species_read(species, 1);
        t->efficiency[k] = read_float(0, "efficiency");
        if (!filter_point_check(e, 0, t->efficiency[k])) break;
    }
}

void filter_pf0_read(FilterElement* e, PoolBlock** pool, int32_t i) {
    auto* c = section_record_take<FilterParticleCurve>(pool, "pf0");
    e->data = c;
    int16_t count = section_short_read(1, "point count", "filter element", i);
    c->size_unit = section_short_read(0, "size unit", "filter element", i);
    section_unit_check(&c->size_unit, UNITS_LENGTH, "Invalid unit index, filter element ", i);
    if (!section_items_fit(count, pool, sizeof(float))) {
        section_value_refuse("Invalid point count, filter element ", i, count);
        count = 0;
    }
    c->count = count;
    c->size = section_array_take<float>(pool, count, "size");
    c->efficiency = section_array_take<float>(pool, count, "eff");
    for (int k = 0; k < count; k++) {
        c->size[k] = read_float(1, "particle size");
        c->efficiency[k] = read_float(0, "efficiency");
        if (!filter_point_check(e, c->size[k], c->efficiency[k])) break;
    }
}

void filter_gf0_read(FilterElement* e, Species* species, PoolBlock** pool, int32_t i) {
    auto* g = section_record_take<FilterGaseousCurves>(pool, "gf0");
    e->data = g;
    int32_t count = read_int(1, "species count");
    if (!section_items_fit(count, pool, sizeof(float*))) {
        section_value_refuse("Invalid species count, filter element ", i, count);
        count = 0;
    }
    g->species = section_array_take<Species*>(pool, count, "spcs");
    g->point_count = section_array_take<int32_t>(pool, count, "npts");
    g->breakthrough = section_array_take<float>(pool, count, "bthru");
    g->loading = section_array_take<float*>(pool, count, "load");
    g->efficiency = section_array_take<float*>(pool, count, "eff");
    for (int32_t k = 0; k < count; k++) {
        g->count = k + 1;
        g->species[k] = species_read(species, 1);
        g->breakthrough[k] = read_float(0, "breakthrough efficiency");
        int16_t points = section_short_read(0, "point count", "filter element", i);
        if (!filter_point_check(e, 0, 0, g->breakthrough[k])) break;
        const bool points_refused = !section_items_fit(points, pool, sizeof(float));
        if (points_refused) {
            section_value_refuse("Invalid point count, filter element ", i, points);
            points = 0;
        }
        g->point_count[k] = points;
        g->loading[k] = section_array_take<float>(pool, points, "load");
        g->efficiency[k] = section_array_take<float>(pool, points, "eff");
        for (int j = 0; j < points; j++) {
            g->loading[k][j] = read_float(1, "loading");
            g->efficiency[k][j] = read_float(0, "efficiency");
            if (!filter_point_check(e, g->loading[k][j], g->efficiency[k][j])) break;
        }
        // Points of a refused count cannot be told from the next species; any other fault
        // leaves the element's lines in step to its end.
        if (points_refused) break;
    }
}

}  // namespace

int32_t read_filter_elements(FilterElement** head, Species* species, PoolBlock** pool) {
    elmt_tail_reset();
    section_pool_ready(pool);
    int32_t n = section_count_read("Invalid filter element count: ");
    section_numbers_renew(&filter_element_numbers, &filter_element_numbers_count, n, FILTER_ELEMENT_TAG);
    PendingMembers members(n, "sfn");
    for (int32_t i = 1; i <= n; i++) {
        FilterElement* e =
            section_record_new(pool, filter_element_numbers, i, "flte", "Filter element number mis-match: ");
        char keyword[ELMT_NAME_SIZE];
        read_token(keyword, 0, ELMT_NAME_SIZE);
        e->model = (int16_t)section_keyword_index(keyword, filter_element_keywords);
        const int64_t model_at = section_token_mark();
        e->area = read_float(0, "area");
        e->depth = read_float(0, "depth");
        e->density = read_float(0, "density");
        e->length_unit = section_short_read(0, "length unit", "filter element", i);
        e->density_unit = section_short_read(0, "density unit", "filter element", i);
        const int64_t place = section_values_checked ? reader_tell() : 0;
        section_name_read(e->name);
        section_bounds_check(BOUND_FILTER_ELEMENT, e->model, e, &place, "Filter element", e->name);
        // One index serves the area and the depth, another the density and the mass.
        unit_pair_check(&e->length_unit, UNITS_AREA, UNITS_LENGTH, i);
        unit_pair_check(&e->density_unit, UNITS_DENSITY, UNITS_MASS, i);
        description_read(e->description, ELMT_DESC_SIZE);
        switch (e->model) {
            case FILTER_CONSTANT_EFFICIENCY:
                filter_cef_read(e, species, pool, i);
                break;
            case FILTER_SIMPLE_PARTICLE:
                filter_pf0_read(e, pool, i);
                break;
            case FILTER_SIMPLE_GASEOUS:
                filter_gf0_read(e, species, pool, i);
                break;
            case FILTER_SUPER:
                members.read(i, "Invalid member count, filter element ");
                break;
            default:
                section_number_refuse_at(model_at, "Invalid filter element type ", e->model);
                break;
        }
        elmt_append_sorted(head, e);
        if (section_errors()) break;
    }
    section_end_read();

    if (!section_errors()) {
        for (int32_t i = 1; i <= n; i++) {
            FilterElement* e = filter_element_numbers[i];
            if (e->model != FILTER_SUPER) continue;
            SuperFilterPart* first = nullptr;
            SuperFilterPart** tail = &first;
            for (int k = 0; k < members.counts[i]; k++) {
                int32_t number = members.numbers[i][k];
                if (number < 1 || number > n) {
                    members.refuse(i, k, "Invalid member number, filter element ");
                    continue;
                }
                auto* part = section_record_take<SuperFilterPart>(pool, "flte_sll");
                part->element = filter_element_numbers[number];
                *tail = part;
                tail = &part->next;
            }
            e->data = first;
        }
        members_cycle_check(members, filter_element_numbers, "Super filter contains itself: ");
    }
    return n;
}

// ---------------------------------------------------------------- filters

namespace {

int32_t super_filter_members(const FilterElement* e) {
    int32_t count = 0;
    for (auto* p = static_cast<const SuperFilterPart*>(e->data); p; p = p->next) count++;
    return count;
}

// 1 when the element is entry `number` of the project's filter element list.
int filter_element_listed(const FilterElement* e) {
    int32_t k = 1;
    for (const FilterElement* x = filter_element_list; x; x = x->next, k++)
        if (x == e) return k == e->number;
    return 0;
}

// The element the k-th loading entry (from 0) of a filter on `e` applies to.
FilterElement* filter_stage_element(FilterElement* e, int32_t count, int32_t k) {
    if (count == 1) return e;
    auto* p = static_cast<SuperFilterPart*>(e->data);
    for (; p && k > 0; k--) p = p->next;
    return p ? p->element : nullptr;
}

}  // namespace

void write_filters(FILE* f) {
    section_count_write(f, filter_count, "filters:");
    for (int32_t i = 1; i <= filter_count; i++) {
        Filter* flt = filter_items && i <= filter_capacity ? filter_items[i] : nullptr;
        if (!flt) {
            section_invalid_report("Null pointer - filter: ", i);
            continue;
        }
        if (flt->number != i) section_invalid_report("Filter number mis-match: ", i);
        FilterElement* e = flt->element;
        int32_t element_number = e ? e->number : 0;
        if (!e || !filter_element_listed(e))
            ERR_REPORT(SEV_ERROR, "Invalid filter element number: ", fmt_long(element_number));
        // One entry per stage, so that the reader finds each stage's entry at its place.
        int32_t count = e && e->model == FILTER_SUPER ? super_filter_members(e) : 1;
        file_printf(f, "%3d %3d %3d\n", (int)i, (int)element_number, (int)count);
        const FilterLoad* load = flt->loading;
        for (int32_t k = 0; k < count; k++) {
            if (!load) {
                std::fputs("   0 0\n", f);
                continue;
            }
            int values = 0;
            for (const FilterSpeciesLoad* s = load->species_loads; s; s = s->next) values++;
            file_printf(f, "   %g %d\n", load->relative_loading, values);
            for (const FilterSpeciesLoad* s = load->species_loads; s; s = s->next)
                file_printf(f, "   %s %g\n", section_species_name(s->species), s->loading);
            load = load->next;
        }
    }
    section_end_write(f);
}

int32_t read_filters(Species* species, PoolBlock** pool) {
    section_pool_ready(pool);
    int32_t n = section_count_read("Invalid filter count: ");
    filter_list_release();
    filter_items = vector_new<Filter*>(1, n + 1, FILTER_ARRAY_TAG);
    filter_capacity = n + 1;
    for (int32_t i = 1; i <= n; i++) {
        Filter* flt = section_record_take<Filter>(pool, "filter");
        filter_items[i] = flt;
        flt->number = i;
        section_record_number_read(i, "Filter number mis-match: ");
        int32_t element_number = read_int(0, "filter element number");
        const int64_t element_at = section_token_mark();
        int16_t count = section_short_read(0, "loading count", "filter", i);
        flt->loading_count = count;
        FilterElement* e = nullptr;
        if (element_number < 1 || element_number > filter_element_numbers_count ||
            !filter_element_numbers[element_number])
            ERR_REPORT(SEV_ERROR, "Invalid filter element number: ", fmt_long(element_number),
                       section_mark_place(element_at));
        else
            e = filter_element_numbers[element_number];
        flt->element = e;
        // Each entry applies to the element, or to the super element's member at its place.
        int32_t expected = e ? (e->model == FILTER_SUPER ? super_filter_members(e) : 1) : count;
        if (!count_fits(count) || count != expected) {
            section_value_refuse("Invalid loading count, filter ", i, count);
            count = 0;
        }
        FilterLoad** tail = &flt->loading;
        for (int32_t k = 0; k < count; k++) {
            FilterLoad* load = filter_loading_alloc();
            load->relative_loading = read_float(1, "relative loading");
            load->element = e ? filter_stage_element(e, count, k) : nullptr;
            int16_t values = section_short_read(0, "species count", "filter", i);
            if (int64_t place; section_values_place(&place)) {
                section_bounds_check(BOUND_FILTER_LOAD, 0, load, &place, "Filter", nullptr, i);
            }
            if (!count_fits(values)) {
                section_value_refuse("Invalid species count, filter ", i, values);
                values = 0;
            }
            FilterSpeciesLoad** stail = &load->species_loads;
            for (int j = 0; j < values; j++) {
                auto* s = static_cast<FilterSpeciesLoad*>(
                    project_record_alloc(sizeof(FilterSpeciesLoad), "flt_ild"));
                std::memset(s, 0, sizeof *s);
                s->species = species_read(species, 1);
                s->loading = read_float(0, "loading");
                *stail = s;
                stail = &s->next;
            }
            *tail = load;
            tail = &load->next;
        }
        if (section_errors()) break;
    }
    filter_count = n;
    section_end_read();
    return n;
}

// ---------------------------------------------------------------- source/sink elements

int32_t write_source_sink_elements(SourceSinkElement* first, FILE* f) {
    int32_t n = section_list_number(first);
    section_count_write(f, n, "source/sink elements:");
    for (SourceSinkElement* e = first; e; e = e->next) {
        bool known = e->kind >= 0 && e->kind < CSE_KIND_COUNT;
        file_printf(f, "%d %s %s %s\n", (int)e->number,
                    e->kind == CSE_SUP ? "null" : section_species_name(e->species),
                    known ? cse_keywords[e->kind] : "", e->name);
        description_write(f, e->description);
        if (!known) {
            ERR_REPORT(SEV_ERROR, "Invalid element type ", fmt_long(e->kind));
            continue;
        }
        if (e->kind == CSE_SUP) {
            int count = 0;
            for (auto* p = static_cast<const SourceSinkPart*>(e->data); p; p = p->next) count++;
            file_printf(f, "%d\n", count);
            for (auto* p = static_cast<const SourceSinkPart*>(e->data); p; p = p->next)
                file_printf(f, " %d", p->element ? (int)p->element->number : 0);
            std::fputc('\n', f);
            continue;
        }
        // An element without data is written with the zero values of its kind.
        alignas(8) static const unsigned char zero[64] = {};
        const void* d = e->data ? e->data : zero;
        switch (e->kind) {
            case CSE_CCF: {
                auto* x = static_cast<const CcfData*>(d);
                file_printf(f, " %g %g %d %d\n", x->G, x->D, (int)x->G_unit, (int)x->D_unit);
                break;
            }
            case CSE_PRS: {
                auto* x = static_cast<const PrsData*>(d);
                file_printf(f, " %g %g %d\n", x->G, x->n, (int)x->G_unit);
                break;
            }
            case CSE_CUT: {
                auto* x = static_cast<const CutData*>(d);
                file_printf(f, " %g %g %d %d\n", x->G, x->Ccut, (int)x->G_unit, (int)x->Ccut_unit);
                break;
            }
            case CSE_EDS: {
                auto* x = static_cast<const EdsData*>(d);
                file_printf(f, " %g %g %d %d\n", x->G0, x->k, (int)x->G0_unit, (int)x->k_unit);
                break;
            }
            case CSE_BLS: {
                auto* x = static_cast<const BlsData*>(d);
                file_printf(f, " %g %g %g %g %d %d %d\n", x->h, x->d, x->k, x->mass, (int)x->h_unit,
                             (int)x->d_unit, (int)x->mass_unit);
                break;
            }
            case CSE_BRS: {
                auto* x = static_cast<const BrsData*>(d);
                file_printf(f, " %g %d\n", x->mass, (int)x->mass_unit);
                break;
            }
            case CSE_DVS: {
                auto* x = static_cast<const DvsData*>(d);
                file_printf(f, " %g %g %d %d\n", x->Vd, x->As, (int)x->Vd_unit, (int)x->As_unit);
                break;
            }
            case CSE_DRS: {
                auto* x = static_cast<const DrsData*>(d);
                file_printf(f, " %g %d\n", x->Kd, (int)x->Kd_unit);
                break;
            }
            case CSE_PLM: {
                auto* x = static_cast<const PlmData*>(d);
                file_printf(f, " %g %g %g %d %d\n", x->a, x->b, x->tp, (int)x->Ep_unit, (int)x->tp_unit);
                break;
            }
            case CSE_PKM: {
                auto* x = static_cast<const PkmData*>(d);
                file_printf(f, " %g %g %g %d %d\n", x->a, x->b, x->tp, (int)x->a_unit, (int)x->tp_unit);
                break;
            }
            // The kinds no dialog makes go back as they were read.
            case CSE_SXD: {
                auto* x = static_cast<const SxdData*>(d);
                file_printf(f, " %g %g\n", x->v[0], x->v[1]);
                break;
            }
            case CSE_DXD: {
                auto* x = static_cast<const DxdData*>(d);
                file_printf(f, " %g %g %g %g\n", x->v[0], x->v[1], x->v[2], x->v[3]);
                break;
            }
        }
    }
    section_end_write(f);
    return n;
}

namespace {

// Reads the data line of kinds 0..7, 9..12 into a new block from the pool.
void cse_data_read(SourceSinkElement* e, PoolBlock** pool, int32_t i) {
    static const size_t sizes[CSE_KIND_COUNT] = {sizeof(CcfData), sizeof(PrsData), sizeof(CutData),
                                                 sizeof(EdsData), sizeof(BlsData), sizeof(BrsData),
                                                 sizeof(DvsData), sizeof(DrsData), 0,
                                                 sizeof(PlmData), sizeof(PkmData), sizeof(SxdData),
                                                 sizeof(DxdData)};
    auto* block = static_cast<unsigned char*>(pool_alloc(pool, sizes[e->kind], cse_keywords[e->kind]));
    std::memset(block, 0, sizes[e->kind]);
    e->data = block;
    const char* bad = "Invalid unit index, S/S element ";
    auto unit = [&](int16_t* u, int category) {
        *u = section_short_read(0, "unit index", "S/S element", i);
        section_unit_check(u, category, bad, i);
    };
    switch (e->kind) {
        case CSE_CCF: {
            auto* x = reinterpret_cast<CcfData*>(block);
            x->G = read_float(1, "generation rate");
            x->D = read_float(0, "removal rate");
            unit(&x->G_unit, UNITS_SOURCE_STRENGTH);
            unit(&x->D_unit, UNITS_DEPOSITION_FLOW_RATE);
            break;
        }
        case CSE_PRS: {
            auto* x = reinterpret_cast<PrsData*>(block);
            x->G = read_float(1, "generation rate");
            x->n = read_float(0, "pressure exponent");
            unit(&x->G_unit, UNITS_SOURCE_STRENGTH);
            break;
        }
        case CSE_CUT: {
            auto* x = reinterpret_cast<CutData*>(block);
            x->G = read_float(1, "generation rate");
            x->Ccut = read_float(0, "cutoff concentration");
            unit(&x->G_unit, UNITS_SOURCE_STRENGTH);
            unit(&x->Ccut_unit, UNITS_MASS_CONCENTRATION);
            break;
        }
        case CSE_EDS: {
            auto* x = reinterpret_cast<EdsData*>(block);
            x->G0 = read_float(1, "initial emission rate");
            x->k = read_float(0, "decay constant");
            unit(&x->G0_unit, UNITS_SOURCE_STRENGTH);
            unit(&x->k_unit, UNITS_TIME_CONSTANT);
            break;
        }
        case CSE_BLS: {
            auto* x = reinterpret_cast<BlsData*>(block);
            x->h = read_float(1, "film transfer coefficient");
            x->d = read_float(0, "film density of air");
            x->k = read_float(0, "partition coefficient");
            x->mass = read_float(0, "surface mass");
            unit(&x->h_unit, UNITS_SPEED);
            unit(&x->d_unit, UNITS_DENSITY);
            unit(&x->mass_unit, UNITS_MASS);
            break;
        }
        case CSE_BRS: {
            auto* x = reinterpret_cast<BrsData*>(block);
            x->mass = read_float(1, "mass added to the zone");
            unit(&x->mass_unit, UNITS_MASS);
            break;
        }
        case CSE_DVS: {
            auto* x = reinterpret_cast<DvsData*>(block);
            x->Vd = read_float(1, "deposition velocity");
            x->As = read_float(0, "deposition surface area");
            unit(&x->Vd_unit, UNITS_SPEED);
            unit(&x->As_unit, UNITS_AREA);
            break;
        }
        case CSE_DRS: {
            auto* x = reinterpret_cast<DrsData*>(block);
            x->Kd = read_float(1, "deposition rate");
            unit(&x->Kd_unit, UNITS_TIME_CONSTANT);
            break;
        }
        case CSE_PLM: {
            auto* x = reinterpret_cast<PlmData*>(block);
            x->a = read_float(1, "multiplier");
            x->b = read_float(0, "exponent");
            x->tp = read_float(0, "model time");
            unit(&x->Ep_unit, UNITS_SOURCE_STRENGTH);
            unit(&x->tp_unit, UNITS_TIME);
            break;
        }
        case CSE_PKM: {
            // The line holds the rate's unit before the time's, as for the power law.
            auto* x = reinterpret_cast<PkmData*>(block);
            x->a = read_float(1, "peak emission rate");
            x->b = read_float(0, "fitting parameter");
            x->tp = read_float(0, "time of peak");
            unit(&x->a_unit, UNITS_SOURCE_STRENGTH);
            unit(&x->tp_unit, UNITS_TIME);
            break;
        }
        case CSE_SXD: {
            auto* x = reinterpret_cast<SxdData*>(block);
            for (int k = 0; k < 2; k++) x->v[k] = read_float(k == 0 ? 1 : 0, "value");
            break;
        }
        case CSE_DXD: {
            auto* x = reinterpret_cast<DxdData*>(block);
            for (int k = 0; k < 4; k++) x->v[k] = read_float(k == 0 ? 1 : 0, "value");
            break;
        }
    }
}

}  // namespace

int32_t read_source_sink_elements(SourceSinkElement** head, Species* species, PoolBlock** pool) {
    elmt_tail_reset();
    section_pool_ready(pool);
    int32_t n = section_count_read("Invalid S/S element count: ");
    section_numbers_renew(&cse_numbers, &cse_numbers_count, n, CSE_TAG);
    PendingMembers parts(n, "scsn");
    for (int32_t i = 1; i <= n; i++) {
        SourceSinkElement* e =
            section_record_new(pool, cse_numbers, i, "cse", "S/S element number mis-match: ");
        char species_name_read[ELMT_NAME_SIZE];
        char keyword[ELMT_NAME_SIZE];
        read_token(species_name_read, 0, ELMT_NAME_SIZE);
        const int64_t species_at = section_token_mark();
        read_token(keyword, 0, ELMT_NAME_SIZE);
        e->kind = (int16_t)section_keyword_index(keyword, cse_keywords);
        const int64_t kind_at = section_token_mark();
        if (e->kind != CSE_SUP) e->species = section_name_find(species, species_name_read, species_at);
        section_name_read(e->name);
        description_read(e->description, ELMT_DESC_SIZE);
        if (e->kind >= CSE_KIND_COUNT)
            section_number_refuse_at(kind_at, "Invalid S/S element type ", e->kind);
        else if (e->kind == CSE_SUP)
            parts.read(i, "Invalid part count, S/S element ");
        else {
            cse_data_read(e, pool, i);
            const int64_t place = reader_tell();
            section_bounds_check(BOUND_SOURCE_SINK, e->kind, e->data, &place, "Source/sink element", e->name);
        }
        elmt_append_sorted(head, e);
        if (section_errors()) break;
    }
    section_end_read();

    for (int32_t i = 1; i <= n; i++) {
        SourceSinkElement* e = cse_numbers[i];
        if (!e || e->kind != CSE_SUP) continue;
        SourceSinkPart* first = nullptr;
        SourceSinkPart** tail = &first;
        for (int k = 0; k < parts.counts[i]; k++) {
            int32_t number = parts.numbers[i][k];
            if (number < 1 || number > n) {
                parts.refuse(i, k, "Invalid part number, S/S element ");
                continue;
            }
            if (!cse_numbers[number]) continue;  // not read: the section has failed already
            auto* part = section_record_take<SourceSinkPart>(pool, "cse_sll");
            part->element = cse_numbers[number];
            *tail = part;
            tail = &part->next;
        }
        e->data = first;
    }
    members_cycle_check(parts, cse_numbers, "Super source/sink contains itself: ");
    return n;
}
