// The run-control block of the project file: the solver settings of `run_control` and the
// project settings that travel with it (grid size, wind, weather, file names, WPC settings,
// site location) and their defaults. The block's reader and writer are in project/RunControlFile.h.
//
// Settings of the block that live with their own units: default_units, default_flow_units,
// default_temperature, temperature_unit (model/ModelList.h), wind_north (model/Azimuth.h),
// grid_rows and grid_cols, the grid in use (zaroredaz/Layers.h), log_echo (core/Reader.h).
#pragma once
#include <cstdint>
#include <cstdio>

// Versions of the project file; entry prj_version_index ("2.4") is read and written directly.
extern const char* const prj_versions[7];
constexpr int prj_version_index = 5;
// Revision letter written after the version.
constexpr char program_revision = 'c';
// Revision letter of the file being read; '\0' when its version carries none.
extern char file_revision;

enum {
    PROJECT_DESCRIPTION_SIZE = 72,
    PROJECT_PATH_SIZE = 260,
    WPC_PATH_SIZE = 256,
    WPC_DESCRIPTION_SIZE = 72
};
// Line 2 of the project file, at most 70 characters.
extern char project_description[PROJECT_DESCRIPTION_SIZE];

// Settings of one contaminant solver (non-trace or trace).
struct ContaminantSolver {
    int32_t slae;  // 0 skyline, 1 BCG, 2 SOR, 3 LU
    int32_t rs;    // resequence the equations
    int32_t maxi;
    float relcnvg;
    float abscnvg;
    float relax;
    float gamma;  // trapezoidal integration factor
};

// Output flags of run_control.flags.
enum : int {
    RC_FLAG_PFSAVE = 0,
    RC_FLAG_ZFSAVE = 1,
    RC_FLAG_ZCSAVE = 2,
    RC_FLAG_STEADY_INIT = 21,
    RC_FLAG_VARY_DENSITY = 22,
    RC_FLAG_HYDROSTATIC = 23,
    RC_FLAG_DMDT = 24,
    RC_FLAG_WIND_PAGES = 30,
    RC_FLAG_WPC_DVF_ONLY = 31,
    RC_FLAG_COUNT = 32,
};

// Run-control parameters, in record order. Dates are days of the year 1..365, times seconds
// of the day 0..86400, every value SI.
struct RunControl {
    // airflow
    int32_t sim_af;  // 0 steady, 1 transient, 2 duct balance, 3 airflow test, 4 pressurization test
    int32_t afcalc;  // 0 SUR, 1 simple trust region
    int32_t afmaxi;
    float afrcnvg;
    float afacnvg;
    float afrelax;
    int32_t afslae;  // 0 skyline, 1 PCG
    int32_t aflmaxi;
    float aflcnvg;
    int32_t afrseq;
    int32_t aflinit;
    int32_t Tadj;
    // contaminants
    int32_t sim_mf;  // 0 none, 1 steady, 2 transient, 3 cyclic
    int32_t cyclic_maxi;
    float cyclic_relcnvg;
    float cyclic_abscnvg;
    float cyclic_relax;
    ContaminantSolver nontrace;
    ContaminantSolver trace;
    // short time step and 1-D models
    int32_t sim_sts;
    int32_t sim_1dz;
    int32_t sim_1dd;
    float celldx;  // m
    int32_t sim_vjt;
    // density
    int32_t tsdens;
    float tsrelax;
    int32_t tsmaxi;  // at least 2
    // dates and steps
    int32_t date_st, time_st;
    int32_t date_0, time_0;
    int32_t date_1, time_1;
    int32_t t_step, t_list, t_scrn;
    // restart
    int32_t restart, rstdate, rsttime;
    // output
    int32_t list;
    int32_t flags[RC_FLAG_COUNT];
    // reference values: vector 0..rvals_count-1, tag "rvals"
    int32_t rvals_count;
    float* rvals;
    // building pressurization and airflow tests
    float Pbldg;  // Pa
    int32_t valZ, valD, valC;
    // display units
    int16_t uPb;
    int16_t uac;
    int16_t cyclic_ucc;
    int16_t nontrace_ucc;
    int16_t trace_ucc;
    int16_t udx;
};
extern RunControl run_control;

// Outdoor conditions: those of steady simulations and those used to show wind pressures.
struct AmbientWeather {
    float Ta;              // K
    float Pb;              // Pa
    float Ws;              // m/s
    float Wd;              // degrees
    float rh;              // 0..1
    float humidity_ratio;  // kg/kg, computed by the weather dialog, not in the file
    int32_t h2o_index;     // position of "H2O" among the simulated species, -1 none; not in the file
    int16_t unit_Ta;       // Temperature
    int16_t unit_Pb;       // Pressure
    int16_t unit_Ws;       // Speed
    int16_t unit_Wd;       // Angle
    int16_t day_type;      // 1..12
};
extern AmbientWeather steady_weather;
extern AmbientWeather wind_display_weather;

struct SiteLocation {
    float sin_lat;  // derived from latd, not in the file
    float cos_lat;
    float latd;    // degrees, north positive
    float longtd;  // degrees, east positive
    float tznr;    // time zone, hours
    float altd;    // m above sea level
    float Tgrnd;   // K, ground temperature
    int16_t unit_Tgrnd;
    int16_t unit_altd;
};
extern SiteLocation site_location;

// The project's wind pressure and contaminant (WPC) file settings.
struct WpcSettings {
    char ewc_path[WPC_PATH_SIZE];
    char wpc_path[WPC_PATH_SIZE];  // "null": no WPC file
    char description[WPC_DESCRIPTION_SIZE];
    float Xref, Yref, Zref;  // m
    float angle;             // degrees
    float epsP, epsS;        // mapping tolerances
    int32_t time_shift;      // s
    int32_t day_start, day_end;
    int16_t unit;  // length unit of the reference point
};
extern WpcSettings wpc_settings;
extern int32_t wpc_use_pressures;     // the WPC file supplies wind pressures
extern int32_t wpc_use_contaminants;  // the WPC file supplies contaminant concentrations
extern int32_t wpc_in_use;            // either of the two

// Grid size read from the file; project_open applies it.
extern int32_t prj_grid_rows;
extern int32_t prj_grid_cols;

// Wind speed modifier settings.
extern float wind_ref_height;  // m, roof or wall height
extern int16_t wind_ref_height_unit;
extern float wind_terrain_constant;        // Ao
extern float wind_profile_exponent;        // a
extern float wind_speed_modifier_default;  // (Ao (wH / 10 m)^a)^2

// Files named by the project, "null" when none.
extern char weather_file[PROJECT_PATH_SIZE];
extern char contaminant_file[PROJECT_PATH_SIZE];
extern char cvf_file[PROJECT_PATH_SIZE];
extern char dvf_file[PROJECT_PATH_SIZE];

// 1: the solver runs with its dialog box, 0: in a console window.
extern int32_t solver_display_mode;

// Every setting of the block to its new-project default (the four unit and temperature
// settings of the configuration excepted), the grid read set to the grid in use, the
// description emptied and a fresh reference-value array of 1.2041 and 9.8055. An array left
// from before is freed first.
void run_control_reset();
// Frees the reference-value array (nothing when there is none).
void run_control_free();

// The grid sizes a project may have: rows and columns 3..32767 whose integer layer still
// counts its bytes in 32 bits.
bool run_control_grid_valid(int32_t rows, int32_t cols);

// Helpers of the block's reader: the site's latitude with its sine and cosine, the default wind
// speed modifier from the wind profile, and a fresh reference-value array (zeroed, or the two
// defaults).
void site_latitude_set(float latd);
void wind_modifier_update();
void rvals_new(int32_t count);
void rvals_defaults();
