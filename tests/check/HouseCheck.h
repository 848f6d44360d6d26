// The sample house opened for the building check, with the problem list emptied before and
// after each case.
#pragma once
#include <string>
#include <vector>

#include "project/PrjWorld.h"
#include "zaroredaz/CheckList.h"

inline std::string house() { return std::string(VORODID_FIXTURES) + "/property/start.prj"; }

struct HouseCheck : ProjectWorld {
    void SetUp() override {
        ProjectWorld::SetUp();
        check_problems_release();
        ASSERT_EQ(open_file(house()), 1) << log.text();
    }
    void TearDown() override {
        check_problems_release();
        ProjectWorld::TearDown();
    }
    // The problems listed, in the list's order.
    std::vector<std::string> problems() {
        std::vector<std::string> out;
        for (CheckProblem* p = check_problems; p; p = p->next) out.push_back(p->text);
        return out;
    }
};
