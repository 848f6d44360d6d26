#include "results/PlotData.h"

#include <cstdio>

#include "core/Parse.h"
#include "elements/FlowElement.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/Paths.h"
#include "model/System.h"
#include "results/SimFile.h"

std::string plot_day_text(int32_t day) {
    if (day < 1 || day > 365) return "";
    char text[16];
    std::snprintf(text, sizeof text, "%s%02d", month_names[date_month(day) - 1], date_day_of_month(day));
    return text;
}

std::string plot_date_line(int32_t first_day, int32_t last_day) {
    std::string line = "Date: " + plot_day_text(first_day);
    if (last_day != first_day) line += " - " + plot_day_text(last_day);
    return line;
}

std::vector<int32_t> plot_days(int32_t first_day, int32_t last_day) {
    std::vector<int32_t> days;
    if (first_day < 1 || first_day > 365 || last_day < 1 || last_day > 365) return days;
    for (int32_t d = first_day;; d = sim_next_day(d)) {
        days.push_back(d);
        if (d == last_day || days.size() > 365) break;
    }
    return days;
}

bool plot_days_walk(int32_t first_day, int32_t last_day,
                    const std::function<bool(int32_t day, int32_t count, size_t before)>& step) {
    const std::vector<int32_t> days = plot_days(first_day, last_day);
    const ResultsStepKeep keep;
    size_t before = 0;
    for (size_t i = 0; i < days.size(); i++) {
        const int32_t N = sim_day_position(days[i]);
        if (!step(days[i], N + (i + 1 == days.size() ? 1 : 0), before)) return false;
        before += (size_t)N;
    }
    return true;
}

int plot_label_code(int32_t D) {
    int s = 1;
    if (D / 60 < 11) s = 60;
    if (5 < D / 120 && D / 120 < 11) s = 30;
    if (5 < D / 300 && D / 300 < 11) s = 12;
    if (5 < D / 600 && D / 600 < 11) s = 6;
    if (5 < D / 900 && D / 900 < 11) s = 4;
    return s;
}

PlotAxis plot_time_axis(int32_t first_day, int32_t last_day) {
    PlotAxis a;
    const std::vector<int32_t> days = plot_days(first_day, last_day);
    const ResultsStepKeep keep;
    int64_t points = 1;
    for (int32_t d : days) {
        const int32_t n = sim_day_position(d);
        a.days_n.push_back(n);
        points += n;
    }
    const double t0 = first_day == sim_start_day ? sim_start_time : 0;
    a.x.resize((size_t)points);
    for (size_t j = 0; j < a.x.size(); j++) a.x[j] = (double)j * sim_dt + t0;
    const int32_t D = a.days_n.empty() ? 0 : a.days_n.back() * sim_dt;
    const int s = plot_label_code(D);
    a.label_step = 3600.0 / s;
    a.format = s == 1 ? "%H" : "%H:%M";
    return a;
}

std::string flow_path_text(const FlowPath* p, int brief) {
    char text[64];
    const char* name = "???";
    std::string ahs;
    if (p->element) {
        name = p->element->name;
    } else if (brief) {
        name = "AHS";
    } else if (p->ahs) {
        name = p->ahs->name;
    } else if (p->flags & 0x78) {
        ahs = std::string("AHS") + (p->flags & 0x10 ? "(Rec)" : p->flags & 0x20 ? "(OA)" : p->flags & 0x40 ? "(Exh)" : "");
        name = ahs.c_str();
    }
    std::snprintf(text, sizeof text, "p%4d: %s", (int)p->number, name);
    return text;
}

std::string flow_duct_text(const DuctSegment* d) {
    char text[64];
    std::snprintf(text, sizeof text, "d%4d: %s", (int)d->number, d->element ? d->element->name : "");
    return text;
}

std::string flow_junction_text(const Junction* j) {
    char text[64];
    std::snprintf(text, sizeof text, "j%4d: %s", (int)j->number, j->type ? "Terminal" : "Leak");
    return text;
}

int results_popup_of_cell(int icon, int duct, int32_t zone, int zone_flows, int concentrations) {
    const bool path = (icon >= 23 && icon <= 31 && icon != 26) || icon == 128 || icon == 129;
    if ((path || (duct >= 143 && duct <= 164)) && zone_flows) return 1;
    if ((icon == 5 || icon == 6 || (icon == 0 && zone > 0 && duct == 0)) && concentrations) return 2;
    if (icon == 131 && concentrations) return 3;
    return 0;
}
