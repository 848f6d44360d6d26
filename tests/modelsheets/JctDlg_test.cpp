// The "Duct Junction Properties" sheet on its real pages, run by the model's define and edit at
// the cursor: the pages of junctions and terminals, pages removed and appended as the icon
// changes, the downward duct a linking icon needs, the terminal data with their limits and
// shared area units, the balance question and the wind pressure options.
#include "SheetDriver.h"
#include "SheetCancel.h"
#include "FieldKeys.h"

#include <windows.h>

#include <utility>

#include <cstring>
#include <functional>

#include "VORODID.h"
#include "shell/FileCmdHooks.h"
#include "elements/DctElmt.h"
#include "model/ui/DuctDlg.h"
#include "model/DuctWorld.h"
#include "model/ui/JctDlg.h"
#include "model/RunControl.h"

namespace {

std::function<bool(SheetDriver&)> script;

int scripted_sheet(void*, Junction* j, DuctSegment* down) {
    junction_sheet(nullptr, j, down);
    SheetDriver s;
    s.take();
    bool ok = script(s);
    s.close();
    return ok ? 1 : 0;
}

struct JunctionSheetTest : SheetTest<DuctWorld> {
    alignas(8) unsigned char fcn_data[512] = {};
    FlowElement fcn{};

    void SetUp() override {
        SheetTest::SetUp();
        default_units = 0;
        wind_pages_always = 0;
        duct_element_defaults(FE_DCT_FCN, fcn_data);
        std::strcpy(fcn.name, "P1");
        fcn.type = FE_DCT_FCN;
        fcn.data = fcn_data;
        dfe_list = &fcn;
        junction_sheet_hook = scripted_sheet;
    }
    void TearDown() override {
        script = nullptr;
        dfe_list = nullptr;
        wind_pages_always = 0;
        SheetTest::TearDown();
    }
    // A terminal cell at (5, 5) with a duct above it, on the ambient side or in a zone.
    int32_t terminal(bool ambient) {
        vrun(5, 2, 4);
        zone_layer[5][5] = ambient ? ZONE_AMBIENT : 1;
        return junction(5, 5, CELL_TERMINAL);
    }
    static std::vector<std::string> titles(SheetDriver& s) {
        std::vector<std::string> out;
        for (int i = 0; i < s.page_count(); i++) out.push_back(s.page_title(i));
        return out;
    }
};

TEST_F(JunctionSheetTest, TerminalPagesDependOnTheAmbientCell) {
    struct Case {
        bool ambient, always;
        std::vector<std::string> pages;
    } cases[] = {
        {true, false, {"Junction", "Wind Pressure", "Terminal Data", "Filter and Schedule"}},
        {false, false, {"Junction", "Terminal Data", "Filter and Schedule"}},
        {false, true, {"Junction", "Wind Pressure", "Terminal Data", "Filter and Schedule"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pages.size());
        wind_pages_always = c.always ? 1 : 0;
        std::vector<std::string> seen_titles;
        script = [&](SheetDriver& s) {
            seen_titles = titles(s);
            return false;
        };
        EXPECT_EQ(terminal(c.ambient), 0);
        EXPECT_EQ(seen_titles, c.pages);
    }
}

TEST_F(JunctionSheetTest, JunctionHasAScheduleOfTemperatures) {
    hrun(5, 2, 4);
    hrun(5, 6, 8);
    std::vector<std::string> seen_titles;
    script = [&](SheetDriver& s) {
        seen_titles = titles(s);
        EXPECT_TRUE(s.checked(IDC_JCT_ICON_FIRST));  // 162 is not allowed with two ducts: 158
        EXPECT_FALSE(s.enabled(IDC_JCT_ICON_FIRST + 4));
        EXPECT_TRUE(s.enabled(IDC_JCT_TEMPERATURE));
        EXPECT_EQ(s.text(IDC_JCT_TEMPERATURE), "20");
        return s.ok();
    };
    const int32_t n = junction(5, 5, CELL_TERMINAL);
    ASSERT_GT(n, 0);
    EXPECT_EQ(seen_titles, (std::vector<std::string>{"Junction", "Schedule"}));
    EXPECT_EQ(JctLst[n]->icon, CELL_JUNCTION);
    EXPECT_EQ(JctLst[n]->type, JUNCTION_TYPE_JUNCTION);
}

// The sheet run modally with the system's boxes: a word in the temperature gives one box at
// Enter, Tab and a click on OK (none at Esc or Cancel), and the sheet stays with the field's
// earlier text selected; the next OK closes, and a temperature typed after the refusal is the one
// stored and shown again.
TEST_F(JunctionSheetTest, FocusARefusedTemperatureGivesOneBoxAndTheNextOkActs) {
    hrun(5, 2, 4);
    hrun(5, 6, 8);
    script = [](SheetDriver& s) { return s.ok(); };
    const int32_t n = junction(5, 5, CELL_TERMINAL);
    ASSERT_GT(n, 0);
    Junction* j = JctLst[n];
    sheet_kit_modeless = sheet_kit_hidden = false;
    auto open = [j] { junction_sheet(nullptr, j, nullptr); };
    field_keys::FieldCase temperature{"Junction, temperature", open, nullptr, IDC_JCT_TEMPERATURE, "abc",
                                      "Not a valid number: \"abc\""};
    field_keys::expect_one_box_each({temperature});
    temperature.good = "25";
    field_keys::expect_refusal_answered({temperature});
    EXPECT_NEAR(j->T0, 298.15f, 0.001f);
}

TEST_F(JunctionSheetTest, IconChoiceRemovesAndAppendsTheTerminalPages) {
    script = [&](SheetDriver& s) {
        EXPECT_EQ(s.page_count(), 4);
        EXPECT_FALSE(s.enabled(IDC_JCT_TEMPERATURE));
        EXPECT_EQ(s.text(IDC_JCT_TEMPERATURE), " N/A");
        s.click(IDC_JCT_ICON_FIRST + 1);  // 159, a junction
        EXPECT_EQ(titles(s), (std::vector<std::string>{"Junction", "Filter and Schedule"}));
        EXPECT_TRUE(s.enabled(IDC_JCT_TEMPERATURE));
        EXPECT_EQ(junction_at_ambient, 0);
        s.click(IDC_JCT_ICON_FIRST + 4);  // back to 162
        EXPECT_EQ(titles(s), (std::vector<std::string>{"Junction", "Filter and Schedule", "Wind Pressure",
                                                       "Terminal Data"}));
        EXPECT_EQ(junction_at_ambient, 1);
        EXPECT_EQ(JunctionWindCopy.orientation, ORIENT_DOWN);  // the duct above
        return s.ok();
    };
    const int32_t n = terminal(true);
    ASSERT_GT(n, 0);
    EXPECT_EQ(JctLst[n]->icon, CELL_TERMINAL);
    EXPECT_EQ(JctLst[n]->type, JUNCTION_TYPE_AMBIENT);
    EXPECT_EQ(JctLst[n]->orientation, ORIENT_DOWN);
    EXPECT_EQ(JctLst[n]->opposite, ORIENT_UP);
}

TEST_F(JunctionSheetTest, DownwardIconNeedsItsSegment) {
    duct_sheet_hook = [](void*, DuctSegment* d, int) {
        d->element = dfe_list;
        d->len = 3.0f;
        return true;
    };
    script = [&](SheetDriver& s) {
        EXPECT_FALSE(s.enabled(IDC_JCT_DOWN_DUCT));
        s.click(IDC_JCT_ICON_FIRST + 2);  // 160
        EXPECT_TRUE(s.enabled(IDC_JCT_DOWN_DUCT));
        EXPECT_EQ(junction_down_duct_wanted, 1);
        EXPECT_FALSE(s.ok());
        EXPECT_NE(errors().find("The duct segment must be defined"), std::string::npos);
        s.click(IDC_JCT_DOWN_DUCT);
        return s.ok();
    };
    const int32_t n = terminal(false);
    ASSERT_GT(n, 0);
    EXPECT_EQ(JctLst[n]->icon, CELL_JUNCTION_DOWN);
    ASSERT_NE(JctLst[n]->dct, nullptr);
    EXPECT_FLOAT_EQ(JctLst[n]->dct->len, 3.0f);
    EXPECT_EQ(JctLst[n]->dct->element, &fcn);
}

TEST_F(JunctionSheetTest, TerminalDataLimitsAndSharedAreaUnits) {
    struct Case {
        int edit;
        const char* typed;
        const char* message;
    } cases[] = {
        {IDC_JCT_LOSS, "0.0005", "Value must not be less than 0.001"},
        {IDC_JCT_FACE_AREA, "0", "Value must not be less than 0.0001 m"},
        {IDC_JCT_FLOW, "fast", "Not a valid number: \"fast\""},
        {IDC_JCT_BALANCE_MAX, "x", "Not a valid number: \"x\""},
    };
    script = [&](SheetDriver& s) {
        s.turn(1);
        EXPECT_EQ(s.page_title(1), "Terminal Data");
        EXPECT_EQ(s.text(IDC_JCT_DUCT_AREA), "0.0314");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            s.type(c.edit, c.typed);
            EXPECT_NE(errors().find(c.message), std::string::npos);
        }
        s.choose(IDC_JCT_AREA_UNITS, "cm\xB2");
        EXPECT_EQ(s.text(IDC_JCT_DUCT_AREA), "314");
        EXPECT_EQ(s.text(IDC_JCT_FACE_AREA), "   314");
        s.type(IDC_JCT_FACE_AREA, "200");
        s.put(IDC_JCT_LOSS, "0");
        EXPECT_FALSE(s.ok());
        s.put(IDC_JCT_LOSS, "0.5");
        return s.ok();
    };
    const int32_t n = terminal(false);
    ASSERT_GT(n, 0);
    const Junction* j = JctLst[n];
    EXPECT_FLOAT_EQ(j->loss_coef, 0.5f);
    EXPECT_NEAR(j->face_area, 0.02f, 1e-7);
    EXPECT_EQ(j->unit_area, 2);
    EXPECT_FLOAT_EQ(j->design_flow, 0.0f);
    EXPECT_FLOAT_EQ(j->balance_max, 0.8f);
}

TEST_F(JunctionSheetTest, BalanceCoefficientChangesOnlyWhenConfirmed) {
    script = [&](SheetDriver& s) {
        s.turn(1);
        message_box_script({ANSWER_NO});
        s.type(IDC_JCT_BALANCE_COEF, "0.3");
        EXPECT_NE(SheetDriver::boxes().find("Are you sure you want to change this value?"),
                  std::string::npos);
        EXPECT_EQ(s.text(IDC_JCT_BALANCE_COEF), "0");
        message_box_script({ANSWER_YES});
        s.type(IDC_JCT_BALANCE_COEF, "-1");
        EXPECT_NE(errors().find("Value must not be less than 0"), std::string::npos);
        message_box_script({ANSWER_YES});
        s.type(IDC_JCT_BALANCE_COEF, "0.4");
        s.click(IDC_JCT_BALANCE);
        return s.ok();
    };
    const int32_t n = terminal(false);
    ASSERT_GT(n, 0);
    EXPECT_FLOAT_EQ(JctLst[n]->balance_coef, 0.4f);
    EXPECT_EQ(JctLst[n]->balance, 1);
}

// One change of the balance coefficient asks once, whether the field is left before OK or OK
// leaves it: the value taken is shown padded to the field's width and asks nothing more on OK,
// and a No puts the stored value back and keeps it. A text that reads as the stored value is no
// change.
TEST_F(JunctionSheetTest, OneChangeOfTheBalanceCoefficientAsksOnce) {
    struct Case {
        const char* name;
        const char* typed;
        bool left;   // the field left before OK
        int answer;  // to the question (0: none expected)
        int questions;
        float kept;
        const char* shown_after_leaving;
    } cases[] = {
        {"left, Yes", "0.3", true, ANSWER_YES, 1, 0.3f, "   0.3"},
        {"left, No", "0.3", true, ANSWER_NO, 1, 0.25f, "0.25"},
        {"OK in the field, Yes", "0.3", false, ANSWER_YES, 1, 0.3f, nullptr},
        {"OK in the field, No", "0.3", false, ANSWER_NO, 1, 0.25f, nullptr},
        {"left, the same value written otherwise", "0.250", true, 0, 0, 0.25f, "0.250"},
        {"left, exponent", "2.5e-1", true, 0, 0, 0.25f, "2.5e-1"},
    };
    script = [](SheetDriver& s) { return s.ok(); };
    const int32_t n = terminal(false);
    ASSERT_GT(n, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JctLst[n]->balance_coef = 0.25f;
        script = [&](SheetDriver& s) {
            s.turn(1);
            EXPECT_EQ(s.page_title(s.page_index()), "Terminal Data");
            // A question past the first is answered Yes (its first button).
            if (c.answer) message_box_script({c.answer});
            if (c.left) {
                s.type(IDC_JCT_BALANCE_COEF, c.typed);
                EXPECT_EQ(s.text(IDC_JCT_BALANCE_COEF), c.shown_after_leaving);
                // Left again without a change: nothing asked.
                s.type(IDC_JCT_BALANCE_COEF, s.text(IDC_JCT_BALANCE_COEF).c_str());
            } else {
                s.put(IDC_JCT_BALANCE_COEF, c.typed);
            }
            return s.ok();
        };
        at(5, 5);
        EXPECT_EQ(junction_edit_at_cursor(nullptr), 1);
        int questions = 0;
        for (const ShownBox& b : message_box_history())
            if (b.text == "Are you sure you want to change this value?") questions++;
        message_box_reset();
        EXPECT_EQ(questions, c.questions);
        EXPECT_FLOAT_EQ(JctLst[n]->balance_coef, c.kept);
    }
}

// The sheet run modally with real keys and clicks: a balance coefficient typed and left by Tab
// before a click on OK, or typed and OK clicked straight away, asks one question; a Yes keeps
// the value typed, a No the stored one.
TEST_F(JunctionSheetTest, FocusABalanceCoefficientTypedAsksOnceUpToOk) {
    script = [](SheetDriver& s) { return s.ok(); };
    const int32_t n = terminal(false);
    ASSERT_GT(n, 0);
    junction_sheet_install();
    sheet_kit_modeless = sheet_kit_hidden = false;
    struct Case {
        const char* name;
        bool tab_first;
        int answer;
        float kept;
    } cases[] = {
        {"Tab, then OK, Yes", true, ANSWER_YES, 0.3f},
        {"Tab, then OK, No", true, ANSWER_NO, 0.25f},
        {"OK in the field, Yes", false, ANSWER_YES, 0.3f},
        {"OK in the field, No", false, ANSWER_NO, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JctLst[n]->balance_coef = 0.25f;
        message_box_reset();
        message_box_script({c.answer});
        dialog_actions().clear();
        dialog_actions().push_back([](HWND d) { PropSheet_SetCurSel(d, nullptr, 1); });
        dialog_actions().push_back([](HWND d) {
            SetForegroundWindow(d);
            HWND field = field_keys::typing_in(d, IDC_JCT_BALANCE_COEF);
            SetFocus(field);
            SendMessageA(field, EM_SETSEL, 0, -1);
        });
        dialog_actions().push_back([](HWND) {
            for (const char* k = "0.3"; *k; ++k) PostMessageA(GetFocus(), WM_CHAR, (WPARAM)*k, 1);
        });
        if (c.tab_first) dialog_actions().push_back([](HWND) { field_keys::key_post(VK_TAB); });
        dialog_actions().push_back([](HWND d) { input_click(GetDlgItem(d, IDOK)); });
        const std::vector<std::string> boxes = field_keys::boxes_of([] {
            at(5, 5);
            junction_edit_at_cursor(nullptr);
        });
        EXPECT_EQ(boxes, std::vector<std::string>{"Are you sure you want to change this value?"});
        EXPECT_FLOAT_EQ(JctLst[n]->balance_coef, c.kept);
    }
    message_box_reset();
}

TEST_F(JunctionSheetTest, WindOptionsOfATerminalOutdoors) {
    wind_speed_modifier_default = 0.36f;
    script = [&](SheetDriver& s) {
        s.turn(1);
        EXPECT_EQ(s.page_title(1), "Wind Pressure");
        EXPECT_TRUE(s.checked(IDC_JCT_WIND_NONE));
        EXPECT_FALSE(s.enabled(IDC_JCT_WIND_PRESSURE));
        s.click(IDC_JCT_WIND_CONSTANT);
        EXPECT_TRUE(s.enabled(IDC_JCT_WIND_PRESSURE));
        s.type(IDC_JCT_WIND_PRESSURE, "12");
        s.click(IDC_JCT_WIND_VARIABLE);
        EXPECT_FLOAT_EQ(JunctionWindCopy.wPmod, 0.36f);
        EXPECT_FALSE(s.enabled(IDC_JCT_WIND_PRESSURE));
        EXPECT_TRUE(s.enabled(IDC_JCT_WIND_MODIFIER));
        EXPECT_EQ(s.combo(IDC_JCT_WIND_PROFILE), " <required>");
        s.type(IDC_JCT_WIND_AZIMUTH, "400");
        EXPECT_NE(errors().find("Value must not be greater than 360"), std::string::npos);
        s.turn(0);
        EXPECT_EQ(s.page_index(), 1);
        EXPECT_NE(SheetDriver::boxes().find("The variable wind pressure option requires that a wind pressure "
                                            "profile be selected."),
                  std::string::npos);
        s.click(IDC_JCT_WIND_CONSTANT);
        return s.ok();
    };
    const int32_t n = terminal(true);
    ASSERT_GT(n, 0);
    EXPECT_EQ(JctLst[n]->flags & JUNCTION_WIND, JUNCTION_WIND);
    EXPECT_FLOAT_EQ(JctLst[n]->wPset, 12.0f);
    EXPECT_EQ(JctLst[n]->wind_profile, nullptr);
}

TEST_F(JunctionSheetTest, CancelAfterAnyPageLeavesTheModifiedStateAsItWas) {
    script = [&](SheetDriver& s) { return s.ok(); };
    const int32_t n = terminal(true);
    ASSERT_GT(n, 0);
    cancel_check::expect_modified_kept([n] {
        junction_sheet(nullptr, JctLst[n], nullptr);
        return std::exchange(sheet_kit_window, nullptr);
    });
}

TEST_F(JunctionSheetTest, CancelledEditLeavesTheTerminal) {
    script = [&](SheetDriver& s) { return s.ok(); };
    const int32_t n = terminal(false);
    ASSERT_GT(n, 0);
    script = [&](SheetDriver& s) {
        s.type(IDC_JCT_RELHT, "2.5");
        s.click(IDC_JCT_ICON_FIRST + 1);
        s.cancel();
        return false;
    };
    at(5, 5);
    EXPECT_EQ(junction_edit_at_cursor(nullptr), 0);
    EXPECT_EQ(JctLst[n]->icon, CELL_TERMINAL);
    EXPECT_FLOAT_EQ(JctLst[n]->relHt, 0.0f);
}

}  // namespace

namespace {

// The duct area shown is the flow area of the segment that reaches the terminal.
TEST_F(JunctionSheetTest, DuctAreaComesFromTheNeighbouringSegment) {
    duct_shape_of(&fcn)->flow_area = 0.05f;
    duct_sheet_hook = [](void*, DuctSegment* d, int) {
        d->element = dfe_list;
        return true;
    };
    vrun(5, 2, 4);
    ASSERT_GT(segment(3, 5), 0);
    zone_layer[5][5] = 1;
    std::string shown;
    script = [&](SheetDriver& s) {
        s.turn(1);
        shown = s.text(IDC_JCT_DUCT_AREA);
        return s.ok();
    };
    const int32_t n = junction(5, 5, CELL_TERMINAL);
    ASSERT_GT(n, 0);
    EXPECT_EQ(shown, "0.05");
    EXPECT_FLOAT_EQ(JctLst[n]->duct_area, 0.05f);
}

}  // namespace
