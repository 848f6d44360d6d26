// The level load and store that follow the level's key cells give, cell by cell, what the passes
// over the whole grid give: on random drawings, on grids of rooms (walls meeting the grid's edges,
// open rooms, phantom zones, crossing ducts, control links) and on every level of the sample house
// and of the whole-project fixtures; and they leave no written cell outside the boxes they keep.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "LevelKeys.h"
#include "PrjWorld.h"
#include "model/Ducts.h"
#include "model/Levelw.h"
#include "model/Paths.h"
#include "model/Zones.h"
#include "zaroredaz/Bsketch.h"
#include "zaroredaz/Walls.h"

namespace {

// Everything a load can change: both layer sets, the colour layer, the changed-cells box and
// the log.
struct Picture {
    std::vector<uint8_t> bytes;
    std::vector<int32_t> ints;
    std::string log;
    bool operator==(const Picture& o) const { return bytes == o.bytes && ints == o.ints && log == o.log; }
};

// Both sets, cell by cell.
Picture sets_picture() {
    Picture p;
    for (int set = 0; set < 2; set++) {
        LayerSet s = sketch_layer_set(set);
        for (int32_t r = 0; r < grid_rows; r++)
            for (int32_t k = 0; k < grid_cols; k++) {
                p.bytes.insert(p.bytes.end(), {s.icon[r][k], s.wall[r][k], s.duct[r][k], s.link[r][k]});
                p.ints.insert(p.ints.end(), {s.zone[r][k], s.object[r][k], s.link_data[r][k]});
            }
    }
    return p;
}

Picture picture(LogCapture& log, size_t log_from) {
    Picture p = sets_picture();
    for (int32_t r = 0; r < grid_rows; r++)
        for (int32_t k = 0; k < grid_cols; k++) p.bytes.push_back(color_layer[r][k]);
    p.ints.insert(p.ints.end(), {box_min_row, box_max_row, box_min_col, box_max_col, walls_changed});
    // The messages, without the source lines that report them.
    static const std::regex location(R"(\(file [^)]*\))");
    p.log = std::regex_replace(log.text().substr(log_from), location, "");
    return p;
}

// Where two pictures first differ, for the failure message.
std::string first_difference(const Picture& a, const Picture& b) {
    for (size_t i = 0; i < a.bytes.size() && i < b.bytes.size(); i++)
        if (a.bytes[i] != b.bytes[i]) return "byte " + std::to_string(i);
    for (size_t i = 0; i < a.ints.size() && i < b.ints.size(); i++)
        if (a.ints[i] != b.ints[i]) {
            size_t cell = i / 3 % (size_t)(grid_rows * grid_cols);
            return "int " + std::to_string(i) + " (set " + std::to_string(i / 3 / (grid_rows * grid_cols)) +
                   ", row " + std::to_string(cell / grid_cols) + ", col " + std::to_string(cell % grid_cols) +
                   ", layer " + std::to_string(i % 3) + "): " + std::to_string(a.ints[i]) + " against " +
                   std::to_string(b.ints[i]);
        }
    return a.log == b.log ? "none" : "log:\n" + a.log + "\n---\n" + b.log;
}

// The load as it was before it followed the key cells: every layer of the set emptied over the
// whole grid, then every pass over the whole grid.
void reference_load(Level* level, int set) {
    LayerSet s = sketch_layer_set(set);
    for (int32_t r = 0; r < grid_rows; r++)
        for (int32_t k = 0; k < grid_cols; k++) {
            s.wall[r][k] = s.link[r][k] = s.duct[r][k] = s.icon[r][k] = 0;
            s.zone[r][k] = ZONE_AMBIENT;
            s.link_data[r][k] = s.object[r][k] = 0;
            color_layer[r][k] = (uint8_t)color_background;
        }
    const char seed[5] = {CELL_AMBIENT, 'A', 'm', 'b', 't'};
    for (int32_t k = 0; k < 5 && k < grid_cols; k++) s.icon[0][k] = (CellCode)seed[k];
    s.object[0][0] = -1;
    sketch_layers_touched(set);
    if (!level) return;
    sketch_layers_fill(level, set);
    sketch_walls_complete(set);
    sketch_zones_fill(set, 1);
    sketch_ducts_complete(set);
    sketch_links_complete(set);
}

// The store as it was: every cell of the inner rows of set 0 visited.
std::vector<Key> reference_store() {
    std::vector<Key> keys;
    for (int32_t r = 1; r <= grid_rows - 2; r++)
        for (int32_t k = 0; k < grid_cols; k++) {
            CellCode w = wall_layer[r][k];
            if (icon_attributes[w] & ATTR_WALL_JOINT) keys.push_back({r, k, w, 0});
            CellCode d = duct_layer[r][k];
            uint16_t da = icon_attributes[d];
            if (da & ATTR_DUCT_KEY) {
                int32_t n = object_layer[r][k];
                keys.push_back({r, k, d, n < 0 ? 0 : n});
                if (da & ATTR_JUNCTION) {
                    if (k + 1 < grid_cols && duct_layer[r][k + 1] == CELL_DUCT_H)
                        duct_layer[r][k + 1] = CELL_DUCT_H_KEY;
                    if (r + 1 < grid_rows && duct_layer[r + 1][k] == CELL_DUCT_V)
                        duct_layer[r + 1][k] = CELL_DUCT_V_KEY;
                }
            }
            CellCode l = link_layer[r][k];
            if (icon_attributes[l] & ATTR_CONTROL_KEY) keys.push_back({r, k, l, link_data_layer[r][k]});
            CellCode i = icon_layer[r][k];
            if (icon_attributes[i] > ATTR_CONNECT) keys.push_back({r, k, i, object_layer[r][k]});
        }
    return keys;
}

struct LevelStep : ProjectWorld {
    // Loads `before` (each in turn, into both sets) and then below/level as a level step does,
    // stores the level into a scratch list, and checks layers, log and list against the full
    // passes from fresh layers; no cell may be written outside the kept boxes.
    void check_step(const std::vector<std::vector<Key>*>& before, const std::vector<Key>* below,
                    const std::vector<Key>& level, const std::string& what) {
        SCOPED_TRACE(what);
        Level lb{}, la{}, lp{}, scratch{};
        int32_t misses = sketch_extent_misses;
        Picture fresh, full;
        std::vector<Key> stored, stored_full;
        for (auto* keys : before) {
            level_from_keys(lp, *keys);
            sketch_level_load(&lp, 1);
            sketch_level_load(&lp, 0);
        }
        size_t log_from = log.text().size();
        box_min_row = box_max_row = box_min_col = box_max_col = 0;
        walls_changed = 0;
        {
            if (below) level_from_keys(lb, *below);
            level_from_keys(la, level);
            sketch_level_load(below ? &lb : nullptr, 1);
            sketch_level_load(&la, 0);
            fresh = picture(log, log_from);
            sketch_layers_store(&scratch);
            stored = list_keys(scratch);
            fresh.bytes.push_back(0);
            Picture after = picture(log, log_from);
            fresh.bytes.insert(fresh.bytes.end(), after.bytes.begin(), after.bytes.end());
        }
        EXPECT_EQ(sketch_extent_misses, misses) << "a cell was written outside the kept boxes";

        // The same from the first step, over the whole grid.
        for (auto* keys : before) {
            level_from_keys(lp, *keys);
            sketch_level_load(&lp, 1);
            sketch_level_load(&lp, 0);
        }
        log_from = log.text().size();
        box_min_row = box_max_row = box_min_col = box_max_col = 0;
        walls_changed = 0;
        if (below) level_from_keys(lb, *below);
        level_from_keys(la, level);
        reference_load(below ? &lb : nullptr, 1);
        reference_load(&la, 0);
        full = picture(log, log_from);
        stored_full = reference_store();
        full.bytes.push_back(0);
        Picture after = picture(log, log_from);
        full.bytes.insert(full.bytes.end(), after.bytes.begin(), after.bytes.end());
        EXPECT_TRUE(fresh == full) << "first difference: " << first_difference(fresh, full);
        EXPECT_TRUE(stored == stored_full);
    }

    void grid(int rows, int cols) {
        sketch_arrays_free();
        grid_rows = rows;
        grid_cols = cols;
        sketch_arrays_alloc();
        sketch_layers_clear(1);
        sketch_layers_clear(0);
    }
};

// A random key-cell list: every kind of code anywhere on (and a little off) the grid, with
// numbers that include none, ambient and undefined, and cells given twice.
std::vector<Key> random_keys(std::mt19937& rng, int rows, int cols, int count) {
    static const int codes[] = {14,  15,  16,  17,  18,  19,  20,  21,  22,  5,   6,   7,   5,   5,
                                23,  25,  27,  28,  31,  42,  128, 129, 130, 131, 133, 145, 146, 147,
                                150, 151, 154, 155, 156, 157, 158, 159, 161, 162, 164, 170, 171, 172,
                                176, 177, 180, 181, 185, 187, 189, 11,  12,  0,   143};
    std::uniform_int_distribution<int> code(0, (int)(sizeof codes / sizeof codes[0]) - 1), number(-2, 6),
        row(0, rows), col(0, cols - 1), coin(0, 9);
    std::vector<Key> keys;
    for (int i = 0; i < count; i++) {
        if (!keys.empty() && coin(rng) == 0) {
            Key k = keys[(size_t)i % keys.size()];
            k.code = codes[code(rng)];
            keys.push_back(k);
            continue;
        }
        keys.push_back({row(rng), col(rng), codes[code(rng)], number(rng)});
    }
    return keys;
}

// The joint code with connections up, right, down, left as given.
int joint(bool up, bool right, bool down, bool left) {
    int m = (up ? 1 : 0) | (right ? 2 : 0) | (down ? 4 : 0) | (left ? 8 : 0);
    for (int c = 14; c <= 22; c++)
        if ((icon_attributes[c] & ATTR_CONNECT) == m) return c;
    return 0;
}

struct Rooms {
    int r0, c0, rows, cols, size;
    bool open_top;    // the top wall line starts at the grid's edge and has no joints
    int skip_icon;    // a room (index) left without a zone icon, -1 none
    int skip_wall;    // a room whose right wall is missing (two zones meet), -1 none
    int phantom;      // a room with a phantom zone icon, -1 none
    int number_base;  // first zone number
    bool ducts, links;
};

// A grid of rooms: walls with their joints, a zone icon and a door in each room, a duct system
// of junctions, segments and terminals with two runs crossing, and control links.
std::vector<Key> rooms_keys(const Rooms& g) {
    std::vector<Key> keys;
    for (int i = 0; i <= g.rows; i++)
        for (int j = 0; j <= g.cols; j++) {
            int r = g.r0 + i * g.size, c = g.c0 + j * g.size;
            bool right = j < g.cols, down = i < g.rows;
            // The joint right above the missing wall does not run down.
            int room_left = i < g.rows && j > 0 ? i * g.cols + j - 1 : -1;
            int code = joint(i > 0, right, down && !(g.skip_wall >= 0 && room_left == g.skip_wall), j > 0);
            if (code) keys.push_back({r, c, code, 0});
        }
    int room = 0;
    for (int i = 0; i < g.rows; i++)
        for (int j = 0; j < g.cols; j++, room++) {
            int r = g.r0 + i * g.size + 1, c = g.c0 + j * g.size + 1;
            if (room != g.skip_icon)
                keys.push_back({r, c, room == g.phantom ? CELL_PHANTOM_ZONE : CELL_ZONE,
                                room == g.phantom ? 0 : g.number_base + room});
            keys.push_back(
                {g.r0 + i * g.size + g.size / 2, g.c0 + (j + 1) * g.size, CELL_PATH_SMALL, 1 + room});
        }
    if (g.ducts) {
        int r = g.r0 + 2, c = g.c0 + 2;
        keys.push_back({r, c, CELL_JUNCTION, 1});
        keys.push_back({r, c + 1, CELL_DUCT_H_KEY, 0});
        keys.push_back({r, c + 3, CELL_SEGMENT_RIGHT, 4});
        keys.push_back({r, c + g.size * g.cols - 2, CELL_TERMINAL, 2});
        keys.push_back({r + 1, c, CELL_DUCT_V_KEY, 0});
        keys.push_back({r + 3, c, CELL_SEGMENT_DOWN, 5});
        keys.push_back({r + g.size * g.rows - 3, c, CELL_TERMINAL_UP, 3});
        // A second run crossing the first one without joining it.
        keys.push_back({r - 1, c + 4, CELL_TERMINAL, 6});
        keys.push_back({r, c + 4, CELL_DUCT_CROSS, 0});
        keys.push_back({r + 1, c + 4, CELL_SEGMENT_DOWN, 7});
        keys.push_back({r + 3, c + 4, CELL_JUNCTION_DOWN, 8});
    }
    if (g.links) {
        int r = g.r0 + 3, c = g.c0 + 3;
        keys.push_back({r, c, CELL_CONTROL_NODE, 1});
        keys.push_back({r + 1, c, CELL_LINK_V_KEY, 1});
        keys.push_back({r + g.size, c, CELL_ACTUATOR_UP, 1});
        keys.push_back({r, c + 1, CELL_LINK_H_KEY, 1});
        keys.push_back({r, c + g.size, CELL_SENSOR_LEFT, 2});
    }
    if (g.open_top) {
        // A wall line from the grid's left edge that runs out at the right edge.
        keys.push_back({g.r0 - 1 > 0 ? g.r0 - 1 : 1, 0, CELL_WALL_RD, 0});
    }
    return keys;
}

TEST_F(LevelStep, RandomDrawingsLoadAndStoreAsTheFullPasses) {
    std::mt19937 rng(20261212);
    for (int round = 0; round < 60; round++) {
        std::uniform_int_distribution<int> size(3, 30);
        int rows = size(rng), cols = size(rng);
        grid(rows, cols);
        std::vector<Key> a = random_keys(rng, rows, cols, 3 + round), b = random_keys(rng, rows, cols, 10),
                         c = random_keys(rng, rows, cols, 20);
        check_step({&c}, &b, a, "random round " + std::to_string(round));
        check_step({}, nullptr, b, "random without a level below " + std::to_string(round));
    }
}

TEST_F(LevelStep, RoomGridsLoadAndStoreAsTheFullPasses) {
    struct Case {
        const char* what;
        int rows, cols;
        Rooms g;
    };
    const Case cases[] = {
        {"closed rooms", 40, 50, {2, 2, 3, 4, 6, false, -1, -1, -1, 1, true, true}},
        {"a room without a zone icon", 40, 50, {2, 2, 3, 4, 6, false, 5, -1, -1, 1, true, true}},
        {"two zones meet", 40, 50, {2, 2, 3, 4, 6, false, -1, 5, -1, 1, false, false}},
        {"phantom zone", 40, 50, {2, 2, 3, 4, 6, false, -1, -1, 6, 1, true, false}},
        {"walls on every edge", 19, 25, {0, 0, 3, 4, 6, false, -1, -1, -1, 1, true, true}},
        {"walls on the far edges", 21, 27, {2, 2, 3, 4, 6, false, -1, -1, -1, 1, false, true}},
        {"a wall line running out at the edge", 40, 50, {4, 2, 3, 4, 6, true, -1, -1, -1, 1, true, false}},
        {"rooms far from the origin", 60, 70, {30, 40, 2, 3, 6, false, -1, -1, -1, 1, true, true}},
    };
    for (const Case& c : cases) {
        grid(c.rows, c.cols);
        std::vector<Key> level = rooms_keys(c.g);
        Rooms lower = c.g;
        lower.phantom = -1;
        lower.number_base = 20;
        std::vector<Key> below = rooms_keys(lower);
        Rooms other = c.g;
        other.r0 = other.c0 = 1;
        other.rows = other.cols = 2;
        std::vector<Key> before = rooms_keys(other);
        check_step({&before, &below}, &below, level, c.what);
        check_step({}, &level, below, std::string(c.what) + ", below");
    }
}

// Every level of a project file, loaded over each of the others, as the full passes load it.
TEST_F(LevelStep, ProjectLevelsLoadAsTheFullPasses) {
    std::vector<std::string> files = {std::string(VORODID_FIXTURES) + "/../../samples/house.prj"};
    for (const auto& e :
         std::filesystem::directory_iterator(std::string(VORODID_FIXTURES) + "/project/whole"))
        if (e.path().extension() == ".prj") files.push_back(e.path().string());
    for (const std::string& file : files) {
        ASSERT_EQ(open_file(file), 1) << file;
        std::vector<std::vector<Key>> levels;
        for (Level* lv = level_lowest; lv; lv = lv->next) levels.push_back(list_keys(*lv));
        for (size_t i = 0; i < levels.size(); i++)
            for (size_t j = 0; j < levels.size(); j++)
                check_step({&levels[j]}, i > 0 ? &levels[i - 1] : nullptr, levels[i],
                           file + " level " + std::to_string(i) + " after " + std::to_string(j));
    }
}

// The packing's walks and the relink from the levels' lists leave what the full passes leave,
// and the saved file is the same whichever way the level before the save was reached.
TEST_F(LevelStep, SaveAfterStepsWritesTheSameFile) {
    const std::string house = std::string(VORODID_FIXTURES) + "/../../samples/house.prj";
    ASSERT_EQ(open_file(house), 1);
    int32_t misses = sketch_extent_misses;
    ASSERT_EQ(save_as("first.prj"), 0);
    for (Level* lv = level_lowest; lv; lv = lv->next) level_set_current(lv);
    level_set_current(level_lowest);
    ASSERT_EQ(save_as("second.prj"), 0);
    EXPECT_EQ(sketch_extent_misses, misses);
    EXPECT_EQ(text_of("first.prj"), text_of("second.prj"));
}

// The packing loads and stores again only the levels whose lists it changes: a level it passes
// gives its list again when loaded and stored. After a zone is deleted or a segment renumbered,
// the numbers carried along the runs follow; a key cell the relink redraws is stored.
TEST_F(LevelStep, PackingReloadsTheLevelsItRenumbersAndStoresWhatTheRelinkRedraws) {
    const std::string house = std::string(VORODID_FIXTURES) + "/../../samples/house.prj";
    ASSERT_EQ(open_file(house), 1);
    ASSERT_EQ(save_as("plain.prj"), 0);
    // On the ground level of the house: a terminal at (12, 12), the run's first cell kept in the
    // list at (12, 13) with the segment's number, the segment's key cell at (12, 20).
    const int32_t row = 12, key_col = 20, run_col = 13;
    auto ground_code = [](int32_t r, int32_t c) {
        for (LevelIcon* p = level_lowest->icons; p; p = p->next)
            if (p->row == r && p->col == c) return std::make_pair((int)p->code, (int)p->number);
        return std::make_pair(-1, -1);
    };
    ASSERT_EQ(ground_code(row, key_col), std::make_pair((int)CELL_SEGMENT_RIGHT, 1));
    ASSERT_EQ(ground_code(row, run_col), std::make_pair((int)CELL_DUCT_H_KEY, 1));

    struct Case {
        const char* what;
        void (*change)();
        bool same_as_plain;  // the model saved is the house's own
    };
    const Case cases[] = {
        {"nothing changed", [] {}, true},
        {"the segment drawn is a copy numbered 2, the first one left without an icon",
         [] {
             DuctSegment copy = *DctLst[1];
             ASSERT_EQ(duct_add(&copy), 2);
             for (LevelIcon* p = level_lowest->icons; p; p = p->next)
                 if (p->row == 12 && (p->col == 13 || p->col == 20)) p->number = 2;
         },
         true},
        {"a zone of the ground level deleted",
         [] {
             level_set_current(level_lowest);
             cursor_row = 9;
             cursor_col = 31;
             ASSERT_EQ(zone_layer[9][31], 3);
             zone_delete_at_cursor(0);
         },
         false},
        {"the segment turned to run leftwards", [] { DctLst[1]->orientation = ORIENT_LEFT; }, false},
    };
    const std::string plain = text_of("plain.prj");
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(open_file(house), 1);
        // Every level seen before and after the change: the sets hold the levels.
        for (Level* lv = level_lowest; lv; lv = lv->next) level_set_current(lv);
        c.change();
        for (Level* lv = level_lowest; lv; lv = lv->next) level_set_current(lv);
        level_set_current(level_lowest);
        const std::string name = "case" + std::to_string(++n) + ".prj";
        ASSERT_EQ(save_as(name), 0);
        ASSERT_EQ(errors(), 0);
        // The run's first cell carries the segment's number, and the key cell shows the
        // segment's icon.
        const int32_t key_code = DctLst[1]->icon;
        EXPECT_EQ(ground_code(row, key_col), std::make_pair((int)key_code, 1));
        EXPECT_EQ(ground_code(row, run_col), std::make_pair((int)CELL_DUCT_H_KEY, 1));
        // A load and store of each level gives its list again.
        Level* here = level_current;
        for (Level* lv = level_lowest; lv; lv = lv->next) {
            std::vector<Key> before = list_keys(*lv);
            level_current = lv;
            level_below = lv->prev;
            sketch_level_load(lv->prev, 1);
            sketch_level_load(lv, 0);
            sketch_layers_store(lv);
            EXPECT_EQ(list_keys(*lv), before) << "level " << lv->number;
        }
        level_current = level_below = nullptr;
        level_set_current(here);
        const std::string saved = text_of(name);
        if (c.same_as_plain) {
            EXPECT_EQ(saved, plain);
        }
        // The saved file opens and saves as it is.
        ASSERT_EQ(open_file(dir.file(name)), 1);
        ASSERT_EQ(save_as("again.prj"), 0);
        EXPECT_EQ(text_of("again.prj"), saved);
    }
}

}  // namespace

namespace {

// Three levels of rooms with ducts, each level current in turn.
struct KeptSets : LevelStep {
    std::vector<Level*> levels;
    void build() {
        grid(24, 30);  // the rooms fill much of it: spare sets are kept
        while (level_count < 3) level_insert(level_highest, 3.0f);
        int base = 1;
        for (Level* lv = level_lowest; lv; lv = lv->next, base += 20) {
            Rooms g{2, 2, 3, 4, 6, false, -1, -1, -1, base, true, false};
            level_from_keys(*lv, rooms_keys(g));
            levels.push_back(lv);
        }
        level_current = level_below = nullptr;
        for (Level* lv : levels) level_set_current(lv);
    }
    // What the loads of the level below and of the current level give.
    Picture loaded() {
        Picture kept = sets_picture();
        sketch_level_load(level_below, 1);
        sketch_level_load(level_current, 0);
        Picture fresh = sets_picture();
        EXPECT_TRUE(kept == fresh) << "first difference: " << first_difference(kept, fresh);
        return fresh;
    }
};

}  // namespace

// A step takes the set that still holds a level as its load left it, and loads again a level
// drawn on or whose list changed since: the sets always show what the loads give.
TEST_F(KeptSets, StepsTakeTheSetsOfLevelsSeenAndReloadWhatChanged) {
    build();
    ASSERT_EQ(level_count, 3);
    int32_t misses = sketch_extent_misses;
    CellCode** first = icon_layer;  // the top level's set
    level_set_current(levels[0]);
    loaded();
    level_set_current(levels[2]);
    EXPECT_EQ(icon_layer, first);
    loaded();

    struct Step {
        const char* what;
        int (*run)();
    };
    const Step steps[] = {{"down", level_go_down}, {"down", level_go_down}, {"up", level_go_up},
                          {"up", level_go_up},     {"down", level_go_down}, {"up", level_go_up}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        CellCode** below = sublevel_icon_layer;
        CellCode** current = icon_layer;
        ASSERT_EQ(s.run(), 1);
        // The copies become exchanges of the sets.
        if (std::string(s.what) == "up") EXPECT_EQ(sublevel_icon_layer, current);
        if (std::string(s.what) == "down") EXPECT_EQ(icon_layer, below);
        loaded();
    }

    // A zone icon drawn on the current level is stored and shown after the steps.
    level_set_current(levels[1]);
    const int32_t r = 3, c = 4;
    icon_layer[r][c] = CELL_PATH_SMALL;
    object_layer[r][c] = 9;
    sketch_layers_touched_cell(0, r, c);
    level_set_current(levels[2]);
    level_set_current(levels[1]);
    EXPECT_EQ(icon_layer[r][c], CELL_PATH_SMALL);
    EXPECT_EQ(object_layer[r][c], 9);
    loaded();

    // A number changed in a level's list (as the packing renumbers) is shown.
    level_set_current(levels[0]);
    LevelIcon* zone = levels[2]->icons;
    while (zone && zone->code != CELL_ZONE) zone = zone->next;
    ASSERT_NE(zone, nullptr);
    zone->number = 33;
    level_set_current(levels[2]);
    EXPECT_EQ(object_layer[zone->row][zone->col], 33);
    loaded();
    EXPECT_EQ(sketch_extent_misses, misses);
}
