#include "project/ProjectName.h"

#include "core/FileBeside.h"

char project_name[PROJECT_NAME_SIZE];
char project_drive[PROJECT_DRIVE_SIZE];
char project_dir[PROJECT_DIR_SIZE];
char project_path[PROJECT_PATH_SIZE] = "";
char project_temp_path[PROJECT_PATH_SIZE] = "";
char project_backup_path[PROJECT_PATH_SIZE] = "";
int32_t prj_converted = 0;

bool project_untitled() { return project_name[0] == '\0' || project_name[0] == ' '; }

std::string project_data_path(const char* name) {
    return file_beside((std::string(project_drive) + project_dir).c_str(), name);
}
