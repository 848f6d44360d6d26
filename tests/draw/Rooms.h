// Rooms drawn on the current level as the Boxes tool and a zone's sheet would leave them.
#pragma once
#include <cstdint>

#include "model/Zones.h"
#include "zaroredaz/Layers.h"
#include "zaroredaz/Walls.h"

// A room of its own with a zone, defined.
inline void room(int32_t top, int32_t left, int32_t bottom, int32_t right, int32_t icon_row, int32_t icon_col) {
    wall_layer[top][left] = CELL_WALL_RD;
    wall_layer[top][right] = CELL_WALL_DL;
    wall_layer[bottom][right] = CELL_WALL_UL;
    wall_layer[bottom][left] = CELL_WALL_UR;
    icon_layer[icon_row][icon_col] = CELL_ZONE;
    object_layer[icon_row][icon_col] = ZONE_UNDEFINED;
    sketch_walls_complete(0);
    sketch_zones_fill(0, 0);
    cursor_row = icon_row, cursor_col = icon_col;
    zone_new_at_cursor(nullptr);
}
