// Projects that open with corrected or unusual entries save a file that reopens with no
// message and holds the same model: negative flags are refused where they are read, a super
// element keeps its input and output sub-nodes without icons, the super nodes of an element
// that drops a sub-node keep the members that stand for the others, a sensor whose object is
// invalid is saved sensing nothing, a kept duct keeps the junctions at its ends, a record
// keeps the control node it acts through, and the source/sink kinds that no dialog makes are
// saved.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "PrjWorld.h"
#include "contaminants/ControlNode.h"
#include "contaminants/SourceSink.h"
#include "contaminants/SuperElement.h"
#include "core/MsgBox.h"
#include "model/Control.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/Zones.h"

namespace {

std::string corpus_file(const std::string& name) {
    return std::string(VORODID_FIXTURES) + "/fuzz/project/" + name;
}

struct PrjReopen : ProjectWorld {
    void SetUp() override {
        ProjectWorld::SetUp();
        sketch_arrays_free();
    }
    // Saves the open project, then reopens the file; the result of the reopen, which must
    // show no message.
    int save_and_reopen() {
        error_report(ERR_COUNT_RESET, "", 0, "");
        EXPECT_EQ(save_as("saved.prj"), 0) << log.text();
        error_report(ERR_COUNT_RESET, "", 0, "");
        message_box_reset();
        message_box_set_unattended(true);
        error_mode = 2;
        const int opened = open_file(dir.file("saved.prj"));
        error_mode = 0;
        message_box_set_unattended(false);
        EXPECT_EQ(errors(), 0);
        for (const ShownBox& box : message_box_history()) ADD_FAILURE() << box.caption << ":" << box.text;
        return opened;
    }
};

SuperElement* element_named(const char* name) {
    for (SuperElement* e = super_element_list; e; e = e->next)
        if (std::string(e->name) == name) return e;
    return nullptr;
}

ControlNode* node(int32_t n) { return n >= 1 && n <= control_node_count ? CtLst[n] : nullptr; }

// Fields that no save could write back (a negative unsigned field, a sensed kind the writer
// refuses) are refused where they are read, not after a save.
TEST_F(PrjReopen, UnsavableFieldsAreRefusedWhereRead) {
    struct Case {
        const char* file;
        const char* message;
    };
    const Case cases[] = {
        {"control_flags_negative.prj", "Invalid flags, control node 1: -1 in line "},
        {"super_element_flags_negative.prj", "Invalid flags, control super element 1: -3 in line "},
        {"junction_type_negative.prj", "Invalid type, junction 2: -1 in line "},
        {"sensor_kind_unknown.prj", "Invalid sensor type, node 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        error_report(ERR_COUNT_RESET, "", 0, "");
        EXPECT_EQ(open_file(corpus_file(c.file)), 0);
        EXPECT_TRUE(logged(c.message)) << log.text();
    }
}

// A record that nothing drawn keeps opens named by a WARNING: the next save leaves it out.
TEST_F(PrjReopen, RecordsNothingDrawnKeepsAreNamedWhenOpened) {
    struct Case {
        const char* file;
        const char* warning;
    };
    const Case cases[] = {
        {"duplicate_icons.prj", "Path 2 is drawn nowhere and is left out of the next save"},
        {"leak_dropped_sum_node.prj", "Control node 27 (<none>) is drawn nowhere and is left out of the next save"},
        {"used_super_element_drops_subnode.prj",
         "Super element SE_1: sub-node 2 (<none>) is drawn nowhere and is left out of the next save"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        error_report(ERR_COUNT_RESET, "", 0, "");
        const size_t before = log.text().size();
        open_file(corpus_file(c.file));
        EXPECT_NE(log.text().find(c.warning, before), std::string::npos) << log.text().substr(before);
    }
    error_report(ERR_COUNT_RESET, "", 0, "");
    const size_t before = log.text().size();
    ASSERT_EQ(open_file(corpus_file("valid_every_section.prj")), 1);
    EXPECT_EQ(log.text().find("drawn nowhere", before), std::string::npos) << log.text().substr(before);
}

// Records that no icon of their own keeps but another kept record does (a junction at a kept
// duct's end, a junction's control node, super node members, a super element's output) are not
// named at open.
TEST_F(PrjReopen, RecordsKeptThroughOthersAreNotNamedWhenOpened) {
    for (const char* file : {"duct_junction_without_icon.prj", "junction_control_without_icon.prj",
                             "super_output_without_icon.prj", "leak_dropped_super_node.prj"}) {
        SCOPED_TRACE(file);
        error_report(ERR_COUNT_RESET, "", 0, "");
        const size_t before = log.text().size();
        open_file(corpus_file(file));
        EXPECT_EQ(log.text().find("drawn nowhere", before), std::string::npos) << log.text().substr(before);
    }
}

// A drawing-less project of many records: each is named in the log, and one message box
// counts them by kind.
TEST_F(PrjReopen, RecordsDrawnNowhereAreCountedInOneMessage) {
    std::string text = whole_fixture("new_project.prj");
    std::string zones = "30 ! zones:\n", notes = "30 ! annotations:\n";
    for (int i = 1; i <= 30; i++) {
        zones += std::to_string(i) + "  3   0   0   0   1   0.000    48 293.15 0 Room" + std::to_string(i) +
                 " -1 0 2 0 0 0\n";
        notes += std::to_string(i) + " note\n";
    }
    for (auto [from, to] : {std::pair<std::string, std::string>{"0 ! zones:\n", zones},
                            std::pair<std::string, std::string>{"0 ! annotations:\n", notes}}) {
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
    error_report(ERR_COUNT_RESET, "", 0, "");
    message_box_reset();
    message_box_set_unattended(true);
    error_mode = 2;
    const size_t before = log.text().size();
    const int opened = open_text(text);
    error_mode = 0;
    message_box_set_unattended(false);
    ASSERT_EQ(opened, 1) << log.text();
    ASSERT_EQ(message_box_history().size(), 1u);
    EXPECT_NE(message_box_history()[0].text.find(
                  "30 zones and 30 annotations are drawn nowhere and are left out of the next save; the log "
                  "names each one"),
              std::string::npos)
        << message_box_history()[0].text;
    const std::string said = log.text().substr(before);
    for (const char* named : {"Zone 1 (Room1) is drawn nowhere", "Zone 30 (Room30) is drawn nowhere",
                              "Annotation 1 is drawn nowhere", "Annotation 30 is drawn nowhere"})
        EXPECT_NE(said.find(named), std::string::npos) << named;
    size_t lines = 0;
    for (size_t at = said.find("is drawn nowhere"); at != std::string::npos;
         at = said.find("is drawn nowhere", at + 1))
        lines++;
    EXPECT_EQ(lines, 60u);
}

TEST_F(PrjReopen, SavedModelMatchesTheOpenedOne) {
    struct Case {
        const char* file;
        std::function<void()> check;  // on the model opened, and again on the model saved
    };
    const Case cases[] = {
        // The output sub-node of SE_1 has no icon: it stays the element's output.
        {"super_output_without_icon.prj",
         [] {
             SuperElement* e = element_named("SE_1");
             ASSERT_NE(e, nullptr);
             EXPECT_EQ(e->count, 3);
             ASSERT_NE(e->output, nullptr);
             EXPECT_STREQ(e->output->name, "out");
             ASSERT_NE(e->input, nullptr);
             EXPECT_EQ(e->input->kind, CTRL_PAS);
         }},
        // The phantom sub-node of SE_1 lost its icons: the element drops it, and super node
        // 36 keeps its members for the input and the output sub-nodes.
        {"used_super_element_drops_subnode.prj",
         [] {
             ControlNode* sup = node(36);
             ASSERT_NE(sup, nullptr);
             ASSERT_EQ(sup->kind, CTRL_SUP);
             auto* d = static_cast<ControlSuperNodeData*>(sup->data);
             ASSERT_NE(d, nullptr);
             ASSERT_NE(d->element, nullptr);
             ASSERT_NE(d->members, nullptr);
             ASSERT_NE(d->output_member, nullptr);
             EXPECT_EQ(d->output_member->kind, CTRL_ADD);
             EXPECT_EQ(d->members[d->element->count], d->output_member);
             ASSERT_NE(d->input_member, nullptr);
             EXPECT_EQ(d->input_member->kind, CTRL_PAS);
             EXPECT_EQ(d->members[1], d->input_member);
         }},
        // Sensor 1 names junction 99 of 4: it is left sensing nothing.
        {"sensor_object_out_of_range.prj",
         [] {
             ControlNode* sensor = node(1);
             ASSERT_NE(sensor, nullptr);
             ASSERT_EQ(sensor->kind, CTRL_SNS);
             auto* d = static_cast<ControlSensorData*>(sensor->data);
             EXPECT_EQ(d->object, nullptr);
             EXPECT_EQ(d->object_number, 0);
         }},
        // Junction 3, at the ends of ducts 1 and 3, lost its icon: it stays with the ducts.
        {"duct_junction_without_icon.prj",
         [] {
             ASSERT_EQ(junction_count, 4);
             for (int32_t i = 1; i <= duct_count; i++) {
                 DuctSegment* d = DctLst[i];
                 ASSERT_NE(d, nullptr);
                 EXPECT_NE(d->from, nullptr) << i;
                 EXPECT_NE(d->to, nullptr) << i;
             }
         }},
        // Control node 4, which junction 2 acts through, lost its icon: it stays.
        {"junction_control_without_icon.prj",
         [] {
             ASSERT_GE(junction_count, 2);
             Junction* j = JctLst[2];
             ASSERT_NE(j, nullptr);
             ASSERT_NE(j->control, nullptr);
             EXPECT_EQ(j->control->kind, CTRL_CVF);
             EXPECT_EQ(node(j->control->number), j->control);
         }},
        // A source/sink element of a kind that no dialog makes goes back as it came.
        {"sxd_element.prj",
         [] {
             SourceSinkElement* e = nullptr;
             for (SourceSinkElement* s = cse_list; s; s = s->next)
                 if (s->kind == CSE_SXD) e = s;
             ASSERT_NE(e, nullptr);
             ASSERT_NE(e->data, nullptr);
             EXPECT_FLOAT_EQ(static_cast<SxdData*>(e->data)->v[1], 2.5f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_EQ(open_file(corpus_file(c.file)), 1) << log.text();
        error_report(ERR_COUNT_RESET, "", 0, "");
        ASSERT_EQ(save_as("first.prj"), 0) << log.text();
        ASSERT_EQ(open_file(dir.file("first.prj")), 1) << log.text();
        c.check();
        ASSERT_EQ(save_and_reopen(), 1) << log.text();
        c.check();
        EXPECT_EQ(text_of("saved.prj"), text_of("first.prj"));
    }
}

}  // namespace

namespace {

// A drawn zone icon that names no zone, while paths and a junction still name the zone it had:
// with the drawing loaded, as in the editor, the relink before the save puts them on the zones
// of their cells, so the zone that lost its icon is packed away and the file opens again.
struct PrjReopenDrawn : ProjectWorld {};

TEST_F(PrjReopenDrawn, RecordsOfAZoneWithoutIconTakeTheirCellsZones) {
    ASSERT_EQ(open_file(std::string(VORODID_FIXTURES) + "/project/zone_icon_undefined.prj"), 1) << log.text();
    const int32_t zones_before = zone_count;
    error_report(ERR_COUNT_RESET, "", 0, "");
    ASSERT_EQ(save_as("first.prj"), 0) << log.text();
    EXPECT_EQ(zone_count, zones_before - 1);
    error_report(ERR_COUNT_RESET, "", 0, "");
    ASSERT_EQ(open_file(dir.file("first.prj")), 1) << log.text();
    EXPECT_EQ(errors(), 0);
    ASSERT_EQ(save_as("second.prj"), 0) << log.text();
    EXPECT_EQ(text_of("second.prj"), text_of("first.prj"));
}

// Junction 3 and duct segment 2 stand in the records between the two terminals, but the
// drawing runs one duct from terminal to terminal. The save links the duct's ends through the
// drawing and leaves both out, so the open names them, in the log and in one message.
TEST_F(PrjReopenDrawn, JunctionsAndDuctsNothingDrawnKeepsAreNamedWhenOpened) {
    error_report(ERR_COUNT_RESET, "", 0, "");
    message_box_reset();
    message_box_set_unattended(true);
    error_mode = 2;
    const size_t before = log.text().size();
    const int opened = open_file(std::string(VORODID_FIXTURES) + "/project/junction_undrawn.prj");
    error_mode = 0;
    message_box_set_unattended(false);
    ASSERT_EQ(opened, 1) << log.text();
    const std::string said = log.text().substr(before);
    EXPECT_NE(said.find("Junction 3 is drawn nowhere and is left out of the next save"), std::string::npos)
        << said;
    EXPECT_NE(said.find("Duct segment 2 is drawn nowhere and is left out of the next save"),
              std::string::npos)
        << said;
    ASSERT_EQ(message_box_history().size(), 1u);
    EXPECT_NE(message_box_history()[0].text.find("1 junction and 1 duct segment are drawn nowhere"),
              std::string::npos)
        << message_box_history()[0].text;
    // What the open named is what the save leaves out.
    error_report(ERR_COUNT_RESET, "", 0, "");
    ASSERT_EQ(save_as("saved.prj"), 0) << log.text();
    EXPECT_EQ(junction_count, 2);
    EXPECT_EQ(duct_count, 1);
}

// The sub-nodes of a super element are linked through its drawing by the save; with the
// drawing loaded, as in the editor, the open links them so already. The drawing of SE_1 in
// this file does not reach sub-node 3 ("out", inputs 1 and 2 in the file): both inputs go
// when the project is opened, each named by a WARNING, and the save says nothing; with no
// drawing to read they are kept.
TEST_F(PrjReopenDrawn, SubNodeInputsTheDrawingDropsAreNamedAtOpen) {
    struct Case {
        const char* what;
        bool drawing;
        const char* saved;  // sub-node 3 as saved
        std::vector<std::string> said;
    };
    const Case cases[] = {
        {"drawing loaded", true, "  3 add   3 0 2   0   0 out\n",
         {"Super element SE_1, sub-node 3 (out): input 1 (<none>) is not linked in its drawing and is dropped",
          "Super element SE_1, sub-node 3 (out): input 2 (<none>) is not linked in its drawing and is dropped"}},
        {"no layers", false, "  3 add   3 0 2   1   2 out\n", {}},
    };
    auto named = [](const std::string& said) {
        std::vector<std::string> lines;
        for (size_t at = said.find("Super element "); at != std::string::npos;
             at = said.find("Super element ", at + 1))
            lines.push_back(said.substr(at, said.find('\n', at) - at));
        return lines;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.drawing) sketch_arrays_free();
        error_report(ERR_COUNT_RESET, "", 0, "");
        const size_t before_open = log.text().size();
        ASSERT_EQ(open_file(std::string(VORODID_FIXTURES) + "/project/subnode_inputs_undrawn.prj"), 1)
            << log.text();
        EXPECT_EQ(named(log.text().substr(before_open)), c.said) << log.text().substr(before_open);
        const size_t before = log.text().size();
        ASSERT_EQ(save_as("saved.prj"), 0) << log.text();
        EXPECT_EQ(log.text().find("WARNING", before), std::string::npos) << log.text().substr(before);
        EXPECT_NE(text_of("saved.prj").find(c.saved), std::string::npos) << text_of("saved.prj");
    }
}

// The inputs a super element's drawing does not give are counted with the records drawn
// nowhere, in the one box of the open; the log names each.
TEST_F(PrjReopenDrawn, SubNodeInputsTheDrawingDropsAreCountedInTheOneBox) {
    struct Case {
        std::string file;
        const char* box;
        std::vector<std::string> named;
    };
    const Case cases[] = {
        {std::string(VORODID_FIXTURES) + "/project/subnode_inputs_undrawn.prj",
         "2 super element inputs are drawn nowhere and are left out of the next save; the log names each one",
         {"Super element SE_1, sub-node 3 (out): input 1 (<none>) is not linked in its drawing and is "
          "dropped",
          "Super element SE_1, sub-node 3 (out): input 2 (<none>) is not linked in its drawing and is "
          "dropped"}},
        {corpus_file("used_super_element_drops_subnode.prj"),
         "1 super element sub-node and 2 super element inputs are drawn nowhere and are left out of the next "
         "save; the log names each one",
         {"Super element SE_1: sub-node 2 (<none>) is drawn nowhere and is left out of the next save",
          "Super element SE_1, sub-node 3 (out): input 1 (<none>) is not linked in its drawing and is "
          "dropped",
          "Super element SE_1, sub-node 3 (out): input 2 (<none>) is not linked in its drawing and is "
          "dropped"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        error_report(ERR_COUNT_RESET, "", 0, "");
        message_box_reset();
        message_box_set_unattended(true);
        error_mode = 2;
        const size_t before = log.text().size();
        const int opened = open_file(c.file);
        error_mode = 0;
        message_box_set_unattended(false);
        ASSERT_EQ(opened, 1) << log.text();
        ASSERT_EQ(message_box_history().size(), 1u);
        EXPECT_NE(message_box_history()[0].text.find(c.box), std::string::npos)
            << message_box_history()[0].text;
        const std::string said = log.text().substr(before);
        for (const std::string& named : c.named) EXPECT_NE(said.find(named), std::string::npos) << named;
    }
}

}  // namespace
