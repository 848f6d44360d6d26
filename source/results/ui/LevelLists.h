// The combo of the levels that hold zones and the combo of one level's zones, shared by the
// results dialogs.
#pragma once
#include <windows.h>

struct Level;
struct Zone;

// A level holds zones when its icon list has a zone or phantom zone icon.
bool level_holds_zones(const Level* level);
// The levels that hold zones, lowest first; the one named `name` selected, else the first.
// Returns the selected level, none for an empty list.
Level* level_combo_fill(HWND combo, const char* name);
// The zones of the level in number order; the last one named `name` chosen, else the first.
// Returns the chosen zone (none, and no selection, when the level has no zone).
Zone* zone_combo_fill(HWND combo, const char* name, const Level* level);
