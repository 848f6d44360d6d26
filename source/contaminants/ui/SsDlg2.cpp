#include <windows.h>

#include "contaminants/ui/SsDlg2.h"

#include <cstddef>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "VORODID.h"
#include "contaminants/ui/CseDlg.h"
#include "contaminants/SourceSink.h"
#include "contaminants/Species.h"
#include "shell/EditRules.h"
#include "core/Error.h"
#include "shell/Fillers.h"
#include "core/MsgBox.h"
#include "core/Parse.h"
#include "core/Units.h"
#include "shell/Wutils.h"
#include "elements/ui/LibDlg.h"
#include "model/Contssw.h"
#include "model/ModelFlags.h"
#include "model/ui/SheetKit.h"
#include "model/Sources.h"
#include "model/ValueBounds.h"
#include "schedules/Schedules.h"

namespace {

const char* const NO_ELEMENT_TEXT =
    "A Name must be selected. You can do one of the following:\n1) Select from the Name drop-down list,\n2) "
    "Create a new element by clicking the 'New Element' button, or\n3) CANCEL";
const char* const BURST_TEXT =
    "Burst source requires a schedule. You can either Associate a schedule, or CANCEL";

int16_t css_cc0_unit = 0;

Css* css_of(HWND page, UINT message, LPARAM lparam) {
    return reinterpret_cast<Css*>(sheet_kit_page_param(page, message, lparam));
}

void page_changed(HWND page) { PropSheet_Changed(GetParent(page), page); }

ElmtSelector selector_of(HWND page) {
    return {page, IDC_CSP_ELEMENT, IDC_CSP_DESC, IDC_CSP_NEW, IDC_CSP_EDIT};
}

void page1_show(HWND page, Css* css) {
    ElmtSelector sel = selector_of(page);
    elmt_selector_show(&sel, css->element, cse_list, 0);
    cse_summary_show(page, css);
}

void cc0_for_element(Css* css) {
    const SourceSinkElement* e = css->element;
    if (e && e->kind == CSE_BLS && e->species && e->data)
        css->CC0 = e->species->CCdef * static_cast<const BlsData*>(e->data)->k;
    else
        css->CC0 = 0;
}

SourceSinkElement* combo_element(HWND page) {
    char name[64];
    sheet_kit_combo_text(page, IDC_CSP_ELEMENT, name, sizeof name);
    return elmt_find(cse_list, name);
}

// The apply tests of both pages: 1 when the sheet must stay.
int apply_refused(Css* css, bool location) {
    int refused = 0;
    if (css_burst_unscheduled(css)) {
        message_box(BURST_TEXT, "VOZORAR2", BOX_OK | BOX_ICONSTOP);
        refused = 1;
    }
    if (css->element && css->element->kind == CSE_BRS) project_modified = 1;
    if (!location) return refused;
    if (css->x_min > css->x_max) {
        ERR_REPORT(SEV_ERROR, "Xmax must be greater than Xmin");
        refused = 1;
    }
    if (css->y_min > css->y_max) {
        ERR_REPORT(SEV_ERROR, "Ymax must be greater than Ymin");
        refused = 1;
    }
    if (css->relHt_min > css->relHt_max) {
        ERR_REPORT(SEV_ERROR, "H Rel max must be greater than HRel min");
        refused = 1;
    }
    return refused;
}

// Page 2's number fields: the multiplier, the initial concentration, the six limits.
void page2_fields(Css* css, SheetReal* f) {
    f[0] = {IDC_CSP_MULT, 0, UNITS_DIMENSIONLESS, &css->mult, nullptr,
            value_bound_least(BOUND_SOURCE, offsetof(Css, mult), EDIT_NO_LIMIT), EDIT_NO_LIMIT};
    f[1] = {IDC_CSP_CC0, IDC_CSP_CC0_UNITS, UNITS_MASS_CONCENTRATION, &css->CC0, &css_cc0_unit,
            value_bound_least(BOUND_SOURCE, offsetof(Css, CC0), EDIT_NO_LIMIT), EDIT_NO_LIMIT};
    float* limits[6] = {&css->x_min, &css->y_min, &css->relHt_min, &css->x_max, &css->y_max, &css->relHt_max};
    const int ids[6] = {IDC_CSP_XMIN, IDC_CSP_YMIN, IDC_CSP_HMIN, IDC_CSP_XMAX, IDC_CSP_YMAX, IDC_CSP_HMAX};
    for (int k = 0; k < 6; k++)
        f[2 + k] = {ids[k],        IDC_CSP_LUNITS, UNITS_LENGTH, limits[k], &css->unit_location,
                    EDIT_NO_LIMIT, EDIT_NO_LIMIT};
}

void page2_show(HWND page, Css* css) {
    if (log_file) std::fprintf(log_file, "SSDataPageProc2_1 - WM_INITDIALOG\n");
    const SourceSinkElement* e = css->element;
    const bool bls = e && e->kind == CSE_BLS;
    if (bls && e->species) css_cc0_unit = e->species->conc_unit;
    units_species = e ? e->species : nullptr;
    sheet_kit_number(page, IDC_CSP_NUMBER, css->number);
    SheetReal f[8];
    page2_fields(css, f);
    sheet_reals_show(page, f, 8);
    if (!bls) SetDlgItemTextA(page, IDC_CSP_CC0, "");
    EnableWindow(GetDlgItem(page, IDC_CSP_CC0), bls);
    EnableWindow(GetDlgItem(page, IDC_CSP_CC0_UNITS), bls);
    sheet_schedule_show(page, css->schedule, UNITS_DIMENSIONLESS, 1);
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

}  // namespace

void cse_summary_show(HWND page, const Css* css) {
    const SourceSinkElement* e = css->element;
    std::vector<std::string> values, units;
    const char *model = "", *formula = "", *names = "";
    auto value = [&](double v, int category, int unit) {
        values.push_back(fmt_real(category ? units_convert(v, 1, category, unit) : v, 5));
        units.push_back(category ? units_name(category, unit) : "");
    };
    if (e) {
        units_species = e->species;
        const void* d = e->data;
        switch (e->kind) {
            case CSE_CCF: {
                auto* c = static_cast<const CcfData*>(d);
                model = "Constant Coefficient", formula = "S(t) = G - D*C(t)";
                names = "Generation Rate (G)\nRemoval Rate (D)\n";
                value(c->G, UNITS_SOURCE_STRENGTH, c->G_unit);
                value(c->D, UNITS_DEPOSITION_FLOW_RATE, c->D_unit);
                break;
            }
            case CSE_PRS: {
                auto* c = static_cast<const PrsData*>(d);
                model = "Pressure Driven", formula = "S(t) = G(dP)^n";
                names = "Generation Rate (G)\nPressure Exponent (n)\n";
                value(c->G, UNITS_SOURCE_STRENGTH, c->G_unit);
                value(c->n, 0, 0);
                break;
            }
            case CSE_CUT: {
                auto* c = static_cast<const CutData*>(d);
                model = "Cutoff Concentration", formula = "S(t) = G(1 - C(t)/Ccut)";
                names = "Generation Rate (G)\nCutoff Concentration (Ccut)\n";
                value(c->G, UNITS_SOURCE_STRENGTH, c->G_unit);
                value(c->Ccut, UNITS_MASS_CONCENTRATION, c->Ccut_unit);
                break;
            }
            case CSE_EDS: {
                auto* c = static_cast<const EdsData*>(d);
                model = "Exponential Decay", formula = "S(t) = Go * exp(-kt)";
                names = "Initial Generation Rate (Go)\nFirst-order Decay Constant (k)\n";
                value(c->G0, UNITS_SOURCE_STRENGTH, c->G0_unit);
                value(c->k, UNITS_TIME_CONSTANT, c->k_unit);
                break;
            }
            case CSE_BLS: {
                auto* c = static_cast<const BlsData*>(d);
                model = "Boundary Layer Diffusion Controlled Adsorption", formula = "S(t) = h*d*A(Ci - Cs/k)";
                names =
                    "Film Mass Transfer Coefficient (h)\nFilm Density (d)\nSurface Mass\nPartition "
                    "Coefficient (k)\n";
                value(c->h, UNITS_SPEED, c->h_unit);
                value(c->d, UNITS_DENSITY, c->d_unit);
                value(c->mass, UNITS_MASS, c->mass_unit);
                value(c->k, 0, 0);
                break;
            }
            case CSE_BRS: {
                auto* c = static_cast<const BrsData*>(d);
                model = "Burst Source Model", formula = "S(t) = Mass";
                names = "Mass Added to Zone\n";
                value(c->mass, UNITS_MASS, c->mass_unit);
                break;
            }
            case CSE_DVS: {
                auto* c = static_cast<const DvsData*>(d);
                model = "Deposition Velocity Sink Model", formula = "R(t) = Vd*As*Density*C(t)";
                names = "Deposition Velocity\nDepositon Surface Area\n";
                value(c->Vd, UNITS_SPEED, c->Vd_unit);
                value(c->As, UNITS_AREA, c->As_unit);
                break;
            }
            case CSE_DRS: {
                auto* c = static_cast<const DrsData*>(d);
                model = "Deposition Rate Sink Model", formula = "R(t) = Kd*Vz*Density*C(t)";
                names = "Deposition Rate\n";
                value(c->Kd, UNITS_TIME_CONSTANT, c->Kd_unit);
                break;
            }
            case CSE_SUP:
                model = "Super Source/Sink", formula = "N/A";
                names = "Edit the super element for details on which contaminants and models are used.\n";
                break;
            case CSE_PLM: {
                auto* c = static_cast<const PlmData*>(d);
                model = "NRC Power Law", formula = "E = a*tp^-b";
                names = "Initial Emission Factor (Ep)\nCoefficient (a)\nExponent (b)\nPL Model Time (tp)\n";
                const double A = units_convert(c->a, 1, UNITS_SOURCE_STRENGTH, 29);
                const double E = A * std::pow(c->tp / 3600.0, -(double)c->b);
                value(units_convert(E, 0, UNITS_SOURCE_STRENGTH, 29), UNITS_SOURCE_STRENGTH, c->Ep_unit);
                values.push_back(fmt_real(A, 5));
                units.push_back("");
                value(c->b, 0, 0);
                value(c->tp, UNITS_TIME, c->tp_unit);
                break;
            }
            case CSE_PKM: {
                auto* c = static_cast<const PkmData*>(d);
                model = "NRC Peak", formula = "E = a * exp(-0.5*((1/b)*ln(t/tp))^2)";
                names = "Peak Emission Factor (a)\nFitting Parameter (b)\nTime of Peak (tp)\n";
                value(c->a, UNITS_SOURCE_STRENGTH, c->a_unit);
                value(c->b, 0, 0);
                value(c->tp, UNITS_TIME, c->tp_unit);
                break;
            }
            default:
                model = "INVALID TYPE";
                break;
        }
    }
    SetDlgItemTextA(page, IDC_CSP_MODEL, model);
    SetDlgItemTextA(page, IDC_CSP_FORMULA, formula);
    SetDlgItemTextA(page, IDC_CSP_PNAMES, names);
    SetDlgItemTextA(page, IDC_CSP_PVALUES, joined(values).c_str());
    SetDlgItemTextA(page, IDC_CSP_PUNITS, joined(units).c_str());
    const char* species = e && e->kind != CSE_SUP && e->species ? e->species->name : placeholder_none;
    combo_fill_named_list(GetDlgItem(page, IDC_CSP_SPECIES), species_list, species, 1);
}

INT_PTR CALLBACK SSDataPageProc2_0(HWND page, UINT message, WPARAM wparam, LPARAM lparam) {
    Css* css = css_of(page, message, lparam);
    if (!css) return FALSE;
    switch (message) {
        case WM_INITDIALOG:
            if (log_file) std::fprintf(log_file, "SSDataPageProc2_0 - WM_INITDIALOG\n");
            sheet_kit_place(page);
            sheet_kit_number(page, IDC_CSP_NUMBER, css->number);
            page1_show(page, css);
            return TRUE;
        case WM_HELP:
            sheet_kit_help(page, 1417);
            return TRUE;
        case WM_COMMAND: {
            page_changed(page);
            const int id = LOWORD(wparam), code = HIWORD(wparam);
            if (id == IDC_CSP_ELEMENT) {
                if (code != CBN_SELCHANGE) return TRUE;
                css->element = combo_element(page);
                cc0_for_element(css);
            } else if (id == IDC_CSP_EDIT) {
                if (SourceSinkElement* e = combo_element(page)) cse_edit(page, e);
            } else if (id == IDC_CSP_NEW) {
                if (SourceSinkElement* made = cse_new(page)) css->element = made;
            } else if (id == IDC_CSP_LIBRARY) {
                library_manager_setup(6, 1, 0);
                library_manager_dialog(page);
                library_reference_keep(cse_list, &css->element);
                page1_show(page, css);
                SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_CSP_ELEMENT, CBN_SELCHANGE),
                             (LPARAM)GetDlgItem(page, IDC_CSP_ELEMENT));
                return TRUE;
            } else {
                return FALSE;
            }
            page1_show(page, css);
            return TRUE;
        }
        case WM_NOTIFY: {
            const UINT code = sheet_kit_code(lparam);
            if (code == PSN_KILLACTIVE) {
                int stay = !css->element;
                if (stay) message_box(NO_ELEMENT_TEXT, "VOZORAR2", BOX_OK | BOX_ICONSTOP);
                sheet_kit_keep(page, code, stay);
                return TRUE;
            }
            if (code == PSN_APPLY) {
                sheet_kit_keep(page, code, apply_refused(css, true));
                return TRUE;
            }
            if (code == PSN_HELP) {
                sheet_kit_help(page, 1417);
                return TRUE;
            }
            return FALSE;
        }
    }
    return FALSE;
}

INT_PTR CALLBACK SSDataPageProc2_1(HWND page, UINT message, WPARAM wparam, LPARAM lparam) {
    Css* css = css_of(page, message, lparam);
    if (!css) return FALSE;
    switch (message) {
        case WM_INITDIALOG:
            page2_show(page, css);
            return TRUE;
        case WM_HELP:
            sheet_kit_help(page, 1418);
            return TRUE;
        case WM_COMMAND: {
            page_changed(page);
            SheetReal f[8];
            page2_fields(css, f);
            units_species = css->element ? css->element->species : nullptr;
            if (sheet_reals_command(page, f, 8, wparam, nullptr)) return TRUE;
            return sheet_schedule_command(page, &css->schedule, UNITS_DIMENSIONLESS, wparam) ? TRUE : FALSE;
        }
        case WM_NOTIFY: {
            const UINT code = sheet_kit_code(lparam);
            if (code == PSN_SETACTIVE) {
                page2_show(page, css);
                return FALSE;
            }
            if (code == PSN_KILLACTIVE) {
                sheet_kit_keep(page, code, dialog_fields_settle(page) ? 0 : 1);
                return TRUE;
            }
            if (code == PSN_APPLY) {
                sheet_kit_keep(page, code, apply_refused(css, false));
                return TRUE;
            }
            if (code == PSN_HELP) {
                sheet_kit_help(page, 1418);
                return TRUE;
            }
            return FALSE;
        }
    }
    return FALSE;
}

INT_PTR source_sink_property_sheet(HWND owner, Css* css, int pages) {
    static const SheetPageDef defs[2] = {
        {IDD_CSS_PAGE1, SSDataPageProc2_0, "Source/sink Element"},
        {IDD_CSS_PAGE2, SSDataPageProc2_1, "Multiplier, Schedule and Location"}};
    if (pages < 1) pages = 1;
    if (pages > 2) pages = 2;
    return sheet_kit_run(owner, "Source/sink Properties", defs, pages, (LPARAM)css);
}

void source_sink_dialogs_install() {
    cse_dialogs_install();
    css_sheet_hook = [](void* parent, Css* css, int pages) {
        return source_sink_property_sheet(static_cast<HWND>(parent), css, pages) > 0;
    };
}
