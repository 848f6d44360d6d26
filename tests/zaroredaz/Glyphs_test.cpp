// Glyph tables, background colour choice, cell size stepping, highlight and cursor placement.
#include "zaroredaz/Glyphs.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "model/ModelWorld.h"
#include "zaroredaz/Layers.h"
#include "core/Palette.h"

namespace {

const int glyph_sizes[] = {2, 3, 4, 5, 8, 16};

// The 70 icon and line codes that every table holds.
std::set<int> icon_codes() {
    std::set<int> s = {5, 6, 7, 11, 12, 42, 128, 129, 130, 131, 133};
    for (int c = 14; c <= 31; c++)
        if (c != 26) s.insert(c);
    for (int c = 143; c <= 151; c++) s.insert(c);
    for (int c = 154; c <= 164; c++) s.insert(c);
    for (int c = 168; c <= 189; c++) s.insert(c);
    return s;
}

bool pixel(int size, int code, int row, int col) { return (glyph_row(size, code, row) >> col) & 1u; }

bool glyph_empty(int size, int code) {
    for (int r = 0; r < 16; r++)
        if (glyph_row(size, code, r)) return false;
    return true;
}

std::string picture(int size, int code) {
    std::string s;
    for (int r = 0; r < size; r++) {
        for (int c = 0; c < size; c++) s += pixel(size, code, r, c) ? '#' : '.';
        s += '\n';
    }
    return s;
}

}  // namespace

TEST(GlyphArt, IsWellFormed) { EXPECT_EQ(glyph_art_faults(), 0); }

// The packed forms below are the reference entries, each decoded by the layout of its size.
TEST(GlyphTables, ZonePathAndSourceMatchTheirPackedForms) {
    struct Case {
        int code;
        uint32_t s2, s3, s4, s5_first, s5_second;
        uint8_t s8[8];
        uint16_t s16[16];
    };
    // clang-format off
    const Case cases[] = {
        {5, 0x0F, 0x1FF, 0xFFFF, 0x01F8, 0xD63F,
         {0xFF, 0x81, 0xBD, 0xBD, 0xBD, 0xBD, 0x81, 0xFF},
         {0xFFFF, 0xFFFF, 0xC003, 0xC003, 0xCFF3, 0xCFF3, 0xCFF3, 0xCFF3, 0xCFF3, 0xCFF3, 0xCFF3, 0xCFF3,
          0xC003, 0xC003, 0xFFFF, 0xFFFF}},
        {23, 0x0F, 0x0AA, 0x6996, 0x0047, 0x6DC4,
         {0x18, 0x3C, 0x7E, 0xE7, 0xE7, 0x7E, 0x3C, 0x18},
         {0x03C0, 0x03C0, 0x0FF0, 0x0FF0, 0x3FFC, 0x3FFC, 0xFC3F, 0xFC3F, 0xFC3F, 0xFC3F, 0x3FFC, 0x3FFC,
          0x0FF0, 0x0FF0, 0x03C0, 0x03C0}},
        {133, 0x0F, 0x1CF, 0xF11F, 0x00F0, 0x842F,
         {0x7C, 0x82, 0xBA, 0xA2, 0xBA, 0x82, 0x7C, 0x00},
         {0x0FFC, 0x0FFC, 0x3003, 0x3003, 0x33F3, 0x33F3, 0x3033, 0x3033, 0x33F3, 0x33F3, 0x3003, 0x3003,
          0x0FFC, 0x0FFC, 0x0000, 0x0000}},
    };
    // clang-format on
    for (const Case& c : cases) {
        for (int size : glyph_sizes) {
            for (int r = 0; r < size; r++)
                for (int k = 0; k < size; k++) {
                    int bit = r * size + k;
                    bool want = false;
                    switch (size) {
                        case 2:
                            want = (c.s2 >> bit) & 1;
                            break;
                        case 3:
                            want = (c.s3 >> bit) & 1;
                            break;
                        case 4:
                            want = (c.s4 >> bit) & 1;
                            break;
                        case 5:
                            want = bit < 16 ? (c.s5_second >> bit) & 1 : (c.s5_first >> (bit - 16)) & 1;
                            break;
                        case 8:
                            want = (c.s8[r] >> (7 - k)) & 1;
                            break;
                        case 16:
                            want = (c.s16[r] >> k) & 1;
                            break;
                    }
                    ASSERT_EQ(pixel(size, c.code, r, k), want)
                        << "code " << c.code << " size " << size << " row " << r << " col " << k << "\n"
                        << picture(size, c.code);
                }
        }
    }
}

TEST(GlyphTables, HoldTheIconCodesAtEverySizeAndCharactersAtTheTwoLargest) {
    const std::set<int> icons = icon_codes();
    ASSERT_EQ(icons.size(), 70u);
    for (int size : glyph_sizes) {
        for (int code = 0; code < 256; code++) {
            bool want = icons.count(code) || (size >= 8 && code >= 33 && code <= 126);
            EXPECT_EQ(!glyph_empty(size, code), want) << "code " << code << " size " << size;
            for (int r = 0; r < size; r++)
                EXPECT_EQ(glyph_row(size, code, r) >> size, 0) << "code " << code << " size " << size;
        }
    }
    struct Case {
        int size, length;
    };
    const Case lengths[] = {{1, 0}, {2, 192}, {3, 192}, {4, 192}, {5, 190},
                            {6, 0}, {7, 0},   {8, 190}, {16, 190}};
    for (const Case& c : lengths) EXPECT_EQ(glyph_table_length(c.size), c.length) << "size " << c.size;
    EXPECT_EQ(glyph_row(8, -1, 0), 0);
    EXPECT_EQ(glyph_row(8, 5, 8), 0);
    EXPECT_EQ(glyph_row(8, 5, -1), 0);
    EXPECT_EQ(glyph_row(6, 5, 0), 0);
}

// A reader tells every icon and character apart at the sizes that have room for it; only the
// kept and the regenerated pieces of one run look alike.
TEST(GlyphTables, LargeGlyphsAreAllDifferent) {
    const std::set<std::pair<int, int>> alike = {{143, 145}, {144, 146}, {168, 170}, {169, 171}};
    for (int size : {8, 16}) {
        std::vector<int> codes;
        for (int code = 0; code < 256; code++)
            if (!glyph_empty(size, code)) codes.push_back(code);
        for (size_t i = 0; i < codes.size(); i++)
            for (size_t j = i + 1; j < codes.size(); j++) {
                bool same = picture(size, codes[i]) == picture(size, codes[j]);
                EXPECT_EQ(same, alike.count({codes[i], codes[j]}) == 1)
                    << "codes " << codes[i] << " and " << codes[j] << " at size " << size;
            }
    }
}

// Lines of neighbouring cells join. Near each side a piece connects to, it has every pixel that
// the straight piece across that side has there; near the other sides it has none of the pixels
// by which a line would leave the cell there (those that the straight piece along the side lacks).
TEST(GlyphTables, LinePiecesMeetTheirNeighbours) {
    struct Layer {
        int first, last, horizontal, vertical;
    };
    const Layer layers[] = {{11, 22, 11, 12}, {143, 151, 143, 144}, {168, 176, 168, 169}};
    for (int size : glyph_sizes) {
        const int edge = size / 4 < 1 ? 1 : size / 4;
        for (const Layer& layer : layers)
            for (int code = layer.first; code <= layer.last; code++) {
                if (code == 13) continue;
                const uint16_t connect = icon_attributes[code] & ATTR_CONNECT;
                for (int k = 0; k < edge; k++)
                    for (int i = 0; i < size; i++) {
                        struct Side {
                            uint16_t bit;
                            int row, col, across, along;
                        };
                        const Side sides[] = {
                            {ATTR_UP, k, i, layer.vertical, layer.horizontal},
                            {ATTR_DOWN, size - 1 - k, i, layer.vertical, layer.horizontal},
                            {ATTR_LEFT, i, k, layer.horizontal, layer.vertical},
                            {ATTR_RIGHT, i, size - 1 - k, layer.horizontal, layer.vertical}};
                        for (const Side& s : sides) {
                            bool lit = pixel(size, code, s.row, s.col);
                            bool across = pixel(size, s.across, s.row, s.col);
                            bool along = pixel(size, s.along, s.row, s.col);
                            if (connect & s.bit)
                                EXPECT_TRUE(!across || lit)
                                    << "gap: code " << code << " size " << size << " side " << s.bit << "\n"
                                    << picture(size, code);
                            else
                                EXPECT_FALSE(lit && across && !along)
                                    << "stub: code " << code << " size " << size << " side " << s.bit << "\n"
                                    << picture(size, code);
                        }
                    }
            }
    }
}

// An icon hides the wall under it, so a flow path icon reaches the cell's edges on the wall's
// line: fans along their own wall, the other paths on every side.
TEST(GlyphTables, FlowPathIconsCarryTheirWallStubs) {
    struct Case {
        int code;
        bool vertical, horizontal;
    };
    const Case cases[] = {{23, true, true},  {24, true, true},  {25, true, true},  {27, true, true},
                          {28, true, false}, {29, true, false}, {30, false, true}, {31, false, true}};
    for (int size : {3, 4, 5, 8, 16}) {
        for (const Case& c : cases) {
            bool top = false, bottom = false, left = false, right = false;
            for (int i = 0; i < size; i++) {
                top |= pixel(size, c.code, 0, i) && pixel(size, 12, 0, i);
                bottom |= pixel(size, c.code, size - 1, i) && pixel(size, 12, size - 1, i);
                left |= pixel(size, c.code, i, 0) && pixel(size, 11, i, 0);
                right |= pixel(size, c.code, i, size - 1) && pixel(size, 11, i, size - 1);
            }
            if (c.vertical) {
                EXPECT_TRUE(top && bottom) << "code " << c.code << " size " << size;
            }
            if (c.horizontal) {
                EXPECT_TRUE(left && right) << "code " << c.code << " size " << size;
            }
        }
    }
}

struct CellPaintWorld : ModelWorld {
    void SetUp() override {
        ModelWorld::SetUp();
        palette_colors_reset();
        cell_paint_reset();
    }
    void TearDown() override {
        palette_colors_reset();
        cell_paint_reset();
        ModelWorld::TearDown();
    }
    static int32_t zone_with_color(int16_t color) {
        Zone z;
        zone_init(&z);
        z.color = color;
        return zone_add(&z);
    }
};

TEST_F(CellPaintWorld, BackgroundColourFollowsZoneMarksAndOutlineInOrder) {
    const int32_t colored = zone_with_color(7);
    const int32_t plain = zone_with_color(-1);
    const int32_t freed = zone_with_color(9);
    zone_free(freed);
    const int16_t bg = color_background, err = color_errors, line = color_draw_line, hi = color_highlight;
    ASSERT_TRUE(bg != err && bg != line && bg != hi && bg != 7 && err != line);
    struct Case {
        int16_t coloring;
        int32_t zone;
        int16_t mark;
        bool ignore;
        uint8_t select;
        int16_t want;
    };
    const Case cases[] = {
        {0, colored, bg, false, 0, bg},    // zone colouring off
        {1, colored, bg, false, 0, 7},     // the zone's own colour
        {1, plain, bg, false, 0, bg},      // a zone without a colour keeps the background
        {1, freed, bg, false, 0, bg},      // a freed zone has no colour
        {1, ZONE_WALL, bg, false, 0, bg},  // walls, ambient and undefined areas are not zones
        {1, ZONE_AMBIENT, bg, false, 0, bg},
        {1, colored, err, false, 0, err},    // the error mark covers the zone colour
        {1, colored, line, false, 0, line},  // so does the draw-line mark
        {1, colored, line, true, 0, 7},      // unless it is ignored
        {0, 0, line, true, 0, bg},
        {0, 0, err, true, 0, err},        // the error mark is never ignored
        {1, colored, err, false, 1, hi},  // the deletion outline overrides everything
        {0, 0, bg, false, 1, hi},
        {0, 0, 33, false, 0, bg},  // another tool's mark is not one of these
    };
    for (const Case& c : cases) {
        zone_coloring = c.coloring;
        zone_layer[4][6] = c.zone;
        color_layer[4][6] = (uint8_t)c.mark;
        select_layer[4][6] = c.select;
        EXPECT_EQ(cell_background_color(4, 6, c.ignore), c.want)
            << "coloring " << c.coloring << " zone " << c.zone << " mark " << c.mark << " ignore " << c.ignore
            << " select " << (int)c.select;
    }
}

TEST_F(CellPaintWorld, BackgroundOfACellOffTheGridIsThePlainBackground) {
    zone_coloring = 1;
    for (auto rc : {std::pair<int, int>{-1, 3}, {3, -1}, {grid_rows, 3}, {3, grid_cols}})
        EXPECT_EQ(cell_background_color(rc.first, rc.second, false), color_background);
    sketch_arrays_free();
    EXPECT_EQ(cell_background_color(3, 3, false), color_background);
}

TEST_F(CellPaintWorld, ZoneColourOutsideThePaletteIsNotUsed) {
    zone_coloring = 1;
    zone_layer[4][6] = zone_with_color(palette_size);
    EXPECT_EQ(cell_background_color(4, 6, false), color_background);
}

TEST(CellSize, TargetStepsThroughTheOfferedSizes) {
    struct Case {
        std::vector<int32_t> offered;
        int32_t current;
        int step;
        int32_t size;
        int32_t want;
        bool forced;
    };
    const std::vector<int32_t> all = {1, 2, 3, 4, 5, 8, 16};
    const Case cases[] = {
        {all, 16, 1, 0, 16, false},  // at the end the size stays
        {all, 1, -1, 0, 1, false},         {all, 8, 1, 0, 16, false},       {all, 8, -1, 0, 5, false},
        {all, 8, 0, 8, 8, false},                                    // the same size: no change
        {all, 8, 0, 4, 4, false},          {all, 8, 0, 7, 8, true},  // unoffered: the default, made even at 8
        {all, 4, 0, 7, 8, true},           {all, 4, 2, 16, 8, false},  // any other step gives the default
        {all, 4, -2, 16, 8, false},        {{4, 8, 16}, 4, 1, 0, 8, false}, {{4, 8, 16}, 4, -1, 0, 4, false},
        {{4, 8, 16}, 2, 1, 0, 16, false},  // a current size not offered: the largest either way
        {{4, 8, 16}, 2, -1, 0, 16, false}, {{4, 8, 16}, 8, 0, 1, 8, true},  {{8}, 8, 1, 0, 8, false},
    };
    for (const Case& c : cases) {
        cell_size_count = (int32_t)c.offered.size();
        for (size_t i = 0; i < c.offered.size(); i++) cell_sizes[i] = c.offered[i];
        cell_size = c.current;
        bool forced = !c.forced;
        EXPECT_EQ(cell_size_target(c.step, c.size, &forced), c.want)
            << "current " << c.current << " step " << c.step << " size " << c.size;
        EXPECT_EQ(forced, c.forced) << "current " << c.current << " step " << c.step << " size " << c.size;
        EXPECT_EQ(cell_size, c.current);
    }
    cell_paint_reset();
}

TEST(CellSize, EveryOfferedSizeHasItsCursorAndNoOtherSize) {
    struct Case {
        int32_t size;
        const char* name;
    };
    const Case cases[] = {{1, "IDC_CELL1"}, {2, "IDC_CELL2"}, {3, "IDC_CELL3"},   {4, "IDC_CELL4"},
                          {5, "IDC_CELL5"}, {8, "IDC_CELL8"}, {16, "IDC_CELL16"}, {0, nullptr},
                          {6, nullptr},     {7, nullptr},     {32, nullptr}};
    for (const Case& c : cases) {
        const char* name = cell_cursor_name(c.size);
        if (c.name)
            EXPECT_STREQ(name, c.name);
        else
            EXPECT_EQ(name, nullptr) << "size " << c.size;
    }
}

TEST_F(CellPaintWorld, HighlightTakesInnerCellsOfALevelOnly) {
    Level* level = level_current;
    ASSERT_NE(level, nullptr);
    highlight_cell_set(5, 7, level);
    EXPECT_EQ(errors(), 0);
    EXPECT_EQ(highlight_col, 5);
    EXPECT_EQ(highlight_row, 7);
    EXPECT_EQ(highlight_level, level);
    struct Case {
        int32_t col, row;
        Level* level;
    };
    const Case bad[] = {
        {3, 0, level}, {0, 3, level}, {grid_cols - 1, 3, level}, {3, grid_rows - 1, level}, {3, 3, nullptr}};
    for (const Case& c : bad) {
        highlight_cell_set(c.col, c.row, c.level);
        EXPECT_EQ(highlight_col, 5);
        EXPECT_EQ(highlight_row, 7);
        EXPECT_EQ(highlight_level, level);
    }
    EXPECT_EQ(errors(), 5);
    EXPECT_NE(log.text().find("Bad Highlight Cell"), std::string::npos);
    highlight_cell_set(grid_cols - 2, grid_rows - 2, level);
    EXPECT_EQ(highlight_col, grid_cols - 2);
    EXPECT_EQ(highlight_row, grid_rows - 2);
    EXPECT_EQ(errors(), 5);
}

TEST(CellInsideGrid, IsTheGridWithoutItsBorder) {
    struct Case {
        int32_t col, row, cols, rows;
        int want;
    };
    const Case cases[] = {{1, 1, 66, 58, 1},  {64, 56, 66, 58, 1}, {65, 1, 66, 58, 0},
                          {1, 57, 66, 58, 0}, {0, 5, 66, 58, 0},   {5, 0, 66, 58, 0},
                          {-1, 5, 66, 58, 0}, {1, 1, 3, 3, 1},     {1, 1, 2, 2, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(cell_inside_grid(c.col, c.row, c.cols, c.rows), c.want)
            << c.col << ", " << c.row << " in " << c.cols << " x " << c.rows;
}

TEST_F(CellPaintWorld, CursorCellInViewCoordinatesAndPixels) {
    cursor_col = 20;
    cursor_row = 9;
    view_col = 16;
    view_row = 2;
    cell_size = 16;
    EXPECT_EQ(cursor_view_col(), 4);
    EXPECT_EQ(cursor_view_row(), 7);
    CellRect r = cursor_cell_rect();
    EXPECT_EQ(r.left, 64);
    EXPECT_EQ(r.top, 112);
    EXPECT_EQ(r.right, 80);
    EXPECT_EQ(r.bottom, 128);
}
