// Wind pressures of the envelope's paths and duct terminals for the Wind Pressure view, from the
// user-set display wind (source 0), the project's weather file (source 1) or its WPC file
// (source 2); the loaded weather and WPC records with their current record; the path location
// (PLD) list, the .pld file handed to the WPC converter and the WPC location checks.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "schedules/WeatherFiles.h"

struct FlowPath;
struct Junction;
struct WindProfile;
struct WpcSettings;

enum : int32_t { WIND_SOURCE_USER = 0, WIND_SOURCE_WEATHER = 1, WIND_SOURCE_WPC = 2 };

// Loaded data of the editor.
extern WeatherFileData weather_loaded;  // records of the project's weather file
extern int32_t weather_loaded_ok;       // 1 once read without fault
extern int32_t weather_current;         // index of the current weather record
extern WpcFileData wpc_loaded;          // locations and records of the project's WPC file
extern int32_t wpc_current;             // index of the current WPC record
extern std::string wpc_file_version;
extern float wind_dynamic_pressure;  // Pa
extern float wind_display_scale, weather_display_scale, wpc_display_scale;  // Pa
extern float weather_max_dynamic_pressure;                                  // Pa
// The PLD list: one node per distinct exterior location (paths by number, then terminals).
extern std::vector<WpcLocation> pld_list;

// Empties every loaded list (the project's data are freed).
void wpc_pld_clear();

// Reads the WPC file of the settings (a relative name in the project's folder) to a depth (0
// releases), copying the header's description and dates into the settings and setting
// wpc_use_pressures / wpc_use_contaminants / wpc_in_use. 0 read, 1 mapping errors, -1 a bad
// file (ERROR; nothing stays loaded).
int read_wpc_file(WpcSettings* settings, int depth);
// Reads the records of the project's weather file (a relative name in its folder). 0 read; -1
// after an ERROR, with no records (the user-set wind stays in use).
int weather_file_read_wind();

// Dynamic pressure 0.5 Pb / (287.055 Ta) Ws^2, Pa.
float dynamic_pressure(float Ta, float Pb, float Ws);
// Wind pressure of one surface (flags bit 1 clear: 0; no profile: wPset), Pa. wind_direction
// in degrees.
float wind_pressure_compute(uint16_t flags, const WindProfile* profile, float wPmod, float wPset, float wazm,
                            float Pdyn, float wind_direction);
// Recomputes every path's and terminal's wind pressure for a source; load reads a WPC file
// that is not loaded yet.
void wind_pressures_update(int32_t source, int load);
void path_wind_pressure_update(FlowPath* path, int32_t source);
void terminal_wind_pressure_update(Junction* junction, int32_t source);
float wind_pressure_max_weather();
// Wind pressure and unmapped mark of a terminal (by junction number) after the last update.
float terminal_wind_pressure(int32_t number);
int path_wind_unmapped(int32_t number);
int terminal_wind_unmapped(int32_t number);
// Time navigation of the weather or WPC records of the source: step records forward (negative
// backward), clamped; "first"/"last" by a large step. Returns the current index.
int32_t wind_record_step(int32_t source, int32_t step);
// Day and time of the source's current record; false without records.
bool wind_record_time(int32_t source, int32_t* day, int32_t* time);

// Orientation pointing from the ambient side into the building (zone layer of the current level).
int ambient_side_orientation(int32_t row, int32_t col, int t);

// One line of the Wind Pressure view, or a ring around an unmapped item's cell.
struct WindLine {
    int32_t row, col;
    int ring;            // 1: unmapped, a ring around the cell and no line
    int vertical;        // 1 vertical at x = fixed from a to b, else horizontal at y = fixed
    int fixed, from, to;
};
// Lines of the current level for a cell size, source and the visible window (whole grid, or
// the first visible row and column with the visible counts).
std::vector<WindLine> wind_pressure_lines(int32_t cell_size, int32_t source, int whole_grid, int32_t first_row,
                                          int32_t first_col, int32_t rows, int32_t cols);
// Pen width of the lines for a cell size.
int wind_pen_width(int32_t cell_size);

// Location of an exterior path: 0 with *out filled, 1 not exterior (or kept out).
int PLDpath(WpcLocation* out, const FlowPath* path);
// Location of a terminal with WPC flags: 0 with *out filled, 1 none.
int PLDterm(WpcLocation* out, const Junction* junction);
// Builds the PLD list (build 0 only empties it); returns how many locations lie at X = Y = 0.
// `items` receives every located path and terminal in list order, those sharing a location too.
int pld_list_build(int build, std::vector<WpcLocation>* items = nullptr);
// Writes the .pld file for the converter. 0 written; 1 no list (ERROR); 2 the file cannot be
// written (ERROR naming it).
int write_pld_file(const char* pld_path, const WpcSettings* settings, int pressures, int species);
// Flags PLD nodes missing from the loaded WPC locations (or flagged there); returns their number.
int check_wpc_locations();

// The building check's WPC step (only with a WPC file in use): problems are handed to
// `problem` with the item's kind (1 path, 3 terminal), number and text. Returns the number of
// problems.
using WpcProblemFn = void (*)(int kind, int32_t number, const char* text);
int wpc_building_check(const char* pld_path, WpcProblemFn problem);
// A problem for every item of `items` at X = Y = 0 (each path and terminal its own); their number.
int wpc_zero_xy_report(const std::vector<WpcLocation>& items, WpcProblemFn problem);

// Weather and wind formulas of the Weather and Wind Parameters sheet.
// Wind speed modifier (Ao (wH / 10)^a)^2.
float wind_speed_modifier(float Ao, float wH, float a);
// Barometric pressure at an altitude, 101325 (1 - 0.0000225569 altd)^5.256 Pa.
float altitude_pressure(float altd);
// An azimuth turned by the change of relative north, brought into [0, 360).
float azimuth_rotate(float wazm, float old_north, float new_north);
// 1 when the time zone does not fit the longitude (|15 tz - longitude| above 7.5).
int time_zone_suspect(float tznr, float longtd);
// Every path (number above 0) and every duct terminal takes azimuth_rotate.
void azimuths_rotate(float old_north, float new_north);
// Every wind-exposed path with a wind profile and every ambient terminal takes the modifier.
void wind_modifiers_revise(float modifier);
