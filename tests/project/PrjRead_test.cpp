// Reading a project: the header recognition (versions refused, the 1.0 form, a converter
// step slotted in), the revision warning, a malformed section or icon list ending the read
// with the driver's messages and leaving a clean new project, the working copy, and the path
// icon fix-up.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "PrjWorld.h"
#include "contaminants/Species.h"
#include "elements/FlowElement.h"
#include "model/Contssw.h"
#include "model/Control.h"
#include "model/Levelw.h"
#include "model/Paths.h"
#include "model/Zones.h"
#include "model/RunControl.h"
#include "zaroredaz/Layers.h"

namespace {

struct PrjRead : ProjectWorld {
    // The default project with one piece of its text replaced.
    static std::string edited(const std::string& from, const std::string& to) {
        std::string text = whole_fixture("new_project.prj");
        size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return text;
    }
    // A clean new project: one empty level, every list empty, the default settings.
    void expect_new_project() {
        EXPECT_EQ(level_count, 1);
        EXPECT_NE(level_current, nullptr);
        EXPECT_EQ(level_lowest, level_current);
        EXPECT_EQ(level_highest, level_current);
        EXPECT_EQ(level_current->icons, nullptr);
        EXPECT_EQ(zone_count, 0);
        EXPECT_EQ(path_count, 0);
        EXPECT_EQ(control_node_count, 0);
        EXPECT_EQ(species_list, nullptr);
        EXPECT_EQ(afe_list, nullptr);
        EXPECT_EQ(ctm_count, 0);
        EXPECT_EQ(run_control.rvals_count, 2);
        EXPECT_EQ(project_modified, 0);
        error_report(ERR_COUNT_RESET, "", 0, "");
        ASSERT_EQ(save_as("after.prj"), 0);
        EXPECT_EQ(text_of("after.prj"), whole_fixture("new_project.prj"));
    }
};

// Files the driver refuses before any section: the message names the file.
TEST_F(PrjRead, HeadersThatAreRefused) {
    struct Case {
        const char* what;
        std::string text;
        const char* message;  // follows the path
    };
    const std::string body = "\ndescription\n";
    const Case cases[] = {
        {"newer version", "VorodiD 3.0 0" + body, " is a VorodiD 3.0 file"},
        {"1.0 after the header word", "VorodiD 1.0 0" + body, " is a VorodiD 1.0 file"},
        {"older version without converter", "VorodiD 2.3 0" + body, " is a VorodiD 2.3 file"},
        {"1.0 form without converter", "first line of a 1.0 file\n5\n", " is a VorodiD 1.0 file"},
        {"unknown form", "first line\n7\n", "\nCannot convert to VorodiD 2.4"},
        {"header word on a line of its own", "VorodiD\n", "\nCannot convert to VorodiD 2.4"},
        // The version word ending its line is quoted whole, without the line end.
        {"version word ending its line", "VorodiD 0\ndescription\n", " is a VorodiD 0 file"},
        {"version word ending a CRLF line", "VorodiD 9\r\ndescription\r\n", " is a VorodiD 9 file"},
        {"older version word ending its line", "VorodiD 2.\n", " is a VorodiD 2. file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // the check before anything is released finds the same fault with the same message
        const std::string checked = dir.file("checked.prj");
        write_text_file(checked, c.text);
        error_report(ERR_COUNT_RESET, "", 0, "");
        EXPECT_EQ(project_file_check(checked.c_str()), 1);
        EXPECT_TRUE(logged(checked + c.message)) << log.text();
        error_report(ERR_COUNT_RESET, "", 0, "");
        EXPECT_EQ(open_text(c.text), 0);
        EXPECT_TRUE(logged(dir.file("input.prj") + c.message)) << log.text();
        expect_new_project();
    }
}

// The check passes a current file and one its converter takes, without a message.
TEST_F(PrjRead, HeadersThatPassTheCheck) {
    const std::string current = dir.file("current.prj");
    write_text_file(current, whole_fixture("new_project.prj"));
    EXPECT_EQ(project_file_check(current.c_str()), 0);
    const std::string older = dir.file("older.prj");
    write_text_file(older, "VorodiD 2.3 0\ndescription\n");
    project_convert_steps[4] = [](const char*, const char*) { return 0; };
    EXPECT_EQ(project_file_check(older.c_str()), 0);
    project_convert_steps[4] = nullptr;
    EXPECT_EQ(error_report(ERR_COUNT_READ, "", 0, ""), 0);
}

TEST_F(PrjRead, MissingFile) {
    EXPECT_EQ(project_file_check(dir.file("nowhere.prj").c_str()), 1);
    EXPECT_TRUE(logged("Could not open file: " + dir.file("nowhere.prj")));
    error_report(ERR_COUNT_RESET, "", 0, "");
    EXPECT_EQ(open_file(dir.file("nowhere.prj")), 0);
    EXPECT_TRUE(logged("Could not open file: " + dir.file("nowhere.prj")));
    expect_new_project();
}

// A file of an older version goes through its step and is read from the working copy.
TEST_F(PrjRead, ConverterStepSlotsIn) {
    static std::string converted;
    converted = whole_fixture("new_project.prj");
    project_convert_steps[4] = [](const char*, const char* copy) {
        write_text_file(copy, converted);
        return 0;
    };
    EXPECT_EQ(open_text("VorodiD 2.3 0\nold\n"), 1) << log.text();
    EXPECT_EQ(prj_converted, 1);
    EXPECT_STREQ(project_path, project_backup_path);
    EXPECT_EQ(errors(), 0);

    // A failed step ends the read; the step has said why.
    project_convert_steps[4] = [](const char*, const char*) { return 1; };
    error_report(ERR_COUNT_RESET, "", 0, "");
    EXPECT_EQ(open_text("VorodiD 2.3 0\nold\n"), 0);
    EXPECT_EQ(errors(), 0);
    expect_new_project();
}

TEST_F(PrjRead, CurrentFileIsNotConvertedAndIsCopied) {
    std::string text = edited("VorodiD 2.4c 0\n\n", "VorodiD 2.4c 0\nplain\n");
    EXPECT_EQ(open_text(text), 1) << log.text();
    EXPECT_EQ(prj_converted, 0);
    EXPECT_EQ(read_text_file(project_backup_path), text);
    EXPECT_TRUE(logged("\nTesting project file: " + dir.file("input.prj") + "\n"));
    EXPECT_TRUE(logged("\nReading project file: " + dir.file("input.prj") + "\n"));
}

// An earlier backup copy, longer or shorter than the file, ends as the file byte for byte.
TEST_F(PrjRead, BackupCopyReplacesAnEarlierCopyOfAnyLength) {
    const std::string text = edited("VorodiD 2.4c 0\n\n", "VorodiD 2.4c 0\nplain\n");
    for (const std::string& earlier : {text + text + "tail\n", std::string("short\n"), std::string()}) {
        SCOPED_TRACE(earlier.size());
        write_text_file(project_backup_path, earlier);
        EXPECT_EQ(open_text(text), 1) << log.text();
        EXPECT_EQ(read_text_file(project_backup_path), text);
        EXPECT_FALSE(logged("Could not make the backup copy")) << log.text();
    }
}

// A data folder that cannot take the backup copy (gone, full, or a folder in the copy's place)
// does not keep a good project from opening: a WARNING, no ERROR, the project keeps its name.
TEST_F(PrjRead, BackupCopyThatCannotBeMadeOnlyWarns) {
    const std::string text = edited("VorodiD 2.4c 0\n\n", "VorodiD 2.4c 0\nplain\n");
    std::vector<std::string> backups = {dir.file("gone/PROJECT.BKP"), dir.file("folder.bkp")};
#ifndef _WIN32
    backups.push_back("/dev/full");
#endif
    std::filesystem::create_directory(dir.file("folder.bkp"));
    for (const std::string& backup : backups) {
        SCOPED_TRACE(backup);
        std::snprintf(project_backup_path, sizeof project_backup_path, "%s", backup.c_str());
        error_report(ERR_COUNT_RESET, "", 0, "");
        EXPECT_EQ(open_text(text), 1) << log.text();
        EXPECT_EQ(errors(), 0) << log.text();
        EXPECT_STREQ(project_path, dir.file("input.prj").c_str());
        EXPECT_TRUE(logged("Could not make the backup copy " + backup)) << log.text();
        EXPECT_STREQ(project_description, "plain");
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("folder.bkp")));
#ifndef _WIN32
    struct stat st {};
    ASSERT_EQ(stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode)) << "a device is never removed";
#endif
}

TEST_F(PrjRead, NewerRevisionOnlyWarns) {
    EXPECT_EQ(open_text(edited("VorodiD 2.4c 0", "VorodiD 2.4d 0")), 1);
    EXPECT_TRUE(logged("PRJ file may require revision (d) of VorodiD 2.4"));
    EXPECT_EQ(errors(), 0);
    EXPECT_EQ(file_revision, 'd');
}

// A malformed section ends the read after that section; the model is a new project again.
TEST_F(PrjRead, MalformedFilesEndWithTheDriversMessage) {
    struct Case {
        const char* what;
        std::string from, to;
        const char* section_message;
        const char* driver_message;
    };
    const char* failed = "Failed to read project file: \n";
    const char* icons = "There are errors in the icon list in the project file: \n";
    const Case cases[] = {
        {"flow element keyword", "0 ! flow elements:\n", "1 ! flow elements:\n1 23 plr_none door\nx\n",
         "Undefined Element Type: plr_none", failed},
        {"end line missing", "0 ! zones:\n-999\n", "0 ! zones:\n", "PRJ read error; see LOG file", failed},
        {"bad number in the run control", "     0   0.75    20\n", "     0   zero    20\n", "Bad float value: zero",
         failed},
        {"undefinable icon", "  1   0.000   3.000 0 0 0 <1>\n!icn col row  #\n",
         "  1   0.000   3.000 1 0 0 <1>\n!icn col row  #\n 154   4   4   0\n",
         "Invalid duct #: level 1 icon (154 4 4 0)\nThis icon cannot be undefined.", icons},
        {"data ends early", "0 ! duct segments:\n", "* the end\n", "PRJ read error; see LOG file", failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        error_report(ERR_COUNT_RESET, "", 0, "");
        EXPECT_EQ(open_text(edited(c.from, c.to)), 0);
        EXPECT_TRUE(logged(c.section_message)) << log.text();
        EXPECT_TRUE(logged(std::string(c.driver_message) + dir.file("input.prj"))) << log.text();
        expect_new_project();
    }
}

// The unit and temperature settings and the log echo of a file that opens are taken; a file
// refused after its run control leaves them as they were, and the next save writes those.
TEST_F(PrjRead, RefusedFileLeavesTheSettingsAsTheyWere) {
    std::string text = edited("    58   66  0  0 293.150 0", "    58   66  1  5 300.000 3");
    text.replace(0, std::strlen("VorodiD 2.4c 0"), "VorodiD 2.4c 1");
    std::string broken = text;
    broken.replace(broken.find("0 ! zones:\n-999\n"), std::strlen("0 ! zones:\n-999\n"), "0 ! zones:\n");
    for (bool refused : {true, false}) {
        SCOPED_TRACE(refused ? "refused" : "opened");
        default_units = 0;
        default_flow_units = 2;
        default_temperature = 295.0f;
        temperature_unit = 2;
        log_echo = 0;
        error_report(ERR_COUNT_RESET, "", 0, "");
        EXPECT_EQ(open_text(refused ? broken : text), refused ? 0 : 1);
        EXPECT_EQ(default_units, refused ? 0 : 1);
        EXPECT_EQ(default_flow_units, refused ? 2 : 5);
        EXPECT_EQ(default_temperature, refused ? 295.0f : 300.0f);
        EXPECT_EQ(temperature_unit, refused ? 2 : 3);
        EXPECT_EQ(log_echo, refused ? 0 : 1);
        if (!refused) continue;
        error_report(ERR_COUNT_RESET, "", 0, "");
        ASSERT_EQ(save_as("after.prj"), 0);
        const std::string saved = text_of("after.prj");
        EXPECT_EQ(saved.substr(0, 15), "VorodiD 2.4c 0\n");
        EXPECT_NE(saved.find("\n    58   66  0  2 295.000 2 "), std::string::npos) << saved;
    }
    log_echo = 0;
}

TEST_F(PrjRead, ReadOpensTheLowestLevelAndTheGridOfTheFile) {
    std::string text = edited("    58   66", "    40   70");
    text = edited("1 ! levels plus icon data:\n! #  refHt   delHt  ni  u  name\n  1   0.000   3.000 0 0 0 <1>\n"
                  "!icn col row  #\n",
                  "2 ! levels plus icon data:\n! #  refHt   delHt  ni  u  name\n  1   0.000   3.000 0 0 0 ground\n"
                  "!icn col row  #\n  2   3.000   3.000 0 0 0 roof\n!icn col row  #\n");
    text.replace(text.find("    58   66"), 11, "    40   70");
    ASSERT_EQ(open_text(text), 1) << log.text();
    EXPECT_EQ(grid_rows, 40);
    EXPECT_EQ(grid_cols, 70);
    EXPECT_EQ(layer_cells, 40 * 70);
    ASSERT_NE(icon_layer, nullptr);
    EXPECT_EQ(level_count, 2);
    EXPECT_EQ(level_current, level_lowest);
    EXPECT_STREQ(level_current->name, "ground");
    EXPECT_STREQ(level_highest->name, "roof");
    EXPECT_EQ(icon_layer[0][0], CELL_AMBIENT);
}

TEST_F(PrjRead, PathIconsTakeTheirPathsCodes) {
    struct Case {
        CellCode icon;       // in the list
        uint8_t path_icon;   // the path's own code
        uint8_t orientation;
        CellCode after;
    };
    const Case cases[] = {
        {CELL_PATH_SMALL, CELL_PATH_LARGE, ORIENT_UP, CELL_PATH_LARGE},
        {CELL_PATH_FAN_V, CELL_PATH_FAN_V, ORIENT_RIGHT, CELL_PATH_FAN_V},
        {CELL_PATH_FAN_V, CELL_PATH_FAN_V, ORIENT_LEFT, CELL_PATH_FAN_V_AMBIENT},
        {CELL_PATH_FAN_V, CELL_PATH_FAN_H, ORIENT_RISE, CELL_PATH_FAN_H},
        {CELL_PATH_FAN_H, CELL_PATH_FAN_H, ORIENT_SINK, CELL_PATH_FAN_H_AMBIENT},
        {CELL_PATH_FAN_H_AMBIENT, CELL_PATH_FAN_H, 0, CELL_PATH_FAN_H_AMBIENT},
        {CELL_PATH_TWOWAY_LARGE, CELL_PATH_TWOWAY_LARGE, ORIENT_UP, CELL_PATH_TWOWAY_LARGE},
        {CELL_PATH_TWOWAY_SMALL, CELL_PATH_TWOWAY_LARGE, ORIENT_DOWN, CELL_PATH_TWOWAY_SMALL},
    };
    for (const Case& c : cases) {
        FlowPath p;
        std::memset(&p, 0, sizeof p);
        p.icon = c.path_icon;
        p.orientation = c.orientation;
        int32_t n = path_add(&p);
        LevelIcon* node = icon_node_alloc(nullptr);
        node->next = level_current->icons;
        level_current->icons = node;
        node->code = c.icon;
        node->number = n;
    }
    LevelIcon* beyond = icon_node_alloc(nullptr);
    beyond->next = level_current->icons;
    level_current->icons = beyond;
    beyond->code = CELL_PATH_SMALL;
    beyond->number = path_count + 1;
    path_icons_fix();
    EXPECT_EQ(beyond->code, CELL_PATH_SMALL);
    int32_t i = (int32_t)(sizeof cases / sizeof cases[0]);
    for (LevelIcon* p = beyond->next; p; p = p->next, i--) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p->code, cases[i - 1].after);
    }
}

// A zone icon names a zone of another level: the save would move that zone onto the icon's
// level and lose the zone the icon stood for, so the file is refused, naming the level, the
// cell and the zone.
TEST_F(PrjRead, ZoneIconOfAnotherLevelsZoneIsRefused) {
    const std::string house = read_text_file(std::string(VORODID_FIXTURES) + "/../../samples/house.prj");
    struct Case {
        const char* what;
        std::string from, to;
        const char* message;
    };
    const Case cases[] = {
        {"upper icon names a ground zone", "   5  11  11   2\n", "   5  11  11   4\n",
         "Zone icon of level Upper at row 11, column 11 names zone 4 (Living) of level Ground"},
        {"ground icon names an upper zone", "   5  31   9   3\n", "   5  31   9   1\n",
         "Zone icon of level Ground at row 9, column 31 names zone 1 (Bedroom2) of level Upper"},
        {"zone record on the other level", "   4  3   0   0   0   1   0.000   120 293.15 0 Living",
         "   4  3   0   0   0   2   0.000   120 293.15 0 Living",
         "Zone icon of level Ground at row 11, column 11 names zone 4 (Living) of level Upper"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = house;
        const size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, c.from.size(), c.to);
        error_report(ERR_COUNT_RESET, "", 0, "");
        EXPECT_EQ(open_text(text), 0);
        EXPECT_TRUE(logged(c.message)) << log.text();
        EXPECT_TRUE(logged("There are errors in the icon list in the project file: \n" + dir.file("input.prj")))
            << log.text();
        expect_new_project();
    }
    error_report(ERR_COUNT_RESET, "", 0, "");
    EXPECT_EQ(open_text(house), 1) << log.text();
    EXPECT_EQ(errors(), 0);
    EXPECT_EQ(zone_count, 5);
}

}  // namespace
