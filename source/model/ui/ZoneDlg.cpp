#include <windows.h>

#include "model/ui/ZoneDlg.h"

#include <commctrl.h>

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "VORODID.h"
#include "shell/Shell.h"
#include "contaminants/Kinetic.h"
#include "contaminants/Species.h"
#include "shell/EditRules.h"
#include "core/Error.h"
#include "shell/Fillers.h"
#include "core/MsgBox.h"
#include "core/OList.h"
#include "core/Parse.h"
#include "core/Units.h"
#include "shell/Wutils.h"
#include "elements/ui/LibDlg.h"
#include "model/Contssw.h"
#include "model/Levelw.h"
#include "model/ModelFlags.h"
#include "model/ModelList.h"
#include "model/ui/PageFields.h"
#include "model/Zones.h"
#include "model/ValueBounds.h"
#include "model/RunControl.h"
#include "schedules/Schedules.h"
#include "zaroredaz/Layers.h"
#include "core/Palette.h"

namespace {

constexpr DWORD HELP_ZONE_DATA = 1057, HELP_ZONE_CONTAMINANT = 1058, HELP_ZONE_1D = 1059;

// The sheet being shown: the zone (set by the page callback) and where OK is reported.
Zone* zone = nullptr;
int* sheet_ok = nullptr;
float floor_area = 0.0f;  // page value of "Zone Data", not stored
int16_t species_shown = -1;
PageFields data_fields, conc_fields, axis_fields;

HINSTANCE instance() { return app_instance ? app_instance : GetModuleHandleA(nullptr); }

const char* level_name_of(const Zone* z) {
    const Level* level = z->level ? z->level : level_current;
    return level ? level->name : "";
}

float level_height() { return level_current ? level_current->delHt : 0.0f; }

void applied(HWND page) {
    project_modified = 1;
    if (sheet_ok) *sheet_ok = 1;
    page_result(page, PSNRET_NOERROR);
}

// ---------------------------------------------------------------------------------------------
// Zone Data

void area_compute(bool report) {
    const float height = level_height();
    if (height > 0.01f) {
        floor_area = zone->Vol / height;
    } else {
        if (report) ERR_REPORT(SEV_ERROR, "Height of this level is < 0.01 and must be increased.");
        floor_area = 0.0f;
    }
}

void temperature_controls(HWND page) {
    const bool scheduled = IsDlgButtonChecked(page, IDC_ZS_T_SCHEDULED) == BST_CHECKED;
    week_schedule_selector_show(page, zone->schedule, UNITS_TEMPERATURE);
    page_enable(page, IDC_ZS_TEMPERATURE, !scheduled);
    page_enable(page, IDC_ZS_TEMPERATURE_UNITS, !scheduled);
    page_enable(page, IDC_ZS_SCHEDULE, scheduled);
    page_enable(page, IDC_ZS_SCHEDULE_NEW, scheduled);
    page_enable(page, IDC_ZS_SCHEDULE_LIBRARY, scheduled);
    page_enable(page, IDC_ZS_SCHEDULE_EDIT, scheduled && zone->schedule);
}

void pressure_controls(HWND page) {
    const bool constant = !(zone->flags & ZONE_VARIABLE_PRESSURE);
    page_check(page, IDC_ZS_P_VARIABLE, !constant);
    page_check(page, IDC_ZS_P_CONSTANT, constant);
    page_field_show(page, &data_fields, IDC_ZS_PRESSURE);
    page_enable(page, IDC_ZS_PRESSURE, constant);
    page_enable(page, IDC_ZS_PRESSURE_UNITS, constant);
}

void data_init(HWND page) {
    page_sheet_place(page);
    data_fields = PageFields{};
    data_fields.fields = {
        {IDC_ZS_TEMPERATURE, &zone->T0, UNITS_TEMPERATURE, &zone->unit_temperature,
         value_bound_least(BOUND_ZONE, offsetof(Zone, T0), EDIT_NO_LIMIT), EDIT_NO_LIMIT},
        {IDC_ZS_PRESSURE, &zone->P0, UNITS_PRESSURE, &zone->unit_pressure, EDIT_NO_LIMIT, EDIT_NO_LIMIT},
        {IDC_ZS_VOLUME, &zone->Vol, UNITS_VOLUME, &zone->unit_volume,
         value_bound_least(BOUND_ZONE, offsetof(Zone, Vol), EDIT_NO_LIMIT), EDIT_NO_LIMIT},
        {IDC_ZS_AREA, &floor_area, UNITS_AREA, &zone->unit_volume, 0.0f, EDIT_NO_LIMIT},
    };
    SendDlgItemMessageA(page, IDC_ZS_NAME, EM_LIMITTEXT, 15, 0);
    SetDlgItemTextA(page, IDC_ZS_NAME, zone->name);
    SetDlgItemTextA(page, IDC_ZS_LEVEL, level_name_of(zone));
    area_compute(true);
    page_field_show(page, &data_fields, IDC_ZS_VOLUME);
    page_field_show(page, &data_fields, IDC_ZS_AREA);
    page_check(page, IDC_ZS_IN_VOLUME, !(zone->flags & ZONE_NOT_IN_VOLUME));
    page_check(page, IDC_ZS_T_SCHEDULED, zone->schedule != nullptr);
    page_check(page, IDC_ZS_T_CONSTANT, zone->schedule == nullptr);
    page_field_show(page, &data_fields, IDC_ZS_TEMPERATURE);
    temperature_controls(page);
    pressure_controls(page);
    page_units_combo(page, IDC_ZS_TEMPERATURE_UNITS, UNITS_TEMPERATURE, zone->unit_temperature);
    page_units_combo(page, IDC_ZS_PRESSURE_UNITS, UNITS_PRESSURE, zone->unit_pressure);
    page_units_combo(page, IDC_ZS_VOLUME_UNITS, UNITS_VOLUME, zone->unit_volume);
    page_units_combo(page, IDC_ZS_AREA_UNITS, UNITS_AREA, zone->unit_volume);
    page_fields_snapshot(page, &data_fields);
}

void schedule_chosen(HWND page) {
    zone->schedule = page_combo_record(page, IDC_ZS_SCHEDULE, week_schedule_list);
    temperature_controls(page);
}

void color_edit(HWND page) {
    int16_t colors[COLOR_PICKER_COLORS];
    for (int16_t& c : colors) c = -1;
    colors[0] = zone->color;
    color_picker_object_mode = 1;
    if (DialogBoxParamA(instance(), MAKEINTRESOURCEA(IDD_COLOR_PICKER), GetParent(page), ColorPickerDlgProc,
                        reinterpret_cast<LPARAM>(colors)) == 1)
        zone->color = colors[0];
    InvalidateRect(GetDlgItem(page, IDC_ZS_SWATCH), nullptr, TRUE);
}

void swatch_draw(const DRAWITEMSTRUCT* item) {
    const uint32_t color = zone->color >= 0 ? palette_color(zone->color) : palette_color(color_background);
    HBRUSH brush = CreateSolidBrush((COLORREF)color);
    FillRect(item->hDC, &item->rcItem, brush);
    DeleteObject(brush);
    FrameRect(item->hDC, &item->rcItem, (HBRUSH)GetStockObject(BLACK_BRUSH));
}

// A name that may be copied into the zone: the name rules, and no other zone of the current
// level with the same name.
bool name_accepted(const char* name) {
    if (name_check_rules(name, 16)) return false;
    for (int32_t n = 1; n <= zone_count; ++n) {
        const Zone* other = model_list_at(zone_list, n);
        if (!other || other->number == zone->number || other->level != level_current) continue;
        if (std::strcmp(other->name, name) == 0) {
            message_box(
                "The Zone Name must not match another on this level.\nYou can either enter a different "
                "name or CANCEL.",
                "VOZORAR2", BOX_OK | BOX_ICONSTOP);
            return false;
        }
    }
    return true;
}

bool data_leave(HWND page) {
    if (page_fields_settle(page, &data_fields)) return false;
    char name[64] = "";
    GetDlgItemTextA(page, IDC_ZS_NAME, name, sizeof name);
    if (!name_accepted(name)) {
        SetDlgItemTextA(page, IDC_ZS_NAME, zone->name);
        return false;
    }
    std::snprintf(zone->name, sizeof zone->name, "%s", name);
    return true;
}

void data_command(HWND page, int id, int code) {
    switch (id) {
        case IDC_ZS_IN_VOLUME:
            if (IsDlgButtonChecked(page, id) == BST_CHECKED)
                zone->flags &= (uint16_t)~ZONE_NOT_IN_VOLUME;
            else
                zone->flags |= ZONE_NOT_IN_VOLUME;
            break;
        case IDC_ZS_EDIT_COLOR:
            color_edit(page);
            break;
        case IDC_ZS_T_CONSTANT:
            zone->schedule = nullptr;
            temperature_controls(page);
            break;
        case IDC_ZS_T_SCHEDULED:
            temperature_controls(page);
            break;
        case IDC_ZS_P_VARIABLE:
            zone->flags |= ZONE_VARIABLE_PRESSURE;
            pressure_controls(page);
            break;
        case IDC_ZS_P_CONSTANT:
            zone->flags &= (uint16_t)~ZONE_VARIABLE_PRESSURE;
            pressure_controls(page);
            break;
        case IDC_ZS_SCHEDULE:
            if (code == CBN_SELCHANGE) schedule_chosen(page);
            break;
        case IDC_ZS_SCHEDULE_EDIT:
            if (WeekSchedule* s = page_combo_record(page, IDC_ZS_SCHEDULE, week_schedule_list))
                week_schedule_edit(page, s);
            temperature_controls(page);
            break;
        case IDC_ZS_SCHEDULE_NEW:
            library_manager_setup(2, UNITS_TEMPERATURE, default_units + 2);
            if (WeekSchedule* s = week_schedule_new(page)) zone->schedule = s;
            temperature_controls(page);
            break;
        case IDC_ZS_SCHEDULE_LIBRARY:
            library_manager_setup(2, UNITS_TEMPERATURE, default_units + 2);
            if (Elmt* pick = library_manager_dialog(page))
                zone->schedule = reinterpret_cast<WeekSchedule*>(pick);
            library_reference_keep(week_schedule_list, &zone->schedule);
            temperature_controls(page);
            schedule_chosen(page);
            break;
        case IDC_ZS_TEMPERATURE:
        case IDC_ZS_PRESSURE:
            if (field_left(page, code)) page_field_read(page, &data_fields, id);
            break;
        case IDC_ZS_VOLUME:
            if (field_left(page, code) && page_field_read(page, &data_fields, id) == 0) {
                area_compute(false);
                page_field_show(page, &data_fields, IDC_ZS_AREA);
            }
            break;
        case IDC_ZS_AREA:
            if (field_left(page, code) && page_field_read(page, &data_fields, id) == 0) {
                // Without a usable height the area says nothing about the volume.
                if (level_height() > 0.01f) zone->Vol = floor_area * level_height();
                area_compute(false);
                page_field_show(page, &data_fields, IDC_ZS_VOLUME);
                page_field_show(page, &data_fields, IDC_ZS_AREA);
            }
            break;
        case IDC_ZS_TEMPERATURE_UNITS:
        case IDC_ZS_PRESSURE_UNITS:
            if (code == CBN_SELCHANGE) {
                const int edit = id == IDC_ZS_TEMPERATURE_UNITS ? IDC_ZS_TEMPERATURE : IDC_ZS_PRESSURE;
                const int16_t sel = page_combo_selection(page, id);
                if (sel >= 0) page_units_field_show(page, &data_fields, id, edit, sel);
            }
            break;
        case IDC_ZS_VOLUME_UNITS:
        case IDC_ZS_AREA_UNITS:
            if (code == CBN_SELCHANGE) {
                const int16_t sel = page_combo_selection(page, id);
                if (sel < 0) break;
                const bool volume = id == IDC_ZS_VOLUME_UNITS;
                const int first = volume ? IDC_ZS_VOLUME : IDC_ZS_AREA;
                const int other = volume ? IDC_ZS_AREA : IDC_ZS_VOLUME;
                const int other_combo = volume ? IDC_ZS_AREA_UNITS : IDC_ZS_VOLUME_UNITS;
                page_units_field_show(page, &data_fields, id, first, sel);
                page_units_field_show(page, &data_fields, other_combo, other, zone->unit_volume);
                SendDlgItemMessageA(page, other_combo, CB_SETCURSEL, (WPARAM)zone->unit_volume, 0);
            }
            break;
    }
}

// ---------------------------------------------------------------------------------------------
// Contaminant Data

ElmtSelector reaction_selector(HWND page) {
    return ElmtSelector{page, IDC_ZC_REACTION, IDC_ZC_REACTION_DESC, IDC_ZC_REACTION_NEW,
                        IDC_ZC_REACTION_EDIT};
}

void reaction_show(HWND page) {
    ElmtSelector s = reaction_selector(page);
    elmt_selector_show(&s, zone->reaction, kinetic_list, 1);
}

void sum_show(HWND page) {
    float sum = 0.0f;
    zone_mass_fraction_check(zone, &sum);
    SetDlgItemTextA(page, IDC_ZC_SUM, fmt_real(sum, 6));
}

// The concentration field moves to the species selected in the list.
void species_select(HWND page) {
    conc_fields.fields.clear();
    const LRESULT sel = SendDlgItemMessageA(page, IDC_ZC_SPECIES, LB_GETCURSEL, 0, 0);
    species_shown = -1;
    if (sel == LB_ERR || sel >= ctm_count || !zone->CC0) return;
    species_shown = (int16_t)sel;
    Species* species = Ctm[sel];
    conc_fields.fields = {
        {IDC_ZC_CONC, &zone->CC0[sel], UNITS_MASS_CONCENTRATION, &species->conc_unit,
         value_bound_least(BOUND_CONCENTRATION, 0, EDIT_NO_LIMIT), EDIT_NO_LIMIT}};
    units_species = species;
    zone_conc_show(page, zone);
    page_units_combo(page, IDC_ZC_CONC_UNITS, UNITS_MASS_CONCENTRATION, species->conc_unit);
    page_fields_snapshot(page, &conc_fields);
}

void contaminant_init(HWND page) {
    conc_fields = PageFields{};
    species_shown = -1;
    SetDlgItemTextA(page, IDC_ZC_ZONE, zone->name);
    SetDlgItemTextA(page, IDC_ZC_LEVEL, level_name_of(zone));
    page_check(page, IDC_ZC_VARIABLE, (zone->flags & ZONE_VARIABLE_CONC) != 0);
    page_check(page, IDC_ZC_CONSTANT, !(zone->flags & ZONE_VARIABLE_CONC));
    species_list_fill(GetDlgItem(page, IDC_ZC_SPECIES), Ctm, ctm_count);
    const bool any = ctm_count > 0 && zone->CC0;
    page_enable(page, IDC_ZC_SPECIES, any);
    page_enable(page, IDC_ZC_CONC, any);
    page_enable(page, IDC_ZC_CONC_UNITS, any);
    if (any) {
        SendDlgItemMessageA(page, IDC_ZC_SPECIES, LB_SETCURSEL, 0, 0);
        species_select(page);
    }
    sum_show(page);
    reaction_show(page);
}

bool contaminant_leave(HWND page) {
    if (species_shown >= 0) units_species = Ctm[species_shown];
    if (page_fields_settle(page, &conc_fields)) return false;
    float sum = 0.0f;
    if (zone_mass_fraction_check(zone, &sum)) {
        message_box("Concentrations of non-trace contaminants must sum to 1", "Error", BOX_OK | BOX_ICONSTOP);
        return false;
    }
    return true;
}

void contaminant_command(HWND page, int id, int code) {
    switch (id) {
        case IDC_ZC_VARIABLE:
            zone->flags |= ZONE_VARIABLE_CONC;
            break;
        case IDC_ZC_CONSTANT:
            zone->flags &= (uint16_t)~ZONE_VARIABLE_CONC;
            break;
        case IDC_ZC_SPECIES:
            if (code == LBN_SELCHANGE) species_select(page);
            break;
        case IDC_ZC_CONC:
            if (field_left(page, code) && species_shown >= 0) {
                units_species = Ctm[species_shown];
                page_field_read(page, &conc_fields, id);
                sum_show(page);
            }
            break;
        case IDC_ZC_CONC_UNITS:
            if (code == CBN_SELCHANGE && species_shown >= 0) {
                const int16_t sel = page_combo_selection(page, id);
                units_species = Ctm[species_shown];
                if (sel >= 0) page_units_field_show(page, &conc_fields, id, IDC_ZC_CONC, sel);
                page_fields_snapshot(page, &conc_fields);
            }
            break;
        case IDC_ZC_REACTION:
            if (code == CBN_SELCHANGE) {
                zone->reaction = page_combo_record(page, id, kinetic_list);
                reaction_show(page);
            }
            break;
        case IDC_ZC_REACTION_EDIT:
            if (KineticReaction* r = page_combo_record(page, IDC_ZC_REACTION, kinetic_list))
                kinetic_reaction_edit(page, r);
            reaction_show(page);
            break;
        case IDC_ZC_REACTION_NEW:
            if (KineticReaction* r = kinetic_reaction_new(page)) zone->reaction = r;
            reaction_show(page);
            break;
        case IDC_ZC_REACTION_LIBRARY:
            library_manager_setup(8, UNITS_DIMENSIONLESS, 0);
            if (Elmt* pick = library_manager_dialog(page))
                zone->reaction = reinterpret_cast<KineticReaction*>(pick);
            library_reference_keep(kinetic_list, &zone->reaction);
            reaction_show(page);
            break;
    }
}

// ---------------------------------------------------------------------------------------------
// 1D Zone Data

constexpr int AXIS_RADIOS[4] = {IDC_Z1_RIGHT, IDC_Z1_DOWN, IDC_Z1_LEFT, IDC_Z1_UP};
constexpr int AXIS_PICTURES[4] = {IDC_Z1_PICTURE_RIGHT, IDC_Z1_PICTURE_DOWN, IDC_Z1_PICTURE_LEFT,
                                  IDC_Z1_PICTURE_UP};
constexpr int AXIS_BITMAPS[4] = {IDB_ARROW_RIGHT, IDB_ARROW_DOWN, IDB_ARROW_LEFT, IDB_ARROW_UP};
constexpr int LENGTH_EDITS[7] = {IDC_Z1_X1, IDC_Z1_Y1, IDC_Z1_Z1,  IDC_Z1_X2,
                                 IDC_Z1_Y2, IDC_Z1_Z2, IDC_Z1_CELL};

void axis_controls(HWND page) {
    const bool on = zone->axis > 0;
    for (int k = 0; k < 4; ++k) {
        page_enable(page, AXIS_RADIOS[k], on);
        page_check(page, AXIS_RADIOS[k], on && zone->axis == k + 1);
    }
    for (int id : LENGTH_EDITS) page_enable(page, id, on);
    page_enable(page, IDC_Z1_DISPERSION, on);
    page_enable(page, IDC_Z1_LENGTH_UNITS, on);
    page_enable(page, IDC_Z1_DISPERSION_UNITS, on);
}

void axis_values_show(HWND page) {
    for (int id : LENGTH_EDITS) page_field_show(page, &axis_fields, id);
    page_field_show(page, &axis_fields, IDC_Z1_DISPERSION);
}

void axis_init(HWND page) {
    axis_fields = PageFields{};
    const float none = EDIT_NO_LIMIT;
    int16_t* length = &zone->unit_length;
    axis_fields.fields = {
        {IDC_Z1_X1, &zone->X1, UNITS_LENGTH, length, none, none},
        {IDC_Z1_Y1, &zone->Y1, UNITS_LENGTH, length, none, none},
        {IDC_Z1_Z1, &zone->Z1, UNITS_LENGTH, length, none, none},
        {IDC_Z1_X2, &zone->X2, UNITS_LENGTH, length, none, none},
        {IDC_Z1_Y2, &zone->Y2, UNITS_LENGTH, length, none, none},
        {IDC_Z1_Z2, &zone->Z2, UNITS_LENGTH, length, none, none},
        {IDC_Z1_CELL, &zone->cell_size, UNITS_LENGTH, length,
         value_bound_edge(BOUND_ZONE, 1, offsetof(Zone, cell_size), false, none), none},
        {IDC_Z1_DISPERSION, &zone->disp_coef, UNITS_MOLECULAR_DIFFUSIVITY, &zone->unit_dispersion, none,
         none},
    };
    SetDlgItemTextA(page, IDC_Z1_ZONE, zone->name);
    SetDlgItemTextA(page, IDC_Z1_LEVEL, level_name_of(zone));
    page_check(page, IDC_Z1_ON, zone->axis > 0);
    for (int k = 0; k < 4; ++k) {
        HANDLE bitmap = LoadImageA(instance(), MAKEINTRESOURCEA(AXIS_BITMAPS[k]), IMAGE_BITMAP, 0, 0, 0);
        SendDlgItemMessageA(page, AXIS_PICTURES[k], STM_SETIMAGE, IMAGE_BITMAP,
                            reinterpret_cast<LPARAM>(bitmap));
    }
    axis_values_show(page);
    // The remembered orientation of a switched-off axis is shown too.
    const int shown = zone->axis < 0 ? -zone->axis : zone->axis;
    for (int k = 0; k < 4; ++k) page_check(page, AXIS_RADIOS[k], shown == k + 1);
    page_units_combo(page, IDC_Z1_LENGTH_UNITS, UNITS_LENGTH, zone->unit_length);
    page_units_combo(page, IDC_Z1_DISPERSION_UNITS, UNITS_MOLECULAR_DIFFUSIVITY, zone->unit_dispersion);
    if (zone->axis <= 0) {
        for (int k = 0; k < 4; ++k) page_enable(page, AXIS_RADIOS[k], false);
        for (int id : LENGTH_EDITS) page_enable(page, id, false);
        page_enable(page, IDC_Z1_DISPERSION, false);
        page_enable(page, IDC_Z1_LENGTH_UNITS, false);
        page_enable(page, IDC_Z1_DISPERSION_UNITS, false);
    }
    page_fields_snapshot(page, &axis_fields);
}

void axis_destroy(HWND page) {
    for (int id : AXIS_PICTURES) {
        HGDIOBJ bitmap =
            reinterpret_cast<HGDIOBJ>(SendDlgItemMessageA(page, id, STM_GETIMAGE, IMAGE_BITMAP, 0));
        if (bitmap) DeleteObject(bitmap);
    }
}

void axis_leave(HWND page, bool* stay) {
    if (page_fields_settle(page, &axis_fields)) {
        *stay = true;
        return;
    }
    *stay = false;
    if (zone->axis <= 0) return;
    const bool horizontal = zone->Z1 == zone->Z2;
    const bool vertical = zone->X1 == zone->X2 && zone->Y1 == zone->Y2;
    if (!horizontal && !vertical)
        message_box("The axis should be horizontal or vertical.", "VOZORAR2", BOX_OK | BOX_ICONSTOP);
}

void axis_command(HWND page, int id, int code) {
    switch (id) {
        case IDC_Z1_ON:
            zone->axis = zone->axis == 0 ? (int16_t)1 : (int16_t)-zone->axis;
            if (zone_one_d_defaults(zone)) axis_values_show(page);
            axis_controls(page);
            page_fields_snapshot(page, &axis_fields);
            return;
        case IDC_Z1_RIGHT:
        case IDC_Z1_DOWN:
        case IDC_Z1_LEFT:
        case IDC_Z1_UP:
            for (int k = 0; k < 4; ++k)
                if (AXIS_RADIOS[k] == id) zone->axis = (int16_t)(k + 1);
            return;
        case IDC_Z1_LENGTH_UNITS:
            if (code == CBN_SELCHANGE) {
                const int16_t sel = page_combo_selection(page, id);
                if (sel < 0) return;
                for (int edit : LENGTH_EDITS) page_units_field_show(page, &axis_fields, id, edit, sel);
                page_fields_snapshot(page, &axis_fields);
            }
            return;
        case IDC_Z1_DISPERSION_UNITS:
            if (code == CBN_SELCHANGE) {
                const int16_t sel = page_combo_selection(page, id);
                if (sel >= 0) page_units_field_show(page, &axis_fields, id, IDC_Z1_DISPERSION, sel);
                page_fields_snapshot(page, &axis_fields);
            }
            return;
    }
    if (field_left(page, code)) page_field_read(page, &axis_fields, id);
}

bool axis_leave_result(HWND page) {
    bool stay = false;
    axis_leave(page, &stay);
    return !stay;
}

UINT CALLBACK ZonePageCallback(HWND, UINT message, PROPSHEETPAGEA* page) {
    if (message == PSPCB_CREATE) zone = reinterpret_cast<Zone*>(page->lParam);
    return 1;
}

INT_PTR sheet_run(HWND parent, Zone* z, bool modeless) {
    const PageSheetDef defs[3] = {{IDD_ZONE_DATA, ZoneDataPageProc},
                                  {IDD_ZONE_CONTAMINANT, ZoneContaminantPageProc},
                                  {IDD_ZONE_1D, Zone1DPageProc}};
    zone = z;
    return page_sheet_run(parent, "Zone Properties", defs, 3, reinterpret_cast<LPARAM>(z), ZonePageCallback,
                          modeless);
}

bool sheet_hook(void* parent, Zone* z) { return zone_property_sheet(static_cast<HWND>(parent), z, 3) != 0; }

void data_apply(HWND page) {
    if (zone->schedule) run_control.tsdens = 1;
    applied(page);
}

const PageProcDef DATA_PAGE = {HELP_ZONE_DATA, data_init,  nullptr,    data_command,
                               &data_fields,   data_leave, data_apply, nullptr};
const PageProcDef CONTAMINANT_PAGE = {HELP_ZONE_CONTAMINANT, contaminant_init,  nullptr, contaminant_command,
                                      &conc_fields,          contaminant_leave, applied, nullptr};
const PageProcDef AXIS_PAGE = {HELP_ZONE_1D, axis_init,         axis_destroy, axis_command,
                               &axis_fields, axis_leave_result, applied,      nullptr};

}  // namespace

INT_PTR CALLBACK ZoneDataPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_DRAWITEM) {
        if (wparam != IDC_ZS_SWATCH || !zone) return FALSE;
        swatch_draw(reinterpret_cast<const DRAWITEMSTRUCT*>(lparam));
        return TRUE;
    }
    return page_proc(page, message, wparam, lparam, DATA_PAGE, zone != nullptr);
}

INT_PTR CALLBACK ZoneContaminantPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam) {
    return page_proc(page, message, wparam, lparam, CONTAMINANT_PAGE, zone != nullptr);
}

INT_PTR CALLBACK Zone1DPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam) {
    return page_proc(page, message, wparam, lparam, AXIS_PAGE, zone != nullptr);
}

int zone_property_sheet(HWND parent, Zone* z, int pages) {
    int ok = 0;
    sheet_ok = &ok;
    if (floating_status_hide_hook) floating_status_hide_hook();
    sheet_run(parent, z, false);
    if (floating_status_resume_hook) floating_status_resume_hook();
    sheet_ok = nullptr;
    return ok;
}

HWND zone_sheet_open(HWND parent, Zone* z, int* ok) {
    if (ok) *ok = 0;
    sheet_ok = ok;
    const INT_PTR sheet = sheet_run(parent, z, true);
    return sheet > 0 ? reinterpret_cast<HWND>(sheet) : nullptr;
}

void zone_sheet_install() { zone_sheet_hook = sheet_hook; }
