// What the results plots share apart from their windows: the days and points of the time axis,
// the chart header's date line and the labels of the airflow plot's items.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct FlowPath;
struct DuctSegment;
struct Junction;

// "Jan05" of a day of year.
std::string plot_day_text(int32_t day);
// "Date: Jan05", or "Date: Jan05 - Jan07" when the days differ.
std::string plot_date_line(int32_t first_day, int32_t last_day);

// The days first .. last in order, over the year's end when last lies before first.
std::vector<int32_t> plot_days(int32_t first_day, int32_t last_day);

// Positions the readers on each plot day in turn and calls step (day, count, before): count the
// day's points (its steps 0..N-1, the last day also N), before the points of the earlier days.
// False as soon as a step returns false.
bool plot_days_walk(int32_t first_day, int32_t last_day,
                    const std::function<bool(int32_t day, int32_t count, size_t before)>& step);

// The time axis of the open results over the days: x of every point (s, running on past a
// day), the label step (s) and the label format ("%H" or "%H:%M"). N of each day in days_n.
struct PlotAxis {
    std::vector<double> x;
    std::vector<int32_t> days_n;
    double label_step = 3600;
    const char* format = "%H";
};
PlotAxis plot_time_axis(int32_t first_day, int32_t last_day);
// Label step code of a day of D seconds: 1, 4, 6, 12, 30 or 60 labels an hour.
int plot_label_code(int32_t D);

// Item kinds of the airflow plot.
enum { FLOW_KIND_PATH = 64, FLOW_KIND_DUCT = 512, FLOW_KIND_JUNCTION = 1024 };
// "p%4d: name" of a path (brief: the spin buttons' shorter label), "d%4d: name" of a duct
// segment, "j%4d: Terminal" or "j%4d: Leak" of a junction.
std::string flow_path_text(const FlowPath* p, int brief);
std::string flow_duct_text(const DuctSegment* d);
std::string flow_junction_text(const Junction* j);

// The Results Mode pop-up of a cell from its icon, duct code and zone value: 1 the airflow plot
// (paths, system supply and return points, ducts, while zone flows are saved), 2 the contaminant
// plot (zones, and empty zone cells without a duct), 3 the exposure plot (occupants), the last
// two while concentrations are saved; 0 none.
int results_popup_of_cell(int icon, int duct, int32_t zone, int zone_flows, int concentrations);
