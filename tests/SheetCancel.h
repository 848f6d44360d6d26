// Cancel of a property sheet leaves the project's modified state as it found it, whatever pages
// were shown: each page alone, then every page in turn, from an unmodified and from a modified
// project.
#pragma once
#include <windows.h>

#include <commctrl.h>
#include <prsht.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "model/ModelFlags.h"

namespace cancel_check {

inline void pump() {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

// `open` opens the sheet modeless and returns it.
inline void expect_modified_kept(const std::function<HWND()>& open) {
    enum { ALL_PAGES = -1 };
    for (const int32_t before : {0, 1}) {
        HWND sheet = open();
        ASSERT_TRUE(sheet);
        const int count = TabCtrl_GetItemCount(PropSheet_GetTabControl(sheet));
        DestroyWindow(sheet);
        pump();
        for (int page = ALL_PAGES; page < count; page++) {
            SCOPED_TRACE((page == ALL_PAGES ? std::string("every page") : "page " + std::to_string(page)) +
                         ", modified before " + std::to_string(before));
            project_modified = before;
            sheet = open();
            ASSERT_TRUE(sheet);
            for (int p = page == ALL_PAGES ? 0 : page; p <= (page == ALL_PAGES ? count - 1 : page); p++) {
                PropSheet_SetCurSel(sheet, nullptr, p);
                pump();
                EXPECT_EQ(PropSheet_HwndToIndex(sheet, PropSheet_GetCurrentPageHwnd(sheet)), p);
            }
            PropSheet_PressButton(sheet, PSBTN_CANCEL);
            pump();
            EXPECT_EQ(PropSheet_GetCurrentPageHwnd(sheet), nullptr) << "Cancel left the sheet open";
            DestroyWindow(sheet);
            pump();
            EXPECT_EQ(project_modified, before);
        }
    }
}

}  // namespace cancel_check
