// Duct elements through dfe_new and dfe_edit: the duct chooser, the model pages with their
// defaults, limits, name check and derived values, the page "Shape, Size and Leakage", the
// fan page's curve condition, the spline page's curve data, Cancel and the library side.
#include "TestSupport.h"
#include "FieldKeys.h"

#include <windows.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "ElemDlgWorld.h"
#include "elements/AfeModels.h"
#include "elements/ui/DctAeDlg.h"
#include "elements/DctElmt.h"
#include "elements/ElementData.h"
#include "project/ElemSections.h"

namespace {

using DfeDlg = ElemDlgWorld;

Script duct_chooser(int type) {
    return [type](HWND d) {
        choose(d, AFE_CHOICE_BASE + FE_DCT_DWC, AFE_CHOICE_BASE + FE_DCT_PSQ, AFE_CHOICE_BASE + type);
        ok(d);
    };
}

// Names the element on the model page, runs `more` on the sheet and presses OK.
FlowElement* make_duct(int type, const char* name, Script more = nullptr) {
    ElemDlgWorld::then(duct_chooser(type));
    ElemDlgWorld::then([name, more](HWND sheet) {
        SetDlgItemTextA(page(sheet), IDC_EMD_NAME, name);
        if (more) more(sheet);
        sheet_ok(sheet);
    });
    return dfe_new(nullptr);
}

template <class T>
T* data(FlowElement* e) {
    return static_cast<T*>(e->data);
}

TEST_F(DfeDlg, ChooserRemembersTheLastModel) {
    then([](HWND d) {
        EXPECT_EQ(caption(d), "Duct Flow Element Models");
        EXPECT_TRUE(checked(d, AFE_CHOICE_BASE + FE_DCT_DWC));
        choose(d, AFE_CHOICE_BASE + FE_DCT_DWC, AFE_CHOICE_BASE + FE_DCT_PSQ, AFE_CHOICE_BASE + FE_DCT_CVF);
        ok(d);
    });
    then([](HWND sheet) {
        EXPECT_EQ(caption(sheet), "Duct Airflow Element Properties");
        sheet_cancel(sheet);
    });
    EXPECT_EQ(dfe_new(nullptr), nullptr);
    then([](HWND d) {
        EXPECT_TRUE(checked(d, AFE_CHOICE_BASE + FE_DCT_CVF));
        cancel(d);
    });
    EXPECT_EQ(dfe_new(nullptr), nullptr);
    EXPECT_EQ(dfe_list, nullptr);
    EXPECT_EQ(project_pool, nullptr);
}

TEST_F(DfeDlg, TabsAreTitledByTheModel) {
    struct Case {
        int type;
        const char* title;
    };
    const Case cases[] = {{FE_DCT_DWC, "Darcey-Colebrook Model"},
                          {FE_DCT_PLR, "Powerlaw Model: Orifice Area"},
                          {FE_DCT_FAN, "Fan Curve Model"},
                          {FE_DCT_BDQ, "Backdraft Damper:  Q=C(dP)^n"},
                          {FE_DCT_PSF, "Cubic Spline Fit: P vs F"}};
    for (const Case& c : cases) {
        then(duct_chooser(c.type));
        then([&](HWND sheet) {
            EXPECT_EQ(tab_text(sheet, 0), c.title);
            EXPECT_EQ(tab_text(sheet, 1), "Shape, Size and Leakage");
            SendMessageA(page(sheet), WM_HELP, 0, 0);
            sheet_cancel(sheet);
        });
        EXPECT_EQ(dfe_new(nullptr), nullptr);
    }
    EXPECT_EQ(elemdlg::help_topics(), (std::vector<DWORD>{1313, 1314, 1317, 1320, 1141}));
}

TEST_F(DfeDlg, DarcyColebrookDefaultsByUnitSystem) {
    struct Case {
        int16_t system;
        const char *roughness, *unit, *diameter, *dimension_unit;
    };
    const Case cases[] = {{0, "0.09", "mm", "200", "mm"}, {1, "0.00354331", "in", "7.87402", "in"}};
    for (const Case& c : cases) {
        default_units = c.system;
        then(duct_chooser(FE_DCT_DWC));
        then([&](HWND sheet) {
            HWND p = page(sheet);
            EXPECT_EQ(text(p, IDC_EMD_E1), c.roughness);
            EXPECT_EQ(combo_text(p, IDC_EMD_U1), c.unit);
            SetDlgItemTextA(p, IDC_EMD_NAME, "dwc");
            sheet_page(sheet, 1);
            HWND shape = page(sheet);
            ASSERT_NE(shape, p);
            EXPECT_TRUE(checked(shape, IDC_SHP_CIRCLE));
            EXPECT_EQ(text(shape, IDC_SHP_L1), "Diameter:");
            EXPECT_EQ(text(shape, IDC_SHP_E1), c.diameter);
            EXPECT_EQ(combo_text(shape, IDC_SHP_U1), c.dimension_unit);
            EXPECT_EQ(text(shape, IDC_SHP_E2), " N/A");
            EXPECT_FALSE(enabled(shape, IDC_SHP_E2));
            EXPECT_TRUE(checked(shape, c.system ? IDC_SHP_IP : IDC_SHP_SI));
            sheet_cancel(sheet);
        });
        EXPECT_EQ(dfe_new(nullptr), nullptr);
    }
}

TEST_F(DfeDlg, NewDarcyColebrookElementDerivesItsRoughness) {
    FlowElement* e =
        make_duct(FE_DCT_DWC, "dwc", [](HWND sheet) { type(page(sheet), IDC_EMD_DESC, "main run"); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(dfe_list, e);
    EXPECT_EQ(e->type, FE_DCT_DWC);
    EXPECT_STREQ(e->description, "main run");
    auto* d = data<DuctDwcData>(e);
    EXPECT_NEAR(d->rel_roughness, 0.00045f, 1e-9f);
    EXPECT_FLOAT_EQ(d->diameter, 0.2f);
    EXPECT_NEAR(d->area, 0.0314159f, 1e-7f);
    EXPECT_EQ(project_modified, 1);
    EXPECT_EQ(errors(), 0);
    // The element is written with its keyword and name.
    int32_t count = 0;
    const std::string written = flow_elements_text(dfe_list, 1, &count);
    EXPECT_EQ(count, 1);
    EXPECT_NE(written.find("dct_dwc dwc"), std::string::npos) << written;
}

TEST_F(DfeDlg, NamesAreCheckedWhenThePageIsLeft) {
    ASSERT_NE(make_duct(FE_DCT_QCN, "taken"), nullptr);
    then(duct_chooser(FE_DCT_FCN));
    then([](HWND sheet) {
        HWND p = page(sheet);
        SetDlgItemTextA(p, IDC_EMD_NAME, " lead");
        sheet_page(sheet, 1);
        EXPECT_EQ(page(sheet), p);  // refused: the page stays
        EXPECT_EQ(text(p, IDC_EMD_NAME), "");
        ASSERT_FALSE(message_box_history().empty());
        EXPECT_EQ(
            message_box_history().back().text,
            "Empty element name or leading blank in name not permitted.\nYou can either enter a valid name "
            "or CANCEL.");
        EXPECT_EQ(message_box_history().back().caption, "VOZORAR2");
        SetDlgItemTextA(p, IDC_EMD_NAME, "taken");
        sheet_ok(sheet);  // refused: the sheet stays open
        EXPECT_EQ(page(sheet), p);
        SetDlgItemTextA(p, IDC_EMD_NAME, "fresh");
        sheet_ok(sheet);
    });
    FlowElement* e = dfe_new(nullptr);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(logged("May not use existing name"));
    EXPECT_EQ(names(dfe_list), (std::vector<std::string>{"fresh", "taken"}));
}

TEST_F(DfeDlg, OrificePageAreaDiameterAndLimits) {
    FlowElement* e = make_duct(FE_DCT_PLR, "orf", [this](HWND sheet) {
        HWND p = page(sheet);
        EXPECT_EQ(text(p, IDC_EMD_E1), "0.01");
        type(p, IDC_EMD_E1, "0.0314159");
        EXPECT_EQ(text(p, IDC_EMD_E2), "0.2");
        units(p, IDC_EMD_U1, 1);  // ft2 and ft
        EXPECT_EQ(unit_selected(p, IDC_EMD_U2), 1);
        EXPECT_EQ(text(p, IDC_EMD_E2), "0.656168");
        type(p, IDC_EMD_E4, "0.4");
        EXPECT_TRUE(logged("Value must not be less than 0.5"));
        type(p, IDC_EMD_E3, "0.05");
        EXPECT_EQ(value(p, IDC_EMD_E3), "0.6");
        type(p, IDC_EMD_E4, "1");
    });
    ASSERT_NE(e, nullptr);
    auto* d = data<DuctPlrData>(e);
    EXPECT_FLOAT_EQ(d->head.expt, 1.0f);
    EXPECT_NEAR(d->diameter, 0.2f, 1e-6f);
    EXPECT_NEAR(d->head.coef, 0.6 * 1.4142135 * 0.0314159, 1e-7);
    EXPECT_GT(d->head.laminar, 0.0f);
    EXPECT_EQ(d->unit_area, 1);
    EXPECT_EQ(d->unit_diameter, 1);
}

// The sheet of every duct model opened from the chooser on a new element, run modally as the
// program runs it with the system's boxes: Tab leaves every field of both pages with its default
// untouched, round to the first again, without a box; OK then takes the element, or says once
// what to change where the defaults make none (the sheet stays open): a spline's points, a fan's
// curve (whose page is not left without one either).
TEST_F(DfeDlg, FocusEveryNewElementsDefaultsLetTabThroughAndOkSaysWhatToChange) {
    const char* const no_curve = "Minimum of 4 points required: enter the curve with Edit Curve Data.";
    const char* const no_fan = "Valid fan data and curve fit are required.";
    struct Case {
        int type;
        const char* refusal;  // the box OK gives on the defaults (and leaving the page, for a fan)
    };
    const Case cases[] = {
        {FE_DCT_DWC, nullptr},  {FE_DCT_PLR, nullptr},  {FE_DCT_FCN, nullptr},  {FE_DCT_QCN, nullptr},
        {FE_DCT_FAN, no_fan},   {FE_DCT_CMF, nullptr},  {FE_DCT_CVF, nullptr},  {FE_DCT_BDQ, nullptr},
        {FE_DCT_BDF, nullptr},  {FE_DCT_FSP, no_curve}, {FE_DCT_QSP, no_curve}, {FE_DCT_PSF, no_curve},
        {FE_DCT_PSQ, no_curve},
    };
    elemdlg::scripted_dialogs_end();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // A fan's page is not left without its curve: both rounds go over the model page then.
        const bool stays = c.type == FE_DCT_FAN;
        std::vector<int> first_page, second_page;
        size_t boxes_first = 0, boxes_left = 0, boxes_second = 0;
        bool stayed = false;
        std::deque<DialogAction>& steps = dialog_actions();
        steps.clear();
        steps.push_back([&](HWND sheet) {
            boxes_second = message_box_history().size();
            input_click(GetDlgItem(sheet, IDOK));
        });
        steps.push_back([&](HWND sheet) {
            stayed = true;
            PropSheet_PressButton(sheet, PSBTN_CANCEL);
        });
        field_keys::tab_round(steps, &second_page);
        steps.push_front([&](HWND sheet) { boxes_left = message_box_history().size(); });
        steps.push_front([&c, &boxes_first](HWND sheet) {
            boxes_first = message_box_history().size();
            SetDlgItemTextA(page(sheet), IDC_EMD_NAME, ("d" + std::to_string(c.type)).c_str());
            PropSheet_SetCurSel(sheet, nullptr, 1);
        });
        field_keys::tab_round(steps, &first_page);
        steps.push_front(duct_chooser(c.type));
        const std::vector<std::string> boxes = field_keys::boxes_of([] { dfe_new(nullptr); });
        EXPECT_EQ(boxes_first, 0u);
        EXPECT_EQ(boxes_left, stays ? 1u : 0u);
        EXPECT_EQ(boxes_second, boxes_left);
        for (const std::vector<int>* reached : {&first_page, &second_page}) {
            ASSERT_GT(reached->size(), 2u);
            for (size_t i = 1; i < reached->size(); ++i)
                EXPECT_NE((*reached)[i], (*reached)[i - 1]) << "Tab " << i;
            EXPECT_EQ(reached->front(), reached->back()) << "round to the first field";
        }
        std::vector<std::string> expected;
        if (stays) expected.push_back(c.refusal);
        if (c.refusal) expected.push_back(c.refusal);
        EXPECT_EQ(boxes, expected);
        EXPECT_EQ(stayed, c.refusal != nullptr);
    }
    elemdlg::scripted_dialogs_begin();
}

// The element's sheet run modally with the system's boxes: a word in the area gives one box at
// Enter, Tab and a click on OK (none at Esc or Cancel), and the sheet stays with the field's
// earlier text selected; the next OK closes, and an area typed after the refusal is the one
// stored and shown again.
TEST_F(DfeDlg, FocusARefusedAreaGivesOneBoxAndTheNextOkActs) {
    FlowElement* e = make_duct(FE_DCT_PLR, "orf");
    ASSERT_NE(e, nullptr);
    elemdlg::scripted_dialogs_end();
    auto open = [e] { dfe_edit(nullptr, e); };
    field_keys::FieldCase area{"orifice, area", open, nullptr, IDC_EMD_E1, "abc", "Not a valid number: \"abc\""};
    field_keys::expect_one_box_each({area});
    area.good = "0.02";
    field_keys::expect_refusal_answered({area});
    elemdlg::scripted_dialogs_begin();
}

TEST_F(DfeDlg, ShapePageGeometryAndLeakage) {
    FlowElement* e = make_duct(FE_DCT_DWC, "rect", [this](HWND sheet) {
        sheet_page(sheet, 1);
        HWND s = page(sheet);
        choose(s, IDC_SHP_CIRCLE, IDC_SHP_OTHER, IDC_SHP_RECT);
        EXPECT_EQ(text(s, IDC_SHP_L1), "Width:");
        EXPECT_EQ(text(s, IDC_SHP_L2), "Height:");
        EXPECT_TRUE(enabled(s, IDC_SHP_E2));
        type(s, IDC_SHP_E1, "400");
        type(s, IDC_SHP_E2, "200");
        // Leakage: 1 L/s/m2 at 10 Pa is class 223.872 (SI); a pressure below 1 Pa is refused.
        type(s, IDC_SHP_RATE, "1");
        type(s, IDC_SHP_DP, "10");
        EXPECT_EQ(text(s, IDC_SHP_CLASS), "223.872");
        type(s, IDC_SHP_DP, "0.5");
        EXPECT_TRUE(logged("Value must not be less than 1"));
        EXPECT_EQ(text(s, IDC_SHP_DP), "10");
        // Under IP a class of 1 sets 1 in. H20 and 0.0508 L/s/m2.
        choose(s, IDC_SHP_SI, IDC_SHP_IP, IDC_SHP_IP);
        EXPECT_EQ(text(s, IDC_SHP_DP_UNIT), "in. H20");
        type(s, IDC_SHP_CLASS, "1");
        EXPECT_EQ(text(s, IDC_SHP_DP), "1");
    });
    ASSERT_NE(e, nullptr);
    DuctShape* s = duct_shape_of(e);
    EXPECT_EQ(s->shape, DUCT_RECTANGLE);
    EXPECT_NEAR(s->flow_area, 0.08f, 1e-7f);
    EXPECT_NEAR(s->hydraulic_diameter, 0.304675f, 1e-6f);
    EXPECT_NEAR(s->perimeter, 1.2f, 1e-6f);
    EXPECT_NEAR(s->leakage_dp, 248.84f, 1e-3f);
    EXPECT_NEAR(s->leakage_rate, 0.0508f, 1e-4f);
    EXPECT_EQ(s->leakage_units, 1);
    // The Darcy-Colebrook copies take the rectangle's values at OK.
    EXPECT_FLOAT_EQ(data<DuctDwcData>(e)->diameter, s->hydraulic_diameter);
}

TEST_F(DfeDlg, FanDuctNeedsAValidCurve) {
    then(duct_chooser(FE_DCT_FAN));
    then([this](HWND sheet) {
        HWND p = page(sheet);
        EXPECT_EQ(text(p, IDC_EMD_E1), "0.1");
        SetDlgItemTextA(p, IDC_EMD_NAME, "fan");
        sheet_ok(sheet);
        EXPECT_TRUE(logged("Valid fan data and curve fit are required."));
        EXPECT_EQ(page(sheet), p);
        type(p, IDC_EMD_E1, "0.96");
        EXPECT_TRUE(logged("Value must not be greater than 0.95"));
        sheet_cancel(sheet);
    });
    EXPECT_EQ(dfe_new(nullptr), nullptr);
    EXPECT_EQ(dfe_list, nullptr);
}

TEST_F(DfeDlg, SplinePageTakesTheCurveDialogsPoints) {
    spline_dialog_hook = [](FlowElement* e, FlowElement**, void*, int type) {
        EXPECT_EQ(type, FE_DCT_QSP);
        auto* d = static_cast<SplineData*>(e->data);
        const float x[] = {1, 2, 3, 4}, y[] = {0.1f, 0.2f, 0.25f, 0.3f};
        for (int i = 0; i < 4; ++i) d->x[i] = x[i], d->y[i] = y[i];
        d->count = 4;
        return 1;
    };
    FlowElement* e = make_duct(FE_DCT_QSP, "spl", [](HWND sheet) {
        HWND p = page(sheet);
        click(p, IDC_DCT_CURVE);
        sheet_page(sheet, 1);
        choose(page(sheet), IDC_SHP_CIRCLE, IDC_SHP_OTHER, IDC_SHP_OVAL);
    });
    ASSERT_NE(e, nullptr);
    auto* d = data<DuctSplineData>(e);
    ASSERT_EQ(d->spline.count, 4);
    EXPECT_FLOAT_EQ(d->spline.y[3], 0.3f);
    EXPECT_EQ(d->shape.shape, DUCT_OVAL);
    EXPECT_EQ(e->type, FE_DCT_QSP);
}

TEST_F(DfeDlg, EditCancelKeepsTheElementAndOkStoresIt) {
    FlowElement* e = make_duct(FE_DCT_BDQ, "damper");
    ASSERT_NE(e, nullptr);
    const DuctDamperData before = *data<DuctDamperData>(e);
    then([](HWND sheet) {
        HWND p = page(sheet);
        type(p, IDC_EMD_E2, "1.5");
        sheet_page(sheet, 1);
        type(page(sheet), IDC_SHP_E1, "300");
        sheet_cancel(sheet);
    });
    EXPECT_EQ(dfe_edit(nullptr, e), 0);
    EXPECT_EQ(std::memcmp(&before, e->data, sizeof before), 0);
    then([](HWND sheet) {
        HWND p = page(sheet);
        EXPECT_EQ(text(p, IDC_EMD_E3), "0.0001");
        type(p, IDC_EMD_E2, "1.6");  // refused
        type(p, IDC_EMD_E2, "1.5");
        SetDlgItemTextA(p, IDC_EMD_NAME, "a_damper");
        sheet_ok(sheet);
    });
    EXPECT_NE(dfe_edit(nullptr, e), 0);
    EXPECT_STREQ(e->name, "a_damper");
    EXPECT_FLOAT_EQ(data<DuctDamperData>(e)->damper.head.expt, 1.5f);
}

// Cancel after any page of an element's sheet leaves the project's modified state as it was.
TEST_F(DfeDlg, CancelAfterAnyPageLeavesTheModifiedStateAsItWas) {
    FlowElement* e = make_duct(FE_DCT_BDQ, "damper");
    ASSERT_NE(e, nullptr);
    for (const int32_t before : {0, 1})
        for (int shown = 0; shown < 2; shown++) {
            SCOPED_TRACE("page " + std::to_string(shown) + ", modified before " + std::to_string(before));
            then([shown](HWND sheet) {
                ASSERT_EQ(TabCtrl_GetItemCount(PropSheet_GetTabControl(sheet)), 2);
                sheet_page(sheet, shown);
                sheet_cancel(sheet);
            });
            project_modified = before;
            EXPECT_EQ(dfe_edit(nullptr, e), 0);
            EXPECT_EQ(project_modified, before);
        }
}

TEST_F(DfeDlg, LibrarySideTakesTheNewElement) {
    library_mode = 1;
    FlowElement* e = make_duct(FE_DCT_CMF, "lib");
    library_mode = 0;
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(dfe_lib_list, e);
    EXPECT_EQ(dfe_list, nullptr);
    EXPECT_EQ(project_pool, nullptr);
    EXPECT_FLOAT_EQ(data<DuctForcedData>(e)->forced.flow, 1.0f);
}

}  // namespace

namespace {

// The real modal loops (DialogBoxParamA and PropertySheetA) end with Cancel.
VOID CALLBACK cancel_active(HWND, UINT, UINT_PTR, DWORD) {
    HWND active = GetActiveWindow();
    if (active) PostMessageA(active, WM_COMMAND, IDCANCEL, 0);
}

TEST_F(DfeDlg, RealModalLoopsEndWithCancel) {
    element_dialog_runners_set(nullptr, nullptr);
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, cancel_active);
    EXPECT_EQ(afe_new(nullptr), nullptr);
    EXPECT_EQ(afe_chooser_choice, 0);
    FlowElement work{};
    work.type = FE_DCT_CMF;
    work.icon = FE_ICON_DEFAULT;
    dfe_defaults_wanted = 1;
    EXPECT_EQ(duct_element_sheet(nullptr, &work, &dfe_list), 0);
    dfe_defaults_wanted = 0;
    KillTimer(nullptr, timer);
    EXPECT_EQ(dfe_list, nullptr);
}

}  // namespace
