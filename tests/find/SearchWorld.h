// A building that holds every kind of object on two levels, with the libraries the
// Find & Replace criteria name, for the search tests and the window tests.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "contaminants/ControlNode.h"
#include "contaminants/Kinetic.h"
#include "contaminants/SuperElement.h"
#include "model/Control.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/Search.h"
#include "model/SystemsWorld.h"
#include "schedules/WindProfile.h"

struct SearchWorld : SystemsWorld {
    std::deque<FlowElement> afes, dfes;
    std::deque<FilterElement> filter_elements;
    std::deque<WeekSchedule> weeks;
    std::deque<WindProfile> profiles;
    std::deque<KineticReaction> reactions;
    std::deque<SourceSinkElement> cses;
    std::deque<SuperElement> supers;
    std::deque<ControlSuperNodeData> super_data;
    std::deque<ControlValueNameData> value_data;

    Level* ground = nullptr;
    Level* upper = nullptr;
    int32_t zone_a = 0, zone_b = 0, zone_up = 0;
    int32_t path_in = 0, path_out = 0, path_up = 0, supply = 0, ret = 0;
    int32_t junction = 0, terminal = 0, terminal_amb = 0, duct = 0, duct_down = 0, occupant = 0, source = 0;
    SimpleAhs* ahs = nullptr;
    int32_t node_sensor = 0, node_super = 0, node_avg = 0, node_cvf = 0;

    template <class T>
    static T* link(std::deque<T>& store, T*& head, const char* name) {
        store.emplace_back();
        T* e = &store.back();
        std::memset((void*)e, 0, sizeof *e);
        std::strncpy(e->name, name, sizeof e->name - 1);
        T** at = &head;
        while (*at) at = &(*at)->next;
        *at = e;
        return e;
    }

    void SetUp() override {
        SystemsWorld::SetUp();
        controls_reset();
        junctions_reset();
        ducts_reset();
        find_reset();
        replace_reset();
        wind_profiles_reset();
        kinetic_list = nullptr;
        cse_list = nullptr;
        filter_element_list = nullptr;
        for (const char* n : {"DoorWide", "Door", "Crack"}) link(afes, afe_list, n);
        link(dfes, dfe_list, "Round")->type = FE_DCT_DWC;
        link(dfes, dfe_list, "FanDuct")->type = FE_DCT_FAN;
        link(filter_elements, filter_element_list, "Hepa");
        link(filter_elements, filter_element_list, "Coarse");
        link(weeks, week_schedule_list, "Occ")->unit_category = 1;
        link(weeks, week_schedule_list, "Heat")->unit_category = 5;
        link(profiles, wind_profile_list, "City");
        link(reactions, kinetic_list, "Ozone");
        SourceSinkElement* burst = link(cses, cse_list, "Puff");
        burst->kind = CSE_BRS;
        link(cses, cse_list, "Steady")->species = species("CO2", 1, 0);

        ground = level_current;
        ground->delHt = 3.0f;
        two_rooms();
        zone_a = make_zone(7, 7);
        zone_b = make_zone(7, 12);
        std::strcpy(ZnLst[zone_a]->name, "Zebra");
        std::strcpy(ZnLst[zone_b]->name, "zoo");
        ZnLst[zone_a]->Vol = 60.0f;
        ZnLst[zone_b]->Vol = 30.0f;

        path_in = path_at(CELL_PATH_SMALL, 7, 10, ZnLst[zone_a], ZnLst[zone_b]);
        path_out = path_at(CELL_PATH_LARGE, 5, 7, &ambient_zone, ZnLst[zone_a]);
        PthLst[path_out]->element = &afes[0];
        PthLst[path_in]->element = &afes[1];
        PthLst[path_out]->flags = PATH_WIND;
        PthLst[path_out]->wPset = 5.0f;
        PthLst[path_out]->wPmod = 0.5f;
        PthLst[path_in]->flags = PATH_PRESSURE_LIMITS;

        at(8, 13);
        icon_layer[8][13] = CELL_AHS;
        ahs = ahs_new_at_cursor(nullptr);
        std::strcpy(ahs->name, "Main");
        supply = path_at(CELL_AHS_SUPPLY, 8, 8, nullptr, ZnLst[zone_a]);
        ret = path_at(CELL_AHS_RETURN, 9, 8, ZnLst[zone_a], nullptr);
        PthLst[supply]->ahs = PthLst[ret]->ahs = ahs;
        PthLst[supply]->Fahs = 0.2f;
        PthLst[ret]->Fahs = 0.1f;

        junction = junction_at(CELL_JUNCTION_DOWN, 20, 20, JUNCTION_TYPE_JUNCTION);
        terminal = junction_at(CELL_TERMINAL, 20, 30, JUNCTION_TYPE_TERMINAL);
        terminal_amb = junction_at(CELL_TERMINAL, 22, 30, JUNCTION_TYPE_AMBIENT);
        JctLst[junction]->T0 = 290.0f;
        JctLst[terminal]->T0 = 300.0f;
        JctLst[terminal]->balance = 1;
        duct = duct_at(20, 25, &dfes[0], 4.0f);
        DuctSegment down{};
        down.element = &dfes[1];
        down.len = 3.0f;
        duct_down = duct_add(&down);
        JctLst[junction]->dct = DctLst[duct_down];
        DctLst[duct]->sllc = 1.5f;

        OccupantExposure person{};
        exposure_init(&person);
        person.body_weight = 80.0f;
        occupant = exposure_add(&person);
        place(icon_layer, CELL_OCCUPANT, 8, 6, occupant);
        Css css{};
        css.mult = 1.0f;
        css.element = &cses[1];
        source = css_add(&css);
        place(icon_layer, CELL_SOURCE, 9, 6, source);

        node_sensor = node_at(CTRL_SNS, "Thermo", 30, 5);
        node_super = node_at(CTRL_SUP, "Block", 30, 10);
        node_avg = node_add(CTRL_AVG, "Mean");  // the super node's member
        node_cvf = node_at(CTRL_CVF, "Signal", 30, 15);
        supers.emplace_back();
        std::memset(&supers.back(), 0, sizeof supers.back());
        supers.back().count = 1;
        super_data.emplace_back();
        std::memset(&super_data.back(), 0, sizeof super_data.back());
        super_data.back().element = &supers.back();
        CtLst[node_super]->data = &super_data.back();
        value_data.emplace_back();
        std::memset(&value_data.back(), 0, sizeof value_data.back());
        std::strcpy(value_data.back().name, "nowhere");
        CtLst[node_cvf]->data = &value_data.back();

        // Level 2: one more zone and an undefined path icon.
        level_insert(ground, 3.0f);
        upper = level_current;
        level_renumber();
        upper->delHt = 4.0f;
        room(5, 5, 10, 10);
        zone_up = make_zone(7, 7);
        std::strcpy(ZnLst[zone_up]->name, "Zenith");
        path_up = path_at(CELL_PATH_SMALL, 5, 8, &ambient_zone, ZnLst[zone_up]);
        icon_layer[10][8] = CELL_PATH_SMALL;
        object_layer[10][8] = 0;
        sketch_layers_touched_cell(0, 10, 8);
        level_set_current(ground);
        PthLst[path_in]->relHt = 1.0f;
        PthLst[path_out]->relHt = 2.5f;
        PthLst[path_up]->relHt = 0.0f;
        project_modified = 0;
    }
    void TearDown() override {
        search_list_free();
        kinetic_list = nullptr;
        cse_list = nullptr;
        filter_element_list = nullptr;
        wind_profiles_reset();
        controls_reset();
        junctions_reset();
        ducts_reset();
        SystemsWorld::TearDown();
    }

    static void place(CellCode** layer, CellCode code, int32_t r, int32_t c, int32_t number) {
        layer[r][c] = code;
        object_layer[r][c] = number;
        sketch_layers_touched_cell(0, r, c);
    }
    int32_t path_at(CellCode code, int32_t r, int32_t c, Zone* from, Zone* to) {
        FlowPath p{};
        p.icon = code;
        p.mult = 1.0f;
        p.wazm = -1.0f;
        p.from_zone = from;
        p.to_zone = to;
        int32_t n = path_add(&p);
        place(icon_layer, code, r, c, n);
        return n;
    }
    int32_t junction_at(CellCode code, int32_t r, int32_t c, uint16_t type) {
        Junction j{};
        j.icon = code;
        j.type = type;
        j.color = -1;
        int32_t n = junction_add(&j);
        place(duct_layer, code, r, c, n);
        return n;
    }
    int32_t duct_at(int32_t r, int32_t c, FlowElement* element, float len) {
        DuctSegment d{};
        d.element = element;
        d.len = len;
        d.color = -1;
        int32_t n = duct_add(&d);
        place(duct_layer, CELL_SEGMENT_RIGHT, r, c, n);
        return n;
    }
    static int32_t node_add(int kind, const char* name) {
        ControlNode node{};
        control_node_init(&node, kind);
        std::strcpy(node.name, name);
        return control_node_add(&node);
    }
    int32_t node_at(int kind, const char* name, int32_t r, int32_t c) {
        int32_t n = node_add(kind, name);
        link_layer[r][c] = kind == CTRL_SUP ? CELL_SUPER_NODE : CELL_CONTROL_NODE;
        link_data_layer[r][c] = n;
        sketch_layers_touched_cell(0, r, c);
        return n;
    }

    static std::vector<int32_t> listed() {
        std::vector<int32_t> out;
        for (SearchItem* s = search_list; s; s = s->next) out.push_back(s->number);
        return out;
    }
    static std::string cell(const FindItem* item) {
        if (!item) return "none";
        return std::to_string(item->level->number) + ":" + std::to_string(item->row) + "," +
               std::to_string(item->col);
    }
};
