// Working copies of filter model data, their rules and the records made from them.
#include "contaminants/FilterData.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "core/Error.h"
#include "core/Units.h"

namespace {

template <class T>
T* pool_array(PoolBlock** pool, int32_t count, const char* tag) {
    if (count <= 0) return nullptr;
    return static_cast<T*>(pool_alloc(pool, sizeof(T) * (size_t)count, tag));
}

int refuse(const char* message) {
    ERR_REPORT(SEV_ERROR, message);
    return 0;
}

// log10 of a size in m, shown in the unit.
double size_log(float size, int16_t unit) {
    double v = units_convert(size, 1, UNITS_LENGTH, unit);
    return std::log10(v > 0 ? v : 1e-30);
}

// The fitted curve of the dialog's points (4 or more): fitted whatever their order, as
// spline_fit reports points out of order.
std::unique_ptr<SplineCurve> dialog_curve(const std::vector<double>& x, const std::vector<double>& y) {
    return std::make_unique<SplineCurve>(x.data(), y.data(), (int)x.size(), true);
}

// The particle curve as its dialog shows it: log10 of the size in its unit, the efficiency.
std::unique_ptr<SplineCurve> particle_curve(const FilterParticleWork& w) {
    std::vector<double> x((size_t)w.count), y((size_t)w.count);
    for (int i = 0; i < w.count; i++) {
        x[(size_t)i] = size_log(w.size[i], w.size_unit);
        y[(size_t)i] = w.efficiency[i];
    }
    return dialog_curve(x, y);
}

// A gaseous row's curve: the loading, the efficiency.
std::unique_ptr<SplineCurve> gaseous_curve(const GaseousRow& row) {
    return dialog_curve(std::vector<double>(row.loading, row.loading + row.count),
                        std::vector<double>(row.efficiency, row.efficiency + row.count));
}

}  // namespace

FilterEfficiencyWork filter_efficiency_work(const FilterEfficiencyTable* t) {
    FilterEfficiencyWork w;
    for (int32_t i = 0; t && i < t->count; i++) w.entries.push_back({t->species[i], t->efficiency[i]});
    return w;
}

FilterEfficiencyTable* filter_efficiency_store(const FilterEfficiencyWork& w, PoolBlock** pool) {
    auto* t = static_cast<FilterEfficiencyTable*>(pool_alloc(pool, sizeof(FilterEfficiencyTable), "cef"));
    t->count = (int32_t)w.entries.size();
    t->species = pool_array<Species*>(pool, t->count, "spcs");
    t->efficiency = pool_array<float>(pool, t->count, "eff");
    for (int32_t i = 0; i < t->count; i++) {
        t->species[i] = w.entries[i].species;
        t->efficiency[i] = w.entries[i].efficiency;
    }
    return t;
}

int filtered_species_insert(FilterEfficiencyWork* w, Species* species, float efficiency) {
    size_t i = 0;
    while (i < w->entries.size() && std::strcmp(w->entries[i].species->name, species->name) >= 0) i++;
    w->entries.insert(w->entries.begin() + (long)i, FilteredSpecies{species, efficiency});
    return (int)i;
}

void filtered_species_remove(FilterEfficiencyWork* w, int index) {
    if (index >= 0 && index < (int)w->entries.size()) w->entries.erase(w->entries.begin() + index);
}

int filtered_species_find(const FilterEfficiencyWork& w, const Species* species) {
    for (size_t i = 0; i < w.entries.size(); i++)
        if (w.entries[i].species == species) return (int)i;
    return -1;
}

void filter_particle_work(const FilterParticleCurve* c, FilterParticleWork* w) {
    std::memset(w, 0, sizeof *w);
    w->size_unit = FILTER_SIZE_UNIT_DEFAULT;
    if (!c) return;
    w->count = std::max(0, std::min<int32_t>(c->count, FILTER_CURVE_POINTS_MAX));
    for (int i = 0; i < w->count; i++) {
        w->size[i] = c->size[i];
        w->efficiency[i] = c->efficiency[i];
    }
    w->size_unit = c->size_unit;
}

FilterParticleCurve* filter_particle_store(const FilterParticleWork& w, PoolBlock** pool) {
    auto* c = static_cast<FilterParticleCurve*>(pool_alloc(pool, sizeof(FilterParticleCurve), "pf0"));
    c->count = w.count;
    c->size = pool_array<float>(pool, w.count, "size");
    c->efficiency = pool_array<float>(pool, w.count, "eff");
    for (int i = 0; i < w.count; i++) {
        c->size[i] = w.size[i];
        c->efficiency[i] = w.efficiency[i];
    }
    c->size_unit = w.size_unit;
    return c;
}

int filter_particle_accept(const FilterParticleWork& w) {
    // The spline needs four points: fewer would fit no curve at all.
    if (w.count < PARTICLE_POINTS_MIN) return refuse("Particle filter element requires at least 4 data points.");
    const auto curve = particle_curve(w);
    if (!curve->fitted()) return 0;
    return csf_curve_accept("", curve->count(), curve->points(), CSF_FRACTION);
}

int filter_particle_plot(const FilterParticleWork& w, CsfPlot* out) {
    out->count = 0;
    out->series = 2;
    if (w.count < PARTICLE_POINTS_MIN) return 1;
    const auto curve = particle_curve(w);
    if (!curve->fitted()) return 1;
    const int n = curve->count();
    SplinePoint** p = curve->points();
    csf_plot_fill("", n, p, CSF_FRACTION, p[0]->x - 1, p[n - 1]->x + 1, 1, out);
    return 0;
}

void filter_gaseous_work(const FilterGaseousCurves* g, FilterGaseousWork* w) {
    w->rows.clear();
    for (int32_t i = 0; g && i < g->count; i++) {
        GaseousRow row{};
        row.species = g->species[i];
        row.breakthrough = g->breakthrough[i];
        row.count = std::max(0, std::min<int32_t>(g->point_count[i], FILTER_CURVE_POINTS_MAX));
        for (int k = 0; k < row.count; k++) {
            row.loading[k] = g->loading[i][k];
            row.efficiency[k] = g->efficiency[i][k];
        }
        w->rows.push_back(row);
    }
}

FilterGaseousCurves* filter_gaseous_store(const FilterGaseousWork& w, PoolBlock** pool) {
    auto* g = static_cast<FilterGaseousCurves*>(pool_alloc(pool, sizeof(FilterGaseousCurves), "gf0"));
    const int32_t n = (int32_t)w.rows.size();
    g->count = n;
    g->species = pool_array<Species*>(pool, n, "spcs");
    g->breakthrough = pool_array<float>(pool, n, "bthru");
    g->point_count = pool_array<int32_t>(pool, n, "npts");
    g->loading = pool_array<float*>(pool, n, "load");
    g->efficiency = pool_array<float*>(pool, n, "eff");
    for (int32_t i = 0; i < n; i++) {
        const GaseousRow& row = w.rows[(size_t)i];
        g->species[i] = row.species;
        g->breakthrough[i] = row.breakthrough;
        g->point_count[i] = row.count;
        g->loading[i] = pool_array<float>(pool, row.count, "load");
        g->efficiency[i] = pool_array<float>(pool, row.count, "eff");
        for (int k = 0; k < row.count; k++) {
            g->loading[i][k] = row.loading[k];
            g->efficiency[i][k] = row.efficiency[k];
        }
    }
    return g;
}

int gaseous_row_of(const FilterGaseousWork& w, const Species* species) {
    for (size_t i = 0; species && i < w.rows.size(); i++)
        if (w.rows[i].species == species) return (int)i;
    return -1;
}

int gaseous_row_take(FilterGaseousWork* w, Species* species) {
    int row = gaseous_row_of(*w, species);
    if (row >= 0) return row;
    GaseousRow fresh{};
    fresh.species = species;
    w->rows.push_back(fresh);
    return (int)w->rows.size() - 1;
}

int filter_gaseous_accept(const FilterGaseousWork& w) {
    bool enough = !w.rows.empty();
    for (const GaseousRow& row : w.rows)
        if (row.count < GASEOUS_POINTS_MIN) enough = false;
    if (!enough) return refuse("Minimum of 4 data points required.");
    for (const GaseousRow& row : w.rows) {
        const auto curve = gaseous_curve(row);
        if (!curve->fitted()) return 0;
        if (!csf_curve_accept(row.species ? row.species->name : "", curve->count(), curve->points(),
                              CSF_FRACTION_FALLING))
            return 0;
    }
    return 1;
}

int filter_gaseous_plot(const FilterGaseousWork& w, int row, CsfPlot* out) {
    out->count = 0;
    out->series = 2;
    if (row < 0 || row >= (int)w.rows.size() || w.rows[(size_t)row].count < GASEOUS_POINTS_MIN) return 1;
    const GaseousRow& r = w.rows[(size_t)row];
    const auto curve = gaseous_curve(r);
    if (!curve->fitted()) return 1;
    SplinePoint** p = curve->points();
    csf_plot_fill(r.species ? r.species->name : "", curve->count(), p, CSF_FRACTION_FALLING, 0.0,
                  p[curve->count() - 1]->x, 0, out);
    return 0;
}

namespace {

std::vector<double> curve_x(const float* xs, int n, int log_x) {
    std::vector<double> x((size_t)std::max(n, 0));
    for (int i = 0; i < n; i++)
        x[(size_t)i] = log_x ? std::log10(xs[i] > 0 ? (double)xs[i] : 1e-30) : (double)xs[i];
    return x;
}

}  // namespace

FilterCurve::FilterCurve(const float* xs, const float* ys, int count, int log_x)
    : n(count > 0 ? count : 0), x(curve_x(xs, n, log_x)), y(ys, ys + n), curve(x.data(), y.data(), n) {}

FilterCurve::~FilterCurve() = default;

double FilterCurve::value(double at) const {
    if (n <= 0) return 0;
    double v;
    if (at <= x[0])
        v = y[0];
    else if (at >= x[(size_t)n - 1])
        v = y[(size_t)n - 1];
    else
        v = curve.value(at, nullptr);
    return std::min(1.0, std::max(0.0, v));
}

int super_filter_parts_count(const SuperFilterPart* p) {
    int n = 0;
    for (; p; p = p->next) n++;
    return n;
}

namespace {

int reach(const SuperFilterPart* p, const FilterElement* target, int depth) {
    if (depth > 64) return 1;  // deeper than any sound chain: a cycle among the parts
    for (; p; p = p->next) {
        if (!p->element) continue;
        if (p->element == target) return 1;
        if (p->element->model == FILTER_SUPER &&
            reach(static_cast<const SuperFilterPart*>(p->element->data), target, depth + 1))
            return 1;
    }
    return 0;
}

}  // namespace

int super_filter_parts_reach(const SuperFilterPart* first, const FilterElement* target) {
    return target ? reach(first, target, 0) : 0;
}

int super_filter_parts_accept(const SuperFilterPart* first, const FilterElement* self) {
    if (super_filter_parts_count(first) < 2) return refuse("A super filter element requires at least 2 sub elements.");
    if (super_filter_parts_reach(first, self)) {
        ERR_REPORT(SEV_ERROR, "A super filter element cannot contain itself: ", self->name);
        return 0;
    }
    return 1;
}
