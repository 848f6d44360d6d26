// 2.1 to 2.2: filters become constant-efficiency filter elements with one filter of its own
// for every path and duct that used one, split element titles, an empty super elements
// section, the rearranged solver settings and the species' diffusion coefficient.
#include "project/Z21toZ22.h"

#include <cstring>
#include <vector>

#include "core/Error.h"
#include "core/Parse.h"
#include "core/Reader.h"
#include "project/Zconvert.h"

namespace {

const char* const kRead = "PRJ read error";
const char* const kReadLog = "PRJ read error; see LOG file";

struct FilterUse {
    std::vector<int> paths;  // by position: the 2.1 filter, then the new filter's number
    std::vector<int> ducts;
    int used = 0;
};

// Reads the sixth number of each record of a one-line-per-record section.
void sixth_numbers(std::vector<int>* table, int* used, const char* section, const char* record) {
    int n = section_count();
    table->assign((size_t)n, 0);
    for (int i = 0; i < n && records_go_on(section); i++) {
        for (int k = 0; k < 5; k++) {
            read_int(k == 0 ? 1 : 0);
            if (k == 0) record_line_check(record, i + 1);
        }
        (*table)[(size_t)i] = read_short(0);
        if ((*table)[(size_t)i] != 0) (*used)++;
    }
    section_end_check(kReadLog);
}

// The filters of the paths and ducts; 1 when the file cannot be opened or read (reported).
int first_pass(FilterUse* use, const char* path) {
    if (reader_open(path, 1, __FILE__, __LINE__) != 0) return 1;
    error_report(ERR_COUNT_RESET, __FILE__, __LINE__, "");
    reader_values_named = reader_line_bound = 1;
    for (int k = 0; k < 15; k++) section_skip();
    sixth_numbers(&use->paths, &use->used, "paths", "path");
    section_skip();
    section_skip();
    sixth_numbers(&use->ducts, &use->used, "ducts", "duct");
    convert_input_close();
    // A table read wrong would send filters to the wrong paths: the step stops here.
    if (convert_failed()) {
        ERR_REPORT(SEV_ERROR, "Could not read project file");
        return 1;
    }
    return 0;
}

void run_control_convert(FILE* out) {
    rc_rows_convert(out);
    rc_weather_convert(out);
    lines_copy(out, 7);
    rc_wpc_convert(out);
    rc_location_convert(out);

    rc_airflow_convert(out, false);
    int slae = read_short(1), aflmaxi = read_short(0);
    double aflcnvg = read_float(0);
    int rs = read_short(0), aflinit = read_short(0), Tadj = read_short(0);
    out_puts("!   slae rs aflmaxi aflcnvg aflinit Tadj\n", out);
    out_printf(out, "%7d %3d %6d %7g %6d %4d\n", slae, rs, aflmaxi, aflcnvg, aflinit, Tadj);

    rc_cyclic_convert(out);
    for (int k = 0; k < 2; k++) {
        int method = read_short(1), mx = read_short(0);
        double rc = read_float(0), ac = read_float(0), rl = read_float(0), gamma = read_float(0);
        int u = read_short(0);
        out_printf(out, "      %5d %3d %4d %9.2e %9.2e %5.3f %5.3f %3d %s\n", method, rs, mx, rc, ac, rl,
                     gamma, u, k == 0 ? "! (non-trace)" : "! (trace)");
    }

    int sim_vt = read_short(1), tsdens = read_short(0);
    double tsrelax = read_float(0);
    int tsmaxi = read_short(0);
    out_puts("!sim_sts rs sim_lag celldx sim_vjt udx\n", out);
    out_printf(out, "%6d %4d %5d %8.3f %5d %4d\n", sim_vt, rs, 0, 0.1, 0, 0);
    out_puts("!tsdens relax tsmaxi\n", out);
    out_printf(out, "%6d %6.2f %5d\n", tsdens, tsrelax, tsmaxi);

    rc_dates_convert(out);

    int list = read_short(1);
    int flags[32];
    // The list and the first flags, the next eight and the rest: three lines.
    for (int k = 0; k < 32; k++) flags[k] = (int8_t)read_short(k == 3 || k == 11 ? 1 : 0);
    out_puts("!list doDlg pfsave zfsave zcsave\n", out);
    out_printf(out, "%4d %5d %6d %6d %6d\n", list, flags[31], flags[0], flags[1], flags[2]);
    out_puts("!vol ach -bw cbw exp -bw age -bw\n", out);
    for (int k = 3; k <= 10; k++) out_printf(out, "%4d ", flags[k]);
    out_puts("\n!...\n", out);
    for (int k = 11; k <= 31; k++) out_printf(out, " %d", k == 31 ? 0 : flags[k]);
    out_puts("\n", out);
    section_end(out, kRead);
}

void species(FILE* out) {
    contaminants_convert(out);
    int m = section_head(
        out, "species:",
        "! # s t   molwt    mdiam       edens       decay       Dm          CCdef        Cp    u...  name\n");
    for (int i = 0; i < m && records_go_on("species"); i++) {
        int number = read_short(1);
        record_line_check("species", i + 1);
        int s = read_short(0), t = read_short(0);
        double r[6];
        for (double& x : r) x = read_float(0);
        int u[3];
        for (int& x : u) x = read_short(0);
        char name[64], description[256];
        token_read(name, 0, (int)sizeof name);
        line_read(description, (int)sizeof description);
        out_printf(out, "%3d %d %d %8.4f %11.4e %11.4e %11.4e %11.4e %11.4e %8.3f %d %d %d 0 0 %s\n%s\n",
                     number, s, t, r[0], r[1], r[2], r[3], 2.0e-5, r[4], r[5], u[0], u[1], u[2], name,
                     description);
    }
    section_end(out, kRead);
}

void filter_elements(FILE* out) {
    int n = section_count();
    out_printf(out, "%d ! filter elements:\n", n);
    for (int i = 0; i < n && records_go_on("filter elements"); i++) {
        int number = read_short(1);
        record_line_check("filter", i + 1);
        int count = read_short(0);
        char name[64], description[256];
        token_read(name, 0, (int)sizeof name);
        line_read(description, (int)sizeof description);
        out_printf(out, "%d %s 1 0.1 100 0 0 %s\n%s\n", number, "cef", name, description);
        out_printf(out, "%3d\n", count);
        species_values_copy(out, count, " ");
    }
    section_end(out, kReadLog);
}

void filters(FILE* out, FilterUse* use) {
    out_printf(out, "%d ! filters:\n", use->used);
    int k = 0;
    for (std::vector<int>* table : {&use->paths, &use->ducts})
        for (int& f : *table) {
            if (f == 0) continue;
            out_printf(out, "%3d %3d %g %d\n", ++k, f, 0.0, 0);
            f = k;
        }
    out_puts("-999\n", out);
}

void elements_retitled(FILE* out, const char* title) {
    int n = section_count();
    out_printf(out, "%d ! %s\n", n, title);
    section_copy(out);
}

void paths(FILE* out, const std::vector<int>& filter) {
    int n = section_count();
    if (n != (int)filter.size()) {
        convert_refuse("Different numbers of paths");
        return;
    }
    out_printf(out, "%d ! flow paths:\n", n);
    if (n > 0)
        out_puts(
            "! P#  f  n#  m#  e#  f#  w#  a#  s#  c#  l#    X       Y      relHt  mult wPset wPmod wazm "
            "Fahs Xmax Xmin icn dir u..\n",
            out);
    for (int i = 0; i < n && records_go_on("paths"); i++) {
        int v[11];
        for (int k = 0; k < 11; k++) {
            v[k] = k == 1 ? read_int(0) : read_short(k == 0 ? 1 : 0);
            if (k == 0) record_line_check("path", i + 1);
        }
        v[5] = filter[(size_t)i];
        double r[10];
        for (double& x : r) x = read_float(0);
        int s[6];
        for (int& x : s) x = read_short(0);
        out_printf(out, "%4d %2u %3d %3d %3d %3d %3d %3d %3d %3d %3d ", v[0], (unsigned)v[1], v[2], v[3],
                     v[4], v[5], v[6], v[7], v[8], v[9], v[10]);
        out_printf(out, "%7.3f %7.3f %7.3f %g %g %g %g %g %g %g %3u %2u %d %d %d %d\n", r[0], r[1], r[2],
                     r[3], r[4], r[5], r[6], r[7], r[8], r[9], (unsigned)(uint8_t)s[0],
                     (unsigned)(uint8_t)s[1], s[2], s[3], s[4], s[5]);
    }
    section_end(out, kRead);
}

void ducts(FILE* out, const std::vector<int>& filter) {
    int n = section_count();
    if (n != (int)filter.size()) {
        convert_refuse("Different numbers of ducts");
        return;
    }
    out_printf(out, "%d ! duct segments:\n", n);
    if (n > 0) out_puts("! D#  f  n#  m#  e#  f#  s#  c# dir len Ain Aout sllc u..\n", out);
    for (int i = 0; i < n && records_go_on("ducts"); i++) {
        int v[9];
        for (int k = 0; k < 9; k++) {
            v[k] = read_short(k == 0 ? 1 : 0);
            if (k == 0) record_line_check("duct", i + 1);
        }
        v[5] = filter[(size_t)i];
        double r[4];
        for (double& x : r) x = read_float(0);
        int u1 = read_short(0), u2 = read_short(0);
        out_printf(out, "%4d %2u %3d %3d %3d %3d %3d %3d %3d %g %g %g %g %d %d\n", v[0],
                     (unsigned)(uint16_t)v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], r[0], r[1], r[2],
                     r[3], u1, u2);
    }
    section_end(out, kReadLog);
}

}  // namespace

int project_convert_21_22(const char* path, const char* converted) {
    FilterUse use;
    if (first_pass(&use, path) != 0) return 1;
    ConvertStep s{path, converted};
    if (convert_open(&s, false) != 0) return 1;
    FILE* out = s.out;
    title_convert(out, "2.2");
    bool done = false;
    do {
        run_control_convert(out);
        if (convert_failed()) break;
        species(out);
        if (convert_failed()) break;
        for (int k = 0; k < 5; k++) section_copy(out);
        if (convert_failed()) break;
        filter_elements(out);
        if (convert_failed()) break;
        filters(out, &use);
        section_copy(out);
        elements_retitled(out, "flow elements:");
        elements_retitled(out, "duct elements:");
        if (convert_failed()) break;
        out_puts("0 ! control super elements:\n-999\n", out);
        for (int k = 0; k < 4; k++) section_copy(out);
        if (convert_failed()) break;
        paths(out, use.paths);
        if (convert_failed()) break;
        section_copy(out);
        section_copy(out);
        if (convert_failed()) break;
        ducts(out, use.ducts);
        if (convert_failed()) break;
        for (int k = 0; k < 4; k++) section_copy(out);
        done = true;
    } while (false);
    return convert_finish(&s, done, "* end project file.\n");
}
