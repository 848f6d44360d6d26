// Occupant exposures: persons whose exposure to contaminants is tracked, placed with the
// occupant icon (code 131). Where a person is comes from the twelve occupancy schedules,
// one per day type. The records form the numbered list PxLst (no get or put).
#pragma once
#include <cstdint>

#include "model/ModelList.h"

struct OccupancySchedule;
struct Species;
struct WeekSchedule;

// One contaminant the occupant emits (tag "ocg_dat" from the sheet, "ocg" from a file).
struct OccupantGeneration {
    OccupantGeneration* next;
    Species* species;        // any species of the project
    WeekSchedule* schedule;  // or none
    float rate;              // kg/s
    int16_t unit;            // Source Strength
};

enum : int { EXPOSURE_DESC_SIZE = 68 };  // at most 66 characters

struct OccupantExposure {
    OccupantExposure* link;  // free chain
    int32_t number;          // slot in PxLst
    int16_t generate;        // "Generate Contaminants"
    char description[EXPOSURE_DESC_SIZE];
    OccupancySchedule* occupancy[12];  // day types 1 to 12
    OccupantGeneration* generation;    // first entry, or none
    float mult;                        // applied to the generation
    WeekSchedule* inhalation_schedule;
    float peak_inhalation;     // kg/s
    float body_weight;         // kg
    float* expos;              // ctm_count entries from cblock
    float* pdose;              // ctm_count entries from cblock
    int16_t unit_inhalation;   // Mass Flow Rate, 4 by default
    int16_t unit_body_weight;  // Mass, 0 (kg) by default
};

extern OccupantExposure** PxLst;
extern int32_t exposure_count;
extern int32_t exposure_capacity;
extern OccupantExposure* exposure_free_list;
extern const ModelListKind exposure_list_kind;
extern const ModelList<OccupantExposure> exposure_list;

// "Occupant Exposure Properties" on the record: true for OK. The default answers
// Cancel.
extern bool (*exposure_sheet_hook)(void* parent, OccupantExposure* occupant);

// Releases the array, empties the list and puts the sheet hook back.
void exposures_reset();
void exposure_free_list_reset();
// Numbers a copy of the record count + 1 and stores it. Returns the number.
int32_t exposure_add(OccupantExposure* occupant);
// Releases occupant n; empties the icon clipboard when it holds this occupant.
void exposure_free(int32_t number);

// Fills a new record: multiplier 1, body weight 70 kg, inhalation rate unit 4, zero
// exposure and dose arrays when species are simulated, everything else zero.
void exposure_init(OccupantExposure* occupant);
// Runs the sheet on the record; OK marks the project modified. True for OK.
bool exposure_sheet_run(void* parent, OccupantExposure* occupant);
// Use count of every occupancy schedule := the day-type references of the stored occupants.
void exposure_occupancy_recount();

// New occupant of the icon at the cursor: the number, 0 when cancelled.
int32_t exposure_new_at_cursor(void* parent);
// Edits occupant n on a copy (sharing its generation entries); 1 stored on OK, 0 cancelled
// or missing.
int exposure_edit(void* parent, int32_t number);
// Deletes the occupant at the cursor, asking first when ask is set. 1 when the cell was
// cleared, 0 when declined.
int exposure_delete_at_cursor(int ask);
