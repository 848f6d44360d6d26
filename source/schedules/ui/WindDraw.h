// Drawing of the Wind Pressure view's lines on the ZaroreDaz.
#pragma once
#include <windows.h>

#include <cstdint>

// Draws the wind pressure lines of the current level on dc for the source in use: over the
// ZaroreDaz view, or with whole_grid over a drawing of the whole grid (the bitmap export).
void draw_wind_pressures(HDC dc, int whole_grid);
// Paths and terminals stored while the Wind Pressure view shows get their pressure at once and
// the ZaroreDaz is repainted.
void wind_view_install();
// Recomputes the wind pressures of the source in use (loading its file when needed) and
// repaints the ZaroreDaz.
void wind_pressures_refresh();
// Status-bar part 1 of the Wind Pressure view: the date and time of the current weather or WPC
// record, or "Col %d, Row %d" for the user-set wind (or without records).
void wind_record_time_show();
// Time navigation of the weather or WPC records in the Wind Pressure view (the step commands;
// the jumps move by the configured time jump): true when the view took the command. A move
// recomputes the pressures, repaints and shows the record's time.
bool wind_pressures_step(int32_t id);
