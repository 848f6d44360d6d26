// The airflow element chooser and model dialogs through afe_new and afe_edit: defaults,
// derived values on OK, field limits and unit changes, the leakage kinds, name checks,
// Cancel, and the element section written for the created elements.
#include "TestSupport.h"
#include "FieldKeys.h"

#include <windows.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "../elements/ElementWorld.h"
#include "ElemDlgWorld.h"
#include "elements/ElementData.h"
#include "elements/ui/AeFanDlg.h"
#include "project/ElemSections.h"

namespace {

using AfeDlg = ElemDlgWorld;

::testing::AssertionResult near6(double actual, double expected) {
    if (std::fabs(actual - expected) <= 5e-6 * std::fabs(expected) + 1e-30)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected;
}

template <class T>
T* data(FlowElement* e) {
    return static_cast<T*>(e->data);
}

TEST_F(AfeDlg, ChooserOffersTwoWayModelsOnWallsAndStairsElsewhere) {
    sketch_arrays_alloc();
    struct Case {
        bool wall;
        int remembered;
        int expect;
    };
    const int base = AFE_CHOICE_BASE;
    const Case cases[] = {
        {false, 0, base},  // first use: "Orifice Area Data"
        {false, base + FE_PLR_SHAFT, base + FE_PLR_SHAFT},
        {true, base + FE_PLR_SHAFT, base},  // disabled now: back to the orifice
        {true, base + FE_DOR_PL2, base + FE_DOR_PL2},
        {false, base + FE_DOR_DOOR, base},
    };
    for (const Case& c : cases) {
        cursor_row = 5, cursor_col = 5;
        wall_layer[5][5] = c.wall ? CELL_WALL_H : 0;
        afe_chooser_choice = c.remembered;
        then([&](HWND d) {
            EXPECT_EQ(caption(d), "Airflow Element Models");
            EXPECT_TRUE(checked(d, c.expect)) << c.remembered;
            EXPECT_EQ(enabled(d, base + FE_PLR_STAIR), !c.wall);
            EXPECT_EQ(enabled(d, base + FE_PLR_SHAFT), !c.wall);
            EXPECT_EQ(enabled(d, base + FE_DOR_DOOR), c.wall);
            EXPECT_EQ(enabled(d, base + FE_DOR_PL2), c.wall);
            EXPECT_FALSE(enabled(d, base + FE_SUP_AFE));  // no element yet
            cancel(d);
        });
        EXPECT_EQ(afe_new(nullptr), nullptr);
    }
}

TEST_F(AfeDlg, ChooserRemembersTheLastChoice) {
    then(chooser(FE_PLR_QCN));
    then([](HWND d) {
        EXPECT_EQ(caption(d), "Powerlaw Model: Q = C(dP)^n");
        cancel(d);
    });
    EXPECT_EQ(afe_new(nullptr), nullptr);
    EXPECT_EQ(afe_chooser_choice, AFE_CHOICE_BASE + FE_PLR_QCN);
    EXPECT_EQ(afe_list, nullptr);
    then([](HWND d) {
        EXPECT_TRUE(checked(d, AFE_CHOICE_BASE + FE_PLR_QCN));
        cancel(d);
    });
    EXPECT_EQ(afe_new(nullptr), nullptr);
}

// Every model dialog opens from the chooser with its caption and the element's defaults.
TEST_F(AfeDlg, EveryModelOpensWithItsDefaults) {
    struct Case {
        int type;
        const char* caption;
        int edit;
        const char* shown;
        int combo;
        const char* unit;
        bool icon;
        int icon_checked = IDC_EMD_SMALL;
    };
    const Case cases[] = {
        {FE_PLR_ORFC, "Powerlaw Model: Orifice", IDC_EMD_E4, "0.112838", IDC_EMD_U4, "m", true},
        {FE_PLR_LEAK1, "Powerlaw Model: Leakage Area", IDC_EMD_E4, "10", IDC_EMD_U4, "Pa", true},
        {FE_PLR_CONN, "Powerlaw Model: Connection (ORVAN)", IDC_EMD_E1, "0.6", IDC_EMD_U2, "m\xB2", true},
        {FE_PLR_QCN, "Powerlaw Model: Q = C(dP)^n", IDC_EMD_E1, "0.01", 0, nullptr, true},
        {FE_PLR_FCN, "Powerlaw Model: F = C(dP)^n", IDC_EMD_E2, "0.5", 0, nullptr, true},
        {FE_PLR_TEST1, "Powerlaw Model: Test Data (1 point)", IDC_EMD_E2, "0.019", IDC_EMD_U2, "kg/s", true},
        {FE_PLR_TEST2, "Powerlaw Model: Test Data (2 points)", IDC_EMD_E3, "10", IDC_EMD_U3, "Pa", true},
        {FE_PLR_CRACK, "Powerlaw Model: Crack", IDC_EMD_E2, "2", IDC_EMD_U2, "mm", false},
        {FE_PLR_SHAFT, "Powerlaw Model: Shaft", IDC_EMD_E1, "3", IDC_EMD_U1, "m", true, IDC_EMD_LARGE},
        {FE_PLR_BDQ, "Backdraft Damper Model: Q = C(dP)^n", IDC_EMD_E3, "0.0001", 0, nullptr, false},
        {FE_PLR_BDF, "Backdraft Damper Model: F = C(dP)^n", IDC_EMD_E4, "0.5", 0, nullptr, false},
        {FE_QFR_QAB, "Quadratic Model: dP = aQ + bQ\xB2", IDC_EMD_E1, "0", 0, nullptr, true},
        {FE_QFR_FAB, "Quadratic Model: dP = aF + bF\xB2", IDC_EMD_E2, "0", 0, nullptr, true},
        {FE_QFR_CRACK, "Quadratic Model: Crack", IDC_EMD_E3, "5", IDC_EMD_U3, "cm", false},
        {FE_QFR_TEST2, "Quadratic Model: Test Data (2 points)", IDC_EMD_E4, "0.029", IDC_EMD_U4, "kg/s",
         true},
    };
    for (const Case& c : cases) {
        then(chooser(c.type));
        then([&](HWND d) {
            EXPECT_EQ(caption(d), c.caption);
            EXPECT_EQ(text(d, c.edit), c.shown) << c.caption;
            if (c.combo) {
                EXPECT_EQ(combo_text(d, c.combo), c.unit) << c.caption;
            }
            EXPECT_EQ(GetDlgItem(d, IDC_EMD_SMALL) != nullptr, c.icon) << c.caption;
            if (c.icon) EXPECT_TRUE(checked(d, c.icon_checked)) << c.caption;
            EXPECT_EQ(text(d, IDC_EMD_NAME), "");
            cancel(d);
        });
        EXPECT_EQ(afe_new(nullptr), nullptr);
    }
    EXPECT_EQ(afe_list, nullptr);
    EXPECT_EQ(project_pool, nullptr);  // a cancelled dialog allocates nothing
}

// The dialog of every model opened from the chooser on a new element, run modally as the program
// runs it with the system's boxes: Tab leaves every field with its default untouched, round
// to the first again, without a box; OK then takes the element, or says once what to change
// where the defaults make none (the dialog stays open).
TEST_F(AfeDlg, FocusEveryNewElementsDefaultsLetTabThroughAndOkSaysWhatToChange) {
    sketch_arrays_alloc();
    cursor_row = cursor_col = 5;
    struct Case {
        int type;
        const char* ok_refusal;  // the box OK gives on the defaults, or none
    };
    const Case cases[] = {
        {FE_PLR_ORFC, nullptr},
        {FE_PLR_LEAK1, "Leakage area must be greater than 0."},
        {FE_PLR_CONN, nullptr},
        {FE_PLR_QCN, nullptr},
        {FE_PLR_FCN, nullptr},
        {FE_PLR_TEST1, nullptr},
        {FE_PLR_TEST2, nullptr},
        {FE_PLR_CRACK, nullptr},
        {FE_PLR_STAIR, nullptr},
        {FE_PLR_SHAFT, nullptr},
        {FE_PLR_BDQ, nullptr},
        {FE_PLR_BDF, nullptr},
        {FE_QFR_QAB, "Coefficients a and b must not both be 0: enter a value above 0 for a or b."},
        {FE_QFR_FAB, "Coefficients a and b must not both be 0: enter a value above 0 for a or b."},
        {FE_QFR_CRACK, nullptr},
        {FE_QFR_TEST2, nullptr},
        {FE_DOR_DOOR, nullptr},
        {FE_DOR_PL2, nullptr},
        {FE_FAN_CMF, nullptr},
        {FE_FAN_CVF, nullptr},
        {FE_FAN_FAN, "Minimum of 4 points required: enter the fan's curve with Edit Fan Performance Data."},
        {FE_CSF_FSP, "Minimum of 4 points required."},
        {FE_CSF_QSP, "Minimum of 4 points required."},
        {FE_CSF_PSF, "Minimum of 4 points required."},
        {FE_CSF_PSQ, "Minimum of 4 points required."},
    };
    elemdlg::scripted_dialogs_end();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const bool door = c.type == FE_DOR_DOOR || c.type == FE_DOR_PL2;
        wall_layer[5][5] = door ? CELL_WALL_H : 0;
        const field_keys::DefaultsWalk w = field_keys::defaults_walk(
            chooser(c.type),
            [&c](HWND d) {
                for (int name : {IDC_EMD_NAME, IDC_FAN_NAME, IDC_CSF_NAME})
                    if (GetDlgItem(d, name)) SetDlgItemTextA(d, name, ("e" + std::to_string(c.type)).c_str());
            },
            [] { afe_new(nullptr); });
        ASSERT_NO_FATAL_FAILURE(field_keys::defaults_walk_went_round(w));
        const std::vector<std::string>& boxes = w.boxes;
        const bool stayed = w.stayed;
        if (c.ok_refusal) {
            EXPECT_EQ(boxes, std::vector<std::string>{c.ok_refusal});
            EXPECT_TRUE(stayed);
        } else {
            EXPECT_EQ(boxes, std::vector<std::string>{});
            EXPECT_FALSE(stayed);
        }
    }
    elemdlg::scripted_dialogs_begin();
}

// The model dialog run modally with the system's boxes: a word in the area gives one box at
// Enter, Tab and a click on OK (none at Esc or Cancel), and the dialog stays with the field's
// earlier text selected; the next OK closes, and an area typed after the refusal is the one
// stored and shown again.
TEST_F(AfeDlg, FocusARefusedAreaGivesOneBoxAndTheNextOkActs) {
    FlowElement* e = make(FE_PLR_ORFC, "door", [](HWND d) { type(d, IDC_EMD_E1, "0.01"); });
    ASSERT_NE(e, nullptr);
    elemdlg::scripted_dialogs_end();
    auto open = [e] { afe_edit(nullptr, e); };
    field_keys::FieldCase area{"orifice, area", open,  nullptr,
                               IDC_EMD_E1,      "abc", "Not a valid number: \"abc\""};
    field_keys::expect_one_box_each({area});
    area.good = "0.02";
    field_keys::expect_refusal_answered({area});
    elemdlg::scripted_dialogs_begin();
}

// The fan, fan performance and cubic spline dialogs keep a refused field the same way: one box
// at Enter, Tab and a click on OK, the dialog stays, and the next OK closes; a flow typed after
// the refusal is the one stored. The point fields of the last two hold no stored value.
TEST_F(AfeDlg, FocusARefusedFanOrSplineFieldKeepsItsDialog) {
    FlowElement* flow_fan = element_listed("supply", FE_FAN_CMF);
    FlowElement* curve_fan = element_listed("curve", FE_FAN_FAN);
    FlowElement* spline = element_listed("spline", FE_CSF_FSP);
    elemdlg::scripted_dialogs_end();
    // The curve fan and the spline given the four points their OK needs, in their dialogs.
    dialog_actions().push_back([](HWND d) {
        const char* const points[][2] = {{"0.5", "94.875"}, {"1", "89"}, {"2", "72"}, {"3", "43"}};
        for (const auto& point : points) {
            type(d, IDC_FANP_FLOW, point[0]);
            type(d, IDC_FANP_PRESSURE, point[1]);
            click(d, IDC_FANP_INSERT);
        }
        ok(d);
    });
    dialog_actions().push_back([](HWND d) {
        for (const char* x : {"1", "2", "3", "4"}) {
            type(d, IDC_CSF_X, x);
            type(d, IDC_CSF_Y, x);
            click(d, IDC_CSF_ADD);
        }
        ok(d);
    });
    const UINT_PTR timer = SetTimer(nullptr, 0, 25, dialog_timer);
    EXPECT_EQ(fan_performance_edit(static_cast<FanData*>(curve_fan->data), nullptr), 1);
    afe_edit(nullptr, spline);
    KillTimer(nullptr, timer);
    ASSERT_TRUE(dialog_actions().empty());
    ASSERT_EQ(data<SplineData>(spline)->count, 4);
    auto edit = [](FlowElement* element) { return [element] { afe_edit(nullptr, element); }; };
    auto performance = [curve_fan] { fan_performance_edit(static_cast<FanData*>(curve_fan->data), nullptr); };
    const std::string word = "Not a valid number: \"abc\"";
    field_keys::expect_refusal_answered({
        {"constant mass flow fan, flow", edit(flow_fan), nullptr, IDC_FAN_FLOW, "abc", word, IDOK, false,
         "2"},
        {"fan curve, cutoff", edit(curve_fan), nullptr, IDC_FAN_CUTOFF, "abc", word},
        {"fan performance, flow", performance, nullptr, IDC_FANP_FLOW, "abc", word},
        {"cubic spline, x", edit(spline), nullptr, IDC_CSF_X, "abc", word},
    });
    elemdlg::scripted_dialogs_begin();
}

TEST_F(AfeDlg, OrificeAreaAndDiameterFollowEachOtherAndDeriveOnOk) {
    FlowElement* e = make(FE_PLR_ORFC, "door", [](HWND d) {
        type(d, IDC_EMD_E1, "0.0314159");
        EXPECT_EQ(text(d, IDC_EMD_E4), "0.2");
        type(d, IDC_EMD_E4, "0.112838");
        EXPECT_EQ(text(d, IDC_EMD_E1), "0.01");
        units(d, IDC_EMD_U1, 1);  // ft2: the diameter moves to ft
        EXPECT_EQ(unit_selected(d, IDC_EMD_U4), 1);
        EXPECT_EQ(text(d, IDC_EMD_E1), "0.107639");
        EXPECT_EQ(text(d, IDC_EMD_E4), "0.370203");
        choose(d, IDC_EMD_SMALL, IDC_EMD_LARGE, IDC_EMD_LARGE);
        type(d, IDC_EMD_DESC, "front door");
    });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(afe_list, e);
    EXPECT_EQ(e->type, FE_PLR_ORFC);
    EXPECT_EQ(e->icon, 25);
    EXPECT_STREQ(e->description, "front door");
    auto* d = data<PlrOrfcData>(e);
    EXPECT_TRUE(near6(d->head.coef, 0.6 * 1.4142135 * 0.01));
    EXPECT_TRUE(near6(d->head.laminar, 2.708112e-05));
    EXPECT_EQ(d->unit_area, 1);
    EXPECT_EQ(d->unit_diameter, 1);
    EXPECT_EQ(project_modified, 1);
    EXPECT_EQ(errors(), 0);
}

TEST_F(AfeDlg, FieldLimitsAreInclusiveAndARefusedValueIsShownAgain) {
    struct Case {
        int type, edit;
        const char *value, *shown, *message;
    };
    const Case cases[] = {
        {FE_PLR_ORFC, IDC_EMD_E2, "0.49", "0.5", "Value must not be less than 0.5"},
        {FE_PLR_ORFC, IDC_EMD_E2, "1", "1", nullptr},
        {FE_PLR_ORFC, IDC_EMD_E3, "0.05", "0.6", "Value must not be less than 0.1"},
        {FE_PLR_ORFC, IDC_EMD_E3, "0.1", "0.1", nullptr},
        {FE_PLR_BDQ, IDC_EMD_E2, "1.6", "0.5", "Value must not be greater than 1.5"},
        {FE_PLR_BDQ, IDC_EMD_E4, "1.5", "1.5", nullptr},
        {FE_PLR_BDF, IDC_EMD_E1, "1e-10", "1e-10", nullptr},
        {FE_PLR_SHAFT, IDC_EMD_E3, "3", "10", "Value must not be less than 3.11"},        // 4 sqrt(6) / pi
        {FE_PLR_SHAFT, IDC_EMD_E4, "1.3", "0.1", "Value must not be greater than 1.22"},  // sqrt(6) / 2
        {FE_PLR_SHAFT, IDC_EMD_E4, "0", "0", nullptr},
        {FE_PLR_LEAK1, IDC_EMD_E2, "0.5", "0.6", "Value must not be less than 0.6"},
        {FE_QFR_QAB, IDC_EMD_E1, "0", "0", nullptr},
        {FE_QFR_FAB, IDC_EMD_E2, "-1e-6", "0", "Value must not be less than 0"},
        {FE_PLR_TEST1, IDC_EMD_E3, "abc", "0.5", "Not a valid number: "},
        {FE_DOR_DOOR, IDC_EMD_E1, "0", "2", "Value must not be less than 0.001"},
        {FE_DOR_DOOR, IDC_EMD_E4, "-1", "0.01", "Value must not be less than 0.001"},
        {FE_DOR_PL2, IDC_EMD_E3, "0", "0.78", "Value must not be less than 0.001"},
    };
    for (const Case& c : cases) {
        then(chooser(c.type));
        then([&](HWND d) {
            const int before = errors();
            type(d, c.edit, c.value);
            EXPECT_EQ(value(d, c.edit), c.shown) << c.type << " " << c.value;
            EXPECT_EQ(errors(), before + (c.message ? 1 : 0)) << c.type << " " << c.value;
            if (c.message) EXPECT_TRUE(logged(c.message)) << c.message;
            cancel(d);
        });
        afe_new(nullptr);
    }
}

TEST_F(AfeDlg, LeakageNeedsAnAreaAndMovesBetweenItsKinds) {
    then(chooser(FE_PLR_LEAK1));
    then([&](HWND d) {
        EXPECT_TRUE(checked(d, IDC_EMD_KIND1));
        EXPECT_EQ(combo_text(d, IDC_EMD_U1), "cm\xB2");
        SetDlgItemTextA(d, IDC_EMD_NAME, "gap");
        ok(d);  // every area is 0
        EXPECT_EQ(errors(), 1);
        EXPECT_TRUE(logged("Leakage area must be greater than 0."));
        EXPECT_EQ(element_dialog_result(d), -2);  // still open
        SetDlgItemTextA(d, IDC_EMD_E1, "5");
        choose(d, IDC_EMD_KIND1, IDC_EMD_KIND3, IDC_EMD_KIND2);  // 5 read as cm2/m
        EXPECT_EQ(combo_text(d, IDC_EMD_U1), "cm\xB2/m");
        EXPECT_EQ(text(d, IDC_EMD_E1), "5");
        ok(d);
    });
    FlowElement* e = afe_new(nullptr);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->type, FE_PLR_LEAK2);
    auto* d = data<PlrLeakData>(e);
    EXPECT_FLOAT_EQ(d->area_length, 0.0005f);
    EXPECT_EQ(d->area_item, 0.0f);
    EXPECT_EQ(d->area_area, 0.0f);
    // Cd 0.6, n 0.65, 10 Pa: Ct per metre = Cd sqrt 2 AL dPr^(0.5 - n).
    EXPECT_TRUE(near6(d->head.coef, 0.6 * 1.414213562 * 0.0005 * std::pow(10.0, -0.15)));
    // Text that is no number moves the area held until then to the new kind.
    then([this](HWND d) {
        EXPECT_TRUE(checked(d, IDC_EMD_KIND2));
        SetDlgItemTextA(d, IDC_EMD_E1, "abc");
        choose(d, IDC_EMD_KIND1, IDC_EMD_KIND3, IDC_EMD_KIND3);
        EXPECT_TRUE(logged("Not a valid number: "));
        EXPECT_EQ(combo_text(d, IDC_EMD_U1), "cm\xB2/m\xB2");
        EXPECT_EQ(text(d, IDC_EMD_E1), "5");
        ok(d);
    });
    EXPECT_EQ(afe_edit(nullptr, e), 0);
    EXPECT_EQ(e->type, FE_PLR_LEAK3);
    EXPECT_FLOAT_EQ(data<PlrLeakData>(e)->area_area, 0.0005f);
    EXPECT_EQ(data<PlrLeakData>(e)->area_length, 0.0f);
}

TEST_F(AfeDlg, LeakageTakesTheIpDefaultsOnceOnly) {
    default_units = 1;
    then(chooser(FE_PLR_LEAK1));
    then([](HWND d) {
        EXPECT_EQ(text(d, IDC_EMD_E2), "1");
        EXPECT_EQ(text(d, IDC_EMD_E4), "0.0160746");
        EXPECT_EQ(combo_text(d, IDC_EMD_U4), "in. H20");
        cancel(d);
    });
    afe_new(nullptr);
    then([](HWND d) { ok(d); });  // the chooser reopens on the leakage model
    then([](HWND d) {
        EXPECT_EQ(text(d, IDC_EMD_E2), "0.6");
        EXPECT_EQ(text(d, IDC_EMD_E4), "10");
        cancel(d);
    });
    afe_new(nullptr);
    EXPECT_EQ(errors(), 0);
}

TEST_F(AfeDlg, NamesAreCheckedAgainstTheListAndKeptInNameOrder) {
    ASSERT_NE(make(FE_PLR_QCN, "m_one"), nullptr);
    ASSERT_NE(make(FE_PLR_FCN, "a_two"), nullptr);
    then(chooser(FE_PLR_QCN));
    then([&](HWND d) {
        SetDlgItemTextA(d, IDC_EMD_NAME, "m_one");
        ok(d);
        EXPECT_TRUE(logged("May not use existing name"));
        EXPECT_EQ(text(d, IDC_EMD_NAME), "");  // the old name again
        SetDlgItemTextA(d, IDC_EMD_NAME, "has blank");
        ok(d);
        EXPECT_TRUE(logged("Blanks not permitted in name"));
        SetDlgItemTextA(d, IDC_EMD_NAME, "z_three");
        ok(d);
    });
    ASSERT_NE(afe_new(nullptr), nullptr);
    EXPECT_EQ(names(afe_list), (std::vector<std::string>{"a_two", "m_one", "z_three"}));

    // Renaming keeps the record; an unchanged name passes the check.
    FlowElement* m = elmt_find_quiet(afe_list, "m_one");
    then([](HWND d) {
        SetDlgItemTextA(d, IDC_EMD_NAME, "b_renamed");
        ok(d);
    });
    EXPECT_NE(afe_edit(nullptr, m), 0);
    EXPECT_STREQ(m->name, "b_renamed");
    EXPECT_EQ(names(afe_list), (std::vector<std::string>{"a_two", "b_renamed", "z_three"}));
    then([](HWND d) { ok(d); });
    EXPECT_EQ(afe_edit(nullptr, m), 0);
    EXPECT_EQ(errors(), 2);
}

TEST_F(AfeDlg, NameAndDescriptionLimits) {
    then(chooser(FE_PLR_QCN));
    then([](HWND d) {
        EXPECT_EQ(SendDlgItemMessageA(d, IDC_EMD_NAME, EM_GETLIMITTEXT, 0, 0), 15);
        EXPECT_EQ(SendDlgItemMessageA(d, IDC_EMD_DESC, EM_GETLIMITTEXT, 0, 0), 70);
        cancel(d);
    });
    afe_new(nullptr);
}

TEST_F(AfeDlg, CancelLeavesAnEditedElementAsItWas) {
    FlowElement* e = make(FE_DOR_DOOR, "door");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->icon, 24);
    const DorData before = *data<DorData>(e);
    then([](HWND d) {
        choose(d, IDC_EMD_SMALL, IDC_EMD_LARGE, IDC_EMD_LARGE);
        type(d, IDC_EMD_DESC, "changed");
        type(d, IDC_EMD_E1, "3");
        units(d, IDC_EMD_U2, 1);
        cancel(d);
    });
    EXPECT_EQ(afe_edit(nullptr, e), 0);
    EXPECT_EQ(e->icon, 24);
    EXPECT_STREQ(e->description, "");
    EXPECT_EQ(std::memcmp(&before, e->data, sizeof before), 0);
}

TEST_F(AfeDlg, TwoWayModelsStoreTheirIconsAndDerivedValues) {
    FlowElement* door = make(FE_DOR_DOOR, "door", [](HWND d) {
        EXPECT_TRUE(checked(d, IDC_EMD_SMALL));
        choose(d, IDC_EMD_SMALL, IDC_EMD_LARGE, IDC_EMD_LARGE);
    });
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->icon, 27);
    EXPECT_TRUE(near6(data<DorData>(door)->head.coef, 1.764938));
    FlowElement* pl2 = make(FE_DOR_PL2, "pl2");
    ASSERT_NE(pl2, nullptr);
    EXPECT_EQ(pl2->icon, 24);
    EXPECT_TRUE(near6(data<DorPl2Data>(pl2)->head.coef, 0.8824692));
    EXPECT_TRUE(near6(data<DorPl2Data>(pl2)->height2, 0.444444));
    then([](HWND d) {
        EXPECT_TRUE(checked(d, IDC_EMD_LARGE));
        cancel(d);
    });
    afe_edit(nullptr, door);
}

// A stored two-way element whose size or discharge coefficient is not above 0, or whose
// minimum temperature difference is negative (fields the dialog shows but that were not typed
// in it): OK names the value and keeps the dialog open; the element stays as it was.
TEST_F(AfeDlg, TwoWayDataOutOfRangeAreRefusedOnOk) {
    FlowElement* door = make(FE_DOR_DOOR, "door");
    FlowElement* pl2 = make(FE_DOR_PL2, "pl2");
    ASSERT_NE(door, nullptr);
    ASSERT_NE(pl2, nullptr);
    struct Case {
        const char* name;
        FlowElement* element;
        float* field;
        float value;
        const char* message;
    };
    DorData* d = data<DorData>(door);
    DorPl2Data* p = data<DorPl2Data>(pl2);
    const Case cases[] = {
        {"door of height 0", door, &d->height, 0, "Height must be greater than 0."},
        {"door of negative width", door, &d->width, -0.8f, "Width must be greater than 0."},
        {"door of discharge coefficient 0", door, &d->cd, 0, "Discharge coefficient must be greater than 0."},
        {"door of negative minimum temperature difference", door, &d->dt_min, -1,
         "Minimum temperature difference must not be negative."},
        {"two openings of negative height", pl2, &p->height, -2, "Height must be greater than 0."},
        {"two openings of width 0", pl2, &p->width, 0, "Width must be greater than 0."},
        {"two openings of negative discharge coefficient", pl2, &p->cd, -0.78f,
         "Discharge coefficient must be greater than 0."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float kept = *c.field;
        *c.field = c.value;
        const DorData door_before = *d;
        const DorPl2Data pl2_before = *p;
        const size_t logged_before = log.text().size();
        then([&](HWND dialog) {
            const int before = errors();
            ok(dialog);
            EXPECT_EQ(errors(), before + 1);
            EXPECT_NE(log.text().find(c.message, logged_before), std::string::npos) << log.text();
            EXPECT_EQ(element_dialog_result(dialog), -2);  // still open
            cancel(dialog);
        });
        EXPECT_EQ(afe_edit(nullptr, c.element), 0);
        EXPECT_EQ(std::memcmp(&door_before, d, sizeof door_before), 0);
        EXPECT_EQ(std::memcmp(&pl2_before, p, sizeof pl2_before), 0);
        *c.field = kept;
    }
}

TEST_F(AfeDlg, StairwellTreadsAndLevelHeight) {
    level_insert(nullptr, 0.0f);
    level_insert(level_current, 4.0f);  // the upper level is current
    level_lowest->delHt = 2.5f;
    FlowElement* e = make(FE_PLR_STAIR, "stair", [](HWND d) {
        EXPECT_EQ(text(d, IDC_EMD_E1), "2.5");
        EXPECT_TRUE(checked(d, IDC_EMD_CLOSED));
        EXPECT_TRUE(checked(d, IDC_EMD_LARGE));
        type(d, IDC_EMD_E3, "3");
        choose(d, IDC_EMD_OPEN, IDC_EMD_CLOSED, IDC_EMD_OPEN);
    });
    ASSERT_NE(e, nullptr);
    auto* d = data<PlrStairData>(e);
    EXPECT_EQ(d->treads, 1);
    const double ae = (1 - 0.14 * std::sqrt(3.0)) * 12.5 * 2.5 * 0.089;
    EXPECT_TRUE(near6(d->head.coef, ae * 0.8485281372));
    EXPECT_EQ(e->icon, 25);
}

// Test data that give no powerlaw or quadratic are refused and nothing non-finite is stored.
TEST_F(AfeDlg, TestDataWithoutAModelAreRefused) {
    struct Case {
        int type;
        const char *e1, *e2, *e3, *e4, *message;
    };
    const Case cases[] = {
        {FE_PLR_TEST2, "4", "0.019", "4", "0.029", "The pressures must be different"},
        {FE_PLR_TEST2, "4", "0.019", "10", "0.019", "The flows must be different"},
        {FE_PLR_TEST2, "4", "0.019", "4.000001", "0.029", "The test data give no finite coefficients."},
        {FE_QFR_TEST2, "4", "0.019", "4", "0.029", "The pressures must be different"},
        {FE_QFR_TEST2, "4", "0", "10", "0.029", "The flows must not be 0"},
        {FE_QFR_TEST2, "4", "1e-30", "10", "2e-30", "The test data give no finite coefficients."},
    };
    for (const Case& c : cases) {
        then(chooser(c.type));
        then([&](HWND d) {
            SetDlgItemTextA(d, IDC_EMD_NAME, "t");
            type(d, IDC_EMD_E1, c.e1);
            type(d, IDC_EMD_E2, c.e2);
            type(d, IDC_EMD_E3, c.e3);
            type(d, IDC_EMD_E4, c.e4);
            const int before = errors();
            ok(d);
            EXPECT_EQ(errors(), before + 1) << c.message;
            EXPECT_TRUE(logged(c.message)) << c.message;
            EXPECT_EQ(element_dialog_result(d), -2);  // still open
            cancel(d);
        });
        EXPECT_EQ(afe_new(nullptr), nullptr) << c.message;
    }
    // Distinct points are accepted, the exponent stored as computed.
    FlowElement* e = make(FE_PLR_TEST2, "t2");
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(near6(data<PlrTest2Data>(e)->head.expt, 0.4614876));
    FlowElement* q = make(FE_QFR_TEST2, "q2");
    ASSERT_NE(q, nullptr);
    EXPECT_NEAR(data<QfrTest2Data>(q)->a, -44.6461, 1e-3);
    EXPECT_TRUE(std::isfinite(data<QfrTest2Data>(q)->b));
}

TEST_F(AfeDlg, QuadraticCrackAndDirectForms) {
    FlowElement* c = make(FE_QFR_CRACK, "crack", [this](HWND d) {
        type(d, IDC_EMD_E4, "-1");
        EXPECT_TRUE(logged("Value must not be less than 0"));
        EXPECT_EQ(text(d, IDC_EMD_E4), "2");
    });
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(near6(data<QfrCrackData>(c)->a, 565.6455));
    EXPECT_TRUE(near6(data<QfrCrackData>(c)->b, 90835.48));
    // A direct form takes a = 0 or b = 0 (a pure quadratic, a linear law), not both: OK says so
    // once and the dialog stays until one is above 0.
    struct Direct {
        int type;
        const char *a, *b;
        float stored_a, stored_b;
    };
    const Direct forms[] = {
        {FE_QFR_QAB, "0", "250", 0.0f, 250.0f},
        {FE_QFR_FAB, "3.5", "0", 3.5f, 0.0f},
        {FE_QFR_QAB, "1e-07", "0", 1e-7f, 0.0f},
    };
    int made = 0;
    for (const Direct& f : forms) {
        SCOPED_TRACE(f.type);
        const int before = errors();
        const std::string name = "ab" + std::to_string(made++);
        FlowElement* ab = make(f.type, name.c_str(), [&f, before](HWND d) {
            ok(d);  // a = b = 0 as created
            EXPECT_EQ(errors(), before + 1);
            EXPECT_EQ(element_dialog_result(d), -2);  // still open
            type(d, IDC_EMD_E1, f.a);
            type(d, IDC_EMD_E2, f.b);
        });
        ASSERT_NE(ab, nullptr);
        EXPECT_EQ(errors(), before + 1);
        EXPECT_TRUE(logged("Coefficients a and b must not both be 0: enter a value above 0 for a or b."));
        EXPECT_EQ(data<QfrData>(ab)->a, f.stored_a);
        EXPECT_EQ(data<QfrData>(ab)->b, f.stored_b);
    }
}

TEST_F(AfeDlg, UnitChangesShowTheSameValue) {
    FlowElement* e = make(FE_PLR_TEST1, "t1", [](HWND d) {
        units(d, IDC_EMD_U1, 1);  // in. H20
        EXPECT_EQ(text(d, IDC_EMD_E1), "0.0160746");
        type(d, IDC_EMD_E1, "0.02");
        units(d, IDC_EMD_U1, 0);
        EXPECT_EQ(text(d, IDC_EMD_E1), "4.9768");
    });
    ASSERT_NE(e, nullptr);
    EXPECT_NEAR(data<PlrTest1Data>(e)->dp, 4.9768f, 1e-4f);
    EXPECT_EQ(data<PlrTest1Data>(e)->unit_dp, 0);
}

TEST_F(AfeDlg, F1OpensTheDialogsTopic) {
    then(chooser(FE_PLR_CRACK));
    then([](HWND d) {
        SendMessageA(d, WM_HELP, 0, 0);
        cancel(d);
    });
    afe_new(nullptr);
    EXPECT_EQ(elemdlg::help_topics(), (std::vector<DWORD>{1120}));
}

TEST_F(AfeDlg, LibraryModeUsesTheLibraryList) {
    ASSERT_NE(make(FE_PLR_QCN, "same"), nullptr);
    library_mode = 1;
    FlowElement* lib = make(FE_PLR_QCN, "same");  // another list: the name is free there
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(afe_lib_list, lib);
    EXPECT_NE(library_pool, nullptr);
    EXPECT_EQ(names(afe_list), std::vector<std::string>{"same"});
    library_mode = 0;
}

TEST_F(AfeDlg, ANewIconReachesThePathsOfTheElement) {
    sketch_arrays_alloc();
    level_insert(nullptr, 0.0f);
    level_renumber();
    FlowElement* e = make(FE_PLR_ORFC, "orf");
    ASSERT_NE(e, nullptr);
    FlowPath p;
    path_init(&p);
    p.element = e;
    p.icon = 23;
    const int32_t n = path_add(&p);
    icon_layer[5][5] = 23, object_layer[5][5] = n;
    then([](HWND d) {
        choose(d, IDC_EMD_SMALL, IDC_EMD_LARGE, IDC_EMD_LARGE);
        ok(d);
    });
    EXPECT_EQ(afe_edit(nullptr, e), 0);
    EXPECT_EQ(e->icon, 25);
    EXPECT_EQ(PthLst[n]->icon, 25);
    EXPECT_EQ(icon_layer[5][5], 25);
}

TEST_F(AfeDlg, CreatedElementsAreWrittenToTheProject) {
    ASSERT_NE(make(FE_PLR_CRACK, "crack"), nullptr);
    ASSERT_NE(make(FE_DOR_PL2, "pl2"), nullptr);
    int32_t count = 0;
    const std::string written = flow_elements_text(afe_list, 0, &count);
    EXPECT_EQ(count, 2);
    EXPECT_NE(written.find("plr_crack crack"), std::string::npos) << written;
    EXPECT_NE(written.find("dor_pl2 pl2"), std::string::npos) << written;
    EXPECT_NE(written.find("0.444444"), std::string::npos) << written;
    EXPECT_EQ(errors(), 0);
}

}  // namespace
