// The building check's WPC step and the project's .pld path.
#include "results/WpcCheck.h"

#include "core/Error.h"
#include "model/Levelw.h"
#include "model/Search.h"
#include "project/ProjectName.h"
#include "schedules/WindPressure.h"
#include "zaroredaz/Bsketch.h"
#include "zaroredaz/CheckList.h"

static int project_file_path(char* out, const char* ext) {
    out[0] = 0;
    if (project_untitled()) return 1;
    return path_make(out, project_drive, project_dir, project_name, ext);
}

int pld_path_of_project(char* out) { return project_file_path(out, ".pld"); }
int wpc_default_path(char* out) { return project_file_path(out, ".wpc"); }

static void problem_at(int kind, int32_t number, const char* text) {
    FindItem* at = kind ? find_item_by_number(number, kind) : nullptr;
    if (at)
        check_problem_add(at->level, at->row, at->col, text);
    else
        check_problem_add(level_lowest, 0, 0, text);
}

static int wpc_check() {
    char pld[PATH_MAKE_SIZE];
    if (pld_path_of_project(pld)) {
        problem_at(0, 0, " No paths match the WPC file.");
        return 1;
    }
    return wpc_building_check(pld, problem_at) > 0;
}

void wpc_check_install() { check_building_wpc_hook = wpc_check; }

void wpc_zero_xy_problems_show(const std::vector<WpcLocation>& items) {
    check_problems_clear();
    wpc_zero_xy_report(items, problem_at);
    if (check_problems_show_hook) check_problems_show_hook();
}
