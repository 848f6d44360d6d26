// The level list.
#include "model/Level.h"

Level* level_lowest = nullptr;
Level* level_highest = nullptr;
Level* level_current = nullptr;
Level* level_below = nullptr;
int32_t level_count = 0;
Level* level_free_list = nullptr;
Level* level_copy_source = nullptr;
