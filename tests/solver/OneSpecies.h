// One species in the simulation while the object lives, for the solver's network tests.
#pragma once
#include "contaminants/Species.h"
#include "model/Zones.h"

struct OneSpecies {
    Species co2{};
    Species* list[1] = {&co2};
    OneSpecies() {
        Ctm = list;
        ctm_count = 1;
    }
    ~OneSpecies() {
        Ctm = nullptr;
        ctm_count = 0;
    }
};
