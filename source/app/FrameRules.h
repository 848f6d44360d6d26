// Rules of the main window's frame that need no window: the toolbar's height for a width, the
// place of the ZaroreDaz in the client area, the files the File menu opens and the dates of
// the About box.
#pragma once
#include <cstdint>
#include <ctime>

// Height of the toolbar (fixed, wrapping its buttons) in a window of this width.
int32_t toolbar_height_for_width(int32_t width);

// Size of the ZaroreDaz window and the part of the grid it shows.
struct ViewLayout {
    int32_t width, height;         // pixels
    int32_t view_cols, view_rows;  // whole cells visible
    int32_t view_col, view_row;    // first visible column and row
};
// width: client width; avail: client height less toolbar and status bar; cxv, cyh: width of a
// vertical and height of a horizontal scroll bar; c: pixels per cell. The view is centred on
// the cursor cell, flush with the grid's edge near it; scroll bars are counted in when needed.
// No size or count is negative (a minimized window gets an empty view).
ViewLayout view_layout_compute(int32_t width, int32_t avail, int32_t cxv, int32_t cyh, int32_t c,
                               int32_t grid_cols, int32_t grid_rows, int32_t cursor_col, int32_t cursor_row);

constexpr int32_t FRAME_PATH_SIZE = 260;
// The file a File menu item opens with its associated program, and the extension the item
// expects. Returns 0 for an identifier that is not such an item. A file the project names by a
// relative name lies in the project's folder; the path is empty when the project names no file
// there ("null").
int command_file_path(int32_t id, char path[FRAME_PATH_SIZE], const char** extension);

// "%s %02d, %4d  %02d:%02d" (English month name, day, year, hours, minutes) of the local time.
void about_date_text(time_t t, char* out, int size);
// The date shown for a file that does not exist.
extern const char* const about_no_date;
