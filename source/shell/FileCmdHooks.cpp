#include "shell/FileCmdHooks.h"

#include "project/PrjSave10.h"
#include "project/PrjSave20.h"
#include "project/PrjSave21.h"

void (*search_list_free_hook)() = nullptr;
int (*results_file_open_hook)(const char* project_name) = nullptr;
int (*building_renumber_hook)() = nullptr;
OlderFormatWriter older_format_writers[OLDER_FORMAT_COUNT] = {{project_check_v21, project_save_v21},
                                                               {project_check_v20, project_save_v20},
                                                               {project_check_v10, project_save_v10}};
int32_t wind_pages_always = 0;
bool save_done = false;

void save_done_clear() { save_done = false; }
bool save_done_get() { return save_done; }
