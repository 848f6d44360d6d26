#include <windows.h>

#include "model/ui/DuctColorDlg.h"

#include <cstdio>

#include "VORODID.h"
#include "shell/Shell.h"
#include "shell/Startup.h"
#include "shell/Wutils.h"
#include "model/DuctColor.h"
#include "model/Ducts.h"
#include "model/Levelw.h"
#include "zaroredaz/ui/CellPaint.h"
#include "shell/FloatStat.h"
#include "zaroredaz/Glyphs.h"
#include "zaroredaz/Layers.h"
#include "core/Palette.h"
#include "zaroredaz/ui/Sketch.h"
#include "zaroredaz/ui/SketchWindow.h"
#include "shell/StatusText.h"

namespace {

constexpr UINT HELP_CONTEXT_COMMAND = 0x000F;
constexpr DWORD DUCT_COLORING_HELP_TOPIC = 1303;

HFONT list_font = nullptr;

DuctWithFan* node_at(int index) {
    DuctWithFan* n = fan_ducts;
    for (int i = 0; n && i < index; ++i) n = n->next;
    return n;
}

DuctWithFan* selected(HWND dialog) {
    const int index = (int)SendDlgItemMessageA(dialog, IDC_DUCTCOL_LIST, LB_GETCURSEL, 0, 0);
    return index == LB_ERR ? nullptr : node_at(index);
}

void sketch_repaint() {
    if (zaroredaz_window) {
        InvalidateRect(zaroredaz_window, nullptr, FALSE);
        RECT client;
        GetClientRect(zaroredaz_window, &client);
        HWND parent = GetParent(zaroredaz_window);
        if (parent) SendMessageA(parent, WM_SIZE, 0, MAKELPARAM(client.right, client.bottom));
    }
}

// The ZaroreDaz shows the fan of the chosen line, highlighted on its level.
void show_selected(HWND dialog) {
    DuctWithFan* n = selected(dialog);
    if (!n) return;
    cursor_col = n->col;
    cursor_row = n->row;
    if (!status_shows_step_time()) {
        char text[48];
        std::snprintf(text, sizeof text, "Col %d, Row %d", (int)cursor_col, (int)cursor_row);
        status_set_text(text, 1);
    }
    if (n->level && n->level != level_current) level_set_current(n->level);
    status_show_level();
    sketch_status_update();
    sketch_cursor_into_view();
    highlight_cell_set(n->col, n->row, n->level);
    sketch_repaint();
}

void options_show(HWND dialog) {
    CheckRadioButton(dialog, IDC_DUCTCOL_STARTING_FAN, IDC_DUCTCOL_ALL_FANS,
                     duct_color_all_fans ? IDC_DUCTCOL_ALL_FANS : IDC_DUCTCOL_STARTING_FAN);
    CheckRadioButton(dialog, IDC_DUCTCOL_CONTINUE, IDC_DUCTCOL_STOP,
                     duct_color_stop_at_fans ? IDC_DUCTCOL_STOP : IDC_DUCTCOL_CONTINUE);
}

int16_t* swatch_color(int id) {
    return id == IDC_DUCTCOL_INLET_COLOR    ? &duct_color_inlet
           : id == IDC_DUCTCOL_OUTLET_COLOR ? &duct_color_outlet
           : id == IDC_DUCTCOL_FAN_COLOR    ? &duct_color_fan
                                            : nullptr;
}

void swatch_pick(HWND dialog, int id) {
    int16_t* color = swatch_color(id);
    if (!color) return;
    int16_t choice[13] = {};
    choice[0] = *color;
    color_picker_object_mode = 1;
    if (DialogBoxParamA(app_instance, MAKEINTRESOURCEA(IDD_COLOR_PICKER), dialog, ColorPickerDlgProc,
                        (LPARAM)choice) == 1) {
        *color = choice[0];
        InvalidateRect(dialog, nullptr, TRUE);
    }
    color_picker_object_mode = 0;
}

void swatch_draw(const DRAWITEMSTRUCT* item) {
    const int16_t* color = swatch_color((int)item->CtlID);
    if (!color) return;
    HBRUSH brush = CreateSolidBrush(palette_color(*color < 0 ? color_ducts : *color));
    FillRect(item->hDC, &item->rcItem, brush);
    DeleteObject(brush);
    FrameRect(item->hDC, &item->rcItem, (HBRUSH)GetStockObject(BLACK_BRUSH));
}

void dialog_init(HWND dialog) {
    window_place_beside_sketch(dialog);
    HWND list = GetDlgItem(dialog, IDC_DUCTCOL_LIST);
    if (!list_font) {
        HDC dc = GetDC(dialog);
        const int height = -MulDiv(8, GetDeviceCaps(dc, LOGPIXELSY), 72);
        ReleaseDC(dialog, dc);
        list_font = CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, "Courier New");
    }
    SendMessageA(list, WM_SETFONT, (WPARAM)list_font, FALSE);
    // The headings in the list's font stand over their columns.
    char heading[96];
    std::snprintf(heading, sizeof heading, "%10s %16s %5s %5s", "Duct #", "Level", "Row", "Col");
    SendDlgItemMessageA(dialog, IDC_DUCTCOL_HEADING, WM_SETFONT, (WPARAM)list_font, FALSE);
    SetDlgItemTextA(dialog, IDC_DUCTCOL_HEADING, heading);
    if (level_current && icon_layer) sketch_layers_store(level_current);
    int32_t cursor_segment = 0;
    if (duct_layer && duct_layer[cursor_row][cursor_col] >= CELL_DUCT_H &&
        duct_layer[cursor_row][cursor_col] <= CELL_SEGMENT_LEFT)
        cursor_segment = object_layer[cursor_row][cursor_col];
    duct_fans_collect();
    int select = 0, index = 0;
    for (DuctWithFan* n = fan_ducts; n; n = n->next, ++index) {
        char line[96];
        std::snprintf(line, sizeof line, "%10d %16s %5d %5d", (int)n->duct->number,
                      n->level ? n->level->name : "", (int)n->row, (int)n->col);
        SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)line);
        if (cursor_segment > 0 && n->duct->number == cursor_segment) select = index;
    }
    if (fan_ducts) SendMessageA(list, LB_SETCURSEL, select, 0);
    options_show(dialog);
    CheckDlgButton(dialog, IDC_DUCTCOL_INLET, BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_DUCTCOL_OUTLET, BST_UNCHECKED);
}

void dialog_done(HWND dialog) {
    duct_fans_release();
    highlight_cell_clear();
    if (list_font) DeleteObject(list_font);
    list_font = nullptr;
    EndDialog(dialog, 0);
}

}  // namespace

INT_PTR CALLBACK DuctSystemColoringDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_INITDIALOG:
            dialog_init(dialog);
            return TRUE;
        case WM_DRAWITEM:
            swatch_draw(reinterpret_cast<const DRAWITEMSTRUCT*>(lparam));
            return TRUE;
        case WM_COMMAND: {
            const int id = LOWORD(wparam);
            switch (id) {
                case IDC_DUCTCOL_LIST:
                    if (HIWORD(wparam) == LBN_SELCHANGE) show_selected(dialog);
                    return TRUE;
                case IDC_DUCTCOL_INLET_COLOR:
                case IDC_DUCTCOL_OUTLET_COLOR:
                case IDC_DUCTCOL_FAN_COLOR:
                    swatch_pick(dialog, id);
                    return TRUE;
                case IDC_DUCTCOL_STARTING_FAN:
                case IDC_DUCTCOL_ALL_FANS:
                    duct_color_all_fans = id == IDC_DUCTCOL_ALL_FANS ? 1 : 0;
                    return TRUE;
                case IDC_DUCTCOL_CONTINUE:
                case IDC_DUCTCOL_STOP:
                    duct_color_stop_at_fans = id == IDC_DUCTCOL_STOP ? 1 : 0;
                    return TRUE;
                case IDC_DUCTCOL_SET: {
                    DuctWithFan* n = selected(dialog);
                    if (!n) return TRUE;
                    duct_fan_color(n, IsDlgButtonChecked(dialog, IDC_DUCTCOL_INLET) == BST_CHECKED,
                                   IsDlgButtonChecked(dialog, IDC_DUCTCOL_OUTLET) == BST_CHECKED);
                    sketch_repaint_both();
                    return TRUE;
                }
                case IDCANCEL:
                case IDOK:
                    dialog_done(dialog);
                    return TRUE;
                default:
                    return FALSE;
            }
        }
        case WM_HELP:
            html_help(dialog, help_path, HELP_CONTEXT_COMMAND, DUCT_COLORING_HELP_TOPIC);
            return TRUE;
        default:
            return FALSE;
    }
}

void command_duct_coloring(HWND window, int32_t, HWND, int32_t) {
    floating_status_hide();
    DialogBoxParamA(app_instance, MAKEINTRESOURCEA(IDD_DUCT_COLORING), window, DuctSystemColoringDlgProc, 0);
    floating_status_resume();
    sketch_repaint_both();
}
