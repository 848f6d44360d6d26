#include <windows.h>

#include "model/ui/OccupantDlg.h"

#include <cstddef>
#include <cstring>

#include "VORODID.h"
#include "contaminants/Species.h"
#include "shell/EditRules.h"
#include "shell/Fillers.h"
#include "core/MsgBox.h"
#include "core/Units.h"
#include "shell/Wutils.h"
#include "elements/ui/LibDlg.h"
#include "model/Contssw.h"
#include "model/ModelFlags.h"
#include "model/ModelList.h"
#include "model/Occupants.h"
#include "model/ValueBounds.h"
#include "model/ui/SheetKit.h"
#include "schedules/Schedules.h"

namespace {

struct OccupantSheet {
    OccupantExposure* occupant;
    OccupantGeneration* original;  // the record's list when the sheet opened
    Species* species;              // selected on the generation page
    int16_t new_entry_unit;        // unit of the next new generation entry
};

const char* const NO_OCCUPANCY_TEXT =
    "You must define the occupancy schedule.\nYou can either:\n  Click the Edit Occupancy Schedule button to "
    "define the occupancy schedule,\n  or CANCEL";

OccupantSheet* sheet_of(HWND page, UINT message, LPARAM lparam) {
    return reinterpret_cast<OccupantSheet*>(sheet_kit_page_param(page, message, lparam));
}

// ---------------------------------------------------------------------------------------------
// Occupant Data page

void data_fields(OccupantExposure* o, SheetReal* f) {
    f[0] = {IDC_OCC_WEIGHT,
            IDC_OCC_WEIGHT_UNITS,
            UNITS_MASS,
            &o->body_weight,
            &o->unit_body_weight,
            value_bound_least(BOUND_EXPOSURE, offsetof(OccupantExposure, body_weight), EDIT_NO_LIMIT),
            EDIT_NO_LIMIT};
    f[1] = {IDC_OCC_INHALE,
            IDC_OCC_INHALE_UNITS,
            UNITS_MASS_FLOW_RATE,
            &o->peak_inhalation,
            &o->unit_inhalation,
            value_bound_least(BOUND_EXPOSURE, offsetof(OccupantExposure, peak_inhalation), EDIT_NO_LIMIT),
            EDIT_NO_LIMIT};
}

void inhalation_schedule_show(HWND page, OccupantExposure* o) {
    if (o->peak_inhalation > 0) {
        sheet_schedule_show(page, o->inhalation_schedule, UNITS_DIMENSIONLESS, 1);
    } else {
        o->inhalation_schedule = nullptr;
        sheet_schedule_show(page, nullptr, UNITS_DIMENSIONLESS, 0);
        EnableWindow(GetDlgItem(page, IDC_SHEET_SCHEDULE_LIBRARY), TRUE);
    }
}

int occupancy_complete(const OccupantExposure* o) {
    for (OccupancySchedule* s : o->occupancy)
        if (!s) return 0;
    return 1;
}

}  // namespace

INT_PTR CALLBACK OccupantDataPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam) {
    OccupantSheet* s = sheet_of(page, message, lparam);
    if (!s) return FALSE;
    OccupantExposure* o = s->occupant;
    SheetReal fields[2];
    data_fields(o, fields);
    switch (message) {
        case WM_INITDIALOG:
            sheet_kit_place(page);
            sheet_kit_number(page, IDC_SHEET_NUMBER, o->number);
            sheet_reals_show(page, fields, 2);
            // An occupant is of no species: the units that need one are not offered.
            for (int i = units_count(UNITS_MASS) - 1; i >= units_count_plain(UNITS_MASS); i--)
                SendDlgItemMessageA(page, IDC_OCC_WEIGHT_UNITS, CB_DELETESTRING, (WPARAM)i, 0);
            SendDlgItemMessageA(page, IDC_OCC_DESC, EM_LIMITTEXT, EXPOSURE_DESC_SIZE - 2, 0);
            SetDlgItemTextA(page, IDC_OCC_DESC, o->description);
            inhalation_schedule_show(page, o);
            return TRUE;
        case WM_COMMAND: {
            int changed = 0;
            if (sheet_reals_command(page, fields, 2, wparam, &changed)) {
                if (LOWORD(wparam) == IDC_OCC_INHALE) inhalation_schedule_show(page, o);
                return TRUE;
            }
            const int id = LOWORD(wparam);
            if (id == IDC_OCC_DESC) {
                if (field_left(page, HIWORD(wparam)))
                    GetDlgItemTextA(page, IDC_OCC_DESC, o->description, EXPOSURE_DESC_SIZE - 1);
                return TRUE;
            }
            if (id == IDC_OCC_OCCUPANCY) {
                occupant_week_schedule_edit(page, o->occupancy);
                return TRUE;
            }
            if (id == IDC_SHEET_SCHEDULE_LIBRARY && o->peak_inhalation <= 0) {
                // Open without a rate, but nothing to take.
                library_manager_setup(2, UNITS_DIMENSIONLESS, 0);
                library_manager_dialog(page);
                return TRUE;
            }
            if (o->peak_inhalation > 0 &&
                sheet_schedule_command(page, &o->inhalation_schedule, UNITS_DIMENSIONLESS, wparam))
                return TRUE;
            return FALSE;
        }
        case WM_HELP:
            sheet_kit_help(page, 1607);
            return TRUE;
        case WM_NOTIFY: {
            const UINT code = reinterpret_cast<NMHDR*>(lparam)->code;
            if (code == PSN_KILLACTIVE) {
                GetDlgItemTextA(page, IDC_OCC_DESC, o->description, EXPOSURE_DESC_SIZE - 1);
                int stay = sheet_reals_refused(page, fields, 2);
                inhalation_schedule_show(page, o);
                sheet_kit_keep(page, code, stay);
            } else if (code == PSN_APPLY) {
                int stay = sheet_reals_refused(page, fields, 2);
                if (!stay && !occupancy_complete(o)) {
                    message_box(NO_OCCUPANCY_TEXT, "VOZORAR2", BOX_OK | BOX_ICONSTOP);
                    PropSheet_SetCurSel(GetParent(page), nullptr, 0);
                    stay = 1;
                }
                if (!stay) project_modified = 1;
                sheet_kit_keep(page, code, stay);
            } else if (code == PSN_RESET) {
                o->generation = s->original;
            } else if (code == PSN_HELP) {
                sheet_kit_help(page, 1607);
            } else {
                return FALSE;
            }
            return TRUE;
        }
    }
    return FALSE;
}

// ---------------------------------------------------------------------------------------------
// Contaminant Generation page

namespace {

OccupantGeneration* entry_of(OccupantExposure* o, const Species* species) {
    if (!species) return nullptr;
    for (OccupantGeneration* g = o->generation; g; g = g->next)
        if (g->species && std::strcmp(g->species->name, species->name) == 0) return g;
    return nullptr;
}

SheetReal multiplier_field(OccupantExposure* o) {
    return {IDC_OCC_MULT, 0, UNITS_DIMENSIONLESS, &o->mult, nullptr,
            value_bound_least(BOUND_EXPOSURE, offsetof(OccupantExposure, mult), EDIT_NO_LIMIT), EDIT_NO_LIMIT};
}

// The rate field on the selected species' entry, or on a scratch zero without one. Its units
// convert with the selected species' properties (units_species).
SheetReal rate_field(OccupantSheet* s, float* scratch) {
    units_species = s->species;
    OccupantGeneration* g = entry_of(s->occupant, s->species);
    if (g)
        return {IDC_OCC_RATE, IDC_OCC_RATE_UNITS, UNITS_SOURCE_STRENGTH, &g->rate, &g->unit,
                0.0f,         EDIT_NO_LIMIT};
    *scratch = 0.0f;
    return {IDC_OCC_RATE, IDC_OCC_RATE_UNITS, UNITS_SOURCE_STRENGTH, scratch, &s->new_entry_unit,
            0.0f,         EDIT_NO_LIMIT};
}

void generation_show(HWND page, OccupantSheet* s) {
    float scratch;
    SheetReal rate = rate_field(s, &scratch);
    sheet_reals_show(page, &rate, 1);
    if (!s->species) {
        EnableWindow(GetDlgItem(page, IDC_OCC_RATE), FALSE);
        EnableWindow(GetDlgItem(page, IDC_OCC_RATE_UNITS), FALSE);
    }
    OccupantGeneration* g = entry_of(s->occupant, s->species);
    if (g) {
        sheet_schedule_show(page, g->schedule, UNITS_DIMENSIONLESS, 1);
    } else {
        sheet_schedule_show(page, nullptr, UNITS_DIMENSIONLESS, 0);
        SendDlgItemMessageA(page, IDC_SHEET_SCHEDULE, CB_ADDSTRING, 0, (LPARAM) "Generation Rate is 0");
        SendDlgItemMessageA(page, IDC_SHEET_SCHEDULE, CB_SETCURSEL, 0, 0);
    }
}

void species_select(HWND page, OccupantSheet* s) {
    LRESULT sel = SendDlgItemMessageA(page, IDC_OCC_SPECIES, LB_GETCURSEL, 0, 0);
    s->species = nullptr;
    if (sel != LB_ERR) {
        Species* sp = species_list;
        for (LRESULT i = 0; sp && i < sel; i++) sp = sp->next;
        s->species = sp;
    }
    generation_show(page, s);
}

// A rate left in the edit: creates, removes or changes the selected species' entry.
int rate_read(HWND page, OccupantSheet* s) {
    OccupantExposure* o = s->occupant;
    if (!s->species) return 0;
    OccupantGeneration* g = entry_of(o, s->species);
    float scratch;
    SheetReal f = rate_field(s, &scratch);
    if (sheet_real_read(page, &f)) return 1;
    if (!g && scratch != 0.0f) {
        g = static_cast<OccupantGeneration*>(project_record_alloc(sizeof(OccupantGeneration), "ocg_dat"));
        g->species = s->species;
        g->unit = s->new_entry_unit;
        g->rate = scratch;
        g->next = o->generation;
        o->generation = g;
    } else if (g && g->rate == 0.0f) {
        for (OccupantGeneration** p = &o->generation; *p; p = &(*p)->next)
            if (*p == g) {
                *p = g->next;
                break;
            }
    }
    generation_show(page, s);
    return 0;
}

}  // namespace

INT_PTR CALLBACK OccupantGenerationPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam) {
    OccupantSheet* s = sheet_of(page, message, lparam);
    if (!s) return FALSE;
    OccupantExposure* o = s->occupant;
    SheetReal mult = multiplier_field(o);
    switch (message) {
        case WM_INITDIALOG: {
            sheet_kit_number(page, IDC_SHEET_NUMBER, o->number);
            sheet_real_show(page, &mult);
            CheckDlgButton(page, IDC_OCC_GENERATE, o->generate ? BST_CHECKED : BST_UNCHECKED);
            for (Species* sp = species_list; sp; sp = sp->next)
                SendDlgItemMessageA(page, IDC_OCC_SPECIES, LB_ADDSTRING, 0, (LPARAM)sp->name);
            SendDlgItemMessageA(page, IDC_OCC_SPECIES, LB_SETCURSEL, 0, 0);
            species_select(page, s);
            return TRUE;
        }
        case WM_COMMAND: {
            const int id = LOWORD(wparam), code = HIWORD(wparam);
            if (sheet_reals_command(page, &mult, 1, wparam, nullptr)) return TRUE;
            if (id == IDC_OCC_GENERATE) {
                o->generate = IsDlgButtonChecked(page, IDC_OCC_GENERATE) == BST_CHECKED ? 1 : 0;
                return TRUE;
            }
            if (id == IDC_OCC_SPECIES) {
                if (code == LBN_SELCHANGE) species_select(page, s);
                return TRUE;
            }
            if (id == IDC_OCC_RATE) {
                if (field_left(page, code) && IsWindowEnabled(GetDlgItem(page, id))) rate_read(page, s);
                return TRUE;
            }
            if (id == IDC_OCC_RATE_UNITS) {
                if (code != CBN_SELCHANGE) return TRUE;
                float scratch;
                SheetReal f = rate_field(s, &scratch);
                return sheet_reals_command(page, &f, 1, wparam, nullptr);
            }
            if (OccupantGeneration* g = entry_of(o, s->species))
                if (sheet_schedule_command(page, &g->schedule, UNITS_DIMENSIONLESS, wparam)) return TRUE;
            return FALSE;
        }
        case WM_HELP:
            sheet_kit_help(page, 1608);
            return TRUE;
        case WM_NOTIFY:
            return sheet_kit_notify(page, lparam, 1608, [&](UINT code) {
                int stay = sheet_reals_refused(page, &mult, 1);
                if (!stay && IsWindowEnabled(GetDlgItem(page, IDC_OCC_RATE))) stay = rate_read(page, s);
                if (!stay && code == PSN_APPLY) project_modified = 1;
                return stay;
            });
    }
    return FALSE;
}

bool exposure_property_sheet(HWND parent, OccupantExposure* occupant) {
    static const SheetPageDef defs[2] = {
        {IDD_OCCUPANT_DATA_PAGE, OccupantDataPageProc, "Occupant Data"},
        {IDD_OCCUPANT_GEN_PAGE, OccupantGenerationPageProc, "Contaminant Generation"},
    };
    // The pages change copies of the generation entries: the stored ones stay as they are
    // until the caller keeps the record.
    OccupantGeneration* original = occupant->generation;
    OccupantGeneration** tail = &occupant->generation;
    for (OccupantGeneration* g = original; g; g = g->next) {
        auto* copy =
            static_cast<OccupantGeneration*>(project_record_alloc(sizeof(OccupantGeneration), "ocg_dat"));
        *copy = *g;
        copy->next = nullptr;
        *tail = copy;
        tail = &copy->next;
    }
    static OccupantSheet sheet;
    sheet = OccupantSheet{};
    sheet.occupant = occupant;
    sheet.original = original;
    return sheet_kit_run(parent, "Occupant Exposure Properties", defs, 2, (LPARAM)&sheet) > 0;
}

void exposure_sheet_install() {
    exposure_sheet_hook = [](void* parent, OccupantExposure* occupant) {
        return exposure_property_sheet(static_cast<HWND>(parent), occupant);
    };
}
