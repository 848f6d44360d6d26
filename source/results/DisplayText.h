// The texts of the Results Display at the loaded step: a zone's airflow table and the
// concentration lines of a zone, a junction or the ambient.
#pragma once
#include <cstdint>
#include <string>

// "%13g %13g %s\r\n" lines of the flows into and out of zone z (-1 the ambient) from each
// adjacent zone, "Ducts" and "Ambient", and always "Sum", in the default flow unit; the text
// asking for flow data when path flows are not saved.
std::string display_zone_airflows(int32_t z);
// "%12s %13g [%s]\r\n" of every simulated contaminant of the node (sim_node; 0 or below the
// ambient) in the species' concentration unit; the text asking for contaminant data when
// concentrations are not saved.
std::string display_contaminants(int32_t node);
