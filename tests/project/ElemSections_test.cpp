// Airflow and duct element sections: one element of every type reads without messages and
// writes back byte for byte; the values the reader derives (orifice diameter and laminar
// coefficient, Darcy-Colebrook copies), the icons of two-way models, super element members
// read by number before their elements; the range tests of counts, point counts, member
// numbers and unit indexes, elements of the other section's kind, and every reader and writer message.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ElemWorld.h"
#include "elements/AfeModels.h"
#include "elements/ElementData.h"
#include "project/ElemSections.h"

namespace {

struct ElemSectionsTest : ElemWorld {
    // Reads an airflow section, then (with duct set) a duct section, from the text.
    int32_t read_elements(const std::string& text, bool duct_too = false) {
        open_text(text);
        int32_t n = read_flow_elements(&afe_list, &project_pool, 0);
        if (duct_too) read_flow_elements(&dfe_list, &project_pool, 1);
        return n;
    }
    FlowElement* element(const char* name) { return elmt_find_quiet(afe_list, name); }
};

TEST_F(ElemSectionsTest, EveryTypeReadsCleanAndWritesBackAsRead) {
    std::string text = elem_fixture("elements_all.txt");
    ASSERT_FALSE(text.empty());
    open_text(text);
    EXPECT_EQ(read_flow_elements(&afe_list, &project_pool, 0), 28);
    EXPECT_EQ(read_flow_elements(&dfe_list, &project_pool, 1), 13);
    EXPECT_EQ(errors(), 0) << log.text();
    EXPECT_EQ(flow_element_numbers_count, 28);
    EXPECT_EQ(duct_element_numbers_count, 13);

    bool seen[FE_TYPE_COUNT] = {};
    for (FlowElement* e = afe_list; e; e = e->next) seen[e->type] = true;
    for (FlowElement* e = dfe_list; e; e = e->next) seen[e->type] = true;
    for (int t = 0; t < FE_TYPE_COUNT; t++) EXPECT_TRUE(seen[t]) << "type " << t;

    std::string out = written([](FILE* f) {
        EXPECT_EQ(write_flow_elements(afe_list, f, 0), 28);
        EXPECT_EQ(write_flow_elements(dfe_list, f, 1), 13);
    });
    EXPECT_EQ(errors(), 0) << log.text();
    EXPECT_EQ(out, text);
}

TEST_F(ElemSectionsTest, OrificeDiameterAndLaminarCoefficientAreRecomputed) {
    read_elements(
        "1 ! flow elements:\n"
        "1 23 plr_orfc orf\n"
        "d\n"
        " 123 0.00848528 0.5 0.01 7 0.6 30 0 0\n"
        "-999\n");
    ASSERT_EQ(errors(), 0) << log.text();
    auto* d = static_cast<PlrOrfcData*>(element("orf")->data);
    EXPECT_NEAR(d->diameter, 0.112838f, 1e-6);
    EXPECT_FLOAT_EQ(d->head.laminar, plr_laminar_coefficient(0.00848528f, 0.5f, 0.01f, d->diameter, 30, 1));
    EXPECT_NE(d->head.laminar, 123.0f);
}

TEST_F(ElemSectionsTest, DarcyColebrookTakesItsValuesFromItsShape) {
    open_text(
        "1 ! duct elements:\n"
        "1 23 dct_dwc dwc\n"
        "d\n"
        " 9e-05 0 0\n"
        " 0.24 0.8 0.04 0.2 0.2 0 0.5 250\n"
        " 1 0 0 0 0 0 0 0\n"
        "-999\n");
    ASSERT_EQ(read_flow_elements(&dfe_list, &project_pool, 1), 1);
    ASSERT_EQ(errors(), 0) << log.text();
    auto* d = static_cast<DuctDwcData*>(dfe_list->data);
    EXPECT_FLOAT_EQ(d->diameter, 0.24f);
    EXPECT_FLOAT_EQ(d->area, 0.04f);
    EXPECT_FLOAT_EQ(d->rel_roughness, 9e-05f / 0.24f);
    EXPECT_EQ(d->shape.shape, 1);
    EXPECT_FLOAT_EQ(d->shape.major, 0.2f);
    EXPECT_FLOAT_EQ(d->shape.leakage_dp, 250.0f);
}

TEST_F(ElemSectionsTest, TwoWayModelsTakeTheirOwnIcons) {
    struct Case {
        const char* keyword;
        const char* data;
        int icon_in;
        int icon_read;
    };
    const Case cases[] = {
        {"dor_door", " 0 0.6 0.5 0.01 2 0.9 0.78 0 0 0", 23, 24},
        {"dor_door", " 0 0.6 0.5 0.01 2 0.9 0.78 0 0 0", 25, 27},
        {"dor_pl2", " 0 0.6 0.5 0.4 2 0.9 0.6 0 0", 23, 24},
        {"dor_pl2", " 0 0.6 0.5 0.4 2 0.9 0.6 0 0", 25, 27},
        {"plr_qcn", " 0 0.001 0.65", 23, 23},
        {"plr_qcn", " 0 0.001 0.65", 25, 25},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.keyword) + " " + std::to_string(c.icon_in));
        elem_case_reset();
        read_elements(std::string("1 ! flow elements:\n1 ") + std::to_string(c.icon_in) + " " + c.keyword +
                      " e\nd\n" + c.data + "\n-999\n");
        ASSERT_EQ(errors(), 0) << log.text();
        EXPECT_EQ(afe_list->icon, c.icon_read);
    }
}

TEST_F(ElemSectionsTest, SuperMembersAreResolvedAfterTheSection) {
    // The super element sorts first and names elements 3 (schedulable) and 2 (filtered).
    const std::string text =
        "3 ! flow elements:\n"
        "1 23 sup_afe a_super\n"
        "two members\n"
        "  2 3 1\n"
        "  3 0.5 0\n"
        "  2 -1 1\n"
        "2 23 plr_qcn b_qcn\n"
        "d\n"
        " 1e-05 0.001 0.65\n"
        "3 23 plr_fcn c_fcn\n"
        "d\n"
        " 1e-05 0.0012 0.65\n"
        "-999\n";
    EXPECT_EQ(read_elements(text), 3);
    ASSERT_EQ(errors(), 0) << log.text();
    auto* head = static_cast<SuperAfeHead*>(element("a_super")->data);
    EXPECT_EQ(head->unit, 1);
    SuperAfeNode* first = head->first;
    ASSERT_NE(first, nullptr);
    SuperAfeNode* second = first->next;
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->next, nullptr);
    EXPECT_EQ(first->element, element("c_fcn"));
    EXPECT_EQ(first->schedulable, 1);
    EXPECT_EQ(first->filtered, 0);
    EXPECT_FLOAT_EQ(first->rel_elev, 0.5f);
    EXPECT_EQ(second->element, element("b_qcn"));
    EXPECT_EQ(second->schedulable, 0);
    EXPECT_EQ(second->filtered, 1);

    EXPECT_EQ(written([](FILE* f) { write_flow_elements(afe_list, f, 0); }), text);
}

TEST_F(ElemSectionsTest, SuperWritesTheLastSchedulableMember) {
    read_elements(
        "3 ! flow elements:\n"
        "1 23 sup_afe a\n"
        "d\n"
        "  2 0 0\n"
        "  2 0 0\n"
        "  3 0 0\n"
        "2 23 plr_qcn b\nd\n 0 0.001 0.65\n"
        "3 23 plr_qcn c\nd\n 0 0.001 0.65\n"
        "-999\n");
    ASSERT_EQ(errors(), 0) << log.text();
    auto* head = static_cast<SuperAfeHead*>(element("a")->data);
    head->first->schedulable = 1;
    head->first->next->schedulable = 1;
    std::string out = written([](FILE* f) { write_flow_elements(afe_list, f, 0); });
    EXPECT_NE(out.find("d\n  2 3 0\n  2 0 0\n  3 0 0\n"), std::string::npos) << out;
}

TEST_F(ElemSectionsTest, AfterAnErrorSuperMembersStayNumbers) {
    read_elements(
        "2 ! flow elements:\n"
        "1 23 sup_afe a\nd\n  1 2 0\n  2 0 0\n"
        "2 23 plr_qcn b\nd\n 0 x 0.65\n"
        "-999\n");
    EXPECT_GT(errors(), 0);
    auto* head = static_cast<SuperAfeHead*>(element("a")->data);
    ASSERT_NE(head->first, nullptr);
    EXPECT_EQ(head->first->element, nullptr);
    EXPECT_EQ(head->first->element_number, 2);
}

TEST_F(ElemSectionsTest, ReaderMessages) {
    struct Case {
        const char* name;
        std::string text;
        const char* message;  // the first ERROR line
        bool duct = false;    // the text holds an empty airflow section, then the duct section
    };
    const std::string head1 = "1 ! flow elements:\n";
    const std::string duct1 = "0 ! flow elements:\n-999\n1 ! duct elements:\n";
    const std::string shape = " 0.2 0.628319 0.0314159 0.2 0.2 0 0 0\n 0 0 0 0 0 0 0 0\n";
    const Case cases[] = {
        {"record number", head1 + "2 23 plr_qcn a\nd\n 0 0.001 0.65\n-999\n",
         "Element number mis-match: 1: 2 in line 2"},
        {"keyword", head1 + "1 23 plr_xyz a\nd\n-999\n", "Undefined Element Type: plr_xyz in line 2"},
        {"end line", head1 + "1 23 plr_qcn a\nd\n 0 0.001 0.65\n-99\n", "Section end mark -99 is not -999, in line 5"},
        {"count beyond the file", "90 ! flow elements:\n-999\n", "Invalid element count: 90 in line 1"},
        {"negative count", "-2 ! flow elements:\n-999\n", "Invalid element count: -2 in line 1"},
        {"unit of an area", head1 + "1 23 plr_orfc a\nd\n 0 0.008 0.5 0.01 0.1 0.6 30 99 0\n-999\n",
         "Invalid unit number, element 1: 99 in line 4"},
        {"negative unit", head1 + "1 23 plr_conn a\nd\n 0 0.008 0.5 0.01 0.6 -1\n-999\n",
         "Invalid unit number, element 1: -1 in line 4"},
        {"fan points above 10", head1 + "1 23 fan_fan a\nd\n 0 0 0.5 1.2 0 0 0.1\n 0 0 0 0 11 0.01 0\n-999\n",
         "Invalid point count, element 1: 11 in line 5"},
        {"negative fan points", head1 + "1 23 fan_fan a\nd\n 0 0 0.5 1.2 0 0 0.1\n 0 0 0 0 -1 0.01 0\n-999\n",
         "Invalid point count, element 1: -1 in line 5"},
        {"fan point unit",
         head1 + "1 23 fan_fan a\nd\n 0 0 0.5 1.2 0 0 0.1\n 0 0 0 0 1 0.01 0\n  0 0 1 77 1 0\n-999\n",
         "Invalid unit number, element 1: 77 in line 6"},
        {"spline points above 256", head1 + "1 23 csf_fsp a\nd\n 257 0 0\n-999\n",
         "Invalid point count, element 1: 257 in line 4"},
        {"negative spline points", head1 + "1 23 csf_qsp a\nd\n -3 0 0\n-999\n",
         "Invalid point count, element 1: -3 in line 4"},
        {"spline unit", head1 + "1 23 csf_psq a\nd\n 1 0 50\n  0 0\n-999\n",
         "Invalid unit number, element 1: 50 in line 4"},
        {"negative member count", head1 + "1 23 sup_afe a\nd\n  -1 0 0\n-999\n",
         "Invalid member count, element 1: -1 in line 4"},
        {"member beyond the section", head1 + "1 23 sup_afe a\nd\n  1 0 0\n  2 0 0\n-999\n",
         "Invalid element number, element 1: 2 in line 5"},
        {"member 0", head1 + "1 23 sup_afe a\nd\n  1 0 0\n  0 0 0\n-999\n",
         "Invalid element number, element 1: 0 in line 5"},
        {"member unit", head1 + "1 23 sup_afe a\nd\n  0 0 40\n-999\n",
         "Invalid unit number, element 1: 40 in line 4"},
        {"name too long", head1 + "1 23 plr_qcn abcdefghijklmnopq\nd\n 0 0.001 0.65\n-999\n",
         "Buffer overflow: abcdefghijklmno, in line 2"},
        {"duct type in the airflow section", head1 + "1 23 dct_cmf a\nd\n 0.1 0\n" + shape + "-999\n",
         "Not an airflow element: a"},
        {"airflow type in the duct section", duct1 + "1 23 plr_qcn a\nd\n 0 0.001 0.65\n-999\n",
         "Not a duct element: a", true},
        {"super element in the duct section", duct1 + "1 23 sup_afe a\nd\n  1 0 0\n  1 0 0\n-999\n",
         "Not a duct element: a", true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        elem_case_reset();
        errors_reset();
        LogCapture case_log;
        read_elements(c.text, c.duct);
        EXPECT_GT(errors(), 0);
        std::string text = case_log.text();
        size_t at = text.find("ERROR  (file ");
        ASSERT_NE(at, std::string::npos) << text;
        size_t line = text.find('\n', at) + 1;
        // A value refused is named with its line of the file read.
        const std::string said = text.substr(line, text.find('\n', line) - line);
        const std::string want = std::string(" ") + c.message;
        if (want.find(" in line ") == std::string::npos)
            EXPECT_EQ(said, want) << text;
        else
            EXPECT_EQ(said.rfind(want + " of ", 0), 0u) << text;
    }
}

TEST_F(ElemSectionsTest, AnUnknownKeywordGivesAnElementWithoutData) {
    read_elements("1 ! flow elements:\n1 23 plr_xyz a\nd\n-999\n");
    auto lines = error_lines();
    ASSERT_EQ(lines.size(), 2u) << log.text();
    EXPECT_EQ(lines[0].rfind("Undefined Element Type: plr_xyz in line 2 of ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "Invalid element type 41");
    ASSERT_NE(element("a"), nullptr);
    EXPECT_EQ(element("a")->type, 41);
    EXPECT_EQ(element("a")->data, nullptr);
}

TEST_F(ElemSectionsTest, DuctShapeMessages) {
    struct Case {
        const char* line2;
        const char* said;  // the first message, before " in line 2 of "; nullptr: none
    };
    const Case cases[] = {
        {" 1 0 0 0 0 0 0 0", nullptr},
        {" 1 0 0 0 0 0 1 1", nullptr},
        {" 3 9 0 0 0 0 0 0", "Invalid unit number, element 7: 9"},
        {" 0 0 0 40 0 0 0 0", "Invalid unit number, element 7: 40"},
        {" 0 0 0 0 0 0 2 0", "Invalid unit number, element 7: 2"},
        {" 0 0 0 0 0 0 -1 0", "Invalid unit number, element 7: -1"},
        {" 0 0 0 0 0 0 0 60", "Invalid unit number, element 7: 60"},
        {" 4 0 0 0 0 0 0 0", "Invalid shape, duct element 7: 4"},
        {" -1 0 0 0 0 0 0 0", "Invalid shape, duct element 7: -1"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.line2);
        elem_case_reset();
        errors_reset();
        open_text(std::string(" 0.2 0.6 0.03 0.2 0.2 0 0 0\n") + c.line2 + "\n");
        DuctShape shape = {};
        EXPECT_EQ(read_duct_shape(&shape, 7), c.said ? 1 : 0);
        EXPECT_EQ(errors() > 0, c.said != nullptr);
        if (c.said) {
            auto lines = error_lines();
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines[0].rfind(std::string(c.said) + " in line 2 of ", 0), 0u) << lines[0];
        }
    }
}

TEST_F(ElemSectionsTest, ReadingStopsAtTheFirstElementWithAnError) {
    read_elements(
        "3 ! flow elements:\n"
        "1 23 plr_qcn a\nd\n 0 0.001 0.65\n"
        "2 23 plr_conn b\nd\n 0 0.008 0.5 0.01 0.6 44\n"
        "3 23 plr_qcn c\nd\n 0 0.001 0.65\n"
        "-999\n");
    EXPECT_GT(errors(), 0);
    EXPECT_NE(element("a"), nullptr);
    EXPECT_NE(element("b"), nullptr);
    EXPECT_EQ(element("c"), nullptr);
}

TEST_F(ElemSectionsTest, WriterRefusesAnInvalidType) {
    read_elements(
        "2 ! flow elements:\n"
        "1 23 plr_qcn a\nd\n 0 0.001 0.65\n"
        "2 23 plr_qcn b\nd\n 0 0.001 0.65\n"
        "-999\n");
    ASSERT_EQ(errors(), 0);
    element("a")->type = 41;
    std::string out = written([](FILE* f) { write_flow_elements(afe_list, f, 0); });
    EXPECT_EQ(out,
              "2 ! flow elements:\n"
              "1 23  a\nd\n"
              "2 23 plr_qcn b\nd\n 0 0.001 0.65\n"
              "-999\n");
    auto lines = error_lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Invalid element type 41");
}

TEST_F(ElemSectionsTest, WriterRefusesAnElementWithoutData) {
    read_elements("1 ! flow elements:\n1 23 plr_qcn a\nd\n 0 0.001 0.65\n-999\n");
    ASSERT_EQ(errors(), 0);
    element("a")->data = nullptr;
    EXPECT_EQ(written([](FILE* f) { write_flow_elements(afe_list, f, 0); }),
              "1 ! flow elements:\n1 23 plr_qcn a\nd\n-999\n");
    auto lines = error_lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Missing element data, element 1");
}

TEST_F(ElemSectionsTest, EmptySectionsWriteOnlyCountAndEnd) {
    EXPECT_EQ(written([](FILE* f) {
                  write_flow_elements(nullptr, f, 0);
                  write_flow_elements(nullptr, f, 1);
              }),
              "0 ! flow elements:\n-999\n0 ! duct elements:\n-999\n");
    open_text("0 ! flow elements:\n-999\n");
    EXPECT_EQ(read_flow_elements(&afe_list, &project_pool, 0), 0);
    EXPECT_EQ(errors(), 0);
    EXPECT_EQ(flow_element_numbers, nullptr);
}

}  // namespace

namespace {

// Super elements that contain themselves, directly or through one or two others, are refused
// with the name of one on the cycle; a chain without a cycle reads.
TEST_F(ElemSectionsTest, SuperElementsThatContainThemselvesAreRefused) {
    for (int k : {1, 2, 3}) {
        for (bool cycle : {true, false}) {
            SCOPED_TRACE(std::to_string(k) + (cycle ? " in a cycle" : " in a chain"));
            elem_case_reset();
            errors_reset();
            LogCapture case_log;
            std::string t = std::to_string(k + 1) + " ! flow elements:\n";
            for (int i = 1; i <= k; i++) {
                int next = i < k ? i + 1 : (cycle ? 1 : k + 1);
                t += std::to_string(i) + " 23 sup_afe s" + std::to_string(i) + "\nd\n  1 0 0\n  " +
                     std::to_string(next) + " 0 0\n";
            }
            t += std::to_string(k + 1) + " 23 plr_qcn z\nd\n 0 0.001 0.65\n-999\n";
            read_elements(t);
            if (cycle) {
                EXPECT_GT(errors(), 0);
                EXPECT_NE(case_log.text().find("Super element contains itself: s"), std::string::npos)
                    << case_log.text();
            } else {
                EXPECT_EQ(errors(), 0) << case_log.text();
            }
        }
    }
}

}  // namespace
