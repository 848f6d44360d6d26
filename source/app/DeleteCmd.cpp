#include "app/DeleteCmd.h"

#include "core/MsgBox.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/Levelw.h"
#include "model/ModelFlags.h"
#include "model/Notes.h"
#include "model/Occupants.h"
#include "model/Paths.h"
#include "model/Sources.h"
#include "model/System.h"
#include "model/Zones.h"
#include "zaroredaz/CtrlDelete.h"
#include "zaroredaz/DuctDraw.h"
#include "zaroredaz/Layers.h"
#include "zaroredaz/SuperNodes.h"
#include "zaroredaz/Walldraw.h"

int command_delete_at_cursor() {
    if (!icon_layer || !sketch_cell_on_grid(cursor_row, cursor_col)) return 0;
    const int32_t r = cursor_row, c = cursor_col;
    const CellCode icon = icon_layer[r][c], duct = duct_layer[r][c];
    const uint16_t icon_kind = icon_attributes[icon], duct_kind = icon_attributes[duct];
    int done = -1;
    if (link_layer[r][c]) {
        // Whether anything went shows in the change flag.
        const int32_t modified = project_modified;
        project_modified = 0;
        ctrl_node_delete_at_cursor(1);
        done = project_modified ? 1 : 0;
        if (!done) project_modified = modified;
    } else if (icon_kind & ATTR_ZONE) {
        done = zone_delete_at_cursor(1);
    } else if (duct) {
        if (object_layer[r][c] == 0) {
            done = duct_delete_at_cursor(1);
            // The layers again from the level's icon list, so that they agree with it.
            sketch_layers_store(sketch_level_shown());
            sketch_level_load(sketch_level_shown(), 0);
        } else if (duct_kind & ATTR_DUCT_SEGMENT) {
            done = duct_undefine_at_cursor(1);
        } else if (duct_kind & ATTR_JUNCTION) {
            done = junction_undefine_at_cursor(1);
        }
    } else if (icon == CELL_AHS_SUPPLY || icon == CELL_AHS_RETURN) {
        done = ahs_terminal_delete_at_cursor(1);
    } else if (icon == CELL_AHS) {
        done = ahs_delete_at_cursor(1);
    } else if (icon_kind & ATTR_PATH) {
        done = path_delete_at_cursor(1);
    } else if (icon == CELL_SOURCE) {
        done = css_delete_at_cursor(1);
    } else if (wall_layer[r][c]) {
        // Whether a run went shows in the change flag.
        const int32_t modified = project_modified;
        project_modified = 0;
        wall_delete(1);
        done = project_modified ? 1 : 0;
        if (!done) project_modified = modified;
    } else if (icon == CELL_OCCUPANT) {
        done = exposure_delete_at_cursor(1);
    } else if (icon == CELL_ANNOTATION) {
        done = annotation_delete_at_cursor(1);
    }
    if (done < 0) {
        message_beep();
        return 0;
    }
    return done ? 1 : 0;
}
