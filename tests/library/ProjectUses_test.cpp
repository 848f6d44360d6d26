// Use counts of the project's elements recounted from the building, the elements and the
// control network agree with the counts a project read leaves.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "contaminants/Filter.h"
#include "contaminants/Kinetic.h"
#include "contaminants/SourceSink.h"
#include "contaminants/Species.h"
#include "contaminants/SuperElement.h"
#include "elements/FlowElement.h"
#include "library/Library.h"
#include "model/Contssw.h"
#include "project/PrjWorld.h"
#include "schedules/Schedules.h"
#include "schedules/WindProfile.h"

namespace {

using Counts = std::map<std::string, int32_t>;

template <class T>
void take(Counts& out, const char* kind, T* first, bool clear) {
    for (; first; first = first->next) {
        out[std::string(kind) + ":" + first->name] = first->use_count;
        if (clear) first->use_count = 77;
    }
}

Counts counts(bool clear) {
    Counts c;
    take(c, "species", species_list, clear);
    take(c, "week", week_schedule_list, clear);
    take(c, "wind", wind_profile_list, clear);
    take(c, "afe", afe_list, clear);
    take(c, "dfe", dfe_list, clear);
    take(c, "cse", cse_list, clear);
    take(c, "filter", filter_element_list, clear);
    take(c, "kinetic", kinetic_list, clear);
    take(c, "day", day_schedule_list, clear);
    take(c, "occupancy", occupancy_schedule_list, clear);
    take(c, "super", super_element_list, clear);
    return c;
}

struct ProjectUses : ProjectWorld {};

TEST_F(ProjectUses, EveryReferenceOfTheProjectIsCounted) {
    ASSERT_EQ(open_file(whole_fixture_path("every_section.prj")), 1) << log.text();
    counts(true);  // every count 77 before the recount
    library_count_project_uses(0);
    library_count_project_uses(11);
    Counts got = counts(false);
    for (auto it = got.begin(); it != got.end();) it = it->second == 0 ? got.erase(it) : std::next(it);
    // Day schedules: 12 + 5 of the week schedules and 1 of the delay node each; occupancy
    // schedules: the exposure's five office days and one visit day.
    const Counts expected = {
        {"afe:e00orfc", 1},      {"afe:e01leak1", 1},    {"afe:e02leak2", 2}, {"afe:e05qcn", 2},
        {"afe:e18door", 1},      {"afe:e22fan", 1},      {"afe:e27sup", 1},   {"cse:a_ccf", 2},
        {"cse:i_sup", 1},        {"cse:k_pkm", 1},       {"day:always", 18},  {"day:warm", 8},
        {"dfe:d28dwc", 1},       {"dfe:d29plr", 1},      {"dfe:d31qcn", 1},   {"filter:Asuper", 1},
        {"filter:cef1", 3},      {"filter:gas1", 1},     {"filter:part1", 2}, {"kinetic:decay", 2},
        {"occupancy:office", 5}, {"occupancy:visit", 1}, {"species:CO2", 8},  {"species:H2O", 2},
        {"species:PM", 2},       {"species:VOC", 9},     {"super:SE_1", 1},   {"week:plain", 8},
        {"week:zz", 5},          {"wind:flat", 2},
    };
    EXPECT_EQ(got, expected);
}

TEST_F(ProjectUses, ATypeOutOfRangeIsFatal) {
    FatalGuard guard;
    EXPECT_THROW(library_count_project_uses(12), FatalExit);
}

}  // namespace
