// The contaminant input and the settings the solver checks before a run: input it refuses
// (negative generation rates and initial concentrations, reactions that drive a species
// negative, filter efficiencies outside 0..1) and what it names in WARNING lines (settings it
// does not follow, sensors of 1-D cells, species left out of the simulation that the model
// still names).
#pragma once
#include <cstdio>
#include <string>

struct Network;

// The contaminant input of a run with contaminants: "" when it can be used, else the first
// fault, its record named.
std::string solver_contaminant_input_check(const Network& net);
// WARNING lines for the run control's initialization and WPC/DVF trigger settings, sensors
// set to read a 1-D cell, and sensors, occupants and filters that name a species the
// simulation leaves out. Returns their number.
int solver_inputs_warn(FILE* log, const Network& net);
