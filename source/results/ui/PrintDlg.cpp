#include <windows.h>

#include "results/ui/PrintDlg.h"

#include "VORODID.h"
#include "chart/ChartWnd.h"
#include "shell/Shell.h"
#include "shell/Startup.h"
#include "shell/Wutils.h"

PlotPrintFn plot_print_hook = XrtPrint;

namespace {

const int format_buttons[4] = {IDC_PG_BMP, IDC_PG_EMF, IDC_PG_PWMF, IDC_PG_WMF};  // codes 1..4

int format_of(int id) {
    for (int k = 0; k < 4; k++)
        if (format_buttons[k] == id) return k + 1;
    return 0;
}

}  // namespace

INT_PTR CALLBACK PrintGraphDlgProc(HWND d, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* r = reinterpret_cast<PrintGraphRequest*>(GetWindowLongPtrA(d, DWLP_USER));
    switch (message) {
        case WM_INITDIALOG:
            SetWindowLongPtrA(d, DWLP_USER, lparam);
            r = reinterpret_cast<PrintGraphRequest*>(lparam);
            window_center_on_owner(d, GetWindow(d, GW_OWNER));
            r->scale = XRT_SCALE_WIDTH;
            r->format = XRT_FORMAT_EMF;
            for (int& v : r->reserved) v = 0;
            r->clipboard = 0;
            CheckRadioButton(d, IDC_PG_NO_SCALING, IDC_PG_STRETCH, IDC_PG_WIDTH);
            CheckRadioButton(d, IDC_PG_BMP, IDC_PG_WMF, IDC_PG_EMF);
            CheckDlgButton(d, IDC_PG_CLIPBOARD, BST_UNCHECKED);
            return TRUE;
        case WM_HELP:
            html_help(d, help_path, PLOT_HELP_CONTEXT, 111);
            return TRUE;
        case WM_COMMAND: {
            const int id = LOWORD(wparam), code = HIWORD(wparam);
            if (!r) return FALSE;
            if (id >= IDC_PG_BMP && id <= IDC_PG_WMF) {
                CheckRadioButton(d, IDC_PG_BMP, IDC_PG_WMF, id);
                if (code == BN_CLICKED) r->format = format_of(id);
                return TRUE;
            }
            if (id >= IDC_PG_NO_SCALING && id <= IDC_PG_STRETCH) {
                CheckRadioButton(d, IDC_PG_NO_SCALING, IDC_PG_STRETCH, id);
                if (code == BN_CLICKED) r->scale = id - IDC_PG_NO_SCALING + 1;
                return TRUE;
            }
            if (id == IDOK) {
                r->clipboard = IsDlgButtonChecked(d, IDC_PG_CLIPBOARD) == BST_CHECKED ? 1 : 0;
                EndDialog(d, 1);
                return TRUE;
            }
            if (id == IDCANCEL) {
                EndDialog(d, 0);
                return TRUE;
            }
            return FALSE;
        }
        default:
            return FALSE;
    }
}

void print_graph_run(HWND owner, XrtChart chart) {
    PrintGraphRequest r{};
    r.chart = chart;
    HINSTANCE inst = app_instance ? app_instance : GetModuleHandleA(nullptr);
    if (DialogBoxParamA(inst, MAKEINTRESOURCEA(IDD_PRINT_GRAPH), owner, PrintGraphDlgProc, (LPARAM)&r) != 1)
        return;
    if (r.clipboard)
        XrtDrawToClipboard(r.chart, r.format);
    else if (plot_print_hook)
        plot_print_hook(r.chart, r.format, r.scale, r.reserved[0], r.reserved[1], r.reserved[2], r.reserved[3]);
}
