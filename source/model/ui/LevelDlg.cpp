#include <windows.h>

#include "model/ui/LevelDlg.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "VORODID.h"
#include "shell/Shell.h"
#include "shell/Startup.h"
#include "core/Error.h"
#include "shell/Fillers.h"
#include "core/MsgBox.h"
#include "core/OList.h"
#include "core/Units.h"
#include "shell/Wutils.h"
#include "model/Level.h"
#include "model/Levelw.h"
#include "model/ValueBounds.h"
#include "shell/EditRules.h"
#include "model/ModelFlags.h"
#include "model/ModelList.h"
#include "shell/GdiGuard.h"

// ---------------------------------------------------------------------------------------------
// Rules

// Widths of the fields of a list line, one blank between them: "%3d %15s %9s %9s".
static constexpr int LIST_FIELD_WIDTHS[LEVEL_LIST_FIELDS] = {3, 15, 9, 9};

void level_list_line(const Level* level, int32_t number, int16_t unit, char* out, size_t size) {
    char elevation[32], height[32];
    std::snprintf(elevation, sizeof elevation, "%.1f", units_convert(level->refHt, 1, UNITS_LENGTH, unit));
    std::snprintf(height, sizeof height, "%.2f", units_convert(level->delHt, 1, UNITS_LENGTH, unit));
    const int* w = LIST_FIELD_WIDTHS;
    std::snprintf(out, size, "%*d %*s %*s %*s", w[0], (int)number, w[1], level->name, w[2], elevation, w[3],
                  height);
}

int level_list_field_end(int field) {
    int end = -1;
    for (int k = 0; k <= field && k < LEVEL_LIST_FIELDS; ++k) end += 1 + LIST_FIELD_WIDTHS[k];
    return end;
}

Level* level_at_line(int32_t line) {
    if (line < 0) return nullptr;
    Level* level = level_highest;
    for (int32_t k = 0; level && k < line; ++k) level = level->prev;
    return level;
}

int32_t level_line_of(const Level* level) { return level ? level_count - level->number : 0; }

void level_data_select(LevelDataValues* values, Level* level) {
    values->level = level;
    if (!level) return;
    std::snprintf(values->name, sizeof values->name, "%s", level->name);
    values->elevation = level->refHt;
    values->height = level->delHt;
}

int level_data_name(LevelDataValues* values, const char* name) {
    if (name_check_rules(name, (int)sizeof values->name)) return 1;
    for (Level* other = level_lowest; other; other = other->next) {
        if (other == values->level) continue;
        if (std::strcmp(other->name, name) == 0) {
            ERR_REPORT(SEV_ERROR, "Level name may not match another level name");
            return 1;
        }
    }
    std::snprintf(values->name, sizeof values->name, "%s", name);
    return 0;
}

void level_data_replace(const LevelDataValues* values) {
    Level* level = values->level;
    if (!level) return;
    project_modified = 1;
    // A level without height has nothing to scale by.
    if (values->height != level->delHt && level->delHt > 0.0f) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "Adjust zone volumes on level %s based on new level height of %g %s?", level->name,
                      (double)units_convert(values->height, 1, UNITS_LENGTH, values->unit),
                      units_name(UNITS_LENGTH, values->unit));
        if (message_box(text, "VOZORAR2", BOX_YESNO | BOX_ICONQUESTION) == ANSWER_YES)
            level_scale_zone_volumes(level, values->height / level->delHt);
    }
    const bool moved = values->elevation != level->refHt || values->height != level->delHt;
    level->refHt = values->elevation;
    level->delHt = values->height;
    if (moved) {
        int32_t n = 0;
        for (Level* lv = level_lowest; lv; lv = lv->next) {
            lv->number = ++n;
            if (lv->prev) lv->refHt = lv->prev->refHt + lv->prev->delHt;
        }
    }
    std::snprintf(level->name, sizeof level->name, "%s", values->name);
}

// ---------------------------------------------------------------------------------------------
// Dialog

namespace {

constexpr UINT HELP_CONTEXT_COMMAND = 0x000F;
constexpr DWORD LEVEL_DATA_HELP_TOPIC = 1025;

LevelDataValues values;
HFONT list_font = nullptr;
UnitsField elevation_field{IDC_LEVEL_UNITS, IDC_LEVEL_ELEVATION, UNITS_LENGTH, &values.elevation,
                           &values.unit};
UnitsField height_field{IDC_LEVEL_UNITS, IDC_LEVEL_HEIGHT, UNITS_LENGTH, &values.height, &values.unit};

HINSTANCE instance() { return app_instance ? app_instance : GetModuleHandleA(nullptr); }

EditBinding binding_of(HWND dialog, int id, float* value) {
    EditBinding b{};
    b.edit = GetDlgItem(dialog, id);
    b.real = value;
    b.unit = values.unit;
    b.category = UNITS_LENGTH;
    return b;
}

int32_t selected_line(HWND dialog) {
    const LRESULT sel = SendDlgItemMessageA(dialog, IDC_LEVEL_LIST, LB_GETCURSEL, 0, 0);
    return sel == LB_ERR ? 0 : (int32_t)sel;
}

// The right-hand fields from the dialog values; the elevation only for the lowest level.
void fields_show(HWND dialog) {
    SetDlgItemTextA(dialog, IDC_LEVEL_NAME, values.name);
    EditBinding elevation = binding_of(dialog, IDC_LEVEL_ELEVATION, &values.elevation);
    EditBinding height = binding_of(dialog, IDC_LEVEL_HEIGHT, &values.height);
    edit_show_real(&elevation, &values.elevation);
    edit_show_real(&height, &values.height);
    EnableWindow(elevation.edit, values.level && values.level == level_lowest);
}

// The heading's words, each right-aligned over the end of its column of the list, whatever the
// widths of the two fonts.
void heading_draw(HWND dialog, const DRAWITEMSTRUCT* item) {
    HDC dc = item->hDC;
    FillRect(dc, &item->rcItem, GetSysColorBrush(COLOR_BTNFACE));
    HWND list = GetDlgItem(dialog, IDC_LEVEL_LIST);
    char heading[128] = "";
    GetWindowTextA(item->hwndItem, heading, sizeof heading);
    if (!list) return;

    // The list box writes its lines one pixel into its client area.
    POINT origin{1, 0};
    MapWindowPoints(list, item->hwndItem, &origin, 1);
    int ends[LEVEL_LIST_FIELDS];
    {
        WindowDc list_dc(list);
        SelectGuard font(list_dc, reinterpret_cast<HFONT>(SendMessageA(list, WM_GETFONT, 0, 0)));
        const char digits[] = "0000000000000000000000000000000000000000000000";
        for (int k = 0; k < LEVEL_LIST_FIELDS; ++k) {
            SIZE extent{};
            GetTextExtentPoint32A(list_dc, digits, level_list_field_end(k), &extent);
            ends[k] = origin.x + extent.cx;
        }
    }

    SelectGuard font(dc, reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    int k = 0;
    char* rest = nullptr;
    for (char* word = strtok_r(heading, " ", &rest); word && k < LEVEL_LIST_FIELDS;
         word = strtok_r(nullptr, " ", &rest), ++k) {
        RECT r = item->rcItem;
        r.right = ends[k];
        DrawTextA(dc, word, -1, &r, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
    }
}

void on_init(HWND dialog) {
    values = LevelDataValues{};
    values.unit = default_units;
    window_center_on_owner(dialog, GetWindow(dialog, GW_OWNER));
    SendDlgItemMessageA(dialog, IDC_LEVEL_NAME, EM_LIMITTEXT, sizeof values.name - 1, 0);
    const int height = -MulDiv(8, GetDeviceCaps(WindowDc(dialog), LOGPIXELSY), 72);
    list_font = CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, "Courier New");
    SendDlgItemMessageA(dialog, IDC_LEVEL_LIST, WM_SETFONT, reinterpret_cast<WPARAM>(list_font), FALSE);
    level_list_fill(GetDlgItem(dialog, IDC_LEVEL_LIST), values.unit, level_line_of(level_current));
    level_data_select(&values, level_current);
    fields_show(dialog);
    units_combo_fill(GetDlgItem(dialog, IDC_LEVEL_UNITS), UNITS_LENGTH, units_names(UNITS_LENGTH),
                     units_name(UNITS_LENGTH, values.unit));
}

void on_select(HWND dialog) {
    level_data_select(&values, level_at_line(selected_line(dialog)));
    fields_show(dialog);
}

void on_name_left(HWND dialog) {
    char name[64] = "";
    GetDlgItemTextA(dialog, IDC_LEVEL_NAME, name, sizeof name);
    if (level_data_name(&values, name) && values.level)
        SetDlgItemTextA(dialog, IDC_LEVEL_NAME, values.level->name);
}

void on_units(HWND dialog) {
    const LRESULT sel = SendDlgItemMessageA(dialog, IDC_LEVEL_UNITS, CB_GETCURSEL, 0, 0);
    if (sel == CB_ERR) return;
    units_field_show(dialog, &elevation_field, (int16_t)sel);
    units_field_show(dialog, &height_field, (int16_t)sel);
    level_list_fill(GetDlgItem(dialog, IDC_LEVEL_LIST), values.unit, selected_line(dialog));
}

void on_replace(HWND dialog) {
    const int32_t line = selected_line(dialog);
    level_data_replace(&values);
    level_list_fill(GetDlgItem(dialog, IDC_LEVEL_LIST), values.unit, line);
    level_data_select(&values, values.level);
    fields_show(dialog);
}

}  // namespace

void level_list_fill(HWND list, int16_t unit, int32_t line) {
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    int32_t number = level_count;
    for (Level* level = level_highest; level; level = level->prev, --number) {
        char text[96];
        level_list_line(level, number, unit, text, sizeof text);
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    SendMessageA(list, LB_SETCURSEL, line >= 0 && line < level_count ? line : 0, 0);
}

INT_PTR CALLBACK LevelDataDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_INITDIALOG:
            on_init(dialog);
            return TRUE;
        case WM_DESTROY:
            if (list_font) DeleteObject(list_font);
            list_font = nullptr;
            return FALSE;
        case WM_HELP:
            html_help(dialog, help_path, HELP_CONTEXT_COMMAND, LEVEL_DATA_HELP_TOPIC);
            return TRUE;
        case WM_DRAWITEM:
            if (wparam != IDC_LEVEL_HEADING) return FALSE;
            heading_draw(dialog, reinterpret_cast<const DRAWITEMSTRUCT*>(lparam));
            return TRUE;
        case WM_COMMAND: {
            const int id = LOWORD(wparam), code = HIWORD(wparam);
            switch (id) {
                case IDC_LEVEL_LIST:
                    if (code == LBN_SELCHANGE) on_select(dialog);
                    return TRUE;
                case IDC_LEVEL_NAME:
                    if (field_left(dialog, code)) on_name_left(dialog);
                    return TRUE;
                case IDC_LEVEL_ELEVATION:
                case IDC_LEVEL_HEIGHT:
                    if (field_left(dialog, code)) {
                        const bool elevation = id == IDC_LEVEL_ELEVATION;
                        EditBinding b =
                            binding_of(dialog, id, elevation ? &values.elevation : &values.height);
                        const size_t at = elevation ? offsetof(Level, refHt) : offsetof(Level, delHt);
                        edit_read_real(&b, value_bound_least(BOUND_LEVEL, at, EDIT_NO_LIMIT), EDIT_NO_LIMIT,
                                       EDIT_NO_LIMIT);
                    }
                    return TRUE;
                case IDC_LEVEL_UNITS:
                    if (code == CBN_SELCHANGE) on_units(dialog);
                    return TRUE;
                case IDC_LEVEL_REPLACE:
                    on_replace(dialog);
                    return TRUE;
                case IDC_LEVEL_GO_TO:
                    if (values.level) level_set_current(values.level);
                    EndDialog(dialog, 1);
                    return TRUE;
                case IDCANCEL:
                    EndDialog(dialog, 0);
                    return TRUE;
                case IDHELP:
                    html_help(dialog, help_path, HELP_CONTEXT_COMMAND, LEVEL_DATA_HELP_TOPIC);
                    return TRUE;
            }
            return FALSE;
        }
    }
    return FALSE;
}

int level_data_dialog(HWND owner) {
    if (floating_status_hide_hook) floating_status_hide_hook();
    const INT_PTR result =
        DialogBoxParamA(instance(), MAKEINTRESOURCEA(IDD_LEVEL_DATA), owner, LevelDataDlgProc, 0);
    if (floating_status_resume_hook) floating_status_resume_hook();
    return result == 1 ? 1 : 0;
}
