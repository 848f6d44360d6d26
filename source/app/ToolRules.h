// The drawing and deletion tools as modes (at most one on) and the Draw Icon commands: which
// tool switches how, and whether an icon may be placed at the cursor cell.
#pragma once
#include <cstdint>

enum : int32_t {
    TOOL_NONE = 0,
    TOOL_WALLS = 1,
    TOOL_BOXES = 2,
    TOOL_DUCTS = 3,
    TOOL_LINKS = 4,
    TOOL_DELETE_BOX = 5,
    TOOL_DELETE_REGION = 6,
};

// The tool that is on (TOOL_NONE when none).
int32_t tool_active();
// Sets the mode flags so that only `tool` is on (TOOL_NONE: all off).
void tool_set(int32_t tool);
// Draw Walls, Boxes, Ducts and Links draw; Delete by Box and by Region select.
bool tool_is_deletion(int32_t tool);

// What switching `tool` on or off from the state with `old` on asks of the window.
struct ToolSwitch {
    int32_t now;            // the tool on afterwards (TOOL_NONE: none)
    bool caret_show_first;  // show the caret before the rest
    bool caret_hide;        // hide the caret (a tool comes on from none)
    bool pointer_take;      // take the cell pointer, keeping the old one
    bool pointer_restore;   // give the kept pointer back
    bool selection_clear;   // clear select_layer
    bool status_hide;       // floating status window hidden
    bool status_resume;     // floating status window resumed
    bool colors_clear;      // colour layer back to the background (Draw Walls from none)
    bool links_show;        // control links shown (Draw Links from none)
};
ToolSwitch tool_switch(int32_t old, int32_t tool);

// The Draw Icon command (4040 .. 4049) and the icon pop-up command it passes on (4001 ..
// 4010), or 0 for another id.
int32_t draw_icon_popup_command(int32_t id);
// The icon of the command may be placed at the cursor cell of the current level.
bool draw_icon_allowed(int32_t id, int32_t row, int32_t col);
