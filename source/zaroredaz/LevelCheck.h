// Checks of one level as the ZaroreDaz layers hold it: enclosed and defined zones, icons and
// duct and control pieces bound to records, icons that may not stand outdoors, paths between
// two different zones, junction connections and control links.
#pragma once
#include <cstdint>

// Checks the current level, listing its problems. 1 when the level failed, else 0 (the
// zero-volume problems are listed without failing it).
int check_level_icons();
// 1 when a path icon may not stand at (row, col) of the current level. report 1 lists the
// refusal as a problem, report 0 reports it as ERROR; a wall joint only beeps.
int check_path_wall(int32_t row, int32_t col, int report);
