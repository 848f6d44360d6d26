// The drawing tools on the ZaroreDaz window: what a click and a cursor step do while Draw
// Walls, Draw Boxes, Draw Ducts, Draw Links, Delete by Region or Delete by Box is on.
#pragma once
#include <windows.h>

#include <cstdint>

// A click in a tool mode: starts a drag at the cursor or finishes it. 1 when a tool took it.
int sketch_tool_click(HWND window);
// After a cursor step during a drag (the cursor moved from (prev_row, prev_col)): extends the
// drag of the active tool.
void sketch_tool_step(HWND window, int32_t prev_row, int32_t prev_col);
// Ends the drag without a result (right click, Esc): marks cleared, pointer freed.
void sketch_tool_cancel(HWND window);
// True while a tool's check runs, whose box may be up: the window takes no input then.
bool sketch_tool_checking();
