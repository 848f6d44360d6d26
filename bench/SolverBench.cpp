// Speed of the solver's airflow on generated buildings: a steady day of hourly steps under
// changing weather (outdoor temperature, wind speed and direction, room temperatures) on
// buildings of 1,000 to 40,000 rooms.
//
//   vorodid_solver_bench [floors] [four] [ROOMS ...]  (default: 1000 2000 5000 10000 20000 40000)
//
// Mode words (floors, four, contaminants, whole, doors, memory, schedules, models, stack, pieces, splines,
// ducts, dampers, fed) combine: each runs its
// mode; none runs every mode. A word that is neither a mode, a room count, --dir DIR nor --keep is refused
// (exit code 2). The last line says whether every target of the modes run was met.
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
//
//   vorodid_solver_bench contaminants [ROOMS ...] [--dir DIR] [--keep]   (default: 1000 4000 10000 16000)
//
// The contaminant shapes: the floors of 1,000 rooms with three
// species over steps of 5 minutes under unchanged flows, without sources, with a source in every
// room, and with a source, a sensor and a proportional controller of the source in every room. A
// step under unchanged flows (each after the first, which analyses and factors the system, and
// which is shown beside the factorisation) is set against one solve of the same system with its
// sparse LU factorisation made once in the same run (target at most 3x, growth at most N^1.2;
// "all" is the mean of every step, the first included, against that solve); the controls of a
// step against one airflow solution (at most 0.3x at 10,000 rooms, growth N^1.0 to N^1.1). The
// controls are timed alone, in short rounds that the sizes take in turn, and in the setting of a
// run: the steps of a generated project of floors of 1,000 rooms with a source, a sensor and a
// proportional controller per room (read as the solver reads it; kept with --keep), each step
// its conditions, controls and contaminant step, so that the controls find the caches as the
// rest of a step leaves them (at most 0.3x the project's airflow solution at 10,000 rooms,
// growth at most N^1.1).
//
//   vorodid_solver_bench whole [ROOMS ...] [--dir DIR] [--keep]   (default: 1000 4000 16000)
//
// The whole runs: the solver's run of a generated project
// of floors of 1,000 rooms, three species, without and with a source per room, every 5-minute step
// written under kept flows. A day's run less a run of one step, per step (medians of alternating
// runs), is set against one solve of the same contaminant system with its sparse LU factorisation
// (target at most 3x, growth at most N^1.2).
//
//   vorodid_solver_bench doors [ROOMS ...] [--dir DIR] [--keep]   (default: 1000)
//
// Sources through doors: the whole run of the floors above with a source in every room (water
// vapour of 10 and 180 g/h, SF6 of 1e-4 kg/s), steps of 5 minutes over a day, in two buildings
// (doors between the rooms of a row and an exhaust fan at each row's end; doors between all
// neighbours and a window at each row's end), with the density varying
// during the step (tsdens 1) and with the density of the step's start (tsdens 0), and the day
// stepped as a run that solves the airflow once a step does it (one airflow solution and one
// contaminant step a step, nothing written). It prints the passes a step, the steps taken in parts
// and the steps at the limit of passes with tsdens 1. Targets: tsdens 1 at most 2x tsdens 0, at most 1 % of
// its steps at the limit; tsdens 0 at most 1.1x the run that solves the airflow once a step.
//
//   vorodid_solver_bench memory [ROOMS ...] [--dir DIR] [--keep]   (default: 1000)
//
// The memory of long runs: the whole run of the floors above with a
// source in every room, hourly steps, no step's records written, over January and over the year:
// the peak memory of each (each run in a process of its own) and the restart file's bytes per day
// and room. Target: the year's peak at most 1.2x the month's.
//
//   vorodid_solver_bench schedules [ROOMS ...] [--dir DIR] [--keep]   (default: 400)
//
// Schedules over the steps: the whole run of a level of rooms with a source in every room, steps
// of 5 minutes over a day, in two cases: every source under a schedule of its own of 1,441
// points; and every source under a schedule of 289 points, every door under one of them and as
// many occupants as rooms, each moving between rooms hourly inside a step and emitting under a
// 289-point schedule. It prints the run's processor seconds and those of the steps' schedules and
// sources through the day's first and last hour. Target: the last hour at most 1.3x the first.
//
//   vorodid_solver_bench models [ROOMS ...] [--dir DIR] [--keep]   (default: 1000 2000)
//
// Model sources: the whole run of the floors above with one model source per room, steps of 5
// minutes over a day, for decaying, power-law and peak sources, each under a constant factor and
// under a schedule that changes inside steps; and a mixed restart-heavy run: the
// three models and a constant source in turn, each under a schedule that changes inside steps,
// four days run as four runs of a day, each restarted from the day before. It
// prints each run's processor seconds (the least of 3). With --keep the projects stay
// (models_KIND_ROOMS.prj, KIND such as peak or peak-scheduled, and models_mixed_ROOMS_dayN.prj,
// which run in turn as models_mixed_ROOMS.prj), for another build's solver to run them side by side.
//
//   vorodid_solver_bench stack [ROOMS ...] [--dir DIR] [--keep]   (default: 500 1000)
//
// Stack-driven air: the whole run of floors of 100 rooms (a tenth of the rooms each) with doors, low
// windows and high cracks, no system, no ducts, no control node and no contaminant, rooms at 20 C, a day
// of 5-minute airflow steps under a weather file of -5 to 15 C without wind. It prints the run's
// processor seconds. With --keep the project stays (stack_ROOMS.prj and its .wth) for another
// build's solver to run it side by side (callgrind's instruction counts of the two).
//
//   vorodid_solver_bench pieces [SIZES ...] [--dir DIR] [--keep]   (default: 1000 2000)
//
// Sources under a schedule of a value each minute at hourly steps: the whole run of a day of a
// building with a source per room, three cases per size n: n x 2.5 sources of the three models and a
// constant source in turn; n sources of one peak element; n sources of twelve model elements in turn
// under one multiplier node of the schedule's node and a constant. It prints each run's processor
// seconds (the least of 3). With --keep the projects stay (pieces_KIND_SOURCES.prj, KIND mixed, peak
// or computing), for another build's solver to run them side by side.
//
//   vorodid_solver_bench splines [ROOMS ...] [--dir DIR] [--keep]   (default: 500 1000)
//
// Cubic-spline elements: the stack case's building and day with every crack, door and window a
// cubic-spline element, of 11 and of 41 points. It prints each run's processor seconds (the least
// of 3). With --keep the projects stay (splines_POINTS_ROOMS.prj and its .wth).
//
//   vorodid_solver_bench ducts [ROOMS ...] [--dir DIR] [--keep]   (default: 200 400)
//
// Darcy-Colebrook ducts: the stack case's building and day with one supply system through every
// room, a trunk from room to room and a branch to a terminal in each, two Darcy-Colebrook segments
// a room (400 at 200 rooms), driven by one constant-flow fan. It prints each run's processor
// seconds (the least of 3). With --keep the projects stay (ducts_ROOMS.prj and its .wth).
//
//   vorodid_solver_bench dampers [ROOMS ...] [--dir DIR] [--keep]   (default: 500 1000)
//
// Backdraft dampers: the stack case's building and day with two dampers a room, in low and out high
// (C- a thousandth of C+, the doors as they are), and with every crack, door and window a damper
// (C- a twentieth of C+), whose Newton steps stall in some steps' solutions near no flow on a damper.
// It prints each run's processor seconds (the least of 3). With --keep the projects stay
// (dampers_ROOMS.prj, dampers_stalling_ROOMS.prj and their .wth).
//
//   vorodid_solver_bench fed [ROOMS ...] [--dir DIR] [--keep]   (default: 1000)
//
// Rooms fed by fans: floors of 1,000 rooms with one species, each room fed from outdoors by a fan of
// 0.05 kg/s, let out through an orifice of 0.02 m2 and holding a constant CO2 source of 2e-5 kg/s, a
// day of 5-minute steps. It prints the run's processor seconds (the least of 3). With --keep the
// project stays (fed_ROOMS.prj).
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include <Eigen/SparseCore>
#include <Eigen/SparseLU>

#include "contaminants/ControlNode.h"
#include "core/MoistAir.h"
#include "core/MsgBox.h"
#include "project/PrjRead.h"
#include "contaminants/SourceSink.h"
#include "contaminants/Species.h"
#include "elements/AfeModels.h"
#include "elements/ElementData.h"
#include "elements/FlowElement.h"
#include "model/Control.h"
#include "model/Paths.h"
#include "model/RunControl.h"
#include "model/Sources.h"
#include "model/Zones.h"
#include "schedules/WindProfile.h"
#include "solver/Solver.h"
#include "solver/SolverControls.h"
#include "solver/SolverContaminants.h"

#include "BenchBuilding.h"
#include "BenchFiles.h"
#include "SolverBenchArgs.h"

namespace {

double now() {
    struct rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    return (double)(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

// Processor time of the calling thread, to the nanosecond.
double thread_now() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return (double)ts.tv_sec + ts.tv_nsec / 1e9;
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

// ---- Contaminant shapes: the same buildings with three species over steps of 5 minutes ----

struct CtmWorld {
    Building b;
    std::vector<Zone> zones;
    Species species[3]{};
    Species* ctm[3]{};
    SourceSinkElement element{};
    CcfData ccf{};
    std::vector<Css> css;
    std::vector<Css*> css_list;
    std::vector<ControlNode> nodes;
    std::vector<ControlNode*> node_list;
    std::vector<ControlSensorData> sensors;
    ControlPropData prop{};
};

// Species, a zone for every room, a source of the first species in every room (sources), and a
// sensor of its mass fraction with a proportional controller of the room's source (controls).
void ctm_build(CtmWorld& w, int rooms, bool sources, bool controls) {
    build(w.b, rooms, 1000);
    Network& net = w.b.net;
    net.species = 3;
    for (int k = 0; k < 3; k++) {
        std::snprintf(w.species[k].name, sizeof w.species[k].name, "ctm%d", k + 1);
        w.ctm[k] = &w.species[k];
    }
    const size_t zones = net.nodes.size() - 1;
    w.zones.assign(zones, Zone{});
    for (size_t i = 0; i < net.nodes.size(); i++) {
        SolverNode& n = net.nodes[i];
        n.C.assign(3, i + 1 < net.nodes.size() ? 0.0 : 1e-6);
        if (n.kind != NODE_ZONE) continue;
        w.zones[i].number = (int32_t)i + 1;
        n.number = (int32_t)i + 1;
        n.zone = &w.zones[i];
    }
    w.element.kind = CSE_CCF;
    w.element.species = w.ctm[0];
    w.element.data = &w.ccf;
    w.ccf.G = 1e-7f;
    w.css_list.assign(1, nullptr);
    if (sources) {
        w.css.assign(zones, Css{});
        for (size_t i = 0; i < zones; i++) {
            Css& c = w.css[i];
            c.number = (int32_t)i + 1;
            c.zone = &w.zones[i];
            c.element = &w.element;
            c.mult = 1;
        }
        for (Css& c : w.css) w.css_list.push_back(&c);
    }
    w.node_list.assign(1, nullptr);
    if (controls) {
        w.prop.kp = 2e5f;
        w.sensors.assign(zones, ControlSensorData{});
        w.nodes.assign(2 * zones, ControlNode{});
        for (size_t i = 0; i < zones; i++) {
            ControlSensorData& d = w.sensors[i];
            d.gain = 1;
            d.object = &w.zones[i];
            d.object_number = w.zones[i].number;
            d.object_kind = SENSED_ZONE;
            d.quantity = SENSE_MASS_FRACTION;
            d.species = w.ctm[0];
            ControlNode& sensor = w.nodes[2 * i];
            ControlNode& pc = w.nodes[2 * i + 1];
            sensor.kind = CTRL_SNS;
            sensor.data = &d;
            pc.kind = CTRL_PC1;
            pc.data = &w.prop;
            pc.input1 = &sensor;
            pc.n = 1;
            sensor.seq = (int32_t)(2 * i + 1);
            pc.seq = (int32_t)(2 * i + 2);
            if (sources) w.css[i].control = &pc;
        }
        for (size_t i = 0; i < w.nodes.size(); i++) {
            w.nodes[i].number = (int32_t)i + 1;
            std::snprintf(w.nodes[i].name, sizeof w.nodes[i].name, "<none>");
            w.node_list.push_back(&w.nodes[i]);
        }
    }
}

struct CtmFigures {
    int rooms = 0, unknowns = 0, steps = 0;
    double airflow = 0;   // one airflow solution, s
    double first = 0;     // the first contaminant step, which analyses and factors the system, s
    double step = 0;      // one later contaminant step (flows unchanged), s
    double all = 0;       // the mean of all the steps, s
    double controls = 0;  // the controls of one step, s
    double factor = 0, solve = 0;  // the sparse-solve limit: one factorisation, one solve
    bool good = true;
};

// One LU factorisation of the contaminant system of the network's present flows (every
// species' rows together, as the solver orders them) and the best of a few solves with it.
void ctm_sparse_limit(const Network& net, double dt, CtmFigures* f) {
    const int ns = net.species;
    std::vector<int32_t> unknown(net.nodes.size(), -1);
    int n = 0;
    for (size_t i = 0; i < net.nodes.size(); i++)
        if (net.nodes[i].kind != NODE_AMBIENT && net.nodes[i].variable_conc) unknown[i] = n++;
    const int m = n * ns;
    std::vector<Eigen::Triplet<double>> t;
    Eigen::VectorXd rhs(m);
    for (size_t i = 0; i < net.nodes.size(); i++) {
        if (unknown[i] < 0) continue;
        const SolverNode& d = net.nodes[i];
        for (int k = 0; k < ns; k++) {
            const int row = unknown[i] * ns + k;
            t.emplace_back(row, row, d.rho * d.volume / dt);
            rhs[row] = d.rho * d.volume / dt * d.C[k] + 1e-7;
        }
    }
    for (const SolverLink& l : net.links) {
        if (l.from < 0 || l.to < 0 || l.flow == 0) continue;
        const int src = l.flow > 0 ? l.from : l.to, dst = l.flow > 0 ? l.to : l.from;
        const double F = std::fabs(l.flow);
        for (int k = 0; k < ns; k++) {
            if (unknown[src] >= 0) t.emplace_back(unknown[src] * ns + k, unknown[src] * ns + k, F);
            if (unknown[dst] >= 0 && unknown[src] >= 0) t.emplace_back(unknown[dst] * ns + k, unknown[src] * ns + k, -F);
        }
    }
    Eigen::SparseMatrix<double> a(m, m);
    a.setFromTriplets(t.begin(), t.end());
    a.makeCompressed();
    Eigen::SparseLU<Eigen::SparseMatrix<double>, Eigen::COLAMDOrdering<int>> lu;
    double t0 = now();
    lu.compute(a);
    f->factor = now() - t0;
    f->good = f->good && lu.info() == Eigen::Success;
    double best = 1e30;
    for (int rep = 0; rep < 5; rep++) {
        t0 = now();
        Eigen::VectorXd x = lu.solve(rhs);
        best = std::min(best, now() - t0);
        if (!std::isfinite(x.sum())) f->good = false;
    }
    f->solve = best;
}

// The world's lists as the project's (w) or none (nullptr).
void ctm_install(CtmWorld* w) {
    PthLst = w ? w->b.path_list.data() : nullptr;
    path_count = w ? (int32_t)w->b.paths.size() : 0;
    Ctm = w ? w->ctm : nullptr;
    ctm_count = w ? 3 : 0;
    CssLst = w ? w->css_list.data() : nullptr;
    css_count = w ? (int32_t)w->css_list.size() - 1 : 0;
    CtLst = w ? w->node_list.data() : nullptr;
    control_node_count = w ? (int32_t)w->node_list.size() - 1 : 0;
}

CtmFigures ctm_run(int rooms, bool sources, bool controls, int steps) {
    CtmWorld w;
    ctm_build(w, rooms, sources, controls);
    Network& net = w.b.net;
    ctm_install(&w);
    CtmFigures f;
    f.rooms = rooms;
    f.steps = steps;
    for (const SolverNode& d : net.nodes) f.unknowns += d.kind != NODE_AMBIENT;
    const double dt = 300;
    if (!controls_prepare(&net, nullptr).empty()) f.good = false;
    network_conditions(&net, 1, 0);
    double t0 = now();
    network_airflow(&net);
    f.airflow = now() - t0;
    f.good = f.good && net.converged;
    // The flows stand; each step is the controls and the contaminant step. The first step
    // analyses and factors the system; the later ones, under the same flows, only solve.
    double control_s = 0, step_s = 0;
    int factored = 0;
    for (int k = 1; k <= steps; k++) {
        const int32_t time = (int32_t)(k * dt);
        net.time = time;
        t0 = now();
        if (!controls_step(&net, k * dt, 1, time).empty()) f.good = false;
        const double t1 = now();
        if (!network_contaminant_step(&net, dt, k * dt)) f.good = false;
        control_s += t1 - t0;
        const double t2 = now();
        if (k == 1) {
            f.first = t2 - t1;
            factored = net.contaminant ? net.contaminant->system.factorisations() : 0;
        } else {
            step_s += t2 - t1;
        }
        f.all += t2 - t1;
    }
    f.step = step_s / std::max(1, steps - 1);
    f.all /= steps;
    if (!net.contaminant || net.contaminant->system.factorisations() != factored) f.good = false;
    if (controls) f.controls = control_s / steps;  // controls_timed() gives the figure printed
    ctm_sparse_limit(net, dt, &f);
    net.controls.reset();
    ctm_install(nullptr);
    return f;
}

// The controls of a step alone on the buildings with a source, a sensor and a controller per
// room, s per size: the best of 50 rounds of about 2 ms each on the thread's own clock, the
// sizes taking their rounds in turn so that a busy spell of the machine falls on all of them.
std::vector<double> controls_timed(const std::vector<int>& sizes, bool* good) {
    struct Live {
        std::unique_ptr<CtmWorld> w;
        int steps = 8;
        int64_t k = 0;
        double best = 1e30;
    };
    const double dt = 300;
    auto round = [&](Live& l) {
        ctm_install(l.w.get());
        const double t0 = thread_now();
        for (int j = 0; j < l.steps; j++, l.k++)
            if (!controls_step(&l.w->b.net, (double)l.k * dt, 1, (int32_t)(l.k * 300 % 86400)).empty())
                *good = false;
        return (thread_now() - t0) / l.steps;
    };
    std::vector<Live> live(sizes.size());
    for (size_t i = 0; i < sizes.size(); i++) {
        Live& l = live[i];
        l.w = std::make_unique<CtmWorld>();
        ctm_build(*l.w, sizes[i], true, true);
        ctm_install(l.w.get());
        if (!controls_prepare(&l.w->b.net, nullptr).empty()) *good = false;
        network_conditions(&l.w->b.net, 1, 0);
        const double first = round(l);  // the look-ups made once
        l.steps = std::max(8, std::min(2000, (int)(2e-3 / std::max(1e-9, first))));
    }
    for (int r = 0; r < 50; r++)
        for (Live& l : live) l.best = std::min(l.best, round(l));
    std::vector<double> best;
    for (Live& l : live) {
        best.push_back(l.best);
        l.w->b.net.controls.reset();
    }
    ctm_install(nullptr);
    return best;
}

// The controls of a step in a run, per size (defined with the whole runs).
struct RunControls {
    double controls = 0;  // s, the controls of a step (the median of a run's steps)
    double airflow = 0;   // s, the project's airflow solution
    bool good = true;
};
std::vector<RunControls> controls_in_run(const std::vector<int>& sizes, const std::string& dir, bool keep);

// Exponent of the growth of y from (x0, y0) to (x1, y1).
double growth(double x0, double y0, double x1, double y1) { return std::log(y1 / y0) / std::log(x1 / x0); }

// The contaminant shapes over the sizes; true when every target is met.
bool ctm_shapes(const std::vector<int>& sizes, int steps, const std::string& dir, bool keep) {
    struct Shape {
        const char* title;
        bool sources, controls;
    };
    const Shape shapes[] = {{"no sources", false, false},
                            {"a source per room", true, false},
                            {"a source, a sensor and a controller per room", true, true}};
    std::printf("\ncontaminant steps of 5 minutes, 3 species, flows unchanged (%d steps each)\n", steps);
    std::printf("%-46s %8s %9s %10s %10s %10s %10s %10s %7s %7s %10s %7s %s\n", "shape", "rooms", "unknowns",
                "first ms", "factor ms", "step ms", "solve ms", "airflow ms", "ratio", "all", "controls ms", "c/air",
                "good");
    bool met = true;
    bool timed_good = true;
    const std::vector<double> control_times = controls_timed(sizes, &timed_good);
    std::vector<std::vector<CtmFigures>> all;
    for (const Shape& sh : shapes) {
        all.emplace_back();
        for (size_t i = 0; i < sizes.size(); i++) {
            const int rooms = sizes[i];
            CtmFigures f = ctm_run(rooms, sh.sources, sh.controls, steps);
            if (sh.controls) {
                f.controls = control_times[i];
                f.good = f.good && timed_good;
            }
            std::printf("%-46s %8d %9d %10.3f %10.3f %10.3f %10.4f %10.3f %7.1f %7.1f %10.3f %7.3f %s\n", sh.title,
                        f.rooms, f.unknowns, f.first * 1e3, f.factor * 1e3, f.step * 1e3, f.solve * 1e3,
                        f.airflow * 1e3, f.step / std::max(1e-12, f.solve), f.all / std::max(1e-12, f.solve),
                        f.controls * 1e3, f.controls / std::max(1e-12, f.airflow), f.good ? "yes" : "NO");
            std::fflush(stdout);
            met = met && f.good;
            all.back().push_back(f);
        }
    }
    std::printf("\n");
    for (size_t s = 0; s < 2; s++) {
        const std::vector<CtmFigures>& fs = all[s];
        for (const CtmFigures& f : fs) {
            const double ratio = f.step / std::max(1e-12, f.solve);
            std::printf("%s, %d rooms: step %.1fx the sparse solve (target at most 3): %s (every step: %.1fx)\n",
                        shapes[s].title, f.rooms, ratio, ratio <= 3 ? "met" : "NOT MET",
                        f.all / std::max(1e-12, f.solve));
            met = met && ratio <= 3;
        }
        if (fs.size() > 1) {
            const double e = growth(fs.front().rooms, fs.front().step, fs.back().rooms, fs.back().step);
            std::printf("%s: step grows as N^%.2f from %d to %d rooms (target at most N^1.2): %s\n", shapes[s].title, e,
                        fs.front().rooms, fs.back().rooms, e <= 1.2 ? "met" : "NOT MET");
            met = met && e <= 1.2;
        }
    }
    // Controls against the airflow solution at the size nearest 10,000 rooms.
    const std::vector<CtmFigures>& cs = all[2];
    size_t at = 0;
    for (size_t i = 0; i < cs.size(); i++)
        if (std::abs(cs[i].rooms - 10000) < std::abs(cs[at].rooms - 10000)) at = i;
    const double ratio = cs[at].controls / std::max(1e-12, cs[at].airflow);
    std::printf("controls at %d rooms: %.3fx the airflow solution (target at most 0.3): %s\n", cs[at].rooms, ratio,
                ratio <= 0.3 ? "met" : "NOT MET");
    met = met && ratio <= 0.3;
    if (cs.size() > 1) {
        const double e = growth(cs.front().rooms, cs.front().controls, cs.back().rooms, cs.back().controls);
        const bool ok = e <= 1.1;
        std::printf("controls alone grow as N^%.2f from %d to %d rooms (target N^1.0 to N^1.1): %s\n", e,
                    cs.front().rooms, cs.back().rooms, ok ? "met" : "NOT MET");
        met = met && ok;
    }

    // The same controls in a run: a generated project's steps, the caches holding what the rest
    // of each step left there.
    const std::vector<RunControls> in_run = controls_in_run(sizes, dir, keep);
    std::printf("\ncontrols of a step, a sensor and a proportional controller per room: alone (above) and in the\n"
                "steps of a run of a generated project (median of its steps, best of 5 runs)\n");
    std::printf("%8s %10s %12s %12s %8s %s\n", "rooms", "alone ms", "in a run ms", "airflow ms", "run/air", "good");
    for (size_t i = 0; i < sizes.size(); i++) {
        const RunControls& r = in_run[i];
        std::printf("%8d %10.4f %12.4f %12.3f %8.4f %s\n", sizes[i], cs[i].controls * 1e3, r.controls * 1e3,
                    r.airflow * 1e3, r.controls / std::max(1e-12, r.airflow), r.good ? "yes" : "NO");
        met = met && r.good;
    }
    at = 0;
    for (size_t i = 0; i < sizes.size(); i++)
        if (std::abs(sizes[i] - 10000) < std::abs(sizes[at] - 10000)) at = i;
    const double run_ratio = in_run[at].controls / std::max(1e-12, in_run[at].airflow);
    std::printf("controls in a run at %d rooms: %.4fx the airflow solution (target at most 0.3): %s\n", sizes[at],
                run_ratio, run_ratio <= 0.3 ? "met" : "NOT MET");
    met = met && run_ratio <= 0.3;
    if (sizes.size() > 1) {
        const double e = growth(sizes.front(), in_run.front().controls, sizes.back(), in_run.back().controls);
        std::printf("controls in a run grow as N^%.2f from %d to %d rooms (target at most N^1.1): %s\n", e,
                    sizes.front(), sizes.back(), e <= 1.1 ? "met" : "NOT MET");
        met = met && e <= 1.1;
    }
    return met;
}

// ---- Whole runs: the solver's run of a generated project, results written ----

// Floors of 1,000 rooms (25 x 40) with doors, windows and cracks, three species, every 5-minute
// step written from 0:00 to `end`, a source per room or none.
Shape whole_shape(int rooms, bool sources, int32_t end) {
    Shape s{25 * ROOM + 5, 40 * ROOM + 5, std::max(1, rooms / 1000), 25, 40};
    s.ducts = false;
    s.sources = sources;
    s.ctm_end = end;
    return s;
}

struct Timed {
    double seconds = 0;
    int status = 1;
};

// Child: the processor time of the solver's run of the project (0 when it ends with 0).
Timed whole_solve(const std::string& path) {
    Timed t;
    project_new_model();
    const double t0 = now();
    t.status = solver_run(path.c_str(), log_file);
    t.seconds = now() - t0;
    return t;
}

// Child: the sparse limit of the project's contaminant system under its steady flows.
CtmFigures whole_limit(const std::string& path) {
    CtmFigures f;
    project_new_model();
    if (project_read(path.c_str(), nullptr) != 0) {
        f.good = false;
        return f;
    }
    Network net;
    network_build(&net);
    // The outdoor air of the project, as the run takes it.
    network_steady_outdoor(&net);
    network_conditions(&net, 1, 0);
    network_airflow(&net);
    f.good = net.converged && net.species == 3;
    if (!f.good)
        std::fprintf(stderr, "%s: %s, %d species\n", path.c_str(), net.converged ? "converged" : "not converged",
                     net.species);
    for (SolverNode& n : net.nodes) n.C.assign((size_t)net.species, 1e-6);
    ctm_sparse_limit(net, 300, &f);
    return f;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Reads a file's text into `text`: false where it does not read.
bool file_text(const std::string& path, std::string* text) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char buf[1 << 16];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text->append(buf, n);
    std::fclose(f);
    return true;
}

// Writes a project's text through a scratch file and a rename: 0 written.
int bench_text_write(const std::string& path, const std::string& text) {
    const std::string scratch = path + ".tmp";
    FILE* f = std::fopen(scratch.c_str(), "wb");
    if (!f) return 6;
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    if (std::fclose(f) != 0 || !written || std::rename(scratch.c_str(), path.c_str()) != 0) return 7;
    return 0;
}

// Generates the project of whole_shape with a source per room, a day long, at path and reads its
// text back: 0 done.
int whole_shape_text(int rooms, const std::string& dir, const std::string& path, std::string* text) {
    int status = 1;
    if (!in_child(&status, [&] { return generate(whole_shape(rooms, true, 86400), dir, path); }) || status != 0)
        return 1;
    return file_text(path, text) ? 0 : 2;
}

// The project of whole_shape with a source per room and, per room, a sensor of the first
// species' mass fraction in the room and a proportional controller of the room's source (its
// gain keeps the source's factor between 0 and 1 at the outdoor air's CO2 and above).
// Control nodes go in as a project file holds them (the drawing shows none): 0 written.
int controls_project(int rooms, const std::string& dir, const std::string& path) {
    const std::string plain = path.substr(0, path.size() - 4) + "_plain.prj";
    std::string text;
    if (whole_shape_text(rooms, dir, plain, &text)) return 1;
    std::remove(plain.c_str());
    const std::string none = "0 ! control nodes:\n-999\n";
    size_t at = text.find(none);
    if (at == std::string::npos) return 3;
    std::string nodes = std::to_string(2 * rooms) + " ! control nodes:\n! # typ seq f n  c1  c2 name\n";
    char line[256];
    for (int z = 1; z <= rooms; z++) {
        std::snprintf(line, sizeof line,
                      "%d sns %d 0 0 0 0 <none>\nzone sensor\n 0 1 0 0 %d 1 0 0 0 0 0 CO2\n"
                      "%d pc1 %d 0 1 %d 0 <none>\nProportional control\n 1000\n",
                      2 * z - 1, 2 * z - 1, z, 2 * z, 2 * z, 2 * z - 1);
        nodes += line;
    }
    text.replace(at, none.size(), nodes + "-999\n");
    // Each source's control: the controller of its zone.
    const size_t list = text.find(" ! source/sinks:\n");
    if (list == std::string::npos) return 4;
    const size_t head = text.find('\n', text.find('\n', list + 1) + 1) + 1;  // past the heading
    at = head;
    std::string sources;
    while (at < text.size() && text.compare(at, 4, "-999") != 0) {
        const size_t end = text.find('\n', at);
        if (end == std::string::npos) return 5;
        int number = 0, zone = 0, element = 0, schedule = 0, control = 0, used = 0;
        if (std::sscanf(text.c_str() + at, "%d %d %d %d %d%n", &number, &zone, &element, &schedule, &control, &used) != 5)
            return 5;
        std::snprintf(line, sizeof line, "%3d %3d %3d %3d %3d", number, zone, element, schedule, 2 * zone);
        sources += line + text.substr(at + used, end + 1 - (at + used));
        at = end + 1;
    }
    text.replace(head, at - head, sources);
    return bench_text_write(path, text);
}

// Child: the controls of the steps of a run of the project: each step the conditions, the
// controls and the contaminant step, as the solver's run takes them.
RunControls controls_run_steps(const std::string& path, const std::string& dir) {
    RunControls r;
    project_new_model();
    if (project_read(path.c_str(), nullptr) != 0) {
        r.good = false;
        return r;
    }
    Network net;
    network_build(&net);
    network_steady_outdoor(&net);
    r.good = controls_prepare(&net, nullptr).empty() && net.controls;
    network_conditions(&net, 1, 0);
    double t0 = thread_now();
    network_airflow(&net);
    r.airflow = thread_now() - t0;
    r.good = r.good && net.converged;
    const double dt = 300;
    std::vector<double> times;
    for (int k = 1; k <= 48 && r.good; k++) {
        const int32_t time = (int32_t)(k * dt);
        network_conditions(&net, 1, time);
        t0 = thread_now();
        r.good = controls_step(&net, k * dt, 1, time).empty();
        if (k > 1) times.push_back(thread_now() - t0);  // the first finds what the nodes read
        r.good = r.good && network_contaminant_step(&net, dt, k * dt);
    }
    r.controls = median(times);
    return r;
}

// The controls in a run over the sizes: the best of five runs each, the sizes in turn.
std::vector<RunControls> controls_in_run(const std::vector<int>& sizes, const std::string& dir, bool keep) {
    std::vector<RunControls> best(sizes.size());
    std::vector<std::string> paths;
    for (size_t i = 0; i < sizes.size(); i++) {
        paths.push_back(dir + "/controls_" + std::to_string(sizes[i]) + ".prj");
        best[i].controls = 1e30;
        best[i].good = controls_project(sizes[i], dir, paths.back()) == 0;
    }
    for (int round = 0; round < 5; round++)
        for (size_t i = 0; i < sizes.size(); i++) {
            RunControls r;
            if (!best[i].good || !in_child(&r, [&] { return controls_run_steps(paths[i], dir); }) || !r.good) {
                best[i].good = false;
                continue;
            }
            if (r.controls < best[i].controls) best[i] = r;
        }
    if (!keep)
        for (const std::string& p : paths) std::remove(p.c_str());
    return best;
}

// Removes the project at `path` (NAME.prj) and the files its run writes beside it, its weather
// file (NAME.wth) with `weather`.
void run_files_remove(const std::string& path, bool weather = false) {
    const std::string name = path.substr(0, path.size() - 4);
    for (const char* ext : {".prj", ".wth", ".sim", ".rpt", ".rst", ".ebw", ".log"})
        if (weather || std::strcmp(ext, ".wth") != 0) std::remove((name + ext).c_str());
}

// The whole runs over the sizes, with and without a source per room: a day's run less a run of
// one step, per step, against one solve of the same system with its sparse LU factorisation.
// Runs of a day and of one step alternate; the medians are taken. True when every target is met.
bool whole_runs(const std::vector<int>& sizes, const std::string& dir, bool keep, int runs) {
    std::vector<std::string> notes;
    std::printf("\nwhole runs: the solver on a project, 3 species, steps of 5 minutes, every step written, flows\n"
                "kept (median of %d alternating runs of a day and of one step; step = their difference per step)\n",
                runs);
    std::printf("%-20s %8s %10s %10s %10s %10s %10s %7s %s\n", "shape", "rooms", "day s", "one s", "step ms",
                "solve ms", "sim MB", "ratio", "good");
    bool met = true;
    for (int sources = 0; sources < 2; sources++) {
        std::vector<std::pair<int, double>> steps;
        for (int rooms : sizes) {
            const std::string name = dir + "/whole_" + std::to_string(rooms) + (sources ? "_src" : "");
            const std::string day = name + "_day.prj", one = name + "_one.prj";
            int status = 1;
            bool good = in_child(&status, [&] { return generate(whole_shape(rooms, sources, 86400), dir, day); }) &&
                        status == 0;
            good = good && in_child(&status, [&] { return generate(whole_shape(rooms, sources, 300), dir, one); }) &&
                   status == 0;
            std::vector<double> day_s, one_s;
            for (int r = 0; good && r < runs; r++) {
                Timed a, b;
                good = in_child(&a, [&] { return whole_solve(day); }) && a.status == 0 &&
                       in_child(&b, [&] { return whole_solve(one); }) && b.status == 0;
                day_s.push_back(a.seconds);
                one_s.push_back(b.seconds);
            }
            CtmFigures f;
            good = good && in_child(&f, [&] { return whole_limit(day); }) && f.good;
            const double step = (median(day_s) - median(one_s)) / (86400 / 300 - 1);
            struct stat st {};
            const double sim_mb = stat((name + "_day.sim").c_str(), &st) == 0 ? st.st_size / 1e6 : 0;
            const double ratio = step / std::max(1e-12, f.solve);
            std::printf("%-20s %8d %10.3f %10.3f %10.3f %10.4f %10.1f %7.2f %s\n",
                        sources ? "a source per room" : "no sources", rooms, median(day_s), median(one_s),
                        step * 1e3, f.solve * 1e3, sim_mb, ratio, good ? "yes" : "NO");
            std::fflush(stdout);
            met = met && good && ratio <= 3;
            steps.emplace_back(rooms, step);
            char verdict[160];
            std::snprintf(verdict, sizeof verdict, "whole run, %s, %d rooms: step %.2fx the sparse solve (target at most 3): %s",
                          sources ? "a source per room" : "no sources", rooms, ratio, ratio <= 3 && good ? "met" : "NOT MET");
            notes.push_back(verdict);
            if (!keep)
                for (const std::string& p : {day, one})
                    run_files_remove(p);
        }
        for (const std::string& n : notes) std::printf("%s\n", n.c_str());
        notes.clear();
        if (steps.size() > 1) {
            const double e = growth(steps.front().first, steps.front().second, steps.back().first, steps.back().second);
            std::printf("%s: the whole run's step grows as N^%.2f from %d to %d rooms (target at most N^1.2): %s\n",
                        sources ? "a source per room" : "no sources", e, steps.front().first, steps.back().first,
                        e <= 1.2 ? "met" : "NOT MET");
            met = met && e <= 1.2;
        }
    }
    return met;
}

// ---- Doors: sources through two-way doors, the density varying during the step ----

struct DoorRun {
    double seconds = 0;
    int64_t steps = 0, passes = 0, split = 0, limited = 0;
    int status = 1;
};

// Child: the solver's run of the project, its steps whose density varied, their passes, those
// taken in parts, and the steps its log counts at the limit of passes.
DoorRun door_solve(const std::string& path) {
    DoorRun r;
    project_new_model();
    const std::string log = path.substr(0, path.size() - 4) + ".run.log";
    FILE* f = std::fopen(log.c_str(), "w+");
    if (!f) return r;
    const int64_t steps = solver_weighed_steps, passes = solver_weighed_passes, split = solver_split_steps;
    const double t0 = now();
    r.status = solver_run(path.c_str(), f);
    r.seconds = now() - t0;
    r.steps = solver_weighed_steps - steps;
    r.passes = solver_weighed_passes - passes;
    r.split = solver_split_steps - split;
    std::rewind(f);
    char line[512];
    while (std::fgets(line, sizeof line, f))
        if (std::strstr(line, " steps reached the limit of ")) {
            long long n = 0;
            if (std::sscanf(line, "%lld", &n) == 1) r.limited = n;
        }
    std::fclose(f);
    std::remove(log.c_str());
    return r;
}

// Child: the project read and its day stepped as a run that solves the airflow once a step does
// it, with nothing else: each step's conditions (the densities of its start's concentrations),
// one airflow solution and one contaminant step; no records written.
DoorRun door_once(const std::string& path) {
    DoorRun r;
    project_new_model();
    const double t0 = now();
    if (project_read(path.c_str(), nullptr) != 0) return r;
    Network net;
    network_build(&net);
    // The run control's airflow settings, as the run takes them.
    const RunControl& rc = run_control;
    net.settings.linear_init = rc.aflinit != 0;
    if (rc.afmaxi >= 1) net.settings.max_iterations = rc.afmaxi;
    if (rc.afrcnvg >= 0) net.settings.rel_tolerance = rc.afrcnvg;
    if (rc.afacnvg >= 0) net.settings.abs_tolerance = rc.afacnvg;
    network_steady_outdoor(&net);
    network_conditions(&net, 1, 0);
    network_airflow(&net);
    bool good = net.converged;
    for (int32_t time = 300; time <= 86400 && good; time += 300) {
        network_conditions(&net, 1, time % 86400);
        network_airflow(&net);
        good = net.converged && network_contaminant_step(&net, 300, time);
        r.steps++;
        r.passes++;
    }
    r.seconds = now() - t0;
    r.status = good ? 0 : 2;
    return r;
}

// The whole runs of floors of 1,000 rooms with a source in every room (water vapour of 10 and 180
// g/h, SF6 of 1e-4 kg/s), steps of 5 minutes over a day, in two buildings: doors between the rooms
// of a row (an exhaust fan at each row's end), and doors between all neighbours (a window at each
// row's end). Each with the density varying during the step
// (tsdens 1) and with the density of the step's start (tsdens 0), and the day stepped as a run
// that solves the airflow once a step does it; the best of alternating runs. True when every
// target is met: tsdens 1 at most 2x tsdens 0 with at most 1 % of its steps at the limit of
// passes, tsdens 0 at most 1.1x the run that solves the airflow once a step.
bool door_runs(const std::vector<int>& sizes, const std::string& dir, bool keep, int runs) {
    std::printf(
        "\nsources in rooms through doors: the solver on a project, a source per room, steps of 5 minutes\n"
        "over a day, with the density varying during the step (tsdens 1) and of the step's start (tsdens\n"
        "0), against a run that solves the airflow once a step (best of %d alternating runs)\n",
        runs);
    std::printf("%-14s %-10s %6s %8s %8s %8s %8s %8s %8s %8s %8s %s\n", "source", "doors", "rooms",
                "tsdens1 s", "tsdens0 s", "once s", "passes", "split", "limited", "1/0", "0/once", "good");
    bool met = true;
    std::vector<std::string> notes;
    const struct {
        const char* what;
        double water, sf6;  // kg/s per room
    } sources[] = {
        {"H2O 10 g/h", 10 / 3.6e6, 0}, {"H2O 180 g/h", 180 / 3.6e6, 0}, {"SF6 1e-4 kg/s", 0, 1e-4}};
    const struct {
        const char* what;
        bool all;
    } buildings[] = {{"rows", false}, {"all", true}};
    for (const auto& building : buildings)
        for (const auto& source : sources)
            for (int rooms : sizes) {
                const std::string name = dir + "/doors_" + building.what + "_" + std::to_string(rooms) + "_" +
                                         std::to_string(&source - sources);
                const std::string on = name + "_on.prj", off = name + "_off.prj";
                bool good = true;
                for (int tsdens : {1, 0}) {
                    Shape shape = whole_shape(rooms, true, 86400);
                    shape.water = source.water;
                    shape.sf6 = source.sf6;
                    shape.tsdens = tsdens;
                    shape.doors_all = building.all;
                    int status = 1;
                    good = good && in_child(&status, [&] { return generate(shape, dir, tsdens ? on : off); }) &&
                           status == 0;
                }
                std::vector<double> varying, start, once;
                DoorRun last;
                for (int r = 0; good && r < runs; r++) {
                    DoorRun a, b, c;
                    good = in_child(&a, [&] { return door_solve(on); }) && a.status == 0 &&
                           in_child(&b, [&] { return door_solve(off); }) && b.status == 0 &&
                           in_child(&c, [&] { return door_once(off); }) && c.status == 0 && a.steps > 0 &&
                           c.steps == a.steps;
                    varying.push_back(a.seconds);
                    start.push_back(b.seconds);
                    once.push_back(c.seconds);
                    last = a;
                }
                const double per_step = last.steps > 0 ? (double)last.passes / last.steps : 0;
                // The best of the runs: the shared machine's load only ever adds time.
                auto best = [](const std::vector<double>& v) {
                    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
                };
                const double ratio = best(varying) / std::max(1e-12, best(start));
                const double plain = best(start) / std::max(1e-12, best(once));
                const bool few = good && last.limited * 100 <= last.steps;
                std::printf("%-14s %-10s %6d %8.3f %8.3f %8.3f %8.3f %8lld %8lld %8.2f %8.2f %s\n",
                            source.what, building.what, rooms, best(varying), best(start), best(once),
                            per_step, (long long)last.split, (long long)last.limited, ratio, plain,
                            good ? "yes" : "NO");
                std::fflush(stdout);
                char verdict[400];
                std::snprintf(
                    verdict, sizeof verdict,
                    "doors %s, %s per room, %d rooms: tsdens 1 %.2f passes a step, %lld steps split, %lld of "
                    "%lld steps at the limit (target at most 1 %%): %s; %.2fx tsdens 0 (target at most 2): %s; "
                    "tsdens 0 %.2fx the run that solves the airflow once a step (target at most 1.1): %s",
                    building.what, source.what, rooms, per_step, (long long)last.split,
                    (long long)last.limited, (long long)last.steps, few ? "met" : "NOT MET", ratio,
                    good && ratio <= 2 ? "met" : "NOT MET", plain, good && plain <= 1.1 ? "met" : "NOT MET");
                notes.push_back(good ? verdict
                                     : std::string("doors ") + building.what + ", " + source.what +
                                           ": a run failed, NOT MET");
                met = met && good && few && ratio <= 2 && plain <= 1.1;
                if (!keep)
                    for (const std::string& p : {on, off})
                        run_files_remove(p);
            }
    for (const std::string& n : notes) std::printf("%s\n", n.c_str());
    return met;
}

// ---- Memory: a month's run against a year's ----

struct MemoryRun {
    double peak_mb = 0;    // the process's peak resident memory
    double restart_b = 0;  // bytes of the restart file
    int status = 1;
};

// The process's peak resident memory in MB, from /proc (0 when it does not read).
double peak_resident_mb() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    double kb = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::atof(line + 6);
    std::fclose(f);
    return kb / 1024;
}

// Child: the solver's run of the project, its peak memory and the restart file it wrote.
MemoryRun memory_solve(const std::string& path) {
    MemoryRun r;
    project_new_model();
    r.status = solver_run(path.c_str(), log_file);
    r.peak_mb = peak_resident_mb();
    struct stat st {};
    const std::string rst = path.substr(0, path.size() - 4) + ".rst";
    r.restart_b = stat(rst.c_str(), &st) == 0 ? (double)st.st_size : 0;
    return r;
}

// The project of whole_shape with a source per room, hourly steps from Jan 1 to the end of the
// last day, no step's records kept: 0 written.
int memory_project(int rooms, const std::string& last_day, const std::string& dir, const std::string& path) {
    std::string text;
    if (whole_shape_text(rooms, dir, path, &text)) return 1;
    const struct {
        std::string from, to;
    } edits[] = {
        {"  Jan01 00:00:00  Jan01 00:00:00  Jan01 24:00:00  00:05:00 00:05:00 00:05:00",
         "  Jan01 00:00:00  Jan01 00:00:00  " + last_day + " 24:00:00  01:00:00 01:00:00 01:00:00"},
        {"   1     1      1      1      1\n", "   1     1      0      0      0\n"},
    };
    for (const auto& e : edits) {
        const size_t at = text.find(e.from);
        if (at == std::string::npos) return 3;
        text.replace(at, e.from.size(), e.to);
    }
    return bench_text_write(path, text) == 0 ? 0 : 4;
}

// The peak memory of a month's and a year's run, and the restart file's bytes per day and room.
// True when the year's peak is at most 1.2x the month's.
bool memory_runs(const std::vector<int>& sizes, const std::string& dir, bool keep) {
    std::printf(
        "\nmemory: the solver on a project, a source per room, hourly steps, no step's records kept,\n"
        "over a month and over a year (each run in a process of its own)\n");
    std::printf("%8s %8s %6s %10s %12s %14s %s\n", "rooms", "period", "days", "peak MB", "restart MB",
                "B/(day room)", "good");
    bool met = true;
    std::vector<std::string> notes;
    for (int rooms : sizes) {
        double peaks[2] = {0, 0};
        bool good = true;
        const struct {
            const char* name;
            const char* last;
            int days;
        } periods[] = {{"month", "Jan31", 31}, {"year", "Dec31", 365}};
        for (int k = 0; k < 2; k++) {
            const std::string path =
                dir + "/memory_" + std::to_string(rooms) + "_" + periods[k].name + ".prj";
            MemoryRun r;
            const bool ok = memory_project(rooms, periods[k].last, dir, path) == 0 &&
                            in_child(&r, [&] { return memory_solve(path); }) && r.status == 0;
            good = good && ok;
            peaks[k] = r.peak_mb;
            std::printf("%8d %8s %6d %10.1f %12.2f %14.1f %s\n", rooms, periods[k].name, periods[k].days,
                        r.peak_mb, r.restart_b / 1e6, r.restart_b / periods[k].days / rooms,
                        ok ? "yes" : "NO");
            std::fflush(stdout);
            if (!keep)
                run_files_remove(path);
        }
        const double ratio = peaks[0] > 0 ? peaks[1] / peaks[0] : 0;
        char verdict[200];
        std::snprintf(verdict, sizeof verdict,
                      "memory, %d rooms: the year's peak %.2fx the month's (target at most 1.2): %s", rooms,
                      ratio, good && ratio <= 1.2 ? "met" : "NOT MET");
        notes.push_back(verdict);
        met = met && good && ratio <= 1.2;
    }
    for (const std::string& n : notes) std::printf("%s\n", n.c_str());
    return met;
}

// ---- Schedules: many-point schedules and moving occupants over a day ----

// The project text with `from` replaced by `to`: false where it has no `from`.
bool text_replace(std::string* text, const std::string& from, const std::string& to) {
    const size_t at = text->find(from);
    if (at == std::string::npos) return false;
    text->replace(at, from.size(), to);
    return true;
}

// The project text with the section that begins with the line `title` (its count and title, "3 !
// flow elements:\n") up to its "-999" replaced by `section`: false where it has no such section.
bool section_replace(std::string* text, const std::string& title, const std::string& section) {
    const size_t from = text->find(title), to = text->find("-999\n", from);
    if (from == std::string::npos || to == std::string::npos) return false;
    text->replace(from, to - from, section);
    return true;
}

// The rows of a section from the line after its heading to its "-999", each passed to `edit`
// (number of the row from 1, the row without its newline), which gives the row in its place.
template <class Edit>
bool rows_edit(std::string* text, const std::string& title, Edit edit) {
    const size_t list = text->find(title);
    if (list == std::string::npos) return false;
    size_t at = text->find('\n', text->find('\n', list + 1) + 1) + 1;  // past the heading
    const size_t head = at;
    std::string rows;
    for (int n = 1; at < text->size() && text->compare(at, 4, "-999") != 0; n++) {
        const size_t end = text->find('\n', at);
        if (end == std::string::npos) return false;
        rows += edit(n, text->substr(at, end - at)) + "\n";
        at = end + 1;
    }
    text->replace(head, at - head, rows);
    return true;
}

// Generates the project of the shape without ducts, with a source per room and a day of 5-minute
// contaminant steps at `path`, and reads its text back: 0 done, 1 not generated, 2 not read.
int sourced_day_text(Shape shape, const std::string& dir, const std::string& path, std::string* text) {
    shape.ducts = false;
    shape.sources = true;
    shape.ctm_end = 86400;
    int status = 1;
    if (!in_child(&status, [&] { return generate(shape, dir, path); }) || status != 0) return 1;
    return file_text(path, text) ? 0 : 2;
}

// The least processor seconds of `runs` runs of the solver on the project; `good` false where a run
// does not end with 0 (and no more run).
double least_solve(const std::string& path, int runs, bool* good) {
    double best = 1e30;
    for (int r = 0; *good && r < runs; r++) {
        Timed t;
        *good = in_child(&t, [&] { return whole_solve(path); }) && t.status == 0;
        best = std::min(best, t.seconds);
    }
    return best;
}

// The projects of the schedule cases from whole_shape's building of `rooms` rooms (on one level)
// with a source per room: "sources", each source under a schedule of its own of 1,441 points; and
// "occupants", each source under a schedule of 289 points, every door under one of them and
// `rooms` occupants moving between rooms inside steps, each emitting under a 289-point schedule.
// 0 written.
int schedules_project(int rooms, bool occupants, const std::string& dir, const std::string& path) {
    const int side = (int)std::lround(std::sqrt((double)rooms));
    std::string text;
    if (const int status = sourced_day_text({side * ROOM + 5, side * ROOM + 5, 1, side, side}, dir, path, &text))
        return status;
    const int count = rooms;
    if (!text_replace(&text, "0 ! day-schedules:\n-999\n0 ! week-schedules:\n-999\n",
                      schedule_sections(count, occupants ? 289 : 1441, occupants ? 0.2 : 0)))
        return 3;
    // Each source under its own schedule.
    int zones = 0;
    if (!rows_edit(&text, " ! source/sinks:\n", [&](int n, const std::string& row) {
            int number = 0, zone = 0, element = 0, schedule = 0, used = 0;
            if (std::sscanf(row.c_str(), "%d %d %d %d%n", &number, &zone, &element, &schedule, &used) != 4)
                return row;
            zones = std::max(zones, zone);
            char b[64];
            std::snprintf(b, sizeof b, "%3d %3d %3d %3d", number, zone, element, (n - 1) % count + 1);
            return std::string(b) + row.substr((size_t)used);
        }))
        return 4;
    if (!occupants) return bench_text_write(path, text);
    // Every door (element 2) under a schedule: the 9th field of a path's row.
    if (!rows_edit(&text, " ! flow paths:\n", [&](int n, const std::string& row) {
            int f[9], used = 0;
            if (std::sscanf(row.c_str(), "%d %d %d %d %d %d %d %d %d%n", &f[0], &f[1], &f[2], &f[3], &f[4], &f[5],
                            &f[6], &f[7], &f[8], &used) != 9 ||
                f[4] != 2)
                return row;
            std::string out;
            for (int i = 0; i < 8; i++) out += " " + std::to_string(f[i]);
            return out + " " + std::to_string((n - 1) % count + 1) + row.substr((size_t)used);
        }))
        return 5;
    // Each occupant moves between four rooms, hourly from a time of its own inside a step.
    std::string occ = std::to_string(rooms) + " ! occupancy schedules:\n";
    std::string exp = std::to_string(rooms) + " ! exposures:\n";
    char line[160];
    for (int k = 1; k <= rooms; k++) {
        occ += std::to_string(k) + " 25 0 o" + std::to_string(k) + "\n\n";
        for (int h = 0; h < 24; h++) {
            const int32_t at = h == 0 ? 0 : h * 3600 + (k * 37) % 3000 + 30;
            const int zone = (k + h * 3) % zones + 1;
            std::snprintf(line, sizeof line, " %02d:%02d:%02d %d 0.000 0.000 0.000\n", at / 3600, at / 60 % 60,
                          at % 60, zone);
            occ += line;
        }
        occ += " 24:00:00 0 0.000 0.000 0.000\n";
        std::snprintf(line, sizeof line,
                      "%d 1 1 1 0.0001 0 70 0 0\noccupant\n 1 1 1 1 1 1 1 1 1 1 1 1 ! occ. schd\n"
                      " CO2 %d 1e-06 0 ! occ. gen\n",
                      k, (k * 7) % count + 1);
        exp += line;
    }
    if (!text_replace(&text, "0 ! occupancy schedules:\n-999\n", occ + "-999\n") ||
        !text_replace(&text, "0 ! exposures:\n-999\n", exp + "-999\n"))
        return 6;
    return bench_text_write(path, text);
}

// Child: processor seconds of the schedules' and sources' part of steps of 5 minutes through the
// first and the last hour of the day, the least of several rounds each, as [first, last].
struct HourCosts {
    double first = 0, last = 0;
    bool good = false;
};
HourCosts schedule_hours(const std::string& path) {
    HourCosts h;
    project_new_model();
    if (project_read(path.c_str(), nullptr) != 0) return h;
    Network net;
    network_build(&net);
    network_steady_outdoor(&net);
    std::vector<double> G((size_t)std::max(net.species, 1)), R(G.size());
    double sink = 0;
    auto hour = [&](int32_t from) {
        double best = 1e30;
        for (int round = 0; round < 5; round++) {
            const double t0 = thread_now();
            for (int rep = 0; rep < 4; rep++)
                for (int32_t time = from + 300; time <= from + 3600; time += 300) {
                    network_conditions(&net, 1, time, 300);
                    for (const SolverNode& n : net.nodes) {
                        std::fill(G.begin(), G.end(), 0.0);
                        network_source_terms_peek(net, n, 1.0, 300, time, G, R);
                        sink += G[0];
                    }
                }
            best = std::min(best, thread_now() - t0);
        }
        return best;
    };
    h.first = hour(0);
    h.last = hour(82800);
    h.good = sink > 0;
    return h;
}

// The schedule cases: the solver's run of each project's day (processor seconds, the least of
// `runs`), and the first and the last hour's schedules and sources. True when the last hour costs
// at most 1.3x the first.
bool schedule_runs(const std::vector<int>& sizes, const std::string& dir, bool keep, int runs) {
    std::printf("\nschedules: the solver on a project of one level, a source per room, steps of 5 minutes over a\n"
                "day; processor seconds of the run (least of %d), and of the schedules and sources of the steps\n"
                "of the day's first and last hour (least of 5 rounds)\n",
                runs);
    std::printf("%-44s %6s %10s %12s %12s %7s %s\n", "case", "rooms", "day s", "first h ms", "last h ms",
                "last/1st", "good");
    bool met = true;
    for (int rooms : sizes)
        for (int occupants = 0; occupants < 2; occupants++) {
            const std::string path =
                dir + "/schedules_" + std::to_string(rooms) + (occupants ? "_occupants" : "_sources") + ".prj";
            bool good = schedules_project(rooms, occupants, dir, path) == 0;
            const double best = good ? least_solve(path, runs, &good) : 1e30;
            HourCosts h;
            good = good && in_child(&h, [&] { return schedule_hours(path); }) && h.good;
            const double ratio = h.last / std::max(1e-12, h.first);
            std::printf("%-44s %6d %10.3f %12.3f %12.3f %7.2f %s\n",
                        occupants ? "289-point schedules, doors, moving occupants" : "source schedules of 1,441 points",
                        rooms, best, h.first * 1e3, h.last * 1e3, ratio, good ? "yes" : "NO");
            std::printf("schedules, %s, %d rooms: the last hour %.2fx the first (target at most 1.3): %s\n",
                        occupants ? "occupants" : "sources", rooms, ratio, good && ratio <= 1.3 ? "met" : "NOT MET");
            std::fflush(stdout);
            met = met && good && ratio <= 1.3;
            if (!keep)
                run_files_remove(path);
        }
    return met;
}

// ---- Model sources: a source of a model per room ----

// The source/sink elements of a model case: one model, or (mixed) the three and a constant source.
// Kinds 0 to 2 the models under a constant factor, 3 to 5 under the schedule, 6 the mixed run.
const char* const model_kinds[] = {
    "decaying", "power-law", "peak", "decaying-scheduled", "power-law-scheduled", "peak-scheduled", "mixed"};
constexpr int MODEL_MIXED = 6;
std::string model_elements(int kind) {
    const char* const models[] = {"1 CO2 eds decay\nDecaying\n 1e-06 1e-05 0 0\n",
                                  "1 CO2 plm power\nPower law\n 1e-06 0.5 600 0 0\n",
                                  "1 CO2 pkm peak\nPeak\n 1e-06 0.8 7200 0 0\n"};
    if (kind < 3) return std::string("1 ! source/sink elements:\n") + models[kind] + "-999\n";
    std::string t = "4 ! source/sink elements:\n";
    for (int k = 0; k < 3; k++) t += std::to_string(k + 1) + std::string(models[k]).substr(1);
    return t + "4 CO2 ccf source\nConstant coefficient\n 1e-06 2e-07 0 0\n-999\n";
}

// The project of a model case at `path`: a day in 5-minute steps of one model (kind 0 to 2; 3 to 5
// each source under the schedule), or day `day` of the mixed run, restarted from the day before
// after the first. 0 written.
int models_project(int rooms, int kind, int day, const std::string& dir, const std::string& path) {
    const int model = kind < MODEL_MIXED ? kind % 3 : 3;
    int status = 1;
    if (!in_child(&status, [&] { return generate(whole_shape(rooms, true, 86400), dir, path); }) ||
        status != 0)
        return 1;
    std::string text;
    if (!file_text(path, &text)) return 2;
    const std::string ccf =
        "1 ! source/sink elements:\n1 CO2 ccf source\nConstant coefficient\n 1e-06 2e-07 3 4\n-999\n";
    if (!text_replace(&text, ccf, model_elements(model))) return 3;
    if (kind < 3) return bench_text_write(path, text);
    // Each source under the schedule, of its model or of the models in turn.
    if (!text_replace(
            &text, "0 ! day-schedules:\n-999\n0 ! week-schedules:\n-999\n",
            "1 ! day-schedules:\n! # npts shap utyp ucnv name\n1 5 0 1 0 day\n\n 00:00:00 0.2\n"
            " 07:30:00 1\n 12:10:00 0.5\n 18:45:00 0.2\n 24:00:00 0.2\n-999\n"
            "1 ! week-schedules:\n! # utyp ucnv name\n1 1 0 week\n\n 1 1 1 1 1 1 1 1 1 1 1 1\n-999\n"))
        return 4;
    if (!rows_edit(&text, " ! source/sinks:\n", [&](int n, const std::string& row) {
            int number = 0, zone = 0, element = 0, schedule = 0, used = 0;
            if (std::sscanf(row.c_str(), "%d %d %d %d%n", &number, &zone, &element, &schedule, &used) != 4)
                return row;
            char b[64];
            std::snprintf(b, sizeof b, "%3d %3d %3d %3d", number, zone, model < 3 ? 1 : (n - 1) % 4 + 1, 1);
            return std::string(b) + row.substr((size_t)used);
        }))
        return 5;
    if (kind < MODEL_MIXED) return bench_text_write(path, text);
    char dates[128], restart[64];
    std::snprintf(dates, sizeof dates,
                  "  Jan01 00:00:00  Jan%02d 00:00:00  Jan%02d 24:00:00  00:05:00 00:05:00 00:05:00\n", day,
                  day);
    if (!text_replace(&text, "  Jan01 00:00:00  Jan01 00:00:00  Jan01 24:00:00  00:05:00 00:05:00 00:05:00\n",
                      dates))
        return 6;
    std::snprintf(restart, sizeof restart, "      %d  Jan%02d 24:00:00\n", day > 1 ? 1 : 0,
                  day > 1 ? day - 1 : 1);
    if (day > 1 && !text_replace(&text, "      0  Jan01 00:00:00\n", restart)) return 7;
    return bench_text_write(path, text);
}

// The model cases: the solver's run of each model's day and of the mixed restart-heavy run (its four
// runs in turn), processor seconds, the least of `runs`. True when every run ended with 0.
bool model_runs(const std::vector<int>& sizes, const std::string& dir, bool keep, int runs) {
    std::printf(
        "\nmodel sources: the solver on floors of 1,000 rooms, a model source per room: a day of 5-minute\n"
        "steps of each model (scheduled: under a schedule changing inside steps); the mixed restart-heavy\n"
        "run (four runs of a day, each restarted from the day before); processor seconds (least of %d)\n",
        runs);
    std::printf("%-30s %6s %10s %s\n", "case", "rooms", "run s", "good");
    bool good_all = true;
    constexpr int DAYS = 4;
    for (int rooms : sizes)
        for (int kind = 0; kind <= MODEL_MIXED; kind++) {
            const std::string name = dir + "/models_" + model_kinds[kind] + "_" + std::to_string(rooms);
            std::vector<std::string> made;
            bool good = true;
            if (kind < MODEL_MIXED) {
                made.push_back(name + ".prj");
                good = models_project(rooms, kind, 1, dir, made.back()) == 0;
            }
            for (int day = 1; kind == MODEL_MIXED && day <= DAYS && good; day++) {
                made.push_back(name + "_day" + std::to_string(day) + ".prj");
                good = models_project(rooms, kind, day, dir, made.back()) == 0;
            }
            double best = 1e30;
            for (int r = 0; good && r < runs; r++) {
                double seconds = 0;
                for (const std::string& prj : made) {
                    std::string text;
                    const std::string at = kind < MODEL_MIXED ? prj : name + ".prj";
                    good = good &&
                           (kind < MODEL_MIXED || (file_text(prj, &text) && bench_text_write(at, text) == 0));
                    Timed t;
                    good = good && in_child(&t, [&] { return whole_solve(at); }) && t.status == 0;
                    seconds += t.seconds;
                }
                best = std::min(best, seconds);
            }
            std::printf("%-30s %6d %10.3f %s\n",
                        kind < MODEL_MIXED ? model_kinds[kind] : "mixed, four restarted days", rooms, best,
                        good ? "yes" : "NO");
            std::fflush(stdout);
            good_all = good_all && good;
            if (keep) continue;
            if (kind == MODEL_MIXED) made.push_back(name + ".prj");
            for (const std::string& p : made)
                run_files_remove(p);
        }
    return good_all;
}

// ---- Stack: the airflow of a building driven by the outdoor temperature alone ----

// A day of weather in `step`-second records: no wind, the outdoor temperature from -5 to 15 C
// and back.
std::string stack_weather_day(int step) {
    std::string s = "WeatherFile VorodiD 2.0\nA day of weather\n1/1 1/1\n1/1 1 0 0 0\n";
    char line[160];
    for (int t = 0; t <= 86400; t += step) {
        const double T = 278.15 + 10 * std::sin(2 * M_PI * (t - 32400) / 86400.0);
        std::snprintf(line, sizeof line, "1/1 %s %.2f 101325 0 0 0.004 0 0 0 0 0\n", bench_hms(t).c_str(), T);
        s += line;
    }
    return s;
}

// The stack case's project at `path`: floors of 10 x 10 rooms (a tenth of the rooms each, at least
// one) with doors, windows and cracks, no system, no ducts, no control node, no contaminant; the
// windows low and the cracks high in their walls, the rooms at 20 C; a transient airflow run of a
// day in 5-minute steps under stack_weather_day. 0 written.
int stack_project(int rooms, const std::string& dir, const std::string& path) {
    Shape shape{10 * ROOM + 5, 10 * ROOM + 5, std::max(1, rooms / 100), 10, 10};
    shape.ducts = false;
    int status = 1;
    if (!in_child(&status, [&] { return generate(shape, dir, path); }) || status != 0) return 1;
    std::string text;
    if (!file_text(path, &text)) return 2;
    const std::string weather = path.substr(0, path.size() - 4) + ".wth";
    if (bench_text_write(weather, stack_weather_day(300)) != 0) return 3;
    const size_t slash = weather.find_last_of('/');
    const std::string weather_name = slash == std::string::npos ? weather : weather.substr(slash + 1);
    if (!text_replace(&text, "null ! no weather file\n", weather_name + "\n") ||
        !text_replace(&text, "     0      1     30   1e-05   1e-06    0.75   0 50.00   0\n",
                      "     1      1     30   1e-05   1e-06    0.75   0 50.00   0\n") ||
        !text_replace(&text, "  Jan01 00:00:00  Jan01 00:00:00  Jan01 24:00:00  00:05:00 01:00:00 01:00:00\n",
                      "  Jan01 00:00:00  Jan01 00:00:00  Jan01 24:00:00  00:05:00 00:05:00 00:05:00\n"))
        return 4;
    // Windows (element 3) low, cracks (element 1) high: the rooms' air rises through them.
    if (!rows_edit(&text, " ! flow paths:\n", [](int, const std::string& row) {
            int f[11], used = 0;
            double X = 0, Y = 0, relHt = 0;
            if (std::sscanf(row.c_str(), "%d %d %d %d %d %d %d %d %d %d %d %lf %lf %lf%n", &f[0], &f[1], &f[2],
                            &f[3], &f[4], &f[5], &f[6], &f[7], &f[8], &f[9], &f[10], &X, &Y, &relHt, &used) != 14)
                return row;
            if (f[4] != 1 && f[4] != 3) return row;
            char b[160];
            std::snprintf(b, sizeof b, "%4d %4d %3d %3d %3d %3d %3d %3d %3d %3d %3d %7.3f %7.3f %7.3f", f[0], f[1],
                          f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], X, Y, f[4] == 3 ? 0.5 : 2.5);
            return std::string(b) + row.substr((size_t)used);
        }))
        return 5;
    return bench_text_write(path, text);
}

// The least processor seconds of `runs` runs of the solver on the project at `path`, which its
// generator wrote where `made` is 0 (0 seconds otherwise, or where a run does not end with 0: `good`
// false); the project, its weather file and what its runs wrote go unless `keep`.
double case_seconds(const std::string& path, int made, int runs, bool keep, bool* good) {
    *good = made == 0;
    const double best = *good ? least_solve(path, runs, good) : 0.0;
    if (!keep) run_files_remove(path, true);
    return *good ? best : 0.0;
}

// The stack case: the solver's run of stack_project's day, processor seconds (the least of
// `runs`). With --keep the project and its weather file stay (stack_ROOMS.prj, .wth) for another
// build's solver to run them side by side. True when every run ended with 0.
bool stack_runs(const std::vector<int>& sizes, const std::string& dir, bool keep, int runs) {
    std::printf(
        "\nstack: the solver on floors of 100 rooms (doors, low windows, high cracks, rooms at 20 C), no\n"
        "system, no ducts, no control node: a day of 5-minute airflow steps under an outdoor temperature of\n"
        "-5 to 15 C without wind; processor seconds (least of %d)\n",
        runs);
    std::printf("%8s %8s %10s %s\n", "rooms", "floors", "run s", "good");
    bool good_all = true;
    for (int rooms : sizes) {
        const std::string path = dir + "/stack_" + std::to_string(rooms) + ".prj";
        bool good = false;
        const double best = case_seconds(path, stack_project(rooms, dir, path), runs, keep, &good);
        std::printf("%8d %8d %10.3f %s\n", rooms, std::max(1, rooms / 100), best, good ? "yes" : "NO");
        std::fflush(stdout);
        good_all = good_all && good;
    }
    return good_all;
}

// ---- Splines: every leak a cubic-spline element ----

// One cubic-spline element of `points` points (an odd count) from -30 to 30 Pa, denser about 0:
// the flow c x / (1 + x^2)^(1/4) of the pressure drop x, near c sqrt(x) above a few pascals.
std::string spline_element(int number, const char* kind, const char* name, double c, int points) {
    char line[160];
    std::snprintf(line, sizeof line, "%d 23 %s %s\n%d-point curve\n %d 0 0\n", number, kind, name, points, points);
    std::string t = line;
    for (int i = 0; i < points; i++) {
        const double u = 2.0 * i / (points - 1) - 1.0, x = 30.0 * u * std::fabs(u);
        std::snprintf(line, sizeof line, "  %g %g\n", x, c * x / std::pow(1.0 + x * x, 0.25));
        t += line;
    }
    return t;
}

// The splines case's project at `path`: stack_project's building and day with its cracks and windows
// mass flows and its doors volume flows along cubic splines of `points` points. 0 written.
int splines_project(int rooms, int points, const std::string& dir, const std::string& path) {
    if (const int status = stack_project(rooms, dir, path)) return status;
    std::string text;
    if (!file_text(path, &text)) return 6;
    if (!section_replace(&text, "3 ! flow elements:\n",
                         "3 ! flow elements:\n" + spline_element(1, "csf_fsp", "crack", 0.0093, points) +
                             spline_element(2, "csf_qsp", "door", 1.6, points) +
                             spline_element(3, "csf_fsp", "window", 0.186, points)))
        return 7;
    return bench_text_write(path, text);
}

// The splines case at each size: the solver's run of the day with splines of 11 and of 41 points,
// processor seconds (the least of `runs`). With --keep the projects stay (splines_POINTS_ROOMS.prj
// and its .wth) for another build's solver to run them side by side. True when every run ended
// with 0.
bool spline_runs(const std::vector<int>& sizes, const std::string& dir, bool keep, int runs) {
    std::printf(
        "\nsplines: the stack case's building and day with every crack, door and window a cubic-spline\n"
        "element of 11 and of 41 points; processor seconds (least of %d)\n",
        runs);
    std::printf("%8s %8s %10s %s\n", "rooms", "points", "run s", "good");
    bool good_all = true;
    for (int rooms : sizes)
        for (int points : {11, 41}) {
            const std::string path =
                dir + "/splines_" + std::to_string(points) + "_" + std::to_string(rooms) + ".prj";
            bool good = false;
            const double best = case_seconds(path, splines_project(rooms, points, dir, path), runs, keep, &good);
            std::printf("%8d %8d %10.3f %s\n", rooms, points, best, good ? "yes" : "NO");
            std::fflush(stdout);
            good_all = good_all && good;
        }
    return good_all;
}

// ---- Ducts: one system of Darcy-Colebrook segments through every room ----

// The ducts case's project at `path`: stack_project's building and day with one supply system, an
// outdoor intake, a fan of 0.01 kg/s per room and a trunk of 0.6 m (6 m a room) with a branch of
// 0.1 m (3 m, loss coefficient 1.5) to a terminal in each room: two Darcy-Colebrook segments a
// room and the intake's. 0 written.
int ducts_project(int rooms, const std::string& dir, const std::string& path) {
    if (const int status = stack_project(rooms, dir, path)) return status;
    std::string text;
    if (!file_text(path, &text)) return 6;
    // The level of each zone, from its row.
    std::vector<int> level(1, 1);
    if (!rows_edit(&text, " ! zones:\n", [&](int, const std::string& row) {
            int f[6] = {0};
            if (std::sscanf(row.c_str(), "%d %d %d %d %d %d", &f[0], &f[1], &f[2], &f[3], &f[4], &f[5]) == 6)
                level.push_back(f[5]);
            return row;
        }) ||
        (int)level.size() != rooms + 1)
        return 7;
    char line[320];
    std::snprintf(line, sizeof line,
                  "3 ! duct elements:\n"
                  "1 23 dct_cmf supply\nSupply fan\n %g 0\n 0.6 1.88496 0.282743 0.6 0.6 0 0 1\n 0 4 4 2 4 4 0 0\n"
                  "2 23 dct_dwc trunk\nTrunk, 0.6 m\n 9e-05 0 0\n 0.6 1.88496 0.282743 0.6 0.6 0 0 0\n"
                  " 0 0 0 0 0 0 0 0\n"
                  "3 23 dct_dwc branch\nBranch, 0.1 m\n 9e-05 0 0\n 0.1 0.314159 0.00785398 0.1 0.1 0 0 0\n"
                  " 0 0 0 0 0 0 0 0\n",
                  0.01 * rooms);
    const std::string old_elements = "1 ! duct elements:\n1 23 dct_cmf supply\nSupply fan, 0.02 kg/s\n 0.02 0\n"
                                     " 0.2 0.628319 0.0314159 0.2 0.2 0 0 1\n 0 4 4 2 4 4 0 0\n";
    if (!text_replace(&text, old_elements, line)) return 8;
    // Junctions: 1 the intake (outdoors), 2 the plenum, then per room its trunk junction and its terminal.
    const int junctions = 2 + 2 * rooms;
    auto junction = [&](int n, int type, int zone, int lv, double area) {
        std::snprintf(line, sizeof line, "%4d  0 %d %3d   0   0   0   0 %3d   0.000   0.000   2.500 293.15 0 %d -1 0 0 2 0",
                      n, type, zone, lv, type ? 162 : 158);
        std::string r = line;
        if (type) {
            std::snprintf(line, sizeof line, " T: 0 0 0 0 -1 0 %g %g 0 1 0 0 0 0 0 0", area, area);
            r += line;
        }
        return r + "\n";
    };
    std::snprintf(line, sizeof line, "%d ! duct junctions:\n", junctions);
    std::string jt = line;
    jt += "! J#  f t  z#  dct  k#  s#  c#  l#    X       Y     relHt  T0    P0 icon clr u.. Terminal:\n";
    jt += junction(1, 1, -1, 1, 0.282743) + junction(2, 0, 1, 1, 0);
    for (int k = 1; k <= rooms; k++) jt += junction(2 * k + 1, 0, k, level[k], 0) + junction(2 * k + 2, 1, k, level[k], 0.00785398);
    std::snprintf(line, sizeof line, "-999\n%d ! initial junction concentrations:\n! J#        CO2       HCHO        SF6\n",
                  3 * junctions);
    jt += line;
    for (int n = 1; n <= junctions; n++) {
        std::snprintf(line, sizeof line, "%4d  6.080e-04  0.000e+00  0.000e+00\n", n);
        jt += line;
    }
    // Segments: the intake to the plenum, the fan to the first room's junction, the trunk from each
    // room's junction to the next, and each room's branch.
    const int segments = 2 * rooms + 1;
    std::snprintf(line, sizeof line, "-999\n%d ! duct segments:\n! D#  f  n#  m#  e#  f#  s#  c# dir len Ain Aout sllc clr u..\n",
                  segments);
    jt += line;
    int d = 0;
    auto segment = [&](int from, int to, int element, double len, double area, double sllc) {
        std::snprintf(line, sizeof line, "%4d  0 %3d %3d %3d   0   0   0   2 %g %g %g %g -1 0 0\n", ++d, from, to,
                      element, len, area, area, sllc);
        jt += line;
    };
    segment(1, 2, 2, 2, 0.282743, 0.5);
    segment(2, 3, 1, 1, 0.282743, 0);
    for (int k = 1; k <= rooms; k++) {
        if (k > 1) segment(2 * k - 1, 2 * k + 1, 2, 6, 0.282743, 0);
        segment(2 * k + 1, 2 * k + 2, 3, 3, 0.00785398, 1.5);
    }
    jt += "-999\n";
    if (!text_replace(&text,
                      "0 ! duct junctions:\n-999\n0 ! initial junction concentrations:\n-999\n0 ! duct segments:\n-999\n",
                      jt))
        return 9;
    return bench_text_write(path, text);
}

// The ducts case at each size: the solver's run of the day, processor seconds (the least of
// `runs`). With --keep the projects stay (ducts_ROOMS.prj and its .wth) for another build's solver
// to run them side by side. True when every run ended with 0.
bool duct_runs(const std::vector<int>& sizes, const std::string& dir, bool keep, int runs) {
    std::printf(
        "\nducts: the stack case's building and day with one supply system of two Darcy-Colebrook segments\n"
        "a room (a trunk through the rooms, a branch to each) and a fan of 0.01 kg/s a room; processor\n"
        "seconds (least of %d)\n",
        runs);
    std::printf("%8s %8s %10s %s\n", "rooms", "segments", "run s", "good");
    bool good_all = true;
    for (int rooms : sizes) {
        const std::string path = dir + "/ducts_" + std::to_string(rooms) + ".prj";
        bool good = false;
        const double best = case_seconds(path, ducts_project(rooms, dir, path), runs, keep, &good);
        std::printf("%8d %8d %10.3f %s\n", rooms, 2 * rooms, best, good ? "yes" : "NO");
        std::fflush(stdout);
        good_all = good_all && good;
    }
    return good_all;
}

// ---- Dampers: backdraft dampers on the stack case's leaks ----

// The fields of a project row, split at blanks, and a row of fields joined by single blanks.
std::vector<std::string> row_fields(const std::string& row) {
    std::vector<std::string> f;
    for (size_t at = row.find_first_not_of(' '); at != std::string::npos;
         at = row.find_first_not_of(' ', at)) {
        const size_t end = std::min(row.find(' ', at), row.size());
        f.push_back(row.substr(at, end - at));
        at = end;
    }
    return f;
}
std::string fields_row(const std::vector<std::string>& f) {
    std::string row;
    for (const std::string& x : f) row += (row.empty() ? "" : " ") + x;
    return row;
}

// Replaces a section's count, heading and rows: `edit` gets the rows and the heading (the title's
// line and the next) and gives them back. False where the text has no such section.
template <class Edit>
bool section_edit(std::string* text, const std::string& title, Edit edit) {
    const size_t h = text->find(title);
    if (h == std::string::npos || h == 0) return false;
    const size_t count = text->rfind('\n', h) + 1, rows = text->find('\n', text->find('\n', h + 1) + 1) + 1;
    const size_t end = text->find("-999\n", rows);
    if (end == std::string::npos) return false;
    std::vector<std::string> list;
    for (size_t at = rows; at < end; at = text->find('\n', at) + 1)
        list.push_back(text->substr(at, text->find('\n', at) - at));
    std::string head = text->substr(h, rows - h);
    edit(list, head);
    std::string body = std::to_string(list.size()) + head;
    for (const std::string& r : list) body += r + "\n";
    text->replace(count, end - count, body);
    return true;
}

// A backdraft damper element: C+ and n+ for dP >= 0, with the laminar coefficient its dialog
// stores, and C- = `share` C+ and n- = n+ for dP < 0.
std::string damper_element(int number, const char* kind, const char* name, double c, double n, double share) {
    char line[200];
    std::snprintf(line, sizeof line, "%d 23 %s %s\nBackdraft damper\n %g %g %g %g %g\n", number, kind, name,
                  (double)damper_branch_laminar(FE_PLR_BDQ, (float)c, (float)n), c, n, c * share, n);
    return line;
}

// The dampers cases' project at `path`, the stack case's building and day. Two a room: each room
// draws its air in through a damper low (0.5 m, 0.0186 kg/s at 1 Pa, n 0.5) and lets it out
// through one high (its crack turned outward, 0.0093 kg/s at 1 Pa, n 0.65), C- a thousandth of C+,
// the doors between the rooms as they are: every damper open the way the stack drives the air.
// Stalling: every crack, door and window a damper as the stack case draws them (the cracks of the
// first rows inward, the doors from room to room), C- a twentieth of C+, so that the Newton steps
// of some steps' solutions stall near no flow on a damper. 0 written.
int dampers_project(int rooms, bool stalling, const std::string& dir, const std::string& path) {
    if (const int status = stack_project(rooms, dir, path)) return status;
    std::string text;
    if (!file_text(path, &text)) return 6;
    const double share = stalling ? 5e-2 : 1e-3;
    if (!section_replace(&text, "3 ! flow elements:\n",
                         "3 ! flow elements:\n" + damper_element(1, "plr_bdf", "crack", 0.0093, 0.65, share) +
                             (stalling ? damper_element(2, "plr_bdq", "door", 1.6, 0.5, share)
                                       : "2 24 dor_door door\nInterior door, two-way flow\n"
                                         " 0.0741669 1.76494 0.5 0.01 2 0.8 0.78 0 0 0\n") +
                             damper_element(3, "plr_bdf", "window", stalling ? 0.186 : 0.0186, 0.5, share)))
        return 7;
    if (!stalling &&
        !section_edit(&text, " ! flow paths:\n", [](std::vector<std::string>& rows, const std::string&) {
            // Fields: P# f from to element ... relHt (13) ... dir (22).
            std::vector<std::vector<std::string>> f;
            int zones = 0;
            std::vector<bool> window(1, false);
            for (const std::string& row : rows) {
                f.push_back(row_fields(row));
                std::vector<std::string>& x = f.back();
                if (x.size() < 23) return;
                if (x[4] == "1") {  // a crack: from its room outdoors
                    if (x[2] == "-1") x[2] = x[3];
                    x[3] = "-1";
                }
                const int zone = std::atoi(x[3].c_str());
                zones = std::max(zones, zone);
                if ((int)window.size() <= zone) window.resize((size_t)zone + 1, false);
                if (x[4] == "3" && zone > 0) window[(size_t)zone] = true;
            }
            for (int z = 1; z <= zones; z++) {
                if (window[(size_t)z]) continue;
                std::vector<std::string> x = f.front();
                x[0] = std::to_string(f.size() + 1);
                x[2] = "-1";
                x[3] = std::to_string(z);
                x[4] = "3";
                x[13] = "0.500";
                x[22] = "5";
                f.push_back(x);
            }
            rows.clear();
            for (const auto& x : f) rows.push_back(fields_row(x));
        }))
        return 8;
    return bench_text_write(path, text);
}

// The dampers cases at each size: the solver's run of the day, processor seconds (the least of
// `runs`). With --keep the projects stay (dampers_ROOMS.prj, dampers_stalling_ROOMS.prj and their
// .wth) for another build's solver to run them side by side. True when every run ended with 0.
bool damper_runs(const std::vector<int>& sizes, const std::string& dir, bool keep, int runs) {
    std::printf(
        "\ndampers: the stack case's building and day with backdraft dampers: two a room (in low, out\n"
        "high, C- 1e-3 C+, the doors as they are) and stalling (every crack, door and window a damper,\n"
        "C- 5e-2 C+, some steps' Newton steps stalling near no flow); processor seconds (least of %d)\n",
        runs);
    std::printf("%-24s %8s %10s %s\n", "case", "rooms", "run s", "good");
    bool good_all = true;
    for (int rooms : sizes)
        for (bool stalling : {false, true}) {
            const std::string path =
                dir + (stalling ? "/dampers_stalling_" : "/dampers_") + std::to_string(rooms) + ".prj";
            bool good = false;
            const double best =
                case_seconds(path, dampers_project(rooms, stalling, dir, path), runs, keep, &good);
            std::printf("%-24s %8d %10.3f %s\n", stalling ? "stalling" : "two a room", rooms, best,
                        good ? "yes" : "NO");
            std::fflush(stdout);
            good_all = good_all && good;
        }
    return good_all;
}

// ---- Fed rooms: a day of constant sources in rooms each fed by a fan ----

// The fed case's project at `path`: whole_shape's floors of 25 x 40 rooms with one species (CO2), each
// room fed from outdoors by a constant-mass fan of 0.05 kg/s and let out through an orifice of
// 0.02 m2, with one constant-coefficient source of 2e-5 kg/s without a schedule; a day of 5-minute
// steps, every step written. 0 written.
int fed_project(int rooms, const std::string& dir, const std::string& path) {
    std::string text;
    if (const int status = whole_shape_text(rooms, dir, path, &text)) return status;
    if (!text_replace(&text, "3 ! contaminants:\n   1 2 3\n3 ! species:\n",
                      "1 ! contaminants:\n   1\n1 ! species:\n"))
        return 3;
    const size_t others = text.find("  2 1 0  30.0300"), end = text.find("-999\n", others);
    if (others == std::string::npos || end == std::string::npos) return 4;
    text.erase(others, end - others);
    if (!text_replace(&text, "1 CO2 ccf source\nConstant coefficient\n 1e-06 2e-07 3 4\n",
                      "1 CO2 ccf source\nConstant coefficient\n 2e-05 0 3 4\n"))
        return 5;
    if (!section_replace(
            &text, "4 ! flow elements:\n",
            "2 ! flow elements:\n1 29 fan_cmf supply\nConstant mass flow\n 0.05 0\n"
            "2 23 plr_orfc outlet\nOrifice, 0.02 m2\n 7.65973e-05 0.0169706 0.5 0.02 0.159577 0.6 30 0 0\n"))
        return 5;
    const bool edited =
        section_edit(&text, " ! initial zone concentrations:\n",
                     [](std::vector<std::string>& rows, std::string& head) {
                         head = " ! initial zone concentrations:\n! Z#        CO2\n";
                         for (std::string& r : rows) r = r.substr(0, 15);
                     }) &&
        section_edit(&text, " ! flow paths:\n", [](std::vector<std::string>& rows, const std::string&) {
            // Each room's two paths: the fan in, the orifice out.
            for (size_t n = 1; n <= rows.size(); n++) {
                std::vector<std::string> x = row_fields(rows[n - 1]);
                if (x.size() < 5) continue;
                const std::string room = std::to_string((n + 1) / 2);
                x[2] = n % 2 ? "-1" : room;
                x[3] = n % 2 ? room : "-1";
                x[4] = n % 2 ? "1" : "2";
                rows[n - 1] = fields_row(x);
            }
        });
    return edited ? bench_text_write(path, text) : 6;
}

// The fed case at each size: the solver's run of the day, processor seconds (the least of `runs`).
// With --keep the project stays (fed_ROOMS.prj) for another build's solver to run it side by side.
// True when every run ended with 0.
bool fed_runs(const std::vector<int>& sizes, const std::string& dir, bool keep, int runs) {
    std::printf(
        "\nfed: floors of 1,000 rooms, each fed by a fan of 0.05 kg/s and let out through an orifice of\n"
        "0.02 m2, a constant CO2 source of 2e-5 kg/s each, a day of 5-minute steps; processor seconds\n"
        "(least of %d)\n",
        runs);
    std::printf("%8s %10s %s\n", "rooms", "run s", "good");
    bool good_all = true;
    for (int rooms : sizes) {
        const std::string path = dir + "/fed_" + std::to_string(rooms) + ".prj";
        bool good = false;
        const double best = case_seconds(path, fed_project(rooms, dir, path), runs, keep, &good);
        std::printf("%8d %10.3f %s\n", rooms, best, good ? "yes" : "NO");
        std::fflush(stdout);
        good_all = good_all && good;
    }
    return good_all;
}

// ---- Pieces: sources under a schedule changing every minute at hourly steps ----

// The cases of the pieces mode: "mixed" the three models and a constant source in turn, each
// source under the schedule; "peak" one peak element, every source under the schedule; "computing"
// twelve model elements in turn, every source under one multiplier node of the schedule's node and
// a constant.
const char* const piece_kinds[] = {"mixed", "peak", "computing"};
constexpr int PIECE_MIXED = 0, PIECE_PEAK = 1, PIECE_COMPUTING = 2;

// The sources of a pieces case of size n: the mixed case 2.5 times as many.
int piece_sources(int kind, int n) { return kind == PIECE_MIXED ? n * 5 / 2 : n; }

// The twelve elements of the computing case: the three models in turn, each of its own figures.
std::string computing_elements() {
    std::string t = "12 ! source/sink elements:\n";
    char line[160];
    for (int k = 1; k <= 12; k++) {
        if (k % 3 == 1)
            std::snprintf(line, sizeof line, "%d CO2 eds decay%d\nDecaying\n %.3g %.3g 0 0\n", k, k, 1e-6 * k,
                          1e-5 * k);
        else if (k % 3 == 2)
            std::snprintf(line, sizeof line, "%d CO2 plm power%d\nPower law\n %.3g %.3g %d 0 0\n", k, k, 1e-6 * k,
                          0.3 + 0.05 * k, 300 + 60 * k);
        else
            std::snprintf(line, sizeof line, "%d CO2 pkm peak%d\nPeak\n %.3g %.3g %d 0 0\n", k, k, 1e-6 * k,
                          0.5 + 0.05 * k, 3600 + 600 * k);
        t += line;
    }
    return t + "-999\n";
}

// The project of a pieces case at `path` with `rooms` rooms and a source in each: levels of 50 x 50
// rooms where `rooms` is a multiple of 2,500, else of 25 x 40 where a multiple of 1,000, else one
// square level of about `rooms`; a day of hourly steps; one day schedule of 1,441 points, a value of
// its own each minute. 0 written.
int pieces_project(int rooms, int kind, const std::string& dir, const std::string& path) {
    const int side = (int)std::lround(std::sqrt((double)rooms));
    const int nr = rooms % 2500 == 0 ? 50 : rooms % 1000 == 0 ? 25 : side;
    const int nc = rooms % 2500 == 0 ? 50 : rooms % 1000 == 0 ? 40 : side;
    std::string text;
    if (const int status =
            sourced_day_text({nr * ROOM + 5, nc * ROOM + 5, std::max(1, rooms / (nr * nc)), nr, nc}, dir, path, &text))
        return status;
    const std::string ccf =
        "1 ! source/sink elements:\n1 CO2 ccf source\nConstant coefficient\n 1e-06 2e-07 3 4\n-999\n";
    if (!text_replace(&text, ccf,
                      kind == PIECE_MIXED  ? model_elements(3)
                      : kind == PIECE_PEAK ? model_elements(2)
                                           : computing_elements()))
        return 3;
    if (!text_replace(&text, "  Jan01 00:00:00  Jan01 00:00:00  Jan01 24:00:00  00:05:00 00:05:00 00:05:00\n",
                      "  Jan01 00:00:00  Jan01 00:00:00  Jan01 24:00:00  01:00:00 01:00:00 01:00:00\n") ||
        !text_replace(&text, "0 ! day-schedules:\n-999\n0 ! week-schedules:\n-999\n",
                      schedule_sections(1, 1441, 0.2)))
        return 4;
    if (kind == PIECE_COMPUTING &&
        !text_replace(&text, "0 ! control nodes:\n-999\n",
                      "3 ! control nodes:\n! # typ seq f n  c1  c2 name\n"
                      "  1 sch   1 0 0   0   0 minutes\nScheduled value\n 1\n"
                      "  2 set   2 0 0   0   0 twice\nConstant value\n 2\n"
                      "  3 mul   3 0 2   1   2 times\nMultiply two inputs\n\n-999\n"))
        return 5;
    const int elements = kind == PIECE_MIXED ? 4 : kind == PIECE_PEAK ? 1 : 12;
    if (!rows_edit(&text, " ! source/sinks:\n", [&](int n, const std::string& row) {
            int number = 0, zone = 0, element = 0, schedule = 0, control = 0, used = 0;
            if (std::sscanf(row.c_str(), "%d %d %d %d %d%n", &number, &zone, &element, &schedule, &control,
                            &used) != 5)
                return row;
            const bool computing = kind == PIECE_COMPUTING;
            char b[64];
            std::snprintf(b, sizeof b, "%3d %3d %3d %3d %3d", number, zone, (n - 1) % elements + 1,
                          computing ? 0 : 1, computing ? 3 : 0);
            return std::string(b) + row.substr((size_t)used);
        }))
        return 6;
    return bench_text_write(path, text);
}

// The pieces cases at each size n (the mixed case of 2.5 n sources): the solver's run of the day,
// processor seconds (the least of `runs`). With --keep the projects stay (pieces_KIND_SOURCES.prj)
// for another build's solver to run them side by side. True when every run ended with 0.
bool pieces_runs(const std::vector<int>& sizes, const std::string& dir, bool keep, int runs) {
    std::printf(
        "\npieces: the solver on a source per room, a day of hourly steps under a schedule of a value each\n"
        "minute: mixed (the three models and a constant source in turn, 2.5 times the size), peak (one peak\n"
        "element), computing (twelve model elements under one multiplier node of the schedule's node and a\n"
        "constant); processor seconds (least of %d)\n",
        runs);
    std::printf("%-30s %8s %10s %s\n", "case", "sources", "run s", "good");
    bool good_all = true;
    for (int n : sizes)
        for (int kind = 0; kind < 3; kind++) {
            const int sources = piece_sources(kind, n);
            const std::string path = dir + "/pieces_" + piece_kinds[kind] + "_" + std::to_string(sources) + ".prj";
            bool good = pieces_project(sources, kind, dir, path) == 0;
            const double best = good ? least_solve(path, runs, &good) : 1e30;
            std::printf("%-30s %8d %10.3f %s\n", piece_kinds[kind], sources, best, good ? "yes" : "NO");
            std::fflush(stdout);
            good_all = good_all && good;
            if (!keep)
                run_files_remove(path);
        }
    return good_all;
}

}  // namespace

int main(int argc, char** argv) {
    SolverBenchArgs args;
    const std::string refused = solver_bench_args(argc, argv, &args);
    if (!refused.empty()) {
        std::fprintf(stderr, "vorodid_solver_bench: %s\n", refused.c_str());
        return 2;
    }
    const std::vector<int>& sizes = args.sizes;
    const std::string& dir = args.dir;
    const bool keep = args.keep;
    mkdir(dir.c_str(), 0777);
    message_box_set_unattended(true);
    log_file = std::fopen((dir + "/solver-bench.log").c_str(), "w");
    std::snprintf(project_temp_path, sizeof project_temp_path, "%s/PROJECT.TMP", dir.c_str());
    std::snprintf(project_backup_path, sizeof project_backup_path, "%s/PROJECT.BKP", dir.c_str());
    bool met = true;
    if (args.floors || args.four) {
        std::vector<int> air = sizes.empty() ? std::vector<int>{1000, 2000, 5000, 10000, 20000, 40000} : sizes;
        std::printf("ratio: the day against one factorisation and solve times the Newton steps (each with a new\n"
                    "factorisation); ratio*: against one times every iteration, chord steps included\n");
        if (args.floors) met = shape_run("floors of 1,000 rooms, one more floor per 1,000 rooms", air, 1000) && met;
        if (args.four) met = shape_run("four floors of a quarter of the rooms each", air, 0) && met;
    }
    if (args.contaminants)
        met = ctm_shapes(sizes.empty() ? std::vector<int>{1000, 4000, 10000, 16000} : sizes, 24, dir, keep) && met;
    if (args.whole) met = whole_runs(sizes.empty() ? std::vector<int>{1000, 4000, 16000} : sizes, dir, keep, 9) && met;
    if (args.doors) met = door_runs(sizes.empty() ? std::vector<int>{1000} : sizes, dir, keep, 5) && met;
    if (args.memory) met = memory_runs(sizes.empty() ? std::vector<int>{1000} : sizes, dir, keep) && met;
    if (args.schedules) met = schedule_runs(sizes.empty() ? std::vector<int>{400} : sizes, dir, keep, 3) && met;
    if (args.models)
        met = model_runs(sizes.empty() ? std::vector<int>{1000, 2000} : sizes, dir, keep, 3) && met;
    if (args.stack) met = stack_runs(sizes.empty() ? std::vector<int>{500, 1000} : sizes, dir, keep, 3) && met;
    if (args.pieces) met = pieces_runs(sizes.empty() ? std::vector<int>{1000, 2000} : sizes, dir, keep, 3) && met;
    if (args.splines) met = spline_runs(sizes.empty() ? std::vector<int>{500, 1000} : sizes, dir, keep, 3) && met;
    if (args.ducts) met = duct_runs(sizes.empty() ? std::vector<int>{200, 400} : sizes, dir, keep, 3) && met;
    if (args.dampers)
        met = damper_runs(sizes.empty() ? std::vector<int>{500, 1000} : sizes, dir, keep, 3) && met;
    if (args.fed) met = fed_runs(sizes.empty() ? std::vector<int>{1000} : sizes, dir, keep, 3) && met;
    std::printf("\n%s\n", met ? "every target of the modes run met" : "some targets NOT MET");
    return 0;
}
