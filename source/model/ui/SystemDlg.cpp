#include <windows.h>

#include "model/ui/SystemDlg.h"

#include <cstddef>
#include <cstring>

#include "VORODID.h"
#include "contaminants/Filter.h"
#include "contaminants/Kinetic.h"
#include "contaminants/Species.h"
#include "shell/EditRules.h"
#include "shell/Fillers.h"
#include "core/MsgBox.h"
#include "core/Parse.h"
#include "core/Units.h"
#include "shell/Wutils.h"
#include "model/ValueBounds.h"
#include "elements/ui/LibDlg.h"
#include "model/Contssw.h"
#include "model/ModelFlags.h"
#include "model/Paths.h"
#include "model/ui/SheetKit.h"
#include "model/System.h"
#include "model/Zones.h"
#include "schedules/Schedules.h"

namespace {

struct AhsSheet {
    SimpleAhs* ahs;
    SimpleAhs* list;
    Zone* zones[2];  // supply, return
    FlowPath* recirc;
    FlowPath* outdoor;
    char old_name[ELMT_NAME_SIZE];
    int16_t conc_unit[2];  // display unit of each zone page's concentration
    SheetFilterGroup oa, rc;
};

AhsSheet* sheet_of(HWND page, UINT message, LPARAM lparam) {
    return reinterpret_cast<AhsSheet*>(sheet_kit_page_param(page, message, lparam));
}

// ---------------------------------------------------------------------------------------------
// AHS page

void ahs_fields(AhsSheet* s, SheetReal* f) {
    f[0] = {IDC_AHS_MIN_OA,   IDC_AHS_MIN_OA_UNITS,  UNITS_MASS_FLOW_RATE,
            &s->recirc->Fahs, &s->recirc->unit_flow, value_bound_least(BOUND_PATH, offsetof(FlowPath, Fahs), EDIT_NO_LIMIT),
            EDIT_NO_LIMIT};
    f[1] = {IDC_AHS_X,     IDC_AHS_XYZ_UNITS, UNITS_LENGTH, &s->outdoor->X, &s->outdoor->unit_xy,
            EDIT_NO_LIMIT, EDIT_NO_LIMIT};
    f[2] = {IDC_AHS_Y,     IDC_AHS_XYZ_UNITS, UNITS_LENGTH, &s->outdoor->Y, &s->outdoor->unit_xy,
            EDIT_NO_LIMIT, EDIT_NO_LIMIT};
    f[3] = {IDC_AHS_Z,     IDC_AHS_XYZ_UNITS, UNITS_LENGTH, &s->outdoor->relHt, &s->outdoor->unit_xy,
            EDIT_NO_LIMIT, EDIT_NO_LIMIT};
}

// The name typed: 1 stored (or unchanged), 0 refused with the old name shown again.
int ahs_name_accept(HWND page, AhsSheet* s) {
    char name[64] = "";
    GetDlgItemTextA(page, IDC_AHS_NAME, name, sizeof name);
    if (std::strcmp(name, s->ahs->name) == 0 && s->ahs->name[0]) return 1;
    if (std::strlen(name) >= ELMT_NAME_SIZE || elmt_check_new_name(s->list, name, s->old_name)) {
        SetDlgItemTextA(page, IDC_AHS_NAME, s->ahs->name);
        return 0;
    }
    std::strcpy(s->ahs->name, name);
    project_modified = 1;
    return 1;
}

}  // namespace

INT_PTR CALLBACK AhsPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam) {
    AhsSheet* s = sheet_of(page, message, lparam);
    if (!s) return FALSE;
    SheetReal fields[4];
    ahs_fields(s, fields);
    switch (message) {
        case WM_INITDIALOG:
            sheet_kit_place(page);
            SendDlgItemMessageA(page, IDC_AHS_NAME, EM_LIMITTEXT, ELMT_NAME_SIZE - 1, 0);
            SendDlgItemMessageA(page, IDC_AHS_DESC, EM_LIMITTEXT, ELMT_DESC_SIZE - 2, 0);
            SetDlgItemTextA(page, IDC_AHS_NAME, s->ahs->name);
            SetDlgItemTextA(page, IDC_AHS_DESC, s->ahs->description);
            sheet_reals_show(page, fields, 4);
            sheet_schedule_show(page, s->recirc->schedule, UNITS_DIMENSIONLESS, 1);
            return TRUE;
        case WM_COMMAND:
            if (sheet_reals_command(page, fields, 4, wparam, nullptr)) return TRUE;
            if (LOWORD(wparam) == IDC_AHS_DESC) {
                if (field_left(page, HIWORD(wparam)))
                    GetDlgItemTextA(page, IDC_AHS_DESC, s->ahs->description, ELMT_DESC_SIZE - 1);
                return TRUE;
            }
            if (sheet_schedule_command(page, &s->recirc->schedule, UNITS_DIMENSIONLESS, wparam)) return TRUE;
            return FALSE;
        case WM_HELP:
            sheet_kit_help(page, 1207);
            return TRUE;
        case WM_NOTIFY:
            return sheet_kit_notify(page, lparam, 1207, [&](UINT) {
                GetDlgItemTextA(page, IDC_AHS_DESC, s->ahs->description, ELMT_DESC_SIZE - 1);
                int stay = sheet_reals_refused(page, fields, 4);
                if (!stay) stay = !ahs_name_accept(page, s);
                if (!stay) s->outdoor->unit_relHt = s->outdoor->unit_xy;
                return stay;
            });
    }
    return FALSE;
}

// ---------------------------------------------------------------------------------------------
// Supply System and Return System pages

namespace {

constexpr int SUPPLY = 0, RETURN = 1;

// The species selected in the list, or none.
Species* selected_species(HWND page, int* index) {
    *index = (int)SendDlgItemMessageA(page, IDC_ZONE_CONC_LIST, LB_GETCURSEL, 0, 0);
    if (*index < 0 || *index >= ctm_count || !Ctm) return nullptr;
    return Ctm[*index];
}

SheetReal volume_field(Zone* z) {
    return {IDC_AHS_VOLUME, IDC_AHS_VOLUME_UNITS, UNITS_VOLUME, &z->Vol, &z->unit_volume,
            value_bound_least(BOUND_ZONE, offsetof(Zone, Vol), EDIT_NO_LIMIT), EDIT_NO_LIMIT};
}

// The concentration field on the selected species (null value without one).
SheetReal conc_field(HWND page, AhsSheet* s, int which, Zone* z) {
    int index;
    Species* sp = selected_species(page, &index);
    units_species = sp;
    float* value = sp && z->CC0 ? &z->CC0[index] : nullptr;
    return {
        IDC_ZONE_CONC_EDIT, IDC_AHS_CONC_UNITS, UNITS_MASS_CONCENTRATION, value, &s->conc_unit[which],
        value_bound_least(BOUND_CONCENTRATION, 0, EDIT_NO_LIMIT), EDIT_NO_LIMIT};
}

void sum_show(HWND page, Zone* z) {
    float sum = 0.0f;
    zone_mass_fraction_check(z, &sum);
    SetDlgItemTextA(page, IDC_AHS_CONC_SUM, fmt_real(sum, 6));
}

void species_selected(HWND page, AhsSheet* s, int which, Zone* z) {
    int index;
    Species* sp = selected_species(page, &index);
    if (!sp || !z->CC0) return;
    s->conc_unit[which] = sp->conc_unit;
    SheetReal f = conc_field(page, s, which, z);
    sheet_reals_show(page, &f, 1);
}

void reaction_show(HWND page, Zone* z) {
    ElmtSelector sel{page, IDC_AHS_REACTION, IDC_AHS_REACTION_DESC, IDC_AHS_REACTION_NEW,
                     IDC_AHS_REACTION_EDIT};
    elmt_selector_show(&sel, z->reaction, kinetic_list, 1);
    EnableWindow(GetDlgItem(page, IDC_AHS_REACTION_LIBRARY),
                 IsWindowEnabled(GetDlgItem(page, IDC_AHS_REACTION)));
}

INT_PTR zone_page(HWND page, UINT message, WPARAM wparam, LPARAM lparam, int which) {
    AhsSheet* s = sheet_of(page, message, lparam);
    if (!s) return FALSE;
    Zone* z = s->zones[which];
    SheetReal vol = volume_field(z);
    const DWORD topic = 1208;
    switch (message) {
        case WM_INITDIALOG: {
            sheet_reals_show(page, &vol, 1);
            HWND list = GetDlgItem(page, IDC_ZONE_CONC_LIST);
            int n = species_list_fill(list, Ctm, ctm_count);
            const BOOL on = n > 0 && z->CC0 ? TRUE : FALSE;
            EnableWindow(list, on);
            EnableWindow(GetDlgItem(page, IDC_ZONE_CONC_EDIT), on);
            EnableWindow(GetDlgItem(page, IDC_AHS_CONC_UNITS), on);
            if (on) species_selected(page, s, which, z);
            sum_show(page, z);
            reaction_show(page, z);
            return TRUE;
        }
        case WM_COMMAND: {
            const int id = LOWORD(wparam), code = HIWORD(wparam);
            if (sheet_reals_command(page, &vol, 1, wparam, nullptr)) return TRUE;
            if (id == IDC_ZONE_CONC_LIST) {
                if (code == LBN_SELCHANGE) species_selected(page, s, which, z);
                return TRUE;
            }
            if (id == IDC_ZONE_CONC_EDIT || id == IDC_AHS_CONC_UNITS) {
                SheetReal f = conc_field(page, s, which, z);
                if (!f.value) return TRUE;
                int changed = 0;
                sheet_reals_command(page, &f, 1, wparam, &changed);
                if (id == IDC_ZONE_CONC_EDIT && field_left(page, code)) {
                    sum_show(page, z);
                    float sum;
                    if (zone_mass_fraction_check(z, &sum))
                        message_box("Concentrations of non-trace contaminants should sum to 1", "WARNING",
                                    BOX_OK | BOX_ICONEXCLAMATION);
                }
                return TRUE;
            }
            if (id == IDC_AHS_REACTION) {
                if (code == CBN_SELCHANGE) {
                    char name[64];
                    sheet_kit_combo_text(page, id, name, sizeof name);
                    z->reaction =
                        reinterpret_cast<KineticReaction*>(elmt_find(elmt_cast(kinetic_list), name));
                    reaction_show(page, z);
                }
                return TRUE;
            }
            if (id == IDC_AHS_REACTION_EDIT) {
                if (z->reaction) kinetic_reaction_edit(page, z->reaction);
                reaction_show(page, z);
                return TRUE;
            }
            if (id == IDC_AHS_REACTION_NEW) {
                if (KineticReaction* made = kinetic_reaction_new(page)) z->reaction = made;
                reaction_show(page, z);
                return TRUE;
            }
            if (id == IDC_AHS_REACTION_LIBRARY) {
                library_manager_setup(8, UNITS_DIMENSIONLESS, 0);
                if (Elmt* pick = library_manager_dialog(page))
                    z->reaction = reinterpret_cast<KineticReaction*>(pick);
                library_reference_keep(kinetic_list, &z->reaction);
                reaction_show(page, z);
                return TRUE;
            }
            return FALSE;
        }
        case WM_HELP:
            sheet_kit_help(page, topic);
            return TRUE;
        case WM_NOTIFY:
            return sheet_kit_notify(page, lparam, topic, [&](UINT) {
                int stay = sheet_reals_refused(page, &vol, 1);
                SheetReal f = conc_field(page, s, which, z);
                if (!stay && f.value) stay = sheet_reals_refused(page, &f, 1);
                return stay;
            });
    }
    return FALSE;
}

}  // namespace

INT_PTR CALLBACK AhsSupplyPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam) {
    return zone_page(page, message, wparam, lparam, SUPPLY);
}

INT_PTR CALLBACK AhsReturnPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam) {
    return zone_page(page, message, wparam, lparam, RETURN);
}

// ---------------------------------------------------------------------------------------------
// Filters page

INT_PTR CALLBACK AhsFiltersPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam) {
    AhsSheet* s = sheet_of(page, message, lparam);
    if (!s) return FALSE;
    switch (message) {
        case WM_INITDIALOG:
            sheet_filter_common_ids(&s->oa);
            s->rc.button = IDC_AHS_RC_FILTER;
            s->rc.remove = IDC_AHS_RC_FILTER_DELETE;
            s->rc.name = IDC_AHS_RC_FILTER_NAME;
            s->rc.description = IDC_AHS_RC_FILTER_DESC;
            sheet_filter_open(page, &s->oa, &s->outdoor->filter, 1);
            sheet_filter_open(page, &s->rc, &s->recirc->filter, 1);
            return TRUE;
        case WM_COMMAND:
            if (sheet_filter_command(page, &s->oa, LOWORD(wparam))) return TRUE;
            if (sheet_filter_command(page, &s->rc, LOWORD(wparam))) return TRUE;
            return FALSE;
        case WM_HELP:
            sheet_kit_help(page, 1210);
            return TRUE;
        case WM_NOTIFY:
            return sheet_filter_notify(page, lparam, 1210, &s->oa, &s->rc);
    }
    return FALSE;
}

bool ahs_property_sheet(HWND parent, SimpleAhs* ahs, SimpleAhs* list, Zone* return_zone, Zone* supply_zone,
                        FlowPath* recirc, FlowPath* outdoor) {
    static const SheetPageDef defs[4] = {
        {IDD_AHS_PAGE, AhsPageProc, "AHS"},
        {IDD_AHS_ZONE_PAGE, AhsSupplyPageProc, "Supply System"},
        {IDD_AHS_ZONE_PAGE, AhsReturnPageProc, "Return System"},
        {IDD_AHS_FILTERS_PAGE, AhsFiltersPageProc, "Filters"},
    };
    static AhsSheet sheet;
    sheet = AhsSheet{};
    sheet.ahs = ahs;
    sheet.list = list;
    sheet.zones[SUPPLY] = supply_zone;
    sheet.zones[RETURN] = return_zone;
    sheet.recirc = recirc;
    sheet.outdoor = outdoor;
    std::strcpy(sheet.old_name, ahs->name);
    return sheet_kit_run(parent, "Simple Air Handling System Properties", defs, 4, (LPARAM)&sheet) > 0;
}

// ---------------------------------------------------------------------------------------------
// Return/Supply Point Properties

namespace {

struct PointSheet {
    FlowPath* path;
    int code;
    SheetFilterGroup filter;
};

PointSheet* point_of(HWND page, UINT message, LPARAM lparam) {
    return reinterpret_cast<PointSheet*>(sheet_kit_page_param(page, message, lparam));
}

void point_fields(FlowPath* p, SheetReal* f) {
    f[0] = {IDC_AHS_POINT_FLOW, IDC_AHS_POINT_FLOW_UNITS, UNITS_MASS_FLOW_RATE, &p->Fahs, &p->unit_flow,
            value_bound_least(BOUND_PATH, offsetof(FlowPath, Fahs), EDIT_NO_LIMIT), EDIT_NO_LIMIT};
    f[1] = {IDC_AHS_X, IDC_AHS_XYZ_UNITS, UNITS_LENGTH, &p->X, &p->unit_xy, EDIT_NO_LIMIT, EDIT_NO_LIMIT};
    f[2] = {IDC_AHS_Y, IDC_AHS_XYZ_UNITS, UNITS_LENGTH, &p->Y, &p->unit_xy, EDIT_NO_LIMIT, EDIT_NO_LIMIT};
    f[3] = {IDC_AHS_Z, IDC_AHS_XYZ_UNITS, UNITS_LENGTH, &p->relHt, &p->unit_xy, EDIT_NO_LIMIT, EDIT_NO_LIMIT};
}

void system_show(HWND page, FlowPath* p) {
    combo_fill_named_list(GetDlgItem(page, IDC_AHS_POINT_SYSTEM), ahs_list,
                          p->ahs ? p->ahs->name : placeholder_required, 0);
    SetDlgItemTextA(page, IDC_AHS_POINT_SYSTEM_DESC, p->ahs ? p->ahs->description : "");
    EnableWindow(GetDlgItem(page, IDC_AHS_POINT_EDIT_AHS), p->ahs ? TRUE : FALSE);
}

}  // namespace

INT_PTR CALLBACK AhsPointPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam) {
    PointSheet* s = point_of(page, message, lparam);
    if (!s) return FALSE;
    FlowPath* p = s->path;
    SheetReal fields[4];
    point_fields(p, fields);
    switch (message) {
        case WM_INITDIALOG:
            sheet_kit_place(page);
            SetWindowTextA(GetParent(page),
                           s->code == 128 ? "Supply Point Properties" : "Return Point Properties");
            sheet_reals_show(page, fields, 4);
            system_show(page, p);
            return TRUE;
        case WM_COMMAND: {
            if (sheet_reals_command(page, fields, 4, wparam, nullptr)) return TRUE;
            const int id = LOWORD(wparam);
            if (id == IDC_AHS_POINT_SYSTEM) {
                if (HIWORD(wparam) == CBN_SELCHANGE) {
                    char name[64];
                    sheet_kit_combo_text(page, id, name, sizeof name);
                    p->ahs = reinterpret_cast<SimpleAhs*>(elmt_find(elmt_cast(ahs_list), name));
                    SetDlgItemTextA(page, IDC_AHS_POINT_SYSTEM_DESC, p->ahs ? p->ahs->description : "");
                    EnableWindow(GetDlgItem(page, IDC_AHS_POINT_EDIT_AHS), p->ahs ? TRUE : FALSE);
                }
                return TRUE;
            }
            if (id == IDC_AHS_POINT_EDIT_AHS) {
                if (p->ahs) {
                    // The system keeps its record while it is renamed and renumbered.
                    SimpleAhs* chosen = p->ahs;
                    ahs_edit(page, chosen);
                    p->ahs = chosen;
                }
                system_show(page, p);
                return TRUE;
            }
            return FALSE;
        }
        case WM_HELP:
            sheet_kit_help(page, 1211);
            return TRUE;
        case WM_NOTIFY:
            return sheet_kit_notify(page, lparam, 1211, [&](UINT) {
                int stay = sheet_reals_refused(page, fields, 4);
                if (!stay) stay = ahs_terminal_system_missing(p);
                if (!stay) p->unit_relHt = p->unit_xy;
                return stay;
            });
    }
    return FALSE;
}

INT_PTR CALLBACK AhsPointFilterPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam) {
    PointSheet* s = point_of(page, message, lparam);
    if (!s) return FALSE;
    FlowPath* p = s->path;
    switch (message) {
        case WM_INITDIALOG:
            sheet_filter_common_ids(&s->filter);
            sheet_filter_open(page, &s->filter, &p->filter, 1);
            sheet_schedule_show(page, p->schedule, UNITS_DIMENSIONLESS, 1);
            return TRUE;
        case WM_COMMAND:
            if (sheet_filter_command(page, &s->filter, LOWORD(wparam))) return TRUE;
            if (sheet_schedule_command(page, &p->schedule, UNITS_DIMENSIONLESS, wparam)) return TRUE;
            return FALSE;
        case WM_HELP:
            sheet_kit_help(page, 1213);
            return TRUE;
        case WM_NOTIFY:
            return sheet_filter_notify(page, lparam, 1213, &s->filter);
    }
    return FALSE;
}

bool ahs_terminal_property_sheet(HWND parent, FlowPath* path, int code) {
    static const SheetPageDef defs[2] = {
        {IDD_AHS_POINT_PAGE, AhsPointPageProc, "System"},
        {IDD_AHS_POINT_FILTER_PAGE, AhsPointFilterPageProc, "Filter and Schedule "},
    };
    static PointSheet sheet;
    sheet = PointSheet{};
    sheet.path = path;
    sheet.code = code;
    return sheet_kit_run(parent, "Return/Supply Point Properties", defs, 2, (LPARAM)&sheet) > 0;
}

void ahs_sheets_install() {
    ahs_sheet_hook = [](void* parent, SimpleAhs* ahs, SimpleAhs* list, Zone* return_zone, Zone* supply_zone,
                        FlowPath* recirc, FlowPath* outdoor) {
        return ahs_property_sheet(static_cast<HWND>(parent), ahs, list, return_zone, supply_zone, recirc,
                                  outdoor);
    };
    ahs_terminal_sheet_hook = [](void* parent, FlowPath* path, int code) {
        return ahs_terminal_property_sheet(static_cast<HWND>(parent), path, code);
    };
}
