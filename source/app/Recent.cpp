// Recent projects list and its file.
#include "app/Recent.h"

#include <cstdio>
#include <cstring>

#include "shell/Startup.h"
#include "core/Error.h"
#include "core/FileReplace.h"
#include "core/Parse.h"
#include "core/Reader.h"
#include "model/RunControl.h"

char recent_projects[RECENT_PROJECT_MAX][RECENT_PATH_SIZE];
int16_t recent_project_count = 0;

void recent_projects_reset() {
    std::memset(recent_projects, 0, sizeof recent_projects);
    recent_project_count = 0;
}

void recent_projects_file_path(char* out) { path_make(out, data_drive, data_dir, "Projects", ".txt"); }

// The first line of a file (at most size - 1 characters, CRs dropped); "" when unreadable.
static void first_line_of(const char* path, char* line, int size) {
    line[0] = '\0';
    FILE* f = std::fopen(path, "rb");
    if (!f) return;
    int n = 0, c;
    while ((c = std::fgetc(f)) != EOF && c != '\n')
        if (c != '\r' && n < size - 1) line[n++] = (char)c;
    line[n] = '\0';
    std::fclose(f);
}

static int error_count_now() { return error_report(ERR_COUNT_READ, "", 0, ""); }

void read_recent_projects() {
    char path[STARTUP_PATH_SIZE];
    recent_projects_file_path(path);
    if (file_nul_refused(path) || reader_open(path, 0, __FILE__, __LINE__)) return;

    char words[3][32];
    bool read_all = true;
    for (auto& w : words)
        if (!read_token(w, 0, sizeof w)) {
            w[0] = '\0';
            read_all = false;
        }
    bool good = false;
    if (read_all && std::strcmp(words[0], "RecentProjectsFile") == 0 && std::strcmp(words[1], "VorodiD") == 0)
        for (int v = prj_version_index; v >= 1 && !good; v--)
            good = std::strcmp(words[2], prj_versions[v]) == 0;
    if (!good) {
        char line[256];
        first_line_of(path, line, sizeof line);
        ERR_REPORT(SEV_WARNING, "Bad recent projects file: ", path);
        ERR_REPORT(SEV_ERROR, "Invalid header data: ", line);
        reader_close();
        return;
    }

    int count = read_short(1);
    if (count < 0) count = 0;
    if (count > RECENT_PROJECT_MAX) count = RECENT_PROJECT_MAX;
    int n = 0;
    for (int i = 0; i < count; i++) {
        char line[RECENT_PATH_SIZE + 1];  // a slot's 259 characters
        int errors = error_count_now();
        if (!read_token(line, 3, sizeof line)) {
            if (error_count_now() != errors) continue;  // overlong line, reported and skipped
            break;
        }
        if (line[0]) std::strcpy(recent_projects[n++], line);  // an empty line is an unused slot
    }
    recent_project_count = (int16_t)n;
    reader_close();
}

void write_recent_projects() {
    char path[STARTUP_PATH_SIZE];
    recent_projects_file_path(path);
    FileReplace replace;
    FILE* f = file_replace_open(path, "w", &replace);
    if (!f) {
        ERR_REPORT(SEV_ERROR, "Could not open Projects.txt.");
        return;
    }
    std::fprintf(f, "RecentProjectsFile VorodiD %s   ! file type identification\n",
                 prj_versions[prj_version_index]);
    std::fprintf(f, "  %d     ! numberof projects\n", recent_project_count);
    for (int i = 0; i < RECENT_PROJECT_MAX; i++)
        std::fprintf(f, "%s\n", i < recent_project_count ? recent_projects[i] : "");
    file_replace_close(&replace);
}

void recent_projects_remove(int index) {
    if (index < 0 || index >= recent_project_count) return;
    for (int i = index; i + 1 < recent_project_count; i++)
        std::strcpy(recent_projects[i], recent_projects[i + 1]);
    recent_project_count--;
    recent_projects[recent_project_count][0] = '\0';
}

int recent_projects_add(const char* path) {
    if (!path || std::strlen(path) >= (size_t)RECENT_PATH_SIZE) return 0;
    for (int i = 0; i < recent_project_count; i++)
        if (std::strcmp(recent_projects[i], path) == 0) {
            recent_projects_remove(i);
            break;
        }
    if (recent_project_count == RECENT_PROJECT_MAX) recent_projects_remove(0);
    std::strcpy(recent_projects[recent_project_count++], path);
    return 1;
}

int recent_projects_menu_items(RecentMenuItem items[RECENT_PROJECT_MAX], RecentPathCompact compact,
                               void* context) {
    if (recent_project_count <= 0) {
        items[0].id = RECENT_MENU_NONE_ID;
        std::strcpy(items[0].text, "none");
        return 1;
    }
    const int count = recent_project_count > RECENT_PROJECT_MAX ? RECENT_PROJECT_MAX : recent_project_count;
    for (int k = 0; k < count; k++) {
        const int index = count - 1 - k;
        char shown[RECENT_PATH_SIZE];
        std::strcpy(shown, recent_projects[index]);
        if (compact) compact(shown, RECENT_MENU_PATH_WIDTH, context);
        items[k].id = RECENT_MENU_FIRST_ID + index;
        std::snprintf(items[k].text, sizeof items[k].text, "&%d %s", k + 1, shown);
    }
    return count;
}
