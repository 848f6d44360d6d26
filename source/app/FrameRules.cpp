#include "app/FrameRules.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "shell/AppState.h"
#include "shell/Startup.h"
#include "core/Error.h"
#include "model/RunControl.h"

int32_t toolbar_height_for_width(int32_t width) {
    if (width >= 470) return 25;
    if (width >= 254) return 52;
    if (width >= 156) return 79;
    if (width >= 149) return 106;
    return 133;
}

// First visible cell of one axis: the cursor in the middle, or the view flush with an edge.
static int32_t view_origin(int32_t view, int32_t grid, int32_t cursor, int32_t bar, int32_t c) {
    int32_t half = view / 2;
    if (half < cursor && cursor < grid - half) return cursor - half;
    if (cursor < view - bar / c) return 0;
    return grid - view;
}

ViewLayout view_layout_compute(int32_t width, int32_t avail, int32_t cxv, int32_t cyh, int32_t c,
                               int32_t grid_cols, int32_t grid_rows, int32_t cursor_col, int32_t cursor_row) {
    ViewLayout v{};
    if (c < 1) c = 1;
    int32_t h = std::min(avail, grid_rows * c);
    int32_t w = std::min(width, grid_cols * c);
    v.view_rows = std::min(grid_rows, (h + c / 2 + 1) / c);
    v.view_cols = std::min(grid_cols, (w + c / 2 + 1) / c);
    if (v.view_cols < grid_cols) {
        if (avail >= grid_rows * c + cyh)
            h += cyh;
        else
            v.view_rows = (h + c / 2 + 1 - cyh) / c;
    }
    if (v.view_rows < grid_rows) {
        if (width >= grid_cols * c + cxv)
            w += cxv;
        else
            v.view_cols = (w + c / 2 + 1 - cxv) / c;
    }
    v.view_rows = std::max(0, v.view_rows);
    v.view_cols = std::max(0, v.view_cols);
    v.width = std::max(0, w);
    v.height = std::max(0, h);
    v.view_col = std::max(0, view_origin(v.view_cols, grid_cols, cursor_col, cxv, c));
    v.view_row = std::max(0, view_origin(v.view_rows, grid_rows, cursor_row, cyh, c));
    return v;
}

// An input file named by the project, a relative name in the project's folder; "null" names
// none, and a path too long to hold is none either (a cut one could name another file).
static void named_file(char path[FRAME_PATH_SIZE], const char* name) {
    const std::string open = project_data_path(name);
    if (std::strcmp(name, "null") == 0 || open.size() >= (size_t)FRAME_PATH_SIZE)
        path[0] = '\0';
    else
        std::snprintf(path, FRAME_PATH_SIZE, "%s", open.c_str());
}

int command_file_path(int32_t id, char path[FRAME_PATH_SIZE], const char** extension) {
    static const struct {
        int32_t id;
        const char* extension;
    } project_files[] = {
        {4147, ".pld"}, {4153, ".age"}, {4152, ".ach"}, {4159, ".cbw"}, {4160, ".csm"},
        {4155, ".log"}, {4150, ".bal"}, {4154, ".ebw"}, {4151, ".val"},
    };
    path[0] = '\0';
    for (const auto& f : project_files) {
        if (f.id != id) continue;
        path_make(path, project_drive, project_dir, project_name, f.extension);
        *extension = f.extension;
        return 1;
    }
    switch (id) {
        case 4148:
            named_file(path, weather_file);
            *extension = ".wth";
            return 1;
        case 4146:
            named_file(path, contaminant_file);
            *extension = ".ctm";
            return 1;
        case 4149:
            named_file(path, wpc_settings.wpc_path);
            *extension = ".wpc";
            return 1;
        case 4134:
            named_file(path, cvf_file);
            *extension = ".cvf";
            return 1;
        case 4145:
            named_file(path, dvf_file);
            *extension = ".dvf";
            return 1;
        case 4163:
            path_make(path, data_drive, data_dir, "VOZORAR2", ".log");
            *extension = ".log";
            return 1;
        case 4161: {
            // The solver keeps its log in the sibling folder whose name ends in X.
            char folder[STARTUP_DIR_SIZE];
            std::snprintf(folder, sizeof folder, "%s", data_dir);
            size_t n = std::strlen(folder);
            if (n >= 2) folder[n - 2] = 'X';
            path_make(path, data_drive, folder, "DEDUVAV2", ".log");
            *extension = ".log";
            return 1;
        }
        default:
            return 0;
    }
}

const char* const about_no_date = "xx/xx/xx xx:xx";

void about_date_text(time_t t, char* out, int size) {
    static const char* const months[12] = {"January",   "February", "March",    "April",
                                           "May",       "June",     "July",     "August",
                                           "September", "October",  "November", "December"};
    struct tm* lt = std::localtime(&t);
    if (!lt) {
        std::snprintf(out, size, "%s", about_no_date);
        return;
    }
    std::snprintf(out, size, "%s %02d, %4d  %02d:%02d", months[lt->tm_mon], lt->tm_mday, lt->tm_year + 1900,
                  lt->tm_hour, lt->tm_min);
}
