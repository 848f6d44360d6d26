#include <windows.h>

#include "contaminants/ui/SuperDlg.h"

#include <cstdio>
#include <cstring>

#include "VORODID.h"
#include "contaminants/ControlNode.h"
#include "contaminants/SuperElement.h"
#include "core/Error.h"
#include "core/MsgBox.h"
#include "elements/ui/LibDlg.h"
#include "model/Control.h"
#include "model/Levelw.h"
#include "model/ModelFlags.h"
#include "model/ModelList.h"
#include "shell/DisplayMode.h"
#include "shell/Fillers.h"
#include "shell/Shell.h"
#include "shell/Startup.h"
#include "shell/Wutils.h"
#include "zaroredaz/CtrlDraw.h"
#include "zaroredaz/Glyphs.h"
#include "zaroredaz/Layers.h"
#include "zaroredaz/SuperNodes.h"
#include "zaroredaz/ui/CellPaint.h"
#include "zaroredaz/ui/Sketch.h"

HWND super_elements_window = nullptr;
HWND super_node_window = nullptr;
void (*super_mode_frame_hook)(int state, int links) = nullptr;
char super_caption[64] = "";

namespace {

constexpr UINT HELP_CONTEXT_COMMAND = 0x000F;

// The building view kept while the super-node ZaroreDaz is shown with the menus swapped.
struct KeptView {
    bool swapped = false;
    int32_t cell = 0;
    int32_t hscroll = 0, vscroll = 0;
    int32_t links_shown = 0;
};
KeptView kept;

// The caption is drawn in the pad's first row, after the ambient seed's cell.
void caption_show() {
    if (zaroredaz_window) SetWindowTextA(zaroredaz_window, super_caption);
    if (!icon_layer || !super_pad_shown()) return;
    const size_t length = std::strlen(super_caption);
    for (int32_t c = 1; c < grid_cols; c++)
        icon_layer[0][c] = (size_t)(c - 1) < length ? (CellCode)super_caption[c - 1] : 0;
    sketch_layers_touched(0);
}

void caption_set(const char* kind, const char* name) {
    std::snprintf(super_caption, sizeof super_caption, "%s: %s", kind, name ? name : "<none>");
    caption_show();
}

void repaint() {
    if (zaroredaz_window) InvalidateRect(zaroredaz_window, nullptr, FALSE);
}

void frame_resize(HWND main) {
    if (!main) return;
    RECT client;
    GetClientRect(main, &client);
    SendMessageA(main, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    repaint();
}

HWND owner_of(HWND dialog) {
    HWND owner = GetWindow(dialog, GW_OWNER);
    return owner ? owner : main_window;
}

// A node dialog left open blocks the super windows: it is flashed instead. 1 when one is open.
bool node_dialog_open(HWND dialog) {
    HWND owner = owner_of(dialog);
    if (!owner || IsWindowEnabled(owner)) return false;
    HWND popup = GetLastActivePopup(owner);
    window_flash(popup && popup != dialog ? popup : owner);
    return true;
}

// Control Super Elements ------------------------------------------------------------------

SuperElement* current = nullptr;

bool element_listed(const SuperElement* e) {
    for (SuperElement* p = super_element_list; p; p = p->next)
        if (p == e) return true;
    return false;
}

void element_level_ensure(SuperElement* e) {
    if (e && !e->level) {
        e->level = static_cast<Level*>(project_record_alloc(sizeof(Level), "SElevel"));
        std::strcpy(e->level->name, "SEsketch");
    }
}

// Takes the element's drawing, description and flags from the window and the pad.
void element_store(HWND dialog, int report) {
    if (!current) return;
    char text[SUPER_DESC_SIZE] = "";
    GetDlgItemTextA(dialog, IDC_SE_DESCRIPTION, text, 255);
    std::snprintf(current->description, sizeof current->description, "%s", text);
    element_level_ensure(current);
    if (icon_layer) sketch_layers_store(current->level);
    control_list_activate_element(current);
    if (super_element_check(current, report) == 0)
        current->flags |= SUPER_FLAG_DEFINED;
    else
        current->flags &= (uint16_t)~SUPER_FLAG_DEFINED;
}

// Marks the input and output sub-nodes among the level's node icons.
void element_markers(SuperElement* e) {
    if (!e->level) return;
    auto mark = [&](CellCode marker, const ControlNode* node) {
        for (LevelIcon* icon = e->level->icons; icon; icon = icon->next)
            if (icon->code == marker) icon->code = CELL_CONTROL_NODE;
        if (!node) return;
        for (LevelIcon* icon = e->level->icons; icon; icon = icon->next)
            if (icon->code == CELL_CONTROL_NODE && icon->number == node->number) icon->code = marker;
    };
    mark(CELL_SUBNODE_IN, e->input);
    mark(CELL_SUBNODE_OUT, e->output);
}

void element_show(HWND dialog, SuperElement* e) {
    if (!e) {
        ERR_REPORT(SEV_ERROR, "Null super element pointer.");
        control_list_activate_element(nullptr);
        SetDlgItemTextA(dialog, IDC_SE_DESCRIPTION, "*** ERROR ***");
        SetDlgItemTextA(dialog, IDC_SE_USES, "ERR");
        SetDlgItemTextA(dialog, IDC_SE_DEFINED, "ERR");
        return;
    }
    control_list_activate_element(e);
    SetDlgItemTextA(dialog, IDC_SE_NAME, e->name);
    SetDlgItemTextA(dialog, IDC_SE_DESCRIPTION, e->description);
    char uses[16];
    std::snprintf(uses, sizeof uses, "%d", (int)e->use_count);
    SetDlgItemTextA(dialog, IDC_SE_USES, uses);
    if (super_mode_frame_hook) super_mode_frame_hook(e->use_count > 0 ? 2 : 1, super_node_mode - 1);
    SetDlgItemTextA(dialog, IDC_SE_DEFINED, (e->flags & SUPER_FLAG_DEFINED) ? "YES" : "NO");
    if (!subnode_combo_fill(GetDlgItem(dialog, IDC_SE_INPUT), e, e->input ? e->input->name : nullptr, 1))
        e->input = nullptr;
    if (!subnode_combo_fill(GetDlgItem(dialog, IDC_SE_OUTPUT), e, e->output ? e->output->name : nullptr, 0))
        e->output = nullptr;
    e->n_inputs = e->input ? 1 : 0;
    element_markers(e);
}

void element_load(SuperElement* e) {
    if (!e) return;
    element_level_ensure(e);
    control_list_activate_element(e);
    super_pad_load(e->level);
    caption_set("Super Element", e->name);
    repaint();
}

void elements_combo_fill(HWND dialog) {
    combo_fill_named_list(GetDlgItem(dialog, IDC_SE_ELEMENT), super_element_list, current ? current->name : "",
                          0);
}

// The sub-node of the element with the name, none for the placeholders.
ControlNode* subnode_named(SuperElement* e, const char* name) {
    if (!name || name[0] == ' ') return nullptr;
    for (int32_t k = 1; e->nodes && k <= e->count; k++)
        if (e->nodes[k] && std::strcmp(e->nodes[k]->name, name) == 0) return e->nodes[k];
    return nullptr;
}

void subnode_chosen(HWND dialog, int id) {
    if (!current) return;
    HWND combo = GetDlgItem(dialog, id);
    char name[ELMT_NAME_SIZE + 2] = "";
    const LRESULT at = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (at >= 0 && SendMessageA(combo, CB_GETLBTEXTLEN, at, 0) < (LRESULT)sizeof name)
        SendMessageA(combo, CB_GETLBTEXT, at, reinterpret_cast<LPARAM>(name));
    ControlNode* node = subnode_named(current, name);
    ControlNode** end = id == IDC_SE_INPUT ? &current->input : &current->output;
    ControlNode* other = id == IDC_SE_INPUT ? current->output : current->input;
    if (node && node == other) {
        ERR_REPORT(SEV_NOTE, "Input and Output subnodes must be different.");
        subnode_combo_fill(combo, current, *end ? (*end)->name : nullptr, id == IDC_SE_INPUT);
        return;
    }
    *end = node;
    char text[SUPER_DESC_SIZE] = "";
    GetDlgItemTextA(dialog, IDC_SE_DESCRIPTION, text, 255);
    std::snprintf(current->description, sizeof current->description, "%s", text);
    element_show(dialog, current);
    element_load(current);
}

void elements_init(HWND dialog) {
    current = super_element_list ? super_element_list : super_element_new(1);
    elements_combo_fill(dialog);
    element_load(current);
    element_show(dialog, current);
    caption_set("Super Element", current->name);
    repaint();
}

void elements_close(HWND dialog) {
    element_store(dialog, 0);
    control_list_activate_building();
    project_modified = 1;
    current = nullptr;
    DestroyWindow(dialog);
    super_elements_window = nullptr;
    super_node_mode = 0;
    super_node_mode_switch(main_window, 0, 1, 1);
}

// Super Node --------------------------------------------------------------------------------

struct NodeState {
    int32_t number = 0;  // the super node in CtLst, 0 before it is created
    bool created = false;
    ControlNode scratch{};
    SuperElement* chosen = nullptr;
    int32_t row = 0, col = 0;  // its cell on the building's current level
};
NodeState sn;

void node_describe(HWND dialog) {
    SuperElement* e = sn.chosen;
    SetDlgItemTextA(dialog, IDC_SN_ELEMENT_DESCRIPTION, e ? e->description : "");
    SetDlgItemTextA(dialog, IDC_SE_DEFINED, e && (e->flags & SUPER_FLAG_DEFINED) ? "YES" : "NO");
    EnableWindow(GetDlgItem(dialog, IDC_SN_CREATE),
                 !sn.number && e && (e->flags & SUPER_FLAG_DEFINED) && e->count > 0 ? TRUE : FALSE);
}

void node_preview(SuperElement* e) {
    if (!e) return;
    control_list_activate_element(e);
    control_nodes_clear_links(e->nodes, e->count);
    element_level_ensure(e);
    super_pad_load(e->level);
    caption_set("Super Element", e->name);
    repaint();
}

void node_members_show() {
    ControlSuperNodeData* sup = super_node_data(sn.number);
    if (!sup || !sup->element) return;
    super_node_members_activate(sup);
    control_nodes_clear_links(sup->members, sup->element->count);
    const int32_t collect = control_collect_inputs;
    control_collect_inputs = 1;
    super_pad_load(sup->element->level);
    control_collect_inputs = collect;
    caption_set("Super Node", CtLst[sn.number]->name);
    repaint();
}

// The typed name given to the node and its output member when accepted.
bool node_name_take(HWND dialog, int size) {
    ControlNode* node = model_list_at(control_list, sn.number);
    if (!node) return true;
    char name[ELMT_NAME_SIZE] = "";
    GetDlgItemTextA(dialog, IDC_SN_NAME, name, size);
    const bool accepted = super_node_name_check(name, node) != 0;
    if (accepted) std::snprintf(node->name, sizeof node->name, "%s", name);
    ControlSuperNodeData* sup = super_node_data(sn.number);
    if (sup && sup->output_member) std::memcpy(sup->output_member->name, node->name, sizeof node->name);
    if (!accepted) SetDlgItemTextA(dialog, IDC_SN_NAME, node->name);
    return accepted;
}

void node_create(HWND dialog) {
    if (sn.number || !sn.chosen || !(sn.chosen->flags & SUPER_FLAG_DEFINED)) return;
    EnableWindow(GetDlgItem(dialog, IDC_SN_CREATE), FALSE);
    EnableWindow(GetDlgItem(dialog, IDC_SE_ELEMENT), FALSE);
    super_node_mode = 0;
    control_list_activate_building();
    super_node_mode_switch(main_window, 0, 0, 0);
    const int32_t n = super_node_store(&sn.scratch, sn.chosen);
    if (n > 0 && link_layer && sketch_cell_on_grid(sn.row, sn.col)) {
        link_layer[sn.row][sn.col] = CELL_SUPER_NODE;
        link_data_layer[sn.row][sn.col] = n;
        sketch_layers_touched_cell(0, sn.row, sn.col);
        control_link_actuator(0, sn.row, sn.col);
        ControlSuperNodeData* sup = super_node_data(n);
        ctrl_node_trace_links(sn.row, sn.col, sup && sup->output_member ? sup->output_member->number : n);
        sn.number = n;
        sn.created = true;
        project_modified = 1;
    }
    node_name_take(dialog, ELMT_NAME_SIZE - 1);
    super_node_mode = 1;
    super_node_mode_switch(main_window, 1, 0, 0);
    if (sn.number)
        node_members_show();
    else
        node_preview(sn.chosen);
}

void node_close(HWND dialog) {
    sn = NodeState();
    DestroyWindow(dialog);
    super_node_window = nullptr;
    super_node_mode = 0;
    control_list_activate_building();
    super_node_mode_switch(main_window, 0, 1, 0);
}

// OK (ok set) or Cancel: 1 when the dialog may close.
bool node_finish(HWND dialog, bool ok) {
    if (ok && sn.number) {
        ControlSuperNodeData* sup = super_node_data(sn.number);
        if (sup && super_node_phantoms_check(sup, 1)) return false;
    }
    if (node_dialog_open(dialog)) return false;
    if (sn.number && (sn.created || ok)) {
        if (!node_name_take(dialog, ELMT_NAME_SIZE)) return false;
        char text[72] = "";
        GetDlgItemTextA(dialog, IDC_SN_DESCRIPTION, text, 71);
        std::snprintf(CtLst[sn.number]->description, sizeof CtLst[sn.number]->description, "%s", text);
        project_modified = 1;
    }
    return true;
}

}  // namespace

int subnode_combo_fill(HWND combo, SuperElement* element, const char* current_name, int input_list) {
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    if (input_list)
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(" <none>"));
    else if (!current_name)
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(" <required>"));
    int selected = 0;
    bool found = false;
    for (int32_t k = 1; element && element->nodes && k <= element->count; k++) {
        const ControlNode* node = element->nodes[k];
        if (!node || std::strcmp(node->name, "<none>") == 0 || (input_list && node->n < 1)) continue;
        const LRESULT at = SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(node->name));
        if (current_name && !found && std::strcmp(node->name, current_name) == 0) {
            selected = (int)at;
            found = true;
        }
    }
    if (current_name && !found) {
        if (!input_list) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(" <required>"));
        SendMessageA(combo, CB_SETCURSEL, 0, 0);
        return 0;
    }
    SendMessageA(combo, CB_SETCURSEL, selected, 0);
    return 1;
}

void super_node_mode_switch(HWND main, int enter, int swap, int links) {
    if (enter) {
        if (!super_pad_shown()) {
            modeless_windows_close();
            kept.hscroll = hscroll_pos;
            kept.vscroll = vscroll_pos;
            super_pad_enter();
            hscroll_pos = vscroll_pos = 0;
        }
        if (!swap || kept.swapped) return;
        kept.swapped = true;
        kept.cell = cell_size;
        kept.links_shown = show_control_links;
        if (!super_node_sketch) super_node_sketch_toggle();
        if (super_mode_frame_hook) super_mode_frame_hook(1, links);
        sketch_layers_clear(0);
        std::snprintf(super_caption, sizeof super_caption, "Super Node ZaroreDaz");
        caption_show();
        if (cell_size < cell_size_default) cell_size_change(0, cell_size_default);
        frame_resize(main);
        return;
    }
    if (super_pad_shown()) {
        super_pad_leave();
        hscroll_pos = kept.hscroll;
        vscroll_pos = kept.vscroll;
    }
    if (!swap || !kept.swapped) return;
    kept.swapped = false;
    if (super_node_sketch) super_node_sketch_toggle();
    show_control_links = kept.links_shown;
    super_caption[0] = 0;
    if (zaroredaz_window) SetWindowTextA(zaroredaz_window, "");
    if (super_mode_frame_hook) super_mode_frame_hook(0, 1);
    if (cell_size != kept.cell) cell_size_change(0, kept.cell);
    hscroll_pos = kept.hscroll;
    vscroll_pos = kept.vscroll;
    frame_resize(main);
}

int super_node_editing() { return kept.swapped ? 1 : 0; }

void super_elements_command(HWND main) {
    if (super_node_window) {
        window_flash(super_node_window);
        return;
    }
    if (super_elements_window) {
        SendMessageA(super_elements_window, WM_COMMAND, IDOK, 0);
        return;
    }
    if (kept.swapped) {
        super_node_mode = 0;
        super_node_mode_switch(main, 0, 1, 1);
        control_list_activate_building();
        return;
    }
    super_node_mode = 2;
    super_node_mode_switch(main, 1, 1, 1);
    HWND w = CreateDialogParamA(app_instance, MAKEINTRESOURCEA(IDD_SUPER_ELEMENTS), main, SuperElementsDlgProc, 0);
    if (!w) {
        super_node_mode = 0;
        control_list_activate_building();
        super_node_mode_switch(main, 0, 1, 1);
        return;
    }
    super_elements_window = w;
    ShowWindow(w, SW_SHOWNORMAL);
}

HWND super_node_open(HWND main, int32_t n) {
    if (super_node_window || super_elements_window) return nullptr;
    const int32_t row = cursor_row, col = cursor_col;
    super_node_mode = 2;
    super_node_mode_switch(main, 1, 1, 0);
    sn = NodeState();
    sn.row = row;
    sn.col = col;
    HWND w = CreateDialogParamA(app_instance, MAKEINTRESOURCEA(IDD_SUPER_NODE), main, SuperNodeDlgProc, (LPARAM)n);
    if (!w) {
        sn = NodeState();
        super_node_mode = 0;
        control_list_activate_building();
        super_node_mode_switch(main, 0, 1, 0);
        return nullptr;
    }
    super_node_window = w;
    ShowWindow(w, SW_SHOWNORMAL);
    return w;
}

void super_editing_end() {
    if (super_elements_window) elements_close(super_elements_window);
    if (super_node_window) {
        // A created node keeps the name it has.
        node_close(super_node_window);
    }
    if (kept.swapped || super_pad_shown()) {
        super_node_mode = 0;
        control_list_activate_building();
        super_node_mode_switch(main_window, 0, 1, 1);
    }
}

INT_PTR CALLBACK SuperElementsDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            window_place_beside_sketch(dialog);
            SendDlgItemMessageA(dialog, IDC_SE_NAME, EM_LIMITTEXT, ELMT_NAME_SIZE - 1, 0);
            SendDlgItemMessageA(dialog, IDC_SE_DESCRIPTION, EM_LIMITTEXT, 254, 0);
            elements_init(dialog);
            return TRUE;
        case WM_HELP:
            html_help(dialog, help_path, HELP_CONTEXT_COMMAND, 1712);
            return TRUE;
        case WM_COMMAND: {
            const int id = LOWORD(wparam), code = HIWORD(wparam);
            switch (id) {
                case IDC_SE_ELEMENT:
                    if (code != CBN_SELCHANGE) return FALSE;
                    {
                        element_store(dialog, 0);
                        char name[ELMT_NAME_SIZE] = "";
                        GetDlgItemTextA(dialog, IDC_SE_ELEMENT, name, sizeof name);
                        SuperElement* e = elmt_find_quiet(super_element_list, name);
                        if (e) current = e;
                        element_show(dialog, current);
                        element_load(current);
                    }
                    return TRUE;
                case IDC_SE_CHECK: {
                    if (!current) return TRUE;
                    element_store(dialog, 1);
                    element_show(dialog, current);
                    if (current->flags & SUPER_FLAG_DEFINED) element_load(current);
                    caption_set("Super Element", current->name);
                    repaint();
                    return TRUE;
                }
                case IDC_SE_NEW:
                    element_store(dialog, 0);
                    current = super_element_new(0);
                    elements_combo_fill(dialog);
                    element_load(current);
                    element_show(dialog, current);
                    return TRUE;
                case IDC_SE_LIBRARY: {
                    element_store(dialog, 0);
                    library_manager_setup(11, 1, 0, nullptr);
                    auto* picked = reinterpret_cast<SuperElement*>(library_manager_dialog(dialog));
                    if (picked && element_listed(picked)) {
                        current = picked;
                    } else if (!super_element_list) {
                        elements_init(dialog);
                        return TRUE;
                    } else if (!element_listed(current)) {
                        current = super_element_list;
                    }
                    elements_combo_fill(dialog);
                    element_load(current);
                    element_show(dialog, current);
                    return TRUE;
                }
                case IDC_SE_RENAME: {
                    if (!current) return TRUE;
                    char name[ELMT_NAME_SIZE] = "";
                    GetDlgItemTextA(dialog, IDC_SE_NAME, name, sizeof name);
                    if (elmt_check_new_name(super_element_list, name, current->name)) {
                        SetDlgItemTextA(dialog, IDC_SE_NAME, current->name);
                        return TRUE;
                    }
                    std::snprintf(current->name, sizeof current->name, "%s", name);
                    project_modified = 1;
                    elements_combo_fill(dialog);
                    element_show(dialog, current);
                    caption_set("Super Element", current->name);
                    repaint();
                    return TRUE;
                }
                case IDC_SE_INPUT:
                case IDC_SE_OUTPUT:
                    if (!current) return TRUE;
                    if (code == CBN_DROPDOWN) {
                        element_level_ensure(current);
                        if (icon_layer) sketch_layers_store(current->level);
                        control_list_activate_element(current);
                        HWND combo = GetDlgItem(dialog, id);
                        const ControlNode* chosen = id == IDC_SE_INPUT ? current->input : current->output;
                        subnode_combo_fill(combo, current, chosen ? chosen->name : nullptr, id == IDC_SE_INPUT);
                        return TRUE;
                    }
                    if (code == CBN_SELCHANGE) {
                        subnode_chosen(dialog, id);
                        return TRUE;
                    }
                    return FALSE;
                case IDOK:
                case IDCANCEL:
                    if (current && !current->name[0]) {
                        message_box("You must name the Super Element.", "VOZORAR2", BOX_OK | BOX_ICONEXCLAMATION);
                        return TRUE;
                    }
                    if (node_dialog_open(dialog)) return TRUE;
                    elements_close(dialog);
                    return TRUE;
                default:
                    return FALSE;
            }
        }
        default:
            return FALSE;
    }
}

INT_PTR CALLBACK SuperNodeDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_INITDIALOG: {
            window_place_beside_sketch(dialog);
            SendDlgItemMessageA(dialog, IDC_SN_NAME, EM_LIMITTEXT, ELMT_NAME_SIZE - 1, 0);
            SendDlgItemMessageA(dialog, IDC_SN_DESCRIPTION, EM_LIMITTEXT, 70, 0);
            const int32_t n = (int32_t)lparam;
            ControlSuperNodeData* sup = n > 0 ? super_node_data(n) : nullptr;
            HWND combo = GetDlgItem(dialog, IDC_SE_ELEMENT);
            if (sup) {
                sn.number = n;
                sn.chosen = sup->element;
                super_node_mode = 1;
                SetDlgItemTextA(dialog, IDC_SN_NAME, CtLst[n]->name);
                SetDlgItemTextA(dialog, IDC_SN_DESCRIPTION, CtLst[n]->description);
                combo_fill_named_list(combo, super_element_list, sn.chosen ? sn.chosen->name : "", 0);
                EnableWindow(combo, FALSE);
                node_describe(dialog);
                node_members_show();
            } else {
                control_node_init(&sn.scratch, CTRL_SUP);
                std::strcpy(sn.scratch.description, "Super node");
                sn.chosen = super_element_list;
                SetDlgItemTextA(dialog, IDC_SN_NAME, sn.scratch.name);
                SetDlgItemTextA(dialog, IDC_SN_DESCRIPTION, sn.scratch.description);
                combo_fill_named_list(combo, super_element_list, sn.chosen ? sn.chosen->name : "", 0);
                node_describe(dialog);
                node_preview(sn.chosen);
            }
            return TRUE;
        }
        case WM_HELP:
            html_help(dialog, help_path, HELP_CONTEXT_COMMAND, 1713);
            return TRUE;
        case WM_COMMAND: {
            const int id = LOWORD(wparam), code = HIWORD(wparam);
            if (id == IDC_SE_ELEMENT && code == CBN_SELCHANGE && !sn.number) {
                char name[ELMT_NAME_SIZE] = "";
                GetDlgItemTextA(dialog, IDC_SE_ELEMENT, name, sizeof name);
                if (SuperElement* e = elmt_find_quiet(super_element_list, name)) sn.chosen = e;
                node_describe(dialog);
                node_preview(sn.chosen);
                return TRUE;
            }
            if (id == IDC_SN_CREATE && code == BN_CLICKED) {
                node_create(dialog);
                node_describe(dialog);
                return TRUE;
            }
            if (id == IDOK || id == IDCANCEL) {
                if (node_finish(dialog, id == IDOK)) node_close(dialog);
                return TRUE;
            }
            return FALSE;
        }
        default:
            return FALSE;
    }
}
