#include <windows.h>

#include "contaminants/ui/CtrlDlg.h"

#include <cstdio>
#include <cstring>

#include "VORODID.h"
#include "contaminants/ControlNode.h"
#include "contaminants/SuperElement.h"
#include "core/Error.h"
#include "shell/Wutils.h"
#include "model/Control.h"
#include "model/ModelFlags.h"
#include "zaroredaz/CtrlNodes.h"
#include "zaroredaz/Layers.h"

namespace {

HINSTANCE instance() { return GetModuleHandleA(nullptr); }

// The chooser's link count, 4 when no kind can be chosen.
int chooser_links = 0;

int checked_kind(HWND dialog) {
    int kind = -1;
    for (int k = 0; k < CONTROL_CHOOSER_KINDS; k++)
        if (IsDlgButtonChecked(dialog, IDC_CTRL_TYPE_FIRST + k) == BST_CHECKED) kind = k;
    return kind;
}

// Name and description of the node in the dialog's edits.
void fields_show(HWND dialog, const ControlNode* node) {
    SendDlgItemMessageA(dialog, IDC_CTRL_NAME, EM_LIMITTEXT, 15, 0);
    SendDlgItemMessageA(dialog, IDC_CTRL_DESCRIPTION, EM_LIMITTEXT, 70, 0);
    SetDlgItemTextA(dialog, IDC_CTRL_NAME, node->name);
    SetDlgItemTextA(dialog, IDC_CTRL_DESCRIPTION, node->description);
}

// The name (tested) and description into the node: false when the name was refused.
bool fields_read(HWND dialog, ControlNode* node) {
    char name[16] = "";
    GetDlgItemTextA(dialog, IDC_CTRL_NAME, name, sizeof name);
    if (!control_name_check(name, node)) {
        SetDlgItemTextA(dialog, IDC_CTRL_NAME, node->name);
        return false;
    }
    std::snprintf(node->name, sizeof node->name, "%s", name);
    char description[72] = "";
    GetDlgItemTextA(dialog, IDC_CTRL_DESCRIPTION, description, 71);
    std::snprintf(node->description, sizeof node->description, "%s", description);
    return true;
}

// Runs the dialog of a kind without parameters on the node: 1 on OK.
int generic_dialog(HWND owner, ControlNode* node) {
    return DialogBoxParamA(instance(), MAKEINTRESOURCEA(IDD_GENERIC_CONTROL), owner, GenericControlDlgProc,
                           reinterpret_cast<LPARAM>(node)) == IDOK
               ? 1
               : 0;
}

}  // namespace

INT_PTR CALLBACK ControlTypesDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_INITDIALOG: {
            chooser_links = (int)lparam;
            window_place_beside_sketch(dialog);
            if (super_node_mode == 1) {
                ERR_REPORT(SEV_NOTE, "You can not create new elements when editing Super Nodes.");
                chooser_links = 4;
                EndDialog(dialog, IDCANCEL);
                return TRUE;
            }
            for (int k = 0; k < CONTROL_CHOOSER_KINDS; k++)
                EnableWindow(GetDlgItem(dialog, IDC_CTRL_TYPE_FIRST + k),
                             control_chooser_enabled(k, chooser_links, super_node_mode) ? TRUE : FALSE);
            CheckDlgButton(dialog, IDC_CTRL_TYPE_FIRST + control_chooser_preselect(chooser_links, super_node_mode),
                           BST_CHECKED);
            return TRUE;
        }
        case WM_COMMAND: {
            const int id = LOWORD(wparam);
            if (id >= IDC_CTRL_TYPE_FIRST && id <= IDC_CTRL_TYPE_LAST && HIWORD(wparam) == BN_CLICKED) {
                CheckRadioButton(dialog, IDC_CTRL_TYPE_FIRST, IDC_CTRL_TYPE_LAST, id);
                return TRUE;
            }
            if (id == IDOK) {
                const int kind = checked_kind(dialog);
                EndDialog(dialog, chooser_links >= 4 || kind < 0 ? IDCANCEL : IDC_CTRL_TYPE_FIRST + kind);
                return TRUE;
            }
            if (id == IDCANCEL) {
                EndDialog(dialog, IDCANCEL);
                return TRUE;
            }
            return FALSE;
        }
        default:
            return FALSE;
    }
}

INT_PTR CALLBACK GenericControlDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_INITDIALOG: {
            auto* node = reinterpret_cast<ControlNode*>(lparam);
            SetWindowLongPtrA(dialog, DWLP_USER, lparam);
            window_place_beside_sketch(dialog);
            if (node) {
                SetWindowTextA(dialog, control_type_names[node->kind]);
                fields_show(dialog, node);
            }
            return TRUE;
        }
        case WM_COMMAND: {
            auto* node = reinterpret_cast<ControlNode*>(GetWindowLongPtrA(dialog, DWLP_USER));
            if (LOWORD(wparam) == IDOK) {
                SetFocus(dialog);
                if (node && !fields_read(dialog, node)) return TRUE;
                EndDialog(dialog, IDOK);
                return TRUE;
            }
            if (LOWORD(wparam) == IDCANCEL) {
                EndDialog(dialog, IDCANCEL);
                return TRUE;
            }
            return FALSE;
        }
        default:
            return FALSE;
    }
}

int control_node_new(HWND owner) {
    if (!link_layer || !sketch_cell_on_grid(cursor_row, cursor_col)) return 0;
    const int links = control_links_into_node(cursor_row, cursor_col);
    const INT_PTR chosen = DialogBoxParamA(instance(), MAKEINTRESOURCEA(IDD_CONTROL_TYPES), owner,
                                           ControlTypesDlgProc, (LPARAM)links);
    if (chosen == IDCANCEL || chosen < IDC_CTRL_TYPE_FIRST) return 0;
    const int kind = (int)chosen - IDC_CTRL_TYPE_FIRST;
    if (kind > CONTROL_CHOOSER_KINDS - 1) {
        ERR_REPORT(SEV_ERROR, "Invalid Control Type");
        return 0;
    }
    if (kind == CTRL_SUP) {
        if (log_file) std::fputs(" Defining Super Node\n", log_file);
        return kind;
    }
    if (kind == CTRL_SENSOR_CHOICE) {
        if (log_file) std::fputs(" Defining Sensor Node\n", log_file);
        return kind;
    }
    // Kinds whose parameter dialogs are not available here end as a cancelled dialog.
    if (kind == CTRL_SNS || control_type_forms[kind] != CTRL_FORM_GENERIC) return -1;
    ControlNode node;
    control_node_init(&node, kind);
    if (!generic_dialog(owner, &node)) return -1;
    ControlNode* stored = nullptr;
    const int32_t n = ctrl_node_define(cursor_row, cursor_col, kind, nullptr);
    if (n > 0) stored = model_list_at(control_list_current(), n);
    if (stored) {
        std::memcpy(stored->name, node.name, sizeof node.name);
        std::memcpy(stored->description, node.description, sizeof node.description);
    }
    return kind;
}

int control_node_edit(HWND owner, int32_t number) {
    ControlNode* node = model_list_at(control_list_current(), number);
    if (!node) return 0;
    const int kind = node->kind;
    if (kind < 1 || kind > CONTROL_KIND_COUNT - 1 || kind == CTRL_SENSOR_CHOICE) return kind;
    if (kind == CTRL_SUP) {
        if (log_file) std::fputs(" Modifying Super Node\n", log_file);
        return kind;
    }
    if (control_type_forms[kind] != CTRL_FORM_GENERIC) return kind;
    ControlNode copy = *node;
    if (generic_dialog(owner, &copy)) {
        std::memcpy(node->name, copy.name, sizeof copy.name);
        std::memcpy(node->description, copy.description, sizeof copy.description);
        project_modified = 1;
    }
    return kind;
}

int control_cell_open(HWND owner) {
    const int32_t row = cursor_row, col = cursor_col;
    const CellCode code = link_layer[row][col];
    const int32_t n = link_data_layer[row][col];
    if (code >= CELL_CONTROL_NODE && code <= CELL_SUBNODE_IN && n != 0) {
        control_node_edit(owner, n);
        return 1;
    }
    if (code >= CELL_CONTROL_NODE && code <= CELL_SUBNODE_IN) {
        const int kind = control_node_new(owner);
        if (kind >= 0 && color_layer) color_layer[row][col] = (uint8_t)color_background;
        if (kind == CTRL_SENSOR_CHOICE) {
            // The cell becomes the glyph facing its link; its sensor is defined with the sensor
            // dialogs.
            auto at = [&](int32_t r, int32_t c) { return sketch_cell_on_grid(r, c) ? link_layer[r][c] : 0; };
            CellCode glyph = CELL_SENSOR_RIGHT;
            if (at(row + 1, col))
                glyph = CELL_SENSOR_UP;
            else if (at(row - 1, col))
                glyph = CELL_SENSOR_DOWN;
            else if (at(row, col - 1))
                glyph = CELL_SENSOR_RIGHT;
            else if (at(row, col + 1))
                glyph = CELL_SENSOR_LEFT;
            link_layer[row][col] = glyph;
            sketch_layers_touched_cell(0, row, col);
            project_modified = 1;
        }
        return 1;
    }
    return 0;
}
