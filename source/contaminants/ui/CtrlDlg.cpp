#include <windows.h>

#include "contaminants/ui/CtrlDlg.h"

#include <vector>

#include <cstdio>
#include <cstring>

#include "VORODID.h"
#include "contaminants/ControlNode.h"
#include "contaminants/SuperElement.h"
#include "contaminants/ui/CtrlParamDlg.h"
#include "contaminants/ui/SuperDlg.h"
#include "core/Error.h"
#include "elements/ui/ElementDlgRun.h"
#include "shell/Shell.h"
#include "shell/Startup.h"
#include "shell/Wutils.h"
#include "model/Control.h"
#include "model/Contssw.h"
#include "model/ModelFlags.h"
#include "model/Zones.h"
#include "zaroredaz/CtrlDraw.h"
#include "zaroredaz/CtrlNodes.h"
#include "zaroredaz/Layers.h"

namespace {

constexpr UINT HELP_CONTEXT_COMMAND = 0x000F;

// The chooser's link count, 4 when no kind can be chosen.
int chooser_links = 0;

int checked_kind(HWND dialog) {
    int kind = -1;
    for (int k = 0; k < CONTROL_CHOOSER_KINDS; k++)
        if (IsDlgButtonChecked(dialog, IDC_CTRL_TYPE_FIRST + k) == BST_CHECKED) kind = k;
    return kind;
}

}  // namespace

INT_PTR CALLBACK ControlTypesDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_INITDIALOG: {
            chooser_links = (int)lparam;
            window_place_beside_cursor(dialog);
            if (super_node_mode == 1) {
                ERR_REPORT(SEV_NOTE, "You can not create new elements when editing Super Nodes.");
                chooser_links = 4;
                element_dialog_end(dialog, IDCANCEL);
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
                element_dialog_end(dialog, chooser_links >= 4 || kind < 0 ? IDCANCEL : IDC_CTRL_TYPE_FIRST + kind);
                return TRUE;
            }
            if (id == IDCANCEL) {
                element_dialog_end(dialog, IDCANCEL);
                return TRUE;
            }
            return FALSE;
        }
        case WM_HELP:
            html_help(dialog, help_path, HELP_CONTEXT_COMMAND, 1708);
            return TRUE;
        default:
            return FALSE;
    }
}

int control_node_new(HWND owner) {
    if (!link_layer || !sketch_cell_on_grid(cursor_row, cursor_col)) return 0;
    // The super phantoms of a super node's members are set by editing them.
    if (super_node_mode == 1 && link_layer[cursor_row][cursor_col] == CELL_PHANTOM_NODE) return -1;
    // Every super node holds one member per sub-node of its element: an element in use keeps
    // its sub-nodes.
    if (super_node_mode == 2)
        for (SuperElement* e = super_element_list; e; e = e->next)
            if (control_list_active == &e->nodes && e->use_count > 0) {
                ERR_REPORT(SEV_NOTE, "Super nodes use this Super Element: its sub-nodes can not be added.");
                return -1;
            }
    const int links = control_links_into_node(cursor_row, cursor_col);
    const INT_PTR chosen = element_dialog_box(IDD_CONTROL_TYPES, owner, ControlTypesDlgProc, (LPARAM)links);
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
    if (kind == CTRL_SNS && super_node_mode == 2) {
        // In a super element's drawing a phantom is a sub-node of its own; each super node
        // chooses the building node it stands for.
        ControlNode phantom;
        control_node_init(&phantom, CTRL_SPH);
        std::strcpy(phantom.description, "Super phantom");
        const int32_t n = control_node_add(&phantom);
        link_layer[cursor_row][cursor_col] = CELL_PHANTOM_NODE;
        link_data_layer[cursor_row][cursor_col] = n;
        sketch_layers_touched_cell(0, cursor_row, cursor_col);
        ctrl_node_trace_links(cursor_row, cursor_col, n);
        project_modified = 1;
        return CTRL_SPH;
    }
    if (kind == CTRL_SNS) {
        // A phantom: the cell continues a named node of the building; no record of its own.
        if (super_node_mode != 0) return -1;
        ControlNode phantom;
        control_node_init(&phantom, CTRL_SNS);
        phantom.number = 0;
        if (!phantom_dialog(owner, &phantom)) return -1;
        ControlNode* shown = model_list_at(control_list, phantom.number);
        if (!shown) return -1;
        link_layer[cursor_row][cursor_col] = CELL_PHANTOM_NODE;
        link_data_layer[cursor_row][cursor_col] = phantom.number;
        shown->phantom_count++;
        sketch_layers_touched_cell(0, cursor_row, cursor_col);
        ctrl_node_trace_links(cursor_row, cursor_col, phantom.number);
        project_modified = 1;
        return 0;
    }
    // Kinds whose dialogs are not available here end as a cancelled dialog.
    if (!control_param_available(kind)) return -1;
    ControlNode node;
    control_node_init(&node, kind);
    std::vector<uint64_t> scratch(((size_t)control_type_sizes[kind] + 7) / 8 + 1);
    if (control_type_sizes[kind] > 0 && control_type_tags[kind][0]) {
        control_data_defaults(kind, scratch.data());
        node.data = scratch.data();
    }
    if (control_param_dialog(owner, &node) != 1) return -1;
    ControlNode* stored = nullptr;
    const int32_t n = ctrl_node_define(cursor_row, cursor_col, kind, node.data);
    if (n > 0) stored = model_list_at(control_list_current(), n);
    if (stored) {
        std::memcpy(stored->name, node.name, sizeof node.name);
        std::memcpy(stored->description, node.description, sizeof node.description);
        stored->flags = node.flags;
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
    if (kind == CTRL_SPH) {
        // A member's super phantom chooses its building node; the chosen node counts it.
        if (super_node_mode != 1) return kind;
        ControlNode copy = *node;
        ControlNode* before = node->input1;
        phantom_dialog(owner, &copy);
        if (copy.input1 != before) {
            if (before && before->phantom_count > 0) before->phantom_count--;
            if (copy.input1) copy.input1->phantom_count++;
            node->input1 = copy.input1;
            project_modified = 1;
        }
        return kind;
    }
    if (!control_param_available(kind)) return kind;
    ControlNode copy = *node;
    const size_t size = node->data && control_type_sizes[kind] > 0 ? (size_t)control_type_sizes[kind] : 0;
    std::vector<uint64_t> scratch(size / 8 + 1);
    if (size) {
        std::memcpy(scratch.data(), node->data, size);
        copy.data = scratch.data();
    }
    if (control_param_dialog(owner, &copy) == 1) {
        std::memcpy(node->name, copy.name, sizeof copy.name);
        std::memcpy(node->description, copy.description, sizeof copy.description);
        node->flags = copy.flags;
        if (size) std::memcpy(node->data, scratch.data(), size);
        project_modified = 1;
    }
    return kind;
}

int sensor_edit_at_cursor(HWND owner) {
    const int32_t row = cursor_row, col = cursor_col;
    if (!link_layer || !sketch_cell_on_grid(row, col)) return 0;
    const CellCode glyph = link_layer[row][col];
    if (glyph < CELL_SENSOR_UP || glyph > CELL_SENSOR_LEFT) return 0;
    const int32_t n = link_data_layer[row][col];
    if (n > 0) {
        ControlNode* node = model_list_at(control_list_current(), n);
        if (!node || node->kind != CTRL_SNS || !node->data) return 0;
        ControlNode copy = *node;
        ControlSensorData scratch = *static_cast<ControlSensorData*>(node->data);
        copy.data = &scratch;
        if (sensor_dialog(owner, &copy)) {
            *static_cast<ControlSensorData*>(node->data) = scratch;
            node->flags = copy.flags;
            std::memcpy(node->description, copy.description, sizeof copy.description);
            project_modified = 1;
        }
        return 1;
    }
    SensorTarget target;
    if (sensor_target_at(row, col, &target)) return 0;
    ControlSensorData d{};
    d.gain = 1.0f;
    d.quantity = target.quantity;
    d.object = target.object;
    d.object_number = target.object_number;
    d.object_kind = target.object_kind;
    if (target.object_kind == SENSED_TERMINAL) {
        const int type = terminal_sensor_type(owner);
        if (type == 2) return 0;
        if (type == 1) d.quantity = SENSE_FLOW_RATE;
    }
    if (d.quantity == SENSE_MASS_FRACTION) d.species = species_list;
    ControlNode node;
    control_node_init(&node, CTRL_SNS);
    std::snprintf(node.description, sizeof node.description, "%s", sensor_description(target.object_kind));
    if (target.object_kind == SENSED_ZONE && species_list && target.object_number > 0 &&
        static_cast<Zone*>(target.object)->axis > 0)
        node.flags |= CTRL_FLAG_CELL;
    node.data = &d;
    if (!sensor_dialog(owner, &node)) return 0;
    const int32_t made = sensor_define(row, col, &d);
    ControlNode* stored = made > 0 ? model_list_at(control_list_current(), made) : nullptr;
    if (!stored) return 0;
    stored->flags = node.flags;
    std::memcpy(stored->description, node.description, sizeof node.description);
    return 1;
}

int control_cell_open(HWND owner) {
    const int32_t row = cursor_row, col = cursor_col;
    const CellCode code = link_layer[row][col];
    const int32_t n = link_data_layer[row][col];
    if (code >= CELL_SENSOR_UP && code <= CELL_SENSOR_LEFT) {
        sensor_edit_at_cursor(owner);
        return 1;
    }
    // A new super node previews its element: its phantoms are set on the members once made.
    if (code == CELL_PHANTOM_NODE && super_node_mode == 2 && super_node_window) {
        ERR_REPORT(SEV_NOTE, "You must set the Super Element before defining the Phantom node.");
        return 1;
    }
    if (code >= CELL_CONTROL_NODE && code <= CELL_SUBNODE_IN && n != 0) {
        if (control_node_edit(owner, n) == CTRL_SUP && super_node_mode == 0 && code == CELL_SUPER_NODE)
            super_node_open(main_window, n);
        return 1;
    }
    if (code >= CELL_CONTROL_NODE && code <= CELL_SUBNODE_IN) {
        const int kind = control_node_new(owner);
        if (kind == CTRL_SUP && super_node_mode == 0 && super_element_list) super_node_open(main_window, 0);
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
            sensor_edit_at_cursor(owner);
        }
        return 1;
    }
    return 0;
}
