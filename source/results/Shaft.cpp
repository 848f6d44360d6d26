// The shaft report's pick tool, picture and saved text.
#include "results/Shaft.h"

#include <cmath>
#include <cstring>

#include "core/MsgBox.h"
#include "core/Units.h"
#include "model/Levelw.h"
#include "model/Paths.h"
#include "model/Zones.h"
#include "results/ExportFile.h"
#include "results/FlowsOut.h"
#include "results/SimFile.h"
#include "zaroredaz/Layers.h"

ShaftPicks shaft_picks{};
void (*shaft_dialog_hook)() = nullptr;

namespace {

const char* const BORDER = "                    +---------------------------+                 ";
const char* const FLOOR = "                    |------               ------|                 ";
const char* const AIRFLOW_FORMATS[9] = {"%-11.4f", "%-11.2f", "%-11.2f", "%-11.4f", "%-11.2f",
                                        "%-11.1f", "%-11.0f", "%-11.0f", "%-11.2f"};
const int SIDE = 27;

bool zone_code(CellCode c) { return c == CELL_ZONE || c == CELL_PHANTOM_ZONE; }

const LevelIcon* icon_at(const Level* l, int32_t row, int32_t col, bool zone) {
    for (const LevelIcon* i = l ? l->icons : nullptr; i; i = i->next)
        if (i->row == row && i->col == col && (zone ? zone_code(i->code) : icon_attributes[i->code] == ATTR_PATH))
            return i;
    return nullptr;
}

// The cursor cell holds a path icon of a path that touches the zone shown at the shaft cell.
bool path_fits() {
    const int32_t r = cursor_row, c = cursor_col;
    if (!(icon_attributes[icon_layer[r][c]] & ATTR_PATH)) return false;
    if (!zone_code(icon_layer[shaft_picks.zone_row][shaft_picks.zone_col])) return false;
    const int32_t z = object_layer[shaft_picks.zone_row][shaft_picks.zone_col], n = object_layer[r][c];
    const FlowPath* p = n >= 1 && n <= path_count ? PthLst[n] : nullptr;
    if (!p) return false;
    return (p->from_zone && p->from_zone->number == z) || (p->to_zone && p->to_zone->number == z);
}

// A text cut or padded to width.
std::string fit(const std::string& s, size_t width) {
    std::string t = s.substr(0, width);
    t.resize(width, ' ');
    return t;
}

std::string zone_text(const Zone* z) {
    if (!z || z == &ambient_zone) return "ambt ";
    char b[16];
    std::snprintf(b, sizeof b, "%-4.4s ", z->name);
    return b;
}

// One side of a level line: the path's pressure drop, marks and airflow, with the other zone.
std::string side_text(const FlowPath* p, int32_t shaft_zone, bool left, int flow_unit, int pressure_unit) {
    if (!p || p->sim_path < 1 || p->sim_path > sim_path_records) return std::string(SIDE, ' ');
    SimPathRecord& r = results_path_flows[p->sim_path];
    if (!read_path_flow(p->sim_path, results_ti, &r)) return std::string();
    const double f = (double)r.flow0 + r.flow1;
    const bool from_shaft = p->from_zone && p->from_zone->number == shaft_zone;
    const bool leaves = (from_shaft && f > 0) || (!from_shaft && p->to_zone && p->to_zone->number == shaft_zone && f < 0);
    const Zone* other = from_shaft ? p->to_zone : p->from_zone;
    bool exceeded = false;
    if ((p->flags & PATH_PRESSURE_LIMITS) && (r.dP > p->Xmax || r.dP < p->Xmin)) exceeded = true;
    if ((p->flags & PATH_FLOW_LIMITS) && ((r.flow0 > p->Xmax || r.flow0 < p->Xmin) ||
                                          (r.flow1 != 0 && (r.flow1 > p->Xmax || r.flow1 < p->Xmin))))
        exceeded = true;
    char drop[32], flow[32], marks[4];
    std::snprintf(drop, sizeof drop, pressure_unit == 0 ? "%8.1f" : "%8.3f",
                  units_convert(std::fabs(r.dP), 1, UNITS_PRESSURE_DIFFERENCE, pressure_unit));
    std::snprintf(flow, sizeof flow, AIRFLOW_FORMATS[flow_unit >= 0 && flow_unit < 9 ? flow_unit : 0],
                  units_convert(std::fabs(f), 1, UNITS_MASS_FLOW_RATE, flow_unit));
    const char mark = exceeded ? '*' : ' ';
    const char arrow = left ? (leaves ? '<' : '>') : (leaves ? '>' : '<');
    std::snprintf(marks, sizeof marks, "%c%c%c", mark, arrow, mark);
    std::string text = left ? zone_text(other) + fit(drop, 8) + marks + fit(flow, 11)
                            : fit(drop, 8) + marks + fit(flow, 11) + zone_text(other);
    return fit(text, SIDE);
}

}  // namespace

int32_t shaft_report_finish() {
    // The shaft: every consecutive level with a zone icon at the picked cell.
    const int32_t r = shaft_picks.zone_row, c = shaft_picks.zone_col;
    shaft_picks.top = shaft_picks.bottom = level_current;
    while (shaft_picks.top && shaft_picks.top->next && icon_at(shaft_picks.top->next, r, c, true))
        shaft_picks.top = shaft_picks.top->next;
    while (shaft_picks.bottom && shaft_picks.bottom->prev && icon_at(shaft_picks.bottom->prev, r, c, true))
        shaft_picks.bottom = shaft_picks.bottom->prev;
    shaft_picks.levels = 0;
    for (Level* l = shaft_picks.bottom; l; l = l->next) {
        shaft_picks.levels++;
        if (l == shaft_picks.top) break;
    }
    if (shaft_dialog_hook) shaft_dialog_hook();
    return 0;
}

int32_t shaft_report_pick(int32_t step) {
    if (level_current) sketch_layers_store(level_current);
    const int32_t r = cursor_row, c = cursor_col;
    switch (step) {
        case 0:
            shaft_picks = ShaftPicks{};
            return 1;
        case 1:
            if (!icon_layer || !zone_code(icon_layer[r][c])) break;
            shaft_picks.zone_row = r;
            shaft_picks.zone_col = c;
            shaft_picks.top = shaft_picks.bottom = level_current;
            return 2;
        case 2:
            if (!icon_layer || !path_fits()) break;
            shaft_picks.path1_row = r;
            shaft_picks.path1_col = c;
            return 3;
        case 3:
            if (!icon_layer || !path_fits()) break;
            shaft_picks.path2_row = r;
            shaft_picks.path2_col = c;
            return shaft_report_finish();
        default:
            return step;
    }
    message_beep();
    return step;
}

std::vector<std::string> shaft_picture_build(int flow_unit, int pressure_unit) {
    std::vector<std::string> lines;
    lines.push_back(BORDER);
    const ShaftPicks& s = shaft_picks;
    for (const Level* l = s.top; l; l = l->prev) {
        const LevelIcon* zone = icon_at(l, s.zone_row, s.zone_col, true);
        const int32_t z = zone ? zone->number : 0;
        const FlowPath* sides[2] = {nullptr, nullptr};
        for (const LevelIcon* i = l->icons; i; i = i->next) {
            if (icon_attributes[i->code] != ATTR_PATH || i->number < 1 || i->number > path_count) continue;
            if (s.path1_row && i->row == s.path1_row && i->col == s.path1_col) sides[0] = PthLst[i->number];
            if (s.path2_row && i->row == s.path2_row && i->col == s.path2_col) sides[1] = PthLst[i->number];
        }
        const std::string left = side_text(sides[0], z, true, flow_unit, pressure_unit);
        const std::string right = side_text(sides[1], z, false, flow_unit, pressure_unit);
        // A failed read abandons the picture where it stands.
        if (left.empty() || right.empty()) return lines;
        char head[16], middle[16];
        std::snprintf(head, sizeof head, " %4.4s/", l->name);
        const Zone* zr = z >= 1 && z <= zone_count ? ZnLst[z] : nullptr;
        std::snprintf(middle, sizeof middle, " %-4.4s ", zr ? zr->name : "");
        lines.push_back(std::string(head) + left + middle + right);
        if (l == s.bottom) break;
        lines.push_back(FLOOR);
    }
    lines.push_back(BORDER);
    return lines;
}

int shaft_report_save(FILE* file, const std::vector<std::string>& lines, int flow_unit, int pressure_unit) {
    std::fprintf(file, "project:  %s\n  shaft report\n\n", export_project_name());
    const char* pressure = units_name_plain(UNITS_PRESSURE_DIFFERENCE, pressure_unit);
    const char* flow = units_name_plain(UNITS_MASS_FLOW_RATE, flow_unit);
    const int m = (int)std::strlen(units_name_plain(UNITS_PRESSURE, pressure_unit));
    char heading[256];
    std::memset(heading, ' ', sizeof heading);
    int end = 0;
    auto put = [&](int column, const std::string& text) {
        if (column < 0) column = 0;
        if (column + text.size() >= sizeof heading) return;
        std::memcpy(heading + column, text.data(), text.size());
        end = column + (int)text.size();
    };
    put(0, "level/zone        ");
    put(17 - m, "[" + std::string(pressure) + "]   [" + flow + "]                  ");
    put(45 - m, "[" + std::string(pressure) + "]   [" + flow + "]     zone ");
    put(61, "zone ");
    heading[end] = '\0';
    std::fprintf(file, "%s\n\n", heading);
    for (const std::string& line : lines) {
        for (size_t i = 0; i < line.size() && i < 69; i++) {
            char ch = line[i];
            if (ch == 1) ch = '>';
            if (ch == 2) ch = '<';
            std::fputc(ch, file);
        }
        std::fputc('\n', file);
    }
    std::fputs("\n\n", file);
    return export_file_close(file);
}
