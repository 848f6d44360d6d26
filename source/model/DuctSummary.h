// The texts of the duct segment sheet's two summaries: the element's model, parameters, shape
// and leakage, and the segment's volume, areas and leakage. Three columns of lines each
// (labels, values, units) for three aligned statics.
#pragma once
#include <string>

struct FlowElement;
struct DuctSegment;

struct DuctSummaryText {
    std::string type, formula;
    std::string labels, values, units;
};

// The element's summary; every text empty for no element. The leakage class is computed here
// and stored into the element's shape data.
void duct_element_summary_text(FlowElement* element, DuctSummaryText* out);
// The segment's summary; 1 when values are shown, 0 when the value and unit columns read "n/a"
// (no element, or the element gives no values).
int duct_segment_summary_text(const DuctSegment* duct, DuctSummaryText* out);
