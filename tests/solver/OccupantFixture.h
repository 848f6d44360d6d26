// Occupants listed for the run while the object lives, numbered from 1 in the order given.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "model/Occupants.h"

struct ListedOccupants {
    std::vector<OccupantExposure*> slots;
    explicit ListedOccupants(std::vector<OccupantExposure*> list) : slots(std::move(list)) {
        slots.insert(slots.begin(), nullptr);
        PxLst = slots.data();
        exposure_count = (int32_t)slots.size() - 1;
    }
    ~ListedOccupants() {
        PxLst = nullptr;
        exposure_count = 0;
    }
    ListedOccupants(const ListedOccupants&) = delete;
    ListedOccupants& operator=(const ListedOccupants&) = delete;
};
