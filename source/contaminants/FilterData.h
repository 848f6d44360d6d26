// Working copies of the filter elements' model data, as the data dialogs edit them, their
// rules (order, limits, curve checks, chart samples) and the records made from them; the
// checks of a super filter's parts.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "contaminants/Filter.h"
#include "core/Csf.h"
#include "core/Heap.h"

// Constant efficiency: the filtered species in descending name order.
struct FilteredSpecies {
    Species* species;
    float efficiency;  // 0..1
};
struct FilterEfficiencyWork {
    std::vector<FilteredSpecies> entries;
};
FilterEfficiencyWork filter_efficiency_work(const FilterEfficiencyTable* table);
// A new table of exactly the entries, from the pool.
FilterEfficiencyTable* filter_efficiency_store(const FilterEfficiencyWork& work, PoolBlock** pool);
// Inserts in front of the first entry whose name sorts lower. Returns its index.
int filtered_species_insert(FilterEfficiencyWork* work, Species* species, float efficiency);
void filtered_species_remove(FilterEfficiencyWork* work, int index);
// Index of the species' entry, -1 none.
int filtered_species_find(const FilterEfficiencyWork& work, const Species* species);

enum { FILTER_SIZE_UNIT_DEFAULT = 6 };  // um
// Particle filter: points by ascending size (m).
struct FilterParticleWork {
    int32_t count;
    float size[FILTER_CURVE_POINTS_MAX];
    float efficiency[FILTER_CURVE_POINTS_MAX];
    int16_t size_unit;  // Length
};
// The curve's points and unit, or none and um.
void filter_particle_work(const FilterParticleCurve* curve, FilterParticleWork* work);
FilterParticleCurve* filter_particle_store(const FilterParticleWork& work, PoolBlock** pool);
// Fewest points of a particle curve: what the cubic spline needs.
enum { PARTICLE_POINTS_MIN = 4, GASEOUS_POINTS_MIN = 4 };
// OK of the particle data: at least 4 points, a fit of (log10 size, efficiency), a fraction
// curve with flat ends. 1 accepted; 0 with an ERROR.
int filter_particle_accept(const FilterParticleWork& work);
// Chart samples: a decade beyond the first and last sizes, x in the shown size unit. 0 drawn;
// 1 when there are fewer than 4 points or the fit fails (an empty chart).
int filter_particle_plot(const FilterParticleWork& work, CsfPlot* out);

// Gaseous filter: one row per species that has a curve, in the order rows were added.
struct GaseousRow {
    Species* species;
    float breakthrough;  // 0..1
    int32_t count;
    float loading[FILTER_CURVE_POINTS_MAX];  // ascending
    float efficiency[FILTER_CURVE_POINTS_MAX];
};
struct FilterGaseousWork {
    std::vector<GaseousRow> rows;
};
void filter_gaseous_work(const FilterGaseousCurves* curves, FilterGaseousWork* work);
// A new record with the rows; each curve's arrays sized to its points (none for no points).
FilterGaseousCurves* filter_gaseous_store(const FilterGaseousWork& work, PoolBlock** pool);
// Row of the species, -1 none.
int gaseous_row_of(const FilterGaseousWork& work, const Species* species);
// The species' row, appended (breakthrough 0, no points) when it has none.
int gaseous_row_take(FilterGaseousWork* work, Species* species);
// OK of the gaseous data: at least one row, every row with at least 4 points, then each
// curve fitted and checked (fraction, not rising) in row order. 1 accepted; 0 with an ERROR.
int filter_gaseous_accept(const FilterGaseousWork& work);
// Chart samples of a row from loading 0 to its last loading. 0 drawn; 1 with fewer than 4
// points or a failed fit.
int filter_gaseous_plot(const FilterGaseousWork& work, int row, CsfPlot* out);
// A filter curve for evaluation: the cubic spline through 4 points or more (x in log10 for
// a particle curve), else straight lines; held at the end values beyond the ends; values
// within 0..1.
struct FilterCurve {
    FilterCurve(const float* x, const float* y, int n, int log_x);
    ~FilterCurve();
    FilterCurve(const FilterCurve&) = delete;
    FilterCurve& operator=(const FilterCurve&) = delete;
    // x in the curve's own terms (log10 of the size in m for a particle curve).
    double value(double at) const;

  private:
    int n;
    std::vector<double> x, y;
    SplineCurve curve;
};

// Super filter parts.
int super_filter_parts_count(const SuperFilterPart* first);
// 1 when `target` is reached from the parts, directly or through super filters among them.
int super_filter_parts_reach(const SuperFilterPart* first, const FilterElement* target);
// OK of the Super Filter Element dialog: at least 2 parts ("A super filter element requires
// at least 2 sub elements.", the same element may stand in several) and no part that leads
// back to `self` (the element being edited; none for a new one). 1 accepted; 0 with an ERROR.
int super_filter_parts_accept(const SuperFilterPart* first, const FilterElement* self);
