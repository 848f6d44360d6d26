// The fuzz corpora of the configuration and recent projects readers (tests/fixtures/fuzz/config/
// and recent/) read on every test run: no file may hang or crash its reader, and what a file
// gave is written so that it reads back without any ERROR and writes the same text again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "shell/Config.h"
#include "app/Recent.h"
#include "shell/Startup.h"
#include "core/Reader.h"
#include "zaroredaz/Layers.h"
#include "core/Palette.h"

namespace {

const char sep = (char)std::filesystem::path::preferred_separator;

// The drawing's colour globals, which a version "2.4" file sets, as they were before the test.
struct ColorsKept {
    int16_t* globals[11] = {&color_foreground,       &color_background, &color_controls,     &color_undefined,
                            &color_draw_line,        &color_sublevel,   &color_flow_results, &color_ducts,
                            &color_pressure_results, &color_errors,     &color_highlight};
    int16_t saved[11];
    ColorsKept() {
        for (int i = 0; i < 11; i++) saved[i] = *globals[i];
    }
    ~ColorsKept() {
        for (int i = 0; i < 11; i++) *globals[i] = saved[i];
    }
};

struct SettingsCorpus : ::testing::Test {
    ReporterReset reporter;
    LogCapture log;
    TempDir dir;
    ColorsKept colors;
    SettingsCorpus() {
        reader_reset();
        data_drive[0] = '\0';
        std::snprintf(data_dir, sizeof data_dir, "%s%c", dir.path.string().c_str(), sep);
    }
    ~SettingsCorpus() override {
        reader_reset();
        config_reset();
        recent_projects_reset();
        startup_reset();
    }
    int errors() { return error_report(ERR_COUNT_READ, "", 0, ""); }
    static std::vector<std::string> corpus(const char* name) {
        std::vector<std::string> files;
        for (const auto& entry :
             std::filesystem::directory_iterator(std::string(VORODID_FIXTURES) + "/fuzz/" + name))
            if (entry.is_regular_file()) files.push_back(entry.path().string());
        std::sort(files.begin(), files.end());
        return files;
    }
    // Each file of the corpus as the file that read() reads; write() writes it back.
    void check(const char* name, const std::string& target, void (*reset)(), void (*read)(),
               void (*write)()) {
        std::vector<std::string> files = corpus(name);
        ASSERT_FALSE(files.empty());
        for (const std::string& file : files) {
            SCOPED_TRACE(file);
            std::filesystem::copy_file(file, target, std::filesystem::copy_options::overwrite_existing);
            reset();
            read();
            error_report(ERR_COUNT_RESET, "", 0, "");
            write();
            const std::string first = read_text_file(target);
            reset();
            read();
            write();
            EXPECT_EQ(errors(), 0) << log.text();
            EXPECT_EQ(read_text_file(target), first);
        }
    }
};

TEST_F(SettingsCorpus, EveryConfigurationFileReadsAndWritesBack) {
    check("config", dir.file("Zefrin.cfg"), config_reset, read_config_file, write_config_file);
}

TEST_F(SettingsCorpus, EveryRecentProjectsFileReadsAndWritesBack) {
    check("recent", dir.file("Projects.txt"), recent_projects_reset, read_recent_projects,
          write_recent_projects);
}

}  // namespace
