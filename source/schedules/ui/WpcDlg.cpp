#include <windows.h>

#include "schedules/ui/WpcDlg.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "VORODID.h"
#include "core/CodePage.h"
#include "core/Error.h"
#include "core/MsgBox.h"
#include "core/Parse.h"
#include "core/Units.h"
#include "elements/ui/ElementDlgRun.h"
#include "model/ModelFlags.h"
#include "model/Jctns.h"
#include "model/Paths.h"
#include "model/Prjpack.h"
#include "model/RunControl.h"
#include "model/ValueBounds.h"
#include "project/ProjectName.h"
#include "results/WpcCheck.h"
#include "schedules/WindPressure.h"
#include "shell/Config.h"
#include "shell/EditRules.h"
#include "shell/FileDialog.h"
#include "shell/Fillers.h"
#include "shell/Shell.h"
#include "shell/Startup.h"
#include "shell/Wutils.h"
#include "model/ValueBounds.h"
#include "core/Utils.h"

namespace {

constexpr UINT HELP_CONTEXT_COMMAND = 0x000F;
constexpr DWORD WPC_HELP = 2202;

struct WpcDialogState {
    WpcSettings* s;
    char name[WPC_PATH_SIZE];  // working WPC name
    char program[CONVERTER_PATH_SIZE];
    int32_t time_shift;
};
WpcDialogState wd;

HWND item(HWND d, int id) { return GetDlgItem(d, id); }

// Last write time of a file; 0 when it does not exist.
unsigned long long write_time(const char* path) {
    WIN32_FILE_ATTRIBUTE_DATA a;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &a)) return 0;
    return ((unsigned long long)a.ftLastWriteTime.dwHighDateTime << 32) | a.ftLastWriteTime.dwLowDateTime;
}

void reals_show(HWND d) {
    struct {
        int id;
        float* v;
        int category;
        int16_t unit;
    } f[] = {{IDC_CW_X, &wd.s->Xref, UNITS_LENGTH, wd.s->unit},  {IDC_CW_Y, &wd.s->Yref, UNITS_LENGTH, wd.s->unit},
             {IDC_CW_Z, &wd.s->Zref, UNITS_LENGTH, wd.s->unit},  {IDC_CW_ANGLE, &wd.s->angle, UNITS_DIMENSIONLESS, 0},
             {IDC_CW_EPS_S, &wd.s->epsS, UNITS_DIMENSIONLESS, 0}, {IDC_CW_EPS_P, &wd.s->epsP, UNITS_DIMENSIONLESS, 0}};
    for (auto& x : f) {
        EditBinding b{};
        b.edit = item(d, x.id);
        b.real = x.v;
        b.unit = x.unit;
        b.category = (int16_t)x.category;
        edit_show_real(&b, x.v);
    }
}

void real_read(HWND d, int id) {
    EditBinding b{};
    b.edit = item(d, id);
    float lo = EDIT_NO_LIMIT, hi = EDIT_NO_LIMIT;
    b.category = UNITS_DIMENSIONLESS;
    switch (id) {
        case IDC_CW_X: b.real = &wd.s->Xref; b.category = UNITS_LENGTH; b.unit = wd.s->unit; break;
        case IDC_CW_Y: b.real = &wd.s->Yref; b.category = UNITS_LENGTH; b.unit = wd.s->unit; break;
        case IDC_CW_Z: b.real = &wd.s->Zref; b.category = UNITS_LENGTH; b.unit = wd.s->unit; break;
        case IDC_CW_ANGLE: b.real = &wd.s->angle; break;
        case IDC_CW_EPS_S: b.real = &wd.s->epsS; break;
        case IDC_CW_EPS_P: b.real = &wd.s->epsP; break;
        default: return;
    }
    const size_t at = (size_t)(reinterpret_cast<const char*>(b.real) - reinterpret_cast<const char*>(wd.s));
    value_bound_limits(BOUND_WPC, 0, at, EDIT_NO_LIMIT, &lo, &hi);
    edit_read_real(&b, lo, hi, EDIT_NO_LIMIT);
}

void paths_show(HWND d) {
    SetDlgItemTextA(d, IDC_CW_EWC, wd.s->ewc_path);
    SetDlgItemTextA(d, IDC_CW_PROGRAM, wd.program);
}

void dates_show(HWND d) {
    date_combos_fill(item(d, IDC_CW_START_MONTH), item(d, IDC_CW_START_DAY), wd.s->day_start, 1);
    date_combos_fill(item(d, IDC_CW_END_MONTH), item(d, IDC_CW_END_DAY), wd.s->day_end, 1);
}

int32_t& date_of(int month) { return month == IDC_CW_START_MONTH ? wd.s->day_start : wd.s->day_end; }

// True when the day was refused.
bool date_read(HWND d, int month, int day) {
    DateCombos c{item(d, month), item(d, day), &date_of(month)};
    if (month == IDC_CW_START_MONTH) return date_combos_read(&c, 1, wd.s->day_end) != 0;
    return date_combos_read(&c, wd.s->day_start, 365) != 0;
}

// A pick in the month or day combo, or a day typed into the day combo and left (a listed day
// taken as picked, any other replaced by the day kept; a refused one keeps the dialog).
void date_command(HWND d, int id, int code, int month, int day) {
    if (code == CBN_SELCHANGE)
        date_read(d, month, day);
    else if (id == day && code == CBN_KILLFOCUS && !dialog_leaving(d))
        date_day_left(item(d, day), date_of(month), [d, month, day] { return date_read(d, month, day); });
}

void on_init(HWND d, WpcSettings* s) {
    wd = WpcDialogState{};
    wd.s = s;
    pack_wpc_flags();
    window_center_on_owner(d, GetWindow(d, GW_OWNER));
    CheckDlgButton(d, IDC_CW_PRESSURES, wpc_use_pressures ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(d, IDC_CW_CONTAMINANTS, wpc_use_contaminants ? BST_CHECKED : BST_UNCHECKED);
    std::snprintf(wd.program, sizeof wd.program, "%s", converter_path);
    if (path_named(s->wpc_path)) {
        std::snprintf(wd.name, sizeof wd.name, "%s", s->wpc_path);
        SetDlgItemTextA(d, IDC_CW_DESC, s->description);
    } else {
        wpc_default_path(wd.name);
    }
    SetDlgItemTextA(d, IDC_CW_NAME, wd.name);
    SendDlgItemMessageA(d, IDC_CW_DESC, EM_LIMITTEXT, 70, 0);
    units_combo_fill(item(d, IDC_CW_UNITS), UNITS_LENGTH, units_names(UNITS_LENGTH), units_name(UNITS_LENGTH, s->unit));
    reals_show(d);
    paths_show(d);
    dates_show(d);
    for (int id : {IDC_CW_HOURS, IDC_CW_MINUTES, IDC_CW_SECONDS}) SendDlgItemMessageA(d, id, EM_LIMITTEXT, 2, 0);
    time_edits_set(item(d, IDC_CW_HOURS), item(d, IDC_CW_MINUTES), item(d, IDC_CW_SECONDS), s->time_shift, 1);
}

void working_read(HWND d) {
    GetDlgItemTextA(d, IDC_CW_NAME, wd.name, sizeof wd.name);
    GetDlgItemTextA(d, IDC_CW_DESC, wd.s->description, 71);
}

int pressures_box(HWND d) { return IsDlgButtonChecked(d, IDC_CW_PRESSURES) == BST_CHECKED; }
int species_box(HWND d) { return IsDlgButtonChecked(d, IDC_CW_CONTAMINANTS) == BST_CHECKED; }

bool items_present() {
    for (int32_t i = 1; i <= path_count; i++)
        if (model_list_at(path_list, i)) return true;
    for (int32_t i = 1; i <= junction_count; i++)
        if (model_list_at(junction_list, i)) return true;
    return false;
}

// Builds the PLD list; with locations at X = Y = 0 refuses, names each such path and terminal
// in the building check's problems and releases the list. True when refused.
bool zero_refused() {
    std::vector<WpcLocation> items;
    if (pld_list_build(1, &items) == 0) return false;
    message_box("PLD list creation failed. X,Y coordinates of all envelope paths and terminals must not be 0,0.",
                "VOZORAR2", BOX_OK | BOX_ICONEXCLAMATION);
    pld_list_build(0);
    wpc_zero_xy_problems_show(items);
    return true;
}

// Writes the .pld file of the project; 0 written.
int pld_write(HWND d) {
    char pld[PATH_MAKE_SIZE];
    if (pld_path_of_project(pld)) {
        ERR_REPORT(SEV_ERROR, "Cannot create PLD file for an untitled project.");
        return 1;
    }
    return write_pld_file(pld, wd.s, pressures_box(d), species_box(d));
}

void on_generate(HWND d) {
    working_read(d);
    char remembered[WPC_PATH_SIZE];
    std::snprintf(remembered, sizeof remembered, "%s", wd.s->wpc_path);
    if (!path_named(wd.program) || !path_named(wd.s->ewc_path) || !path_named(wd.name)) {
        ERR_REPORT(SEV_ERROR, "Cannot create new WPC file.  Three inputs are needed: the WPC file, the EWC file, and "
                              "the EWC to WPC program.");
        return;
    }
    if (!pressures_box(d) && !species_box(d)) {
        ERR_REPORT(SEV_ERROR, "Cannot create new WPC file.  At least one of wind pressures or contaminants must be "
                              "selected to be included in the WPC file.");
        return;
    }
    if (!items_present()) {
        ERR_REPORT(SEV_ERROR, "Cannot create new WPC file.  No paths or termianls are present in the project.");
        return;
    }
    if (zero_refused()) return;
    std::snprintf(wd.s->wpc_path, sizeof wd.s->wpc_path, "%s", wd.name);
    char pld[PATH_MAKE_SIZE];
    int r = pld_write(d);
    if (!r) {
        pld_path_of_project(pld);
        r = wpc_converter_run(wd.program, pld, project_data_path(wd.s->wpc_path).c_str()) ? -1 : 0;
    }
    if (!r) {
        r = read_wpc_file(wd.s, 2);
        if (r > 0) r = check_wpc_locations();
        if (r < 0) {
            ERR_REPORT(SEV_ERROR, "A proper WPC file could not be created.");
            std::snprintf(wd.s->wpc_path, sizeof wd.s->wpc_path, "%s", remembered);
            read_wpc_file(wd.s, 0);
        } else if (r > 0) {
            ERR_REPORT(SEV_ERROR, "There are path location discrepancies between the project and the new WPC.",
                       "The VorodiD Building Check will specify those problems when trying to run a simulation.");
        }
    }
    pld_list_build(0);
    SetDlgItemTextA(d, IDC_CW_DESC, wd.s->description);
    dates_show(d);
}

void on_generate_pld(HWND d) {
    working_read(d);
    if (!items_present()) {
        ERR_REPORT(SEV_ERROR, "Cannot create PLD file.  No paths or termianls are present in the project.");
        return;
    }
    if (zero_refused()) return;
    const int r = pld_write(d);
    pld_list_build(0);
    if (!r) ERR_REPORT(SEV_NOTE, "Created new PLD file");
}

void on_ok(HWND d) {
    if (!dialog_fields_settle(d)) return;
    working_read(d);
    project_modified = 1;
    if (!wd.s->wpc_path[0]) std::snprintf(wd.s->wpc_path, sizeof wd.s->wpc_path, "null");
    wpc_use_pressures = pressures_box(d);
    wpc_use_contaminants = species_box(d);
    wpc_in_use = path_named(wd.s->wpc_path) && (wpc_use_pressures || wpc_use_contaminants);
    std::snprintf(converter_path, sizeof converter_path, "%s", wd.program);
    element_dialog_end(d, 1);
}

void path_browse(HWND d, char* path, size_t size, const char* kind) {
    char file[FILE_BUFFER_SIZE], title[FILE_BUFFER_SIZE] = "";
    std::snprintf(file, sizeof file, "%s", path_named(path) ? path : "");
    if (file_open_dialog(d, file, title, kind) != FILE_OPEN_CHOSEN) return;
    std::snprintf(path, size, "%s", file);
    paths_show(d);
}

}  // namespace

int wpc_converter_run(const char* program, const char* pld, const char* wpc) {
    std::string line = std::string("\"") + program + "\" \"" + pld + "\"";
    const unsigned long long before = wpc ? write_time(wpc) : 0;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // In wide form, letter for letter the names the editor holds.
    std::wstring buffer = code_page_to_wide(line);
    if (!CreateProcessW(nullptr, &buffer[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        ERR_REPORT(SEV_ERROR, "Could not start the WPC file creation program: ", program);
        return 1;
    }
    CloseHandle(pi.hThread);
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 2;
    const BOOL got = GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hProcess);
    if (!got) {
        ERR_REPORT(SEV_ERROR, "Could not begin to make WPC file");
        return -1;
    }
    if (code <= 1) {
        // A file left from before is not the converter's new one.
        if (wpc && (write_time(wpc) == 0 || write_time(wpc) == before)) {
            ERR_REPORT(SEV_ERROR, "The WPC file was not written by the converter: ", wpc);
            return 1;
        }
        ERR_REPORT(SEV_NOTE, "Created new WPC file");
        return 0;
    }
    if (code & 1) ERR_REPORT(SEV_WARNING, "Flow path mapping errors occurred");
    if (code & 2) ERR_REPORT(SEV_WARNING, "Species mapping errors occurred");
    ERR_REPORT(SEV_ERROR, "Failed to create new WPC file");
    return 1;
}

INT_PTR CALLBACK CreateWpcDlgProc(HWND d, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_INITDIALOG:
            on_init(d, reinterpret_cast<WpcSettings*>(lparam));
            return TRUE;
        case WM_HELP:
            html_help(d, help_path, HELP_CONTEXT_COMMAND, WPC_HELP);
            return TRUE;
        case WM_COMMAND: {
            const int id = LOWORD(wparam), code = HIWORD(wparam);
            switch (id) {
                case IDOK:
                    on_ok(d);
                    return TRUE;
                case IDCANCEL:
                    element_dialog_end(d, 0);
                    return TRUE;
                case IDC_CW_X:
                case IDC_CW_Y:
                case IDC_CW_Z:
                case IDC_CW_ANGLE:
                case IDC_CW_EPS_S:
                case IDC_CW_EPS_P:
                    if (field_left(d, code)) real_read(d, id);
                    return TRUE;
                case IDC_CW_UNITS:
                    if (code == CBN_SELCHANGE) {
                        const LRESULT sel = SendDlgItemMessageA(d, IDC_CW_UNITS, CB_GETCURSEL, 0, 0);
                        if (sel != CB_ERR) wd.s->unit = (int16_t)sel;
                        reals_show(d);
                    }
                    return TRUE;
                case IDC_CW_HOURS:
                case IDC_CW_MINUTES:
                case IDC_CW_SECONDS:
                    if (field_left(d, code)) {
                        EditBinding b{};
                        b.edit = item(d, id);
                        b.int_value = &wd.s->time_shift;
                        edit_read_time_part(&b, 0, 86400, id - IDC_CW_HOURS + 1);
                    }
                    return TRUE;
                case IDC_CW_START_MONTH:
                case IDC_CW_START_DAY:
                    date_command(d, id, code, IDC_CW_START_MONTH, IDC_CW_START_DAY);
                    return TRUE;
                case IDC_CW_END_MONTH:
                case IDC_CW_END_DAY:
                    date_command(d, id, code, IDC_CW_END_MONTH, IDC_CW_END_DAY);
                    return TRUE;
                case IDC_CW_DEFAULT:
                    if (!wpc_default_path(wd.name)) SetDlgItemTextA(d, IDC_CW_NAME, wd.name);
                    return TRUE;
                case IDC_CW_BROWSE: {
                    char file[FILE_BUFFER_SIZE], title[FILE_BUFFER_SIZE] = "";
                    GetDlgItemTextA(d, IDC_CW_NAME, file, sizeof file);
                    if (file_save_dialog(d, file, title, "WPC")) SetDlgItemTextA(d, IDC_CW_NAME, file);
                    return TRUE;
                }
                case IDC_CW_EWC_BROWSE:
                    path_browse(d, wd.s->ewc_path, sizeof wd.s->ewc_path, "EWC");
                    return TRUE;
                case IDC_CW_EWC_CLEAR:
                    std::snprintf(wd.s->ewc_path, sizeof wd.s->ewc_path, "null");
                    paths_show(d);
                    return TRUE;
                case IDC_CW_PROGRAM_BROWSE:
                    path_browse(d, wd.program, sizeof wd.program, "EXE");
                    return TRUE;
                case IDC_CW_PROGRAM_CLEAR:
                    std::snprintf(wd.program, sizeof wd.program, "null");
                    paths_show(d);
                    return TRUE;
                case IDC_CW_GENERATE:
                    on_generate(d);
                    return TRUE;
                case IDC_CW_GENERATE_PLD:
                    on_generate_pld(d);
                    return TRUE;
            }
            return FALSE;
        }
    }
    return FALSE;
}

int create_wpc_file_dialog(HWND owner) {
    WpcSettings work = wpc_settings;
    const int32_t pressures = wpc_use_pressures, species = wpc_use_contaminants, in_use = wpc_in_use;
    const INT_PTR r = element_dialog_box(IDD_CREATE_WPC, owner, CreateWpcDlgProc, (LPARAM)&work);
    if (r == 1) {
        wpc_settings = work;
        return 1;
    }
    wpc_use_pressures = pressures;
    wpc_use_contaminants = species;
    wpc_in_use = in_use;
    return 0;
}
