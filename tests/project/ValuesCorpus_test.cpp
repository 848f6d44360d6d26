// The values file reader's fuzz corpus (tests/fixtures/fuzz/values/) read on every test run: no
// file may crash the reader, both depths accept or refuse a file alike, and a project that names
// the file as its CVF and DVF opens and keeps the file's name, with a WARNING when it was refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "PrjWorld.h"
#include "model/ValuesFile.h"
#include "model/RunControl.h"

namespace {

struct ValuesCorpus : ProjectWorld {
    static std::vector<std::string> corpus() {
        std::vector<std::string> files;
        for (const auto& entry :
             std::filesystem::directory_iterator(std::string(VORODID_FIXTURES) + "/fuzz/values"))
            if (entry.is_regular_file()) files.push_back(entry.path().string());
        std::sort(files.begin(), files.end());
        return files;
    }
    // values_file_read on a copy of the path; the result, with the path it leaves.
    static int read(const std::string& file, const char* kind, ValuesFileInfo* info, int depth,
                    std::string* left) {
        char path[PROJECT_PATH_SIZE];
        std::snprintf(path, sizeof path, "%s", file.c_str());
        int r = values_file_read(path, kind, info, depth);
        *left = path;
        return r;
    }
};

TEST_F(ValuesCorpus, EveryFileReadsSafely) {
    std::vector<std::string> files = corpus();
    ASSERT_FALSE(files.empty());
    int accepted = 0;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        int result[2] = {1, 1};
        for (int k = 0; k < 2; k++) {
            const char* kind = k == 0 ? "CVF" : "DVF";
            ValuesFileInfo info = {0, nullptr, "", 1, 1};
            std::string left;
            int shallow = read(file, kind, &info, 1, &left);
            int32_t count = info.count;
            result[k] = read(file, kind, &info, 2, &left);
            EXPECT_EQ(result[k], shallow);
            EXPECT_EQ(info.count, count);
            EXPECT_EQ(info.names != nullptr, result[k] == 0);
            EXPECT_EQ(left, result[k] == 0 ? file : "null");
            values_file_info_clear(&info);
            accepted += result[k] == 0;
        }

        // A project naming the file as both its CVF and DVF opens whatever the file holds.
        project_new_model();
        std::snprintf(cvf_file, sizeof cvf_file, "%s", file.c_str());
        std::snprintf(dvf_file, sizeof dvf_file, "%s", file.c_str());
        ASSERT_EQ(save_as("names.prj"), 0) << log.text();
        error_report(ERR_COUNT_RESET, "", 0, "");
        ASSERT_EQ(open_file(dir.file("names.prj")), 1) << log.text();
        // The names are kept for the next save, a file refused with a WARNING naming it.
        EXPECT_EQ(std::string(cvf_file), file);
        EXPECT_EQ(std::string(dvf_file), file);
        EXPECT_EQ(log.text().find("Values file could not be read: " + file + "\n") != std::string::npos,
                  result[0] != 0 || result[1] != 0);
        EXPECT_EQ(cvf_info.count > 0, result[0] == 0);
        EXPECT_EQ(dvf_info.count > 0, result[1] == 0);
        EXPECT_EQ(errors() > 0, result[0] != 0 || result[1] != 0) << log.text();
    }
    EXPECT_GT(accepted, 1);
}

}  // namespace
