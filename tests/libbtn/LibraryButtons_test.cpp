// The "Library..." buttons of the zone, path and duct segment sheets: each opens the Data and
// Library Manager (its real template and procedure, run modeless by a test runner) on its data
// type and unit category; an element copied in and left selected becomes the record's, while
// no pick, several copies or a mere look change nothing; a reference whose element was
// deleted in the manager is cleared; and a picked element is saved and read back.
#include "TestSupport.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "VORODID.h"
#include "shell/FileCmdHooks.h"
#include "shell/Startup.h"
#include "contaminants/Kinetic.h"
#include "core/Error.h"
#include "shell/Fillers.h"
#include "core/MsgBox.h"
#include "core/OList.h"
#include "core/Units.h"
#include "elements/ElementData.h"
#include "elements/ui/LibDlg.h"
#include "library/Library.h"
#include "model/ui/DuctDlg.h"
#include "model/DuctWorld.h"
#include "model/Ducts.h"
#include "model/ui/JctDlg.h"
#include "model/ModelWorld.h"
#include "model/ui/PathDlg.h"
#include "model/SheetDriver.h"
#include "model/ui/SheetKit.h"
#include "model/System.h"
#include "model/ui/SystemDlg.h"
#include "model/ui/ZoneDlg.h"
#include "project/PrjWorld.h"
#include "schedules/WindProfile.h"

namespace {

struct Visit {
    int type, category, unit;
    bool operator==(const Visit& o) const {
        return type == o.type && category == o.category && unit == o.unit;
    }
};
std::vector<Visit> visits;
// Drives the open manager; none closes it at once.
std::function<void(HWND)> manager_script;

void manager_click(HWND m, int id) { SendMessageA(m, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
void manager_select(HWND m, int list, const std::vector<std::string>& names) {
    SendDlgItemMessageA(m, list, LB_SETSEL, FALSE, -1);
    for (const std::string& name : names) {
        const int at =
            (int)SendDlgItemMessageA(m, list, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)name.c_str());
        ASSERT_GE(at, 0) << name;
        SendDlgItemMessageA(m, list, LB_SETSEL, TRUE, at);
        SendDlgItemMessageA(m, list, LB_SETCARETINDEX, at, 0);
    }
    SendMessageA(m, WM_COMMAND, MAKEWPARAM(list, LBN_SELCHANGE), 0);
}
std::vector<std::string> manager_selected(HWND m, int list) {
    std::vector<std::string> out;
    const int n = (int)SendDlgItemMessageA(m, list, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; i++) {
        if (SendDlgItemMessageA(m, list, LB_GETSEL, i, 0) <= 0) continue;
        char t[64] = "";
        SendDlgItemMessageA(m, list, LB_GETTEXT, i, (LPARAM)t);
        out.push_back(t);
    }
    return out;
}

void scripted_manager(HWND owner) {
    visits.push_back({library_data_type, library_unit_category, library_unit_index});
    HWND m = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_LIBRARY_MANAGER), owner,
                                LibraryManagerDlgProc, 0);
    ASSERT_TRUE(m);
    if (manager_script) manager_script(m);
    SendMessageA(m, WM_COMMAND, IDCANCEL, 0);
    DestroyWindow(m);
}

// Picks one library element by copying it into the project.
std::function<void(HWND)> copy_in(const char* name) {
    std::string n = name;
    return [n](HWND m) {
        manager_select(m, IDC_LIB_LIST, {n});
        manager_click(m, IDC_LIB_COPY_TO_PROJECT);
    };
}

template <class T>
T* named(T* first, const char* name) {
    return reinterpret_cast<T*>(elmt_find_quiet(elmt_cast(first), name));
}

struct LibraryButtons : ProjectWorld, SheetDriver {
    void SetUp() override {
        ProjectWorld::SetUp();
        message_box_set_unattended(true);
        error_mode = 2;
        library_manager_reset();
        library_lists_free();
        library_manager_runner_set(scripted_manager);
        std::snprintf(library_backup_path, sizeof library_backup_path, "%s", dir.file("LIBRARY.BKP").c_str());
        visits.clear();
        manager_script = nullptr;
        remember("office.lb1", 1);
        remember("walls.lb2", 2);
        remember("openings.lb3", 3);
        remember("ducts.lb4", 4);
        remember("office.lb0", 0);
    }
    void TearDown() override {
        close();
        manager_script = nullptr;
        library_manager_runner_set(nullptr);
        library_lists_free();
        library_manager_reset();
        message_box_set_unattended(false);
        error_mode = 0;
        ProjectWorld::TearDown();
    }
    void remember(const char* fixture, int kind) {
        std::string path = dir.file(fixture);
        write_text_file(path, read_text_file(std::string(VORODID_FIXTURES) + "/library/" + fixture));
        std::snprintf(library_last_paths[kind], sizeof library_last_paths[kind], "%s", path.c_str());
    }
    WeekSchedule* week_add(const char* name, int category) {
        WeekSchedule w{};
        std::snprintf(w.name, sizeof w.name, "%s", name);
        w.unit_category = (int16_t)category;
        return elmt_insert(&week_schedule_list, &week_schedule_free_list, &w, sizeof w, &project_pool);
    }
    int page_titled(const char* title) {
        for (int i = 0; i < pages(); i++)
            if (tab(i) == title) return i;
        return -1;
    }
};

// The manager's own part: an element given to the setup stays the pick unless it is deleted;
// one made on the project side is a pick like a copied one.
TEST_F(LibraryButtons, TheManagerLeavesNoDeletedPickAndTakesAMadeOne) {
    WeekSchedule* given = week_add("given", UNITS_DIMENSIONLESS);
    library_manager_setup(2, UNITS_DIMENSIONLESS, 0, elmt_cast(given));
    EXPECT_EQ(library_manager_dialog(nullptr), elmt_cast(given));

    manager_script = [](HWND m) {
        manager_select(m, IDC_PRJ_LIST, {"given"});
        manager_click(m, IDC_PRJ_DELETE);
    };
    library_manager_setup(2, UNITS_DIMENSIONLESS, 0, elmt_cast(given));
    EXPECT_EQ(library_manager_dialog(nullptr), nullptr);
    EXPECT_EQ(week_schedule_list, nullptr);

    week_schedule_dialog_hook = [](void*, WeekSchedule* w) {
        std::strcpy(w->name, "made");
        return 1;
    };
    manager_script = [](HWND m) { manager_click(m, IDC_PRJ_NEW); };
    library_manager_setup(2, UNITS_DIMENSIONLESS, 0);
    Elmt* pick = library_manager_dialog(nullptr);
    schedule_hooks_reset();
    ASSERT_NE(pick, nullptr);
    EXPECT_EQ(pick, elmt_cast(week_schedule_list));
    EXPECT_STREQ(pick->name, "made");
}

// ---------------------------------------------------------------------------------------------
// Zone and flow path sheets

struct ZoneButtons : LibraryButtons {
    Zone zone{};
    WeekSchedule* own = nullptr;
    void SetUp() override {
        LibraryButtons::SetUp();
        zone_init(&zone);
        std::strcpy(zone.name, "Office");
        own = week_add("own", UNITS_TEMPERATURE);
        zone.schedule = own;
        sheet = zone_sheet_open(nullptr, &zone, &ok);
        ASSERT_TRUE(sheet);
        pump();
    }
};

TEST_F(ZoneButtons, TheScheduleButtonOpensTemperatureScheduleAndTakesTheCopiedOne) {
    default_units = 0;
    manager_script = nullptr;  // closed at once: no pick
    command(IDC_ZS_SCHEDULE_LIBRARY, BN_CLICKED);
    ASSERT_EQ(visits.size(), 1u);
    EXPECT_EQ(visits[0], (Visit{2, UNITS_TEMPERATURE, 2}));
    EXPECT_EQ(zone.schedule, own);
    EXPECT_EQ(combo_selected(IDC_ZS_SCHEDULE), "own");

    // The library's temperature schedule is the only one listed; copied in, it is the pick.
    manager_script = [](HWND m) {
        manager_select(m, IDC_LIB_LIST, {"zz"});
        manager_click(m, IDC_LIB_COPY_TO_PROJECT);
        EXPECT_EQ(manager_selected(m, IDC_PRJ_LIST), (std::vector<std::string>{"zz"}));
    };
    command(IDC_ZS_SCHEDULE_LIBRARY, BN_CLICKED);
    WeekSchedule* zz = named(week_schedule_list, "zz");
    ASSERT_NE(zz, nullptr);
    EXPECT_EQ(zz->unit_category, UNITS_TEMPERATURE);
    EXPECT_EQ(zone.schedule, zz);
    EXPECT_EQ(combo_selected(IDC_ZS_SCHEDULE), "zz");
    EXPECT_EQ(library_pool, nullptr);  // the library is gone with the manager
}

TEST_F(ZoneButtons, TheReactionButtonOpensKineticReactions) {
    ASSERT_TRUE(go(1));
    command(IDC_ZC_REACTION_LIBRARY, BN_CLICKED);
    ASSERT_EQ(visits.size(), 1u);
    EXPECT_EQ(visits[0], (Visit{8, UNITS_DIMENSIONLESS, 0}));
    EXPECT_EQ(zone.reaction, nullptr);
}

struct PathButtons : LibraryButtons {
    FlowPath path{};
    FlowElement* door = nullptr;
    void SetUp() override {
        LibraryButtons::SetUp();
        ModelWorld::two_zones();
        model_flags_reset();
        icon_layer[7][10] = CELL_PATH_SMALL;
        object_layer[7][10] = 0;
        ModelWorld::at(7, 10);
        path_init(&path);
    }
    // A project element of its own, so that the element page can be left.
    void door_add() {
        FlowElement t{};
        std::snprintf(t.name, sizeof t.name, "door");
        t.icon = FE_ICON_DEFAULT;
        char defaults[FE_EDIT_BUFFER] = {};
        flow_element_defaults(FE_DOR_DOOR, defaults, nullptr);
        flow_element_data_store(&t, FE_DOR_DOOR, defaults);
        door = elmt_insert(&afe_list, &afe_free_list, &t, sizeof t, element_pool_select());
        path.element = door;
    }
    void TearDown() override {
        path_sheet_hook = [](void*, FlowPath*, int) { return false; };
        wind_pages_always = 0;
        LibraryButtons::TearDown();
    }
    void show() {
        sheet = path_sheet_open(nullptr, &path, &ok);
        ASSERT_TRUE(sheet);
        pump();
    }
};

// Each button's data type and category; with nothing picked the record keeps its reference.
TEST_F(PathButtons, EachButtonOpensItsDataTypeAndNoPickChangesNothing) {
    WeekSchedule* plain = week_add("mine", UNITS_DIMENSIONLESS);
    path.schedule = plain;
    door_add();
    wind_pages_always = 1;
    show();
    const int wind = page_titled("Wind Pressure");
    ASSERT_GE(wind, 0);
    struct Case {
        int page, button;
        Visit opened;
    } cases[] = {
        {0, IDC_PE_LIBRARY, {4, UNITS_DIMENSIONLESS, 0}},
        {1, IDC_PF_SCHEDULE_LIBRARY, {2, UNITS_DIMENSIONLESS, 0}},
        {wind, IDC_PW_PROFILE_LIBRARY, {3, UNITS_DIMENSIONLESS, 0}},
    };
    // A look at an existing project element is not a pick either.
    manager_script = [](HWND m) {
        if (SendDlgItemMessageA(m, IDC_PRJ_LIST, LB_GETCOUNT, 0, 0) > 0)
            SendDlgItemMessageA(m, IDC_PRJ_LIST, LB_SETSEL, TRUE, 0);
    };
    for (const Case& c : cases) {
        visits.clear();
        ASSERT_TRUE(go(c.page)) << c.button;
        command(c.button, BN_CLICKED);
        ASSERT_EQ(visits.size(), 1u) << c.button;
        EXPECT_EQ(visits[0], c.opened) << c.button;
        EXPECT_EQ(path.element, door) << c.button;
        EXPECT_EQ(path.schedule, plain) << c.button;
        EXPECT_EQ(path.wind_profile, nullptr) << c.button;
    }
    EXPECT_EQ(afe_list, door);
    EXPECT_EQ(door->next, nullptr);
}

TEST_F(PathButtons, ACopiedElementScheduleAndProfileBecomeThePaths) {
    wind_pages_always = 1;
    show();
    manager_script = copy_in("e00orfc");
    command(IDC_PE_LIBRARY, BN_CLICKED);
    ASSERT_NE(path.element, nullptr);
    EXPECT_STREQ(path.element->name, "e00orfc");
    EXPECT_EQ(combo_selected(IDC_PE_NAME), "e00orfc");
    EXPECT_EQ(text(IDC_PE_DESC), "Orifice of 0.01 m2");

    ASSERT_TRUE(go(1));
    manager_script = copy_in("plain");
    command(IDC_PF_SCHEDULE_LIBRARY, BN_CLICKED);
    ASSERT_NE(path.schedule, nullptr);
    EXPECT_STREQ(path.schedule->name, "plain");
    EXPECT_EQ(combo_selected(IDC_PF_SCHEDULE), "plain");

    ASSERT_TRUE(go(page_titled("Wind Pressure")));
    click(IDC_PW_VARIABLE);
    manager_script = [](HWND m) {
        const int n = (int)SendDlgItemMessageA(m, IDC_LIB_LIST, LB_GETCOUNT, 0, 0);
        ASSERT_GT(n, 0);
        char first[64] = "";
        SendDlgItemMessageA(m, IDC_LIB_LIST, LB_GETTEXT, 0, (LPARAM)first);
        copy_in(first)(m);
    };
    command(IDC_PW_PROFILE_LIBRARY, BN_CLICKED);
    ASSERT_NE(path.wind_profile, nullptr);
    EXPECT_EQ(wind_profile_list, path.wind_profile);
    EXPECT_EQ(combo_selected(IDC_PW_PROFILE), path.wind_profile->name);
}

// Only a single copied (or made) element left selected is a pick.
TEST_F(PathButtons, SeveralCopiesOrAnUnselectedCopyAreNoPick) {
    show();
    struct Case {
        const char* what;
        std::function<void(HWND)> script;
    } cases[] = {
        {"copied, then unselected",
         [](HWND m) {
             copy_in("e05qcn")(m);
             SendDlgItemMessageA(m, IDC_PRJ_LIST, LB_SETSEL, FALSE, -1);
         }},
        {"two copied",
         [](HWND m) {
             manager_select(m, IDC_LIB_LIST, {"e00orfc", "e02leak2"});
             manager_click(m, IDC_LIB_COPY_TO_PROJECT);
         }},
        {"copied, then one of an earlier visit selected",
         [](HWND m) {
             copy_in("e27sup")(m);
             manager_select(m, IDC_PRJ_LIST, {"e00orfc"});
         }},
    };
    for (const Case& c : cases) {
        manager_script = c.script;
        command(IDC_PE_LIBRARY, BN_CLICKED);
        EXPECT_EQ(path.element, nullptr) << c.what;
        EXPECT_EQ(combo_selected(IDC_PE_NAME), " <required>") << c.what;
    }
    EXPECT_NE(named(afe_list, "e02leak2"), nullptr);
}

// A schedule chosen on the page but not yet used by the building can be deleted in the
// manager: the page lets go of it instead of keeping a freed record.
TEST_F(PathButtons, AScheduleDeletedInTheManagerIsLetGo) {
    WeekSchedule* doomed = week_add("doomed", UNITS_DIMENSIONLESS);
    week_add("kept", UNITS_DIMENSIONLESS);
    door_add();
    show();
    ASSERT_TRUE(go(1));
    select(IDC_PF_SCHEDULE, "doomed");
    ASSERT_EQ(path.schedule, doomed);
    manager_script = [](HWND m) {
        manager_select(m, IDC_PRJ_LIST, {"doomed"});
        SendMessageA(m, WM_COMMAND, MAKEWPARAM(IDC_LIB_DESCRIPTION, EN_KILLFOCUS), 0);  // buttons
        ASSERT_TRUE(IsWindowEnabled(GetDlgItem(m, IDC_PRJ_DELETE)));
        manager_click(m, IDC_PRJ_DELETE);
    };
    command(IDC_PF_SCHEDULE_LIBRARY, BN_CLICKED);
    EXPECT_EQ(named(week_schedule_list, "doomed"), nullptr);
    EXPECT_EQ(path.schedule, nullptr);
    EXPECT_EQ(combo_selected(IDC_PF_SCHEDULE), " <none>");
    EXPECT_NE(named(week_schedule_list, "kept"), nullptr);
}

// The path command runs the sheet on a local record: the picked element is what is saved.
TEST_F(PathButtons, APickedElementIsSavedAndReadBack) {
    path_sheet_hook = [](void*, FlowPath* p, int) {
        SheetDriver d;
        int done = 0;
        d.sheet = path_sheet_open(nullptr, p, &done);
        if (!d.sheet) return false;
        d.pump();
        manager_script = copy_in("e00orfc");
        d.command(IDC_PE_LIBRARY, BN_CLICKED);
        const bool closed = d.press_ok();
        d.close();
        return closed && done;
    };
    ASSERT_EQ(path_new_at_cursor(nullptr), 1);
    ASSERT_NE(PthLst[1]->element, nullptr);
    ASSERT_EQ(save_as("picked.prj"), 0) << log.text();
    ASSERT_EQ(open_file(dir.file("picked.prj")), 1) << log.text();
    ASSERT_EQ(path_count, 1);
    ASSERT_NE(PthLst[1]->element, nullptr);
    EXPECT_STREQ(PthLst[1]->element->name, "e00orfc");
    EXPECT_EQ(PthLst[1]->element, afe_list);
}

// ---------------------------------------------------------------------------------------------
// Duct segment sheet: its element and the shared week-schedule group

struct DuctButtons : LibraryButtons {
    DuctSegment d{};
    void SetUp() override {
        LibraryButtons::SetUp();
        duct_init(&d, CELL_DUCT_V);
        d.number = 4;
        sheet_kit_modeless = true;
        sheet_kit_hidden = true;
        duct_segment_sheet(nullptr, &d, 3);
        sheet = sheet_kit_window;
        sheet_kit_window = nullptr;
        ASSERT_TRUE(sheet);
        pump();
    }
    void TearDown() override {
        sheet_kit_modeless = false;
        sheet_kit_hidden = false;
        LibraryButtons::TearDown();
    }
};

TEST_F(DuctButtons, TheElementAndScheduleButtonsPickAndLetGoOfDeletedSchedules) {
    manager_script = copy_in("d29plr");
    command(IDC_DUCT_ELEMENT_LIBRARY, BN_CLICKED);
    ASSERT_EQ(visits.size(), 1u);
    EXPECT_EQ(visits[0], (Visit{5, UNITS_DIMENSIONLESS, 0}));
    ASSERT_NE(d.element, nullptr);
    EXPECT_STREQ(d.element->name, "d29plr");
    EXPECT_EQ(d.element, dfe_list);
    EXPECT_EQ(combo_selected(IDC_DUCT_ELEMENT), "d29plr");

    WeekSchedule* doomed = week_add("doomed", UNITS_DIMENSIONLESS);
    ASSERT_TRUE(go(2));
    select(IDC_WEEK_SCHEDULE_COMBO, "doomed");
    ASSERT_EQ(d.schedule, doomed);

    manager_script = copy_in("plain");
    command(IDC_SCHEDULE_LIBRARY, BN_CLICKED);
    EXPECT_EQ(visits.back(), (Visit{2, UNITS_DIMENSIONLESS, 0}));
    ASSERT_NE(d.schedule, nullptr);
    EXPECT_STREQ(d.schedule->name, "plain");
    EXPECT_EQ(combo_selected(IDC_WEEK_SCHEDULE_COMBO), "plain");

    select(IDC_WEEK_SCHEDULE_COMBO, "doomed");
    manager_script = [](HWND m) {
        manager_select(m, IDC_PRJ_LIST, {"doomed"});
        manager_click(m, IDC_PRJ_DELETE);
    };
    command(IDC_SCHEDULE_LIBRARY, BN_CLICKED);
    EXPECT_EQ(named(week_schedule_list, "doomed"), nullptr);
    EXPECT_EQ(d.schedule, nullptr);
    EXPECT_EQ(combo_selected(IDC_WEEK_SCHEDULE_COMBO), " <none>");

    // "New Schedule" makes dimensionless schedules whatever was opened before.
    library_manager_setup(9, UNITS_TEMPERATURE, 3);
    week_schedule_dialog_hook = [](void*, WeekSchedule* w) {
        std::strcpy(w->name, "fresh");
        return 1;
    };
    command(IDC_SCHEDULE_NEW, BN_CLICKED);
    schedule_hooks_reset();
    ASSERT_NE(d.schedule, nullptr);
    EXPECT_STREQ(d.schedule->name, "fresh");
    EXPECT_EQ(d.schedule->unit_category, UNITS_DIMENSIONLESS);
    EXPECT_EQ(library_data_type, 2);
}

// ---------------------------------------------------------------------------------------------
// Air-handling system sheet: the outdoor air schedule and a zone's reaction

TEST_F(LibraryButtons, TheSystemSheetTakesAScheduleAndAReaction) {
    SimpleAhs ahs{}, other{};
    Zone ret{}, sup{};
    FlowPath recirc{}, outdoor{};
    std::strcpy(ahs.name, "AHS1");
    std::strcpy(other.name, "Main");
    ret.Vol = 2.0f;
    sup.Vol = 3.0f;
    sheet_kit_modeless = true;
    sheet_kit_hidden = true;
    ahs_property_sheet(nullptr, &ahs, &other, &ret, &sup, &recirc, &outdoor);
    sheet = sheet_kit_window;
    sheet_kit_window = nullptr;
    sheet_kit_modeless = false;
    sheet_kit_hidden = false;
    ASSERT_TRUE(sheet);
    pump();

    manager_script = copy_in("plain");
    command(IDC_SCHEDULE_LIBRARY, BN_CLICKED);
    ASSERT_EQ(visits.size(), 1u);
    EXPECT_EQ(visits[0], (Visit{2, UNITS_DIMENSIONLESS, 0}));
    ASSERT_NE(recirc.schedule, nullptr);
    EXPECT_STREQ(recirc.schedule->name, "plain");

    ASSERT_TRUE(go(1));
    manager_script = copy_in("decay");
    command(IDC_AHS_REACTION_LIBRARY, BN_CLICKED);
    EXPECT_EQ(visits.back(), (Visit{8, UNITS_DIMENSIONLESS, 0}));
    ASSERT_NE(sup.reaction, nullptr);
    EXPECT_STREQ(sup.reaction->name, "decay");
    EXPECT_EQ(sup.reaction, kinetic_list);
    EXPECT_EQ(ret.reaction, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Terminal sheet: the wind pressure profile

TEST_F(LibraryButtons, TheTerminalWindPageTakesAProfile) {
    sheet_kit_modeless = true;
    sheet_kit_hidden = true;
    junction_sheet_hook = [](void*, Junction* j, DuctSegment* down) {
        junction_sheet(nullptr, j, down);
        SheetDriver d;
        d.sheet = sheet_kit_window;
        sheet_kit_window = nullptr;
        if (!d.sheet) return 0;
        d.pump();
        EXPECT_TRUE(d.go(1));
        EXPECT_EQ(d.tab(1), "Wind Pressure");
        d.click(IDC_JCT_WIND_VARIABLE);
        manager_script = copy_in("flat");
        d.command(IDC_JCT_WIND_PROFILE_LIBRARY, BN_CLICKED);
        EXPECT_EQ(d.combo_selected(IDC_JCT_WIND_PROFILE), "flat");
        const bool closed = d.press_ok();
        d.close();
        return closed ? 1 : 0;
    };
    DuctWorld::vrun(5, 2, 4);
    zone_layer[5][5] = ZONE_AMBIENT;
    const int32_t n = DuctWorld::junction(5, 5, CELL_TERMINAL);
    sheet_kit_modeless = false;
    sheet_kit_hidden = false;
    junction_sheet_hook = [](void*, Junction*, DuctSegment*) { return 1; };
    ASSERT_GT(n, 0);
    ASSERT_EQ(visits.size(), 1u);
    EXPECT_EQ(visits[0], (Visit{3, UNITS_DIMENSIONLESS, 0}));
    ASSERT_NE(JctLst[n]->wind_profile, nullptr);
    EXPECT_STREQ(JctLst[n]->wind_profile->name, "flat");
    EXPECT_EQ(JctLst[n]->wind_profile, wind_profile_list);
}

}  // namespace
