#include <windows.h>

#include "zaroredaz/ui/DelDlg.h"

#include <cstdio>

#include "VORODID.h"
#include "shell/Startup.h"
#include "shell/Shell.h"
#include "core/MsgBox.h"
#include "shell/Wutils.h"
#include "model/Levelw.h"
#include "zaroredaz/DelDraw.h"
#include "zaroredaz/Layers.h"

namespace {

constexpr UINT HELP_CONTEXT_COMMAND = 0x000F;

// The four values while dialog 295 is open: A row, A column, B row, B column.
int32_t coords[4] = {1, 1, 1, 1};
const int coord_ids[4] = {IDC_DELCOORD_A_ROW, IDC_DELCOORD_A_COL, IDC_DELCOORD_B_ROW, IDC_DELCOORD_B_COL};

int32_t coord_max(int i) { return i % 2 == 0 ? grid_rows - 2 : grid_cols - 2; }

int32_t clamp_coord(int i, int32_t v) {
    const int32_t hi = coord_max(i) < 1 ? 1 : coord_max(i);
    return v < 1 ? 1 : v > hi ? hi : v;
}

void coord_read(HWND dialog, int i) {
    EditBinding b{};
    b.edit = GetDlgItem(dialog, coord_ids[i]);
    b.int_value = &coords[i];
    edit_read_int(&b, 1, coord_max(i), coords[i]);
}

HFONT list_font = nullptr;

void font_release() {
    if (list_font) DeleteObject(list_font);
    list_font = nullptr;
}

void selection_store(HWND dialog) {
    HWND list = GetDlgItem(dialog, IDC_DELOPT_LEVELS);
    if (!deletion_levels) {
        deletion_level_count = 0;
        return;
    }
    int items[512];
    const int n =
        (int)SendMessageA(list, LB_GETSELITEMS, level_count < 512 ? level_count : 512, (LPARAM)items);
    deletion_level_count = 0;
    for (int i = 0; i < n && i < level_count; ++i) deletion_levels[deletion_level_count++] = items[i];
}

void check(HWND dialog, int id, bool on) { CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED); }
bool checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

// Walls force zones; a simple AHS forces its supplies and returns.
void forced_update(HWND dialog, int id) {
    if (id == IDC_DELOPT_WALL) {
        const bool on = checked(dialog, IDC_DELOPT_WALL);
        if (on) check(dialog, IDC_DELOPT_ZONE, true);
        EnableWindow(GetDlgItem(dialog, IDC_DELOPT_ZONE), !on);
    } else if (id == IDC_DELOPT_AHS) {
        const bool on = checked(dialog, IDC_DELOPT_AHS);
        for (int k : {IDC_DELOPT_SUPPLY, IDC_DELOPT_RETURN}) {
            if (on) check(dialog, k, true);
            EnableWindow(GetDlgItem(dialog, k), !on);
        }
    }
}

}  // namespace

INT_PTR CALLBACK DeleteByCoordsDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG: {
            window_center_on_owner(dialog, GetParent(dialog));
            const int32_t stored[4] = {delete_box_first_row, delete_box_first_col, delete_box_last_row,
                                       delete_box_last_col};
            // A rectangle kept from a larger grid is brought inside this one.
            for (int i = 0; i < 4; ++i) {
                coords[i] = clamp_coord(i, stored[i]);
                SetDlgItemInt(dialog, coord_ids[i], (UINT)coords[i], TRUE);
            }
            char text[32];
            std::snprintf(text, sizeof text, "%d  ", (int)(grid_rows - 2));
            SetDlgItemTextA(dialog, IDC_DELCOORD_MAX_ROW, text);
            std::snprintf(text, sizeof text, "%d  ", (int)(grid_cols - 2));
            SetDlgItemTextA(dialog, IDC_DELCOORD_MAX_COL, text);
            return TRUE;
        }
        case WM_COMMAND: {
            const int id = LOWORD(wparam);
            if (field_left(dialog, HIWORD(wparam))) {
                for (int i = 0; i < 4; ++i)
                    if (coord_ids[i] == id) coord_read(dialog, i);
                return TRUE;
            }
            if (id == IDOK) {
                if (!dialog_fields_settle(dialog)) return TRUE;
                for (int i = 0; i < 4; ++i) coords[i] = clamp_coord(i, coords[i]);
                delete_box_first_row = coords[0] < coords[2] ? coords[0] : coords[2];
                delete_box_last_row = coords[0] < coords[2] ? coords[2] : coords[0];
                delete_box_first_col = coords[1] < coords[3] ? coords[1] : coords[3];
                delete_box_last_col = coords[1] < coords[3] ? coords[3] : coords[1];
                EndDialog(dialog, 1);
                return TRUE;
            }
            if (id == IDCANCEL) {
                EndDialog(dialog, 0);
                return TRUE;
            }
            return FALSE;
        }
        case WM_HELP:
            html_help(dialog, help_path, HELP_CONTEXT_COMMAND, 1000);
            return TRUE;
        default:
            return FALSE;
    }
}

void deletion_levels_fill(HWND dialog, HWND list, int32_t list_id, int32_t position) {
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (Level* level = level_highest; level; level = level->prev) {
        char line[64];
        std::snprintf(line, sizeof line, "%3d %15s", (int)level->number, level->name);
        SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)line);
    }
    if (position < 0 || position >= level_count) position = 0;
    SendMessageA(list, LB_SETSEL, TRUE, position);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(list_id, LBN_SELCHANGE), (LPARAM)list);
}

INT_PTR CALLBACK IconDeletionOptionsDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
    static const int boxes[11] = {IDC_DELOPT_WALL,     IDC_DELOPT_ZONE,    IDC_DELOPT_PATH, IDC_DELOPT_AHS,
                                  IDC_DELOPT_SUPPLY,   IDC_DELOPT_RETURN,  IDC_DELOPT_DUCT, IDC_DELOPT_SOURCE,
                                  IDC_DELOPT_OCCUPANT, IDC_DELOPT_CONTROL, IDC_DELOPT_NOTE};
    switch (message) {
        case WM_INITDIALOG: {
            window_center_on_owner(dialog, GetParent(dialog));
            HWND list = GetDlgItem(dialog, IDC_DELOPT_LEVELS);
            if (!list_font) {
                HDC dc = GetDC(dialog);
                const int height = -MulDiv(8, GetDeviceCaps(dc, LOGPIXELSY), 72);
                ReleaseDC(dialog, dc);
                list_font =
                    CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, "Courier New");
            }
            SendMessageA(list, WM_SETFONT, (WPARAM)list_font, FALSE);
            deletion_levels_fill(dialog, list, IDC_DELOPT_LEVELS,
                                 level_current ? level_count - level_current->number : 0);
            return TRUE;
        }
        case WM_COMMAND: {
            const int id = LOWORD(wparam);
            switch (id) {
                case IDC_DELOPT_WALL:
                case IDC_DELOPT_AHS:
                    forced_update(dialog, id);
                    return TRUE;
                case IDC_DELOPT_ALL_ICONS:
                    for (int b : boxes) check(dialog, b, true);
                    forced_update(dialog, IDC_DELOPT_WALL);
                    forced_update(dialog, IDC_DELOPT_AHS);
                    return TRUE;
                case IDC_DELOPT_ALL_LEVELS:
                    SendDlgItemMessageA(dialog, IDC_DELOPT_LEVELS, LB_SETSEL, TRUE, -1);
                    selection_store(dialog);
                    return TRUE;
                case IDC_DELOPT_LEVELS:
                    if (HIWORD(wparam) == LBN_SELCHANGE) selection_store(dialog);
                    return TRUE;
                case IDOK: {
                    int16_t* const values[11] = {&delete_wall,    &delete_zone,        &delete_path,
                                                 &delete_ahs,     &delete_ahs_supply,  &delete_ahs_return,
                                                 &delete_duct,    &delete_source_sink, &delete_occupant,
                                                 &delete_control, &delete_annotation};
                    for (int i = 0; i < 11; ++i) *values[i] = checked(dialog, boxes[i]) ? 1 : 0;
                    font_release();
                    EndDialog(dialog, 1);
                    return TRUE;
                }
                case IDCANCEL:
                    font_release();
                    EndDialog(dialog, 0);
                    return TRUE;
                default:
                    return FALSE;
            }
        }
        case WM_HELP:
            html_help(dialog, help_path, HELP_CONTEXT_COMMAND, 1000);
            return TRUE;
        default:
            return FALSE;
    }
}
