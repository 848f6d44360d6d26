// Pieces shared by the property sheets of the duct network, the air-handling systems and the
// occupants: running a sheet, number fields with their units combos, the filter group and the
// week-schedule group of a page.
#pragma once
#include <windows.h>

#include <commctrl.h>
#include <prsht.h>

#include <cstdint>

struct Filter;
struct WeekSchedule;

struct SheetPageDef {
    int dialog;
    DLGPROC proc;
    const char* title;
};

// Tests set this: sheet_kit_run then creates the sheet modeless, keeps it in sheet_kit_window
// and returns -1 at once.
extern bool sheet_kit_modeless;
extern HWND sheet_kit_window;
// With sheet_kit_modeless: the sheet is created hidden.
extern bool sheet_kit_hidden;

// A property sheet without Apply button, with the program's icon, every page given `param`.
// The result of the sheet: nonzero for OK.
INT_PTR sheet_kit_run(HWND parent, const char* caption, const SheetPageDef* pages, int count, LPARAM param);
// The same with a Help button on every page.
INT_PTR sheet_kit_run_help(HWND parent, const char* caption, const SheetPageDef* pages, int count, LPARAM param);
// The same on pages made by sheet_kit_page_create (a sheet that adds and removes pages).
INT_PTR sheet_kit_run_pages(HWND parent, const char* caption, HPROPSHEETPAGE* pages, int count);
// A page of a sheet, as sheet_kit_run makes it (for pages added and removed later).
HPROPSHEETPAGE sheet_kit_page_create(const SheetPageDef* page, LPARAM param);

// The page's parameter, kept at WM_INITDIALOG.
LPARAM sheet_kit_page_param(HWND page, UINT message, LPARAM lparam);
// Answers a notification: stay nonzero keeps the page (PSN_KILLACTIVE) or the sheet (PSN_APPLY).
void sheet_kit_keep(HWND page, UINT code, int stay);
// The notification's code.
UINT sheet_kit_code(LPARAM lparam);
// The sheet beside the ZaroreDaz's cursor cell.
void sheet_kit_place(HWND page);
// The help topic of the page, from the help file.
void sheet_kit_help(HWND page, DWORD topic);
// WM_NOTIFY of a page that checks itself when it is left: on PSN_KILLACTIVE and PSN_APPLY
// `stay(code)` is asked whether the page (or the sheet) must stay; PSN_HELP shows the help topic.
// TRUE when handled.
template <class Stay>
INT_PTR sheet_kit_notify(HWND page, LPARAM lparam, DWORD topic, Stay stay) {
    const UINT code = sheet_kit_code(lparam);
    if (code == PSN_KILLACTIVE || code == PSN_APPLY) {
        sheet_kit_keep(page, code, stay(code));
        return TRUE;
    }
    if (code != PSN_HELP) return FALSE;
    sheet_kit_help(page, topic);
    return TRUE;
}
// Writes a number into a static or edit.
void sheet_kit_number(HWND page, int id, int32_t number);
// Text of the combo's selection ("" without one).
void sheet_kit_combo_text(HWND page, int id, char* out, int size);

// A number field: edit, units combo (0 none), category, SI value, unit index, lower limit in
// SI (EDIT_NO_LIMIT none) and upper limit.
struct SheetReal {
    int edit;
    int combo;
    int category;
    float* value;
    int16_t* unit;
    float minimum;
    float maximum;
};
// Fills the combos and shows the values of the fields.
void sheet_reals_show(HWND page, const SheetReal* fields, int count);
// Shows one value in its unit.
void sheet_real_show(HWND page, const SheetReal* field);
// Reads one field (the limits' messages on refusal; the value stays and is shown again).
// 1 refused.
int sheet_real_read(HWND page, const SheetReal* field);
// WM_COMMAND of the fields: a field left is read, a new unit converts the fields of that
// combo. 1 when the command was one of theirs (*changed := 1 when a value or unit changed).
int sheet_reals_command(HWND page, const SheetReal* fields, int count, WPARAM wparam, int* changed);
// Reads every enabled field again: 1 when one refuses its text (the page must stay).
int sheet_reals_refused(HWND page, const SheetReal* fields, int count);

// A filter group: button "New Filter"/"Edit Filter", "Delete Filter", name, description.
// A deleted filter is only marked; it is freed when the sheet ends with OK.
struct SheetFilterGroup {
    int button, remove, name, description;
    Filter** ref;
    Filter* at_open;  // the reference when the page opened
    Filter* deleted;  // marked by "Delete Filter", freed on OK
    int free_new_on_cancel;
};
// The group on the common controls (IDC_SHEET_FILTER ...).
void sheet_filter_common_ids(SheetFilterGroup* group);
void sheet_filter_open(HWND page, SheetFilterGroup* group, Filter** ref, int free_new_on_cancel);
void sheet_filter_show(HWND page, const SheetFilterGroup* group);
// 1 when the command was the group's.
int sheet_filter_command(HWND page, SheetFilterGroup* group, int id);
// PSN_APPLY: the marked filter is freed. PSN_RESET: a filter made while the sheet was open is
// freed when the group asks for it.
void sheet_filter_apply(SheetFilterGroup* group);
void sheet_filter_cancel(SheetFilterGroup* group);
// WM_NOTIFY of a page with one or two filter groups: PSN_APPLY, PSN_RESET and PSN_HELP (the help
// topic). TRUE when handled.
INT_PTR sheet_filter_notify(HWND page, LPARAM lparam, DWORD topic, SheetFilterGroup* group,
                            SheetFilterGroup* second = nullptr);

// The week-schedule group (combo 1375, description 1124, "Edit Schedule" 1087, "New Schedule"
// 1088, "Library..." 1788) on a schedule reference of a unit category.
enum { IDC_SCHEDULE_NEW = 1088, IDC_SCHEDULE_LIBRARY = 1788 };
void sheet_schedule_show(HWND page, WeekSchedule* current, int category, int enable);
// 1 when the command was the group's.
int sheet_schedule_command(HWND page, WeekSchedule** ref, int category, WPARAM wparam);
