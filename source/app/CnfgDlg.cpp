#include <windows.h>

#include "app/CnfgDlg.h"

#include <cstdio>

#include "VORODID.h"
#include "shell/Config.h"
#include "app/Options.h"
#include "shell/Startup.h"
#include "app/WndProc.h"
#include "core/Error.h"
#include "shell/Fillers.h"
#include "core/MsgBox.h"
#include "core/Units.h"
#include "shell/Wutils.h"
#include "model/ModelFlags.h"
#include "model/ModelList.h"
#include "zaroredaz/ui/CellPaint.h"
#include "zaroredaz/Glyphs.h"
#include "core/Palette.h"

namespace {

constexpr UINT HELP_CONTEXT_COMMAND = 0x000F;
constexpr DWORD page_help_topics[5] = {1011, 1012, 1013, 1014, 1015};
constexpr float NO_LIMIT = -999.0f;
constexpr int16_t NO_SHORT_LIMIT = -999;

// The page's current size on the Cell/Icon Size page.
int32_t cell_page_size = cell_size_default;

HWND sheet_of(HWND page) { return GetParent(page); }
void enable(HWND page, int id, bool on) { EnableWindow(GetDlgItem(page, id), on ? TRUE : FALSE); }
void changed(HWND page) { PropSheet_Changed(sheet_of(page), page); }
void result(HWND page, LONG_PTR value) { SetWindowLongPtrA(page, DWLP_MSGRESULT, value); }

void short_show(HWND page, int id, int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", (int)value);
    SetDlgItemTextA(page, id, text);
}

int16_t short_read(HWND page, int id, int16_t* value, int16_t minimum, int16_t maximum) {
    EditBinding binding{GetDlgItem(page, id)};
    binding.short_value = value;
    return (int16_t)edit_read_short(&binding, minimum, maximum, NO_SHORT_LIMIT);
}

// "Save": applies, writes the file and closes the sheet (nothing when the grid is refused).
void sheet_save(HWND page) {
    if (!dialog_fields_settle(page)) return;
    if (config_apply() != 0) return;
    write_config_file();
    options_changed = 1;
    project_modified = 1;
    PropSheet_PressButton(sheet_of(page), PSBTN_CANCEL);
}

// What every page does with WM_HELP and the sheet's notifications it does not handle itself.
bool page_common(HWND page, UINT message, LPARAM lparam, int index) {
    if (message == WM_HELP) {
        html_help(page, help_path, HELP_CONTEXT_COMMAND, page_help_topics[index]);
        return true;
    }
    if (message != WM_NOTIFY) return false;
    switch (reinterpret_cast<NMHDR*>(lparam)->code) {
        case PSN_KILLACTIVE:
            result(page, dialog_fields_settle(page) ? FALSE : TRUE);
            return true;
        case PSN_HELP:
            sheet_save(page);
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Default Units

void temperature_show(HWND page) {
    const float shown =
        units_convert(options_work.temperature, 1, UNITS_TEMPERATURE, options_work.temperature_unit);
    char text[32];
    std::snprintf(text, sizeof text, "%6g", (double)shown);
    SetDlgItemTextA(page, IDC_OPT_TEMPERATURE, text);
}

}  // namespace

INT_PTR CALLBACK UnitsPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam) {
    OptionsWork& w = options_work;
    switch (message) {
        case WM_INITDIALOG:
            SetDlgItemTextA(sheet_of(page), IDHELP, "Save");
            CheckRadioButton(page, IDC_OPT_SI, IDC_OPT_IP, w.units == 1 ? IDC_OPT_IP : IDC_OPT_SI);
            CheckRadioButton(page, IDC_OPT_FLOW_FIRST, IDC_OPT_FLOW_FIRST + 8,
                             IDC_OPT_FLOW_FIRST + w.flow_units);
            units_combo_fill(GetDlgItem(page, IDC_OPT_TEMPERATURE_UNIT), UNITS_TEMPERATURE,
                             units_names(UNITS_TEMPERATURE), nullptr);
            SendDlgItemMessageA(page, IDC_OPT_TEMPERATURE_UNIT, CB_SETCURSEL, w.temperature_unit, 0);
            temperature_show(page);
            return TRUE;
        case WM_COMMAND: {
            const int id = LOWORD(wparam), code = HIWORD(wparam);
            if (id == IDC_OPT_SI || id == IDC_OPT_IP) {
                w.units = id == IDC_OPT_IP ? 1 : 0;
            } else if (id >= IDC_OPT_FLOW_FIRST && id <= IDC_OPT_FLOW_FIRST + 8) {
                w.flow_units = (int16_t)(id - IDC_OPT_FLOW_FIRST);
            } else if (id == IDC_OPT_TEMPERATURE && field_left(page, code)) {
                // Only a temperature the configuration file accepts at the next start.
                EditBinding binding{GetDlgItem(page, id)};
                binding.real = &w.temperature;
                binding.unit = w.temperature_unit;
                binding.category = UNITS_TEMPERATURE;
                edit_read_real(&binding, default_temperature_min, default_temperature_max, NO_LIMIT);
            } else if (id == IDC_OPT_TEMPERATURE_UNIT && code == CBN_SELCHANGE) {
                const LRESULT unit = SendDlgItemMessageA(page, id, CB_GETCURSEL, 0, 0);
                if (unit >= 0) w.temperature_unit = (int16_t)unit;
                temperature_show(page);
            } else {
                return FALSE;
            }
            changed(page);
            return TRUE;
        }
        case WM_NOTIFY:
            if (reinterpret_cast<NMHDR*>(lparam)->code == PSN_APPLY) {
                if (!dialog_fields_settle(page) || config_apply() != 0) {
                    result(page, PSNRET_INVALID_NOCHANGEPAGE);
                    return TRUE;
                }
                project_modified = 1;
                result(page, PSNRET_NOERROR);
                return TRUE;
            }
            break;
    }
    return page_common(page, message, lparam, 0) ? TRUE : FALSE;
}

// ---------------------------------------------------------------------------------------------
// ZaroreDaz Size

INT_PTR CALLBACK SketchSizePageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam) {
    OptionsWork& w = options_work;
    switch (message) {
        case WM_INITDIALOG:
            options_extent_compute();
            short_show(page, IDC_OPT_WIDTH, w.cols);
            short_show(page, IDC_OPT_HEIGHT, w.rows);
            short_show(page, IDC_OPT_SHIFT_H, w.shift_h);
            short_show(page, IDC_OPT_SHIFT_V, w.shift_v);
            short_show(page, IDC_OPT_MARGIN_TOP, w.low_row - 1);
            short_show(page, IDC_OPT_MARGIN_BOTTOM, w.rows - w.high_row - 2);
            short_show(page, IDC_OPT_MARGIN_LEFT, w.low_col - 1);
            short_show(page, IDC_OPT_MARGIN_RIGHT, w.cols - w.high_col - 2);
            CheckDlgButton(page, IDC_OPT_MAXIMIZE, w.maximize ? BST_CHECKED : BST_UNCHECKED);
            return TRUE;
        case WM_COMMAND: {
            const int id = LOWORD(wparam), code = HIWORD(wparam);
            if (field_left(page, code)) {
                if (id == IDC_OPT_WIDTH)
                    short_read(page, id, &w.cols, (int16_t)options_width_min(), NO_SHORT_LIMIT);
                if (id == IDC_OPT_HEIGHT)
                    short_read(page, id, &w.rows, (int16_t)options_height_min(), NO_SHORT_LIMIT);
                if (id == IDC_OPT_SHIFT_H || id == IDC_OPT_SHIFT_V) {
                    const bool h = id == IDC_OPT_SHIFT_H;
                    int16_t* shift = h ? &w.shift_h : &w.shift_v;
                    if (short_read(page, id, shift,
                                   (int16_t)(h ? options_shift_h_min() : options_shift_v_min()),
                                   (int16_t)(h ? options_shift_h_max() : options_shift_v_max())) == 0) {
                        *shift = options_shift_even(*shift);
                        short_show(page, id, *shift);
                    }
                }
                return TRUE;
            }
            if (id == IDC_OPT_MAXIMIZE) {
                w.maximize = IsDlgButtonChecked(page, id) == BST_CHECKED ? 1 : 0;
                changed(page);
                return TRUE;
            }
            return FALSE;
        }
    }
    return page_common(page, message, lparam, 1) ? TRUE : FALSE;
}

// ---------------------------------------------------------------------------------------------
// Cell/Icon Size

namespace {

void cell_boxes_collect(HWND page) {
    bool ticked[7];
    for (int i = 0; i < 7; i++) ticked[i] = IsDlgButtonChecked(page, IDC_OPT_OFFER_FIRST + i) == BST_CHECKED;
    config_collect_cell_sizes(ticked);
}

int cell_size_index(int32_t size) {
    for (int i = 0; i < 7; i++)
        if (cell_sizes_builtin[i] == size) return i;
    return -1;
}

void cell_current_choose(HWND page, int index) {
    CheckRadioButton(page, IDC_OPT_CURRENT_FIRST, IDC_OPT_CURRENT_FIRST + 6, IDC_OPT_CURRENT_FIRST + index);
    for (int i = 0; i < 7; i++) enable(page, IDC_OPT_OFFER_FIRST + i, cell_sizes_builtin[i] != 8);
    cell_page_size = cell_sizes_builtin[index];
    CheckDlgButton(page, IDC_OPT_OFFER_FIRST + index, BST_CHECKED);
    enable(page, IDC_OPT_OFFER_FIRST + index, false);
}

}  // namespace

INT_PTR CALLBACK CellSizePageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam) {
    OptionsWork& w = options_work;
    switch (message) {
        case WM_INITDIALOG: {
            cell_page_size = cell_size;
            for (int i = 0; i < 7; i++) enable(page, IDC_OPT_CURRENT_FIRST + i, false);
            for (int32_t k = 0; k < w.cell_size_count; k++) {
                const int i = cell_size_index(w.cell_sizes[k]);
                if (i < 0) {
                    ERR_REPORT(SEV_FATAL, "Invalid font number");
                    continue;
                }
                enable(page, IDC_OPT_CURRENT_FIRST + i, true);
                CheckDlgButton(page, IDC_OPT_OFFER_FIRST + i, BST_CHECKED);
            }
            const int current = cell_size_index(cell_page_size);
            if (current >= 0)
                CheckRadioButton(page, IDC_OPT_CURRENT_FIRST, IDC_OPT_CURRENT_FIRST + 6,
                                 IDC_OPT_CURRENT_FIRST + current);
            const int eight = cell_size_index(8);
            CheckDlgButton(page, IDC_OPT_OFFER_FIRST + eight, BST_CHECKED);
            enable(page, IDC_OPT_OFFER_FIRST + eight, false);
            if (current >= 0) enable(page, IDC_OPT_OFFER_FIRST + current, false);
            short_show(page, IDC_OPT_CELL_JUMP, w.cell_jump);
            return TRUE;
        }
        case WM_COMMAND: {
            const int id = LOWORD(wparam), code = HIWORD(wparam);
            if (id >= IDC_OPT_CURRENT_FIRST && id < IDC_OPT_CURRENT_FIRST + 7) {
                cell_current_choose(page, id - IDC_OPT_CURRENT_FIRST);
                changed(page);
                return TRUE;
            }
            if (id >= IDC_OPT_OFFER_FIRST && id < IDC_OPT_OFFER_FIRST + 7) {
                changed(page);
                return TRUE;
            }
            if (id == IDC_OPT_CELL_JUMP && field_left(page, code)) {
                short_read(page, id, &w.cell_jump, 2, NO_SHORT_LIMIT);
                return TRUE;
            }
            return FALSE;
        }
        case WM_NOTIFY:
            switch (reinterpret_cast<NMHDR*>(lparam)->code) {
                case PSN_KILLACTIVE:
                    cell_boxes_collect(page);
                    result(page, dialog_fields_settle(page) ? FALSE : TRUE);
                    return TRUE;
                case PSN_APPLY:
                    cell_size_change(0, cell_page_size);
                    cell_boxes_collect(page);
                    result(page, PSNRET_NOERROR);
                    return TRUE;
            }
            break;
    }
    return page_common(page, message, lparam, 2) ? TRUE : FALSE;
}

// ---------------------------------------------------------------------------------------------
// ZaroreDaz Appearance

namespace {

// The swatches top to bottom and the colour kind each shows.
const PaletteKind swatch_kinds[PALETTE_KIND_COUNT] = {
    PALETTE_FOREGROUND, PALETTE_BACKGROUND, PALETTE_FLOW_RESULTS, PALETTE_PRESSURE_RESULTS,
    PALETTE_DRAW_LINE,  PALETTE_UNDEFINED,  PALETTE_CONTROLS,     PALETTE_DUCTS,
    PALETTE_ERRORS,     PALETTE_HIGHLIGHT,  PALETTE_SUBLEVEL};

void swatch_pick(HWND page, int index) {
    if (selected_palette == 0) {
        message_beep();
        return;
    }
    uint16_t(&colours)[PALETTE_KIND_COUNT][PALETTE_COUNT] = options_work.palettes;
    int16_t picker[13];
    picker[0] = (int16_t)colours[swatch_kinds[index]][selected_palette];
    for (int k = 0; k < PALETTE_KIND_COUNT; k++) picker[1 + k] = (int16_t)colours[k][selected_palette];
    picker[12] = 0;  // the cursor
    color_picker_object_mode = 0;
    if (DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_COLOR_PICKER), page,
                        ColorPickerDlgProc, (LPARAM)picker) == 1 &&
        picker[0] >= 0) {
        colours[swatch_kinds[index]][selected_palette] = (uint16_t)picker[0];
        InvalidateRect(page, nullptr, TRUE);
    }
}

}  // namespace

INT_PTR CALLBACK AppearancePageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam) {
    OptionsWork& w = options_work;
    switch (message) {
        case WM_INITDIALOG:
            CheckRadioButton(page, IDC_OPT_PALETTE_FIRST, IDC_OPT_PALETTE_FIRST + 3,
                             IDC_OPT_PALETTE_FIRST + selected_palette);
            CheckDlgButton(page, IDC_OPT_FLOATING, w.floating_status ? BST_CHECKED : BST_UNCHECKED);
            CheckDlgButton(page, IDC_OPT_COLOR_ZONES, w.zone_coloring ? BST_CHECKED : BST_UNCHECKED);
            CheckDlgButton(page, IDC_OPT_COLOR_DUCTS, w.duct_coloring ? BST_CHECKED : BST_UNCHECKED);
            color_picker_object_mode = 0;
            return TRUE;
        case WM_COMMAND: {
            const int id = LOWORD(wparam);
            if (id >= IDC_OPT_PALETTE_FIRST && id < IDC_OPT_PALETTE_FIRST + PALETTE_COUNT) {
                selected_palette = (uint8_t)(id - IDC_OPT_PALETTE_FIRST);
                CheckRadioButton(page, IDC_OPT_PALETTE_FIRST, IDC_OPT_PALETTE_FIRST + 3, id);
                InvalidateRect(page, nullptr, TRUE);
            } else if (id == IDC_OPT_FLOATING) {
                w.floating_status = w.floating_status ? 0 : 1;
            } else if (id == IDC_OPT_COLOR_ZONES) {
                w.zone_coloring = w.zone_coloring ? 0 : 1;
            } else if (id == IDC_OPT_COLOR_DUCTS) {
                w.duct_coloring = w.duct_coloring ? 0 : 1;
            } else if (id >= IDC_OPT_SWATCH_FIRST && id < IDC_OPT_SWATCH_FIRST + PALETTE_KIND_COUNT) {
                swatch_pick(page, id - IDC_OPT_SWATCH_FIRST);
            } else {
                return FALSE;
            }
            changed(page);
            return TRUE;
        }
        case WM_DRAWITEM: {
            const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
            const int index = (int)draw->CtlID - IDC_OPT_SWATCH_FIRST;
            if (index < 0 || index >= PALETTE_KIND_COUNT) return FALSE;
            HBRUSH brush = CreateSolidBrush(palette_color(w.palettes[swatch_kinds[index]][selected_palette]));
            FillRect(draw->hDC, &draw->rcItem, brush);
            DeleteObject(brush);
            DrawEdge(draw->hDC, const_cast<RECT*>(&draw->rcItem), EDGE_SUNKEN, BF_RECT);
            return TRUE;
        }
    }
    return page_common(page, message, lparam, 3) ? TRUE : FALSE;
}

// ---------------------------------------------------------------------------------------------
// Results Display

INT_PTR CALLBACK ResultsDisplayPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam) {
    OptionsWork& w = options_work;
    switch (message) {
        case WM_INITDIALOG:
            CheckRadioButton(page, IDC_OPT_LINES_FLOW, IDC_OPT_LINES_PRESSURE,
                             IDC_OPT_LINES_FLOW + w.result_lines);
            short_show(page, IDC_OPT_TIME_JUMP, w.time_jump);
            return TRUE;
        case WM_COMMAND: {
            const int id = LOWORD(wparam), code = HIWORD(wparam);
            if (id >= IDC_OPT_LINES_FLOW && id <= IDC_OPT_LINES_PRESSURE) {
                w.result_lines = (uint8_t)(id - IDC_OPT_LINES_FLOW);
                changed(page);
                return TRUE;
            }
            if (id == IDC_OPT_TIME_JUMP && field_left(page, code)) {
                short_read(page, id, &w.time_jump, 2, NO_SHORT_LIMIT);
                return TRUE;
            }
            return FALSE;
        }
    }
    return page_common(page, message, lparam, 4) ? TRUE : FALSE;
}

// ---------------------------------------------------------------------------------------------
// The sheet

int CALLBACK ConfigSheetProc(HWND, UINT message, LPARAM) {
    if (message == PSCB_INITIALIZED) options_work_fill();
    return 0;
}

UINT CALLBACK PageCallbackProc(HWND, UINT, LPPROPSHEETPAGEA) { return 1; }

INT_PTR config_properties_run(HWND parent, DWORD extra_flags) {
    static const struct {
        int id;
        DLGPROC proc;
    } pages[5] = {{IDD_OPTIONS_UNITS, UnitsPageProc},
                  {IDD_OPTIONS_SIZE, SketchSizePageProc},
                  {IDD_OPTIONS_CELL, CellSizePageProc},
                  {IDD_OPTIONS_LOOK, AppearancePageProc},
                  {IDD_OPTIONS_RESULTS, ResultsDisplayPageProc}};
    PROPSHEETPAGEA sheet_pages[5] = {};
    for (int i = 0; i < 5; i++) {
        PROPSHEETPAGEA& p = sheet_pages[i];
        p.dwSize = sizeof p;
        p.dwFlags = PSP_HASHELP | PSP_USECALLBACK;
        p.hInstance = GetModuleHandleA(nullptr);
        p.pszTemplate = MAKEINTRESOURCEA(pages[i].id);
        p.pfnDlgProc = pages[i].proc;
        p.pfnCallback = PageCallbackProc;
    }
    // The working copy is filled before the pages are created, whatever order the sheet
    // initialises in; the callback fills it again for the same live settings.
    options_work_fill();
    PROPSHEETHEADERA header{};
    header.dwSize = sizeof header;
    header.dwFlags =
        PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW | PSH_HASHELP | PSH_USECALLBACK | PSH_USEICONID | extra_flags;
    header.hwndParent = parent;
    header.hInstance = GetModuleHandleA(nullptr);
    header.pszIcon = "VOZORAR2";
    header.pszCaption = "Project Configuration Properties";
    header.nPages = 5;
    header.nStartPage = 0;
    header.ppsp = sheet_pages;
    header.pfnCallback = ConfigSheetProc;
    return property_sheet_run(&header);
}

INT_PTR config_properties_show(HWND parent) { return config_properties_run(parent, 0); }
