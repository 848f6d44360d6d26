#include <windows.h>

#include "results/ui/SimWindow.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "VORODID.h"
#include "shell/Shell.h"
#include "shell/AppState.h"
#include "shell/Config.h"
#include "shell/FileCmdHooks.h"
#include "shell/FileCmdHooks.h"
#include "shell/Startup.h"
#include "core/CodePage.h"
#include "core/Error.h"
#include "core/MsgBox.h"
#include "core/Parse.h"
#include "core/Utils.h"
#include "shell/Wutils.h"
#include "model/Azimuth.h"
#include "project/Prjinout.h"
#include "model/RunControl.h"
#include "results/Balance.h"
#include "results/ui/Resultsw.h"
#include "results/SimFile.h"
#include "results/SimRun.h"
#include "zaroredaz/Bsketch.h"
#include "zaroredaz/ui/CellPaint.h"
#include "zaroredaz/CursorNav.h"
#include "shell/DisplayMode.h"
#include "zaroredaz/Layers.h"
#include "core/Palette.h"
#include "zaroredaz/ui/Sketch.h"
#include "shell/StatusText.h"
#include "shell/GdiGuard.h"

namespace {

void floating_status_hide() {
    if (floating_status_hide_hook) floating_status_hide_hook();
}
void floating_status_resume() {
    if (floating_status_resume_hook) floating_status_resume_hook();
}

void sketch_repaint() {
    if (zaroredaz_window) InvalidateRect(zaroredaz_window, nullptr, FALSE);
}

bool caption_untitled(HWND window) {
    char caption[PROJECT_NAME_SIZE + 32], untitled[64];
    GetWindowTextA(window, caption, sizeof caption);
    std::snprintf(untitled, sizeof untitled, "%s - %s", "VOZORAR2", "(untitled)");
    return std::strcmp(caption, untitled) == 0;
}

}  // namespace

void solver_path(char* out, size_t size) {
    std::snprintf(out, size, "%s%sDEDUVAV2.exe", program_drive, program_dir);
}

uint32_t simulation_run_solver() {
    char solver[STARTUP_PATH_SIZE + 16], project[PROJECT_PATH_SIZE], command[2 * PROJECT_PATH_SIZE + 64];
    solver_path(solver, sizeof solver);
    path_make(project, project_drive, project_dir, project_name, ".prj");
    // The scratch files of a killed run must not outlive it, and files it was killed putting in
    // place are made a whole set again; a project in use (a solver running on it right now) is
    // left as it is and not run.
    if (run_scratch_clear(project) == 1) return 2;
    const int with_dialog = solver_display_mode != 0;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // The application name is the solver's full path, so no other program is started in its place.
    // Both go in wide form, letter for letter the names the editor holds.
    const bool made = solver_command_line(command, sizeof command, solver, project, with_dialog) == 0;
    std::wstring wide_command = made ? code_page_to_wide(command) : L"";
    const std::wstring wide_solver = code_page_to_wide(solver);
    if (!made || !CreateProcessW(wide_solver.c_str(), &wide_command[0], nullptr, nullptr, FALSE,
                                 with_dialog ? DETACHED_PROCESS : 0, nullptr, nullptr, &startup, &process)) {
        ERR_REPORT(SEV_ERROR, "DEDUVAV2", ".exe was not found in the VorodiD directory.");
        return 0xFFFFFFFFu;
    }
    CloseHandle(process.hThread);
    HANDLE query = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, process.dwProcessId);
    if (!query) {
        CloseHandle(process.hProcess);
        ERR_REPORT(SEV_ERROR, "DUDOVID Error: can not CreateProcess().");
        return 0xFFFFFFFFu;
    }
    CloseHandle(query);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0xFFFFFFFFu;
    if (!GetExitCodeProcess(process.hProcess, &code)) code = 0xFFFFFFFFu;
    CloseHandle(process.hProcess);
    solver_exit_report(code);
    return code;
}

void simulation_start(HWND window, int32_t command) {
    const float start = elapsed_seconds(0);
    results_available = 0;
    // Out of Results Mode as by its command: whether the run is refused, stopped or fails, the
    // status bar and the toolbar no longer show the earlier results.
    if (view_mode != VIEW_NORMAL) SendMessageA(window, WM_COMMAND, IDM_RESULTS_MODE, 0);
    results_mode_leave();
    if (simulation_wpc_check()) return;

    HCURSOR previous = SetCursor(wait_cursor);
    const int problems = check_building(1);
    SetCursor(previous);
    if (problems) {
        sketch_repaint();
        return;
    }
    if (simulation_files_check()) return;

    save_done_clear();
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDM_SAVE_PROJECT, 2), 0);
    // A save that failed or was cancelled leaves the file stale: the solver must not read it.
    if (!save_done_get()) {
        sketch_status_update();
        return;
    }
    if (command == IDM_CREATE_INPUT_FILE) return;

    const float megabytes = simfile_size_estimate();
    if (megabytes >= SIMFILE_SIZE_QUESTION_MB) {
        char question[256];
        simulation_size_question(question, sizeof question, megabytes);
        floating_status_hide();
        const int answer = message_box(question, "VOZORAR2", BOX_YESNO | BOX_ICONQUESTION);
        floating_status_resume();
        if (answer != ANSWER_YES) {
            sketch_status_update();
            return;
        }
    }
    if (caption_untitled(window)) return;

    const uint32_t code = simulation_run_solver();
    if (code == 0) results_available = 1;
    if (log_file) {
        std::fprintf(log_file, "\nTime to check/save/simulate: %6.2f s\n\n", elapsed_seconds(start));
        std::fflush(log_file);
    }
    if (code == 0 && run_control.sim_af == 2) balance_apply_results(zaroredaz_window);
    results_mode_leave();
    SendMessageA(window, WM_COMMAND, IDM_RESULTS_MODE, 0);
}

void command_simulation_start(HWND window, int32_t id, HWND, int32_t) { simulation_start(window, id); }

// ---------------------------------------------------------------------------------------------
// Time steps

namespace {

// Shows the current step: its records loaded, the ZaroreDaz repainted, its time and the
// status text.
void results_step_show() {
    results_step_load();
    sketch_repaint();
    if (results_step_times) results_show_time(results_day, results_step_times[results_ti]);
    sketch_status_update();
}

}  // namespace

void command_results_step(HWND window, int32_t id, HWND, int32_t) {
    if (sim_fd == -1) return;
    int moved = 0;
    switch (id) {
        case IDM_NEXT_STEP:
            moved = results_step_forward();
            break;
        case IDM_PREVIOUS_STEP:
            moved = results_step_back();
            break;
        case IDM_FIRST_STEP:
            results_day_start();
            moved = 1;
            break;
        case IDM_LAST_STEP:
            results_day_end();
            moved = 1;
            break;
        case IDM_JUMP_AHEAD:
            moved = results_step_n(1);
            break;
        case IDM_JUMP_BACK:
            moved = results_step_n(0);
            break;
        case IDM_GO_TO_DATE:
            floating_status_hide();
            DialogBoxParamA(app_instance, MAKEINTRESOURCEA(IDD_GOTO_DATE_TIME), window, GoToDateTimeDlgProc,
                            0);
            floating_status_resume();
            moved = 1;
            break;
        default:
            break;
    }
    if (moved) results_step_show();
}

namespace {

struct GoToState {
    int32_t day, time;
    DateCombos combos;
    EditBinding time_edit[3];
};
GoToState go_to;

void go_to_times_show(HWND dialog) {
    time_edits_set(GetDlgItem(dialog, IDC_GOTO_HOUR), GetDlgItem(dialog, IDC_GOTO_MINUTE),
                   GetDlgItem(dialog, IDC_GOTO_SECOND), go_to.time, 1);
}

// The chosen time kept within the period on its first and last day. True when the day was
// refused.
bool go_to_day_changed(HWND dialog) {
    const RunControl& rc = run_control;
    const bool refused = date_combos_read(&go_to.combos, rc.date_0, rc.date_1) != 0;
    if (go_to.day == rc.date_1 && go_to.time > rc.time_1) go_to.time = rc.time_1;
    if (go_to.day == rc.date_0 && go_to.time < rc.time_0) go_to.time = rc.time_0;
    go_to_times_show(dialog);
    return refused;
}

void go_to_init(HWND dialog) {
    const RunControl& rc = run_control;
    go_to.day = rc.date_0;
    go_to.time = rc.time_0;
    // The step shown now, when results are open: the user moves on from where he is.
    if (results_step_times && results_ti >= 0 && results_ti <= results_day_steps) {
        go_to.day = results_day;
        go_to.time = results_step_times[results_ti];
        if (go_to.day == rc.date_1 && go_to.time > rc.time_1) go_to.time = rc.time_1;
        if (go_to.day == rc.date_0 && go_to.time < rc.time_0) go_to.time = rc.time_0;
    }
    date_combos_fill(GetDlgItem(dialog, IDC_GOTO_FROM_MONTH), GetDlgItem(dialog, IDC_GOTO_FROM_DAY),
                     rc.date_0, 0);
    time_edits_set(GetDlgItem(dialog, IDC_GOTO_FROM_HOUR), GetDlgItem(dialog, IDC_GOTO_FROM_MINUTE),
                   GetDlgItem(dialog, IDC_GOTO_FROM_SECOND), rc.time_0, 0);
    date_combos_fill(GetDlgItem(dialog, IDC_GOTO_TO_MONTH), GetDlgItem(dialog, IDC_GOTO_TO_DAY), rc.date_1,
                     0);
    time_edits_set(GetDlgItem(dialog, IDC_GOTO_TO_HOUR), GetDlgItem(dialog, IDC_GOTO_TO_MINUTE),
                   GetDlgItem(dialog, IDC_GOTO_TO_SECOND), rc.time_1, 0);
    go_to.combos =
        DateCombos{GetDlgItem(dialog, IDC_GOTO_MONTH), GetDlgItem(dialog, IDC_GOTO_DAY), &go_to.day};
    date_combos_fill(go_to.combos.month, go_to.combos.day, go_to.day, rc.date_0 != rc.date_1);
    SendMessageA(go_to.combos.day, CB_LIMITTEXT, 2, 0);
    const int ids[3] = {IDC_GOTO_HOUR, IDC_GOTO_MINUTE, IDC_GOTO_SECOND};
    for (int i = 0; i < 3; ++i) {
        go_to.time_edit[i] = EditBinding{};
        go_to.time_edit[i].edit = GetDlgItem(dialog, ids[i]);
        go_to.time_edit[i].int_value = &go_to.time;
        SendMessageA(go_to.time_edit[i].edit, EM_LIMITTEXT, 2, 0);
    }
    go_to_times_show(dialog);
}

// A day typed into the day combo: an entry is taken as picked, anything else is replaced by the
// day kept, chosen in the list so that the next month picked keeps it. A refused day keeps the
// dialog with the day's field selected.
void go_to_day_typed(HWND dialog) {
    date_day_left(go_to.combos.day, go_to.day, [dialog] { return go_to_day_changed(dialog); });
}

void go_to_time_read(int part) {
    const RunControl& rc = run_control;
    const int32_t earliest = go_to.day == rc.date_0 ? rc.time_0 : 0;
    const int32_t latest = go_to.day == rc.date_1 ? rc.time_1 : SIM_DAY_SECONDS;
    edit_read_time_part(&go_to.time_edit[part - 1], earliest, latest, part);
}

}  // namespace

INT_PTR CALLBACK GoToDateTimeDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            go_to_init(dialog);
            return TRUE;
        case WM_HELP:
            return TRUE;
        case WM_COMMAND: {
            const int id = LOWORD(wparam), code = HIWORD(wparam);
            switch (id) {
                case IDC_GOTO_MONTH:
                    if (code == CBN_SELCHANGE) go_to_day_changed(dialog);
                    return TRUE;
                case IDC_GOTO_DAY:
                    if (code == CBN_SELCHANGE) {
                        go_to_day_changed(dialog);
                    } else if (code == CBN_KILLFOCUS && !dialog_leaving(dialog)) {
                        go_to_day_typed(dialog);
                    }
                    return TRUE;
                case IDC_GOTO_HOUR:
                case IDC_GOTO_MINUTE:
                case IDC_GOTO_SECOND:
                    if (field_left(dialog, code)) go_to_time_read(id - IDC_GOTO_HOUR + 1);
                    return TRUE;
                case IDOK:
                    // The field being typed in is read first; a refused one keeps the dialog.
                    if (!dialog_fields_settle(dialog, GetDlgItem(dialog, IDOK))) return TRUE;
                    results_goto(go_to.day, go_to.time);
                    EndDialog(dialog, 1);
                    return TRUE;
                case IDCANCEL:
                    EndDialog(dialog, 0);
                    return TRUE;
                default:
                    return FALSE;
            }
        }
        default:
            return FALSE;
    }
}

// ---------------------------------------------------------------------------------------------
// Arrows

void results_arrows_paint(HDC dc, int whole_grid) {
    if (sim_fd == -1 || !sim_pfsave || !results_arrows) return;
    const int32_t count = results_collect_arrows();
    const ResultArrow* arrows = static_cast<const ResultArrow*>(results_arrows);
    const ArrowPen pen = results_arrow_pen(cell_size);
    HPEN pens[2] = {CreatePen(PS_SOLID, pen.width, palette_color(color_pressure_results)),
                    CreatePen(PS_SOLID, pen.width, palette_color(color_flow_results))};
    for (int32_t i = 0; i < count; ++i) {
        const ResultArrow& a = arrows[i];
        if (a.out_of_limits) sketch_mark_error_cell(a.row, a.col);
        ArrowLine lines[3];
        const int n =
            whole_grid ? results_arrow_lines(a, cell_size, 0, 0, grid_cols * cell_size, grid_rows * cell_size,
                                             result_lines, results_max_value, results_max_flow, lines)
                       : results_arrow_lines(a, cell_size, view_row, view_col, view_cols * cell_size,
                                             view_rows * cell_size, result_lines, results_max_value,
                                             results_max_flow, lines);
        for (int k = 0; k < n; ++k) {
            const ArrowLine& l = lines[k];
            SelectGuard pen(dc, pens[l.pen]);
            MoveToEx(dc, l.x1, l.y1, nullptr);
            LineTo(dc, l.x2, l.y2);
        }
    }
    DeleteObject(pens[0]);
    DeleteObject(pens[1]);
}

// ---------------------------------------------------------------------------------------------

namespace {

void time_show(const char* text) { status_set_text(text, 1); }

int mode_enter_and_show() {
    if (!results_mode_enter()) return 0;
    if (sim_pfsave) {
        results_step_load();
        if (results_step_times) results_show_time(results_day, results_step_times[results_ti]);
    } else {
        results_step_load();
    }
    return 1;
}

}  // namespace

void results_window_install() {
    results_install();
    results_file_open_hook = results_file_fits;
    results_view_hook = results_view_fill;
    results_mode_enter_hook = mode_enter_and_show;
    results_time_show_hook = time_show;
}
