// Fillers of combo boxes, list boxes and list views: unit names, named element lists with their
// placeholders, week and day schedules, the contaminants of the simulation and a zone's initial
// concentration, and the list-view helpers of the report windows. They change nothing in the model.
#pragma once
#include <windows.h>

#include <cstdint>

#include "core/OList.h"

struct Species;
struct WeekSchedule;
struct DaySchedule;
struct Zone;

// Placeholders listed before the names; the leading blank keeps them apart from every name.
extern const char* const placeholder_none;      // " <none>"
extern const char* const placeholder_required;  // " <required>"

// Ids of the week-schedule choice that week_schedule_selector_show fills.
enum { IDC_WEEK_SCHEDULE_COMBO = 1375, IDC_WEEK_SCHEDULE_DESC = 1124, IDC_WEEK_SCHEDULE_EDIT = 1087 };
// Ids of the species list and the concentration edit that zone_conc_show uses.
enum { IDC_ZONE_CONC_LIST = 1272, IDC_ZONE_CONC_EDIT = 1022 };

// Empties the combo, adds the category's unit names (names = units_names(category)) in index
// order and selects the one named `current` (the later of two equal names); none when no name
// matches. Returns the number of units.
int units_combo_fill(HWND combo, int category, const char* const* names, const char* current);

// Empties the combo; adds " <none>" first with with_none, else `current` first when it begins
// with a blank; then every name of the list. Selects the element named `current`, else entry 0.
// Returns the number of elements.
int combo_fill_named_list(HWND combo, Elmt* first, const char* current, int with_none);
// Every name of the list; selects the one named `current`, else entry 0. Returns the count.
int listbox_fill_named_list(HWND list, Elmt* first, const char* current);

// One element choice of a dialog: combo, description text, New and Edit buttons.
struct ElmtSelector {
    HWND dialog;
    int32_t combo_id;
    int32_t description_id;
    int32_t new_id;
    int32_t edit_id;
};
// With species in the project: shows the current element's description (or empties it and greys
// Edit), and fills the combo with the current name or the placeholder selected. Without species:
// the combo holds "No Species defined" and the combo and both buttons are greyed.
void elmt_selector_show_entry(const ElmtSelector* selector, const char* name, const char* description,
                              Elmt* first, int with_none);

// " <none>" and the week schedules of the unit category; selects the current one by name, else
// " <none>". Returns the number of schedules of that category.
int combo_fill_week_schedules(HWND combo, WeekSchedule* first, const WeekSchedule* current, int category);
// The week-schedule choice (combo 1375, description 1124, button 1087) from week_schedule_list.
int week_schedule_selector_show(HWND dialog, const WeekSchedule* current, int category);
// The schedules of the unit category. Without notify the one named `current` is selected (day
// schedules: else entry 0); with notify a matching one is selected and the parent is sent the
// list's selection-change notification. Returns the number listed.
int listbox_fill_day_schedules(HWND list, DaySchedule* first, const char* current, int category, int notify);
int listbox_fill_week_schedules(HWND list, WeekSchedule* first, const char* current, int category,
                                int notify);

// Mode 1: " <none>" first; any other mode " <required>" first when there is no current species.
// Then the contaminants of Ctm, the first entry beginning with the current species' name selected
// (the combo's own search, ignoring case), else entry 0. Returns the current species' position in
// Ctm, 0 without one, -1 when it is not among the contaminants of the simulation (entry 0 is then
// selected).
int species_combo_fill(HWND combo, const Species* current, int mode);
// The species' names, " <non-trace>" after non-trace ones, or "No contaminants"; entry 0 selected.
// Returns count.
int species_list_fill(HWND list, Species* const* species, int count);
// Shows in edit 1022 the zone's initial concentration of the species selected in list 1272, in
// that species' concentration unit. Returns the selected entry.
int zone_conc_show(HWND dialog, const Zone* zone);

// Inserts a left-aligned column of percent (held within 5..90) of the list view's client width.
// 1 inserted, 0 failed.
int fInsertListViewColumn(HWND list_view, int column, int percent, const char* text);
// iSubItemYesNo 0 inserts an item, 1 sets a subitem's text; other values warn. 1 done, 0 failed.
int fInsertListViewItem(HWND list_view, int item, int subitem, int iSubItemYesNo, const char* text);

// Typed forms for kind records that begin with the Elmt fields.
template <class T>
int combo_fill_named_list(HWND combo, T* first, const char* current, int with_none) {
    return combo_fill_named_list(combo, elmt_cast(first), current, with_none);
}
template <class T>
int listbox_fill_named_list(HWND list, T* first, const char* current) {
    return listbox_fill_named_list(list, elmt_cast(first), current);
}
// The selector for a kind record with a description (kinetic reactions, source/sink elements).
template <class T>
void elmt_selector_show(const ElmtSelector* selector, T* current, T* first, int with_none) {
    elmt_selector_show_entry(selector, current ? current->name : nullptr,
                             current ? current->description : nullptr, elmt_cast(first), with_none);
}
