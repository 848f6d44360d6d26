// The element dialogs on their real templates and procedures: afe_new, afe_edit, dfe_new and
// dfe_edit run their dialogs in-process (created, never shown), and scripts, given in the
// order the dialogs open, drive each dialog by messages. A dialog that opens without a
// script is cancelled and fails the test.
#pragma once
#include "TestSupport.h"
#include "WindowStateReset.h"

#include <windows.h>

#include <commctrl.h>
#include <prsht.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "VORODID.h"
#include "app/WndProc.h"
#include "core/Heap.h"
#include "core/MsgBox.h"
#include "elements/ui/AfeDlg.h"
#include "elements/FlowElement.h"
#include "model/Levelw.h"
#include "model/ModelFlags.h"
#include "model/ModelList.h"
#include "model/Paths.h"
#include "project/ElemSections.h"
#include "zaroredaz/Layers.h"

using Script = std::function<void(HWND)>;

namespace elemdlg {

inline std::deque<Script>& scripts() {
    static std::deque<Script> queue;
    return queue;
}
inline std::vector<HWND>& scripted() {
    static std::vector<HWND> open;
    return open;
}
inline int& unscripted() {
    static int count = 0;
    return count;
}
inline std::vector<DWORD>& help_topics() {
    static std::vector<DWORD> topics;
    return topics;
}

// The script for the next dialog; a dialog without one is cancelled and counted.
inline void script_run(HWND dialog) {
    if (scripts().empty()) {
        ++unscripted();
        SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    Script s = std::move(scripts().front());
    scripts().pop_front();
    s(dialog);
}

// Runs a dialog in-process, never shown: created modeless on its template, driven by its
// script, answered with the result it ended with.
inline INT_PTR dialog_run(int template_id, HWND owner, DLGPROC proc, LPARAM param) {
    HWND dialog =
        CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(template_id), owner, proc, param);
    if (!dialog) {
        ADD_FAILURE() << "no dialog " << template_id;
        return -1;
    }
    script_run(dialog);
    INT_PTR result = element_dialog_result(dialog);
    if (result == -2) {
        ADD_FAILURE() << "the script left dialog " << template_id << " open";
        result = IDCANCEL;
    }
    DestroyWindow(dialog);
    return result;
}

// Set by sheet_ok; the sheet's result is 1 when OK was pressed and the sheet closed.
inline bool& sheet_ok_pressed() {
    static bool pressed = false;
    return pressed;
}

inline int CALLBACK sheet_hidden(HWND, UINT message, LPARAM lparam) {
    if (message == PSCB_PRECREATE) {
        auto* words = reinterpret_cast<WORD*>(lparam);
        DWORD* style =
            words[1] == 0xFFFF ? reinterpret_cast<DWORD*>(words + 6) : reinterpret_cast<DWORD*>(words);
        *style &= ~WS_VISIBLE;
    }
    return 0;
}

inline void pump() {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

inline INT_PTR sheet_run(PROPSHEETHEADERA* header) {
    header->dwFlags |= PSH_MODELESS | PSH_USECALLBACK;
    header->pfnCallback = sheet_hidden;
    HWND sheet = reinterpret_cast<HWND>(PropertySheetA(header));
    if (!sheet) {
        ADD_FAILURE() << "no sheet";
        return 0;
    }
    sheet_ok_pressed() = false;
    script_run(sheet);
    pump();
    const bool closed = PropSheet_GetCurrentPageHwnd(sheet) == nullptr;
    if (!closed) ADD_FAILURE() << "the script left the sheet open";
    const INT_PTR result = closed && sheet_ok_pressed() ? 1 : 0;
    DestroyWindow(sheet);
    return result;
}

inline HWND WINAPI help_record(HWND, LPCSTR, UINT, DWORD_PTR topic) {
    help_topics().push_back((DWORD)topic);
    return nullptr;
}

}  // namespace elemdlg

inline std::string text(HWND d, int id) {
    char t[256] = "";
    GetDlgItemTextA(d, id, t, sizeof t);
    return t;
}
// The text without the blanks that pad a value read back ("%6g").
inline std::string value(HWND d, int id) {
    std::string t = text(d, id);
    return t.substr(std::min(t.size(), t.find_first_not_of(' ')));
}
// Types a value and leaves the field.
inline void type(HWND d, int id, const char* value) {
    SetDlgItemTextA(d, id, value);
    SendMessageA(d, WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), (LPARAM)GetDlgItem(d, id));
}
inline void click(HWND d, int id) {
    SendMessageA(d, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(d, id));
}
// Checks a radio button of the group first..last and clicks it.
inline void choose(HWND d, int first, int last, int id) {
    CheckRadioButton(d, first, last, id);
    click(d, id);
}
inline void check(HWND d, int id, bool on) {
    CheckDlgButton(d, id, on ? BST_CHECKED : BST_UNCHECKED);
    click(d, id);
}
inline bool checked(HWND d, int id) { return IsDlgButtonChecked(d, id) == BST_CHECKED; }
inline bool enabled(HWND d, int id) { return IsWindowEnabled(GetDlgItem(d, id)) != FALSE; }
inline void units(HWND d, int combo, int index) {
    SendDlgItemMessageA(d, combo, CB_SETCURSEL, index, 0);
    SendMessageA(d, WM_COMMAND, MAKEWPARAM(combo, CBN_SELCHANGE), (LPARAM)GetDlgItem(d, combo));
}
inline int unit_selected(HWND d, int combo) { return (int)SendDlgItemMessageA(d, combo, CB_GETCURSEL, 0, 0); }
inline std::string combo_text(HWND d, int combo) {
    char t[64] = "";
    GetDlgItemTextA(d, combo, t, sizeof t);
    return t;
}
inline std::vector<std::string> combo_items(HWND d, int combo) {
    std::vector<std::string> out;
    const int n = (int)SendDlgItemMessageA(d, combo, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; ++i) {
        char t[64] = "";
        SendDlgItemMessageA(d, combo, CB_GETLBTEXT, i, (LPARAM)t);
        out.push_back(t);
    }
    return out;
}
inline std::vector<std::string> list_items(HWND d, int list) {
    std::vector<std::string> out;
    const int n = (int)SendDlgItemMessageA(d, list, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; ++i) {
        char t[128] = "";
        SendDlgItemMessageA(d, list, LB_GETTEXT, i, (LPARAM)t);
        out.push_back(t);
    }
    return out;
}
// The project file's text of the element list (duct: the duct elements' form); the count written
// comes back in *count (-1: no file).
inline std::string flow_elements_text(FlowElement* list, int duct, int32_t* count) {
    TempDir dir;
    const std::string path = dir.file("elements.txt");
    FILE* f = std::fopen(path.c_str(), "w");
    *count = -1;
    if (!f) return "";
    *count = write_flow_elements(list, f, duct);
    std::fclose(f);
    return read_text_file(path);
}
inline void ok(HWND d) { SendMessageA(d, WM_COMMAND, IDOK, 0); }
inline void cancel(HWND d) { SendMessageA(d, WM_COMMAND, IDCANCEL, 0); }
inline std::string caption(HWND d) {
    char t[128] = "";
    GetWindowTextA(d, t, sizeof t);
    return t;
}
// The page of a property sheet that shows now.
inline HWND page(HWND sheet) { return PropSheet_GetCurrentPageHwnd(sheet); }
// Title of a tab of a sheet.
inline std::string tab_text(HWND sheet, int index) {
    char t[128] = "";
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = t;
    item.cchTextMax = sizeof t;
    SendMessageA(PropSheet_GetTabControl(sheet), TCM_GETITEMA, index, (LPARAM)&item);
    return t;
}
// OK and Cancel of a sheet; OK may be refused by a page (the sheet then stays open).
inline void sheet_ok(HWND sheet) {
    elemdlg::sheet_ok_pressed() = true;
    PropSheet_PressButton(sheet, PSBTN_OK);
    elemdlg::pump();
}
inline void sheet_cancel(HWND sheet) {
    elemdlg::sheet_ok_pressed() = false;
    PropSheet_PressButton(sheet, PSBTN_CANCEL);
    elemdlg::pump();
}
inline void sheet_page(HWND sheet, int index) {
    PropSheet_SetCurSel(sheet, nullptr, index);
    elemdlg::pump();
}

inline int errors() { return error_report(ERR_COUNT_READ, "", 0, ""); }

struct ElemDlgWorld : ::testing::Test {
    ReporterReset reporter;
    FatalGuard fatal;
    LogCapture log;

    void SetUp() override {
        reset();
        element_dialogs_install();
        element_dialogs_reset();
        message_box_set_unattended(true);
        html_help_set(elemdlg::help_record);
        elemdlg::scripts().clear();
        elemdlg::unscripted() = 0;
        elemdlg::help_topics().clear();
        element_dialog_runners_set(elemdlg::dialog_run, elemdlg::sheet_run);
    }
    void TearDown() override {
        element_dialog_runners_set(nullptr, nullptr);
        EXPECT_EQ(elemdlg::unscripted(), 0) << "a dialog opened without a script";
        EXPECT_TRUE(elemdlg::scripts().empty()) << "a script was not used";
        html_help_set(nullptr);
        message_box_set_unattended(false);
        reset();
    }
    static void reset() {
        window_state_reset_all();
        if (library_pool) library_pool = pool_free(library_pool, "mblock");
    }
    // Scripts for the dialogs that the next call opens, in order.
    static void then(Script s) { elemdlg::scripts().push_back(std::move(s)); }
    bool logged(const std::string& t) { return log.text().find(t) != std::string::npos; }
    static bool shown(const std::string& t) {
        for (const ShownBox& b : message_box_history())
            if (b.text.find(t) != std::string::npos) return true;
        return false;
    }
    // The chooser's script choosing the type.
    static Script chooser(int type) {
        return [type](HWND d) {
            choose(d, AFE_CHOICE_BASE, AFE_CHOICE_BASE + FE_SUP_AFE, AFE_CHOICE_BASE + type);
            ok(d);
        };
    }
    // A new airflow element of the type, named, through the chooser and its dialog.
    static FlowElement* make(int type, const char* name, Script more = nullptr) {
        then(chooser(type));
        then([name, more](HWND d) {
            SetDlgItemTextA(d, IDC_EMD_NAME, name);
            if (more) more(d);
            ok(d);
        });
        return afe_new(nullptr);
    }
    static std::vector<std::string> names(FlowElement* first) {
        std::vector<std::string> out;
        for (FlowElement* e = first; e; e = e->next) out.push_back(e->name);
        return out;
    }
};
