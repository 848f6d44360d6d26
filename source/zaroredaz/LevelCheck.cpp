#include "zaroredaz/LevelCheck.h"

#include <string>
#include <utility>
#include <vector>

#include "contaminants/ControlNode.h"
#include "core/Error.h"
#include "core/MsgBox.h"
#include "model/Control.h"
#include "model/Jctns.h"
#include "model/Levelw.h"
#include "model/ModelList.h"
#include "model/System.h"
#include "model/ValuesFile.h"
#include "model/Zones.h"
#include "model/RunControl.h"
#include "zaroredaz/CheckList.h"
#include "zaroredaz/Layers.h"
#include "zaroredaz/Walls.h"

namespace {

void problem(int32_t row, int32_t col, const char* text) { check_problem_add(level_current, row, col, text); }

bool zone_volume_empty(int32_t number) {
    const Zone* z = model_list_at(zone_list, number);
    return z && z->Vol <= 0.0f;
}

// The cell that shows the undefined area holding (row, col): its zone icon when it has one,
// else the cell nearest its middle whose eight neighbours all lie in the area (so that the
// ring round it stays inside the room), else the cell nearest its middle.
void undefined_area_cell(int32_t* row, int32_t* col) {
    const int32_t value = zone_layer[*row][*col];
    const int32_t last_row = grid_rows - 2, last_col = grid_cols - 1;
    auto inside = [&](int32_t r, int32_t c) { return r >= 1 && r <= last_row && c >= 1 && c <= last_col; };
    std::vector<uint8_t> seen((size_t)grid_rows * grid_cols, 0);
    std::vector<std::pair<int32_t, int32_t>> area{{*row, *col}};
    seen[(size_t)*row * grid_cols + *col] = 1;
    for (size_t i = 0; i < area.size(); ++i) {
        static const int step[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        for (const auto& d : step) {
            const int32_t r = area[i].first + d[0], c = area[i].second + d[1];
            if (!inside(r, c) || seen[(size_t)r * grid_cols + c] || zone_layer[r][c] != value) continue;
            seen[(size_t)r * grid_cols + c] = 1;
            area.emplace_back(r, c);
        }
    }
    int64_t sum_r = 0, sum_c = 0;
    for (const auto& cell : area) {
        if (icon_layer[cell.first][cell.second] == CELL_ZONE) {
            *row = cell.first;
            *col = cell.second;
            return;
        }
        sum_r += cell.first;
        sum_c += cell.second;
    }
    const double mid_r = (double)sum_r / area.size(), mid_c = (double)sum_c / area.size();
    auto ringed = [&](int32_t r, int32_t c) {
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc)
                if (!inside(r + dr, c + dc) || !seen[(size_t)(r + dr) * grid_cols + c + dc]) return false;
        return true;
    };
    double best = -1.0;
    bool best_ringed = false;
    for (const auto& cell : area) {
        const double d = (cell.first - mid_r) * (cell.first - mid_r) + (cell.second - mid_c) * (cell.second - mid_c);
        const bool r = ringed(cell.first, cell.second);
        if (best < 0.0 || (r && !best_ringed) || (r == best_ringed && d < best)) {
            best = d;
            best_ringed = r;
            *row = cell.first;
            *col = cell.second;
        }
    }
}

// Two sides of a wall or floor hold the same zone (ambient counts; 0 and -2 do not).
bool same_zone(int32_t a, int32_t b) { return a == b && a != 0 && a != ZONE_UNDEFINED; }

struct Undefined {
    int lo, hi;
    const char* text;
};
const Undefined undefined_icons[] = {
    {CELL_ZONE, CELL_ZONE, "Undefined zone."},
    {CELL_PATH_SMALL, CELL_PATH_LARGE, "Undefined airflow path."},
    {CELL_PATH_TWOWAY_LARGE, CELL_PATH_FAN_H_AMBIENT, "Undefined airflow path."},
    {CELL_ANNOTATION, CELL_ANNOTATION, "Undefined annotation."},
    {CELL_AHS_SUPPLY, CELL_AHS_SUPPLY, "Undefined AHS supply."},
    {CELL_AHS_RETURN, CELL_AHS_RETURN, "Undefined AHS return."},
    {CELL_AHS, CELL_AHS, "Undefined simple AHS."},
    {CELL_OCCUPANT, CELL_OCCUPANT, "Undefined occupant."},
    {CELL_SOURCE, CELL_SOURCE, "Undefined source/sink."},
};
const Undefined undefined_ducts[] = {
    {CELL_SEGMENT_UP, CELL_SEGMENT_LEFT, "Undefined duct segment."},
    {CELL_JUNCTION, CELL_JUNCTION_UPDOWN, "Undefined duct junction."},
    {CELL_TERMINAL, CELL_TERMINAL_DOWN, "Undefined duct terminal."},
};
const Undefined undefined_controls[] = {
    {CELL_SENSOR_UP, CELL_SENSOR_LEFT, "Undefined control sensor."},
    {CELL_CONTROL_NODE, CELL_PHANTOM_NODE, "Undefined control node."},
    {CELL_SUPER_NODE, CELL_SUPER_NODE, "Undefined super control node."},
};

template <size_t N>
const char* undefined_text(const Undefined (&table)[N], int code) {
    for (const Undefined& u : table)
        if (code >= u.lo && code <= u.hi) return u.text;
    return nullptr;
}

// A value-file node whose value name the project's file lacks.
const char* value_node_problem(int32_t number) {
    const ControlNode* node = number > 0 && number <= control_node_count ? CtLst[number] : nullptr;
    if (!node || !node->data) return nullptr;
    const char* name = static_cast<const ControlValueNameData*>(node->data)->name;
    if (node->kind == CTRL_CVF && values_file_lacks_name(&cvf_info, name))
        return "Undefined CVF control node.";
    if (node->kind == CTRL_DVF && values_file_lacks_name(&dvf_info, name))
        return "Undefined DVF control node.";
    return nullptr;
}

}  // namespace

int check_path_wall(int32_t row, int32_t col, int report) {
    auto refuse = [&](const char* listed, const char* reported) {
        if (report)
            problem(row, col, listed);
        else
            ERR_REPORT(SEV_ERROR, reported);
        return 1;
    };
    switch (wall_layer[row][col]) {
        case 0: {
            if (!level_below || !sublevel_wall_layer)
                return refuse("Path is not above a sublevel.", "Path is not above a sublevel");
            if (sublevel_wall_layer[row][col])
                return refuse("Path is above a sublevel wall.", "Path is above a sublevel wall");
            if (same_zone(zone_layer[row][col], sublevel_zone_layer[row][col]))
                return refuse("The same zone is on both sides of the \"floor\" that the path is on.",
                              "Same zone on both sides of \"floor\"");
            return 0;
        }
        case CELL_WALL_H:
            if (row > 0 && row + 1 < grid_rows &&
                same_zone(zone_layer[row - 1][col], zone_layer[row + 1][col]))
                return refuse("The same zone is on both sides of the wall that the path is on.",
                              "Same zone on both sides of wall");
            return 0;
        case CELL_WALL_V:
            if (col > 0 && col + 1 < grid_cols &&
                same_zone(zone_layer[row][col - 1], zone_layer[row][col + 1]))
                return refuse("The same zone is on both sides of the wall that a path is on.",
                              "Same zone on both sides of wall");
            return 0;
        default:
            message_beep();
            return 1;
    }
}

int check_level_icons() {
    if (!level_current || !icon_layer) return 0;
    sketch_walls_complete(0);
    if (sketch_zones_fill(0, 1)) return 1;
    sketch_layers_touched(0);
    for (int32_t r = 0; r < grid_rows; r++)
        for (int32_t c = 0; c < grid_cols; c++) color_layer[r][c] = (uint8_t)color_background;
    if (check_repaint_hook) check_repaint_hook();

    const int32_t last_row = grid_rows - 2, last_col = grid_cols - 1;
    int failed = 0;
    bool undefined_listed = false;
    const bool volumes = run_control.sim_mf > 1 && run_control.sim_sts != 0;
    for (int32_t r = 1; r <= last_row; r++)
        for (int32_t c = 1; c <= last_col; c++) {
            const int32_t z = zone_layer[r][c];
            if (z == 0 || z == ZONE_UNDEFINED) {
                failed = 1;
                if (!undefined_listed) {
                    int32_t shown_row = r, shown_col = c;
                    undefined_area_cell(&shown_row, &shown_col);
                    problem(shown_row, shown_col,
                            (std::string("At least one zone is not defined on level: ") + level_current->name)
                                .c_str());
                }
                undefined_listed = true;
            }
            if (!volumes || object_layer[r][c] < 1) continue;
            const int32_t n = object_layer[r][c];
            if (icon_layer[r][c] == CELL_ZONE && zone_volume_empty(n)) problem(r, c, "Zone has zero volume.");
            if (icon_layer[r][c] == CELL_AHS && n <= ahs_count && AhsLst && AhsLst[n]) {
                if (zone_volume_empty(AhsLst[n]->return_zone))
                    problem(r, c, "Return system volume of simple AHS is zero.");
                if (zone_volume_empty(AhsLst[n]->supply_zone))
                    problem(r, c, "Supply system volume of simple AHS is zero.");
            }
        }

    for (int32_t r = last_row; r >= 1; r--)
        for (int32_t c = last_col; c >= 1; c--) {
            const CellCode icon = icon_layer[r][c];
            const uint16_t a = icon_attributes[icon];
            if (icon && zone_layer[r][c] == ZONE_AMBIENT) {
                if (icon == CELL_AHS_SUPPLY || icon == CELL_AHS_RETURN) {
                    problem(r, c,
                            "Supplies and Returns of simple AHS are not permitted in the ambient zone.");
                    failed = 1;
                } else if (a & ATTR_SOURCE) {
                    problem(r, c, "Contaminant source not permitted in the ambient zone.");
                    failed = 1;
                }
            }
            if ((a & ATTR_PATH) && icon != CELL_AHS_SUPPLY && icon != CELL_AHS_RETURN && icon != CELL_AHS &&
                check_path_wall(r, c, 1))
                failed = 1;
            if ((icon_attributes[duct_layer[r][c]] & ATTR_JUNCTION) && junction_check_connections(r, c, 1))
                failed = 1;
            if (level_below && sublevel_duct_layer &&
                (icon_attributes[sublevel_duct_layer[r][c]] & ATTR_JUNCTION) &&
                !(icon_attributes[duct_layer[r][c]] & ATTR_JUNCTION) && junction_check_connections(r, c, 1))
                failed = 1;
        }

    for (int32_t r = 1; r <= last_row; r++)
        for (int32_t c = 1; c <= last_col; c++) {
            const CellCode icon = icon_layer[r][c], duct = duct_layer[r][c], link = link_layer[r][c];
            if ((icon || duct) && object_layer[r][c] == 0) {
                failed = 1;
                const char* text =
                    icon ? undefined_text(undefined_icons, icon) : undefined_text(undefined_ducts, duct);
                if (text) problem(r, c, text);
            }
            if (link && link_data_layer[r][c] == 0) {
                failed = 1;
                if (const char* text = undefined_text(undefined_controls, link)) problem(r, c, text);
            } else if (link == CELL_CONTROL_NODE) {
                if (const char* text = value_node_problem(link_data_layer[r][c])) {
                    problem(r, c, text);
                    failed = 1;
                }
            }
        }
    if (failed) return 1;

    for (int32_t r = last_row; r >= 1; r--)
        for (int32_t c = last_col; c >= 1; c--)
            if (link_layer[r][c] && control_link_at_cell(r, c)) failed = 1;
    return failed;
}
