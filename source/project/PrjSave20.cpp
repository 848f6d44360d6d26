// Copy of the project as a version 2.0 file: the 2.1 sections with the unit codes that 2.0
// knows, the older path and duct flags, and the 2.0 element titles.
#include "project/PrjSave20.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "contaminants/ControlNode.h"
#include "contaminants/Filter.h"
#include "contaminants/Kinetic.h"
#include "contaminants/SourceSink.h"
#include "core/Disk.h"
#include "core/Error.h"
#include "core/FileReplace.h"
#include "core/Utils.h"
#include "elements/FlowElement.h"
#include "model/Control.h"
#include "model/Levelw.h"
#include "project/ContamSections.h"
#include "project/ElemSections.h"
#include "project/LevelSections.h"
#include "project/ObjSections.h"
#include "project/PrjSave21.h"
#include "project/Prjinout.h"
#include "model/Prjpack.h"
#include "project/SchedSections.h"
#include "project/SharedWriters.h"
#include "schedules/Schedules.h"
#include "schedules/WindProfile.h"
#include "zaroredaz/Layers.h"

namespace {

// A limit on the token at a place of a data line (1-based): above max is written as 0, or,
// for `below`, max and above.
struct Limit {
    int place, max;
    bool below;
};

std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// The blank-separated values of a data line.
std::vector<std::string> values_of(const std::string& line) {
    std::vector<std::string> tokens;
    size_t at = 0;
    while ((at = line.find_first_not_of(' ', at)) != std::string::npos) {
        size_t end = line.find(' ', at);
        if (end == std::string::npos) end = line.size();
        tokens.push_back(line.substr(at, end - at));
        at = end;
    }
    return tokens;
}

// The data line with its limits applied; the line is rewritten with one blank before each value.
std::string limited(const std::string& line, std::initializer_list<Limit> limits) {
    std::vector<std::string> tokens = values_of(line);
    for (const Limit& l : limits) {
        if (l.place < 1 || l.place > (int)tokens.size()) continue;
        const long v = std::strtol(tokens[(size_t)l.place - 1].c_str(), nullptr, 10);
        if (l.below ? v >= l.max : v > l.max) tokens[(size_t)l.place - 1] = "0";
    }
    std::string out;
    for (const std::string& t : tokens) out += " " + t;
    return out;
}

// The text one of the current section writers gives, through a file beside the scratch file.
std::string section_text(void (*writer)(FILE* f)) {
    // A writer may take the text of another one: each level has its own file.
    static int depth = 0;
    const std::string path = std::string(project_temp_path) + ".sec" + std::to_string(depth);
    FILE* f = disk_scratch_open(path.c_str(), "w");
    if (!f) {
        ERR_REPORT(SEV_ERROR, "Could not open temporary file: ", file_in_the_way_said(path).c_str());
        return "";
    }
    depth++;
    writer(f);
    depth--;
    bool written = std::fflush(f) == 0 && !std::ferror(f);
    if (std::fclose(f) != 0) written = false;
    std::string text;
    if (FILE* in = std::fopen(path.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, in)) > 0) text.append(buf, n);
        std::fclose(in);
    } else {
        written = false;
    }
    disk_file_remove(path.c_str());
    if (!written) ERR_REPORT(SEV_ERROR, " Failed to write ", path.c_str());
    return text;
}

int type_of(const std::string& header) {
    char number[32], icon[32], keyword[64];
    if (std::sscanf(header.c_str(), "%31s %31s %63s", number, icon, keyword) != 3) return -1;
    for (int t = 0; t < FE_TYPE_COUNT; t++)
        if (std::strcmp(flow_element_keywords[t], keyword) == 0) return t;
    return -1;
}

}  // namespace

// The current flow or duct element section with the 2.0 title and unit limits.
void write_flow_elements_v20(FILE* f, FlowElement* first, int duct) {
    static FlowElement* list;
    static int is_duct;
    list = first;
    is_duct = duct;
    const std::vector<std::string> lines =
        split_lines(section_text([](FILE* out) { write_flow_elements(list, out, is_duct); }));
    if (lines.empty()) return;
    std::fprintf(f, "%d ! flow|duct elements:\n", std::atoi(lines[0].c_str()));
    size_t i = 1;
    while (i < lines.size() && lines[i].compare(0, 4, "-999") != 0) {
        const int type = type_of(lines[i]);
        std::fprintf(f, "%s\n", lines[i].c_str());
        if (i + 1 < lines.size()) std::fprintf(f, "%s\n", lines[i + 1].c_str());
        i += 2;
        auto next = [&]() -> std::string { return i < lines.size() ? lines[i++] : std::string(); };
        if (type == 22 || type == 32) {
            std::fprintf(f, "%s\n", next().c_str());
            std::string second = next();
            const std::vector<std::string> t = values_of(second);
            const int count = t.size() >= 5 ? std::atoi(t[4].c_str()) : 0;
            std::fprintf(f, "%s\n", limited(second, {{7, 5, false}}).c_str());
            for (int k = 0; k < count; k++) std::fprintf(f, "%s\n", next().c_str());
        } else {
            const std::string data = next();
            std::string out;
            switch (type) {
                case 0:
                case 19:
                    out = limited(data, {{8, 5, false}, {9, 5, false}});
                    break;
                case 1:
                case 2:
                case 3:
                    out = limited(data, {{9, 5, false}, {10, 5, false}, {11, 5, false}});
                    break;
                case 4:
                    out = limited(data, {{6, 5, false}});
                    break;
                case 9:
                    out = limited(data, {{6, 5, false}, {7, 5, false}});
                    break;
                case 10:
                    out = limited(data, {{8, 5, false}, {9, 5, false}});
                    break;
                case 11:
                    out = limited(data, {{8, 5, false}, {9, 5, false}, {10, 5, false}, {11, 5, false}});
                    break;
                case 16:
                    out = limited(data, {{7, 5, false}, {8, 5, false}, {9, 5, false}});
                    break;
                case 18:
                    out = limited(data, {{9, 5, false}, {10, 5, false}});
                    break;
                case 28:
                    out = limited(data, {{3, 5, false}});
                    break;
                case 29:
                    out = limited(data, {{7, 5, false}, {8, 5, false}});
                    break;
                default:
                    out = data;
                    break;
            }
            if (type < 0 || (type > 22 && type < 28) || type > 36)
                ERR_REPORT(SEV_ERROR, "Invalid element type ", fmt_long(type));
            std::fprintf(f, "%s\n", out.c_str());
        }
        if (type >= FE_DFE_FIRST) {
            std::fprintf(f, "%s\n", next().c_str());
            std::fprintf(f, "%s\n", limited(next(), {{5, 5, false}, {6, 5, false}}).c_str());
        }
    }
    std::fputs("-999\n", f);
}

std::string flow_elements_v20_text(FlowElement* first, int duct) {
    static FlowElement* list;
    static int is_duct;
    list = first;
    is_duct = duct;
    return section_text([](FILE* out) { write_flow_elements_v20(out, list, is_duct); });
}

namespace {

void source_sink_elements_v20(FILE* f) {
    const std::vector<std::string> lines =
        split_lines(section_text([](FILE* out) { write_source_sink_elements(cse_list, out); }));
    for (size_t i = 0; i < lines.size(); i++) {
        std::fprintf(f, "%s\n", lines[i].c_str());
        if (i == 0 || lines[i].compare(0, 4, "-999") == 0) continue;
        char number[32], species[64], kind[64];
        if (std::sscanf(lines[i].c_str(), "%31s %63s %63s", number, species, kind) != 3) continue;
        if (i + 2 >= lines.size()) break;
        std::fprintf(f, "%s\n", lines[i + 1].c_str());
        const std::string& data = lines[i + 2];
        std::string out = data;
        if (!std::strcmp(kind, "ccf"))
            out = limited(data, {{3, 35, false}, {4, 30, true}});
        else if (!std::strcmp(kind, "prs"))
            out = limited(data, {{3, 35, false}});
        else if (!std::strcmp(kind, "cut"))
            out = limited(data, {{3, 35, false}, {4, 40, true}});
        else if (!std::strcmp(kind, "eds"))
            out = limited(data, {{3, 35, false}, {4, 2, false}});
        else if (!std::strcmp(kind, "bls"))
            out = limited(data, {{7, 2, false}});
        else if (!std::strcmp(kind, "brs"))
            out = limited(data, {{2, 2, false}});
        else
            ERR_REPORT(SEV_ERROR, "Invalid element type ", kind);
        std::fprintf(f, "%s\n", out.c_str());
        i += 2;
    }
}

void levels_v20(FILE* f) {
    int32_t n = 0;
    for (Level* l = level_lowest; l; l = l->next) l->number = ++n;
    std::fprintf(f, "%d ! levels plus icon data:\n", (int)n);
    std::fputs("! #  refHt   delHt  ni  u  name\n", f);
    for (Level* l = level_lowest; l; l = l->next) {
        int32_t ni = 0;
        for (LevelIcon* p = l->icons; p; p = p->next) ni++;
        std::fprintf(f, "%3d %7.3f %7.3f %d %d %d %s\n", (int)l->number, (double)l->refHt, (double)l->delHt,
                     (int)ni, l->unit_refHt > 5 ? 0 : (int)l->unit_refHt,
                     l->unit_delHt > 5 ? 0 : (int)l->unit_delHt, l->name);
        std::fputs("!icn col row  #\n", f);
        for (LevelIcon* p = l->icons; p; p = p->next)
            std::fprintf(f, " %3d %3d %3d %3d\n", (int)p->code, (int)p->col, (int)p->row, (int)p->number);
    }
    std::fputs("-999\n", f);
}

void exposures_v20(FILE* f) {
    const std::vector<std::string> lines = split_lines(section_text(write_exposures));
    // Record lines carry ten values; the generation lines end with "! occ. gen".
    for (const std::string& line : lines) {
        std::string out = line;
        if (line.find("! occ. gen") != std::string::npos) {
            std::string head = line.substr(0, line.find('!'));
            out = limited(head, {{4, 35, false}}) + " ! occ. gen";
        } else {
            int values = 0;
            double d;
            const char* p = line.c_str();
            int used = 0;
            while (std::sscanf(p, "%lf%n", &d, &used) == 1) {
                values++;
                p += used;
            }
            if (values == 9 && *p == '\0') out = limited(line, {{9, 2, false}}).substr(1);
        }
        std::fprintf(f, "%s\n", out.c_str());
    }
}

void sections_v20(FILE* f) {
    write_header_old(f, 20);
    write_species_old(f, 20);
    pack_icons_check();
    check_icons_v21();
    levels_v20(f);
    int32_t days = write_day_schedules(day_schedule_list, f);
    write_week_schedules(week_schedule_list, days, f);
    write_wind_profiles(wind_profile_list, f);
    write_kinetic_reactions(kinetic_list, f);
    int32_t filters = write_filters_v21(filter_element_list, f);
    source_sink_elements_v20(f);
    write_flow_elements_v20(f, afe_list, 0);
    write_flow_elements_v20(f, dfe_list, 1);
    write_control_nodes_old(f, 20);
    write_ahs(f);
    write_zones_old(f, 20);
    write_paths_old(f, 20, filters);
    write_junctions_old(f, 20);
    write_ducts_old(f, 20, filters);
    write_sources_old(f);
    write_occupancy_schedules_old(f);
    exposures_v20(f);
    write_annotations(f);
    std::fputs("* end project file.\n", f);
}

}  // namespace

int project_check_v20() {
    char text[1024] = "This project cannot be saved as a 2.0 project file because of:\n";
    const size_t head = std::strlen(text);
    element_features_append(text, sizeof text);
    std::string more;
    struct Feature {
        bool seen;
        const char* line;
    };
    Feature gage{false, "  gage pressure sensors\n"}, occupancy{false, "  zone occupancy sensors\n"};
    Feature kinds[49] = {};
    kinds[CTRL_SUP].line = "  super control nodes\n";
    kinds[CTRL_DVF].line = "  DVF control nodes\n";
    kinds[CTRL_CVF].line = "  CVF control nodes\n";
    kinds[CTRL_DLS].line = "  Scheduled Delay control nodes\n";
    kinds[CTRL_DLX].line = "  Exponential Delay control nodes\n";
    kinds[CTRL_INT].line = "  Integrate Over Time control nodes\n";
    kinds[CTRL_RAV].line = "  Running Average control nodes\n";
    kinds[CTRL_MAX].line = "  Maximum control nodes\n";
    kinds[CTRL_MIN].line = "  Minimum control nodes\n";
    static const char* const math[] = {"  Exponent control nodes\n",    "  Natural Log control nodes\n",
                                       "  Log Base 10 control nodes\n", "  Raise to a Power control nodes\n",
                                       "  Square Root control nodes\n", "  Polynomial control nodes\n",
                                       "  Sine control nodes\n",        "  Cosine control nodes\n",
                                       "  Tangent control nodes\n",     "  modulo control nodes\n",
                                       "  Ceiling control nodes\n",     "  Floor control nodes\n"};
    for (int k = CTRL_EXP; k <= CTRL_FLR; k++) kinds[k].line = math[k - CTRL_EXP];
    auto add = [&more](Feature& feature) {
        if (feature.seen || !feature.line) return;
        feature.seen = true;
        more += feature.line;
    };
    for (int32_t i = 1; i <= control_node_count; i++) {
        ControlNode* node = CtLst ? CtLst[i] : nullptr;
        if (!node) continue;
        if (node->kind == CTRL_SNS && node->data) {
            const int q = static_cast<ControlSensorData*>(node->data)->quantity;
            if (q == SENSE_GAGE_PRESSURE) add(gage);
            if (q == SENSE_OCCUPANCY) add(occupancy);
        }
        if (node->kind >= 0 && node->kind < 49) add(kinds[node->kind]);
    }
    std::strncat(text, more.c_str(), sizeof text - std::strlen(text) - 1);
    if (std::strlen(text) == head) return 0;
    features_refuse(text, "2.0", false);
    return 1;
}

int project_save_v20(const char* path) { return older_copy_write(path, sections_v20); }
