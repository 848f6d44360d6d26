#include <windows.h>

#include "app/ResultCmds.h"

#include "VORODID.h"
#include "app/AppMain.h"
#include "shell/AppState.h"
#include "core/MsgBox.h"
#include "model/Paths.h"
#include "model/ui/SrchDlg.h"
#include "model/Zones.h"
#include "results/Balance.h"
#include "results/ui/ExportDlg.h"
#include "results/Shaft.h"
#include "results/ui/ShaftDlg.h"
#include "results/Trnsys.h"
#include "zaroredaz/Bsketch.h"
#include "shell/FloatStat.h"
#include "zaroredaz/ui/SketchWindow.h"

namespace {

HINSTANCE instance() { return GetModuleHandleA(nullptr); }

void shaft_dialog_show() {
    floating_status_hide();
    DialogBoxParamA(instance(), MAKEINTRESOURCEA(IDD_SHAFT_REPORT), main_window, ShaftReportDlgProc, 0);
    floating_status_resume();
}

void balance_list(void* owner, int32_t kind, void* const* records, int32_t count) {
    replace_window_list(main_window ? main_window : (HWND)owner, kind, records, count);
}

}  // namespace

void command_export_results(HWND window, int32_t, HWND, int32_t) {
    if (path_count <= 0 && zone_count <= 0) {
        message_box("There are no zones or paths to export.", "VOZORAR2", BOX_OK | BOX_ICONEXCLAMATION);
        return;
    }
    floating_status_hide();
    DialogBoxParamA(instance(), MAKEINTRESOURCEA(IDD_EXPORT_DATA), window, ExportDataDlgProc, 0);
    floating_status_resume();
}

void command_shaft_report(HWND, int32_t, HWND, int32_t) {
    mode_draw_walls = mode_draw_boxes = mode_draw_ducts = mode_draw_links = 0;
    mode_delete_region = mode_delete_box = 0;
    sketch_dragging = 0;
    if (shaft_pick_state > 0) return;
    message_box("1. Left-click on the shaft zone icon.\n2. Left-click on first path icon.\n3. Left-click on "
                "second path icon.\n\nNOTE: Esc or Right-click to cancel during steps 1 and 2\n or to select no "
                "path during step 3.",
                "Steps to Creating a Shaft Report", BOX_OK);
    shaft_pick_state = shaft_report_pick(0);
}

void command_create_trnsys(HWND, int32_t, HWND, int32_t) {
    check_building(0);
    write_trnsys_file();
}

void result_commands_install() {
    shaft_dialog_hook = shaft_dialog_show;
    sketch_shaft_pick_hook = shaft_report_pick;
    sketch_shaft_finish_hook = shaft_report_finish;
    balance_list_hook = balance_list;
}
