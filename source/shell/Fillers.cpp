// Fillers of combo boxes, list boxes and list views.
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <cstring>

#include "contaminants/Species.h"
#include "shell/EditRules.h"
#include "shell/Fillers.h"
#include "core/MsgBox.h"
#include "core/Parse.h"
#include "core/Units.h"
#include "model/Contssw.h"
#include "model/Zones.h"
#include "schedules/Schedules.h"

const char* const placeholder_none = " <none>";
const char* const placeholder_required = " <required>";

static void combo_add(HWND combo, const char* text) { SendMessageA(combo, CB_ADDSTRING, 0, (LPARAM)text); }
static void list_add(HWND list, const char* text) { SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)text); }

static bool same_name(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

int units_combo_fill(HWND combo, int category, const char* const* names, const char* current) {
    int count = units_count(category);
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    int selected = -1;
    for (int i = 0; i < count; i++) {
        combo_add(combo, names[i]);
        if (same_name(names[i], current)) selected = i;
    }
    SendMessageA(combo, CB_SETCURSEL, (WPARAM)selected, 0);
    return count;
}

int combo_fill_named_list(HWND combo, Elmt* first, const char* current, int with_none) {
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    int leading = 0;
    if (with_none) {
        combo_add(combo, placeholder_none);
        leading = 1;
    } else if (current && current[0] == ' ') {
        combo_add(combo, current);
        leading = 1;
    }
    int count = 0, selected = 0;
    for (Elmt* e = first; e; e = e->next, count++) {
        combo_add(combo, e->name);
        if (same_name(e->name, current)) selected = leading + count;
    }
    SendMessageA(combo, CB_SETCURSEL, (WPARAM)selected, 0);
    return count;
}

int listbox_fill_named_list(HWND list, Elmt* first, const char* current) {
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    int count = 0, selected = 0;
    for (Elmt* e = first; e; e = e->next, count++) {
        list_add(list, e->name);
        if (same_name(e->name, current)) selected = count;
    }
    SendMessageA(list, LB_SETCURSEL, (WPARAM)selected, 0);
    return count;
}

void elmt_selector_show_entry(const ElmtSelector* selector, const char* name, const char* description,
                              Elmt* first, int with_none) {
    HWND combo = GetDlgItem(selector->dialog, selector->combo_id);
    HWND new_button = GetDlgItem(selector->dialog, selector->new_id);
    HWND edit_button = GetDlgItem(selector->dialog, selector->edit_id);
    EnableWindow(combo, TRUE);
    EnableWindow(new_button, TRUE);
    EnableWindow(edit_button, TRUE);
    if (species_count > 0) {
        const char* select = with_none ? placeholder_none : placeholder_required;
        if (name) {
            select = name;
            SetDlgItemTextA(selector->dialog, selector->description_id, description ? description : "");
        } else {
            SetDlgItemTextA(selector->dialog, selector->description_id, "");
            EnableWindow(edit_button, FALSE);
        }
        combo_fill_named_list(combo, first, select, with_none);
    } else {
        SendMessageA(combo, CB_RESETCONTENT, 0, 0);
        SendMessageA(combo, CB_INSERTSTRING, 0, (LPARAM) "No Species defined");
        SendMessageA(combo, CB_SETCURSEL, 0, 0);
        EnableWindow(combo, FALSE);
        EnableWindow(new_button, FALSE);
        EnableWindow(edit_button, FALSE);
    }
}

int combo_fill_week_schedules(HWND combo, WeekSchedule* first, const WeekSchedule* current, int category) {
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    combo_add(combo, placeholder_none);
    int count = 0, selected = 0;
    for (WeekSchedule* w = first; w; w = w->next) {
        if (w->unit_category != category) continue;
        combo_add(combo, w->name);
        count++;
        if (current && same_name(w->name, current->name)) selected = count;
    }
    SendMessageA(combo, CB_SETCURSEL, (WPARAM)selected, 0);
    return count;
}

int week_schedule_selector_show(HWND dialog, const WeekSchedule* current, int category) {
    SetDlgItemTextA(dialog, IDC_WEEK_SCHEDULE_DESC, current ? current->description : "");
    EnableWindow(GetDlgItem(dialog, IDC_WEEK_SCHEDULE_EDIT), current ? TRUE : FALSE);
    return combo_fill_week_schedules(GetDlgItem(dialog, IDC_WEEK_SCHEDULE_COMBO), week_schedule_list, current,
                                     category);
}

// Selects entry `index` of a list box; with notify the parent hears of it as from a click.
static void list_select(HWND list, int index, int notify) {
    LONG style = GetWindowLongA(list, GWL_STYLE);
    if (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL))
        SendMessageA(list, LB_SETSEL, TRUE, index);
    else
        SendMessageA(list, LB_SETCURSEL, (WPARAM)index, 0);
    if (notify)
        SendMessageA(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE),
                     (LPARAM)list);
}

// The names of one unit category from a schedule list; `match` gets the position of the one
// named `current`, -1 when none is.
template <class T>
static int list_fill_schedules(HWND list, T* first, const char* current, int category, int* match) {
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    int count = 0;
    *match = -1;
    for (T* s = first; s; s = s->next) {
        if (s->unit_category != category) continue;
        list_add(list, s->name);
        if (*match < 0 && same_name(s->name, current)) *match = count;
        count++;
    }
    return count;
}

int listbox_fill_day_schedules(HWND list, DaySchedule* first, const char* current, int category, int notify) {
    int match;
    int count = list_fill_schedules(list, first, current, category, &match);
    if (match >= 0)
        list_select(list, match, notify);
    else if (!notify)
        list_select(list, 0, 0);
    return count;
}

int listbox_fill_week_schedules(HWND list, WeekSchedule* first, const char* current, int category,
                                int notify) {
    int match;
    int count = list_fill_schedules(list, first, current, category, &match);
    if (match >= 0) list_select(list, match, notify);
    return count;
}

int species_combo_fill(HWND combo, const Species* current, int mode) {
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    if (mode == 1)
        combo_add(combo, placeholder_none);
    else if (!current)
        combo_add(combo, placeholder_required);
    int position = current ? species_index(current->name) : 0;
    bool searched = false;
    if (ctm_count > 0 && Ctm) {
        for (int i = 0; i < ctm_count; i++) combo_add(combo, Ctm[i]->name);
        if (current && position >= 0)
            searched = SendMessageA(combo, CB_SELECTSTRING, (WPARAM)-1, (LPARAM)current->name) != CB_ERR;
    }
    if (!searched) SendMessageA(combo, CB_SETCURSEL, 0, 0);
    return position;
}

int species_list_fill(HWND list, Species* const* species, int count) {
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    if (count <= 0) {
        list_add(list, "No contaminants");
    } else {
        for (int i = 0; i < count; i++) {
            char line[ELMT_NAME_SIZE + 16];
            std::snprintf(line, sizeof line, "%s%s", species[i]->name,
                          species[i]->nontrace ? " <non-trace>" : "");
            list_add(list, line);
        }
    }
    SendMessageA(list, LB_SETCURSEL, 0, 0);
    return count;
}

int zone_conc_show(HWND dialog, const Zone* zone) {
    HWND list = GetDlgItem(dialog, IDC_ZONE_CONC_LIST);
    int selected = (int)SendMessageA(list, LB_GETCURSEL, 0, 0);
    if (selected < 0) return selected;
    char line[128];
    if (SendMessageA(list, LB_GETTEXTLEN, (WPARAM)selected, 0) >= (LRESULT)sizeof line) return selected;
    SendMessageA(list, LB_GETTEXT, (WPARAM)selected, (LPARAM)line);
    char* blank = std::strchr(line, ' ');
    if (blank) *blank = '\0';
    Species* species = elmt_find(species_list, line);
    // The entry must stand for one of the zone's concentrations.
    if (!species || !zone || !zone->CC0 || selected >= ctm_count) return selected;
    units_species = species;
    float shown = units_convert(zone->CC0[selected], 1, UNITS_MASS_CONCENTRATION, species->conc_unit);
    SetDlgItemTextA(dialog, IDC_ZONE_CONC_EDIT, fmt_real(shown, 6));
    return selected;
}

static void list_view_warning(const char* text) {
    message_box(text, "VOZORAR2", BOX_OK | BOX_ICONEXCLAMATION);
}

int fInsertListViewColumn(HWND list_view, int column, int percent, const char* text) {
    if (!list_view) {
        list_view_warning("! Handle of ListView NULL (fInsertListViewColumn)");
        return 0;
    }
    if (percent < 6) percent = 5;
    if (percent > 90) percent = 90;
    RECT client;
    GetClientRect(list_view, &client);
    LVCOLUMNA col{};
    col.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    col.fmt = LVCFMT_LEFT;
    col.cx = (client.right - client.left) * percent / 100;
    col.pszText = const_cast<char*>(text);
    col.iSubItem = column;
    LRESULT r = SendMessageA(list_view, LVM_INSERTCOLUMNA, (WPARAM)column, (LPARAM)&col);
    InvalidateRect(list_view, nullptr, TRUE);
    return r == -1 ? 0 : 1;
}

int fInsertListViewItem(HWND list_view, int item, int subitem, int iSubItemYesNo, const char* text) {
    if (!list_view) {
        list_view_warning("! Handle of ListView NULL (fInsertListViewItem)");
        return 0;
    }
    LVITEMA it{};
    it.mask = LVIF_TEXT;
    it.iItem = item;
    it.iSubItem = subitem;
    it.pszText = const_cast<char*>(text);
    int done;
    if (iSubItemYesNo == 0) {
        done = SendMessageA(list_view, LVM_INSERTITEMA, 0, (LPARAM)&it) != -1;
    } else if (iSubItemYesNo == 1) {
        done = SendMessageA(list_view, LVM_SETITEMTEXTA, (WPARAM)item, (LPARAM)&it) != 0;
    } else {
        char warning[96];
        std::snprintf(warning, sizeof warning, "! Unexpected iSubItemYesNo value: %d (fInsertListViewItem)",
                      iSubItemYesNo);
        list_view_warning(warning);
        return 0;
    }
    InvalidateRect(list_view, nullptr, TRUE);
    return done;
}
