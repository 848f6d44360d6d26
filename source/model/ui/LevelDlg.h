// The "Level Data" dialog (113): lists the levels from the highest down and lets the user
// rename a level, change the lowest level's elevation and any level's distance to the level
// above, scale the zone volumes to a new height, and go to a level. What "<< Replace <<"
// applies is stored at once and stays after Cancel.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>

struct Level;

// Runs the dialog modally over the owner; 1 after "Go To Level", 0 after Cancel.
int level_data_dialog(HWND owner);
INT_PTR CALLBACK LevelDataDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

// Empties the list and adds one line per level from the highest down, then selects the line
// (line 0 when it is not below level_count).
void level_list_fill(HWND list, int16_t unit, int32_t line);

// Rules of the dialog, without a window.

// "%3d %15s %9s %9s": the number shown, the name, the elevation ("%.1f") and the height
// ("%.2f") in the length unit.
void level_list_line(const Level* level, int32_t number, int16_t unit, char* out, size_t size);
// The four fields of a list line; the character count from the line's start to the end of one
// (3, 19, 29, 39), where the heading's word for it ends.
constexpr int LEVEL_LIST_FIELDS = 4;
int level_list_field_end(int field);
// The level on line k of the list (k-th counted down from the highest); null outside.
Level* level_at_line(int32_t line);
// The line of a level: level_count - its number.
int32_t level_line_of(const Level* level);

// The values being edited, stored in the level only by Replace.
struct LevelDataValues {
    Level* level;     // the selected level
    char name[16];    // at most 15 characters
    float elevation;  // m
    float height;     // m
    int16_t unit;     // length unit of both edits and of the list
};
// Takes the level's name, elevation and height.
void level_data_select(LevelDataValues* values, Level* level);
// A new name for the selected level: name_check_rules (which reports), then ERROR "Level name
// may not match another level name" when another level has it (exact comparison). 0 taken into
// values->name, 1 refused (values unchanged).
int level_data_name(LevelDataValues* values, const char* name);
// "<< Replace <<": marks the project modified; with a new height asks whether to scale the
// zone volumes of the level (Yes scales them); stores name, elevation and height, and when
// either changed numbers the levels from the lowest and stacks the elevations on the heights.
void level_data_replace(const LevelDataValues* values);
