#include <windows.h>

#include "schedules/ui/WindDraw.h"

#include "VORODID.h"
#include "core/Palette.h"
#include "results/ui/Resultsw.h"
#include "schedules/WindPressure.h"
#include "shell/Config.h"
#include "shell/AppState.h"
#include "shell/DisplayMode.h"
#include "shell/Shell.h"
#include "shell/StatusText.h"
#include "shell/Wutils.h"
#include "zaroredaz/CursorNav.h"
#include "zaroredaz/Glyphs.h"
#include "zaroredaz/ui/CellPaint.h"

void draw_wind_pressures(HDC dc, int whole_grid) {
    const std::vector<WindLine> lines =
        wind_pressure_lines(cell_size, wind_pressure_type, whole_grid, view_row, view_col, view_rows, view_cols);
    HPEN pen = CreatePen(PS_SOLID, wind_pen_width(cell_size), palette_color(color_pressure_results));
    for (const WindLine& l : lines) {
        if (l.ring) {
            if (!whole_grid) draw_cell_ring(l.col, l.row);
            continue;
        }
        if (l.vertical)
            draw_vline(l.fixed, l.from, l.to, pen, dc);
        else
            draw_hline(l.fixed, l.from, l.to, pen, dc);
    }
    DeleteObject(pen);
}

static void zaroredaz_repaint() {
    if (zaroredaz_window) InvalidateRect(zaroredaz_window, nullptr, FALSE);
}

void wind_view_install() { wind_view_stored_hooks_install(zaroredaz_repaint); }

void wind_pressures_refresh() {
    wind_pressures_update(wind_pressure_type, 1);
    zaroredaz_repaint();
}

void wind_record_time_show() {
    int32_t day = 0, time = 0;
    if (wind_pressure_type != WIND_SOURCE_USER && wind_record_time(wind_pressure_type, &day, &time))
        results_show_time(day, time);
    else
        status_show_cursor();
}

bool wind_pressures_step(int32_t id) {
    if (view_mode != VIEW_WIND_PRESSURE || wind_pressure_type == WIND_SOURCE_USER) return false;
    const int32_t big = 1 << 30;
    int32_t step = 0;
    switch (id) {
        case IDM_NEXT_STEP: step = 1; break;
        case IDM_PREVIOUS_STEP: step = -1; break;
        case IDM_FIRST_STEP: step = -big; break;
        case IDM_LAST_STEP: step = big; break;
        case IDM_JUMP_AHEAD: step = results_step_count; break;
        case IDM_JUMP_BACK: step = -results_step_count; break;
        default: return false;
    }
    const int32_t before = wind_record_step(wind_pressure_type, 0);
    if (wind_record_step(wind_pressure_type, step) == before) return true;
    wind_pressures_refresh();
    wind_record_time_show();
    sketch_status_update();
    return true;
}
