// The generated buildings of the benchmarks: a project of levels of rooms drawn through the
// model (walls, zones, doors, windows, cracks, optionally a duct system and a source in every
// room) and saved.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "contaminants/SourceSink.h"
#include "core/Error.h"
#include "elements/FlowElement.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/Levelw.h"
#include "model/Paths.h"
#include "model/Prjpack.h"
#include "model/Sources.h"
#include "model/Zones.h"
#include "project/PrjSave.h"
#include "project/Prjinout.h"
#include "zaroredaz/Layers.h"
#include "zaroredaz/Walls.h"

#include "BenchProject.h"

namespace {

// Runs fn in a child process and passes its result back: false when the child failed.
template <class T, class F>
bool in_child(T* result, F fn) {
    int fd[2];
    if (pipe(fd) != 0) return false;
    std::fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        close(fd[0]);
        T r = fn();
        ssize_t w = write(fd[1], &r, sizeof r);
        _exit(w == (ssize_t)sizeof r ? 0 : 1);
    }
    close(fd[1]);
    ssize_t got = read(fd[0], result, sizeof *result);
    close(fd[0]);
    int st = 0;
    waitpid(pid, &st, 0);
    return got == (ssize_t)sizeof *result && WIFEXITED(st) && WEXITSTATUS(st) == 0;
}

constexpr int ROOM = 6;  // cells between wall lines

// A building of `levels` levels on a rows x cols grid, each with nr x nc rooms.
struct Shape {
    int rows, cols, levels, nr, nc;
    bool ducts = true;     // a duct system in every room
    bool sources = false;  // a source of the first species in every room
    int32_t ctm_end = 0;   // s: above 0, a transient contaminant run of day 1 in 5-minute steps to then
    double water = 0;      // kg/s: above 0, the first species is water vapour, each room's source gives this
    double sf6 = 0;  // kg/s: above 0 (and no water), the first species is non-trace SF6, a source per room
    int tsdens = 0;  // the run control's density varying during the time step
    // Doors between the rooms of neighbouring rows too, in place of cracks, and a window at the
    // end of each row in a contaminant run too (no exhaust fans).
    bool doors_all = false;
};

// The project around the drawing: three species, the flow and duct elements the drawing
// uses, and `levels` empty levels on a rows x cols grid.
std::string base_project(const Shape& s) {
    const int rows = s.rows, cols = s.cols, levels = s.levels;
    std::string t =
        "VorodiD 2.4c 0\n"
        "Generated benchmark building\n"
        "! rows cols ud uf    T   uT     N     wH  u  Ao    a\n";
    char line[256];
    std::snprintf(line, sizeof line, "  %5d %5d  0  0 293.150 2    0.00 10.00 0 0.600 0.280\n", rows, cols);
    t += line;
    t += bench_project_settings(0, 0, 0);
    t += "!date_st time_st  date_0 time_0   date_1 time_1    t_step   t_list   t_scrn\n"
         "  Jan01 00:00:00  Jan01 00:00:00  Jan01 24:00:00  00:05:00 01:00:00 01:00:00\n";
    t += bench_project_restart();
    t += "3 ! contaminants:\n"
         "   1   2   3\n"
         "3 ! species:\n"
         "! # s t   molwt    mdiam       edens       decay       Dm          CCdef        Cp    u...  name\n"
         "  1 1 0  44.0000  0.0000e+00  0.0000e+00  0.0000e+00  2.0000e-05  6.0800e-04 1000.000 0 0 0 0 0 "
         "CO2\n"
         "Carbon dioxide\n"
         "  2 1 0  30.0300  0.0000e+00  0.0000e+00  1.0000e-05  2.0000e-05  0.0000e+00 1000.000 0 0 0 0 0 "
         "HCHO\n"
         "Formaldehyde\n"
         "  3 1 0 146.0600  0.0000e+00  0.0000e+00  0.0000e+00  1.0000e-05  0.0000e+00 1000.000 0 0 0 0 0 "
         "SF6\n"
         "Tracer gas\n"
         "-999\n";
    std::snprintf(line, sizeof line, "%d ! levels plus icon data:\n! #  refHt   delHt  ni  u  name\n",
                  levels);
    t += line;
    for (int i = 1; i <= levels; i++) {
        std::snprintf(line, sizeof line, "  %d %7.3f   3.000 0 0 0 L%d\n!icn col row  #\n", i, 3.0 * (i - 1),
                      i);
        t += line;
    }
    t += "-999\n"
         "0 ! day-schedules:\n-999\n"
         "0 ! week-schedules:\n-999\n"
         "0 ! wind pressure profiles:\n-999\n"
         "0 ! kinetic reactions:\n-999\n"
         "0 ! filter elements:\n-999\n"
         "0 ! filters:\n-999\n"
         "0 ! source/sink elements:\n-999\n"
         "3 ! flow elements:\n"
         "1 23 plr_orfc crack\n"
         "Closed door, 0.01 m2\n"
         " 2.70811e-05 0.00848528 0.5 0.01 0.112838 0.6 30 0 0\n"
         "2 24 dor_door door\n"
         "Interior door, two-way flow\n"
         " 0.0741669 1.76494 0.5 0.01 2 0.8 0.78 0 0 0\n"
         "3 23 plr_orfc window\n"
         "Open window, 0.2 m2\n"
         " 0.00242222 0.169706 0.5 0.2 0.504627 0.6 30 0 0\n"
         "-999\n"
         "1 ! duct elements:\n"
         "1 23 dct_cmf supply\n"
         "Supply fan, 0.02 kg/s\n"
         " 0.02 0\n"
         " 0.2 0.628319 0.0314159 0.2 0.2 0 0 1\n"
         " 0 4 4 2 4 4 0 0\n"
         "-999\n"
         "0 ! control super elements:\n-999\n"
         "0 ! control nodes:\n-999\n"
         "0 ! simple AHS:\n-999\n"
         "0 ! zones:\n-999\n"
         "0 ! initial zone concentrations:\n-999\n"
         "0 ! flow paths:\n-999\n"
         "0 ! duct junctions:\n-999\n"
         "0 ! initial junction concentrations:\n-999\n"
         "0 ! duct segments:\n-999\n"
         "0 ! source/sinks:\n-999\n"
         "0 ! occupancy schedules:\n-999\n"
         "0 ! exposures:\n-999\n"
         "0 ! annotations:\n-999\n"
         "* end project file.\n";
    auto replace = [&t](const char* from, const std::string& to) {
        const size_t at = t.find(from);
        if (at != std::string::npos) t.replace(at, std::strlen(from), to);
    };
    if (s.ctm_end > 0) {
        // Transient contaminants, every 5-minute step written, from 0:00 to the end.
        replace("    0             30  1.00e-04", "    2             30  1.00e-04");
        char dates[96];
        std::snprintf(dates, sizeof dates, "  Jan01 00:00:00  Jan01 00:00:00  Jan01 %02d:%02d:%02d  00:05:00 00:05:00 00:05:00\n",
                      (int)(s.ctm_end / 3600), (int)(s.ctm_end / 60 % 60), (int)(s.ctm_end % 60));
        replace("  Jan01 00:00:00  Jan01 00:00:00  Jan01 24:00:00  00:05:00 01:00:00 01:00:00\n", dates);
    }
    if (s.ctm_end > 0) {
        // The last room of each row blows its air outdoors instead of a window: flows run
        // through every room.
        replace("3 ! flow elements:\n", "4 ! flow elements:\n");
        replace(" 0.00242222 0.169706 0.5 0.2 0.504627 0.6 30 0 0\n-999\n",
                " 0.00242222 0.169706 0.5 0.2 0.504627 0.6 30 0 0\n"
                "4 23 fan_cmf exhaust\nConstant mass flow\n 0.01 0\n-999\n");
    }
    if (s.tsdens)
        replace("!tsdens relax tsmaxi\n     0   0.75    20\n", "!tsdens relax tsmaxi\n     1   0.75    20\n");
    if (s.sf6 > 0 && !(s.water > 0)) {
        replace(
            "  1 1 0  44.0000  0.0000e+00  0.0000e+00  0.0000e+00  2.0000e-05  6.0800e-04 1000.000 0 0 0 0 0 "
            "CO2\nCarbon dioxide\n",
            "  1 1 1 146.0600  0.0000e+00  0.0000e+00  0.0000e+00  1.0000e-05  0.0000e+00 1000.000 0 0 0 0 0 "
            "SF6a\nHeavy tracer\n");
        std::snprintf(line, sizeof line,
                      "1 ! source/sink elements:\n1 SF6a ccf source\nConstant coefficient\n %g 0 3 4\n-999\n",
                      s.sf6);
        replace("0 ! source/sink elements:\n-999\n", line);
    }
    if (s.water > 0) {
        replace("  1 1 0  44.0000  0.0000e+00  0.0000e+00  0.0000e+00  2.0000e-05  6.0800e-04 1000.000 0 0 0 0 0 "
                "CO2\nCarbon dioxide\n",
                "  1 1 1  18.0153  0.0000e+00  0.0000e+00  0.0000e+00  2.0000e-05  6.0000e-03 1000.000 0 0 0 0 0 "
                "H2O\nWater vapour\n");
        std::snprintf(line, sizeof line,
                      "1 ! source/sink elements:\n1 H2O ccf source\nConstant coefficient\n %g 0 3 4\n-999\n", s.water);
        replace("0 ! source/sink elements:\n-999\n", line);
    }
    if (s.sources)
        replace("0 ! source/sink elements:\n-999\n",
                "1 ! source/sink elements:\n1 CO2 ccf source\nConstant coefficient\n 1e-06 2e-07 3 4\n-999\n");
    return t;
}

FlowElement* element_named(FlowElement* list, const char* name) {
    for (FlowElement* e = list; e; e = e->next)
        if (std::strcmp(e->name, name) == 0) return e;
    return nullptr;
}

FlowElement* sheet_path_element = nullptr;
FlowElement* sheet_duct_element = nullptr;
int32_t zones_named = 0;

bool zone_sheet(void*, Zone* zone) {
    std::snprintf(zone->name, sizeof zone->name, "Z%d", (int)++zones_named);
    zone->Vol = 100;
    return true;
}
bool path_sheet(void*, FlowPath* path, int) {
    path->element = sheet_path_element;
    return true;
}
int junction_sheet(void*, Junction*, DuctSegment*) { return 1; }
bool css_sheet(void*, Css* css, int) {
    css->element = cse_list;
    css->mult = 1;
    return true;
}
bool duct_sheet(void*, DuctSegment* duct, int) {
    duct->element = sheet_duct_element;
    return true;
}

void at(int32_t row, int32_t col) {
    cursor_row = row;
    cursor_col = col;
}

// Wall joint of the lattice point (i, j) of an nr x nc block of rooms.
CellCode wall_joint(int i, int j, int nr, int nc) {
    bool top = i == 0, bottom = i == nr, left = j == 0, right = j == nc;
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

// Draws nr x nc rooms on the current level with their zones, a door or window in each right
// wall (in a contaminant run an exhaust fan for the window, but with doors_all), a crack in each
// top wall (with doors_all a door between rooms), in each
// room (with sources) a source, and (with ducts) two terminals fed through a junction.
void level_draw(const Shape& s) {
    const int nr = s.nr, nc = s.nc;
    const int32_t r0 = 2, c0 = 2;
    for (int i = 0; i <= nr; i++)
        for (int j = 0; j <= nc; j++) wall_layer[r0 + i * ROOM][c0 + j * ROOM] = wall_joint(i, j, nr, nc);
    for (int i = 0; i < nr; i++)
        for (int j = 0; j < nc; j++) {
            icon_layer[r0 + i * ROOM + 1][c0 + j * ROOM + 1] = CELL_ZONE;
            object_layer[r0 + i * ROOM + 1][c0 + j * ROOM + 1] = ZONE_UNDEFINED;
        }
    sketch_walls_complete(0);
    sketch_zones_fill(0, 0);
    FlowElement* door = element_named(afe_list, "door");
    FlowElement* crack = element_named(afe_list, "crack");
    FlowElement* window = element_named(afe_list, s.ctm_end > 0 && !s.doors_all ? "exhaust" : "window");
    sheet_duct_element = element_named(dfe_list, "supply");
    for (int i = 0; i < nr; i++)
        for (int j = 0; j < nc; j++) {
            const int32_t top = r0 + i * ROOM, left = c0 + j * ROOM;
            at(top + 1, left + 1);
            color_layer[top + 1][left + 1] = (uint8_t)color_background;
            zone_new_at_cursor(nullptr);

            icon_layer[top + 3][left + ROOM] = CELL_PATH_SMALL;
            at(top + 3, left + ROOM);
            sheet_path_element = j == nc - 1 ? window : door;
            path_new_at_cursor(nullptr);
            icon_layer[top][left + 3] = CELL_PATH_SMALL;
            at(top, left + 3);
            sheet_path_element = s.doors_all && i > 0 ? door : crack;
            path_new_at_cursor(nullptr);
            if (s.sources) {
                icon_layer[top + 2][left + 2] = CELL_SOURCE;
                at(top + 2, left + 2);
                css_new_at_cursor(nullptr);
            }
            if (!s.ducts) continue;

            const int32_t row = top + 4;
            duct_layer[row][left + 2] = CELL_DUCT_H;
            duct_layer[row][left + 4] = CELL_DUCT_H;
            for (int k : {1, 5}) {
                duct_layer[row][left + k] = CELL_TERMINAL;
                at(row, left + k);
                junction_link_zone(junction_new_at_cursor(nullptr), row, left + k);
            }
            duct_layer[row][left + 3] = CELL_JUNCTION;
            at(row, left + 3);
            junction_link_zone(junction_new_at_cursor(nullptr), row, left + 3);
            for (int k : {2, 4}) {
                at(row, left + k);
                duct_new_at_cursor(nullptr);
            }
        }
}


// Child: builds the project of the shape and saves it as path. Exit status 0 when it saved
// without an error.
int generate(const Shape& s, const std::string& dir, const std::string& path) {
    std::string base = dir + "/base.prj";
    FILE* f = std::fopen(base.c_str(), "w");
    if (!f) return 2;
    std::string text = base_project(s);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    sketch_arrays_alloc();
    project_new_model();
    std::snprintf(project_path, sizeof project_path, "%s", base.c_str());
    if (project_open_model() != 1) return 3;
    zone_sheet_hook = zone_sheet;
    path_sheet_hook = path_sheet;
    junction_sheet_hook = junction_sheet;
    duct_sheet_hook = duct_sheet;
    css_sheet_hook = css_sheet;
    for (Level* lv = level_lowest; lv; lv = lv->next) {
        level_set_current(lv);
        level_draw(s);
    }
    level_set_current(level_lowest);
    std::snprintf(project_path, sizeof project_path, "%s", path.c_str());
    if (project_pack_and_save() != 0) return 4;
    return error_report(ERR_COUNT_READ, "", 0, "") == 0 ? 0 : 5;
}


}  // namespace
