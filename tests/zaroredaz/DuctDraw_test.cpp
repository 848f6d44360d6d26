// Deleting a drawn duct run that has no segment: the run from the cursor to its ends goes,
// its end junctions become terminals or run pieces again; ends with records refuse, and No
// keeps everything.
#include <gtest/gtest.h>

#include <string>

#include "model/DuctWorld.h"
#include "zaroredaz/DuctDraw.h"

namespace {

struct DuctDelete : DuctWorld {
    void SetUp() override {
        DuctWorld::SetUp();
        color_layer_clear();
    }
    static void color_layer_clear() {
        for (int32_t r = 0; r < grid_rows; r++)
            for (int32_t c = 0; c < grid_cols; c++) color_layer[r][c] = (uint8_t)color_background;
    }
    static bool marks_left() {
        for (int32_t r = 0; r < grid_rows; r++)
            for (int32_t c = 0; c < grid_cols; c++)
                if (color_layer[r][c] != (uint8_t)color_background) return true;
        return false;
    }
    static int32_t duct_cells() {
        int32_t n = 0;
        for (int32_t r = 0; r < grid_rows; r++)
            for (int32_t c = 0; c < grid_cols; c++) n += duct_layer[r][c] != 0;
        return n;
    }
};

TEST_F(DuctDelete, AnUndefinedRunGoesWithItsTerminals) {
    duct_layer[4][10] = CELL_TERMINAL;
    vrun(10, 5, 9);
    duct_layer[10][10] = CELL_TERMINAL;
    at(7, 10);
    message_box_script({ANSWER_YES});
    EXPECT_EQ(duct_delete_at_cursor(1), 1);
    EXPECT_EQ(last_box(), "Delete the duct indicated?");
    EXPECT_EQ(duct_cells(), 0);
    EXPECT_EQ(project_modified, 1);
    EXPECT_FALSE(marks_left());
}

TEST_F(DuctDelete, NoKeepsTheRun) {
    duct_layer[4][10] = CELL_TERMINAL;
    vrun(10, 5, 9);
    duct_layer[10][10] = CELL_TERMINAL;
    at(7, 10);
    message_box_script({ANSWER_NO});
    EXPECT_EQ(duct_delete_at_cursor(1), 0);
    EXPECT_EQ(duct_cells(), 7);
    EXPECT_EQ(project_modified, 0);
    EXPECT_FALSE(marks_left());
}

// A branch deleted from a junction: the junction with one run left becomes a terminal; one
// that a run still passes through stays a junction.
TEST_F(DuctDelete, TheJunctionAtTheEndOfABranchAdapts) {
    struct Case {
        bool through;  // the other run passes through the junction
        CellCode after;
    };
    for (const Case& c : {Case{false, CELL_TERMINAL}, Case{true, CELL_JUNCTION}}) {
        SCOPED_TRACE(c.through ? "through" : "one side");
        sketch_layers_clear(0);
        color_layer_clear();
        // The other run along row 10, the branch up from (10, 10) to the terminal (4, 10).
        hrun(10, 11, 15);
        duct_layer[10][16] = CELL_TERMINAL;
        if (c.through) {
            hrun(10, 5, 9);
            duct_layer[10][4] = CELL_TERMINAL;
        }
        duct_layer[10][10] = CELL_JUNCTION;
        vrun(10, 5, 9);
        duct_layer[4][10] = CELL_TERMINAL;
        at(4, 10);
        EXPECT_EQ(duct_delete_at_cursor(0), 1);
        EXPECT_EQ(duct_layer[10][10], c.after);
        for (int32_t r = 4; r <= 9; r++) EXPECT_EQ(duct_layer[r][10], 0) << r;
        EXPECT_EQ(duct_layer[10][16], CELL_TERMINAL);
    }
}

TEST_F(DuctDelete, EndsWithRecordsAndJunctionsBetweenDefinedRunsRefuse) {
    // (4, 10) is a defined terminal.
    duct_layer[4][10] = CELL_TERMINAL;
    object_layer[4][10] = 3;
    vrun(10, 5, 9);
    duct_layer[10][10] = CELL_TERMINAL;
    at(7, 10);
    EXPECT_EQ(duct_delete_at_cursor(1), 0);
    EXPECT_NE(log.text().find("Junctions at both ends must be undefined before deletion"), std::string::npos);
    EXPECT_EQ(duct_cells(), 7);
    EXPECT_EQ(boxes_shown(), 0);

    // An undefined junction between two runs of defined segments 5 and 6.
    sketch_layers_clear(0);
    hrun(20, 5, 9);
    hrun(20, 11, 15);
    duct_layer[20][10] = CELL_JUNCTION;
    for (int32_t c = 5; c <= 9; c++) object_layer[20][c] = 5;
    for (int32_t c = 11; c <= 15; c++) object_layer[20][c] = 6;
    at(20, 10);
    EXPECT_EQ(duct_delete_at_cursor(0), 0);
    EXPECT_NE(log.text().find("A junction cannot be deleted with more than one connected segment defined."),
              std::string::npos);
    EXPECT_EQ(duct_layer[20][10], CELL_JUNCTION);
    EXPECT_FALSE(marks_left());
}

// An undefined junction between a defined run and an undefined one becomes a run piece, and
// the joined run carries the defined segment's number.
TEST_F(DuctDelete, AJunctionBetweenTwoRunsJoinsThem) {
    duct_layer[20][4] = CELL_TERMINAL;
    hrun(20, 5, 9);
    duct_layer[20][10] = CELL_JUNCTION;
    hrun(20, 11, 15);
    duct_layer[20][16] = CELL_TERMINAL;
    for (int32_t c = 5; c <= 9; c++) object_layer[20][c] = 5;
    at(20, 10);
    EXPECT_EQ(duct_delete_at_cursor(0), 1);
    EXPECT_EQ(duct_layer[20][10], CELL_DUCT_H);
    for (int32_t c = 5; c <= 15; c++) EXPECT_EQ(object_layer[20][c], 5) << c;
    EXPECT_EQ(duct_layer[20][4], CELL_TERMINAL);
    EXPECT_EQ(duct_layer[20][16], CELL_TERMINAL);
}

TEST_F(DuctDelete, ACrossedRunKeepsItsNumber) {
    duct_layer[4][10] = CELL_TERMINAL;
    vrun(10, 5, 9);
    duct_layer[10][10] = CELL_TERMINAL;
    // A defined horizontal run 4 crossing at (7, 10).
    hrun(7, 6, 14);
    duct_layer[7][10] = CELL_DUCT_CROSS;
    for (int32_t c = 6; c <= 14; c++) object_layer[7][c] = 4;
    at(5, 10);
    EXPECT_EQ(duct_delete_at_cursor(0), 1);
    EXPECT_EQ(duct_layer[7][10], CELL_DUCT_H);
    EXPECT_EQ(object_layer[7][10], 4);
    EXPECT_EQ(duct_layer[4][10], 0);
    EXPECT_EQ(duct_layer[9][10], 0);
    EXPECT_EQ(duct_layer[10][10], 0);
}

}  // namespace

namespace {

// Laying a marked run: terminals at free ends, runs and corners between, junctions and
// crossings where it meets an existing run; refusals write nothing.
struct DuctLay : DuctWorld {
    void SetUp() override {
        DuctWorld::SetUp();
        for (int32_t r = 0; r < grid_rows; r++)
            for (int32_t c = 0; c < grid_cols; c++) color_layer[r][c] = (uint8_t)color_background;
    }
    static void mark_row(int32_t row, int32_t c0, int32_t c1) {
        for (int32_t c = c0; c <= c1; c++) color_layer[row][c] = (uint8_t)color_draw_line;
    }
    static void mark_col(int32_t col, int32_t r0, int32_t r1) {
        for (int32_t r = r0; r <= r1; r++) color_layer[r][col] = (uint8_t)color_draw_line;
    }
};

TEST_F(DuctLay, ANewRunGetsTerminalsRunsAndCorners) {
    mark_row(4, 4, 10);
    mark_col(10, 4, 8);
    EXPECT_EQ(duct_run_lay(), 0);
    EXPECT_EQ(duct_layer[4][4], CELL_TERMINAL);
    EXPECT_EQ(duct_layer[4][7], CELL_DUCT_H);
    EXPECT_EQ(duct_layer[4][10], CELL_DUCT_DL);
    EXPECT_EQ(duct_layer[6][10], CELL_DUCT_V);
    EXPECT_EQ(duct_layer[8][10], CELL_TERMINAL);
    EXPECT_EQ(object_layer[6][10], 0);
    EXPECT_EQ(project_modified, 1);
}

TEST_F(DuctLay, MeetingAnExistingRun) {
    struct Case {
        const char* what;
        int32_t end_row;   // the new vertical run at column 10 from row 4 down to here
        bool defined_end;  // the existing run's end at (8, 10) is a defined terminal
        int result;
        CellCode at_meeting;  // the cell (8, 10) afterwards
    } cases[] = {
        {"ends on the side", 8, false, 0, CELL_JUNCTION},
        {"crosses", 12, false, 0, CELL_DUCT_CROSS},
        {"ends on an undefined terminal", 8, false, 0, CELL_JUNCTION},
        {"ends on a defined terminal", 8, true, 1, CELL_TERMINAL},
    };
    int index = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        sketch_layers_clear(0);
        junctions_reset();
        project_modified = 0;
        // the existing run along row 8, from column 6; it ends at column 10 in the terminal cases
        const bool terminal_end = index >= 2;
        hrun(8, 7, terminal_end ? 9 : 13);
        duct_layer[8][6] = CELL_TERMINAL;
        if (terminal_end) {
            duct_layer[8][10] = CELL_TERMINAL;
            // a record number marks a defined terminal
            if (k.defined_end) object_layer[8][10] = 1;
        }
        mark_col(10, 4, k.end_row);
        EXPECT_EQ(duct_run_lay(), k.result);
        EXPECT_EQ(duct_layer[8][10], k.at_meeting);
        EXPECT_EQ(duct_layer[4][10], k.result ? 0 : CELL_TERMINAL);
        EXPECT_EQ(project_modified, k.result ? 0 : 1);
        if (k.result) {
            EXPECT_EQ(color_layer[8][10], (uint8_t)color_errors);
        }
        index++;
    }
}

TEST_F(DuctLay, ARunAlongAnExistingDuctIsRefused) {
    hrun(6, 5, 9);
    duct_layer[6][4] = duct_layer[6][10] = CELL_TERMINAL;
    mark_col(8, 2, 6);
    mark_row(6, 8, 12);
    EXPECT_EQ(duct_run_lay(), 1);
    EXPECT_EQ(duct_layer[2][8], 0);
    EXPECT_EQ(duct_layer[6][12], 0);
    EXPECT_EQ(duct_layer[6][9], CELL_DUCT_H);
}

TEST_F(DuctLay, SnapsToEvenCellsFromTwo) {
    at(1, 5);
    duct_snap_start_cell();
    EXPECT_EQ(cursor_row, 2);
    EXPECT_EQ(cursor_col, 4);
}

}  // namespace
