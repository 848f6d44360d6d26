#include <windows.h>

#include "model/ui/SrchDlg.h"

#include <cstdio>
#include <cstring>

#include "VORODID.h"
#include "shell/Shell.h"
#include "shell/FileCmdHooks.h"
#include "shell/MenuRules.h"
#include "shell/Startup.h"
#include "core/Error.h"
#include "shell/Fillers.h"
#include "core/MsgBox.h"
#include "core/Units.h"
#include "shell/RadioGroups.h"
#include "shell/Wutils.h"
#include "model/Levelw.h"
#include "model/Search.h"
#include "zaroredaz/ui/CellPaint.h"
#include "zaroredaz/Glyphs.h"
#include "zaroredaz/Layers.h"
#include "core/Palette.h"
#include "zaroredaz/ui/Sketch.h"
#include "shell/StatusText.h"

namespace {

constexpr UINT HELP_CONTEXT_COMMAND = 0x000F;
constexpr DWORD FIND_HELP_TOPIC = 1010;
constexpr DWORD REPLACE_HELP_TOPIC = 1011;

HWND item(HWND dialog, int id) { return GetDlgItem(dialog, id); }
void enable(HWND dialog, int id, bool on) { EnableWindow(GetDlgItem(dialog, id), on ? TRUE : FALSE); }
bool enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }
int combo_selection(HWND dialog, int id) { return (int)SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0); }
void dlg_combo_add(HWND dialog, int id, const char* text) {
    SendDlgItemMessageA(dialog, id, CB_ADDSTRING, 0, (LPARAM)text);
}
void notify(HWND dialog, int id, int code) { SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, code), 0); }

void sketch_repaint() {
    if (zaroredaz_window) InvalidateRect(zaroredaz_window, nullptr, FALSE);
}

bool results_hold_path_flows() {
    ResultsView results{};
    return results_view_hook && results_view_hook(&results) && results.file_open && results.path_flows;
}

// Moves the cursor to the cell of the level, makes the level current and rings the cell.
void cell_show(int32_t col, int32_t row, Level* level, bool step_time_shown) {
    cursor_col = col;
    cursor_row = row;
    if (!step_time_shown) status_show_cursor();
    level_set_current(level);
    sketch_repaint();
    status_show_level();
    sketch_status_update();
    sketch_cursor_into_view();
    if (main_window) {
        RECT client{};
        GetClientRect(main_window, &client);
        SendMessageA(main_window, WM_SIZE, 0, MAKELPARAM(client.right, client.bottom));
    }
    highlight_cell_set(col, row, level);
}

// ---------------------------------------------------------------------------------------------
// Find

void find_name_add(const char* name, void* dialog) { dlg_combo_add((HWND)dialog, IDC_FIND_NAME, name); }

void find_name_combo_fill(HWND dialog, int32_t kind) {
    if (kind != FIND_UNDEFINED) find_kind_count = find_list_count(kind);
    SendDlgItemMessageA(dialog, IDC_FIND_NAME, CB_RESETCONTENT, 0, 0);
    if (find_kind_has_names(kind)) {
        find_names_each(kind, find_name_add, dialog);
        SendDlgItemMessageA(dialog, IDC_FIND_NAME, CB_SETCURSEL, 0, 0);
        notify(dialog, IDC_FIND_NAME, CBN_SELCHANGE);
    }
    if (find_kind_count > 0) {
        char text[16];
        SetDlgItemTextA(dialog, IDC_FIND_FROM, "1");
        std::snprintf(text, sizeof text, "%d", (int)find_kind_count);
        SetDlgItemTextA(dialog, IDC_FIND_TO, text);
    } else {
        for (int id : {IDC_FIND_BY_NAME, IDC_FIND_NAME, IDC_FIND_BY_NUMBER, IDC_FIND_NUMBER, IDC_FIND_GO})
            enable(dialog, id, false);
        SetDlgItemTextA(dialog, IDC_FIND_FROM, "N/A");
        SetDlgItemTextA(dialog, IDC_FIND_TO, "N/A");
    }
}

void find_number_show(HWND dialog) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", (int)find_number);
    SetDlgItemTextA(dialog, IDC_FIND_NUMBER, text);
}

void find_mode_check(HWND dialog, int16_t mode) {
    CheckRadioButton(dialog, IDC_FIND_BY_NUMBER, IDC_FIND_BY_NAME, mode);
}

void find_init(HWND dialog) {
    window_place_beside_sketch(dialog);
    SendDlgItemMessageA(dialog, IDC_FIND_KIND, CB_RESETCONTENT, 0, 0);
    for (const char* label : find_kinds) dlg_combo_add(dialog, IDC_FIND_KIND, label);
    SendDlgItemMessageA(dialog, IDC_FIND_KIND, CB_SETCURSEL, (WPARAM)find_kind, 0);
    for (int id : {IDC_FIND_BY_NAME, IDC_FIND_NAME, IDC_FIND_BY_NUMBER, IDC_FIND_NUMBER, IDC_FIND_GO})
        enable(dialog, id, true);
    if (!find_kind_has_names(find_kind)) {
        enable(dialog, IDC_FIND_BY_NAME, false);
        enable(dialog, IDC_FIND_NAME, false);
    }
    if (find_kind == FIND_UNDEFINED) {
        enable(dialog, IDC_FIND_BY_NUMBER, false);
        enable(dialog, IDC_FIND_NUMBER, false);
    }
    find_name_combo_fill(dialog, find_kind);
    if (find_kind == FIND_UNDEFINED) enable(dialog, IDC_FIND_GO, true);
    find_mode_check(dialog, find_mode);
    find_restart = 1;
    find_number_show(dialog);
}

void find_kind_changed(HWND dialog) {
    for (int id : {IDC_FIND_BY_NAME, IDC_FIND_BY_NUMBER, IDC_FIND_NAME, IDC_FIND_NUMBER, IDC_FIND_GO})
        enable(dialog, id, true);
    find_kind = combo_selection(dialog, IDC_FIND_KIND);
    if (find_kind < 0) find_kind = 0;
    if (!find_kind_has_names(find_kind)) {
        enable(dialog, IDC_FIND_BY_NAME, false);
        enable(dialog, IDC_FIND_NAME, false);
        find_mode = FIND_MODE_NUMBER;
        find_mode_check(dialog, find_mode);
    }
    if (find_kind == FIND_UNDEFINED) {
        enable(dialog, IDC_FIND_BY_NUMBER, false);
        enable(dialog, IDC_FIND_NUMBER, false);
    }
    find_name_combo_fill(dialog, find_kind);
    if (find_kind == FIND_UNDEFINED) enable(dialog, IDC_FIND_GO, true);
    find_restart = 1;
}

void find_show_next(HWND dialog) {
    FindItem* shown = find_advance();
    if (!shown) {
        message_box("No items found", "Find", BOX_OK | BOX_ICONEXCLAMATION);
        return;
    }
    cell_show(shown->col, shown->row, shown->level, results_hold_path_flows());
}

void find_press(HWND dialog) {
    if (find_kind != FIND_UNDEFINED && !enabled(dialog, IDC_FIND_NUMBER)) {
        ERR_REPORT(SEV_WARNING, "There are no elements to search for.");
        return;
    }
    if (!dialog_fields_settle(dialog)) return;
    if (find_restart) {
        find_hits_clear();
        if (find_kind == FIND_UNDEFINED) {
            find_undefined_icons();
        } else if (find_mode == FIND_MODE_NAME) {
            char text[81] = "";
            const int selected = combo_selection(dialog, IDC_FIND_NAME);
            if (selected >= 0 &&
                SendDlgItemMessageA(dialog, IDC_FIND_NAME, CB_GETLBTEXTLEN, selected, 0) < 81)
                SendDlgItemMessageA(dialog, IDC_FIND_NAME, CB_GETLBTEXT, selected, (LPARAM)text);
            else
                GetDlgItemTextA(dialog, IDC_FIND_NAME, text, sizeof text);
            find_by_name(find_kind, text);
        } else if (FindItem* found = find_item_by_number(find_number, find_kind)) {
            find_hit_push(found);
        }
        find_restart = 0;
    }
    find_show_next(dialog);
}

void find_close(HWND dialog) {
    highlight_cell_clear();
    DestroyWindow(dialog);
    find_window = nullptr;
    find_hits_clear();
    sketch_repaint();
}

}  // namespace

INT_PTR CALLBACK FindDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_INITDIALOG:
            find_init(dialog);
            return TRUE;
        case WM_HELP:
            html_help(dialog, help_path, HELP_CONTEXT_COMMAND, FIND_HELP_TOPIC);
            return TRUE;
        case WM_CLOSE:
            find_close(dialog);
            return TRUE;
        case WM_COMMAND: {
            const int id = LOWORD(wparam), code = HIWORD(wparam);
            switch (id) {
                case IDC_FIND_KIND:
                    if (code == CBN_SELCHANGE) find_kind_changed(dialog);
                    return TRUE;
                case IDC_FIND_BY_NUMBER:
                case IDC_FIND_BY_NAME:
                    if (code == BN_CLICKED) {
                        find_mode = (int16_t)id;
                        find_mode_check(dialog, find_mode);
                        find_restart = 1;
                    }
                    return TRUE;
                case IDC_FIND_NUMBER:
                    // Entered by a click or typed in, the number is the search's; passed
                    // through by Tab, it changes nothing.
                    if ((code == EN_SETFOCUS && !focus_moving_by_keys()) ||
                        (code == EN_CHANGE && GetFocus() == item(dialog, id) &&
                         SendDlgItemMessageA(dialog, id, EM_GETMODIFY, 0, 0))) {
                        find_mode = FIND_MODE_NUMBER;
                        find_restart = 1;
                        find_mode_check(dialog, find_mode);
                    }
                    if (field_left(dialog, code)) {
                        EditBinding binding{item(dialog, IDC_FIND_NUMBER)};
                        binding.int_value = &find_number;
                        edit_read_int(&binding, 1, find_kind_count, -999);
                        find_restart = 1;
                        find_mode_check(dialog, find_mode);
                    }
                    return TRUE;
                case IDC_FIND_NAME:
                    find_restart = 1;
                    if ((code == CBN_SETFOCUS && !focus_moving_by_keys()) || code == CBN_SELCHANGE ||
                        code == CBN_EDITCHANGE || code == CBN_DROPDOWN) {
                        find_mode = FIND_MODE_NAME;
                        find_mode_check(dialog, find_mode);
                    }
                    return TRUE;
                case IDC_FIND_GO:
                    if (code == BN_CLICKED) find_press(dialog);
                    return TRUE;
                case IDCANCEL:
                    find_close(dialog);
                    return TRUE;
            }
            return FALSE;
        }
    }
    return FALSE;
}

void find_window_open(HWND main) {
    if (find_window) return;
    modeless_windows_close();
    find_window =
        CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_FIND), main, FindDlgProc, 0);
    if (find_window) ShowWindow(find_window, SW_SHOW);
}

void find_dlg_refresh(int flag) {
    if (find_window && flag) find_init(find_window);
}

void find_names_refresh(int32_t kind) {
    if (find_window && kind >= 0 && kind == find_kind) find_kind_changed(find_window);
}

// ---------------------------------------------------------------------------------------------
// Find & Replace

namespace {

UnitsField lower_field{IDC_REPLACE_FIND_UNITS, IDC_REPLACE_LOWER, 1, &replace_lower, &replace_find_unit};
UnitsField upper_field{IDC_REPLACE_FIND_UNITS, IDC_REPLACE_UPPER, 1, &replace_upper, &replace_find_unit};
UnitsField value_field{IDC_REPLACE_NEW_UNITS, IDC_REPLACE_NEW_NUMBER, 1, &replace_value, &replace_new_unit};

const int criterion_controls[] = {
    IDC_REPLACE_USE_CHOICE,   IDC_REPLACE_USE_NUMBER,  IDC_REPLACE_CHOICE_PROP, IDC_REPLACE_NUMBER_PROP,
    IDC_REPLACE_CHOICE_VALUE, IDC_REPLACE_LOWER,       IDC_REPLACE_UPPER,       IDC_REPLACE_FIND_UNITS,
    IDC_REPLACE_RANGE_BOTH,   IDC_REPLACE_RANGE_LOWER, IDC_REPLACE_RANGE_UPPER, IDC_REPLACE_CURRENT_LEVEL,
    IDC_REPLACE_FIND_ALL};
const int replacement_controls[] = {
    IDC_REPLACE_SET_CHOICE, IDC_REPLACE_NEW_PROP,        IDC_REPLACE_NEW_VALUE,  IDC_REPLACE_NEW_SWATCH,
    IDC_REPLACE_SET_NUMBER, IDC_REPLACE_NEW_NUMBER_PROP, IDC_REPLACE_NEW_NUMBER, IDC_REPLACE_NEW_UNITS};

void value_add(const char* text, void* context) {
    auto* target = static_cast<std::pair<HWND, int>*>(context);
    dlg_combo_add(target->first, target->second, text);
}

void range_bounds_enable(HWND dialog) {
    enable(dialog, IDC_REPLACE_LOWER, replace_range_mode != 2);
    enable(dialog, IDC_REPLACE_UPPER, replace_range_mode != 3);
}

void replace_values_fill(HWND dialog, int side) {
    const int prop = side == 0 ? IDC_REPLACE_CHOICE_PROP : IDC_REPLACE_NEW_PROP;
    const int list = side == 0 ? IDC_REPLACE_CHOICE_VALUE : IDC_REPLACE_NEW_VALUE;
    const int swatch = side == 0 ? IDC_REPLACE_FIND_SWATCH : IDC_REPLACE_NEW_SWATCH;
    const int32_t code = combo_selection(dialog, prop);
    enable(dialog, swatch, false);
    SendDlgItemMessageA(dialog, list, CB_RESETCONTENT, 0, 0);
    enable(dialog, list, true);
    const bool has = replace_kind_has_records(replace_kind) != 0;
    const bool colour = code >= 0 && replace_search_is_colour(replace_kind, code);
    if (has && code >= 0) {
        if (colour) {
            enable(dialog, swatch, true);
        } else {
            std::pair<HWND, int> target{dialog, list};
            replace_values_each(replace_kind, side, code, value_add, &target);
            if (SendDlgItemMessageA(dialog, list, CB_GETCOUNT, 0, 0) <= 0) enable(dialog, list, false);
        }
    }
    SendDlgItemMessageA(dialog, list, CB_SETCURSEL, 0, 0);
    for (int id : criterion_controls) enable(dialog, id, has);
    if (has) range_bounds_enable(dialog);
    if (replace_prop_count(replace_search_props[replace_kind][1]) == 0) {
        for (int id : {IDC_REPLACE_NUMBER_PROP, IDC_REPLACE_LOWER, IDC_REPLACE_UPPER, IDC_REPLACE_FIND_UNITS})
            enable(dialog, id, false);
        CheckDlgButton(dialog, IDC_REPLACE_USE_NUMBER, BST_UNCHECKED);
        enable(dialog, IDC_REPLACE_USE_NUMBER, false);
        replace_use_number = 0;
    }
    if (colour) enable(dialog, list, false);
    InvalidateRect(item(dialog, swatch), nullptr, TRUE);
}

void replace_controls_enable(HWND dialog) {
    if (replace_offered) {
        replace_values_fill(dialog, 1);
        enable(dialog, IDC_REPLACE_ALL, true);
        const bool choice = enabled(dialog, IDC_REPLACE_CHOICE_PROP);
        const bool number = enabled(dialog, IDC_REPLACE_NUMBER_PROP);
        for (int id : {IDC_REPLACE_NEW_PROP, IDC_REPLACE_NEW_VALUE, IDC_REPLACE_SET_CHOICE})
            enable(dialog, id, choice);
        for (int id : {IDC_REPLACE_NEW_NUMBER_PROP, IDC_REPLACE_SET_NUMBER, IDC_REPLACE_NEW_NUMBER,
                       IDC_REPLACE_NEW_UNITS})
            enable(dialog, id, number);
        const int32_t code = combo_selection(dialog, IDC_REPLACE_NEW_PROP);
        if (code >= 0 && replace_target_is_colour(replace_kind, code))
            enable(dialog, IDC_REPLACE_NEW_VALUE, false);
    } else {
        enable(dialog, IDC_REPLACE_ALL, false);
        for (int id : replacement_controls) enable(dialog, id, false);
    }
}

void units_fill(HWND dialog, int combo, int16_t category) {
    HWND box = item(dialog, combo);
    units_combo_fill(box, category, units_names(category), units_name(category, 0));
    // Units that need a species are not offered: nothing searched has one.
    for (int i = units_count(category) - 1; i >= replace_units_offered(category); i--)
        SendMessageA(box, CB_DELETESTRING, (WPARAM)i, 0);
    SendDlgItemMessageA(dialog, combo, CB_SETCURSEL, 0, 0);
}

void numeric_criterion_changed(HWND dialog) {
    const int32_t position = combo_selection(dialog, IDC_REPLACE_NUMBER_PROP);
    if (position < 0) return;
    replace_find_category = replace_search_numeric(replace_kind, position).category;
    lower_field.category = upper_field.category = replace_find_category;
    replace_lower = replace_upper = 0;
    replace_find_unit = 0;
    units_field_show(dialog, &lower_field, 0);
    units_field_show(dialog, &upper_field, 0);
    units_fill(dialog, IDC_REPLACE_FIND_UNITS, replace_find_category);
    if (enabled(dialog, IDC_REPLACE_NUMBER_PROP)) {
        range_bounds_enable(dialog);
    } else {
        enable(dialog, IDC_REPLACE_LOWER, false);
        enable(dialog, IDC_REPLACE_UPPER, false);
    }
}

void numeric_target_changed(HWND dialog) {
    const int32_t position = combo_selection(dialog, IDC_REPLACE_NEW_NUMBER_PROP);
    if (position < 0) return;
    replace_new_category = replace_target_numeric(replace_kind, position).category;
    value_field.category = replace_new_category;
    replace_value = 0;
    replace_new_unit = 0;
    units_field_show(dialog, &value_field, 0);
    enable(dialog, IDC_REPLACE_NEW_NUMBER, enabled(dialog, IDC_REPLACE_NEW_NUMBER_PROP));
    units_fill(dialog, IDC_REPLACE_NEW_UNITS, replace_new_category);
}

void replace_props_fill(HWND dialog, int32_t kind) {
    const int lists[4] = {IDC_REPLACE_CHOICE_PROP, IDC_REPLACE_NUMBER_PROP, IDC_REPLACE_NEW_PROP,
                          IDC_REPLACE_NEW_NUMBER_PROP};
    const char(*halves[4])[32] = {replace_search_props[kind][0], replace_search_props[kind][1],
                                  replace_target_props[kind][0], replace_target_props[kind][1]};
    for (int i = 0; i < 4; i++) {
        SendDlgItemMessageA(dialog, lists[i], CB_RESETCONTENT, 0, 0);
        for (int32_t n = 0, count = replace_prop_count(halves[i]); n < count; n++)
            dlg_combo_add(dialog, lists[i], halves[i][n]);
        SendDlgItemMessageA(dialog, lists[i], CB_SETCURSEL, 0, 0);
    }
    for (int id : lists) notify(dialog, id, CBN_SELCHANGE);
}

void description_set(HWND dialog, const char* labels, const char* values, const char* units) {
    SetDlgItemTextA(dialog, IDC_REPLACE_LABELS, labels);
    SetDlgItemTextA(dialog, IDC_REPLACE_VALUES, values);
    SetDlgItemTextA(dialog, IDC_REPLACE_UNITS, units);
}
void description_clear(HWND dialog) { description_set(dialog, "\n", "\n", "\n"); }

int32_t list_number(HWND dialog, int index) {
    return (int32_t)SendDlgItemMessageA(dialog, IDC_REPLACE_LIST, LB_GETITEMDATA, index, 0);
}

void replace_item_describe(HWND dialog, int32_t number) {
    char labels[DESCRIBE_SIZE], values[DESCRIBE_SIZE], units[DESCRIBE_SIZE];
    const char* missing = nullptr;
    const int32_t position = replace_use_number ? combo_selection(dialog, IDC_REPLACE_NUMBER_PROP) : -1;
    if (!replace_item_describe_text(replace_kind, number, position, replace_find_unit, labels, values, units,
                                    &missing)) {
        message_box(missing, "VOZORAR2", BOX_OK | BOX_ICONEXCLAMATION);
        description_clear(dialog);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_REPLACE_REMOVE, BN_CLICKED), 0);
        return;
    }
    description_set(dialog, labels, values, units);
}

// The list is filled with its drawing off and its room reserved: drawn item by item, a list of
// hundreds took seconds.
void replace_dlg_list_fill(HWND dialog) {
    HWND list = item(dialog, IDC_REPLACE_LIST);
    int count = 0;
    for (SearchItem* s = search_list; s; s = s->next) count++;
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    SendMessageA(list, LB_INITSTORAGE, (WPARAM)count, (LPARAM)count * 12);
    for (SearchItem* s = search_list; s; s = s->next) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", (int)s->number);
        const LRESULT at = SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)text);
        SendMessageA(list, LB_SETITEMDATA, at, s->number);
    }
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

void replace_select(HWND dialog, int index) {
    SendDlgItemMessageA(dialog, IDC_REPLACE_LIST, LB_SETCURSEL, index, 0);
    replace_item_describe(dialog, list_number(dialog, index));
}

void replace_kind_changed(HWND dialog) {
    replace_kind = combo_selection(dialog, IDC_REPLACE_KIND);
    if (replace_kind < 0) replace_kind = 0;
    replace_props_fill(dialog, replace_kind);
    CheckDlgButton(dialog, IDC_REPLACE_CURRENT_RESULTS, BST_UNCHECKED);
    enable(dialog, IDC_REPLACE_CURRENT_RESULTS, false);
    replace_offered = 0;
    replace_controls_enable(dialog);
    search_list_free();
    SendDlgItemMessageA(dialog, IDC_REPLACE_LIST, LB_RESETCONTENT, 0, 0);
    description_clear(dialog);
    enable(dialog, IDC_REPLACE_REMOVE, false);
}

void replace_find_all(HWND dialog) {
    const int32_t code = combo_selection(dialog, IDC_REPLACE_CHOICE_PROP);
    char text[257] = "";
    GetDlgItemTextA(dialog, IDC_REPLACE_CHOICE_VALUE, text, sizeof text);
    const int32_t position = combo_selection(dialog, IDC_REPLACE_NUMBER_PROP);
    const int keep = IsDlgButtonChecked(dialog, IDC_REPLACE_CURRENT_RESULTS) == BST_CHECKED;
    const int32_t found = replace_search_run(replace_kind, code, text, position, replace_lower, replace_upper,
                                             replace_range_mode, replace_current_level, keep);
    if (found > 0) {
        enable(dialog, IDC_REPLACE_CURRENT_RESULTS, true);
    } else {
        message_box("No items found", "Search", BOX_OK | BOX_ICONEXCLAMATION);
        CheckDlgButton(dialog, IDC_REPLACE_CURRENT_RESULTS, BST_UNCHECKED);
        enable(dialog, IDC_REPLACE_CURRENT_RESULTS, false);
        description_clear(dialog);
    }
    replace_dlg_list_fill(dialog);
    enable(dialog, IDC_REPLACE_REMOVE, found > 0);
    replace_offered = found > 0 && replace_kind_replaceable(replace_kind);
    replace_controls_enable(dialog);
    if (found > 0) replace_select(dialog, 0);
}

void replace_remove(HWND dialog) {
    const int index = (int)SendDlgItemMessageA(dialog, IDC_REPLACE_LIST, LB_GETCURSEL, 0, 0);
    if (index < 0) return;
    search_list_remove(replace_kind, list_number(dialog, index));
    if (search_list) {
        enable(dialog, IDC_REPLACE_REMOVE, true);
        replace_dlg_list_fill(dialog);
        replace_offered = replace_kind_replaceable(replace_kind);
        const int count = (int)SendDlgItemMessageA(dialog, IDC_REPLACE_LIST, LB_GETCOUNT, 0, 0);
        replace_select(dialog, index < count ? index : count - 1);
    } else {
        enable(dialog, IDC_REPLACE_REMOVE, false);
        CheckDlgButton(dialog, IDC_REPLACE_CURRENT_RESULTS, BST_UNCHECKED);
        enable(dialog, IDC_REPLACE_CURRENT_RESULTS, false);
        SendDlgItemMessageA(dialog, IDC_REPLACE_LIST, LB_RESETCONTENT, 0, 0);
        replace_offered = 0;
        description_clear(dialog);
    }
    replace_controls_enable(dialog);
}

void replace_all(HWND dialog) {
    const int32_t code = combo_selection(dialog, IDC_REPLACE_NEW_PROP);
    char text[257] = "";
    const int selected = combo_selection(dialog, IDC_REPLACE_NEW_VALUE);
    if (selected >= 0 &&
        SendDlgItemMessageA(dialog, IDC_REPLACE_NEW_VALUE, CB_GETLBTEXTLEN, selected, 0) < 257)
        SendDlgItemMessageA(dialog, IDC_REPLACE_NEW_VALUE, CB_GETLBTEXT, selected, (LPARAM)text);
    const int32_t position = combo_selection(dialog, IDC_REPLACE_NEW_NUMBER_PROP);
    replace_apply(replace_kind, code, text, position, replace_value);
    const int index = (int)SendDlgItemMessageA(dialog, IDC_REPLACE_LIST, LB_GETCURSEL, 0, 0);
    if (index >= 0) replace_item_describe(dialog, list_number(dialog, index));
    sketch_repaint();
}

void replace_locate_show(int32_t kind, int32_t number) {
    int32_t col = 0, row = 0;
    Level* level = nullptr;
    if (!replace_locate_item(number, kind, &col, &row, &level)) {
        message_beep();
        return;
    }
    cell_show(col, row, level, status_shows_step_time());
}

void swatch_pick(HWND dialog, int16_t* colour) {
    int16_t colors[13];
    for (int16_t& c : colors) c = -1;
    colors[0] = *colour;
    color_picker_object_mode = 1;
    if (DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_COLOR_PICKER), dialog,
                        ColorPickerDlgProc, (LPARAM)colors) == 1) {
        *colour = colors[0];
        InvalidateRect(dialog, nullptr, TRUE);
    }
    color_picker_object_mode = 0;
}

void swatch_draw(const DRAWITEMSTRUCT* draw) {
    const int16_t colour = draw->CtlID == IDC_REPLACE_FIND_SWATCH ? replace_find_colour : replace_new_colour;
    const bool on = IsWindowEnabled(draw->hwndItem) && colour >= 0;
    HBRUSH brush = on ? CreateSolidBrush(palette_color(colour)) : GetSysColorBrush(COLOR_BTNFACE);
    FillRect(draw->hDC, &draw->rcItem, brush);
    if (on) DeleteObject(brush);
    DrawEdge(draw->hDC, const_cast<RECT*>(&draw->rcItem), EDGE_SUNKEN, BF_RECT);
}

void replace_init(HWND dialog) {
    window_place_beside_sketch(dialog);
    replace_offered = replace_use_choice = replace_use_number = replace_set_choice = replace_set_number = 0;
    SendDlgItemMessageA(dialog, IDC_REPLACE_KIND, CB_RESETCONTENT, 0, 0);
    for (const char* label : replace_kinds) dlg_combo_add(dialog, IDC_REPLACE_KIND, label);
    SendDlgItemMessageA(dialog, IDC_REPLACE_KIND, CB_SETCURSEL, (WPARAM)replace_kind, 0);
    replace_props_fill(dialog, replace_kind);
    replace_controls_enable(dialog);
    CheckRadioButton(dialog, IDC_REPLACE_RANGE_BOTH, IDC_REPLACE_RANGE_UPPER, replace_range_button);
    const bool lower_on = enabled(dialog, IDC_REPLACE_LOWER), upper_on = enabled(dialog, IDC_REPLACE_UPPER);
    units_field_show(dialog, &lower_field, replace_find_unit);
    units_field_show(dialog, &upper_field, replace_find_unit);
    enable(dialog, IDC_REPLACE_LOWER, lower_on);
    enable(dialog, IDC_REPLACE_UPPER, upper_on);
    CheckDlgButton(dialog, IDC_REPLACE_CURRENT_LEVEL,
                   replace_current_level == 1 ? BST_CHECKED : BST_UNCHECKED);
    enable(dialog, IDC_REPLACE_NEW_SWATCH, false);
    description_clear(dialog);
}

void replace_close(HWND dialog) {
    highlight_cell_clear();
    DestroyWindow(dialog);
    search_list_free();
    replace_window = nullptr;
    sketch_repaint();
}

void bound_read(HWND dialog, int id, float* value) {
    const int32_t position = combo_selection(dialog, IDC_REPLACE_NUMBER_PROP);
    const NumericProp prop = replace_search_numeric(replace_kind, position);
    EditBinding binding{item(dialog, id)};
    binding.real = value;
    binding.unit = replace_find_unit;
    binding.category = replace_find_category;
    edit_read_real(&binding, prop.minimum, prop.maximum, REPLACE_NO_LIMIT);
}

bool toggle(HWND dialog, int id) {
    const bool on = IsDlgButtonChecked(dialog, id) != BST_CHECKED;
    CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED);
    return on;
}

BOOL replace_command(HWND dialog, int id, int code) {
    switch (id) {
        case IDC_REPLACE_KIND:
            if (code == CBN_SELCHANGE) replace_kind_changed(dialog);
            return TRUE;
        case IDC_REPLACE_CHOICE_PROP:
            if (code == CBN_SELCHANGE) replace_values_fill(dialog, 0);
            return TRUE;
        case IDC_REPLACE_NUMBER_PROP:
            if (code == CBN_SELCHANGE) numeric_criterion_changed(dialog);
            return TRUE;
        case IDC_REPLACE_NEW_PROP:
            if (code == CBN_SELCHANGE) replace_controls_enable(dialog);
            return TRUE;
        case IDC_REPLACE_NEW_NUMBER_PROP:
            if (code == CBN_SELCHANGE) numeric_target_changed(dialog);
            return TRUE;
        case IDC_REPLACE_FIND_UNITS:
            if (code == CBN_SELCHANGE) {
                const int16_t unit = (int16_t)combo_selection(dialog, id);
                units_field_show(dialog, &lower_field, unit);
                units_field_show(dialog, &upper_field, unit);
            }
            return TRUE;
        case IDC_REPLACE_NEW_UNITS:
            if (code == CBN_SELCHANGE)
                units_field_show(dialog, &value_field, (int16_t)combo_selection(dialog, id));
            return TRUE;
        case IDC_REPLACE_LOWER:
            if (field_left(dialog, code)) bound_read(dialog, id, &replace_lower);
            return TRUE;
        case IDC_REPLACE_UPPER:
            if (field_left(dialog, code)) bound_read(dialog, id, &replace_upper);
            return TRUE;
        case IDC_REPLACE_NEW_NUMBER:
            if (field_left(dialog, code)) {
                const NumericProp prop = replace_target_numeric(
                    replace_kind, combo_selection(dialog, IDC_REPLACE_NEW_NUMBER_PROP));
                EditBinding binding{item(dialog, id)};
                binding.real = &replace_value;
                binding.unit = replace_new_unit;
                binding.category = replace_new_category;
                edit_read_real(&binding, prop.minimum, prop.maximum, REPLACE_NO_LIMIT);
                CheckDlgButton(dialog, IDC_REPLACE_SET_NUMBER, BST_CHECKED);
                replace_set_number = 1;
            }
            return TRUE;
        case IDC_REPLACE_USE_CHOICE:
            replace_use_choice = toggle(dialog, id);
            return TRUE;
        case IDC_REPLACE_USE_NUMBER:
            replace_use_number = toggle(dialog, id);
            return TRUE;
        case IDC_REPLACE_SET_CHOICE:
            replace_set_choice = toggle(dialog, id);
            return TRUE;
        case IDC_REPLACE_SET_NUMBER:
            replace_set_number = toggle(dialog, id);
            return TRUE;
        case IDC_REPLACE_RANGE_BOTH:
        case IDC_REPLACE_RANGE_LOWER:
        case IDC_REPLACE_RANGE_UPPER:
            replace_range_mode = id == IDC_REPLACE_RANGE_LOWER ? 3 : id == IDC_REPLACE_RANGE_UPPER ? 2 : 1;
            replace_range_button = (int16_t)id;
            CheckRadioButton(dialog, IDC_REPLACE_RANGE_BOTH, IDC_REPLACE_RANGE_UPPER, id);
            range_bounds_enable(dialog);
            return TRUE;
        case IDC_REPLACE_CURRENT_LEVEL:
            replace_current_level = IsDlgButtonChecked(dialog, id) == BST_CHECKED ? 1 : 0;
            return TRUE;
        case IDC_REPLACE_FIND_SWATCH:
            swatch_pick(dialog, &replace_find_colour);
            return TRUE;
        case IDC_REPLACE_NEW_SWATCH:
            swatch_pick(dialog, &replace_new_colour);
            return TRUE;
        case IDC_REPLACE_FIND_ALL:
            replace_find_all(dialog);
            return TRUE;
        case IDC_REPLACE_LIST: {
            const int index = (int)SendDlgItemMessageA(dialog, id, LB_GETCURSEL, 0, 0);
            if (index < 0) return TRUE;
            if (code == LBN_SELCHANGE) replace_item_describe(dialog, list_number(dialog, index));
            if (code == LBN_DBLCLK) replace_locate_show(replace_kind, list_number(dialog, index));
            return TRUE;
        }
        case IDC_REPLACE_REMOVE:
            replace_remove(dialog);
            return TRUE;
        case IDC_REPLACE_ALL:
            replace_all(dialog);
            return TRUE;
        case IDCANCEL:
            replace_close(dialog);
            return TRUE;
    }
    return FALSE;
}

}  // namespace

INT_PTR CALLBACK FindReplaceDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_INITDIALOG:
            replace_init(dialog);
            return TRUE;
        case WM_HELP:
            html_help(dialog, help_path, HELP_CONTEXT_COMMAND, REPLACE_HELP_TOPIC);
            return TRUE;
        case WM_CLOSE:
            replace_close(dialog);
            return TRUE;
        case WM_DRAWITEM: {
            const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
            if (draw->CtlID != IDC_REPLACE_FIND_SWATCH && draw->CtlID != IDC_REPLACE_NEW_SWATCH) return FALSE;
            swatch_draw(draw);
            return TRUE;
        }
        case WM_COMMAND:
            return replace_command(dialog, LOWORD(wparam), HIWORD(wparam));
    }
    return FALSE;
}

void replace_window_open(HWND main) {
    if (replace_window) return;
    modeless_windows_close();
    search_list_free_hook = search_list_free;
    replace_window = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_REPLACE), main,
                                        FindReplaceDlgProc, 0);
    if (replace_window) ShowWindow(replace_window, SW_SHOW);
}

void replace_window_list(HWND main, int32_t kind, void* const* records, int32_t count) {
    if (!replace_window) {
        search_list_free_hook = search_list_free;
        replace_window = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_REPLACE), main,
                                            FindReplaceDlgProc, 0);
        if (!replace_window) return;
        ShowWindow(replace_window, SW_SHOW);
    }
    SendDlgItemMessageA(replace_window, IDC_REPLACE_KIND, CB_SETCURSEL, (WPARAM)kind, 0);
    notify(replace_window, IDC_REPLACE_KIND, CBN_SELCHANGE);
    for (int32_t i = 0; i < count; i++)
        if (records[i]) search_list_add(kind, records[i]);
    replace_dlg_list_fill(replace_window);
}
