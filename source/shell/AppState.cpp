#include "shell/AppState.h"

int32_t view_mode = VIEW_NORMAL;
int32_t wind_pressure_type = 0;
int32_t results_available = 0;

int32_t mode_draw_walls = 0;
int32_t mode_draw_boxes = 0;
int32_t mode_draw_ducts = 0;
int32_t mode_draw_links = 0;
int32_t mode_delete_box = 0;
int32_t mode_delete_region = 0;
int32_t sketch_dragging = 0;
int32_t shaft_pick_state = -1;
int32_t main_has_focus = 0;

bool tool_mode_active() {
    return mode_draw_walls || mode_draw_boxes || mode_draw_ducts || mode_draw_links || mode_delete_box ||
           mode_delete_region;
}

void app_state_reset() {
    project_name[0] = project_drive[0] = project_dir[0] = '\0';
    view_mode = VIEW_NORMAL;
    wind_pressure_type = 0;
    results_available = 0;
    mode_draw_walls = mode_draw_boxes = mode_draw_ducts = mode_draw_links = 0;
    mode_delete_box = mode_delete_region = 0;
    sketch_dragging = 0;
    shaft_pick_state = -1;
    main_has_focus = 0;
}
