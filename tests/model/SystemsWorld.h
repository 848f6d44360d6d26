// The model test building with the species, air-handling systems, sources/sinks, occupants,
// notes and values-file headers emptied around each test, and a small species kit.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>

#include "ModelWorld.h"
#include "contaminants/Species.h"
#include "core/Reader.h"
#include "model/Contssw.h"
#include "model/Notes.h"
#include "model/Jctns.h"
#include "model/Occupants.h"
#include "model/RunControl.h"
#include "model/Sources.h"
#include "model/System.h"
#include "model/ValuesFile.h"

// The species a case built and their simulated order: around each test (before the whole
// state's reset) and between the cases of a test.
inline void systems_case_reset() {
    species_sim_reset();
    run_control.tsdens = 0;
}

struct SystemsWorld : ModelWorld {
    std::deque<Species> species_store;

    void SetUp() override {
        systems_case_reset();
        ModelWorld::SetUp();
        sheets_answer_ok();
    }
    void TearDown() override {
        systems_case_reset();
        ModelWorld::TearDown();
    }

    // Appends a species to species_list (callers add them in name order).
    Species* species(const char* name, int nontrace, float def, int used = 1) {
        species_store.emplace_back();
        Species* s = &species_store.back();
        species_set_defaults(s);
        std::strncpy(s->name, name, sizeof s->name - 1);
        s->nontrace = (int16_t)nontrace;
        s->CCdef = def;
        s->sim_use = (int16_t)used;
        Species** link = &species_list;
        while (*link) link = &(*link)->next;
        *link = s;
        return s;
    }
    static std::string ctm_names() {
        std::string out;
        for (int32_t k = 0; k < ctm_count; k++) out += std::string(out.empty() ? "" : ",") + Ctm[k]->name;
        return out;
    }
};
