// Run-control settings of the project and their defaults.
#include "model/RunControl.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "core/Heap.h"
#include "core/Units.h"
#include "model/Azimuth.h"
#include "model/ModelList.h"
#include "schedules/Schedules.h"
#include "zaroredaz/Layers.h"

const char* const prj_versions[7] = {"1.0", "2.0", "2.1", "2.2", "2.3", "2.4", "3.0"};
char file_revision = program_revision;
char project_description[PROJECT_DESCRIPTION_SIZE] = "";

RunControl run_control = {};
AmbientWeather steady_weather = {};
AmbientWeather wind_display_weather = {};
SiteLocation site_location = {};
WpcSettings wpc_settings = {};
int32_t wpc_use_pressures = 0;
int32_t wpc_use_contaminants = 0;
int32_t wpc_in_use = 0;
int32_t prj_grid_rows = 58;
int32_t prj_grid_cols = 66;
float wind_ref_height = 10.0f;
int16_t wind_ref_height_unit = 0;
float wind_terrain_constant = 0.6f;
float wind_profile_exponent = 0.28f;
float wind_speed_modifier_default = 0.36f;
char weather_file[PROJECT_PATH_SIZE] = "null";
char contaminant_file[PROJECT_PATH_SIZE] = "null";
char cvf_file[PROJECT_PATH_SIZE] = "null";
char dvf_file[PROJECT_PATH_SIZE] = "null";
int32_t solver_display_mode = 1;

static const double DEGREES_TO_RADIANS = 0.0174532925;
static const float RVALS_DEFAULT[2] = {1.2041f, 9.8055f};  // air density kg/m3, gravity m/s2

static void text_set(char* to, size_t size, const char* from) { std::snprintf(to, size, "%s", from); }

static void weather_defaults(AmbientWeather* w, float wind_speed, float wind_direction) {
    std::memset(w, 0, sizeof *w);
    w->Ta = 293.15f;
    w->Pb = 101325.0f;
    w->Ws = wind_speed;
    w->Wd = wind_direction;
    w->h2o_index = -1;
    w->unit_Ta = 2;
    w->unit_Wd = 1;
    w->day_type = 1;
}

void site_latitude_set(float latd) {
    site_location.latd = latd;
    site_location.sin_lat = (float)std::sin(latd * DEGREES_TO_RADIANS);
    site_location.cos_lat = (float)std::cos(latd * DEGREES_TO_RADIANS);
}

void wind_modifier_update() {
    double m = wind_terrain_constant * std::pow(wind_ref_height * 0.1, (double)wind_profile_exponent);
    wind_speed_modifier_default = (float)(m * m);
}

// A fresh reference-value array of `count` zeroed values.
void rvals_new(int32_t count) {
    run_control_free();
    run_control.rvals = vector_new<float>(0, count - 1, "rvals");
    run_control.rvals_count = count;
}

void rvals_defaults() {
    rvals_new(2);
    run_control.rvals[0] = RVALS_DEFAULT[0];
    run_control.rvals[1] = RVALS_DEFAULT[1];
}

void run_control_free() {
    if (run_control.rvals)
        vector_free(run_control.rvals, 0, run_control.rvals_count - 1, sizeof(float), "rvals");
    run_control.rvals = nullptr;
    run_control.rvals_count = 0;
}

void run_control_reset() {
    run_control_free();
    RunControl& rc = run_control;
    std::memset(&rc, 0, sizeof rc);
    rc.afcalc = 1;
    rc.afmaxi = 30;
    rc.afrcnvg = 1e-5f;
    rc.afacnvg = 1e-6f;
    rc.afrelax = 0.75f;
    rc.Pbldg = 50.0f;
    rc.afrseq = 1;
    rc.aflmaxi = 100;
    rc.aflcnvg = 1e-6f;
    rc.aflinit = 1;
    rc.cyclic_maxi = 30;
    rc.cyclic_relcnvg = 1e-4f;
    rc.cyclic_abscnvg = 1e-15f;
    rc.cyclic_relax = 1.25f;
    for (ContaminantSolver* s : {&rc.nontrace, &rc.trace}) {
        s->slae = 0;
        s->rs = 1;
        s->maxi = 100;
        s->relcnvg = 1e-6f;
        s->abscnvg = 1e-15f;
        s->relax = 1.1f;
        s->gamma = 1.0f;
    }
    rc.sim_1dz = 1;
    rc.celldx = 0.1f;
    rc.tsrelax = 0.75f;
    rc.tsmaxi = 20;
    rc.date_st = 1;
    rc.date_0 = 1;
    rc.date_1 = 1;
    rc.time_1 = 86400;
    rc.t_step = 300;
    rc.t_list = 3600;
    rc.t_scrn = 3600;
    rc.rstdate = 1;
    rc.list = 1;
    rc.flags[RC_FLAG_PFSAVE] = 1;
    rc.flags[RC_FLAG_ZFSAVE] = 1;
    rc.flags[RC_FLAG_ZCSAVE] = 1;
    rc.flags[RC_FLAG_STEADY_INIT] = 1;
    rvals_defaults();

    prj_grid_rows = grid_rows;
    prj_grid_cols = grid_cols;
    wind_north = 0.0f;
    wind_ref_height = 10.0f;
    wind_ref_height_unit = 0;
    wind_terrain_constant = 0.6f;
    wind_profile_exponent = 0.28f;
    wind_modifier_update();
    weather_defaults(&steady_weather, 0.0f, 0.0f);
    weather_defaults(&wind_display_weather, 1.0f, 270.0f);
    for (char* path : {weather_file, contaminant_file, cvf_file, dvf_file})
        text_set(path, PROJECT_PATH_SIZE, "null");

    std::memset(&wpc_settings, 0, sizeof wpc_settings);
    text_set(wpc_settings.wpc_path, sizeof wpc_settings.wpc_path, "null");
    text_set(wpc_settings.ewc_path, sizeof wpc_settings.ewc_path, "null");
    text_set(wpc_settings.description, sizeof wpc_settings.description, "WPC description");
    wpc_settings.epsP = 0.01f;
    wpc_settings.epsS = 0.01f;
    wpc_settings.day_start = 1;
    wpc_settings.day_end = 1;
    wpc_use_pressures = 0;
    wpc_use_contaminants = 0;
    wpc_in_use = 0;

    std::memset(&site_location, 0, sizeof site_location);
    site_latitude_set(40.0f);
    site_location.longtd = -90.0f;
    site_location.tznr = -6.0f;
    site_location.altd = 0.0f;
    site_location.Tgrnd = 283.15f;
    site_location.unit_Tgrnd = 2;
    site_location.unit_altd = 0;

    solver_display_mode = 1;
    project_description[0] = '\0';
    file_revision = program_revision;
}

bool run_control_grid_valid(int32_t rows, int32_t cols) {
    if (rows < 3 || rows > 32767 || cols < 3 || cols > 32767) return false;
    return 4 * (int64_t)rows * cols <= INT32_MAX;  // layer_int_bytes
}
