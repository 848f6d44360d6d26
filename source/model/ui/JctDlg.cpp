#include <windows.h>

#include "model/ui/JctDlg.h"

#include <cstddef>

#include "VORODID.h"
#include "shell/Shell.h"
#include "shell/FileCmdHooks.h"
#include "contaminants/Filter.h"
#include "shell/EditRules.h"
#include "core/Error.h"
#include "shell/Fillers.h"
#include "core/MsgBox.h"
#include "core/Parse.h"
#include "core/Units.h"
#include "shell/Wutils.h"
#include "elements/DctElmt.h"
#include "elements/ui/LibDlg.h"
#include "model/Azimuth.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/Levelw.h"
#include "model/ModelFlags.h"
#include "model/ui/SheetKit.h"
#include "model/RunControl.h"
#include "model/ValueBounds.h"
#include "schedules/Schedules.h"
#include "schedules/WindProfile.h"
#include "core/Palette.h"

namespace {

enum PageKind { PAGE_JUNCTION, PAGE_WIND, PAGE_DATA, PAGE_FILTER, PAGE_SCHEDULE, PAGE_KINDS };

struct JctSheet {
    Junction* j;
    DuctSegment* down;
    HWND sheet;
    bool for_terminal;  // the sheet was opened for a terminal
    bool wind_wanted;   // the wind page was wanted when it opened
    bool ambient_cell;
    bool present[PAGE_KINDS];
    HPROPSHEETPAGE handle[PAGE_KINDS];
    float duct_area;  // m2, shown on the Terminal Data page
    int wind_shown;   // the wind option the page shows
    SheetFilterGroup filter;
    int16_t schedule_category;
};

const SheetPageDef page_defs[PAGE_KINDS] = {
    {IDD_JCT_PAGE, JunctionPageProc, "Junction"},
    {IDD_JCT_WIND_PAGE, JunctionWindPageProc, "Wind Pressure"},
    {IDD_JCT_DATA_PAGE, TerminalDataPageProc, "Terminal Data"},
    {IDD_JCT_FILTER_PAGE, TerminalFilterSchedulePageProc, "Filter and Schedule"},
    {IDD_JCT_SCHEDULE_PAGE, JunctionSchedulePageProc, "Schedule"},
};

const char* const NO_PROFILE_TEXT =
    "The variable wind pressure option requires that a wind pressure profile be selected.\nYou can do one of "
    "the following:\n1) Select from the Name drop-down list,\n2) Create a new profile by clicking the 'New "
    "Profile' button,\n3) Select constant wind pressure, or\n4) CANCEL";

JctSheet* sheet_of(HWND page, UINT message, LPARAM lparam) {
    return reinterpret_cast<JctSheet*>(sheet_kit_page_param(page, message, lparam));
}

bool is_terminal(CellCode icon) { return icon >= CELL_TERMINAL; }
bool icon_links_down(CellCode icon) {
    return icon == CELL_JUNCTION_DOWN || icon == CELL_JUNCTION_UPDOWN || icon == CELL_TERMINAL_DOWN;
}

void number_show(HWND page, JctSheet* s) { sheet_kit_number(page, IDC_SHEET_NUMBER, s->j->number); }

// The terminal's orientation for an icon, copied into the wind copy.
void orientation_set(JctSheet* s, CellCode icon) {
    const CellCode kept = s->j->icon;
    s->j->icon = icon;
    terminal_set_orientation(s->j, cursor_row, cursor_col);
    s->j->icon = kept;
    JunctionWindCopy.orientation = s->j->orientation;
}

// ---------------------------------------------------------------------------------------------
// Pages present after a choice of icon

void page_append(JctSheet* s, PageKind kind) {
    s->handle[kind] = sheet_kit_page_create(&page_defs[kind], (LPARAM)s);
    PropSheet_AddPage(s->sheet, s->handle[kind]);
    s->present[kind] = true;
}

void page_remove(JctSheet* s, PageKind kind) {
    PropSheet_RemovePage(s->sheet, 0, s->handle[kind]);
    s->handle[kind] = nullptr;
    s->present[kind] = false;
}

void pages_follow_icon(JctSheet* s) {
    const bool terminal = is_terminal(junction_sheet_icon);
    junction_at_ambient = terminal && s->ambient_cell ? 1 : 0;
    if (!s->for_terminal || !s->sheet) return;
    const bool want_wind = terminal && s->wind_wanted, want_data = terminal;
    if (s->present[PAGE_WIND] && !want_wind) page_remove(s, PAGE_WIND);
    if (s->present[PAGE_DATA] && !want_data) page_remove(s, PAGE_DATA);
    if (!s->present[PAGE_WIND] && want_wind) page_append(s, PAGE_WIND);
    if (!s->present[PAGE_DATA] && want_data) page_append(s, PAGE_DATA);
}

// ---------------------------------------------------------------------------------------------
// Junction page

void junction_fields(Junction* j, SheetReal* f) {
    f[0] = {IDC_JCT_RELHT,  IDC_JCT_RELHT_UNITS, UNITS_LENGTH, &j->relHt,
            &j->unit_relHt, EDIT_NO_LIMIT,       EDIT_NO_LIMIT};
    f[1] = {IDC_JCT_X, IDC_JCT_XY_UNITS, UNITS_LENGTH, &j->X, &j->unit_xy, EDIT_NO_LIMIT, EDIT_NO_LIMIT};
    f[2] = {IDC_JCT_Y, IDC_JCT_XY_UNITS, UNITS_LENGTH, &j->Y, &j->unit_xy, EDIT_NO_LIMIT, EDIT_NO_LIMIT};
    f[3] = {IDC_JCT_TEMPERATURE,  IDC_JCT_TEMPERATURE_UNITS,
            UNITS_TEMPERATURE,    &j->T0,
            &j->unit_temperature, value_bound_least(BOUND_JUNCTION, offsetof(Junction, T0), EDIT_NO_LIMIT),
            EDIT_NO_LIMIT};
}

void icons_show(HWND page, JctSheet* s) {
    for (int icon = CELL_JUNCTION; icon <= CELL_TERMINAL_DOWN; icon++)
        EnableWindow(GetDlgItem(page, IDC_JCT_ICON_FIRST + icon - CELL_JUNCTION),
                     junction_icon_disabled[icon - CELL_JUNCTION] ? FALSE : TRUE);
    CheckRadioButton(page, IDC_JCT_ICON_FIRST, IDC_JCT_ICON_FIRST + 6,
                     IDC_JCT_ICON_FIRST + junction_sheet_icon - CELL_JUNCTION);
    junction_down_duct_wanted = icon_links_down(junction_sheet_icon) ? 1 : 0;
    EnableWindow(GetDlgItem(page, IDC_JCT_DOWN_DUCT), junction_down_duct_wanted ? TRUE : FALSE);
    SheetReal f[4];
    junction_fields(s->j, f);
    if (is_terminal(junction_sheet_icon)) {
        edit_show_na(GetDlgItem(page, IDC_JCT_TEMPERATURE), 1);
        EnableWindow(GetDlgItem(page, IDC_JCT_TEMPERATURE_UNITS), FALSE);
    } else {
        sheet_real_show(page, &f[3]);
        EnableWindow(GetDlgItem(page, IDC_JCT_TEMPERATURE_UNITS), TRUE);
    }
}

void icon_choose(HWND page, JctSheet* s, CellCode icon) {
    if (icon < CELL_JUNCTION || icon > CELL_TERMINAL_DOWN || junction_icon_disabled[icon - CELL_JUNCTION]) {
        icons_show(page, s);
        return;
    }
    junction_sheet_icon = icon;
    if (is_terminal(icon)) orientation_set(s, icon);
    icons_show(page, s);
    pages_follow_icon(s);
}

void down_duct_define(HWND page, JctSheet* s) {
    if (!s->down || !duct_sheet_hook) return;
    if (duct_sheet_hook(page, s->down, 3)) s->j->dct = s->down->element ? s->down : nullptr;
}

}  // namespace

INT_PTR CALLBACK JunctionPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam) {
    JctSheet* s = sheet_of(page, message, lparam);
    if (!s) return FALSE;
    Junction* j = s->j;
    SheetReal fields[4];
    junction_fields(j, fields);
    const int count = is_terminal(junction_sheet_icon) ? 3 : 4;
    switch (message) {
        case WM_INITDIALOG:
            s->sheet = GetParent(page);
            sheet_kit_place(page);
            number_show(page, s);
            sheet_reals_show(page, fields, 4);
            if (is_terminal(junction_sheet_icon)) orientation_set(s, junction_sheet_icon);
            icons_show(page, s);
            return TRUE;
        case WM_COMMAND: {
            if (sheet_reals_command(page, fields, count, wparam, nullptr)) return TRUE;
            const int id = LOWORD(wparam);
            if (id >= IDC_JCT_ICON_FIRST && id <= IDC_JCT_ICON_FIRST + 6) {
                if (HIWORD(wparam) == BN_CLICKED)
                    icon_choose(page, s, (CellCode)(CELL_JUNCTION + id - IDC_JCT_ICON_FIRST));
                return TRUE;
            }
            if (id == IDC_JCT_DOWN_DUCT) {
                down_duct_define(page, s);
                return TRUE;
            }
            if (id == IDC_SHEET_COLOR_EDIT) {
                int16_t colors[COLOR_PICKER_COLORS] = {j->color};
                color_picker_object_mode = 1;
                HINSTANCE inst = app_instance ? app_instance : GetModuleHandleA(nullptr);
                if (DialogBoxParamA(inst, MAKEINTRESOURCEA(IDD_COLOR_PICKER), page, ColorPickerDlgProc,
                                    (LPARAM)colors) == 1) {
                    j->color = colors[0];
                    InvalidateRect(page, nullptr, TRUE);
                }
                return TRUE;
            }
            return FALSE;
        }
        case WM_CTLCOLORSTATIC:
            if (GetDlgCtrlID((HWND)lparam) == IDC_JCT_COLOR) {
                static HBRUSH brush = nullptr;
                if (brush) DeleteObject(brush);
                brush = CreateSolidBrush(palette_color(j->color < 0 ? color_ducts : j->color));
                return (INT_PTR)brush;
            }
            return FALSE;
        case WM_HELP:
            sheet_kit_help(page, 1323);
            return TRUE;
        case WM_NOTIFY:
            return sheet_kit_notify(page, lparam, 1323, [&](UINT code) {
                int stay = sheet_reals_refused(page, fields, count);
                if (!stay && junction_down_duct_wanted && !j->dct) {
                    ERR_REPORT(SEV_ERROR, "The duct segment must be defined");
                    if (code == PSN_APPLY) PropSheet_SetCurSel(s->sheet, nullptr, 0);
                    stay = 1;
                }
                if (!stay && code == PSN_APPLY) project_modified = 1;
                return stay;
            });
    }
    return FALSE;
}

// ---------------------------------------------------------------------------------------------
// Wind Pressure page, on JunctionWindCopy

namespace {

enum { WIND_NONE = 0, WIND_CONSTANT = 1, WIND_VARIABLE = 2 };

int wind_option() {
    if (!(JunctionWindCopy.flags & JUNCTION_WIND)) return WIND_NONE;
    return JunctionWindCopy.wind_profile ? WIND_VARIABLE : WIND_CONSTANT;
}

void wind_fields(SheetReal* f) {
    f[0] = {IDC_JCT_WIND_PRESSURE,
            IDC_JCT_WIND_UNITS,
            UNITS_PRESSURE_DIFFERENCE,
            &JunctionWindCopy.wPset,
            &JunctionWindCopy.unit_pressure,
            EDIT_NO_LIMIT,
            EDIT_NO_LIMIT};
    f[1] = {IDC_JCT_WIND_MODIFIER, 0, UNITS_DIMENSIONLESS, &JunctionWindCopy.wPmod, nullptr, EDIT_NO_LIMIT,
            EDIT_NO_LIMIT};
    f[2] = {IDC_JCT_WIND_AZIMUTH, 0, UNITS_DIMENSIONLESS, &JunctionWindCopy.wazm, nullptr, 0.0f, 360.0f};
}

// Shows the copy for the option: the values, the profile and which controls may be used.
void wind_show(HWND page, int option) {
    CheckRadioButton(page, IDC_JCT_WIND_NONE, IDC_JCT_WIND_VARIABLE, IDC_JCT_WIND_NONE + option);
    if (option == WIND_VARIABLE && JunctionWindCopy.wazm < 0)
        JunctionWindCopy.wazm = wall_side_azimuth(JunctionWindCopy.orientation);
    SheetReal f[3];
    wind_fields(f);
    sheet_reals_show(page, f, 3);
    WindProfile* p = option == WIND_NONE ? nullptr : JunctionWindCopy.wind_profile;
    combo_fill_named_list(GetDlgItem(page, IDC_JCT_WIND_PROFILE), wind_profile_list,
                          p ? p->name : placeholder_required, 0);
    SetDlgItemTextA(page, IDC_JCT_WIND_PROFILE_DESC, p ? p->description : "");
    const int locked = wpc_use_pressures != 0;
    const BOOL constant = !locked && option == WIND_CONSTANT, variable = !locked && option == WIND_VARIABLE;
    EnableWindow(GetDlgItem(page, IDC_JCT_WIND_PRESSURE), constant);
    EnableWindow(GetDlgItem(page, IDC_JCT_WIND_UNITS), constant);
    for (int id : {IDC_JCT_WIND_MODIFIER, IDC_JCT_WIND_AZIMUTH, IDC_JCT_WIND_PROFILE,
                   IDC_JCT_WIND_PROFILE_NEW, IDC_JCT_WIND_PROFILE_LIBRARY})
        EnableWindow(GetDlgItem(page, id), variable);
    EnableWindow(GetDlgItem(page, IDC_JCT_WIND_PROFILE_EDIT), variable && p ? TRUE : FALSE);
    for (int id = IDC_JCT_WIND_NONE; id <= IDC_JCT_WIND_VARIABLE; id++)
        EnableWindow(GetDlgItem(page, id), !locked);
}

void wind_choose(int option) {
    if (option == WIND_NONE) {
        JunctionWindCopy.flags &= (uint16_t)~JUNCTION_WIND;
        JunctionWindCopy.wPmod = 0.0f;
        JunctionWindCopy.wind_profile = nullptr;
    } else if (option == WIND_CONSTANT) {
        JunctionWindCopy.flags |= JUNCTION_WIND;
        JunctionWindCopy.wind_profile = nullptr;
    } else {
        JunctionWindCopy.wPmod = wind_speed_modifier_default;
        JunctionWindCopy.flags |= JUNCTION_WIND;
    }
}

}  // namespace

INT_PTR CALLBACK JunctionWindPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam) {
    JctSheet* s = sheet_of(page, message, lparam);
    if (!s) return FALSE;
    SheetReal fields[3];
    wind_fields(fields);
    switch (message) {
        case WM_INITDIALOG:
            number_show(page, s);
            JunctionWindCopy.wind_profile = s->j->wind_profile;
            JunctionWindCopy.wPmod = s->j->wPmod;
            JunctionWindCopy.wPset = s->j->wPset;
            JunctionWindCopy.wazm = s->j->wazm;
            JunctionWindCopy.orientation = s->j->opposite;
            JunctionWindCopy.unit_pressure = s->j->unit_pressure;
            s->wind_shown = wind_option();
            wind_show(page, s->wind_shown);
            return TRUE;
        case WM_COMMAND: {
            if (sheet_reals_command(page, fields, 3, wparam, nullptr)) return TRUE;
            const int id = LOWORD(wparam);
            if (id >= IDC_JCT_WIND_NONE && id <= IDC_JCT_WIND_VARIABLE) {
                if (HIWORD(wparam) == BN_CLICKED) {
                    const int option = id - IDC_JCT_WIND_NONE;
                    if (option != s->wind_shown) wind_choose(option);
                    s->wind_shown = option;
                    wind_show(page, option);
                }
                return TRUE;
            }
            if (id == IDC_JCT_WIND_PROFILE) {
                if (HIWORD(wparam) == CBN_SELCHANGE) {
                    char name[64];
                    sheet_kit_combo_text(page, id, name, sizeof name);
                    JunctionWindCopy.wind_profile =
                        reinterpret_cast<WindProfile*>(elmt_find(elmt_cast(wind_profile_list), name));
                    wind_show(page, s->wind_shown);
                }
                return TRUE;
            }
            if (id == IDC_JCT_WIND_PROFILE_EDIT) {
                if (JunctionWindCopy.wind_profile) wind_profile_edit(page, JunctionWindCopy.wind_profile);
                wind_show(page, s->wind_shown);
                return TRUE;
            }
            if (id == IDC_JCT_WIND_PROFILE_NEW) {
                if (WindProfile* made = wind_profile_new(page)) JunctionWindCopy.wind_profile = made;
                wind_show(page, s->wind_shown);
                return TRUE;
            }
            if (id == IDC_JCT_WIND_PROFILE_LIBRARY) {
                library_manager_setup(3, UNITS_DIMENSIONLESS, 0);
                if (Elmt* pick = library_manager_dialog(page))
                    JunctionWindCopy.wind_profile = reinterpret_cast<WindProfile*>(pick);
                library_reference_keep(wind_profile_list, &JunctionWindCopy.wind_profile);
                wind_show(page, s->wind_shown);
                return TRUE;
            }
            return FALSE;
        }
        case WM_HELP:
            sheet_kit_help(page, 1324);
            return TRUE;
        case WM_NOTIFY:
            return sheet_kit_notify(page, lparam, 1324, [&](UINT) {
                int stay = sheet_reals_refused(page, fields, 3);
                if (!stay && s->wind_shown == WIND_VARIABLE && !JunctionWindCopy.wind_profile) {
                    message_box(NO_PROFILE_TEXT, "VOZORAR2", BOX_OK | BOX_ICONSTOP);
                    stay = 1;
                }
                return stay;
            });
    }
    return FALSE;
}

// ---------------------------------------------------------------------------------------------
// Terminal Data page

namespace {

// Flow area of the segment's element, or 0 when it gives none.
float segment_area(const DuctSegment* d) {
    DuctElementValues v{};
    if (!d || !d->element || !duct_compute_element_values(d, &v)) return 0.0f;
    return v.flow_area;
}

float terminal_duct_area(JctSheet* s) {
    float area = segment_area(s->j->dct);
    const int32_t r = cursor_row, c = cursor_col;
    const int32_t nr[4] = {r - 1, r + 1, r, r}, nc[4] = {c, c, c - 1, c + 1};
    for (int i = 0; area <= 0 && i < 4; i++) {
        if (!sketch_cell_on_grid(nr[i], nc[i]) || !duct_layer || duct_layer[nr[i]][nc[i]] == 0) continue;
        const int32_t n = object_layer[nr[i]][nc[i]];
        if (n < 1) continue;
        area = segment_area(model_list_at(duct_list, n));
        break;
    }
    // The downward segment of the junction that links down onto this cell from the level above.
    Level* above = level_current ? level_current->next : nullptr;
    for (LevelIcon* ic = above && area <= 0 ? above->icons : nullptr; ic; ic = ic->next) {
        if (ic->row != r || ic->col != c || !icon_links_down(ic->code) || ic->number < 1) continue;
        Junction* up = model_list_at(junction_list, ic->number);
        if (up && up->dct && model_list_at(duct_list, up->dct->number) == up->dct)
            area = segment_area(up->dct);
        break;
    }
    return area > 0 ? area : 0.0314f;
}

void data_fields(Junction* j, SheetReal* f) {
    auto least = [](size_t offset) { return value_bound_least(BOUND_TERMINAL, offset, EDIT_NO_LIMIT); };
    f[0] = {IDC_JCT_LOSS, 0, UNITS_DIMENSIONLESS, &j->loss_coef, nullptr, 0.001f, EDIT_NO_LIMIT};
    f[1] = {IDC_JCT_FACE_AREA, IDC_JCT_AREA_UNITS, UNITS_AREA, &j->face_area, &j->unit_area,
            least(offsetof(Junction, face_area)), EDIT_NO_LIMIT};
    f[2] = {IDC_JCT_FLOW,  IDC_JCT_FLOW_UNITS, UNITS_MASS_FLOW_RATE, &j->design_flow,
            &j->unit_flow, EDIT_NO_LIMIT,      EDIT_NO_LIMIT};
    f[3] = {IDC_JCT_BALANCE_MAX, 0, UNITS_DIMENSIONLESS, &j->balance_max, nullptr, EDIT_NO_LIMIT,
            EDIT_NO_LIMIT};
    f[4] = {IDC_JCT_BALANCE_COEF, 0, UNITS_DIMENSIONLESS, &j->balance_coef, nullptr,
            least(offsetof(Junction, balance_coef)), EDIT_NO_LIMIT};
}

void duct_area_show(HWND page, JctSheet* s) {
    const int16_t unit = s->j->unit_area;
    SetDlgItemTextA(page, IDC_JCT_DUCT_AREA, fmt_real(units_convert(s->duct_area, 1, UNITS_AREA, unit), 6));
}

// The balance loss coefficient, changed only when the user confirms. 1 refused. A text that
// reads as the stored value is no change, however it is written: the field shows a value it has
// taken padded to its width, so that leaving it again, or OK after it, asks nothing more.
int balance_read(HWND page, const SheetReal* f) {
    char text[64] = "";
    GetDlgItemTextA(page, f->edit, text, sizeof text);
    float typed = 0.0f;
    if (parse_float(text, &typed) == 0 && typed == *f->value) return 0;
    if (message_box("Are you sure you want to change this value?", "VOZORAR2",
                    BOX_YESNO | BOX_ICONQUESTION) != ANSWER_YES) {
        sheet_real_show(page, f);
        return 0;
    }
    return sheet_real_read(page, f);
}

}  // namespace

INT_PTR CALLBACK TerminalDataPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam) {
    JctSheet* s = sheet_of(page, message, lparam);
    if (!s) return FALSE;
    Junction* j = s->j;
    SheetReal fields[5];
    data_fields(j, fields);
    switch (message) {
        case WM_INITDIALOG:
            number_show(page, s);
            s->duct_area = terminal_duct_area(s);
            j->duct_area = s->duct_area;
            sheet_reals_show(page, fields, 5);
            duct_area_show(page, s);
            CheckDlgButton(page, IDC_JCT_BALANCE, j->balance ? BST_CHECKED : BST_UNCHECKED);
            return TRUE;
        case WM_COMMAND: {
            const int id = LOWORD(wparam), code = HIWORD(wparam);
            if (id == IDC_JCT_BALANCE_COEF) {
                if (field_left(page, code)) balance_read(page, &fields[4]);
                return TRUE;
            }
            if (sheet_reals_command(page, fields, 4, wparam, nullptr)) {
                if (id == IDC_JCT_AREA_UNITS) duct_area_show(page, s);
                return TRUE;
            }
            if (id == IDC_JCT_BALANCE) {
                j->balance = j->balance ? 0 : 1;
                CheckDlgButton(page, IDC_JCT_BALANCE, j->balance ? BST_CHECKED : BST_UNCHECKED);
                return TRUE;
            }
            return FALSE;
        }
        case WM_HELP:
            sheet_kit_help(page, 1325);
            return TRUE;
        case WM_NOTIFY:
            return sheet_kit_notify(page, lparam, 1325, [&](UINT) {
                int stay = sheet_reals_refused(page, fields, 4);
                if (!stay) stay = balance_read(page, &fields[4]);
                return stay;
            });
    }
    return FALSE;
}

// ---------------------------------------------------------------------------------------------
// Filter and Schedule page of terminals, Schedule page of junctions

INT_PTR CALLBACK TerminalFilterSchedulePageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam) {
    JctSheet* s = sheet_of(page, message, lparam);
    if (!s) return FALSE;
    Junction* j = s->j;
    switch (message) {
        case WM_INITDIALOG:
            number_show(page, s);
            sheet_filter_common_ids(&s->filter);
            sheet_filter_open(page, &s->filter, &j->filter, 0);
            s->schedule_category = j->schedule && j->schedule->unit_category == UNITS_TEMPERATURE
                                       ? UNITS_TEMPERATURE
                                       : UNITS_DIMENSIONLESS;
            CheckRadioButton(
                page, IDC_JCT_SCHED_LOSS, IDC_JCT_SCHED_TEMPERATURE,
                s->schedule_category == UNITS_TEMPERATURE ? IDC_JCT_SCHED_TEMPERATURE : IDC_JCT_SCHED_LOSS);
            sheet_schedule_show(page, j->schedule, s->schedule_category, 1);
            return TRUE;
        case WM_COMMAND: {
            const int id = LOWORD(wparam);
            if (id == IDC_JCT_SCHED_LOSS || id == IDC_JCT_SCHED_TEMPERATURE) {
                const int16_t category =
                    id == IDC_JCT_SCHED_TEMPERATURE ? UNITS_TEMPERATURE : UNITS_DIMENSIONLESS;
                if (category != s->schedule_category) {
                    s->schedule_category = category;
                    j->schedule = nullptr;
                }
                CheckRadioButton(page, IDC_JCT_SCHED_LOSS, IDC_JCT_SCHED_TEMPERATURE, id);
                sheet_schedule_show(page, j->schedule, s->schedule_category, 1);
                return TRUE;
            }
            if (sheet_filter_command(page, &s->filter, id)) return TRUE;
            if (sheet_schedule_command(page, &j->schedule, s->schedule_category, wparam)) return TRUE;
            return FALSE;
        }
        case WM_HELP:
            sheet_kit_help(page, 1327);
            return TRUE;
        case WM_NOTIFY:
            return sheet_filter_notify(page, lparam, 1327, &s->filter);
    }
    return FALSE;
}

INT_PTR CALLBACK JunctionSchedulePageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam) {
    JctSheet* s = sheet_of(page, message, lparam);
    if (!s) return FALSE;
    switch (message) {
        case WM_INITDIALOG:
            number_show(page, s);
            sheet_schedule_show(page, s->j->schedule, UNITS_TEMPERATURE, 1);
            return TRUE;
        case WM_COMMAND:
            return sheet_schedule_command(page, &s->j->schedule, UNITS_TEMPERATURE, wparam) ? TRUE : FALSE;
        case WM_HELP:
            sheet_kit_help(page, 1327);
            return TRUE;
        case WM_NOTIFY:
            if (sheet_kit_code(lparam) == PSN_HELP) {
                sheet_kit_help(page, 1327);
                return TRUE;
            }
            return FALSE;
    }
    return FALSE;
}

int junction_sheet(HWND parent, Junction* junction, DuctSegment* down) {
    static JctSheet sheet;
    sheet = JctSheet{};
    sheet.j = junction;
    sheet.down = down;
    sheet.for_terminal = is_terminal(junction_sheet_icon);
    sheet.ambient_cell = zone_layer && sketch_cell_on_grid(cursor_row, cursor_col) &&
                         zone_layer[cursor_row][cursor_col] == ZONE_AMBIENT;
    sheet.wind_wanted = junction_at_ambient || wind_pages_always;
    PageKind kinds[PAGE_KINDS];
    int count = 0;
    kinds[count++] = PAGE_JUNCTION;
    if (sheet.for_terminal) {
        if (sheet.wind_wanted) kinds[count++] = PAGE_WIND;
        kinds[count++] = PAGE_DATA;
        kinds[count++] = PAGE_FILTER;
    } else {
        kinds[count++] = PAGE_SCHEDULE;
    }
    HPROPSHEETPAGE handles[PAGE_KINDS];
    for (int i = 0; i < count; i++) {
        handles[i] = sheet.handle[kinds[i]] = sheet_kit_page_create(&page_defs[kinds[i]], (LPARAM)&sheet);
        sheet.present[kinds[i]] = true;
    }
    return sheet_kit_run_pages(parent, "Duct Junction Properties", handles, count) > 0 ? 1 : 0;
}

void junction_sheet_install() {
    junction_sheet_hook = [](void* parent, Junction* junction, DuctSegment* down) {
        return junction_sheet(static_cast<HWND>(parent), junction, down);
    };
}
