// The data folder's scratch file and working copy (PROJECT.TMP, PROJECT.BKP) are made anew as
// every scratch file is: a FIFO at either name is never waited on, a link there never written
// through nor the file it leads to removed. Natively either is taken away and the project opens,
// converts and saves as ever; under Wine it stays and the file is not made there.
#include "FifoPath.h"
#include "ConvertWorld.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/Disk.h"

namespace {

struct DataFolderNames : ConvertWorld {
    TempDir outside;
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
        // Whatever an earlier case left (under Wine by its Unix name, as a link may stay).
        for (const char* name : {"PROJECT.BKP", "PROJECT.TMP"}) fifo_remove(dir.file(name));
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
        EXPECT_EQ(read_text_file(victim), "outside\n");
#ifdef _WIN32
        fifo.reset();
        continue;
#endif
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
