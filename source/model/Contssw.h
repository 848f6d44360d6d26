// Species carried by the simulation: the ordered array Ctm of the species marked for use,
// the non-committing builder of the same order, the mass-fraction checks, and the
// re-creation of every per-species array of the model in the pool cblock when the set or
// its order changes. Ctm, ctm_count, h2o_index, cblock and cblock_floats are declared in
// Zones.h.
#pragma once
#include <cstdint>

#include "model/Zones.h"

struct Species;

// The project's species, sorted by name, with the chain of released records.
extern Species* species_list;
extern Species* species_free_list;
// Species in species_list, simulated or not; recounted by every rebuild that passes.
extern int32_t species_count;

// What species_sim_order_build fills: tag "ctm", capacity = the count it was sized for + 8.
extern Species** ctm_order;
extern int32_t ctm_order_capacity;

// Installed by the junction list: gives every junction and terminal a new "CC0" array of
// ctm_count default concentrations from cblock, or none when ctm_count is 0. Null: no
// junctions to renew.
extern void (*junction_species_arrays_hook)();

// Releases Ctm, ctm_order and cblock, empties the species list and puts every value of this
// unit back to its start value (ctm_count 0, h2o_index -1, no hook).
void species_sim_reset();

// Rebuilds Ctm from the used flags of species_list. 0: the set is valid and Ctm is current
// (arrays re-created when the set or its order changed); 1: a mass-fraction rule failed
// (ERROR reported), nothing changed.
// Sets the run-control flag tsdens when non-trace species are simulated (never clears it).
int species_sim_set_build();

// keep 0: releases ctm_order and returns null. Otherwise the order species_sim_set_build
// would make now, in ctm_order, with the number of simulated species, of simulated
// non-trace species, and the sum of the non-trace defaults without "H2O". Ctm and every
// array are untouched. With no simulated species ctm_order is returned unfilled.
Species** species_sim_order_build(int32_t* total, int32_t* nontrace, float* nontrace_sum, int keep);

// 1 when the zone's initial concentrations of the simulated non-trace species (without
// "H2O") miss 1 by more than 0.01, else 0; sum receives their sum (0 for no zone).
int zone_mass_fraction_check(const Zone* zone, float* sum);
