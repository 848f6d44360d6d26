// 1.0 to 2.0: every section converted, references tested against the counts read, species
// numbered in name order and named wherever they are used.
#include "project/Z10TOZ20.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/Error.h"
#include "core/Parse.h"
#include "core/Reader.h"
#include "core/Units.h"
#include "model/RunControl.h"
#include "model/ValueBounds.h"
#include "project/RunControlFile.h"
#include "project/Sections.h"
#include "project/Zconvert.h"

namespace {

const char* const kRead = "PRJ read error";
enum { NAME = 64, TEXT = 256 };

struct Ctm {
    std::string name;
    double molwt, decay, ccdef;
    int unit;
};

struct Conv {
    FILE* out;
    int level = 3;  // format level of the file
    std::vector<Ctm> ctm;
    std::vector<int> order;  // order[k]: 0-based 1.0 index of the k-th species by name
    int levels = 0, days = 0, weeks = 0, profiles = 0, reactions = 0, filters = 0, cses = 0, afes = 0,
        dfes = 0, systems = 0, zones = 0, junctions = 0, occupancy = 0;
};

// ERROR message + record number (+ suffix), the value and its place when it lies outside
// lo..hi; called right after the value is read.
void ref_check(int value, int lo, int hi, const char* message, int record, const char* suffix = "") {
    if (value >= lo && value <= hi) return;
    const std::string text = std::to_string(record) + suffix + ": " + std::to_string(value);
    convert_refuse(message, text.c_str());
}

void end_test(Conv* c) { section_end_10(c->out, kRead); }

std::string name_read() {
    char buf[NAME];
    token_read(buf, 0, NAME);
    return buf;
}
std::string text_read() {
    char buf[TEXT];
    line_read(buf, TEXT);
    return buf;
}
const char* time_text(int32_t t) { return fmt_time_hms(t < 0 || t > 86400 ? 0 : t); }

// The 1.0 run control's values that the current reader would not see as typed, or not on the
// line that holds them (the grid and units of line 2 land on the line of line 3's values;
// longitude and time zone change sign; output flags are kept as bytes; a line's first value
// beginning with -999 would end a section a later step copies), are held to the reader's rules
// here, as typed, at their own line.
struct Rc10Check {
    // The reader's rules of values checked against the bounds of their dialogs hold here too.
    int was = section_values_checked;
    Rc10Check() { section_values_checked = SECTION_VALUES_PROJECT; }
    ~Rc10Check() { section_values_checked = was; }
};

// A code read as a short (mode as read_short) and held to lo..hi as the reader holds its field.
int code_10_read(int mode, int lo, int hi, const char* field) {
    const int value = read_short(mode, field);
    section_code_valid(value, lo, hi, field, "run control", 0);
    return value;
}

// A weather line of the 1.0 form may end in the name of its weather file, which the 2.0 text does
// not take (it names none): one word that is no number, since a number there is the line's last
// value moved along by one written twice, refused as a value left over.
void weather_file_skip() {
    if (reader_line_ends() || reader_refused()) return;
    char name[TEXT];
    token_read(name, 0, TEXT);
    double value;
    if (name[0] && parse_double(name, &value) == 0)
        convert_refuse(name, " stands after the line's last field");
}

void run_control_convert(Conv* c, const std::string& description) {
    FILE* out = c->out;
    const Rc10Check checked;
    read_short(1);  // the 5 that marks the form
    int rows = read_short(0, "grid rows"), cols = read_short(0, "grid columns");
    if (!run_control_grid_valid(rows, cols)) run_control_grid_refuse(rows, cols, section_token_place());
    int ud = code_10_read(0, 0, 1, "unit system number");
    int uf = code_10_read(0, 0, units_count(UNITS_MASS_FLOW_RATE) - 1, "flow unit number");
    // The level decides the form of what follows: one the form does not have is refused here.
    c->level = (int8_t)code_10_read(0, 1, 3, "format level");
    double T = read_float(1, "temperature");
    const int64_t wind_line = reader_tell();
    int uT = read_short(0, "temperature unit");
    double N = read_float(0, "wind_north"), wH = read_float(0, "wind_ref_height");
    int u = read_short(0, "wall height unit");
    double Ao = read_float(0, "wind_terrain_constant"), a = read_float(0, "wind_profile_exponent");
    const WindSettings wind{(float)N, (float)wH, (float)Ao, (float)a};
    int64_t wind_places[1] = {reader_tell()};
    section_bounds_check(BOUND_WIND, 0, &wind, wind_places, "Run control", "");
    // The block ends as a section does: its end mark begins the run-control block.
    if (!reader_refused() && section_end_check("PRJ read error; call Dravik")) end_mark_title_skip();

    AmbientWeather w[2] = {};
    int64_t weather_line[2] = {0, 0};
    int64_t weather_place[2] = {0, 0};
    static const char* const weather_names[2] = {"steady weather", "wind pressure test"};
    for (int k = 0; k < 2; k++) {
        if (k == 1 && c->level <= 1) {
            // The one line of level 1 is the wind pressure test's too, whose sheet takes a
            // span of Ta of its own: what it refuses is the steady line's value.
            w[1] = w[0];
            weather_line[1] = weather_line[0];
            section_bounds_check(BOUND_WEATHER, 1, &w[1], &weather_place[0], "Run control",
                                 "steady weather, which format level 1 takes for the wind pressure test too");
            break;
        }
        // Each value of the 1.0 line is followed by its unit.
        AmbientWeather& x = w[k];
        float* values[4] = {&x.Ta, &x.Pb, &x.Ws, &x.Wd};
        int16_t* units[4] = {&x.unit_Ta, &x.unit_Pb, &x.unit_Ws, &x.unit_Wd};
        static const char* const names[4][2] = {
            {"Ta", "Ta unit"}, {"Pb", "Pb unit"}, {"Ws", "Ws unit"}, {"Wd", "Wd unit"}};
        for (int v = 0; v < 4; v++) {
            *values[v] = read_float(v == 0 ? 1 : 0, names[v][0]);
            if (v == 0) weather_line[k] = reader_tell();
            *units[v] = read_short(0, names[v][1]);
        }
        x.day_type = read_short(0, "day type");
        x.rh = 0.5f;
        weather_place[k] = reader_tell();
        section_bounds_check(BOUND_WEATHER, k, &x, &weather_place[k], "Run control", weather_names[k]);
        weather_file_skip();
    }
    SiteLocation site = {};
    site.latd = read_float(1, "latitude");
    const int64_t site_line = reader_tell();
    site.longtd = read_float(0, "longtd");
    read_float(0);
    site.tznr = read_float(0, "tznr");
    site.altd = read_float(0, "altd");
    int64_t site_places[1] = {reader_tell()};
    section_bounds_check(BOUND_SITE, 0, &site, site_places, "Run control", "");
    read_short(0);
    int lu1 = read_short(0, "ground temperature unit"), lu2 = read_short(0, "altitude unit");
    double ground[12];
    for (int k = 0; k < 12; k++) ground[k] = read_float(k == 0 ? 1 : 0, "ground temperature");
    int list = code_10_read(1, 0, 3, "list");
    const int64_t airflow_line = reader_tell();
    int sim_af = code_10_read(0, 0, 4, "sim_af"), afslae = code_10_read(0, 0, 1, "afslae");
    int aflmaxi = read_short(0, "aflmaxi");
    double aflcnvg = read_float(0, "aflcnvg");
    int afmaxi = read_short(0, "afmaxi");
    double afrelax = read_float(0, "afrelax"), afrcnvg = read_float(0, "afrcnvg"),
           afacnvg = read_float(0, "afacnvg");
    int uac = read_short(0, "uac unit"), Tadj = read_short(0, "Tadj");
    int sim_mf = code_10_read(1, 0, 3, "sim_mf");
    const int64_t solver_line = reader_tell();
    int method = read_short(0, "slae"), maxi = read_short(0, "maxi");
    double relax = read_float(0, "relax"), rel = read_float(0, "relcnvg"), abs = read_float(0, "abscnvg");
    int cmaxi = read_short(0, "cyclic maxi");
    double crelax = read_float(0, "cyclic_relax"), crel = read_float(0, "cyclic_relcnvg"),
           cabs = read_float(0, "cyclic_abscnvg");
    int ucc = read_short(0, "ucc unit");
    // The solver settings against the reader's rows as typed: the converted text keeps only a few
    // digits of some (-99999 is written -1.00e+05).
    RunControl rc = {};
    rc.afcalc = 1;
    rc.afmaxi = afmaxi;
    rc.afrcnvg = (float)afrcnvg;
    rc.afacnvg = (float)afacnvg;
    rc.afrelax = (float)afrelax;
    rc.aflmaxi = aflmaxi;
    rc.aflcnvg = (float)aflcnvg;
    rc.cyclic_maxi = cmaxi;
    rc.cyclic_relcnvg = (float)crel;
    rc.cyclic_abscnvg = (float)cabs;
    rc.cyclic_relax = (float)crelax;
    rc.nontrace.maxi = maxi;
    rc.nontrace.relcnvg = (float)rel;
    rc.nontrace.abscnvg = (float)abs;
    rc.nontrace.relax = (float)relax;
    rc.nontrace.gamma = 1.0f;
    rc.trace = rc.nontrace;
    rc.tsmaxi = 20;
    const int64_t solver_places[8] = {0,           airflow_line, airflow_line, solver_line,
                                      solver_line, solver_line,  solver_line,  solver_line};
    section_bounds_check(BOUND_RUN_CONTROL, rc.afcalc, &rc, solver_places, "Run control", "");
    // Days and times as the reader reads them: a day outside 1..365 and a time outside 0..86400
    // (the steps too, which 1.0 keeps in seconds) are refused, not written as another.
    int32_t dst = read_date(1, "date_st");
    const int64_t dates_line = reader_tell();
    int32_t d0 = read_date(0, "date_0"), d1 = read_date(0, "date_1");
    int32_t tst = read_time(0, "time_st"), t0 = read_time(0, "time_0"), t1 = read_time(0, "time_1");
    int32_t tstep = read_time(0, "t_step"), tlist = read_time(0, "t_list");
    int32_t tscrn = read_time(0, "t_scrn");
    static const char* const flag_names[3] = {"pfsave", "zfsave", "zcsave"};
    int flags[32];
    int64_t flags_line = 0;
    for (int k = 0; k < 32; k++) {
        char field[24];
        if (k < 3)
            std::snprintf(field, sizeof field, "%s", flag_names[k]);
        else
            std::snprintf(field, sizeof field, "output flag %d", k);
        flags[k] = code_10_read(k == 0 ? 1 : 0, 0, 1, field);
        if (k == 0) flags_line = reader_tell();
    }

    // Each line written is traced to the line holding its values (or most of them: the rows line
    // to line 3, whose values the reader checks there; the list line to the flags').
    out_printf(out, "VorodiD 2.0 0\n%s\n", description.c_str());
    out_puts("! rows cols ud uf    T   uT     N     wH  u  Ao    a\n", out);
    out_line_from(wind_line);
    out_printf(out, "%6d %4d %2u %2u %7.3f %d %7.2f %5.2f %d %5.3f %5.3f\n", rows, cols, (unsigned)ud,
               (unsigned)uf, T, uT, N, wH, u, Ao, a);
    out_puts("! Ta       Pb      Ws    Wd    rh  day u..\n", out);
    for (int k = 0; k < 2; k++) {
        out_line_from(weather_line[k]);
        out_printf(out, "%7.3f %8.1f %6.3f %5.1f %5.3f %d %d %d %d %d %s\n", (double)w[k].Ta, (double)w[k].Pb,
                   (double)w[k].Ws, (double)w[k].Wd, 0.5, w[k].day_type, w[k].unit_Ta, w[k].unit_Pb,
                   w[k].unit_Ws, w[k].unit_Wd, k == 0 ? "! steady simulation" : "! wind pressure test");
    }
    out_puts("null ! no weather file\nnull ! no contaminant file\n", out);
    out_puts("! latd  longtd   tznr  altd  Tgrnd u..\n", out);
    out_line_from(site_line);
    out_printf(out, "%6.2f %7.2f %6.2f %5.0f %6.2f %d %d\n", (double)site.latd, -(double)site.longtd,
               -(double)site.tznr, (double)site.altd, ground[0], lu1, lu2);
    out_puts("!sim_af afcalc afmaxi afrcnvg afacnvg afrelax uac\n", out);
    out_line_from(airflow_line);
    out_printf(out, "%6d %6d %6d %7g %7g %7.2f %3d\n", sim_af, 1, afmaxi, afrcnvg, afacnvg, afrelax, uac);
    out_puts("!   afslae aflmaxi aflcnvg afrseq aflinit Tadj\n", out);
    out_line_from(airflow_line);
    out_printf(out, "%9d %7d %7g %6d %7d %4d\n", afslae, aflmaxi, aflcnvg, 1, 1, Tadj);
    out_puts("!sim_mf method maxi   relcnvg   abscnvg relax gamma ucc\n", out);
    out_line_from(solver_line);
    out_printf(out, "%6d       %6d %9.2e %9.2e %5.3f       %3d ! (cyclic)\n", sim_mf, cmaxi, crel, cabs,
               crelax, ucc);
    for (const char* solver : {"non-trace", "trace"}) {
        out_line_from(solver_line);
        out_printf(out, "       %6d  %4d %9.2e %9.2e %5.3f %5.3f %3d ! (%s)\n", method, maxi, rel, abs, relax,
                   1.0, ucc, solver);
    }
    out_puts("!sim_vt tsdens relax tsmaxi\n", out);
    out_printf(out, "%6d %6d %6.2f %5d\n", 0, 0, 0.75, 20);
    out_puts("!date_st time_st  date_0 time_0   date_1 time_1    t_step   t_list   t_scrn\n", out);
    const int32_t days[3] = {dst, d0, d1};
    const int32_t times[3] = {tst, t0, t1};
    out_line_from(dates_line);
    for (int k = 0; k < 3; k++) {
        char d[16];
        std::snprintf(d, sizeof d, "%s", fmt_date_mmmdd(days[k] >= 1 && days[k] <= 365 ? days[k] : 1));
        out_printf(out, "%7s %s", d, time_text(times[k]));
    }
    out_printf(out, "  %s", time_text(tstep));
    out_printf(out, " %s", time_text(tlist));
    out_printf(out, " %s\n", time_text(tscrn));
    out_puts("!restart  date  time\n", out);
    out_printf(out, "%7d  %5s %s\n", 0, fmt_date_mmmdd(1), time_text(0));
    out_puts("!list pfsave zfsave zcsave\n", out);
    out_line_from(flags_line);
    out_printf(out, "%4d %6d %6d %6d\n", list, flags[0], flags[1], flags[2]);
    out_puts("!abwf abwd abnf cbwf cbwd cbnf xbwf xbwd\n", out);
    out_line_from(flags_line);
    for (int k = 3; k <= 10; k++) out_printf(out, "%4d ", flags[k]);
    out_puts("\n", out);
    out_line_from(flags_line);
    for (int k = 11; k <= 31; k++) out_printf(out, " %d", k == 31 ? 1 : flags[k]);
    out_puts("\n", out);
    end_test(c);
}

void species(Conv* c) {
    FILE* out = c->out;
    int n = section_count();
    for (int i = 0; i < n && records_go_on("species"); i++) {
        Ctm s;
        char name[NAME];
        token_read(name, 1, NAME);
        record_line_check("species", i + 1);
        s.name = name;
        s.molwt = read_float(0);
        s.decay = read_float(0);
        s.ccdef = read_float(0);
        s.unit = read_short(0);
        c->ctm.push_back(s);
    }
    n = (int)c->ctm.size();
    c->order.resize((size_t)n);
    for (int k = 0; k < n; k++) c->order[(size_t)k] = k;
    std::stable_sort(c->order.begin(), c->order.end(), [c](int a, int b) {
        return std::strcmp(c->ctm[(size_t)a].name.c_str(), c->ctm[(size_t)b].name.c_str()) < 0;
    });
    if (n <= 0) {
        out_puts("0 ! contaminants:\n0 ! species:\n", out);
    } else {
        out_printf(out, "%d ! contaminants:\n  ", n);
        for (int k = 1; k <= n; k++) out_printf(out, " %d", k);
        out_printf(out, "\n%d ! species:\n", n);
        out_puts("! # s t   molwt    decay       CCdef        Cp    u name\n", out);
        for (int k = 0; k < n && records_go_on("species"); k++) {
            const Ctm& s = c->ctm[(size_t)c->order[(size_t)k]];
            out_printf(out, "%3d %d %d %8.4f %11.4e %11.4e %8.3f %d %s\n\n", k + 1, 1, 0, s.molwt, s.decay,
                         s.ccdef, 1000.0, s.unit, s.name.c_str());
        }
    }
    end_test(c);
}

void levels(Conv* c) {
    FILE* out = c->out;
    int n = c->levels = section_count();
    out_printf(out, "%d ! levels plus icon data:\n", n);
    out_puts("! #  refHt   delHt  ni  u  name\n", out);
    for (int i = 1; i <= n && records_go_on("levels"); i++) {
        int number = read_short(1);
        record_line_check("level", i);
        record_number_check(number, i, "Level number mis-match: ");
        double ref = read_float(0), height = read_float(0);
        int u1 = read_short(0), u2 = read_short(0), icons = read_short(0);
        std::string name = name_read();
        out_printf(out, "%3d %7.3f %7.3f %d %d %d %s\n", number, ref, height, icons, u1, u2, name.c_str());
        out_puts("!icn col row  #\n", out);
        for (int k = 0; k < icons && records_go_on("levels"); k++) {
            int code = read_short(1);
            record_line_check("icon of level", i);
            int col = read_short(0), row = read_short(0), object = read_short(0);
            out_printf(out, " %3d %3d %3d %3d\n", code, col, row, object);
        }
    }
    end_test(c);
}

void day_schedules(Conv* c) {
    FILE* out = c->out;
    int n = c->days = section_count();
    out_printf(out, "%d ! day-schedules:\n", n);
    if (n > 0) out_puts("! # npts shap utyp ucnv name\n", out);
    for (int i = 1; i <= n && records_go_on("day schedules"); i++) {
        int number = read_short(1);
        record_line_check("day schedule", i);
        record_number_check(number, i, "Day-schedule number mis-match: ");
        int points = read_short(0), shape = read_short(0);
        int utyp = read_short(0);
        int ucnv = read_short(0);
        std::string name = name_read(), text = text_read();
        out_printf(out, "%3d %4d %4d %4d %4d %s\n%s\n", number, points, shape,
                     day_unit_category_10(utyp, ucnv), ucnv, name.c_str(), text.c_str());
        for (int k = 0; k < points && records_go_on("day schedules"); k++) {
            int32_t t = read_time(1);
            record_line_check("point of day schedule", i);
            double v = read_float(0);
            out_printf(out, " %s %g\n", time_text(t), v);
        }
    }
    end_test(c);
}

void week_schedules(Conv* c) {
    FILE* out = c->out;
    int n = c->weeks = section_count();
    out_printf(out, "%d ! week-schedules:\n", n);
    if (n > 0) out_puts("! # utyp ucnv name\n", out);
    for (int i = 1; i <= n && records_go_on("week schedules"); i++) {
        int number = read_short(1);
        record_line_check("week schedule", i);
        record_number_check(number, i, "Week-schedule number mis-match: ");
        std::string name = name_read(), text = text_read();
        out_printf(out, "%3d %4d %4d %s\n%s\n", number, 1, 0, name.c_str(), text.c_str());
        for (int k = 0; k < 12; k++) {
            int d = read_short(k == 0 ? 1 : 0);
            if (d < 1 || d > c->days) convert_refuse("Bad week-schedule: ", std::to_string(d).c_str());
            out_printf(out, " %d", d);
        }
        out_puts("\n", out);
    }
    end_test(c);
}

void wind_profiles(Conv* c) {
    FILE* out = c->out;
    int n = c->profiles = section_count();
    out_printf(out, "%d ! wind pressure profiles:\n", n);
    for (int i = 1; i <= n && records_go_on("wind profiles"); i++) {
        int number = read_short(1);
        record_line_check("wind profile", i);
        record_number_check(number, i, "Wind number mis-match: ");
        int points = read_short(0), type = read_short(0);
        std::string name = name_read(), text = text_read();
        out_printf(out, "%d %d %d %s\n%s\n", number, points, type, name.c_str(), text.c_str());
        for (int k = 0; k < points && records_go_on("wind profiles"); k++) {
            double az = read_float(1);
            record_line_check("point of wind profile", i);
            double cp = read_float(0);
            out_printf(out, " %5.1f %6.3f\n", az, cp);
        }
    }
    end_test(c);
}

void kinetic_reactions(Conv* c) {
    FILE* out = c->out;
    int n = c->reactions = section_count();
    int m = (int)c->ctm.size();
    out_printf(out, "%d ! kinetic reactions:\n", n);
    std::vector<double> krc((size_t)m * (size_t)m);
    for (int i = 1; i <= n && records_go_on("kinetic reactions"); i++) {
        int number = read_short(1);
        record_line_check("kinetic reaction", i);
        record_number_check(number, i, "Reaction number mis-match: ");
        std::string name = name_read(), text = text_read();
        int nonzero = 0;
        for (int r = 0; r < m; r++)
            for (int k = 0; k < m; k++) {
                double v = read_float(k == 0 ? 1 : 0);
                krc[(size_t)r * (size_t)m + (size_t)k] = v;
                if (v != 0) nonzero++;
            }
        out_printf(out, "%d %d %s\n%s\n", number, nonzero, name.c_str(), text.c_str());
        for (int r = 0; r < m; r++)
            for (int k = 0; k < m; k++) {
                double v = krc[(size_t)r * (size_t)m + (size_t)k];
                if (v != 0)
                    out_printf(out, " %s %s %g\n", c->ctm[(size_t)r].name.c_str(),
                                 c->ctm[(size_t)k].name.c_str(), v);
            }
    }
    end_test(c);
}

void filters(Conv* c) {
    FILE* out = c->out;
    int n = c->filters = section_count();
    int m = (int)c->ctm.size();
    out_printf(out, "%d ! filters:\n", n);
    std::vector<double> e((size_t)m);
    for (int i = 1; i <= n && records_go_on("filters"); i++) {
        int number = read_short(1);
        record_line_check("filter", i);
        record_number_check(number, i, "Filter number mis-match: ", "; call Dravik");
        std::string name = name_read(), text = text_read();
        int positive = 0;
        for (int k = 0; k < m; k++) {
            e[(size_t)k] = read_float(k == 0 ? 1 : 0);
            if (e[(size_t)k] > 0) positive++;
        }
        out_printf(out, "%d %d %s\n%s\n", number, positive, name.c_str(), text.c_str());
        for (int k = 0; k < m; k++)
            if (e[(size_t)k] > 0) out_printf(out, " %s %g\n", c->ctm[(size_t)k].name.c_str(), e[(size_t)k]);
    }
    end_test(c);
}

void source_sink_elements(Conv* c) {
    FILE* out = c->out;
    int n = c->cses = section_count();
    out_printf(out, "%d ! source/sink elements:\n", n);
    for (int i = 1; i <= n && records_go_on("source/sink elements"); i++) {
        int number = read_short(1);
        record_line_check("source/sink element", i);
        record_number_check(number, i, "S/S element number mis-match: ");
        int species = read_short(0);
        // An index that names no species has no name to write.
        const bool named = species >= 0 && species < (int)c->ctm.size();
        if (!named) convert_refuse("Invalid species number, S/S element ", std::to_string(number).c_str());
        std::string kind = name_read(), name = name_read();
        std::string text = text_read(), model = text_read();
        if (!named) continue;
        out_printf(out, "%d %s %s %s\n%s\n%s\n", number, c->ctm[(size_t)species].name.c_str(), kind.c_str(),
                     name.c_str(), text.c_str(), model.c_str());
    }
    end_test(c);
}

// Airflow or duct elements: lines up to the next "-999" copied; "!" lines dropped.
int elements(Conv* c) {
    FILE* out = c->out;
    int n = section_count();
    out_printf(out, "%d ! flow|duct elements:\n", n);
    std::vector<char> line(1 << 16);
    for (;;) {
        if (!reader_is_open() || !read_token(line.data(), 3, (int)line.size())) {
            data_end_refuse(kRead);
            break;
        }
        if (std::strncmp(line.data(), "-999", 4) == 0) break;
        out_printf(out, "%s\n", line.data());
    }
    out_puts("-999\n", out);
    return n;
}

void systems(Conv* c) {
    FILE* out = c->out;
    int n = c->systems = section_count();
    out_printf(out, "%d ! simple AHS:\n", n);
    if (n > 0) out_puts("! # zr# zs# pr# ps# px# name\n", out);
    for (int i = 1; i <= n && records_go_on("systems"); i++) {
        int v[6];
        for (int k = 0; k < 6; k++) {
            v[k] = read_short(k == 0 ? 1 : 0);
            if (k == 0) record_line_check("system", i);
        }
        record_number_check(v[0], i, "System number mis-match: ");
        std::string name = name_read(), text = text_read();
        out_printf(out, "%3d %3d %3d %3d %3d %3d %s\n%s\n", v[0], v[1], v[2], v[3], v[4], v[5],
                     name.c_str(), text.c_str());
    }
    end_test(c);
}

// Initial concentrations by name order; values[i] holds the 1.0-ordered row of record i.
void concentrations(Conv* c, const std::vector<std::vector<double>>& values, const char* head) {
    FILE* out = c->out;
    int n = (int)values.size(), m = (int)c->ctm.size();
    out_printf(out, "%d ! initial concentrations:\n", n * m);
    if (n > 0 && m > 0) {
        out_puts(head, out);
        for (int k = 0; k < m; k++)
            out_printf(out, " %10s", c->ctm[(size_t)c->order[(size_t)k]].name.substr(0, 10).c_str());
        out_puts("\n", out);
        for (int i = 0; i < n; i++) {
            out_printf(out, "%4d", i + 1);
            for (int k = 0; k < m; k++)
                out_printf(out, " %10.3e", values[(size_t)i][(size_t)c->order[(size_t)k]]);
            out_puts("\n", out);
        }
    }
    out_puts("-999\n", out);
}

void zones(Conv* c) {
    FILE* out = c->out;
    int n = c->zones = section_count();
    int m = (int)c->ctm.size();
    std::vector<std::vector<double>> cc;
    out_printf(out, "%d ! zones:\n", n);
    if (n > 0) out_puts("! Z#  f  s#  c#  k#  l#  relHt    Vol  T0       P0  name u..\n", out);
    for (int i = 1; i <= n && records_go_on("zones"); i++) {
        int number = read_short(1);
        record_line_check("zone", i);
        record_number_check(number, i, "Zone number mis-match: ");
        unsigned flags = (uint16_t)read_short(0) & 0x0Bu;
        double relHt = read_float(0), T0 = read_float(0), P0 = read_float(0), vol = read_float(0);
        int reaction = read_short(0), u[4];
        for (int& x : u) x = read_short(0);
        std::string name = name_read();
        int level = read_short(0);
        ref_check(reaction, 0, c->reactions, "Invalid reaction number, zone ", number);
        ref_check(level, 0, c->levels, "Invalid level number, zone ", number);
        out_printf(out, "%4d %2u %3d %3d %3d %3d %7.3f %5g %6g %7g %s %d %d %d %d\n", number, flags, 0, 0,
                     reaction, level, relHt, vol, T0, P0, name.c_str(), u[0], u[1], u[2], u[3]);
        std::vector<double> row((size_t)m);
        for (int k = 0; k < m; k++) row[(size_t)k] = read_float(k == 0 ? 1 : 0);
        cc.push_back(row);
    }
    end_test(c);
    if (!convert_failed()) concentrations(c, cc, "! Z#");
}

void paths(Conv* c) {
    FILE* out = c->out;
    int n = section_head(out, "flow paths:",
                         "! P#  f  n#  m#  e#  f#  w#  a#  s#  c#  l#  relHt  mult wPset wPmod wazm Fahs "
                         "Xmax Xmin icn dir u..\n");
    for (int i = 1; i <= n && records_go_on("paths"); i++) {
        int v[9];
        for (int k = 0; k < 9; k++) {
            v[k] = read_short(k == 0 ? 1 : 0);
            if (k == 0) record_line_check("path", i);
        }
        record_number_check(v[0], i, "Path number mis-match: ");
        double p[6];
        for (double& x : p) x = read_float(0);
        int icon = read_short(0), dir = read_short(0), u1 = read_short(0), u2 = read_short(0),
            u3 = read_short(0);
        int level = read_short(0);
        ref_check(v[2], -1, c->zones, "Invalid zone number, path ", v[0]);
        ref_check(v[3], -1, c->zones, "Invalid zone number, path ", v[0]);
        ref_check(v[4], 0, c->afes, "Invalid flow element number, path ", v[0]);
        ref_check(v[5], 0, c->filters, "Invalid filter number, path ", v[0]);
        ref_check(v[6], 0, c->profiles, "Invalid wind profile number, path ", v[0]);
        ref_check(v[7], 0, c->weeks, "Invalid week-schedule number, path ", v[0]);
        ref_check(v[8], 0, c->systems, "Invalid AHS number, path ", v[0]);
        ref_check(level, 1, c->levels, "Invalid level number, path ", v[0], "; call Dravik");
        out_printf(out, "%4d %2u %3d %3d %3d %3d %3d %3d %3d %3d %3d ", v[0],
                     (unsigned)(uint16_t)v[1] & 0x1FFu, v[2], v[3], v[4], v[5], v[6], v[8], v[7], 0, level);
        bool wind = v[6] != 0;
        out_printf(out, "%7.3f %g %g %g %g %g %g %g %3u %2u %d %d %d\n", p[1], p[0], wind ? 0.0 : p[2],
                     wind ? p[2] : 0.0, wind ? p[3] : 0.0, wind ? 0.0 : p[3], p[4], p[5],
                     (unsigned)(uint16_t)icon, (unsigned)(uint16_t)dir, u1, u2, u3);
    }
    end_test(c);
}

void junctions(Conv* c) {
    FILE* out = c->out;
    int n = c->junctions = section_count();
    int m = (int)c->ctm.size();
    std::vector<std::vector<double>> cc;
    out_printf(out, "%d ! duct junctions:\n", n);
    if (n > 0) out_puts("! J#  f t  z#  w# dct  k#  s#  c#  l#  relHt  T0 P0 wPset wPmod wazm u..\n", out);
    for (int i = 1; i <= n && records_go_on("junctions"); i++) {
        int number = read_short(1);
        record_line_check("junction", i);
        record_number_check(number, i, "Junction number mis-match: ", "; call Dravik");
        unsigned f = (uint16_t)read_short(0), t = (uint16_t)read_short(0);
        double relHt = read_float(0), T = read_float(0), P = read_float(0), q1 = read_float(0),
               q2 = read_float(0);
        int zone = read_short(0), wind = read_short(0), duct = read_short(0), level = read_short(0), u[6];
        for (int& x : u) x = read_short(0);
        ref_check(zone, -1, c->zones, "Invalid zone number, junction ", number);
        ref_check(wind, 0, c->profiles, "Invalid wind profile number, junction ", number);
        ref_check(level, 0, c->levels, "Invalid level number, junction ", number);
        out_printf(out, "%4d %2u %1u %3d %3d %3d %3d %3d %3d %3d ", number, f, t, zone, wind, duct, 0, 0, 0,
                     level);
        out_printf(out, "%7.3f %g %g %g %g %g %d %d %d %d %d %d\n", relHt, T, P, wind ? 0.0 : q1,
                     wind ? q1 : 0.0, q2, u[0], u[1], u[2], u[3], u[4], u[5]);
        std::vector<double> row((size_t)m, 0.0);
        if (c->level > 2)
            for (int k = 0; k < m; k++) row[(size_t)k] = read_float(k == 0 ? 1 : 0);
        cc.push_back(row);
    }
    end_test(c);
    if (!convert_failed()) concentrations(c, cc, "! J#");
}

void ducts(Conv* c) {
    FILE* out = c->out;
    int n =
        section_head(out, "duct segments:", "! D#  f  n#  m#  e#  f#  s#  c# dir len Ain Aout sllc u..\n");
    for (int i = 1; i <= n && records_go_on("ducts"); i++) {
        int v[7];
        for (int k = 0; k < 7; k++) {
            v[k] = read_short(k == 0 ? 1 : 0);
            if (k == 0) record_line_check("duct", i);
        }
        record_number_check(v[0], i, "Duct number mis-match: ", "; call Dravik");
        unsigned dir = (uint8_t)read_short(0);
        double len = read_float(0), Ain = read_float(0), Aout = read_float(0), sllc = read_float(0);
        int u1 = read_short(0), u2 = read_short(0);
        ref_check(v[2], 0, c->junctions, "Invalid junction number, duct ", v[0]);
        ref_check(v[3], 0, c->junctions, "Invalid junction number, duct ", v[0]);
        ref_check(v[4], 0, c->dfes, "Invalid duct element number, duct ", v[0]);
        ref_check(v[5], 0, c->weeks, "Invalid week-schedule number, duct ", v[0]);
        ref_check(v[6], 0, c->filters, "Invalid filter number, duct ", v[0]);
        out_printf(out, "%4d %2u %3d %3d %3d %3d %3d %3d %3u %g %g %g %g %d %d\n", v[0],
                     (unsigned)(uint16_t)v[1], v[2], v[3], v[4], v[6], v[5], 0, dir, len, Ain, Aout, sllc, u1,
                     u2);
    }
    end_test(c);
}

void sources(Conv* c) {
    FILE* out = c->out;
    int n = section_head(out, "source/sinks:", "! #  z#  e#  s#  c#  mult  CC0\n");
    for (int i = 1; i <= n && records_go_on("source/sinks"); i++) {
        int v[4];
        for (int k = 0; k < 4; k++) {
            v[k] = read_short(k == 0 ? 1 : 0);
            if (k == 0) record_line_check("source/sink", i);
        }
        record_number_check(v[0], i, "S/S number mis-match");
        double mult = read_float(0), cc0 = read_float(0);
        ref_check(v[1], 1, c->zones, "Invalid zone number, source ", v[0]);
        ref_check(v[2], 1, c->cses, "Invalid element number, source ", v[0]);
        ref_check(v[3], 0, c->weeks, "Invalid week-schedule number, source ", v[0]);
        out_printf(out, "%3d %3d %3d %3d %3d %g %g\n", v[0], v[1], v[2], v[3], 0, mult, cc0);
    }
    end_test(c);
}

void occupancy_schedules(Conv* c) {
    FILE* out = c->out;
    int n = c->occupancy = section_count();
    out_printf(out, "%d ! occupancy schedules:\n", n);
    for (int i = 1; i <= n && records_go_on("occupancy schedules"); i++) {
        int number = read_short(1);
        record_line_check("occupancy schedule", i);
        record_number_check(number, i, "Occpancy-schedule number mis-match: ");
        int points = read_short(0);
        std::string name = name_read(), text = text_read();
        out_printf(out, "%d %d %s\n%s\n", number, points, name.c_str(), text.c_str());
        for (int k = 0; k < points && records_go_on("occupancy schedules"); k++) {
            int32_t t = read_time(1);
            record_line_check("point of occupancy schedule", i);
            int zone = read_short(0);
            ref_check(zone, -1, c->zones, "Invalid zone number, Occ ", number, "; call Dravik");
            out_printf(out, " %s %d\n", time_text(t), zone);
        }
    }
    end_test(c);
}

void exposures(Conv* c) {
    FILE* out = c->out;
    int n = section_count();
    int m = (int)c->ctm.size();
    out_printf(out, "%d ! exposures:\n", n);
    for (int i = 1; i <= n && records_go_on("exposures"); i++) {
        int number = read_short(1);
        record_line_check("exposure", i);
        record_number_check(number, i, "pexp number mis-match: ", "; call Dravik");
        int x1 = read_short(0), week = read_short(0);
        ref_check(week, 0, c->weeks, "Invalid week-schedule number, exposure ", number);
        double x2 = read_float(0), x3 = read_float(0), x4 = read_float(0);
        int x5 = read_short(0), x6 = read_short(0);
        std::string text = text_read();
        int occ[12];
        for (int k = 0; k < 12; k++) {
            occ[k] = read_short(k == 0 ? 1 : 0);
            ref_check(occ[k], 0, c->occupancy, "Invalid occupancy schedule number, exposure ", number);
        }
        struct Gen {
            double rate;
            int schedule, unit;
        };
        std::vector<Gen> gen((size_t)m);
        int positive = 0;
        for (Gen& g : gen) {
            g.rate = read_float(1);
            g.schedule = read_short(0);
            g.unit = read_short(0);
            // The schedule of the generation is the week schedule; the last field is its unit.
            ref_check(g.schedule, 0, c->weeks, "Invalid week-schedule number, exposure ", number);
            if (g.rate > 0) positive++;
        }
        out_printf(out, "%d %d %d %g %g %d %g %d %d\n%s\n", number, x1, positive, x2, x3, week, x4, x5, x6,
                     text.c_str());
        for (int k = 0; k < 12; k++) out_printf(out, " %d", occ[k]);
        out_puts(" ! occ. schd\n", out);
        for (int k = 0; k < m; k++)
            if (gen[(size_t)k].rate > 0)
                out_printf(out, " %s %d %g %d ! occ. gen\n", c->ctm[(size_t)k].name.c_str(),
                             gen[(size_t)k].schedule, gen[(size_t)k].rate, gen[(size_t)k].unit);
    }
    end_test(c);
}

void annotations(Conv* c) {
    FILE* out = c->out;
    int n = section_count();
    out_printf(out, "%d ! annotations:\n", n);
    for (int i = 1; i <= n && records_go_on("annotations"); i++) {
        int number = read_short(1);
        record_number_check(number, i, "Note number mis-match: ");
        char text[TEXT];
        token_read(text, 2, TEXT);
        const char* p = text;
        while (*p == ' ' || *p == '\t') p++;
        out_printf(out, "%d %s\n", number, p);
    }
    end_test(c);
}

}  // namespace

int project_convert_10_20(const char* path, const char* converted) {
    // Every line's values are read, and a value left over is refused at its line: the titles
    // after the end marks and a weather line's file name, which no step reads, are passed over
    // where they stand.
    ConvertStep s{path, converted};
    if (convert_open(&s, false) != 0) return 1;
    Conv c;
    c.out = s.out;
    std::string description = text_read();
    if (description.size() > 71) {
        convert_refuse("Buffer overflow: ", description.c_str());
        description.resize(71);
    }
    bool done = false;
    do {
        run_control_convert(&c, description);
        if (convert_failed()) break;
        species(&c);
        if (convert_failed()) break;
        levels(&c);
        if (convert_failed()) break;
        day_schedules(&c);
        if (convert_failed()) break;
        week_schedules(&c);
        if (convert_failed()) break;
        wind_profiles(&c);
        if (convert_failed()) break;
        kinetic_reactions(&c);
        if (convert_failed()) break;
        filters(&c);
        if (convert_failed()) break;
        source_sink_elements(&c);
        if (convert_failed()) break;
        c.afes = elements(&c);
        if (convert_failed()) break;
        c.dfes = elements(&c);
        if (convert_failed()) break;
        out_puts("0 ! control nodes:\n-999\n", c.out);
        systems(&c);
        if (convert_failed()) break;
        zones(&c);
        if (convert_failed()) break;
        paths(&c);
        if (convert_failed()) break;
        junctions(&c);
        if (convert_failed()) break;
        ducts(&c);
        if (convert_failed()) break;
        sources(&c);
        if (convert_failed()) break;
        occupancy_schedules(&c);
        if (convert_failed()) break;
        exposures(&c);
        if (convert_failed()) break;
        annotations(&c);
        done = true;
    } while (false);
    return convert_finish(&s, done, "end project file.\n");
}
