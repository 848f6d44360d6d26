// Zones joined to the rest only by backdraft dampers whose dP < 0 branch is a thousandth to a
// millionth of their dP > 0 branch, beside constant-flow fans: the slope of each damper's law
// jumps at no flow, and the answer may lie near no flow on many of them at once. Stored projects
// and random networks (of a fixed seed) run to exit code 0; from the results file every zone
// balances and every damper carries the flow of its own branch's law at its pressure difference,
// worked out by hand in the air it draws; the same with every damper path a super element of two
// dampers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "HouseText.h"
#include "OrificeAir.h"
#include "TestSupport.h"
#include "elements/AfeModels.h"
#include "elements/FlowElement.h"
#include "model/Paths.h"
#include "model/Zones.h"
#include "project/PrjRead.h"

namespace {

// Random numbers of a fixed sequence, the same on every platform.
struct Random {
    uint64_t state;
    explicit Random(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint64_t next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
    double uniform(double lo, double hi) { return lo + (hi - lo) * (double)(next() >> 11) * 0x1.0p-53; }
    int below(int n) { return (int)(next() % (uint64_t)n); }
};

// A network of zones on three levels of 3 m joined only by dampers (to each other and outdoors,
// drawn either way, some outdoor ones under a fixed wind pressure), with constant-mass fans into
// zones, out of them and between them, as a project's text. Each fan has a way for its air through
// the open branches of the dampers (a damper open outdoors is added where it has none), so that the
// answer lies at pressures of a few thousand pascals at most.
struct NarrowNetwork {
    struct Path {
        int from, to;  // zones from 1, -1 outdoors
        int element;   // from 1
        int level;
        double relHt, wind;
    };
    double Ta = 263.15;
    std::vector<int> zone_levels;
    std::vector<double> zone_T;
    std::vector<std::string> elements;
    std::vector<Path> paths;

    // Damper paths written as super elements of two dampers side by side (at the path's own
    // elevation), with no damper path of their own.
    bool supers = false;

    int damper(Random& r) {
        const bool by_volume = r.below(2) == 0;
        const double C = std::pow(10.0, r.uniform(-2.3, -0.7));
        const double n = r.below(6) == 0 ? 1.0 : r.uniform(0.5, 0.9);
        const double C_neg = C * std::pow(10.0, -r.uniform(3, 6));
        const double n_neg = r.below(6) == 0 ? 1.0 : r.uniform(0.5, 0.9);
        const int number = (int)elements.size() + 1;
        const float laminar = damper_branch_laminar(FE_PLR_BDQ, (float)C, (float)n);
        elements.push_back(format("%d 23 %s d%d\nDamper %d\n %.9g %.9g %.9g %.9g %.9g", number,
                                  by_volume ? "plr_bdq" : "plr_bdf", number, number, (double)laminar,
                                  (double)(float)C, (double)(float)n, (double)(float)C_neg,
                                  (double)(float)n_neg));
        return number;
    }
    // The element of a damper path: a damper, or with `supers` a super element of two.
    int damper_way(Random& r) {
        if (!supers) return damper(r);
        const int a = damper(r), b = damper(r), number = (int)elements.size() + 1;
        elements.push_back(
            format("%d 23 sup_afe s%d\nTwo dampers\n  2 0 0\n  %d 0 0\n  %d 0 0", number, number, a, b));
        return number;
    }
    void path(int from, int to, int element, Random& r) {
        const int level = zone_levels[(size_t)(from > 0 ? from : to) - 1];
        const bool outdoors = from < 0 || to < 0;
        paths.push_back(
            {from, to, element, level, r.uniform(0, 3), outdoors && r.below(2) ? r.uniform(-10, 10) : 0});
    }
    // Whether the air can go from a to b (zones from 1, -1 outdoors) through open branches.
    bool open_way(int a, int b) const {
        std::vector<int> seen{a}, todo{a};
        while (!todo.empty()) {
            const int at = todo.back();
            todo.pop_back();
            if (at == b) return true;
            for (const Path& p : paths)
                if (p.from == at && elements[(size_t)p.element - 1].find("fan_") == std::string::npos &&
                    std::find(seen.begin(), seen.end(), p.to) == seen.end()) {
                    seen.push_back(p.to);
                    todo.push_back(p.to);
                }
        }
        return false;
    }

    explicit NarrowNetwork(uint64_t seed, bool super_elements = false) : supers(super_elements) {
        Random r(seed);
        Ta = r.uniform(253.15, 293.15);
        const int zones = 2 + r.below(5);
        for (int z = 0; z < zones; z++) {
            zone_levels.push_back(1 + r.below(3));
            zone_T.push_back(r.uniform(283.15, 298.15));
        }
        auto either_way = [&](int a, int b) {
            const int e = damper_way(r);
            if (r.below(2))
                path(a, b, e, r);
            else
                path(b, a, e, r);
        };
        // Each zone joined to outdoors or to a zone before it, then dampers between any two.
        for (int z = 1; z <= zones; z++) {
            const int other = r.below(z) - 1;
            either_way(z, other == 0 ? -1 : other);
        }
        for (int extra = 1 + r.below(zones + 2); extra > 0; extra--) {
            const int a = 1 + r.below(zones), b = r.below(zones + 1);
            if (b != a) either_way(a, b == 0 ? -1 : b);
        }
        for (int fans = 1 + r.below(3); fans > 0; fans--) {
            const int number = (int)elements.size() + 1;
            elements.push_back(
                format("%d 23 fan_cmf f%d\nFan %d\n %.9g 0", number, number, number, r.uniform(0.005, 0.06)));
            const int kind = r.below(3), z = 1 + r.below(zones);
            int from = -1, to = z;
            if (kind == 1) std::swap(from, to);
            if (kind == 2) from = z == zones ? 1 : z + 1;
            if (from == to) continue;
            // The fan's air back from where it blows to where it draws, through open branches.
            if (!open_way(to, from)) {
                if (to > 0 && !open_way(to, -1)) path(to, -1, damper_way(r), r);
                if (from > 0 && !open_way(-1, from)) path(-1, from, damper_way(r), r);
            }
            path(from, to, number, r);
        }
    }

    std::string text() const {
        std::string t =
            "VorodiD 2.4c 0\nNarrow dampers\n! rows cols ud uf    T   uT     N     wH  u  Ao    a\n"
            "    58   66  0  0 293.150 2    0.00 10.00 0 0.600 0.280\n"
            "! Ta       Pb      Ws    Wd    rh  day u..\n" +
            format("%.3f", Ta) +
            " 101325.0  0.000   0.0 0.000 1 2 0 0 1 ! steady simulation\n"
            "293.150 101325.0  1.000 270.0 0.000 1 2 0 0 1 ! wind pressure test\n"
            "null ! no weather file\nnull ! no contaminant file\nnull ! no continuous values file\n"
            "null ! no discrete values file\nnull ! no WPC file\nnull ! no EWC file\nWPC description\n"
            "!  Xref    Yref    Zref   angle u\n   0.000   0.000   0.000   0.00 0\n"
            "! epsP epsS  tShift  dStart dEnd wp mf\n  0.01 0.01 00:00:00   1/1   1/1  0  0\n"
            "! latd  longtd   tznr  altd  Tgrnd u..\n 40.00  -90.00  -6.00     0 283.15 2 0\n"
            "!sim_af afcalc afmaxi afrcnvg afacnvg afrelax uac Pbldg uPb\n"
            "     0      1     30   1e-05   1e-06    0.75   0 50.00   0\n"
            "!   slae rs aflmaxi aflcnvg aflinit Tadj\n      0   1    100   1e-06      1    0\n"
            "!sim_mf slae rs maxi   relcnvg   abscnvg relax gamma ucc\n"
            "    0             30  1.00e-04  1.00e-15 1.250         0 ! (cyclic)\n"
            "          0   1  100  1.00e-06  1.00e-15 1.100 1.000   0 ! (non-trace)\n"
            "          0   1  100  1.00e-06  1.00e-15 1.100 1.000   0 ! (trace)\n"
            "!sim_sts sim_1dz sim_1dd celldx sim_vjt udx\n     0       1       0    0.100     0    0\n"
            "!tsdens relax tsmaxi\n     0   0.75    20\n"
            "!date_st time_st  date_0 time_0   date_1 time_1    t_step   t_list   t_scrn\n"
            "  Jan01 00:00:00  Jan01 00:00:00  Jan01 24:00:00  00:05:00 01:00:00 01:00:00\n"
            "!restart  date  time\n      0  Jan01 00:00:00\n!list doDlg pfsave zfsave zcsave\n"
            "   1     1      1      1      1\n!vol ach -bw cbw exp -bw age -bw\n  0   0   0   0   0   0   0  "
            " 0 \n"
            "!...\n 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0\n2 ! rvals:\n1.2041 9.8055 \n!valZ valD valC\n"
            "   0    0    0\n-999\n0 ! contaminants:\n0 ! species:\n-999\n3 ! levels plus icon data:\n"
            "! #  refHt   delHt  ni  u  name\n";
        for (int l = 1; l <= 3; l++)
            t += format("%3d %7.3f   3.000 0 0 0 L%d\n!icn col row  #\n", l, 3.0 * (l - 1), l);
        t += "-999\n0 ! day-schedules:\n-999\n0 ! week-schedules:\n-999\n0 ! wind pressure profiles:\n-999\n"
             "0 ! kinetic reactions:\n-999\n0 ! filter elements:\n-999\n0 ! filters:\n-999\n"
             "0 ! source/sink elements:\n-999\n";
        t += project_section(elements, "flow elements:", nullptr);
        t += "0 ! duct elements:\n-999\n0 ! control super elements:\n-999\n0 ! control nodes:\n-999\n"
             "0 ! simple AHS:\n-999\n";
        std::vector<std::string> z;
        for (size_t i = 0; i < zone_levels.size(); i++)
            z.push_back(format("%4d  3   0   0   0 %3d   0.000 100 %.6f 0 Z%d -1 0 2 0 0 0", (int)i + 1,
                               zone_levels[i], zone_T[i], (int)i + 1));
        t += project_section(z, "zones:", nullptr);
        t += "0 ! initial zone concentrations:\n-999\n";
        std::vector<std::string> p;
        for (size_t i = 0; i < paths.size(); i++) {
            const Path& q = paths[i];
            p.push_back(format(
                "%4d %4d %3d %3d %3d   0   0   0   0   0 %3d   0.000   0.000 %7.3f 1 %.9g 0 -1 0 0 0  23  4 "
                "0 0 0 0",
                (int)i + 1, q.wind != 0 ? 1 : 0, q.from, q.to, q.element, q.level, q.relHt, q.wind));
        }
        t += project_section(p, "flow paths:", nullptr);
        t += "0 ! duct junctions:\n-999\n0 ! initial junction concentrations:\n-999\n0 ! duct "
             "segments:\n-999\n"
             "0 ! source/sinks:\n-999\n0 ! occupancy schedules:\n-999\n0 ! exposures:\n-999\n0 ! "
             "annotations:\n"
             "-999\n* end project file.\n";
        return t;
    }
};

struct NarrowDampers : ProjectWorld {
    // Runs the project and checks its results at the first step against its own paths: each
    // zone's balance within the run's tolerances (1e-6 kg/s and 1e-5 of the largest flow) and the
    // records' single precision, each damper's flow against its branch's law at its pressure
    // difference. False where the run is refused or a check fails.
    bool runs_on_its_laws(const std::string& prj) {
        FILE* f = std::fopen(dir.file("run.log").c_str(), "w");
        const int code = solver_run(prj.c_str(), f);
        std::fclose(f);
        EXPECT_EQ(code, 0) << read_text_file(dir.file("run.log"));
        if (code != 0) return false;
        bool met = true;
        std::string sim = prj;
        sim.replace(sim.size() - 4, 4, ".sim");
        const HouseResults r(sim);
        project_new_model();
        EXPECT_EQ(project_read(prj.c_str(), nullptr), 0);
        const double Ta = ambient_T(prj);
        std::vector<double> into((size_t)zone_count + 1, 0.0);
        double largest = 0;
        for (int32_t i = 1; i <= path_count; i++) {
            const FlowPath* p = PthLst[i];
            const SimPathRecord rec = r.record(1, 0, r.record_of(LINK_PATH, p->number));
            if (rec.nr < 1) {
                ADD_FAILURE() << "no record of path " << i;
                return false;
            }
            const double flow = (double)rec.flow0 + rec.flow1;
            const int from = p->from_zone == &ambient_zone ? 0 : p->from_zone->number;
            const int to = p->to_zone == &ambient_zone ? 0 : p->to_zone->number;
            into[(size_t)to] += flow;
            into[(size_t)from] -= flow;
            largest = std::max(largest, std::fabs(flow));
            // A damper, or a super element's dampers side by side at the path's elevation: each on
            // the branch of the sign of its pressure difference, in the air of its upstream side.
            std::vector<const FlowElement*> dampers;
            if (p->element->type == FE_SUP_AFE)
                for (const SuperAfeNode* n = static_cast<const SuperAfeHead*>(p->element->data)->first; n;
                     n = n->next)
                    dampers.push_back(n->element);
            else
                dampers.push_back(p->element);
            const bool pos = rec.dP >= 0;
            const int up = pos ? from : to;
            double T = Ta, rho = moist_air_density(Ta, 101325.0, 0);
            if (up > 0) {
                const SimZoneRecord z = zone_record(r, up - 1);
                T = z.T;
                rho = z.D;
            }
            double hand = 0, scale = 0;
            bool all_dampers = true;
            for (const FlowElement* e : dampers) {
                if (e->type != FE_PLR_BDQ && e->type != FE_PLR_BDF) {
                    all_dampers = false;
                    break;
                }
                const double f = damper_by_hand(e, rec.dP, rho, T);
                hand += f;
                scale += std::fabs(f);
            }
            if (!all_dampers) continue;
            if (!(std::fabs(flow - hand) <= 1e-5 * scale + 1e-12)) {
                ADD_FAILURE() << "path " << i << " at " << rec.dP << " Pa passes " << flow
                              << " kg/s, its law " << hand;
                met = false;
            }
        }
        for (int32_t z = 1; z <= zone_count; z++)
            if (!(std::fabs(into[(size_t)z]) <= 1e-6 + 1e-5 * largest + 1e-6 * largest)) {
                ADD_FAILURE() << "zone " << z << " unbalanced by " << into[(size_t)z] << " kg/s";
                met = false;
            }
        return met;
    }
    // A damper's flow at the pressure difference dP, by the law of its branch, in air of
    // density rho and temperature T.
    static double damper_by_hand(const FlowElement* e, double dP, double rho, double T) {
        const PlrDamperData* d = static_cast<const PlrDamperData*>(e->data);
        const bool pos = dP >= 0;
        const double C = pos ? d->head.coef : d->coef_neg, n = pos ? d->head.expt : d->expt_neg;
        const double L = pos ? d->head.laminar : damper_branch_laminar(e->type, d->coef_neg, d->expt_neg);
        const double a = std::fabs(dP), k = e->type == FE_PLR_BDQ ? rho : 1.0;
        // Without a laminar part (an exponent of 1 or more) linear below 1e-4 Pa.
        const double line = n < 1 && L > 0 ? L * rho / air_viscosity(T) : C * k * std::pow(1e-4, n) / 1e-4;
        const double turbulent = C * k * std::pow(a, n);
        return (pos ? 1 : -1) * (n < 1 ? std::min(line * a, turbulent) : (a < 1e-4 ? line * a : turbulent));
    }
    // A zone record of the first step.
    static SimZoneRecord zone_record(const HouseResults& r, int zone) {
        const int64_t at = r.l.data_start + sim_day_offset_of(r.h, r.l, 1) + r.l.time_size +
                           (int64_t)r.h.npathrec * r.l.path_size + zone * r.l.zone_size;
        SimZoneRecord z{-1, NAN, NAN, NAN};
        if (at + (int64_t)sizeof z <= (int64_t)r.bytes.size()) std::memcpy(&z, r.bytes.data() + at, sizeof z);
        return z;
    }
    // The outdoor temperature of the steady run, the first field of its weather line.
    static double ambient_T(const std::string& prj) {
        const std::string text = read_text_file(prj);
        const size_t at = text.find("! Ta ");
        return std::atof(text.c_str() + text.find('\n', at) + 1);
    }
};

// Stored networks where Newton steps on the largest imbalance stall: five zones on eleven
// dampers and two fans (0.058 kg/s left in one zone), six zones (0.0003 kg/s left), thirteen
// zones on 32 dampers and five fans, and two zones on three paths of super elements of two
// dampers each and three fans, with no damper path of its own (0.038 kg/s left in one zone where
// the dampers inside super elements took no part in the continuations).
TEST_F(NarrowDampers, StoredNetworksRunOnTheirLaws) {
    for (const char* name : {"narrow-dampers-five-zones.prj", "narrow-dampers-six-zones.prj",
                             "narrow-dampers-thirteen-zones.prj", "narrow-dampers-super-elements.prj"}) {
        SCOPED_TRACE(name);
        const std::string prj = dir.file(name);
        write_text_file(prj, read_text_file(std::string(VORODID_FIXTURES) + "/solver/" + name));
        EXPECT_TRUE(runs_on_its_laws(prj));
    }
}

// Random networks of two to six zones, each its own seed: with damper paths, and with every
// damper path a super element of two dampers (no damper path of its own), whose dampers take part
// in the solution's continuations as those of damper paths do.
TEST_F(NarrowDampers, RandomNetworksRunOnTheirLaws) {
    struct Case {
        bool supers;
        int count;
    };
    const Case cases[] = {{false, 200}, {true, 200}};
    for (const Case& c : cases) {
        int ran = 0;
        for (int seed = 1; seed <= c.count; seed++) {
            SCOPED_TRACE(testing::Message() << (c.supers ? "super elements, " : "") << "seed " << seed);
            const NarrowNetwork network((uint64_t)seed, c.supers);
            const std::string prj = dir.file("narrow.prj");
            write_text_file(prj, network.text());
            if (runs_on_its_laws(prj)) ran++;
        }
        std::printf("%d of %d random networks%s run on their laws\n", ran, c.count,
                    c.supers ? " of super elements" : "");
    }
}

}  // namespace
