// The solver's control network: every node kind against its formula, the kinds that remember
// over steps, the faults of a node (a value that is not finite, a values file that does not
// cover the instant), the values files and their refusals, a thermostat-like loop and a
// proportional control on a ventilated zone against the hand calculation, and the actuators
// of a whole run read back from its results file.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include "HouseText.h"
#include "OccupantFixture.h"
#include "TestSupport.h"
#include "WeekFixture.h"
#include "contaminants/ControlNode.h"
#include "contaminants/SourceSink.h"
#include "contaminants/Species.h"
#include "elements/ElementData.h"
#include "model/Control.h"
#include "model/Occupants.h"
#include "model/Paths.h"
#include "model/Sources.h"
#include "model/Zones.h"
#include "project/PrjWorld.h"
#include "results/SimFormat.h"
#include "schedules/Schedules.h"
#include "solver/Solver.h"
#include "solver/SolverControls.h"

namespace {

// A closed zone of 50 m3 at 20 C with one species, a fan path 1 out of it and an opening
// path 2 into it, a placed source/sink, and a control list of the nodes added.
struct ControlWorld {
    Species gas{};
    Species* ctm[1] = {&gas};
    Zone zone{};
    Network net;
    ForcedFlowData fan_data{};
    FlowElement fan{};
    PlrOrfcData hole_data{};
    FlowElement hole{};
    FlowPath paths[2]{};
    FlowPath* path_slots[3] = {nullptr, &paths[0], &paths[1]};
    SourceSinkElement element{};
    CcfData ccf{};
    Css css{};
    Css* css_slots[2] = {nullptr, &css};
    std::vector<std::unique_ptr<ControlNode>> nodes;
    std::vector<ControlNode*> slots{nullptr};
    std::vector<std::unique_ptr<char[]>> blocks;
    double M = 0;

    ControlWorld() {
        Ctm = ctm;
        ctm_count = 1;
        zone.number = 1;
        zone.T0 = 293.15f;
        net.weather = SolverWeather{293.15, 101325.0, 0, 0, 0};
        net.species = 1;
        SolverNode n{};
        n.kind = NODE_ZONE;
        n.number = 1;
        n.zone = &zone;
        n.T = 293.15;
        n.volume = 50;
        n.variable_pressure = true;
        n.variable_conc = true;
        n.C = {0.0};
        net.nodes.push_back(n);
        SolverNode a{};
        a.kind = NODE_AMBIENT;
        a.zone = &ambient_zone;
        a.T = 293.15;
        a.C = {0.0};
        net.nodes.push_back(a);
        fan_data.flow = 0.05f;
        fan.type = FE_FAN_CMF;
        fan.data = &fan_data;
        hole_data.head.coef = (float)(0.6 * 0.05 * std::sqrt(2.0));
        hole_data.head.expt = 0.5f;
        hole_data.area = 0.05f;
        hole.type = FE_PLR_ORFC;
        hole.data = &hole_data;
        for (int i = 0; i < 2; i++) {
            SolverLink l{};
            l.kind = LINK_PATH;
            l.number = i + 1;
            l.from = i == 0 ? 0 : 1;
            l.to = i == 0 ? 1 : 0;
            l.element = i == 0 ? &fan : &hole;
            l.mult = 1;
            net.links.push_back(l);
            paths[i].number = i + 1;
        }
        PthLst = path_slots;
        path_count = 2;
        network_conditions(&net, 1, 0);
        M = net.nodes[0].rho * 50;
        element.species = &gas;
        element.kind = CSE_CCF;
        element.data = &ccf;
        css.number = 1;
        css.zone = &zone;
        css.element = &element;
        css.mult = 1;
        CssLst = css_slots;
        css_count = 1;
    }
    ~ControlWorld() {
        Ctm = nullptr;
        ctm_count = 0;
        PthLst = nullptr;
        path_count = 0;
        CssLst = nullptr;
        css_count = 0;
        CtLst = nullptr;
        control_node_count = 0;
    }
    // A node of the kind with its inputs, sequenced after the nodes before it.
    ControlNode* add(int kind, ControlNode* in1 = nullptr, ControlNode* in2 = nullptr) {
        auto node = std::make_unique<ControlNode>();
        control_node_init(node.get(), kind);
        node->input1 = in1;
        node->input2 = in2;
        if (control_type_sizes[kind] > 0) {
            blocks.emplace_back(new char[(size_t)control_type_sizes[kind]]());
            node->data = blocks.back().get();
            control_data_defaults(kind, node->data);
        }
        node->number = (int32_t)slots.size();
        node->seq = node->number;
        slots.push_back(node.get());
        nodes.push_back(std::move(node));
        CtLst = slots.data();
        control_node_count = (int32_t)slots.size() - 1;
        return slots.back();
    }
    ControlNode* constant(double v) {
        ControlNode* n = add(CTRL_SET);
        static_cast<ControlValueData*>(n->data)->value = (float)v;
        return n;
    }
    template <class T>
    T* data(ControlNode* n) {
        return static_cast<T*>(n->data);
    }
    ControlNode* zone_sensor(int quantity) {
        ControlNode* n = add(CTRL_SNS);
        auto* d = data<ControlSensorData>(n);
        d->gain = 1;
        d->object = &zone;
        d->object_number = 1;
        d->object_kind = SENSED_ZONE;
        d->quantity = (int16_t)quantity;
        d->species = &gas;
        return n;
    }
    std::string prepare() { return controls_prepare(&net, nullptr); }
    double out(const ControlNode* n) const { return control_output(net, n); }
    // One calculation step as the run takes it: conditions, controls, airflow, contaminants.
    std::string step(double t, double dt) {
        network_conditions(&net, 1, (int32_t)std::fmod(t, 86400.0));
        std::string bad = controls_step(&net, t, 1, (int32_t)std::fmod(t, 86400.0));
        if (!bad.empty()) return bad;
        network_airflow(&net);
        if (!net.converged) return "airflow not converged";
        if (!network_contaminant_step(&net, dt, t)) return "contaminants";
        return "";
    }
    double C() const { return net.nodes[0].C[0]; }
};

TEST(SolverControls, EveryKindAgainstItsFormula) {
    struct Case {
        const char* name;
        int kind;
        double x, y;
        std::function<void(ControlWorld&, ControlNode*)> setup;
        double expected;
    };
    auto none = [](ControlWorld&, ControlNode*) {};
    const Case cases[] = {
        {"split", CTRL_PAS, 2.5, 0, none, 2.5},
        {"modify: (x - offset) gain", CTRL_MOD, 3, 0,
         [](ControlWorld& w, ControlNode* n) { *w.data<ControlModifierData>(n) = {1, 2}; }, 4},
        {"report: (x - offset) gain", CTRL_LOG, 300, 0,
         [](ControlWorld& w, ControlNode* n) {
             w.data<ControlReportData>(n)->offset = 273.15f;
             w.data<ControlReportData>(n)->gain = 1;
         },
         300 - 273.15f},
        {"absolute", CTRL_ABS, -2, 0, none, 2},
        {"binary of 0.3", CTRL_BIN, 0.3, 0, none, 1},
        {"binary of 0", CTRL_BIN, 0, 0, none, 0},
        {"not", CTRL_INV, 1, 0, none, 0},
        {"and", CTRL_AND, 1, 0, none, 0},
        {"or", CTRL_OR, 1, 0, none, 1},
        {"xor", CTRL_XOR, 1, 1, none, 0},
        {"add", CTRL_ADD, 2, 3, none, 5},
        {"subtract input 2 from input 1", CTRL_SUB, 2, 3, none, -1},
        {"multiply", CTRL_MUL, 2, 3, none, 6},
        {"divide input 1 by input 2", CTRL_DIV, 3, 2, none, 1.5},
        {"lower limit switch on below the limit", CTRL_LLS, 1, 2, none, 1},
        {"upper limit switch off below the limit", CTRL_ULS, 1, 2, none, 0},
        {"lower limit control", CTRL_LLC, 1, 2, none, 2},
        {"upper limit control", CTRL_ULC, 1, 2, none, 1},
        {"lower band switch on below the limit", CTRL_LBS, 1, 2, none, 1},
        {"upper band switch off below the limit", CTRL_UBS, 1, 2, none, 0},
        {"proportional: Kp x", CTRL_PC1, 1.2, 0,
         [](ControlWorld& w, ControlNode* n) { w.data<ControlPropData>(n)->kp = 0.5f; }, 0.6},
        {"proportional held at 1", CTRL_PC1, 1, 0,
         [](ControlWorld& w, ControlNode* n) { w.data<ControlPropData>(n)->kp = 2; }, 1},
        {"proportional held at 0", CTRL_PC1, -1, 0,
         [](ControlWorld& w, ControlNode* n) { w.data<ControlPropData>(n)->kp = 2; }, 0},
        {"PI at the first step: Kp x", CTRL_PI1, 1, 0,
         [](ControlWorld& w, ControlNode* n) { *w.data<ControlPiData>(n) = {0.25f, 0.01f, 0, 0}; }, 0.25},
        {"exp", CTRL_EXP, 1, 0, none, std::exp(1.0)},
        {"ln", CTRL_LGN, 2, 0, none, std::log(2.0)},
        {"log10", CTRL_LG1, 1000, 0, none, 3},
        {"pow", CTRL_POW, 2, 10, none, 1024},
        {"sqrt", CTRL_SQT, 2.25, 0, none, 1.5},
        {"polynomial 1 + 2x + 3x2 at 2", CTRL_PLY, 2, 0,
         [](ControlWorld& w, ControlNode* n) { *w.data<ControlPolyData>(n) = {2, {1, 2, 3, 9, 9, 9, 9, 9, 9, 9}}; },
         17},
        {"sin", CTRL_SIN, 0.5, 0, none, std::sin(0.5)},
        {"cos", CTRL_COS, 0.5, 0, none, std::cos(0.5)},
        {"tan", CTRL_TAN, 0.5, 0, none, std::tan(0.5)},
        {"mod", CTRL_MDU, 7, 3, none, 1},
        {"ceiling", CTRL_CEL, 1.2, 0, none, 2},
        {"floor", CTRL_FLR, -1.2, 0, none, -2},
        {"hysteresis from rest: (x - slack) / (1 - slack)", CTRL_HYS, 0.5, 0,
         [](ControlWorld& w, ControlNode* n) { w.data<ControlHysteresisData>(n)->slack = 0.1f; }, 0.4f / 0.9f},
        {"integrate at the first step", CTRL_INT, 2, 0, none, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControlWorld w;
        ControlNode* a = w.constant(c.x);
        ControlNode* b = w.constant(c.y);
        ControlNode* n = w.add(c.kind, a, control_type_inputs[c.kind] == 2 ? b : nullptr);
        c.setup(w, n);
        ASSERT_EQ(w.prepare(), "");
        ASSERT_EQ(controls_step(&w.net, 0, 1, 0), "");
        EXPECT_NEAR(w.out(n), c.expected, 1e-6 * std::max(1.0, std::fabs(c.expected)));
    }
}

TEST(SolverControls, ListNodesPhantomsAndSuperNodesTakeTheirInputs) {
    ControlWorld w;
    ControlNode* in[3] = {w.constant(2), w.constant(-1), w.constant(5)};
    ControlNode* list[4] = {};
    const int kinds[4] = {CTRL_SUM, CTRL_AVG, CTRL_MAX, CTRL_MIN};
    const double expected[4] = {6, 2, 5, -1};
    std::vector<ControlNode*> items(in, in + 3);
    items.push_back(nullptr);
    for (int k = 0; k < 4; k++) {
        list[k] = w.add(kinds[k]);
        auto* d = w.data<ControlInputList>(list[k]);
        d->count = 3;
        d->capacity = 3;
        d->items = items.data();
    }
    ControlNode* phantom = w.add(CTRL_SPH, in[2]);
    ControlNode* member = w.add(CTRL_MOD, in[0]);
    *w.data<ControlModifierData>(member) = {0, 10};
    ControlNode* super = w.add(CTRL_SUP, in[1]);
    w.data<ControlSuperNodeData>(super)->output_member = member;
    ASSERT_EQ(w.prepare(), "");
    ASSERT_EQ(controls_step(&w.net, 0, 1, 0), "");
    for (int k = 0; k < 4; k++) EXPECT_DOUBLE_EQ(w.out(list[k]), expected[k]) << control_type_names[kinds[k]];
    EXPECT_DOUBLE_EQ(w.out(phantom), 5);
    EXPECT_DOUBLE_EQ(w.out(super), 20);  // its output member's value
}

// A super node sequenced before its members passes on its output member's value of the same
// step, and a node reading the super node sees that value too.
TEST(SolverControls, SuperNodeFollowsItsMembersInTheSameStep) {
    ControlWorld w;
    ControlNode* x = w.constant(0);
    auto& xv = w.data<ControlValueData>(x)->value;
    ControlNode* super = w.add(CTRL_SUP, x);
    ControlNode* first = w.add(CTRL_MOD, x);
    *w.data<ControlModifierData>(first) = {1, 2};
    ControlNode* output = w.add(CTRL_MOD, first);
    *w.data<ControlModifierData>(output) = {0, 10};
    w.data<ControlSuperNodeData>(super)->output_member = output;
    ControlNode* reader = w.add(CTRL_ABS, super);
    ASSERT_EQ(w.prepare(), "");
    for (int step = 0; step < 4; step++) {
        xv = (float)(3 * step - 4);
        ASSERT_EQ(controls_step(&w.net, 60.0 * step, 1, 60 * step), "");
        const double members = (xv - 1) * 2 * 10;
        EXPECT_DOUBLE_EQ(w.out(output), members) << step;
        EXPECT_DOUBLE_EQ(w.out(super), members) << step;
        EXPECT_DOUBLE_EQ(w.out(reader), std::fabs(members)) << step;
    }
}

TEST(SolverControls, KindsThatRememberFollowTheirSteps) {
    ControlWorld w;
    ControlNode* x = w.constant(0);
    auto& xv = w.data<ControlValueData>(x)->value;
    ControlNode* reset = w.constant(0);
    auto& rv = w.data<ControlValueData>(reset)->value;
    ControlNode* integral = w.add(CTRL_INT, x, reset);
    ControlNode* average = w.add(CTRL_RAV, x);
    w.data<ControlRunAvgData>(average)->span = 30;
    ControlNode* expo = w.add(CTRL_DLX, x);
    *w.data<ControlDelayExpData>(expo) = {100, 50};
    ControlNode* pi = w.add(CTRL_PI1, x);
    *w.data<ControlPiData>(pi) = {0.1f, 0.01f, 0, 0};
    ControlNode* hys = w.add(CTRL_HYS, x);
    w.data<ControlHysteresisData>(hys)->slack = 0.1f;
    ControlNode* limit = w.constant(1);
    ControlNode* band = w.add(CTRL_UBS, x, limit);
    w.data<ControlBandData>(band)->width = 0.5f;
    ASSERT_EQ(w.prepare(), "");

    struct Step {
        double t, x, reset;
        double integral, average, expo, pi, hys, band;
    };
    const double e = std::exp(-0.1);  // dt 10 s over tau 100 s
    const Step steps[] = {
        {0, 0, 0, 0, 0, 0, 0, 0, 0},
        {10, 1, 0, 10, 0.5, 1 - e, 0.1 + 0.1, 1, 0},
        {20, 1, 0, 20, 2.0 / 3, 1 - e * e, 0.1 + 0.2, 1, 0},
        {30, 1.2, 0, 32, (1 + 1 + 1.2) / 3, 1.2 - (1.2 - (1 - e * e)) * e, 0.12 + 0.32, 1, 1},
        {40, 0.9, 1, 0, (1 + 1.2 + 0.9) / 3, 0, 0, 0, 1},
        {50, 0.3, 0, 3, (1.2 + 0.9 + 0.3) / 3, 0, 0, 0, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.t);
        xv = (float)s.x;
        rv = (float)s.reset;
        ASSERT_EQ(controls_step(&w.net, s.t, 1, (int32_t)s.t), "");
        EXPECT_NEAR(w.out(integral), s.integral, 1e-5);
        EXPECT_NEAR(w.out(average), s.average, 1e-6);
        EXPECT_NEAR(w.out(band), s.band, 1e-12);
        if (s.t <= 30) {
            EXPECT_NEAR(w.out(expo), s.expo, 1e-6);
            EXPECT_NEAR(w.out(pi), s.pi, 1e-6);
            EXPECT_NEAR(w.out(hys), s.hys, 1e-6);
        }
    }
    // The same instant again changes nothing that integrates.
    ASSERT_EQ(controls_step(&w.net, 50, 1, 50), "");
    EXPECT_NEAR(w.out(integral), 3, 1e-5);
}

// A PI controller (Kp 0.1, Ki 1e-3) under a standing error reaches its limit and stays on it
// at any step length, and leaves it as soon as the error turns. Hand figures: the output is
// 0.1 e + 1e-3 e t until the step that would carry it past a limit, where the integral stops
// at 1 - 0.1 e (or -0.1 e at 0). A step's increase used to be dropped whole there, leaving the
// output at 0.7 (600 s steps) for good.
TEST(SolverControls, PiControllerReachesItsLimitAtEveryStepLength) {
    struct Phase {
        int steps;  // from the step after the last phase's last
        double e;
        std::vector<std::pair<int, double>> outputs;  // (step within the phase, output)
    };
    struct Case {
        const char* name;
        double dt;
        std::vector<Phase> phases;
    };
    const Case cases[] = {
        {"600 s steps",
         600,
         // 0.1 + 0.6 n until 1, where the integral is 0.9 = 1 - 0.1 e.
         {{144, 1, {{0, 0.1}, {1, 0.7}, {2, 1}, {143, 1}}},
          // 0.9 - 0.05 - 0.3 n until 0, where the integral is 0.05 = -0.1 e.
          {20, -0.5, {{0, 0.55}, {1, 0.25}, {2, 0}, {19, 0}}},
          // Off 0 at once: 0.1 + 0.05 + 0.6.
          {1, 1, {{0, 0.75}}}}},
        {"60 s steps",
         60,
         {{200, 1, {{0, 0.1}, {1, 0.16}, {14, 0.94}, {15, 1}, {199, 1}}},
          // 0.9 - 0.05 - 0.03 n: 0.01 at the 28th step, 0 from the 29th.
          {100, -0.5, {{0, 0.82}, {27, 0.01}, {28, 0}, {99, 0}}},
          {1, 1, {{0, 0.1 + 0.05 + 0.06}}}}},
        {"a negative error from the start holds the output at 0",
         600,
         {{10, -0.5, {{0, 0}, {1, 0}, {9, 0}}}, {1, 1, {{0, 0.1 + 0.6}}}}},
        {"a proportional part alone beyond the limit leaves the integral as it was",
         600,
         {{3, 1, {{2, 1}}},  // integral 0.9
          {1, 20, {{0, 1}}},
          {1, 1, {{0, 1}}},  // 0.1 + 0.9 + 0.6, held at 1 with the integral 0.9
          {1, -0.5, {{0, 0.55}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControlWorld w;
        ControlNode* x = w.constant(0);
        auto& e = w.data<ControlValueData>(x)->value;
        ControlNode* pi = w.add(CTRL_PI1, x);
        *w.data<ControlPiData>(pi) = {0.1f, 1e-3f, 0, 0};
        ASSERT_EQ(w.prepare(), "");
        int step = 0;
        for (const Phase& ph : c.phases) {
            e = (float)ph.e;
            size_t next = 0;
            for (int k = 0; k < ph.steps; k++, step++) {
                const double t = c.dt * step;
                ASSERT_EQ(controls_step(&w.net, t, 1 + (int32_t)(t / 86400), (int32_t)std::fmod(t, 86400.0)),
                          "");
                const double out = w.out(pi);
                ASSERT_GE(out, 0.0);
                ASSERT_LE(out, 1.0);
                if (next < ph.outputs.size() && ph.outputs[next].first == k) {
                    EXPECT_NEAR(out, ph.outputs[next].second, 1e-6) << "error " << ph.e << ", step " << k;
                    next++;
                }
            }
            EXPECT_EQ(next, ph.outputs.size());
        }
    }
}

// The delay schedules of the delay-by-schedule tests: a rise over 100 s, a fall over 200 s.
struct DelayRamps {
    int32_t up_t[2] = {0, 100}, down_t[2] = {0, 200};
    float up_v[2] = {0, 1}, down_v[2] = {1, 0};
    DaySchedule up{}, down{};
    DelayRamps() {
        up.count = down.count = 2;
        up.flags = down.flags = DAY_SHAPE_TRAPEZOIDAL;
        up.times = up_t;
        up.values = up_v;
        down.times = down_t;
        down.values = down_v;
    }
    DelayRamps(const DelayRamps&) = delete;
};

TEST(SolverControls, DelayByScheduleFollowsTheRampsFromTheChange) {
    ControlWorld w;
    ControlNode* x = w.constant(0);
    auto& xv = w.data<ControlValueData>(x)->value;
    DelayRamps ramps;
    DaySchedule &up = ramps.up, &down = ramps.down;
    ControlNode* delay = w.add(CTRL_DLS, x);
    *w.data<ControlDelayScheduleData>(delay) = {&up, &down};
    ASSERT_EQ(w.prepare(), "");
    // A change counts from the start of the step it enters in: the rise from 0 s, the fall from 150 s.
    const struct {
        double t, x, out;
    } steps[] = {{0, 0, 0},   {10, 2, 0.2},  {60, 2, 1.2},  {110, 2, 2},
                 {150, 2, 2}, {160, 0, 1.9}, {260, 0, 0.9}, {360, 0, 0}};
    for (const auto& s : steps) {
        xv = (float)s.x;
        ASSERT_EQ(controls_step(&w.net, s.t, 1, (int32_t)s.t), "");
        EXPECT_NEAR(w.out(delay), s.out, 1e-6) << s.t;
    }
}

// The state saved mid-ramp (a cyclic day gone back in time included) and loaded into a fresh
// run: the run loaded goes on exactly as the one saved, and saves the same state again.
TEST(SolverControls, SavedStateCarriesEveryKindThatRemembers) {
    DelayRamps ramps;
    DaySchedule &up = ramps.up, &down = ramps.down;
    struct Run {
        ControlWorld w;
        float* x = nullptr;
        std::vector<ControlNode*> nodes;
        Run(DaySchedule* up, DaySchedule* down) {
            ControlNode* in = w.constant(0);
            x = &w.data<ControlValueData>(in)->value;
            ControlNode* avg = w.add(CTRL_RAV, in);
            w.data<ControlRunAvgData>(avg)->span = 100;
            ControlNode* dls = w.add(CTRL_DLS, in);
            *w.data<ControlDelayScheduleData>(dls) = {up, down};
            ControlNode* dlx = w.add(CTRL_DLX, in);
            *w.data<ControlDelayExpData>(dlx) = {100, 50};
            ControlNode* pi = w.add(CTRL_PI1, in);
            *w.data<ControlPiData>(pi) = {0.1f, 0.001f, 0, 0};
            ControlNode* band = w.add(CTRL_UBS, in, w.constant(1));
            w.data<ControlBandData>(band)->width = 0.5f;
            nodes = {avg, dls, dlx, pi, band, w.add(CTRL_INT, in)};
        }
        std::vector<double> step(double t, double x_value) {
            *x = (float)x_value;
            EXPECT_EQ(controls_step(&w.net, t, 1, (int32_t)std::fmod(t, 86400.0)), "");
            std::vector<double> out;
            for (const ControlNode* n : nodes) out.push_back(w.out(n));
            return out;
        }
        std::vector<double> saved() const {
            std::vector<double> v;
            controls_state_save(w.net, &v);
            return v;
        }
    };
    Run first(&up, &down);
    ASSERT_EQ(first.w.prepare(), "");
    const struct {
        double t, x;
    } before[] = {{86000, 0}, {86100, 2}, {86160, 2}, {60, 1.5}};  // the last: the cyclic day again
    for (const auto& s : before) first.step(s.t, s.x);
    const std::vector<double> state = first.saved();
    Run second(&up, &down);
    ASSERT_EQ(second.w.prepare(), "");
    ASSERT_EQ(controls_state_load(&second.w.net, state.data(), state.size(), 60), "");
    EXPECT_EQ(second.saved(), state);
    EXPECT_NE(controls_state_load(&second.w.net, state.data(), state.size() - 1, 60), "");
    Run again(&up, &down);
    ASSERT_EQ(again.w.prepare(), "");
    for (const auto& s : before) again.step(s.t, s.x);
    const struct { double t, x; } after[] = {{120, 1.5}, {200, 0}, {330, 0}, {600, 3}};
    for (const auto& s : after) {
        const std::vector<double> out = second.step(s.t, s.x);
        EXPECT_EQ(out, again.step(s.t, s.x)) << s.t;
        // The average of the samples within the span of 100 s: at 60 s (x 2, taken at 86160
        // before the day began again) and 120 s.
        if (s.t == 120) EXPECT_DOUBLE_EQ(out[0], (2 + 1.5) / 2);
    }
}

TEST(SolverControls, SensorLagsByItsTimeConstantAndScales) {
    ControlWorld w;
    ControlNode* T = w.zone_sensor(SENSE_TEMPERATURE);
    auto* d = w.data<ControlSensorData>(T);
    d->offset = 273.15f;
    d->gain = 2;
    d->time_constant = 120;
    ASSERT_EQ(w.prepare(), "");
    ASSERT_EQ(controls_step(&w.net, 0, 1, 0), "");
    EXPECT_NEAR(w.out(T), (293.15 - 273.15) * 2, 1e-4);
    w.net.nodes[0].T = 303.15;
    ASSERT_EQ(controls_step(&w.net, 60, 1, 60), "");
    EXPECT_NEAR(w.out(T), 40 + (60 - 40) * (1 - std::exp(-0.5)), 1e-4);
}

// Each sensor reads the network as it stands at every step, also once what it reads has been
// found: the zone's or outdoors' concentration, temperature and pressure, a path's flow and
// pressure drop, and 0 for an object the network lacks.
TEST(SolverControls, SensorsReadTheirNodeOrLinkAtEveryStep) {
    const struct {
        int16_t kind;
        int32_t number;  // -1 outdoors
        int16_t quantity;
        double first, second;
    } cases[] = {
        {SENSED_ZONE, 1, SENSE_MASS_FRACTION, 1e-5, 3e-5},  {SENSED_ZONE, 1, SENSE_TEMPERATURE, 293.15, 300},
        {SENSED_ZONE, 1, SENSE_GAGE_PRESSURE, -2, 5},       {SENSED_ZONE, -1, SENSE_MASS_FRACTION, 4e-6, 6e-6},
        {SENSED_ZONE, -1, SENSE_TEMPERATURE, 293.15, 280},  {SENSED_ZONE, 7, SENSE_MASS_FRACTION, 0, 0},
        {SENSED_PATH, 2, SENSE_FLOW_RATE, 0.04, 0.07},      {SENSED_PATH, 2, SENSE_PRESSURE_DROP, 1.5, 3},
        {SENSED_PATH, 1, SENSE_FLOW_RATE, 0.05, 0.01},      {SENSED_PATH, 9, SENSE_FLOW_RATE, 0, 0},
    };
    for (const auto& c : cases) {
        ControlWorld w;
        // A node before the sensor keeps it away from the first state.
        w.constant(1);
        ControlNode* n = w.zone_sensor(c.quantity);
        auto* d = w.data<ControlSensorData>(n);
        d->object_kind = c.kind;
        d->object_number = c.number;
        d->object = nullptr;
        if (c.kind == SENSED_ZONE && c.number == 1) d->object = &w.zone;
        if (c.kind == SENSED_ZONE && c.number < 0) d->object = (void*)&ambient_zone;
        if (c.kind == SENSED_PATH && c.number <= 2) d->object = &w.paths[c.number - 1];
        ASSERT_EQ(w.prepare(), "");
        const size_t node = c.number < 0 ? 1 : 0;
        const size_t link = c.kind == SENSED_PATH && c.number <= 2 ? (size_t)c.number - 1 : 0;
        auto set = [&](double v) {
            SolverNode& at = w.net.nodes[node];
            SolverLink& l = w.net.links[link];
            if (c.kind == SENSED_PATH && c.quantity == SENSE_FLOW_RATE) l.flow = v;
            else if (c.kind == SENSED_PATH) l.dP = v;
            else if (c.quantity == SENSE_MASS_FRACTION) at.C[0] = v;
            else if (c.quantity == SENSE_TEMPERATURE) at.T = v;
            else at.P = v;
        };
        const std::string what = std::to_string(c.kind) + " " + std::to_string(c.number) + " " +
                                 std::to_string(c.quantity);
        if (c.first != 0) set(c.first);
        ASSERT_EQ(controls_step(&w.net, 60, 1, 60), "");
        EXPECT_DOUBLE_EQ(w.out(n), c.first) << what;
        if (c.second != 0) set(c.second);
        ASSERT_EQ(controls_step(&w.net, 120, 1, 120), "");
        EXPECT_DOUBLE_EQ(w.out(n), c.second) << what;
    }
}

// The outputs of nodes and of the controls of sources/sinks are found when the records were
// renumbered or given another control after the run was prepared, and are 0 for a node
// outside the list.
TEST(SolverControls, OutputsAreFoundForRecordsRenumberedSinceThePreparation) {
    ControlWorld w;
    ControlNode* a = w.constant(0.25);
    ControlNode* b = w.constant(0.75);
    ControlNode* c = w.constant(-3);
    w.css.control = a;
    ASSERT_EQ(w.prepare(), "");
    ASSERT_EQ(controls_step(&w.net, 0, 1, 0), "");
    ControlNode outside{};
    outside.number = 1;  // the number of another node
    struct Change {
        const char* what;
        std::function<void()> apply;
        double a, b, c, css;
    };
    const Change changes[] = {
        {"as prepared", [] {}, 0.25, 0.75, -3, 0.25},
        {"nodes swap numbers",
         [&] {
             a->number = 2;
             b->number = 1;
         },
         0.25, 0.75, -3, 0.25},
        {"a node's number beyond the list", [&] { c->number = 40; }, 0.25, 0.75, -3, 0.25},
        {"the source/sink takes another control", [&] { w.css.control = b; }, 0.25, 0.75, -3, 0.75},
        {"the source/sink renumbered", [&] { w.css.number = 5; }, 0.25, 0.75, -3, 0.75},
        {"its control below 0", [&] { w.css.control = c; }, 0.25, 0.75, -3, 0},
        {"its control outside the list", [&] { w.css.control = &outside; }, 0.25, 0.75, -3, 0},
    };
    for (const Change& ch : changes) {
        ch.apply();
        EXPECT_EQ(w.out(a), ch.a) << ch.what;
        EXPECT_EQ(w.out(b), ch.b) << ch.what;
        EXPECT_EQ(w.out(c), ch.c) << ch.what;
        EXPECT_EQ(w.out(&outside), 0.0) << ch.what;
        EXPECT_EQ(control_css_factor(w.net, &w.css, 0.5), ch.css) << ch.what;
    }
}

// Two occupants listed for the run while the object lives: the first in `zone` all day, the
// second where `times` and `zones` put it, on every day type.
struct TwoOccupants {
    int32_t times_stay[2] = {0, 86400};
    Zone* zones_stay[2];
    std::vector<int32_t> times;
    std::vector<Zone*> zones;
    OccupancySchedule stay{}, moves{};
    OccupantExposure occupants[2]{};
    ListedOccupants listed{{&occupants[0], &occupants[1]}};
    TwoOccupants(Zone* zone, std::vector<int32_t> t, std::vector<Zone*> z)
        : zones_stay{zone, zone}, times(std::move(t)), zones(std::move(z)) {
        stay.count = 2;
        stay.times = times_stay;
        stay.zones = zones_stay;
        moves.count = (decltype(moves.count))times.size();
        moves.times = times.data();
        moves.zones = zones.data();
        for (int d = 0; d < 12; d++) {
            occupants[0].occupancy[d] = &stay;
            occupants[1].occupancy[d] = &moves;
        }
    }
};

// Two occupants in the zone, one of them leaving for outdoors at 1 h: every occupancy sensor of
// the zone counts them anew at each step.
TEST(SolverControls, OccupancySensorsCountTheOccupantsOfEachStep) {
    ControlWorld w;
    TwoOccupants occupants(&w.zone, {0, 3600, 86400}, {&w.zone, &ambient_zone, &ambient_zone});
    ControlNode* a = w.zone_sensor(SENSE_OCCUPANCY);
    ControlNode* b = w.zone_sensor(SENSE_OCCUPANCY);
    ASSERT_EQ(w.prepare(), "");
    const struct {
        int32_t time;
        double in_zone;
    } steps[] = {{0, 2}, {1800, 2}, {3600, 1}, {7200, 1}};
    for (const auto& s : steps) {
        w.net.day_type = 1;
        w.net.time = s.time;
        ASSERT_EQ(controls_step(&w.net, s.time, 1, s.time), "");
        EXPECT_EQ(w.out(a), s.in_zone) << s.time;
        EXPECT_EQ(w.out(b), s.in_zone) << s.time;
    }
}

// Over a step a sensor takes the occupants' presence in force over it, as a step takes every
// schedule: a zone counts each occupant for its share of the step, an occupant's sensor reads
// the zones it stays in for their shares, and a move at the step's end belongs to the next step.
// One occupant stays in the zone, the other is outdoors from 1 h to 1.5 h.
TEST(SolverControls, OccupantSensorsTakeThePresenceOverTheStep) {
    ControlWorld w;
    TwoOccupants occupants(&w.zone, {0, 3600, 5400, 86400}, {&w.zone, &ambient_zone, &w.zone, &w.zone});
    w.net.nodes[0].C = {0.3};
    w.net.nodes[1].C = {0.1};
    ControlNode* count = w.zone_sensor(SENSE_OCCUPANCY);
    ControlNode* reads = w.add(CTRL_SNS);
    auto* d = w.data<ControlSensorData>(reads);
    d->gain = 1;
    d->object_number = 2;
    d->object_kind = SENSED_OCCUPANT;
    d->quantity = SENSE_MASS_FRACTION;
    d->species = &w.gas;
    ASSERT_EQ(w.prepare(), "");
    const struct {
        const char* what;
        int32_t time, span;
        double in_zone, read;
    } steps[] = {
        {"both in the zone over the step", 1800, 1800, 2, 0.3},
        {"a move at the step's end belongs to the next step", 3600, 1800, 2, 0.3},
        {"out for half of the step", 4500, 1800, 1.5, 0.5 * 0.3 + 0.5 * 0.1},
        {"out over the step, back at its end", 5400, 1800, 1, 0.1},
        {"back after half of the step", 5700, 600, 1.5, 0.5 * 0.1 + 0.5 * 0.3},
        {"an instant takes who is there, a move at it included", 3600, 0, 1, 0.1},
        {"an instant of the return", 5400, 0, 2, 0.3},
    };
    double t = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        w.net.day_type = 1;
        w.net.time = s.time;
        w.net.span = s.span;
        t += 86400;
        ASSERT_EQ(controls_step(&w.net, t, 1, s.time), "");
        EXPECT_NEAR(w.out(count), s.in_zone, 1e-15);
        EXPECT_NEAR(w.out(reads), s.read, 1e-15);
    }
}

TEST(SolverControls, ANodeWithoutASoundValueIsAFaultNamingIt) {
    const struct {
        int kind;
        double x, y;
    } cases[] = {{CTRL_LGN, -1, 0}, {CTRL_LG1, 0, 0}, {CTRL_SQT, -4, 0}, {CTRL_DIV, 1, 0}, {CTRL_MDU, 1, 0}};
    for (const auto& c : cases) {
        ControlWorld w;
        ControlNode* n = w.add(c.kind, w.constant(c.x), w.constant(c.y));
        std::strcpy(n->name, "bad");
        ASSERT_EQ(w.prepare(), "");
        EXPECT_EQ(controls_step(&w.net, 0, 1, 0), "control node 3 (bad) gives a value that is not finite")
            << control_type_names[c.kind];
    }
}

// The fan of path 1 is switched by an upper band switch on the zone's concentration: on above
// 2e-5 kg/kg, off again below 1e-5. Each step is implicit: M (C - C0) / dt = G - F f C, with
// the fan factor f that the controls set from the concentration of the step before.
TEST(SolverControls, ThermostatLikeLoopMatchesTheHandCalculation) {
    ControlWorld w;
    const double G = 1e-6, F = (double)0.2f, dt = 60;
    w.ccf.G = (float)G;
    w.fan_data.flow = 0.2f;
    ControlNode* sensor = w.zone_sensor(SENSE_MASS_FRACTION);
    ControlNode* on = w.add(CTRL_UBS, sensor, w.constant(2e-5));
    w.data<ControlBandData>(on)->width = 1e-5f;
    w.paths[0].control = on;
    ASSERT_EQ(w.prepare(), "");
    double C = 0;
    int fan = 0, switches = 0;
    for (int i = 1; i <= 200; i++) {
        const double t = i * dt;
        ASSERT_EQ(w.step(t, dt), "") << t;
        // What the switch saw: the concentration of the step before.
        const int was = fan;
        if (C > 2e-5) fan = 1;
        else if (C < 1e-5) fan = 0;
        switches += fan != was;
        C = (w.M * C + dt * G) / (w.M + dt * F * fan);
        ASSERT_NEAR(w.C(), C, 1e-6 * C) << "step " << i;
        EXPECT_NEAR(w.net.links[0].flow, F * fan, 1e-9);
    }
    EXPECT_GE(switches, 3);  // on, off and on again
}

// Proportional control of the fan: f = Kp (C - 1e-5), held within 0..1; the sensor's offset
// gives the difference.
TEST(SolverControls, ProportionalControlMatchesTheHandCalculation) {
    ControlWorld w;
    const double G = 1e-6, F = 0.05, dt = 60, Kp = 4e4;
    w.ccf.G = (float)G;
    ControlNode* sensor = w.zone_sensor(SENSE_MASS_FRACTION);
    w.data<ControlSensorData>(sensor)->offset = 1e-5f;
    ControlNode* p = w.add(CTRL_PC1, sensor);
    w.data<ControlPropData>(p)->kp = (float)Kp;
    w.paths[0].control = p;
    ASSERT_EQ(w.prepare(), "");
    double C = 0, f = 0;
    for (int i = 1; i <= 120; i++) {
        const double t = i * dt;
        ASSERT_EQ(w.step(t, dt), "");
        f = std::min(1.0, std::max(0.0, Kp * (C - (double)1e-5f)));
        C = (w.M * C + dt * G) / (w.M + dt * F * f);
        ASSERT_NEAR(w.C(), C, 1e-6 * C) << "step " << i;
    }
    // It settles where G = F f C with f = Kp (C - 1e-5).
    EXPECT_GT(f, 0.0);
    EXPECT_LT(f, 1.0);
    EXPECT_NEAR(G, F * f * C, 1e-3 * G);
}

TEST(SolverControls, ActuatorsSetTemperaturesAndSourceRates) {
    ControlWorld w;
    const double G = 1e-6, dt = 60;
    w.ccf.G = (float)G;
    w.zone.control = w.constant(303.15);
    w.css.control = w.constant(0.25);
    w.paths[0].control = w.constant(0);  // the fan off: a closed zone
    ASSERT_EQ(w.prepare(), "");
    const double rho = w.net.nodes[0].rho;
    ASSERT_EQ(w.step(dt, dt), "");
    EXPECT_DOUBLE_EQ(w.net.nodes[0].T, (double)303.15f);
    EXPECT_NEAR(w.net.nodes[0].rho, rho * 293.15 / (double)303.15f, 1e-12);
    EXPECT_NEAR(w.C(), 0.25 * G * dt / (w.net.nodes[0].rho * 50), 1e-9 * G);
}

// A schedule changing inside hourly steps times a zone's concentration (a sensor without a time
// constant), plus a constant, sets two sources: their control's pieces over each step are the
// schedule's pieces with the nodes worked out for each (against the formula), the same pieces for
// both sources and for each asking again in the step, worked out anew at the next step (the sensor
// reads another concentration) and after the controls' state is put back.
TEST(SolverControls, AComputingNodesPiecesAreWorkedOutOncePerStepForEverySource) {
    ControlWorld w;
    int32_t times[6] = {0, 1830, 3000, 5400, 7290, 86400};
    float values[6] = {0.2f, 1, 0.5f, 0, 0.7f, 0.7f};
    SameEveryDay input{6, times, values};
    w.ccf.G = 1e-5f;
    ControlNode* sch = w.add(CTRL_SCH);
    w.data<ControlScheduleData>(sch)->schedule = &input.week;
    ControlNode* sensor = w.zone_sensor(SENSE_MASS_FRACTION);
    w.data<ControlSensorData>(sensor)->gain = 1000;
    ControlNode* plus = w.add(CTRL_ADD, w.add(CTRL_MUL, sch, sensor), w.constant(0.1));
    w.css.control = plus;
    Css other = w.css;
    other.number = 2;
    Css* slots[3] = {nullptr, &w.css, &other};
    CssLst = slots;
    css_count = 2;
    ASSERT_EQ(w.prepare(), "");
    uint64_t made_before = 0;
    for (int32_t t = 0; t <= 3 * 3600; t += 3600) {
        SCOPED_TRACE(t);
        network_conditions(&w.net, 1, t, t == 0 ? 0 : 3600);
        ASSERT_EQ(controls_step(&w.net, t, 1, t), "");
        network_airflow(&w.net);
        ASSERT_TRUE(w.net.converged);
        const ControlPieces got = control_css_pieces(w.net, &w.css);
        if (t == 0) {
            EXPECT_EQ(got.pieces, nullptr);  // no step yet
            ASSERT_TRUE(network_contaminant_step(&w.net, 3600, t));
            continue;
        }
        ASSERT_NE(got.pieces, nullptr);
        // The schedule's pieces inside the step, each times the sensor's reading plus 0.1.
        const double read = w.out(sensor);
        std::vector<std::array<double, 3>> want;
        for (int i = 0; i + 1 < 6; i++) {
            const double p = std::max(times[i], t - 3600), q = std::min(times[i + 1], t);
            if (p < q) want.push_back({p, (double)values[i] * read + (double)0.1f, q});
        }
        ASSERT_EQ(got.pieces->size(), want.size());
        for (size_t k = 0; k < want.size(); k++) {
            EXPECT_EQ((*got.pieces)[k][0], want[k][0]) << k;
            EXPECT_DOUBLE_EQ((*got.pieces)[k][1], want[k][1]) << k;
            EXPECT_EQ((*got.pieces)[k][2], want[k][2]) << k;
        }
        EXPECT_GT(read, 0.0);
        EXPECT_NE(got.made, made_before);
        made_before = got.made;
        // Asked again and for the other source: the same pieces, not worked out again.
        for (const Css* css : {&w.css, &other, &w.css}) {
            const ControlPieces again = control_css_pieces(w.net, css);
            EXPECT_EQ(again.pieces, got.pieces);
            EXPECT_EQ(again.made, got.made);
        }
        // The state put back: worked out again, to the same pieces.
        const std::vector<std::array<double, 3>> kept = *got.pieces;
        std::vector<double> state;
        controls_state_save(w.net, &state);
        ASSERT_EQ(controls_state_load(&w.net, state.data(), state.size(), t), "");
        const ControlPieces anew = control_css_pieces(w.net, &w.css);
        ASSERT_NE(anew.pieces, nullptr);
        EXPECT_NE(anew.made, got.made);
        EXPECT_EQ(*anew.pieces, kept);
        made_before = anew.made;
        // The step's sources raise the concentration the sensor reads at the next.
        ASSERT_TRUE(network_contaminant_step(&w.net, 3600, t));
    }
}

// Decaying, power-law and peak sources of twelve elements, three of each in the zone, under one
// multiplier of a schedule of a value each minute and a constant, and as many again under that
// schedule itself, over hourly steps: the zone's release is, bit for bit, the sum of what each
// source releases when it is the only one of the run (in the sources' order), though the
// sources of an element take the release over the node's or the schedule's pieces from the first.
TEST(SolverControls, SourcesUnderOneComputingNodeEachReleaseAsAlone) {
    ControlWorld w;
    std::vector<int32_t> times(1441);
    std::vector<float> values(1441);
    for (int i = 0; i < 1441; i++) {
        times[(size_t)i] = i * 60;
        values[(size_t)i] = (float)(0.2 + 0.08 * ((i * 7) % 11));
    }
    SameEveryDay minutes{1441, times.data(), values.data()};
    ControlNode* sch = w.add(CTRL_SCH);
    w.data<ControlScheduleData>(sch)->schedule = &minutes.week;
    ControlNode* times_two = w.add(CTRL_MUL, sch, w.constant(2));
    constexpr int ELEMENTS = 12, SOURCES = 6 * ELEMENTS;
    static EdsData eds[4];
    static PlmData plm[4];
    static PkmData pkm[4];
    std::vector<SourceSinkElement> elements(ELEMENTS);
    for (int k = 0; k < ELEMENTS; k++) {
        const int n = k / 3;
        SourceSinkElement& e = elements[(size_t)k];
        e.species = &w.gas;
        if (k % 3 == 0) {
            eds[n] = {1e-5f * (n + 1), 1e-4f * (n + 1), 0, 0};
            e.kind = CSE_EDS;
            e.data = &eds[n];
        } else if (k % 3 == 1) {
            plm[n] = {1e-5f * (n + 1), 0.3f + 0.1f * n, 300.0f + 600 * n, 0, 0};
            e.kind = CSE_PLM;
            e.data = &plm[n];
        } else {
            pkm[n] = {1e-5f * (n + 1), 0.5f + 0.1f * n, 1800.0f + 3600 * n, 0, 0};
            e.kind = CSE_PKM;
            e.data = &pkm[n];
        }
    }
    std::vector<Css> css(SOURCES);
    std::vector<Css*> slots(SOURCES + 1, nullptr);
    for (int i = 0; i < SOURCES; i++) {
        css[(size_t)i] = w.css;
        css[(size_t)i].number = i + 1;
        css[(size_t)i].element = &elements[(size_t)(i % ELEMENTS)];
        css[(size_t)i].mult = 1.0f + (float)(i % 5);
        css[(size_t)i].control = i < SOURCES / 2 ? times_two : nullptr;
        css[(size_t)i].schedule = i < SOURCES / 2 ? nullptr : &minutes.week;
        slots[(size_t)i + 1] = &css[(size_t)i];
    }
    CssLst = slots.data();
    css_count = SOURCES;
    ASSERT_EQ(w.prepare(), "");
    std::vector<Css*> alone(SOURCES + 1, nullptr);
    for (int32_t t = 0; t <= 4 * 3600; t += 3600) {
        SCOPED_TRACE(t);
        network_conditions(&w.net, 1, t, t == 0 ? 0 : 3600);
        ASSERT_EQ(controls_step(&w.net, t, 1, t), "");
        if (t == 0) continue;
        auto G_of = [&](Css** list) {
            CssLst = list;
            w.net.source_index.reset();
            std::vector<double> G(1, 0.0), R(1, 0.0);
            network_source_terms_peek(w.net, w.net.nodes[0], w.M, 3600, t, G, R);
            return G[0];
        };
        const double together = G_of(slots.data());
        double sum = 0;
        for (int i = 1; i <= SOURCES; i++) {
            alone[(size_t)i] = slots[(size_t)i];
            sum += G_of(alone.data());
            alone[(size_t)i] = nullptr;
        }
        EXPECT_EQ(together, sum);
        EXPECT_GT(sum, 0.0);
    }
    CssLst = slots.data();
    w.net.source_index.reset();
}

TEST(SolverControls, ValuesFilesAreInterpolatedHeldAndRefused) {
    using namespace std::string_literals;
    TempDir dir;
    const std::string head = "ContinuousValuesFile VorodiD 2.1\n! a comment\nOutdoor data\n01/01 01/03\n2\nTout\nRH\n";
    write_text_file(dir.file("good.cvf"), head +
                                              "01/01 00:00:00 270 0.5\n"
                                              "01/01 12:00:00 282 0.7\n"
                                              "01/03 24:00:00 282 0.7\n");
    ValuesTable t;
    ASSERT_EQ(values_table_read(dir.file("good.cvf"), false, &t), "");
    ASSERT_EQ(t.names, (std::vector<std::string>{"Tout", "RH"}));
    double v = 0;
    ASSERT_TRUE(values_table_value(t, 0, 1, 6 * 3600, &v));
    EXPECT_DOUBLE_EQ(v, 276);
    ASSERT_TRUE(values_table_value(t, 1, 1, 12 * 3600, &v));
    EXPECT_DOUBLE_EQ(v, 0.7);
    EXPECT_FALSE(values_table_value(t, 0, 4, 3600, &v));
    // The discrete file holds each value until the next record.
    std::string discrete = head + "01/01 00:00:00 1 0\n01/01 12:00:00 2 0\n01/02 00:00:00 3 0\n";
    discrete.replace(0, std::strlen("ContinuousValuesFile"), "DiscreteValuesFile");
    write_text_file(dir.file("steps.dvf"), discrete);
    ASSERT_EQ(values_table_read(dir.file("steps.dvf"), true, &t), "");
    ASSERT_TRUE(values_table_value(t, 0, 1, 11 * 3600, &v));
    EXPECT_DOUBLE_EQ(v, 1);
    ASSERT_TRUE(values_table_value(t, 0, 1, 12 * 3600, &v));
    EXPECT_DOUBLE_EQ(v, 2);
    // Over a span: the value in force, a record at its end belonging to the next span.
    const struct {
        const char* what;
        int32_t day, time, span;
        double floor;
        bool covered;
        double value;
    } spans[] = {
        {"one value held", 1, 11 * 3600, 3600, -HUGE_VAL, true, 1},
        {"a record at the span's end", 1, 12 * 3600, 600, -HUGE_VAL, true, 1},
        {"a record at the span's start", 1, 12 * 3600 + 600, 600, -HUGE_VAL, true, 2},
        {"a record inside", 1, 12 * 3600 + 200, 600, -HUGE_VAL, true, (400 * 1 + 200 * 2) / 600.0},
        {"up to the last record, which belongs to the next span", 1, 86400, 86400, -HUGE_VAL, true, 1.5},
        {"a floor", 1, 12 * 3600 + 200, 600, 1.5, true, (400 * 1.5 + 200 * 2) / 600.0},
        {"a span from before the first record", 1, 300, 600, -HUGE_VAL, false, 0},
        {"a span after the last record", 2, 600, 600, -HUGE_VAL, false, 0},
    };
    for (const auto& c : spans) {
        SCOPED_TRACE(c.what);
        double got = NAN;
        ASSERT_EQ(values_table_value(t, 0, c.day, c.time, &got, c.span, c.floor), c.covered);
        if (c.covered) EXPECT_NEAR(got, c.value, 1e-12);
        if (c.covered && c.value == std::floor(c.value)) EXPECT_EQ(got, c.value);
    }
    // Records over the year's end continue in the next year, in a file whose dates run over it.
    std::string wrap = head;
    wrap.replace(wrap.find("01/01 01/03"), 11, "12/31 01/01");
    write_text_file(dir.file("wrap.cvf"), wrap + "12/31 12:00:00 0 0\n01/01 12:00:00 10 0\n");
    ASSERT_EQ(values_table_read(dir.file("wrap.cvf"), false, &t), "");
    ASSERT_TRUE(values_table_value(t, 0, 1, 0, &v));
    EXPECT_DOUBLE_EQ(v, 5);

    const struct {
        const char* name;
        std::string text;
        const char* message;
    } bad[] = {
        {"a discrete file read as continuous", discrete, "Invalid header data: DiscreteValuesFile"},
        {"no names", "ContinuousValuesFile VorodiD 2.1\nx\n01/01 01/02\n", "Bad count of named values: "},
        {"a count beyond the names", head.substr(0, head.find("2\n")) + "3\nTout\nRH\n", "fewer named values than its count"},
        {"a short record", head + "01/01 00:00:00 270\n", "without all its values at 01/01 00:00:00"},
        {"a bad date", head + "13/01 00:00:00 270 1\n", "Bad date or time of a values record: 13/01 00:00:00"},
        {"a bad value", head + "01/01 00:00:00 warm 1\n", "Bad value \"warm\" at 01/01 00:00:00"},
        {"records at one time", head + "01/01 12:00:00 1 1\n01/01 12:00:00 2 2\n", "out of time order at 01/01 12:00:00"},
        // A record before the one above it is no next year's in a file within one year.
        {"records out of order", head + "01/01 00:00:00 1 1\n01/03 00:00:00 2 2\n01/02 00:00:00 3 3\n",
         "out of time order at 01/02 00:00:00"},
        {"a second turn of the year",
         wrap + "12/31 12:00:00 1 1\n01/01 00:00:00 2 2\n12/31 13:00:00 3 3\n01/01 01:00:00 4 4\n",
         "out of time order at 01/01 01:00:00"},
        {"no records", head, "has no records"},
        {"a NUL character in a value", head + "01/01 00:00:00 28\0 3.15 1\n"s, "NUL character in line 8 of"},
    };
    for (const auto& b : bad) {
        write_text_file(dir.file("bad.cvf"), b.text);
        EXPECT_NE(values_table_read(dir.file("bad.cvf"), false, &t).find(b.message), std::string::npos) << b.name;
    }
    EXPECT_NE(values_table_read(dir.file("missing.cvf"), false, &t).find("Could not open file: "), std::string::npos);
}

// The sample house run with a control node section added: the window of path 5, which its
// schedule keeps shut at midnight, opened by a constant 1 or by a continuous values file.
struct ControlledHouse : HouseText {
    // Flow of the first step's path record (1-based) in the results.
    double flow(int record) {
        FILE* f = std::fopen(dir.file("house.sim").c_str(), "rb");
        if (!f) return NAN;
        SimHeader h{};
        SimPathRecord r{};
        bool ok = std::fread(&h, sizeof h, 1, f) == 1;
        const SimLayout l = sim_layout(h);
        ok = ok && std::fseek(f, (long)(l.data_start + l.time_size + (record - 1) * l.path_size), SEEK_SET) == 0 &&
             std::fread(&r, sizeof r, 1, f) == 1;
        std::fclose(f);
        return ok ? r.flow0 : NAN;
    }
};

const char* const PATH5 = "   5    0  -1   3   3   0   0   0   1   0   1";
const char* const PATH5_CONTROLLED = "   5    0  -1   3   3   0   0   0   1   1   1";

TEST_F(ControlledHouse, ARunOpensTheControlledPathAndReadsTheValuesFile) {
    std::string log_text;
    ASSERT_EQ(run(&log_text), 0) << log_text;
    EXPECT_EQ(flow(5), 0.0);
    replace("0 ! control nodes:\n", "1 ! control nodes:\n! # typ seq f n  c1  c2 name\n  1 set   1 0 0   0   0 shut\n"
                                   "Constant value\n 1\n");
    replace(PATH5, PATH5_CONTROLLED);
    ASSERT_EQ(run(&log_text), 0) << log_text;
    EXPECT_NE(log_text.find("controls: 1 nodes evaluated"), std::string::npos) << log_text;
    const double open = flow(5);
    EXPECT_GT(std::fabs(open), 1e-4);

    // The same path driven by a continuous values file's value 1.
    replace("  1 set   1 0 0   0   0 shut\nConstant value\n 1\n",
            "  1 cvf   1 0 0   0   0 shut\nContinuous (CVF) value\n Shut\n");
    replace("null ! no continuous values file", dir.file("house.cvf") + " ! continuous values file");
    write_text_file(dir.file("house.cvf"),
                    "ContinuousValuesFile VorodiD 2.1\nShutters\n01/01 12/31\n1\nShut\n"
                    "01/01 00:00:00 1\n12/31 24:00:00 1\n");
    ASSERT_EQ(run(&log_text), 0) << log_text;
    EXPECT_EQ(flow(5), open);
    // Named without a folder: the file beside the project, at open and in the run alike.
    ASSERT_FALSE(std::filesystem::exists("house.cvf"));
    replace(dir.file("house.cvf") + " ! continuous values file", "house.cvf ! continuous values file");
    ASSERT_EQ(run(&log_text), 0) << log_text;
    EXPECT_EQ(flow(5), open);
    EXPECT_EQ(log_text.find("Values file not found"), std::string::npos) << log_text;

    // A values file that is gone, or lacks the name, ends the run with a named error line.
    const std::string earlier = read_text_file(dir.file("house.sim"));
    write_text_file(dir.file("house.cvf"),
                    "ContinuousValuesFile VorodiD 2.1\nShutters\n01/01 12/31\n1\nOpen\n01/01 00:00:00 0\n");
    ASSERT_EQ(run(&log_text), 2);
    EXPECT_NE(log_text.find("error: control node 1 (shut): the value \"Shut\" is not in the continuous values file"),
              std::string::npos)
        << log_text;
    std::filesystem::remove(dir.file("house.cvf"));
    ASSERT_EQ(run(&log_text), 2);
    EXPECT_NE(log_text.find("error: values file " + dir.file("house.cvf") + ": Could not open file: "), std::string::npos)
        << log_text;
    EXPECT_TRUE(read_text_file(dir.file("house.sim")) == earlier);  // the earlier results stay
}

}  // namespace

namespace {

// Delays fed by a ramp (a trapezoidal schedule through a multiplier by 1) take the input's mean
// over the step from the step's start, as its pieces inside the step are not known. This measures
// their records against the run at 1/60 of the step over a family of trapezoids of 0.2 to 1 and
// back (and 1 to 0.2 and back): rises and falls of 1 s, a minute, half a step and a step,
// plateaus of a minute, half a step, a step, three steps and 4 hours ending at a step's end, a
// second or a minute either side of it, or half a step away. It prints the worst case of each
// delay and step length with its shape (the README's figures) and holds them to those figures.
struct RampDelays {
    static constexpr int DELAYS = 4;
    ControlWorld w;
    int32_t times[6] = {};
    float values[6] = {};
    SameEveryDay input{6, times, values};
    DelayRamps shapes;  // a delay by schedule's shapes, stretched below
    int32_t rise_t[2] = {0, 7200}, fall_t[2] = {0, 5400};
    ControlNode* delays[DELAYS] = {};
    RampDelays() {
        input.day.flags = DAY_SHAPE_TRAPEZOIDAL;
        shapes.up.times = rise_t;
        shapes.down.times = fall_t;
        ControlNode* sch = w.add(CTRL_SCH);
        w.data<ControlScheduleData>(sch)->schedule = &input.week;
        ControlNode* times_one = w.add(CTRL_MUL, sch, w.constant(1));
        const int32_t taus[3][2] = {{1, 1}, {60, 60}, {1800, 1200}};
        for (int k = 0; k < 3; k++) {
            delays[k] = w.add(CTRL_DLX, times_one);
            *w.data<ControlDelayExpData>(delays[k]) = {taus[k][0], taus[k][1]};
        }
        delays[3] = w.add(CTRL_DLS, times_one);
        *w.data<ControlDelayScheduleData>(delays[3]) = {&shapes.up, &shapes.down};
    }
    // Runs from t0 to t1 in steps of `span`, calling `at` after each step.
    template <class At>
    void run(int32_t t0, int32_t t1, int32_t span, At at) {
        EXPECT_EQ(w.prepare(), "");
        for (int32_t t = t0; t <= t1; t += span) {
            w.net.day_type = 1;
            w.net.time = t;
            w.net.span = t == t0 ? 0 : span;
            ASSERT_EQ(controls_step(&w.net, t, 1, t), "");
            at(t);
        }
    }
};

TEST(SolverControls, RampsFeedingDelaysStayWithinTheirMeasuredWorstCases) {
    const char* const names[RampDelays::DELAYS] = {"exponential 1 s", "exponential 60 s",
                                                   "exponential 30/20 min", "by schedule 2 h/1.5 h"};
    const int32_t steps[3] = {300, 900, 3600};
    // The README's figures, of the input's range: per delay, at 5-minute, 15-minute and hourly steps.
    const double figures[RampDelays::DELAYS][3] = {
        {0.87, 0.94, 0.99}, {0.48, 0.73, 0.87}, {0.019, 0.065, 0.31}, {0.052, 0.14, 0.25}};
    for (int s = 0; s < 3; s++) {
        const int32_t dt = steps[s];
        double worst[RampDelays::DELAYS] = {};
        std::string where[RampDelays::DELAYS];
        const int32_t edges[] = {1, 60, dt / 2, dt};
        const int32_t plateaus[] = {60, dt / 2, dt, 3 * dt, 14400};
        const int32_t ends[] = {-dt / 2, -60, -1, 0, 1, 60, dt / 2};
        for (bool up : {true, false})
            for (int32_t r : edges)
                for (int32_t p : plateaus)
                    for (int32_t e : ends)
                        for (int32_t f : edges) {
                            const int32_t E = 57600, pe = E + e, ps = pe - p, rs = ps - r, fe = pe + f;
                            const float lo = up ? 0.2f : 1.0f, hi = up ? 1.0f : 0.2f;
                            const int32_t t0 = (rs / dt - 1) * dt;
                            const int32_t t1 = std::min(86400, (fe / dt + 3) * dt + 7200);
                            std::vector<std::array<double, RampDelays::DELAYS>> coarse;
                            for (int run = 0; run < 2; run++) {
                                RampDelays d;
                                const int32_t t[6] = {0, rs, ps, pe, fe, 86400};
                                const float v[6] = {lo, lo, hi, hi, lo, lo};
                                std::copy(t, t + 6, d.times);
                                std::copy(v, v + 6, d.values);
                                size_t k = 0;
                                d.run(t0, t1, run == 0 ? dt : dt / 60, [&](int32_t at) {
                                    if ((at - t0) % dt != 0) return;
                                    std::array<double, RampDelays::DELAYS> out;
                                    for (int j = 0; j < RampDelays::DELAYS; j++)
                                        out[j] = d.w.out(d.delays[j]);
                                    if (run == 0) {
                                        coarse.push_back(out);
                                        return;
                                    }
                                    for (int j = 0; j < RampDelays::DELAYS; j++) {
                                        const double off = std::fabs(out[j] - coarse[k][j]) / 0.8;
                                        if (off > worst[j]) {
                                            worst[j] = off;
                                            char b[200];
                                            std::snprintf(
                                                b, sizeof b,
                                                "%s, rise %d s, plateau %d s ending %+d s from a step's "
                                                "end, fall %d s, at %d s",
                                                up ? "up" : "down", r, p, e, f, at);
                                            where[j] = b;
                                        }
                                    }
                                    k++;
                                });
                            }
                        }
        for (int j = 0; j < RampDelays::DELAYS; j++) {
            std::printf("ramp into delay %s, %d s steps: worst %.3f (%s)\n", names[j], dt, worst[j],
                        where[j].c_str());
            EXPECT_LE(worst[j], figures[j][s]) << names[j] << ", " << dt << " s steps: " << where[j];
        }
    }
}

}  // namespace
