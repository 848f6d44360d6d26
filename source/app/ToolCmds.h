// The drawing-tool, deletion, Draw Icon and clipboard commands of the main window.
#pragma once
#include <windows.h>

#include <cstdint>

// Draw Walls, Draw Boxes, Draw Ducts, Delete by Box, Delete by Region: each toggles its tool.
void command_tool_toggle(HWND window, int32_t id, HWND control, int32_t notification);
// Edit > Delete: with a deletion tool on, the deletion options and the deletion inside the
// outline; otherwise the object at the cursor.
void command_delete(HWND window, int32_t id, HWND control, int32_t notification);
// Delete by ZaroreDaz Coordinates: the rectangle, marked for Delete by Box.
void command_delete_by_coords(HWND window, int32_t id, HWND control, int32_t notification);
// Draw Icon (4040 .. 4049): the icon placed at the cursor cell, or a beep.
void command_draw_icon(HWND window, int32_t id, HWND control, int32_t notification);
// Edit > Cut, Copy and Paste on the cursor cell (the icon clipboard).
void command_cut(HWND window, int32_t id, HWND control, int32_t notification);
void command_copy(HWND window, int32_t id, HWND control, int32_t notification);
void command_paste(HWND window, int32_t id, HWND control, int32_t notification);
