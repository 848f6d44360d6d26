// The Level Data dialog on the real dialog procedure: the list from the highest level down in
// the chosen length unit, renaming with the clash rule, the field limits, Replace with the
// question about zone volumes and the restacking of the levels, and Go To Level.
#include "TestSupport.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModelWorld.h"
#include "VORODID.h"
#include "model/ui/LevelDlg.h"

namespace {

struct LevelDataDlg : ModelWorld {
    HWND dialog = nullptr;

    void SetUp() override {
        ModelWorld::SetUp();
        message_box_set_unattended(true);
        default_units = 0;
        // ground 0 m + 3 m, first 3 m + 3.5 m, roof 6.5 m + 2.75 m; first is current.
        std::snprintf(level_current->name, sizeof level_current->name, "ground");
        level_insert(level_current, 3.5f);
        std::snprintf(level_current->name, sizeof level_current->name, "first");
        level_insert(level_current, 2.75f);
        std::snprintf(level_current->name, sizeof level_current->name, "roof");
        level_renumber();
        level_set_current(level_lowest->next);
    }
    void TearDown() override {
        if (dialog) DestroyWindow(dialog);
        message_box_set_unattended(false);
        ModelWorld::TearDown();
    }
    void open() {
        dialog = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_LEVEL_DATA), nullptr,
                                    LevelDataDlgProc, 0);
        ASSERT_TRUE(dialog);
    }
    std::vector<std::string> lines() {
        std::vector<std::string> out;
        const int n = (int)SendDlgItemMessageA(dialog, IDC_LEVEL_LIST, LB_GETCOUNT, 0, 0);
        for (int i = 0; i < n; ++i) {
            char text[128] = "";
            SendDlgItemMessageA(dialog, IDC_LEVEL_LIST, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
            out.push_back(text);
        }
        return out;
    }
    int selected() { return (int)SendDlgItemMessageA(dialog, IDC_LEVEL_LIST, LB_GETCURSEL, 0, 0); }
    std::string text(int id) {
        char t[128] = "";
        GetDlgItemTextA(dialog, id, t, sizeof t);
        return t;
    }
    void select(int line) {
        SendDlgItemMessageA(dialog, IDC_LEVEL_LIST, LB_SETCURSEL, line, 0);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_LEVEL_LIST, LBN_SELCHANGE), 0);
    }
    void type(int id, const char* value) {
        SetDlgItemTextA(dialog, id, value);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), 0);
    }
    void click(int id) { SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    void units(int index) {
        SendDlgItemMessageA(dialog, IDC_LEVEL_UNITS, CB_SETCURSEL, index, 0);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_LEVEL_UNITS, CBN_SELCHANGE), 0);
    }
    bool elevation_enabled() { return IsWindowEnabled(GetDlgItem(dialog, IDC_LEVEL_ELEVATION)) != FALSE; }
};

TEST_F(LevelDataDlg, ListsTheLevelsFromTheTopWithTheCurrentOneSelected) {
    open();
    EXPECT_EQ(lines(), (std::vector<std::string>{"  3            roof       6.5      2.75",
                                                 "  2           first       3.0      3.50",
                                                 "  1          ground       0.0      3.00"}));
    EXPECT_EQ(selected(), 1);
    EXPECT_EQ(text(IDC_LEVEL_NAME), "first");
    EXPECT_EQ(text(IDC_LEVEL_HEIGHT), "3.5");
    EXPECT_EQ(text(IDC_LEVEL_ELEVATION), "3");
    EXPECT_FALSE(elevation_enabled());
    select(2);
    EXPECT_EQ(text(IDC_LEVEL_NAME), "ground");
    EXPECT_TRUE(elevation_enabled());

    // In feet the list and both fields change; a height typed in feet is stored in metres.
    units(1);
    EXPECT_EQ(lines()[0], "  3            roof      21.3      9.02");
    EXPECT_EQ(selected(), 2);
    EXPECT_EQ(text(IDC_LEVEL_HEIGHT), "9.84252");
    type(IDC_LEVEL_HEIGHT, "10");
    message_box_script({ANSWER_NO});
    click(IDC_LEVEL_REPLACE);
    ASSERT_EQ(message_box_history().size(), 1u);
    EXPECT_EQ(message_box_history()[0].text,
              "Adjust zone volumes on level ground based on new level height of 10 ft?");
    EXPECT_NEAR(level_lowest->delHt, 3.048f, 1e-5);
    EXPECT_NEAR(level_lowest->next->refHt, 3.048f, 1e-5);
    EXPECT_NEAR(level_highest->refHt, 3.048f + 3.5f, 1e-5);
    EXPECT_EQ(project_modified, 1);
    EXPECT_EQ(errors(), 0);
}

TEST_F(LevelDataDlg, NamesMayNotClashExactly) {
    open();
    select(0);
    type(IDC_LEVEL_NAME, "ground");
    EXPECT_EQ(errors(), 1);
    EXPECT_NE(log.text().find("Level name may not match another level name"), std::string::npos);
    EXPECT_EQ(text(IDC_LEVEL_NAME), "roof");
    type(IDC_LEVEL_NAME, "has blank");
    EXPECT_EQ(errors(), 2);
    EXPECT_EQ(text(IDC_LEVEL_NAME), "roof");
    click(IDC_LEVEL_REPLACE);
    EXPECT_STREQ(level_highest->name, "roof");

    // Another case is another name; the level keeps its own name too.
    type(IDC_LEVEL_NAME, "Ground");
    EXPECT_EQ(errors(), 2);
    click(IDC_LEVEL_REPLACE);
    EXPECT_STREQ(level_highest->name, "Ground");
    EXPECT_STREQ(level_lowest->name, "ground");
    EXPECT_TRUE(message_box_history().empty());  // the height did not change
    EXPECT_EQ(lines()[0], "  3          Ground       6.5      2.75");
    EXPECT_EQ(selected(), 0);
    type(IDC_LEVEL_NAME, "Ground");
    EXPECT_EQ(errors(), 2);
}

TEST_F(LevelDataDlg, FieldLimits) {
    open();
    type(IDC_LEVEL_HEIGHT, "0.05");
    EXPECT_EQ(errors(), 1);
    EXPECT_EQ(text(IDC_LEVEL_HEIGHT), "   3.5");
    type(IDC_LEVEL_HEIGHT, "0.1");
    EXPECT_EQ(errors(), 1);
    select(2);
    type(IDC_LEVEL_ELEVATION, "-1000");
    EXPECT_EQ(errors(), 2);
    EXPECT_EQ(text(IDC_LEVEL_ELEVATION), "     0");
    type(IDC_LEVEL_ELEVATION, "-998");
    EXPECT_EQ(errors(), 2);
    click(IDC_LEVEL_REPLACE);
    EXPECT_FLOAT_EQ(level_lowest->refHt, -998.0f);
    // Only the lowest level's elevation counts: the others stack on it.
    EXPECT_FLOAT_EQ(level_lowest->next->refHt, -995.0f);
    EXPECT_NE(log.text().find("Value must not be less than 0.1 m"), std::string::npos);
}

// Nothing reaches a level before Replace; what Replace stored stays after Cancel.
TEST_F(LevelDataDlg, ReplaceScalesZoneVolumesAndMovesTheLevelsAbove) {
    level_set_current(level_lowest);
    two_rooms();
    at(7, 7);
    const int32_t a = zone_new_at_cursor(nullptr);
    at(7, 12);
    const int32_t b = zone_new_at_cursor(nullptr);
    ZnLst[a]->Vol = 30.0f;
    ZnLst[b]->Vol = 45.0f;
    level_set_current(level_lowest->next);

    open();
    select(2);
    type(IDC_LEVEL_HEIGHT, "4.5");
    EXPECT_FLOAT_EQ(level_lowest->delHt, 3.0f);
    message_box_script({ANSWER_YES});
    click(IDC_LEVEL_REPLACE);
    EXPECT_EQ(message_box_history()[0].text,
              "Adjust zone volumes on level ground based on new level height of 4.5 m?");
    EXPECT_FLOAT_EQ(ZnLst[a]->Vol, 45.0f);
    EXPECT_FLOAT_EQ(ZnLst[b]->Vol, 67.5f);
    EXPECT_FLOAT_EQ(level_lowest->delHt, 4.5f);
    EXPECT_FLOAT_EQ(level_lowest->next->refHt, 4.5f);
    EXPECT_FLOAT_EQ(level_highest->refHt, 8.0f);
    EXPECT_EQ(level_current, level_lowest->next);  // the scaling put the current level back
    click(IDCANCEL);
    EXPECT_FLOAT_EQ(level_lowest->delHt, 4.5f);
    EXPECT_EQ(lines()[2], "  1          ground       0.0      4.50");
}

// Dark runs of a control's picture along one pixel row band, as [left, right] pairs in dialog
// client coordinates: the words or fields drawn there. Gaps narrower than join pixels (the width
// of a blank of the list's font) join runs.
std::vector<std::pair<int, int>> ink_runs(HWND dialog, HWND control, int top, int bottom, int join) {
    RECT client;
    GetClientRect(control, &client);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    SendMessageA(control, WM_PRINTCLIENT, (WPARAM)dc, PRF_CLIENT | PRF_ERASEBKGND);
    POINT origin{0, 0};
    MapWindowPoints(control, dialog, &origin, 1);
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < client.right; ++x) {
        bool ink = false;
        for (int y = top; y < bottom && !ink; ++y) {
            const COLORREF c = GetPixel(dc, x, y);
            ink = GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 100;
        }
        if (!ink) continue;
        if (!runs.empty() && x - (runs.back().second - origin.x) <= join)
            runs.back().second = origin.x + x;
        else
            runs.push_back({origin.x + x, origin.x + x});
    }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return runs;
}

// The heading's words stand over the list's columns: each ends where its column's values end
// (they are printed right-aligned), whatever fonts the system gives the two controls.
TEST_F(LevelDataDlg, HeadingWordsEndWhereTheirColumnsEnd) {
    open();
    HWND heading = nullptr;
    char words[128] = "";
    for (HWND c = GetWindow(dialog, GW_CHILD); c && !heading; c = GetWindow(c, GW_HWNDNEXT)) {
        GetWindowTextA(c, words, sizeof words);
        if (words[0] == '#') heading = c;
    }
    ASSERT_NE(heading, nullptr);
    EXPECT_STREQ(words, "#                    Name                     Elev                   Height");

    HWND list = GetDlgItem(dialog, IDC_LEVEL_LIST);
    SendMessageA(list, LB_SETCURSEL, (WPARAM)-1, 0);
    RECT item;
    SendMessageA(list, LB_GETITEMRECT, 0, (LPARAM)&item);  // "  3            roof       6.5      2.75"
    RECT head;
    GetClientRect(heading, &head);
    HDC dc = GetDC(list);
    HGDIOBJ old = SelectObject(dc, (HFONT)SendMessageA(list, WM_GETFONT, 0, 0));
    SIZE blank{};
    GetTextExtentPoint32A(dc, " ", 1, &blank);
    SelectObject(dc, old);
    ReleaseDC(list, dc);
    const auto columns = ink_runs(dialog, list, item.top, item.bottom, blank.cx);
    const auto titles = ink_runs(dialog, heading, head.top, head.bottom, blank.cx);
    ASSERT_EQ(columns.size(), 4u);
    ASSERT_EQ(titles.size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_NEAR(titles[k].second, columns[k].second, 3) << "column " << k;
        EXPECT_LT(titles[k].first, titles[k].second);
    }
}

TEST_F(LevelDataDlg, GoToLevelMakesTheSelectedLevelCurrent) {
    open();
    select(0);
    click(IDC_LEVEL_GO_TO);
    EXPECT_EQ(level_current, level_highest);
    EXPECT_EQ(level_below, level_highest->prev);
}

}  // namespace
