// Layer sets of the ZaroreDaz, the attribute table, and level load and store.
#include "zaroredaz/Layers.h"

#include <cstdio>
#include <cstring>

#include "core/Error.h"
#include "core/Heap.h"
#include "model/Levelw.h"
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
int32_t** zone_layer = nullptr;
int32_t** object_layer = nullptr;
int32_t** link_data_layer = nullptr;
uint8_t** color_layer = nullptr;
uint8_t** select_layer = nullptr;
CellCode** sublevel_icon_layer = nullptr;
CellCode** sublevel_wall_layer = nullptr;
CellCode** sublevel_duct_layer = nullptr;
CellCode** sublevel_link_layer = nullptr;
int32_t** sublevel_zone_layer = nullptr;
int32_t** sublevel_object_layer = nullptr;
int32_t** sublevel_link_data_layer = nullptr;

LevelIcon* icon_free_list = nullptr;

void (*ctrl_links_retrace_hook)() = nullptr;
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

template <class T>
void layer_copy(T** to, T** from) {
    if (to && from) std::memcpy(to[0], from[0], sizeof(T) * (size_t)layer_cells);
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

}  // namespace

LayerSet sketch_layer_set(int set) {
    if (set == 1)
        return {sublevel_icon_layer, sublevel_wall_layer,   sublevel_duct_layer,     sublevel_link_layer,
                sublevel_zone_layer, sublevel_object_layer, sublevel_link_data_layer};
    return {icon_layer, wall_layer, duct_layer, link_layer, zone_layer, object_layer, link_data_layer};
}

void sketch_arrays_alloc() {
    if (icon_layer) {
        ERR_REPORT(SEV_ERROR, "Clear ZaroreDaz arrays");
        return;
    }
    layer_cells = grid_rows * grid_cols;
    layer_int_bytes = 4 * layer_cells;
    for (const LayerSlot& s : layer_slots)
        *s.layer = matrix_alloc(0, grid_rows - 1, 0, grid_cols - 1, s.elem, s.tag);
}

int sketch_arrays_try_alloc() {
    if (icon_layer) {
        ERR_REPORT(SEV_ERROR, "Clear ZaroreDaz arrays");
        return 1;
    }
    layer_cells = grid_rows * grid_cols;
    layer_int_bytes = 4 * layer_cells;
    for (const LayerSlot& s : layer_slots) {
        *s.layer = matrix_alloc_try(0, grid_rows - 1, 0, grid_cols - 1, s.elem, s.tag);
        if (!*s.layer) {
            sketch_arrays_free();
            return 1;
        }
    }
    return 0;
}

void sketch_arrays_free() {
    for (const LayerSlot& s : layer_slots)
        if (*s.layer) *s.layer = matrix_free(*s.layer, 0, grid_rows - 1, 0, grid_cols - 1, s.elem, s.tag);
}

void sketch_icons_reset() { icon_free_list = nullptr; }

void sketch_layers_reset() {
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

void sketch_layers_clear(int set) {
    LayerSet s = sketch_layer_set(set);
    if (!s.icon) return;
    layer_fill<CellCode>(s.wall, 0);
    layer_fill<int32_t>(s.zone, ZONE_AMBIENT);
    layer_fill<CellCode>(s.link, 0);
    layer_fill<int32_t>(s.link_data, 0);
    layer_fill<CellCode>(s.duct, 0);
    layer_fill<int32_t>(s.object, 0);
    layer_fill<CellCode>(s.icon, 0);
    static const CellCode seed[5] = {CELL_AMBIENT, 'A', 'm', 'b', 't'};
    for (int32_t k = 0; k < 5 && k < grid_cols; k++) s.icon[0][k] = seed[k];
    s.object[0][0] = -1;
    layer_fill<uint8_t>(color_layer, (uint8_t)color_background);
}

void sketch_layers_fill(Level* level, int set) {
    LayerSet s = sketch_layer_set(set);
    if (!level || !s.icon) return;
    for (LevelIcon* p = level->icons; p; p = p->next) {
        int32_t r = p->row, k = p->col;
        // A key cell off this grid (a list made for a larger grid) cannot be drawn.
        if (!sketch_cell_on_grid(r, k)) continue;
        CellCode c = p->code;
        uint16_t a = icon_attributes[c];
        int32_t n = p->number;
        if (a & ATTR_WALL_JOINT) {
            s.wall[r][k] = c;
        } else if (a & ATTR_DUCT_KEY) {
            s.duct[r][k] = c;
            s.object[r][k] = n;
        } else if (a & ATTR_CONTROL_KEY) {
            s.link[r][k] = c;
            s.link_data[r][k] = n;
        } else {
            s.icon[r][k] = c;
            if (c == CELL_PHANTOM_ZONE && set == 0) {
                int32_t below = sublevel_zone_layer ? sublevel_zone_layer[r][k] : 0;
                n = below > 0 ? below : ZONE_UNDEFINED;
                p->number = n;
            }
            if (a & ATTR_ZONE) s.zone[r][k] = n;
            s.object[r][k] = n;
        }
    }
}

void sketch_walls_complete(int set) {
    LayerSet s = sketch_layer_set(set);
    if (!s.icon) return;
    layer_fill<int32_t>(s.zone, 0);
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

void sketch_ducts_complete(int set) {
    LayerSet s = sketch_layer_set(set);
    if (!s.duct) return;
    runs_complete(s.duct, CELL_DUCT_H, CELL_DUCT_V, true);
    for (int32_t r = 0; r < grid_rows; r++)
        for (int32_t k = 0; k < grid_cols; k++) {
            CellCode c = s.duct[r][k];
            int32_t n = s.object[r][k];
            // Only a segment's own number is carried; a walk with 0 would clear the run.
            if (n <= 0) continue;
            if (c == CELL_SEGMENT_UP || c == CELL_SEGMENT_DOWN) {
                duct_run_walk(DIR_UP, s.duct, s.object, r, k, n);
                duct_run_walk(DIR_DOWN, s.duct, s.object, r, k, n);
            } else if (c == CELL_SEGMENT_RIGHT || c == CELL_SEGMENT_LEFT) {
                duct_run_walk(DIR_RIGHT, s.duct, s.object, r, k, n);
                duct_run_walk(DIR_LEFT, s.duct, s.object, r, k, n);
            }
        }
}

void sketch_links_complete(int set) {
    LayerSet s = sketch_layer_set(set);
    if (!s.link) return;
    runs_complete(s.link, CELL_LINK_H, CELL_LINK_V, false);
    if (set == 0 && ctrl_links_retrace_hook) ctrl_links_retrace_hook();
}

void sketch_level_load(Level* level, int set) {
    sketch_layers_clear(set);
    if (level && sketch_layer_set(set).icon) {
        sketch_layers_fill(level, set);
        sketch_walls_complete(set);
        sketch_zones_fill(set, 1);
        sketch_ducts_complete(set);
        sketch_links_complete(set);
    }
    if (sketch_level_loaded_hook) sketch_level_loaded_hook();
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
    if (level->icons) {
        LevelIcon* last = level->icons;
        while (last->next) last = last->next;
        last->next = icon_free_list;
        icon_free_list = level->icons;
        level->icons = nullptr;
    }
    LevelIcon* tail = nullptr;
    auto append = [&](CellCode code, int32_t r, int32_t k, int32_t number) {
        tail = icon_node_alloc(tail);
        if (!level->icons) level->icons = tail;
        tail->row = (int16_t)r;
        tail->col = (int16_t)k;
        tail->code = code;
        tail->number = number;
    };
    for (int32_t r = 1; r <= grid_rows - 2; r++)
        for (int32_t k = 0; k < grid_cols; k++) {
            CellCode w = wall_layer[r][k];
            if (icon_attributes[w] & ATTR_WALL_JOINT) append(w, r, k, 0);
            CellCode d = duct_layer[r][k];
            uint16_t da = icon_attributes[d];
            if (da & ATTR_DUCT_KEY) {
                int32_t n = object_layer[r][k];
                append(d, r, k, n < 0 ? 0 : n);
                if (da & ATTR_JUNCTION) {
                    if (k + 1 < grid_cols && duct_layer[r][k + 1] == CELL_DUCT_H)
                        duct_layer[r][k + 1] = CELL_DUCT_H_KEY;
                    if (r + 1 < grid_rows && duct_layer[r + 1][k] == CELL_DUCT_V)
                        duct_layer[r + 1][k] = CELL_DUCT_V_KEY;
                }
            }
            CellCode l = link_layer[r][k];
            if (icon_attributes[l] & ATTR_CONTROL_KEY) append(l, r, k, link_data_layer[r][k]);
            CellCode i = icon_layer[r][k];
            if (icon_attributes[i] > ATTR_CONNECT) append(i, r, k, object_layer[r][k]);
        }
}

void sketch_layers_copy_down() {
    layer_copy(sublevel_icon_layer, icon_layer);
    layer_copy(sublevel_wall_layer, wall_layer);
    layer_copy(sublevel_duct_layer, duct_layer);
    layer_copy(sublevel_zone_layer, zone_layer);
    layer_copy(sublevel_object_layer, object_layer);
    layer_copy(sublevel_link_layer, link_layer);
    layer_copy(sublevel_link_data_layer, link_data_layer);
}

void sketch_layers_copy_up() {
    layer_copy(icon_layer, sublevel_icon_layer);
    layer_copy(wall_layer, sublevel_wall_layer);
    layer_copy(duct_layer, sublevel_duct_layer);
    layer_copy(zone_layer, sublevel_zone_layer);
    layer_copy(object_layer, sublevel_object_layer);
    layer_copy(link_layer, sublevel_link_layer);
    layer_copy(link_data_layer, sublevel_link_data_layer);
    if (ctrl_links_retrace_hook) ctrl_links_retrace_hook();
}
