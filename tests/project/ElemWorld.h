// What the element and control node section tests share: a clean slate of the element,
// super element and control lists, a section text opened in the token reader, the text a
// writer produces, and the ERROR lines of the log.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "SectionText.h"
#include "StateReset.h"
#include "TestSupport.h"
#include "contaminants/ControlNode.h"
#include "contaminants/SuperElement.h"
#include "core/Error.h"
#include "core/Heap.h"
#include "core/OList.h"
#include "core/Reader.h"
#include "elements/FlowElement.h"
#include "model/Control.h"
#include "model/Levelw.h"
#include "model/ModelList.h"
#include "project/ElemSections.h"
#include "project/Prjinout.h"
#include "project/SchedSections.h"
#include "zaroredaz/Layers.h"

inline std::string elem_fixture(const std::string& name) {
    return read_text_file(std::string(VORODID_FIXTURES) + "/project/" + name);
}

// Frees the heap arrays of the nodes 1..count (input lists, their number vectors, super
// node members).
inline void elem_node_arrays_free(ControlNode** nodes, int32_t count) {
    if (!nodes) return;
    for (int32_t i = 1; i <= count; i++) control_node_arrays_free(nodes[i]);
}

// What the section readers of one case built: the control nodes with their arrays, the super
// elements, the element lists and their numbers, the levels, the icons and the pool. Between
// the cases of a test, which keeps the records it made before them (paths, species).
inline void elem_case_reset() {
    reader_reset();
    elem_node_arrays_free(CtLst, control_node_count);
    for (SuperElement* e = super_element_list; e; e = e->next) {
        elem_node_arrays_free(e->nodes, e->count);
        if (e->nodes) vector_free(e->nodes, 1, e->capacity, sizeof(ControlNode*), "CtLst");
    }
    controls_reset();
    super_elements_reset();
    flow_element_lists_reset();
    elem_numbers_free();
    week_schedule_numbers = nullptr;
    week_schedule_numbers_count = 0;
    day_schedule_numbers = nullptr;
    day_schedule_numbers_count = 0;
    level_list_reset();
    elmt_tail_reset();
    sketch_icons_reset();
    project_pool_release();
}

// The whole state, before and after each test: the arrays the nodes and numbers hold are freed
// first.
inline void elem_world_reset() {
    elem_case_reset();
    state_reset_all();
}

struct ElemWorld : ::testing::Test, SectionText {
    ReporterReset reporter;
    LogCapture log;

    size_t log_mark = 0;  // error_lines reads the log from here

    void SetUp() override { elem_world_reset(); }
    void TearDown() override { elem_world_reset(); }

    // Clears the error count; error_lines reads only what is logged from now on.
    void errors_reset() {
        error_report(ERR_COUNT_RESET, "", 0, "");
        log_mark = log.text().size();
    }

    // The message line of every ERROR in the log, without its leading blank.
    std::vector<std::string> error_lines() {
        std::vector<std::string> out;
        std::string text = log.text();
        size_t at = log_mark;
        while ((at = text.find("ERROR  (file ", at)) != std::string::npos) {
            size_t line = text.find('\n', at);
            if (line == std::string::npos) break;
            size_t end = text.find('\n', line + 1);
            out.push_back(
                text.substr(line + 2, end == std::string::npos ? std::string::npos : end - line - 2));
            at = line;
        }
        return out;
    }
};
