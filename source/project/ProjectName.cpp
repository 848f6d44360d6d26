#include "project/ProjectName.h"

char project_name[PROJECT_NAME_SIZE];
char project_drive[PROJECT_DRIVE_SIZE];
char project_dir[PROJECT_DIR_SIZE];

bool project_untitled() { return project_name[0] == '\0' || project_name[0] == ' '; }
