// The Find and Find & Replace windows on their real templates and procedures, driven by
// messages: stepping through found items across levels, the refusals, Find All with both
// criteria, Replace All, the controls offered per kind, and a listed zone deleted meanwhile.
#include "TestSupport.h"
// After the test support: windows.h declares a FatalExit of its own.
#include "DialogKeys.h"
#include "FieldKeys.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NoActivation.h"
#include "SearchWorld.h"
#include "VORODID.h"
#include "core/MsgBox.h"
#include "core/Units.h"
#include "shell/Wutils.h"
#include "model/ui/SrchDlg.h"
#include "zaroredaz/Glyphs.h"

namespace {

struct SearchWindows : SearchWorld {
    NoActivation no_activation;
    void SetUp() override {
        SearchWorld::SetUp();
        message_box_set_unattended(true);
        message_box_reset();
    }
    void TearDown() override {
        if (find_window) SendMessageA(find_window, WM_CLOSE, 0, 0);
        if (replace_window) SendMessageA(replace_window, WM_CLOSE, 0, 0);
        message_box_set_unattended(false);
        SearchWorld::TearDown();
    }
    static void command(HWND w, int id, int code) { SendMessageA(w, WM_COMMAND, MAKEWPARAM(id, code), 0); }
    static void choose(HWND w, int id, int index) {
        SendDlgItemMessageA(w, id, CB_SETCURSEL, index, 0);
        command(w, id, CBN_SELCHANGE);
    }
    static void choose_text(HWND w, int id, const char* text) {
        const LRESULT at = SendDlgItemMessageA(w, id, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)text);
        ASSERT_GE(at, 0) << text;
        choose(w, id, (int)at);
    }
    static void type(HWND w, int id, const char* text) {
        SetDlgItemTextA(w, id, text);
        command(w, id, EN_KILLFOCUS);
    }
    static bool on(HWND w, int id) { return IsWindowEnabled(GetDlgItem(w, id)) != FALSE; }
    static bool ticked(HWND w, int id) { return IsDlgButtonChecked(w, id) == BST_CHECKED; }
    static std::string text(HWND w, int id) {
        char t[1024] = "";
        GetDlgItemTextA(w, id, t, sizeof t);
        return t;
    }
    static std::vector<std::string> listed(HWND w) {
        std::vector<std::string> out;
        const int n = (int)SendDlgItemMessageA(w, IDC_REPLACE_LIST, LB_GETCOUNT, 0, 0);
        for (int i = 0; i < n; i++) {
            char t[32] = "";
            SendDlgItemMessageA(w, IDC_REPLACE_LIST, LB_GETTEXT, i, (LPARAM)t);
            out.push_back(t);
        }
        return out;
    }
    static std::string last_box_caption() {
        return message_box_history().empty() ? std::string() : message_box_history().back().caption;
    }
};

TEST_F(SearchWindows, FindStepsThroughTheItemsFoundOnEveryLevel) {
    find_window_open(nullptr);
    HWND w = find_window;
    ASSERT_TRUE(w);
    choose(w, IDC_FIND_KIND, FIND_ZONE);
    EXPECT_TRUE(on(w, IDC_FIND_BY_NAME));
    EXPECT_TRUE(ticked(w, IDC_FIND_BY_NAME));
    EXPECT_EQ(text(w, IDC_FIND_TO), std::to_string(zone_count));
    SetDlgItemTextA(w, IDC_FIND_NAME, "Ze");
    command(w, IDC_FIND_NAME, CBN_EDITCHANGE);
    SendDlgItemMessageA(w, IDC_FIND_NAME, CB_SETCURSEL, (WPARAM)-1, 0);
    SetDlgItemTextA(w, IDC_FIND_NAME, "Ze");

    command(w, IDC_FIND_GO, BN_CLICKED);
    EXPECT_EQ(level_current, upper);  // Zenith, pushed last, comes first
    EXPECT_EQ(cursor_row, 7);
    EXPECT_EQ(highlight_level, upper);
    command(w, IDC_FIND_GO, BN_CLICKED);
    EXPECT_EQ(level_current, ground);
    EXPECT_EQ(highlight_col, 7);
    command(w, IDC_FIND_GO, BN_CLICKED);
    EXPECT_EQ(level_current, upper);
    EXPECT_TRUE(message_box_history().empty());

    // A number drawn nowhere after a search that found items.
    choose(w, IDC_FIND_KIND, FIND_OCCUPANT);
    EXPECT_FALSE(on(w, IDC_FIND_BY_NAME));
    Css extra{};
    css_add(&extra);  // never drawn
    choose(w, IDC_FIND_KIND, FIND_SOURCE);
    type(w, IDC_FIND_NUMBER, "2");
    command(w, IDC_FIND_GO, BN_CLICKED);
    ASSERT_EQ(message_box_history().size(), 1u);
    EXPECT_EQ(message_box_history()[0].text, "No items found");
    EXPECT_EQ(last_box_caption(), "Find");

    // A number outside the kind's range is refused and the old one stays.
    type(w, IDC_FIND_NUMBER, "9");
    EXPECT_EQ(find_number, 2);
    EXPECT_EQ(text(w, IDC_FIND_NUMBER), "2");

    SendMessageA(w, WM_CLOSE, 0, 0);
    EXPECT_EQ(find_window, nullptr);
    EXPECT_EQ(highlight_row, -1);
    EXPECT_EQ(find_current, nullptr);
}

// The Find window run as the program runs it, with the system's boxes: a word in the number gives
// one box at Enter, Tab and a click on Find (none at Esc or "Done"), the window stays with the
// number's earlier text selected, and Find does not search: the cursor stays on its empty cell
// and nothing is found (a search would move it to the zone of the number kept, or say "No items
// found").
TEST_F(SearchWindows, FocusARefusedNumberGivesOneBoxAndNoSearch) {
    UnhookWindowsHookEx(no_activation.hook);  // the window takes the focus as the program's does
    no_activation.hook = nullptr;
    find_kind = FIND_ZONE;
    auto open = [] {
        find_window_open(nullptr);
        MSG m;
        while (find_window && GetMessageA(&m, nullptr, 0, 0))
            if (!IsDialogMessageA(find_window, &m)) {
                TranslateMessage(&m);
                DispatchMessageA(&m);
            }
    };
    field_keys::FieldCase number{"Find, zone number",           open,       nullptr, IDC_FIND_NUMBER, "abc",
                                 "Not a valid number: \"abc\"", IDC_FIND_GO};
    // Each run starts with the cursor on an empty cell of the ground level; what a search made
    // there: "" for none.
    number.prepare = [level = ground](HWND) {
        level_set_current(level);
        cursor_row = cursor_col = 2;
    };
    ASSERT_EQ(object_layer[2][2], 0);
    number.made = [level = ground] {
        std::string made;
        if (cursor_row != 2 || cursor_col != 2 || level_current != level)
            made = "the cursor at " + std::to_string(cursor_row) + "," + std::to_string(cursor_col);
        if (find_hits || find_current) made += " items found";
        return made;
    };
    field_keys::expect_one_box_each({number});
}

// Tab and Shift+Tab through the number field and the name list leave the search by name as it
// was, and land on no radio button that is not chosen; a number typed into the field entered by
// Tab makes the search one by number, shown and used alike.
TEST_F(SearchWindows, FocusTabThroughTheFieldsKeepsTheSearchsChoice) {
    UnhookWindowsHookEx(no_activation.hook);  // the window takes the focus as the program's does
    no_activation.hook = nullptr;
    DialogKeys keys;
    find_window_open(nullptr);
    HWND w = find_window;
    ASSERT_TRUE(w);
    keys.dialog = w;
    SetForegroundWindow(w);
    choose(w, IDC_FIND_KIND, FIND_ZONE);
    ASSERT_EQ(find_mode, FIND_MODE_NAME);
    keys.enter(GetDlgItem(w, IDC_FIND_KIND));
    for (bool shift : {false, true})
        for (int i = 0; i < 6; i++) {
            keys.press(VK_TAB, shift);
            SCOPED_TRACE(std::to_string(i) + (shift ? " Shift+Tab" : " Tab"));
            EXPECT_EQ(find_mode, FIND_MODE_NAME);
            EXPECT_TRUE(ticked(w, IDC_FIND_BY_NAME));
            EXPECT_FALSE(ticked(w, IDC_FIND_BY_NUMBER));
            EXPECT_NE(GetFocus(), GetDlgItem(w, IDC_FIND_BY_NUMBER));
        }
    keys.enter(GetDlgItem(w, IDC_FIND_NUMBER));
    EXPECT_EQ(find_mode, FIND_MODE_NAME);
    SendDlgItemMessageA(w, IDC_FIND_NUMBER, EM_SETSEL, 0, -1);
    keys.type("2");
    keys.press(VK_TAB);
    EXPECT_EQ(find_mode, FIND_MODE_NUMBER);
    EXPECT_TRUE(ticked(w, IDC_FIND_BY_NUMBER));
    EXPECT_FALSE(ticked(w, IDC_FIND_BY_NAME));
    EXPECT_EQ(find_number, 2);
}

TEST_F(SearchWindows, FindWithoutItemsOfTheKindRefusesToSearch) {
    exposures_reset();
    find_kind = FIND_OCCUPANT;
    find_window_open(nullptr);
    HWND w = find_window;
    EXPECT_EQ(text(w, IDC_FIND_FROM), "N/A");
    EXPECT_FALSE(on(w, IDC_FIND_NUMBER));
    EXPECT_FALSE(on(w, IDC_FIND_GO));
    command(w, IDC_FIND_GO, BN_CLICKED);
    EXPECT_NE(log.text().find("There are no elements to search for."), std::string::npos);

    choose(w, IDC_FIND_KIND, FIND_UNDEFINED);
    EXPECT_TRUE(on(w, IDC_FIND_GO));
    EXPECT_FALSE(on(w, IDC_FIND_NUMBER));
    command(w, IDC_FIND_GO, BN_CLICKED);
    EXPECT_EQ(highlight_level, upper);  // the undefined path icon of level 2, pushed last
    EXPECT_EQ(highlight_row, 10);
}

TEST_F(SearchWindows, FindAllAndReplaceAllThroughTheWindow) {
    replace_window_open(nullptr);
    HWND w = replace_window;
    ASSERT_TRUE(w);
    EXPECT_FALSE(on(w, IDC_REPLACE_ALL));
    choose(w, IDC_REPLACE_KIND, RK_PATH);
    command(w, IDC_REPLACE_USE_CHOICE, BN_CLICKED);
    choose_text(w, IDC_REPLACE_CHOICE_PROP, "Element");
    SetDlgItemTextA(w, IDC_REPLACE_CHOICE_VALUE, "Door");
    command(w, IDC_REPLACE_USE_NUMBER, BN_CLICKED);
    choose_text(w, IDC_REPLACE_NUMBER_PROP, "Relative Elevation");
    choose(w, IDC_REPLACE_FIND_UNITS, 1);  // ft
    command(w, IDC_REPLACE_RANGE_UPPER, BN_CLICKED);
    EXPECT_FALSE(on(w, IDC_REPLACE_LOWER));
    type(w, IDC_REPLACE_UPPER, "4");  // 1.2192 m
    command(w, IDC_REPLACE_FIND_ALL, BN_CLICKED);
    EXPECT_EQ(listed(w), std::vector<std::string>{std::to_string(path_in)});
    EXPECT_TRUE(on(w, IDC_REPLACE_CURRENT_RESULTS));
    EXPECT_TRUE(on(w, IDC_REPLACE_ALL));
    EXPECT_EQ(text(w, IDC_REPLACE_LABELS).substr(0, 24), "Number:\nAirflow Element:");

    command(w, IDC_REPLACE_RANGE_BOTH, BN_CLICKED);
    type(w, IDC_REPLACE_LOWER, "0");
    type(w, IDC_REPLACE_UPPER, "10");
    command(w, IDC_REPLACE_FIND_ALL, BN_CLICKED);
    // The numeric criterion narrows the list of the first, which reverses it.
    EXPECT_EQ(listed(w), (std::vector<std::string>{std::to_string(path_out), std::to_string(path_in)}));

    choose_text(w, IDC_REPLACE_NEW_NUMBER_PROP, "Multiplier");
    type(w, IDC_REPLACE_NEW_NUMBER, "3");
    EXPECT_TRUE(ticked(w, IDC_REPLACE_SET_NUMBER));
    project_modified = 0;
    command(w, IDC_REPLACE_ALL, BN_CLICKED);
    EXPECT_EQ(PthLst[path_in]->mult, 3.0f);
    EXPECT_EQ(PthLst[path_out]->mult, 3.0f);
    EXPECT_EQ(PthLst[path_up]->mult, 1.0f);
    EXPECT_EQ(PthLst[path_in]->element, &afes[1]);
    EXPECT_EQ(project_modified, 1);

    // Nothing found: the message, and "Current Results" off.
    SetDlgItemTextA(w, IDC_REPLACE_CHOICE_VALUE, "Louvre");
    command(w, IDC_REPLACE_FIND_ALL, BN_CLICKED);
    EXPECT_EQ(message_box_history().back().text, "No items found");
    EXPECT_EQ(last_box_caption(), "Search");
    EXPECT_FALSE(on(w, IDC_REPLACE_CURRENT_RESULTS));
    EXPECT_TRUE(listed(w).empty());

    // Reopened: Replace All disabled and every box clear.
    SendMessageA(w, WM_CLOSE, 0, 0);
    EXPECT_EQ(replace_window, nullptr);
    EXPECT_EQ(search_list, nullptr);
    replace_window_open(nullptr);
    w = replace_window;
    EXPECT_FALSE(on(w, IDC_REPLACE_ALL));
    for (int id :
         {IDC_REPLACE_USE_CHOICE, IDC_REPLACE_USE_NUMBER, IDC_REPLACE_SET_CHOICE, IDC_REPLACE_SET_NUMBER})
        EXPECT_FALSE(ticked(w, id)) << id;
    EXPECT_EQ(replace_set_number, 0);
}

TEST_F(SearchWindows, ABodyWeightBoundBelowOneKilogramIsRefused) {
    replace_window_open(nullptr);
    HWND w = replace_window;
    choose(w, IDC_REPLACE_KIND, RK_OCCUPANT);
    choose_text(w, IDC_REPLACE_NUMBER_PROP, "Body Weight");
    type(w, IDC_REPLACE_LOWER, "75");
    type(w, IDC_REPLACE_LOWER, "0.5");
    EXPECT_EQ(replace_lower, 75.0f);
    command(w, IDC_REPLACE_USE_NUMBER, BN_CLICKED);
    type(w, IDC_REPLACE_UPPER, "85");
    command(w, IDC_REPLACE_FIND_ALL, BN_CLICKED);
    EXPECT_EQ(listed(w), std::vector<std::string>{std::to_string(occupant)});
}

TEST_F(SearchWindows, ControlNodesOfferNoNumericCriterionAndNoReplacement) {
    replace_window_open(nullptr);
    HWND w = replace_window;
    choose(w, IDC_REPLACE_KIND, RK_CONTROL);
    EXPECT_FALSE(on(w, IDC_REPLACE_NUMBER_PROP));
    EXPECT_FALSE(on(w, IDC_REPLACE_USE_NUMBER));
    command(w, IDC_REPLACE_FIND_ALL, BN_CLICKED);
    EXPECT_EQ(listed(w).size(), 4u);
    EXPECT_FALSE(on(w, IDC_REPLACE_ALL));
    EXPECT_FALSE(on(w, IDC_REPLACE_SET_CHOICE));
    SendDlgItemMessageA(w, IDC_REPLACE_LIST, LB_SETCURSEL, 0, 0);
    command(w, IDC_REPLACE_REMOVE, BN_CLICKED);
    EXPECT_EQ(listed(w).size(), 3u);
    EXPECT_FALSE(on(w, IDC_REPLACE_ALL));
    EXPECT_FALSE(on(w, IDC_REPLACE_NUMBER_PROP));
    EXPECT_NE(text(w, IDC_REPLACE_VALUES).find("Block"), std::string::npos);  // the next entry
}

TEST_F(SearchWindows, AZoneDeletedWhileListedLeavesTheList) {
    replace_window_open(nullptr);
    HWND w = replace_window;
    choose(w, IDC_REPLACE_KIND, RK_ZONE);
    command(w, IDC_REPLACE_FIND_ALL, BN_CLICKED);
    const size_t before = listed(w).size();
    zone_free(zone_b);
    const LRESULT at = SendDlgItemMessageA(w, IDC_REPLACE_LIST, LB_FINDSTRINGEXACT, (WPARAM)-1,
                                           (LPARAM)std::to_string(zone_b).c_str());
    ASSERT_GE(at, 0);
    SendDlgItemMessageA(w, IDC_REPLACE_LIST, LB_SETCURSEL, at, 0);
    command(w, IDC_REPLACE_LIST, LBN_SELCHANGE);
    EXPECT_EQ(message_box_history().back().text, "This zone is no longer in the project.");
    EXPECT_EQ(listed(w).size(), before - 1);

    // Replace All on the rest leaves the freed record alone.
    choose_text(w, IDC_REPLACE_NEW_NUMBER_PROP, "Temperature");
    choose(w, IDC_REPLACE_NEW_UNITS, 0);
    type(w, IDC_REPLACE_NEW_NUMBER, "300");
    command(w, IDC_REPLACE_ALL, BN_CLICKED);
    EXPECT_EQ(ZnLst[zone_a]->T0, 300.0f);
}

// Every units list of the window, for every kind's numeric criteria and replacements, offers
// only units the property converts into; choosing each and typing a value ends nothing.
TEST_F(SearchWindows, EveryUnitOfferedCanBeChosen) {
    replace_window_open(nullptr);
    HWND w = replace_window;
    struct Side {
        int property, units, edit;
        bool target;
    };
    const Side sides[] = {{IDC_REPLACE_NUMBER_PROP, IDC_REPLACE_FIND_UNITS, IDC_REPLACE_LOWER, false},
                          {IDC_REPLACE_NEW_NUMBER_PROP, IDC_REPLACE_NEW_UNITS, IDC_REPLACE_NEW_NUMBER, true}};
    for (int32_t kind = 0; kind < REPLACE_KIND_COUNT; kind++) {
        if (!replace_kind_has_records(kind)) continue;
        choose(w, IDC_REPLACE_KIND, kind);
        command(w, IDC_REPLACE_FIND_ALL, BN_CLICKED);
        for (const Side& side : sides) {
            const int properties = (int)SendDlgItemMessageA(w, side.property, CB_GETCOUNT, 0, 0);
            for (int position = 0; position < properties; position++) {
                choose(w, side.property, position);
                const int16_t category = side.target ? replace_target_numeric(kind, position).category
                                                     : replace_search_numeric(kind, position).category;
                std::vector<std::string> offered, convertible;
                const int count = (int)SendDlgItemMessageA(w, side.units, CB_GETCOUNT, 0, 0);
                for (int i = 0; i < count; i++) {
                    char t[64] = "";
                    SendDlgItemMessageA(w, side.units, CB_GETLBTEXT, i, (LPARAM)t);
                    offered.push_back(t);
                }
                for (int i = 0; i < units_count_plain(category); i++) convertible.push_back(units_name(category, i));
                SCOPED_TRACE(std::string(replace_kinds[kind]) + " property " + std::to_string(position));
                EXPECT_EQ(offered, convertible);
                for (int i = 0; i < count; i++) {
                    choose(w, side.units, i);
                    type(w, side.edit, "2");
                    if (!side.target && SendDlgItemMessageA(w, IDC_REPLACE_LIST, LB_GETCOUNT, 0, 0) > 0) {
                        SendDlgItemMessageA(w, IDC_REPLACE_LIST, LB_SETCURSEL, 0, 0);
                        command(w, IDC_REPLACE_LIST, LBN_SELCHANGE);
                    }
                }
            }
        }
    }
    for (const ShownBox& box : message_box_history())
        EXPECT_EQ(box.text.find("contaminant pointer"), std::string::npos) << box.caption << ": " << box.text;
}

}  // namespace
