#include <windows.h>

#include "elements/ui/AfeDlg.h"

#include <cstdio>
#include <cstring>

#include "VORODID.h"
#include "shell/Shell.h"
#include "shell/Startup.h"
#include "shell/Fillers.h"
#include "core/OList.h"
#include "core/Units.h"
#include "shell/Wutils.h"
#include "elements/ui/AeCsfDlg.h"
#include "elements/ui/AeFanDlg.h"
#include "elements/ui/AePlrDlg.h"
#include "elements/ui/AeQfrDlg.h"
#include "elements/AfeModels.h"
#include "elements/ui/DctAeDlg.h"
#include "elements/ui/DfeDlg.h"
#include "model/ModelFlags.h"
#include "schedules/Schedules.h"
#include "zaroredaz/ui/CellPaint.h"
#include "zaroredaz/Bsketch.h"
#include "zaroredaz/CursorNav.h"
#include "zaroredaz/Glyphs.h"
#include "zaroredaz/Layers.h"
#include "zaroredaz/ui/Sketch.h"

float super_afe_rel_elev = 0.0f;

namespace {

constexpr UINT HELP_CONTEXT_COMMAND = 0x000F;
constexpr DWORD CHOOSER_HELP = 1113;
constexpr DWORD SUPER_HELP = 1514;
constexpr int FIRST_CHOICE = AFE_CHOICE_BASE, LAST_CHOICE = AFE_CHOICE_BASE + FE_SUP_AFE;

bool cursor_on_wall() {
    if (!wall_layer || cursor_row < 0 || cursor_row >= grid_rows || cursor_col < 0 || cursor_col >= grid_cols)
        return false;
    const int code = wall_layer[cursor_row][cursor_col];
    return code >= CELL_WALL_H && code <= CELL_WALL_CROSS;
}

void chooser_init(HWND dialog, const FlowElement* element) {
    window_center_on_owner(dialog, GetWindow(dialog, GW_OWNER));
    uint32_t disabled = 0;
    const int choice = afe_models_start(element, cursor_on_wall() ? 1 : 0, &disabled);
    for (int id = FIRST_CHOICE; id <= LAST_CHOICE; ++id) {
        HWND button = GetDlgItem(dialog, id);
        if (button) EnableWindow(button, (disabled & (1u << (id - FIRST_CHOICE))) == 0);
    }
    CheckRadioButton(dialog, FIRST_CHOICE, LAST_CHOICE, choice);
}

int afe_models_run(void* owner) {
    return (int)element_dialog_box(IDD_AFE_MODELS, static_cast<HWND>(owner), AfeModelsDlgProc, 0);
}

// ---------------------------------------------------------------------------------------------
// Super Airflow Element

struct SuperState {
    FlowElement* element;
    FlowElement** list;
    SuperAfeHead* head;
    FlowElement* chosen;
    char old_name[ELMT_NAME_SIZE];
};
SuperState super_state;

EditBinding elev_binding(HWND dialog) {
    EditBinding b{};
    b.edit = GetDlgItem(dialog, IDC_SUP_ELEV);
    b.real = &super_afe_rel_elev;
    b.unit = super_state.head->unit;
    b.category = UNITS_LENGTH;
    return b;
}

void chosen_set(HWND dialog, FlowElement* element) {
    super_state.chosen = element;
    EnableWindow(GetDlgItem(dialog, IDC_SUP_EDIT), element != nullptr);
    afe_type_texts_show(dialog, element);
}

void avail_fill(HWND dialog, const char* name) {
    afe_combo_fill(GetDlgItem(dialog, IDC_SUP_AVAIL), *super_state.list, name);
}

FlowElement* avail_selected(HWND dialog) {
    char name[ELMT_NAME_SIZE + 8] = "";
    HWND combo = GetDlgItem(dialog, IDC_SUP_AVAIL);
    const LRESULT sel = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (sel == CB_ERR) return nullptr;
    SendMessageA(combo, CB_GETLBTEXT, (WPARAM)sel, reinterpret_cast<LPARAM>(name));
    return elmt_find(*super_state.list, name);
}

void list_select(HWND dialog, int line) {
    SendDlgItemMessageA(dialog, IDC_SUP_LIST, LB_SETCURSEL, (WPARAM)line, 0);
}

int list_selected(HWND dialog) {
    const LRESULT sel = SendDlgItemMessageA(dialog, IDC_SUP_LIST, LB_GETCURSEL, 0, 0);
    return sel == LB_ERR ? -1 : (int)sel;
}

void delete_enable(HWND dialog) {
    EnableWindow(GetDlgItem(dialog, IDC_SUP_DELETE), super_state.head->first != nullptr);
}

void super_init(HWND dialog, const AfeDialogParam* param) {
    super_state = SuperState{};
    super_state.element = param->element;
    super_state.list = param->list;
    super_state.head = static_cast<SuperAfeHead*>(param->element->data);
    std::snprintf(super_state.old_name, sizeof super_state.old_name, "%s", param->element->name);
    window_center_on_owner(dialog, GetWindow(dialog, GW_OWNER));
    SendDlgItemMessageA(dialog, IDC_EMD_NAME, EM_LIMITTEXT, ELMT_NAME_SIZE - 1, 0);
    SendDlgItemMessageA(dialog, IDC_EMD_DESC, EM_LIMITTEXT, ELMT_DESC_SIZE - 2, 0);
    SetDlgItemTextA(dialog, IDC_EMD_NAME, param->element->name);
    SetDlgItemTextA(dialog, IDC_EMD_DESC, param->element->description);
    EditBinding b = elev_binding(dialog);
    edit_show_real(&b, &super_afe_rel_elev);
    // Columns of "RelElev", "Sch", "Filtered" and "Name" (dialog units).
    const int stops[] = {36, 56, 86};
    SendDlgItemMessageA(dialog, IDC_SUP_LIST, LB_SETTABSTOPS, 3, reinterpret_cast<LPARAM>(stops));
    super_afe_list_fill(dialog, super_state.head);
    delete_enable(dialog);
    avail_fill(dialog, nullptr);
    chosen_set(dialog, avail_selected(dialog));
    const int unit = super_state.head->unit;
    units_combo_fill(GetDlgItem(dialog, IDC_SUP_UNITS), UNITS_LENGTH, units_names(UNITS_LENGTH),
                     units_name(UNITS_LENGTH, unit));
}

void super_list_chosen(HWND dialog) {
    const int line = list_selected(dialog);
    SuperAfeNode* node = super_state.head->first;
    for (int k = 0; node && k < line; ++k) node = node->next;
    if (line < 0 || !node) return;
    EnableWindow(GetDlgItem(dialog, IDC_SUP_DELETE), TRUE);
    avail_fill(dialog, node->element ? node->element->name : nullptr);
    chosen_set(dialog, node->element);
    super_afe_rel_elev = node->rel_elev;
    EditBinding b = elev_binding(dialog);
    edit_show_real(&b, &super_afe_rel_elev);
    CheckDlgButton(dialog, IDC_SUP_FILTERED, node->filtered ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_SUP_SCHED, node->schedulable ? BST_CHECKED : BST_UNCHECKED);
}

void super_add(HWND dialog, bool replace) {
    if (!super_state.chosen) return;
    SuperAfeHead* head = super_state.head;
    const int filtered = IsDlgButtonChecked(dialog, IDC_SUP_FILTERED) == BST_CHECKED;
    const int sched = IsDlgButtonChecked(dialog, IDC_SUP_SCHED) == BST_CHECKED;
    if (replace) {
        const int line = list_selected(dialog);
        if (!super_afe_node_replace(head, line, super_state.chosen, super_afe_rel_elev, filtered, sched))
            return;
        super_afe_list_fill(dialog, head);
        list_select(dialog, line);
        return;
    }
    super_afe_node_add(head, super_state.chosen, super_afe_rel_elev, filtered, sched);
    super_afe_list_fill(dialog, head);
    list_select(dialog, super_afe_node_count(head) - 1);
    delete_enable(dialog);
}

void super_delete(HWND dialog) {
    if (!super_state.head->first) return;
    const int next = super_afe_node_delete(super_state.head, list_selected(dialog));
    super_afe_list_fill(dialog, super_state.head);
    list_select(dialog, next);
    delete_enable(dialog);
}

void super_edit_element(HWND dialog) {
    FlowElement* chosen = super_state.chosen;
    if (!chosen) return;
    if (afe_edit(dialog, chosen) != 0) {
        avail_fill(dialog, chosen->name);
        super_afe_list_fill(dialog, super_state.head);
    }
    afe_type_texts_show(dialog, chosen);
}

void super_new_element(HWND dialog) {
    // The Library Manager's set-up for a new element: dimensionless category, unit 0.
    library_unit_category = 1;
    library_unit_index = 0;
    afe_new_nested = 1;
    FlowElement* made = afe_new(dialog);
    afe_new_nested = 0;
    if (!made) return;
    avail_fill(dialog, made->name);
    chosen_set(dialog, made);
}

void super_ok(HWND dialog) {
    if (!dialog_fields_settle(dialog)) return;
    char name[64] = "";
    GetDlgItemTextA(dialog, IDC_EMD_NAME, name, sizeof name);
    if (elmt_check_new_name(elmt_cast(*super_state.list), name, super_state.old_name)) {
        SetDlgItemTextA(dialog, IDC_EMD_NAME, super_state.old_name);
        return;
    }
    std::snprintf(super_state.element->name, sizeof super_state.element->name, "%s", name);
    if (super_afe_check(super_state.head)) element_dialog_end(dialog, 1);
}

int super_afe_run(FlowElement* element, FlowElement** list, void* owner) {
    AfeDialogParam param{element, list};
    const INT_PTR r = element_dialog_box(IDD_SUPER_AFE, static_cast<HWND>(owner), SuperAfeDlgProc,
                                         reinterpret_cast<LPARAM>(&param));
    return r == 1 ? 1 : 2;
}

}  // namespace

INT_PTR CALLBACK AfeModelsDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_INITDIALOG:
            chooser_init(dialog, reinterpret_cast<const FlowElement*>(lparam));
            return TRUE;
        case WM_HELP:
            html_help(dialog, help_path, HELP_CONTEXT_COMMAND, CHOOSER_HELP);
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wparam) == IDOK) {
                int choice = 0;
                for (int id = FIRST_CHOICE; id <= LAST_CHOICE; ++id)
                    if (GetDlgItem(dialog, id) && IsDlgButtonChecked(dialog, id) == BST_CHECKED) choice = id;
                if (!choice) return TRUE;
                afe_chooser_choice = choice;
                element_dialog_end(dialog, choice);
                return TRUE;
            }
            if (LOWORD(wparam) == IDCANCEL) {
                element_dialog_end(dialog, AFE_CHOICE_CANCEL);
                return TRUE;
            }
            return FALSE;
    }
    return FALSE;
}

INT_PTR CALLBACK SuperAfeDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_INITDIALOG:
            super_init(dialog, reinterpret_cast<const AfeDialogParam*>(lparam));
            return TRUE;
        case WM_HELP:
            html_help(dialog, help_path, HELP_CONTEXT_COMMAND, SUPER_HELP);
            return TRUE;
        case WM_NCDESTROY:
            // The head lives with the caller of the dialog.
            super_state = SuperState{};
            return FALSE;
        case WM_COMMAND: {
            if (!super_state.head) return FALSE;
            const int id = LOWORD(wparam), code = HIWORD(wparam);
            switch (id) {
                case IDOK:
                    super_ok(dialog);
                    return TRUE;
                case IDCANCEL:
                    element_dialog_end(dialog, 2);
                    return TRUE;
                case IDC_SUP_AVAIL:
                    if (code == CBN_SELCHANGE) chosen_set(dialog, avail_selected(dialog));
                    return TRUE;
                case IDC_SUP_LIST:
                    if (code == LBN_SELCHANGE) super_list_chosen(dialog);
                    return TRUE;
                case IDC_SUP_ELEV:
                    if (field_left(dialog, code)) {
                        EditBinding b = elev_binding(dialog);
                        edit_read_real(&b, -999.0f, -999.0f, -999.0f);
                    }
                    return TRUE;
                case IDC_SUP_UNITS:
                    if (code == CBN_SELCHANGE) {
                        const LRESULT sel = SendDlgItemMessageA(dialog, IDC_SUP_UNITS, CB_GETCURSEL, 0, 0);
                        if (sel == CB_ERR) return TRUE;
                        UnitsField field{IDC_SUP_UNITS, IDC_SUP_ELEV, UNITS_LENGTH, &super_afe_rel_elev,
                                         &super_state.head->unit};
                        units_field_show(dialog, &field, (int16_t)sel);
                        const int line = list_selected(dialog);
                        super_afe_list_fill(dialog, super_state.head);
                        list_select(dialog, line);
                    }
                    return TRUE;
                case IDC_EMD_DESC:
                    if (field_left(dialog, code))
                        GetDlgItemTextA(dialog, IDC_EMD_DESC, super_state.element->description,
                                        ELMT_DESC_SIZE - 1);
                    return TRUE;
                case IDC_SUP_ADD:
                    super_add(dialog, false);
                    return TRUE;
                case IDC_SUP_REPLACE:
                    super_add(dialog, true);
                    return TRUE;
                case IDC_SUP_DELETE:
                    super_delete(dialog);
                    return TRUE;
                case IDC_SUP_EDIT:
                    super_edit_element(dialog);
                    return TRUE;
                case IDC_SUP_NEW:
                    super_new_element(dialog);
                    return TRUE;
            }
            return FALSE;
        }
    }
    return FALSE;
}

int afe_combo_fill(HWND combo, FlowElement* first, const char* name) {
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    int count = 0, shown = 0, select = 0;
    for (FlowElement* e = first; e; e = e->next, ++count) {
        if (e->type < 0 || e->type >= FE_AFE_HANDLED) continue;
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(e->name));
        if (name && std::strcmp(e->name, name) == 0) select = shown;
        ++shown;
    }
    SendMessageA(combo, CB_SETCURSEL, shown ? (WPARAM)select : (WPARAM)-1, 0);
    return count;
}

void afe_type_texts_show(HWND dialog, const FlowElement* element) {
    SetDlgItemTextA(dialog, IDC_SUP_TYPE, element ? flow_element_type_text(element->type) : "");
    SetDlgItemTextA(dialog, IDC_SUP_FORMULA, element ? flow_element_formula_text(element->type) : "");
}

void super_afe_list_fill(HWND dialog, const SuperAfeHead* head) {
    HWND list = GetDlgItem(dialog, IDC_SUP_LIST);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (const SuperAfeNode* n = head->first; n; n = n->next) {
        char line[96];
        super_afe_line(n, head->unit, line, sizeof line);
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
    }
}

void afe_icon_refresh(FlowElement* element) {
    afe_icon_paths_update(element, [](int32_t row, int32_t col) {
        if (sketch_dc)
            draw_sketch_cell(sketch_dc, (col - view_col) * cell_size, (row - view_row) * cell_size, cell_size,
                             view_col, view_row, view_cols, view_rows);
    });
}

void element_dialogs_install() {
    afe_models_hook = afe_models_run;
    afe_icon_refresh_hook = afe_icon_refresh;
    super_afe_dialog_hook = super_afe_run;
    plr_dialogs_install();
    qfr_dialogs_install();
    fan_dialogs_install();
    csf_dialogs_install();
    duct_dialogs_install();
}

void element_dialogs_reset() {
    super_afe_rel_elev = 0.0f;
    duct_dialogs_reset();
}
