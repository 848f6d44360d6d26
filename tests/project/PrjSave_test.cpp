// Saving a project: New then Save writes the default text; a default project opens and saves
// again unchanged; every failure (scratch file, full disk, a writer's ERROR, the replacement)
// leaves the project file as it was and the project modified.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FifoPath.h"
#include "PrjWorld.h"
#include "SheetHooks.h"
#include "WriteFailure.h"
#include "contaminants/Species.h"
#include "core/Disk.h"
#include "elements/FlowElement.h"
#include "model/Control.h"
#include "model/Contssw.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/Levelw.h"
#include "model/Paths.h"
#include "model/RunControl.h"
#include "model/System.h"
#include "model/Zones.h"
#include "project/PrjSave21.h"
#include "project/Prjinout.h"
#include "zaroredaz/Layers.h"

namespace {

struct PrjSave : ProjectWorld {};

TEST_F(PrjSave, NewThenSaveWritesTheDefaultProject) {
    project_modified = 1;
    ASSERT_EQ(save_as("new.prj"), 0);
    EXPECT_EQ(text_of("new.prj"), whole_fixture("new_project.prj"));
    EXPECT_EQ(errors(), 0);
    EXPECT_EQ(project_modified, 0);
}

TEST_F(PrjSave, DefaultProjectOpensAndSavesUnchanged) {
    ASSERT_EQ(open_file(whole_fixture_path("new_project.prj")), 1);
    EXPECT_EQ(errors(), 0) << log.text();
    EXPECT_EQ(project_modified, 0);
    ASSERT_EQ(save_as("again.prj"), 0);
    EXPECT_EQ(text_of("again.prj"), whole_fixture("new_project.prj"));
    // The file read is kept as the working copy.
    EXPECT_EQ(read_text_file(project_backup_path), whole_fixture("new_project.prj"));
}

TEST_F(PrjSave, EchoFlagAndDescriptionAreWrittenBack) {
    std::string text = whole_fixture("new_project.prj");
    text.replace(0, text.find('\n') + 2, "VorodiD 2.4c 1\nOffice block, 3 floors\n");
    ASSERT_EQ(open_text(text), 1) << log.text();
    EXPECT_EQ(log_echo, 1);
    EXPECT_STREQ(project_description, "Office block, 3 floors");
    ASSERT_EQ(save_as("echo.prj"), 0);
    EXPECT_EQ(text_of("echo.prj"), text);
    log_echo = 0;
}

// Every way a save can fail keeps the old project file and the modified mark.
TEST_F(PrjSave, FailuresKeepTheProjectFile) {
    struct Case {
        const char* what;
        std::string temp;      // scratch file path ("" keeps the test folder's)
        std::string project;   // project file path ("" the test folder's old.prj)
        const char* message;
    };
    std::vector<Case> cases = {
        {"scratch file cannot be opened", dir.file("missing/PROJECT.TMP"), "",
         "Could not open temporary file: "},
        {"project folder gone", "", dir.file("gone/old.prj"), " Failed to open "},
    };
    cases.push_back({"disk full while writing", "", "", "Did not save project file because of errors"});
    const std::string old_text = "old project text\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        error_report(ERR_COUNT_RESET, "", 0, "");
        write_text_file(dir.file("old.prj"), old_text);
        if (!c.temp.empty()) std::snprintf(project_temp_path, sizeof project_temp_path, "%s", c.temp.c_str());
        project_path_set(c.project.empty() ? dir.file("old.prj") : c.project);
        project_modified = 0;
        {
            // The scratch file's writes fail.
            std::unique_ptr<WritesFail> full;
            if (std::string(c.what) == "disk full while writing")
                full = std::make_unique<WritesFail>("PROJECT");
            EXPECT_EQ(project_save(), 1);
        }
        EXPECT_EQ(project_modified, 1);
        EXPECT_TRUE(logged(c.message)) << log.text();
        EXPECT_EQ(text_of("old.prj"), old_text);
        std::snprintf(project_temp_path, sizeof project_temp_path, "%s", dir.file("PROJECT.TMP").c_str());
    }
    // Nothing is left beside the project file.
    EXPECT_FALSE(std::filesystem::exists(dir.file("old.prj.tmp")));
}

// A read-only project file is refused with an ERROR and kept as it is, read-only; the project
// stays modified.
TEST_F(PrjSave, ReadOnlyProjectFileIsRefused) {
    namespace fs = std::filesystem;
    const std::string path = dir.file("ro.prj");
    write_text_file(path, "old project text\n");
    const fs::perms write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    fs::permissions(path, write, fs::perm_options::remove);
    const fs::perms mode = fs::status(path).permissions();
    project_modified = 1;
    EXPECT_EQ(save_as("ro.prj"), 1);
    EXPECT_EQ(project_modified, 1);
    EXPECT_TRUE(logged(" Failed to open " + path)) << log.text();
    EXPECT_EQ(fs::status(path).permissions(), mode);
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(text_of("ro.prj"), "old project text\n");
    EXPECT_FALSE(fs::exists(path + ".tmp"));
}

#ifndef _WIN32
// Saving through a symbolic link replaces the project it leads to; the link stays a link.
TEST_F(PrjSave, SaveThroughALinkReplacesTheRealProject) {
    namespace fs = std::filesystem;
    fs::create_directories(dir.path / "real");
    const std::string real = dir.file("real/house.prj");
    write_text_file(real, "old project text\n");
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink("real/house.prj", dir.path / "link.prj");
    ASSERT_EQ(save_as("link.prj"), 0) << log.text();
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir.path / "link.prj")));
    EXPECT_EQ(read_text_file(real), read_text_file(project_temp_path));
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(fs::exists(dir.file("link.prj.tmp")));
    EXPECT_FALSE(fs::exists(real + ".tmp"));
}
#endif

// A link put at the scratch file (PROJECT.TMP, to a project outside) once the text is written,
// before it is copied beside the project: the copy is the text written, never the file the link
// leads to, for the save and for the 2.1 copy alike; the file outside is left as it was.
TEST_F(PrjSave, ALinkAtTheScratchFileNeverReachesTheSavedProject) {
    namespace fs = std::filesystem;
    TempDir outside;
    static std::string temp, victim;
    temp = project_temp_path;
    victim = outside.file("other.prj");
    struct Swap {
        // The status text is cleared once the scratch is written.
        static void hook(const char* text) {
            if (*text || !fs::exists(temp)) return;
            fs::rename(temp, temp + ".written");
            EXPECT_TRUE(symlink_make(victim, temp));
        }
        Swap() { project_status_text_hook = hook; }
        ~Swap() { project_status_text_hook = nullptr; }
    };
    const std::string other = "VorodiD 2.4c 0\nanother project\n* end project file.\n";
    for (const char* name : {"house.prj", "house(2.1).prj"}) {
        SCOPED_TRACE(name);
        const bool older = std::string(name) != "house.prj";
        write_text_file(victim, other);
        write_text_file(dir.file(name), "old project text\n");
        int result;
        {
            Swap swap;
            result = older ? project_save_v21(dir.file(name).c_str()) : save_as(name);
        }
        EXPECT_EQ(result, 0) << log.text();
        EXPECT_EQ(disk_kind_here(temp.c_str()), DISK_LINK);
        EXPECT_EQ(text_of(name), read_text_file(temp + ".written"));
        EXPECT_NE(text_of(name).find(older ? "VorodiD 2.1" : "VorodiD 2.4c"), std::string::npos);
        EXPECT_EQ(read_text_file(victim), other);
        fifo_remove(temp);
        fs::remove(temp + ".written");
        EXPECT_FALSE(fs::exists(dir.file(name) + ".tmp"));
    }
}

TEST_F(PrjSave, WriterErrorRefusesTheSave) {
    // An element of a type the writer does not know.
    auto* bad = static_cast<FlowElement*>(project_record_alloc(sizeof(FlowElement), "afe"));
    std::strcpy(bad->name, "bad");
    bad->type = FE_TYPE_COUNT;
    afe_list = bad;
    write_text_file(dir.file("old.prj"), "old project text\n");
    project_modified = 0;
    EXPECT_EQ(save_as("old.prj"), 1);
    EXPECT_TRUE(logged("Invalid element type ")) << log.text();
    EXPECT_TRUE(logged("Did not save project file because of errors"));
    EXPECT_EQ(text_of("old.prj"), "old project text\n");
    EXPECT_EQ(project_modified, 1);
    // The scratch file keeps the partial text for inspection.
    EXPECT_NE(read_text_file(project_temp_path).find("! flow elements:"), std::string::npos);
}

// The model takes any number of systems on a level, and so does the packing: 130 systems
// on one level save, reopen without a message and save again the same.
TEST_F(PrjSave, ManySystemsOnOneLevelSaveAndReopen) {
    sheets_define_valid();
    for (int32_t k = 0; k < 130; k++) {
        cursor_row = 2 + k / 20 * 2;
        cursor_col = 2 + k % 20 * 2;
        icon_layer[cursor_row][cursor_col] = CELL_AHS;
        ASSERT_NE(ahs_new_at_cursor(nullptr), nullptr) << k;
    }
    ASSERT_EQ(save_as("many.prj"), 0) << log.text();
    ASSERT_EQ(open_file(dir.file("many.prj")), 1) << log.text();
    EXPECT_EQ(errors(), 0) << log.text();
    EXPECT_EQ(ahs_count, 130);
    EXPECT_EQ(zone_count, 260);
    ASSERT_EQ(save_as("again.prj"), 0) << log.text();
    EXPECT_EQ(text_of("again.prj"), text_of("many.prj"));
}

}  // namespace

namespace {

// The sample project and the results fixture are what the program writes: opened and saved
// at once, as the editor saves (relinked through the drawing), they come back byte for byte.
TEST_F(PrjSave, ShippedProjectsSaveByteIdentical) {
    const std::string files[] = {
        std::string(VORODID_FIXTURES) + "/../../samples/house.prj",
        std::string(VORODID_FIXTURES) + "/results/ducts.prj",
    };
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        error_report(ERR_COUNT_RESET, "", 0, "");
        const size_t before = log.text().size();
        ASSERT_EQ(open_file(file), 1) << log.text();
        ASSERT_EQ(save_as("saved.prj"), 0) << log.text();
        EXPECT_EQ(log.text().find("WARNING", before), std::string::npos) << log.text().substr(before);
        EXPECT_EQ(text_of("saved.prj"), read_text_file(file));
    }
}

// A project that uses every section, every element type and every control kind, drawn so
// that the packing keeps every number: it reads without a message and saves as it was.
TEST_F(PrjSave, WholeProjectSurvivesOpenAndSave) {
    ASSERT_EQ(open_file(whole_fixture_path("every_section.prj")), 1) << log.text();
    EXPECT_EQ(errors(), 0) << log.text();
    EXPECT_FALSE(logged("WARNING")) << log.text();
    EXPECT_EQ(level_count, 2);
    EXPECT_EQ(grid_rows, 24);
    EXPECT_EQ(grid_cols, 40);
    EXPECT_EQ(zone_count, 5);
    EXPECT_EQ(path_count, 12);
    EXPECT_EQ(junction_count, 4);
    EXPECT_EQ(duct_count, 3);
    EXPECT_EQ(control_node_count, 51);
    EXPECT_EQ(ctm_count, 2);
    EXPECT_EQ(h2o_index, 1);
    bool types[FE_TYPE_COUNT] = {};
    for (FlowElement* e = afe_list; e; e = e->next) types[e->type] = true;
    for (FlowElement* e = dfe_list; e; e = e->next) types[e->type] = true;
    for (int t = 0; t < FE_TYPE_COUNT; t++) EXPECT_TRUE(types[t]) << "element type " << t;
    bool kinds[CONTROL_KIND_COUNT] = {};
    for (int32_t i = 1; i <= control_node_count; i++) kinds[CtLst[i]->kind] = true;
    for (int k = 0; k < CONTROL_KIND_COUNT; k++)
        if (k != CTRL_SENSOR_CHOICE) EXPECT_TRUE(kinds[k]) << "control kind " << k;
    // The super path keeps its two member paths.
    int members = 0;
    for (PathMember* m = PthLst[4]->members; m; m = m->next) members++;
    EXPECT_EQ(members, 2);
    ASSERT_EQ(save_as("first.prj"), 0) << log.text();
    EXPECT_EQ(text_of("first.prj"), whole_fixture("every_section.prj"));
    ASSERT_EQ(open_file(dir.file("first.prj")), 1) << log.text();
    ASSERT_EQ(save_as("second.prj"), 0) << log.text();
    EXPECT_EQ(text_of("second.prj"), text_of("first.prj"));
}

}  // namespace

namespace {

// A 2.4 file without revision letter: a sensor of a contaminant in a one-dimensional zone
// reads that zone's cells, which the next save writes as flag 4.
TEST_F(PrjSave, UnrevisedFileMarksSensorsOfOneDimensionalZones) {
    std::string text = whole_fixture("every_section.prj");
    text.replace(text.find("VorodiD 2.4c 0"), 14, "VorodiD 2.4 0");
    text.replace(text.find(" 0 1 0 0 -1 1 0"), 15, " 0 1 0 0 4 1 0");
    ASSERT_EQ(open_text(text), 1) << log.text();
    EXPECT_EQ(CtLst[1]->flags, CTRL_FLAG_CELL);
    ASSERT_EQ(save_as("fixed.prj"), 0) << log.text();
    EXPECT_NE(text_of("fixed.prj").find("  1 sns   1 4 0   0   0 <none>\n"), std::string::npos);
    // A sensor of the outdoors is left alone.
    text.replace(text.find(" 0 1 0 0 4 1 0"), 15, " 0 1 0 0 -1 1 0");
    ASSERT_EQ(open_text(text), 1) << log.text();
    EXPECT_EQ(CtLst[1]->flags, 0);
}

}  // namespace

// A project description or WPC description that looks like a comment, the end of the data or
// nothing at all still opens again as entered.
TEST_F(PrjSave, DescriptionsThatLookLikeMarkersReadBack) {
    const char* texts[] = {"! not a comment", "* not the end", "", " leading blank", "plain words"};
    int serial = 0;
    for (const char* text : texts) {
        project_new_model();
        std::snprintf(project_description, sizeof project_description, "%s", text);
        std::snprintf(wpc_settings.description, sizeof wpc_settings.description, "%s", text);
        std::string name = "d" + std::to_string(++serial) + ".prj";
        ASSERT_EQ(save_as(name), 0) << text;
        ASSERT_EQ(open_file(dir.file(name)), 1) << text << "\n" << log.text();
        EXPECT_EQ(errors(), 0) << text;
        EXPECT_STREQ(project_description, text);
        EXPECT_STREQ(wpc_settings.description, text);
    }
}
