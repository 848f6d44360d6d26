// A copied and pasted level of the sample house saves and opens again without a message, and
// the paths and terminals of the pasted level name the zones drawn on it, never the zones of
// the level it was copied from.
#include <gtest/gtest.h>

#include <string>

#include "PrjWorld.h"
#include "model/Jctns.h"
#include "model/Levelw.h"
#include "model/Paths.h"
#include "model/Zones.h"

namespace {

struct LevelPaste : ProjectWorld {
    static std::string house() { return std::string(VORODID_FIXTURES) + "/../../samples/house.prj"; }
    static Level* level_numbered(int32_t n) {
        for (Level* lv = level_lowest; lv; lv = lv->next)
            if (lv->number == n) return lv;
        return nullptr;
    }
};

TEST_F(LevelPaste, PastedLevelKeepsItsOwnZonesThroughSaveAndOpen) {
    struct Case {
        int32_t copied;   // level number copied
        int32_t at;       // level current at the paste
        int32_t command;  // paste above or below it
        int32_t pasted;   // number of the new level
        int32_t source;   // number of the copied level afterwards
    };
    const Case cases[] = {
        {1, 1, LEVEL_CMD_PASTE_ABOVE, 2, 1},
        {2, 2, LEVEL_CMD_PASTE_ABOVE, 3, 2},
        {1, 2, LEVEL_CMD_PASTE_BELOW, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("copy level " + std::to_string(c.copied) + ", paste at " + std::to_string(c.at) +
                     ", command " + std::to_string(c.command));
        ASSERT_EQ(open_file(house()), 1) << log.text();
        level_set_current(level_numbered(c.copied));
        level_command(LEVEL_CMD_COPY);
        level_set_current(level_numbered(c.at));
        level_command(c.command);
        ASSERT_EQ(level_count, 3);
        ASSERT_EQ(level_current->number, c.pasted);
        const std::string source_name = level_numbered(c.source)->name;

        ASSERT_EQ(save_as("pasted.prj"), 0) << log.text();
        ASSERT_EQ(open_file(dir.file("pasted.prj")), 1) << log.text();
        EXPECT_EQ(errors(), 0) << log.text();
        EXPECT_FALSE(logged("WARNING")) << log.text();
        EXPECT_TRUE(message_box_history().empty());
        message_box_reset();
        ASSERT_EQ(level_count, 3);

        Level* pasted = level_numbered(c.pasted);
        Level* source = level_numbered(c.source);
        ASSERT_EQ(source->name, source_name);
        level_set_current(pasted);
        int32_t paths = 0, terminals = 0;
        auto not_from_source = [&](const Zone* z) { return !z || z == &ambient_zone || z->level != source; };
        for (int32_t r = 0; r < grid_rows; r++)
            for (int32_t col = 0; col < grid_cols; col++) {
                const int32_t n = object_layer[r][col];
                if (n <= 0) continue;
                const CellCode icon = icon_layer[r][col];
                if (icon == CELL_ZONE) {
                    EXPECT_EQ(ZnLst[n]->level, pasted) << "zone " << n;
                } else if (icon >= CELL_PATH_SMALL && icon <= CELL_PATH_FAN_H_AMBIENT) {
                    FlowPath* p = PthLst[n];
                    paths++;
                    EXPECT_EQ(p->level, pasted);
                    EXPECT_TRUE(not_from_source(p->from_zone)) << "path " << n;
                    EXPECT_TRUE(not_from_source(p->to_zone)) << "path " << n;
                    // The saved zones are those of the cells beside the path.
                    FlowPath drawn = *p;
                    path_link_zones(&drawn, r, col);
                    EXPECT_EQ(p->from_zone, drawn.from_zone) << "path " << n;
                    EXPECT_EQ(p->to_zone, drawn.to_zone) << "path " << n;
                } else if (icon == 0 && duct_layer[r][col] >= CELL_TERMINAL &&
                           duct_layer[r][col] <= CELL_TERMINAL_DOWN) {
                    Junction* j = JctLst[n];
                    terminals++;
                    EXPECT_EQ(j->level, pasted) << "terminal " << n;
                    EXPECT_TRUE(not_from_source(j->zone)) << "terminal " << n;
                    EXPECT_EQ(j->zone, zone_from_number(zone_layer[r][col])) << "terminal " << n;
                }
            }
        EXPECT_GT(paths, 0);
        if (c.copied == 1) EXPECT_EQ(terminals, 2);
    }
}

}  // namespace
