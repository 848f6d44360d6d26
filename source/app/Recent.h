// The recent projects list, its file "Projects.txt" in the data folder and the texts of the
// File menu's "Recent &Projects" submenu.
#pragma once
#include <cstdint>

constexpr int32_t RECENT_PROJECT_MAX = 10;
constexpr int32_t RECENT_PATH_SIZE = 260;
// Submenu: entry i of the list has the command 70 + i; the empty list shows "none" (4106).
constexpr int32_t RECENT_MENU_FIRST_ID = 70;
constexpr int32_t RECENT_MENU_NONE_ID = 4106;
constexpr int32_t RECENT_MENU_PATH_WIDTH = 250;  // pixels a path is shortened to

// Full paths, oldest first; the newest entry is the last one in use.
extern char recent_projects[RECENT_PROJECT_MAX][RECENT_PATH_SIZE];
extern int16_t recent_project_count;  // 0..10

// Empties the list.
void recent_projects_reset();
// Data folder + "Projects.txt".
void recent_projects_file_path(char* out);

// Reads the list. A missing file leaves it empty (the reader logs that); a bad header is
// WARNING "Bad recent projects file: " and ERROR "Invalid header data: ", and the list stays
// empty, as it does for a file holding a NUL character (the token reader's ERROR). Empty lines
// are unused slots; an entry line too long for a slot is reported by the reader and dropped.
void read_recent_projects();
// Writes the header, the count and all ten slots, through a scratch file that replaces the
// file only when complete. ERROR "Could not open Projects.txt." when the file or its scratch
// cannot be opened, " Failed to write " + path when a write fails; the old file then stays.
void write_recent_projects();

// The path becomes the newest entry: an equal entry is removed first, and with ten entries
// the oldest is dropped. Returns 1, or 0 (nothing changes) for a path that does not fit a slot.
int recent_projects_add(const char* path);
// Removes entry [index], closing the gap; an index outside the list changes nothing.
void recent_projects_remove(int index);

// One item of the submenu.
struct RecentMenuItem {
    int32_t id;
    char text[RECENT_PATH_SIZE + 8];
};
// Shortens a path in place to fit the pixel width (the platform's path compaction).
using RecentPathCompact = void (*)(char* path, int32_t pixel_width, void* context);
// The submenu's items, newest first: "&1 path", "&2 path", ... with the path shortened by
// compact (when given) to RECENT_MENU_PATH_WIDTH; the empty list gives the one item "none".
// Returns the number of items filled (1..10).
int recent_projects_menu_items(RecentMenuItem items[RECENT_PROJECT_MAX], RecentPathCompact compact,
                               void* context);
