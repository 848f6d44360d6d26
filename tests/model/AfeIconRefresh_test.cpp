// A new icon of an airflow element reaches every path of it: the cells of the current level
// and the level below, the key cells of the other levels, and the visible cells are redrawn;
// paths of other elements keep theirs.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "ModelWorld.h"
#include "zaroredaz/Bsketch.h"
#include "zaroredaz/CursorNav.h"
#include "zaroredaz/Glyphs.h"

namespace {

std::vector<std::pair<int32_t, int32_t>> redrawn;

struct AfeIconRefresh : ModelWorld {
    FlowElement door{}, other{};
    LevelIcon key{}, other_key{};

    int32_t path_of(FlowElement* element) {
        FlowPath p;
        path_init(&p);
        p.element = element;
        p.icon = 23;
        return path_add(&p);
    }
    void SetUp() override {
        ModelWorld::SetUp();
        redrawn.clear();
        level_insert(level_current, 3.0f);
        level_insert(level_current, 3.0f);  // three levels, the top one current
        level_renumber();
        door.icon = 25;
        other.icon = 25;
    }
    void TearDown() override {
        level_lowest->icons = nullptr;
        ModelWorld::TearDown();
    }
};

TEST_F(AfeIconRefresh, EveryLevelTakesTheNewIcon) {
    const int32_t on_current = path_of(&door), on_below = path_of(&door), on_lowest = path_of(&door);
    const int32_t not_ours = path_of(&other), on_border = path_of(&door);
    icon_layer[5][5] = 23, object_layer[5][5] = on_current;
    icon_layer[7][7] = 23, object_layer[7][7] = not_ours;
    icon_layer[0][4] = 23, object_layer[0][4] = on_border;  // row 0 is not scanned
    sublevel_icon_layer[6][6] = 24, sublevel_object_layer[6][6] = on_below;
    key = LevelIcon{&other_key, 3, 3, 23, on_lowest};
    other_key = LevelIcon{nullptr, 4, 4, 23, not_ours};
    level_lowest->icons = &key;
    view_row = 0, view_col = 0, view_rows = 58, view_cols = 66;

    afe_icon_paths_update(&door, [](int32_t r, int32_t c) { redrawn.push_back({r, c}); });

    EXPECT_EQ(PthLst[on_current]->icon, 25);
    EXPECT_EQ(PthLst[on_below]->icon, 25);
    EXPECT_EQ(PthLst[on_lowest]->icon, 25);
    EXPECT_EQ(PthLst[not_ours]->icon, 23);
    EXPECT_EQ(PthLst[on_border]->icon, 23);
    EXPECT_EQ(icon_layer[5][5], 25);
    EXPECT_EQ(icon_layer[7][7], 23);
    EXPECT_EQ(sublevel_icon_layer[6][6], 25);
    EXPECT_EQ(key.code, 25);
    EXPECT_EQ(other_key.code, 23);
    EXPECT_EQ(redrawn, (std::vector<std::pair<int32_t, int32_t>>{{6, 6}, {5, 5}}));  // lowest level first

    // A cell outside the view is changed but not redrawn.
    door.icon = 23;
    redrawn.clear();
    view_row = 5;
    afe_icon_paths_update(&door, [](int32_t r, int32_t c) { redrawn.push_back({r, c}); });
    EXPECT_EQ(icon_layer[5][5], 23);
    EXPECT_EQ(redrawn, (std::vector<std::pair<int32_t, int32_t>>{{6, 6}}));
    view_row = 0;
}

}  // namespace
