// The building-object sections read and written against a small project: two simulated
// species, schedules, a wind profile, a reaction, a source/sink element, airflow elements
// (one a super element of two nodes), two duct elements, two filters and two control
// nodes, with the number arrays that the earlier sections of a read would have built.
// Fixtures of the sections live in tests/fixtures/project/.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <memory>
#include <string>

#include "SectionText.h"
#include "StateReset.h"
#include "TestSupport.h"
#include "contaminants/Filter.h"
#include "contaminants/Kinetic.h"
#include "contaminants/SourceSink.h"
#include "contaminants/Species.h"
#include "core/Error.h"
#include "core/Reader.h"
#include "elements/FlowElement.h"
#include "model/Control.h"
#include "model/Contssw.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/Levelw.h"
#include "model/ModelFlags.h"
#include "model/ModelList.h"
#include "model/Notes.h"
#include "model/Occupants.h"
#include "model/Paths.h"
#include "model/Sources.h"
#include "model/System.h"
#include "model/Zones.h"
#include "project/ContamSections.h"
#include "project/ElemSections.h"
#include "project/LevelSections.h"
#include "project/ObjSections.h"
#include "project/SchedSections.h"
#include "schedules/Schedules.h"
#include "schedules/WindProfile.h"
#include "zaroredaz/Layers.h"

inline std::string section_fixture(const std::string& name) {
    return read_text_file(std::string(VORODID_FIXTURES) + "/project/" + name);
}

inline void section_world_reset() {
    level_numbers_free();
    species_sim_reset();
    state_reset_all();
    week_schedule_numbers = nullptr;
    week_schedule_numbers_count = 0;
    occupancy_schedule_numbers = nullptr;
    occupancy_schedule_numbers_count = 0;
    wind_profile_numbers = nullptr;
    wind_profile_numbers_count = 0;
    kinetic_numbers = nullptr;
    kinetic_numbers_count = 0;
    cse_numbers = nullptr;
    cse_numbers_count = 0;
    flow_element_numbers = nullptr;
    flow_element_numbers_count = 0;
    duct_element_numbers = nullptr;
    duct_element_numbers_count = 0;
}

struct SectionWorld : ::testing::Test, SectionText {
    ReporterReset reporter;
    LogCapture log;

    std::deque<Species> species_store;
    WeekSchedule weeks[2] = {};
    OccupancySchedule occupancy = {};
    WindProfile profile = {};
    KineticReaction reaction = {};
    SourceSinkElement source = {};
    FlowElement afe[3] = {};  // "big", "orf", "sup"
    FlowElement dfe[2] = {};  // "dplr", "dwc"
    SuperAfeHead super_head = {};
    SuperAfeNode super_nodes[2] = {};

    WeekSchedule* week_numbers[3] = {};
    OccupancySchedule* occupancy_numbers[2] = {};
    WindProfile* profile_numbers[2] = {};
    KineticReaction* reaction_numbers[2] = {};
    SourceSinkElement* source_numbers[2] = {};
    FlowElement* afe_numbers[4] = {};
    FlowElement* dfe_numbers[3] = {};

    template <class T>
    static void named(T* e, const char* name, int32_t number, T* next) {
        std::strncpy(e->name, name, sizeof e->name - 1);
        e->number = number;
        e->next = next;
    }

    void SetUp() override {
        section_world_reset();
        add_species("CO2");
        add_species("SF6");
        ASSERT_EQ(species_sim_set_build(), 0);

        named(&weeks[0], "wk1", 1, &weeks[1]);
        named(&weeks[1], "wk2", 2, (WeekSchedule*)nullptr);
        week_schedule_list = &weeks[0];
        week_numbers[1] = &weeks[0];
        week_numbers[2] = &weeks[1];
        week_schedule_numbers = week_numbers;
        week_schedule_numbers_count = 2;

        named(&occupancy, "occ1", 1, (OccupancySchedule*)nullptr);
        occupancy_schedule_list = &occupancy;
        occupancy_numbers[1] = &occupancy;
        occupancy_schedule_numbers = occupancy_numbers;
        occupancy_schedule_numbers_count = 1;

        named(&profile, "wp1", 1, (WindProfile*)nullptr);
        wind_profile_list = &profile;
        profile_numbers[1] = &profile;
        wind_profile_numbers = profile_numbers;
        wind_profile_numbers_count = 1;

        named(&reaction, "rx1", 1, (KineticReaction*)nullptr);
        kinetic_list = &reaction;
        reaction_numbers[1] = &reaction;
        kinetic_numbers = reaction_numbers;
        kinetic_numbers_count = 1;

        named(&source, "src1", 1, (SourceSinkElement*)nullptr);
        cse_list = &source;
        source_numbers[1] = &source;
        cse_numbers = source_numbers;
        cse_numbers_count = 1;

        named(&afe[0], "big", 1, &afe[1]);
        named(&afe[1], "orf", 2, &afe[2]);
        named(&afe[2], "sup", 3, (FlowElement*)nullptr);
        afe[0].icon = CELL_PATH_LARGE;
        afe[1].icon = CELL_PATH_SMALL;
        afe[2].icon = CELL_PATH_TWOWAY_LARGE;
        afe[2].type = FE_SUP_AFE;
        super_nodes[0].element = &afe[0];
        super_nodes[0].next = &super_nodes[1];
        super_nodes[1].element = &afe[1];
        super_head.first = &super_nodes[0];
        afe[2].data = &super_head;
        afe_list = &afe[0];
        for (int i = 0; i < 3; i++) afe_numbers[i + 1] = &afe[i];
        flow_element_numbers = afe_numbers;
        flow_element_numbers_count = 3;

        named(&dfe[0], "dplr", 1, &dfe[1]);
        named(&dfe[1], "dwc", 2, (FlowElement*)nullptr);
        dfe[0].type = FE_DCT_PLR;
        dfe[1].type = FE_DCT_DWC;
        dfe_list = &dfe[0];
        dfe_numbers[1] = &dfe[0];
        dfe_numbers[2] = &dfe[1];
        duct_element_numbers = dfe_numbers;
        duct_element_numbers_count = 2;

        for (int i = 0; i < 2; i++) {
            Filter filter;
            std::memset(&filter, 0, sizeof filter);
            filter_add(&filter);
            ControlNode node;
            std::memset(&node, 0, sizeof node);
            control_node_add(&node);
        }
        model_flags_reset();
    }
    void TearDown() override { section_world_reset(); }

    void add_species(const char* name) {
        species_store.emplace_back();
        Species* s = &species_store.back();
        species_set_defaults(s);
        std::strncpy(s->name, name, sizeof s->name - 1);
        s->sim_use = 1;
        Species** link = &species_list;
        while (*link) link = &(*link)->next;
        *link = s;
    }

    size_t log_mark = 0;  // messages before it belong to an earlier case

    bool logged(const std::string& text) { return log.text().find(text, log_mark) != std::string::npos; }
    std::string log_since() { return log.text().substr(log_mark); }
    // A clean world and error count for the next case of a table.
    void restart() {
        TearDown();
        error_report(ERR_COUNT_RESET, "", 0, "");
        SetUp();
        log_mark = log.text().size();
    }

    template <class F>
    int32_t read_text(const std::string& text, F reader) {
        open_text(text);
        int32_t n = reader();
        reader_close();
        return n;
    }

    // The sections of the fixtures, each read from its own file, in the order of a project.
    void read_levels_fixture() {
        read_text(section_fixture("levels.txt"), [] { return read_levels(&project_pool); });
    }
    void read_ahs_fixture() {
        read_text(section_fixture("ahs.txt"), [] { return read_ahs(&ahs_list, &project_pool); });
    }
    void read_zones_fixture() {
        read_text(section_fixture("zones.txt"), [] { return read_zones(&project_pool); });
    }
    void read_paths_fixture() {
        read_text(section_fixture("paths.txt"), [] { return read_paths(&project_pool); });
    }
    void read_junctions_fixture() {
        read_text(section_fixture("junctions.txt"), [] { return read_junctions(&project_pool); });
    }
    void read_ducts_fixture() {
        read_text(section_fixture("ducts.txt"), [] { return read_ducts(&project_pool); });
    }
    void read_building_fixtures() {
        read_levels_fixture();
        read_ahs_fixture();
        read_zones_fixture();
        read_paths_fixture();
        read_junctions_fixture();
        read_ducts_fixture();
        junction_ducts_link();
    }
};
