// Junction and terminal, duct segment, source/sink, exposure and annotation sections: each
// fixture reads without messages and writes back byte-identically; what the readers build
// (terminal data, the downward segments linked once the segments are in, generation entries
// in file order, use counts, texts kept as entered); every reader message reached by a
// malformed section; the writers' reference and empty-slot tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SectionWorld.h"

namespace {

using ObjSections = SectionWorld;

int32_t sources_read() { return read_sources(&project_pool); }
int32_t exposures_read() { return read_exposures(&project_pool); }
int32_t annotations_read() { return read_annotations(&project_pool); }

TEST_F(ObjSections, FixturesReadWithoutMessagesAndWriteBackUnchanged) {
    read_building_fixtures();
    read_text(section_fixture("sources.txt"), sources_read);
    read_text(section_fixture("exposures.txt"), exposures_read);
    read_text(section_fixture("annotations.txt"), annotations_read);
    EXPECT_EQ(errors(), 0) << log_since();
    EXPECT_EQ(written(write_junctions), section_fixture("junctions.txt"));
    EXPECT_EQ(written(write_ducts), section_fixture("ducts.txt"));
    EXPECT_EQ(written(write_sources), section_fixture("sources.txt"));
    EXPECT_EQ(written(write_exposures), section_fixture("exposures.txt"));
    EXPECT_EQ(written(write_annotations), section_fixture("annotations.txt"));
    EXPECT_EQ(errors(), 0) << log_since();
}

TEST_F(ObjSections, JunctionsKeepTheirTerminalDataAndGetTheirSegmentOnceTheSegmentsAreIn) {
    read_levels_fixture();
    read_ahs_fixture();
    read_zones_fixture();
    read_paths_fixture();
    read_junctions_fixture();
    ASSERT_EQ(errors(), 0) << log_since();
    ASSERT_EQ(junction_count, 3);
    EXPECT_EQ(junction_capacity, 4);
    Junction* j1 = JctLst[1];
    EXPECT_EQ(j1->dct_number, 2);
    EXPECT_EQ(j1->dct, nullptr);
    EXPECT_EQ(j1->zone, ZnLst[1]);
    EXPECT_EQ(j1->schedule, &weeks[0]);
    // A junction keeps every terminal field at zero.
    EXPECT_EQ(j1->filter, nullptr);
    EXPECT_EQ(j1->wind_profile, nullptr);
    EXPECT_EQ(j1->orientation, 0);
    EXPECT_FLOAT_EQ(j1->balance_max, 0.0f);
    EXPECT_FLOAT_EQ(j1->CC0[1], 1.0e-6f);
    Junction* j2 = JctLst[2];
    EXPECT_EQ(j2->reaction, &reaction);
    EXPECT_EQ(j2->control, CtLst[2]);
    EXPECT_EQ(j2->filter, filter_items[2]);
    EXPECT_EQ(j2->color, 7);
    EXPECT_EQ(j2->balance, 1);
    EXPECT_EQ(j2->opposite, 5);
    EXPECT_EQ(j2->orientation, 2);
    Junction* j3 = JctLst[3];
    EXPECT_EQ(j3->type, JUNCTION_TYPE_AMBIENT);
    EXPECT_EQ(j3->zone, &ambient_zone);
    EXPECT_EQ(j3->wind_profile, &profile);
    // Constant wind pressure, modifier and azimuth in that order after the two numbers.
    EXPECT_FLOAT_EQ(j3->wPset, 4.5f);
    EXPECT_FLOAT_EQ(j3->wPmod, 0.6f);
    EXPECT_FLOAT_EQ(j3->wazm, 270.0f);
    EXPECT_FLOAT_EQ(j3->duct_area, 0.0929f);
    EXPECT_FLOAT_EQ(j3->balance_coef, 0.25f);
    EXPECT_EQ(j3->unit_flow, 3);

    read_ducts_fixture();
    ASSERT_EQ(errors(), 0) << log_since();
    EXPECT_EQ(DctLst[1]->from, j1);
    EXPECT_EQ(DctLst[1]->to, j2);
    EXPECT_EQ(DctLst[1]->element, &dfe[1]);
    EXPECT_EQ(DctLst[2]->filter, filter_items[1]);
    EXPECT_EQ(DctLst[2]->orientation, 6);
    EXPECT_EQ(j1->dct, nullptr);
    EXPECT_EQ(junction_ducts_link(), 0);
    EXPECT_EQ(j1->dct, DctLst[2]);
    EXPECT_EQ(j2->dct, nullptr);
    // Week schedule 1: zone 1, path 5, junction 1; 2: path 1, junction 3, duct 2.
    EXPECT_EQ(weeks[0].use_count, 3);
    EXPECT_EQ(weeks[1].use_count, 3);
}

TEST_F(ObjSections, DownwardSegmentNumbersOutsideTheSegmentsAreRefused) {
    for (int32_t number : {3, -1}) {
        SCOPED_TRACE(number);
        restart();
        read_building_fixtures();
        ASSERT_EQ(errors(), 0) << log_since();
        JctLst[2]->dct_number = number;
        EXPECT_EQ(junction_ducts_link(), 1);
        EXPECT_EQ(JctLst[2]->dct, nullptr);
        EXPECT_EQ(JctLst[1]->dct, DctLst[2]);
        EXPECT_TRUE(logged("Invalid duct number, junction 2")) << log_since();
    }
}

TEST_F(ObjSections, SourcesExposuresAndNotesReadAsWritten) {
    read_building_fixtures();
    int32_t uses = weeks[0].use_count;
    read_text(section_fixture("sources.txt"), sources_read);
    ASSERT_EQ(errors(), 0) << log_since();
    EXPECT_EQ(css_count, 2);
    EXPECT_EQ(CssLst[1]->zone, ZnLst[1]);
    EXPECT_EQ(CssLst[1]->element, &source);
    EXPECT_EQ(CssLst[1]->schedule, &weeks[0]);
    EXPECT_FLOAT_EQ(CssLst[1]->relHt_max, 2.5f);
    EXPECT_EQ(CssLst[2]->zone, nullptr);
    EXPECT_EQ(CssLst[2]->control, CtLst[1]);
    EXPECT_EQ(weeks[0].use_count, uses);  // sources add no use

    read_text(section_fixture("exposures.txt"), exposures_read);
    ASSERT_EQ(errors(), 0) << log_since();
    OccupantExposure* o = PxLst[1];
    EXPECT_STREQ(o->description, "Office worker");
    EXPECT_EQ(o->inhalation_schedule, &weeks[0]);
    EXPECT_EQ(o->occupancy[4], &occupancy);
    EXPECT_EQ(o->occupancy[5], nullptr);
    EXPECT_NE(o->expos, nullptr);
    EXPECT_NE(o->pdose, nullptr);
    std::vector<std::string> names;
    for (OccupantGeneration* g = o->generation; g; g = g->next) names.push_back(g->species->name);
    EXPECT_EQ(names, (std::vector<std::string>{"CO2", "SF6", "CO2"}));
    EXPECT_EQ(o->generation->next->schedule, &weeks[1]);
    EXPECT_EQ(o->generation->next->unit, 1);
    EXPECT_STREQ(PxLst[2]->description, "! visitor, description begins with a bang");
    EXPECT_EQ(PxLst[2]->occupancy[11], &occupancy);
    // Inhalation schedule and two generation entries: 1 each for week schedules 1 and 2.
    EXPECT_EQ(weeks[0].use_count, uses + 2);

    read_text(section_fixture("annotations.txt"), annotations_read);
    ASSERT_EQ(errors(), 0) << log_since();
    EXPECT_STREQ(NtLst[1]->text, "Supply duct to the office");
    EXPECT_STREQ(NtLst[2]->text, "");
    EXPECT_STREQ(NtLst[3]->text, " indented note");
}

TEST_F(ObjSections, TextsOfFullLengthReadBackWhole) {
    OccupantExposure o;
    std::memset(&o, 0, sizeof o);
    o.number = 1;
    std::string desc(66, 'x');
    desc[0] = '!';  // needs the escaping blank, one more character on the line
    std::strcpy(o.description, desc.c_str());
    model_list_put(exposure_list, &o, 1);
    exposure_count = 1;
    Annotation a;
    std::memset(&a, 0, sizeof a);
    a.number = 1;
    std::string note = "!" + std::string(69, 'n');
    std::strcpy(a.text, note.c_str());
    model_list_put(annotation_list, &a, 1);
    annotation_count = 1;
    std::string exposures = written(write_exposures);
    std::string notes = written(write_annotations);
    read_text(exposures, exposures_read);
    read_text(notes, annotations_read);
    EXPECT_EQ(errors(), 0) << log_since();
    EXPECT_EQ(PxLst[1]->description, desc);
    EXPECT_EQ(NtLst[1]->text, note);
}

TEST_F(ObjSections, DarcyColebrookSegmentWithoutLengthOrLossesIsAWarning) {
    read_levels_fixture();
    read_ahs_fixture();
    read_zones_fixture();
    read_paths_fixture();
    read_junctions_fixture();
    read_text("1 ! duct segments:\n   1  0   1   2   2   0   0   0   2 0 0 0 0 -1 0 0\n-999\n",
              [] { return read_ducts(&project_pool); });
    EXPECT_EQ(errors(), 0) << log_since();
    EXPECT_TRUE(logged("Duct 1 with DWC element has neither length nor loss coefficient")) << log_since();
    EXPECT_EQ(DctLst[1]->element, &dfe[1]);
}

// A malformed section read after the building fixtures, and the ERROR line it gives.
struct ReaderCase {
    const char* what;
    int section;  // 0 junctions, 1 ducts, 2 sources, 3 exposures, 4 annotations
    std::string text;
    const char* message;
    int errors = 1;  // ERRORs the fault gives
};

// The line with field k (0-based, split at blanks) replaced.
std::string field_with(const std::string& line, int k, const std::string& value) {
    std::vector<std::string> f;
    std::string tok;
    for (size_t i = 0; i <= line.size(); i++) {
        if (i == line.size() || line[i] == ' ') {
            if (!tok.empty()) f.push_back(tok);
            tok.clear();
        } else {
            tok += line[i];
        }
    }
    f[(size_t)k] = value;
    std::string out;
    for (auto& x : f) out += (out.empty() ? "" : " ") + x;
    return out;
}

const std::string terminal =
    "   1  1 1   2   0   1   0   2   1  19.000   9.000   2.700 293.15 0 162 7 0 0 2 0 T: 2 0 0 0.5 180 1 "
    "0.05 0.04 "
    "0.1 1.5 0 10 0 0 5 2";
std::string junctions_text(const std::string& line, const std::string& part2 = "2 ! c:\n   1 0 0\n") {
    return "1 ! duct junctions:\n" + line + "\n-999\n" + part2 + "-999\n";
}
std::string junction_with(int k, const std::string& value) {
    return junctions_text(field_with(terminal, k, value));
}

const std::string duct = "   1  0   1   2   2   0   0   0   2 8 0 0 0.5 -1 0 0";
std::string duct_with(int k, const std::string& value) {
    return "1 ! duct segments:\n" + field_with(duct, k, value) + "\n-999\n";
}

const std::string source_line = "  1   1   1   1   0     1 1e-06  10 7 0  12 9 2.5  0";
std::string source_with(int k, const std::string& value) {
    return "1 ! source/sinks:\n" + field_with(source_line, k, value) + "\n-999\n";
}

const std::string exposure_line = "1 1 1 1 0.0001 1 70 4 0";
const std::string occupancy_line = " 1 1 1 1 1 0 0 0 0 0 0 0 ! occ. schd";
const std::string generation_line = " CO2 0 1e-06 0 ! occ. gen";
std::string exposure_text(const std::string& first, const std::string& desc, const std::string& occ,
                          const std::string& gen) {
    return "1 ! exposures:\n" + first + "\n" + desc + "\n" + occ + "\n" + gen + "\n-999\n";
}

TEST_F(ObjSections, ReaderMessages) {
    const ReaderCase cases[] = {
        {"junction count", 0, "-4 ! duct junctions:\n-999\n", "Invalid junction count: -4"},
        {"junction number", 0, junction_with(0, "2"), "Junction number mis-match: 1: 2 in line 2 of "},
        {"junction zone", 0, junction_with(3, "5"), "Invalid zone number, junction 1"},
        {"junction zone -2", 0, junction_with(3, "-2"), "Invalid zone number, junction 1"},
        {"junction reaction", 0, junction_with(5, "2"), "Invalid reaction number, junction 1"},
        {"junction schedule", 0, junction_with(6, "3"), "Invalid schedule number, junction 1"},
        {"junction control", 0, junction_with(7, "3"), "Invalid control node number, junction 1"},
        {"junction level", 0, junction_with(8, "0"), "Invalid level number, junction 1"},
        {"junction colour", 0, junction_with(15, "40"), "Invalid colour number, junction 1"},
        {"junction unit", 0, junction_with(18, "12"), "Invalid unit number, junction 1"},
        {"terminal filter", 0, junction_with(21, "3"), "Invalid filter number, junction 1"},
        {"terminal wind profile", 0, junction_with(22, "2"), "Invalid wind profile number, junction 1"},
        {"terminal area unit", 0, junction_with(33, "50"), "Invalid unit number, junction 1"},
        // The rows are those of the junctions read, whatever the count says.
        {"junction concentrations", 0, junctions_text(terminal, "5 ! c:\n   1 0 0\n"),
         "Junctions*contaminant count mis-match: 5 in line 4 of "},
        {"junction concentration row", 0, junctions_text(terminal, "2 ! c:\n   3 0 0\n"),
         "Junction number mis-match: 1: 3 in line 5 of "},
        {"duct number", 1, duct_with(0, "2"), "Duct number mis-match: 1: 2 in line 2 of "},
        {"duct junction", 1, duct_with(2, "4"), "Invalid junction number, duct 1"},
        {"duct to junction", 1, duct_with(3, "-1"), "Invalid junction number, duct 1"},
        {"duct element 0", 1, duct_with(4, "0"), "Invalid duct element number, duct 1"},
        {"duct element 3", 1, duct_with(4, "3"), "Invalid duct element number, duct 1"},
        {"duct filter", 1, duct_with(5, "3"), "Invalid filter number, duct 1"},
        {"duct schedule", 1, duct_with(6, "3"), "Invalid week-schedule number, duct 1"},
        {"duct control", 1, duct_with(7, "3"), "Invalid control node number, duct 1"},
        {"duct colour", 1, duct_with(13, "-5"), "Invalid colour number, duct 1"},
        {"duct unit", 1, duct_with(14, "99"), "Invalid unit number, duct 1"},
        {"source number", 2, source_with(0, "2"), "S/S number mis-match1: 2 in line 2 of "},
        {"source zone", 2, source_with(1, "5"), "Invalid zone number, source 1"},
        {"source zone at ambient", 2, source_with(1, "-1"), "Invalid zone number, source 1"},
        {"source element 0", 2, source_with(2, "0"), "Invalid element number, source 1"},
        {"source element 2", 2, source_with(2, "2"), "Invalid element number, source 1"},
        {"source schedule", 2, source_with(3, "3"), "Invalid week-schedule number, source 1"},
        {"source control", 2, source_with(4, "3"), "Invalid control node number, source 1"},
        {"source unit", 2, source_with(13, "30"), "Invalid unit number, source 1"},
        {"exposure number", 3,
         exposure_text(field_with(exposure_line, 0, "3"), "d", occupancy_line, generation_line),
         "Exposure number mis-match: 1: 3 in line 2 of "},
        {"generation count", 3, exposure_text(field_with(exposure_line, 2, "-1"), "d", occupancy_line, ""),
         "Invalid generation count, exposure 1"},
        {"generation count beyond the data", 3,
         exposure_text(field_with(exposure_line, 2, "100000"), "d", occupancy_line, ""),
         "Invalid generation count, exposure 1"},
        {"inhalation schedule", 3,
         exposure_text(field_with(exposure_line, 5, "3"), "d", occupancy_line, generation_line),
         "Invalid week-schedule number, exposure 1"},
        {"inhalation unit", 3,
         exposure_text(field_with(exposure_line, 7, "40"), "d", occupancy_line, generation_line),
         "Invalid unit number, exposure 1"},
        {"body weight in particles", 3,
         exposure_text(field_with(exposure_line, 8, "3"), "d", occupancy_line, generation_line),
         "Invalid unit number, exposure 1"},
        {"body weight in pCi", 3,
         exposure_text(field_with(exposure_line, 8, "5"), "d", occupancy_line, generation_line),
         "Invalid unit number, exposure 1"},
        {"description", 3,
         exposure_text(exposure_line, std::string(67, 'd'), occupancy_line, generation_line),
         "Buffer overflow: "},
        {"occupancy schedule", 3,
         exposure_text(exposure_line, "d", field_with(occupancy_line, 11, "2"), generation_line),
         "Invalid occupancy-schedule number, exposure 1"},
        {"generation species", 3, exposure_text(exposure_line, "d", occupancy_line, " NOPE 0 1e-06 0"),
         "Species not found: NOPE", 2},
        {"generation species name", 3, exposure_text(exposure_line, "d", occupancy_line, " NOPE 0 1e-06 0"),
         "Name not found: NOPE", 2},
        {"generation schedule", 3, exposure_text(exposure_line, "d", occupancy_line, " CO2 3 1e-06 0"),
         "Invalid week-schedule number, exposure 1"},
        {"generation unit", 3, exposure_text(exposure_line, "d", occupancy_line, " CO2 0 1e-06 -1"),
         "Invalid unit number, exposure 1"},
        // A record stopped by its fault before the generations it has left: they are not read
        // as the section's end.
        {"inhalation unit before two generations", 3,
         exposure_text(field_with(field_with(exposure_line, 7, "40"), 2, "2"), "d", occupancy_line,
                       " CO2 0 1e-06 0\n CO2 0 2e-07 1"),
         "Invalid unit number, exposure 1"},
        {"generation unit of the first of two", 3,
         exposure_text(field_with(exposure_line, 2, "2"), "d", occupancy_line,
                       " CO2 0 1e-06 -1\n CO2 0 2e-07 1"),
         "Invalid unit number, exposure 1"},
        {"note number", 4, "1 ! annotations:\n2 text\n-999\n", "Note number mis-match: 1: 2 in line 2 of "},
        {"note text", 4, "1 ! annotations:\n1 " + std::string(71, 't') + "\n-999\n", "Buffer overflow: "},
        // The end line stands where note 2 should: the section cut short fails its end test too.
        {"note missing", 4, "2 ! annotations:\n1 text\n-999\n", "Note number mis-match: 2: -999 in line 3 of ", 2},
        // The end mark refused, and the read's closing line.
        {"note end line", 4, "1 ! annotations:\n1 text\n2 more\n-999\n",
         "Section end mark 2 is not -999, in line 3 of ", 2},
    };
    for (const ReaderCase& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        read_building_fixtures();
        ASSERT_EQ(errors(), 0) << log_since();
        switch (c.section) {
            case 0:
                read_text(c.text, [] { return read_junctions(&project_pool); });
                break;
            case 1:
                read_text(c.text, [] { return read_ducts(&project_pool); });
                break;
            case 2:
                read_text(c.text, sources_read);
                break;
            case 3:
                read_text(c.text, exposures_read);
                break;
            default:
                read_text(c.text, annotations_read);
                break;
        }
        // One fault, one message (a species not listed is named twice, by the list and by the
        // reader): the faulty record is read to its last field, so the end line is in step.
        EXPECT_EQ(errors(), c.errors) << log_since();
        EXPECT_TRUE(logged(c.message)) << log_since();
    }
}

TEST_F(ObjSections, WritersReportInvalidReferencesAndStillWriteTheLine) {
    struct Case {
        const char* what;
        void (*change)(SectionWorld&);
        int section;  // 0 junctions, 1 ducts, 2 sources, 3 exposures, 4 annotations
        const char* message;
    };
    const Case cases[] = {
        {"junction zone", [](SectionWorld&) { ZnLst[2]->number = 0; }, 0, "Invalid zone number, junction 2"},
        {"junction profile", [](SectionWorld& w) { w.profile.number = 5; }, 0,
         "Invalid wind profile number, junction 3"},
        {"junction duct", [](SectionWorld&) { DctLst[2]->number = 3; }, 0, "Invalid duct number, junction 1"},
        // Junctions carry no filter in the file, but the reference is tested all the same.
        {"junction filter",
         [](SectionWorld&) {
             JctLst[1]->filter = filter_items[1];
             filter_items[1]->number = 9;
         },
         0, "Invalid filter number, junction 1"},
        {"junction reaction", [](SectionWorld& w) { w.reaction.number = 2; }, 0,
         "Invalid kinetic reaction number, junction 2"},
        {"junction schedule", [](SectionWorld& w) { w.weeks[1].number = 3; }, 0,
         "Invalid week-schedule number, junction 3"},
        {"junction control", [](SectionWorld&) { CtLst[2]->number = 0; }, 0,
         "Invalid control node number, junction 2"},
        {"junction level", [](SectionWorld&) { JctLst[3]->level = nullptr; }, 0,
         "Invalid level number, junction 3"},
        {"duct junction", [](SectionWorld&) { JctLst[3]->number = 4; }, 1, "Invalid junction number, duct 2"},
        {"duct element", [](SectionWorld&) { DctLst[1]->element = nullptr; }, 1,
         "Invalid duct element number, duct 1"},
        {"duct filter", [](SectionWorld&) { filter_count = 0; }, 1, "Invalid filter number, duct 2"},
        {"duct schedule", [](SectionWorld& w) { w.weeks[1].number = 7; }, 1,
         "Invalid week-schedule number, duct 2"},
        {"duct control", [](SectionWorld&) { CtLst[2]->number = -1; }, 1,
         "Invalid control node number, duct 2"},
        {"duct number", [](SectionWorld&) { DctLst[1]->number = 2; }, 1, "Duct number mis-match: 1"},
        {"source element", [](SectionWorld&) { CssLst[2]->element = nullptr; }, 2,
         "Invalid element number, source 2"},
        {"source schedule", [](SectionWorld& w) { w.weeks[0].number = 0; }, 2,
         "Invalid week-schedule number, source 1"},
        {"source control", [](SectionWorld&) { control_node_count = 0; }, 2,
         "Invalid control node number, source 2"},
        {"exposure number", [](SectionWorld&) { PxLst[2]->number = 1; }, 3, "Exposure number mis-match: 2"},
        {"note number", [](SectionWorld&) { NtLst[3]->number = 0; }, 4, "Note number mis-match: 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        read_building_fixtures();
        read_text(section_fixture("sources.txt"), sources_read);
        read_text(section_fixture("exposures.txt"), exposures_read);
        read_text(section_fixture("annotations.txt"), annotations_read);
        ASSERT_EQ(errors(), 0) << log_since();
        c.change(*this);
        std::string text;
        switch (c.section) {
            case 0:
                text = written(write_junctions);
                break;
            case 1:
                text = written(write_ducts);
                break;
            case 2:
                text = written(write_sources);
                break;
            case 3:
                text = written(write_exposures);
                break;
            default:
                text = written(write_annotations);
                break;
        }
        EXPECT_TRUE(logged(c.message)) << log_since();
        EXPECT_EQ(errors(), 1) << log_since();
        EXPECT_NE(text.find("-999\n"), std::string::npos);
    }
}

TEST_F(ObjSections, WritersStopAtAnEmptySlot) {
    struct Case {
        const char* message;
        void (*empty)();
        void (*writer)(FILE*);
    };
    const Case cases[] = {
        {"Null pointer - junction: 2", [] { JctLst[2] = nullptr; }, write_junctions},
        {"Null pointer - duct: 1", [] { DctLst[1] = nullptr; }, write_ducts},
        {"Null pointer - source: 2", [] { CssLst[2] = nullptr; }, write_sources},
        {"Null pointer - exposure: 1", [] { PxLst[1] = nullptr; }, write_exposures},
        {"Null pointer - note: 3", [] { NtLst[3] = nullptr; }, write_annotations},
    };
    FatalGuard guard;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        restart();
        read_building_fixtures();
        read_text(section_fixture("sources.txt"), sources_read);
        read_text(section_fixture("exposures.txt"), exposures_read);
        read_text(section_fixture("annotations.txt"), annotations_read);
        ASSERT_EQ(errors(), 0) << log_since();
        c.empty();
        EXPECT_THROW(written(c.writer), FatalExit);
        EXPECT_TRUE(logged(c.message)) << log_since();
    }
}

TEST_F(ObjSections, EmptySectionsWriteTheirCountAndEndLines) {
    EXPECT_EQ(written(write_junctions),
              "0 ! duct junctions:\n-999\n0 ! initial junction concentrations:\n-999\n");
    EXPECT_EQ(written(write_ducts), "0 ! duct segments:\n-999\n");
    EXPECT_EQ(written(write_sources), "0 ! source/sinks:\n-999\n");
    EXPECT_EQ(written(write_exposures), "0 ! exposures:\n-999\n");
    EXPECT_EQ(written(write_annotations), "0 ! annotations:\n-999\n");
}

// Every cut of every fixture reads without a crash: it reads whole or reports an ERROR.
TEST_F(ObjSections, TruncatedSectionsNeverCrash) {
    const char* const names[] = {"junctions.txt", "ducts.txt", "sources.txt", "exposures.txt",
                                 "annotations.txt"};
    for (int s = 0; s < 5; s++) {
        std::string text = section_fixture(names[s]);
        // The last cut keeps all but the final line end, which the data does not need.
        for (size_t cut = 0; cut + 1 < text.size(); cut += 3) {
            SCOPED_TRACE(std::string(names[s]) + " cut at " + std::to_string(cut));
            restart();
            read_levels_fixture();
            read_ahs_fixture();
            read_zones_fixture();
            read_paths_fixture();
            if (s > 0) read_junctions_fixture();
            std::string part = text.substr(0, cut);
            switch (s) {
                case 0:
                    read_text(part, [] { return read_junctions(&project_pool); });
                    break;
                case 1:
                    read_text(part, [] { return read_ducts(&project_pool); });
                    break;
                case 2:
                    read_text(part, sources_read);
                    break;
                case 3:
                    read_text(part, exposures_read);
                    break;
                default:
                    read_text(part, annotations_read);
                    break;
            }
            EXPECT_GT(errors(), 0);
        }
    }
}

}  // namespace
