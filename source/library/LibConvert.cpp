// Conversion of older library files: the form without a header line (schedule, profile and
// element libraries) to 2.0, and contaminant libraries from 2.0 to 2.1 and from 2.1 to the
// current form. Each step writes the scratch file and copies it to LIBRARY.BKP, which then is
// the file that is read; the user's file is only read.
#include "library/LibConvert.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/Disk.h"
#include "core/Error.h"
#include "core/FileReplace.h"
#include "core/Parse.h"
#include "core/Printf.h"
#include "core/Reader.h"
#include "core/Utils.h"
#include "library/Library.h"
#include "project/Prjinout.h"
#include "model/RunControl.h"
#include "project/Sections.h"
#include "project/Zconvert.h"

namespace {

constexpr int LINE_SIZE = 256;

bool errors_counted() { return error_report(ERR_COUNT_READ, __FILE__, __LINE__, "") != 0; }

void number_refuse(const char* message, int32_t n) {
    char text[16];
    text_printf(text, sizeof text, "%d", (int)n);
    convert_refuse(message, text, "");
}

// A description line of the old file (lines beginning with "!" passed over), written whole.
void description_copy(FILE* out) {
    char line[LINE_SIZE];
    if (!read_token(line, 3, sizeof line)) line[0] = '\0';
    out_puts(line[0] ? line : " ", out);
    out_putc('\n', out);
}

// A count read as the first token of the next line; a negative count, or one larger than the
// rest of the file can hold, is ERROR "Invalid number: " and 0. The count stands alone on its
// line in every form: a value left on the line before it (a section's end line) or after it (a
// record's line taken for the count line, where that is missing or joined to the line above)
// is refused at its own line, in the token reader's words.
int32_t count_read() {
    const int32_t rest_refused = reader_rest_refused;
    reader_rest_refused = 1;
    int32_t n = read_int(1);
    reader_rest_refused = rest_refused;
    if (n < 0 || !section_count_fits(n)) {
        number_refuse("Invalid number: ", n);
        return 0;
    }
    char rest[LINE_SIZE];
    if (!reader_refused() && !reader_line_ends() && read_token(rest, 0, sizeof rest))
        convert_refuse(rest, " stands after the line's last field");
    return n;
}

void copy_checked(FILE* out) { section_copy(out); }

int32_t day_schedules_10(FILE* out) {
    int32_t n = count_read();
    out_printf(out, "%d ! day-schedules:\n", (int)n);
    if (n > 0) out_puts("! # npts shap utyp ucnv name\n", out);
    for (int32_t i = 1; i <= n && records_go_on("day schedules"); i++) {
        int32_t number = read_int(1);
        record_line_check("day schedule", i);
        record_number_check(number, i, "Day-schedule number mis-match: ");
        int points = read_int(0);
        int shape = read_int(0);
        int category = read_int(0);
        int conversion = read_int(0);
        char name[16] = "";
        if (!read_token(name, 0, 13)) name[0] = '\0';
        out_printf(out, "%3d %4d %4d %4d %4d %s\n", (int)i, points, shape,
                    day_unit_category_10(category, conversion), conversion, name);
        description_copy(out);
        for (int k = 0; k < points && records_go_on("day schedules"); k++) {
            int32_t time = read_time(1);
            record_line_check("point of day schedule", i);
            float value = read_float(0);
            out_printf(out, " %s %g\n", fmt_time_hms(time), value);
        }
    }
    section_end_10(out, "PRJ read error");
    return n;
}

void week_schedules_10(FILE* out, int32_t days) {
    int32_t n = count_read();
    out_printf(out, "%d ! week-schedules:\n", (int)n);
    if (n > 0) out_puts("! # utyp ucnv name\n", out);
    for (int32_t i = 1; i <= n && records_go_on("week schedules"); i++) {
        int32_t number = read_int(1);
        record_line_check("week schedule", i);
        record_number_check(number, i, "Week-schedule number mis-match: ");
        char name[16] = "";
        if (!read_token(name, 0, 13)) name[0] = '\0';
        out_printf(out, "%3d %4d %4d %s\n", (int)i, 1, 0, name);
        description_copy(out);
        for (int k = 0; k < 12; k++) {
            int32_t day = read_int(k == 0 ? 1 : 0);
            if (day < 1 || day > days) {
                char text[16];
                text_printf(text, sizeof text, "%d", (int)day);
                convert_refuse("Bad week-schedule: ", text);
            }
            out_printf(out, " %d", (int)day);
        }
        out_putc('\n', out);
    }
    section_end_10(out, "PRJ read error");
}

void wind_profiles_10(FILE* out) {
    int32_t n = count_read();
    out_printf(out, "%d ! wind pressure profiles:\n", (int)n);
    for (int32_t i = 1; i <= n && records_go_on("wind profiles"); i++) {
        int32_t number = read_int(1);
        record_line_check("wind profile", i);
        record_number_check(number, i, "Wind number mis-match: ");
        int points = read_int(0);
        int type = read_int(0);
        char name[16] = "";
        if (!read_token(name, 0, 13)) name[0] = '\0';
        out_printf(out, "%d %d %d %s\n", (int)i, points, type, name);
        description_copy(out);
        for (int k = 0; k < points && records_go_on("wind profiles"); k++) {
            float azimuth = read_float(1);
            record_line_check("point of wind profile", i);
            float cp = read_float(0);
            out_printf(out, " %5.1f %6.3f\n", azimuth, cp);
        }
    }
    section_end_10(out, "PRJ read error");
}

// The element section: the count under the new title, then every line not beginning with
// "!" copied whole up to the line beginning with "-999".
void elements_10(FILE* out) {
    int32_t n = count_read();
    out_printf(out, "%d ! flow|duct elements:\n", (int)n);
    char line[LINE_SIZE];
    for (;;) {
        if (!read_token(line, 3, sizeof line)) {
            data_end_refuse("PRJ read error");
            break;
        }
        if (std::strncmp(line, "-999", 4) == 0) break;
        out_puts(line, out);
        out_putc('\n', out);
    }
    out_puts("-999\n", out);
}

// The contaminants line of a library: its numbers are read and dropped, and the count is
// written as 0, which is all the library reader takes (a library has no simulation set).
void contaminants_drop(FILE* out) {
    int32_t m = count_read();
    for (int32_t k = 0; k < m && records_go_on("contaminants"); k++) read_int(k == 0 ? 1 : 0);
    out_puts("0 ! contaminants:\n", out);
}

// Contaminants and species of a 2.0 contaminant library, written in the 2.1 form.
void species_20(FILE* out) {
    contaminants_drop(out);
    int32_t n = count_read();
    out_printf(out, "%d ! species:\n", (int)n);
    if (n > 0)
        out_puts("! # s t   molwt    mdiam       edens       decay       CCdef        Cp    u...  name\n",
                   out);
    for (int32_t i = 1; i <= n && records_go_on("species"); i++) {
        int number = read_int(1);
        record_line_check("species", i);
        int s = read_int(0);
        int t = read_int(0);
        float molwt = read_float(0);
        float decay = read_float(0);
        float ccdef = read_float(0);
        float cp = read_float(0);
        int unit = read_int(0);
        char name[16] = "";
        if (!read_token(name, 0, sizeof name)) name[0] = '\0';
        out_printf(out, "%3d %d %d %8.4f %11.4e %11.4e %11.4e %11.4e %8.3f %d %d %d %s\n", number, s, t,
                    molwt, 0.0, 0.0, decay, ccdef, cp, unit, 0, 0, name);
        description_copy(out);
    }
    section_end(out, "PRJ read error");
}

// Contaminants and species of a 2.1 contaminant library, written in the current form.
void species_21(FILE* out) {
    contaminants_drop(out);
    int32_t n = count_read();
    out_printf(out, "%d ! species:\n", (int)n);
    if (n > 0)
        out_puts(
            "! # s t   molwt    mdiam       edens       decay       Dm          CCdef        Cp    u...  "
            "name\n",
            out);
    for (int32_t i = 1; i <= n && records_go_on("species"); i++) {
        int number = read_int(1);
        record_line_check("species", i);
        int s = read_int(0);
        int t = read_int(0);
        float molwt = read_float(0);
        float mdiam = read_float(0);
        float edens = read_float(0);
        float decay = read_float(0);
        float ccdef = read_float(0);
        float cp = read_float(0);
        int u1 = read_int(0);
        int u2 = read_int(0);
        int u3 = read_int(0);
        char name[16] = "";
        if (!read_token(name, 0, sizeof name)) name[0] = '\0';
        out_printf(out, "%3d %d %d %8.4f %11.4e %11.4e %11.4e %11.4e %11.4e %8.3f %d %d %d 0 0 %s\n", number,
                    s, t, molwt, mdiam, edens, decay, 2.0e-5, ccdef, cp, u1, u2, u3, name);
        description_copy(out);
    }
    section_end(out, "PRJ read error");
}

// The 2.1 filters as constant-efficiency filter elements.
void filters_21(FILE* out) {
    int32_t n = count_read();
    out_printf(out, "%d ! filter elements:\n", (int)n);
    for (int32_t i = 1; i <= n && records_go_on("filters"); i++) {
        int number = read_int(1);
        record_line_check("filter", i);
        int count = read_int(0);
        char name[16] = "";
        if (!read_token(name, 0, sizeof name)) name[0] = '\0';
        out_printf(out, "%d %s 1 0.1 100 0 0 %s\n", number, "cef", name);
        description_copy(out);
        out_printf(out, "%3d\n", count);
        for (int k = 0; k < count && records_go_on("filters"); k++) {
            char species[16] = "";
            if (!read_token(species, 1, sizeof species)) species[0] = '\0';
            float efficiency = read_float(0);
            out_printf(out, " %s %g\n", species, efficiency);
        }
    }
    section_end(out, "PRJ read error; see LOG file");
}

// The files of the library read under way (LibraryConvertScope).
struct ScopeFiles {
    bool active = false;
    std::string scratch, copy;
};
ScopeFiles scope_files;

void scope_files_remove() {
    if (!scope_files.scratch.empty()) disk_file_remove(scope_files.scratch.c_str());
    if (!scope_files.copy.empty()) disk_file_remove(scope_files.copy.c_str());
    scope_files.scratch.clear();
    scope_files.copy.clear();
}

// The scratch file and working copy a step writes: the scope's own, made at its first step; the
// data folder's names without a scope. false (reported) when the scope's cannot be made.
bool step_files(std::string* scratch, std::string* copy) {
    *scratch = project_temp_path;
    *copy = library_backup_path;
    if (!scope_files.active) return true;
    if (scope_files.copy.empty()) {
        scope_files.scratch = disk_own_file_make(project_temp_path);
        if (!scope_files.scratch.empty()) scope_files.copy = disk_own_file_make(library_backup_path);
        if (scope_files.scratch.empty() || scope_files.copy.empty() ||
            scope_files.copy.size() >= LIBRARY_PATH_SIZE) {
            scope_files_remove();
            ERR_REPORT(SEV_ERROR,
                       "Could not open temporary file: ", file_in_the_way_said(project_temp_path).c_str());
            return false;
        }
    }
    *scratch = scope_files.scratch;
    *copy = scope_files.copy;
    return true;
}

// The frame of a library step: scratch output, input through the token reader, the header,
// the sections, and the copy of the text written to LIBRARY.BKP. 0 done, 1 failed.
// With rest_refused a value left on a line the step has read is refused (every form's values are
// read: the 1.0 form's end-mark titles are passed over where they stand).
template <class Body>
int library_step(char* path, const char* header, bool rest_refused, Body body) {
    std::string scratch, copy;
    if (!step_files(&scratch, &copy)) return 1;
    // Read back through the same stream for the working copy.
    FILE* out = disk_scratch_open(scratch.c_str(), "w+");
    if (!out) {
        ERR_REPORT(SEV_ERROR, "Could not open temporary file: ", file_in_the_way_said(scratch).c_str());
        return 1;
    }
    std::vector<char> buffer(bigbuf_size);
    std::setvbuf(out, buffer.data(), _IOFBF, buffer.size());
    if (reader_open(path, 1, __FILE__, __LINE__) != 0) {
        std::fclose(out);
        return 1;
    }
    error_report(ERR_COUNT_RESET, __FILE__, __LINE__, "");
    convert_reading_begin(rest_refused);
    out_puts(header, out);
    out_putc('\n', out);
    body(out);
    char rest[LINE_SIZE];
    if (!errors_counted()) read_token(rest, 2, sizeof rest);
    convert_input_close();
    // Nothing follows the last section: a read that runs past it meets the end of the data, never
    // a word the user did not write.
    const bool written = std::fflush(out) == 0 && !std::ferror(out);
    if (!written) ERR_REPORT(SEV_ERROR, " Failed to write ", scratch.c_str());
    int failed = 0;
    if (errors_counted()) {
        ERR_REPORT(SEV_ERROR, "Failed to read library file: ", reader_origin_of(path));
        failed = 1;
    } else {
        // The copy from the file written, whatever stands at its name now.
        failed = converted_copy_make(out, scratch.c_str(), path, copy.c_str());
    }
    std::fclose(out);
    if (failed) return 1;
    std::snprintf(path, LIBRARY_PATH_SIZE, "%s", copy.c_str());
    return 0;
}

}  // namespace

int library_convert_10_20(char* path, int kind) {
    if (kind < 1 || kind > 4) {
        char text[64];
        text_printf(text, sizeof text, "Not a VorodiD %s library", prj_versions[prj_version_index]);
        ERR_REPORT(SEV_ERROR, path, text);
        return 1;
    }
    char header[64];
    text_printf(header, sizeof header, "%s VorodiD 2.0", library_kind_names[kind]);
    return library_step(path, header, true, [kind](FILE* out) {
        description_copy(out);
        char line[LINE_SIZE];
        read_token(line, 3, sizeof line);  // the second line of the old form
        if (kind == 1) {
            int32_t days = day_schedules_10(out);
            if (!errors_counted()) week_schedules_10(out, days);
        } else if (kind == 2) {
            wind_profiles_10(out);
        } else {
            elements_10(out);
        }
    });
}

int library_convert_20_21(char* path, int kind) {
    char header[64];
    text_printf(header, sizeof header, "%s VorodiD 2.1", library_kind_names[kind]);
    return library_step(path, header, true, [](FILE* out) {
        char line[LINE_SIZE];
        read_token(line, 3, sizeof line);  // the old header
        description_copy(out);
        species_20(out);
        for (int k = 0; k < 4 && !errors_counted(); k++) copy_checked(out);
    });
}

int library_convert_21_22(char* path, int kind) {
    char header[64];
    text_printf(header, sizeof header, "%s VorodiD %s%c", library_kind_names[kind],
                prj_versions[prj_version_index], program_revision);
    return library_step(path, header, true, [](FILE* out) {
        char line[LINE_SIZE];
        read_token(line, 3, sizeof line);
        description_copy(out);
        species_21(out);
        if (!errors_counted()) copy_checked(out);  // exposure limits
        if (!errors_counted()) filters_21(out);
        if (!errors_counted()) copy_checked(out);  // kinetic reactions
        if (!errors_counted()) copy_checked(out);  // source/sink elements
    });
}

void library_convert_install() {
    library_convert_steps[0] = library_convert_10_20;
    library_convert_steps[1] = library_convert_20_21;
    library_convert_steps[2] = library_convert_21_22;
}

LibraryConvertScope::LibraryConvertScope() {
    scope_files_remove();
    scope_files.active = true;
}

LibraryConvertScope::~LibraryConvertScope() {
    scope_files_remove();
    scope_files.active = false;
}

void library_convert_keep(char* path) {
    if (scope_files.copy.empty() || scope_files.copy != path) return;
    if (disk_rename_over_plain(path, library_backup_path))
        scope_files.copy.clear();
    else
        ERR_REPORT(SEV_WARNING, "Could not make the backup copy ", library_backup_path);
    std::snprintf(path, LIBRARY_PATH_SIZE, "%s", library_backup_path);
}
