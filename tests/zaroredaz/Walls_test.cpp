// Run steps and walks along walls and ducts, and the zone flood, on small drawn grids and on
// random drawings of every shape (the sanitizers watch every cell touched).
#include <gtest/gtest.h>

#include <map>
#include <queue>
#include <random>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "model/ModelList.h"
#include "zaroredaz/Layers.h"
#include "zaroredaz/Walls.h"

namespace {

using Picture = std::vector<std::string>;

// Code pictures, one character per cell:
//   ducts  = : runs   F K L J corners (┌ ┐ └ ┘)   X crossing   O junction   T terminal
//          > < ^ v segment icons
//   walls  - | runs   + joint (its shape from the wall characters around it)
//   links  y actuator whose link arrives from the left (one connection only)
const std::map<char, CellCode> code_of = {
    {'=', CELL_DUCT_H},       {':', CELL_DUCT_V},        {'F', CELL_DUCT_RD},      {'K', CELL_DUCT_DL},
    {'J', CELL_DUCT_UL},      {'L', CELL_DUCT_UR},       {'X', CELL_DUCT_CROSS},   {'O', CELL_JUNCTION},
    {'T', CELL_TERMINAL},     {'>', CELL_SEGMENT_RIGHT}, {'<', CELL_SEGMENT_LEFT}, {'^', CELL_SEGMENT_UP},
    {'v', CELL_SEGMENT_DOWN}, {'-', CELL_WALL_H},        {'|', CELL_WALL_V},       {'y', CELL_ACTUATOR_RIGHT},
};

bool wall_at(const Picture& p, int r, int k, bool across) {
    if (r < 0 || r >= (int)p.size() || k < 0 || k >= (int)p[r].size()) return false;
    char c = p[r][k];
    return c == '+' || c == (across ? '-' : '|');
}

void grid_alloc(int rows, int cols) {
    sketch_arrays_free();
    grid_rows = rows;
    grid_cols = cols;
    sketch_arrays_alloc();
    sketch_layers_clear(1);
    sketch_layers_clear(0);
}

// Sizes the grid to the picture and draws it into `layer` of set 0.
void draw(const Picture& p, CellCode**(&layer)) {
    grid_alloc((int)p.size(), (int)p[0].size());
    for (int r = 0; r < grid_rows; r++)
        for (int k = 0; k < grid_cols; k++) {
            char c = p[r][k];
            if (c == '+') {
                int m = (wall_at(p, r - 1, k, false) ? 1 : 0) | (wall_at(p, r, k + 1, true) ? 2 : 0) |
                        (wall_at(p, r + 1, k, false) ? 4 : 0) | (wall_at(p, r, k - 1, true) ? 8 : 0);
                for (int code = 14; code <= 22; code++)
                    if ((icon_attributes[code] & ATTR_CONNECT) == m) layer[r][k] = (CellCode)code;
            } else {
                auto it = code_of.find(c);
                layer[r][k] = it == code_of.end() ? 0 : it->second;
            }
        }
}

// Zone pictures: # wall (-3), a ambient (-1), ? undefined (-2), digits zones, . none (0).
void draw_zones(const Picture& p) {
    grid_alloc((int)p.size(), (int)p[0].size());
    for (int r = 0; r < grid_rows; r++)
        for (int k = 0; k < grid_cols; k++) {
            char c = p[r][k];
            zone_layer[r][k] = c == '#'               ? -3
                               : c == 'a'             ? -1
                               : c == '?'             ? -2
                               : c >= '0' && c <= '9' ? c - '0'
                                                      : 0;
        }
}

Picture zones() {
    Picture p(grid_rows, std::string(grid_cols, '.'));
    for (int r = 0; r < grid_rows; r++)
        for (int k = 0; k < grid_cols; k++) {
            int32_t z = zone_layer[r][k];
            p[r][k] = z == -3            ? '#'
                      : z == -1          ? 'a'
                      : z == -2          ? '?'
                      : z >= 1 && z <= 9 ? (char)('0' + z)
                      : z == 0           ? '.'
                                         : '*';
        }
    return p;
}

// Numbers of the object layer along one row, as text.
std::string numbers_row(int r) {
    std::string s;
    for (int k = 0; k < grid_cols; k++) s += (k ? " " : "") + std::to_string(object_layer[r][k]);
    return s;
}

std::string lines(const Picture& p) {
    std::string s;
    for (auto& l : p) s += l + "\n";
    return s;
}

struct WallsFixture : ::testing::Test {
    ReporterReset reset;
    LogCapture log;
    void SetUp() override { sketch_layers_reset(); }
    void TearDown() override { sketch_layers_reset(); }
};

}  // namespace

TEST_F(WallsFixture, LineStepFollowsRunsThatConnectBack) {
    struct Case {
        const char* what;
        Picture p;
        int row, col, dir;
        int want_row, want_col, want;
    };
    const Case cases[] = {
        {"straight run goes on", {".....", ".O==.", "....."}, 1, 1, DIR_RIGHT, 1, 2, DIR_RIGHT},
        {"corner turns down", {".....", ".OK..", "..:..", "....."}, 1, 1, DIR_RIGHT, 1, 2, DIR_DOWN},
        {"corner turns left", {".....", "..F..", "..J..", "....."}, 1, 2, DIR_DOWN, 2, 2, DIR_LEFT},
        {"wall corner going up", {".....", ".+-..", ".|...", "....."}, 2, 1, DIR_UP, 1, 1, DIR_RIGHT},
        {"tee ends the trace", {".......", ".-+-...", "..|....", "......."}, 1, 1, DIR_RIGHT, 1, 2, 0},
        {"cross ends the trace",
         {".......", "..|....", ".-+-...", "..|....", "......."},
         2,
         1,
         DIR_RIGHT,
         2,
         2,
         0},
        {"duct crossing ends a step", {".....", ".OX..", "....."}, 1, 1, DIR_RIGHT, 1, 2, 0},
        {"junction ends the run", {".....", ".=O..", "....."}, 1, 1, DIR_RIGHT, 1, 2, 0},
        {"piece not connecting back", {".....", ".O:..", "....."}, 1, 1, DIR_RIGHT, 1, 2, 0},
        {"empty cell", {".....", ".O...", "....."}, 1, 1, DIR_RIGHT, 1, 2, 0},
        {"dead end connecting back only", {".....", ".=y..", "....."}, 1, 1, DIR_RIGHT, 1, 2, 0},
        {"grid edge to the left", {"=====", "=====", "====="}, 1, 0, DIR_LEFT, 1, 0, 0},
        {"grid edge to the right", {"=====", "=====", "====="}, 1, 4, DIR_RIGHT, 1, 4, 0},
        {"grid edge above", {":::", ":::"}, 0, 1, DIR_UP, 0, 1, 0},
        {"grid edge below", {":::", ":::"}, 1, 1, DIR_DOWN, 1, 1, 0},
        {"no direction, one connection", {".....", "..y..", "....."}, 1, 2, 3, 1, 2, DIR_LEFT},
        {"no direction, two connections", {".....", "..=..", "....."}, 1, 2, 0, 1, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        draw(c.p, duct_layer);
        int32_t r = c.row, k = c.col;
        EXPECT_EQ(sketch_line_step(c.dir, duct_layer, &r, &k), c.want);
        EXPECT_EQ(r, c.want_row);
        EXPECT_EQ(k, c.want_col);
    }
}

TEST_F(WallsFixture, StepsWidenTheChangedCellsBox) {
    draw({".......", ".......", ".......", ".......", "......."}, wall_layer);
    box_min_row = box_max_row = 2;
    box_min_col = box_max_col = 3;
    int32_t r = 2, k = 3;
    sketch_line_step(DIR_UP, wall_layer, &r, &k);
    sketch_line_step(DIR_LEFT, wall_layer, &r, &k);
    EXPECT_EQ(box_min_row, 1);
    EXPECT_EQ(box_min_col, 2);
    EXPECT_EQ(box_max_row, 2);
    EXPECT_EQ(box_max_col, 3);
    for (int i = 0; i < 3; i++) sketch_line_step(DIR_DOWN, wall_layer, &r, &k);
    sketch_line_step(DIR_RIGHT, wall_layer, &r, &k);
    EXPECT_EQ(box_max_row, 4);
    EXPECT_EQ(box_max_col, 3);
    sketch_line_step(DIR_DOWN, wall_layer, &r, &k);  // refused at the edge
    EXPECT_EQ(box_max_row, 4);
    EXPECT_EQ(r, 4);
}

TEST_F(WallsFixture, WallTraceMovesTheCursorAlongTheWall) {
    draw({".........", ".+--+--+.", ".|..|..|.", ".+--+--+.", "........."}, wall_layer);
    cursor_row = 1;
    cursor_col = 1;
    EXPECT_EQ(wall_trace_step(DIR_RIGHT, wall_layer), DIR_RIGHT);
    EXPECT_EQ(wall_trace_step(DIR_RIGHT, wall_layer), DIR_RIGHT);
    EXPECT_EQ(wall_trace_step(DIR_RIGHT, wall_layer), 0);  // the tee ends the trace
    EXPECT_EQ(cursor_row, 1);
    EXPECT_EQ(cursor_col, 4);
    // Round the corner of the right-hand room.
    cursor_col = 6;
    EXPECT_EQ(wall_trace_step(DIR_RIGHT, wall_layer), DIR_DOWN);
    EXPECT_EQ(wall_trace_step(DIR_DOWN, wall_layer), DIR_DOWN);
    EXPECT_EQ(wall_trace_step(DIR_DOWN, wall_layer), DIR_LEFT);
    EXPECT_EQ(cursor_row, 3);
    EXPECT_EQ(cursor_col, 7);
}

TEST_F(WallsFixture, WallTraceWithoutDirectionIsFatal) {
    FatalGuard guard;
    draw({".....", ".....", "....."}, wall_layer);
    cursor_row = 1;
    cursor_col = 2;
    EXPECT_THROW(wall_trace_step(6, wall_layer), FatalExit);
    EXPECT_NE(log.text().find("FATAL"), std::string::npos);
    EXPECT_NE(log.text().find(" No direction: 6\n"), std::string::npos);
    EXPECT_EQ(color_layer[1][2], color_errors);
}

TEST_F(WallsFixture, RunWalkCarriesNumbersThroughCrossingsToTheJunctions) {
    // A horizontal segment (5) and a vertical one (6) whose runs cross.
    const Picture ducts = {
        "...........", ".....O.....", ".....:.....", ".O===X=>=O.",
        ".....:.....", ".....^.....", ".....T.....", "...........",
    };
    draw(ducts, duct_layer);
    object_layer[3][1] = 11;
    object_layer[3][9] = 12;
    object_layer[1][5] = 21;
    object_layer[6][5] = 22;
    object_layer[3][7] = 5;
    object_layer[5][5] = 6;
    EXPECT_EQ(duct_run_walk(DIR_LEFT, duct_layer, object_layer, 3, 7, 5), 11);
    EXPECT_EQ(duct_run_walk(DIR_RIGHT, duct_layer, object_layer, 3, 7, 5), 12);
    EXPECT_EQ(numbers_row(3), "0 11 5 5 5 5 5 5 5 12 0");
    EXPECT_EQ(duct_run_walk(DIR_UP, duct_layer, object_layer, 5, 5, 6), 21);
    EXPECT_EQ(duct_run_walk(DIR_DOWN, duct_layer, object_layer, 5, 5, 6), 22);
    EXPECT_EQ(object_layer[2][5], 6);
    EXPECT_EQ(object_layer[4][5], 6);

    // Clearing the horizontal run: the crossing keeps a number while the vertical run still
    // passes through it; the junctions at the ends lose theirs.
    EXPECT_EQ(duct_run_walk(DIR_LEFT, duct_layer, object_layer, 3, 7, 0), 11);
    EXPECT_EQ(duct_run_walk(DIR_RIGHT, duct_layer, object_layer, 3, 7, 0), 12);
    EXPECT_EQ(numbers_row(3), "0 0 0 0 0 6 0 5 0 0 0");

    // Clearing the vertical run as well: now fewer than two neighbours are numbered.
    EXPECT_EQ(duct_run_walk(DIR_UP, duct_layer, object_layer, 5, 5, 0), 21);
    EXPECT_EQ(object_layer[3][5], 0);
}

TEST_F(WallsFixture, RunWalkMarksTheRunAndItsEndForConfirmation) {
    const Picture ducts = {
        "........", ".O=K....", "...:....", "...L>=T.", "........",
    };
    draw(ducts, duct_layer);
    object_layer[1][1] = 3;
    object_layer[3][4] = 9;
    EXPECT_EQ(duct_run_walk(DIR_LEFT, duct_layer, object_layer, 3, 4, -1), 3);
    EXPECT_EQ(duct_run_walk(DIR_RIGHT, duct_layer, object_layer, 3, 4, -1), 0);
    Picture marks(grid_rows, std::string(grid_cols, '.'));
    for (int r = 0; r < grid_rows; r++)
        for (int k = 0; k < grid_cols; k++)
            if (color_layer[r][k] == color_draw_line) marks[r][k] = '*';
    EXPECT_EQ(lines(marks), lines({"........", ".***....", "...*....", "...*.**.", "........"}));
    EXPECT_EQ(object_layer[1][1], 3);  // marking changes no number
}

TEST_F(WallsFixture, RunWalkEndsOnAClosedLoopAndAtTheGridEdge) {
    // A ring of duct with a segment icon and no junction: the walk comes back round.
    const Picture ring = {
        ".......", ".F=>=K.", ".:...:.", ".L=X=J.", "...:...", ".......",
    };
    draw(ring, duct_layer);
    for (int dir : {DIR_RIGHT, DIR_LEFT}) {
        EXPECT_EQ(duct_run_walk(dir, duct_layer, object_layer, 1, 3, 7), 0);
        for (int r = 1; r <= 3; r++)
            for (int k = 1; k <= 5; k++)
                if (ring[r][k] != '.') {
                    EXPECT_EQ(object_layer[r][k], r == 1 && k == 3 ? 0 : 7) << r << "," << k;
                }
        EXPECT_EQ(duct_run_walk(dir, duct_layer, object_layer, 1, 3, 0), 0);
    }

    // A run leaving the grid ends there.
    draw({"......", "=>====", "......"}, duct_layer);
    EXPECT_EQ(duct_run_walk(DIR_RIGHT, duct_layer, object_layer, 1, 1, 4), 0);
    EXPECT_EQ(numbers_row(1), "0 0 4 4 4 4");
    EXPECT_EQ(duct_run_walk(DIR_LEFT, duct_layer, object_layer, 1, 1, 4), 0);
    EXPECT_EQ(object_layer[1][0], 4);
}

TEST_F(WallsFixture, FloodFillsAClosedRoom) {
    draw_zones({
        "aaaaaaaa",
        "a######a",
        "a#....#a",
        "a#.##.#a",
        "a#....#a",
        "a######a",
        "aaaaaaaa",
    });
    EXPECT_EQ(sketch_zone_flood(2, 2, 4, zone_layer), 0);
    EXPECT_EQ(lines(zones()), lines({
                                  "aaaaaaaa",
                                  "a######a",
                                  "a#4444#a",
                                  "a#4##4#a",
                                  "a#4444#a",
                                  "a######a",
                                  "aaaaaaaa",
                              }));
    // A seed that already holds the value changes nothing.
    EXPECT_EQ(sketch_zone_flood(2, 2, 4, zone_layer), 0);
    // Walls meeting only at a corner still close the room: the fill takes four neighbours.
    draw_zones({
        "......",
        ".##...",
        ".#.#..",
        "..##..",
        "......",
    });
    EXPECT_EQ(sketch_zone_flood(2, 2, 3, zone_layer), 0);
    EXPECT_EQ(zone_layer[2][2], 3);
    EXPECT_EQ(zone_layer[0][0], 0);
}

TEST_F(WallsFixture, FloodStopsWhereItMeetsAnotherZone) {
    draw_zones({
        "........",
        ".######.",
        ".#....#.",
        ".#...2..",
        ".######.",
        "........",
    });
    EXPECT_EQ(sketch_zone_flood(2, 2, 1, zone_layer), 1);
    EXPECT_EQ(zone_layer[2][2], 1);
    EXPECT_EQ(color_layer[2][2], color_errors);
    EXPECT_EQ(zone_layer[3][5], 2);  // the other zone's cell is left alone
    EXPECT_EQ(zone_layer[0][0], 0);  // and the fill went no further
}

TEST_F(WallsFixture, ZonesFillGoesFromTheAmbientSeedInRowMajorOrder) {
    grid_alloc(7, 9);
    // A closed room with zone 2 inside and a leaking room with zone 3 inside.
    const char* walls[] = {
        ".........", ".#####...", ".#...#...", ".#####...", ".....#...", ".....#.#.", ".....###.",
    };
    for (int r = 0; r < 7; r++)
        for (int k = 0; k < 9; k++)
            if (walls[r][k] == '#') zone_layer[r][k] = ZONE_WALL;
    zone_layer[0][0] = -1;
    icon_layer[2][3] = CELL_ZONE;
    zone_layer[2][3] = 2;
    icon_layer[5][6] = CELL_ZONE;
    zone_layer[5][6] = 3;
    for (int r = 0; r < 7; r++)
        for (int k = 0; k < 9; k++)
            if (zone_layer[r][k] == ZONE_AMBIENT && !(r == 0 && k == 0)) zone_layer[r][k] = 0;
    EXPECT_EQ(sketch_zones_fill(0, 0), 1);
    EXPECT_EQ(log.text().find("Zone definition"), std::string::npos);  // no report asked
    EXPECT_EQ(zone_layer[2][2], 2);
    EXPECT_EQ(color_layer[2][3], color_background);
    EXPECT_EQ(color_layer[0][0], color_errors);  // the ambient reached zone 3 first
    EXPECT_EQ(color_layer[5][6], color_errors);
    EXPECT_EQ(error_count, 0);

    // Clearing keeps walls and zone icons only.
    sketch_zones_clear();
    EXPECT_EQ(zone_layer[2][2], 0);
    EXPECT_EQ(zone_layer[2][3], 2);
    EXPECT_EQ(zone_layer[1][1], ZONE_WALL);
    EXPECT_EQ(zone_layer[0][0], ZONE_AMBIENT);  // the ambient seed is a zone-kind icon
}

TEST_F(WallsFixture, AmbientFloodOfAHallOfPillarsNeverRunsOutOfSpans) {
    // Single wall cells on every odd row and column of the default grid: the flood from the
    // ambient seed keeps some 900 spans waiting at once, more than a fixed stack of 513
    // would hold. Every open cell must still be filled.
    grid_alloc(58, 66);
    int open = 0;
    for (int r = 0; r < grid_rows; r++)
        for (int k = 0; k < grid_cols; k++) {
            bool pillar = r % 2 == 1 && k % 2 == 1 && r < grid_rows - 1 && k < grid_cols - 1;
            zone_layer[r][k] = pillar ? ZONE_WALL : 0;
            open += !pillar;
        }
    EXPECT_EQ(sketch_zone_flood(0, 0, ZONE_AMBIENT, zone_layer), 0);
    int filled = 0;
    for (int r = 0; r < grid_rows; r++)
        for (int k = 0; k < grid_cols; k++) filled += zone_layer[r][k] == ZONE_AMBIENT;
    EXPECT_EQ(filled, open);
    EXPECT_EQ(error_count, 0);
}

TEST_F(WallsFixture, RandomDrawingsOfAnySizeFillExactlyTheirArea) {
    std::mt19937 rng(20240611);
    for (int round = 0; round < 400; round++) {
        int rows = 1 + (int)(rng() % 24), cols = 1 + (int)(rng() % 24);
        grid_alloc(rows, cols);
        std::vector<std::vector<int32_t>> z(rows, std::vector<int32_t>(cols));
        int wall_pct = (int)(rng() % 60), other_pct = (int)(rng() % 3);
        for (int r = 0; r < rows; r++)
            for (int k = 0; k < cols; k++) {
                int x = (int)(rng() % 100);
                z[r][k] = x < wall_pct ? ZONE_WALL : x < wall_pct + other_pct ? 9 : 0;
                zone_layer[r][k] = z[r][k];
            }
        int sr = (int)(rng() % rows), sc = (int)(rng() % cols);
        int32_t old = z[sr][sc];
        if (old != 0) continue;  // seeds are zone icons, never walls or another zone's cells
        // Reference: the 4-connected cells holding the seed's value, and whether the area
        // touches another zone's cell.
        std::vector<std::vector<bool>> seen(rows, std::vector<bool>(cols));
        std::queue<std::pair<int, int>> q;
        bool touches = false;
        seen[sr][sc] = true;
        q.push({sr, sc});
        while (!q.empty()) {
            auto [r, k] = q.front();
            q.pop();
            const int dr[] = {-1, 0, 1, 0}, dc[] = {0, 1, 0, -1};
            for (int i = 0; i < 4; i++) {
                int y = r + dr[i], x = k + dc[i];
                if (y < 0 || y >= rows || x < 0 || x >= cols || seen[y][x]) continue;
                if (z[y][x] == 9) touches = true;
                if (z[y][x] != old) continue;
                seen[y][x] = true;
                q.push({y, x});
            }
        }
        int result = sketch_zone_flood(sr, sc, 5, zone_layer);
        SCOPED_TRACE(testing::Message() << "round " << round << " " << rows << "x" << cols);
        if (!touches) {
            ASSERT_EQ(result, 0);
            for (int r = 0; r < rows; r++)
                for (int k = 0; k < cols; k++) ASSERT_EQ(zone_layer[r][k], seen[r][k] ? 5 : z[r][k]);
        } else {
            ASSERT_LE(result, 1);
            for (int r = 0; r < rows; r++)
                for (int k = 0; k < cols; k++)
                    if (zone_layer[r][k] == 5) {
                        ASSERT_TRUE(seen[r][k]);
                    }
        }
    }
}

TEST_F(WallsFixture, RandomDuctDrawingsNeverWalkForever) {
    std::mt19937 rng(77);
    const CellCode pieces[] = {0, 143, 144, 145, 146, 147, 148, 149, 150, 151, 154, 155, 158, 162};
    for (int round = 0; round < 300; round++) {
        int rows = 1 + (int)(rng() % 12), cols = 1 + (int)(rng() % 12);
        grid_alloc(rows, cols);
        for (int r = 0; r < rows; r++)
            for (int k = 0; k < cols; k++) duct_layer[r][k] = pieces[rng() % (sizeof pieces)];
        int r = (int)(rng() % rows), k = (int)(rng() % cols);
        for (int value : {3, -1, 0})
            for (int dir : {DIR_UP, DIR_RIGHT, DIR_DOWN, DIR_LEFT})
                duct_run_walk(dir, duct_layer, object_layer, r, k, value);
    }
    SUCCEED();
}
