// The data folder's scratch file and working copy (PROJECT.TMP, PROJECT.BKP) are made anew as
// every scratch file is: a FIFO at either name is never waited on, a link there never written
// through nor the file it leads to removed; either stays and the file is not made there. The
// project file's scratch likewise, the save refused naming what stands there; and a project file
// may not take a device's name.
#include "FifoPath.h"
#include "ConvertWorld.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "core/Disk.h"
#include "project/PrjSave21.h"

namespace {

struct DataFolderNames : ConvertWorld {
    TempDir outside;
    // The names in the test folder.
    std::set<std::string> names() {
        std::set<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir.path))
            out.insert(e.path().filename().string());
        return out;
    }
};

TEST_F(DataFolderNames, AFifoOrALinkAtTheScratchOrWorkingCopyStaysAndIsNeverWrittenThrough) {
    const std::string current = whole_fixture("new_project.prj");
    const std::string older = read_text_file(std::string(VORODID_FIXTURES) + "/project/convert/house_10.prj");
    ASSERT_FALSE(current.empty());
    ASSERT_FALSE(older.empty());
    enum Action { OPEN, CONVERT, SAVE };
    enum Entry { FIFO, LINK, DANGLING };  // a link to a file outside the folder, or to none
    const char* const entry_said[] = {" FIFO", " link", " link leading nowhere"};
    struct Case {
        const char* name;
        Action action;
    };
    const Case cases[] = {
        {"PROJECT.BKP", OPEN}, {"PROJECT.TMP", CONVERT}, {"PROJECT.BKP", CONVERT}, {"PROJECT.TMP", SAVE}};
    const std::string victim = outside.file("victim"), nowhere = outside.file("nowhere");
    for (const Case& c : cases)
        for (Entry entry : {FIFO, LINK, DANGLING}) {
            SCOPED_TRACE(std::string(c.name) + entry_said[entry] + " action " + std::to_string(c.action));
            const std::string at = dir.file(c.name);
            // Whatever an earlier case left (under Wine by its Unix name, as a link may stay).
            for (const char* name : {"PROJECT.BKP", "PROJECT.TMP"}) fifo_remove(dir.file(name));
            write_text_file(victim, "outside\n");
            std::unique_ptr<FifoAt> fifo;
            if (entry == FIFO) {
                fifo = std::make_unique<FifoAt>(at);
                ASSERT_TRUE(fifo->made);
            } else {
                ASSERT_TRUE(symlink_make(entry == LINK ? victim : nowhere, at));
            }
            error_report(ERR_COUNT_RESET, "", 0, "");
            const std::string before = log.text();
            int result = -1;
            const std::function<void()> act = [&] {
                if (c.action == SAVE) {
                    project_new_model();
                    result = save_as("saved.prj");
                } else {
                    result = open_text(c.action == OPEN ? current : older);
                }
            };
            EXPECT_FALSE(fifo_waited({at}, act));
            EXPECT_EQ(read_text_file(victim), "outside\n");
            EXPECT_EQ(disk_kind_here(at.c_str()), entry == FIFO ? DISK_FIFO : DISK_LINK);
            EXPECT_EQ(disk_kind_here(nowhere.c_str()), DISK_NONE);
            const std::string said = log.text().substr(before.size());
            if (c.action == OPEN) {
                EXPECT_EQ(result, 1) << said;
                EXPECT_NE(said.find("Could not make the backup copy " + at), std::string::npos) << said;
            }
            if (c.action == SAVE) {
                EXPECT_EQ(result, 1) << said;
                EXPECT_NE(said.find("Could not open temporary file: " + at), std::string::npos) << said;
            }
            fifo.reset();
        }
}

// A link (to a file outside the folder, or leading nowhere) or a FIFO at the data folder's
// scratch file refuses the save, and the save in the 2.1 form, naming the scratch and what stands
// there as every writer's refusal does; the project file stays as it was.
TEST_F(DataFolderNames, ASaveRefusedByAnEntryAtTheScratchFileSaysWhatStandsThere) {
    const std::string victim = outside.file("victim"), nowhere = outside.file("nowhere");
    const std::string at = project_temp_path, saved = dir.file("saved.prj");
    enum Make { LINK, DANGLING, FIFO };
    const char* const made_said[] = {"a link", "a link", "a FIFO"};
    for (const bool older : {false, true})
        for (Make make : {LINK, DANGLING, FIFO}) {
            SCOPED_TRACE(std::string(made_said[make]) + (make == DANGLING ? " leading nowhere" : "") +
                         (older ? ", 2.1 form" : ""));
            write_text_file(victim, "outside\n");
            write_text_file(saved, "the earlier project\n");
            ASSERT_TRUE(make == FIFO ? fifo_make(at) : symlink_make(make == LINK ? victim : nowhere, at));
            project_new_model();
            const std::string before = log.text();
            EXPECT_FALSE(fifo_waited(
                {at}, [&] { EXPECT_EQ(older ? project_save_v21(saved.c_str()) : save_as("saved.prj"), 1); }));
            const std::string said = log.text().substr(before.size());
            EXPECT_NE(
                said.find("Could not open temporary file: " + at + ": " + made_said[make] + " stands there"),
                std::string::npos)
                << said;
            EXPECT_EQ(disk_kind_here(at.c_str()), make == FIFO ? DISK_FIFO : DISK_LINK);
            EXPECT_EQ(read_text_file(victim), "outside\n");
            EXPECT_EQ(read_text_file(saved), "the earlier project\n");
            fifo_remove(at);
        }
}

// A link (to a file outside the folder, or leading nowhere) or a FIFO at the project file's
// scratch name: under Wine too (where the system's removal of a Unix link takes its file) the
// save never removes, opens nor writes through it; it fails naming the entry and what it is, and
// the earlier project file stays.
TEST_F(DataFolderNames, AnEntryAtTheProjectsScratchNameIsNamedAndKept) {
    const std::string victim = outside.file("victim"), nowhere = outside.file("nowhere");
    const std::string saved = dir.file("saved.prj"), at = saved + ".tmp";
    enum Make { LINK, DANGLING, FIFO };
    const char* const made_said[] = {"a link", "a link", "a FIFO"};
    for (Make make : {LINK, DANGLING, FIFO}) {
        SCOPED_TRACE(std::string(made_said[make]) + (make == DANGLING ? " leading nowhere" : ""));
        write_text_file(victim, "outside\n");
        write_text_file(saved, "the earlier project\n");
        ASSERT_TRUE(make == FIFO ? fifo_make(at) : symlink_make(make == LINK ? victim : nowhere, at));
        project_new_model();
        const std::string before = log.text();
        EXPECT_EQ(save_as("saved.prj"), 1);
        const std::string said = log.text().substr(before.size());
        EXPECT_NE(said.find("Failed to open " + at + ": " + made_said[make] + " stands there"),
                  std::string::npos)
            << said;
        EXPECT_EQ(disk_kind_here(at.c_str()), make == FIFO ? DISK_FIFO : DISK_LINK);
        EXPECT_EQ(read_text_file(victim), "outside\n");
        EXPECT_EQ(disk_kind_here(nowhere.c_str()), DISK_NONE);
        EXPECT_EQ(read_text_file(saved), "the earlier project\n");
        fifo_remove(at);
    }
}

// Save As a device's name (CON.prj, nul, COM1.prj, as Windows opens the device in its place) is
// refused saying so, and nothing is written.
TEST_F(DataFolderNames, ASaveToADevicesNameSaysSo) {
    struct Case {
        const char* name;
        const char* device;
    };
    const Case cases[] = {{"CON.prj", "CON"}, {"nul", "NUL"}, {"COM1.prj", "COM1"}, {"lpt9.PRJ", "LPT9"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        project_new_model();
        const std::string before = log.text();
        const std::set<std::string> there = names();
        EXPECT_EQ(save_as(c.name), 1);
        const std::string said = log.text().substr(before.size());
        EXPECT_NE(
            said.find("The project file " + dir.file(c.name) + " has the name of the device " + c.device),
            std::string::npos)
            << said;
        EXPECT_TRUE(names() == there);
#ifdef _WIN32
        // Its scratch's name is the device's too, never taken for a link.
        EXPECT_EQ(disk_kind_here(dir.file(std::string(c.name) + ".tmp").c_str()), DISK_OTHER);
#endif
    }
    // Only the name before the first dot is a device's.
    project_new_model();
    EXPECT_EQ(save_as("CONSOLE.prj"), 0) << log.text();
    EXPECT_EQ(save_as("con.x.prj"), 1);
}

}  // namespace
