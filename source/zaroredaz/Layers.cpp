// Layer sets of the ZaroreDaz, the attribute table, and level load and store.
#include "zaroredaz/Layers.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/Error.h"
#include "core/Heap.h"
#include "model/Level.h"
#include "model/ModelList.h"
#include "zaroredaz/Walls.h"

int32_t grid_cols = 66;
int32_t grid_rows = 58;
int32_t layer_cells = 66 * 58;
int32_t layer_int_bytes = 4 * 66 * 58;
int32_t cursor_row = 1;
int32_t cursor_col = 1;

int16_t color_background = 39;
int16_t color_draw_line = 5;
int16_t color_errors = 2;

CellCode** icon_layer = nullptr;
CellCode** wall_layer = nullptr;
CellCode** duct_layer = nullptr;
CellCode** link_layer = nullptr;
ZoneCell** zone_layer = nullptr;
int32_t** object_layer = nullptr;
int32_t** link_data_layer = nullptr;
ColorCell** color_layer = nullptr;
uint8_t color_layer_zero = 0;
uint8_t** select_layer = nullptr;
CellCode** sublevel_icon_layer = nullptr;
CellCode** sublevel_wall_layer = nullptr;
CellCode** sublevel_duct_layer = nullptr;
CellCode** sublevel_link_layer = nullptr;
ZoneCell** sublevel_zone_layer = nullptr;
int32_t** sublevel_object_layer = nullptr;
int32_t** sublevel_link_data_layer = nullptr;

LevelIcon* icon_free_list = nullptr;

bool sketch_extent_check = false;
int32_t sketch_extent_misses = 0;

void (*sketch_level_loaded_hook)() = nullptr;

// Indexed by cell code, eight codes a line.
// clang-format off
const uint16_t icon_attributes[256] = {
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0020, 0x0020, 0x0020,  // 0
    0x0000, 0x0000, 0x0000, 0x000A, 0x0005, 0x0000, 0x0016, 0x001C,  // 8
    0x0019, 0x0013, 0x0017, 0x001E, 0x001D, 0x001B, 0x001F, 0x0040,  // 16
    0x0040, 0x0040, 0x0000, 0x0040, 0x0040, 0x0040, 0x0040, 0x0040,  // 24
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,  // 32
    0x0000, 0x0000, 0x8000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,  // 40
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,  // 48
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,  // 56
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,  // 64
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,  // 72
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,  // 80
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,  // 88
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,  // 96
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,  // 104
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,  // 112
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,  // 120
    0x0040, 0x0040, 0x0040, 0x0800, 0x0800, 0x0080, 0x0000, 0x0000,  // 128
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x000A,  // 136
    0x0005, 0x010A, 0x0105, 0x0106, 0x010C, 0x0109, 0x0103, 0x010F,  // 144
    0x0000, 0x0000, 0x0305, 0x030A, 0x0305, 0x030A, 0x0500, 0x0500,  // 152
    0x0500, 0x0500, 0x0500, 0x0500, 0x0500, 0x0000, 0x0000, 0x0000,  // 160
    0x000A, 0x0005, 0x100A, 0x1005, 0x1006, 0x100C, 0x1009, 0x1003,  // 168
    0x100F, 0x1004, 0x1008, 0x1001, 0x1002, 0x1004, 0x1008, 0x1001,  // 176
    0x1002, 0x1000, 0x1000, 0x1000, 0x1000, 0x1000, 0x0000, 0x0000,  // 184
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,  // 192
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,  // 200
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,  // 208
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,  // 216
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,  // 224
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,  // 232
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,  // 240
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,  // 248
};
// clang-format on

namespace {

// The layers with their tags: byte layers first, then integer layers.
struct LayerSlot {
    void*** layer;
    size_t elem;
    const char* tag;
};
const LayerSlot layer_slots[] = {
    {reinterpret_cast<void***>(&color_layer), 1, "Scolors"},
    {reinterpret_cast<void***>(&select_layer), 1, "Sselect"},
    {reinterpret_cast<void***>(&icon_layer), 1, "Sketch"},
    {reinterpret_cast<void***>(&sublevel_icon_layer), 1, "SLSketch"},
    {reinterpret_cast<void***>(&wall_layer), 1, "Walls"},
    {reinterpret_cast<void***>(&sublevel_wall_layer), 1, "SLWalls"},
    {reinterpret_cast<void***>(&duct_layer), 1, "Ducts"},
    {reinterpret_cast<void***>(&sublevel_duct_layer), 1, "SLDucts"},
    {reinterpret_cast<void***>(&zone_layer), 4, "Zones"},
    {reinterpret_cast<void***>(&sublevel_zone_layer), 4, "SLZones"},
    {reinterpret_cast<void***>(&object_layer), 4, "Paths"},
    {reinterpret_cast<void***>(&sublevel_object_layer), 4, "SLPaths"},
    {reinterpret_cast<void***>(&link_layer), 1, "Links"},
    {reinterpret_cast<void***>(&sublevel_link_layer), 1, "SLLinks"},
    {reinterpret_cast<void***>(&link_data_layer), 4, "Ctrls"},
    {reinterpret_cast<void***>(&sublevel_link_data_layer), 4, "SLCtrls"},
};

template <class T>
void layer_fill(T** layer, T value) {
    if (!layer) return;
    T* p = layer[0];
    for (int32_t i = 0; i < layer_cells; i++) p[i] = value;
}

// A box of cells that may differ from the cleared state; empty when r0 > r1. A load widens
// its set's box by what it writes, so the next clear and store need not scan the grid.
struct Extent {
    int32_t r0, r1, c0, c1;
};
Extent set_extent[2] = {{0, -1, 0, -1}, {0, -1, 0, -1}};
Extent color_extent = {0, -1, 0, -1};  // outside it the colour layer's bytes are zero
bool load_reported = false;  // the load under way reported a fault or filled the whole grid
// Sets 0 and 1 as allocated (all zero): their first clear need only write what is not zero.
bool set_fresh[2] = {false, false};

Extent& extent_of(int set) { return set_extent[set == 1 ? 1 : 0]; }
void extent_whole(Extent& e) { e = {0, grid_rows - 1, 0, grid_cols - 1}; }
void extent_empty(Extent& e) { e = {0, -1, 0, -1}; }
bool extent_has(const Extent& e, int32_t r, int32_t k) {
    return r >= e.r0 && r <= e.r1 && k >= e.c0 && k <= e.c1;
}
void extent_add(Extent& e, int32_t r, int32_t k) {
    if (e.r0 > e.r1) {
        e = {r, r, k, k};
        return;
    }
    e.r0 = std::min(e.r0, r);
    e.r1 = std::max(e.r1, r);
    e.c0 = std::min(e.c0, k);
    e.c1 = std::max(e.c1, k);
}
void extent_add_box(Extent& e, const Extent& b) {
    if (b.r0 > b.r1) return;
    extent_add(e, b.r0, b.c0);
    extent_add(e, b.r1, b.c1);
}

const CellCode ambient_seed[5] = {CELL_AMBIENT, 'A', 'm', 'b', 't'};

// Whether the cell holds the cleared state; without `seed`, as a fresh set holds it (no seed).
bool cell_cleared(const LayerSet& s, int32_t r, int32_t k, bool seed = true) {
    CellCode icon = seed && r == 0 && k < 5 ? ambient_seed[k] : 0;
    int32_t object = seed && r == 0 && k == 0 ? -1 : 0;
    return s.wall[r][k] == 0 && s.zone[r][k] == ZONE_AMBIENT && s.link[r][k] == 0 && s.link_data[r][k] == 0 &&
           s.duct[r][k] == 0 && s.object[r][k] == object && s.icon[r][k] == icon;
}

void set_tag_lost(int set);

// With sketch_extent_check: a cell outside the set's box (or the colour box) that is not in
// the cleared state, or a cell of a fresh set that is not zero, counts as a miss, and the box
// becomes the whole grid.
void extent_verify(int set, bool colors) {
    if (!sketch_extent_check) return;
    LayerSet s = sketch_layer_set(set);
    Extent& e = extent_of(set);
    bool& fresh = set_fresh[set == 1 ? 1 : 0];
    bool miss = false, color_miss = false;
    for (int32_t r = 0; r < grid_rows; r++)
        for (int32_t k = 0; k < grid_cols; k++) {
            if (fresh ? !cell_cleared(s, r, k, false) : !extent_has(e, r, k) && !cell_cleared(s, r, k))
                miss = true;
            if (colors && !extent_has(color_extent, r, k) && color_layer[r][k].stored != 0) color_miss = true;
        }
    if (miss) {
        extent_whole(e);
        set_tag_lost(set);
    }
    if (color_miss) extent_whole(color_extent);
    if (miss || color_miss) sketch_extent_misses++;
}

template <class T>
void box_fill(T** layer, const Extent& e, T value) {
    if (!layer || e.r0 > e.r1) return;
    // A value of one byte repeated (0, -1, a cleared zone cell) is written by memset.
    unsigned char b[sizeof(T)];
    std::memcpy(b, &value, sizeof(T));
    bool bytes = std::all_of(b, b + sizeof(T), [&](unsigned char c) { return c == b[0]; });
    size_t n = (size_t)(e.c1 - e.c0 + 1);
    for (int32_t r = e.r0; r <= e.r1; r++) {
        T* p = layer[r] + e.c0;
        if (bytes)
            std::memset(static_cast<void*>(p), b[0], n * sizeof(T));
        else
            for (size_t k = 0; k < n; k++) p[k] = value;
    }
}

template <class T>
void box_copy(T** to, T** from, const Extent& e) {
    if (!to || !from || e.r0 > e.r1) return;
    for (int32_t r = e.r0; r <= e.r1; r++)
        std::memcpy(to[r] + e.c0, from[r] + e.c0, sizeof(T) * (size_t)(e.c1 - e.c0 + 1));
}

// Straight runs between key pieces: from every cell that connects right (down) into an
// empty neighbour, `across` (`down`) is written up to the next non-empty cell. With
// turn_back, a kept run piece that starts such a run becomes a plain run piece.
void runs_complete(CellCode** codes, CellCode across, CellCode down, bool turn_back) {
    if (!codes) return;
    for (int32_t r = 0; r < grid_rows; r++)
        for (int32_t k = 0; k < grid_cols; k++) {
            CellCode c = codes[r][k];
            if (!c) continue;
            uint16_t a = icon_attributes[c];
            if ((a & ATTR_RIGHT) && k + 1 < grid_cols && codes[r][k + 1] == 0) {
                if (turn_back && c == CELL_DUCT_H_KEY) codes[r][k] = across;
                for (int32_t x = k + 1; x < grid_cols && codes[r][x] == 0; x++) codes[r][x] = across;
            }
            if ((a & ATTR_DOWN) && r + 1 < grid_rows && codes[r + 1][k] == 0) {
                if (turn_back && c == CELL_DUCT_V_KEY) codes[r][k] = down;
                for (int32_t y = r + 1; y < grid_rows && codes[y][k] == 0; y++) codes[y][k] = down;
            }
        }
}

// Cells as row-major keys.
uint64_t cell_key(int32_t r, int32_t k) { return (uint64_t)(uint32_t)r << 32 | (uint32_t)k; }
int32_t key_row(uint64_t key) { return (int32_t)(key >> 32); }
int32_t key_col(uint64_t key) { return (int32_t)(key & 0xFFFFFFFFu); }
void keys_sort(std::vector<uint64_t>& v) {
    // A stored list is in row-major order already.
    if (!std::is_sorted(v.begin(), v.end())) std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
}

// The key cells of the level being expanded, in row-major order, by the layer holding them.
struct LoadKeys {
    std::vector<uint64_t> walls, ducts, links, zones;
    Extent zone_written;  // the cells the fill gave a zone value
};

// runs_complete from the key cells only: the cells a run writes were empty, so no run starts
// from them, and the keys taken in row-major order see the layer as the full scan does.
void runs_complete_keys(CellCode** codes, const std::vector<uint64_t>& keys, CellCode across, CellCode down,
                        bool turn_back, Extent& e) {
    for (uint64_t key : keys) {
        int32_t r = key_row(key), k = key_col(key);
        CellCode c = codes[r][k];
        if (!c) continue;
        uint16_t a = icon_attributes[c];
        if ((a & ATTR_RIGHT) && k + 1 < grid_cols && codes[r][k + 1] == 0) {
            if (turn_back && c == CELL_DUCT_H_KEY) codes[r][k] = across;
            int32_t x = k + 1;
            for (; x < grid_cols && codes[r][x] == 0; x++) codes[r][x] = across;
            extent_add(e, r, x - 1);
        }
        if ((a & ATTR_DOWN) && r + 1 < grid_rows && codes[r + 1][k] == 0) {
            if (turn_back && c == CELL_DUCT_V_KEY) codes[r][k] = down;
            int32_t y = r + 1;
            for (; y < grid_rows && codes[y][k] == 0; y++) codes[y][k] = down;
            extent_add(e, y - 1, k);
        }
    }
}

// The zone fill on the whole grid, from the state the full wall completion leaves: 0 outside
// the box b.
void zones_fill_whole(int set, const Extent& b) {
    load_reported = true;  // the fill sets more than the layers (the changed box): not kept
    LayerSet s = sketch_layer_set(set);
    for (int32_t r = 0; r < grid_rows; r++)
        for (int32_t k = 0; k < grid_cols; k++)
            if (!extent_has(b, r, k)) s.zone[r][k] = 0;
    sketch_zones_fill(set, 1);
    extent_whole(extent_of(set));
}

// The flood of sketch_zone_flood inside the box, by spans of a row: fills the 0 cells connected
// to the seed with value, and fails on meeting any cell that is not 0, a wall or value.
bool box_flood(ZoneCell** Z, const Extent& b, int32_t r0, int32_t k0, int32_t value,
               std::vector<uint64_t>& stack) {
    auto other = [&](int32_t z) { return z != 0 && z != ZONE_WALL && z != value; };
    stack.clear();
    stack.push_back(cell_key(r0, k0));
    while (!stack.empty()) {
        uint64_t key = stack.back();
        stack.pop_back();
        int32_t r = key_row(key), k = key_col(key);
        ZoneCell* row = Z[r];
        if (row[k] != 0) continue;
        int32_t l = k, h = k;
        while (l > b.c0 && row[l - 1] == 0) l--;
        while (h < b.c1 && row[h + 1] == 0) h++;
        if ((l > b.c0 && other(row[l - 1])) || (h < b.c1 && other(row[h + 1]))) return false;
        for (int32_t x = l; x <= h; x++) row[x] = value;
        for (int32_t y = r - 1; y <= r + 1; y += 2) {
            if (y < b.r0 || y > b.r1) continue;
            const ZoneCell* next = Z[y];
            for (int32_t x = l; x <= h; x++) {
                int32_t z = next[x];
                if (z == 0) {
                    if (x == l || next[x - 1] != 0) stack.push_back(cell_key(y, x));
                } else if (z != ZONE_WALL && z != value) {
                    return false;
                }
            }
        }
    }
    return true;
}

// Wall completion and zone fill of a freshly filled set, touching only the box around its
// walls and zone icons. Outside that box the zone layer ends ambient, as the cleared state
// holds it; a drawing whose zones meet, or whose outside is not ambient, is done on the whole
// grid by the full passes.
// `stale`: a box where the zone layer was left as it was by the clear before the fill; it ends
// ambient where the passes do not give it a value.
void zones_complete_keys(const LayerSet& s, const LoadKeys& keys, Extent& e, int set, const Extent& stale) {
    static std::vector<uint64_t> stack;
    Extent b = {0, -1, 0, -1};
    for (uint64_t key : keys.walls) {
        int32_t r = key_row(key), k = key_col(key);
        uint16_t a = icon_attributes[s.wall[r][k]];
        if (!(a & ATTR_WALL_JOINT)) continue;
        extent_add(b, r, k);
        if (a & ATTR_RIGHT) {
            int32_t x = k + 1;
            for (; x < grid_cols; x++) {
                CellCode w = s.wall[r][x];
                if (w != CELL_WALL_H && (icon_attributes[w] & ATTR_LEFT)) break;
                s.wall[r][x] = CELL_WALL_H;
            }
            if (x == grid_cols) x--;
            extent_add(b, r, x);
        }
        if (a & ATTR_DOWN) {
            int32_t y = r + 1;
            for (; y < grid_rows; y++) {
                CellCode w = s.wall[y][k];
                if (w != CELL_WALL_V && (icon_attributes[w] & ATTR_UP)) break;
                s.wall[y][k] = CELL_WALL_V;
            }
            if (y == grid_rows) y--;
            extent_add(b, y, k);
        }
    }
    for (uint64_t key : keys.zones) extent_add(b, key_row(key), key_col(key));
    // A zone value the fill wrote under an icon given again later is cleared like the rest.
    extent_add_box(b, keys.zone_written);
    extent_add_box(e, b);
    if (b.r0 <= b.r1) {
        b.r0 = std::max(b.r0 - 1, 0);
        b.c0 = std::max(b.c0 - 1, 0);
        b.r1 = std::min(b.r1 + 1, grid_rows - 1);
        b.c1 = std::min(b.c1 + 1, grid_cols - 1);
    }
    extent_add_box(e, b);

    // The zone layer as the full wall completion leaves it, inside the box. The cells the wall
    // runs cover (joints, their run pieces and the cells where they stop) are the box's wall
    // cells: the fill writes only joints there.
    auto walls_state = [&](bool report) {
        for (int32_t r = b.r0; r <= b.r1; r++) {
            const CellCode* w = s.wall[r];
            ZoneCell* z = s.zone[r];
            for (int32_t k = b.c0; k <= b.c1; k++) z[k] = w[k] ? ZONE_WALL : 0;
        }
        for (uint64_t key : keys.zones) {
            int32_t r = key_row(key), k = key_col(key);
            if (s.object[r][k] != 0) {
                if (!s.wall[r][k]) s.zone[r][k] = s.object[r][k];
            } else if (report) {
                char text[96];
                std::snprintf(text, sizeof text, "Unidentified zone [%hd %d] at row %u, col %u",
                              (short)s.icon[r][k], (int)s.object[r][k], (unsigned)r, (unsigned)k);
                ERR_REPORT(SEV_ERROR, text);
                load_reported = true;
            }
        }
    };
    walls_state(true);
    walls_changed = 0;
    if (b.r0 > b.r1) {
        zones_fill_whole(set, b);
        return;
    }

    bool good = true;
    for (uint64_t key : keys.zones) {
        int32_t r = key_row(key), k = key_col(key);
        int32_t a = s.zone[r][k];
        s.zone[r][k] = 0;
        if (a != 0 && !box_flood(s.zone, b, r, k, a, stack)) {
            good = false;
            break;
        }
    }
    // The cells just inside the box (where it does not reach the grid's edge) meet the outside.
    auto outside_ambient = [&]() {
        for (int32_t k = b.c0; k <= b.c1; k++) {
            if (b.r0 > 0 && s.zone[b.r0][k] != ZONE_AMBIENT) return false;
            if (b.r1 < grid_rows - 1 && s.zone[b.r1][k] != ZONE_AMBIENT) return false;
        }
        for (int32_t r = b.r0; r <= b.r1; r++) {
            if (b.c0 > 0 && s.zone[r][b.c0] != ZONE_AMBIENT) return false;
            if (b.c1 < grid_cols - 1 && s.zone[r][b.c1] != ZONE_AMBIENT) return false;
        }
        return true;
    };
    if (good && outside_ambient()) {
        // The stale cells outside b.
        for (int32_t r = stale.r0; r <= stale.r1; r++) {
            ZoneCell* row = s.zone[r];
            if (r < b.r0 || r > b.r1) {
                std::fill(row + stale.c0, row + stale.c1 + 1, ZoneCell(ZONE_AMBIENT));
                continue;
            }
            for (int32_t k = stale.c0; k <= stale.c1 && k < b.c0; k++) row[k] = ZONE_AMBIENT;
            for (int32_t k = std::max(stale.c0, b.c1 + 1); k <= stale.c1; k++) row[k] = ZONE_AMBIENT;
        }
        return;
    }
    walls_state(false);
    zones_fill_whole(set, b);
}

// The levels a layer set holds as a load left it, so that a level step can take a set that
// holds the level instead of loading it again. Sets 0 and 1 live in the globals; up to four spare
// sets keep the levels stepped away from (allocated one by one, for drawings that fill much of
// the grid).
struct IconKey {
    int16_t row, col;
    CellCode code;
    int32_t number;
    bool operator==(const IconKey& o) const {
        return row == o.row && col == o.col && code == o.code && number == o.number;
    }
};

struct SetTag {
    bool valid = false;      // the set holds what loading `level` gives, untouched since
    Level* level = nullptr;  // null: the cleared set
    bool canonical = false;  // a store of the set gives `list` again
    uint64_t used = 0;       // stamp of the last use, the least recently used spare goes first
    std::vector<IconKey> list;  // the level's key cells when the set was loaded
};

struct SpareSet {
    bool allocated = false;
    CellCode **icon = nullptr, **wall = nullptr, **duct = nullptr, **link = nullptr;
    ZoneCell** zone = nullptr;
    int32_t **object = nullptr, **link_data = nullptr;
    Extent extent = {0, -1, 0, -1};
    bool fresh = false;
    SetTag tag;
};

SetTag set_tag[2];
SpareSet spares[4];
uint64_t tag_clock = 0;

void tag_drop(SetTag& t) {
    t.valid = false;
    t.level = nullptr;
    t.canonical = false;
    t.list.clear();
}

// A write the set was not told of: it holds neither a load nor zeros.
void set_tag_lost(int set) {
    tag_drop(set_tag[set == 1 ? 1 : 0]);
    set_fresh[set == 1 ? 1 : 0] = false;
}

bool list_equal(const Level* level, const std::vector<IconKey>& list) {
    size_t i = 0;
    for (const LevelIcon* p = level ? level->icons : nullptr; p; p = p->next, i++) {
        if (i == list.size()) return false;
        const IconKey& k = list[i];
        if (k.row != p->row || k.col != p->col || k.code != p->code || k.number != p->number) return false;
    }
    return i == list.size();
}

// Whether the set holds the level as its load gives it.
bool tag_holds(const SetTag& t, const Level* level) {
    if (!t.valid || t.level != level) return false;
    return !level || list_equal(level, t.list);
}

// Whether a set loaded with the level may be kept: its load reads nothing but the level's list
// (no phantom zone takes its number from the level below, no control link is traced).
bool level_cacheable(const Level* level) {
    for (const LevelIcon* p = level->icons; p; p = p->next)
        if (p->code == CELL_PHANTOM_ZONE || (icon_attributes[p->code] & ATTR_CONTROL_KEY)) return false;
    return true;
}

void set_globals(int set, const SpareSet& v) {
    if (set == 1) {
        sublevel_icon_layer = v.icon;
        sublevel_wall_layer = v.wall;
        sublevel_duct_layer = v.duct;
        sublevel_link_layer = v.link;
        sublevel_zone_layer = v.zone;
        sublevel_object_layer = v.object;
        sublevel_link_data_layer = v.link_data;
    } else {
        icon_layer = v.icon;
        wall_layer = v.wall;
        duct_layer = v.duct;
        link_layer = v.link;
        zone_layer = v.zone;
        object_layer = v.object;
        link_data_layer = v.link_data;
    }
}

SpareSet set_of(int set) {
    SpareSet v;
    LayerSet s = sketch_layer_set(set);
    v.allocated = true;
    v.icon = s.icon;
    v.wall = s.wall;
    v.duct = s.duct;
    v.link = s.link;
    v.zone = s.zone;
    v.object = s.object;
    v.link_data = s.link_data;
    v.extent = extent_of(set);
    return v;
}

// Exchanges the layers, box and tag of set `set` with the spare.
void set_swap_spare(int set, SpareSet& spare) {
    SpareSet held = set_of(set);
    set_globals(set, spare);
    extent_of(set) = spare.extent;
    spare.icon = held.icon;
    spare.wall = held.wall;
    spare.duct = held.duct;
    spare.link = held.link;
    spare.zone = held.zone;
    spare.object = held.object;
    spare.link_data = held.link_data;
    spare.extent = held.extent;
    std::swap(set_tag[set == 1 ? 1 : 0], spare.tag);
    std::swap(set_fresh[set == 1 ? 1 : 0], spare.fresh);
}

// Exchanges sets 0 and 1 (layers, boxes and tags).
void sets_swap() {
    SpareSet a = set_of(0), b = set_of(1);
    set_globals(0, b);
    set_globals(1, a);
    std::swap(set_extent[0], set_extent[1]);
    std::swap(set_tag[0], set_tag[1]);
    std::swap(set_fresh[0], set_fresh[1]);
}

}  // namespace

LayerSet sketch_layer_set(int set) {
    if (set == 1)
        return {sublevel_icon_layer, sublevel_wall_layer,   sublevel_duct_layer,     sublevel_link_layer,
                sublevel_zone_layer, sublevel_object_layer, sublevel_link_data_layer};
    return {icon_layer, wall_layer, duct_layer, link_layer, zone_layer, object_layer, link_data_layer};
}

// Freshly allocated layers are zero bytes: the colour layer reads 0 until its first clear, the
// sets are the cleared state but for the ambient seed (set_fresh).
static void extents_unknown() {
    extent_whole(set_extent[0]);
    extent_whole(set_extent[1]);
    extent_empty(color_extent);
    color_layer_zero = 0;
}

void sketch_layers_touched(int set) {
    tag_drop(set_tag[set == 1 ? 1 : 0]);
    set_fresh[set == 1 ? 1 : 0] = false;
    extent_whole(extent_of(set));
    if (set != 1) extent_whole(color_extent);
}

void sketch_layers_touched_cell(int set, int32_t row, int32_t col) {
    if (!sketch_cell_on_grid(row, col)) return;
    tag_drop(set_tag[set == 1 ? 1 : 0]);
    set_fresh[set == 1 ? 1 : 0] = false;
    extent_add(extent_of(set), row, col);
    if (set != 1) extent_add(color_extent, row, col);
}

void sketch_arrays_alloc() {
    if (icon_layer) {
        ERR_REPORT(SEV_ERROR, "Clear ZaroreDaz arrays");
        return;
    }
    extents_unknown();
    layer_cells = grid_rows * grid_cols;
    layer_int_bytes = 4 * layer_cells;
    for (const LayerSlot& s : layer_slots)
        *s.layer = matrix_alloc(0, grid_rows - 1, 0, grid_cols - 1, s.elem, s.tag);
    set_fresh[0] = set_fresh[1] = true;
}

int sketch_arrays_try_alloc() {
    if (icon_layer) {
        ERR_REPORT(SEV_ERROR, "Clear ZaroreDaz arrays");
        return 1;
    }
    layer_cells = grid_rows * grid_cols;
    layer_int_bytes = 4 * layer_cells;
    extents_unknown();
    for (const LayerSlot& s : layer_slots) {
        *s.layer = matrix_alloc_try(0, grid_rows - 1, 0, grid_cols - 1, s.elem, s.tag);
        if (!*s.layer) {
            sketch_arrays_free();
            return 1;
        }
    }
    set_fresh[0] = set_fresh[1] = true;
    return 0;
}

// The seven layers of a spare, in the order of a LayerSet.
static void spare_layers(SpareSet& v, void*** out[7]) {
    out[0] = reinterpret_cast<void***>(&v.icon);
    out[1] = reinterpret_cast<void***>(&v.wall);
    out[2] = reinterpret_cast<void***>(&v.duct);
    out[3] = reinterpret_cast<void***>(&v.link);
    out[4] = reinterpret_cast<void***>(&v.zone);
    out[5] = reinterpret_cast<void***>(&v.object);
    out[6] = reinterpret_cast<void***>(&v.link_data);
}
static const size_t spare_elems[7] = {1, 1, 1, 1, 4, 4, 4};

static void spares_free() {
    for (SpareSet& v : spares) {
        void*** layers[7];
        spare_layers(v, layers);
        for (int i = 0; i < 7; i++)
            if (*layers[i])
                *layers[i] = matrix_free(*layers[i], 0, grid_rows - 1, 0, grid_cols - 1, spare_elems[i], "Spare");
        v.allocated = false;
        v.fresh = false;
        v.extent = {0, -1, 0, -1};
        tag_drop(v.tag);
    }
}

static bool spare_alloc(SpareSet& v) {
    void*** layers[7];
    spare_layers(v, layers);
    v.allocated = true;
    for (int i = 0; i < 7; i++) {
        *layers[i] = matrix_alloc_try(0, grid_rows - 1, 0, grid_cols - 1, spare_elems[i], "Spare");
        if (!*layers[i]) {
            for (int j = 0; j < i; j++)
                *layers[j] = matrix_free(*layers[j], 0, grid_rows - 1, 0, grid_cols - 1, spare_elems[j], "Spare");
            v.allocated = false;
            return false;
        }
    }
    v.fresh = true;
    extent_whole(v.extent);  // fresh memory is not the cleared state
    return true;
}

// The spare that is to take a set's level: one that holds nothing kept, a new one, else the
// least recently used. Spares pay for themselves where a load is long: on a drawing that covers
// a quarter of the grid or more (the box of a loaded set). Null when not wanted or not to be had.
static SpareSet* spare_victim(const Extent& loaded) {
    const Extent& e = loaded;
    const int64_t area = e.r0 > e.r1 ? 0 : (int64_t)(e.r1 - e.r0 + 1) * (e.c1 - e.c0 + 1);
    if (!spares[0].allocated && area * 4 < (int64_t)layer_cells) return nullptr;
    for (SpareSet& v : spares)
        if (v.allocated && !v.tag.valid) return &v;
    for (SpareSet& v : spares)
        if (!v.allocated) {
            if (spare_alloc(v)) return &v;
            break;
        }
    SpareSet* oldest = nullptr;
    for (SpareSet& v : spares)
        if (v.allocated && (!oldest || v.tag.used < oldest->tag.used)) oldest = &v;
    return oldest;
}

void sketch_arrays_free() {
    spares_free();
    tag_drop(set_tag[0]);
    tag_drop(set_tag[1]);
    set_fresh[0] = set_fresh[1] = false;
    for (const LayerSlot& s : layer_slots)
        if (*s.layer) *s.layer = matrix_free(*s.layer, 0, grid_rows - 1, 0, grid_cols - 1, s.elem, s.tag);
}

void sketch_icons_reset() { icon_free_list = nullptr; }

void sketch_layers_reset() {
    if (sketch_layers_reset_hook) sketch_layers_reset_hook();
    sketch_arrays_free();
    sketch_icons_reset();
    grid_cols = 66;
    grid_rows = 58;
    layer_cells = grid_rows * grid_cols;
    layer_int_bytes = 4 * layer_cells;
    cursor_row = cursor_col = 1;
    color_background = 39;
    color_draw_line = 5;
    color_errors = 2;
    box_min_row = box_max_row = box_min_col = box_max_col = 0;
    walls_changed = 0;
}

// The colour marks back to the background, as every clear leaves them.
static void colors_clear() {
    if (!color_layer) return;
    box_fill(color_layer, color_extent, ColorCell{});
    color_layer_zero = (uint8_t)color_background;
    extent_empty(color_extent);
}

// sketch_layers_clear; without zones the zone layer is left as it is in the box, which is
// returned in *stale.
static void layers_clear(int set, bool zones, Extent* stale) {
    LayerSet s = sketch_layer_set(set);
    if (!s.icon) return;
    // Only the cells the set's box holds differ from the cleared state.
    extent_verify(set, color_layer != nullptr);
    Extent& e = extent_of(set);
    bool& fresh = set_fresh[set == 1 ? 1 : 0];
    // A fresh set's zero bytes are the cleared state but for the seed.
    if (fresh) extent_empty(e);
    fresh = false;
    if (zones)
        box_fill(s.zone, e, ZoneCell(ZONE_AMBIENT));
    else
        *stale = e;
    box_fill<CellCode>(s.wall, e, 0);
    box_fill<CellCode>(s.link, e, 0);
    box_fill<int32_t>(s.link_data, e, 0);
    box_fill<CellCode>(s.duct, e, 0);
    box_fill<int32_t>(s.object, e, 0);
    box_fill<CellCode>(s.icon, e, 0);
    for (int32_t k = 0; k < 5 && k < grid_cols; k++) s.icon[0][k] = ambient_seed[k];
    s.object[0][0] = -1;
    extent_empty(e);
    colors_clear();
}

void sketch_layers_clear(int set) {
    tag_drop(set_tag[set == 1 ? 1 : 0]);
    layers_clear(set, true, nullptr);
}

// sketch_layers_fill; with keys, also lists the key cells by the layer they went to.
static void layers_fill(Level* level, int set, LoadKeys* keys) {
    LayerSet s = sketch_layer_set(set);
    if (!level || !s.icon) return;
    if (keys) {
        keys->walls.clear();
        keys->ducts.clear();
        keys->links.clear();
        keys->zones.clear();
        keys->zones.push_back(cell_key(0, 0));  // the ambient seed
        extent_empty(keys->zone_written);
    }
    Extent written = {0, -1, 0, -1};
    for (LevelIcon* p = level->icons; p; p = p->next) {
        int32_t r = p->row, k = p->col;
        // A key cell off this grid (a list made for a larger grid) cannot be drawn.
        if (!sketch_cell_on_grid(r, k)) continue;
        CellCode c = p->code;
        uint16_t a = icon_attributes[c];
        int32_t n = p->number;
        extent_add(written, r, k);
        if (a & ATTR_WALL_JOINT) {
            s.wall[r][k] = c;
            if (keys) keys->walls.push_back(cell_key(r, k));
        } else if (a & ATTR_DUCT_KEY) {
            s.duct[r][k] = c;
            s.object[r][k] = n;
            if (keys) keys->ducts.push_back(cell_key(r, k));
        } else if (a & ATTR_CONTROL_KEY) {
            s.link[r][k] = c;
            s.link_data[r][k] = n;
            if (keys) keys->links.push_back(cell_key(r, k));
        } else {
            s.icon[r][k] = c;
            if (c == CELL_PHANTOM_ZONE && set == 0) {
                int32_t below = sublevel_zone_layer ? sublevel_zone_layer[r][k] : 0;
                n = below > 0 ? below : ZONE_UNDEFINED;
                p->number = n;
            }
            if (a & ATTR_ZONE) {
                s.zone[r][k] = n;
                if (keys) extent_add(keys->zone_written, r, k);
            }
            s.object[r][k] = n;
            if (keys) keys->zones.push_back(cell_key(r, k));
        }
    }
    extent_add_box(extent_of(set), written);
    if (!keys) return;
    keys_sort(keys->walls);
    keys_sort(keys->ducts);
    keys_sort(keys->links);
    // The icon cells (and the seed) that hold a zone icon once the list is written.
    keys_sort(keys->zones);
    size_t kept = 0;
    for (uint64_t key : keys->zones)
        if (icon_attributes[s.icon[key_row(key)][key_col(key)]] & ATTR_ZONE) keys->zones[kept++] = key;
    keys->zones.resize(kept);
}

void sketch_layers_fill(Level* level, int set) {
    tag_drop(set_tag[set == 1 ? 1 : 0]);
    set_fresh[set == 1 ? 1 : 0] = false;
    layers_fill(level, set, nullptr);
}

void sketch_walls_complete(int set) {
    LayerSet s = sketch_layer_set(set);
    if (!s.icon) return;
    sketch_layers_touched(set);
    layer_fill(s.zone, ZoneCell(0));
    for (int32_t r = 0; r < grid_rows; r++)
        for (int32_t k = 0; k < grid_cols; k++) {
            if (!(icon_attributes[s.icon[r][k]] & ATTR_ZONE)) continue;
            if (s.object[r][k] != 0) {
                s.zone[r][k] = s.object[r][k];
            } else {
                char text[96];
                std::snprintf(text, sizeof text, "Unidentified zone [%hd %d] at row %u, col %u",
                              (short)s.icon[r][k], (int)s.object[r][k], (unsigned)r, (unsigned)k);
                ERR_REPORT(SEV_ERROR, text);
            }
        }
    for (int32_t r = 0; r < grid_rows; r++)
        for (int32_t k = 0; k < grid_cols; k++) {
            uint16_t a = icon_attributes[s.wall[r][k]];
            if (!(a & ATTR_WALL_JOINT)) continue;
            s.zone[r][k] = ZONE_WALL;
            if (a & ATTR_RIGHT)
                for (int32_t x = k + 1; x < grid_cols; x++) {
                    s.zone[r][x] = ZONE_WALL;
                    CellCode w = s.wall[r][x];
                    if (w != CELL_WALL_H && (icon_attributes[w] & ATTR_LEFT)) break;
                    s.wall[r][x] = CELL_WALL_H;
                }
            if (a & ATTR_DOWN)
                for (int32_t y = r + 1; y < grid_rows; y++) {
                    s.zone[y][k] = ZONE_WALL;
                    CellCode w = s.wall[y][k];
                    if (w != CELL_WALL_V && (icon_attributes[w] & ATTR_UP)) break;
                    s.wall[y][k] = CELL_WALL_V;
                }
        }
    walls_changed = 0;
}

// A segment cell carries its number along its run both ways. Only a segment's own number is
// carried; a walk with 0 would clear the run.
static void segment_number_carry(const LayerSet& s, int32_t r, int32_t k) {
    const CellCode c = s.duct[r][k];
    const int32_t n = s.object[r][k];
    if (n <= 0) return;
    if (c == CELL_SEGMENT_UP || c == CELL_SEGMENT_DOWN) {
        duct_run_walk(DIR_UP, s.duct, s.object, r, k, n);
        duct_run_walk(DIR_DOWN, s.duct, s.object, r, k, n);
    } else if (c == CELL_SEGMENT_RIGHT || c == CELL_SEGMENT_LEFT) {
        duct_run_walk(DIR_RIGHT, s.duct, s.object, r, k, n);
        duct_run_walk(DIR_LEFT, s.duct, s.object, r, k, n);
    }
}

void sketch_ducts_complete(int set) {
    LayerSet s = sketch_layer_set(set);
    if (!s.duct) return;
    sketch_layers_touched(set);
    runs_complete(s.duct, CELL_DUCT_H, CELL_DUCT_V, true);
    for (int32_t r = 0; r < grid_rows; r++)
        for (int32_t k = 0; k < grid_cols; k++) segment_number_carry(s, r, k);
}

void sketch_links_complete(int set) {
    LayerSet s = sketch_layer_set(set);
    if (!s.link) return;
    sketch_layers_touched(set);
    runs_complete(s.link, CELL_LINK_H, CELL_LINK_V, false);
    if (set == 0 && ctrl_links_retrace_hook) ctrl_links_retrace_hook();
}

// Rows of a load's box that hold a key of the icon, duct or object layer.
enum : uint8_t { ROW_ICON = 1, ROW_DUCT = 2, ROW_OBJECT = 4 };

// Fresh layers are backed before a load writes them, in one call per stretch rather than a fault
// per page: the rows of the box (one cell around it, where the zone passes reach) on a drawing
// over a quarter of the grid or more; else, row by row, the box's cells of the wall and zone
// layers and of the rows that hold keys of the others.
static void layers_prefault(const LayerSet& s, const Extent& box, std::vector<uint8_t>& key_rows) {
    if (box.r0 > box.r1) return;
    const int32_t r0 = std::max(box.r0 - 1, 0), r1 = std::min(box.r1 + 1, grid_rows - 1);
    const int64_t area = (int64_t)(box.r1 - box.r0 + 1) * (box.c1 - box.c0 + 1);
    if (area * 4 >= (int64_t)layer_cells) {
        const size_t cells = (size_t)(r1 - r0 + 1) * (size_t)grid_cols;
        for (CellCode** layer : {s.icon, s.wall, s.duct}) memory_prefault(layer[r0], cells * sizeof(CellCode));
        memory_prefault(s.zone[r0], cells * sizeof(ZoneCell));
        memory_prefault(s.object[r0], cells * sizeof(int32_t));
    } else {
        const int32_t c0 = std::max(box.c0 - 1, 0), c1 = std::min(box.c1 + 1, grid_cols - 1);
        const size_t n = (size_t)(c1 - c0 + 1);
        for (int32_t r = r0; r <= r1; r++) {
            memory_prefault_pages(s.wall[r] + c0, n * sizeof(CellCode));
            memory_prefault_pages(s.zone[r] + c0, n * sizeof(ZoneCell));
            if (key_rows[r] & ROW_ICON) memory_prefault_pages(s.icon[r] + c0, n * sizeof(CellCode));
            if (key_rows[r] & ROW_DUCT) memory_prefault_pages(s.duct[r] + c0, n * sizeof(CellCode));
            if (key_rows[r] & ROW_OBJECT) memory_prefault_pages(s.object[r] + c0, n * sizeof(int32_t));
        }
    }
    std::fill(key_rows.begin() + box.r0, key_rows.begin() + box.r1 + 1, 0);
}

// Room for n elements; room the vector did not have yet is backed in one go.
template <class T>
static void reserve_backed(std::vector<T>& v, size_t n) {
    if (v.capacity() >= n) return;
    v.reserve(n);
    memory_prefault(v.data(), v.capacity() * sizeof(T));
}

// sketch_level_load without the loaded hook; the set is tagged with the level when it may be kept.
static void level_load(Level* level, int set) {
    LayerSet s = sketch_layer_set(set);
    SetTag& tag = set_tag[set == 1 ? 1 : 0];
    tag_drop(tag);
    // The zone passes give the zone layer its values: the clear leaves it to them.
    Extent stale = {0, -1, 0, -1};
    const bool fresh = set_fresh[set == 1 ? 1 : 0];
    layers_clear(set, !level, &stale);
    if (!s.icon) return;
    load_reported = false;
    if (level) {
        // The level's key cells by the layer they go to, and their box.
        size_t count = 0, walls = 0, ducts = 0, links = 0;
        Extent box = {0, -1, 0, -1};
        static std::vector<uint8_t> key_rows;
        if (fresh) key_rows.resize((size_t)grid_rows);
        for (const LevelIcon* p = level->icons; p; p = p->next) {
            count++;
            if (!sketch_cell_on_grid(p->row, p->col)) continue;
            extent_add(box, p->row, p->col);
            const uint16_t a = icon_attributes[p->code];
            uint8_t row = ROW_ICON | ROW_OBJECT;
            if (a & ATTR_WALL_JOINT) {
                walls++;
                row = 0;
            } else if (a & ATTR_DUCT_KEY) {
                ducts++;
                row = ROW_DUCT | ROW_OBJECT;
            } else if (a & ATTR_CONTROL_KEY) {
                links++;
                row = 0;
            }
            if (fresh) key_rows[(size_t)p->row] |= row;
        }
        if (fresh) layers_prefault(s, box, key_rows);
        // The passes of sketch_walls_complete, sketch_zones_fill, sketch_ducts_complete and
        // sketch_links_complete, driven by the level's key cells instead of a scan of the grid.
        static LoadKeys keys;
        reserve_backed(keys.walls, walls);
        reserve_backed(keys.ducts, ducts);
        reserve_backed(keys.links, links);
        reserve_backed(keys.zones, count - walls - ducts - links + 1);
        layers_fill(level, set, &keys);
        Extent& e = extent_of(set);
        zones_complete_keys(s, keys, e, set, stale);
        runs_complete_keys(s.duct, keys.ducts, CELL_DUCT_H, CELL_DUCT_V, true, e);
        for (uint64_t key : keys.ducts) segment_number_carry(s, key_row(key), key_col(key));
        runs_complete_keys(s.link, keys.links, CELL_LINK_H, CELL_LINK_V, false, e);
        // Only a node or sensor with a number starts a trace.
        bool traced = false;
        for (uint64_t key : keys.links) {
            int32_t r = key_row(key), k = key_col(key);
            if (s.link[r][k] > CELL_ACTUATOR_LEFT && s.link_data[r][k] != 0) traced = true;
        }
        if (set == 0 && ctrl_links_retrace_hook && traced) {
            ctrl_links_retrace_hook();
            sketch_layers_touched(0);
        }
        if (load_reported || !level_cacheable(level)) return;
        tag.list.clear();
        reserve_backed(tag.list, count);
        for (const LevelIcon* p = level->icons; p; p = p->next)
            tag.list.push_back({p->row, p->col, p->code, p->number});
    }
    tag.valid = true;
    tag.level = level;
    tag.used = ++tag_clock;
}

void sketch_level_load(Level* level, int set) {
    level_load(level, set);
    if (sketch_level_loaded_hook) sketch_level_loaded_hook();
}

// Makes set `set` hold the level: the set itself, the other set (unless `fixed`) or a spare
// that holds it, else a load. What the set held goes to a spare when there is one.
static void level_place(Level* level, int set, bool fixed) {
    set = set == 1 ? 1 : 0;
    if (!icon_layer) return;
    SpareSet* found = nullptr;
    bool held = tag_holds(set_tag[set], level), other = !held && !fixed && tag_holds(set_tag[1 - set], level);
    if (!held && !other)
        for (SpareSet& v : spares)
            if (v.allocated && tag_holds(v.tag, level)) found = &v;
    if (held || other || found) {
        if (other) sets_swap();
        if (found) set_swap_spare(set, *found);
        set_tag[set].used = ++tag_clock;
        // What the load does besides the set's layers.
        extent_verify(set, color_layer != nullptr);
        colors_clear();
        if (level) walls_changed = 0;
        if (sketch_extent_check) {
            // The set must be what loading the level gives; the load keeps what a store gave.
            const bool canonical = set_tag[set].canonical;
            std::vector<uint8_t> bytes[2];
            std::vector<int32_t> ints[2];
            for (int pass = 0; pass < 2; pass++) {
                if (pass == 1) level_load(level, set);
                LayerSet s = sketch_layer_set(set);
                for (int32_t r = 0; r < grid_rows; r++)
                    for (int32_t k = 0; k < grid_cols; k++) {
                        bytes[pass].insert(bytes[pass].end(), {s.icon[r][k], s.wall[r][k], s.duct[r][k], s.link[r][k]});
                        ints[pass].insert(ints[pass].end(), {s.zone[r][k], s.object[r][k], s.link_data[r][k]});
                    }
            }
            if (bytes[0] != bytes[1] || ints[0] != ints[1])
                sketch_extent_misses++;
            else
                set_tag[set].canonical = canonical && set_tag[set].valid;
        }
    } else {
        {
            // Keep what the set holds in place of the least worth spare.
            SpareSet* victim = set_tag[set].valid ? spare_victim(extent_of(set)) : nullptr;
            if (victim) set_swap_spare(set, *victim);
            level_load(level, set);
        }
    }
    if (sketch_level_loaded_hook) sketch_level_loaded_hook();
}

bool sketch_level_kept(const Level* level) {
    if (!level || !icon_layer) return false;
    auto kept = [&](const SetTag& t) { return t.canonical && tag_holds(t, level); };
    if (kept(set_tag[0]) || kept(set_tag[1])) return true;
    for (const SpareSet& v : spares)
        if (v.allocated && kept(v.tag)) return true;
    return false;
}

void sketch_levels_show(Level* current, Level* below) {
    level_place(below, 1, false);
    level_place(current, 0, true);
}

void sketch_levels_step_up(Level* current) {
    if (!icon_layer) return;
    // The set of the level left becomes the level below as it is (the copy down).
    sets_swap();
    level_place(current, 0, true);
}

void sketch_levels_step_down(Level* below) {
    if (!icon_layer) return;
    // The level below becomes current as its set holds it (the copy up).
    sets_swap();
    if (!set_tag[0].valid && ctrl_links_retrace_hook) {
        ctrl_links_retrace_hook();
        sketch_layers_touched(0);
    }
    level_place(below, 1, true);
}

// True when each of the eight wall codes packed in w is none or a plain run piece.
static bool wall_runs_only(uint64_t w) {
    const uint64_t ones = 0x0101010101010101ull, low7 = 0x7F7F7F7F7F7F7F7Full, high = 0x8080808080808080ull;
    // The high bit of each byte of x that is 0.
    auto zero_bytes = [&](uint64_t x) { return ~(((x & low7) + low7) | x | low7); };
    static_assert(CELL_WALL_H < 128 && CELL_WALL_V < 128, "one byte each");
    return (zero_bytes(w) | zero_bytes(w ^ (ones * CELL_WALL_H)) | zero_bytes(w ^ (ones * CELL_WALL_V))) ==
           high;
}

LevelIcon* icon_node_alloc(LevelIcon* prev) {
    // Nodes on the free chain live in the project pool; without a pool they are gone.
    if (!project_pool) icon_free_list = nullptr;
    LevelIcon* node = icon_free_list;
    if (node) {
        icon_free_list = node->next;
        std::memset(node, 0, sizeof *node);
    } else {
        node = static_cast<LevelIcon*>(project_record_alloc(sizeof(LevelIcon), "icon"));
    }
    if (prev) {
        node->next = prev->next;
        prev->next = node;
    }
    return node;
}

void sketch_layers_store(Level* level) {
    // Without layers there is no drawing to store, and the level keeps its list.
    if (!level || !icon_layer) return;
    // While the super-node pad is shown, set 0 holds a super element's drawing: no other
    // level may take it.
    if (sketch_store_blocked_hook && sketch_store_blocked_hook(level)) return;
    // A set that holds the level as loaded, whose store gave its list before, gives it again.
    SetTag& tag = set_tag[0];
    if (tag.valid && tag.level == level && tag.canonical && list_equal(level, tag.list)) return;
    static std::vector<uint64_t> keyed;  // run pieces the store made keys of
    keyed.clear();
    // The old list's nodes are taken first, in their order, as from the front of the free
    // chain; what is left of them goes there at the end.
    LevelIcon* reuse = nullptr;
    if (level->icons && project_pool) {
        reuse = level->icons;
        level->icons = nullptr;
    } else if (level->icons) {
        LevelIcon* last = level->icons;
        while (last->next) last = last->next;
        last->next = icon_free_list;
        icon_free_list = level->icons;
        level->icons = nullptr;
    }
    LevelIcon* tail = nullptr;
    auto append = [&](CellCode code, int32_t r, int32_t k, int32_t number) {
        if (reuse) {
            LevelIcon* node = reuse;
            reuse = reuse->next;
            std::memset(node, 0, sizeof *node);
            if (tail) tail->next = node;
            tail = node;
        } else {
            tail = icon_node_alloc(tail);
        }
        if (!level->icons) level->icons = tail;
        tail->row = (int16_t)r;
        tail->col = (int16_t)k;
        tail->code = code;
        tail->number = number;
    };
    // Cells outside the set's box hold nothing to store.
    extent_verify(0, false);
    const Extent& e = set_extent[0];
    for (int32_t r = std::max(e.r0, 1); r <= std::min(e.r1, grid_rows - 2); r++)
        for (int32_t k = e.c0; k <= e.c1; k++) {
            // Eight cells that hold nothing to store (no code but a wall run) are passed
            // together.
            if (k + 8 <= e.c1 + 1) {
                uint64_t w8, d8, l8, i8;
                std::memcpy(&w8, wall_layer[r] + k, 8);
                std::memcpy(&d8, duct_layer[r] + k, 8);
                std::memcpy(&l8, link_layer[r] + k, 8);
                std::memcpy(&i8, icon_layer[r] + k, 8);
                if ((d8 | l8 | i8) == 0 && wall_runs_only(w8)) {
                    k += 7;
                    continue;
                }
                while (!duct_layer[r][k] && !link_layer[r][k] && !icon_layer[r][k] &&
                       (wall_layer[r][k] == 0 || wall_layer[r][k] == CELL_WALL_H ||
                        wall_layer[r][k] == CELL_WALL_V))
                    k++;
            }
            CellCode w = wall_layer[r][k];
            if (icon_attributes[w] & ATTR_WALL_JOINT) append(w, r, k, 0);
            CellCode d = duct_layer[r][k];
            uint16_t da = icon_attributes[d];
            if (da & ATTR_DUCT_KEY) {
                int32_t n = object_layer[r][k];
                append(d, r, k, n < 0 ? 0 : n);
                if (da & ATTR_JUNCTION) {
                    if (k + 1 < grid_cols && duct_layer[r][k + 1] == CELL_DUCT_H) {
                        duct_layer[r][k + 1] = CELL_DUCT_H_KEY;
                        keyed.push_back(cell_key(r, k + 1));
                    }
                    if (r + 1 < grid_rows && duct_layer[r + 1][k] == CELL_DUCT_V) {
                        duct_layer[r + 1][k] = CELL_DUCT_V_KEY;
                        keyed.push_back(cell_key(r + 1, k));
                    }
                }
            }
            CellCode l = link_layer[r][k];
            if (icon_attributes[l] & ATTR_CONTROL_KEY) append(l, r, k, link_data_layer[r][k]);
            CellCode i = icon_layer[r][k];
            if (icon_attributes[i] > ATTR_CONNECT) append(i, r, k, object_layer[r][k]);
        }
    if (reuse) {
        LevelIcon* last = reuse;
        while (last->next) last = last->next;
        last->next = icon_free_list;
        icon_free_list = reuse;
    }
    if (!tag.valid) return;
    if (tag.level != level || !list_equal(level, tag.list)) {
        tag_drop(tag);
        return;
    }
    // The set stays as the load gives it: the load turns those keys back into run pieces.
    tag.canonical = true;
    for (uint64_t key : keyed) {
        CellCode& c = duct_layer[key_row(key)][key_col(key)];
        c = c == CELL_DUCT_H_KEY ? CELL_DUCT_H : CELL_DUCT_V;
    }
}

// Copies set `from` into set `to` where either differs from the cleared state.
static void layers_copy(int to, int from) {
    if (!icon_layer) return;
    extent_verify(0, false);
    extent_verify(1, false);
    Extent u = set_extent[to];
    extent_add_box(u, set_extent[from]);
    LayerSet t = sketch_layer_set(to), f = sketch_layer_set(from);
    box_copy(t.icon, f.icon, u);
    box_copy(t.wall, f.wall, u);
    box_copy(t.duct, f.duct, u);
    box_copy(t.zone, f.zone, u);
    box_copy(t.object, f.object, u);
    box_copy(t.link, f.link, u);
    box_copy(t.link_data, f.link_data, u);
    set_extent[to] = set_extent[from];
    tag_drop(set_tag[to == 1 ? 1 : 0]);
    set_fresh[to == 1 ? 1 : 0] = false;
}

void sketch_layers_copy_down() { layers_copy(1, 0); }

void sketch_layers_copy_up() {
    layers_copy(0, 1);
    if (ctrl_links_retrace_hook) {
        ctrl_links_retrace_hook();
        sketch_layers_touched(0);
    }
}
