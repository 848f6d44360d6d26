// The data folder's scratch file and working copy (PROJECT.TMP, PROJECT.BKP) are made anew as
// every scratch file is: a FIFO at either name is never waited on, a link there never written
// through (the file it leads to stays as it was); the project opens, converts and saves as ever.
#include "FifoPath.h"
#include "PrjWorld.h"

#include <filesystem>
#include <functional>
#include <string>

#include "core/Disk.h"
#include "project/Z10TOZ20.h"
#include "project/Z20toZ21.h"
#include "project/Z21toZ22.h"
#include "project/Z22toZ23.h"
#include "project/Z23toZ24.h"

namespace {

struct DataFolderNames : ProjectWorld {
    TempDir outside;
    void SetUp() override {
        ProjectWorld::SetUp();
        project_convert_steps[0] = project_convert_10_20;
        project_convert_steps[1] = project_convert_20_21;
        project_convert_steps[2] = project_convert_21_22;
        project_convert_steps[3] = project_convert_22_23;
        project_convert_steps[4] = project_convert_23_24;
    }
};

TEST_F(DataFolderNames, AFifoOrALinkAtTheScratchOrWorkingCopyIsTakenAway) {
    const std::string current = whole_fixture("new_project.prj");
    const std::string older = read_text_file(std::string(VORODID_FIXTURES) + "/project/convert/house_10.prj");
    ASSERT_FALSE(current.empty());
    ASSERT_FALSE(older.empty());
    enum Action { OPEN, CONVERT, SAVE };
    struct Case {
        const char* name;
        bool fifo;  // else a link to a file outside the folder
        Action action;
    };
    const Case cases[] = {
        {"PROJECT.BKP", true, OPEN},     {"PROJECT.BKP", false, OPEN},   {"PROJECT.TMP", true, CONVERT},
        {"PROJECT.TMP", false, CONVERT}, {"PROJECT.BKP", true, CONVERT}, {"PROJECT.BKP", false, CONVERT},
        {"PROJECT.TMP", true, SAVE},     {"PROJECT.TMP", false, SAVE},
    };
    const std::string victim = outside.file("victim");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.fifo ? " FIFO" : " link") + " action " +
                     std::to_string(c.action));
        const std::string at = dir.file(c.name);
        for (const char* name : {"PROJECT.BKP", "PROJECT.TMP"}) disk_file_remove(dir.file(name).c_str());
        write_text_file(victim, "outside\n");
        std::unique_ptr<FifoAt> fifo;
        if (c.fifo) {
            fifo = std::make_unique<FifoAt>(at);
            ASSERT_TRUE(fifo->made);
        } else {
            ASSERT_TRUE(symlink_make(victim, at));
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
        const std::string said = log.text().substr(before.size());
        EXPECT_EQ(result, c.action == SAVE ? 0 : 1) << said;
        EXPECT_EQ(errors(), 0) << said;
        EXPECT_EQ(said.find("Could not make the backup copy"), std::string::npos) << said;
        EXPECT_EQ(read_text_file(victim), "outside\n");
        // Whatever stands at the name now is a plain file of the program's own.
        EXPECT_FALSE(disk_not_plain_file(at.c_str()));
        if (c.action == OPEN) EXPECT_EQ(read_text_file(project_backup_path), current);
        if (c.action == CONVERT) {
            EXPECT_EQ(prj_converted, 1);
            EXPECT_EQ(read_text_file(project_backup_path).rfind("VorodiD 2.4", 0), 0u);
        }
        if (c.action == SAVE) EXPECT_EQ(text_of("saved.prj"), current);
        fifo.reset();
    }
}

}  // namespace
