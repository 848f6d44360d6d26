// Filter elements, filters and kinetic reactions on their real dialogs, in-process: the model
// chooser, the element dialog's units and mass, the three data dialogs with their plotted curves
// and refusals, the super filter's parts, "Filter Properties" with a loading per stage, the
// reaction's pair order, and new elements in library mode.
#include "TestSupport.h"
#include "FieldKeys.h"
#include "WindowShot.h"

#include <windows.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "chart/ChartData.h"
#include "chart/ChartWnd.h"
#include "contaminants/Filter.h"
#include "contaminants/FilterData.h"
#include "contaminants/Kinetic.h"
#include "contaminants/ui/FilterDlg.h"
#include "core/Units.h"
#include "elemdlg/ElemDlgWorld.h"
#include "library/Library.h"
#include "elements/DctElmt.h"
#include "model/Contssw.h"
#include "model/Ducts.h"
#include "model/ui/DuctDlg.h"
#include "modelsheets/SheetDriver.h"
#include "zaroredaz/Layers.h"

namespace {

struct FilterWorld : SheetTest<ElemDlgWorld> {
    Species co2{}, pm{}, voc{};
    void SetUp() override {
        SheetTest::SetUp();
        lists_reset();
        filter_dialogs_install();
        chart_class_register();
        std::strcpy(co2.name, "CO2");
        std::strcpy(pm.name, "PM");
        std::strcpy(voc.name, "VOC");
        pm.mdiam = 1e-6f;
        pm.edens = 1000;
        co2.next = &pm;
        pm.next = &voc;
        species_list = &co2;
        species_count = 3;
    }
    void TearDown() override {
        s.close();
        dfe_list = nullptr;
        SheetTest::TearDown();
        lists_reset();
        species_list = nullptr;
        species_lib_list = nullptr;
        species_count = 0;
    }
    static void lists_reset() {
        filter_list_release();
        filter_element_list = filter_element_free_list = nullptr;
        filter_element_lib_list = filter_element_lib_free_list = nullptr;
        filter_element_chooser_choice = 0;
        filter_element_nested_new = 0;
        kinetic_lists_reset();
        kinetic_library_reset();
        library_mode = 0;
    }
    // Picks the entry of a combo and tells the dialog.
    static void pick(HWND d, int combo, const char* name) {
        LRESULT at = SendDlgItemMessageA(d, combo, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)name);
        ASSERT_NE(at, CB_ERR) << name;
        units(d, combo, (int)at);
    }
    static void select_line(HWND d, int list, int index) {
        SendDlgItemMessageA(d, list, LB_SETCURSEL, index, 0);
        SendMessageA(d, WM_COMMAND, MAKEWPARAM(list, LBN_SELCHANGE), (LPARAM)GetDlgItem(d, list));
    }
    static bool still_open(HWND d) { return element_dialog_result(d) == -2; }
    static XrtChart chart(HWND d) { return chart_of_window(GetDlgItem(d, IDC_FILTER_CHART)); }
    static Script chooser(int model) {
        return [model](HWND d) {
            choose(d, IDC_FILTER_CHOICE, IDC_FILTER_CHOICE + FILTER_SUPER, IDC_FILTER_CHOICE + model);
            ok(d);
        };
    }
    // A point typed into the two point edits and added.
    static void point(HWND d, int x_edit, int y_edit, int add, const char* x, const char* y) {
        type(d, x_edit, x);
        type(d, y_edit, y);
        click(d, add);
    }
    // An element of the model in the project list, with data of the right kind.
    FilterElement* stored(const char* name, int model) {
        FilterElement e;
        filter_element_set_defaults(&e);
        std::strcpy(e.name, name);
        e.model = (int16_t)model;
        if (model == FILTER_CONSTANT_EFFICIENCY) {
            FilterEfficiencyWork w;
            filtered_species_insert(&w, &co2, 0.5f);
            e.data = filter_efficiency_store(w, element_pool_select());
        } else {
            FilterParticleWork w;
            filter_particle_work(nullptr, &w);
            e.data = filter_particle_store(w, element_pool_select());
        }
        return elmt_insert(&filter_element_list, &filter_element_free_list, &e, sizeof e, element_pool_select());
    }
};

using FilterDlg = FilterWorld;

TEST_F(FilterDlg, ChooserOffersWhatTheSpeciesAllow) {
    struct Case {
        Species* species;
        int count;
        bool cef, gaseous;
        int start;
    };
    const Case cases[] = {
        {nullptr, 0, false, false, FILTER_SIMPLE_PARTICLE},
        {&pm, 1, true, false, FILTER_CONSTANT_EFFICIENCY},
        {&co2, 3, true, true, FILTER_CONSTANT_EFFICIENCY},
    };
    pm.next = nullptr;
    for (const Case& c : cases) {
        species_list = c.species;
        species_count = c.count;
        if (c.species == &co2) pm.next = &voc;
        then([&c](HWND d) {
            EXPECT_EQ(caption(d), "Filter Element Models");
            EXPECT_EQ(enabled(d, IDC_FILTER_CHOICE), c.cef);
            EXPECT_TRUE(enabled(d, IDC_FILTER_CHOICE + FILTER_SIMPLE_PARTICLE));
            EXPECT_EQ(enabled(d, IDC_FILTER_CHOICE + FILTER_SIMPLE_GASEOUS), c.gaseous);
            EXPECT_FALSE(enabled(d, IDC_FILTER_CHOICE + FILTER_SUPER));  // no elements yet
            EXPECT_TRUE(checked(d, IDC_FILTER_CHOICE + c.start));
            cancel(d);
        });
        EXPECT_EQ(filter_element_new(nullptr), nullptr);
    }
    EXPECT_EQ(project_modified, 0);
}

// Every filter model's element dialog opened from the chooser on a new element, run modally as
// the program runs it with the system's boxes: Tab leaves every field with its default untouched,
// round to the first again, without a box; OK, with no data yet, says once what to add.
TEST_F(FilterDlg, FocusEveryNewElementsDefaultsLetTabThroughAndOkSaysWhatToChange) {
    elemdlg::scripted_dialogs_end();
    for (int model : {FILTER_CONSTANT_EFFICIENCY, FILTER_SIMPLE_PARTICLE, FILTER_SIMPLE_GASEOUS}) {
        SCOPED_TRACE(model);
        const field_keys::DefaultsWalk w = field_keys::defaults_walk(
            chooser(model),
            [model](HWND d) { SetDlgItemTextA(d, IDC_FE_NAME, ("f" + std::to_string(model)).c_str()); },
            [] { filter_element_new(nullptr); });
        ASSERT_NO_FATAL_FAILURE(field_keys::defaults_walk_went_round(w));
        const std::vector<std::string>& boxes = w.boxes;
        const bool stayed = w.stayed;
        EXPECT_EQ(boxes, std::vector<std::string>{"Filter element must have data defined."});
        EXPECT_TRUE(stayed);
    }
    elemdlg::scripted_dialogs_begin();
}

TEST_F(FilterDlg, ElementShowsItsMassInTheDensityUnitAndNeedsData) {
    then(chooser(FILTER_CONSTANT_EFFICIENCY));
    then([this](HWND d) {
        EXPECT_EQ(caption(d), "Filter Element: Constant Efficiency");
        EXPECT_EQ(value(d, IDC_FE_AREA), "1");
        EXPECT_EQ(value(d, IDC_FE_DEPTH), "0.1");
        EXPECT_EQ(value(d, IDC_FE_DENS), "100");
        EXPECT_EQ(text(d, IDC_FE_MASS), "10");
        EXPECT_EQ(text(d, IDC_FE_MASS_U), "kg");
        units(d, IDC_FE_DENS_U, 1);
        EXPECT_EQ(text(d, IDC_FE_MASS), "22.0462");
        EXPECT_EQ(text(d, IDC_FE_MASS_U), "lb");
        units(d, IDC_FE_DEPTH_U, 1);  // ft for both
        EXPECT_EQ(unit_selected(d, IDC_FE_AREA_U), 1);
        EXPECT_EQ(value(d, IDC_FE_AREA), "10.7639");
        EXPECT_EQ(value(d, IDC_FE_DEPTH), "0.328084");
        type(d, IDC_FE_AREA, "0");
        EXPECT_TRUE(logged("Value must not be less than"));
        SetDlgItemTextA(d, IDC_FE_NAME, "carbon");
        ok(d);
        EXPECT_TRUE(logged("Filter element must have data defined."));
        EXPECT_TRUE(still_open(d));
        // The filtered species, added VOC, CO2, PM, stand in descending name order.
        then([this](HWND e) {
            EXPECT_EQ(caption(e), "Constant Efficiency Filter Data");
            EXPECT_EQ(combo_items(e, IDC_CEF_SPECIES), (std::vector<std::string>{"CO2", "PM", "VOC"}));
            ok(e);
            EXPECT_TRUE(shown("No filtered species.\nEither Cancel or define a filtered species."));
            EXPECT_TRUE(still_open(e));
            EXPECT_TRUE(enabled(e, IDC_CEF_ADD));
            for (const char* name : {"VOC", "CO2", "PM"}) {
                pick(e, IDC_CEF_SPECIES, name);
                type(e, IDC_CEF_EFF, "0.5");
                click(e, IDC_CEF_ADD);
            }
            EXPECT_EQ(list_items(e, IDC_CEF_LIST),
                      (std::vector<std::string>{"             VOC         0.5", "              PM         0.5",
                                                "             CO2         0.5"}));
            // Replace only while the combo shows the selected entry's species.
            select_line(e, IDC_CEF_LIST, 2);
            EXPECT_TRUE(enabled(e, IDC_CEF_REPLACE));
            EXPECT_FALSE(enabled(e, IDC_CEF_ADD));
            pick(e, IDC_CEF_SPECIES, "VOC");
            EXPECT_FALSE(enabled(e, IDC_CEF_REPLACE));
            pick(e, IDC_CEF_SPECIES, "CO2");
            type(e, IDC_CEF_EFF, "0.75");
            click(e, IDC_CEF_REPLACE);
            EXPECT_EQ(list_items(e, IDC_CEF_LIST)[2], "             CO2        0.75");
            window_shot(e, "VORODID_FILTER_SHOTS");
            type(e, IDC_CEF_EFF, "1.5");
            EXPECT_TRUE(logged("Value must not be greater than"));
            ok(e);
        });
        window_shot(d, "VORODID_FILTER_SHOTS");
        click(d, IDC_FE_DATA);
        ok(d);
    });
    FilterElement* e = filter_element_new(nullptr);
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->name, "carbon");
    EXPECT_FLOAT_EQ(e->density, 100.0f);  // SI, whatever the unit shown
    EXPECT_EQ(e->density_unit, 1);
    EXPECT_EQ(e->length_unit, 1);
    auto* t = static_cast<FilterEfficiencyTable*>(e->data);
    ASSERT_EQ(t->count, 3);
    EXPECT_EQ(t->species[0], &voc);
    EXPECT_EQ(t->species[2], &co2);
    EXPECT_FLOAT_EQ(t->efficiency[2], 0.75f);
    // Cancel after a data dialog's OK leaves the stored element as it was.
    then([](HWND d) {
        then([](HWND e) {
            select_line(e, IDC_CEF_LIST, 0);
            click(e, IDC_CEF_DELETE);
            ok(e);
        });
        click(d, IDC_FE_DATA);
        cancel(d);
    });
    EXPECT_EQ(filter_element_edit(nullptr, e), 0);
    EXPECT_EQ(e->data, t);
}

// The particle curve's fields take what the readers take (the table of bounds): a size of 1 m
// (1e6 um) and an efficiency above 1 are refused, the size at 0.01 m taken.
TEST_F(FilterDlg, ParticleFieldsTakeTheReadersBounds) {
    then(chooser(FILTER_SIMPLE_PARTICLE));
    then([this](HWND d) {
        then([this](HWND e) {
            // What the log says from here on.
            size_t mark = log.text().size();
            auto said = [&](const char* t) {
                const bool found = log.text().find(t, mark) != std::string::npos;
                mark = log.text().size();
                return found;
            };
            type(e, IDC_PFD_SIZE, "1e+06");
            EXPECT_TRUE(said("Value must not be greater than"));
            EXPECT_NE(value(e, IDC_PFD_SIZE), "1e+06");
            type(e, IDC_PFD_SIZE, "10000");
            EXPECT_FALSE(said("Value must not be"));
            EXPECT_EQ(value(e, IDC_PFD_SIZE), "10000");
            type(e, IDC_PFD_EFF, "1.5");
            EXPECT_TRUE(said("Value must not be greater than 1"));
            type(e, IDC_PFD_EFF, "-0.1");
            EXPECT_TRUE(said("Value must not be less than 0"));
            cancel(e);
        });
        click(d, IDC_FE_DATA);
        cancel(d);
    });
    filter_element_new(nullptr);
}

TEST_F(FilterDlg, ParticleCurveIsPlottedAndRefusedUntilItFits) {
    then(chooser(FILTER_SIMPLE_PARTICLE));
    then([this](HWND d) {
        EXPECT_EQ(caption(d), "Filter Element: Simple Particle");
        SetDlgItemTextA(d, IDC_FE_NAME, "hepa");
        then([this](HWND e) {
            EXPECT_EQ(caption(e), "Simple Particle Filter Data");
            EXPECT_EQ(combo_text(e, IDC_PFD_SIZE_U), units_name(UNITS_LENGTH, 6));
            point(e, IDC_PFD_SIZE, IDC_PFD_EFF, IDC_PFD_ADD, "0.1", "0.1");
            point(e, IDC_PFD_SIZE, IDC_PFD_EFF, IDC_PFD_ADD, "1", "0.5");
            point(e, IDC_PFD_SIZE, IDC_PFD_EFF, IDC_PFD_ADD, "10", "0.9");
            EXPECT_EQ(chart_data(chart(e), 0), nullptr);  // fewer points than the spline needs
            EXPECT_FALSE(enabled(e, IDC_PFD_DELETE));
            ok(e);
            EXPECT_TRUE(logged("Particle filter element requires at least 4 data points."));
            EXPECT_TRUE(still_open(e));
            // A climbing end: drawn, with the failing segment in two more series, and refused.
            point(e, IDC_PFD_SIZE, IDC_PFD_EFF, IDC_PFD_ADD, "0.3", "0.1");
            XrtData* data = chart_data(chart(e), 0);
            ASSERT_NE(data, nullptr);
            EXPECT_EQ(chart_data_series(data), 4);
            ok(e);
            EXPECT_TRUE(logged("Unacceptable curve fit.\n  seg   2: y' != 0"));
            EXPECT_TRUE(still_open(e));
            // A point with the size of an existing one replaces it.
            point(e, IDC_PFD_SIZE, IDC_PFD_EFF, IDC_PFD_ADD, "1", "0.4");
            EXPECT_EQ(list_items(e, IDC_PFD_LIST).size(), 4u);
            point(e, IDC_PFD_SIZE, IDC_PFD_EFF, IDC_PFD_ADD, "3", "0.9");
            EXPECT_TRUE(enabled(e, IDC_PFD_DELETE));
            data = chart_data(chart(e), 0);
            ASSERT_NE(data, nullptr);
            EXPECT_EQ(chart_data_series(data), 2);
            const int n = chart_data_points(data);
            EXPECT_NEAR(chart_data_x(data, 0, 0), 0.01, 1e-9);  // a decade below 0.1 um
            EXPECT_NEAR(chart_data_x(data, 0, n - 1), 100.0, 1e-6);
            EXPECT_EQ(chart_text(chart(e), XRTN_AXIS_X_TITLE),
                      std::string("Particle Mean Diameter [") + units_name(UNITS_LENGTH, 6) + "]");
            EXPECT_EQ(chart_text(chart(e), XRTN_AXIS_Y_TITLE), "Filtration Efficiency");
            const ChartAxis sizes = chart_axis(chart(e), 0);
            EXPECT_EQ(sizes.log, 1);
            EXPECT_EQ(sizes.min, -2.0);
            EXPECT_EQ(sizes.max, 2.0);
            window_shot(e, "VORODID_FILTER_SHOTS");
            units(e, IDC_PFD_SIZE_U, 0);
            EXPECT_EQ(list_items(e, IDC_PFD_LIST)[0].substr(0, 10), " 1.000e-07");
            EXPECT_EQ(chart_text(chart(e), XRTN_AXIS_X_TITLE), "Particle Mean Diameter [m]");
            ok(e);
        });
        click(d, IDC_FE_DATA);
        ok(d);
    });
    FilterElement* e = filter_element_new(nullptr);
    ASSERT_NE(e, nullptr);
    auto* c = static_cast<FilterParticleCurve*>(e->data);
    ASSERT_EQ(c->count, 5);
    EXPECT_FLOAT_EQ(c->size[0], 1e-7f);
    EXPECT_FLOAT_EQ(c->efficiency[2], 0.4f);
    EXPECT_EQ(c->size_unit, 0);
}

TEST_F(FilterDlg, GaseousCurvesArePerGasAndMustFallWithLoading) {
    then(chooser(FILTER_SIMPLE_GASEOUS));
    then([this](HWND d) {
        EXPECT_EQ(caption(d), "Filter Element: Simple Gaseous");
        SetDlgItemTextA(d, IDC_FE_NAME, "carbon");
        then([this](HWND e) {
            EXPECT_EQ(caption(e), "Simple Gaseous Filter Data");
            EXPECT_EQ(combo_items(e, IDC_GF_SPECIES), (std::vector<std::string>{"CO2", "VOC"}));
            EXPECT_TRUE(list_items(e, IDC_GF_LIST).empty());
            EXPECT_EQ(value(e, IDC_GF_LOAD), "0");
            EXPECT_TRUE(enabled(e, IDC_GF_ADD));
            EXPECT_FALSE(enabled(e, IDC_GF_DELETE));
            type(e, IDC_GF_BREAK, "0.05");
            const char* co2_points[][2] = {{"0", "0.9"}, {"0.01", "0.9"}, {"0.02", "0.5"}, {"0.03", "0.5"}};
            for (auto& p : co2_points) point(e, IDC_GF_LOAD, IDC_GF_EFF, IDC_GF_ADD, p[0], p[1]);
            EXPECT_FALSE(enabled(e, IDC_GF_DELETE));  // four points
            XrtData* data = chart_data(chart(e), 0);
            ASSERT_NE(data, nullptr);
            EXPECT_EQ(chart_data_series(data), 2);
            EXPECT_EQ(chart_data_x(data, 0, 0), 0.0);
            EXPECT_NEAR(chart_data_x(data, 0, chart_data_points(data) - 1), 0.03, 1e-7);
            EXPECT_EQ(chart_text(chart(e), XRTN_AXIS_X_TITLE), "Relative Loading [Mass Species / Mass Filter]");
            point(e, IDC_GF_LOAD, IDC_GF_EFF, IDC_GF_ADD, "0.04", "0.5");
            EXPECT_TRUE(enabled(e, IDC_GF_DELETE));
            // Another gas starts empty on a new chart.
            pick(e, IDC_GF_SPECIES, "VOC");
            EXPECT_TRUE(list_items(e, IDC_GF_LIST).empty());
            EXPECT_EQ(chart_data(chart(e), 0), nullptr);
            point(e, IDC_GF_LOAD, IDC_GF_EFF, IDC_GF_ADD, "0", "0.5");
            point(e, IDC_GF_LOAD, IDC_GF_EFF, IDC_GF_ADD, "0.01", "0.5");
            ok(e);
            EXPECT_TRUE(logged("Minimum of 4 data points required."));
            point(e, IDC_GF_LOAD, IDC_GF_EFF, IDC_GF_ADD, "0.02", "0.6");
            point(e, IDC_GF_LOAD, IDC_GF_EFF, IDC_GF_ADD, "0.03", "0.8");
            point(e, IDC_GF_LOAD, IDC_GF_EFF, IDC_GF_ADD, "0.04", "0.8");
            data = chart_data(chart(e), 0);
            ASSERT_NE(data, nullptr);
            EXPECT_EQ(chart_data_series(data), 4);
            ok(e);
            EXPECT_TRUE(logged("Unacceptable curve fit.\n  seg   2: y' > 0"));
            window_shot(e, "VORODID_FILTER_SHOTS");
            EXPECT_TRUE(still_open(e));
            // The gas falls after all.
            select_line(e, IDC_GF_LIST, 2);
            click(e, IDC_GF_DELETE);
            point(e, IDC_GF_LOAD, IDC_GF_EFF, IDC_GF_ADD, "0.02", "0.4");
            point(e, IDC_GF_LOAD, IDC_GF_EFF, IDC_GF_ADD, "0.03", "0.2");
            point(e, IDC_GF_LOAD, IDC_GF_EFF, IDC_GF_ADD, "0.04", "0.2");
            ok(e);
        });
        click(d, IDC_FE_DATA);
        ok(d);
    });
    FilterElement* e = filter_element_new(nullptr);
    ASSERT_NE(e, nullptr);
    auto* g = static_cast<FilterGaseousCurves*>(e->data);
    ASSERT_EQ(g->count, 2);
    EXPECT_EQ(g->species[0], &co2);
    EXPECT_FLOAT_EQ(g->breakthrough[0], 0.05f);
    EXPECT_EQ(g->point_count[0], 5);
    EXPECT_EQ(g->species[1], &voc);
    EXPECT_FLOAT_EQ(g->efficiency[1][2], 0.4f);
}

TEST_F(FilterDlg, SuperFilterHoldsAtLeastTwoPartsTheSameElementAsOften) {
    stored("a_cef", FILTER_CONSTANT_EFFICIENCY);
    stored("b_pf", FILTER_SIMPLE_PARTICLE);
    then(chooser(FILTER_SUPER));
    then([this](HWND d) {
        EXPECT_EQ(caption(d), "Super Filter Element");
        EXPECT_EQ(list_items(d, IDC_SF_AVAILABLE), (std::vector<std::string>{"a_cef", "b_pf"}));
        EXPECT_FALSE(enabled(d, IDC_SF_DELETE));
        EXPECT_FALSE(enabled(d, IDC_SF_UP));
        click(d, IDC_SF_ADD);
        EXPECT_EQ(list_items(d, IDC_SF_PARTS), (std::vector<std::string>{"           a_cef  Constant Efficiency"}));
        SetDlgItemTextA(d, IDC_SF_NAME, "stack");
        ok(d);
        EXPECT_TRUE(logged("A super filter element requires at least 2 sub elements."));
        select_line(d, IDC_SF_AVAILABLE, 1);
        EXPECT_EQ(text(d, IDC_SF_TYPE), "Simple Particle");
        click(d, IDC_SF_ADD);
        EXPECT_TRUE(enabled(d, IDC_SF_UP));
        EXPECT_FALSE(enabled(d, IDC_SF_DOWN));
        click(d, IDC_SF_UP);
        EXPECT_EQ(list_items(d, IDC_SF_PARTS),
                  (std::vector<std::string>{"            b_pf  Simple Particle", "           a_cef  Constant Efficiency"}));
        EXPECT_FALSE(enabled(d, IDC_SF_UP));
        EXPECT_TRUE(enabled(d, IDC_SF_DOWN));
        window_shot(d, "VORODID_FILTER_SHOTS");
        ok(d);
    });
    FilterElement* s = filter_element_new(nullptr);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->model, FILTER_SUPER);
    auto* parts = static_cast<SuperFilterPart*>(s->data);
    ASSERT_EQ(super_filter_parts_count(parts), 2);
    EXPECT_STREQ(parts->element->name, "b_pf");
    // Deleting a part and cancelling keeps both.
    then([](HWND d) {
        click(d, IDC_SF_DELETE);
        EXPECT_EQ(list_items(d, IDC_SF_PARTS).size(), 1u);
        cancel(d);
    });
    EXPECT_EQ(filter_element_edit(nullptr, s), 0);
    EXPECT_EQ(super_filter_parts_count(static_cast<SuperFilterPart*>(s->data)), 2);
    // The same element added again is a stage of its own.
    then([this](HWND d) {
        select_line(d, IDC_SF_AVAILABLE, 0);
        click(d, IDC_SF_ADD);
        EXPECT_EQ(list_items(d, IDC_SF_PARTS),
                  (std::vector<std::string>{"            b_pf  Simple Particle",
                                            "           a_cef  Constant Efficiency",
                                            "           a_cef  Constant Efficiency"}));
        ok(d);
    });
    EXPECT_EQ(filter_element_edit(nullptr, s), 0);
    parts = static_cast<SuperFilterPart*>(s->data);
    ASSERT_EQ(super_filter_parts_count(parts), 3);
    EXPECT_STREQ(parts->next->element->name, "a_cef");
    EXPECT_EQ(parts->next->next->element, parts->next->element);
}

TEST_F(FilterDlg, FilterPropertiesGivesEveryStageItsLoading) {
    FilterElement* a = stored("a_cef", FILTER_CONSTANT_EFFICIENCY);
    FilterElement* b = stored("b_pf", FILTER_SIMPLE_PARTICLE);
    SuperFilterPart* p2 = super_filter_part_scratch_alloc();
    SuperFilterPart* p1 = super_filter_part_scratch_alloc();
    p2->element = a;
    p1->next = p2;
    p1->element = b;
    FilterElement sup;
    filter_element_set_defaults(&sup);
    std::strcpy(sup.name, "stack");
    sup.model = FILTER_SUPER;
    sup.data = p1;
    elmt_insert(&filter_element_list, &filter_element_free_list, &sup, sizeof sup, element_pool_select());
    then([this](HWND d) {
        EXPECT_EQ(caption(d), "Filter Properties");
        EXPECT_EQ(combo_items(d, IDC_FP_NAME), (std::vector<std::string>{" <required>", "a_cef", "b_pf", "stack"}));
        EXPECT_FALSE(enabled(d, IDC_FP_EDIT));
        ok(d);
        EXPECT_TRUE(shown("A Name must be selected. You can do one of the following:"));
        EXPECT_TRUE(still_open(d));
        pick(d, IDC_FP_NAME, "stack");
        EXPECT_EQ(text(d, IDC_FP_TYPE), "Super Filter Element");
        EXPECT_EQ(list_items(d, IDC_FP_LOADS), (std::vector<std::string>{"            b_pf  0", "           a_cef  0"}));
        select_line(d, IDC_FP_LOADS, 1);
        type(d, IDC_FP_LOAD, "1.5");
        EXPECT_TRUE(logged("Value must not be greater than"));
        type(d, IDC_FP_LOAD, "0.25");
        click(d, IDC_FP_REPLACE);
        EXPECT_EQ(list_items(d, IDC_FP_LOADS)[1], "           a_cef  0.25");
        window_shot(d, "VORODID_FILTER_SHOTS");
        ok(d);
    });
    Filter* f = filter_new(nullptr);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->number, 1);
    ASSERT_TRUE(f->loading && f->loading->next);
    EXPECT_EQ(f->loading->element, b);
    EXPECT_FLOAT_EQ(f->loading->next->relative_loading, 0.25f);
    // Another element rebuilds the loadings; Cancel keeps the filter as it was.
    then([](HWND d) {
        EXPECT_EQ(text(d, IDC_FP_NUMBER), "1");
        pick(d, IDC_FP_NAME, "a_cef");
        EXPECT_EQ(list_items(d, IDC_FP_LOADS), (std::vector<std::string>{"           a_cef  0"}));
        cancel(d);
    });
    filter_edit(nullptr, f);
    EXPECT_STREQ(f->element->name, "stack");
    EXPECT_FLOAT_EQ(f->loading->next->relative_loading, 0.25f);
}

// The filter group of a duct segment's sheet opens "Filter Properties"; its OK gives the segment
// a filter with its loading, the sheet's Cancel lets the new filter go.
TEST_F(FilterDlg, DuctSheetFilterGroupOpensFilterProperties) {
    stored("a_cef", FILTER_CONSTANT_EFFICIENCY);
    alignas(8) unsigned char data[512] = {};
    duct_element_defaults(FE_DCT_DWC, data);
    FlowElement duct_element{};
    std::strcpy(duct_element.name, "D1");
    duct_element.type = FE_DCT_DWC;
    duct_element.data = data;
    dfe_list = &duct_element;
    DuctSegment d{};
    duct_init(&d, CELL_DUCT_V);
    d.number = 1;
    d.element = &duct_element;
    duct_segment_sheet(nullptr, &d, 3);
    s.take();
    s.turn(2);
    then([](HWND f) {
        pick(f, IDC_FP_NAME, "a_cef");
        type(f, IDC_FP_LOAD, "0.3");
        click(f, IDC_FP_REPLACE);
        ok(f);
    });
    s.click(IDC_SHEET_FILTER);
    EXPECT_EQ(s.text(IDC_SHEET_FILTER_NAME), "a_cef");
    EXPECT_EQ(s.text(IDC_SHEET_FILTER), "Edit Filter");
    ASSERT_EQ(filter_count, 1);
    Filter* made = filter_items[1];
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->element->name, "a_cef");
    ASSERT_NE(made->loading, nullptr);
    EXPECT_FLOAT_EQ(made->loading->relative_loading, 0.3f);
    s.cancel();
    EXPECT_EQ(filter_unless_released(made), nullptr);
}

TEST_F(FilterDlg, KineticPairsKeepTheirKeyOrder) {
    Species sp[5]{};
    const char* names[5] = {"A", "AB", "B", "BC", "C"};
    for (int i = 0; i < 5; i++) {
        std::strcpy(sp[i].name, names[i]);
        sp[i].next = i < 4 ? &sp[i + 1] : nullptr;
    }
    species_list = &sp[0];
    auto add = [](HWND d, const char* r, const char* p, const char* k) {
        pick(d, IDC_KR_REACTANT, r);
        pick(d, IDC_KR_PRODUCT, p);
        SetDlgItemTextA(d, IDC_KR_COEF, k);
        click(d, IDC_KR_ADD);
    };
    then([&](HWND d) {
        EXPECT_EQ(caption(d), "Kinetic Reaction Data");
        EXPECT_EQ(combo_items(d, IDC_KR_PRODUCT), (std::vector<std::string>{"A", "AB", "B", "BC", "C"}));
        EXPECT_FALSE(enabled(d, IDC_KR_REPLACE));
        SetDlgItemTextA(d, IDC_KR_NAME, "smog");
        ok(d);
        EXPECT_TRUE(shown("No reactions defined.\nEither Cancel or define reactions."));
        add(d, "A", "C", "0.1");
        add(d, "A", "B", "0.5");
        add(d, "A", "B", "0.2");
        add(d, "AB", "C", "2");
        add(d, "A", "BC", "1");
        EXPECT_EQ(list_items(d, IDC_KR_PAIRS),
                  (std::vector<std::string>{"               A                 B               0.2",
                                            "               A                 B               0.5",
                                            "               A                BC                 1",
                                            "              AB                 C                 2",
                                            "               A                 C               0.1"}));
        EXPECT_TRUE(enabled(d, IDC_KR_DELETE));
        // Replace with the values shown changes nothing.
        project_modified = 0;
        click(d, IDC_KR_REPLACE);
        EXPECT_EQ(project_modified, 0);
        window_shot(d, "VORODID_FILTER_SHOTS");
        ok(d);
    });
    KineticReaction* r = kinetic_reaction_new(nullptr);
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(r->name, "smog");
    int n = 0;
    for (KineticPair* p = r->pairs; p; p = p->next) n++;
    EXPECT_EQ(n, 5);
    // Deleting every pair and cancelling keeps the reaction's pairs.
    then([](HWND d) {
        for (int i = 0; i < 5; i++) click(d, IDC_KR_DELETE);
        EXPECT_FALSE(enabled(d, IDC_KR_DELETE));
        cancel(d);
    });
    EXPECT_EQ(kinetic_reaction_edit(nullptr, r), 0);
    n = 0;
    for (KineticPair* p = r->pairs; p; p = p->next) n++;
    EXPECT_EQ(n, 5);
    species_list = &co2;
}

TEST_F(FilterDlg, LibraryModeMakesElementsAndReactionsInTheLibrary) {
    Species lib_gas{};
    std::strcpy(lib_gas.name, "O3");
    species_lib_list = &lib_gas;
    library_mode = 1;
    then(chooser(FILTER_CONSTANT_EFFICIENCY));
    then([](HWND d) {
        SetDlgItemTextA(d, IDC_FE_NAME, "libcef");
        then([](HWND e) {
            EXPECT_EQ(combo_items(e, IDC_CEF_SPECIES), (std::vector<std::string>{"O3"}));
            click(e, IDC_CEF_ADD);
            ok(e);
        });
        click(d, IDC_FE_DATA);
        ok(d);
    });
    ASSERT_NE(filter_element_new(nullptr), nullptr);
    then([](HWND d) {
        EXPECT_EQ(combo_items(d, IDC_KR_REACTANT), (std::vector<std::string>{"O3"}));
        SetDlgItemTextA(d, IDC_KR_NAME, "ozone");
        SetDlgItemTextA(d, IDC_KR_COEF, "-1e-4");
        click(d, IDC_KR_ADD);
        ok(d);
    });
    ASSERT_NE(kinetic_reaction_new(nullptr), nullptr);
    library_mode = 0;
    ASSERT_NE(filter_element_lib_list, nullptr);
    EXPECT_STREQ(filter_element_lib_list->name, "libcef");
    EXPECT_EQ(static_cast<FilterEfficiencyTable*>(filter_element_lib_list->data)->species[0], &lib_gas);
    EXPECT_EQ(filter_element_list, nullptr);
    ASSERT_NE(kinetic_lib_list, nullptr);
    EXPECT_FLOAT_EQ(kinetic_lib_list->pairs->coefficient, -1e-4f);
    EXPECT_EQ(kinetic_list, nullptr);
}

}  // namespace
