// Kinetic reaction, filter element, filter and source/sink element sections: each small
// section reads without messages and writes back byte for byte; pairs keep their order,
// super filter members and super source/sink parts may point forward, filter loadings go
// to the stages of their element; the writers' checks (element types, filters without an
// element or with a stale loading list, empty slots); and every reader message reached by
// a malformed section.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "SectionText.h"
#include "TestSupport.h"
#include "contaminants/Filter.h"
#include "contaminants/Kinetic.h"
#include "contaminants/SourceSink.h"
#include "contaminants/Species.h"
#include "core/Error.h"
#include "core/Heap.h"
#include "core/OList.h"
#include "core/Reader.h"
#include "model/ModelList.h"
#include "project/ContamSections.h"
#include "project/Sections.h"
#include "project/SharedWriters.h"

namespace {

struct ContamSectionsTest : ::testing::Test, SectionText {
    ReporterReset reporter;
    LogCapture log;
    Species* species = nullptr;  // A, B, C, gas

    void SetUp() override {
        clean();
        species_make();
    }
    void TearDown() override { clean(); }

    void clean() {
        reader_reset();
        contam_numbers_free();
        kinetic_lists_reset();
        cse_lists_reset();
        filter_element_list = filter_element_free_list = nullptr;
        filter_list_release();
        filter_free_list_reset();
        elmt_tail_reset();
        project_pool_release();
        species = nullptr;
    }

    void species_make() {
        for (const char* name : {"gas", "C", "B", "A"}) {
            auto* s = static_cast<Species*>(project_record_alloc(sizeof(Species), "Spcs"));
            species_set_defaults(s);
            std::strcpy(s->name, name);
            s->next = species;
            species = s;
        }
    }

    Species* sp(const char* name) { return elmt_find_quiet(species, name); }
};

const char* const KINETIC =
    "2 ! kinetic reactions:\n"
    "1 2 decay\n"
    "Two products\n"
    " B A 0.5\n"
    " C A 0.1\n"
    "2 0 empty\n"
    " \n"
    "-999\n";

TEST_F(ContamSectionsTest, KineticReactionsKeepThePairOrder) {
    open_text(KINETIC);
    EXPECT_EQ(read_kinetic_reactions(&kinetic_list, species, &project_pool), 2);
    EXPECT_EQ(errors(), 0) << log.text();
    KineticReaction* decay = kinetic_numbers[1];
    ASSERT_NE(decay->pairs, nullptr);
    EXPECT_EQ(decay->pairs->product, sp("B"));
    EXPECT_EQ(decay->pairs->reactant, sp("A"));
    EXPECT_FLOAT_EQ(decay->pairs->coefficient, 0.5f);
    ASSERT_NE(decay->pairs->next, nullptr);
    EXPECT_EQ(decay->pairs->next->product, sp("C"));
    EXPECT_EQ(decay->pairs->next->next, nullptr);
    EXPECT_EQ(kinetic_numbers[2]->pairs, nullptr);
    EXPECT_EQ(written([](FILE* f) { write_kinetic_reactions(kinetic_list, f); }), KINETIC);
}

const char* const FILTER_ELEMENTS =
    "4 ! filter elements:\n"
    "1 spf 1 0.1 100 0 0 Asuper\n"
    "Two stages\n"
    "2\n"
    " 4 2\n"
    "2 cef 0.5 0.05 50 1 2 cef1\n"
    "Constant\n"
    "  2\n"
    "  A 0.9\n"
    "  C 0.5\n"
    "3 gf0 1 0.1 100 0 0 gas1\n"
    " !Gaseous\n"
    " 1\n"
    "  gas 0.05 4\n"
    "  0 0.99\n"
    "  0.01 0.9\n"
    "  0.02 0.5\n"
    "  0.05 0.1\n"
    "4 pf0 2 0.2 30 2 1 part1\n"
    "Particle\n"
    " 3 6\n"
    "  1e-07 0.1\n"
    "  1e-06 0.5\n"
    "  1e-05 0.95\n"
    "-999\n";

const char* const FILTERS =
    "2 ! filters:\n"
    "  1   2   1\n"
    "   0.1 2\n"
    "   A 0.01\n"
    "   C 0.02\n"
    "  2   1   2\n"
    "   0.2 0\n"
    "   0.3 1\n"
    "   gas 0.005\n"
    "-999\n";

TEST_F(ContamSectionsTest, FilterElementsAndFiltersWriteBackUnchanged) {
    // The description "!Gaseous" is written with a blank before it.
    std::string elements = FILTER_ELEMENTS;
    open_text(elements + FILTERS);
    EXPECT_EQ(read_filter_elements(&filter_element_list, species, &project_pool), 4);
    EXPECT_EQ(read_filters(species, &project_pool), 2);
    EXPECT_EQ(errors(), 0) << log.text();

    FilterElement* super = filter_element_numbers[1];
    auto* part = static_cast<SuperFilterPart*>(super->data);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->element, filter_element_numbers[4]);
    ASSERT_NE(part->next, nullptr);
    EXPECT_EQ(part->next->element, filter_element_numbers[2]);
    EXPECT_EQ(part->next->next, nullptr);
    auto* cef = static_cast<FilterEfficiencyTable*>(filter_element_numbers[2]->data);
    EXPECT_EQ(cef->species[1], sp("C"));
    EXPECT_EQ(filter_element_numbers[2]->density_unit, 2);
    auto* gf0 = static_cast<FilterGaseousCurves*>(filter_element_numbers[3]->data);
    EXPECT_EQ(gf0->count, 1);
    EXPECT_EQ(gf0->point_count[0], 4);
    EXPECT_FLOAT_EQ(gf0->loading[0][3], 0.05f);
    EXPECT_STREQ(filter_element_numbers[3]->description, "!Gaseous");
    EXPECT_EQ(static_cast<FilterParticleCurve*>(filter_element_numbers[4]->data)->size_unit, 6);

    EXPECT_EQ(filter_count, 2);
    EXPECT_EQ(filter_capacity, 3);
    Filter* on_super = filter_items[2];
    EXPECT_EQ(on_super->element, super);
    ASSERT_NE(on_super->loading, nullptr);
    EXPECT_EQ(on_super->loading->element, filter_element_numbers[4]);
    ASSERT_NE(on_super->loading->next, nullptr);
    EXPECT_EQ(on_super->loading->next->element, filter_element_numbers[2]);
    EXPECT_EQ(on_super->loading->next->species_loads->species, sp("gas"));
    EXPECT_EQ(filter_items[1]->loading->element, filter_element_numbers[2]);

    std::string text = written([](FILE* f) {
        write_filter_elements(filter_element_list, f);
        write_filters(f);
    });
    EXPECT_EQ(text, elements + FILTERS);
    EXPECT_EQ(errors(), 0) << log.text();
}

TEST_F(ContamSectionsTest, FilterWriterGivesEveryStageOneEntryAndTestsTheElement) {
    open_text(std::string(FILTER_ELEMENTS) + FILTERS);
    read_filter_elements(&filter_element_list, species, &project_pool);
    read_filters(species, &project_pool);
    ASSERT_EQ(errors(), 0) << log.text();

    // A loading list that lost its second stage still writes two entries.
    filter_items[2]->loading->next = nullptr;
    std::string text = written([](FILE* f) { write_filters(f); });
    EXPECT_NE(text.find("  2   1   2\n   0.2 0\n   0 0\n-999\n"), std::string::npos) << text;
    EXPECT_EQ(errors(), 0);

    // A filter without element, or an empty slot, refuses the save.
    filter_items[1]->element = nullptr;
    filter_items[2] = nullptr;
    text = written([](FILE* f) { write_filters(f); });
    EXPECT_NE(text.find("  1   0   1\n"), std::string::npos) << text;
    EXPECT_EQ(errors(), 2);
    EXPECT_NE(log.text().find("Invalid filter element number: 0"), std::string::npos);
    EXPECT_NE(log.text().find("Null pointer - filter: 2"), std::string::npos);
}

TEST_F(ContamSectionsTest, FilterElementWriterRefusesAnUnknownModel) {
    open_text(FILTER_ELEMENTS);
    read_filter_elements(&filter_element_list, species, &project_pool);
    filter_element_numbers[2]->model = 7;
    std::string text = written([](FILE* f) { write_filter_elements(filter_element_list, f); });
    EXPECT_NE(text.find("2  0.5 0.05 50 1 2 cef1\nConstant\n3 gf0"), std::string::npos) << text;
    EXPECT_EQ(errors(), 1);
    EXPECT_NE(log.text().find("Invalid element type 7"), std::string::npos);
}

const char* const SOURCE_SINKS =
    "11 ! source/sink elements:\n"
    "1 A ccf a_ccf\n"
    "Constant coefficient\n"
    " 1e-06 2e-07 3 4\n"
    "2 A prs b_prs\n"
    " \n"
    " 5e-07 0.65 1\n"
    "3 C cut c_cut\n"
    "Cutoff\n"
    " 1e-06 0.001 2 1\n"
    "4 C eds d_eds\n"
    "Decay\n"
    " 2e-06 0.0001 4 1\n"
    "5 B bls e_bls\n"
    "Boundary\n"
    " 0.001 1.2 0.5 0.3 1 1 2\n"
    "6 B brs f_brs\n"
    "Burst\n"
    " 0.01 3\n"
    "7 A dvs g_dvs\n"
    "Deposition\n"
    " 0.0001 12 1 2\n"
    "8 A drs h_drs\n"
    "Rate\n"
    " 0.0002 1\n"
    "9 null sup i_sup\n"
    "Super\n"
    "2\n"
    " 1 11\n"
    "10 C plm j_plm\n"
    "Power law\n"
    " 1 0.5 3600 29 2\n"
    "11 C pkm k_pkm\n"
    "Peak\n"
    " 5 2 3600 1 2\n"
    "-999\n";

TEST_F(ContamSectionsTest, SourceSinkElementsOfEveryKindWriteBackUnchanged) {
    open_text(SOURCE_SINKS);
    EXPECT_EQ(read_source_sink_elements(&cse_list, species, &project_pool), 11);
    EXPECT_EQ(errors(), 0) << log.text();
    for (int32_t i = 1; i <= 11; i++) EXPECT_EQ(cse_numbers[i]->kind, i - 1) << i;
    EXPECT_EQ(cse_numbers[1]->species, sp("A"));
    SourceSinkElement* super = cse_numbers[9];
    EXPECT_EQ(super->species, nullptr);
    auto* part = static_cast<SourceSinkPart*>(super->data);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->element, cse_numbers[1]);
    ASSERT_NE(part->next, nullptr);
    EXPECT_EQ(part->next->element, cse_numbers[11]);
    auto* pkm = static_cast<PkmData*>(cse_numbers[11]->data);
    EXPECT_EQ(pkm->a_unit, 1);
    EXPECT_EQ(pkm->tp_unit, 2);
    auto* plm = static_cast<PlmData*>(cse_numbers[10]->data);
    EXPECT_EQ(plm->Ep_unit, 29);
    EXPECT_EQ(plm->tp_unit, 2);
    auto* bls = static_cast<BlsData*>(cse_numbers[5]->data);
    EXPECT_FLOAT_EQ(bls->mass, 0.3f);
    EXPECT_EQ(bls->mass_unit, 2);
    EXPECT_EQ(static_cast<BrsData*>(cse_numbers[6]->data)->mass_unit, 3);
    EXPECT_STREQ(cse_numbers[2]->description, "");
    EXPECT_EQ(written([](FILE* f) { write_source_sink_elements(cse_list, f); }), SOURCE_SINKS);
    EXPECT_EQ(errors(), 0) << log.text();
}

// The kinds that no dialog makes are written back as they were read, so that a project
// holding one can still be saved.
TEST_F(ContamSectionsTest, ReadOnlySourceSinkKindsAreWrittenBack) {
    open_text("2 ! source/sink elements:\n1 A sxd s1\n\n 1.5 2.5\n2 B dxd s2\nfour\n 1 2 3 4\n-999\n");
    EXPECT_EQ(read_source_sink_elements(&cse_list, species, &project_pool), 2);
    EXPECT_EQ(errors(), 0) << log.text();
    EXPECT_FLOAT_EQ(static_cast<SxdData*>(cse_numbers[1]->data)->v[1], 2.5f);
    EXPECT_FLOAT_EQ(static_cast<DxdData*>(cse_numbers[2]->data)->v[3], 4.0f);
    std::string text = written([](FILE* f) { write_source_sink_elements(cse_list, f); });
    EXPECT_EQ(text, "2 ! source/sink elements:\n1 A sxd s1\n \n 1.5 2.5\n2 B dxd s2\nfour\n 1 2 3 4\n-999\n");
    EXPECT_EQ(errors(), 0) << log.text();
}

TEST_F(ContamSectionsTest, EmptySectionsWriteTheirCountAndEndLines) {
    open_text(
        "0 ! kinetic reactions:\n-999\n0 ! filter elements:\n-999\n0 ! filters:\n-999\n"
        "0 ! source/sink elements:\n-999\n");
    EXPECT_EQ(read_kinetic_reactions(&kinetic_list, species, &project_pool), 0);
    EXPECT_EQ(read_filter_elements(&filter_element_list, species, &project_pool), 0);
    EXPECT_EQ(read_filters(species, &project_pool), 0);
    EXPECT_EQ(read_source_sink_elements(&cse_list, species, &project_pool), 0);
    EXPECT_EQ(errors(), 0) << log.text();
    EXPECT_EQ(filter_capacity, 1);
    EXPECT_EQ(kinetic_numbers, nullptr);
    EXPECT_EQ(cse_numbers, nullptr);
    std::string text = written([](FILE* f) {
        write_filter_elements(filter_element_list, f);
        write_filters(f);
        write_source_sink_elements(cse_list, f);
    });
    EXPECT_EQ(text, "0 ! filter elements:\n-999\n0 ! filters:\n-999\n0 ! source/sink elements:\n-999\n");
}

TEST_F(ContamSectionsTest, UnknownKeywordsGiveTheTypeBeyondTheTable) {
    open_text("1 ! fe:\n1 hepa 1 0.1 100 0 0 f\n\n-999\n");
    read_filter_elements(&filter_element_list, species, &project_pool);
    EXPECT_EQ(filter_element_numbers[1]->model, 4);
    EXPECT_EQ(filter_element_numbers[1]->data, nullptr);
    reader_close();
    open_text("1 ! s:\n1 A abc s\n\n-999\n");
    read_source_sink_elements(&cse_list, species, &project_pool);
    EXPECT_EQ(cse_numbers[1]->kind, 13);
    EXPECT_EQ(cse_numbers[1]->data, nullptr);
    std::string text = log.text();
    size_t at = 0;
    for (const char* message : {"Undefined Element Type: hepa", "Invalid filter element type 4",
                                "Undefined Element Type: abc", "Invalid S/S element type 13"}) {
        at = text.find(message, at);
        EXPECT_NE(at, std::string::npos) << message << "\n" << text;
    }
}

// Every message of the readers, each from a small malformed section; the first ERROR of the
// log must be the one named.
TEST_F(ContamSectionsTest, MalformedSectionsReportTheirMessages) {
    enum Reader { KINETIC_R, ELEMENT_R, FILTER_R, CSE_R };
    const std::string fe = "1 ! fe:\n1 cef 1 0.1 100 0 0 f\n\n  0\n-999\n";
    const std::string fe_super =
        "3 ! fe:\n1 cef 1 0.1 100 0 0 a\n\n  0\n2 cef 1 0.1 100 0 0 b\n\n  0\n"
        "3 spf 1 0.1 100 0 0 s\n\n2\n 1 2\n-999\n";
    struct Case {
        Reader reader;
        std::string text;
        const char* message;
    } cases[] = {
        {KINETIC_R, "1 ! k:\n2 1 r\n\n B A 0.5\n-999\n", "Reaction number mis-match: 1: 2 in line 2 of "},
        {KINETIC_R, "1 ! k:\n1 -1 r\n\n-999\n", "Invalid pair count, reaction 1"},
        {KINETIC_R, "1 ! k:\n1 1 r\n\n B Z 0.5\n-999\n", "Name not found: Z"},
        {KINETIC_R, "-1 ! k:\n-999\n", "Invalid reaction count: -1"},
        {ELEMENT_R, "1 ! fe:\n2 cef 1 0.1 100 0 0 f\n\n  0\n-999\n",
         "Filter element number mis-match: 1: 2 in line 2 of "},
        {ELEMENT_R, "1 ! fe:\n1 xyz 1 0.1 100 0 0 f\n\n-999\n", "Undefined Element Type: xyz"},
        {ELEMENT_R, "1 ! fe:\n1 cef 1 0.1 100 7 0 f\n\n  0\n-999\n", "Invalid unit index, filter element 1"},
        {ELEMENT_R, "1 ! fe:\n1 cef 1 0.1 100 0 3 f\n\n  0\n-999\n", "Invalid unit index, filter element 1"},
        {ELEMENT_R, "1 ! fe:\n1 cef 1 0.1 100 0 0 f\n\n  -1\n-999\n",
         "Invalid species count, filter element 1"},
        {ELEMENT_R, "1 ! fe:\n1 cef 1 0.1 100 0 0 f\n\n  1\n  Z 0.5\n-999\n", "Name not found: Z"},
        {ELEMENT_R, "1 ! fe:\n1 pf0 1 0.1 100 0 0 f\n\n 9000 6\n-999\n",
         "Invalid point count, filter element 1"},
        {ELEMENT_R, "1 ! fe:\n1 pf0 1 0.1 100 0 0 f\n\n 1 7\n 1e-6 0.5\n-999\n",
         "Invalid unit index, filter element 1"},
        {ELEMENT_R, "1 ! fe:\n1 gf0 1 0.1 100 0 0 f\n\n 5000\n-999\n",
         "Invalid species count, filter element 1"},
        {ELEMENT_R, "1 ! fe:\n1 gf0 1 0.1 100 0 0 f\n\n 1\n  gas 0.1 -4\n-999\n",
         "Invalid point count, filter element 1"},
        {ELEMENT_R, "1 ! fe:\n1 spf 1 0.1 100 0 0 f\n\n-3\n-999\n", "Invalid member count, filter element 1"},
        {ELEMENT_R, "2 ! fe:\n1 spf 1 0.1 100 0 0 s\n\n2\n 2 3\n2 cef 1 0.1 100 0 0 f\n\n  0\n-999\n",
         "Invalid member number, filter element 1"},
        {ELEMENT_R, "1 ! fe:\n1 spf 1 0.1 100 0 0 s\n\n1\n 0\n-999\n",
         "Invalid member number, filter element 1"},
        {FILTER_R, fe + "1 ! f:\n  2   1   1\n   0 0\n-999\n", "Filter number mis-match: 1: 2 in line "},
        {FILTER_R, fe + "1 ! f:\n  1   0   1\n   0 0\n-999\n", "Invalid filter element number: 0"},
        {FILTER_R, fe + "1 ! f:\n  1   2   1\n   0 0\n-999\n", "Invalid filter element number: 2"},
        {FILTER_R, fe + "1 ! f:\n  1   1   2\n   0 0\n   0 0\n-999\n", "Invalid loading count, filter 1"},
        {FILTER_R, fe_super + "1 ! f:\n  1   3   3\n   0 0\n   0 0\n   0 0\n-999\n",
         "Invalid loading count, filter 1"},
        {FILTER_R, fe + "1 ! f:\n  1   1   1\n   0 -1\n-999\n", "Invalid species count, filter 1"},
        {FILTER_R, fe + "1 ! f:\n  1   1   1\n   0 1\n   Z 0.1\n-999\n", "Name not found: Z"},
        {FILTER_R, fe + "-2 ! f:\n-999\n", "Invalid filter count: -2"},
        {CSE_R, "1 ! s:\n2 A ccf c\n\n 0 0 0 0\n-999\n", "S/S element number mis-match: 1: 2 in line 2 of "},
        {CSE_R, "1 ! s:\n1 A xyz c\n\n-999\n", "Undefined Element Type: xyz"},
        {CSE_R, "1 ! s:\n1 null ccf c\n\n 0 0 0 0\n-999\n", "Name not found: null"},
        {CSE_R, "1 ! s:\n1 A ccf c\n\n 0 0 39 0\n-999\n", "Invalid unit index, S/S element 1"},
        {CSE_R, "1 ! s:\n1 A pkm c\n\n 5 2 3600 1 3\n-999\n", "Invalid unit index, S/S element 1"},
        {CSE_R, "1 ! s:\n1 A bls c\n\n 0 0 0 0 0 3 0\n-999\n", "Invalid unit index, S/S element 1"},
        {CSE_R, "1 ! s:\n1 null sup c\n\n-2\n-999\n", "Invalid part count, S/S element 1"},
        {CSE_R, "1 ! s:\n1 null sup c\n\n1\n 2\n-999\n", "Invalid part number, S/S element 1"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        clean();
        species_make();
        error_report(ERR_COUNT_RESET, "", 0, "");
        LogCapture case_log;
        // Pad the file so that the counts tested against the pool, not the rest of the file.
        open_text(c.text + std::string(40000, '\n'));
        switch (c.reader) {
            case KINETIC_R:
                read_kinetic_reactions(&kinetic_list, species, &project_pool);
                break;
            case ELEMENT_R:
                read_filter_elements(&filter_element_list, species, &project_pool);
                break;
            case FILTER_R:
                read_filter_elements(&filter_element_list, species, &project_pool);
                read_filters(species, &project_pool);
                break;
            case CSE_R:
                read_source_sink_elements(&cse_list, species, &project_pool);
                break;
        }
        EXPECT_GT(errors(), 0);
        std::string text = case_log.text();
        size_t first = text.find("ERROR");
        ASSERT_NE(first, std::string::npos) << text;
        EXPECT_NE(text.find(c.message, first), std::string::npos) << text;
        EXPECT_LT(text.find(c.message, first), text.find("ERROR", first + 1)) << text;
        // No loading entry is left without the element it applies to.
        for (int32_t i = 1; i <= filter_count; i++) {
            if (!filter_items[i] || !filter_items[i]->element) continue;
            for (FilterLoad* l = filter_items[i]->loading; l; l = l->next) EXPECT_NE(l->element, nullptr);
        }
    }
}

}  // namespace

namespace {

// Super filters and super sources/sinks that contain themselves, directly or through one or two
// others, are refused with the name of one on the cycle; a chain without a cycle reads.
TEST_F(ContamSectionsTest, SuperElementsThatContainThemselvesAreRefused) {
    enum Reader { FILTER_R, CSE_R };
    // k elements of the record line's form, each containing the next; the last contains the
    // first when cycle is set.
    auto section = [](const char* record, int k, bool cycle) {
        std::string t = std::to_string(k) + " ! section:\n";
        for (int i = 1; i <= k; i++) {
            int next = i < k ? i + 1 : (cycle ? 1 : 0);
            t += std::to_string(i) + record + std::to_string(i) + "\n\n";
            t += next ? "1\n " + std::to_string(next) + "\n" : "0\n";
        }
        return t + "-999\n";
    };
    auto filters = [&](int k, bool cycle) { return section(" spf 1 0.1 100 0 0 s", k, cycle); };
    auto sources = [&](int k, bool cycle) { return section(" null sup s", k, cycle); };
    for (Reader reader : {FILTER_R, CSE_R}) {
        for (int k : {1, 2, 3}) {
            for (bool cycle : {true, false}) {
                SCOPED_TRACE((reader == FILTER_R ? "filters " : "sources ") + std::to_string(k) +
                             (cycle ? " in a cycle" : " in a chain"));
                clean();
                species_make();
                error_report(ERR_COUNT_RESET, "", 0, "");
                LogCapture case_log;
                if (reader == FILTER_R) {
                    open_text(filters(k, cycle));
                    read_filter_elements(&filter_element_list, species, &project_pool);
                } else {
                    open_text(sources(k, cycle));
                    read_source_sink_elements(&cse_list, species, &project_pool);
                }
                const char* message =
                    reader == FILTER_R ? "Super filter contains itself: s" : "Super source/sink contains itself: s";
                if (cycle) {
                    EXPECT_GT(errors(), 0);
                    EXPECT_NE(case_log.text().find(message), std::string::npos) << case_log.text();
                } else {
                    EXPECT_EQ(errors(), 0) << case_log.text();
                }
            }
        }
    }
}

}  // namespace
