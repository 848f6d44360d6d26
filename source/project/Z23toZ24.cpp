// 2.3 to 2.4: the building test pressure and output flags in the run control, object -1 on
// ambient-zone icons, the filter element and filter records, colour fields of zones,
// junctions and ducts, and the one-dimensional zone data of both 2.3 revisions.
#include "project/Z23toZ24.h"

#include <cstring>

#include "core/Error.h"
#include "core/Parse.h"
#include "core/Reader.h"
#include "core/Utils.h"
#include "model/RunControl.h"
#include "project/Sections.h"
#include "project/Zconvert.h"

namespace {

const char* const kRead = "PRJ read error; see LOG file";

void run_control_convert(FILE* out) {
    rc_rows_convert(out);
    rc_weather_convert(out);
    lines_copy(out, 7);
    rc_wpc_convert(out);
    rc_location_convert(out);

    rc_airflow_convert(out, true);

    int slae = read_short(1), rs = read_short(0), aflmaxi = read_short(0);
    double aflcnvg = read_float(0);
    int aflinit = read_short(0), Tadj = read_short(0);
    out_puts("!   slae rs aflmaxi aflcnvg aflinit Tadj\n", out);
    out_printf(out, "%7d %3d %6d %7g %6d %4d\n", slae, rs, aflmaxi, aflcnvg, aflinit, Tadj);

    rc_cyclic_convert(out);
    for (int k = 0; k < 2; k++) {
        int m = read_short(1), r = read_short(0), mx = read_short(0);
        double rc = read_float(0), ac = read_float(0), rl = read_float(0), gamma = read_float(0);
        int u = read_short(0);
        out_printf(out, "      %5d %3d %4d %9.2e %9.2e %5.3f %5.3f %3d %s\n", m, r, mx, rc, ac, rl, gamma,
                     u, k == 0 ? "! (non-trace)" : "! (trace)");
    }

    int sts = read_short(1), dz = read_short(0), dd = read_short(0);
    double celldx = read_float(0);
    int vjt = read_short(0), udx = read_short(0);
    out_puts("!sim_sts sim_1dz sim_1dd celldx sim_vjt udx\n", out);
    out_printf(out, "%6d %7d %7d %8.3f %5d %4d\n", sts, dz, dd, celldx, vjt, udx);

    int tsdens = read_short(1);
    double tsrelax = read_float(0);
    int tsmaxi = read_short(0);
    if (tsmaxi < 2) tsmaxi = 2;
    out_puts("!tsdens relax tsmaxi\n", out);
    out_printf(out, "%6d %6.2f %5d\n", tsdens, tsrelax, tsmaxi);

    rc_dates_convert(out);

    int list = read_short(1), doDlg = read_short(0);
    int flags[32];
    // The list and the first flags, the next eight and the rest: three lines.
    for (int k = 0; k < 32; k++) flags[k] = (int8_t)read_short(k == 3 || k == 11 ? 1 : 0);
    out_puts("!list doDlg pfsave zfsave zcsave\n", out);
    out_printf(out, "%4d %5d %6d %6d %6d\n", list, doDlg, flags[0], flags[1], flags[2]);
    out_puts("!vol ach -bw cbw exp -bw age -bw\n", out);
    for (int k = 3; k <= 10; k++) out_printf(out, "%3d ", flags[k]);
    out_puts("\n!...\n", out);
    for (int k = 11; k <= 31; k++) out_printf(out, " %d", flags[k]);
    out_puts("\n!valZ valD valC\n", out);
    out_printf(out, "%4d %4d %4d\n", 0, 0, 0);
    section_end(out, kRead);
}

void levels(FILE* out) {
    int n = section_count();
    out_printf(out, "%d ! levels plus icon data:\n", n);
    out_puts("! #  refHt   delHt  ni  u  name\n", out);
    for (int i = 1; i <= n && records_go_on("levels"); i++) {
        int number = read_int(1);
        record_line_check("level", i);
        record_number_check(number, i, "Level number mis-match: ");
        double ref = read_float(0), height = read_float(0);
        int icons = read_int(0), u1 = read_short(0), u2 = read_short(0);
        char name[64];
        token_read(name, 0, (int)sizeof name);
        out_printf(out, "%3d %7.3f %7.3f %d %d %d %s\n", number, ref, height, icons, u1, u2, name);
        out_puts("!icn col row  #\n", out);
        for (int k = 0; k < icons && records_go_on("levels"); k++) {
            int code = read_short(1);
            record_line_check("icon of level", i);
            int col = read_short(0), row = read_short(0), object = read_int(0);
            if (code == 7) object = -1;
            out_printf(out, " %3d %3d %3d %3d\n", code, col, row, object);
        }
    }
    section_end(out, kRead);
}

void filter_elements(FILE* out) {
    static const char* const kinds[] = {"cef", "pf0", "gf0", "spf", ""};
    int n = section_count();
    out_printf(out, "%d ! filter elements:\n", n);
    for (int i = 1; i <= n && records_go_on("filter elements"); i++) {
        int number = read_int(1);
        record_line_check("filter element", i);
        record_number_check(number, i, "Filter element number mis-match: ");
        char kind[64], name[64], description[256];
        token_read(kind, 0, (int)sizeof kind);
        const int64_t kind_at = section_token_mark();
        double a = read_float(0), b = read_float(0), c = read_float(0);
        int u1 = read_short(0), u2 = read_short(0);
        token_read(name, 0, (int)sizeof name);
        line_read(description, (int)sizeof description);
        out_printf(out, "%d %s %g %g %g %d %d %s\n%s\n", number, kind, a, b, c, u1, u2, name, description);
        int k = section_keyword_index(kind, kinds, kind_at);
        if (k == 0) {
            int count = read_short(1);
            out_printf(out, "%3d\n", count);
            species_values_copy(out, count, "  ");
        } else if (k == 1) {
            int count = read_short(1), unit = read_short(0);
            out_printf(out, " %d %d\n", count, unit);
            for (int j = 0; j < count && records_go_on("filter elements"); j++) {
                double x = read_float(1), y = read_float(0);
                out_printf(out, "  %g %g\n", x, y);
            }
        } else if (k == 2) {
            int count = read_short(1);
            out_printf(out, " %d\n", count);
            for (int j = 0; j < count && records_go_on("filter elements"); j++) {
                char species[64];
                token_read(species, 1, (int)sizeof species);
                int points = read_short(0);
                out_printf(out, "  %s %g %d\n", species, 0.0, points);
                for (int p = 0; p < points && records_go_on("filter elements"); p++) {
                    double x = read_float(1), y = read_float(0);
                    out_printf(out, "  %g %g\n", x, y);
                }
            }
        } else {
            convert_refuse("Invalid filter element type ", kind);
        }
    }
    section_end(out, kRead);
}

void filters(FILE* out) {
    int n = section_count();
    out_printf(out, "%d ! filters:\n", n);
    for (int i = 1; i <= n && records_go_on("filters"); i++) {
        int number = read_int(1);
        record_line_check("filter", i);
        record_number_check(number, i, "Filter number mis-match: ");
        int element = read_int(0);
        out_printf(out, "%3d %3d %3d\n", number, element, 1);
        // The value and the count stand on the filter's line (as 2.2 wrote them) or on the next.
        double load = read_float(reader_line_ends() ? 1 : 0);
        int count = read_short(0);
        out_printf(out, "   %g %d\n", load, count);
        species_values_copy(out, count, "   ");
    }
    section_end(out, kRead);
}

void zones(FILE* out) {
    int n = section_head(
        out, "zones:", "! Z#  f  s#  c#  k#  l#  relHt    Vol  T0  P0  name  clr u..  axs  1-D data:\n");
    bool six = file_revision >= 'a' && file_revision <= 'z';
    for (int i = 1; i <= n && records_go_on("zones"); i++) {
        int number = read_short(1);
        record_line_check("zone", i);
        record_number_check(number, i, "Zone number mis-match: ");
        unsigned flags = (uint16_t)read_short(0) & 0x1F;
        int s = read_short(0), c = read_short(0), k = read_short(0), l = read_short(0);
        double relHt = read_float(0), vol = read_float(0), T0 = read_float(0), P0 = read_float(0);
        char name[64];
        token_read(name, 0, (int)sizeof name);
        int u[4];
        for (int& v : u) v = read_short(0);
        int axs = read_short(0);
        out_printf(out, "%4d %2u %3d %3d %3d %3d %7.3f %5g %6g %g %s %d %d %d %d %d", number, flags, s, c,
                     k, l, relHt, vol, T0, P0, name, -1, u[0], u[1], u[2], u[3]);
        if (axs >= 1 && axs <= 3) {
            char marker[16];
            token_read(marker, 0, (int)sizeof marker);
            double xyz[6] = {0, 0, 0, 0, 0, 0};  // X1 Y1 Z1 X2 Y2 Z2
            if (six) {
                for (double& v : xyz) v = read_float(0);
            } else {
                xyz[axs - 1] = read_float(0);
                xyz[axs + 2] = read_float(0);
            }
            double f1 = read_float(0), f2 = read_float(0);
            int s1 = read_short(0), s2 = read_short(0);
            out_printf(out, " %d 1D: %7.3f %7.3f %7.3f %7.3f %7.3f %7.3f %g %g %d %d\n", axs, xyz[0],
                         xyz[1], xyz[2], xyz[3], xyz[4], xyz[5], f1, f2, s1, s2);
        } else {
            out_printf(out, " %d\n", 0);
        }
    }
    section_end(out, kRead);
}

void junctions(FILE* out) {
    int n = section_head(
        out, "duct junctions:",
        "! J#  f t  z#  dct  k#  s#  c#  l#    X       Y     relHt  T0    P0 icon clr u.. Terminal:\n");
    for (int i = 1; i <= n && records_go_on("junctions"); i++) {
        int number = read_short(1);
        record_line_check("junction", i);
        record_number_check(number, i, "Junction number mis-match: ");
        unsigned flags = (uint16_t)read_short(0), type = (uint16_t)read_short(0);
        int v[6];
        for (int& x : v) x = read_short(0);
        double X = read_float(0), Y = read_float(0), relHt = read_float(0), T0 = read_float(0),
               P0 = read_float(0);
        int icon = read_short(0), u[4];
        for (int& x : u) x = read_short(0);
        out_printf(out, "%4d %2u %1u %3d %3d %3d %3d %3d %3d", number, flags, type, v[0], v[1], v[2], v[3],
                     v[4], v[5]);
        out_printf(out, " %7.3f %7.3f %7.3f %g %g", X, Y, relHt, T0, P0);
        out_printf(out, " %d %d %d %d %d %d", icon, -1, u[0], u[1], u[2], u[3]);
        if ((int16_t)type > 0) {
            char marker[16];
            token_read(marker, 0, (int)sizeof marker);
            int a = read_short(0), b = read_short(0);
            double r1 = read_float(0), r2 = read_float(0), r3 = read_float(0);
            int c = read_short(0);
            double r[6];
            for (double& x : r) x = read_float(0);
            int t[4];
            for (int& x : t) x = read_short(0);
            out_printf(out, " T: %d %d %g %g %g %d %g %g %g", a, b, r1, r2, r3, c, r[0], r[1], r[2]);
            out_printf(out, " %g %g %g %d %d %d %d", r[3], r[4], r[5], t[0], t[1], t[2], t[3]);
        }
        out_puts("\n", out);
    }
    section_end(out, kRead);
}

void ducts(FILE* out) {
    int n = section_head(out,
                         "duct segments:", "! D#  f  n#  m#  e#  f#  s#  c# dir len Ain Aout sllc clr u..\n");
    for (int i = 1; i <= n && records_go_on("ducts"); i++) {
        int number = read_short(1);
        record_line_check("duct", i);
        record_number_check(number, i, "Duct number mis-match: ");
        unsigned flags = (uint16_t)read_short(0);
        int v[7];
        for (int& x : v) x = read_short(0);
        double len = read_float(0), Ain = read_float(0), Aout = read_float(0), sllc = read_float(0);
        int u1 = read_short(0), u2 = read_short(0);
        out_printf(out, "%4d %2u %3d %3d %3d %3d %3d %3d %3d %g %g %g %g %d %d %d\n", number, flags, v[0],
                     v[1], v[2], v[3], v[4], v[5], v[6], len, Ain, Aout, sllc, -1, u1, u2);
    }
    section_end(out, kRead);
}

// Reads the 2.3 header; 0, or 1 after "Not a VorodiD file".
int header(FILE* out, const char* path) {
    char token[64];
    token_read(token, 1, (int)sizeof token);
    if (std::strcmp(token, "VorodiD") != 0) {
        ERR_REPORT(SEV_ERROR, path, "Not a VorodiD file");
        return 1;
    }
    token_read(token, 0, (int)sizeof token);
    file_revision = token[0] && token[1] && token[2] ? token[3] : '\0';
    error_report(ERR_COUNT_RESET, __FILE__, __LINE__, "");
    read_short(0);
    char description[256];
    line_read(description, (int)sizeof description);
    out_printf(out, "VorodiD 2.4 0\n%s\n", description);
    return 0;
}

}  // namespace

int project_convert_23_24(const char* path, const char* converted) {
    ConvertStep s{path, converted};
    if (convert_open(&s, true) != 0) return 1;
    FILE* out = s.out;
    if (header(out, path) != 0) {
        convert_input_close();
        std::fclose(out);
        return 1;
    }
    bool done = false;
    do {
        run_control_convert(out);
        if (convert_failed()) break;
        section_copy(out);
        levels(out);
        if (convert_failed()) break;
        for (int k = 0; k < 4; k++) section_copy(out);
        filter_elements(out);
        if (convert_failed()) break;
        filters(out);
        if (convert_failed()) break;
        for (int k = 0; k < 6; k++) section_copy(out);
        zones(out);
        if (convert_failed()) break;
        section_copy(out);
        section_copy(out);
        junctions(out);
        if (convert_failed()) break;
        section_copy(out);
        ducts(out);
        if (convert_failed()) break;
        for (int k = 0; k < 4; k++) section_copy(out);
        done = true;
    } while (false);
    return convert_finish(&s, done, "* end project file.\n");
}
