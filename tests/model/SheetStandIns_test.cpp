// Until their property sheets exist, the stand-ins of the building objects' sheets answer
// Cancel: a double click on a new icon stores no record and leaves the icon undefined, so
// nothing half filled can reach a saved file.
#include <gtest/gtest.h>

#include "SystemsWorld.h"
#include "model/Ducts.h"
#include "model/Jctns.h"

namespace {

struct StandInTest : SystemsWorld {
    void SetUp() override {
        SystemsWorld::SetUp();
        ducts_reset();
        junctions_reset();
        // The defaults of every unit, as the program starts with them.
        zones_reset();
        paths_reset();
        ahs_reset();
        css_reset();
        exposures_reset();
    }
    void TearDown() override {
        ducts_reset();
        junctions_reset();
        SystemsWorld::TearDown();
    }
};

TEST_F(StandInTest, NewIconsStayUndefinedAndNothingIsStored) {
    room(5, 5, 12, 12);
    zone_icon(8, 8);
    complete();
    icon_layer[5][8] = CELL_PATH_SMALL;
    icon_layer[9][9] = CELL_AHS;
    icon_layer[9][10] = CELL_AHS_SUPPLY;
    icon_layer[10][10] = CELL_AHS_RETURN;
    icon_layer[10][9] = CELL_SOURCE;
    icon_layer[10][8] = CELL_OCCUPANT;
    for (int32_t r = 20; r <= 24; r++) duct_layer[r][20] = CELL_DUCT_V;
    duct_layer[19][20] = CELL_TERMINAL;

    struct Case {
        const char* what;
        int32_t row, col;
        int32_t (*open)();
        int32_t number_after;
    };
    const Case cases[] = {
        {"zone", 8, 8, [] { return zone_new_at_cursor(nullptr); }, ZONE_UNDEFINED},
        {"path", 5, 8, [] { return path_new_at_cursor(nullptr); }, 0},
        {"system", 9, 9, [] { return (int32_t)(ahs_new_at_cursor(nullptr) != nullptr); }, 0},
        {"supply", 9, 10, [] { return ahs_terminal_new_at_cursor(nullptr, CELL_AHS_SUPPLY); }, 0},
        {"return", 10, 10, [] { return ahs_terminal_new_at_cursor(nullptr, CELL_AHS_RETURN); }, 0},
        {"source/sink", 10, 9, [] { return css_new_at_cursor(nullptr); }, 0},
        {"exposure", 10, 8, [] { return exposure_new_at_cursor(nullptr); }, 0},
        {"duct segment", 22, 20, [] { return duct_new_at_cursor(nullptr); }, 0},
        {"terminal", 19, 20, [] { return junction_new_at_cursor(nullptr); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model_flags_reset();
        at(c.row, c.col);
        const CellCode icon = icon_layer[c.row][c.col], duct = duct_layer[c.row][c.col];
        EXPECT_EQ(c.open(), 0);
        EXPECT_EQ(object_layer[c.row][c.col], c.number_after);
        EXPECT_EQ(icon_layer[c.row][c.col], icon);
        EXPECT_EQ(duct_layer[c.row][c.col], duct);
        EXPECT_EQ(project_modified, 0);
    }
    EXPECT_EQ(zone_count, 0);
    EXPECT_EQ(path_count, 0);
    EXPECT_EQ(ahs_count, 0);
    EXPECT_EQ(css_count, 0);
    EXPECT_EQ(exposure_count, 0);
    EXPECT_EQ(duct_count, 0);
    EXPECT_EQ(junction_count, 0);
    // A supply or return point is not left with a question the user cannot answer.
    EXPECT_EQ(boxes_shown(), 0);
    EXPECT_EQ(errors(), 0);
}

}  // namespace
