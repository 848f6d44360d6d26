#include "zaroredaz/Navigator.h"

#include <algorithm>

NavigatorSize navigator_outer_size(int32_t grid_cols, int32_t grid_rows, int32_t nonclient_width,
                                   int32_t nonclient_height) {
    NavigatorSize s;
    s.width = (int32_t)std::min<int64_t>((int64_t)grid_cols + nonclient_width, navigator_max_width);
    s.height = (int32_t)std::min<int64_t>((int64_t)grid_rows + nonclient_height, navigator_max_height);
    return s;
}

void navigator_resize(NavigatorView* nv, int32_t grid_cols, int32_t grid_rows, int32_t client_width,
                      int32_t client_height) {
    client_width = std::max(0, client_width);
    client_height = std::max(0, client_height);
    nv->visible_rows = std::max(0, std::min(grid_rows, client_height));
    nv->visible_cols = std::max(0, std::min(grid_cols, client_width));
    if ((int64_t)grid_cols - nv->origin_col < client_width)
        nv->origin_col = std::max(0, grid_cols - client_width);
    if ((int64_t)grid_rows - nv->origin_row < client_height)
        nv->origin_row = std::max(0, grid_rows - client_height);
    nv->vmax = std::max(0, grid_rows - nv->visible_rows);
    nv->hmax = std::max(0, grid_cols - nv->visible_cols);
    nv->origin_col = std::clamp(nv->origin_col, (int32_t)0, nv->hmax);
    nv->origin_row = std::clamp(nv->origin_row, (int32_t)0, nv->vmax);
}

NavigatorRect navigator_frame(const NavigatorView& nv, const SketchView& v) {
    return NavigatorRect{v.view_col - nv.origin_col, v.view_row - nv.origin_row,
                         v.view_col + v.view_cols - nv.origin_col, v.view_row + v.view_rows - nv.origin_row};
}

void navigator_click(const NavigatorView& nv, int32_t x, int32_t y, SketchView* v, int32_t step) {
    v->cursor_col = (int32_t)std::min<int64_t>((int64_t)nv.origin_col + std::max(0, x), v->grid_cols - 2);
    v->cursor_row = (int32_t)std::min<int64_t>((int64_t)nv.origin_row + std::max(0, y), v->grid_rows - 2);
    cursor_into_view(v, step);
}
