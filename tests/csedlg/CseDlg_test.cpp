// Source/sink elements and placed sources/sinks: the model chooser, every model dialog with its
// defaults, limits, units and species, the power law's derived coefficient, the super element
// dialog, and the "Source/sink Properties" sheet with its summary, its checks and page 2.
#include "TestSupport.h"
#include "SheetCancel.h"
#include "FieldKeys.h"
#include "ListClose.h"
#include "WindowShot.h"

#include <windows.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include <cstring>

#include "contaminants/ui/CseDlg.h"
#include "contaminants/SourceSink.h"
#include "contaminants/ui/SsDlg2.h"
#include "shell/Fillers.h"
#include "core/Units.h"
#include "elemdlg/ElemDlgWorld.h"
#include "model/Contssw.h"
#include "model/Sources.h"
#include "modelsheets/SheetDriver.h"
#include "schedules/Schedules.h"

namespace {

struct CseWorld : SheetTest<ElemDlgWorld> {
    Species co2{}, voc{};
    void SetUp() override {
        SheetTest::SetUp();
        species_sim_reset();
        cse_state_reset();
        cse_dialogs_reset();
        schedules_reset();
        source_sink_dialogs_install();
        std::strcpy(co2.name, "CO2");
        std::strcpy(voc.name, "VOC");
        co2.next = &voc;
        co2.molwt = 44;
        species_list = &co2;
        species_count = 2;
    }
    void TearDown() override {
        s.close();
        cse_state_reset();
        schedules_reset();
        species_list = nullptr;
        species_count = 0;
        SheetTest::TearDown();
    }
    static Script chooser(int kind) {
        return [kind](HWND d) {
            choose(d, CSE_CHOICE_BASE, CSE_CHOICE_BASE + CSE_PKM, CSE_CHOICE_BASE + kind);
            ok(d);
        };
    }
    // A new element of the kind through the chooser and its dialog.
    static SourceSinkElement* make(int kind, const char* name, Script more = nullptr) {
        then(chooser(kind));
        then([name, more](HWND d) {
            SetDlgItemTextA(d, IDC_CSM_NAME, name);
            if (more) more(d);
            ok(d);
        });
        return cse_new(nullptr);
    }
    template <class T>
    static T* data(SourceSinkElement* e) {
        return static_cast<T*>(e->data);
    }
};

using CseDlg = CseWorld;

TEST_F(CseDlg, ChooserRemembersAndCancelsWithoutAChange) {
    then([this](HWND d) {
        EXPECT_EQ(caption(d), "Source/Sink Element Models");
        EXPECT_TRUE(checked(d, CSE_CHOICE_BASE));
        EXPECT_TRUE(enabled(d, CSE_CHOICE_BASE + CSE_SUP));
        cancel(d);
    });
    EXPECT_EQ(cse_new(nullptr), nullptr);
    EXPECT_EQ(project_modified, 0);
    then(chooser(CSE_DVS));
    then([this](HWND d) {
        EXPECT_EQ(caption(d), "Deposition Velocity Model");
        cancel(d);
    });
    EXPECT_EQ(cse_new(nullptr), nullptr);
    EXPECT_EQ(project_modified, 1);  // the chooser's OK
    EXPECT_EQ(cse_list, nullptr);
    then([this](HWND d) {
        EXPECT_TRUE(checked(d, CSE_CHOICE_BASE + CSE_DVS));
        cancel(d);
    });
    cse_new(nullptr);
}

// Every model dialog: its caption, its first value's default and unit, and a value stored in SI.
TEST_F(CseDlg, EveryModelOpensStoresAndRefusesNegativeValues) {
    struct Case {
        int kind;
        const char* caption;
        const char* shown;  // first value
        const char* unit;   // its units combo ("" none)
        const char* typed;  // into the first value
        double stored;      // SI
    };
    const Case cases[] = {
        {CSE_CCF, "Constant Coefficient Model", "0", "kg/s", "2", 2},
        {CSE_PRS, "Pressure Driven Model", "0", "kg/s", "3", 3},
        {CSE_CUT, "Cutoff Concentration Model", "0", "kg/s", "4", 4},
        {CSE_EDS, "Decaying Source Model", "0", "kg/s", "5", 5},
        {CSE_BLS, "Boundary Layer Diffusion Model", "0", "m/s", "0.5", 0.5},
        {CSE_BRS, "Burst Model", "0", "kg", "6", 6},
        {CSE_DVS, "Deposition Velocity Model", "0", "m/s", "0.25", 0.25},
        {CSE_DRS, "Deposition Rate Model", "0", "1/s", "0.125", 0.125},
        {CSE_PKM, "NRC Peak Model", "1", "mg/h", "3600000", 1e-3},
    };
    int n = 0;
    for (const Case& c : cases) {
        char name[16];
        std::snprintf(name, sizeof name, "e%d", n++);
        SourceSinkElement* e = make(c.kind, name, [&](HWND d) {
            EXPECT_EQ(caption(d), c.caption);
            EXPECT_EQ(text(d, IDC_CSM_V1), c.shown) << c.caption;
            EXPECT_EQ(combo_text(d, IDC_CSM_U1), c.unit) << c.caption;
            EXPECT_EQ(combo_items(d, IDC_CSM_SPECIES), (std::vector<std::string>{"CO2", "VOC"}));
            type(d, IDC_CSM_V1, "-1");
            EXPECT_TRUE(logged("Value must not be less than ")) << c.caption;
            EXPECT_EQ(value(d, IDC_CSM_V1), c.shown);
            type(d, IDC_CSM_V1, c.typed);
        });
        ASSERT_NE(e, nullptr) << c.caption;
        EXPECT_EQ(e->kind, c.kind);
        EXPECT_EQ(e->species, &co2);
        EXPECT_NEAR(*static_cast<float*>(e->data), c.stored, 1e-6 * c.stored) << c.caption;
    }
}

TEST_F(CseDlg, PowerLawDerivesItsCoefficient) {
    SourceSinkElement* e = make(CSE_PLM, "pl", [](HWND d) {
        EXPECT_EQ(text(d, IDC_CSM_V1 + 1), "3.6e+09");
        EXPECT_FALSE(enabled(d, IDC_CSM_V1 + 1));
        // The coefficient in its one unit, mg/h.
        EXPECT_EQ(combo_text(d, IDC_CSM_U1 + 1), "mg/h");
        EXPECT_TRUE(GetWindowLongA(GetDlgItem(d, IDC_CSM_U1 + 1), GWL_STYLE) & WS_VISIBLE);
        EXPECT_FALSE(enabled(d, IDC_CSM_U1 + 1));
        EXPECT_EQ(text(d, IDC_CSM_V1 + 3), "0.000277778");
        EXPECT_EQ(text(d, IDC_CSM_V1), "1.296e+13");
        EXPECT_EQ(combo_text(d, IDC_CSM_U1), "mg/h");
        type(d, IDC_CSM_V1 + 3, "2");  // tp = 2 h: only the coefficient follows
        EXPECT_EQ(text(d, IDC_CSM_V1), "1.296e+13");
        EXPECT_EQ(text(d, IDC_CSM_V1 + 1), "2.592e+13");
        type(d, IDC_CSM_V1, "100");  // Ep = 100 mg/h
        EXPECT_EQ(text(d, IDC_CSM_V1 + 1), "200");
    });
    ASSERT_NE(e, nullptr);
    auto* d = data<PlmData>(e);
    EXPECT_NEAR(d->a, 200.0 / 3.6e9, 1e-6 * 200 / 3.6e9);
    EXPECT_FLOAT_EQ(d->tp, 7200.0f);
    EXPECT_EQ(d->Ep_unit, 29);
}

TEST_F(CseDlg, SpeciesOfTheLastOpeningUnitsAndRename) {
    SourceSinkElement* a = make(CSE_CCF, "a", [](HWND d) { units(d, IDC_CSM_SPECIES, 1); });
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->species, &voc);
    // The next new element starts on the species of the last opening: CO2.
    SourceSinkElement* b = make(CSE_CCF, "b", [](HWND d) {
        EXPECT_EQ(combo_text(d, IDC_CSM_SPECIES), "CO2");
        type(d, IDC_CSM_V1, "1");
        units(d, IDC_CSM_U1, 1);
        units(d, IDC_CSM_U1, 0);
        EXPECT_EQ(value(d, IDC_CSM_V1), "1");
    });
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(data<CcfData>(b)->G, 1.0f);
    then([this](HWND d) {
        EXPECT_EQ(text(d, IDC_CSM_NAME), "b");
        SetDlgItemTextA(d, IDC_CSM_NAME, "a");
        ok(d);
        EXPECT_TRUE(logged("May not use existing name"));
        EXPECT_EQ(text(d, IDC_CSM_NAME), "b");
        SetDlgItemTextA(d, IDC_CSM_NAME, "c");
        ok(d);
    });
    EXPECT_NE(cse_edit(nullptr, b), 0);
    EXPECT_STREQ(b->name, "c");
    EXPECT_EQ(cse_list->next, b);  // same record at its sorted place
}

TEST_F(CseDlg, SuperElementNeedsTwoDifferentPartsAndNoSuperPart) {
    make(CSE_CCF, "one");
    make(CSE_DRS, "two");
    then(chooser(CSE_SUP));
    then([this](HWND d) {
        EXPECT_EQ(caption(d), "Super Source/Sink Element");
        EXPECT_EQ(list_items(d, IDC_CSS_AVAILABLE), (std::vector<std::string>{"one", "two"}));
        EXPECT_EQ(text(d, IDC_CSS_MODEL), "Constant Coefficient");
        EXPECT_EQ(text(d, IDC_CSS_SPECIES), "CO2");
        click(d, IDC_CSS_ADD);
        click(d, IDC_CSS_ADD);  // the same element again: said, not added
        EXPECT_EQ(list_items(d, IDC_CSS_PARTS).size(), 1u);
        EXPECT_EQ(message_box_history().size(), 1u);
        SetDlgItemTextA(d, IDC_CSS_NAME, "both");
        ok(d);
        EXPECT_TRUE(logged("A super source element requires at least 2 sub elements."));
        EXPECT_EQ(element_dialog_result(d), -2);
        SendDlgItemMessageA(d, IDC_CSS_AVAILABLE, LB_SETCURSEL, 1, 0);
        SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDC_CSS_AVAILABLE, LBN_SELCHANGE), 0);
        click(d, IDC_CSS_ADD);
        EXPECT_EQ(list_items(d, IDC_CSS_PARTS),
                  (std::vector<std::string>{"             one  Constant Coefficient",
                                            "             two  Deposition Rate Sink"}));
        // New Element offers no super kind.
        click(d, IDC_CSS_NEW);
        EXPECT_EQ(list_items(d, IDC_CSS_AVAILABLE), (std::vector<std::string>{"one", "three", "two"}));
        ok(d);
    });
    then([this](HWND d) {
        EXPECT_FALSE(enabled(d, CSE_CHOICE_BASE + CSE_SUP));
        EXPECT_TRUE(checked(d, CSE_CHOICE_BASE));  // the super choice of last time is not offered
        ok(d);
    });
    then([this](HWND d) {
        SetDlgItemTextA(d, IDC_CSM_NAME, "three");
        ok(d);
    });
    SourceSinkElement* sup = cse_new(nullptr);
    ASSERT_NE(sup, nullptr);
    EXPECT_EQ(sup->kind, CSE_SUP);
    auto* first = data<SourceSinkPart>(sup);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->next, nullptr);
    EXPECT_STREQ(first->element->name, "one");
    EXPECT_STREQ(first->next->element->name, "two");
    EXPECT_EQ(first->next->next, nullptr);
    // Editing and cancelling leaves the parts as they were.
    then([this](HWND d) {
        click(d, IDC_CSS_REMOVE);
        EXPECT_EQ(list_items(d, IDC_CSS_PARTS).size(), 1u);
        click(d, IDC_CSS_REMOVE);
        EXPECT_FALSE(enabled(d, IDC_CSS_REMOVE));
        cancel(d);
    });
    EXPECT_EQ(cse_edit(nullptr, sup), 0);
    EXPECT_EQ(data<SourceSinkPart>(sup), first);
    EXPECT_STREQ(first->next->element->name, "two");
}

TEST_F(CseDlg, SheetNeedsAnElementAndShowsItsSummary) {
    SourceSinkElement* prs = make(CSE_PRS, "radon", [](HWND d) {
        type(d, IDC_CSM_V1, "2");
        type(d, IDC_CSM_V1 + 1, "0.65");
    });
    ASSERT_NE(prs, nullptr);
    Css css{};
    css.number = 4;
    css.mult = 1;
    source_sink_property_sheet(nullptr, &css, 2);
    s.take();
    EXPECT_EQ(s.page_title(0), "Source/sink Element");
    EXPECT_EQ(s.page_title(1), "Multiplier, Schedule and Location");
    EXPECT_EQ(s.text(IDC_CSP_NUMBER), "4");
    EXPECT_EQ(s.combo(IDC_CSP_ELEMENT), " <required>");
    EXPECT_FALSE(s.ok());
    EXPECT_NE(SheetDriver::boxes().find("A Name must be selected."), std::string::npos);
    s.choose(IDC_CSP_ELEMENT, "radon");
    EXPECT_EQ(s.text(IDC_CSP_MODEL), "Pressure Driven");
    EXPECT_EQ(s.text(IDC_CSP_FORMULA), "S(t) = G(dP)^n");
    EXPECT_EQ(s.text(IDC_CSP_PNAMES), "Generation Rate (G)\nPressure Exponent (n)\n");
    EXPECT_EQ(s.text(IDC_CSP_PVALUES), "2\n0.65\n");
    EXPECT_EQ(s.text(IDC_CSP_PUNITS), "kg/s\n\n");
    EXPECT_EQ(s.combo(IDC_CSP_SPECIES), "CO2");
    EXPECT_FALSE(s.enabled(IDC_CSP_SPECIES));
    window_shot(s.sheet, "VORODID_SOURCE_SHOTS");
    s.turn(1);
    EXPECT_EQ(s.text(IDC_CSP_MULT), "1");
    EXPECT_FALSE(s.enabled(IDC_CSP_CC0));
    window_shot(s.sheet, "VORODID_SOURCE_SHOTS");
    s.type(IDC_CSP_MULT, "2.5");
    s.type(IDC_CSP_XMIN, "3");
    s.type(IDC_CSP_XMAX, "1");
    EXPECT_FALSE(s.ok());
    EXPECT_TRUE(logged("Xmax must be greater than Xmin"));
    s.type(IDC_CSP_XMAX, "3");  // equal passes
    s.choose(IDC_CSP_LUNITS, "ft");
    EXPECT_EQ(s.text(IDC_CSP_XMIN), "9.84252");
    EXPECT_TRUE(s.ok());
    EXPECT_EQ(css.element, prs);
    EXPECT_FLOAT_EQ(css.mult, 2.5f);
    EXPECT_FLOAT_EQ(css.x_min, 3.0f);
    EXPECT_EQ(css.unit_location, 1);
}

TEST_F(CseDlg, CancelAfterAnyPageLeavesTheModifiedStateAsItWas) {
    SourceSinkElement* prs = make(CSE_PRS, "radon", [](HWND d) { type(d, IDC_CSM_V1, "2"); });
    ASSERT_NE(prs, nullptr);
    Css css{};
    css.number = 4;
    css.mult = 1;
    css.element = prs;
    cancel_check::expect_modified_kept([&css] {
        source_sink_property_sheet(nullptr, &css, 2);
        return std::exchange(sheet_kit_window, nullptr);
    });
}

TEST_F(CseDlg, SheetBoundaryLayerConcentrationAndBurstSchedule) {
    co2.CCdef = 4e-4f;
    SourceSinkElement* bls = make(CSE_BLS, "wall", [](HWND d) { type(d, IDC_CSM_V1 + 3, "10"); });
    SourceSinkElement* brs = make(CSE_BRS, "puff");
    ASSERT_TRUE(bls && brs);
    Css css{};
    css.mult = 1;
    source_sink_property_sheet(nullptr, &css, 2);
    s.take();
    s.choose(IDC_CSP_ELEMENT, "wall");
    EXPECT_FLOAT_EQ(css.CC0, 4e-3f);
    s.turn(1);
    EXPECT_TRUE(s.enabled(IDC_CSP_CC0));
    EXPECT_EQ(s.text(IDC_CSP_CC0), "0.004");
    s.turn(0);
    s.choose(IDC_CSP_ELEMENT, "puff");
    EXPECT_EQ(css.CC0, 0.0f);
    EXPECT_FALSE(s.ok());
    EXPECT_NE(SheetDriver::boxes().find("Burst source requires a schedule."), std::string::npos);
    // With a schedule the sheet closes.
    DaySchedule dtmp{};
    int32_t times[2] = {0, 86400};
    float values[2] = {1, 1};
    dtmp.count = 2;
    dtmp.times = times;
    dtmp.values = values;
    std::strcpy(dtmp.name, "allday");
    WeekSchedule week{};
    std::strcpy(week.name, "always");
    week.unit_category = 1;
    for (auto& d : week.days) d = &dtmp;
    week_schedule_list = &week;
    s.turn(0);
    s.turn(1);
    s.choose(IDC_WEEK_SCHEDULE_COMBO, "always");
    EXPECT_TRUE(s.ok());
    EXPECT_EQ(css.schedule, &week);
    EXPECT_EQ(css.element, brs);
    week_schedule_list = nullptr;
}

TEST_F(CseDlg, NoSpeciesNoElementChoice) {
    species_count = 0;
    Css css{};
    source_sink_property_sheet(nullptr, &css, 2);
    s.take();
    EXPECT_EQ(s.combo(IDC_CSP_ELEMENT), "No Species defined");
    EXPECT_FALSE(s.enabled(IDC_CSP_ELEMENT));
    EXPECT_FALSE(s.enabled(IDC_CSP_NEW));
    EXPECT_FALSE(s.enabled(IDC_CSP_EDIT));
    s.cancel();
}

// The model dialogs run modally with the system's boxes: a word typed where a number belongs
// gives one box at Enter, Tab and OK (not "Empty name not permitted" after it) and none at Esc or
// Cancel; the element keeps its values.
TEST_F(CseDlg, FocusOneActionGivesOneBox) {
    SourceSinkElement* ccf = make(CSE_CCF, "steady", [](HWND d) { type(d, IDC_CSM_V1, "2"); });
    SourceSinkElement* eds = make(CSE_EDS, "decay", [](HWND d) { type(d, IDC_CSM_V1, "5"); });
    ASSERT_TRUE(ccf && eds);
    elemdlg::scripted_dialogs_end();
    const std::string refused = "Not a valid number: \"abc\"";
    auto edit = [](SourceSinkElement* e) { return [e] { cse_edit(nullptr, e); }; };
    field_keys::expect_one_box_each({
        {"Constant Coefficient, generation rate", edit(ccf), nullptr, IDC_CSM_V1, "abc", refused},
        {"Exponential Decay, time constant", edit(eds), nullptr, IDC_CSM_V1 + 1, "abc", refused},
    });
    EXPECT_STREQ(ccf->name, "steady");
    EXPECT_FLOAT_EQ(data<CcfData>(ccf)->G, 2.0f);
    EXPECT_FLOAT_EQ(data<EdsData>(eds)->G0, 5.0f);
    // After a refusal the next OK closes, and a value typed then is the one stored.
    field_keys::FieldCase rate{"Constant Coefficient, generation rate", edit(ccf), nullptr, IDC_CSM_V1, "abc",
                               refused};
    rate.good = "7";
    field_keys::expect_refusal_answered({rate});
    EXPECT_FLOAT_EQ(data<CcfData>(ccf)->G, 7.0f);
    elemdlg::scripted_dialogs_begin();
}

// Every model's dialog opened from the chooser on a new element, run modally as the program runs
// it with the system's boxes: Tab leaves every field with its default untouched, round to the
// first again, without a box, and OK takes the element.
TEST_F(CseDlg, FocusEveryNewElementsDefaultsLetTabThroughAndOk) {
    elemdlg::scripted_dialogs_end();
    for (int kind : {CSE_CCF, CSE_PRS, CSE_CUT, CSE_EDS, CSE_BLS, CSE_BRS, CSE_DVS, CSE_DRS, CSE_PLM, CSE_PKM}) {
        SCOPED_TRACE(kind);
        const field_keys::DefaultsWalk w = field_keys::defaults_walk(
            chooser(kind),
            [kind](HWND d) { SetDlgItemTextA(d, IDC_CSM_NAME, ("s" + std::to_string(kind)).c_str()); },
            [] { cse_new(nullptr); });
        ASSERT_NO_FATAL_FAILURE(field_keys::defaults_walk_went_round(w));
        const std::vector<std::string>& boxes = w.boxes;
        const bool stayed = w.stayed;
        EXPECT_EQ(boxes, std::vector<std::string>{});
        EXPECT_FALSE(stayed);
    }
    elemdlg::scripted_dialogs_begin();
}

// The model dialog's units picked by a click in the list, as a user picks them: for a species
// without a molar mass, a generation rate or removal unit that needs one is refused with one
// box; CO2, which has one, takes every unit without a box.
TEST_F(CseDlg, FocusARefusedUnitPickByAClickGivesOneBox) {
    const list_close::ListWatch watch;
    int refusals = 0;
    for (int species : {0, 1}) {
        Species* sp = species == 0 ? &co2 : &voc;
        SCOPED_TRACE(sp->name);
        SourceSinkElement* e = make(CSE_CCF, species == 0 ? "co2" : "voc", [&](HWND d) {
            units(d, IDC_CSM_SPECIES, species);
            for (int field : {0, 1}) {
                const int category = field == 0 ? UNITS_SOURCE_STRENGTH : UNITS_DEPOSITION_FLOW_RATE;
                std::vector<bool> refused;
                units_species = sp;
                for (int i = 0; i < units_count(category); i++) {
                    units_convert(1.0f, 1, category, i);
                    refused.push_back(units_error != UNITS_OK);
                    refusals += units_error != UNITS_OK;
                }
                units_species = nullptr;
                list_close::expect_one_box_per_refused_pick(GetDlgItem(d, IDC_CSM_U1 + field), refused,
                                                            "require");
            }
            message_box_history().clear();
        });
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->species, sp);
    }
    EXPECT_GT(refusals, 0);
}

}  // namespace
