// Window helpers of the shell kit: the Windows message box, dialog fields bound to variables,
// window placement, opening files through the shell, the Color Picker, the modeless windows,
// the status bar text and caption flashing. The rules behind them are in EditRules.h.
#pragma once
#include <windows.h>

#include <prsht.h>

#include <cstdint>

// Makes message_box show real Windows message boxes (with the warning beep).
void message_box_use_windows();

// The main window's status bar (parts 0, 1 and 2), set when the main window creates it.
extern HWND status_bar;
// The modeless windows; each keeps its handle here while it is open and clears it when it closes.
extern HWND find_window;
extern HWND replace_window;
extern HWND results_display_window;
extern HWND check_window;
extern HWND navigator_window;
// The ZaroreDaz child of the main window, set when it is created.
extern HWND zaroredaz_window;
// Set by the caller before the Color Picker opens: 1 a model object is coloured (every colour and
// "Use Default" offered), 0 one of the ZaroreDaz's own colours is chosen.
extern int16_t color_picker_object_mode;
// Clears the handles above and sets color_picker_object_mode to 0.
void wutils_reset();

// ---------------------------------------------------------------------------------------------
// Dialog fields. Readers validate the field's text (at most 19 characters), report a refused
// entry as ERROR, keep the variable then, and always rewrite the field with what the variable
// holds. Limits equal to the none value (-999 by every caller) are not enforced.

// One edit field and the variable it edits.
struct EditBinding {
    HWND edit;
    union {
        float* real;  // SI value (real fields)
        int16_t* short_value;
        int32_t* int_value;  // integers, days of year 1..365, times of day 0..86400 s
    };
    int16_t unit;      // real fields: display unit index (0 = SI)
    int16_t category;  // real fields: UnitCategory
};

// A day of year picked with a month combo and a day combo.
struct DateCombos {
    HWND month;
    HWND day;
    int32_t* value;
};

// A real field with its own units combo box.
struct UnitsField {
    uint16_t combo_id;
    int32_t edit_id;
    int16_t category;
    float* value;
    int16_t* unit;
};

// PropertySheetA for every sheet of the program: the sheet is also marked while it is being
// cancelled, so that dialog_leaving knows it (a callback the header names still runs).
INT_PTR property_sheet_run(PROPSHEETHEADERA* header);
// Watches this thread's windows for Cancel, Esc and the close box (on at the main window's
// creation, off at its end), for dialog_leaving.
void dialog_leave_watch(bool on);
// Keeps an open drop-down list usable under a window manager whose focus follows the pointer:
// the list is a window the manager does not frame, so the pointer moving into it takes the
// focus from the program. A combo box of this thread (created while the watch is on) whose list
// is down holds back its loss of the focus to no window while the pointer is inside the list,
// and lets it happen once the focus or the pointer is elsewhere. However the list closes, the
// combo box and its window agree: a list closed without a pick (Escape, the focus or the pointer
// leaving, CB_SHOWDROPDOWN false) shows again the entry the window last heard of, and a pick that
// sent no CBN_SELCHANGE (Enter) sends it, as a click does. On at the main window's creation, off
// at its end.
void combo_list_watch(bool on);
// The dialog or property page is being left: its Cancel, Esc or close box is being handled
// (a sheet stays marked until it is gone), or the mouse is pressing its Cancel button, which
// has just taken the focus.
bool dialog_leaving(HWND window);
// A field's notification that asks for its check: EN_KILLFOCUS, unless the dialog is being
// left (Cancel and the close box never check what was typed) or a field's check is under way.
bool field_left(HWND window, int code);

// A field's check has refused its text (or accepted it, which ends an earlier refusal of the
// same field). The refusal counts for the action that made it: once that action has been
// handled, the field takes the focus back with its text selected (so what is typed next replaces
// it), a press of a button of its window that the box cut short ends without a click, and the
// refusal counts no more.
void field_refusal_note(HWND edit, bool refused);
// How many refusals the field checks have made so far.
unsigned field_refusals_made();
// A field of the dialog (or sheet, or page) refused since `since` (field_refusals_made before
// the fields were read) and not answered yet: its refusal answered at once (the focus back in
// it, its text selected) and true.
bool dialog_fields_refused(HWND dialog, unsigned since);
// OK of a dialog with fields: the focus moves to `to` (the dialog when null), so that the field
// being typed in is read by its own check first. A field of the dialog refused by that, or by the
// check its losing the focus to the button pressed for OK made, takes the focus back with its
// text selected, and false is returned: OK goes no further and gives no second box.
bool dialog_fields_settle(HWND dialog, HWND to = nullptr);

// A field's check under way for the life of the object. The box of its refusal takes the focus,
// and what that sends (the field losing the focus, an open list closing) must not check the
// field again while it still shows what was refused: nested() tells such a check to do nothing.
// The readers below hold one.
class FieldCheck {
public:
    FieldCheck();
    ~FieldCheck();
    FieldCheck(const FieldCheck&) = delete;
    FieldCheck& operator=(const FieldCheck&) = delete;
    bool nested() const { return nested_; }

private:
    bool nested_;
};

// Limits in SI. Writes "%6g" of the value in the field's unit. Returns 0.
int edit_read_real(EditBinding* binding, float minimum, float maximum, float none);
// Enables the edit and writes the SI value in the binding's unit ("%.*g", 6 digits).
void edit_show_real(EditBinding* binding, const float* value);
// Switches the field to a new display unit; when the unit needs a species property that is
// missing, the combo shows the old unit again and nothing else changes. Returns 0.
int units_field_show(HWND dialog, UnitsField* field, int16_t unit);

// 0 accepted, 1 refused.
int edit_read_short(EditBinding* binding, int16_t minimum, int16_t maximum, int16_t none);
void edit_show_short(EditBinding* binding, const int16_t* value);
// Returns 0 always.
int edit_read_int(EditBinding* binding, int32_t minimum, int32_t maximum, int32_t none);
void edit_show_int(EditBinding* binding, const int32_t* value);

// Nonzero accepted, 0 refused. last below first: a range over the year's end.
int edit_read_date(EditBinding* binding, int32_t first, int32_t last);
// "Jan05", or empty for a day of 0 or less; enables the edit.
void edit_show_date(EditBinding* binding, const int32_t* day);
// Reads the day from the two combos, then refills them from the stored day. 1 when a day outside
// first..last was refused (told), else 0.
int date_combos_read(DateCombos* combos, int32_t first, int32_t last);
// Month names with the day's month selected, "1" .. days of that month with the day selected;
// enables or disables both.
void date_combos_fill(HWND month, HWND day, int32_t day_of_year, int enable);
// The day combo alone: "1" .. days of the day's month with the day selected.
void date_day_combo_fill(HWND day, int32_t day_of_year);
// A day typed into the day combo: one of its list is chosen there (true); anything else is
// replaced by day_of_year, chosen in the list so that the next month picked keeps it (false).
bool date_day_typed(HWND day, int32_t day_of_year);
// A day typed into the day combo `day` was read (`before` and `after`: the day kept before and
// after): its refusal is noted for the combo's field (field_refusal_note), which takes the focus
// back with its text selected; a new day stored ends an earlier refusal.
void date_day_read_note(HWND day, int32_t before, int32_t after, bool refused);
// The day combo `day`, whose date is `value`, left after typing: an entry of its list is read as
// a pick by `read` (true when it refused the date), anything else is replaced by the day kept
// (date_day_typed); the refusal is noted (date_day_read_note). True when refused.
template <class Read>
bool date_day_left(HWND day, const int32_t& value, Read read) {
    const int32_t before = value;
    const bool refused = date_day_typed(day, before) && read();
    date_day_read_note(day, before, value, refused);
    return refused;
}

// part 1 hours, 2 minutes, 3 seconds of the time the binding holds. 0 accepted, 1 refused.
int edit_read_time_part(EditBinding* binding, int32_t earliest, int32_t latest, int part);
// "hh:mm:ss"; enables the edit.
void edit_show_time(EditBinding* binding);
// Two digits per part; enables or disables the three edits.
void time_edits_set(HWND hours, HWND minutes, HWND seconds, int32_t time, int enable);

// Not-applicable markers: disable nonzero writes " N/A" / "--" and disables; zero enables.
void edit_show_na(HWND edit, int disable);
void edits_show_dash(HWND edit1, HWND edit2, HWND edit3, int disable);
void combo_edit_show_dash(HWND combo, HWND edit, int disable);

// ---------------------------------------------------------------------------------------------
// Placement (screen pixels; size and z-order unchanged)

void window_center_on_owner(HWND window, HWND owner);
// The fixed-column list font: Courier New of 8 points at the window's resolution. The caller
// deletes it.
HFONT list_font_create(HWND window);
// Just right of a rectangle in the parent's client coordinates (left of it near the edge).
void window_place_beside(HWND window, HWND parent, int left, int top, int right, int bottom);
// Beside the ZaroreDaz window.
void window_place_beside_sketch(HWND window);
// Beside the ZaroreDaz cursor cell, on the screen.
void window_place_beside_cursor(HWND window);
// A chart's control dialog at the right edge of the work area, its graph window left of it.
void window_place_pair(HWND window, HWND second);
// Sizes the main window to the grid at the current cell size.
void main_window_fit_grid(HWND main_window);

// ---------------------------------------------------------------------------------------------
// Shell

constexpr int SHELL_OPEN_REFUSED = -1;
// Opens a file with the program associated with its type, only when its extension is the one
// expected (".log", ".wth" ...) and not a program's (else ERROR and SHELL_OPEN_REFUSED). Without
// an associated program the system's Open With dialog is started (rundll32 by its full path in the
// system folder). Other shell failures are reported as ERROR. Returns the shell's result.
int shell_open(const char* path, const char* expected_extension);
// The shell's execute call; tests may install their own. Null restores the system's.
using ShellExecuteFn = HINSTANCE(WINAPI*)(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT);
void shell_execute_set(ShellExecuteFn fn);

// ---------------------------------------------------------------------------------------------
// Color Picker, dialog IDD_COLOR_PICKER. The creation parameter is an int16_t[13]: element 0 the
// choice (changed in place), 1..12 the colours other ZaroreDaz marks use. Ends with 1 on OK, 0 on
// Cancel; callers pass a copy and keep it only on 1.
INT_PTR CALLBACK ColorPickerDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

// Sends WM_CLOSE to Find, Find & Replace, Results Display, Building Check Problems and the
// Revuzi Derazuver, in that order, when open.
void modeless_windows_close();
// Text of one part (0..2) of the status bar.
void status_set_text(const char* text, int part);
// Flashes the window's caption twice, 100 ms apart; nothing for no window.
void window_flash(HWND window);
