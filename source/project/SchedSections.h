// Sections of the species, day schedules, week schedules, wind pressure profiles and
// occupancy schedules in project and library files. The day schedule and wind profile
// writers are in SharedWriters.h.
//
// Each reader reads from the token reader that the caller has opened, takes its records
// from the pool given, links them into the list given in name order and returns the count
// of its section; it reports problems as ERRORs, stops reading records after the first
// record with an error and tests the end line. Its number array (entry i: the record
// numbered i, 1..count) stays for the sections read later, until the caller frees it.
#pragma once
#include <cstdint>
#include <cstdio>

#include "core/Heap.h"

struct Species;
struct DaySchedule;
struct WeekSchedule;
struct WindProfile;
struct OccupancySchedule;

// Number arrays of the last read ("SpcsLst", "DshLst", "WshLst", "WpfLst", "OshLst"), null
// when the section was empty, with their counts.
extern Species** species_numbers;
extern int32_t species_numbers_count;
extern DaySchedule** day_schedule_numbers;
extern int32_t day_schedule_numbers_count;
extern WeekSchedule** week_schedule_numbers;
extern int32_t week_schedule_numbers_count;
extern WindProfile** wind_profile_numbers;
extern int32_t wind_profile_numbers_count;
extern OccupancySchedule** occupancy_schedule_numbers;
extern int32_t occupancy_schedule_numbers_count;

// Frees the five number arrays.
void sched_numbers_free();

// Species with the contaminants line. project 1: the line holds the numbers of Ctm, and a
// ctm_count different from the species marked as simulated is ERROR " nctm mis-match";
// project 0 (a library): every s flag is cleared and the count 0 written.
int32_t write_species(Species* first, FILE* f, int project);
// project 1 replaces the simulation set (Ctm, ctm_count, h2o_index, cblock and the
// outdoor concentrations) by the one the file names; project 0 reads a library's species
// and leaves the simulation set alone.
int32_t read_species(Species** head, PoolBlock** pool, int project);

int32_t read_day_schedules(DaySchedule** head, PoolBlock** pool);

// Day schedule references are the numbers given by the day schedule writer of the same
// save; one outside 1..day_count is ERROR "Bad week-schedule: " + the schedule's name.
int32_t write_week_schedules(WeekSchedule* first, int32_t day_count, FILE* f);
// Day schedules are resolved through day_schedule_numbers.
int32_t read_week_schedules(WeekSchedule** head, int32_t day_count, PoolBlock** pool);

int32_t read_wind_profiles(WindProfile** head, PoolBlock** pool);

// Zones are written by their numbers (-1 the outdoors, 0 none) and read through ZnLst and
// zone_count, which must hold the zones read before.
int32_t write_occupancy_schedules(OccupancySchedule* first, FILE* f);
int32_t read_occupancy_schedules(OccupancySchedule** head, PoolBlock** pool);
