// 2.2 to 2.3: control node data lines, the zones' one-dimensional flag, terminal data moved
// from the junction and its duct into a terminal block, source/sink location boxes and
// occupancy schedule point coordinates.
#include "project/Z22toZ23.h"

#include <cstring>
#include <vector>

#include "core/Error.h"
#include "core/Parse.h"
#include "core/Reader.h"
#include "core/Utils.h"
#include "project/Sections.h"
#include "project/Zconvert.h"

namespace {

const char* const kRead = "PRJ read error; see LOG file";

const char* const kControlKinds[] = {"sns", "sch", "set", "cvf", "dvf", "log", "pas", "mod", "hys", "abs",
                                     "bin", "dls", "dlx", "int", "rav", "inv", "and", "or",  "xor", "add",
                                     "sub", "mul", "div", "sum", "avg", "max", "min", "lls", "uls", "lbs",
                                     "ubs", "llc", "ulc", "pc1", "pi1", "sup", "sns", "sph", ""};

enum Group { SENSOR, LIST, NO_DATA, DATA_LINE, UNKNOWN };

Group control_group(int k) {
    switch (k) {
        case 0:
            return SENSOR;
        case 23:
        case 24:
        case 25:
        case 26:
            return LIST;
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 7:
        case 8:
        case 11:
        case 12:
        case 13:
        case 14:
        case 29:
        case 30:
        case 33:
        case 34:
        case 35:
            return DATA_LINE;
        case 6:
        case 9:
        case 10:
        case 15:
        case 16:
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
        case 22:
        case 27:
        case 28:
        case 31:
        case 32:
        case 37:
            return NO_DATA;
        default:
            return UNKNOWN;
    }
}

void control_nodes(FILE* out, int n) {
    for (int i = 1; i <= n && records_go_on("control nodes"); i++) {
        int number = read_short(1);
        record_line_check("control node", i);
        char kind[64], name[64], description[256];
        token_read(kind, 0, (int)sizeof kind);
        const int64_t kind_at = section_token_mark();
        int seq = read_short(0);
        unsigned f = (uint16_t)read_short(0);
        int count = read_short(0), c1 = read_short(0), c2 = read_short(0);
        token_read(name, 0, (int)sizeof name);
        line_read(description, (int)sizeof description);
        out_printf(out, "%3d %3s %3d %1u %1d %3d %3d %s\n%s\n", number, kind, seq, f, count, c1, c2, name,
                     description);
        switch (control_group(section_keyword_index(kind, kControlKinds, kind_at))) {
            case SENSOR: {
                double a = read_float(1), b = read_float(0), c = read_float(0), d = read_float(0);
                int s1 = read_short(0), s2 = read_short(0), s3 = read_short(0);
                char species[64];
                token_read(species, 0, (int)sizeof species);
                out_printf(out, " %g %g %g %g %d %d %d %7.3f %7.3f %7.3f %d %s\n", a, b, c, d, s1, s2, s3,
                             0.0, 0.0, 0.0, 0, species);
                break;
            }
            case LIST: {
                int names = read_short(1);
                out_printf(out, "%d", names);
                for (int k = 0; k < names && records_go_on("control nodes"); k++) {
                    char node[64];
                    token_read(node, 0, (int)sizeof node);
                    out_printf(out, " %s", node);
                }
                out_puts("\n", out);
                break;
            }
            case NO_DATA:
                out_puts("\n", out);
                break;
            case DATA_LINE: {
                char line[1024];
                line_read(line, (int)sizeof line);
                out_printf(out, "%s\n", line);
                break;
            }
            case UNKNOWN:
                convert_refuse("Invalid control type ", kind);
                break;
        }
    }
}

void super_elements(FILE* out) {
    int n = section_count();
    out_printf(out, "%d ! control super elements:\n", n);
    if (n != 0) out_puts("! #   f  in out  nn  ni name\n", out);
    for (int i = 1; i <= n && records_go_on("super elements"); i++) {
        int v[6];
        for (int k = 0; k < 6; k++) {
            v[k] = read_short(k == 0 ? 1 : 0);
            if (k == 0) record_line_check("super element", i);
        }
        char name[64], description[256];
        token_read(name, 0, (int)sizeof name);
        line_read(description, (int)sizeof description);
        out_printf(out, "%3d %3d %3d %3d %3d %3d %s\n%s\n", v[0], v[1], v[2], v[3], v[4], v[5], name,
                     description);
        int nodes = section_count();
        out_printf(out, "%d ! sub-nodes:\n", nodes);
        if (nodes > 0) out_puts("! # typ seq f n  c1  c2  s# data\n", out);
        control_nodes(out, nodes);
        for (int k = 0; k < v[5] && records_go_on("super elements"); k++) {
            int code = read_short(1), col = read_short(0), row = read_short(0), number = read_short(0);
            out_printf(out, " %3d %3d %3d %3d\n", code, col, row, number);
        }
    }
    section_end(out, kRead);
}

void project_control_nodes(FILE* out) {
    int n = section_head(out, "control nodes:", "! # typ seq f n  c1  c2  s# data\n");
    control_nodes(out, n);
    section_end(out, kRead);
}

void zones(FILE* out) {
    int n = section_head(
        out, "zones:", "! Z#  f  s#  c#  k#  l#  relHt    Vol  T0   P0 name u..  axs  1-D data:\n");
    for (int i = 1; i <= n && records_go_on("zones"); i++) {
        int v[6];
        for (int k = 0; k < 6; k++) {
            v[k] = read_short(k == 0 ? 1 : 0);
            if (k == 0) record_line_check("zone", i);
        }
        double relHt = read_float(0), vol = read_float(0), T = read_float(0), P = read_float(0);
        char name[64];
        token_read(name, 0, (int)sizeof name);
        int u[4];
        for (int& x : u) x = read_short(0);
        out_printf(out, "%4d %2u %3d %3d %3d %3d %7.3f %5g %6g %g %s %d %d %d %d %d \n", v[0],
                     (unsigned)(uint16_t)v[1], v[2], v[3], v[4], v[5], relHt, vol, T, P, name, u[0], u[1],
                     u[2], u[3], 0);
    }
    section_end(out, kRead);
}

struct Jct {
    int v[10];    // number, flags, type, zone, wind profile, duct, reaction, schedule, control, level
    double r[8];  // X, Y, relHt, T, P, wPset, wPmod, wazm
    double area = 0, loss = 0;
    int u[4];
    int b[3];
};
struct Dct {
    int v[9];     // number, flags, n, m, element, filter, schedule, control, direction
    double r[4];  // length, Ain, Aout, sllc
    int u[2];
};

// Junctions and duct segments with the junction concentrations between them. false after
// a read error (nothing written for these sections).
bool junctions_ducts(FILE* out) {
    int n = section_count();
    std::vector<Jct> jct((size_t)n);
    for (Jct& j : jct) {
        if (!records_go_on("junctions")) break;
        for (int k = 0; k < 10; k++) {
            j.v[k] = read_short(k == 0 ? 1 : 0);
            if (k == 0) record_line_check("junction", (int)(&j - jct.data()) + 1);
        }
        for (double& x : j.r) x = read_float(0);
        for (int& x : j.u) x = read_short(0);
        for (int& x : j.b) x = (uint8_t)read_short(0);
        j.v[1] = 0;
        if (j.v[2] > 0) {
            if (j.v[2] == 3) j.v[1] = 1;
            if (j.v[3] < 0) j.v[2] = 3;
        }
        if (convert_failed()) return false;
    }
    if (!section_end_check("PRJ read error")) return false;
    int64_t mark = reader_tell();
    int32_t mark_line_start = reader_at_line_start;
    section_skip();
    int m = section_count();
    std::vector<Dct> dct((size_t)m);
    for (Dct& d : dct) {
        if (!records_go_on("ducts")) break;
        for (int k = 0; k < 9; k++) {
            d.v[k] = read_short(k == 0 ? 1 : 0);
            if (k == 0) record_line_check("duct", (int)(&d - dct.data()) + 1);
        }
        for (double& x : d.r) x = read_float(0);
        for (int& x : d.u) x = read_short(0);
        d.v[1] = 0;
        for (int end = 2; end <= 3; end++) {
            int number = d.v[end];
            if (number < 1 || number > n) continue;
            Jct& j = jct[(size_t)number - 1];
            if (j.v[2] <= 0) continue;
            j.area = d.r[1];
            d.r[3] /= 2;
            j.loss = d.r[3] < 0.001 ? 0.001 : d.r[3];
        }
        if (convert_failed()) return false;
    }
    if (!section_end_check("PRJ read error")) return false;

    out_printf(out, "%d ! duct junctions:\n", n);
    if (n > 0)
        out_puts("! J#  f t  z#  dct  k#  s#  c#  l#    X       Y     relHt  T0   P0 icon u.. Terminal:\n",
                   out);
    for (const Jct& j : jct) {
        out_printf(out, "%4d %2u %1u %3d %3d %3d %3d %3d %3d %7.3f %7.3f %7.3f", j.v[0], (unsigned)j.v[1],
                     (unsigned)j.v[2], j.v[3], j.v[5], j.v[6], j.v[7], j.v[8], j.v[9], j.r[0], j.r[1],
                     j.r[2]);
        out_printf(out, " %g %g %d %d %d %d %d", j.r[3], j.r[4], j.b[0], j.u[0], j.u[1], j.u[2], j.u[3]);
        if (j.v[2] > 0)
            out_printf(out, " T: 0 %d %g %g %g 0 %g %g 0 %g 0 0.8 0 0 %d %d", j.v[4], j.r[5], j.r[6],
                         j.r[7], j.area, j.area, j.loss, j.b[1], j.b[2]);
        out_puts("\n", out);
    }
    out_puts("-999\n", out);

    reader_seek(mark, 0);
    reader_at_line_start = mark_line_start;
    section_copy(out);
    section_skip();

    out_printf(out, "%d ! duct segments:\n", m);
    if (m > 0) out_puts("! D#  f  n#  m#  e#  f#  s#  c# dir len Ain Aout sllc u..\n", out);
    for (const Dct& d : dct)
        out_printf(out, "%4d %2d %3d %3d %3d %3d %3d %3d %3d %g %g %g %g %d %d\n", d.v[0], d.v[1], d.v[2],
                     d.v[3], d.v[4], d.v[5], d.v[6], d.v[7], d.v[8], d.r[0], d.r[1], d.r[2], d.r[3], d.u[0],
                     d.u[1]);
    out_puts("-999\n", out);
    return true;
}

void sources(FILE* out) {
    int n =
        section_head(out, "source/sinks:", "! #  z#  e#  s#  c#  mult   CC0  (X, Y, H)min  (X, Y, H)max u\n");
    for (int i = 1; i <= n && records_go_on("source/sinks"); i++) {
        int v[5];
        for (int k = 0; k < 5; k++) {
            v[k] = read_short(k == 0 ? 1 : 0);
            if (k == 0) record_line_check("source/sink", i);
        }
        double mult = read_float(0), cc0 = read_float(0);
        out_printf(out, "%3d %3d %3d %3d %3d %5g %5g  %g %g %g  %g %g %g  %d\n", v[0], v[1], v[2], v[3],
                     v[4], mult, cc0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0);
    }
    section_end(out, kRead);
}

void occupancy_schedules(FILE* out) {
    int n = section_count();
    out_printf(out, "%d ! occupancy schedules:\n", n);
    for (int i = 1; i <= n && records_go_on("occupancy schedules"); i++) {
        int number = read_short(1);
        record_line_check("occupancy schedule", i);
        int points = read_short(0);
        char name[64], line[256];
        token_read(name, 0, (int)sizeof name);
        out_printf(out, "%d %d %d %s\n", number, points, 0, name);
        line_read(line, (int)sizeof line);
        out_printf(out, "%s\n", line);
        for (int k = 0; k < points && records_go_on("occupancy schedules"); k++) {
            line_read(line, (int)sizeof line);
            out_printf(out, "%s %7.3f %7.3f %7.3f\n", line, 0.0, 0.0, 0.0);
        }
    }
    section_end(out, kRead);
}

}  // namespace

int project_convert_22_23(const char* path, const char* converted) {
    ConvertStep s{path, converted};
    if (convert_open(&s, true) != 0) return 1;
    FILE* out = s.out;
    char line[1024];
    line_read(line, (int)sizeof line);
    out_puts("VorodiD 2.3 0\n", out);
    bool done = false;
    do {
        for (int k = 0; k < 12; k++) section_copy(out);
        if (convert_failed()) break;
        super_elements(out);
        if (convert_failed()) break;
        project_control_nodes(out);
        if (convert_failed()) break;
        section_copy(out);
        zones(out);
        if (convert_failed()) break;
        section_copy(out);
        section_copy(out);
        if (convert_failed()) break;
        if (!junctions_ducts(out) || convert_failed()) break;
        sources(out);
        if (convert_failed()) break;
        occupancy_schedules(out);
        if (convert_failed()) break;
        section_copy(out);
        section_copy(out);
        done = true;
    } while (false);
    return convert_finish(&s, done, "* end project file.\n");
}
