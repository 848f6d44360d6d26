// 2.0 to 2.1: the values, WPC and EWC files and the WPC settings in the run control, particle
// data of the species, drawing coordinates of paths and junctions and further unit fields.
#include "project/Z20toZ21.h"

#include <cstring>

#include "core/Error.h"
#include "core/Parse.h"
#include "core/Reader.h"
#include "project/Zconvert.h"

namespace {

const char* const kRead = "PRJ read error";

void run_control_convert(FILE* out) {
    rc_rows_convert(out);
    rc_weather_convert(out);
    lines_copy(out, 2);
    out_puts(
        "null ! no continuous values file\nnull ! no discrete values file\nnull ! no WPC file\n"
        "null ! no EWC file\nWPC description\n!  Xref    Yref    Zref   angle u\n"
        "   0.000   0.000   0.000   0.00 0\n! epsP epsS  tShift  dStart  dEnd wp mf\n"
        "  0.01 0.01 00:00:00    1/1   1/1  0  0\n",
        out);
    rc_location_convert(out);

    rc_airflow_convert(out, false);
    int afslae = read_short(1), aflmaxi = read_short(0);
    double aflcnvg = read_float(0);
    int afrseq = read_short(0), aflinit = read_short(0), Tadj = read_short(0);
    out_puts("!   afslae aflmaxi aflcnvg afrseq aflinit Tadj\n", out);
    out_printf(out, "%9d %7d %7g %6d %7d %4d\n", afslae, aflmaxi, aflcnvg, afrseq, aflinit, Tadj);

    int sim_mf = read_short(1), maxi = read_short(0);
    double rel = read_float(0), abs = read_float(0), relax = read_float(0);
    int ucc = read_short(0);
    out_puts("!sim_mf method maxi   relcnvg   abscnvg relax gamma ucc\n", out);
    out_printf(out, "%6d       %6d %9.2e %9.2e %5.3f       %3d ! (cyclic)\n", sim_mf, maxi, rel, abs, relax,
                 ucc);
    for (int k = 0; k < 2; k++) {
        int method = read_short(1), mx = read_short(0);
        double rc = read_float(0), ac = read_float(0), rl = read_float(0), gamma = read_float(0);
        int u = read_short(0);
        out_printf(out, "       %6d  %4d %9.2e %9.2e %5.3f %5.3f %3d %s\n", method, mx, rc, ac, rl, gamma,
                     u, k == 0 ? "! (non-trace)" : "! (trace)");
    }
    int sim_vt = read_short(1), tsdens = read_short(0);
    double tsrelax = read_float(0);
    int tsmaxi = read_short(0);
    out_puts("!sim_vt tsdens relax tsmaxi\n", out);
    out_printf(out, "%6d %6d %6.2f %5d\n", sim_vt, tsdens, tsrelax, tsmaxi);

    rc_dates_convert(out);

    int list = read_short(1);
    int flags[32];
    // The list and the first flags, the next eight and the rest: three lines.
    for (int k = 0; k < 32; k++) flags[k] = (int8_t)read_short(k == 3 || k == 11 ? 1 : 0);
    out_puts("!list pfsave zfsave zcsave\n", out);
    out_printf(out, "%4d %6d %6d %6d\n", list, flags[0], flags[1], flags[2]);
    out_puts("!abwf abwd abnf cbwf cbwd cbnf xbwf xbwd\n", out);
    for (int k = 3; k <= 10; k++) out_printf(out, "%4d ", flags[k]);
    out_puts("\n!... _doDlg\n", out);
    for (int k = 11; k <= 31; k++) out_printf(out, " %d", flags[k]);
    out_puts("\n", out);
    section_end(out, kRead);
}

void species(FILE* out) {
    contaminants_convert(out);
    int m = section_head(
        out,
        "species:", "! # s t   molwt    mdiam       edens       decay       CCdef        Cp    u...  name\n");
    for (int i = 0; i < m && records_go_on("species"); i++) {
        int number = read_short(1);
        record_line_check("species", i + 1);
        int s = read_short(0), t = read_short(0);
        double molwt = read_float(0), decay = read_float(0), ccdef = read_float(0), cp = read_float(0);
        int unit = read_short(0);
        char name[64], description[256];
        token_read(name, 0, (int)sizeof name);
        line_read(description, (int)sizeof description);
        out_printf(out, "%3d %d %d %8.4f %11.4e %11.4e %11.4e %11.4e %8.3f %d %d %d %s\n%s\n", number, s, t,
                     molwt, 0.0, 0.0, decay, ccdef, cp, unit, 0, 0, name, description);
    }
    section_end(out, kRead);
}

void paths(FILE* out) {
    int n = section_head(out, "flow paths:",
                         "! P#  f  n#  m#  e#  f#  w#  a#  s#  c#  l#    X       Y      relHt  mult wPset "
                         "wPmod wazm Fahs Xmax Xmin icn dir u..\n");
    for (int i = 0; i < n && records_go_on("paths"); i++) {
        int v[11];
        for (int k = 0; k < 11; k++) {
            v[k] = read_short(k == 0 ? 1 : 0);
            if (k == 0) record_line_check("path", i + 1);
        }
        unsigned old = (uint16_t)v[1];
        unsigned flags = ((old & 0xFFFEu) << 2) | (old & 1u);
        double r[8];
        for (double& x : r) x = read_float(0);
        int icon = read_short(0), dir = read_short(0), u1 = read_short(0), u2 = read_short(0),
            u3 = read_short(0);
        out_printf(out, "%4d %2u %3d %3d %3d %3d %3d %3d %3d %3d %3d ", v[0], flags, v[2], v[3], v[4], v[5],
                     v[6], v[7], v[8], v[9], v[10]);
        out_printf(out, "%7.3f %7.3f %7.3f %g %g %g %g %g %g %g %3u %2u %d %d %d %d\n", 0.0, 0.0, r[0],
                     r[1], r[2], r[3], r[4], r[5], r[6], r[7], (unsigned)(uint8_t)icon,
                     (unsigned)(uint8_t)dir, u1, 0, u2, u3);
    }
    section_end(out, kRead);
}

void junctions(FILE* out) {
    int n = section_head(
        out, "duct junctions:",
        "! J#  f t  z#  w# dct  k#  s#  c#  l#    X       Y      relHt  T0 P0 wPset wPmod wazm u..\n");
    for (int i = 0; i < n && records_go_on("junctions"); i++) {
        int v[10];
        for (int k = 0; k < 10; k++) {
            v[k] = read_short(k == 0 ? 1 : 0);
            if (k == 0) record_line_check("junction", i + 1);
        }
        double r[6];
        for (double& x : r) x = read_float(0);
        int u[6];
        for (int& x : u) x = read_short(0);
        out_printf(out, "%4d %2u %1u %3d %3d %3d %3d %3d %3d %3d ", v[0], (unsigned)(uint16_t)v[1],
                     (unsigned)(uint16_t)v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]);
        out_printf(out, "%7.3f %7.3f %7.3f %g %g %g %g %g %d %d %d %d %d %d %d\n", 0.0, 0.0, r[0], r[1],
                     r[2], r[3], r[4], r[5], u[0], 0, u[1], u[2], (uint8_t)u[3], (uint8_t)u[4],
                     (uint8_t)u[5]);
    }
    section_end(out, kRead);
}

}  // namespace

int project_convert_20_21(const char* path, const char* converted) {
    ConvertStep s{path, converted};
    if (convert_open(&s, false) != 0) return 1;
    FILE* out = s.out;
    title_convert(out, "2.1");
    bool done = false;
    do {
        run_control_convert(out);
        if (convert_failed()) break;
        species(out);
        if (convert_failed()) break;
        for (int k = 0; k < 13; k++) section_copy(out);
        if (convert_failed()) break;
        paths(out);
        if (convert_failed()) break;
        junctions(out);
        if (convert_failed()) break;
        for (int k = 0; k < 6; k++) section_copy(out);
        done = true;
    } while (false);
    return convert_finish(&s, done, "* end project file.\n");
}
