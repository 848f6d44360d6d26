// Project Species and Species Properties: a new species' defaults, the properties' refused
// values and units, renames, delete with use counts, the summary, the mass-fraction checks at
// OK and Cancel, both keeping what New, Edit and Delete did, and library mode.
#include "TestSupport.h"
#include "FieldKeys.h"
#include "WindowShot.h"

#include <windows.h>

#include <commctrl.h>

#include <cstdlib>

#include "contaminants/SourceSink.h"
#include "contaminants/ui/SpcsDlg.h"
#include "library/SpeciesEdit.h"
#include "core/Units.h"
#include "elemdlg/ElemDlgWorld.h"
#include "library/Library.h"
#include "model/Contssw.h"

namespace {

struct SpcsDlg : ElemDlgWorld {
    void SetUp() override {
        ElemDlgWorld::SetUp();
        species_sim_reset();
        species_lib_list = species_lib_free_list = nullptr;
        species_dialogs_install();
        units_reset();
    }
    void TearDown() override {
        species_properties_hook = [](void*, Species*, Species**) { return 2; };
        species_sim_reset();
        species_lib_list = species_lib_free_list = nullptr;
        ElemDlgWorld::TearDown();
    }
    // A species through Species Properties: name, flags and default concentration.
    static Species* make(const char* name, bool use = false, bool nontrace = false,
                         const char* conc = nullptr) {
        then([=](HWND d) {
            SetDlgItemTextA(d, IDC_SP_NAME, name);
            if (use) click(d, IDC_SP_USE);
            if (nontrace) click(d, IDC_SP_NONTRACE);
            if (conc) type(d, IDC_SP_CONC, conc);
            ok(d);
        });
        return species_new(nullptr);
    }
    // The project's one source/sink element, naming the species.
    SourceSinkElement source{};
    CcfData source_data{};
    void source_names(Species* sp) {
        std::snprintf(source.name, sizeof source.name, "src");
        source.species = sp;
        source.data = &source_data;
        cse_list = &source;
    }
    static void open_project_species(Script s) {
        then(std::move(s));
        project_species_dialog(nullptr);
    }
};

TEST_F(SpcsDlg, NewSpeciesDefaultsAndStore) {
    then([this](HWND d) {
        EXPECT_EQ(caption(d), "Species Properties");
        EXPECT_EQ(text(d, IDC_SP_NAME), "");
        EXPECT_EQ(text(d, IDC_SP_DIFF), "2e-05");
        EXPECT_EQ(text(d, IDC_SP_CP), "1000");
        EXPECT_EQ(text(d, IDC_SP_MOLWT), "0");
        EXPECT_EQ(combo_text(d, IDC_SP_CONC_U), "kg/kg");
        EXPECT_FALSE(checked(d, IDC_SP_NONTRACE));
        EXPECT_FALSE(checked(d, IDC_SP_USE));
        EXPECT_EQ(text(d, IDC_SP_GVALUE), " N/A");
        EXPECT_FALSE(enabled(d, IDC_SP_GVALUE));
        SetDlgItemTextA(d, IDC_SP_NAME, "CO2");
        type(d, IDC_SP_MOLWT, "44");  // 0 before: no warning
        click(d, IDC_SP_USE);
        EXPECT_TRUE(checked(d, IDC_SP_USE));
        ok(d);
    });
    Species* s = species_new(nullptr);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(species_list, s);
    EXPECT_STREQ(s->name, "CO2");
    EXPECT_FLOAT_EQ(s->molwt, 44.0f);
    EXPECT_EQ(s->sim_use, 1);
    EXPECT_FLOAT_EQ(s->conc_factor, 1.0f);
    EXPECT_STREQ(s->conc_unit_name, "kg/kg");
    EXPECT_TRUE(message_box_history().empty());
}

// Refused entries and the units that need a property the species lacks.
TEST_F(SpcsDlg, PropertiesRefuseValuesNamesAndUnitsWithoutTheirProperty) {
    make("taken");
    struct Case {
        std::function<void(HWND)> act;
        const char* message;
        int field;
        const char* shown;
    };
    const int ppm = 1;  // needs the molecular weight
    const Case cases[] = {
        {[](HWND d) { type(d, IDC_SP_DECAY, "-1"); }, "Value must not be less than ", IDC_SP_DECAY, "0"},
        {[](HWND d) { type(d, IDC_SP_CP, "abc"); }, "", IDC_SP_CP, "1000"},
        {[&](HWND d) { units(d, IDC_SP_CONC_U, ppm); }, "", IDC_SP_CONC_U, nullptr},
        {[](HWND d) {
             SetDlgItemTextA(d, IDC_SP_NAME, "taken");
             ok(d);
         },
         "May not use existing name", IDC_SP_NAME, ""},
        {[](HWND d) {
             SetDlgItemTextA(d, IDC_SP_NAME, "has blank");
             ok(d);
         },
         "Blanks not permitted in name", IDC_SP_NAME, ""},
    };
    for (const Case& c : cases) {
        then([&](HWND d) {
            c.act(d);
            EXPECT_EQ(element_dialog_result(d), -2);
            if (c.shown)
                EXPECT_EQ(value(d, c.field), c.shown) << c.message;
            else
                EXPECT_EQ(unit_selected(d, c.field), 0);  // back to kg/kg
            cancel(d);
        });
        EXPECT_EQ(species_new(nullptr), nullptr);
        if (*c.message) EXPECT_TRUE(logged(c.message)) << c.message;
    }
    // With a molecular weight ppm is taken; at OK a unit that lost its property keeps the
    // dialog open.
    then([&](HWND d) {
        SetDlgItemTextA(d, IDC_SP_NAME, "CO");
        type(d, IDC_SP_MOLWT, "28");
        units(d, IDC_SP_CONC_U, ppm);
        EXPECT_EQ(unit_selected(d, IDC_SP_CONC_U), ppm);
        type(d, IDC_SP_MOLWT, "0");
        ok(d);
        EXPECT_EQ(element_dialog_result(d), -2);
        type(d, IDC_SP_MOLWT, "28");
        ok(d);
    });
    Species* co = species_new(nullptr);
    ASSERT_NE(co, nullptr);
    EXPECT_EQ(co->conc_unit, ppm);
    EXPECT_NEAR(co->conc_factor, 1e6 * 28.96 / 28, 1e3);
    // A new species changes no emission rates: no warning. An edited one warns at the OK that
    // stores a changed weight, not when the field is left, nor at Cancel.
    EXPECT_TRUE(message_box_history().empty());
    for (bool store : {false, true}) {
        then([store](HWND d) {
            type(d, IDC_SP_MOLWT, "30");
            EXPECT_TRUE(message_box_history().empty());
            store ? ok(d) : cancel(d);
        });
        species_edit(nullptr, co);
        ASSERT_EQ(message_box_history().size(), store ? 1u : 0u);
    }
    EXPECT_NE(message_box_history()[0].text.find("initial conentrations"), std::string::npos);
    EXPECT_FLOAT_EQ(co->molwt, 30.0f);
}

TEST_F(SpcsDlg, ProjectSpeciesNewEditDeleteAndSummary) {
    make("CO2", true);
    open_project_species([](HWND d) {
        EXPECT_EQ(caption(d), "Project Species");
        EXPECT_EQ(list_items(d, IDC_PS_LIST), (std::vector<std::string>{"CO2"}));
        EXPECT_EQ(text(d, IDC_PS_DIFF), "2e-05");
        EXPECT_EQ(text(d, IDC_PS_DIFF_U), "m\xB2/s");
        EXPECT_EQ(text(d, IDC_PS_TRACE), "Trace");
        EXPECT_EQ(text(d, IDC_PS_USE), "Use");
        EXPECT_EQ(list_items(d, IDC_PS_SUMMARY), (std::vector<std::string>{"CO2"}));
        EXPECT_EQ(text(d, IDC_PS_TOTAL), "1");
        // New: a second species, selected and shown.
        then([](HWND p) {
            SetDlgItemTextA(p, IDC_SP_NAME, "Ar");
            ok(p);
        });
        click(d, IDC_PS_NEW);
        EXPECT_EQ(list_items(d, IDC_PS_LIST), (std::vector<std::string>{"Ar", "CO2"}));
        EXPECT_EQ(SendDlgItemMessageA(d, IDC_PS_LIST, LB_GETCURSEL, 0, 0), 0);
        EXPECT_EQ(text(d, IDC_PS_USE), "Don't use");
        // Edit renames it; the list keeps it selected at its new place.
        then([](HWND p) {
            SetDlgItemTextA(p, IDC_SP_NAME, "Xe");
            ok(p);
        });
        click(d, IDC_PS_EDIT);
        EXPECT_EQ(list_items(d, IDC_PS_LIST), (std::vector<std::string>{"CO2", "Xe"}));
        EXPECT_EQ(SendDlgItemMessageA(d, IDC_PS_LIST, LB_GETCURSEL, 0, 0), 1);
        // Delete asks; No keeps it.
        message_box_script({ANSWER_NO, ANSWER_YES});
        click(d, IDC_PS_DELETE);
        EXPECT_EQ(list_items(d, IDC_PS_LIST).size(), 2u);
        click(d, IDC_PS_DELETE);
        EXPECT_EQ(list_items(d, IDC_PS_LIST), (std::vector<std::string>{"CO2"}));
        EXPECT_EQ(text(d, IDC_PS_USE), "Use");  // the one before it became current
        ok(d);
    });
    ASSERT_NE(species_list, nullptr);
    EXPECT_EQ(species_list->next, nullptr);
    EXPECT_EQ(message_box_history()[0].text, "Delete this species?");
    EXPECT_EQ(ctm_count, 1);
}

TEST_F(SpcsDlg, SpeciesInUseCannotBeDeletedAndTheLastOneLeavesNoContaminants) {
    Species* used = make("used");
    make("free");
    // A source/sink element of the project refers to "used".
    SourceSinkElement e{};
    std::snprintf(e.name, sizeof e.name, "src");
    e.species = used;
    static CcfData data{};
    e.data = &data;
    cse_list = &e;
    open_project_species([&](HWND d) {
        EXPECT_EQ(list_items(d, IDC_PS_LIST), (std::vector<std::string>{"free", "used"}));
        EXPECT_TRUE(enabled(d, IDC_PS_DELETE));
        SendDlgItemMessageA(d, IDC_PS_LIST, LB_SETCURSEL, 1, 0);
        SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDC_PS_LIST, LBN_SELCHANGE), 0);
        EXPECT_FALSE(enabled(d, IDC_PS_DELETE));
        cse_list = nullptr;
        SendDlgItemMessageA(d, IDC_PS_LIST, LB_SETCURSEL, 0, 0);
        SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDC_PS_LIST, LBN_SELCHANGE), 0);
        message_box_script({ANSWER_YES});
        click(d, IDC_PS_DELETE);
        EXPECT_EQ(list_items(d, IDC_PS_LIST), (std::vector<std::string>{"used"}));
        used->use_count = 0;
        SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDC_PS_LIST, LBN_SELCHANGE), 0);
        message_box_script({ANSWER_YES});
        click(d, IDC_PS_DELETE);
        EXPECT_EQ(list_items(d, IDC_PS_LIST).size(), 0u);
        EXPECT_EQ(text(d, IDC_PS_DIFF), "");
        EXPECT_FALSE(enabled(d, IDC_PS_DELETE));
        EXPECT_FALSE(enabled(d, IDC_PS_EDIT));
        EXPECT_EQ(list_items(d, IDC_PS_SUMMARY), (std::vector<std::string>{"No contaminants"}));
        ok(d);
    });
    cse_list = nullptr;
    EXPECT_EQ(species_list, nullptr);
}

// The greyed Delete of a species in use says why in its tooltip; a species that can be deleted
// has no tip.
TEST_F(SpcsDlg, DeleteOfASpeciesInUseSaysWhyInItsTooltip) {
    Species* co2 = make("CO2");
    make("free");
    source_names(co2);
    open_project_species([&](HWND d) {
        auto tip = [d]() {
            HWND tips = nullptr;
            for (HWND w = FindWindowExA(nullptr, nullptr, TOOLTIPS_CLASSA, nullptr); w && !tips;
                 w = FindWindowExA(nullptr, w, TOOLTIPS_CLASSA, nullptr))
                if (GetWindow(w, GW_OWNER) == d) tips = w;
            if (!tips) return std::string("<no tooltip>");
            char text[256] = "";
            TTTOOLINFOA tool{};
            tool.cbSize = sizeof tool;
            tool.hwnd = d;
            tool.uId = IDC_PS_DELETE;
            tool.lpszText = text;
            SendMessageA(tips, TTM_GETTEXTA, sizeof text, (LPARAM)&tool);
            return std::string(text);
        };
        EXPECT_FALSE(enabled(d, IDC_PS_DELETE));
        EXPECT_EQ(tip(), "Used 1 time(s) in the project: a species in use cannot be deleted.");
        if (std::getenv("VORODID_SPCS_SHOTS")) {
            // the pointer resting on the greyed button, for a picture of the tip
            RECT r;
            GetWindowRect(GetDlgItem(d, IDC_PS_DELETE), &r);
            ShowWindow(d, SW_SHOWNORMAL);
            SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
            window_shot(d, "VORODID_SPCS_SHOTS");
        }
        SendDlgItemMessageA(d, IDC_PS_LIST, LB_SETCURSEL, 1, 0);
        SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDC_PS_LIST, LBN_SELCHANGE), 0);
        EXPECT_TRUE(enabled(d, IDC_PS_DELETE));
        EXPECT_EQ(tip(), "");
        ok(d);
    });
    cse_list = nullptr;
}

// A species still named by the model can be left out of the simulation: OK takes it out of the
// simulated set without a message, the model keeps naming it, and it stays in use.
TEST_F(SpcsDlg, ASpeciesInUseCanBeLeftOutOfTheSimulation) {
    Species* co2 = make("CO2", true);
    source_names(co2);
    ASSERT_EQ(species_sim_set_build(), 0);
    ASSERT_EQ(ctm_count, 1);
    open_project_species([&](HWND d) {
        then([](HWND p) {
            click(p, IDC_SP_USE);
            ok(p);
        });
        click(d, IDC_PS_EDIT);
        EXPECT_EQ(text(d, IDC_PS_USE), "Don't use");
        EXPECT_EQ(list_items(d, IDC_PS_SUMMARY), (std::vector<std::string>{"No contaminants"}));
        EXPECT_FALSE(enabled(d, IDC_PS_DELETE));
        ok(d);
    });
    EXPECT_EQ(errors(), 0) << log.text();
    EXPECT_TRUE(message_box_history().empty());
    EXPECT_EQ(ctm_count, 0);
    EXPECT_EQ(co2->sim_use, 0);
    EXPECT_EQ(source.species, co2);
    cse_list = nullptr;
}

// OK and Cancel alike keep the dialog open on a refused set; both keep what New, Edit and
// Delete did inside the dialog.
TEST_F(SpcsDlg, RefusedSetKeepsTheDialogOpenAndCancelKeepsTheChanges) {
    make("N2", true, true, "0.98");
    Species* o2 = make("O2");
    make("Kr");
    project_modified = 0;
    auto pick = [](HWND d, const char* name) {
        SendDlgItemMessageA(d, IDC_PS_LIST, LB_SELECTSTRING, (WPARAM)-1, (LPARAM)name);
        SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDC_PS_LIST, LBN_SELCHANGE), 0);
    };
    open_project_species([&](HWND d) {
        // O2 as a second non-trace species: the sum is 0.98, refused.
        then([](HWND p) {
            click(p, IDC_SP_USE);
            click(p, IDC_SP_NONTRACE);
            ok(p);
        });
        pick(d, "O2");
        click(d, IDC_PS_EDIT);
        EXPECT_EQ(list_items(d, IDC_PS_SUMMARY),
                  (std::vector<std::string>{"N2 <non-trace>", "O2 <non-trace>"}));
        then([](HWND p) {
            SetDlgItemTextA(p, IDC_SP_NAME, "He");
            ok(p);
        });
        click(d, IDC_PS_NEW);
        pick(d, "Kr");
        message_box_script({ANSWER_YES});
        click(d, IDC_PS_DELETE);
        EXPECT_EQ(list_items(d, IDC_PS_LIST), (std::vector<std::string>{"He", "N2", "O2"}));
        ok(d);
        EXPECT_TRUE(logged("Concentrations of non-trace contaminants should sum to 1"));
        EXPECT_EQ(element_dialog_result(d), -2);
        cancel(d);
        EXPECT_EQ(element_dialog_result(d), -2);
        // 0.995 is accepted: Cancel ends the dialog.
        then([](HWND p) {
            type(p, IDC_SP_CONC, "0.015");
            ok(p);
        });
        pick(d, "O2");
        click(d, IDC_PS_EDIT);
        cancel(d);
    });
    EXPECT_EQ(o2->sim_use, 1);
    EXPECT_EQ(o2->nontrace, 1);
    EXPECT_NE(elmt_find_quiet(species_list, "He"), nullptr);
    EXPECT_EQ(elmt_find_quiet(species_list, "Kr"), nullptr);
    EXPECT_EQ(ctm_count, 2);
    EXPECT_EQ(project_modified, 1);
}

TEST_F(SpcsDlg, LibraryModeMakesLibrarySpecies) {
    library_mode = 1;
    make("libgas");
    library_mode = 0;
    ASSERT_NE(species_lib_list, nullptr);
    EXPECT_STREQ(species_lib_list->name, "libgas");
    EXPECT_EQ(species_list, nullptr);
}

// Species Properties run modally with the system's boxes, beside a species "gas" of molecular
// weight 44: a word typed where a number belongs gives one box at Enter, Tab and OK (not "Empty
// name not permitted" after it, nor the warning about emission rates) and none at Esc or Cancel.
struct SpcsDlgModal : SpcsDlg {
    Species* gas = nullptr;
    const std::string refused = "Not a valid number: \"abc\"";
    void SetUp() override {
        SpcsDlg::SetUp();
        gas = make("gas");
        gas->molwt = 44;
        elemdlg::scripted_dialogs_end();
    }
    void TearDown() override {
        elemdlg::scripted_dialogs_begin();
        SpcsDlg::TearDown();
    }
    // The word in the field `id` of a new species, named so that no name's box follows.
    field_keys::FieldCase in_new_species(const char* what, int id) const {
        auto named = [](HWND d) { SetDlgItemTextA(d, IDC_SP_NAME, "named"); };
        return {what, [] { species_new(nullptr); }, named, id, "abc", refused};
    }
    // Opens Species Properties on gas.
    std::function<void()> edit_gas() const {
        Species* sp = gas;
        return [sp] { species_edit(nullptr, sp); };
    }
    // The word in the field `id` of gas.
    field_keys::FieldCase in_gas(const char* what, int id) const {
        return {what, edit_gas(), nullptr, id, "abc", refused};
    }
    // No species made, and gas's molecular weight kept.
    void expect_gas_alone() const {
        EXPECT_EQ(species_list, gas);
        EXPECT_EQ(gas->next, nullptr);
        EXPECT_FLOAT_EQ(gas->molwt, 44.0f);
    }
};

// The molecular weight: a word gives its one box; the warning comes once, at the OK that stores a
// changed molecular weight, and not at Esc.
TEST_F(SpcsDlgModal, FocusOneActionOnTheMolecularWeightGivesOneBox) {
    field_keys::expect_one_box_each({
        in_new_species("new species, molecular weight", IDC_SP_MOLWT),
        in_gas("species edited, molecular weight", IDC_SP_MOLWT),
    });
    expect_gas_alone();
    const std::string warning = "Warning: Modifying contaminant properties";
    for (field_keys::Leave how : {field_keys::Leave::Esc, field_keys::Leave::Enter}) {
        SCOPED_TRACE(field_keys::leave_name(how));
        const field_keys::Seen seen = field_keys::run(edit_gas(), nullptr, IDC_SP_MOLWT, "50", how);
        ASSERT_EQ(seen.boxes.size(), how == field_keys::Leave::Enter ? 1u : 0u);
        if (!seen.boxes.empty()) EXPECT_EQ(seen.boxes[0].substr(0, warning.size()), warning);
        EXPECT_FALSE(seen.stayed_open);
        EXPECT_FLOAT_EQ(gas->molwt, how == field_keys::Leave::Enter ? 50.0f : 44.0f);
    }
}

// The diffusivity: a word gives its one box.
TEST_F(SpcsDlgModal, FocusOneActionOnTheDiffusivityGivesOneBox) {
    field_keys::expect_one_box_each({in_new_species("new species, diffusivity", IDC_SP_DIFF)});
    expect_gas_alone();
}

// After a refused diffusivity the next OK closes, and a value typed then is the one stored.
TEST_F(SpcsDlgModal, FocusADiffusivityTypedAfterARefusalIsStored) {
    field_keys::FieldCase diffusivity = in_gas("species edited, diffusivity", IDC_SP_DIFF);
    diffusivity.good = "3e-05";
    field_keys::expect_refusal_answered({diffusivity});
    expect_gas_alone();
}

}  // namespace
