// Levels: the stack of storeys of the building, each with its elevation, its height to the
// level above, its name and the key cells of its drawing (LevelIcon list). Exactly one level
// is current; the ZaroreDaz shows it in layer set 0 and the level below it in set 1.
#pragma once
#include <cstdint>

struct LevelIcon;

struct Level {
    Level* next;         // the level above; null for the highest
    Level* prev;         // the level below; null for the lowest
    float refHt;         // m, elevation of the floor above the lowest level's floor
    float delHt;         // m, distance to the level above
    LevelIcon* icons;    // key cells of the drawing
    int32_t number;      // 1 for the lowest level, counting upwards
    int16_t unit_refHt;  // display units kept in the project file
    int16_t unit_delHt;
    char name[16];  // at most 15 characters; "<n>" by default
};

extern Level* level_lowest;
extern Level* level_highest;
extern Level* level_current;
extern Level* level_below;  // level_current's prev
extern int32_t level_count;
extern Level* level_free_list;  // released records, chained through next

// The level remembered by Copy Level (null: nothing to paste).
extern Level* level_copy_source;
