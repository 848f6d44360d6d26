// Fillers on real controls: unit names, named lists with their placeholders, the element
// selector, week and day schedules (with the selection notification), the contaminants of the
// simulation, a zone's initial concentration and the list-view helpers with their warnings.
// TestSupport.h comes before <windows.h>, which declares a function FatalExit.
#include "TestSupport.h"

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "contaminants/Kinetic.h"
#include "contaminants/Species.h"
#include "shell/Fillers.h"
#include "core/Units.h"
#include "model/Contssw.h"
#include "model/Zones.h"
#include "schedules/Schedules.h"

namespace {

HINSTANCE module() { return GetModuleHandleA(nullptr); }

using Strings = std::vector<std::string>;

// Every entry of a combo or list box, and the selected one.
Strings combo_items(HWND c) {
    Strings out;
    for (int i = 0, n = (int)SendMessageA(c, CB_GETCOUNT, 0, 0); i < n; i++) {
        char text[128] = "";
        SendMessageA(c, CB_GETLBTEXT, i, (LPARAM)text);
        out.push_back(text);
    }
    return out;
}
int combo_sel(HWND c) { return (int)SendMessageA(c, CB_GETCURSEL, 0, 0); }
Strings list_items(HWND l) {
    Strings out;
    for (int i = 0, n = (int)SendMessageA(l, LB_GETCOUNT, 0, 0); i < n; i++) {
        char text[128] = "";
        SendMessageA(l, LB_GETTEXT, i, (LPARAM)text);
        out.push_back(text);
    }
    return out;
}
int list_sel(HWND l) { return (int)SendMessageA(l, LB_GETCURSEL, 0, 0); }
std::string text_of(HWND w) {
    char text[256] = "";
    GetWindowTextA(w, text, sizeof text);
    return text;
}

// Selection-change notifications that reached the host window.
std::vector<int> selchanges;
LRESULT CALLBACK host_proc(HWND w, UINT message, WPARAM wp, LPARAM lp) {
    if (message == WM_COMMAND && HIWORD(wp) == LBN_SELCHANGE) selchanges.push_back(LOWORD(wp));
    return DefWindowProcA(w, message, wp, lp);
}

struct Fillers : ::testing::Test {
    HWND host = nullptr;
    ReporterReset reset;
    void SetUp() override {
        WNDCLASSA wc{};
        wc.lpfnWndProc = host_proc;
        wc.hInstance = module();
        wc.lpszClassName = "FillersTestHost";
        RegisterClassA(&wc);
        host = CreateWindowExA(0, "FillersTestHost", "host", WS_OVERLAPPEDWINDOW, 0, 0, 600, 400, nullptr,
                               nullptr, module(), nullptr);
        ASSERT_NE(host, nullptr);
        selchanges.clear();
        error_mode = 2;
        message_box_set_unattended(true);
    }
    void TearDown() override {
        DestroyWindow(host);
        message_box_set_unattended(false);
    }
    HWND child(const char* cls, DWORD style, int id = 0, int w = 150) {
        HWND c = CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE | style, 0, 0, w, 200, host,
                                 (HMENU)(INT_PTR)id, module(), nullptr);
        EXPECT_NE(c, nullptr);
        return c;
    }
    HWND combo(int id = 0) { return child("COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL, id); }
    HWND list(int id = 0, DWORD style = LBS_NOTIFY) { return child("LISTBOX", style | WS_VSCROLL, id); }
    Strings boxes() const {
        Strings out;
        for (const ShownBox& b : message_box_history()) out.push_back(b.text);
        return out;
    }
};

TEST_F(Fillers, UnitsCombo) {
    HWND c = combo();
    EXPECT_EQ(units_combo_fill(c, UNITS_PRESSURE, units_names(UNITS_PRESSURE), "in. H20"), 7);
    EXPECT_EQ(combo_items(c), (Strings{"Pa", "in. H20", "kPa", "in.Hg", "atm.", "psi", "mm.Hg"}));
    EXPECT_EQ(combo_sel(c), 1);
    // The later of two equal names.
    EXPECT_EQ(units_combo_fill(c, UNITS_DIMENSIONLESS, units_names(UNITS_DIMENSIONLESS), ""), 2);
    EXPECT_EQ(combo_sel(c), 1);
    EXPECT_EQ(units_combo_fill(c, UNITS_LENGTH, units_names(UNITS_LENGTH), "furlong"), 7);
    EXPECT_EQ(combo_sel(c), CB_ERR);
}

struct Entry {
    Entry* next;
    int32_t number, use_count;
    char name[16];
    char description[72];
};

TEST_F(Fillers, NamedListsWithPlaceholders) {
    Entry c3{nullptr, 0, 0, "gamma", ""}, c2{&c3, 0, 0, "beta", ""}, c1{&c2, 0, 0, "alpha", ""};
    HWND c = combo();
    struct Case {
        const char* what;
        Entry* first;
        const char* current;
        int with_none;
        int count;
        Strings items;
        int selected;
    } cases[] = {
        {"empty list with none", nullptr, "alpha", 1, 0, {" <none>"}, 0},
        {"with none, current listed", &c1, "beta", 1, 3, {" <none>", "alpha", "beta", "gamma"}, 2},
        {"with none, placeholder current", &c1, " <none>", 1, 3, {" <none>", "alpha", "beta", "gamma"}, 0},
        {"required placeholder leads",
         &c1,
         " <required>",
         0,
         3,
         {" <required>", "alpha", "beta", "gamma"},
         0},
        {"plain, current listed", &c1, "gamma", 0, 3, {"alpha", "beta", "gamma"}, 2},
        {"plain, current unknown", &c1, "delta", 0, 3, {"alpha", "beta", "gamma"}, 0},
        {"plain, no current", &c1, nullptr, 0, 3, {"alpha", "beta", "gamma"}, 0},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(combo_fill_named_list(c, k.first, k.current, k.with_none), k.count);
        EXPECT_EQ(combo_items(c), k.items);
        EXPECT_EQ(combo_sel(c), k.selected);
    }
    HWND l = list();
    EXPECT_EQ(listbox_fill_named_list(l, &c1, "gamma"), 3);
    EXPECT_EQ(list_items(l), (Strings{"alpha", "beta", "gamma"}));
    EXPECT_EQ(list_sel(l), 2);
    EXPECT_EQ(listbox_fill_named_list(l, &c1, "zeta"), 3);
    EXPECT_EQ(list_sel(l), 0);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(Fillers, ElementSelectorNeedsSpecies) {
    KineticReaction r2{}, r1{};
    std::strcpy(r1.name, "decay");
    std::strcpy(r1.description, "first order decay");
    std::strcpy(r2.name, "ozone");
    r1.next = &r2;
    HWND c = combo(1898), desc = child("STATIC", 0, 1684), add = child("BUTTON", 0, 1680),
         edit = child("BUTTON", 0, 1681);
    ElmtSelector sel{host, 1898, 1684, 1680, 1681};
    int32_t saved = species_count;

    species_count = 2;
    elmt_selector_show(&sel, &r1, &r1, 1);
    EXPECT_EQ(combo_items(c), (Strings{" <none>", "decay", "ozone"}));
    EXPECT_EQ(combo_sel(c), 1);
    EXPECT_EQ(text_of(desc), "first order decay");
    EXPECT_TRUE(IsWindowEnabled(edit));

    elmt_selector_show(&sel, (KineticReaction*)nullptr, &r1, 0);
    EXPECT_EQ(combo_items(c), (Strings{" <required>", "decay", "ozone"}));
    EXPECT_EQ(combo_sel(c), 0);
    EXPECT_EQ(text_of(desc), "");
    EXPECT_FALSE(IsWindowEnabled(edit));
    EXPECT_TRUE(IsWindowEnabled(add));
    EXPECT_TRUE(IsWindowEnabled(c));

    species_count = 0;
    elmt_selector_show(&sel, &r1, &r1, 1);
    EXPECT_EQ(combo_items(c), Strings{"No Species defined"});
    EXPECT_EQ(combo_sel(c), 0);
    for (HWND w : {c, add, edit}) EXPECT_FALSE(IsWindowEnabled(w));

    species_count = 1;
    elmt_selector_show(&sel, &r2, &r1, 1);
    for (HWND w : {c, add, edit}) EXPECT_TRUE(IsWindowEnabled(w));
    EXPECT_EQ(combo_sel(c), 2);
    species_count = saved;
}

// Schedules of two unit categories: 1 fractions, 5 temperatures.
struct ScheduleLists {
    WeekSchedule w[3]{};
    DaySchedule d[3]{};
    ScheduleLists() {
        const char* names[3] = {"occupied", "setpoint", "weekend"};
        const int16_t categories[3] = {1, 5, 1};
        for (int i = 0; i < 3; i++) {
            std::strcpy(w[i].name, names[i]);
            std::strcpy(d[i].name, names[i]);
            std::strcpy(w[i].description, (std::string("about ") + names[i]).c_str());
            w[i].unit_category = d[i].unit_category = categories[i];
            w[i].next = i < 2 ? &w[i + 1] : nullptr;
            d[i].next = i < 2 ? &d[i + 1] : nullptr;
        }
    }
};

TEST_F(Fillers, WeekScheduleComboAndSelector) {
    ScheduleLists s;
    HWND c = combo();
    EXPECT_EQ(combo_fill_week_schedules(c, &s.w[0], &s.w[2], 1), 2);
    EXPECT_EQ(combo_items(c), (Strings{" <none>", "occupied", "weekend"}));
    EXPECT_EQ(combo_sel(c), 2);
    // A current schedule of another category is not listed.
    EXPECT_EQ(combo_fill_week_schedules(c, &s.w[0], &s.w[1], 1), 2);
    EXPECT_EQ(combo_sel(c), 0);
    EXPECT_EQ(combo_fill_week_schedules(c, &s.w[0], nullptr, 5), 1);
    EXPECT_EQ(combo_items(c), (Strings{" <none>", "setpoint"}));
    EXPECT_EQ(combo_sel(c), 0);

    HWND sc = combo(1375), desc = child("STATIC", 0, 1124), edit = child("BUTTON", 0, 1087);
    WeekSchedule* saved = week_schedule_list;
    week_schedule_list = &s.w[0];
    EXPECT_EQ(week_schedule_selector_show(host, &s.w[1], 5), 1);
    EXPECT_EQ(combo_items(sc), (Strings{" <none>", "setpoint"}));
    EXPECT_EQ(combo_sel(sc), 1);
    EXPECT_EQ(text_of(desc), "about setpoint");
    EXPECT_TRUE(IsWindowEnabled(edit));
    EXPECT_EQ(week_schedule_selector_show(host, nullptr, 1), 2);
    EXPECT_EQ(text_of(desc), "");
    EXPECT_FALSE(IsWindowEnabled(edit));
    EXPECT_EQ(combo_sel(sc), 0);
    week_schedule_list = saved;
}

TEST_F(Fillers, ScheduleListBoxesAndTheirNotification) {
    ScheduleLists s;
    HWND single = list(11), multi = list(12, LBS_NOTIFY | LBS_EXTENDEDSEL);
    auto selected = [](HWND l) {
        std::vector<int> out;
        for (int i = 0, n = (int)SendMessageA(l, LB_GETCOUNT, 0, 0); i < n; i++)
            if (SendMessageA(l, LB_GETSEL, i, 0) > 0) out.push_back(i);
        return out;
    };

    // Day schedules.
    EXPECT_EQ(listbox_fill_day_schedules(single, &s.d[0], "weekend", 1, 0), 2);
    EXPECT_EQ(list_items(single), (Strings{"occupied", "weekend"}));
    EXPECT_EQ(list_sel(single), 1);
    EXPECT_EQ(listbox_fill_day_schedules(single, &s.d[0], "nothing", 1, 0), 2);
    EXPECT_EQ(list_sel(single), 0);
    EXPECT_TRUE(selchanges.empty());

    EXPECT_EQ(listbox_fill_day_schedules(multi, &s.d[0], "weekend", 1, 1), 2);
    EXPECT_EQ(selected(multi), std::vector<int>{1});
    EXPECT_EQ(selchanges, std::vector<int>{12});
    selchanges.clear();
    EXPECT_EQ(listbox_fill_day_schedules(multi, &s.d[0], "setpoint", 1, 1), 2);
    EXPECT_TRUE(selected(multi).empty());
    EXPECT_TRUE(selchanges.empty());

    // Week schedules: no match selects nothing in either mode.
    EXPECT_EQ(listbox_fill_week_schedules(single, &s.w[0], "setpoint", 5, 0), 1);
    EXPECT_EQ(list_sel(single), 0);
    EXPECT_EQ(listbox_fill_week_schedules(single, &s.w[0], "nothing", 1, 0), 2);
    EXPECT_EQ(list_sel(single), LB_ERR);
    EXPECT_EQ(listbox_fill_week_schedules(multi, &s.w[0], "nothing", 1, 1), 2);
    EXPECT_TRUE(selected(multi).empty());
    EXPECT_EQ(listbox_fill_week_schedules(multi, &s.w[0], "occupied", 1, 1), 2);
    EXPECT_EQ(selected(multi), std::vector<int>{0});
    EXPECT_EQ(selchanges, std::vector<int>{12});
}

// Ctm and the species list holding the given species for the life of the object.
struct SpeciesScope {
    Species** saved_ctm = Ctm;
    int32_t saved_count = ctm_count;
    Species* saved_list = species_list;
    SpeciesScope(Species** ctm, int32_t count, Species* list) {
        Ctm = ctm;
        ctm_count = count;
        species_list = list;
    }
    ~SpeciesScope() {
        Ctm = saved_ctm;
        ctm_count = saved_count;
        species_list = saved_list;
        units_reset();
    }
};

Species named_species(const char* name, int nontrace) {
    Species s;
    species_set_defaults(&s);
    std::strcpy(s.name, name);
    s.nontrace = (int16_t)nontrace;
    return s;
}

TEST_F(Fillers, ContaminantsOfTheSimulation) {
    Species co2 = named_species("CO2", 1), co = named_species("CO", 0), h2o = named_species("H2O", 0);
    Species* ctm[2] = {&co2, &co};
    SpeciesScope scope(ctm, 2, nullptr);
    HWND c = combo();
    struct Case {
        const char* what;
        const Species* current;
        int mode;
        int position;
        Strings items;
        std::string selected;
    } cases[] = {
        {"prefix search finds CO2 for CO", &co, 0, 1, {"CO2", "CO"}, "CO2"},
        {"with none", &co2, 1, 0, {" <none>", "CO2", "CO"}, "CO2"},
        {"no current: required placeholder", nullptr, 0, 0, {" <required>", "CO2", "CO"}, " <required>"},
        {"no current with none", nullptr, 1, 0, {" <none>", "CO2", "CO"}, " <none>"},
        {"not simulated", &h2o, 0, -1, {"CO2", "CO"}, "CO2"},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(species_combo_fill(c, k.current, k.mode), k.position);
        EXPECT_EQ(combo_items(c), k.items);
        int s = combo_sel(c);
        ASSERT_GE(s, 0);
        EXPECT_EQ(combo_items(c)[s], k.selected);
    }

    HWND l = list();
    EXPECT_EQ(species_list_fill(l, ctm, 2), 2);
    EXPECT_EQ(list_items(l), (Strings{"CO2 <non-trace>", "CO"}));
    EXPECT_EQ(list_sel(l), 0);
    EXPECT_EQ(species_list_fill(l, nullptr, 0), 0);
    EXPECT_EQ(list_items(l), Strings{"No contaminants"});
    EXPECT_EQ(list_sel(l), 0);
}

TEST_F(Fillers, SpeciesComboWithoutContaminants) {
    Species co = named_species("CO", 0);
    SpeciesScope scope(nullptr, 0, nullptr);
    HWND c = combo();
    EXPECT_EQ(species_combo_fill(c, &co, 0), 0);
    EXPECT_TRUE(combo_items(c).empty());
    EXPECT_EQ(species_combo_fill(c, nullptr, 1), 0);
    EXPECT_EQ(combo_items(c), Strings{" <none>"});
    EXPECT_EQ(combo_sel(c), 0);
}

TEST_F(Fillers, ZoneConcentrationOfTheSelectedSpecies) {
    Species co2 = named_species("CO2", 1), co = named_species("CO", 0);
    co.conc_unit = 10;  // g/kg
    co2.next = &co;     // not name order, elmt_find does not care
    Species* ctm[2] = {&co2, &co};
    SpeciesScope scope(ctm, 2, &co2);
    float cc0[2] = {0.0006f, 0.002f};
    Zone zone{};
    zone.CC0 = cc0;
    HWND l = list(1272), e = child("EDIT", 0, 1022);

    species_list_fill(l, ctm, 2);
    EXPECT_EQ(zone_conc_show(host, &zone), 0);
    EXPECT_EQ(text_of(e), "0.0006");
    EXPECT_EQ(units_species, &co2);
    SendMessageA(l, LB_SETCURSEL, 1, 0);
    EXPECT_EQ(zone_conc_show(host, &zone), 1);
    EXPECT_EQ(text_of(e), "2");

    // "No contaminants" names no species: reported, nothing written.
    species_list_fill(l, nullptr, 0);
    SetWindowTextA(e, "kept");
    EXPECT_EQ(zone_conc_show(host, &zone), 0);
    EXPECT_EQ(text_of(e), "kept");
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].substr(0, boxes()[0].find('\n')), " Name not found: No");

    // An entry past the zone's concentrations is not read.
    Species* three[3] = {&co2, &co, &co};
    species_list_fill(l, three, 3);
    SendMessageA(l, LB_SETCURSEL, 2, 0);
    EXPECT_EQ(zone_conc_show(host, &zone), 2);
    EXPECT_EQ(text_of(e), "kept");
    SendMessageA(l, LB_SETCURSEL, (WPARAM)-1, 0);
    EXPECT_EQ(zone_conc_show(host, &zone), LB_ERR);
}

TEST_F(Fillers, ListViewColumnsItemsAndWarnings) {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&icc);
    HWND lv = child(WC_LISTVIEWA, LVS_REPORT, 0, 400);
    RECT client;
    GetClientRect(lv, &client);
    int width = client.right - client.left;
    ASSERT_GT(width, 100);
    struct Case {
        int percent, expected;
    } cases[] = {{0, 5}, {5, 5}, {6, 6}, {50, 50}, {90, 90}, {100, 90}};
    int column = 0;
    for (auto& k : cases) {
        SCOPED_TRACE(k.percent);
        EXPECT_EQ(fInsertListViewColumn(lv, column, k.percent, "Heading"), 1);
        EXPECT_EQ(SendMessageA(lv, LVM_GETCOLUMNWIDTH, column, 0), width * k.expected / 100);
        column++;
    }
    char text[64] = "";
    LVCOLUMNA col{};
    col.mask = LVCF_TEXT | LVCF_FMT;
    col.pszText = text;
    col.cchTextMax = sizeof text;
    SendMessageA(lv, LVM_GETCOLUMNA, 2, (LPARAM)&col);
    EXPECT_STREQ(text, "Heading");
    EXPECT_EQ(col.fmt & LVCFMT_JUSTIFYMASK, LVCFMT_LEFT);

    EXPECT_EQ(fInsertListViewItem(lv, 0, 0, 0, "zone 1"), 1);
    EXPECT_EQ(fInsertListViewItem(lv, 1, 0, 0, "zone 2"), 1);
    EXPECT_EQ(fInsertListViewItem(lv, 1, 2, 1, "21.5"), 1);
    auto cell = [&](int item, int sub) {
        char t[64] = "";
        LVITEMA it{};
        it.iSubItem = sub;
        it.pszText = t;
        it.cchTextMax = sizeof t;
        SendMessageA(lv, LVM_GETITEMTEXTA, item, (LPARAM)&it);
        return std::string(t);
    };
    EXPECT_EQ(cell(0, 0), "zone 1");
    EXPECT_EQ(cell(1, 0), "zone 2");
    EXPECT_EQ(cell(1, 2), "21.5");
    EXPECT_EQ(fInsertListViewItem(lv, 7, 1, 1, "no such item"), 0);
    EXPECT_TRUE(boxes().empty());

    EXPECT_EQ(fInsertListViewItem(lv, 0, 1, 2, "x"), 0);
    EXPECT_EQ(fInsertListViewColumn(nullptr, 0, 50, "x"), 0);
    EXPECT_EQ(fInsertListViewItem(nullptr, 0, 0, 0, "x"), 0);
    auto& history = message_box_history();
    ASSERT_EQ(history.size(), 3u);
    EXPECT_EQ(history[0].text, "! Unexpected iSubItemYesNo value: 2 (fInsertListViewItem)");
    EXPECT_EQ(history[1].text, "! Handle of ListView NULL (fInsertListViewColumn)");
    EXPECT_EQ(history[2].text, "! Handle of ListView NULL (fInsertListViewItem)");
    for (auto& b : history) {
        EXPECT_EQ(b.caption, "VOZORAR2");
        EXPECT_EQ(b.style, (unsigned)(BOX_OK | BOX_ICONEXCLAMATION));
    }
    EXPECT_EQ(cell(0, 0), "zone 1");
}

}  // namespace
