#include <windows.h>

#include "model/ui/DuctDlg.h"

#include <cstddef>
#include <cstring>

#include "VORODID.h"
#include "shell/Shell.h"
#include "contaminants/Filter.h"
#include "shell/EditRules.h"
#include "shell/Fillers.h"
#include "core/MsgBox.h"
#include "core/Units.h"
#include "shell/Wutils.h"
#include "elements/FlowElement.h"
#include "elements/ui/LibDlg.h"
#include "model/DuctSummary.h"
#include "model/Ducts.h"
#include "model/ValueBounds.h"
#include "model/ModelFlags.h"
#include "model/ui/SheetKit.h"
#include "core/Palette.h"

namespace {

// What the three pages share for one run of the sheet.
struct DuctSheet {
    DuctSegment* duct;
    SheetFilterGroup filter;
};

const char* const NO_ELEMENT_TEXT =
    "A Name must be selected. You can do one of the following:\n1) Select from the Name drop-down list,\n2) "
    "Create a new element by clicking the 'New Element' button, or\n3) CANCEL";
const char* const DWC_TEXT =
    "Darcy-Colebrook duct elements require that you set either the Length or\nthe Sum of Loss Coefficients "
    "ofthe duct segment to be greater than 0.0.";

DuctSheet* sheet_of(HWND page, UINT message, LPARAM lparam) {
    return reinterpret_cast<DuctSheet*>(sheet_kit_page_param(page, message, lparam));
}

// 1 when the sheet may close: an element, and a Darcy-Colebrook one with a length or losses.
int duct_sheet_ok_check(HWND page, DuctSegment* d) {
    if (!d->element) {
        message_box(NO_ELEMENT_TEXT, "VOZORAR2", BOX_OK | BOX_ICONSTOP);
        return 0;
    }
    if (duct_lacks_length(d)) {
        message_box(DWC_TEXT, "VOZORAR2", BOX_OK | BOX_ICONSTOP);
        PropSheet_SetCurSel(GetParent(page), nullptr, 1);
        return 0;
    }
    project_modified = 1;
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Flow Element page

void element_summary_show(HWND page, DuctSegment* d) {
    DuctSummaryText t;
    duct_element_summary_text(d->element, &t);
    SetDlgItemTextA(page, IDC_DUCT_SUM_TYPE, t.type.c_str());
    SetDlgItemTextA(page, IDC_DUCT_SUM_FORMULA, t.formula.c_str());
    SetDlgItemTextA(page, IDC_DUCT_SUM_LABELS, t.labels.c_str());
    SetDlgItemTextA(page, IDC_DUCT_SUM_VALUES, t.values.c_str());
    SetDlgItemTextA(page, IDC_DUCT_SUM_UNITS, t.units.c_str());
}

void element_choice_show(HWND page, DuctSegment* d) {
    SetDlgItemTextA(page, IDC_DUCT_ELEMENT_DESC, d->element ? d->element->description : " ");
    EnableWindow(GetDlgItem(page, IDC_DUCT_ELEMENT_EDIT), d->element ? TRUE : FALSE);
    element_summary_show(page, d);
}

void element_combo_fill(HWND page, DuctSegment* d) {
    combo_fill_named_list(GetDlgItem(page, IDC_DUCT_ELEMENT), dfe_list,
                          d->element ? d->element->name : placeholder_required, 0);
    element_choice_show(page, d);
}

}  // namespace

INT_PTR CALLBACK DuctElementPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam) {
    DuctSheet* s = sheet_of(page, message, lparam);
    if (!s) return FALSE;
    DuctSegment* d = s->duct;
    switch (message) {
        case WM_INITDIALOG:
            sheet_kit_place(page);
            sheet_kit_number(page, IDC_SHEET_NUMBER, d->number);
            element_combo_fill(page, d);
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wparam)) {
                case IDC_DUCT_ELEMENT:
                    if (HIWORD(wparam) == CBN_SELCHANGE) {
                        char name[64];
                        sheet_kit_combo_text(page, IDC_DUCT_ELEMENT, name, sizeof name);
                        d->element = reinterpret_cast<FlowElement*>(elmt_find(elmt_cast(dfe_list), name));
                        element_choice_show(page, d);
                    }
                    return TRUE;
                case IDC_DUCT_ELEMENT_EDIT:
                    if (d->element) dfe_edit(page, d->element);
                    element_combo_fill(page, d);
                    return TRUE;
                case IDC_DUCT_ELEMENT_NEW:
                    library_manager_setup(5, UNITS_DIMENSIONLESS, 0);
                    if (FlowElement* made = dfe_new(page)) d->element = made;
                    element_combo_fill(page, d);
                    return TRUE;
                case IDC_DUCT_ELEMENT_LIBRARY:
                    library_manager_setup(5, UNITS_DIMENSIONLESS, 0);
                    if (Elmt* pick = library_manager_dialog(page))
                        d->element = reinterpret_cast<FlowElement*>(pick);
                    library_reference_keep(dfe_list, &d->element);
                    element_combo_fill(page, d);
                    return TRUE;
            }
            return FALSE;
        case WM_HELP:
            sheet_kit_help(page, 1308);
            return TRUE;
        case WM_NOTIFY: {
            const UINT code = reinterpret_cast<NMHDR*>(lparam)->code;
            if (code == PSN_SETACTIVE) {
                element_combo_fill(page, d);
            } else if (code == PSN_KILLACTIVE) {
                int stay = !d->element;
                if (stay) message_box(NO_ELEMENT_TEXT, "VOZORAR2", BOX_OK | BOX_ICONSTOP);
                sheet_kit_keep(page, code, stay);
            } else if (code == PSN_APPLY) {
                sheet_kit_keep(page, code, !duct_sheet_ok_check(page, d));
            } else if (code == PSN_HELP) {
                sheet_kit_help(page, 1308);
            } else {
                return FALSE;
            }
            return TRUE;
        }
    }
    return FALSE;
}

// ---------------------------------------------------------------------------------------------
// Segment page

namespace {

SheetReal length_field(DuctSegment* d) {
    return {IDC_DUCT_LENGTH, IDC_DUCT_LENGTH_UNITS, UNITS_LENGTH, &d->len, &d->unit_length,
            value_bound_least(BOUND_DUCT, offsetof(DuctSegment, len), EDIT_NO_LIMIT), EDIT_NO_LIMIT};
}
SheetReal sllc_field(DuctSegment* d) {
    return {IDC_DUCT_SLLC, 0, UNITS_DIMENSIONLESS, &d->sllc, nullptr,
            value_bound_least(BOUND_DUCT, offsetof(DuctSegment, sllc), EDIT_NO_LIMIT), EDIT_NO_LIMIT};
}

void segment_summary_show(HWND page, DuctSegment* d) {
    DuctSummaryText t;
    duct_segment_summary_text(d, &t);
    SetDlgItemTextA(page, IDC_DUCT_SEG_LABELS, t.labels.c_str());
    SetDlgItemTextA(page, IDC_DUCT_SEG_VALUES, t.values.c_str());
    SetDlgItemTextA(page, IDC_DUCT_SEG_UNITS, t.units.c_str());
}

void direction_show(HWND page, DuctSegment* d) {
    // Each picture shows the direction its choice gives: orientations 1 to 3 above, 4 to 6 below.
    const bool row = d->orientation == 2 || d->orientation == 5;
    HINSTANCE inst = app_instance ? app_instance : GetModuleHandleA(nullptr);
    HICON up = LoadIconA(inst, MAKEINTRESOURCEA(row ? IDI_ARROW_RIGHT : IDI_ARROW_UP));
    HICON down = LoadIconA(inst, MAKEINTRESOURCEA(row ? IDI_ARROW_LEFT : IDI_ARROW_DOWN));
    SendDlgItemMessageA(page, IDC_DUCT_PIC_UP, STM_SETICON, (WPARAM)up, 0);
    SendDlgItemMessageA(page, IDC_DUCT_PIC_DOWN, STM_SETICON, (WPARAM)down, 0);
    CheckRadioButton(page, IDC_DUCT_DIR_UP, IDC_DUCT_DIR_DOWN,
                     d->orientation > 3 ? IDC_DUCT_DIR_DOWN : IDC_DUCT_DIR_UP);
}

void segment_page_show(HWND page, DuctSegment* d) {
    sheet_kit_number(page, IDC_SHEET_NUMBER, d->number);
    SheetReal len = length_field(d);
    sheet_reals_show(page, &len, 1);
    if (duct_is_dwc(d)) {
        SheetReal sl = sllc_field(d);
        sheet_real_show(page, &sl);
    } else {
        edit_show_na(GetDlgItem(page, IDC_DUCT_SLLC), 1);
    }
    direction_show(page, d);
    segment_summary_show(page, d);
}

}  // namespace

INT_PTR CALLBACK DuctSegmentPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam) {
    DuctSheet* s = sheet_of(page, message, lparam);
    if (!s) return FALSE;
    DuctSegment* d = s->duct;
    SheetReal fields[2] = {length_field(d), sllc_field(d)};
    switch (message) {
        case WM_INITDIALOG:
            segment_page_show(page, d);
            return TRUE;
        case WM_COMMAND: {
            int changed = 0;
            if (sheet_reals_command(page, fields, 2, wparam, &changed)) {
                if (changed) segment_summary_show(page, d);
                return TRUE;
            }
            switch (LOWORD(wparam)) {
                case IDC_DUCT_DIR_UP:
                    if (d->orientation > 3) d->orientation = (uint8_t)(d->orientation - 3);
                    direction_show(page, d);
                    return TRUE;
                case IDC_DUCT_DIR_DOWN:
                    if (d->orientation < 4) d->orientation = (uint8_t)(d->orientation + 3);
                    direction_show(page, d);
                    return TRUE;
                case IDC_SHEET_COLOR_EDIT: {
                    int16_t colors[COLOR_PICKER_COLORS] = {d->color};
                    color_picker_object_mode = 1;
                    HINSTANCE inst = app_instance ? app_instance : GetModuleHandleA(nullptr);
                    if (DialogBoxParamA(inst, MAKEINTRESOURCEA(IDD_COLOR_PICKER), page, ColorPickerDlgProc,
                                        (LPARAM)colors) == 1) {
                        d->color = colors[0];
                        InvalidateRect(page, nullptr, TRUE);
                    }
                    return TRUE;
                }
            }
            return FALSE;
        }
        case WM_CTLCOLORSTATIC:
            if (GetDlgCtrlID((HWND)lparam) == IDC_DUCT_COLOR) {
                static HBRUSH brush = nullptr;
                if (brush) DeleteObject(brush);
                brush = CreateSolidBrush(palette_color(d->color < 0 ? color_ducts : d->color));
                return (INT_PTR)brush;
            }
            return FALSE;
        case WM_HELP:
            sheet_kit_help(page, 1309);
            return TRUE;
        case WM_NOTIFY: {
            const UINT code = reinterpret_cast<NMHDR*>(lparam)->code;
            if (code == PSN_SETACTIVE) {
                segment_page_show(page, d);
            } else if (code == PSN_KILLACTIVE) {
                sheet_kit_keep(page, code, sheet_reals_refused(page, fields, 2));
            } else if (code == PSN_APPLY) {
                int stay = sheet_reals_refused(page, fields, 2);
                if (!stay) stay = !duct_sheet_ok_check(page, d);
                sheet_kit_keep(page, code, stay);
            } else if (code == PSN_HELP) {
                sheet_kit_help(page, 1309);
            } else {
                return FALSE;
            }
            return TRUE;
        }
    }
    return FALSE;
}

// ---------------------------------------------------------------------------------------------
// Filter and Schedule page

namespace {

void duct_schedule_show(HWND page, DuctSegment* d) {
    sheet_schedule_show(page, d->schedule, UNITS_DIMENSIONLESS, !duct_is_dwc(d));
}

}  // namespace

INT_PTR CALLBACK DuctFilterSchedulePageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam) {
    DuctSheet* s = sheet_of(page, message, lparam);
    if (!s) return FALSE;
    DuctSegment* d = s->duct;
    switch (message) {
        case WM_INITDIALOG:
            sheet_kit_number(page, IDC_SHEET_NUMBER, d->number);
            sheet_filter_common_ids(&s->filter);
            sheet_filter_open(page, &s->filter, &d->filter, 1);
            duct_schedule_show(page, d);
            return TRUE;
        case WM_COMMAND:
            if (sheet_filter_command(page, &s->filter, LOWORD(wparam))) return TRUE;
            if (sheet_schedule_command(page, &d->schedule, UNITS_DIMENSIONLESS, wparam)) return TRUE;
            return FALSE;
        case WM_HELP:
            sheet_kit_help(page, 1310);
            return TRUE;
        case WM_NOTIFY:
            if (sheet_kit_code(lparam) == PSN_SETACTIVE) {
                sheet_filter_show(page, &s->filter);
                duct_schedule_show(page, d);
                return TRUE;
            }
            return sheet_filter_notify(page, lparam, 1310, &s->filter);
    }
    return FALSE;
}

bool duct_segment_sheet(HWND parent, DuctSegment* duct, int pages) {
    static const SheetPageDef defs[3] = {
        {IDD_DUCT_ELEMENT_PAGE, DuctElementPageProc, "Flow Element"},
        {IDD_DUCT_SEGMENT_PAGE, DuctSegmentPageProc, "Segment"},
        {IDD_DUCT_FILTER_PAGE, DuctFilterSchedulePageProc, "Filter and Schedule"},
    };
    // Kept for the modeless sheet of the tests, which outlives this call.
    static DuctSheet sheet;
    sheet = DuctSheet{};
    sheet.duct = duct;
    if (pages < 1 || pages > 3) pages = 3;
    return sheet_kit_run(parent, "Duct Segment Properties", defs, pages, (LPARAM)&sheet) > 0;
}

void duct_sheet_install() {
    duct_sheet_hook = [](void* parent, DuctSegment* duct, int pages) {
        return duct_segment_sheet(static_cast<HWND>(parent), duct, pages);
    };
}
