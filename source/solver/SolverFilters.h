// The filters of the solver: the pass fraction of every filtered link per species, from each
// filter model, and the loading of gaseous filter stages that grows with what they remove.
#pragma once
#include <cstddef>
#include <cstdio>
#include <vector>

#include "solver/Solver.h"

struct FilterElement;

// Makes the filter state of the network's links when it is missing or the links changed:
// each stage of a filter starts at its initial loadings (the stage's per-species loading from
// the file, else its relative loading).
void solver_filters_ready(Network* net);
// Whether a link of the network's filter state has a filter stage (else every pass is 1).
bool solver_filters_any(const Network& net);
// Fraction of species k that passes the filter of link `link` (1 without a filter): the
// product of 1 - efficiency of its stages in series.
double solver_filter_pass(const Network& net, size_t link, int k);
// After a transient step of dt seconds: every gaseous stage takes in what it removed (flow x
// concentration reaching it x efficiency x dt, per filter of the link's multiplier) over its
// mass. Nothing grows in a steady or cyclic contaminant run.
void solver_filters_advance(Network* net, double dt);
// Relative loading of a stage (0 first) of link `link` for species k; -1 when there is none.
double solver_filter_loading(const Network& net, size_t link, int stage, int k);
// WARNING lines for what of filters and reactions the run holds back: loadings of gaseous
// filters in a cyclic run, reactions of junctions. Returns their number.
int solver_filters_check(FILE* log, const Network& net);
// The loadings of the gaseous stages, link by link, appended to `out` for the restart file.
void solver_filters_save(const Network& net, std::vector<double>* out);
// Takes those loadings back from n values: "" when taken, else what does not fit the network's
// filters or is a loading no run reaches (below 0), named with its link.
std::string solver_filters_load(Network* net, const double* v, size_t n);
// The simple stages of a filter element in order (a super filter's parts expanded).
void solver_filter_stages(const FilterElement* e, std::vector<const FilterElement*>* out);
