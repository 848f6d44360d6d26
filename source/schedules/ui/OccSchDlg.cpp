#include <windows.h>

#include "schedules/ui/OccSchDlg.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "VORODID.h"
#include "shell/Startup.h"
#include "shell/Shell.h"
#include "shell/EditRules.h"
#include "shell/Fillers.h"
#include "core/Parse.h"
#include "core/Units.h"
#include "shell/Wutils.h"
#include "elements/ui/ElementDlgRun.h"
#include "model/Levelw.h"
#include "model/ModelFlags.h"
#include "model/Zones.h"
#include "schedules/Schedules.h"

namespace {

constexpr UINT HELP_CONTEXT_COMMAND = 0x000F;
constexpr DWORD OCCUPANCY_HELP = 2108;

struct OccState {
    OccupancySchedule* work;
    char old_name[32];
    int32_t time;
    Level* level;  // chosen level
    Zone* zone;    // chosen zone, or a pseudo-zone
    float x, y, h;
    Level* null_level;  // level shown for the pseudo-zones
    Level* ambt_level;
    UnitsField units[3];
    HFONT font;
};
OccState occ;
// Stands for "no zone" while the dialog runs.
Zone null_zone;

HWND item(HWND d, int id) { return GetDlgItem(d, id); }

Level* level_of(const Zone* z) {
    if (z == &null_zone) return occ.null_level;
    if (z == &ambient_zone) return occ.ambt_level;
    return z ? z->level : nullptr;
}

const char* zone_name(const Zone* z) { return z == &ambient_zone ? "ambt" : z ? z->name : "null"; }

float length_shown(float v) { return units_convert(v, 1, UNITS_LENGTH, occ.work->length_unit); }

void line_make(int i, char* out, size_t size) {
    const OccupancySchedule* w = occ.work;
    char x[24], y[24], h[24];
    std::snprintf(x, sizeof x, "%s", fmt_float_width(length_shown(w->x[i]), 6));
    std::snprintf(y, sizeof y, "%s", fmt_float_width(length_shown(w->y[i]), 6));
    std::snprintf(h, sizeof h, "%s", fmt_float_width(length_shown(w->rel_heights[i]), 6));
    const char *level = "n/a", *zone = "n/a";
    if (i < w->count - 1) {
        const Level* l = level_of(w->zones[i]);
        level = l ? l->name : " <?>";
        zone = l ? zone_name(w->zones[i]) : "n/a";
    }
    std::snprintf(out, size, "%s %s %s %s %s\t %s", fmt_time_hms(w->times[i]), x, y, h, level, zone);
}

void list_line(HWND d, int i, bool replace) {
    char line[128];
    line_make(i, line, sizeof line);
    HWND list = item(d, IDC_OCS_LIST);
    if (replace) SendMessageA(list, LB_DELETESTRING, (WPARAM)i, 0);
    SendMessageA(list, LB_INSERTSTRING, (WPARAM)i, (LPARAM)line);
}

void list_fill(HWND d, int select) {
    SendDlgItemMessageA(d, IDC_OCS_LIST, LB_RESETCONTENT, 0, 0);
    for (int i = 0; i < occ.work->count; i++) list_line(d, i, false);
    SendDlgItemMessageA(d, IDC_OCS_LIST, LB_SETCURSEL, (WPARAM)select, 0);
}

int selected(HWND d) { return (int)SendDlgItemMessageA(d, IDC_OCS_LIST, LB_GETCURSEL, 0, 0); }

void end_points_show(HWND d) {
    const Zone* z = occ.zone;
    const bool one_d = z && z != &null_zone && z != &ambient_zone && z->axis >= 1;
    const int ids[6] = {IDC_OCS_P1X, IDC_OCS_P1Y, IDC_OCS_P1H, IDC_OCS_P2X, IDC_OCS_P2Y, IDC_OCS_P2H};
    const float v[6] = {one_d ? z->X1 : 0, one_d ? z->Y1 : 0, one_d ? z->Z1 : 0,
                        one_d ? z->X2 : 0, one_d ? z->Y2 : 0, one_d ? z->Z2 : 0};
    for (int k = 0; k < 6; k++) SetDlgItemTextA(d, ids[k], one_d ? fmt_real(length_shown(v[k]), 6) : "N/A");
}

void combo_text(HWND d, int id, char* out, int size) {
    out[0] = '\0';
    int sel = (int)SendDlgItemMessageA(d, id, CB_GETCURSEL, 0, 0);
    if (sel >= 0) SendDlgItemMessageA(d, id, CB_GETLBTEXT, (WPARAM)sel, (LPARAM)out);
}

Zone* zone_by_name(const char* name, const Level* level) {
    if (std::strcmp(name, "ambt") == 0) return &ambient_zone;
    for (int32_t i = 1; i <= zone_count; i++) {
        Zone* z = ZnLst ? ZnLst[i] : nullptr;
        if (z && z->level == level && std::strcmp(z->name, name) == 0) return z;
    }
    return &null_zone;
}

void zone_choose(HWND d) {
    char name[64];
    combo_text(d, IDC_OCS_ZONE, name, sizeof name);
    occ.zone = zone_by_name(name, occ.level);
    end_points_show(d);
}

void location_show(HWND d) {
    SetDlgItemTextA(d, IDC_OCS_X, fmt_real(length_shown(occ.x), 6));
    SetDlgItemTextA(d, IDC_OCS_Y, fmt_real(length_shown(occ.y), 6));
    SetDlgItemTextA(d, IDC_OCS_H, fmt_real(length_shown(occ.h), 6));
}

void on_level(HWND d) {
    char name[64];
    combo_text(d, IDC_OCS_LEVEL, name, sizeof name);
    if (occ.level && std::strcmp(name, occ.level->name) == 0) return;
    occ.level = occupancy_level_combo_fill(item(d, IDC_OCS_LEVEL), name);
    occupancy_zone_combo_fill(item(d, IDC_OCS_ZONE), "null", occ.level);
    occ.zone = &null_zone;
    end_points_show(d);
}

void on_init(HWND d, OccupancySchedule* work) {
    std::memset(&occ, 0, sizeof occ);
    std::memset(&null_zone, 0, sizeof null_zone);
    std::snprintf(null_zone.name, sizeof null_zone.name, "null");
    occ.work = work;
    window_center_on_owner(d, GetWindow(d, GW_OWNER));
    const int edits[3] = {IDC_OCS_X, IDC_OCS_Y, IDC_OCS_H};
    float* values[3] = {&occ.x, &occ.y, &occ.h};
    for (int k = 0; k < 3; k++)
        occ.units[k] = {IDC_OCS_UNITS, edits[k], UNITS_LENGTH, values[k], &work->length_unit};
    HDC dc = GetDC(d);
    occ.font = CreateFontA(-MulDiv(8, GetDeviceCaps(dc, LOGPIXELSY), 72), 0, 0, 0, 400, 0, 0, 0,
                           DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                           FIXED_PITCH | FF_MODERN, "Courier New");
    ReleaseDC(d, dc);
    SendDlgItemMessageA(d, IDC_OCS_LIST, WM_SETFONT, (WPARAM)occ.font, FALSE);
    std::snprintf(occ.old_name, sizeof occ.old_name, "%s", work->name[0] ? work->name : placeholder_required);
    SendDlgItemMessageA(d, IDC_OCS_NAME, EM_LIMITTEXT, ELMT_NAME_SIZE - 1, 0);
    SetDlgItemTextA(d, IDC_OCS_NAME, occ.old_name);
    SendDlgItemMessageA(d, IDC_OCS_DESC, EM_LIMITTEXT, ELMT_DESC_SIZE - 2, 0);
    SetDlgItemTextA(d, IDC_OCS_DESC, work->description);
    for (int id : {IDC_OCS_HOURS, IDC_OCS_MINUTES, IDC_OCS_SECONDS})
        SendDlgItemMessageA(d, id, EM_LIMITTEXT, 2, 0);
    occ.null_level = occ.ambt_level = level_lowest;
    for (int i = 0; i < work->count; i++)
        if (!work->zones[i]) work->zones[i] = &null_zone;
    list_fill(d, 0);
    occupancy_point_show(d);
    units_combo_fill(item(d, IDC_OCS_UNITS), UNITS_LENGTH, units_names(UNITS_LENGTH),
                     units_name(UNITS_LENGTH, work->length_unit));
}

void time_read(HWND d, int id) {
    EditBinding b{};
    b.edit = item(d, id);
    b.int_value = &occ.time;
    edit_read_time_part(&b, 0, SCHEDULE_DAY_END - 1, id - IDC_OCS_HOURS + 1);
}

void location_read(HWND d, int k) {
    EditBinding b{};
    b.edit = item(d, occ.units[k].edit_id);
    b.real = occ.units[k].value;
    b.unit = occ.work->length_unit;
    b.category = UNITS_LENGTH;
    edit_read_real(&b, EDIT_NO_LIMIT, EDIT_NO_LIMIT, EDIT_NO_LIMIT);
}

void on_units(HWND d) {
    int unit = (int)SendDlgItemMessageA(d, IDC_OCS_UNITS, CB_GETCURSEL, 0, 0);
    if (unit < 0) return;
    for (UnitsField& f : occ.units) units_field_show(d, &f, (int16_t)unit);
    list_fill(d, selected(d));
    end_points_show(d);
}

void on_insert(HWND d) {
    int inserted = 0;
    int at = occupancy_schedule_point_insert(occ.work, occ.time, occ.zone, occ.x, occ.y, occ.h, &inserted);
    if (at < 0) return;
    if (occ.zone == &null_zone) occ.null_level = occ.level;
    if (occ.zone == &ambient_zone) occ.ambt_level = occ.level;
    list_fill(d, at);
    occupancy_point_show(d);
}

void on_delete(HWND d) {
    int i = selected(d);
    if (!occupancy_schedule_point_delete(occ.work, i)) return;
    SendDlgItemMessageA(d, IDC_OCS_LIST, LB_DELETESTRING, (WPARAM)i, 0);
    SendDlgItemMessageA(d, IDC_OCS_LIST, LB_SETCURSEL, (WPARAM)i, 0);
    occupancy_point_show(d);
}

void font_delete() {
    if (occ.font) DeleteObject(occ.font);
    occ.font = nullptr;
}

void on_ok(HWND d) {
    if (!element_dialog_name_take(d, IDC_OCS_NAME, elmt_cast(occupancy_schedule_list), occ.old_name,
                                  occ.work->name))
        return;
    occupancy_schedule_day_close(occ.work, &null_zone);
    font_delete();
    project_modified = 1;
    element_dialog_end(d, 1);
}

}  // namespace

Level* occupancy_level_combo_fill(HWND combo, const char* name) {
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    if (occ.time >= SCHEDULE_DAY_END) return level_lowest;
    int select = 0, i = 0;
    Level* chosen = level_lowest;
    for (Level* l = level_lowest; l; l = l->next, i++) {
        SendMessageA(combo, CB_ADDSTRING, 0, (LPARAM)l->name);
        if (name && std::strcmp(l->name, name) == 0) {
            select = i;
            chosen = l;
        }
    }
    SendMessageA(combo, CB_SETCURSEL, (WPARAM)select, 0);
    return chosen;
}

void occupancy_zone_combo_fill(HWND combo, const char* name, Level* level) {
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    if (occ.time >= SCHEDULE_DAY_END) return;
    SendMessageA(combo, CB_ADDSTRING, 0, (LPARAM) "null");
    SendMessageA(combo, CB_ADDSTRING, 0, (LPARAM) "ambt");
    int select = name && std::strcmp(name, "ambt") == 0 ? 1 : 0, i = 2;
    for (int32_t n = 1; n <= zone_count; n++) {
        Zone* z = ZnLst ? ZnLst[n] : nullptr;
        if (!z || z->level != level) continue;
        SendMessageA(combo, CB_ADDSTRING, 0, (LPARAM)z->name);
        if (name && std::strcmp(z->name, name) == 0) select = i;
        i++;
    }
    SendMessageA(combo, CB_SETCURSEL, (WPARAM)select, 0);
}

void occupancy_point_show(HWND d) {
    const OccupancySchedule* w = occ.work;
    const int i = selected(d);
    if (i < 0 || i >= w->count) return;
    occ.time = w->times[i];
    occ.x = w->x[i];
    occ.y = w->y[i];
    occ.h = w->rel_heights[i];
    time_edits_set(item(d, IDC_OCS_HOURS), item(d, IDC_OCS_MINUTES), item(d, IDC_OCS_SECONDS), occ.time, 1);
    location_show(d);
    const Level* l = level_of(w->zones[i]);
    occ.level = occupancy_level_combo_fill(item(d, IDC_OCS_LEVEL), l ? l->name : "");
    occupancy_zone_combo_fill(item(d, IDC_OCS_ZONE), zone_name(w->zones[i]), occ.level);
    zone_choose(d);
    const bool last = i == w->count - 1;
    for (int id :
         {IDC_OCS_INSERT, IDC_OCS_LEVEL, IDC_OCS_ZONE, IDC_OCS_X, IDC_OCS_Y, IDC_OCS_H, IDC_OCS_UNITS})
        EnableWindow(item(d, id), !last);
    EnableWindow(item(d, IDC_OCS_DELETE), i > 0 && !last);
}

INT_PTR CALLBACK OccupancyScheduleDlgProc(HWND d, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_INITDIALOG:
            on_init(d, reinterpret_cast<OccupancySchedule*>(lparam));
            return TRUE;
        case WM_HELP:
            html_help(d, help_path, HELP_CONTEXT_COMMAND, OCCUPANCY_HELP);
            return TRUE;
        case WM_COMMAND: {
            const int id = LOWORD(wparam), code = HIWORD(wparam);
            switch (id) {
                case IDOK:
                    on_ok(d);
                    return TRUE;
                case IDCANCEL:
                    font_delete();
                    element_dialog_end(d, 0);
                    return TRUE;
                case IDC_OCS_DESC:
                    if (code == EN_KILLFOCUS)
                        GetDlgItemTextA(d, IDC_OCS_DESC, occ.work->description, ELMT_DESC_SIZE - 1);
                    return TRUE;
                case IDC_OCS_HOURS:
                case IDC_OCS_MINUTES:
                case IDC_OCS_SECONDS:
                    if (field_left(d, code)) time_read(d, id);
                    return TRUE;
                case IDC_OCS_X:
                case IDC_OCS_Y:
                case IDC_OCS_H:
                    if (field_left(d, code)) location_read(d, id - IDC_OCS_X);
                    return TRUE;
                case IDC_OCS_UNITS:
                    if (code == CBN_SELCHANGE) on_units(d);
                    return TRUE;
                case IDC_OCS_LEVEL:
                    if (code == CBN_SELCHANGE) on_level(d);
                    return TRUE;
                case IDC_OCS_ZONE:
                    if (code == CBN_SELCHANGE) zone_choose(d);
                    return TRUE;
                case IDC_OCS_LIST:
                    if (code == LBN_SELCHANGE) occupancy_point_show(d);
                    return TRUE;
                case IDC_OCS_INSERT:
                    on_insert(d);
                    return TRUE;
                case IDC_OCS_DELETE:
                    on_delete(d);
                    return TRUE;
            }
            return FALSE;
        }
    }
    return FALSE;
}

int occupancy_schedule_dialog(HWND owner, OccupancySchedule* work) {
    return element_dialog_box(IDD_OCCUPANCY_SCHEDULE, owner, OccupancyScheduleDlgProc, (LPARAM)work) == 1 ? 1
                                                                                                          : 0;
}
