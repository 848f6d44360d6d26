// The project reader's fuzz corpus (tests/fixtures/fuzz/project/) and every project file
// among the fixtures, read on every test run: no file may crash the reader; a file that fails
// leaves a clean new project; a file that opens with no message saves as the editor saves it
// (the layers in place, every record relinked through its drawing) with no message and loses
// no record; a file that reads and saves gives a project that opens again with no message at
// all and saves to the same text.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "PrjWorld.h"
#include "contaminants/ControlNode.h"
#include "contaminants/Filter.h"
#include "contaminants/Kinetic.h"
#include "contaminants/SourceSink.h"
#include "contaminants/Species.h"
#include "contaminants/SuperElement.h"
#include "core/MsgBox.h"
#include "core/Reader.h"
#include "elements/FlowElement.h"
#include "model/Contssw.h"
#include "model/Control.h"
#include "model/Jctns.h"
#include "model/Levelw.h"
#include "model/Notes.h"
#include "model/Occupants.h"
#include "model/Ducts.h"
#include "model/Sources.h"
#include "model/System.h"
#include "model/Paths.h"
#include "model/Zones.h"
#include "schedules/Schedules.h"
#include "schedules/WindProfile.h"

namespace {

template <class T>
int chain_length(const T* p) {
    int n = 0;
    for (; p; p = p->next) n++;
    return n;
}

// The inputs the control node holds: input 1, input 2 and its input list.
int inputs_held(const ControlNode* node) {
    int n = (node->input1 != nullptr) + (node->input2 != nullptr);
    if (node->kind >= CTRL_SUM && node->kind <= CTRL_MIN && node->data) {
        const auto* list = static_cast<const ControlInputList*>(node->data);
        for (int32_t k = 0; list->items && k < list->capacity; k++) n += list->items[k] != nullptr;
    }
    return n;
}

// How many records the model holds in each of its lists, and the links of its control nodes.
std::vector<std::pair<std::string, int>> records_held() {
    std::vector<std::pair<std::string, int>> held = {
        {"levels", level_count},
        {"zones", zone_count},
        {"paths", path_count},
        {"junctions", junction_count},
        {"duct segments", duct_count},
        {"sources/sinks", css_count},
        {"exposures", exposure_count},
        {"annotations", annotation_count},
        {"systems", ahs_count},
        {"control nodes", control_node_count},
        {"filters", filter_count},
        {"contaminants", ctm_count},
        {"species", chain_length(species_list)},
        {"flow elements", chain_length(afe_list)},
        {"duct elements", chain_length(dfe_list)},
        {"filter elements", chain_length(filter_element_list)},
        {"source/sink elements", chain_length(cse_list)},
        {"kinetic reactions", chain_length(kinetic_list)},
        {"super elements", chain_length(super_element_list)},
        {"day schedules", chain_length(day_schedule_list)},
        {"week schedules", chain_length(week_schedule_list)},
        {"wind profiles", chain_length(wind_profile_list)},
        {"occupancy schedules", chain_length(occupancy_schedule_list)},
    };
    int inputs = 0;
    for (int32_t i = 1; i <= control_node_count; i++)
        if (const ControlNode* node = model_list_at(control_list, i)) inputs += inputs_held(node);
    held.push_back({"control node inputs", inputs});
    for (const SuperElement* e = super_element_list; e; e = e->next) {
        int sub_inputs = 0;
        for (int32_t k = 1; e->nodes && k <= e->count; k++)
            if (e->nodes[k]) sub_inputs += inputs_held(e->nodes[k]);
        held.push_back({std::string("sub-nodes of ") + e->name, e->count});
        held.push_back({std::string("sub-node inputs of ") + e->name, sub_inputs});
    }
    return held;
}

// The layers stay allocated, as in the editor: the open sizes them to the file's grid.
struct FuzzCorpus : ProjectWorld {
    static std::vector<std::string> corpus() {
        std::vector<std::string> files;
        for (const auto& entry :
             std::filesystem::directory_iterator(std::string(VORODID_FIXTURES) + "/fuzz/project"))
            if (entry.is_regular_file()) files.push_back(entry.path().string());
        std::sort(files.begin(), files.end());
        return files;
    }
    // The corpus and the project files among the other fixtures.
    static std::vector<std::string> corpus_and_fixtures() {
        std::vector<std::string> files = corpus();
        const std::string fuzz = std::string(VORODID_FIXTURES) + "/fuzz/project/";
        for (const auto& entry : std::filesystem::recursive_directory_iterator(VORODID_FIXTURES)) {
            const std::string path = entry.path().string();
            if (entry.is_regular_file() && entry.path().extension() == ".prj" && path.rfind(fuzz, 0) != 0)
                files.push_back(path);
        }
        std::sort(files.begin(), files.end());
        return files;
    }
    // Opens the file as the Open command does, with every report shown as a box: -1 refused,
    // 0 opened with a message, 1 opened with none. The boxes stay in the history.
    int open_counted(const std::string& path) {
        int opened = 0;
        const bool silent = open_boxes(path, &opened).empty();
        if (opened != 1) return -1;
        return errors() == 0 && silent;
    }
};

TEST_F(FuzzCorpus, EveryFileReadsSafely) {
    std::vector<std::string> files = corpus_and_fixtures();
    ASSERT_FALSE(files.empty());
    int read = 0;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        error_report(ERR_COUNT_RESET, "", 0, "");
        const int opened = open_counted(file);
        if (opened < 0) {
            EXPECT_EQ(level_count, 1);
            EXPECT_EQ(level_lowest, level_current);
            EXPECT_EQ(level_highest, level_current);
            EXPECT_EQ(zone_count, 0);
            EXPECT_EQ(path_count, 0);
            EXPECT_EQ(control_node_count, 0);
            EXPECT_EQ(species_list, nullptr);
            EXPECT_EQ(afe_list, nullptr);
            continue;
        }
        read++;
        const auto held = records_held();
        error_report(ERR_COUNT_RESET, "", 0, "");
        const size_t logged_before = log.text().size();
        if (save_as("first.prj") != 0) {
            EXPECT_EQ(opened, 0) << "a project that opened with no message does not save\n" << log.text();
            continue;
        }
        if (opened == 1)
            EXPECT_EQ(log.text().find("WARNING", logged_before), std::string::npos)
                << "a project that opened with no message saves with one\n" << log.text().substr(logged_before);
        const int reopened = open_counted(dir.file("first.prj"));
        for (const ShownBox& box : message_box_history()) ADD_FAILURE() << box.caption << ":" << box.text;
        if (reopened != 1) {
            ADD_FAILURE() << "the saved file does not open with no message";
            continue;
        }
        if (opened == 1) EXPECT_EQ(records_held(), held) << "the saved file holds other records";
        ASSERT_EQ(save_as("second.prj"), 0) << log.text();
        EXPECT_EQ(text_of("second.prj"), text_of("first.prj"));
    }
    EXPECT_GT(read, 1);
}

// The reader's window cut at many places: every file opens, reports and saves as it does
// through a window that holds it whole.
TEST_F(FuzzCorpus, SmallWindowsReadEveryFileAlike) {
    const int32_t window = reader_window_bytes;
    auto outcome = [&](const std::string& file, int32_t bytes) {
        error_report(ERR_COUNT_RESET, "", 0, "");
        const size_t logged_before = log.text().size();
        log_echo = 0;  // a file that opens leaves its echo on for the next
        reader_window_bytes = bytes;
        const int opened = open_counted(file);
        reader_window_bytes = window;
        std::string out = std::to_string(opened) + "\n" + log.text().substr(logged_before);
        for (const ShownBox& box : message_box_history()) out += box.caption + ":" + box.text + "\n";
        if (opened >= 0 && save_as("window.prj") == 0) out += text_of("window.prj");
        return out;
    };
    for (const std::string& file : corpus()) {
        SCOPED_TRACE(file);
        const std::string whole = outcome(file, window);
        for (int32_t bytes : {3, 64, 1000})
            EXPECT_EQ(outcome(file, bytes), whole) << "window " << bytes;
    }
}

}  // namespace
