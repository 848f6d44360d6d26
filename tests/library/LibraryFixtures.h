// What the library tests share: their fixture files, the length of a list, and a world with
// the library lists, the conversion steps and the scratch files in a test folder.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "TestSupport.h"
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
};
