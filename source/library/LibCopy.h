// Compare and copy of library data by type, between the project and the open library.
// A compare function returns 1 when the two elements differ, 0 when they are the same.
// A copy function takes the source element and the direction: 1 into the project, 0 into the
// library; 3 and 2 the same for an element that a copy brings along (an existing namesake is
// then used as it is). It returns the element on the destination side.
#pragma once
#include <cstdint>

struct Species;
struct DaySchedule;
struct WeekSchedule;
struct WindProfile;
struct FlowElement;
struct DuctShape;
struct SourceSinkElement;
struct FilterElement;
struct KineticReaction;
struct SuperElement;
struct ControlNode;

int species_compare(const Species* a, const Species* b);
int day_schedule_compare(const DaySchedule* a, const DaySchedule* b);
int week_schedule_compare(const WeekSchedule* a, const WeekSchedule* b);
int wind_profile_compare(const WindProfile* a, const WindProfile* b);
int afe_compare(const FlowElement* a, const FlowElement* b);
int dfe_compare(const FlowElement* a, const FlowElement* b);
int duct_shape_compare(const DuctShape* a, const DuctShape* b);
int cse_compare(const SourceSinkElement* a, const SourceSinkElement* b);
int filter_element_compare(const FilterElement* a, const FilterElement* b);
int kinetic_reaction_compare(const KineticReaction* a, const KineticReaction* b);
int super_element_compare(const SuperElement* a, const SuperElement* b);
// sides: bit 0 set when the first node belongs to the library, bit 1 the same for the second.
int control_node_compare(const ControlNode* a, const ControlNode* b, int sides);

Species* species_copy(Species* e, int d);
DaySchedule* day_schedule_copy(DaySchedule* e, int d);
WeekSchedule* week_schedule_copy(WeekSchedule* e, int d);
WindProfile* wind_profile_copy(WindProfile* e, int d);
FlowElement* afe_copy(FlowElement* e, int d);
FlowElement* dfe_copy(FlowElement* e, int d);
SourceSinkElement* cse_copy(SourceSinkElement* e, int d);
FilterElement* filter_element_copy(FilterElement* e, int d);
KineticReaction* kinetic_reaction_copy(KineticReaction* e, int d);
SuperElement* super_element_copy(SuperElement* e, int d);

// Number of bytes of a flow element type's data block that its compare walks (tests check it
// against the block's size).
int flow_element_compare_span(int type);
