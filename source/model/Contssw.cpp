// Species carried by the simulation: the order of Ctm and the per-species arrays.
#include "model/Contssw.h"
#include "model/Jctns.h"

#include <cmath>
#include <cstring>

#include "contaminants/Species.h"
#include "core/Error.h"
#include "core/Heap.h"
#include "model/Occupants.h"
#include "model/RunControl.h"

Species* species_list = nullptr;
Species* species_free_list = nullptr;
int32_t species_count = 0;
Species** ctm_order = nullptr;
int32_t ctm_order_capacity = 0;
void (*junction_species_arrays_hook)() = nullptr;

static bool species_is_h2o(const Species* s) { return std::strcmp(s->name, "H2O") == 0; }

static void ctm_release() {
    if (Ctm) Ctm = static_cast<Species**>(mem_free(Ctm, sizeof(Species*) * (size_t)ctm_count, "Ctm"));
    ctm_count = 0;
}

static void ctm_order_release() {
    if (ctm_order)
        ctm_order =
            static_cast<Species**>(mem_free(ctm_order, sizeof(Species*) * (size_t)ctm_order_capacity, "ctm"));
    ctm_order_capacity = 0;
}

void species_sim_reset() {
    ctm_release();
    ctm_order_release();
    if (cblock) cblock = pool_free(cblock, "cblock");
    h2o_index = -1;
    species_list = nullptr;
    species_free_list = nullptr;
    species_count = 0;
    junction_species_arrays_hook = nullptr;
}

struct SimCounts {
    int32_t nontrace = 0;
    int32_t trace = 0;
    float sum = 0.0f;  // non-trace defaults without "H2O"
};

static SimCounts species_sim_count() {
    SimCounts c;
    for (Species* s = species_list; s; s = s->next) {
        if (!s->sim_use) continue;
        if (s->nontrace) {
            c.nontrace++;
            if (!species_is_h2o(s)) c.sum += s->CCdef;
        } else {
            c.trace++;
        }
    }
    return c;
}

// Non-trace species first, by default concentration from largest to smallest (stable),
// then the trace species in list order. `order` has room for every simulated species.
static void species_sim_order_fill(Species** order, int32_t nontrace) {
    int32_t placed = 0;
    int32_t next_trace = nontrace;
    for (Species* s = species_list; s; s = s->next) {
        if (!s->sim_use) continue;
        if (!s->nontrace) {
            order[next_trace++] = s;
            continue;
        }
        int32_t k = placed++;
        while (k > 0 && order[k - 1]->CCdef < s->CCdef) {
            order[k] = order[k - 1];
            k--;
        }
        order[k] = s;
    }
}

static void ambient_defaults_fill() {
    if (!ambient_zone.CC0) return;
    for (int32_t k = 0; k < ctm_count; k++) ambient_zone.CC0[k] = Ctm[k]->CCdef;
}

static float* defaults_array(const char* tag) {
    float* a = cblock_floats(tag);
    for (int32_t k = 0; k < ctm_count; k++) a[k] = Ctm[k]->CCdef;
    return a;
}

// New arrays in a new cblock for the outdoors, every zone, junction and occupant; with no
// species every such pointer is cleared, so none is left pointing into the old pool.
static void species_arrays_renew() {
    if (cblock) cblock = pool_free(cblock, "cblock");
    bool any = ctm_count > 0;
    ambient_zone.CC0 = any ? defaults_array("CC0") : nullptr;
    for (int32_t i = 1; i <= zone_count; i++) {
        Zone* z = model_list_at(zone_list, i);
        if (z) z->CC0 = any ? defaults_array("CC0") : nullptr;
    }
    // Junctions and terminals hold arrays of the same pool: without new ones they would point
    // into the pool just freed.
    for (int32_t i = 1; i <= junction_count; i++) {
        Junction* j = model_list_at(junction_list, i);
        if (j) j->CC0 = any ? defaults_array("CC0") : nullptr;
    }
    if (junction_species_arrays_hook) junction_species_arrays_hook();
    for (int32_t i = 1; i <= exposure_count; i++) {
        OccupantExposure* p = model_list_at(exposure_list, i);
        if (!p) continue;
        p->expos = any ? cblock_floats("expos") : nullptr;
        p->pdose = any ? cblock_floats("pdose") : nullptr;
        if (any) {
            std::memset(p->expos, 0, sizeof(float) * (size_t)ctm_count);
            std::memset(p->pdose, 0, sizeof(float) * (size_t)ctm_count);
        }
    }
}

int species_sim_set_build() {
    h2o_index = -1;
    SimCounts c = species_sim_count();
    if (c.nontrace > 0) run_control.tsdens = 1;
    if (c.nontrace == 1) {
        ERR_REPORT(SEV_ERROR, "More than one non-trace contaminants required.");
        return 1;
    }
    if (c.nontrace >= 1 && std::fabs(c.sum - 1.0f) > 0.01f) {
        ERR_REPORT(SEV_ERROR, "Concentrations of non-trace contaminants should sum to 1");
        return 1;
    }
    species_count = 0;
    for (Species* s = species_list; s; s = s->next) species_count++;

    int32_t total = c.nontrace + c.trace;
    if (total == 0) {
        ctm_release();
        species_arrays_renew();
        return 0;
    }

    auto* tmp = static_cast<Species**>(mem_alloc(sizeof(Species*) * (size_t)total, "CtmTmp"));
    species_sim_order_fill(tmp, c.nontrace);
    for (int32_t k = 0; k < total; k++)
        if (species_is_h2o(tmp[k])) h2o_index = k;

    bool changed = false;
    if (total != ctm_count || !Ctm) {
        ctm_release();
        Ctm = static_cast<Species**>(mem_alloc(sizeof(Species*) * (size_t)total, "Ctm"));
        ctm_count = total;
        changed = true;
    } else {
        for (int32_t k = 0; k < total; k++)
            if (Ctm[k] != tmp[k]) changed = true;
    }
    if (changed) std::memcpy(Ctm, tmp, sizeof(Species*) * (size_t)total);
    mem_free(tmp, sizeof(Species*) * (size_t)total, "CtmTmp");

    if (changed)
        species_arrays_renew();
    else
        ambient_defaults_fill();
    return 0;
}

Species** species_sim_order_build(int32_t* total, int32_t* nontrace, float* nontrace_sum, int keep) {
    if (!keep) {
        ctm_order_release();
        return nullptr;
    }
    SimCounts c = species_sim_count();
    int32_t n = c.nontrace + c.trace;
    if (total) *total = n;
    if (nontrace) *nontrace = c.nontrace;
    if (nontrace_sum) *nontrace_sum = c.sum;
    if (n == 0) return ctm_order;
    if (!ctm_order || n > ctm_order_capacity) {
        ctm_order_release();
        ctm_order = static_cast<Species**>(mem_alloc(sizeof(Species*) * (size_t)(n + 8), "ctm"));
        ctm_order_capacity = n + 8;
    }
    species_sim_order_fill(ctm_order, c.nontrace);
    return ctm_order;
}

int zone_mass_fraction_check(const Zone* zone, float* sum) {
    float s = 0.0f;
    int32_t count = 0;
    if (zone) {
        for (int32_t k = 0; k < ctm_count; k++) {
            const Species* sp = Ctm[k];
            if (!sp || !sp->sim_use || !sp->nontrace) continue;
            count++;
            if (!species_is_h2o(sp) && zone->CC0) s += zone->CC0[k];
        }
    }
    if (sum) *sum = s;
    return (count > 0 && std::fabs(s - 1.0f) > 0.01f) ? 1 : 0;
}
