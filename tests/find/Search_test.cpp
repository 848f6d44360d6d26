// Find and Find & Replace over a small building that holds every kind of object on two levels:
// the locator, the searches by name and for undefined icons, every kind's criteria and
// replacements, the search list's guard against freed records, and the description texts.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "SearchWorld.h"
#include "TestSupport.h"
#include "core/Units.h"

namespace {

TEST_F(SearchWorld, FindByNumberStopsOnTheCellOfEveryKind) {
    struct Case {
        int32_t kind;
        int32_t* number;
        std::string where;
    } cases[] = {
        {FIND_AHS, nullptr, "1:8,13"},        {FIND_PATH, &path_in, "1:7,10"},
        {FIND_PATH, &supply, "1:8,8"},        {FIND_CONTROL, &node_cvf, "1:30,15"},
        {FIND_CONTROL, &node_avg, "1:30,10"}, {FIND_JUNCTION, &terminal, "1:20,30"},
        {FIND_DUCT, &duct, "1:20,25"},        {FIND_DUCT, &duct_down, "1:20,20"},
        {FIND_OCCUPANT, &occupant, "1:8,6"},  {FIND_SOURCE, &source, "1:9,6"},
        {FIND_ZONE, &zone_b, "1:7,12"},       {FIND_ZONE, &zone_up, "2:7,7"},
        {FIND_PATH, &path_up, "2:5,8"},       {FIND_UNDEFINED, &path_in, "none"},
    };
    for (const Case& c : cases) {
        const int32_t n = c.number ? *c.number : ahs->number;
        EXPECT_EQ(cell(find_item_by_number(n, c.kind)), c.where) << find_kinds[c.kind] << " " << n;
    }
    // A zone of an AHS is found at its system's icon.
    EXPECT_EQ(cell(find_item_by_number(ahs->supply_zone, FIND_ZONE)), "1:8,13");
    EXPECT_EQ(cell(find_item_by_number(ahs->return_zone, FIND_ZONE)), "1:8,13");
    // The super node's range ends at its sub-node count.
    EXPECT_EQ(cell(find_item_by_number(node_cvf + 5, FIND_CONTROL)), "none");
    EXPECT_EQ(cell(find_item_by_number(1, 9)), "none");
}

TEST_F(SearchWorld, FindByNameIsCaseSensitiveAndShowsItemsInTurn) {
    find_by_name(FIND_ZONE, "Z");
    std::set<std::string> cells;
    for (FindItem* f = find_hits; f; f = f->next) cells.insert(cell(f));
    EXPECT_EQ(cells, (std::set<std::string>{"1:7,7", "2:7,7"}));

    find_hits_clear();
    find_by_name(FIND_ZONE, "z");
    EXPECT_EQ(cell(find_hits), "1:7,12");  // zoo alone
    EXPECT_EQ(find_hits->next, nullptr);

    find_hits_clear();
    find_by_name(FIND_ZONE, "Ze");  // Zebra, Zenith; the list holds them in reverse order
    ASSERT_NE(find_hits, nullptr);
    EXPECT_EQ(cell(find_advance()), "2:7,7");
    EXPECT_EQ(cell(find_advance()), "1:7,7");
    EXPECT_EQ(cell(find_advance()), "2:7,7");

    find_hits_clear();
    EXPECT_EQ(find_advance(), nullptr);
}

TEST_F(SearchWorld, UndefinedIconsOfEveryLevel) {
    icon_layer[12][12] = CELL_PATH_SMALL;  // placed on the current level, never given data
    object_layer[12][12] = 0;
    find_undefined_icons();
    std::set<std::string> cells;
    for (FindItem* f = find_hits; f; f = f->next) cells.insert(cell(f));
    // The CVF node names a value the (absent) values file lacks.
    EXPECT_EQ(cells, (std::set<std::string>{"1:12,12", "1:30,15", "2:10,8"}));
}

TEST_F(SearchWorld, CriteriaOfEveryKind) {
    struct Case {
        int32_t kind, code;
        const char* text;
        float lower, upper;
        int32_t mode;
        std::vector<int32_t*> expected;
    } cases[] = {
        {RK_PATH, 0, "Door", 0, 0, 1, {&path_in, &path_out}},
        {RK_PATH, 0, "Wide", 0, 0, 1, {&path_out}},
        {RK_PATH, 3, "constant", 0, 0, 1, {&path_out}},
        {RK_PATH, 3, "none", 0, 0, 1, {&path_in, &path_up}},
        {RK_PATH, 4, "<none>", 0, 0, 1, {&path_in, &path_out, &path_up}},
        {RK_PATH, 7, "", 1.0f, 2.5f, 1, {&path_in, &path_out}},
        {RK_PATH, 7, "", 0, 1.0f, 2, {&path_in, &path_up}},
        {RK_PATH, 7, "", 2.5f, 0, 3, {&path_out}},
        {RK_AHS_SUPPLY, 3, "", 0.15f, 1.0f, 1, {&supply}},
        {RK_AHS_RETURN, 0, "Main", 0, 0, 1, {&ret}},
        {RK_CONTROL, 0, "Average", 0, 0, 1, {&node_avg}},
        {RK_CONTROL, 0, "Sensor", 0, 0, 1, {&node_sensor}},
        {RK_JUNCTION, 3, "", 280, 295, 1, {&junction}},
        {RK_TERMINAL, 0, "True", 0, 0, 1, {&terminal}},
        {RK_TERMINAL, 0, "False", 0, 0, 1, {&terminal_amb}},
        {RK_DUCT, 5, "", 0, 10, 1, {&duct}},
        {RK_DUCT, 1, "Fan", 0, 0, 1, {&duct_down}},
        {RK_OCCUPANT, 1, "", 75, 85, 1, {&occupant}},
        {RK_SOURCE, 2, "CO2", 0, 0, 1, {&source}},
        {RK_ZONE, 3, "Ze", 0, 0, 1, {&zone_a, &zone_up}},
        {RK_ZONE, 5, "", 15, 25, 1, {&zone_a}},
        {RK_ZONE, 5, "", 10, 20, 1, {&zone_a, &zone_b}},
        {RK_ZONE, 0, "False", 0, 0, 1, {&zone_a, &zone_b, &zone_up}},
    };
    for (const Case& c : cases) {
        search_list_free();
        replace_kind_search(c.kind, c.code, c.lower, c.upper, c.text, c.mode, 0);
        std::vector<int32_t> want;
        for (int32_t* n : c.expected) want.push_back(*n);
        if (c.kind == RK_ZONE && c.code == 0) {
            want = {};
            for (int32_t n = 1; n <= zone_count; n++) want.push_back(n);  // the AHS zones too
        }
        EXPECT_EQ(listed(), want) << replace_kinds[c.kind] << " code " << c.code << " " << c.text;
    }
    ASSERT_EQ(replace_test(RK_AHS, ahs, 0, 0, 0, "<none>", 1), 1);
    EXPECT_EQ(replace_test(RK_AHS, ahs, 4, 0, 0, "Occ", 1), 0);
}

TEST_F(SearchWorld, ColourCriterionAndReplacement) {
    JctLst[junction]->color = 12;
    replace_find_colour = 12;
    replace_kind_search(RK_JUNCTION, 0, 0, 0, "", 1, 0);
    EXPECT_EQ(listed(), std::vector<int32_t>{junction});
    replace_new_colour = 30;
    search_list_free();
    replace_kind_search(RK_TERMINAL, -1, 0, 0, "", 1, 0);
    EXPECT_EQ(replace_kind_replace(RK_TERMINAL, 1, 0, ""), 0);
    EXPECT_EQ(JctLst[terminal]->color, 30);
    EXPECT_EQ(JctLst[terminal_amb]->color, 30);
    EXPECT_EQ(JctLst[junction]->color, 12);
    replace_find_colour = -1;  // records without colour
    search_list_free();
    replace_kind_search(RK_DUCT, 0, 0, 0, "", 1, 0);
    EXPECT_EQ(listed(), (std::vector<int32_t>{duct}));  // the vertical segment has colour 0
}

TEST_F(SearchWorld, BothCriteriaCurrentLevelAndNarrowing) {
    replace_use_choice = 1;
    replace_use_number = 1;
    // "Element" Door and relative elevation at least 2 m: only the exterior path.
    EXPECT_EQ(replace_search_run(RK_PATH, 0, "Door", 2, 2.0f, 0, 3, 0, 0), 1);
    EXPECT_EQ(listed(), std::vector<int32_t>{path_out});
    // No item meets the first criterion: nothing, whatever the second.
    EXPECT_EQ(replace_search_run(RK_PATH, 0, "Vent", 2, -100, 100, 1, 0, 0), 0);

    replace_use_choice = replace_use_number = 0;
    EXPECT_EQ(replace_search_run(RK_PATH, 0, "", 0, 0, 0, 1, 1, 0), 2);  // the current level's paths
    EXPECT_EQ(listed(), (std::vector<int32_t>{path_in, path_out}));
    replace_use_choice = 1;
    // Narrowing the current results keeps what passes, in reverse order.
    EXPECT_EQ(replace_search_run(RK_PATH, 2, "<none>", 0, 0, 0, 1, 0, 1), 2);
    EXPECT_EQ(listed(), (std::vector<int32_t>{path_out, path_in}));
}

TEST_F(SearchWorld, ReplacementsWriteEveryListedRecord) {
    struct Case {
        int32_t kind, code;
        const char* text;
        float value;
        std::function<bool()> check;
    } cases[] = {
        {RK_PATH, 0, "Crack", 0, [&] { return PthLst[path_in]->element == &afes[2]; }},
        {RK_PATH, 8, "", 7.0f,
         [&] {
             return PthLst[path_out]->wPset == 7.0f && PthLst[path_in]->wPset == 0 &&
                    !(PthLst[path_in]->flags & PATH_WIND);
         }},
        {RK_PATH, 4, "<none>", 0,
         [&] {
             return !(PthLst[path_out]->flags & PATH_WIND) && PthLst[path_out]->wPmod == 0 &&
                    PthLst[path_out]->wPset == 0;
         }},
        {RK_PATH, 4, "City", 0,
         [&] { return PthLst[path_out]->wind_profile == &profiles[0] && !PthLst[path_in]->wind_profile; }},
        {RK_PATH, 1, "Hepa", 0,
         [&] { return PthLst[path_in]->filter && PthLst[path_in]->filter->element == &filter_elements[0]; }},
        {RK_ZONE, 4, "", 20.0f, [&] { return ZnLst[zone_a]->Vol == 60.0f && ZnLst[zone_up]->Vol == 80.0f; }},
        {RK_ZONE, 0, "True", 0, [&] { return ZnLst[zone_b]->axis == 1; }},
        {RK_ZONE, 2, "Ozone", 0, [&] { return ZnLst[zone_b]->reaction == &reactions[0]; }},
        {RK_TERMINAL, 13, "", 9.0f,
         [&] { return JctLst[terminal_amb]->wPset == 9.0f && JctLst[terminal]->wPset == 0; }},
        {RK_TERMINAL, 9, "", 0.5f, [&] { return JctLst[terminal]->face_area == 0.5f; }},
        {RK_DUCT, 5, "", 2.0f, [&] { return DctLst[duct]->sllc == 2.0f && DctLst[duct_down]->sllc == 0; }},
        {RK_DUCT, 3, "Occ", 0, [&] { return DctLst[duct]->schedule == &weeks[0]; }},
        {RK_OCCUPANT, 3, "", 0.01f, [&] { return PxLst[occupant]->peak_inhalation == 0.01f; }},
        {RK_SOURCE, 3, "", 4.0f, [&] { return CssLst[source]->mult == 4.0f; }},
        {RK_JUNCTION, 3, "", 295.0f,
         [&] { return JctLst[junction]->T0 == 295.0f && JctLst[terminal]->T0 == 300.0f; }},
        {RK_AHS, 6, "", 50.0f, [&] { return ZnLst[ahs->return_zone]->Vol == 50.0f; }},
        {RK_AHS_SUPPLY, 2, "Occ", 0, [&] { return PthLst[supply]->schedule == &weeks[0]; }},
    };
    for (const Case& c : cases) {
        search_list_free();
        replace_kind_search(c.kind, -1, 0, 0, "", 1, 0);
        EXPECT_EQ(replace_kind_replace(c.kind, c.code, c.value, c.text), 0);
        EXPECT_TRUE(c.check()) << replace_kinds[c.kind] << " code " << c.code;
    }
}

// A replaced element gives the paths its icon, on their records and their cells (the current
// level's layer and another level's key cells), as the path sheet does: the project reader
// gives a path its element's icon, so a save after the replacement would otherwise read back
// with other icons and the next save would differ.
TEST_F(SearchWorld, ReplacedElementGivesThePathsAndTheirCellsItsIcon) {
    afes[0].icon = CELL_PATH_LARGE;
    afes[1].icon = CELL_PATH_SMALL + 1;
    afes[2].icon = CELL_PATH_SMALL;
    const auto upper_code = [&] {
        for (LevelIcon* k = upper->icons; k; k = k->next)
            if (k->number == path_up && k->code >= CELL_PATH_SMALL && k->code <= CELL_PATH_FAN_H_AMBIENT)
                return (int)k->code;
        return -1;
    };
    const struct Case {
        const char* element;
        int icon;
    } cases[] = {{"DoorWide", CELL_PATH_LARGE}, {"Door", CELL_PATH_SMALL + 1}, {"Crack", CELL_PATH_SMALL}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        search_list_free();
        replace_kind_search(RK_PATH, -1, 0, 0, "", 1, 0);
        ASSERT_EQ(replace_kind_replace(RK_PATH, 0, 0, c.element), 0);
        for (int32_t n : {path_in, path_out, path_up}) EXPECT_EQ(PthLst[n]->icon, c.icon) << "path " << n;
        EXPECT_EQ(icon_layer[7][10], c.icon);
        EXPECT_EQ(icon_layer[5][7], c.icon);
        EXPECT_EQ(upper_code(), c.icon);
        // the air-handling points keep theirs
        EXPECT_EQ(icon_layer[8][8], CELL_AHS_SUPPLY);
        EXPECT_EQ(PthLst[supply]->icon, CELL_AHS_SUPPLY);
    }
}

TEST_F(SearchWorld, ReplaceAllMarksTheProjectAndRefusesUnknownNames) {
    replace_kind_search(RK_PATH, -1, 0, 0, "", 1, 0);
    replace_set_number = 1;
    EXPECT_EQ(replace_apply(RK_PATH, 0, "", 1, 3.0f), 0);  // numeric position 1: Multiplier
    EXPECT_EQ(PthLst[path_in]->mult, 3.0f);
    EXPECT_EQ(PthLst[path_in]->element, &afes[1]);
    EXPECT_EQ(project_modified, 1);

    replace_set_number = 0;
    replace_set_choice = 1;
    EXPECT_EQ(replace_apply(RK_PATH, 0, "Removed", 0, 0), 1);
    EXPECT_EQ(PthLst[path_in]->element, &afes[1]);
    EXPECT_EQ(errors(), 1);
}

TEST_F(SearchWorld, BurstElementNeedsASchedule) {
    Css other{};
    other.element = &cses[1];
    other.schedule = &weeks[0];
    const int32_t scheduled = css_add(&other);
    replace_kind_search(RK_SOURCE, -1, 0, 0, "", 1, 0);
    EXPECT_EQ(replace_kind_replace(RK_SOURCE, 0, 0, "Puff"), 0);
    EXPECT_EQ(CssLst[source]->element, &cses[1]);
    EXPECT_EQ(CssLst[scheduled]->element, &cses[0]);
    EXPECT_NE(
        log.text().find("Source/Sink (1)'s element could not be replaced because the replacing Source/Sink "
                        "element requires a schedule."),
        std::string::npos);
}

// A burst element with a number beside it: the unscheduled source keeps its element but takes the
// number, the scheduled one both; one ERROR box, for the source that kept its element.
TEST_F(SearchWorld, BurstElementWithANumberChangesTheNumberInEverySource) {
    Css other{};
    other.element = &cses[1];
    other.schedule = &weeks[0];
    other.mult = 1.0f;
    CssLst[source]->mult = 1.0f;
    const int32_t scheduled = css_add(&other);
    replace_kind_search(RK_SOURCE, -1, 0, 0, "", 1, 0);
    replace_set_choice = 1;
    replace_set_number = 1;
    EXPECT_EQ(replace_apply(RK_SOURCE, 0, "Puff", 0, 2.5f), 0);  // numeric position 0: Multiplier
    EXPECT_EQ(CssLst[source]->element, &cses[1]);
    EXPECT_EQ(CssLst[scheduled]->element, &cses[0]);
    EXPECT_EQ(CssLst[source]->mult, 2.5f);
    EXPECT_EQ(CssLst[scheduled]->mult, 2.5f);
    EXPECT_EQ(errors(), 1);
    EXPECT_EQ(project_modified, 1);
}

TEST_F(SearchWorld, ReplaceAllNeverWritesIntoAFreedRecord) {
    replace_kind_search(RK_ZONE, -1, 0, 0, "", 1, 0);
    Zone* freed = ZnLst[zone_b];
    zone_free(zone_b);
    // The freed record is taken again by a new zone, under a new number.
    Zone fresh;
    zone_init(&fresh);
    fresh.T0 = 280.0f;
    const int32_t reused = zone_add(&fresh);
    ASSERT_EQ(ZnLst[reused], freed);
    replace_set_number = 1;
    replace_apply(RK_ZONE, 0, "", 1, 299.0f);  // Temperature
    EXPECT_EQ(ZnLst[reused]->T0, 280.0f);
    EXPECT_EQ(ZnLst[zone_a]->T0, 299.0f);
    // Narrowing drops the entry as well.
    replace_kind_search(RK_ZONE, -1, 0, 0, "", 1, 0);
    for (int32_t n : listed()) EXPECT_NE(n, zone_b);
}

// The kinds that share a list (paths, junctions) change only their own records: a system's
// supply point listed before the kind was changed is no airflow path, and a terminal no junction.
TEST_F(SearchWorld, ReplaceAllLeavesAListedRecordOfAnotherKindAlone) {
    replace_kind_search(RK_AHS_SUPPLY, -1, 0, 0, "", 1, 0);
    FlowElement* element = PthLst[supply]->element;
    EXPECT_EQ(replace_kind_replace(RK_PATH, 0, 0, "Crack"), 0);
    EXPECT_EQ(PthLst[supply]->element, element);
    replace_kind_search(RK_PATH, -1, 0, 0, "", 1, 0);  // narrowing keeps none of them
    EXPECT_TRUE(listed().empty());
    search_list_free();
    replace_kind_search(RK_TERMINAL, -1, 0, 0, "", 1, 0);
    EXPECT_EQ(replace_kind_replace(RK_JUNCTION, 3, 250.0f, ""), 0);
    EXPECT_EQ(JctLst[terminal]->T0, 300.0f);
}

TEST_F(SearchWorld, FilterReplaceGivesSuperFiltersOneLoadingPerPart) {
    FilterElement* hepa = &filter_elements[0];
    FilterElement* coarse = &filter_elements[1];
    FilterElement* stages = link(filter_elements, filter_element_list, "Stages");
    stages->model = FILTER_SUPER;
    SuperFilterPart part2{nullptr, hepa};
    SuperFilterPart part1{&part2, coarse};
    stages->data = &part1;
    Filter* f = filter_replace(nullptr, "Stages");
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->loading, nullptr);
    EXPECT_EQ(f->loading->element, coarse);
    ASSERT_NE(f->loading->next, nullptr);
    EXPECT_EQ(f->loading->next->element, hepa);
    EXPECT_EQ(filter_replace(f, "Nothing"), f);  // an unknown name never leaves it without element
    EXPECT_EQ(f->element, stages);
    const int32_t number = f->number;
    EXPECT_EQ(filter_replace(f, "<none>"), nullptr);
    EXPECT_EQ(filter_items[number], nullptr);
}

TEST_F(SearchWorld, LocateListedItems) {
    struct Case {
        int32_t kind;
        int32_t* number;
        std::string where;
    } cases[] = {
        {RK_AHS_RETURN, &ret, "1:9,8"},
        {RK_PATH, &path_up, "2:5,8"},
        {RK_TERMINAL, &terminal_amb, "1:22,30"},
        {RK_JUNCTION, &terminal, "none"},
        {RK_ZONE, &zone_b, "1:7,12"},
        {RK_DUCT, &duct_down, "1:20,20"},
    };
    for (const Case& c : cases) {
        int32_t col = 0, row = 0;
        Level* level = nullptr;
        std::string where = "none";
        if (replace_locate_item(*c.number, c.kind, &col, &row, &level))
            where = std::to_string(level->number) + ":" + std::to_string(row) + "," + std::to_string(col);
        EXPECT_EQ(where, c.where) << replace_kinds[c.kind];
    }
}

TEST_F(SearchWorld, DescriptionColumnsLineUp) {
    char labels[DESCRIBE_SIZE], values[DESCRIBE_SIZE], units[DESCRIBE_SIZE];
    const char* missing = nullptr;
    // Relative elevation in ft when the numeric criterion is "Relative Elevation" (position 2).
    ASSERT_EQ(replace_item_describe_text(RK_PATH, path_out, 2, 1, labels, values, units, &missing), 1);
    EXPECT_EQ(std::string(labels),
              "Number:\nAirflow Element:\nRelative Elevation:\nFilter:\nMultiplier:\nSchedule:\nWP Option:\n"
              "Const WP:\nWS modifier:\nAzimuth angle:\nWP Profile:\n");
    const std::string head = std::to_string(path_out) + "\nDoorWide\n8.202100\nNone\n1.000000\n";
    EXPECT_EQ(std::string(values).substr(0, head.size()), head);
    EXPECT_EQ(std::string(units).substr(0, 5), "\n\nft\n");
    // With the criterion "Multiplier" the elevation is in the path's own unit (m).
    replace_item_describe_text(RK_PATH, path_in, 1, 1, labels, values, units, &missing);
    EXPECT_NE(std::string(values).find("\n1.000000\nNone\n"), std::string::npos);
    EXPECT_NE(std::string(values).find("\nNone\n0.000000"), std::string::npos);  // no wind pressure
    EXPECT_EQ(std::string(units).substr(0, 4), "\n\nm\n");

    zone_free(zone_b);
    EXPECT_EQ(replace_item_describe_text(RK_ZONE, zone_b, -1, 0, labels, values, units, &missing), 0);
    EXPECT_STREQ(missing, "This zone is no longer in the project.");
    EXPECT_STREQ(labels, "\n");

    replace_item_describe_text(RK_SOURCE, source, -1, 0, labels, values, units, &missing);
    EXPECT_EQ(std::string(values).substr(0, 3), " 1\n");
    EXPECT_EQ(std::string(units).substr(0, 2), " \n");
    replace_item_describe_text(-1, 0, -1, 0, labels, values, units, &missing);
    EXPECT_STREQ(values, "\n");
}

TEST_F(SearchWorld, ValueListsOfferTheLibraries) {
    std::vector<std::string> got;
    auto add = [](const char* text, void* context) {
        static_cast<std::vector<std::string>*>(context)->push_back(text);
    };
    replace_values_each(RK_ZONE, 0, 4, add, &got);  // temperature schedules
    EXPECT_EQ(got, (std::vector<std::string>{"<none>", "Heat"}));
    got.clear();
    replace_values_each(RK_ZONE, 0, 3, add, &got);  // names of the zones outside systems
    EXPECT_EQ(got, (std::vector<std::string>{"Zebra", "zoo", "Zenith"}));
    got.clear();
    replace_values_each(RK_PATH, 1, 3, add, &got);
    EXPECT_EQ(got, std::vector<std::string>{"None"});
    got.clear();
    replace_values_each(RK_CONTROL, 0, 0, add, &got);
    EXPECT_EQ(got.size(), 48u);
    EXPECT_EQ(replace_target_offset(RK_SOURCE), 3);
    EXPECT_EQ(replace_search_offset(RK_TERMINAL), 6);
    EXPECT_EQ(replace_target_numeric(RK_TERMINAL, 3).category, 10);  // Free Face Area
    // The least the project reader takes.
    EXPECT_EQ(replace_target_numeric(RK_TERMINAL, 3).minimum, 0.0001f);
    EXPECT_EQ(replace_target_numeric(RK_TERMINAL, 1).minimum, 0.0f);  // Balance Loss Coef
    EXPECT_EQ(replace_search_numeric(RK_OCCUPANT, 0).minimum, 1.0f);
}

// Every numeric criterion and replacement of every kind, in every unit it offers: the value
// converts both ways and the listed record is described in that unit, with no species set
// (nothing searched is of one species). Units that need a species are not offered.
TEST_F(SearchWorld, EveryOfferedUnitConvertsWithoutASpecies) {
    FatalGuard fatal;
    units_species = nullptr;
    char labels[DESCRIBE_SIZE], values[DESCRIBE_SIZE], units[DESCRIBE_SIZE];
    const char* missing = nullptr;
    for (int32_t kind = 0; kind < REPLACE_KIND_COUNT; kind++) {
        replace_search_run(kind, -1, "", -1, 0, 0, 0, 0, 0);
        const int32_t number = search_list ? search_list->number : 0;
        for (bool target : {false, true}) {
            const PropTable& table = target ? replace_target_props : replace_search_props;
            for (int32_t position = 0; position < replace_prop_count(table[kind][1]); position++) {
                const int16_t category = target ? replace_target_numeric(kind, position).category
                                                : replace_search_numeric(kind, position).category;
                const int32_t offered = replace_units_offered(category);
                EXPECT_GE(offered, 1);
                for (int16_t unit = 0; unit < offered; unit++) {
                    SCOPED_TRACE(std::string(replace_kinds[kind]) + " " + table[kind][1][position] + " " +
                                 units_name_plain(category, unit));
                    EXPECT_NO_THROW({
                        const float shown = units_convert(2.0, 1, category, unit);
                        units_convert(shown, 0, category, unit);
                        if (!target && number > 0)
                            replace_item_describe_text(kind, number, position, unit, labels, values, units,
                                                       &missing);
                    });
                    EXPECT_EQ(units_error, UNITS_OK);
                }
            }
        }
    }
    std::vector<std::string> weights;
    for (int16_t unit = 0; unit < replace_units_offered(replace_search_numeric(RK_OCCUPANT, 0).category); unit++)
        weights.push_back(units_name_plain(UNITS_MASS, unit));
    EXPECT_EQ(weights, (std::vector<std::string>{"kg", "lb", "g"}));
    EXPECT_EQ(errors(), 0);
}

}  // namespace
