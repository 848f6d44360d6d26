// Run walks and the zone flood of the ZaroreDaz.
#include "zaroredaz/Walls.h"

#include <cstring>
#include <string>

#include "core/Error.h"
#include "core/Heap.h"

int32_t box_min_row = 0;
int32_t box_max_row = 0;
int32_t box_min_col = 0;
int32_t box_max_col = 0;
int32_t walls_changed = 0;

static bool single_bit(int v) { return v == DIR_UP || v == DIR_RIGHT || v == DIR_DOWN || v == DIR_LEFT; }

static void mark_cell(int32_t row, int32_t col, int16_t color) {
    if (color_layer && sketch_cell_on_grid(row, col)) {
        color_layer[row][col] = (uint8_t)color;
        sketch_layers_touched_cell(0, row, col);
    }
}

int sketch_line_step(int direction, CellCode** layer, int32_t* row, int32_t* col) {
    int32_t r = *row, k = *col;
    int came = 0;  // the side of the new cell the step entered by
    if (direction == DIR_UP)
        r--, came = DIR_DOWN;
    else if (direction == DIR_RIGHT)
        k++, came = DIR_LEFT;
    else if (direction == DIR_DOWN)
        r++, came = DIR_UP;
    else if (direction == DIR_LEFT)
        k--, came = DIR_RIGHT;
    // A run that reaches the grid's edge ends there.
    if (!layer || !sketch_cell_on_grid(r, k)) return 0;
    if (came) {
        *row = r;
        *col = k;
        if (direction == DIR_UP && r < box_min_row) box_min_row = r;
        if (direction == DIR_RIGHT && k > box_max_col) box_max_col = k;
        if (direction == DIR_DOWN && r > box_max_row) box_max_row = r;
        if (direction == DIR_LEFT && k < box_min_col) box_min_col = k;
    }
    int c = icon_attributes[layer[r][k]] & ATTR_CONNECT;
    if (!c) return 0;
    int rest = came ^ c;
    return single_bit(rest) ? rest : 0;
}

int wall_trace_step(int direction, CellCode** layer) {
    if (!single_bit(direction)) {
        mark_cell(cursor_row, cursor_col, color_errors);
        std::string n = std::to_string(direction);
        ERR_REPORT(SEV_FATAL, "No direction: ", n.c_str());
        return 0;
    }
    return sketch_line_step(direction, layer, &cursor_row, &cursor_col);
}

static int numbered_neighbours(int32_t** data, int32_t row, int32_t col) {
    static const int dr[4] = {-1, 0, 1, 0}, dc[4] = {0, 1, 0, -1};
    int n = 0;
    for (int i = 0; i < 4; i++) {
        int32_t r = row + dr[i], k = col + dc[i];
        if (sketch_cell_on_grid(r, k) && data[r][k] != 0) n++;
    }
    return n;
}

int32_t duct_run_walk(int direction, CellCode** codes, int32_t** data, int32_t row, int32_t col,
                      int32_t value, bool* changed) {
    if (!codes || !data || !sketch_cell_on_grid(row, col)) return 0;
    bool start_is_run =
        (icon_attributes[codes[row][col]] & ATTR_CONNECT) && codes[row][col] != CELL_DUCT_CROSS;
    int32_t r = row, k = col;
    int d = direction;
    // Every (cell, direction) state at most once: a walk that has not ended by then circles.
    int64_t limit = 4 * (int64_t)grid_rows * grid_cols + 4;
    for (int64_t n = 0; n < limit; n++) {
        int32_t pr = r, pk = k;
        int next = sketch_line_step(d, codes, &r, &k);
        if (r == pr && k == pk) return 0;                    // the run leaves the grid
        if (start_is_run && r == row && k == col) return 0;  // the run closed on itself
        if (codes[r][k] == CELL_DUCT_CROSS) {
            if (changed && value > 0 && data[r][k] != value) *changed = true;
            if (value == -1)
                mark_cell(r, k, color_draw_line);
            else if (value > 0)
                data[r][k] = value;
            else if (numbered_neighbours(data, r, k) < 2)
                data[r][k] = 0;
            continue;
        }
        if (next == 0) {
            int32_t end = data[r][k];
            if (value == 0) data[r][k] = 0;
            if (value == -1) mark_cell(r, k, color_draw_line);
            return end;
        }
        d = next;
        if (changed && value > 0 && data[r][k] != value) *changed = true;
        if (value == -1)
            mark_cell(r, k, color_draw_line);
        else
            data[r][k] = value;
    }
    return 0;
}

void sketch_zones_clear() {
    if (!zone_layer || !icon_layer) return;
    sketch_layers_touched(0);
    for (int32_t r = 0; r < grid_rows; r++)
        for (int32_t k = 0; k < grid_cols; k++)
            if (zone_layer[r][k] != ZONE_WALL && !(icon_attributes[icon_layer[r][k]] & ATTR_ZONE))
                zone_layer[r][k] = 0;
}

int sketch_zones_fill(int set, int report) {
    LayerSet s = sketch_layer_set(set);
    if (!s.icon || !s.zone) return 0;
    sketch_layers_touched(set);
    int failed = 0;
    for (int32_t r = 0; r < grid_rows; r++)
        for (int32_t k = 0; k < grid_cols; k++) {
            if (!(icon_attributes[s.icon[r][k]] & ATTR_ZONE)) continue;
            int32_t a = s.zone[r][k];
            s.zone[r][k] = 0;
            if (a != 0 && sketch_zone_flood(r, k, a, s.zone) != 0) failed = 1;
        }
    if (failed && report) ERR_REPORT(SEV_ERROR, "Zone definition error(s)");
    return failed;
}

namespace {

// The span stack of one flood. It grows as needed: each span pushed follows cells just
// filled, so a flood can never push more than about three spans per cell of the grid.
struct ScanStack {
    ZoneScan* v = nullptr;
    int32_t top = 0;  // spans held
    int32_t hi = 0;   // highest index
    explicit ScanStack(int32_t n)
        : v(static_cast<ZoneScan*>(vector_alloc(0, n, sizeof(ZoneScan), "zone scans"))), hi(n) {}
    ~ScanStack() { vector_free(v, 0, hi, sizeof(ZoneScan), "zone scans"); }
    void push(int32_t y, int32_t xl, int32_t xr, int32_t dy) {
        if (y + dy < 0 || y + dy >= grid_rows) return;
        if (top > hi) {
            int32_t grown_hi = 2 * hi + 1;
            auto* g = static_cast<ZoneScan*>(vector_alloc(0, grown_hi, sizeof(ZoneScan), "zone scans"));
            std::memcpy(g, v, sizeof(ZoneScan) * (size_t)top);
            vector_free(v, 0, hi, sizeof(ZoneScan), "zone scans");
            v = g;
            hi = grown_hi;
        }
        v[top++] = ZoneScan{y, xl, xr, dy};
    }
    bool pop(ZoneScan* s) {
        if (top == 0) return false;
        *s = v[--top];
        return true;
    }
};

enum { CELL_STOP, CELL_FILLED, CELL_OTHER_ZONE };

}  // namespace

int sketch_zone_flood(int32_t y0, int32_t x0, int32_t v, ZoneCell** Z) {
    if (!Z || !sketch_cell_on_grid(y0, x0)) return 0;
    if (Z == zone_layer) sketch_layers_touched(0);
    if (Z == sublevel_zone_layer) sketch_layers_touched(1);
    const int32_t o = Z[y0][x0];
    if (o == v) return 0;
    int result = 0;
    auto test = [&](int32_t y, int32_t x) {
        int32_t z = Z[y][x];
        if (z == ZONE_WALL || z == v) return CELL_STOP;
        if (z == o) {
            Z[y][x] = v;
            return CELL_FILLED;
        }
        result = 1;
        return CELL_OTHER_ZONE;
    };
    ScanStack stack(256);
    stack.push(y0, x0, x0, 1);
    stack.push(y0 + 1, x0, x0, -1);
    ZoneScan s;
    while (result == 0 && stack.pop(&s)) {
        int32_t y = s.row + s.step, xl = s.left, xr = s.right, dy = s.step;
        int32_t x = xl, l;
        while (x >= 0 && test(y, x) == CELL_FILLED) x--;
        if (result) break;
        bool fill_right = x < xl;
        if (fill_right) {
            l = x + 1;
            if (l < xl) stack.push(y, l, xl - 1, -dy);
            x = xl + 1;
        } else {
            x = xl;
        }
        for (;;) {
            if (fill_right) {
                while (x < grid_cols && test(y, x) == CELL_FILLED) x++;
                if (result) break;
                stack.push(y, l, x - 1, dy);
                if (x > xr + 1) stack.push(y, xr + 1, x - 1, -dy);
            }
            for (x++; x <= xr && Z[y][x] != o; x++) {
            }
            l = x;
            if (x > xr) break;
            fill_right = true;
        }
    }
    if (result == 1) {
        mark_cell(y0, x0, color_errors);
        Z[y0][x0] = v;
    }
    return result;
}
