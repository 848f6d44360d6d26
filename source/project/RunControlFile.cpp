// Run-control block of the project file: writer and reader.
#include "project/RunControlFile.h"
#include "core/Printf.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "core/Error.h"
#include "core/Heap.h"
#include "core/Parse.h"
#include "core/Reader.h"
#include "core/Units.h"
#include "model/Azimuth.h"
#include "model/ModelList.h"
#include "project/Sections.h"
#include "project/SharedWriters.h"
#include "schedules/Schedules.h"
#include "zaroredaz/Layers.h"

static void text_set(char* to, size_t size, const char* from) { std::snprintf(to, size, "%s", from); }

// ---------------------------------------------------------------------------------------------
// Writing

// A path line: "<path> ! <what>", or "null ! no <what>" for the path "null" (and for an empty
// path when empty_is_null).
static void path_line_write(FILE* f, const char* path, const char* what, bool empty_is_null) {
    if (std::strcmp(path, "null") == 0 || (empty_is_null && !path[0]))
        file_printf(f, "null ! no %s\n", what);
    else
        file_printf(f, "%s ! %s\n", path, what);
}

static void weather_line_write(FILE* f, const AmbientWeather& w, const char* comment) {
    file_printf(f, "%7.3f %8.1f %6.3f %5.1f %5.3f %d %d %d %d %d ! %s\n", (double)w.Ta, (double)w.Pb,
                 (double)w.Ws, (double)w.Wd, (double)w.rh, (int)w.day_type, (int)w.unit_Ta, (int)w.unit_Pb,
                 (int)w.unit_Ws, (int)w.unit_Wd, comment);
}

static void solver_line_write(FILE* f, const ContaminantSolver& s, int16_t ucc, const char* comment) {
    file_printf(f, "      %5d %3d %4d %9.2e %9.2e %5.3f %5.3f %3d ! %s\n", (int)s.slae, (int)s.rs,
                 (int)s.maxi, (double)s.relcnvg, (double)s.abscnvg, (double)s.relax, (double)s.gamma,
                 (int)ucc, comment);
}

struct DateTimeText {
    char date[16];
    char time[16];
};

static DateTimeText date_time_text(int32_t day, int32_t time) {
    DateTimeText t;
    text_set(t.date, sizeof t.date, fmt_date_mmmdd(day));
    text_set(t.time, sizeof t.time, fmt_time_hms(time));
    return t;
}

void write_run_control(FILE* f) {
    RunControl& rc = run_control;
    file_printf(f, "VorodiD %s%c %d\n", prj_versions[prj_version_index], program_revision, (int)log_echo);
    // An empty description stays an empty line, as every new project writes it.
    if (project_description[0])
        description_write(f, project_description);
    else
        file_printf(f, "\n");

    file_printf(f, "! rows cols ud uf    T   uT     N     wH  u  Ao    a\n");
    file_printf(f, "%6d %4d %2u %2u %7.3f %d %7.2f %5.2f %d %5.3f %5.3f\n", (int)grid_rows, (int)grid_cols,
                 (unsigned)default_units, (unsigned)default_flow_units, (double)default_temperature,
                 (int)temperature_unit, (double)wind_north, (double)wind_ref_height,
                 (int)wind_ref_height_unit, (double)wind_terrain_constant, (double)wind_profile_exponent);
    file_printf(f, "! Ta       Pb      Ws    Wd    rh  day u..\n");
    weather_line_write(f, steady_weather, "steady simulation");
    weather_line_write(f, wind_display_weather, "wind pressure test");

    path_line_write(f, weather_file, "weather file", true);
    path_line_write(f, contaminant_file, "contaminant file", true);
    path_line_write(f, cvf_file, "continuous values file", true);
    path_line_write(f, dvf_file, "discrete values file", true);
    if (std::strcmp(wpc_settings.wpc_path, "null") == 0) rc.flags[RC_FLAG_WPC_DVF_ONLY] = 0;
    path_line_write(f, wpc_settings.wpc_path, "WPC file", false);
    path_line_write(f, wpc_settings.ewc_path, "EWC file", false);
    description_write(f, wpc_settings.description);
    file_printf(f, "!  Xref    Yref    Zref   angle u\n");
    file_printf(f, " %7.3f %7.3f %7.3f %6.2f %d\n", (double)wpc_settings.Xref, (double)wpc_settings.Yref,
                 (double)wpc_settings.Zref, (double)wpc_settings.angle, (int)wpc_settings.unit);
    file_printf(f, "! epsP epsS  tShift  dStart dEnd wp mf\n");
    file_printf(f, "  %.2f %.2f %s %5s %5s %2d %2d\n", (double)wpc_settings.epsP, (double)wpc_settings.epsS,
                 fmt_time_hms(wpc_settings.time_shift), fmt_date_md(wpc_settings.day_start),
                 fmt_date_md(wpc_settings.day_end), (int)wpc_use_pressures, (int)wpc_use_contaminants);

    file_printf(f, "! latd  longtd   tznr  altd  Tgrnd u..\n");
    file_printf(f, "%6.2f %7.2f %6.2f %5.0f %6.2f %d %d\n", (double)site_location.latd,
                 (double)site_location.longtd, (double)site_location.tznr, (double)site_location.altd,
                 (double)site_location.Tgrnd, (int)site_location.unit_Tgrnd, (int)site_location.unit_altd);

    file_printf(f, "!sim_af afcalc afmaxi afrcnvg afacnvg afrelax uac Pbldg uPb\n");
    file_printf(f, "%6d %6d %6d %7g %7g %7.2f %3d %5.2f %3d\n", (int)rc.sim_af, (int)rc.afcalc,
                 (int)rc.afmaxi, (double)rc.afrcnvg, (double)rc.afacnvg, (double)rc.afrelax, (int)rc.uac,
                 (double)rc.Pbldg, (int)rc.uPb);
    file_printf(f, "!   slae rs aflmaxi aflcnvg aflinit Tadj\n");
    file_printf(f, "%7d %3d %6d %7g %6d %4d\n", (int)rc.afslae, (int)rc.afrseq, (int)rc.aflmaxi,
                 (double)rc.aflcnvg, (int)rc.aflinit, (int)rc.Tadj);
    file_printf(f, "!sim_mf slae rs maxi   relcnvg   abscnvg relax gamma ucc\n");
    file_printf(f, "%5d         %6d %9.2e %9.2e %5.3f       %3d ! (cyclic)\n", (int)rc.sim_mf,
                 (int)rc.cyclic_maxi, (double)rc.cyclic_relcnvg, (double)rc.cyclic_abscnvg,
                 (double)rc.cyclic_relax, (int)rc.cyclic_ucc);
    solver_line_write(f, rc.nontrace, rc.nontrace_ucc, "(non-trace)");
    solver_line_write(f, rc.trace, rc.trace_ucc, "(trace)");
    file_printf(f, "!sim_sts sim_1dz sim_1dd celldx sim_vjt udx\n");
    file_printf(f, "%6d %7d %7d %8.3f %5d %4d\n", (int)rc.sim_sts, (int)rc.sim_1dz, (int)rc.sim_1dd,
                 (double)rc.celldx, (int)rc.sim_vjt, (int)rc.udx);
    file_printf(f, "!tsdens relax tsmaxi\n");
    file_printf(f, "%6d %6.2f %5d\n", (int)rc.tsdens, (double)rc.tsrelax, (int)rc.tsmaxi);

    file_printf(f, "!date_st time_st  date_0 time_0   date_1 time_1    t_step   t_list   t_scrn\n");
    const DateTimeText periods[3] = {date_time_text(rc.date_st, rc.time_st),
                                     date_time_text(rc.date_0, rc.time_0),
                                     date_time_text(rc.date_1, rc.time_1)};
    for (const DateTimeText& p : periods) file_printf(f, "%7s %s", p.date, p.time);
    file_printf(f, "  %s", fmt_time_hms(rc.t_step));
    file_printf(f, " %s", fmt_time_hms(rc.t_list));
    file_printf(f, " %s\n", fmt_time_hms(rc.t_scrn));
    file_printf(f, "!restart  date  time\n");
    const DateTimeText restart = date_time_text(rc.rstdate, rc.rsttime);
    file_printf(f, "%7d  %5s %s\n", (int)rc.restart, restart.date, restart.time);

    file_printf(f, "!list doDlg pfsave zfsave zcsave\n");
    file_printf(f, "%4d %5d %6d %6d %6d\n", (int)rc.list, (int)solver_display_mode, (int)rc.flags[0],
                 (int)rc.flags[1], (int)rc.flags[2]);
    file_printf(f, "!vol ach -bw cbw exp -bw age -bw\n");
    for (int i = 3; i <= 10; i++) file_printf(f, "%3d ", (int)rc.flags[i]);
    file_printf(f, "\n");
    file_printf(f, "!...\n");
    for (int i = 11; i <= 31; i++) file_printf(f, " %d", (int)rc.flags[i]);
    file_printf(f, "\n");

    file_printf(f, "%d ! rvals:\n", (int)rc.rvals_count);
    for (int32_t i = 0; i < rc.rvals_count && rc.rvals; i++) file_printf(f, "%g ", (double)rc.rvals[i]);
    file_printf(f, "\n");
    file_printf(f, "!valZ valD valC\n");
    file_printf(f, "%4d %4d %4d\n", (int)rc.valZ, (int)rc.valD, (int)rc.valC);
    section_end_write(f);
}

// ---------------------------------------------------------------------------------------------
// Reading

// Stores the value when it lies in lo..hi (hi below lo: no upper limit); else ERROR "Invalid
// <what> number, run control: <value>" with its line, and the setting keeps its value.
static void index_store(int16_t* to, int32_t value, int lo, int hi, const char* what) {
    char field[64];
    std::snprintf(field, sizeof field, "%s number", what);
    section_code_store(to, value, lo, hi < lo ? INT16_MAX : hi, field, "run control", 0);
}

// Reads a switch or method of the run control (read_short_wide in the mode given) and stores it
// when it is one of the codes lo..hi; else ERROR "Invalid <field>, run control: <value>" with
// its line, and the setting keeps its value.
template <class T>
static void code_read(T* to, int mode, int lo, int hi, const char* field) {
    section_code_store(to, read_short_wide(mode, field), lo, hi, field, "run control", 0);
}

// Reads a unit index of the category (mode 0); 0 as category: only the lower limit is known.
static void unit_read(int16_t* to, int category, const char* what) {
    const int32_t value = read_short_wide(0, what);
    index_store(to, value, 0, category > 0 ? units_count(category) - 1 : -1, what);
}

static void weather_line_read(AmbientWeather* w, const char* what) {
    w->Ta = read_float(1, "Ta");
    w->Pb = read_float(0, "Pb");
    w->Ws = read_float(0, "Ws");
    w->Wd = read_float(0, "Wd");
    w->rh = read_float(0, "rh");
    char label[64];
    std::snprintf(label, sizeof label, "%s day type", what);
    index_store(&w->day_type, read_short_wide(0, label), 1, DAY_TYPE_COUNT, label);
    static const int categories[4] = {UNITS_TEMPERATURE, UNITS_PRESSURE, UNITS_SPEED, UNITS_ANGLE};
    int16_t* units[4] = {&w->unit_Ta, &w->unit_Pb, &w->unit_Ws, &w->unit_Wd};
    static const char* const names[4] = {"Ta unit", "Pb unit", "Ws unit", "Wd unit"};
    for (int i = 0; i < 4; i++) {
        std::snprintf(label, sizeof label, "%s %s", what, names[i]);
        unit_read(units[i], categories[i], label);
    }
}

// The values of a record of the section read just now (base), against their rows, when the
// section's read since `mark` went well.
static void run_control_values_check(BoundRecord record, int type, const void* base, const int64_t* places,
                                     const char* what, int32_t mark) {
    int64_t here[2] = {0, 0};
    if (section_errors_since(mark) || !section_values_place(&here[0])) return;
    section_bounds_check(record, type, base, places ? places : here, "Run control", what);
}

// Cuts a path line at the "!" that begins its comment, a "!" at the start of the line or
// after a separator (a "!" inside a name belongs to the name), and drops the blanks and tabs
// before.
static void path_comment_cut(char* line) {
    char* end = line + std::strlen(line);
    for (char* p = line; *p; p++) {
        if (*p == '!' && (p == line || p[-1] == ' ' || p[-1] == '\t' || p[-1] == ',')) {
            end = p;
            break;
        }
    }
    while (end > line && (end[-1] == ' ' || end[-1] == '\t')) end--;
    *end = '\0';
}

// Reads a path line (token mode 3) into a buffer of `size` bytes, without its comment. The
// line is read whole first, so that the comment never makes a path of full length overflow.
static void path_line_read(char* to, size_t size) {
    char line[PROJECT_PATH_SIZE + 256];
    if (!read_token(line, 3, (int)sizeof line)) return;
    path_comment_cut(line);
    if (std::strlen(line) >= size) {
        reader_overflow_report(line);
        return;
    }
    text_set(to, size, line);
}

static void solver_line_read(ContaminantSolver* s, int16_t* ucc, const char* what, const char* name,
                             int64_t* place) {
    char field[32];
    std::snprintf(field, sizeof field, "%s slae", name);
    code_read(&s->slae, 1, 0, 3, field);  // skyline, BCG, SOR, LU
    std::snprintf(field, sizeof field, "%s rs", name);
    code_read(&s->rs, 0, 0, 1, field);
    std::snprintf(field, sizeof field, "%s maxi", name);
    s->maxi = section_short_read(0, field, "run control", 0);
    s->relcnvg = read_float(0, "relcnvg");
    s->abscnvg = read_float(0, "abscnvg");
    s->relax = read_float(0, "relax");
    s->gamma = read_float(0, "gamma");
    *place = reader_tell();
    unit_read(ucc, 0, what);
}

// The reference values and the airflow test flags. A count of 2 or more is followed by the
// values; a smaller one is the valZ of a file written without reference values, whose line
// holds valD and valC after it: a number alone on its line is a count, and one below 2 is
// refused as the count it is.
static void rvals_read() {
    RunControl& rc = run_control;
    int32_t errors = error_report(ERR_COUNT_READ, __FILE__, __LINE__, "");
    int16_t count = section_short_read(1, "rvals count", "run control", 0);
    bool count_bad = error_report(ERR_COUNT_READ, __FILE__, __LINE__, "") != errors;
    if (!count_bad && count < 2 && reader_line_ends()) {
        section_code_refuse("rvals count", "run control", 0, count);
        count_bad = true;
    }
    if (count >= 2 && !count_bad) {
        if (!section_count_fits(count)) {
            section_code_refuse("rvals count", "run control", 0, count);
        } else {
            rvals_new(count);
            // The values stand on the line below their count, as Save writes them, or after it on
            // its line.
            const int first_mode = reader_line_ends() ? 1 : 0;
            for (int32_t i = 0; i < count; i++) {
                rc.rvals[i] = read_float(i == 0 ? first_mode : 0, "rvals");
                if (error_report(ERR_COUNT_READ, __FILE__, __LINE__, "") != errors) break;
            }
        }
        code_read(&rc.valZ, 1, 0, 1, "valZ");
    } else {
        if (!count_bad) section_code_store(&rc.valZ, count, 0, 1, "valZ", "run control", 0);
        rvals_defaults();
    }
    code_read(&rc.valD, 0, 0, 1, "valD");
    code_read(&rc.valC, 0, 0, 1, "valC");
}

void run_control_grid_refuse(int rows, int cols, const char* place) {
    char text[32];
    std::snprintf(text, sizeof text, "%d x %d", rows, cols);
    error_report(SEV_ERROR, __FILE__, __LINE__, "Invalid grid size, run control: ", text, place, "");
}

void read_run_control() {
    RunControl& rc = run_control;
    const int32_t first = section_error_mark();

    int16_t rows = section_short_read(1, "grid rows", "run control", 0);
    const int64_t rows_at = section_token_mark();
    int16_t cols = section_short_read(0, "grid columns", "run control", 0);
    if (run_control_grid_valid(rows, cols)) {
        prj_grid_rows = rows;
        prj_grid_cols = cols;
    } else {
        // The rows' line when they alone are refused, else the columns' (the same line as written).
        const bool rows_refused = !run_control_grid_valid(rows, 3);
        run_control_grid_refuse(rows, cols, section_mark_place(rows_refused ? rows_at : SECTION_LAST_TOKEN));
    }
    index_store(&default_units, read_short_wide(0, "unit system"), 0, 1, "unit system");
    unit_read(&default_flow_units, UNITS_MASS_FLOW_RATE, "flow unit");
    float temperature = read_float(0, "temperature");
    if (temperature >= default_temperature_min && temperature <= default_temperature_max) {
        default_temperature = temperature;
    } else {
        char text[32];
        std::snprintf(text, sizeof text, "%g", (double)temperature);
        error_report(SEV_ERROR, __FILE__, __LINE__, "Invalid default temperature, run control: ", text,
                     section_token_place(), "");
    }
    unit_read(&temperature_unit, UNITS_TEMPERATURE, "temperature unit");
    wind_north = read_float(0, "wind_north");
    wind_ref_height = read_float(0, "wind_ref_height");
    unit_read(&wind_ref_height_unit, UNITS_LENGTH, "wall height unit");
    wind_terrain_constant = read_float(0, "wind_terrain_constant");
    wind_profile_exponent = read_float(0, "wind_profile_exponent");
    wind_modifier_update();
    const WindSettings wind{wind_north, wind_ref_height, wind_terrain_constant, wind_profile_exponent};
    run_control_values_check(BOUND_WIND, 0, &wind, nullptr, "", first);

    weather_line_read(&steady_weather, "steady weather");
    run_control_values_check(BOUND_WEATHER, 0, &steady_weather, nullptr, "steady weather", first);
    weather_line_read(&wind_display_weather, "wind pressure test");
    run_control_values_check(BOUND_WEATHER, 1, &wind_display_weather, nullptr, "wind pressure test", first);

    path_line_read(weather_file, sizeof weather_file);
    path_line_read(contaminant_file, sizeof contaminant_file);
    path_line_read(cvf_file, sizeof cvf_file);
    path_line_read(dvf_file, sizeof dvf_file);
    path_line_read(wpc_settings.wpc_path, sizeof wpc_settings.wpc_path);
    path_line_read(wpc_settings.ewc_path, sizeof wpc_settings.ewc_path);
    description_read(wpc_settings.description, (int)sizeof wpc_settings.description);

    wpc_settings.Xref = read_float(1, "Xref");
    wpc_settings.Yref = read_float(0, "Yref");
    wpc_settings.Zref = read_float(0, "Zref");
    wpc_settings.angle = read_float(0, "angle");
    int64_t wpc_places[3] = {0, 0, 0};
    section_values_place(&wpc_places[1]);
    unit_read(&wpc_settings.unit, UNITS_LENGTH, "WPC length unit");
    wpc_settings.epsP = read_float(1, "epsP");
    wpc_settings.epsS = read_float(0, "epsS");
    section_values_place(&wpc_places[2]);
    run_control_values_check(BOUND_WPC, 0, &wpc_settings, wpc_places, "", first);
    wpc_settings.time_shift = read_time(0, "time_shift");
    wpc_settings.day_start = read_date_mmdd(0, "day_start");
    wpc_settings.day_end = read_date_mmdd(0, "day_end");
    code_read(&wpc_use_pressures, 0, 0, 1, "wp");
    code_read(&wpc_use_contaminants, 0, 0, 1, "mf");
    wpc_in_use = (wpc_use_pressures || wpc_use_contaminants) ? 1 : 0;

    site_latitude_set(read_float(1, "latitude"));
    site_location.longtd = read_float(0, "longtd");
    site_location.tznr = read_float(0, "tznr");
    site_location.altd = read_float(0, "altd");
    run_control_values_check(BOUND_SITE, 0, &site_location, nullptr, "", first);
    site_location.Tgrnd = read_float(0, "Tgrnd");
    unit_read(&site_location.unit_Tgrnd, UNITS_TEMPERATURE, "ground temperature unit");
    unit_read(&site_location.unit_altd, UNITS_LENGTH, "altitude unit");

    // Where each checked value line stands: places[1 + k] for line k of the table's rows.
    int64_t places[8] = {};
    const int32_t mark = section_error_mark();
    code_read(&rc.sim_af, 1, 0, 4, "sim_af");
    code_read(&rc.afcalc, 0, 0, 1, "afcalc");
    rc.afmaxi = section_short_read(0, "afmaxi", "run control", 0);
    rc.afrcnvg = read_float(0, "afrcnvg");
    rc.afacnvg = read_float(0, "afacnvg");
    rc.afrelax = read_float(0, "afrelax");
    places[1] = reader_tell();
    // The sheet shows afacnvg as a time constant and Pbldg as a pressure.
    unit_read(&rc.uac, UNITS_TIME_CONSTANT, "uac unit");
    rc.Pbldg = read_float(0, "Pbldg");
    unit_read(&rc.uPb, UNITS_PRESSURE, "uPb unit");
    code_read(&rc.afslae, 1, 0, 1, "afslae");
    code_read(&rc.afrseq, 0, 0, 1, "afrseq");
    rc.aflmaxi = section_short_read(0, "aflmaxi", "run control", 0);
    rc.aflcnvg = read_float(0, "aflcnvg");
    places[2] = reader_tell();
    code_read(&rc.aflinit, 0, 0, 1, "aflinit");
    code_read(&rc.Tadj, 0, 0, 1, "Tadj");

    code_read(&rc.sim_mf, 1, 0, 3, "sim_mf");
    rc.cyclic_maxi = section_short_read(0, "cyclic maxi", "run control", 0);
    rc.cyclic_relcnvg = read_float(0, "cyclic_relcnvg");
    rc.cyclic_abscnvg = read_float(0, "cyclic_abscnvg");
    rc.cyclic_relax = read_float(0, "cyclic_relax");
    places[3] = reader_tell();
    unit_read(&rc.cyclic_ucc, 0, "cyclic ucc unit");
    solver_line_read(&rc.nontrace, &rc.nontrace_ucc, "non-trace ucc unit", "non-trace", &places[4]);
    solver_line_read(&rc.trace, &rc.trace_ucc, "trace ucc unit", "trace", &places[5]);

    code_read(&rc.sim_sts, 1, 0, 1, "sim_sts");
    code_read(&rc.sim_1dz, 0, 0, 1, "sim_1dz");
    code_read(&rc.sim_1dd, 0, 0, 1, "sim_1dd");
    rc.celldx = read_float(0, "celldx");
    places[6] = reader_tell();
    code_read(&rc.sim_vjt, 0, 0, 1, "sim_vjt");
    unit_read(&rc.udx, UNITS_LENGTH, "udx unit");
    code_read(&rc.tsdens, 1, 0, 1, "tsdens");
    rc.tsrelax = read_float(0, "tsrelax");
    rc.tsmaxi = section_short_read(0, "tsmaxi", "run control", 0);
    places[7] = reader_tell();
    // A limit of 0 or 1 reads as the 2 iterations the density step takes at least.
    if (rc.tsmaxi == 0 || rc.tsmaxi == 1) rc.tsmaxi = 2;
    // Values after a fault in the read, or past the file's end, are not what the file holds.
    if (!section_errors_since(mark) && !reader_at_end()) section_bounds_check(BOUND_RUN_CONTROL, rc.afcalc, &rc, places, "Run control", "");
    if (rc.tsmaxi < 2) rc.tsmaxi = 2;

    rc.date_st = read_date(1, "date_st");
    rc.time_st = read_time(0, "time_st");
    rc.date_0 = read_date(0, "date_0");
    rc.time_0 = read_time(0, "time_0");
    rc.date_1 = read_date(0, "date_1");
    rc.time_1 = read_time(0, "time_1");
    rc.t_step = read_time(0, "t_step");
    rc.t_list = read_time(0, "t_list");
    rc.t_scrn = read_time(0, "t_scrn");
    if (rc.t_step < 1) ERR_REPORT(SEV_WARNING, "Calculation time step below 1 s: ", fmt_long(rc.t_step));
    code_read(&rc.restart, 1, 0, 1, "restart");
    rc.rstdate = read_date(0, "rstdate");
    rc.rsttime = read_time(0, "rsttime");

    code_read(&rc.list, 1, 0, 3, "list");
    code_read(&solver_display_mode, 0, 0, 1, "doDlg");
    // Every output flag is 0 or 1, also those the sheet does not set.
    static const char* const flag_names[3] = {"pfsave", "zfsave", "zcsave"};
    for (int i = 0; i < RC_FLAG_COUNT; i++) {
        char field[24];
        if (i < 3)
            std::snprintf(field, sizeof field, "%s", flag_names[i]);
        else
            std::snprintf(field, sizeof field, "output flag %d", i);
        // Three lines: the list's with the first three, the next eight, and the rest.
        section_code_store(&rc.flags[i], read_int(i == 3 || i == 11 ? 1 : 0, field), 0, 1, field, "run control",
                           0);
    }
    // Files saved before revision b did not write these four flags with the density option.
    if ((unsigned char)file_revision < (unsigned char)'b' && rc.tsdens != 0)
        for (int i = RC_FLAG_STEADY_INIT; i <= RC_FLAG_DMDT; i++) rc.flags[i] = 1;

    rvals_read();
    section_end_read();
}
