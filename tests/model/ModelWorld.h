// A small building for the model tests: the layers allocated, every list empty and one
// level current, with helpers that draw rooms and icons on the current level.
#pragma once
#include <gtest/gtest.h>

#include "SheetHooks.h"
#include "StateReset.h"
#include "TestSupport.h"
#include "contaminants/Filter.h"
#include "elements/FlowElement.h"
#include "model/Azimuth.h"
#include "model/Levelw.h"
#include "model/ModelList.h"
#include "model/Paths.h"
#include "model/Zones.h"
#include "schedules/Schedules.h"
#include "zaroredaz/Layers.h"
#include "zaroredaz/Walls.h"

inline void model_world_reset() {
    state_reset_all();
    level_relink_icons_hook = nullptr;
    model_clip_release_hook = nullptr;
    model_repaint_hook = nullptr;
}

struct ModelWorld : ::testing::Test {
    ReporterReset reporter;
    LogCapture log;

    void SetUp() override {
        model_world_reset();
        sketch_arrays_alloc();
        level_insert(nullptr, 0.0f);
        model_flags_reset();
        sheets_answer_ok();
    }
    void TearDown() override { model_world_reset(); }

    static void at(int32_t row, int32_t col) {
        cursor_row = row;
        cursor_col = col;
    }
    // Corner joints of a room; the wall completion draws the straight runs between them.
    static void room(int32_t r0, int32_t c0, int32_t r1, int32_t c1) {
        wall_layer[r0][c0] = CELL_WALL_RD;
        wall_layer[r0][c1] = CELL_WALL_DL;
        wall_layer[r1][c1] = CELL_WALL_UL;
        wall_layer[r1][c0] = CELL_WALL_UR;
    }
    // An undefined zone icon (object number -2), as the ZaroreDaz places it.
    static void zone_icon(int32_t row, int32_t col) {
        icon_layer[row][col] = CELL_ZONE;
        object_layer[row][col] = ZONE_UNDEFINED;
    }
    // Walls, then zone numbers, of the current level.
    static void complete() {
        sketch_walls_complete(0);
        sketch_zones_fill(0, 0);
    }
    // Places a zone icon in a drawn room and creates its zone through the sheet hook.
    static int32_t make_zone(int32_t row, int32_t col) {
        zone_icon(row, col);
        complete();
        at(row, col);
        return zone_new_at_cursor(nullptr);
    }
    // Two rooms sharing the wall of column 10: A rows 5..10 cols 5..10, B cols 10..15.
    // Zone A has its icon at (7, 7), zone B at (7, 12).
    static void two_rooms() {
        wall_layer[5][5] = CELL_WALL_RD;
        wall_layer[5][10] = CELL_WALL_TEE_RDL;
        wall_layer[5][15] = CELL_WALL_DL;
        wall_layer[10][5] = CELL_WALL_UR;
        wall_layer[10][10] = CELL_WALL_TEE_URL;
        wall_layer[10][15] = CELL_WALL_UL;
        zone_icon(7, 7);
        zone_icon(7, 12);
        complete();
    }
    // two_rooms with both zones defined (zone 1 at (7, 7), zone 2 at (7, 12)).
    static void two_zones() {
        sheets_define_valid();
        two_rooms();
        at(7, 7);
        zone_new_at_cursor(nullptr);
        at(7, 12);
        zone_new_at_cursor(nullptr);
    }
    static int32_t boxes_shown() { return (int32_t)message_box_history().size(); }
    static std::string last_box() {
        return message_box_history().empty() ? std::string() : message_box_history().back().text;
    }
    int32_t errors() { return error_report(ERR_COUNT_READ, "", 0, ""); }
};
