// Zones: well-mixed volumes of air drawn as areas enclosed by walls, each marked by one zone
// icon (code 5) whose number the zone layer carries in every cell of the area. The records
// form the numbered list ZnLst; ambient_zone stands for the outdoors.
#pragma once
#include <cstdint>

#include "core/Heap.h"
#include "model/ModelList.h"

struct WeekSchedule;
struct ControlNode;
struct KineticReaction;
struct Level;
struct Species;

// Zone flags.
enum : uint16_t {
    ZONE_VARIABLE_PRESSURE = 0x01,  // clear: the pressure is held at P0
    ZONE_VARIABLE_CONC = 0x02,      // clear: the concentrations stay at their initial values
    ZONE_AHS = 0x08,                // implicit zone of a simple air-handling system
    ZONE_NOT_IN_VOLUME = 0x10,      // not included in the building volume
};

struct Zone {
    Zone* link;      // free chain
    int32_t number;  // slot in ZnLst
    uint16_t flags;
    float relHt;                // m, relative elevation
    float Vol;                  // m3
    float T0;                   // K, constant or initial temperature
    float P0;                   // Pa, used while the pressure is constant
    WeekSchedule* schedule;     // temperature schedule; null: constant temperature
    ControlNode* control;       // control node acting on the zone
    KineticReaction* reaction;  // kinetic reaction of the zone
    Level* level;               // level of the zone icon
    float X1, Y1, Z1;           // m, first end of a 1-D zone's axis (Z relative to the level)
    float X2, Y2, Z2;           // m, second end
    float cell_size;            // m, cell length of a 1-D zone
    float disp_coef;            // m2/s, axial dispersion coefficient of a 1-D zone
    int16_t axis;               // 0 not 1-D; 1..4 right, down, left, up; negative: switched off
    int16_t color;              // palette index of the area; -1 none
    int16_t unit_extra;         // kept in the project file, not used by the sheet
    int16_t unit_volume;        // Volume; the floor area is shown in the same index
    int16_t unit_temperature;   // Temperature
    int16_t unit_pressure;      // Pressure
    int16_t unit_dispersion;    // Molecular Diffusivity
    int16_t unit_length;        // Length, the 1-D lengths
    float* CC0;     // ctm_count initial mass fractions (kg/kg) from cblock; null without contaminants
    char name[32];  // the sheet accepts at most 15 characters
    int32_t sim_node;  // node index in the results file, set by its summary
};

extern Zone** ZnLst;
extern int32_t zone_count;
extern int32_t zone_capacity;
extern Zone* zone_free_list;
extern const ModelListKind zone_list_kind;
extern const ModelList<Zone> zone_list;

// The outdoors: number -1, name "ambt"; its CC0 holds the species defaults.
extern Zone ambient_zone;

// Species carried by the simulation: Ctm[0 .. ctm_count - 1] in simulation order, the
// position of "H2O" (-1 none), and the pool "cblock" (2000-byte blocks) of every
// per-species array of the model.
extern Species** Ctm;
extern int32_t ctm_count;
extern int32_t h2o_index;
extern PoolBlock* cblock;
enum { CBLOCK_BLOCK = 2000 };
// ctm_count floats from cblock (created when there is none).
float* cblock_floats(const char* tag);

// The "Zone Properties" sheet on a copy of the zone: true for OK. The program installs the
// real sheet at start-up; until then it answers Cancel: nothing is stored and the zone stays
// undefined.
extern bool (*zone_sheet_hook)(void* parent, Zone* zone);

// Releases the zone array, empties the list and resets ambient_zone, the sheet hook and the species arrays'
// globals.
void zones_reset();

// Fills a new record with the defaults; with contaminants a CC0 array of the species' default
// concentrations (tag "CC0").
void zone_init(Zone* zone);
// As a zone's 1-D option is switched on: a zone with an axis and no 1-D data yet takes cells and
// a dispersion of 0.1. Whether it took them.
bool zone_one_d_defaults(Zone* zone);
// Copies zone n into out with a CC0 array of its own (tag "zone_get_CC0"). 0 with ERROR
// "Could not get zone " n for an empty slot, out unchanged.
int zone_get(Zone* out, int32_t number);
// Stores the record at n whole, CC0 pointer included.
Zone* zone_put(const Zone* zone, int32_t number);
// Numbers the zone count + 1, sets its level to level_current and stores it.
int32_t zone_add(Zone* zone);
void zone_free(int32_t number);
void zone_free_list_reset();

// Creates the zone of the zone icon at the cursor: sheet, number into the object layer,
// flood of the area. Returns the new number, 0 when cancelled.
int32_t zone_new_at_cursor(void* parent);
// Edits zone n through the sheet; 1 stored on OK, 0 cancelled or missing.
int zone_edit(void* parent, int32_t number);
// Deletes the zone (or phantom) icon at the cursor, asking first when ask is set. 1 when
// the cell was cleared, 0 when refused or declined.
int zone_delete_at_cursor(int ask);
// Number of occupancy schedules that refer to zone n.
int32_t zone_occupancy_refs(int32_t number);
// Gives every cell of the cursor's zone the background colour again.
void zone_area_refresh();
// The zone a zone-layer number stands for: -1 ambient_zone, 1.. the zone of ZnLst, else null.
Zone* zone_from_number(int32_t number);
