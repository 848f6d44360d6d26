// A whole project for the driver tests: the layers allocated, a new project loaded, the
// scratch and backup files in a test folder, and helpers that save and open project files
// there. Fixtures of whole projects live in tests/fixtures/project/whole/.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "SheetHooks.h"
#include "StateReset.h"
#include "TestSupport.h"
#include "core/Error.h"
#include "core/MsgBox.h"
#include "core/Reader.h"
#include "model/Control.h"
#include "model/ModelFlags.h"
#include "model/ModelList.h"
#include "model/Prjpack.h"
#include "project/PrjRead.h"
#include "project/PrjSave.h"
#include "project/Prjinout.h"
#include "zaroredaz/Layers.h"

inline std::string whole_fixture_path(const std::string& name) {
    return std::string(VORODID_FIXTURES) + "/project/whole/" + name;
}
inline std::string whole_fixture(const std::string& name) { return read_text_file(whole_fixture_path(name)); }

inline void project_path_set(const std::string& path) {
    std::snprintf(project_path, sizeof project_path, "%s", path.c_str());
}

inline void project_world_reset() {
    project_free_all();
    state_reset_all();
    prj_converted = 0;
    project_path[0] = project_temp_path[0] = project_backup_path[0] = '\0';
    for (auto& step : project_convert_steps) step = nullptr;
    control_check_problem_hook = nullptr;
    sheets_restore_defaults();
}

struct ProjectWorld : ::testing::Test {
    ReporterReset reporter;
    LogCapture log;
    TempDir dir;

    void SetUp() override {
        project_world_reset();
        std::snprintf(project_temp_path, sizeof project_temp_path, "%s", dir.file("PROJECT.TMP").c_str());
        std::snprintf(project_backup_path, sizeof project_backup_path, "%s", dir.file("PROJECT.BKP").c_str());
        sketch_arrays_alloc();
        project_new_model();
    }
    void TearDown() override { project_world_reset(); }

    int errors() { return error_report(ERR_COUNT_READ, "", 0, ""); }
    bool logged(const std::string& text) { return log.text().find(text) != std::string::npos; }

    // Packs and saves the model as `name` in the test folder; the result of the save.
    int save_as(const std::string& name) {
        project_path_set(dir.file(name));
        return project_pack_and_save();
    }
    // Opens the file as the Open command does, after a New; the result of the open.
    int open_file(const std::string& path) {
        project_new_model();
        project_path_set(path);
        return project_open_model();
    }
    int open_text(const std::string& text, const std::string& name = "input.prj") {
        write_text_file(dir.file(name), text);
        return open_file(dir.file(name));
    }
    std::string text_of(const std::string& name) { return read_text_file(dir.file(name)); }
    // Opens the file as the editor does, its message boxes answered: "caption: text" of every box
    // shown, in order, without its source line; *opened gets the open's result.
    std::vector<std::string> open_boxes(const std::string& path, int* opened = nullptr) {
        error_report(ERR_COUNT_RESET, "", 0, "");
        message_box_reset();
        message_box_set_unattended(true);
        error_mode = 2;
        const int result = open_file(path);
        error_mode = 0;
        message_box_set_unattended(false);
        if (opened) *opened = result;
        std::vector<std::string> said;
        for (const ShownBox& box : message_box_history()) {
            std::string text = box.text.substr(0, box.text.find("\n  (file "));
            text.erase(0, text.find_first_not_of(' '));
            said.push_back(box.caption + ": " + text);
        }
        return said;
    }
};
