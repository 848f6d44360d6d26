#include "app/ToolRules.h"

#include "shell/AppState.h"
#include "model/Levelw.h"
#include "zaroredaz/ui/IconMenu.h"
#include "zaroredaz/Layers.h"

namespace {

int32_t* const tool_flags[] = {nullptr,          &mode_draw_walls, &mode_draw_boxes,   &mode_draw_ducts,
                               &mode_draw_links, &mode_delete_box, &mode_delete_region};

}  // namespace

int32_t tool_active() {
    for (int32_t t = TOOL_WALLS; t <= TOOL_DELETE_REGION; ++t)
        if (*tool_flags[t]) return t;
    return TOOL_NONE;
}

void tool_set(int32_t tool) {
    for (int32_t t = TOOL_WALLS; t <= TOOL_DELETE_REGION; ++t) *tool_flags[t] = t == tool ? 1 : 0;
}

bool tool_is_deletion(int32_t tool) { return tool == TOOL_DELETE_BOX || tool == TOOL_DELETE_REGION; }

ToolSwitch tool_switch(int32_t old, int32_t tool) {
    ToolSwitch s{};
    if (old == tool) {
        s.now = TOOL_NONE;
        s.caret_show_first = !tool_is_deletion(tool);
        s.pointer_restore = true;
        s.status_resume = true;
        s.selection_clear = tool_is_deletion(tool);
        return s;
    }
    s.now = tool;
    if (old != TOOL_NONE) {
        s.selection_clear = tool_is_deletion(old);
        s.caret_show_first = old == TOOL_DELETE_REGION ||
                             (tool_is_deletion(tool) && (old == TOOL_LINKS || tool_is_deletion(old)));
        s.status_hide = true;
        return s;
    }
    s.pointer_take = true;
    s.caret_hide = true;
    s.status_hide = true;
    s.colors_clear = tool == TOOL_WALLS;
    s.links_show = tool == TOOL_LINKS;
    return s;
}

int32_t draw_icon_popup_command(int32_t id) {
    static const int32_t popup[10] = {4004, 4002, 4001, 4003, 4005, 4006, 4007, 4008, 4009, 4010};
    return id >= 4040 && id <= 4049 ? popup[id - 4040] : 0;
}

bool draw_icon_allowed(int32_t id, int32_t row, int32_t col) {
    static const int items[10] = {ICON_ITEM_ZONE,     ICON_ITEM_PHANTOM, ICON_ITEM_AMBIENT, ICON_ITEM_PATH,
                                  ICON_ITEM_AHS,      ICON_ITEM_SUPPLY,  ICON_ITEM_RETURN,  ICON_ITEM_SOURCE,
                                  ICON_ITEM_EXPOSURE, ICON_ITEM_NOTE};
    if (id < 4040 || id > 4049 || !icon_layer || !sketch_cell_on_grid(row, col)) return false;
    const int item = items[id - 4040];
    if (!icon_menu_item_enabled(item, row, col)) return false;
    if (item == ICON_ITEM_PHANTOM) {
        // A phantom stands over a real zone of the level below.
        if (!level_below || !sublevel_zone_layer) return false;
        if (sublevel_zone_layer[row][col] <= 0) return false;
    }
    return true;
}
