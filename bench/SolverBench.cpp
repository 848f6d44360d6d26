// Speed of the solver's airflow on generated buildings: a steady day of hourly steps under
// changing weather (outdoor temperature, wind speed and direction, room temperatures) on
// buildings of 1,000 to 40,000 rooms.
//
//   vorodid_solver_bench [floors|four] [ROOMS ...]    (default: both shapes; 1000 2000 5000 10000 20000 40000)
//
// Each building has levels of rooms on a square grid joined by door gaps, windows and cracks to
// outdoors on the perimeter (with wind), a stairwell every 10 x 10 rooms that runs through the
// levels, and an exhaust fan of constant volume in every seventh room. Two shapes: floors of
// 1,000 rooms, as many as the size needs, and four floors of a quarter of the rooms each. For each
// size it prints the day's processor time, the Newton steps (each with a new factorisation) and
// the chord steps between them, one sparse direct factorisation and solve of the same Jacobian,
// and the ratio of the day to that direct-solve limit (the factorisation and solve times the
// Newton steps; ratio* times every step). Targets: the ratio at most 2 for the largest
// building, and time growing no faster than N^1.2 between the smallest and the largest.
#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "elements/AfeModels.h"
#include "elements/ElementData.h"
#include "elements/FlowElement.h"
#include "model/Paths.h"
#include "model/Zones.h"
#include "schedules/WindProfile.h"
#include "solver/Solver.h"
#include "solver/SolverLinear.h"

namespace {

double now() {
    struct rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    return (double)(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

struct Element {
    PlrOrfcData orfc{};
    ForcedFlowData forced{};
    FlowElement e{};
    // An orifice as its dialog derives it: discharge coefficient 0.6, laminar below Re 30.
    static std::unique_ptr<Element> orifice(double area, double n) {
        auto x = std::make_unique<Element>();
        x->orfc.head.expt = (float)n;
        x->orfc.cd = 0.6f;
        x->orfc.reynolds = 30.0f;
        plr_orfc_area_set(&x->orfc, (float)area);
        plr_orfc_derive(&x->orfc);
        x->e.type = FE_PLR_ORFC;
        x->e.data = &x->orfc;
        return x;
    }
    static std::unique_ptr<Element> exhaust(double q) {
        auto x = std::make_unique<Element>();
        x->forced.flow = (float)q;
        x->e.type = FE_FAN_CVF;
        x->e.data = &x->forced;
        return x;
    }
};

struct Building {
    Network net;
    std::vector<std::unique_ptr<Element>> elements;
    std::vector<FlowPath> paths;  // the wind surfaces, numbered from 1
    std::vector<FlowPath*> path_list;
    WindProfile profile{};
    std::vector<double> base_T;
};

SolverNode room(double T, double z) {
    SolverNode n{};
    n.kind = NODE_ZONE;
    n.T = T;
    n.z = z;
    n.volume = 40;
    n.variable_pressure = n.variable_conc = true;
    return n;
}

// Floors of `floor_rooms` rooms each (0: four floors of a quarter of the rooms).
void build(Building& b, int rooms, int floor_rooms) {
    const int levels = floor_rooms > 0 ? std::max(1, rooms / floor_rooms) : 4;
    const int per_level = std::max(1, rooms / levels);
    const int cols = std::max(1, (int)std::lround(std::sqrt((double)per_level)));
    const int rows = (per_level + cols - 1) / cols;
    Element* door = (b.elements.push_back(Element::orifice(0.02, 0.5)), b.elements.back().get());
    Element* window = (b.elements.push_back(Element::orifice(0.005, 0.6)), b.elements.back().get());
    Element* crack = (b.elements.push_back(Element::orifice(0.0005, 0.65)), b.elements.back().get());
    Element* stair = (b.elements.push_back(Element::orifice(0.5, 0.5)), b.elements.back().get());
    Element* fan = (b.elements.push_back(Element::exhaust(0.01)), b.elements.back().get());
    Network& net = b.net;
    // A run control that allows the Newton steps a changing day may take.
    net.settings.max_iterations = 100;
    net.settings.linear_init = true;  // as the run control's default
    net.weather = SolverWeather{273.15, 101325.0, 3, 0, 0.003};
    auto id = [&](int lv, int r, int c) { return (lv * rows + r) * cols + c; };
    int n = 0;
    for (int lv = 0; lv < levels; lv++)
        for (int r = 0; r < rows; r++)
            for (int c = 0; c < cols; c++, n++) net.nodes.push_back(room(291 + (n * 7919 % 60) / 10.0, 3.0 * lv));
    const int first_stair = (int)net.nodes.size();
    const int sr = (rows + 9) / 10, sc = (cols + 9) / 10;
    for (int lv = 0; lv < levels; lv++)
        for (int i = 0; i < sr * sc; i++) net.nodes.push_back(room(293.15, 3.0 * lv));
    const int ambient = (int)net.nodes.size();
    SolverNode amb{};
    amb.kind = NODE_AMBIENT;
    net.nodes.push_back(amb);
    for (const SolverNode& d : net.nodes) b.base_T.push_back(d.T);

    auto link = [&](int from, int to, double z, const FlowElement* e) {
        SolverLink l{};
        l.kind = LINK_PATH;
        l.from = from;
        l.to = to;
        l.z = z;
        l.element = e;
        l.mult = 1;
        net.links.push_back(l);
    };
    b.profile.count = 5;
    b.profile.fit = WIND_FIT_LINEAR;
    const float angles[5] = {0, 90, 180, 270, 360}, cps[5] = {0.6f, -0.3f, -0.4f, -0.3f, 0.6f};
    for (int i = 0; i < 5; i++) {
        b.profile.angle[i] = angles[i];
        b.profile.cp[i] = cps[i];
    }
    struct Wall {
        int from;
        double z;
        const FlowElement* e;
        float azimuth;
    };
    std::vector<Wall> walls;
    for (int lv = 0; lv < levels; lv++)
        for (int r = 0; r < rows; r++)
            for (int c = 0; c < cols; c++) {
                const int i = id(lv, r, c);
                const double z = 3.0 * lv;
                if (c + 1 < cols) link(i, id(lv, r, c + 1), z + 1.0, &door->e);
                if (r + 1 < rows) link(i, id(lv, r + 1, c), z + 1.0, &door->e);
                const float az = r == 0 ? 0.0f : r == rows - 1 ? 180.0f : c == 0 ? 270.0f : c == cols - 1 ? 90.0f : -1;
                if (az >= 0) {
                    walls.push_back({i, z + 1.0, &window->e, az});
                    walls.push_back({i, z + 2.5, &crack->e, az});
                }
                if (i % 7 == 3) link(i, ambient, z + 2.7, &fan->e);
            }
    for (int lv = 0; lv < levels; lv++)
        for (int i = 0; i < sr * sc; i++) {
            const int s = first_stair + lv * sr * sc + i;
            const int r = std::min(rows - 1, (i / sc) * 10 + 5), c = std::min(cols - 1, (i % sc) * 10 + 5);
            link(s, id(lv, r, c), 3.0 * lv + 1.0, &door->e);
            if (lv + 1 < levels) link(s, s + sr * sc, 3.0 * lv + 3.0, &stair->e);
        }
    // Wind surfaces: paths from outdoors, numbered for the wind pressures.
    b.paths.resize(walls.size());
    b.path_list.assign(1, nullptr);
    for (size_t k = 0; k < walls.size(); k++) {
        FlowPath& p = b.paths[k];
        p.flags = PATH_WIND;
        p.from_zone = &ambient_zone;
        p.wind_profile = &b.profile;
        p.wPmod = 0.8f;
        p.wazm = walls[k].azimuth;
        link(ambient, walls[k].from, walls[k].z, walls[k].e);
        net.links.back().number = (int32_t)k + 1;
    }
    for (FlowPath& p : b.paths) b.path_list.push_back(&p);
}

struct Figures {
    int rooms = 0, unknowns = 0, newton = 0, iterations = 0;
    double day = 0, factor = 0;
    bool converged = true;
};

// One factorisation and solve of the Jacobian of the network's present state, seconds.
double direct_solve_time(const Network& net) {
    std::vector<int32_t> unknown(net.nodes.size(), -1), level;
    int n = 0;
    for (size_t i = 0; i < net.nodes.size(); i++)
        if (net.nodes[i].kind != NODE_AMBIENT && net.nodes[i].variable_pressure) {
            unknown[i] = n++;
            level.push_back((int32_t)std::lround(net.nodes[i].z / 3.0));  // the solver's levels
        }
    std::vector<int32_t> from(net.links.size()), to(net.links.size());
    for (size_t k = 0; k < net.links.size(); k++) {
        from[k] = unknown[net.links[k].from];
        to[k] = unknown[net.links[k].to];
    }
    PressureSystem a;
    a.pattern(n, from, to, level);
    AirflowSettings direct;
    std::vector<double> b(n, 1e-3);
    std::vector<double> slope(net.links.size());
    for (size_t k = 0; k < net.links.size(); k++) slope[k] = std::max(net.links[k].dflow, 1e-12);
    double best = 1e30;
    for (int rep = 0; rep < 5; rep++) {
        a.assemble(slope, 1e-12);
        std::vector<double> x = b;
        if (rep == 0) {
            a.solve(x, direct);  // the symbolic analysis, kept like the solver keeps it
            continue;
        }
        double t0 = now();
        a.solve(x, direct);
        best = std::min(best, now() - t0);
    }
    return best;
}

Figures run(int rooms, int floor_rooms) {
    Building b;
    build(b, rooms, floor_rooms);
    FlowPath** saved = PthLst;
    int32_t saved_count = path_count;
    PthLst = b.path_list.data();
    path_count = (int32_t)b.paths.size();
    Figures f;
    f.rooms = rooms;
    for (const SolverNode& d : b.net.nodes) f.unknowns += d.kind != NODE_AMBIENT;
    const double t0 = now();
    for (int hour = 0; hour < 24; hour++) {
        const double phase = 2 * M_PI * hour / 24;
        b.net.weather.Ta = 273.15 + 8 * std::sin(phase) + (hour % 3);
        b.net.weather.Ws = 3 + 2.5 * std::sin(1.7 * phase + 1);
        b.net.weather.Wd = std::fmod(35.0 * hour, 360.0);
        for (size_t i = 0; i + 1 < b.net.nodes.size(); i++)
            b.net.nodes[i].T = b.base_T[i] + 1.5 * std::sin(phase + 0.1 * (double)(i % 17));
        network_conditions(&b.net, 1, hour * 3600);
        network_airflow(&b.net);
        f.newton += b.net.jacobians;
        f.iterations += b.net.newton_iterations;
        f.converged = f.converged && b.net.converged;
    }
    f.day = now() - t0;
    f.factor = direct_solve_time(b.net);
    PthLst = saved;
    path_count = saved_count;
    return f;
}


// The figures of one building shape over the sizes; true when both targets are met.
bool shape_run(const char* title, const std::vector<int>& sizes, int floor_rooms) {
    std::printf("\n%s\n", title);
    std::printf("%8s %9s %7s %7s %10s %12s %10s %7s %7s %s\n", "rooms", "unknowns", "newton", "chord", "day s",
                "factor s", "limit s", "ratio", "ratio*", "converged");
    std::vector<Figures> all;
    for (int rooms : sizes) {
        Figures f = run(rooms, floor_rooms);
        const double limit = f.factor * f.newton;
        std::printf("%8d %9d %7d %7d %10.4f %12.6f %10.4f %7.2f %7.2f %s\n", f.rooms, f.unknowns, f.newton,
                    f.iterations - f.newton, f.day, f.factor, limit, limit > 0 ? f.day / limit : 0.0,
                    f.day / std::max(1e-12, f.factor * f.iterations), f.converged ? "yes" : "NO");
        std::fflush(stdout);
        all.push_back(f);
    }
    const Figures& small = all.front();
    const Figures& large = all.back();
    const double ratio = large.day / std::max(1e-12, large.factor * large.newton);
    bool met = ratio <= 2 && large.converged;
    std::printf("ratio to the direct-solve limit at %d rooms: %.2f (target at most 2): %s\n", large.rooms, ratio,
                ratio <= 2 ? "met" : "NOT MET");
    if (all.size() > 1 && large.rooms > small.rooms) {
        const double exponent = std::log(large.day / small.day) / std::log((double)large.rooms / small.rooms);
        std::printf("time grows as N^%.2f from %d to %d rooms (target at most N^1.2): %s\n", exponent, small.rooms,
                    large.rooms, exponent <= 1.2 ? "met" : "NOT MET");
        met = met && exponent <= 1.2;
    }
    return met;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes;
    bool floors = true, four = true;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "floors") == 0)
            four = false;
        else if (std::strcmp(argv[i], "four") == 0)
            floors = false;
        else
            sizes.push_back(std::atoi(argv[i]));
    }
    if (sizes.empty()) sizes = {1000, 2000, 5000, 10000, 20000, 40000};
    std::printf("ratio: the day against one factorisation and solve times the Newton steps (each with a new\n"
                "factorisation); ratio*: against one times every iteration, chord steps included\n");
    if (floors) shape_run("floors of 1,000 rooms, one more floor per 1,000 rooms", sizes, 1000);
    if (four) shape_run("four floors of a quarter of the rooms each", sizes, 0);
    return 0;
}
