// The contaminant input and the settings the solver checks before a run: input it refuses
// (negative decay rates, generation rates and initial concentrations, reactions that drive a
// species negative, filter efficiencies outside 0..1) and what it names in WARNING lines
// (settings it does not follow, sensors of 1-D cells, non-trace species without a molar mass,
// species left out of the simulation that the model still names).
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

struct Network;
struct SimHeader;
struct FileSpan;

// The contaminant input of a run with contaminants: "" when it can be used, else the first
// fault, its record named.
std::string solver_contaminant_input_check(const Network& net);
// WARNING lines for the run control's initialization and WPC/DVF trigger settings, sensors
// set to read a 1-D cell, non-trace species other than water vapour without a molar mass (they
// do not weigh in the air's density), and sensors, occupants and filters that name a species
// the simulation leaves out. Returns their number.
int solver_inputs_warn(FILE* log, const Network& net);

// The first instant of the run (the days and times of h, every `step` seconds within a day)
// that lies outside the span; false when the span covers them all.
bool span_first_uncovered(const FileSpan& span, const SimHeader& h, int32_t step, int32_t* day, int32_t* time);
// The weather, WPC and values files the run reads cover each of its instants: "" when they
// do, else the file and the first instant it does not cover.
std::string solver_inputs_cover(const Network& net, const SimHeader& h, int32_t step);
