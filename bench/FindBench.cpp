// Time of Find All in the Find & Replace window and of the Find window's list of zone names on a
// building of many zones, with the windows on the screen (run under Wine with a display).
//
//   vorodid_find_bench [LEVELS]            (default 10 levels of 50 rooms: 500 zones)
//
// Each level holds 5 x 10 rooms enclosed by walls, each room a zone. The figures are wall-clock
// times, the best of three: the search alone, Find All with its list filled and drawn, Replace All
// over the listed zones (a number alone, and a choice with a number; the mean of 100 runs, without
// the window's drawing), and the Find window's kind changed to zones (its name list filled).
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "VORODID.h"
#include "core/MsgBox.h"
#include "model/Levelw.h"
#include "model/Search.h"
#include "model/Zones.h"
#include "model/ui/SrchDlg.h"
#include "project/Prjinout.h"
#include "shell/Wutils.h"
#include "zaroredaz/Layers.h"
#include "zaroredaz/Walls.h"

namespace {

constexpr int ROOM = 6;  // cells between wall lines
constexpr int ROWS = 5, COLS = 10;

int32_t zones_named = 0;
bool zone_named(void*, Zone* zone) {
    std::snprintf(zone->name, sizeof zone->name, "Z%d", (int)++zones_named);
    return true;
}

CellCode wall_joint(int i, int j) {
    const bool top = i == 0, bottom = i == ROWS, left = j == 0, right = j == COLS;
    if (top && left) return CELL_WALL_RD;
    if (top && right) return CELL_WALL_DL;
    if (bottom && right) return CELL_WALL_UL;
    if (bottom && left) return CELL_WALL_UR;
    if (top) return CELL_WALL_TEE_RDL;
    if (bottom) return CELL_WALL_TEE_URL;
    if (left) return CELL_WALL_TEE_URD;
    if (right) return CELL_WALL_TEE_UDL;
    return CELL_WALL_CROSS;
}

// The rooms of the current level, each made a zone.
void level_rooms() {
    const int32_t r0 = 2, c0 = 2;
    for (int i = 0; i <= ROWS; i++)
        for (int j = 0; j <= COLS; j++) wall_layer[r0 + i * ROOM][c0 + j * ROOM] = wall_joint(i, j);
    for (int i = 0; i < ROWS; i++)
        for (int j = 0; j < COLS; j++) {
            icon_layer[r0 + i * ROOM + 1][c0 + j * ROOM + 1] = CELL_ZONE;
            object_layer[r0 + i * ROOM + 1][c0 + j * ROOM + 1] = ZONE_UNDEFINED;
        }
    sketch_walls_complete(0);
    sketch_zones_fill(0, 0);
    for (int i = 0; i < ROWS; i++)
        for (int j = 0; j < COLS; j++) {
            cursor_row = r0 + i * ROOM + 1;
            cursor_col = c0 + j * ROOM + 1;
            zone_new_at_cursor(nullptr);
        }
}

void pump() {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

double seconds() {
    LARGE_INTEGER t, f;
    QueryPerformanceCounter(&t);
    QueryPerformanceFrequency(&f);
    return (double)t.QuadPart / (double)f.QuadPart;
}

// Best wall-clock time of three runs of `run` (each after `before`), the window drawn at its end.
double best_of_three(HWND window, const std::function<void()>& before, const std::function<void()>& run) {
    double best = 1e30;
    for (int k = 0; k < 3; k++) {
        before();
        pump();
        const double t0 = seconds();
        run();
        UpdateWindow(window);
        pump();
        best = std::min(best, seconds() - t0);
    }
    return best;
}

void command(HWND w, int id, int code) { SendMessageA(w, WM_COMMAND, MAKEWPARAM(id, code), 0); }

void choose(HWND w, int id, int index) {
    SendDlgItemMessageA(w, id, CB_SETCURSEL, index, 0);
    command(w, id, CBN_SELCHANGE);
}

}  // namespace

int main(int argc, char** argv) {
    const int levels = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    message_box_set_unattended(true);
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    sketch_arrays_alloc();
    project_new_model();
    for (int i = 1; i < levels; i++) level_insert(level_highest, 3.0f);
    zone_sheet_hook = zone_named;
    for (Level* lv = level_lowest; lv; lv = lv->next) {
        level_set_current(lv);
        level_rooms();
    }
    level_set_current(level_lowest);
    std::printf("%d levels, %d zones\n", levels, (int)zone_count);

    replace_window_open(nullptr);
    HWND replace = replace_window;
    if (!replace) {
        std::printf("Find & Replace did not open\n");
        return 1;
    }
    choose(replace, IDC_REPLACE_KIND, RK_ZONE);
    const auto clear = [replace] { choose(replace, IDC_REPLACE_KIND, RK_ZONE); };
    const double search = best_of_three(replace, clear, [] {
        replace_search_run(RK_ZONE, -1, "", 0, 0.0f, 0.0f, 0, 0, 0);
    });
    const double find_all = best_of_three(replace, clear, [replace] { command(replace, IDC_REPLACE_FIND_ALL, BN_CLICKED); });
    const int listed = (int)SendDlgItemMessageA(replace, IDC_REPLACE_LIST, LB_GETCOUNT, 0, 0);
    std::printf("Find & Replace, Find All over the zones: %d items listed\n", listed);
    std::printf("  search alone               %9.1f ms\n", 1000.0 * search);
    std::printf("  Find All, list filled      %9.1f ms  (%.3f ms per item)\n", 1000.0 * find_all,
                listed ? 1000.0 * find_all / listed : 0.0);

    // Replace All over the zones Find All listed: Temperature alone, then "1D Zone" with Floor Area.
    constexpr int REPLACE_RUNS = 100;
    const auto replace_runs = [](int32_t choice, const char* text, int32_t number, float value) {
        replace_set_choice = choice >= 0;
        replace_set_number = number >= 0;
        for (int k = 0; k < REPLACE_RUNS; k++)
            replace_apply(RK_ZONE, choice < 0 ? 0 : choice, text, number < 0 ? 0 : number, value);
    };
    const auto nothing = [] {};
    const double number_only = best_of_three(replace, nothing, [&] { replace_runs(-1, "", 1, 295.0f); });
    const double both = best_of_three(replace, nothing, [&] { replace_runs(0, "True", 0, 20.0f); });
    std::printf("Replace All over the %d listed zones (mean of %d, without drawing)\n", (int)search_list_length(),
                REPLACE_RUNS);
    std::printf("  a number                   %9.3f ms\n", 1000.0 * number_only / REPLACE_RUNS);
    std::printf("  a choice and a number      %9.3f ms\n", 1000.0 * both / REPLACE_RUNS);
    SendMessageA(replace, WM_CLOSE, 0, 0);

    find_window_open(nullptr);
    HWND find = find_window;
    if (!find) {
        std::printf("Find did not open\n");
        return 1;
    }
    const double names = best_of_three(find, [find] { choose(find, IDC_FIND_KIND, FIND_PATH); },
                                       [find] { choose(find, IDC_FIND_KIND, FIND_ZONE); });
    const int named = (int)SendDlgItemMessageA(find, IDC_FIND_NAME, CB_GETCOUNT, 0, 0);
    std::printf("Find, kind Zone: %d names listed\n  name list filled           %9.1f ms  (%.3f ms per name)\n",
                named, 1000.0 * names, named ? 1000.0 * names / named : 0.0);
    SendMessageA(find, WM_CLOSE, 0, 0);
    return 0;
}
