// Rules of the dialog and window helpers that need no window: reading a field's text into its
// variable (with limits, units and the exact messages) and the text the field shows afterwards,
// the quiet new-name check, the position of a species in the simulation, the checks made before
// a file is handed to the shell, the colour picker's enabled buttons, and the arithmetic that
// places windows on the screen. The window side is in Wutils.h and Fillers.h.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/OList.h"

// Limit value that means "no limit" in every field reader.
constexpr float EDIT_NO_LIMIT = -999.0f;
// A field's text of this many characters or more is refused before it is parsed.
constexpr int EDIT_TEXT_MAX = 20;

// Field rules. Each takes the field's text, keeps the variable when it refuses the entry (the
// refusal is reported as ERROR with the field's message), and writes into `shown` the text the
// field shows afterwards. 0 accepted, 1 refused.

// Real value stored in SI, typed in unit `unit` of `category`; minimum and maximum are SI,
// `none` disables a limit. Shows "%6g" of the number typed, or of the kept value in the unit.
int edit_rule_real(const char* text, float* value, int unit, int category, float minimum, float maximum,
                   float none, char* shown, size_t shown_size);
// 16-bit / 32-bit integers; shows "%ld" of the variable.
int edit_rule_short(const char* text, int16_t* value, int16_t minimum, int16_t maximum, int16_t none,
                    char* shown, size_t shown_size);
int edit_rule_int(const char* text, int32_t* value, int32_t minimum, int32_t maximum, int32_t none,
                  char* shown, size_t shown_size);
// Day of year in the Mmmdd form within first..last (wrapping over the year's end when last is
// below first). An empty text is refused without a message. Shows edit_date_text of the day.
int edit_rule_date(const char* text, int32_t* day, int32_t first, int32_t last, char* shown,
                   size_t shown_size);
// One part (1 hours, 2 minutes, 3 seconds) of a time of day in seconds, within
// earliest..latest. Shows the part of the stored time with two digits.
int edit_rule_time_part(const char* text, int32_t* seconds, int32_t earliest, int32_t latest, int part,
                        char* shown, size_t shown_size);
// The day chosen by a month selection (0 January) and a day selection (0 the first day); a day
// past the end of January..November becomes the month's first day. The day already stored is
// kept without a check. When the month changed and the day lies outside first..last (which wraps
// over the year's end when last is below first), the day of that month in the range nearest to
// it is taken. Stores it when it lies in first..last, else ERROR "Date not in range: ". A missing
// selection (negative, or a month past December) keeps the day without a message. 0 stored,
// 1 kept.
int date_combos_rule(int month_index, int day_index, int32_t* day, int32_t first, int32_t last);

// 1 when the text of a time part's field is the text it shows for that part (1 hours,
// 2 minutes, 3 seconds) of the stored time, blanks aside: the user has not changed it.
int time_part_unchanged(const char* text, int32_t seconds, int part);
// A stored time that its field would not take (it came from the project): WARNING "<field>
// <time> lies outside its field's range <earliest> to <latest>; the value is kept.". 1 when the
// time lies outside earliest..latest, 0 without a message when it lies within.
int time_outside_field(const char* field, int32_t seconds, int32_t earliest, int32_t latest);

// "Jan05" for a day of year, "" for 0 or less.
const char* edit_date_text(int32_t day);
// Two digits of one part of a time ("7" -> "07"); static storage.
const char* time_part_text(int value);

// 1 when the new name may not be used: it breaks name_check_rules for 16 bytes (which reports),
// or it differs from the old name and an element from `first` on already has it (no message).
int elmt_check_new_name_quiet(Elmt* first, const char* new_name, const char* old_name);
template <class T>
int elmt_check_new_name_quiet(T* first, const char* new_name, const char* old_name) {
    return elmt_check_new_name_quiet(elmt_cast(first), new_name, old_name);
}

// Position 0..ctm_count-1 of the species of that name in Ctm, -1 when none has it, 0 when Ctm
// holds no species at all.
int species_index(const char* name);

// Files handed to the shell. A file named in a project is opened only when its extension is
// the one the command expects (compared without case) and is not one that starts a program,
// and when the path names a plain file (no colon past the drive, so no stream and no URL).
// 0 may be opened; 1 refused after an ERROR.
int shell_open_check(const char* path, const char* expected_extension);
// 1 for an extension that starts a program or a script when opened (".exe", ".bat", ".lnk" ...).
int extension_runs_program(const char* extension);
// Text of the shell's failure code, or null for a code without a message.
const char* shell_open_error_text(int result);

// Colour picker: the radio button of a colour number (-1 is "Use Default") and whether a button
// may be chosen. colors[0] is the current choice, colors[1..12] the colours other ZaroreDaz marks
// use; object_mode 0 (the ZaroreDaz's own colours) greys those and "Use Default".
enum { COLOR_PICKER_DEFAULT_ID = 2099, COLOR_PICKER_RADIO_ID = 2100, COLOR_PICKER_SQUARE_ID = 2140 };
constexpr int COLOR_PICKER_COLORS = 13;
int color_picker_button_id(int16_t color);  // 0 for a number outside -1..39
int color_picker_button_enabled(int id, const int16_t colors[COLOR_PICKER_COLORS], int object_mode);

// Window placement in screen pixels. A work area is the part of a monitor the task bar leaves.
struct ScreenRect {
    int32_t left, top, right, bottom;
};
struct ScreenPoint {
    int32_t x, y;
};

// Top-left corner of a w x h window centred over the owner, pushed back inside the work area.
ScreenPoint place_centered(ScreenRect owner, int32_t w, int32_t h, ScreenRect work);
// Top-left corner of a w x h window just right of the cell (screen rectangle), or left of it
// when it would pass the work area's right edge; its top is the cell's, at most 68 pixels
// above the room the window needs at the bottom.
ScreenPoint place_beside_cell(ScreenRect cell, int32_t w, int32_t h, ScreenRect work);
// Work area of the monitor at (x, y): nearest nonzero gives the nearest monitor's and always
// succeeds; otherwise 1 only when a monitor contains the point.
using MonitorWorkArea = int (*)(int32_t x, int32_t y, int nearest, ScreenRect* work);
// Top-left corner of a w x h tool window beside the ZaroreDaz window's screen rectangle.
ScreenPoint place_beside_sketch(ScreenRect sketch, int32_t w, int32_t h, MonitorWorkArea monitor);
// A chart's control dialog (w x h) at the work area's right edge and its graph window in the room
// left of it.
void place_pair(ScreenRect work, int32_t w, int32_t h, ScreenRect* first, ScreenRect* second);
// Main window rectangle for a grid of cols x rows cells of `cell` pixels, kept at its top-left,
// cut to the work area, at least 550 x 175.
ScreenRect main_window_rect(int32_t left, int32_t top, int32_t cols, int32_t rows, int32_t cell,
                            int32_t menu_height, ScreenRect work);
