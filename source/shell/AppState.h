// State of the main window that many units read and change: the open project's name and
// folder (project/ProjectName.h), the view mode, the drawing-tool modes and whether results can
// be shown.
#pragma once
#include <cstdint>

#include "project/ProjectName.h"

enum : int32_t { VIEW_NORMAL = 0, VIEW_RESULTS = 1, VIEW_WIND_PRESSURE = 2 };
extern int32_t view_mode;
// Source of the wind pressures shown: 0 user set, 1 weather file, 2 WPC file.
extern int32_t wind_pressure_type;
// Results of the open project can be shown (its results file fits it).
extern int32_t results_available;

// The drawing and deletion tools; at most one is on.
extern int32_t mode_draw_walls;
extern int32_t mode_draw_boxes;
extern int32_t mode_draw_ducts;
extern int32_t mode_draw_links;
extern int32_t mode_delete_box;
extern int32_t mode_delete_region;
// 1 when any of the six tools is on.
bool tool_mode_active();
// A drag of a drawing tool is in progress on the ZaroreDaz.
extern int32_t sketch_dragging;
// -1 no shaft report is being picked, else the step of the picking.
extern int32_t shaft_pick_state;
// The main window has the keyboard focus (the ZaroreDaz paints its cursor then).
extern int32_t main_has_focus;

// Puts everything above back to its start value.
void app_state_reset();
