// Rules of the dialog and window helpers that need no window.
#include "shell/EditRules.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "contaminants/Species.h"
#include "core/Error.h"
#include "core/OList.h"
#include "core/Parse.h"
#include "core/Units.h"
#include "model/Zones.h"

static void text_copy(char* out, size_t size, const char* text) {
    if (size) std::snprintf(out, size, "%s", text);
}

static void report_not_a_number(const char* text) {
    ERR_REPORT(SEV_ERROR, "Not a valid number: ", "\"", text, "\"");
}

// ---------------------------------------------------------------------------------------------
// Field rules

int edit_rule_real(const char* text, float* value, int unit, int category, float minimum, float maximum,
                   float none, char* shown, size_t shown_size) {
    const float previous = *value;
    bool refused = true;
    float typed = 0.0f;
    if (std::strlen(text) >= (size_t)EDIT_TEXT_MAX) {
        ERR_REPORT(SEV_ERROR, "There are too many digits in this number.");
    } else if (parse_float(text, &typed)) {
        report_not_a_number(text);
    } else {
        float si = units_convert(typed, 0, category, unit);
        char message[128];
        if (!std::isfinite(si)) {
            // Beyond single precision once in SI: it could be neither kept nor saved.
            report_not_a_number(text);
        } else if (minimum != none && si < minimum) {
            std::snprintf(message, sizeof message, "Value must not be less than %g %s",
                          (double)units_convert(minimum, 1, category, unit),
                          units_name_plain(category, unit));
            ERR_REPORT(SEV_ERROR, message);
        } else if (maximum != none && si > maximum) {
            std::snprintf(message, sizeof message, "Value must not be greater than %g %s",
                          (double)units_convert(maximum, 1, category, unit),
                          units_name_plain(category, unit));
            ERR_REPORT(SEV_ERROR, message);
        } else {
            *value = si;
            refused = false;
        }
    }
    double show = refused ? (double)units_convert(previous, 1, category, unit) : (double)typed;
    text_copy(shown, shown_size, fmt_float_width(show, 6));
    return refused ? 1 : 0;
}

// The integer readers' common steps; the value is read as 32 bits and checked against the
// limits, `parse` decides the type's own range.
static int integer_rule(const char* text, int (*parse)(const char*, int32_t*), int32_t* value,
                        int32_t minimum, int32_t maximum, int32_t none) {
    int32_t typed = 0;
    char message[64];
    if (std::strlen(text) >= (size_t)EDIT_TEXT_MAX) {
        ERR_REPORT(SEV_ERROR, "There are too many digits in this number.");
    } else if (parse(text, &typed)) {
        report_not_a_number(text);
    } else if (minimum != none && typed < minimum) {
        std::snprintf(message, sizeof message, "Value must not be less than %ld.", (long)minimum);
        ERR_REPORT(SEV_ERROR, message);
    } else if (maximum != none && typed > maximum) {
        std::snprintf(message, sizeof message, "Value must not be greater than %ld.", (long)maximum);
        ERR_REPORT(SEV_ERROR, message);
    } else {
        *value = typed;
        return 0;
    }
    return 1;
}

static int parse_short_as_long(const char* text, int32_t* value) {
    int16_t v = 0;
    int bad = parse_short(text, &v);
    *value = v;
    return bad;
}

int edit_rule_short(const char* text, int16_t* value, int16_t minimum, int16_t maximum, int16_t none,
                    char* shown, size_t shown_size) {
    int32_t v = *value;
    int refused = integer_rule(text, parse_short_as_long, &v, minimum, maximum, none);
    if (!refused) *value = (int16_t)v;
    text_copy(shown, shown_size, fmt_long(*value));
    return refused;
}

int edit_rule_int(const char* text, int32_t* value, int32_t minimum, int32_t maximum, int32_t none,
                  char* shown, size_t shown_size) {
    int refused = integer_rule(text, parse_long, value, minimum, maximum, none);
    text_copy(shown, shown_size, fmt_long(*value));
    return refused;
}

const char* edit_date_text(int32_t day) { return day <= 0 ? "" : fmt_date_mmmdd(day); }

static void report_date_range(int32_t first, int32_t last) {
    char range[32];
    std::snprintf(range, sizeof range, "%s", fmt_date_mmmdd(first));
    ERR_REPORT(SEV_ERROR, "Date not in range: ", range, " to ", fmt_date_mmmdd(last));
}

int edit_rule_date(const char* text, int32_t* day, int32_t first, int32_t last, char* shown,
                   size_t shown_size) {
    int32_t typed = 0;
    bool refused = true;
    if (std::strlen(text) >= (size_t)EDIT_TEXT_MAX) {
        ERR_REPORT(SEV_ERROR, "There are too many characters in this date.");
    } else if (!*text) {
        // An empty field is refused quietly.
    } else if (parse_date(text, DATE_MMMDD, &typed)) {
        ERR_REPORT(SEV_ERROR, "Not a valid date: ", "\"", text, "\"");
    } else if (day_outside_range(typed, first, last)) {
        report_date_range(first, last);
    } else {
        *day = typed;
        refused = false;
    }
    text_copy(shown, shown_size, edit_date_text(*day));
    return refused ? 1 : 0;
}

// The day of month `month_index` in first..last nearest to `day`, 0 when the month has none.
static int32_t day_in_range_of_month(int32_t day, int month_index, int32_t first, int32_t last) {
    int32_t best = 0;
    for (int32_t d = month_days_before[month_index] + 1;
         d <= month_days_before[month_index] + month_days[month_index]; d++)
        if (!day_outside_range(d, first, last) && (!best || std::abs(d - day) < std::abs(best - day)))
            best = d;
    return best;
}

int date_combos_rule(int month_index, int day_index, int32_t* day, int32_t first, int32_t last) {
    if (month_index < 0 || month_index > 11 || day_index < 0) return 1;
    // The day list may still show the days of the month shown before.
    if (day_index >= month_days[month_index]) day_index = 0;
    int32_t chosen = month_days_before[month_index] + day_index + 1;
    if (chosen == *day) return 0;
    const bool month_changed = *day < 1 || *day > 365 || date_month(*day) - 1 != month_index;
    if (month_changed && day_outside_range(chosen, first, last)) {
        const int32_t moved = day_in_range_of_month(chosen, month_index, first, last);
        if (moved) chosen = moved;
    }
    if (day_outside_range(chosen, first, last)) {
        report_date_range(first, last);
        return 1;
    }
    *day = chosen;
    return 0;
}

const char* time_part_text(int value) {
    static char out[16];
    std::snprintf(out, sizeof out, value >= 10 ? "%d" : "0%d", value);
    return out;
}

int edit_rule_time_part(const char* text, int32_t* seconds, int32_t earliest, int32_t latest, int part,
                        char* shown, size_t shown_size) {
    if (part < 1 || part > 3) {
        text_copy(shown, shown_size, "");
        return 1;
    }
    int16_t hms[3];
    time_split_hms(*seconds, &hms[0], &hms[1], &hms[2]);
    char ignored[32];
    // The fields show two digits ("09"): a leading zero is no octal prefix here.
    while (text[0] == '0' && text[1] >= '0' && text[1] <= '9') text++;
    int refused =
        edit_rule_short(text, &hms[part - 1], 0, part == 1 ? 24 : 59, -999, ignored, sizeof ignored);
    // The sum may pass the end of the day (24:30:00); the latest limit refuses it.
    int32_t total = hms[0] * 3600 + hms[1] * 60 + hms[2];
    if (total < earliest) {
        ERR_REPORT(SEV_ERROR, "Time too early; < ", fmt_time_hms(earliest));
        refused = 1;
    } else if (total > latest) {
        ERR_REPORT(SEV_ERROR, "Time too late; > ", fmt_time_hms(latest));
        refused = 1;
    }
    if (!refused) *seconds = total;
    int16_t now[3];
    time_split_hms(*seconds, &now[0], &now[1], &now[2]);
    text_copy(shown, shown_size, time_part_text(now[part - 1]));
    return refused;
}

int time_part_unchanged(const char* text, int32_t seconds, int part) {
    if (part < 1 || part > 3 || seconds < 0 || seconds > 86400) return 0;
    int16_t hms[3];
    time_split_hms(seconds, &hms[0], &hms[1], &hms[2]);
    while (*text == ' ') text++;
    const char* shown = time_part_text(hms[part - 1]);
    const size_t n = std::strlen(shown);
    if (std::strncmp(text, shown, n) != 0) return 0;
    for (text += n; *text == ' '; text++) {
    }
    return *text ? 0 : 1;
}

int time_outside_field(const char* field, int32_t seconds, int32_t earliest, int32_t latest) {
    if (seconds >= earliest && seconds <= latest) return 0;
    char value[24], low[16];
    // A time past the day has no hh:mm:ss form.
    if (seconds < 0 || seconds > 86400)
        std::snprintf(value, sizeof value, "%ld s", (long)seconds);
    else
        std::snprintf(value, sizeof value, "%s", fmt_time_hms(seconds));
    std::snprintf(low, sizeof low, "%s", fmt_time_hms(earliest));
    ERR_REPORT(SEV_WARNING, field, " ", value, " lies outside its field's range ", low, " to ",
               fmt_time_hms(latest), "; the value is kept.");
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Names and species

int elmt_check_new_name_quiet(Elmt* first, const char* new_name, const char* old_name) {
    if (name_check_rules(new_name, ELMT_NAME_SIZE)) return 1;
    if (old_name && std::strcmp(new_name, old_name) == 0) return 0;
    return elmt_find_quiet(first, new_name) ? 1 : 0;
}

int species_index(const char* name) {
    if (!Ctm || ctm_count <= 0) return 0;
    for (int i = 0; i < ctm_count; i++)
        if (Ctm[i] && std::strcmp(Ctm[i]->name, name) == 0) return i;
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Shell

// Extensions that run code when the shell opens them.
static const char* const program_extensions[] = {
    ".exe",        ".com",  ".bat",         ".cmd",       ".pif",    ".scr",
    ".lnk",        ".url",  ".js",          ".jse",       ".vbs",    ".vbe",
    ".wsf",        ".wsh",  ".ws",          ".hta",       ".msi",    ".msp",
    ".mst",        ".cpl",  ".reg",         ".ps1",       ".psm1",   ".psd1",
    ".inf",        ".jar",  ".scf",         ".chm",       ".dll",    ".sys",
    ".ocx",        ".msc",  ".application", ".appref-ms", ".gadget", ".settingcontent-ms",
    ".library-ms", ".appx", ".msix",        ".vb",        ".sct",    ".shb",
    ".shs",
};

static bool same_text_nocase(const char* a, const char* b) {
    for (; *a && *b; a++, b++)
        if (std::tolower((unsigned char)*a) != std::tolower((unsigned char)*b)) return false;
    return *a == *b;
}

int extension_runs_program(const char* extension) {
    for (const char* e : program_extensions)
        if (same_text_nocase(extension, e)) return 1;
    return 0;
}

// Text from the last '.' of the file's own name, "" when it has none.
static const char* path_extension(const char* path) {
    const char* name = path;
    for (const char* p = path; *p; p++)
        if (*p == '\\' || *p == '/') name = p + 1;
    const char* dot = std::strrchr(name, '.');
    return dot ? dot : "";
}

int shell_open_check(const char* path, const char* expected_extension) {
    if (!path || !*path) {
        ERR_REPORT(SEV_ERROR, "No file to open.");
        return 1;
    }
    // A colon past the drive letter makes a stream, a device or a URL of it.
    if (std::strchr(path + (std::isalpha((unsigned char)path[0]) && path[1] == ':' ? 2 : 0), ':')) {
        ERR_REPORT(SEV_ERROR, "Not a file path: ", path);
        return 1;
    }
    const char* extension = path_extension(path);
    if (extension_runs_program(extension) || !expected_extension ||
        extension_runs_program(expected_extension)) {
        ERR_REPORT(SEV_ERROR, "Program files are not opened: ", path);
        return 1;
    }
    if (!same_text_nocase(extension, expected_extension)) {
        ERR_REPORT(SEV_ERROR, "Not a ", expected_extension, " file: ", path);
        return 1;
    }
    return 0;
}

const char* shell_open_error_text(int result) {
    switch (result) {
        case 0:
            return "The operating system is out of memory or resources.";
        case 2:
            return "The specified file was not found.";
        case 3:
            return "The specified path was not found.";
        case 5:
            return "The operating system denied access to the specified file. ";
        case 8:
            return "There was not enough memory to complete the operation.";
        case 11:
            return "The .exe file is invalid (non-Win32\xAE .exe or error in .exe image).";
        case 26:
            return "A sharing violation occurred.";
        case 27:
            return "The file name association is incomplete or invalid.";
        case 28:
            return "The DDE transaction could not be completed because the request timed out.";
        case 29:
            return "The DDE transaction failed.";
        case 30:
            return "The DDE transaction could not be completed because other DDE transactions were being "
                   "processed.";
        case 32:
            return "The specified dynamic-link library was not found. ";
        default:
            return nullptr;
    }
}

// ---------------------------------------------------------------------------------------------
// Colour picker

int color_picker_button_id(int16_t color) {
    if (color == -1) return COLOR_PICKER_DEFAULT_ID;
    if (color >= 0 && color < 40) return COLOR_PICKER_RADIO_ID + color;
    return 0;
}

int color_picker_button_enabled(int id, const int16_t colors[COLOR_PICKER_COLORS], int object_mode) {
    if (object_mode) return 1;
    if (id == COLOR_PICKER_DEFAULT_ID) return 0;
    int number = id - COLOR_PICKER_RADIO_ID;
    if (number == colors[0]) return 1;
    for (int i = 1; i < COLOR_PICKER_COLORS; i++)
        if (colors[i] == number) return 0;
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Placement

// Start of a span of length `size` moved inside low..high when it sticks out.
static int32_t span_inside(int32_t start, int32_t size, int32_t low, int32_t high) {
    if (start < low) return low;
    if (start + size > high) return high - size;
    return start;
}

ScreenPoint place_centered(ScreenRect owner, int32_t w, int32_t h, ScreenRect work) {
    int32_t x = owner.left + (owner.right - owner.left - w) / 2;
    int32_t y = owner.top + (owner.bottom - owner.top - h) / 2;
    return {span_inside(x, w, work.left, work.right), span_inside(y, h, work.top, work.bottom)};
}

ScreenPoint place_beside_cell(ScreenRect cell, int32_t w, int32_t h, ScreenRect work) {
    int32_t y = std::min(cell.top, work.bottom - h - 68);
    int32_t x = cell.right + 1;
    if (x + w > work.right) x = cell.left - w - 1;
    return {x, y};
}

ScreenPoint place_beside_sketch(ScreenRect s, int32_t w, int32_t h, MonitorWorkArea monitor) {
    ScreenRect work{};
    ScreenRect other{};
    int32_t x;
    monitor(s.right, s.top, 1, &work);
    if (s.right + 1 + w < work.right) {
        x = s.right + 1;
    } else {
        monitor(s.left, s.top, 1, &work);
        int32_t half = (work.bottom - work.top) / 2;
        if (s.left - w - 1 > work.left) {
            x = s.left - w - 1;
        } else if (monitor(work.right + 10, half, 0, &other)) {
            work = other;
            x = work.left + 1;
        } else if (monitor(work.left - 10, half, 0, &other)) {
            work = other;
            x = work.right - w - 1;
        } else {
            x = s.left;
        }
    }
    int32_t y = s.top;
    if (work.bottom - s.top < h) y = work.bottom - h;
    return {x, y};
}

void place_pair(ScreenRect work, int32_t w, int32_t h, ScreenRect* first, ScreenRect* second) {
    int32_t width = work.right - work.left;
    int32_t x1 = work.right - w - 1, y1 = (work.bottom - h) / 2;
    int32_t w2 = width - w, x2 = x1 - w2 - 2;
    if (w2 <= 0) {
        w2 = width / 2;
        x2 = work.left + 1;
    }
    *first = {x1, y1, x1 + w, y1 + h};
    *second = {x2, y1, x2 + w2, y1 + w2 * 5 / 8};
}

ScreenRect main_window_rect(int32_t left, int32_t top, int32_t cols, int32_t rows, int32_t cell,
                            int32_t menu_height, ScreenRect work) {
    int32_t right = std::min(left + cols * cell + 25, work.right);
    int32_t bottom = std::min(top + rows * cell + menu_height + 100, work.bottom);
    return {left, top, left + std::max(right - left, 550), top + std::max(bottom - top, 175)};
}
