// Levels, simple air-handling system, zone and flow path sections: each fixture reads
// without messages and writes back byte-identically; what the readers build (level chain
// and icon lists, name-sorted systems, references and use counts, concentrations, member
// paths of super elements, path icons from their elements); every reader message reached by
// a malformed section; descriptions that read back as entered; the writers' tests of the
// model's references.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SectionWorld.h"

namespace {

using LevelSections = SectionWorld;

const char* const zones_head = "4 ! zones:\n";
// A zone line of the fixture's form that the cases below vary field by field.
std::string zone_line(const std::string& fields) { return fields + "\n"; }

TEST_F(LevelSections, FixturesReadWithoutMessagesAndWriteBackUnchanged) {
    read_building_fixtures();
    EXPECT_EQ(errors(), 0) << log_since();
    EXPECT_EQ(written(write_levels), section_fixture("levels.txt"));
    EXPECT_EQ(written(write_ahs), section_fixture("ahs.txt"));
    EXPECT_EQ(written(write_zones), section_fixture("zones.txt"));
    EXPECT_EQ(written(write_paths), section_fixture("paths.txt"));
    EXPECT_EQ(errors(), 0) << log_since();
}

TEST_F(LevelSections, LevelsAreChainedFromTheLowestWithTheirIconsInFileOrder) {
    read_levels_fixture();
    ASSERT_EQ(errors(), 0) << log_since();
    EXPECT_EQ(level_count, 2);
    ASSERT_NE(level_lowest, nullptr);
    EXPECT_STREQ(level_lowest->name, "Ground");
    EXPECT_EQ(level_lowest->prev, nullptr);
    EXPECT_EQ(level_lowest->next, level_highest);
    EXPECT_EQ(level_highest->prev, level_lowest);
    EXPECT_STREQ(level_highest->name, "Upper");
    EXPECT_FLOAT_EQ(level_highest->delHt, 3.5f);
    EXPECT_EQ(level_highest->unit_refHt, 1);
    EXPECT_EQ(level_highest->icons, nullptr);  // ni 0 reads as an empty list
    EXPECT_EQ(LevLst[1], level_lowest);
    EXPECT_EQ(LevLst[2], level_highest);

    std::vector<int> codes;
    for (LevelIcon* p = level_lowest->icons; p; p = p->next) codes.push_back(p->code);
    EXPECT_EQ(codes, (std::vector<int>{5, 5, 23, 27, 128, 130, 158, 162, 164, 154, 133, 133, 131, 131, 42, 42,
                                       42, 14}));
    LevelIcon* third = level_lowest->icons->next->next;
    EXPECT_EQ(third->col, 15);
    EXPECT_EQ(third->row, 8);
    EXPECT_EQ(third->number, 1);
}

TEST_F(LevelSections, ZonesAndPathsResolveTheirReferences) {
    read_levels_fixture();
    read_ahs_fixture();
    read_zones_fixture();
    read_paths_fixture();
    ASSERT_EQ(errors(), 0) << log_since();

    ASSERT_EQ(ahs_count, 1);
    EXPECT_STREQ(AhsLst[1]->name, "AHS1");
    EXPECT_STREQ(AhsLst[1]->description, "Main air handler");
    EXPECT_EQ(ahs_list, AhsLst[1]);
    EXPECT_EQ(AhsLst[1]->exhaust_path, 8);
    EXPECT_EQ(ahs_capacity, 2);

    ASSERT_EQ(zone_count, 4);
    EXPECT_EQ(zone_capacity, 5);
    Zone* office = ZnLst[1];
    EXPECT_EQ(office->schedule, &weeks[0]);
    EXPECT_EQ(office->reaction, &reaction);
    EXPECT_EQ(office->level, level_lowest);
    EXPECT_EQ(office->color, 3);
    ASSERT_NE(office->CC0, nullptr);
    EXPECT_FLOAT_EQ(office->CC0[1], 1.0e-6f);
    Zone* hall = ZnLst[2];
    EXPECT_EQ(hall->control, CtLst[2]);
    EXPECT_EQ(hall->axis, 1);
    EXPECT_FLOAT_EQ(hall->X2, 11.0f);
    EXPECT_FLOAT_EQ(hall->disp_coef, 0.002f);
    EXPECT_EQ(hall->unit_dispersion, 1);
    EXPECT_EQ(ZnLst[4]->axis, -2);  // 1-D switched off keeps its data
    EXPECT_FLOAT_EQ(ZnLst[4]->X2, 4.0f);
    EXPECT_EQ(ZnLst[4]->level, level_highest);

    ASSERT_EQ(path_count, 8);
    FlowPath* p1 = PthLst[1];
    EXPECT_EQ(p1->from_zone, ZnLst[1]);
    EXPECT_EQ(p1->to_zone, ZnLst[2]);
    EXPECT_EQ(p1->element, &afe[1]);
    EXPECT_EQ(p1->filter, filter_items[1]);
    EXPECT_EQ(p1->wind_profile, &profile);
    EXPECT_EQ(p1->schedule, &weeks[1]);
    EXPECT_EQ(p1->control, CtLst[1]);
    EXPECT_FLOAT_EQ(p1->wazm, 90.0f);
    EXPECT_EQ(PthLst[2]->to_zone, &ambient_zone);
    EXPECT_EQ(PthLst[5]->ahs, AhsLst[1]);
    EXPECT_EQ(PthLst[5]->element, nullptr);
    EXPECT_EQ(PthLst[5]->unit_flow, 2);
    EXPECT_EQ(PthLst[7]->from_zone, &ambient_zone);
    EXPECT_FLOAT_EQ(PthLst[8]->Xmin, -100.0f);

    // Zone 1 and path 5 name week schedule 1, path 1 week schedule 2.
    EXPECT_EQ(weeks[0].use_count, 2);
    EXPECT_EQ(weeks[1].use_count, 1);
}

TEST_F(LevelSections, MemberPathsOfASuperElementAreTheUnreferencedPathsAfterIt) {
    read_levels_fixture();
    read_ahs_fixture();
    read_zones_fixture();
    read_paths_fixture();
    ASSERT_EQ(errors(), 0) << log_since();
    PathMember* m = PthLst[2]->members;
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->path, PthLst[3]);
    ASSERT_NE(m->next, nullptr);
    EXPECT_EQ(m->next->path, PthLst[4]);
    EXPECT_EQ(m->next->next, nullptr);
    // The supply point and the system's paths after the members are not members.
    for (int i : {1, 3, 4, 5, 6, 7, 8}) EXPECT_EQ(PthLst[i]->members, nullptr) << i;

    // A path that an icon stands for is drawn, never a member: here path 3 gets an icon,
    // so the super path keeps no member, and path 4 after it belongs to nobody.
    LevelIcon* tail = level_lowest->icons;
    while (tail->next) tail = tail->next;
    tail = icon_node_alloc(tail);
    tail->code = CELL_PATH_SMALL;
    tail->number = 3;
    read_paths_fixture();
    ASSERT_EQ(errors(), 0) << log_since();
    EXPECT_EQ(PthLst[2]->members, nullptr);
    EXPECT_EQ(PthLst[3]->members, nullptr);
}

TEST_F(LevelSections, PathIconsTakeTheIconOfTheirElement) {
    // Path 1 of the fixture uses "orf" (icon 23); give it "big" (icon 25) in the file.
    read_levels_fixture();
    read_ahs_fixture();
    read_zones_fixture();
    std::string paths = section_fixture("paths.txt");
    std::string line1 = "   1    1   1   2   2 ";
    ASSERT_NE(paths.find(line1), std::string::npos);
    paths.replace(paths.find(line1), line1.size(), "   1    1   1   2   1 ");
    // An icon whose number is no path is left for the icon check after the read.
    LevelIcon* stray = icon_node_alloc(level_lowest->icons);
    stray->code = CELL_PATH_SMALL;
    stray->number = 99;
    read_text(paths, [] { return read_paths(&project_pool); });
    ASSERT_EQ(errors(), 0) << log_since();
    EXPECT_EQ(PthLst[1]->icon, CELL_PATH_LARGE);
    LevelIcon* icon = level_lowest->icons;
    while (icon && !(icon->code == CELL_PATH_LARGE && icon->number == 1)) icon = icon->next;
    EXPECT_NE(icon, nullptr) << "the icon list entry of path 1 took code 25";
    EXPECT_EQ(stray->code, CELL_PATH_SMALL);
}

TEST_F(LevelSections, FlagsAreMaskedAndSystemPathsIgnoreTheirElement) {
    read_levels_fixture();
    read_ahs_fixture();
    read_text(std::string(zones_head) + "! heading\n" +
                  zone_line("   1 255   0   0   0   1   0.000    50 293.15 0 Z1 -1 0 2 0 0 0") +
                  zone_line("   2  0   0   0   0   1   0.000    50 293.15 0 Z2 -1 0 2 0 0 0") +
                  zone_line("   3  8   0   0   0   1   0.000    50 293.15 0 Z3 -1 0 2 0 0 0") +
                  zone_line("   4  8   0   0   0   1   0.000    50 293.15 0 Z4 -1 0 2 0 0 0") +
                  "-999\n8 ! initial zone concentrations:\n   1 0 0\n   2 0 0\n   3 0 0\n   4 0 0\n-999\n",
              [] { return read_zones(&project_pool); });
    ASSERT_EQ(errors(), 0) << log_since();
    EXPECT_EQ(ZnLst[1]->flags, 31);

    std::string paths =
        "8 ! flow paths:\n"
        "   1 65535   1   2   7   0   0   1   0   0   1 0 0 0 1 0 0 -1 0 0 0 23 2 0 0 0 0\n"
        "   2   32  -1   4   7   0   0   0   0   0   1 0 0 0 1 0 0 -1 0 0 0 0 0 0 0 0 0\n";
    for (int i = 3; i <= 8; i++)
        paths += "   " + std::to_string(i) +
                 "    1   1   2   1   0   0   0   0   0   1 0 0 0 1 0 0 -1 0 0 0 23 2 0 0 0 0\n";
    paths += "-999\n";
    read_text(paths, [] { return read_paths(&project_pool); });
    EXPECT_EQ(errors(), 0) << log_since();
    EXPECT_EQ(PthLst[1]->flags, 1023);
    EXPECT_EQ(PthLst[1]->element, nullptr);  // element 7 of three: read and ignored
    EXPECT_EQ(PthLst[1]->ahs, AhsLst[1]);
    EXPECT_EQ(PthLst[2]->element, nullptr);
}

TEST_F(LevelSections, DescriptionsReadBackAsEntered) {
    struct Case {
        const char* text;
        const char* line;  // as written
    };
    const Case cases[] = {
        {"Main air handler", "Main air handler"},
        {"! not a comment", " ! not a comment"},
        {"* not the end", " * not the end"},
        {"", " "},
        {"   ", "    "},
        {" leading blank", "  leading blank"},
        {"bang ! inside", "bang ! inside"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        section_world_reset();
        SimpleAhs a;
        std::memset(&a, 0, sizeof a);
        a.number = 1;
        std::strcpy(a.name, "A");
        std::strcpy(a.description, c.text);
        a.return_zone = 1;
        a.supply_zone = 1;
        a.recirc_path = a.outdoor_path = a.exhaust_path = 1;
        ahs_list = &a;
        ahs_count = 1;
        zone_count = path_count = 1;
        std::string text = written(write_ahs);
        EXPECT_EQ(text,
                  std::string("1 ! simple AHS:\n! # zr# zs# pr# ps# px# name\n  1   1   1   1   1   1 A\n") +
                      c.line + "\n-999\n");
        ahs_list = nullptr;
        zone_count = path_count = 0;
        read_text(text, [] { return read_ahs(&ahs_list, &project_pool); });
        EXPECT_EQ(errors(), 0) << log_since();
        ASSERT_NE(ahs_list, nullptr);
        EXPECT_STREQ(ahs_list->description, c.text);
    }
}

TEST_F(LevelSections, SystemsAreListedInNameOrder) {
    read_text("2 ! simple AHS:\n  1 3 4 6 7 8 Zeta\nlast\n  2 5 6 9 10 11 Alpha\nfirst\n-999\n",
              [] { return read_ahs(&ahs_list, &project_pool); });
    ASSERT_EQ(errors(), 0) << log_since();
    EXPECT_STREQ(ahs_list->name, "Alpha");
    EXPECT_STREQ(ahs_list->next->name, "Zeta");
    EXPECT_STREQ(AhsLst[1]->name, "Zeta");  // the number array keeps file numbers
}

// Sections read after the fixtures named: a malformed text and the ERROR line it gives.
struct ReaderCase {
    const char* what;
    int before;   // fixtures read first: 0 none, 1 levels, 2 + ahs, 3 + zones
    int section;  // 0 levels, 1 ahs, 2 zones, 3 paths
    std::string text;
    const char* message;
};

const char* const zone_ok = "   1  3   1   0   1   1   0.000    50 293.15 0 Office 3 0 2 0 0 0\n";
// One zone; its concentration part holds the row of both species unless `count` says otherwise.
std::string zones_text(const std::string& first, const std::string& count = "") {
    std::string part2 = count.empty() ? "2 ! initial zone concentrations:\n   1 0 0\n"
                                      : count + " ! initial zone concentrations:\n";
    return "1 ! zones:\n" + first + "\n-999\n" + part2 + "-999\n";
}
std::string paths_text(const std::string& first) { return "1 ! flow paths:\n" + first + "\n-999\n"; }
const char* const path_ok =
    "   1    1   1   2   2   1   1   0   2   1   1  15.000   8.000   1.500 1 0 0.6 90 0 0 0  23  2 0 0 0 0";
// The path line with field k (0-based) replaced.
std::string path_with(int k, const std::string& value) {
    std::vector<std::string> f;
    std::string s = path_ok, tok;
    for (size_t i = 0; i <= s.size(); i++) {
        if (i == s.size() || s[i] == ' ') {
            if (!tok.empty()) f.push_back(tok);
            tok.clear();
        } else {
            tok += s[i];
        }
    }
    f[(size_t)k] = value;
    std::string out;
    for (auto& x : f) out += (out.empty() ? "" : " ") + x;
    return paths_text(out);
}
std::string zone_with(int k, const std::string& value) {
    std::vector<std::string> f;
    std::string s = zone_ok, tok;
    for (char ch : s) {
        if (ch == ' ' || ch == '\n') {
            if (!tok.empty()) f.push_back(tok);
            tok.clear();
        } else {
            tok += ch;
        }
    }
    f[(size_t)k] = value;
    std::string out;
    for (auto& x : f) out += (out.empty() ? "" : " ") + x;
    return zones_text(out);
}

TEST_F(LevelSections, ReaderMessages) {
    const std::string level_head = "1 ! levels plus icon data:\n";
    const ReaderCase cases[] = {
        {"no level", 0, 0, "0 ! levels plus icon data:\n-999\n", "Invalid level count: 0"},
        {"count beyond the data", 0, 0, "99999 ! levels:\n-999\n", "Invalid level count: 99999"},
        {"level number", 0, 0, level_head + "  2 0 3 0 0 0 G\n-999\n", "Level number mis-match: 1: 2 in line 2 of "},
        {"level unit", 0, 0, level_head + "  1 0 3 0 0 77 G\n-999\n", "Invalid unit number, level 1"},
        {"icon count", 0, 0, level_head + "  1 0 3 -1 0 0 G\n-999\n", "Invalid icon count, level 1"},
        {"icon count beyond the data", 0, 0, level_head + "  1 0 3 5000 0 0 G\n 5 1 1 1\n-999\n",
         "Invalid icon count, level 1"},
        {"icon code", 0, 0, level_head + "  1 0 3 1 0 0 G\n 300 1 1 1\n-999\n",
         "Invalid icon code, level 1: 300 in line 3 of "},
        {"level name", 0, 0, level_head + "  1 0 3 0 0 0 AVeryLongLevelName\n-999\n", "Buffer overflow: "},
        {"end line", 0, 0, level_head + "  1 0 3 0 0 0 G\n-99\n", "PRJ read error; see LOG file"},
        {"system number", 0, 1, "1 ! simple AHS:\n  2 3 4 6 7 8 A\nd\n-999\n",
         "System number mis-match: 1: 2 in line 2 of "},
        {"system description", 0, 1, "1 ! simple AHS:\n  1 3 4 6 7 8 A\n" + std::string(71, 'd') + "\n-999\n",
         "Buffer overflow: "},
        {"zone number", 2, 2, zones_text("   2  3   1   0   1   1   0 50 293.15 0 Z 3 0 2 0 0 0"),
         "Zone number mis-match: 1: 2 in line 2 of "},
        {"zone schedule", 2, 2, zone_with(2, "3"), "Invalid schedule number, zone 1"},
        {"zone schedule below 0", 2, 2, zone_with(2, "-1"), "Invalid schedule number, zone 1"},
        {"zone control", 2, 2, zone_with(3, "3"), "Invalid control node number, zone 1"},
        {"zone reaction", 2, 2, zone_with(4, "2"), "Invalid reaction number, zone 1"},
        {"zone level 0", 2, 2, zone_with(5, "0"), "Invalid level number, zone 1"},
        {"zone level 3", 2, 2, zone_with(5, "3"), "Invalid level number, zone 1"},
        {"zone colour", 2, 2, zone_with(11, "40"), "Invalid colour number, zone 1"},
        {"zone colour below -1", 2, 2, zone_with(11, "-2"), "Invalid colour number, zone 1"},
        {"zone temperature unit", 2, 2, zone_with(13, "99"), "Invalid unit number, zone 1"},
        {"zone volume unit", 2, 2, zone_with(15, "-1"), "Invalid unit number, zone 1"},
        {"zone 1-D unit", 2, 2,
         zones_text("   1 3 1 0 1 1 0 50 293.15 0 Z 3 0 2 0 0 1 1D: 0 0 0 1 0 0 0.1 0.002 1 42"),
         "Invalid unit number, zone 1"},
        {"zone concentrations", 2, 2, zones_text(zone_ok, "5"), "Zones*contaminant count mis-match: 5 in line 5 of "},
        {"zone concentration row", 2, 2,
         "1 ! zones:\n" + std::string(zone_ok) + "-999\n2 ! initial zone concentrations:\n   2 0 0\n-999\n",
         "Zone number mis-match: 1: 2 in line 5 of "},
        {"system zones", 2, 2, zones_text(zone_ok) /* the system names zones 3 and 4 */,
         "Invalid zone number, AHS 1"},
        {"path number", 3, 3, path_with(0, "2"), "Path number mis-match: 1: 2 in line 2 of "},
        {"path from zone", 3, 3, path_with(2, "-2"), "Invalid zone number, path 1"},
        {"path to zone", 3, 3, path_with(3, "5"), "Invalid zone number, path 1"},
        {"path element 0", 3, 3, path_with(4, "0"), "Invalid flow element number, path 1"},
        {"path element 4", 3, 3, path_with(4, "4"), "Invalid flow element number, path 1"},
        {"path filter", 3, 3, path_with(5, "3"), "Invalid filter number, path 1"},
        {"path wind profile", 3, 3, path_with(6, "2"), "Invalid wind profile number, path 1"},
        {"path system without flag 8", 3, 3, path_with(7, "1"), "Invalid AHS number, path 1"},
        {"path schedule", 3, 3, path_with(8, "3"), "Invalid week-schedule number, path 1"},
        {"path control", 3, 3, path_with(9, "3"), "Invalid control node number, path 1"},
        {"path level", 3, 3, path_with(10, "0"), "Invalid level number, path 1"},
        {"path flow unit", 3, 3, path_with(26, "88"), "Invalid unit number, path 1"},
        {"system paths", 3, 3, path_with(0, "1"), "Invalid path number, AHS 1"},
    };
    for (const ReaderCase& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        if (c.before >= 1) read_levels_fixture();
        if (c.before >= 2) read_ahs_fixture();
        if (c.before >= 3) read_zones_fixture();
        ASSERT_EQ(errors(), 0) << log_since();
        switch (c.section) {
            case 0:
                read_text(c.text, [] { return read_levels(&project_pool); });
                break;
            case 1:
                read_text(c.text, [] { return read_ahs(&ahs_list, &project_pool); });
                break;
            case 2:
                read_text(c.text, [] { return read_zones(&project_pool); });
                break;
            default:
                read_text(c.text, [] { return read_paths(&project_pool); });
                break;
        }
        EXPECT_GT(errors(), 0);
        EXPECT_TRUE(logged(c.message)) << log_since();
    }
}

TEST_F(LevelSections, SupplyPointsNeedTheirSystem) {
    struct Case {
        const char* system;
        bool error;
    };
    const Case cases[] = {{"1", false}, {"0", true}, {"2", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system);
        restart();
        read_levels_fixture();
        read_ahs_fixture();
        read_zones_fixture();
        std::string paths = section_fixture("paths.txt");
        std::string line5 = "   5    8   4   1   0   0   0   1 ";
        size_t at = paths.find(line5);
        ASSERT_NE(at, std::string::npos);
        paths.replace(at, line5.size(), std::string("   5    8   4   1   0   0   0   ") + c.system + " ");
        read_text(paths, [] { return read_paths(&project_pool); });
        EXPECT_EQ(logged("Invalid AHS number, path 5"), c.error) << log_since();
    }
}

// The read fixtures give the model; the writers' reference tests then find what was changed.
TEST_F(LevelSections, WritersReportInvalidReferencesAndStillWriteTheLine) {
    struct Case {
        const char* what;
        void (*change)(SectionWorld&);
        int section;  // 0 ahs, 1 zones, 2 paths
        const char* message;
    };
    const Case cases[] = {
        {"zone without level", [](SectionWorld&) { ZnLst[2]->level = nullptr; }, 1,
         "Invalid level number, zone 2"},
        {"zone schedule", [](SectionWorld& w) { w.weeks[0].number = 3; }, 1,
         "Invalid schedule number, zone 1"},
        {"zone control", [](SectionWorld&) { CtLst[2]->number = 7; }, 1,
         "Invalid control node number, zone 2"},
        {"zone reaction", [](SectionWorld& w) { w.reaction.number = 0; }, 1,
         "Invalid reaction number, zone 1"},
        {"zone number", [](SectionWorld&) { ZnLst[3]->number = 9; }, 1, "Zone number mis-match: 3"},
        {"system zone", [](SectionWorld&) { AhsLst[1]->supply_zone = 5; }, 0, "Invalid zone number, AHS 1"},
        {"system path", [](SectionWorld&) { AhsLst[1]->exhaust_path = 0; }, 0, "Invalid path number, AHS 1"},
        {"path zone", [](SectionWorld&) { ZnLst[2]->number = 5; }, 2, "Invalid zone number, path 1"},
        {"path element", [](SectionWorld& w) { w.afe[0].number = 4; }, 2,
         "Invalid flow element number, path 3"},
        {"path filter", [](SectionWorld&) { filter_items[1]->number = 3; }, 2,
         "Invalid filter number, path 1"},
        {"path profile", [](SectionWorld& w) { w.profile.number = 2; }, 2,
         "Invalid wind profile number, path 1"},
        {"path system", [](SectionWorld&) { ahs_count = 0; }, 2, "Invalid AHS number, path 5"},
        {"path schedule", [](SectionWorld& w) { w.weeks[1].number = 0; }, 2,
         "Invalid week-schedule number, path 1"},
        {"path control", [](SectionWorld&) { CtLst[1]->number = 3; }, 2,
         "Invalid control node number, path 1"},
        {"path level", [](SectionWorld&) { PthLst[6]->level = nullptr; }, 2, "Invalid level number, path 6"},
        {"path number", [](SectionWorld&) { PthLst[4]->number = 1; }, 2, "Path number mis-match: 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        read_building_fixtures();
        ASSERT_EQ(errors(), 0) << log_since();
        c.change(*this);
        std::string text = c.section == 0   ? written(write_ahs)
                           : c.section == 1 ? written(write_zones)
                                            : written(write_paths);
        EXPECT_TRUE(logged(c.message)) << log_since();
        EXPECT_EQ(errors(), 1) << log_since();
        EXPECT_NE(text.find("-999\n"), std::string::npos);
    }
}

TEST_F(LevelSections, WritersStopAtAnEmptySlot) {
    FatalGuard guard;
    read_building_fixtures();
    ZnLst[2] = nullptr;
    EXPECT_THROW(written(write_zones), FatalExit);
    EXPECT_TRUE(logged("Null pointer - zone: 2")) << log_since();
    PthLst[3] = nullptr;
    EXPECT_THROW(written(write_paths), FatalExit);
    EXPECT_TRUE(logged("Null pointer - path: 3")) << log_since();
}

TEST_F(LevelSections, EmptySectionsWriteTheirCountAndEndLines) {
    EXPECT_EQ(written(write_ahs), "0 ! simple AHS:\n-999\n");
    // Contaminants but no zones: the concentration count is 0 and has no heading.
    EXPECT_EQ(written(write_zones), "0 ! zones:\n-999\n0 ! initial zone concentrations:\n-999\n");
    EXPECT_EQ(written(write_paths), "0 ! flow paths:\n-999\n");
    read_text("0 ! zones:\n-999\n0 ! initial zone concentrations:\n-999\n",
              [] { return read_zones(&project_pool); });
    EXPECT_EQ(errors(), 0) << log_since();
    EXPECT_EQ(zone_capacity, 1);
    ASSERT_NE(ZnLst, nullptr);
}

// Every cut of every fixture reads without a crash: it reads whole or reports an ERROR.
TEST_F(LevelSections, TruncatedSectionsNeverCrash) {
    const char* const names[] = {"levels.txt", "ahs.txt", "zones.txt", "paths.txt"};
    for (int s = 0; s < 4; s++) {
        std::string text = section_fixture(names[s]);
        // The last cut keeps all but the final line end, which the data does not need.
        for (size_t cut = 0; cut + 1 < text.size(); cut += 3) {
            SCOPED_TRACE(std::string(names[s]) + " cut at " + std::to_string(cut));
            restart();
            for (int b = 0; b < s; b++) {
                if (b == 0) read_levels_fixture();
                if (b == 1) read_ahs_fixture();
                if (b == 2) read_zones_fixture();
            }
            std::string part = text.substr(0, cut);
            switch (s) {
                case 0:
                    read_text(part, [] { return read_levels(&project_pool); });
                    break;
                case 1:
                    read_text(part, [] { return read_ahs(&ahs_list, &project_pool); });
                    break;
                case 2:
                    read_text(part, [] { return read_zones(&project_pool); });
                    break;
                default:
                    read_text(part, [] { return read_paths(&project_pool); });
                    break;
            }
            EXPECT_GT(errors(), 0);
        }
    }
}

}  // namespace
