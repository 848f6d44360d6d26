// Configuration file: settings, built-in values, reader and writer.
#include "shell/Config.h"

#include <cstdio>
#include <cstring>

#include "shell/Startup.h"
#include "core/Error.h"
#include "core/FileReplace.h"
#include "core/Parse.h"
#include "core/Reader.h"
#include "core/Units.h"
#include "core/Utils.h"
#include "model/ModelList.h"
#include "model/RunControl.h"
#include "zaroredaz/Glyphs.h"
#include "zaroredaz/Layers.h"
#include "core/Palette.h"

char converter_path[CONVERTER_PATH_SIZE] = "null";
int16_t cell_jump = 10;
int16_t floating_status_on = 0;
uint8_t result_lines = 1;
int16_t results_step_count = 10;
int16_t maximize_at_start = 0;
uint8_t selected_palette = 0;

// clang-format off
const uint16_t palette_colors_builtin[PALETTE_KIND_COUNT][PALETTE_COUNT] = {
    { 0,  2, 13, 12},  // foreground
    {39,  0, 39,  0},  // background
    {15, 12, 15, 28},  // controls
    { 1,  7, 33,  2},  // undefined
    { 5,  5, 30, 18},  // draw line
    {37, 13, 36, 10},  // sublevel
    {17, 17, 23, 39},  // flow results
    {26, 22, 26, 24},  // ducts
    { 4,  4, 29, 19},  // pressure results
    { 2, 39,  2, 39},  // errors
    {13, 23,  8, 32},  // highlight
};
// clang-format on
uint16_t palette_colors[PALETTE_KIND_COUNT][PALETTE_COUNT] = {
    {0, 2, 13, 12},   {39, 0, 39, 0},   {15, 12, 15, 28}, {1, 7, 33, 2},  {5, 5, 30, 18},  {37, 13, 36, 10},
    {17, 17, 23, 39}, {26, 22, 26, 24}, {4, 4, 29, 19},   {2, 39, 2, 39}, {13, 23, 8, 32},
};

const int32_t cell_sizes_builtin[7] = {1, 2, 3, 4, 5, 8, 16};

static const char* const version_word = "VorodiD";
static const char* const header_word = "ConfigFile";
static constexpr int16_t temperature_unit_builtin = 2;  // C
static constexpr float temperature_builtin = 293.15f;

// The colour globals in the order of the colour kinds.
static int16_t* const color_globals[PALETTE_KIND_COUNT] = {
    &color_foreground,       &color_background, &color_controls,     &color_undefined,
    &color_draw_line,        &color_sublevel,   &color_flow_results, &color_ducts,
    &color_pressure_results, &color_errors,     &color_highlight,
};

// The twelve colour lines of a user palette: the kinds with their messages, the cursor line
// (kind -1) read and ignored.
struct PaletteLine {
    int32_t kind;
    const char* message;
    const char* comment;
};
static const PaletteLine palette_lines[12] = {
    {PALETTE_FOREGROUND, "Invalid foreground color value: ", "foreground"},
    {PALETTE_BACKGROUND, "Invalid background color value: ", "background"},
    {PALETTE_CONTROLS, "Invalid control color value: ", "controls"},
    {PALETTE_UNDEFINED, "Invalid undefined color value: ", "undefined"},
    {PALETTE_DRAW_LINE, "Invalid draw line color value: ", "draw line"},
    {PALETTE_SUBLEVEL, "Invalid sub level color value: ", "sublevel"},
    {PALETTE_FLOW_RESULTS, "Invalid flow results color value: ", "flow results"},
    {PALETTE_DUCTS, "Invalid duct color value: ", "ducts"},
    {PALETTE_PRESSURE_RESULTS, "Invalid pressure results color value: ", "pressure results"},
    {PALETTE_ERRORS, "Invalid error color value: ", "errors"},
    {-1, nullptr, "cursor"},
    {PALETTE_HIGHLIGHT, "Invalid highlight color value: ", "highlight"},
};

void config_reset() {
    std::memcpy(cell_sizes, cell_sizes_builtin, sizeof cell_sizes);
    cell_size_count = 7;
    default_units = 0;
    default_flow_units = 0;
    default_temperature = temperature_builtin;
    temperature_unit = temperature_unit_builtin;
    std::strcpy(converter_path, "null");
    cell_jump = 10;
    floating_status_on = 0;
    zone_coloring = 0;
    duct_coloring = 0;
    selected_palette = 0;
    std::memcpy(palette_colors, palette_colors_builtin, sizeof palette_colors);
    result_lines = 1;
    results_step_count = 10;
    maximize_at_start = 0;
}

void config_palette_apply() {
    const int p = selected_palette < PALETTE_COUNT ? selected_palette : 0;
    for (int k = 0; k < PALETTE_KIND_COUNT; k++) *color_globals[k] = (int16_t)palette_colors[k][p];
}

void config_file_path(char* out) { path_make(out, data_drive, data_dir, "Zefrin", ".cfg"); }

// The first line of a file (at most size - 1 characters, CRs dropped); "" when unreadable.
static void first_line_of(const char* path, char* line, int size) {
    line[0] = '\0';
    FILE* f = std::fopen(path, "rb");
    if (!f) return;
    int n = 0, c;
    while ((c = std::fgetc(f)) != EOF && c != '\n')
        if (c != '\r' && n < size - 1) line[n++] = (char)c;
    line[n] = '\0';
    std::fclose(f);
}

// Reads the value of the next line (mode 1); a value outside low..high is reported with the
// message and gives the fallback.
static int16_t read_setting(int16_t low, int16_t high, const char* message, int16_t fallback) {
    int16_t v = read_short(1);
    if (v < low || v > high) {
        ERR_REPORT(SEV_ERROR, message, fmt_long(v));
        return fallback;
    }
    return v;
}

// The cell sizes line. 0 when it is bad (reported); the reading then ends.
static int read_cell_sizes() {
    int16_t count = read_short(1);
    if (count < 1 || count > 7) {
        ERR_REPORT(SEV_ERROR, "Invalid number of fonts: ", fmt_long(count));
        return 0;
    }
    int32_t sizes[7];
    int at = 0;
    bool has_8 = false;
    for (int i = 0; i < count; i++) {
        int16_t size = read_short(0);
        while (at < 7 && cell_sizes_builtin[at] != size) at++;
        if (at == 7) {
            ERR_REPORT(SEV_ERROR, "Invalid font sizes");
            return 0;
        }
        sizes[i] = size;
        if (size == 8) has_8 = true;
    }
    if (!has_8) {
        ERR_REPORT(SEV_ERROR, "8x8 font required");
        return 0;
    }
    cell_size_count = count;
    for (int i = 0; i < 7; i++) cell_sizes[i] = i < count ? sizes[i] : 0;
    return 1;
}

float config_temperature_clamp(float kelvin) {
    if (kelvin < default_temperature_min) return default_temperature_min;
    if (kelvin > default_temperature_max) return default_temperature_max;
    return kelvin;
}

static void read_temperature() {
    float value = read_float(1);
    int16_t unit = read_short(0);
    if (unit < 0 || unit > 3) {
        ERR_REPORT(SEV_ERROR, "Invalid temperature units #: ", fmt_long(unit));
        return;
    }
    float kelvin = units_convert(value, 0, UNITS_TEMPERATURE, unit);
    if (!(kelvin >= default_temperature_min && kelvin <= default_temperature_max)) {
        ERR_REPORT(SEV_ERROR, "Unusual zone temperature ", fmt_float_width(kelvin, 5), " [K] not used");
        return;
    }
    default_temperature = kelvin;
    temperature_unit = unit;
}

// The first line after the temperature that is not a comment, not empty and not indented,
// cut at its "!" and without trailing blanks. The converter stays "null" when the file ends
// first; an overlong line is reported by the reader and skipped.
static void read_converter_path() {
    char line[CONVERTER_PATH_SIZE + 1];
    // The reader gives an empty line at the end of the data too; there it reads nothing more.
    int64_t last = -1;
    while (read_token(line, 4, sizeof line)) {
        int64_t at = reader_tell();
        if (at == last) return;
        last = at;
        if (line[0] == '!' || line[0] == '\0' || line[0] == ' ' || line[0] == '\t') continue;
        line_strip_comment(line);
        std::strcpy(converter_path, line);
        return;
    }
}

static void read_palettes() {
    for (int p = 1; p < PALETTE_COUNT; p++)
        for (const PaletteLine& line : palette_lines) {
            int16_t v = read_short(1);
            if (line.kind < 0) continue;
            if (v < 0 || v >= palette_size)
                ERR_REPORT(SEV_ERROR, line.message, fmt_long(v));
            else
                palette_colors[line.kind][p] = (uint16_t)v;
        }
}

void read_config_file() {
    std::strcpy(converter_path, "null");
    char path[STARTUP_PATH_SIZE];
    config_file_path(path);
    if (file_nul_refused(path) || reader_open(path, 0, __FILE__, __LINE__)) return;

    // Header: the version decides which lines the file holds.
    char words[3][32];
    bool read_all = true;
    for (auto& w : words)
        if (!read_token(w, 0, sizeof w)) {
            w[0] = '\0';
            read_all = false;
        }
    int version = 0;
    if (read_all && std::strcmp(words[0], header_word) == 0 && std::strcmp(words[1], version_word) == 0)
        for (int v = prj_version_index; v >= 1 && !version; v--)
            if (std::strcmp(words[2], prj_versions[v]) == 0) version = v;
    if (!version) {
        char line[256];
        first_line_of(path, line, sizeof line);
        ERR_REPORT(SEV_WARNING, "Bad configuration file: ", path);
        ERR_REPORT(SEV_ERROR, "Invalid header data: ", line);
        reader_close();
        return;
    }

    if (!read_cell_sizes()) {
        reader_close();
        return;
    }
    int16_t v = read_short(1);
    if (v < 0 || v > 1)
        ERR_REPORT(SEV_ERROR, "Invalid units #: ", fmt_long(v));
    else
        default_units = v;
    v = read_short(1);
    if (v < 0 || v > 8)
        ERR_REPORT(SEV_ERROR, "Invalid flow units #: ", fmt_long(v));
    else
        default_flow_units = v;
    read_temperature();

    if (version >= 2) {  // 2.1
        read_converter_path();
        v = read_short(1);
        if (v < 1) {
            ERR_REPORT(SEV_ERROR, "Invalid cell jump: ", fmt_long(v));
            v = 10;
        }
        cell_jump = v;
    }
    if (version >= 4)  // 2.3
        floating_status_on = read_setting(0, 1, "Invalid floating status bar on/off value: ", 0);
    if (version >= 5) {  // 2.4
        zone_coloring = read_setting(0, 1, "Invalid zone coloring on/off value: ", 0);
        duct_coloring = read_setting(0, 1, "Invalid duct coloring on/off value: ", 0);
        selected_palette = (uint8_t)read_setting(0, 3, "Invalid selected palette: ", 0);
        read_palettes();
        config_palette_apply();
        result_lines = (uint8_t)read_setting(0, 2, "Invalid result lines on/off value: ", 1);
        results_step_count = read_setting(2, INT16_MAX, "Invalid time jump value: ", 10);
        maximize_at_start = read_setting(0, 1, "Invalid maximize at startup value: ", 0);
    }
    reader_close();
}

void write_config_file() {
    char path[STARTUP_PATH_SIZE];
    config_file_path(path);
    FileReplace replace;
    FILE* f = file_replace_open(path, "w", &replace);
    if (!f) {
        ERR_REPORT(SEV_ERROR, "Could not open ZEFRIN.CFG.");
        return;
    }
    std::fprintf(f, "%s %s %s   ! file type identification\n", header_word, version_word,
                 prj_versions[prj_version_index]);
    std::fputs(
        "! anything after an exclamation mark is treated as a comment.\n"
        "! number of fonts, N, followed by N valid font sizes in increasing order.\n"
        "! 7  1 2 3 4 5 8 16  ! all valid sizes; size 8 is required.\n"
        "! 6  1 2 3 5 8 16 -or- 5  1 2 4 8 16  are good choices.\n"
        "! if the size 1 font crashes the program, remove it.\n",
        f);
    const int count = cell_size_count < 0 ? 0 : cell_size_count > 7 ? 7 : cell_size_count;
    std::fprintf(f, "  %d ", count);
    for (int i = 0; i < count; i++) std::fprintf(f, " %d", (int)cell_sizes[i]);
    std::fputs("  ! selected fonts.\n", f);
    std::fprintf(f, "  %d     ! default units: 0 = SI, 1 = IP.\n", default_units);
    std::fprintf(f, "  %d     ! default flow units: 0 = kg/s, 1 = scfm, 2 = sL/s, 3 = sm3/s,\n",
                 default_flow_units);
    std::fputs("        !   4 = sm3/h, 5 = lb/s, 6 = sft3/h, 7 = sL/min, 8 = kg/h.\n", f);
    std::fprintf(f, " %g %d  ! default zone temperatures in units:\n",
                 (double)units_convert(config_temperature_clamp(default_temperature), 1,
                                       UNITS_TEMPERATURE, temperature_unit),
                 temperature_unit);
    std::fputs("        !   0 = K, 1 = R, 2 = C, 3 = F.\n", f);
    // An empty path would read back as a comment line and swallow the settings after it. The
    // reader takes lines of up to CONVERTER_PATH_SIZE - 1 characters: a long path goes without
    // its comment.
    const char* converter = converter_path[0] ? converter_path : "null";
    const char* converter_comment = " ! EWC to WPC converter";
    if (std::strlen(converter) + std::strlen(converter_comment) > (size_t)CONVERTER_PATH_SIZE - 1)
        converter_comment = "";
    std::fprintf(f, "%s%s\n", converter, converter_comment);
    std::fprintf(f, "  %d     ! cell jump\n", cell_jump);
    std::fprintf(f, "  %d     ! floating status on/off\n", floating_status_on);
    std::fprintf(f, "  %d     ! zone coloring on/off\n", zone_coloring);
    std::fprintf(f, "  %d     ! duct coloring on/off\n", duct_coloring);
    std::fprintf(f, "  %d     ! selected palette\n", selected_palette);
    for (int p = 1; p < PALETTE_COUNT; p++)
        for (const PaletteLine& line : palette_lines)
            std::fprintf(f, " %d     ! %s\n", line.kind < 0 ? 0 : (int)palette_colors[line.kind][p],
                         line.comment);
    std::fprintf(f, "  %d     ! result lines \n", result_lines);
    std::fprintf(f, "  %d     ! time jump\n", results_step_count);
    std::fprintf(f, "  %d     ! maximize at start\n", maximize_at_start);
    file_replace_close(&replace);
}
