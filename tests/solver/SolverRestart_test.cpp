// Restart files carry every state a run keeps from step to step: a two-day run of the sample
// house split at midnight (day 1, then day 2 from the restart file) writes the same day 2 as
// the whole run, for a decaying source's clock, a PI controller's integral, a boundary-layer
// surface, a gaseous filter's loading and the day type of a path's or a control node's
// schedule; day 2 run fresh differs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <vector>

#include "HouseText.h"
#include "results/SimFormat.h"
#include "results/SimParams.h"
#include "solver/Solver.h"

namespace {

struct SplitHouse : HouseText {
    void SetUp() override {
        HouseText::SetUp();
        replace(house::TRANSIENT_CONTAMINANTS_FROM, house::TRANSIENT_CONTAMINANTS_TO);
    }
    // Runs the days first..last, from the restart file's day first - 1 when `restart`.
    int run(int first, int last, bool restart, std::string* log_text) {
        std::string t = text;
        const std::string dates = "Jan01 00:00:00  Jan01 00:00:00  Jan01 24:00:00";
        const std::string now = "Jan01 00:00:00  Jan0" + std::to_string(first) + " 00:00:00  Jan0" +
                                std::to_string(last) + " 24:00:00";
        t.replace(t.find(dates), dates.size(), now);
        if (restart) {
            const std::string off = "      0  Jan01 00:00:00";
            t.replace(t.find(off), off.size(), "      1  Jan0" + std::to_string(first - 1) + " 24:00:00");
        }
        write_text_file(prj, t);
        FILE* f = std::fopen(dir.file("run.log").c_str(), "w");
        const int code = solver_run(prj.c_str(), f);
        std::fclose(f);
        *log_text = read_text_file(dir.file("run.log"));
        return code;
    }
    // The words of a day's records (its steps and maxima) in the results file.
    std::vector<float> day_words(int32_t day) {
        std::vector<float> words;
        FILE* f = std::fopen(dir.file("house.sim").c_str(), "rb");
        if (!f) return words;
        SimHeader h{};
        if (std::fread(&h, sizeof h, 1, f) == 1) {
            const SimLayout l = sim_layout(h);
            words.resize((size_t)((sim_day_last_step(h, day) + 2) * l.step / 4));
            if (std::fseek(f, (long)(l.data_start + sim_day_offset_of(h, l, day)), SEEK_SET) != 0 ||
                std::fread(words.data(), 4, words.size(), f) != words.size())
                words.clear();
        }
        std::fclose(f);
        return words;
    }
};

// The largest difference of two days' words relative to their size (1 for unequal lengths).
double largest_difference(const std::vector<float>& a, const std::vector<float>& b) {
    if (a.size() != b.size() || a.empty()) return 1;
    double worst = 0;
    for (size_t i = 0; i < a.size(); i++) {
        if (std::memcmp(&a[i], &b[i], 4) == 0) continue;
        const double x = a[i], y = b[i];
        worst = std::max(worst, std::fabs(x - y) / (std::max(std::fabs(x), std::fabs(y)) + 1e-7));
    }
    return worst;
}

TEST_F(SplitHouse, EachStateKindCarriesOverMidnight) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> edits;
    };
    const std::string no_sources = house::NO_SOURCE_ELEMENTS, no_css = house::NO_SOURCES;
    const std::string heading = house::SOURCES_HEADING;
    const Case cases[] = {
        {"decaying source: its clock runs from the start of the whole run",
         {{no_sources, "1 ! source/sink elements:\n1 CO2 eds decay\nDecaying\n 1e-05 2e-05 0 0\n-999\n"},
          {no_css, "1 ! source/sinks:\n" + heading + "  1   4   1   0   0     1     0  0 0 0  0 0 0  0\n-999\n"}}},
        {"PI controller: its integral opens the kitchen window further on day 2",
         {{house::NO_CONTROL_NODES,
           "2 ! control nodes:\n! # typ seq f n  c1  c2 name\n  1 set   1 0 0   0   0 error\nConstant value\n 0.5\n"
           "  2 pi1   2 0 1   1   0 pi\nPI controller\n 0 1e-06 0 0\n-999\n"},
          {"   5    0  -1   3   3   0   0   0   1   0   1", "   5    0  -1   3   3   0   0   0   1   2   1"}}},
        {"boundary-layer surface: it keeps what it gave off on day 1",
         {{no_sources, "1 ! source/sink elements:\n1 CO2 bls wall\nBoundary layer\n 0.001 1.2 0.5 300 0 0 0\n-999\n"},
          {no_css, "1 ! source/sinks:\n" + heading + "  1   4   1   0   0    10  0.01  0 0 0  0 0 0  0\n-999\n"}}},
        {"gaseous filter: its loading grows on day 1 and lowers its efficiency",
         {{house::NO_FILTER_ELEMENTS, "1 ! filter elements:\n1 gf0 1 0.1 100 0 0 carbon\nCarbon bed\n 1\n"
                                           "  CO2 0.05 2\n  0 0.9\n  0.1 0.1\n-999\n"},
          {house::NO_FILTERS, "1 ! filters:\n  1   1   1\n   0 0\n-999\n"},
          {house::DUCT, house::DUCT_FILTERED}}},
        {"day type: day 2 is the next day of the week, with its own schedule",
         {{"1 ! day-schedules:\n", "2 ! day-schedules:\n"},
          {" 24:00:00 0\n-999\n1 ! week-schedules:",
           " 24:00:00 0\n  2    2    0    1    0 shut\nShut all day\n 00:00:00 0\n 24:00:00 0\n-999\n1 ! week-schedules:"},
          {" 1 1 1 1 1 1 1 1 1 1 1 1", " 1 2 1 1 1 1 1 1 1 1 1 1"}}},
        {"scheduled-value control: day 2's schedule drives the window from its midnight on",
         {{"1 ! day-schedules:\n", "2 ! day-schedules:\n"},
          {" 24:00:00 0\n-999\n1 ! week-schedules:",
           " 24:00:00 0\n  2    2    0    1    0 shut\nShut all day\n 00:00:00 0\n 24:00:00 0\n-999\n1 ! week-schedules:"},
          {" 1 1 1 1 1 1 1 1 1 1 1 1", " 1 2 1 1 1 1 1 1 1 1 1 1"},
          {house::NO_CONTROL_NODES,
           "1 ! control nodes:\n! # typ seq f n  c1  c2 name\n  1 sch   1 0 0   0   0 windows\nScheduled value\n 1\n-999\n"},
          {"   5    0  -1   3   3   0   0   0   1   0   1", "   5    0  -1   3   3   0   0   0   0   1   1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        for (const auto& e : c.edits) replace(e.first, e.second);
        std::string log_text;
        ASSERT_EQ(run(1, 2, false, &log_text), 0) << log_text;
        const std::vector<float> whole = day_words(2);
        ASSERT_FALSE(whole.empty());
        ASSERT_EQ(run(2, 2, false, &log_text), 0) << log_text;
        const std::vector<float> fresh = day_words(2);
        ASSERT_EQ(run(1, 1, false, &log_text), 0) << log_text;
        ASSERT_EQ(run(2, 2, true, &log_text), 0) << log_text;
        EXPECT_NE(log_text.find("restart from the end of day 1"), std::string::npos) << log_text;
        const std::vector<float> split = day_words(2);
        EXPECT_LT(largest_difference(whole, split), 2e-4);
        EXPECT_GT(largest_difference(whole, fresh), 1e-2);
        TearDown();
    }
}

TEST_F(SplitHouse, ARestartFileOfAnotherFormatOrStateIsRefused) {
    std::string log_text;
    ASSERT_EQ(run(1, 1, false, &log_text), 0) << log_text;
    // The header the editor reads is unchanged: ten integers, the model's counts, the days.
    int32_t head[10] = {};
    FILE* f = std::fopen(dir.file("house.rst").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fread(head, 4, 10, f), 10u);
    std::fclose(f);
    EXPECT_EQ(head[1], 5);  // zones
    EXPECT_EQ(head[2], 10);  // paths
    EXPECT_EQ(head[3], 1);  // species
    EXPECT_EQ(head[8], 1);
    EXPECT_EQ(head[9], 1);
    ASSERT_EQ(open_file(prj), 1) << log.text();
    int32_t first = 0, last = 0;
    EXPECT_EQ(restart_header_read_file(dir.file("house.rst").c_str(), &first, &last), 0);

    // A file of the former format (mark 1) is refused by the solver with its reason.
    std::string bytes = read_text_file(dir.file("house.rst"));
    bytes[0] = 1;
    write_text_file(dir.file("house.rst"), bytes);
    ASSERT_EQ(run(2, 2, true, &log_text), 2);
    EXPECT_NE(log_text.find("error: the restart file " + dir.file("house.rst") +
                            " was written for another model or by another version"),
              std::string::npos)
        << log_text;
    // A file cut short in the day's state does not hold the day.
    ASSERT_EQ(run(1, 1, false, &log_text), 0) << log_text;
    bytes = read_text_file(dir.file("house.rst"));
    write_text_file(dir.file("house.rst"), bytes.substr(0, bytes.size() - 12));
    const std::string earlier = read_text_file(dir.file("house.sim"));
    ASSERT_EQ(run(2, 2, true, &log_text), 2);
    EXPECT_NE(log_text.find("error: the restart file " + dir.file("house.rst") + " ends inside its record 1 (day 1)"),
              std::string::npos)
        << log_text;
    EXPECT_TRUE(read_text_file(dir.file("house.sim")) == earlier);  // the earlier results stay
}

// A restart file the solver wrote, its parts found from its header and the records' counts.
struct RestartBytes {
    std::string bytes;
    int32_t nodes = 0, species = 0;
    template <class T>
    T get(size_t at) const {
        T v{};
        std::memcpy(&v, bytes.data() + at, sizeof v);
        return v;
    }
    template <class T>
    void put(size_t at, T v) {
        std::memcpy(&bytes[at], &v, sizeof v);
    }
    explicit RestartBytes(std::string b) : bytes(std::move(b)) {
        nodes = get<int32_t>(40);
        species = get<int32_t>(44);
    }
    size_t held_count(int r) const { return record(r) + 16 + 8 * (size_t)nodes * (1 + (size_t)species); }
    // Offset of record r (from 1).
    size_t record(int r) const {
        size_t at = 48;
        for (int k = 1; k < r; k++) at = held_count(k) + 4 + 8 * (size_t)get<int32_t>(held_count(k));
        return at;
    }
    size_t clock(int r) const { return record(r) + 8; }
    size_t pressure(int r, int node) const { return record(r) + 16 + 8 * (size_t)node; }
    size_t concentration(int r, int node) const {
        return record(r) + 16 + 8 * (size_t)nodes + 8 * (size_t)node * (size_t)species;
    }
    // The last value the record's sources, filters and controls hold: the PI controller's integral.
    size_t last_held(int r) const { return held_count(r) + 4 + 8 * ((size_t)get<int32_t>(held_count(r)) - 1); }
};

// Damaged copies of a good restart file of days 1 and 2: each is refused before the run begins,
// with an error naming the file and what is wrong with it.
TEST_F(SplitHouse, DamagedRestartFilesAreRefusedNamingTheFault) {
    replace(house::NO_CONTROL_NODES,
            "2 ! control nodes:\n! # typ seq f n  c1  c2 name\n  1 set   1 0 0   0   0 error\nConstant value\n 0.5\n"
            "  2 pi1   2 0 1   1   0 pi\nPI controller\n 0 1e-06 0 0\n-999\n");
    replace("   5    0  -1   3   3   0   0   0   1   0   1", "   5    0  -1   3   3   0   0   0   1   2   1");
    std::string log_text;
    ASSERT_EQ(run(1, 2, false, &log_text), 0) << log_text;
    const std::string good = read_text_file(dir.file("house.rst"));
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    using Damage = std::function<void(RestartBytes&)>;
    struct Case {
        const char* what;
        Damage damage;
        const char* error;  // after "the restart file <path>"; nullptr: the run goes on from it
    } cases[] = {
        {"as written", [](RestartBytes&) {}, nullptr},
        {"a count of held values the file cannot hold",
         [](RestartBytes& f) { f.put<int32_t>(f.held_count(1), 1 << 28); },
         " ends inside its record 1 (day 1), whose count of source, filter and control values is 268435456"},
        {"a negative concentration", [](RestartBytes& f) { f.put(f.concentration(1, 0), -0.5); },
         ": its record 1 (day 1) holds a concentration of -0.5 kg/kg of "},
        {"a concentration above 1", [](RestartBytes& f) { f.put(f.concentration(1, 1), 5.0); },
         ": its record 1 (day 1) holds a concentration of 5 kg/kg of "},
        {"a concentration that is NaN", [=](RestartBytes& f) { f.put(f.concentration(1, 2), nan); },
         ": its record 1 (day 1) holds a concentration of NaN kg/kg of "},
        {"a pressure that is NaN", [=](RestartBytes& f) { f.put(f.pressure(1, 0), nan); },
         ": its record 1 (day 1) holds a pressure that is NaN at "},
        {"a pressure that is inf", [=](RestartBytes& f) { f.put(f.pressure(1, 1), inf); },
         ": its record 1 (day 1) holds a pressure that is inf at "},
        {"a clock of NaN", [=](RestartBytes& f) { f.put(f.clock(1), nan); }, ": its record 1 (day 1) holds the clock NaN s"},
        {"a clock of inf", [=](RestartBytes& f) { f.put(f.clock(1), inf); }, ": its record 1 (day 1) holds the clock inf s"},
        {"a clock before the run", [](RestartBytes& f) { f.put(f.clock(1), -1e9); }, ": its record 1 (day 1) holds the clock -1e+09 s"},
        {"a clock that goes back", [](RestartBytes& f) { f.put(f.clock(2), 3600.0); },
         ": its record 2 (day 2) holds the clock 3600 s, not after that of the record before"},
        {"a day type of 99", [](RestartBytes& f) { f.put<int32_t>(f.record(1) + 4, 99); },
         ": its record 1 (day 1) holds the day type 99, not 1..12"},
        {"a control state of NaN", [=](RestartBytes& f) { f.put(f.last_held(1), nan); },
         ": its record 1 (day 1) holds a source, filter or control state that is NaN"},
        {"a control state of inf", [=](RestartBytes& f) { f.put(f.last_held(2), -inf); },
         ": its record 2 (day 2) holds a source, filter or control state that is -inf"},
        {"two records labelled the same day", [](RestartBytes& f) { f.put<int32_t>(f.record(2), 1); },
         ": its record 2 holds day 1 where day 2 is due"},
        {"records out of order",
         [](RestartBytes& f) {
             f.put<int32_t>(f.record(1), 2);
             f.put<int32_t>(f.record(2), 1);
         },
         ": its first record holds day 2, not the first day 1 its header gives"},
        {"a first day after the last",
         [](RestartBytes& f) {
             f.put<int32_t>(32, 2);
             f.put<int32_t>(36, 1);
         },
         ": its first record holds day 1, not the first day 2 its header gives"},
        {"trailing bytes", [](RestartBytes& f) { f.bytes += std::string(8, '\0'); },
         " has 8 bytes after its last record (day 2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RestartBytes file(good);
        c.damage(file);
        write_text_file(dir.file("house.rst"), file.bytes);
        std::filesystem::remove(dir.file("house.sim"));
        const int code = run(2, 2, true, &log_text);
        if (!c.error) {
            EXPECT_EQ(code, 0) << log_text;
            continue;
        }
        EXPECT_EQ(code, 2) << log_text;
        EXPECT_NE(log_text.find("error: the restart file " + dir.file("house.rst") + c.error), std::string::npos)
            << log_text;
        EXPECT_FALSE(std::filesystem::exists(dir.file("house.sim")));
    }
}

}  // namespace
