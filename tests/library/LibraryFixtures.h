// What the library tests share: their fixture files, the length of a list, and a world with
// the library lists, the conversion steps and the scratch files in a test folder.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/Error.h"
#include "core/MsgBox.h"
#include "core/Reader.h"
#include "library/LibConvert.h"
#include "library/Library.h"
#include "project/Prjinout.h"

inline std::string fixture_path(const std::string& name) {
    return std::string(VORODID_FIXTURES) + "/library/" + name;
}

template <class T>
int list_length(T* first) {
    int n = 0;
    for (; first; first = first->next) n++;
    return n;
}

class LibraryFileWorld : public ::testing::Test {
protected:
    ReporterReset reporter;
    LogCapture log;
    TempDir dir;
    char path[LIBRARY_PATH_SIZE] = "";
    char description[LIBRARY_DESC_SIZE] = "";
    void SetUp() override {
        reader_reset();
        library_lists_start();
        library_convert_install();
        std::snprintf(library_backup_path, sizeof library_backup_path, "%s", dir.file("LIBRARY.BKP").c_str());
        std::snprintf(project_temp_path, sizeof project_temp_path, "%s", dir.file("PROJECT.TMP").c_str());
    }
    void TearDown() override {
        reader_reset();
        library_lists_free();
        project_temp_path[0] = '\0';
    }
    // The boxes of the read of `file` as a library of the kind, unattended ("caption: message",
    // without the source line), and in `read` whether it was read.
    std::vector<std::string> read_boxes(const std::string& file, int kind, int* read) {
        std::snprintf(path, sizeof path, "%s", file.c_str());
        library_lists_start();
        error_report(ERR_COUNT_RESET, "", 0, "");
        message_box_reset();
        message_box_set_unattended(true);
        error_mode = 2;
        *read = library_file_read(path, description, kind);
        error_mode = 0;
        message_box_set_unattended(false);
        std::vector<std::string> said;
        for (const ShownBox& box : message_box_history()) {
            std::string message = box.text.substr(0, box.text.find("\n  (file "));
            said.push_back(box.caption + ": " + message.substr(message.find_first_not_of(' ')));
        }
        return said;
    }
};
