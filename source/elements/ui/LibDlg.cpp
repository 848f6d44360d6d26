// The Data and Library Manager dialog.
#include <windows.h>

#include "elements/ui/LibDlg.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "VORODID.h"
#include "shell/FileDialog.h"
#include "shell/Startup.h"
#include "shell/Shell.h"
#include "contaminants/Filter.h"
#include "contaminants/Kinetic.h"
#include "contaminants/SourceSink.h"
#include "contaminants/Species.h"
#include "library/SpeciesEdit.h"
#include "contaminants/SuperElement.h"
#include "core/Error.h"
#include "core/MsgBox.h"
#include "core/Printf.h"
#include "core/Units.h"
#include "shell/Wutils.h"
#include "elements/FlowElement.h"
#include "library/LibCopy.h"
#include "library/Library.h"
#include "model/Contssw.h"
#include "schedules/Schedules.h"
#include "schedules/WindProfile.h"

int32_t library_data_type = 0;
int32_t library_setup_flag = 0;
Elmt* library_pick = nullptr;
char library_last_paths[LIBRARY_KIND_COUNT][LIBRARY_PATH_SIZE] = {};

namespace {

constexpr UINT HELP_CONTEXT_COMMAND = 0x000F;
constexpr DWORD_PTR HELP_TOPIC = 112;

using NewFn = Elmt* (*)(void* owner);
using EditFn = int (*)(void* owner, Elmt* element);
using CopyFn = Elmt* (*)(Elmt* element, int direction);
using CompareFn = int (*)(const Elmt* a, const Elmt* b);

// One data type of the manager: its two lists with their free chains and its functions.
struct LibraryDataType {
    Elmt** project_list;
    Elmt** project_free;
    Elmt** library_list;
    Elmt** library_free;
    NewFn make;
    EditFn edit;
    CopyFn copy;
    CompareFn compare;
};

template <class T>
Elmt** heads(T** head) {
    return reinterpret_cast<Elmt**>(head);
}

// Adapters from the typed functions to the row's forms.
template <class T, T* (*F)(void*)>
Elmt* make_of(void* owner) {
    return reinterpret_cast<Elmt*>(F(owner));
}
template <class T, int (*F)(void*, T*)>
int edit_of(void* owner, Elmt* e) {
    return F(owner, reinterpret_cast<T*>(e));
}
template <class T, T* (*F)(T*, int)>
Elmt* copy_of(Elmt* e, int d) {
    return reinterpret_cast<Elmt*>(F(reinterpret_cast<T*>(e), d));
}
template <class T, int (*F)(const T*, const T*)>
int compare_of(const Elmt* a, const Elmt* b) {
    return F(reinterpret_cast<const T*>(a), reinterpret_cast<const T*>(b));
}

Species* species_lib_none = nullptr;
OccupancySchedule* occupancy_lib_none = nullptr;
OccupancySchedule* occupancy_lib_free_none = nullptr;

LibraryDataType data_type_row(int type) {
    switch (type) {
        case 1:
            return {heads(&species_list),
                    heads(&species_free_list),
                    heads(&species_lib_list),
                    heads(&species_lib_free_list),
                    make_of<Species, species_new>,
                    edit_of<Species, species_edit>,
                    copy_of<Species, species_copy>,
                    compare_of<Species, species_compare>};
        case 2:
            return {heads(&week_schedule_list),
                    heads(&week_schedule_free_list),
                    heads(&week_schedule_lib_list),
                    heads(&week_schedule_lib_free_list),
                    make_of<WeekSchedule, week_schedule_new>,
                    edit_of<WeekSchedule, week_schedule_edit>,
                    copy_of<WeekSchedule, week_schedule_copy>,
                    compare_of<WeekSchedule, week_schedule_compare>};
        case 3:
            return {heads(&wind_profile_list),
                    heads(&wind_profile_free_list),
                    heads(&wind_profile_lib_list),
                    heads(&wind_profile_lib_free_list),
                    make_of<WindProfile, wind_profile_new>,
                    edit_of<WindProfile, wind_profile_edit>,
                    copy_of<WindProfile, wind_profile_copy>,
                    compare_of<WindProfile, wind_profile_compare>};
        case 4:
            return {heads(&afe_list),
                    heads(&afe_free_list),
                    heads(&afe_lib_list),
                    heads(&afe_lib_free_list),
                    make_of<FlowElement, afe_new>,
                    edit_of<FlowElement, afe_edit>,
                    copy_of<FlowElement, afe_copy>,
                    compare_of<FlowElement, afe_compare>};
        case 5:
            return {heads(&dfe_list),
                    heads(&dfe_free_list),
                    heads(&dfe_lib_list),
                    heads(&dfe_lib_free_list),
                    make_of<FlowElement, dfe_new>,
                    edit_of<FlowElement, dfe_edit>,
                    copy_of<FlowElement, dfe_copy>,
                    compare_of<FlowElement, dfe_compare>};
        case 6:
            return {heads(&cse_list),
                    heads(&cse_free_list),
                    heads(&cse_lib_list),
                    heads(&cse_lib_free_list),
                    make_of<SourceSinkElement, cse_new>,
                    edit_of<SourceSinkElement, cse_edit>,
                    copy_of<SourceSinkElement, cse_copy>,
                    compare_of<SourceSinkElement, cse_compare>};
        case 7:
            return {heads(&filter_element_list),
                    heads(&filter_element_free_list),
                    heads(&filter_element_lib_list),
                    heads(&filter_element_lib_free_list),
                    make_of<FilterElement, filter_element_new>,
                    edit_of<FilterElement, filter_element_edit>,
                    copy_of<FilterElement, filter_element_copy>,
                    compare_of<FilterElement, filter_element_compare>};
        case 8:
            return {heads(&kinetic_list),
                    heads(&kinetic_free_list),
                    heads(&kinetic_lib_list),
                    heads(&kinetic_lib_free_list),
                    make_of<KineticReaction, kinetic_reaction_new>,
                    edit_of<KineticReaction, kinetic_reaction_edit>,
                    copy_of<KineticReaction, kinetic_reaction_copy>,
                    compare_of<KineticReaction, kinetic_reaction_compare>};
        case 9:
            return {heads(&day_schedule_list),
                    heads(&day_schedule_free_list),
                    heads(&day_schedule_lib_list),
                    heads(&day_schedule_lib_free_list),
                    make_of<DaySchedule, day_schedule_new>,
                    edit_of<DaySchedule, day_schedule_edit>,
                    copy_of<DaySchedule, day_schedule_copy>,
                    compare_of<DaySchedule, day_schedule_compare>};
        case 10:
            return {heads(&occupancy_schedule_list),
                    heads(&occupancy_schedule_free_list),
                    heads(&occupancy_lib_none),
                    heads(&occupancy_lib_free_none),
                    make_of<OccupancySchedule, occupancy_schedule_new>,
                    edit_of<OccupancySchedule, occupancy_schedule_edit>,
                    nullptr,
                    nullptr};
        case 11:
        default:
            return {heads(&super_element_list),
                    heads(&super_element_free_list),
                    heads(&super_element_lib_list),
                    heads(&super_element_lib_free_list),
                    nullptr,
                    nullptr,
                    copy_of<SuperElement, super_element_copy>,
                    compare_of<SuperElement, super_element_compare>};
    }
}

// The manager's state while it is open.
struct ManagerState {
    int type = 0;
    int kind = -1;
    LibraryDataType row{};
    char path[LIBRARY_PATH_SIZE] = "";
    char description[LIBRARY_DESC_SIZE] = "";
    int changed = 0;
    int from_file = 0;
    int available = 0;
    const Elmt* last_looked = nullptr;  // the last selected element looked at (type 11)
    std::vector<Elmt*> brought;         // project elements copied in or made while open
};
ManagerState lm;

const char* description_of(const Elmt* e) {
    return reinterpret_cast<const char*>(e) + offsetof(Elmt, name) + 16;
}

int16_t category_of(const Elmt* e) {
    if (lm.type == 9) return reinterpret_cast<const DaySchedule*>(e)->unit_category;
    if (lm.type == 2) return reinterpret_cast<const WeekSchedule*>(e)->unit_category;
    return -1;
}

bool listed(const Elmt* e) {
    int16_t c = category_of(e);
    return c < 0 || c == library_unit_category;
}

HWND item(HWND dialog, int id) { return GetDlgItem(dialog, id); }

// Fills a list with the names of its side and selects `select` when given.
void list_fill(HWND dialog, int id, Elmt* first, const Elmt* select) {
    HWND list = item(dialog, id);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    int n = 0;
    for (Elmt* e = first; e; e = e->next) {
        if (!listed(e)) continue;
        e->number = ++n;
        LRESULT at = SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)e->name);
        SendMessageA(list, LB_SETITEMDATA, (WPARAM)at, (LPARAM)e);
        if (e == select) SendMessageA(list, LB_SETSEL, TRUE, at);
    }
}

std::vector<Elmt*> selected(HWND dialog, int id) {
    HWND list = item(dialog, id);
    std::vector<Elmt*> out;
    int n = (int)SendMessageA(list, LB_GETSELCOUNT, 0, 0);
    if (n <= 0) return out;
    std::vector<int> at((size_t)n);
    SendMessageA(list, LB_GETSELITEMS, (WPARAM)n, (LPARAM)at.data());
    for (int i : at) out.push_back(reinterpret_cast<Elmt*>(SendMessageA(list, LB_GETITEMDATA, (WPARAM)i, 0)));
    return out;
}

Elmt* focused(HWND dialog, int id) {
    HWND list = item(dialog, id);
    int i = (int)SendMessageA(list, LB_GETCARETINDEX, 0, 0);
    if (i < 0 || i >= (int)SendMessageA(list, LB_GETCOUNT, 0, 0)) return nullptr;
    return reinterpret_cast<Elmt*>(SendMessageA(list, LB_GETITEMDATA, (WPARAM)i, 0));
}

void description_show(HWND dialog, bool library) {
    int list = library ? IDC_LIB_LIST : IDC_PRJ_LIST;
    std::vector<Elmt*> sel = selected(dialog, list);
    SetDlgItemTextA(dialog, library ? IDC_LIB_ELEMENT_DESC : IDC_PRJ_ELEMENT_DESC,
                    sel.size() == 1 ? description_of(sel[0]) : "");
}

bool library_empty() {
    switch (lm.kind) {
        case 0:
            return !species_lib_list && !exposure_limit_lib_list && !filter_element_lib_list &&
                   !kinetic_lib_list && !cse_lib_list;
        case 1:
            return !day_schedule_lib_list && !week_schedule_lib_list;
        case 2:
            return !wind_profile_lib_list;
        case 3:
            return !afe_lib_list;
        case 4:
            return !dfe_lib_list;
        case 5:
            return !species_lib_list && !day_schedule_lib_list && !super_element_lib_list;
        default:
            return true;
    }
}

// Whether a copy from one side to the other would change anything for some selected element.
bool copy_useful(const std::vector<Elmt*>& sel, Elmt* other_first) {
    if (!lm.row.copy || !lm.row.compare) return false;
    for (Elmt* e : sel) {
        Elmt* other = elmt_find_quiet(other_first, e->name);
        if (!other || lm.row.compare(e, other)) return true;
    }
    return false;
}

void side_buttons(HWND dialog, bool library) {
    int list = library ? IDC_LIB_LIST : IDC_PRJ_LIST;
    int edit = library ? IDC_LIB_EDIT : IDC_PRJ_EDIT;
    int copy = library ? IDC_LIB_COPY_TO_PROJECT : IDC_PRJ_COPY_TO_LIBRARY;
    int del = library ? IDC_LIB_DELETE : IDC_PRJ_DELETE;
    bool side = library ? lm.available != 0 : true;
    int count = (int)SendDlgItemMessageA(dialog, list, LB_GETCOUNT, 0, 0);
    std::vector<Elmt*> sel = selected(dialog, list);
    bool any = side && count > 0 && !sel.empty();
    EnableWindow(item(dialog, edit), any && sel.size() == 1 && lm.row.edit);
    Elmt* other_first = library ? *lm.row.project_list : *lm.row.library_list;
    EnableWindow(item(dialog, copy), any && (library || lm.available) && copy_useful(sel, other_first));
    bool in_use = false;
    for (Elmt* e : sel) in_use = in_use || e->use_count != 0;
    EnableWindow(item(dialog, del), any && !in_use && (library || library_setup_flag));
    if (!sel.empty()) lm.last_looked = sel.back();
}

void buttons_update(HWND dialog) {
    lm.last_looked = nullptr;
    side_buttons(dialog, false);
    side_buttons(dialog, true);
    EnableWindow(item(dialog, IDC_PRJ_NEW), lm.row.make != nullptr);
    EnableWindow(item(dialog, IDC_LIB_NEW), lm.available && lm.row.make && lm.type != 10);
    std::string status;
    if (lm.type == 6 || lm.type == 8) {
        if (!species_list) {
            EnableWindow(item(dialog, IDC_PRJ_NEW), FALSE);
            status += "No local species.\n";
        }
        if (!species_lib_list) {
            EnableWindow(item(dialog, IDC_LIB_NEW), FALSE);
            status += "No library species.";
        }
    }
    if (lm.type == 10) EnableWindow(item(dialog, IDC_PRJ_COPY_TO_LIBRARY), FALSE);
    if (lm.type == 11) {
        EnableWindow(item(dialog, IDC_PRJ_EDIT), FALSE);
        EnableWindow(item(dialog, IDC_LIB_EDIT), FALSE);
        EnableWindow(item(dialog, IDC_PRJ_NEW), FALSE);
        EnableWindow(item(dialog, IDC_LIB_NEW), FALSE);
        const auto* e = reinterpret_cast<const SuperElement*>(lm.last_looked);
        if (!e || !(e->flags & SUPER_FLAG_DEFINED))
            EnableWindow(item(dialog, IDC_PRJ_COPY_TO_LIBRARY), FALSE);
    }
    SetDlgItemTextA(dialog, IDC_LIB_STATUS, status.c_str());
    EnableWindow(item(dialog, IDC_LIB_FILE_NEW), lm.available);
    EnableWindow(item(dialog, IDC_LIB_SAVE_AS), lm.available);
    EnableWindow(item(dialog, IDC_LIB_SAVE), lm.available && lm.changed && lm.from_file);
    EnableWindow(item(dialog, IDC_LIB_BROWSE), lm.available);
}

void library_list_fill(HWND dialog, const Elmt* select) {
    list_fill(dialog, IDC_LIB_LIST, lm.available ? *lm.row.library_list : nullptr, select);
    description_show(dialog, true);
}

void project_list_fill(HWND dialog, const Elmt* select) {
    list_fill(dialog, IDC_PRJ_LIST, *lm.row.project_list, select);
    description_show(dialog, false);
}

// The file part of a path ("name.ext").
std::string file_name(const char* path) {
    const char* p = path;
    for (const char* c = path; *c; c++)
        if (*c == '\\' || *c == '/' || *c == ':') p = c + 1;
    return p;
}

void file_show(HWND dialog, const char* name) {
    SetDlgItemTextA(dialog, IDC_LIB_NAME, name);
    SetDlgItemTextA(dialog, IDC_LIB_DESCRIPTION, lm.description);
}

// Opens the file as the library in place of the open one and shows its name, or "(converted)"
// for a converted copy. A refused file leaves the manager as it was (false).
bool library_load(HWND dialog, const char* path) {
    char read_path[LIBRARY_PATH_SIZE];
    std::snprintf(read_path, sizeof read_path, "%s", path);
    char description[LIBRARY_DESC_SIZE] = "";
    if (!library_file_open(read_path, description, lm.kind)) return false;
    std::snprintf(lm.description, sizeof lm.description, "%s", description);
    std::snprintf(lm.path, sizeof lm.path, "%s", read_path);
    lm.from_file = 1;
    if (library_backup_path[0] && std::strcmp(lm.path, library_backup_path) == 0) {
        lm.path[0] = '\0';
        file_show(dialog, "(converted)");
    } else {
        std::snprintf(library_last_paths[lm.kind], LIBRARY_PATH_SIZE, "%s", lm.path);
        file_show(dialog, file_name(lm.path).c_str());
    }
    lm.changed = 0;
    library_count_library_uses(lm.type);
    return true;
}

void extension_of(char* out, size_t size, int kind) { text_printf(out, size, "LB%d", kind); }

// Writes the library, asking for a name when it has none (or always with ask). 0 saved; 1 not
// saved: the write failed or the user cancelled the file dialog, and the data stays.
int library_save(HWND dialog, bool ask) {
    char path[LIBRARY_PATH_SIZE];
    std::snprintf(path, sizeof path, "%s", lm.path);
    if (ask || !path[0]) {
        char title[LIBRARY_PATH_SIZE] = "";
        char ext[8];
        extension_of(ext, sizeof ext, lm.kind);
        path[0] = '\0';
        if (!file_save_dialog(dialog, path, title, ext)) return 1;
    }
    if (!library_file_write(path, lm.description, lm.kind)) return 1;
    std::snprintf(lm.path, sizeof lm.path, "%s", path);
    std::snprintf(library_last_paths[lm.kind], LIBRARY_PATH_SIZE, "%s", path);
    lm.changed = 0;
    lm.from_file = 1;
    file_show(dialog, file_name(path).c_str());
    return 0;
}

// The description edit into the state; a change marks the library changed.
void description_take(HWND dialog) {
    char text[LIBRARY_DESC_SIZE] = "";
    GetDlgItemTextA(dialog, IDC_LIB_DESCRIPTION, text, 71);
    if (std::strcmp(text, lm.description) != 0) {
        std::snprintf(lm.description, sizeof lm.description, "%s", text);
        lm.changed = 1;
    }
}

// The question before the library is replaced: 0 go on, 1 stop.
int changed_library_settle(HWND dialog) {
    description_take(dialog);
    if (!lm.changed || library_empty()) return 0;
    if (!prompt_yes_no("Save changed library data?")) return 0;
    return library_save(dialog, false);
}

// Copies the selected elements; returns the single element copied, or none.
Elmt* copy_selected(HWND dialog, int list, Elmt** destination, int direction) {
    Elmt* single = nullptr;
    int copied = 0;
    for (Elmt* e : selected(dialog, list)) {
        Elmt* other = elmt_find_quiet(*destination, e->name);
        if (other) {
            if (!lm.row.compare(e, other)) continue;
            char text[64];
            text_printf(text, sizeof text, "Replace existing element: %s?", e->name);
            if (!prompt_yes_no(text)) continue;
        }
        Elmt* made = lm.row.copy(e, direction);
        if (!made) continue;
        single = made;
        copied++;
        if (direction == 1) lm.brought.push_back(made);
    }
    return copied == 1 ? single : nullptr;
}

// A deleted project element can be neither the pick nor a candidate for it.
void project_element_forget(const Elmt* e) {
    if (library_pick == e) library_pick = nullptr;
    for (auto& b : lm.brought)
        if (b == e) b = nullptr;
}

void side_delete(HWND dialog, bool library) {
    if (!prompt_yes_no("Delete the selected element(s)?")) return;
    int list = library ? IDC_LIB_LIST : IDC_PRJ_LIST;
    Elmt** head = library ? lm.row.library_list : lm.row.project_list;
    Elmt** free_chain = library ? lm.row.library_free : lm.row.project_free;
    for (Elmt* e : selected(dialog, list)) {
        if (!library) project_element_forget(e);
        elmt_remove(head, free_chain, e);
    }
    if (library) {
        lm.changed = 1;
        library_list_fill(dialog, nullptr);
    } else {
        project_list_fill(dialog, nullptr);
    }
}

void side_edit(HWND dialog, bool library, Elmt* e) {
    if (!e || !lm.row.edit) return;
    library_mode = library ? 1 : 0;
    int result = lm.row.edit(dialog, e);
    if (library) {
        if (result) library_list_fill(dialog, e);
        lm.changed = 1;
        library_count_library_uses(lm.type);
    } else if (result) {
        project_list_fill(dialog, e);
    }
    description_show(dialog, library);
}

void side_new(HWND dialog, bool library) {
    if (!lm.row.make) return;
    library_mode = library ? 1 : 0;
    Elmt* e = lm.row.make(dialog);
    if (e && !library) lm.brought.push_back(e);
    if (library) {
        library_list_fill(dialog, e);
        lm.changed = 1;
    } else {
        project_list_fill(dialog, e);
    }
}

// The description of a list's first element (the first of the launch category for schedules).
void first_description_show(HWND dialog, int list, int text) {
    if (SendDlgItemMessageA(dialog, list, LB_GETCOUNT, 0, 0) <= 0) return;
    auto* e = reinterpret_cast<Elmt*>(SendDlgItemMessageA(dialog, list, LB_GETITEMDATA, 0, 0));
    if (e) SetDlgItemTextA(dialog, text, description_of(e));
}

void manager_open(HWND dialog) {
    lm = ManagerState{};
    lm.type = library_data_type;
    if (lm.type < 1 || lm.type >= LIBRARY_TYPE_COUNT) {
        char text[16];
        text_printf(text, sizeof text, "%d", lm.type);
        ERR_REPORT(SEV_FATAL, "Invalid library data type: ", text);
        return;
    }
    lm.kind = library_file_kinds[lm.type];
    lm.row = data_type_row(lm.type);
    std::string caption = std::string("VORODID Data and Library Manager: ") + library_type_names[lm.type];
    SetWindowTextA(dialog, caption.c_str());
    int category = library_unit_category;
    SetDlgItemTextA(dialog, IDC_LIB_UNITS, category >= 0 ? units_category_names[category] : "");
    SendDlgItemMessageA(dialog, IDC_LIB_DESCRIPTION, EM_LIMITTEXT, 70, 0);
    HWND owner = GetWindow(dialog, GW_OWNER);
    if (owner) window_center_on_owner(dialog, owner);  // kept inside the work area
    if (lm.kind < 0) {
        for (int id : {IDC_LIB_GROUP_FILE, IDC_LIB_NAME, IDC_LIB_DESCRIPTION, IDC_LIB_BROWSE,
                       IDC_LIB_FILE_NEW, IDC_LIB_SAVE, IDC_LIB_SAVE_AS, IDC_LIB_GROUP_LIBRARY, IDC_LIB_LIST,
                       IDC_LIB_EDIT, IDC_LIB_NEW, IDC_LIB_COPY_TO_PROJECT, IDC_LIB_DELETE, IDC_LIB_NAME_LABEL,
                       IDC_LIB_DESCRIPTION_LABEL, IDC_LIB_LIST_DESC_LABEL})
            EnableWindow(item(dialog, id), FALSE);
    } else {
        lm.available = 1;
        library_lists_start();
        if (library_last_paths[lm.kind][0] && !library_load(dialog, library_last_paths[lm.kind]))
            file_show(dialog, "");
    }
    if (lm.available) {
        library_list_fill(dialog, nullptr);
        if (lm.type == 1 || lm.type == 4 || lm.type == 7 || lm.type == 9) library_count_library_uses(lm.type);
    }
    library_count_project_uses(lm.type);
    project_list_fill(dialog, nullptr);
    first_description_show(dialog, IDC_LIB_LIST, IDC_LIB_ELEMENT_DESC);
    first_description_show(dialog, IDC_PRJ_LIST, IDC_PRJ_ELEMENT_DESC);
    buttons_update(dialog);
}

// Closing: 1 closed, 0 the dialog stays.
int manager_close(HWND dialog) {
    if (lm.available) {
        description_take(dialog);
        if (lm.changed && !library_empty()) {
            int answer =
                message_box("Save changed library data?", "LIBRARY", BOX_YESNOCANCEL | BOX_ICONEXCLAMATION);
            if (answer == ANSWER_CANCEL) return 0;
            if (answer == ANSWER_YES && library_save(dialog, false) != 0) return 0;
        }
    }
    std::vector<Elmt*> sel = selected(dialog, IDC_PRJ_LIST);
    if (sel.size() == 1)
        for (Elmt* b : lm.brought)
            if (b && b == sel[0]) library_pick = b;
    if (lm.type == 1 || lm.type == 6 || lm.type == 7 || lm.type == 8 || lm.type == 11)
        species_sim_set_build();
    library_lists_free();
    library_mode = 0;
    EndDialog(dialog, 0);
    return 1;
}

void browse(HWND dialog) {
    if (changed_library_settle(dialog) != 0) return;
    char path[LIBRARY_PATH_SIZE] = "";
    char title[LIBRARY_PATH_SIZE] = "";
    char ext[8];
    extension_of(ext, sizeof ext, lm.kind);
    if (file_open_dialog(dialog, path, title, ext) != FILE_OPEN_CHOSEN) return;
    const char* dot = std::strrchr(path, '.');
    const char* slash = std::strrchr(path, '\\');
    std::string got = dot && (!slash || dot > slash) ? dot + 1 : "";
    if (_stricmp(got.c_str(), ext) != 0) {
        ERR_REPORT(SEV_ERROR, "Invalid library file extension: ", got.c_str());
        return;
    }
    if (!library_load(dialog, path)) return;  // the library open before stays, as it was
    library_list_fill(dialog, nullptr);
    project_list_fill(dialog, nullptr);
}

void library_new(HWND dialog) {
    if (changed_library_settle(dialog) != 0) return;
    library_lists_start();
    lm.path[0] = '\0';
    lm.description[0] = '\0';
    lm.changed = 0;
    lm.from_file = 0;
    file_show(dialog, "");
    library_list_fill(dialog, nullptr);
}

void command(HWND dialog, int id, int code) {
    switch (id) {
        case IDOK:
        case IDCANCEL:
            manager_close(dialog);
            return;
        case IDC_LIB_COPY_TO_PROJECT: {
            Elmt* single = copy_selected(dialog, IDC_LIB_LIST, lm.row.project_list, 1);
            library_count_project_uses(lm.type);
            project_list_fill(dialog, single);
            break;
        }
        case IDC_PRJ_COPY_TO_LIBRARY:
            copy_selected(dialog, IDC_PRJ_LIST, lm.row.library_list, 0);
            library_count_library_uses(lm.type);
            library_list_fill(dialog, nullptr);
            lm.changed = 1;
            break;
        case IDC_LIB_EDIT:
            side_edit(dialog, true, focused(dialog, IDC_LIB_LIST));
            break;
        case IDC_PRJ_EDIT:
            side_edit(dialog, false, focused(dialog, IDC_PRJ_LIST));
            break;
        case IDC_LIB_NEW:
            side_new(dialog, true);
            break;
        case IDC_PRJ_NEW:
            side_new(dialog, false);
            break;
        case IDC_LIB_DELETE:
            side_delete(dialog, true);
            break;
        case IDC_PRJ_DELETE:
            side_delete(dialog, false);
            break;
        case IDC_LIB_DESCRIPTION:
            if (!field_left(dialog, code)) return;
            description_take(dialog);
            break;
        case IDC_LIB_LIST:
        case IDC_PRJ_LIST:
            if (code == LBN_SELCHANGE) {
                description_show(dialog, id == IDC_LIB_LIST);
            } else if (code == LBN_DBLCLK) {
                if (lm.type != 11 && GetKeyState(VK_CONTROL) >= 0) {
                    bool library = id == IDC_LIB_LIST;
                    side_edit(dialog, library, focused(dialog, id));
                }
            } else {
                return;
            }
            break;
        case IDC_LIB_BROWSE:
            browse(dialog);
            break;
        case IDC_LIB_FILE_NEW:
            library_new(dialog);
            break;
        case IDC_LIB_SAVE:
            description_take(dialog);
            library_save(dialog, false);
            break;
        case IDC_LIB_SAVE_AS:
            description_take(dialog);
            library_save(dialog, true);
            break;
        default:
            return;
    }
    buttons_update(dialog);
}

}  // namespace

namespace {
LibraryManagerRunner manager_runner = nullptr;
}

void library_manager_setup(int type, int unit_category, int unit_index, Elmt* element) {
    library_data_type = type;
    library_unit_category = (int16_t)unit_category;
    library_unit_index = (int16_t)unit_index;
    library_pick = element;
    library_setup_flag = 1;
}

Elmt* library_manager_dialog(HWND owner) {
    if (manager_runner)
        manager_runner(owner);
    else
        DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_LIBRARY_MANAGER), owner,
                        LibraryManagerDlgProc, 0);
    return library_pick;
}

void library_manager_run(HWND owner, int type, int unit_category, int unit_index) {
    library_manager_setup(type, unit_category, unit_index);
    library_manager_dialog(owner);
}

void library_manager_runner_set(LibraryManagerRunner runner) { manager_runner = runner; }

bool library_entry_kept(const Elmt* first, const Elmt* e) {
    if (!e) return true;
    for (const Elmt* x = first; x; x = x->next)
        if (x == e) return true;
    return false;
}

void library_manager_reset() {
    for (auto& p : library_last_paths) p[0] = '\0';
    library_data_type = 0;
    library_setup_flag = 0;
    library_pick = nullptr;
}

INT_PTR CALLBACK LibraryManagerDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            manager_open(dialog);
            return TRUE;
        case WM_COMMAND:
            command(dialog, LOWORD(wparam), HIWORD(wparam));
            return TRUE;
        case WM_CLOSE:
            manager_close(dialog);
            return TRUE;
        case WM_HELP:
            html_help(dialog, help_path, HELP_CONTEXT_COMMAND, HELP_TOPIC);
            return TRUE;
        default:
            return FALSE;
    }
}
