// Layer sets, the attribute table, and a level's key-cell list expanded into the layers and
// stored back, on small buildings drawn as ASCII pictures.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "LevelKeys.h"
#include "TestSupport.h"
#include "model/Levelw.h"
#include "model/ModelList.h"
#include "zaroredaz/CtrlDraw.h"
#include "zaroredaz/Layers.h"
#include "zaroredaz/Walls.h"

namespace {

using Picture = std::vector<std::string>;
using Numbers = std::map<std::pair<int, int>, int32_t>;

// Picture legend, one character per cell:
//   walls     +  joint (its shape from the wall characters around it)   -  |  straight runs
//   zones     1..9 zone icon with that number   ?  zone icon without one   ~  phantom zone
//             a  ambient seed (row 0 reads "aAmbt")
//   paths     P  flow path icon on a wall run
//   ducts     O  junction   T  terminal   =  :  straight runs   >  <  ^  v  segment icons
//             X  crossing
//   controls  N  control node   Y  actuator pointing up   ;  vertical link run
// Numbers of icons, ducts and nodes come from a table by (row, column).
bool wall_char(char c, bool across) { return c == '+' || c == 'P' || c == (across ? '-' : '|'); }

char at(const Picture& p, int r, int k) {
    if (r < 0 || r >= (int)p.size() || k < 0 || k >= (int)p[r].size()) return '.';
    return p[r][k];
}

CellCode joint_code(const Picture& p, int r, int k) {
    int m = (wall_char(at(p, r - 1, k), false) ? 1 : 0) | (wall_char(at(p, r, k + 1), true) ? 2 : 0) |
            (wall_char(at(p, r + 1, k), false) ? 4 : 0) | (wall_char(at(p, r, k - 1), true) ? 8 : 0);
    for (int c = 14; c <= 22; c++)
        if ((icon_attributes[c] & ATTR_CONNECT) == m) return (CellCode)c;
    ADD_FAILURE() << "no joint shape at row " << r << " col " << k;
    return 0;
}

bool duct_end(char c) { return c == 'O' || c == 'T'; }

// The key cell a picture character stands for, or code 0 for none.
CellCode key_code(const Picture& p, int r, int k) {
    char c = p[r][k];
    switch (c) {
        case '+':
            return joint_code(p, r, k);
        case '?':
            return CELL_ZONE;
        case '~':
            return CELL_PHANTOM_ZONE;
        case 'P':
            return CELL_PATH_SMALL;
        case 'O':
            return CELL_JUNCTION;
        case 'T':
            return CELL_TERMINAL;
        case '>':
            return CELL_SEGMENT_RIGHT;
        case '<':
            return CELL_SEGMENT_LEFT;
        case '^':
            return CELL_SEGMENT_UP;
        case 'v':
            return CELL_SEGMENT_DOWN;
        case 'X':
            return CELL_DUCT_CROSS;
        case 'N':
            return CELL_CONTROL_NODE;
        case 'Y':
            return CELL_ACTUATOR_UP;
        case '=':
            return duct_end(at(p, r, k - 1)) ? CELL_DUCT_H_KEY : 0;
        case ':':
            return duct_end(at(p, r - 1, k)) ? CELL_DUCT_V_KEY : 0;
        default:
            return c >= '1' && c <= '9' ? CELL_ZONE : 0;
    }
}


// The key cells of a picture in list order (rows 1 .. last - 1, row-major).
std::vector<Key> picture_keys(const Picture& p, const Numbers& numbers) {
    std::vector<Key> keys;
    for (int r = 1; r + 1 < (int)p.size(); r++)
        for (int k = 0; k < (int)p[r].size(); k++) {
            CellCode code = key_code(p, r, k);
            if (!code) continue;
            char c = p[r][k];
            auto it = numbers.find({r, k});
            int32_t n = c >= '1' && c <= '9' ? c - '0' : it != numbers.end() ? it->second : 0;
            keys.push_back({r, k, code, n});
        }
    return keys;
}

// Sizes the grid to the picture and allocates fresh layers.
void grid_for(const Picture& p) {
    sketch_arrays_free();
    grid_rows = (int32_t)p.size();
    grid_cols = (int32_t)p[0].size();
    sketch_arrays_alloc();
    sketch_layers_clear(1);
    sketch_layers_clear(0);
}

// What a layer set shows, in the picture legend.
Picture render(int set) {
    LayerSet s = sketch_layer_set(set);
    Picture p(grid_rows, std::string(grid_cols, '.'));
    for (int r = 0; r < grid_rows; r++)
        for (int k = 0; k < grid_cols; k++) {
            CellCode i = s.icon[r][k], l = s.link[r][k], d = s.duct[r][k], w = s.wall[r][k];
            char& c = p[r][k];
            if (i == CELL_ZONE) {
                int32_t n = s.object[r][k];
                c = n >= 1 && n <= 9 ? (char)('0' + n) : '?';
            } else if (i == CELL_PHANTOM_ZONE) {
                c = '~';
            } else if (i == CELL_AMBIENT) {
                c = 'a';
            } else if (i >= 23 && i <= 31) {
                c = 'P';
            } else if (i) {
                c = (char)i;  // the letters of the ambient seed
            } else if (l == CELL_CONTROL_NODE) {
                c = 'N';
            } else if (l == CELL_ACTUATOR_UP) {
                c = 'Y';
            } else if (l == CELL_LINK_V || l == CELL_LINK_V_KEY) {
                c = ';';
            } else if (l) {
                c = '#';
            } else if (d) {
                static const std::map<int, char> duct = {{143, '='}, {145, '='}, {144, ':'}, {146, ':'},
                                                         {151, 'X'}, {154, '^'}, {155, '>'}, {156, 'v'},
                                                         {157, '<'}, {158, 'O'}, {162, 'T'}};
                auto it = duct.find(d);
                c = it == duct.end() ? '#' : it->second;
            } else if (icon_attributes[w] & ATTR_WALL_JOINT) {
                c = '+';
            } else if (w == CELL_WALL_H) {
                c = '-';
            } else if (w == CELL_WALL_V) {
                c = '|';
            }
        }
    return p;
}

// The zone layer as a picture: digits for zones, a ambient, # wall, ? undefined, . none.
Picture render_zones(int set) {
    LayerSet s = sketch_layer_set(set);
    Picture p(grid_rows, std::string(grid_cols, '.'));
    for (int r = 0; r < grid_rows; r++)
        for (int k = 0; k < grid_cols; k++) {
            int32_t z = s.zone[r][k];
            p[r][k] = z >= 1 && z <= 9      ? (char)('0' + z)
                      : z == ZONE_AMBIENT   ? 'a'
                      : z == ZONE_WALL      ? '#'
                      : z == ZONE_UNDEFINED ? '?'
                      : z == 0              ? '.'
                                            : '*';
        }
    return p;
}

std::string lines(const Picture& p) {
    std::string s;
    for (auto& l : p) s += l + "\n";
    return s;
}

struct LayersFixture : ::testing::Test {
    ReporterReset reset;
    LogCapture log;
    Level level{};
    void SetUp() override {
        sketch_layers_reset();
        project_pool_release();
        ctrl_links_retrace_hook = nullptr;
        sketch_level_loaded_hook = nullptr;
    }
    void TearDown() override {
        sketch_layers_reset();
        project_pool_release();
        ctrl_links_retrace_hook = ctrl_links_retrace;
        sketch_level_loaded_hook = nullptr;
    }
    int occurrences(const std::string& text) {
        std::string all = log.text();
        int n = 0;
        for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) n++;
        return n;
    }
};

// Two rooms with a door between them and one to the outdoors; a duct system with two
// junctions, two terminals and two defined segments in the left room; a control node
// driving the right room's zone through an actuator.
const Picture house = {
    "aAmbt............", ".+-------+-----+.", ".|.......|.....|.", ".|.O==>O.|..2..|.", ".|.:...:.P..Y..|.",
    ".|.T.1.^.|..;..|.", ".|.....T.|..N..|.", ".+---P---+-----+.", ".................",
};
const Numbers house_numbers = {
    {{3, 3}, 1},   // junction 1
    {{3, 4}, 1},   // kept run cell right of junction 1: segment 1
    {{3, 6}, 1},   // segment 1, flow to the right
    {{3, 7}, 2},   // junction 2
    {{4, 3}, 0},   // kept run cell below junction 1: an undefined run
    {{4, 7}, 2},   // kept run cell below junction 2: segment 2
    {{5, 3}, 4},   // terminal 4
    {{5, 7}, 2},   // segment 2, flow upwards
    {{6, 7}, 3},   // terminal 3
    {{4, 9}, 1},   // path 1 (door)
    {{7, 5}, 2},   // path 2 (to the outdoors)
    {{4, 12}, 1},  // actuator of node 1
    {{6, 12}, 1},  // control node 1
};
const Picture house_zones = {
    "aaaaaaaaaaaaaaaaa", "a###############a", "a#1111111#22222#a", "a#1111111#22222#a", "a#1111111#22222#a",
    "a#1111111#22222#a", "a#1111111#22222#a", "a###############a", "aaaaaaaaaaaaaaaaa",
};

}  // namespace

TEST(IconAttributes, TableEntries) {
    struct Case {
        int code;
        uint16_t value;
    };
    const Case cases[] = {
        {5, 0x20},     {6, 0x20},     {7, 0x20},     {11, 0x0A},    {12, 0x05},    {14, 0x16},
        {15, 0x1C},    {16, 0x19},    {17, 0x13},    {18, 0x17},    {19, 0x1E},    {20, 0x1D},
        {21, 0x1B},    {22, 0x1F},    {23, 0x40},    {24, 0x40},    {25, 0x40},    {27, 0x40},
        {28, 0x40},    {29, 0x40},    {30, 0x40},    {31, 0x40},    {42, 0x8000},  {128, 0x40},
        {129, 0x40},   {130, 0x40},   {131, 0x800},  {132, 0x800},  {133, 0x80},   {143, 0x0A},
        {144, 0x05},   {145, 0x10A},  {146, 0x105},  {147, 0x106},  {148, 0x10C},  {149, 0x109},
        {150, 0x103},  {151, 0x10F},  {154, 0x305},  {155, 0x30A},  {156, 0x305},  {157, 0x30A},
        {158, 0x500},  {159, 0x500},  {160, 0x500},  {161, 0x500},  {162, 0x500},  {163, 0x500},
        {164, 0x500},  {168, 0x0A},   {169, 0x05},   {170, 0x100A}, {171, 0x1005}, {172, 0x1006},
        {173, 0x100C}, {174, 0x1009}, {175, 0x1003}, {176, 0x100F}, {177, 0x1004}, {178, 0x1008},
        {179, 0x1001}, {180, 0x1002}, {181, 0x1004}, {182, 0x1008}, {183, 0x1001}, {184, 0x1002},
        {185, 0x1000}, {186, 0x1000}, {187, 0x1000}, {188, 0x1000}, {189, 0x1000},
    };
    std::map<int, uint16_t> want;
    for (auto& c : cases) want[c.code] = c.value;
    for (int code = 0; code < 256; code++) {
        auto it = want.find(code);
        EXPECT_EQ(icon_attributes[code], it == want.end() ? 0 : it->second) << "code " << code;
    }
}

TEST_F(LayersFixture, ClearWritesTheAmbientSeedAndWipesTheColourMarks) {
    grid_for(Picture(6, std::string(8, '.')));
    for (int set : {0, 1}) {
        LayerSet s = sketch_layer_set(set);
        s.wall[2][3] = 11;
        s.duct[2][2] = 158;
        s.link[3][3] = 185;
        s.link_data[3][3] = 4;
        s.object[2][2] = 9;
        s.icon[4][4] = 5;
        s.zone[4][4] = 7;
        color_layer[1][1] = (uint8_t)color_errors;
        select_layer[1][1] = 1;

        sketch_layers_clear(set);
        EXPECT_EQ(lines(render(set)),
                  lines({"aAmbt...", "........", "........", "........", "........", "........"}));
        EXPECT_EQ(lines(render_zones(set)), lines(Picture(6, std::string(8, 'a'))));
        for (int r = 0; r < grid_rows; r++)
            for (int k = 0; k < grid_cols; k++) {
                EXPECT_EQ(s.object[r][k], r == 0 && k == 0 ? -1 : 0);
                EXPECT_EQ(s.link_data[r][k], 0);
                EXPECT_EQ(color_layer[r][k], color_background) << "set " << set;
            }
        EXPECT_EQ(select_layer[1][1], 1);  // the deletion outline stays
    }
}

TEST_F(LayersFixture, FreshLayersClearWithoutWritesAndAWriteNotToldIsStillCleared) {
    sketch_arrays_free();
    grid_rows = 6;
    grid_cols = 8;
    sketch_arrays_alloc();
    EXPECT_EQ(color_layer[3][3], 0);  // never cleared
    // Set 1 written before its first clear without telling; set 0 untouched.
    sublevel_zone_layer[2][5] = 4;
    sublevel_wall_layer[3][3] = CELL_WALL_CROSS;
    const int32_t misses = sketch_extent_misses;
    sketch_layers_clear(0);
    EXPECT_EQ(sketch_extent_misses, misses);
    sketch_layers_clear(1);
    EXPECT_EQ(sketch_extent_misses, misses + 1);
    for (int set : {0, 1}) {
        EXPECT_EQ(lines(render(set)), lines({"aAmbt...", "........", "........", "........", "........", "........"}));
        EXPECT_EQ(lines(render_zones(set)), lines(Picture(6, std::string(8, 'a'))));
    }
    for (int r = 0; r < grid_rows; r++)
        for (int k = 0; k < grid_cols; k++) EXPECT_EQ(color_layer[r][k], color_background);
}

TEST_F(LayersFixture, ColourCellsKeepTheBackgroundOfTheLastClearUntilTheNext) {
    grid_for(Picture(6, std::string(8, '.')));
    const int16_t old_background = color_background, new_background = (int16_t)(old_background == 0 ? 39 : 0);
    color_layer[1][1] = (uint8_t)color_errors;
    sketch_layers_touched_cell(0, 1, 1);
    color_background = new_background;  // a palette with another background
    EXPECT_EQ(color_layer[2][2], old_background);
    EXPECT_EQ(color_layer[1][1], color_errors);
    color_layer[3][3] = (uint8_t)color_background;
    sketch_layers_touched_cell(0, 3, 3);
    EXPECT_EQ(color_layer[3][3], new_background);
    color_layer[4][4] = color_layer[1][1];
    sketch_layers_touched_cell(0, 4, 4);
    EXPECT_EQ(color_layer[4][4], color_errors);
    const int32_t misses = sketch_extent_misses;
    sketch_layers_clear(0);
    EXPECT_EQ(sketch_extent_misses, misses);
    for (int r = 0; r < grid_rows; r++)
        for (int k = 0; k < grid_cols; k++) EXPECT_EQ(color_layer[r][k], new_background) << r << "," << k;
    color_background = old_background;
}

TEST_F(LayersFixture, LoadingNoLevelLeavesAClearedSet) {
    grid_for(house);
    int loaded = 0;
    static int* count;
    count = &loaded;
    sketch_level_loaded_hook = [] { ++*count; };
    sublevel_wall_layer[3][3] = 12;
    sketch_level_load(nullptr, 1);
    EXPECT_EQ(render(1)[0], "aAmbt............");
    EXPECT_EQ(lines(render_zones(1)), lines(Picture(9, std::string(17, 'a'))));
    EXPECT_EQ(sublevel_wall_layer[3][3], 0);
    EXPECT_EQ(loaded, 1);
}

TEST_F(LayersFixture, HouseExpandsIntoEitherSetAndStoresBackToTheSameList) {
    grid_for(house);
    const std::vector<Key> keys = picture_keys(house, house_numbers);
    level_from_keys(level, keys);

    for (int set : {1, 0}) {
        sketch_level_load(&level, set);
        SCOPED_TRACE(set);
        EXPECT_EQ(lines(render(set)), lines(house));
        EXPECT_EQ(lines(render_zones(set)), lines(house_zones));
        LayerSet s = sketch_layer_set(set);
        // Runs regenerated: the kept cell of a longer run turns back into a plain run cell,
        // one that touches the next piece keeps its code.
        EXPECT_EQ(s.duct[3][4], CELL_DUCT_H);
        EXPECT_EQ(s.duct[3][5], CELL_DUCT_H);
        EXPECT_EQ(s.duct[4][7], CELL_DUCT_V_KEY);
        EXPECT_EQ(s.wall[4][9], CELL_WALL_V);
        EXPECT_EQ(s.wall[7][5], CELL_WALL_H);
        EXPECT_EQ(s.link[5][12], CELL_LINK_V);
        // Segment numbers carried along their runs up to the junctions, which keep theirs.
        EXPECT_EQ(s.object[3][4], 1);
        EXPECT_EQ(s.object[3][5], 1);
        EXPECT_EQ(s.object[4][7], 2);
        EXPECT_EQ(s.object[3][3], 1);
        EXPECT_EQ(s.object[3][7], 2);
        EXPECT_EQ(s.object[6][7], 3);
        EXPECT_EQ(s.object[4][3], 0);
        EXPECT_EQ(s.object[5][3], 4);
    }
    EXPECT_EQ(error_count, 0) << log.text();

    sketch_layers_store(&level);
    EXPECT_EQ(list_keys(level), keys);
    EXPECT_EQ(duct_layer[3][4], CELL_DUCT_H_KEY);  // the store marks the kept cell in the layer

    // A second load and store gives the same list again, built from the nodes given back.
    std::set<LevelIcon*> nodes;
    for (LevelIcon* p = level.icons; p; p = p->next) nodes.insert(p);
    sketch_level_load(&level, 0);
    sketch_layers_store(&level);
    EXPECT_EQ(list_keys(level), keys);
    std::set<LevelIcon*> again;
    for (LevelIcon* p = level.icons; p; p = p->next) again.insert(p);
    EXPECT_EQ(again, nodes);
}

TEST_F(LayersFixture, WallJointsRegenerateTheRunsBetweenThem) {
    grid_for(Picture(12, std::string(12, '.')));
    // Corner at (2, 3) joining right and down, corner at (2, 8) joining down and left,
    // corners below them at (7, 3) and (7, 8).
    level_from_keys(level, {{2, 3, 14, 0}, {2, 8, 15, 0}, {7, 3, 17, 0}, {7, 8, 16, 0}});
    sketch_level_load(&level, 0);
    for (int k = 4; k <= 7; k++) EXPECT_EQ(wall_layer[2][k], CELL_WALL_H) << k;
    for (int r = 3; r <= 6; r++) EXPECT_EQ(wall_layer[r][3], CELL_WALL_V) << r;
    for (int k = 3; k <= 8; k++) EXPECT_EQ(zone_layer[2][k], ZONE_WALL) << k;
    EXPECT_EQ(wall_layer[2][3], 14);
    EXPECT_EQ(wall_layer[2][8], 15);
    EXPECT_EQ(zone_layer[4][5], 0);  // a closed room without a zone icon has no zone yet
    EXPECT_EQ(zone_layer[2][9], ZONE_AMBIENT);
    EXPECT_EQ(walls_changed, 0);
}

TEST_F(LayersFixture, RunsWithoutAClosingPieceStopAtTheGridEdge) {
    grid_for(Picture(8, std::string(8, '.')));
    // A corner whose runs meet nothing, a duct piece and a link piece likewise.
    level_from_keys(level, {{2, 2, 14, 0}, {4, 4, CELL_DUCT_H_KEY, 3}, {5, 5, CELL_LINK_V_KEY, 2}});
    sketch_level_load(&level, 0);
    for (int k = 3; k < 8; k++) EXPECT_EQ(wall_layer[2][k], CELL_WALL_H) << k;
    for (int r = 3; r < 8; r++) EXPECT_EQ(wall_layer[r][2], CELL_WALL_V) << r;
    for (int k = 5; k < 8; k++) EXPECT_EQ(duct_layer[4][k], CELL_DUCT_H) << k;
    EXPECT_EQ(duct_layer[4][4], CELL_DUCT_H);
    for (int r = 6; r < 8; r++) EXPECT_EQ(link_layer[r][5], CELL_LINK_V) << r;
    EXPECT_EQ(link_layer[5][5], CELL_LINK_V_KEY);  // link pieces are never turned back
}

TEST_F(LayersFixture, OpenRoomReportsZoneDefinitionErrorOnce) {
    // The bottom wall is missing: the ambient reaches the zone icon, and the zone the
    // ambient.
    const Picture open = {
        "aAmbt.......", ".+--------+.", ".|........|.", ".|...1....|.",
        ".|........|.", "-+........+-", "............",
    };
    grid_for(open);
    level_from_keys(level, picture_keys(open, {}));
    sketch_level_load(&level, 0);
    EXPECT_EQ(error_count, 1);
    EXPECT_EQ(occurrences(" Zone definition error(s)\n"), 1);
    EXPECT_EQ(color_layer[0][0], color_errors);  // the ambient seed failed
    EXPECT_EQ(color_layer[3][5], color_errors);  // the zone icon failed
    EXPECT_EQ(zone_layer[3][5], 1);              // and keeps its number
}

TEST_F(LayersFixture, TwoZoneIconsInOneRoomFail) {
    const Picture twice = {
        "aAmbt.......", ".+--------+.", ".|.1....2.|.", ".+--------+.", "............",
    };
    grid_for(twice);
    level_from_keys(level, picture_keys(twice, {}));
    sketch_level_load(&level, 0);
    EXPECT_EQ(occurrences(" Zone definition error(s)\n"), 1);
    EXPECT_EQ(color_layer[2][8], color_errors);
    EXPECT_EQ(color_layer[0][0], color_background);  // the outdoors is fine
}

TEST_F(LayersFixture, ZoneIconWithoutNumberIsReportedPerCell) {
    const Picture unnamed = {
        "aAmbt.......", ".+----+---+.", ".|..?.|.?.|.", ".+----+---+.", "............",
    };
    grid_for(unnamed);
    level_from_keys(level, picture_keys(unnamed, {}));
    sketch_level_load(&level, 0);
    EXPECT_EQ(occurrences(" Unidentified zone [5 0] at row 2, col 4\n"), 1);
    EXPECT_EQ(occurrences(" Unidentified zone [5 0] at row 2, col 8\n"), 1);
    EXPECT_EQ(occurrences("Zone definition error(s)"), 0);
    EXPECT_EQ(zone_layer[2][4], 0);
    EXPECT_EQ(zone_layer[2][2], 0);  // nothing floods a room without a number
}

TEST_F(LayersFixture, PhantomZoneTakesTheZoneOfTheLevelBelow) {
    const Picture room = {
        "aAmbt...", ".+----+.", ".|.~..|.", ".+----+.", "........",
    };
    struct Case {
        int32_t below;
        int32_t want;
    };
    const Case cases[] = {{4, 4}, {0, -2}, {-1, -2}, {-2, -2}, {-3, -2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.below);
        grid_for(room);
        level_from_keys(level, picture_keys(room, {{{2, 3}, 9}}));
        sublevel_zone_layer[2][3] = c.below;
        sketch_level_load(&level, 0);
        EXPECT_EQ(object_layer[2][3], c.want);
        EXPECT_EQ(zone_layer[2][5], c.want);  // the phantom's number floods its room
        EXPECT_EQ(level.icons->next->next->number, c.want);
        sketch_layers_store(&level);
        EXPECT_EQ(list_keys(level)[2], (Key{2, 3, CELL_PHANTOM_ZONE, c.want}));
        // On the level-below set the stored number is taken as it is.
        level.icons->next->next->number = 9;
        sketch_level_load(&level, 1);
        EXPECT_EQ(sublevel_object_layer[2][3], 9);
    }
}

TEST_F(LayersFixture, StoreKeepsOnlyKeyCellsOfTheInnerRows) {
    grid_for(Picture(6, std::string(10, '.')));
    // Runs, the ambient seed and anything on the first and last rows are never stored.
    wall_layer[2][2] = CELL_WALL_H;
    wall_layer[3][3] = CELL_WALL_V;
    duct_layer[2][4] = CELL_DUCT_H;
    duct_layer[3][4] = CELL_DUCT_V;
    link_layer[2][6] = CELL_LINK_H;
    link_layer[3][6] = CELL_LINK_V;
    wall_layer[0][5] = 14;
    icon_layer[5][5] = CELL_ZONE;
    duct_layer[5][6] = CELL_JUNCTION;
    // Kept: a duct piece with a negative number is stored as 0; the border columns count.
    duct_layer[4][0] = CELL_DUCT_CROSS;
    object_layer[4][0] = -1;
    icon_layer[4][9] = CELL_SOURCE;
    object_layer[4][9] = 7;
    wall_layer[4][9] = 18;
    link_layer[4][9] = CELL_SENSOR_LEFT;
    link_data_layer[4][9] = 3;
    sketch_layers_store(&level);
    std::vector<Key> want = {
        {4, 0, CELL_DUCT_CROSS, 0}, {4, 9, 18, 0}, {4, 9, CELL_SENSOR_LEFT, 3}, {4, 9, CELL_SOURCE, 7}};
    EXPECT_EQ(list_keys(level), want);

    sketch_layers_store(nullptr);  // nothing to do
}

TEST_F(LayersFixture, StoreWithoutLayersKeepsTheList) {
    grid_for(house);
    const std::vector<Key> keys = picture_keys(house, house_numbers);
    level_from_keys(level, keys);
    sketch_arrays_free();
    sketch_layers_store(&level);
    EXPECT_EQ(list_keys(level), keys);
    EXPECT_EQ(icon_free_list, nullptr);
}

TEST_F(LayersFixture, StoreTurnsTheRunCellsBesideAJunctionIntoKeptCells) {
    grid_for(Picture(8, std::string(8, '.')));
    duct_layer[2][2] = CELL_TERMINAL;
    object_layer[2][2] = 5;
    for (int k = 3; k <= 5; k++) duct_layer[2][k] = CELL_DUCT_H, object_layer[2][k] = 6;
    duct_layer[2][6] = CELL_JUNCTION;
    for (int r = 3; r <= 4; r++) duct_layer[r][2] = CELL_DUCT_V, object_layer[r][2] = 8;
    duct_layer[5][2] = CELL_SEGMENT_UP;
    object_layer[5][2] = 8;
    sketch_layers_store(&level);
    std::vector<Key> want = {{2, 2, CELL_TERMINAL, 5},
                             {2, 3, CELL_DUCT_H_KEY, 6},
                             {2, 6, CELL_JUNCTION, 0},
                             {3, 2, CELL_DUCT_V_KEY, 8},
                             {5, 2, CELL_SEGMENT_UP, 8}};
    EXPECT_EQ(list_keys(level), want);
    EXPECT_EQ(duct_layer[2][4], CELL_DUCT_H);

    // Loading it again turns the kept cell back and refills the run with its number.
    sketch_level_load(&level, 0);
    for (int k = 3; k <= 5; k++) {
        EXPECT_EQ(duct_layer[2][k], CELL_DUCT_H) << k;
        EXPECT_EQ(object_layer[2][k], k == 3 ? 6 : 0) << k;  // no segment icon carries 6
    }
    for (int r = 3; r <= 4; r++) {
        EXPECT_EQ(duct_layer[r][2], CELL_DUCT_V) << r;
        EXPECT_EQ(object_layer[r][2], 8) << r;
    }
    EXPECT_EQ(object_layer[2][2], 5);  // the terminal ending the run keeps its number
}

TEST_F(LayersFixture, SegmentIconWithoutNumberDoesNotClearItsRun) {
    grid_for(Picture(6, std::string(10, '.')));
    level_from_keys(level, {{2, 2, CELL_JUNCTION, 4},
                            {2, 3, CELL_DUCT_H_KEY, 0},
                            {2, 5, CELL_SEGMENT_RIGHT, 0},
                            {2, 7, CELL_JUNCTION, 6}});
    sketch_level_load(&level, 0);
    EXPECT_EQ(object_layer[2][2], 4);
    EXPECT_EQ(object_layer[2][7], 6);
}

TEST_F(LayersFixture, KeyCellsOffTheGridAreNotDrawn) {
    grid_for(Picture(5, std::string(6, '.')));
    level_from_keys(level,
                    {{2, 2, CELL_ZONE, 1}, {7, 3, CELL_ZONE, 2}, {2, 40, 14, 0}, {-1, 1, CELL_JUNCTION, 3}});
    sketch_level_load(&level, 0);
    EXPECT_EQ(object_layer[2][2], 1);
}

TEST_F(LayersFixture, LinkCompletionTracesTheLinksOfTheCurrentSetOnly) {
    grid_for(Picture(6, std::string(8, '.')));
    static int traced;
    traced = 0;
    ctrl_links_retrace_hook = [] { traced++; };
    level_from_keys(
        level, {{2, 2, CELL_CONTROL_NODE, 1}, {2, 3, CELL_LINK_H_KEY, 1}, {2, 6, CELL_ACTUATOR_RIGHT, 1}});
    sketch_level_load(&level, 1);
    EXPECT_EQ(traced, 0);
    EXPECT_EQ(sublevel_link_layer[2][4], CELL_LINK_H);
    EXPECT_EQ(sublevel_link_layer[2][5], CELL_LINK_H);
    EXPECT_EQ(sublevel_link_layer[2][3], CELL_LINK_H_KEY);
    sketch_level_load(&level, 0);
    EXPECT_EQ(traced, 1);
    sketch_layers_copy_up();
    EXPECT_EQ(traced, 2);
}

TEST_F(LayersFixture, CopiesMoveTheSevenLayersButNotTheMarks) {
    grid_for(house);
    level_from_keys(level, picture_keys(house, house_numbers));
    sketch_level_load(&level, 0);
    link_data_layer[5][12] = 1;
    color_layer[2][2] = (uint8_t)color_draw_line;
    sketch_layers_copy_down();
    EXPECT_EQ(lines(render(1)), lines(house));
    EXPECT_EQ(lines(render_zones(1)), lines(house_zones));
    EXPECT_EQ(sublevel_object_layer[3][5], 1);
    EXPECT_EQ(sublevel_link_data_layer[5][12], 1);

    sketch_layers_clear(0);
    color_layer[2][2] = (uint8_t)color_draw_line;
    sketch_layers_copy_up();
    EXPECT_EQ(lines(render(0)), lines(house));
    EXPECT_EQ(link_data_layer[5][12], 1);
    EXPECT_EQ(color_layer[2][2], color_draw_line);
}

TEST_F(LayersFixture, ArraysAllocatedTwiceAreRefused) {
    grid_for(Picture(4, std::string(4, '.')));
    CellCode** before = icon_layer;
    sketch_arrays_alloc();
    EXPECT_EQ(occurrences(" Clear ZaroreDaz arrays\n"), 1);
    EXPECT_EQ(icon_layer, before);
    EXPECT_EQ(layer_cells, 16);
    EXPECT_EQ(layer_int_bytes, 64);
}

TEST_F(LayersFixture, NodesGivenBackAreReusedUntilThePoolIsReleased) {
    grid_for(Picture(4, std::string(4, '.')));
    level_from_keys(level, {{1, 1, CELL_ZONE, 1}, {1, 2, CELL_ZONE, 2}});
    LevelIcon* first = level.icons;
    sketch_layers_store(&level);  // empty layers: both nodes go to the free chain
    EXPECT_EQ(level.icons, nullptr);
    EXPECT_NE(icon_free_list, nullptr);
    LevelIcon* a = icon_node_alloc(nullptr);
    LevelIcon* b = icon_node_alloc(a);
    EXPECT_TRUE(a == first || b == first);
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(b->next, nullptr);
    EXPECT_EQ(b->number, 0);
    LevelIcon* c = icon_node_alloc(a);  // linked in after a, before b
    EXPECT_EQ(a->next, c);
    EXPECT_EQ(c->next, b);

    // Nodes given back before the project pool is released are never handed out again.
    level.icons = a;
    sketch_layers_store(&level);
    EXPECT_NE(icon_free_list, nullptr);
    project_pool_release();
    LevelIcon* fresh = icon_node_alloc(nullptr);
    EXPECT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->next, nullptr);
    EXPECT_EQ(icon_free_list, nullptr);
}
