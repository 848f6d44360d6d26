// Model-wide tests of the building check: every zone of computed pressure and every duct
// junction joined to the ambient (or to a zone of known pressure) through pressure-dependent
// flow elements, and the axis data and placements of the one-dimensional zones.
#pragma once

struct Zone;

// 1 when some zone or junction is not joined (logged, listed on the highest level that holds
// one, which is left current), else 0.
int check_ambient_links();
// 1 when the point (x, y, z) lies along the zone's 1-D axis, within 0.005 m of its ends.
int check_point_in_extent(const Zone* zone, float x, float y, float z);
// 1 when every 1-D zone and everything placed in one passes, 0 after the first ERROR.
int check_1d_zones();
