#include <windows.h>

#include "zaroredaz/ui/CheckDlg.h"

#include <commctrl.h>

#include <cstdio>

#include "VORODID.h"
#include "shell/Shell.h"
#include "shell/AppState.h"
#include "shell/FileCmdHooks.h"
#include "shell/Startup.h"
#include "core/Error.h"
#include "shell/Fillers.h"
#include "shell/Wutils.h"
#include "model/Control.h"
#include "model/Jctns.h"
#include "model/Levelw.h"
#include "project/Prjinout.h"
#include "zaroredaz/Bsketch.h"
#include "zaroredaz/ui/CellPaint.h"
#include "zaroredaz/CheckList.h"
#include "zaroredaz/CursorNav.h"
#include "zaroredaz/Glyphs.h"
#include "zaroredaz/LevelCheck.h"
#include "zaroredaz/ui/Sketch.h"
#include "zaroredaz/ui/SketchWindow.h"
#include "shell/StatusText.h"

int32_t check_run_after_close = 0;

namespace {

int32_t column_inserted = 0;
enum : UINT { HTML_HELP_CONTEXT = 0x000F, HELP_TOPIC_CHECK = 1027 };

void sketch_repaint() {
    if (zaroredaz_window) InvalidateRect(zaroredaz_window, nullptr, FALSE);
}
void status_part0(const char* text) { status_set_text(text, 0); }
int renumber() { return check_building(0); }

void list_fill(HWND dialog) {
    HWND list = GetDlgItem(dialog, IDC_CHECK_LIST);
    if (!column_inserted) {
        fInsertListViewColumn(list, 0, 90, "Messages");
        column_inserted = 1;
    }
    SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
    int i = 0;
    for (CheckProblem* p = check_problems; p; p = p->next) fInsertListViewItem(list, i++, 0, 0, p->text);
    EnableWindow(GetDlgItem(dialog, IDC_CHECK_RUN), check_problems == nullptr);
}

// Takes the ZaroreDaz to the problem's level and cell and rings the cell.
void problem_locate(const CheckProblem* p) {
    sketch_cursor_set(p->row, p->col);
    if (!status_shows_step_time()) status_show_cursor();
    if (p->level) level_set_current(p->level);
    sketch_repaint();
    status_show_level();
    sketch_status_update();
    sketch_cursor_into_view();
    if (main_window) {
        RECT client;
        GetClientRect(main_window, &client);
        SendMessageA(main_window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    }
    highlight_cell_set(p->col, p->row, p->level);
}

void on_click(const NMHDR* header) {
    const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(header);
    LVHITTESTINFO hit{};
    hit.pt = click->ptAction;
    const int item = (int)SendMessageA(header->hwndFrom, LVM_SUBITEMHITTEST, 0, (LPARAM)&hit);
    if (item < 0 || !(hit.flags & LVHT_ONITEM)) return;
    if (const CheckProblem* p = check_problem_at(item)) problem_locate(p);
}

void on_close(HWND dialog) {
    DestroyWindow(dialog);
    column_inserted = 0;
    if (check_window == dialog) check_window = nullptr;
    sketch_repaint();
    highlight_cell_clear();
    if (check_run_after_close) {
        check_run_after_close = 0;
        if (main_window) SendMessageA(main_window, WM_COMMAND, MAKEWPARAM(IDM_RUN_SIMULATION, 2), 0);
    }
}

}  // namespace

void building_check_install() {
    check_problems_show_hook = check_problems_show;
    check_windows_close_hook = modeless_windows_close;
    check_repaint_hook = sketch_repaint;
    check_status_hook = status_part0;
    check_problems_free_hook = check_problems_release;
    building_renumber_hook = renumber;
}

void check_problems_show() {
    if (check_window) {
        SendMessageA(check_window, WM_INITDIALOG, 0, 0);
        return;
    }
    if (!check_problems) return;
    modeless_windows_close();
    check_window = CreateDialogParamA(app_instance, MAKEINTRESOURCEA(IDD_BUILDING_CHECK), main_window,
                                      BuildingCheckDlgProc, 0);
    if (check_window) ShowWindow(check_window, SW_SHOW);
}

void command_check_level(HWND) {
    check_problems_clear();
    auto control = control_check_problem_hook;
    auto junction = junction_problem_hook;
    control_check_problem_hook = check_problem_add;
    junction_problem_hook = check_problem_add;
    const int failed = check_level_icons();
    control_check_problem_hook = control;
    junction_problem_hook = junction;
    if (!failed && !check_problems) ERR_REPORT(SEV_NOTE, "Level data is complete");
    check_problems_show();
}

INT_PTR CALLBACK BuildingCheckDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_INITDIALOG:
            window_place_beside_sketch(dialog);
            list_fill(dialog);
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wparam)) {
                case IDOK:
                    SendMessageA(dialog, WM_CLOSE, 0, 0);
                    return TRUE;
                case IDC_CHECK_RERUN:
                    check_building(1);
                    return TRUE;
                case IDC_CHECK_RUN:
                    check_run_after_close = 1;
                    SendMessageA(dialog, WM_CLOSE, 0, 0);
                    return TRUE;
            }
            return FALSE;
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lparam);
            if (header->idFrom == IDC_CHECK_LIST && header->code == NM_CLICK) on_click(header);
            return TRUE;
        }
        case WM_HELP:
            html_help(dialog, help_path, HTML_HELP_CONTEXT, HELP_TOPIC_CHECK);
            return TRUE;
        case WM_CLOSE:
            on_close(dialog);
            return TRUE;
        default:
            return FALSE;
    }
}
