#include "zaroredaz/Bsketch.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "contaminants/ControlNode.h"
#include "contaminants/SuperElement.h"
#include "core/Error.h"
#include "elements/FlowElement.h"
#include "model/Control.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/Levelw.h"
#include "model/ModelList.h"
#include "model/Paths.h"
#include "model/Sources.h"
#include "model/Zones.h"
#include "model/Prjpack.h"
#include "model/RunControl.h"
#include "zaroredaz/AmbientCheck.h"
#include "zaroredaz/CheckList.h"
#include "zaroredaz/CursorNav.h"
#include "zaroredaz/Glyphs.h"
#include "zaroredaz/Layers.h"
#include "zaroredaz/LevelCheck.h"
#include "zaroredaz/SuperNodes.h"

namespace {

// The zone record of the cell's zone number when that is 1 or more, else none.
Zone* defined_zone_at(int32_t row, int32_t col) {
    const int32_t z = zone_layer[row][col];
    return z >= 1 ? model_list_at(zone_list, z) : nullptr;
}

void level_warning(const char* kind, int32_t number) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", (int)number);
    ERR_REPORT(SEV_WARNING, "Possible level error for ", kind, " ", text, " fixed");
}

}  // namespace

void path_fix_level(int32_t number, int32_t row, int32_t col) {
    const CellCode icon = icon_layer[row][col];
    if (icon == CELL_AHS) return;
    FlowPath* path = model_list_at(path_list, number);
    if (!path) return;
    if (icon == CELL_AHS_SUPPLY) {
        path->to_zone = defined_zone_at(row, col);
    } else if (icon == CELL_AHS_RETURN) {
        path->from_zone = defined_zone_at(row, col);
    } else {
        path_link_zones(path, row, col);
        if (path->from_zone != &ambient_zone && path->to_zone != &ambient_zone) {
            path->flags &= (uint16_t)~PATH_WIND;
            path->wind_profile = nullptr;
            path->wPmod = 0.0f;
            path->wPset = 0.0f;
            path->wazm = -1.0f;
        }
    }
    if (path->level != level_current) {
        level_warning("path", number);
        path->level = level_current;
    }
    path_members_follow(path);
}

void zone_fix_level(int32_t number, int32_t row, int32_t col) {
    if (icon_layer[row][col] != CELL_ZONE) return;
    Zone* zone = model_list_at(zone_list, number);
    if (!zone || zone->level == level_current) return;
    level_warning("zone", number);
    zone->level = level_current;
}

void css_link_zone(int32_t number, int32_t row, int32_t col) {
    Css* css = model_list_at(css_list, number);
    if (css) css->zone = defined_zone_at(row, col);
}

namespace {

void relink_cell(int32_t r, int32_t c) {
    const int32_t n = object_layer[r][c];
    if (n <= 0) return;
    const CellCode icon = icon_layer[r][c];
    const uint16_t a = icon_attributes[icon];
    if (icon) {
        if (a & ATTR_PATH)
            path_fix_level(n, r, c);
        else if (a & ATTR_ZONE)
            zone_fix_level(n, r, c);
        else if (a & ATTR_SOURCE)
            css_link_zone(n, r, c);
    } else if (icon_attributes[duct_layer[r][c]] & ATTR_DUCT_SEGMENT) {
        duct_link_junctions(n, r, c);
    }
}

void relink_junction(int32_t r, int32_t c) {
    if (object_layer[r][c] > 0 && (icon_attributes[duct_layer[r][c]] & ATTR_JUNCTION))
        junction_link_zone(object_layer[r][c], r, c);
}

// Calls visit(row, col) for each cell of the level's list on the grid, once, in the grid's
// order.
template <class F>
void list_cells_visit(const Level* level, F visit) {
    // A stored list is in the grid's order already: it is followed as it is.
    bool sorted = true;
    std::pair<int32_t, int32_t> last(-1, -1);
    for (const LevelIcon* p = level->icons; p && sorted; p = p->next) {
        if (!sketch_cell_on_grid(p->row, p->col)) continue;
        std::pair<int32_t, int32_t> cell(p->row, p->col);
        sorted = !(cell < last);
        last = cell;
    }
    if (sorted) {
        last = {-1, -1};
        for (const LevelIcon* p = level->icons; p; p = p->next) {
            std::pair<int32_t, int32_t> cell(p->row, p->col);
            if (!sketch_cell_on_grid(p->row, p->col) || cell == last) continue;
            last = cell;
            visit(cell.first, cell.second);
        }
        return;
    }
    std::vector<std::pair<int32_t, int32_t>> cells;
    for (const LevelIcon* p = level->icons; p; p = p->next)
        if (sketch_cell_on_grid(p->row, p->col)) cells.emplace_back(p->row, p->col);
    std::sort(cells.begin(), cells.end());
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    for (const auto& cell : cells) visit(cell.first, cell.second);
}

// level_relink_icons on a level just loaded: only its key cells hold icons, segments and
// junctions, so its list names every cell to visit (in the grid's order).
void level_relink_loaded(Level* level) {
    if (!icon_layer) return;
    list_cells_visit(level, relink_cell);
    list_cells_visit(level, relink_junction);
}

}  // namespace

void level_relink_icons() {
    if (!level_current || !icon_layer) return;
    for (int32_t r = 0; r < grid_rows; r++)
        for (int32_t c = 0; c < grid_cols; c++) relink_cell(r, c);
    for (int32_t r = 0; r < grid_rows; r++)
        for (int32_t c = 0; c < grid_cols; c++) relink_junction(r, c);
}

void (*level_relink_icons_hook)() = level_relink_icons;

void building_relink_levels(bool reload) {
    Level* here = level_current;
    if (!here) return;
    DuctEndsIndex ends;
    for (Level* lv = level_lowest; lv; lv = lv->next) {
        level_set_current(lv);
        level_relink_loaded(lv);
    }
    if (reload) {
        level_set_current(here);
        return;
    }
    sketch_layers_store(level_current);
    level_current = nullptr;
    level_below = nullptr;
}

void (*pack_relink_levels_hook)(bool reload) = building_relink_levels;

int check_control_inputs() {
    int listed = 0;
    for (Level* lv = level_lowest; lv; lv = lv->next)
        for (LevelIcon* icon = lv->icons; icon; icon = icon->next) {
            if (icon->code != CELL_CONTROL_NODE && icon->code != CELL_SUPER_NODE) continue;
            if (icon->number <= 0 || icon->number > control_node_count || !CtLst[icon->number]) continue;
            const ControlNode* node = CtLst[icon->number];
            if (node->n < 3 && (node->input1 != nullptr) + (node->input2 != nullptr) != node->n) {
                check_problem_add(lv, icon->row, icon->col, "Control has incorrect number of inputs.");
                listed = 1;
            }
            if (node->kind != CTRL_SUP || !node->data) continue;
            // The instance's own members: the element's super phantoms stand for nothing.
            const auto* sup = static_cast<const ControlSuperNodeData*>(node->data);
            const SuperElement* e = sup->element;
            for (int32_t k = 1; e && sup->members && k <= e->count; k++) {
                const ControlNode* sub = sup->members[k];
                if (sub && sub->kind == CTRL_SPH && !sub->input1) {
                    check_problem_add(lv, icon->row, icon->col,
                                      "Super node has undefined phantom sub-nodes.");
                    listed = 1;
                    break;
                }
            }
        }
    return listed;
}

int terminal_orientations_update() {
    Level* here = level_current;
    if (!here) return 1;
    for (Level* lv = level_lowest; lv; lv = lv->next) {
        level_set_current(lv);
        if (!duct_layer) continue;
        auto coded = [](int32_t r, int32_t c) { return sketch_cell_on_grid(r, c) && duct_layer[r][c] != 0; };
        for (int32_t r = 1; r < grid_rows; r++)
            for (int32_t c = 1; c < grid_cols; c++) {
                const CellCode code = duct_layer[r][c];
                if (code < CELL_TERMINAL || code > CELL_TERMINAL_DOWN || object_layer[r][c] < 1) continue;
                Junction* t = model_list_at(junction_list, object_layer[r][c]);
                if (!t) continue;
                if (code == CELL_TERMINAL_UP)
                    t->orientation = ORIENT_SINK;
                else if (code == CELL_TERMINAL_DOWN)
                    t->orientation = ORIENT_RISE;
                else if (coded(r - 1, c))
                    t->orientation = ORIENT_DOWN;
                else if (coded(r + 1, c))
                    t->orientation = ORIENT_UP;
                else if (coded(r, c + 1))
                    t->orientation = ORIENT_LEFT;
                else if (coded(r, c - 1))
                    t->orientation = ORIENT_RIGHT;
            }
    }
    level_set_current(here);
    return 1;
}

namespace {

// The check's problems go to the list while it runs.
struct ProblemHooks {
    decltype(control_check_problem_hook) control = control_check_problem_hook;
    decltype(junction_problem_hook) junction = junction_problem_hook;
    ProblemHooks() {
        control_check_problem_hook = check_problem_add;
        junction_problem_hook = check_problem_add;
    }
    ~ProblemHooks() {
        control_check_problem_hook = control;
        junction_problem_hook = junction;
    }
};

// Walks the levels from the lowest up, checking each (once one failed, the later ones no
// longer collect list inputs) and relinking its icons. 1 when a level failed.
int check_levels() {
    int failed = 0;
    for (Level* lv = level_lowest; lv; lv = lv->next) {
        level_set_current(lv);
        if (check_level_icons()) {
            control_collect_inputs = 0;
            failed = 1;
        }
        level_relink_icons();
    }
    control_collect_inputs = 0;
    return failed;
}

}  // namespace

int (*check_building_wpc_hook)() = nullptr;

int check_building(int mode) {
    check_problems_clear();
    if (check_status_hook)
        check_status_hook(mode ? " Checking building description" : " Renumbering building icons");
    if (check_windows_close_hook) check_windows_close_hook();
    Level* here = level_current;
    if (!mode || !here) {
        const int refused = project_pack();
        if (check_problems_show_hook) check_problems_show_hook();
        return refused;
    }

    ProblemHooks hooks;
    sketch_layers_store(here);
    const bool controls = control_node_count > 0;
    if (controls) {
        control_links_clear();
        control_collect_inputs = 1;
    }
    // The members of super nodes are linked through their elements' drawings.
    super_nodes_link();
    int failed = check_levels();
    if (controls && check_control_inputs()) failed = 1;
    const int refused = project_pack();
    if (refused) failed = 1;
    level_set_current(here);

    if (!failed && !refused && check_ambient_links()) failed = 1;
    if (controls && !failed && pack_control_sequence(control_node_count, nullptr)) failed = 1;
    if (run_control.sim_sts && !check_1d_zones()) failed = 1;
    terminal_orientations_update();
    if (!refused && wpc_in_use && check_building_wpc_hook && check_building_wpc_hook()) failed = 1;
    if (check_problems_show_hook) check_problems_show_hook();
    return failed;
}

namespace {

// The path a key cell names when it is a path of the element, else null.
FlowPath* element_path(const FlowElement* element, CellCode code, int32_t number) {
    if (code < 23 || code > 27 || number < 1 || number > path_count || !PthLst) return nullptr;
    FlowPath* path = PthLst[number];
    return path && path->element == element ? path : nullptr;
}

}  // namespace

void afe_icon_paths_update(FlowElement* element, void (*redraw)(int32_t row, int32_t col)) {
    const int32_t current = level_current ? level_current->number : -1;
    const int32_t below = level_below ? level_below->number : -1;
    for (Level* level = level_lowest; level; level = level->next) {
        const bool loaded = level->number == current || level->number == below;
        if (!loaded) {
            for (LevelIcon* icon = level->icons; icon; icon = icon->next)
                if (FlowPath* path = element_path(element, icon->code, icon->number)) {
                    path->icon = element->icon;
                    icon->code = element->icon;
                }
            continue;
        }
        LayerSet set = sketch_layer_set(level->number == current ? 0 : 1);
        if (!set.icon || !set.object) continue;
        for (int32_t r = 1; r < grid_rows; ++r)
            for (int32_t c = 1; c < grid_cols; ++c) {
                FlowPath* path = element_path(element, set.icon[r][c], set.object[r][c]);
                if (!path) continue;
                path->icon = element->icon;
                set.icon[r][c] = element->icon;
                if (redraw && r > view_row && r < view_row + view_rows && c > view_col &&
                    c < view_col + view_cols)
                    redraw(r, c);
            }
    }
}
