// Levels: the operations of the Level menu on the level list (model/Level.h).
#pragma once
#include <cstdint>

#include "model/Level.h"

// Forgets every level (list empty, no current level, free chain and copy source empty).
// The records stay in the project pool.
void level_list_reset();

// Inserts a new, empty level above `below` (null: a new lowest level at elevation 0 with
// height 3 m, the given height unused) and makes it current with an empty drawing.
void level_insert(Level* below, float height);
// Asks, then deletes the current level with the objects drawn on it. 0 when the user
// declined or when occupancy schedules name its zones (WARNING; nothing changed), 1 when
// deleted. The last level is replaced by a fresh one.
int level_delete_current();
// 1, or 0 with a beep at the highest / lowest level.
int level_go_up();
int level_go_down();
// Stores the current drawing, makes the level current and loads it and the level below.
void level_set_current(Level* level);
// Copies the objects of `source` onto the new, empty current level with new numbers.
void level_copy_objects(Level* source);
// Multiplies the volume of every zone drawn on the level by the factor; phantom zones are
// counted and reported. Returns 0.
int level_scale_zone_volumes(Level* level, float factor);
// Numbers the levels 1.. from the lowest, stacks the elevations on the heights and relinks
// the icons of the current level and of the level above it.
void level_renumber();

// Level menu commands.
enum : int32_t {
    LEVEL_CMD_EDIT_DATA = 401,
    LEVEL_CMD_DELETE = 402,
    LEVEL_CMD_COPY = 403,
    LEVEL_CMD_INSERT_ABOVE = 404,
    LEVEL_CMD_INSERT_BELOW = 405,
    LEVEL_CMD_PASTE_ABOVE = 406,
    LEVEL_CMD_PASTE_BELOW = 407,
    LEVEL_CMD_GO_UP = 408,
    LEVEL_CMD_GO_DOWN = 409,
    LEVEL_CMD_TOP = 410,
    LEVEL_CMD_BOTTOM = 411,
    LEVEL_CMD_GOTO = 412,
};
// Runs the level part of a Level menu command (401 and 412 only forget the copy source or
// do nothing here; their dialog is opened by the caller). 1 when the command is a level
// command, else 0.
int level_command(int32_t command);

// Kinds of objects drawn on a level, for the deletion and the copy of a level.
enum LevelObjectKind : int32_t {
    LEVEL_KIND_ZONE,      // zone icon 5
    LEVEL_KIND_PATH,      // path-like icons: flow paths, supply and return points
    LEVEL_KIND_AHS,       // air-handling system icon 130
    LEVEL_KIND_CSS,       // source/sink icon 133
    LEVEL_KIND_DUCT,      // duct segment icons 154 .. 157
    LEVEL_KIND_JUNCTION,  // junctions and terminals 158 .. 164
    LEVEL_KIND_NOTE,      // annotation 42
    LEVEL_KIND_COUNT
};

// Per kind: `free` releases record n when its level is deleted; `copy` makes a new record
// from record n for the cell (row, col) of the level being pasted (current level in set 0,
// its lower neighbour in set 1) and returns its number, or 0 to leave the cell without a
// record. A null entry does nothing (free) or leaves the number 0 (copy).
struct LevelObjectHooks {
    void (*free)(int32_t number);
    int32_t (*copy)(int32_t number, int32_t row, int32_t col);
};
// Zones and flow paths are filled in; the other kinds' units install theirs.
extern LevelObjectHooks level_object_hooks[LEVEL_KIND_COUNT];
// Puts the zone and path entries back and empties the others.
void level_object_hooks_reset();

// Links every icon of the current level to its record again: the building check's
// level_relink_icons, installed by it (Bsketch.cpp), which tests may replace.
extern void (*level_relink_icons_hook)();
