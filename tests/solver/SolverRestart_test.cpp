// Restart files carry every state a run keeps from step to step: a two-day run of the sample
// house split at midnight (day 1, then day 2 from the restart file) writes the same day 2 as
// the whole run, for a decaying source's clock, a PI controller's integral, a boundary-layer
// surface, a gaseous filter's loading and the day type of a path's or a control node's
// schedule; day 2 run fresh differs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <vector>

#include "HouseText.h"
#include "results/SimFormat.h"
#include "results/SimParams.h"
#include "solver/Solver.h"

namespace {

// A binary file's bytes as they are (the text reader drops carriage returns).
std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct SplitHouse : HouseText {
    void SetUp() override {
        HouseText::SetUp();
        replace(house::TRANSIENT_CONTAMINANTS_FROM, house::TRANSIENT_CONTAMINANTS_TO);
    }
    // Runs the days first..last (from the time of day `start` to `end`), from the restart file's
    // day first - 1 (or `restart_day`) when `restart`.
    int run(int first, int last, bool restart, std::string* log_text, const std::string& start = "00:00:00",
            int restart_day = 0, const std::string& end = "24:00:00") {
        std::string t = text;
        const std::string dates = "Jan01 00:00:00  Jan01 00:00:00  Jan01 24:00:00";
        const std::string now = "Jan01 00:00:00  Jan0" + std::to_string(first) + " " + start + "  Jan0" +
                                std::to_string(last) + " " + end;
        t.replace(t.find(dates), dates.size(), now);
        if (restart) {
            const std::string off = "      0  Jan01 00:00:00";
            t.replace(t.find(off), off.size(),
                      "      1  Jan0" + std::to_string(restart_day ? restart_day : first - 1) + " 24:00:00");
        }
        write_text_file(prj, t);
        FILE* f = std::fopen(dir.file("run.log").c_str(), "w");
        const int code = solver_run(prj.c_str(), f);
        std::fclose(f);
        *log_text = read_text_file(dir.file("run.log"));
        return code;
    }
    // A PI controller (its setpoint a constant) opens the kitchen window.
    void pi_window() {
        replace(house::NO_CONTROL_NODES,
                "2 ! control nodes:\n! # typ seq f n  c1  c2 name\n"
                "  1 set   1 0 0   0   0 error\nConstant value\n 0.5\n"
                "  2 pi1   2 0 1   1   0 pi\nPI controller\n 0 1e-06 0 0\n-999\n");
        replace("   5    0  -1   3   3   0   0   0   1   0   1",
                "   5    0  -1   3   3   0   0   0   1   2   1");
    }
    // A model whose restart file holds every kind of state: a boundary-layer source's surface
    // (initial concentration 0.01 kg/kg, partition coefficient 0.5), a gaseous filter's loading,
    // and control nodes that remember (a PI controller, a running average, a band switch).
    void every_kind_of_state() {
        replace(
            house::NO_SOURCE_ELEMENTS,
            "1 ! source/sink elements:\n1 CO2 bls wall\nBoundary layer\n 0.001 1.2 0.5 300 0 0 0\n-999\n");
        replace(house::NO_SOURCES, std::string("1 ! source/sinks:\n") + house::SOURCES_HEADING +
                                       "  1   4   1   0   0    10  0.01  0 0 0  0 0 0  0\n-999\n");
        replace(house::NO_FILTER_ELEMENTS,
                "1 ! filter elements:\n1 gf0 1 0.1 100 0 0 carbon\nCarbon bed\n 1\n"
                "  CO2 0.05 2\n  0 0.9\n  0.1 0.1\n-999\n");
        replace(house::NO_FILTERS, "1 ! filters:\n  1   1   1\n   0 0\n-999\n");
        replace(house::DUCT, house::DUCT_FILTERED);
        replace(house::NO_CONTROL_NODES,
                "4 ! control nodes:\n! # typ seq f n  c1  c2 name\n  1 set   1 0 0   0   0 error\nConstant "
                "value\n 0.5\n"
                "  2 pi1   2 0 1   1   0 pi\nPI controller\n 0 1e-06 0 0\n"
                "  3 rav   3 0 1   1   0 avg\nRunning average\n 01:00:00\n"
                "  4 ubs   4 0 2   1   1 band\nUpper band switch\n 0.1\n-999\n");
        replace("   5    0  -1   3   3   0   0   0   1   0   1",
                "   5    0  -1   3   3   0   0   0   1   2   1");
    }
    // Runs the day `day` (2 unless given) from a restart file of these bytes: it runs (no
    // error), or it is refused with exit 2 and "error: the restart file <path>" followed by
    // error, and writes no results.
    void run_from_restart(const std::string& bytes, const char* error, int day = 2) {
        std::string log_text;
        write_text_file(dir.file("house.rst"), bytes);
        std::filesystem::remove(dir.file("house.sim"));
        const int code = run(day, day, true, &log_text);
        if (!error) {
            EXPECT_EQ(code, 0) << log_text;
            return;
        }
        EXPECT_EQ(code, 2) << log_text;
        EXPECT_NE(log_text.find("error: the restart file " + dir.file("house.rst") + error), std::string::npos)
            << log_text;
        EXPECT_FALSE(std::filesystem::exists(dir.file("house.sim")));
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
        EXPECT_EQ(largest_difference(whole, split), 0);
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
    std::string bytes = file_bytes(dir.file("house.rst"));
    bytes[0] = 1;
    write_text_file(dir.file("house.rst"), bytes);
    ASSERT_EQ(run(2, 2, true, &log_text), 2);
    EXPECT_NE(log_text.find("error: the restart file " + dir.file("house.rst") +
                            " was written for another model or by another version"),
              std::string::npos)
        << log_text;
    // A file cut short in the day's state does not hold the day.
    ASSERT_EQ(run(1, 1, false, &log_text), 0) << log_text;
    bytes = file_bytes(dir.file("house.rst"));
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
    int32_t nodes = 0, species = 0, links = 0, pressures = 0, temperatures = 0;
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
        links = get<int32_t>(48);
        pressures = get<int32_t>(52);
        temperatures = get<int32_t>(56);
    }
    size_t held_count(int r) const { return concentration(r, 0) + 8 * (size_t)(nodes - 1) * (size_t)species; }
    // Offset of record r (from 1).
    size_t record(int r) const {
        size_t at = 68;
        for (int k = 1; k < r; k++) at = held_count(k) + 4 + 8 * (size_t)get<int32_t>(held_count(k));
        return at;
    }
    size_t clock(int r) const { return record(r) + 8; }
    size_t inputs(int r) const { return record(r) + 16; }
    // Of the pressures kept, the temperatures and densities kept, and the concentrations of node
    // (the ambient last, without them).
    size_t pressure(int r, int k) const { return record(r) + 24 + 8 * (size_t)k; }
    size_t temperature(int r, int k) const { return pressure(r, pressures) + 8 * (size_t)k; }
    size_t density(int r, int k) const { return temperature(r, temperatures) + 8 * (size_t)k; }
    size_t concentration(int r, int node) const {
        return density(r, temperatures) + 8 * (size_t)node * (size_t)species;
    }
    // The last value the record's sources, filters and controls hold.
    size_t last_held(int r) const { return held(r, section(r, 3) - 1); }
    // Offset of the record's held value k.
    size_t held(int r, size_t k) const { return held_count(r) + 4 + 8 * k; }
    // Index among the held values of the count of section s (0 sources, 1 filters, 2 controls,
    // 3 the airflow solution's factorisation).
    size_t section(int r, int s) const {
        size_t k = 0;
        for (int i = 0; i < s; i++) k += 1 + (size_t)get<double>(held(r, k));
        return k;
    }
    // Index of field f (0 output, 1 started, 2 and 3 memory, 4 time of the last change, 5 switch,
    // 6 count of samples, 7 the first sample's time) of the control node j in evaluation order.
    size_t control(int r, int j, int f) const {
        size_t k = section(r, 2) + 3;
        for (int i = 0; i < j; i++) k += 7 + 2 * (size_t)get<double>(held(r, k + 6));
        return k + (size_t)f;
    }
};

// Damaged copies of a good restart file of days 1 and 2: each is refused before the run begins,
// with an error naming the file and what is wrong with it.
TEST_F(SplitHouse, DamagedRestartFilesAreRefusedNamingTheFault) {
    pi_window();
    std::string log_text;
    ASSERT_EQ(run(1, 2, false, &log_text), 0) << log_text;
    const std::string good = file_bytes(dir.file("house.rst"));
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
         " ends inside its record 1 (day 1), whose count of source, filter, control and factorisation values "
         "is "
         "268435456"},
        {"a negative concentration", [](RestartBytes& f) { f.put(f.concentration(1, 0), -0.5); },
         ": its record 1 (day 1) holds a concentration of -0.5 kg/kg of "},
        {"a concentration beyond the results' range",
         [](RestartBytes& f) { f.put(f.concentration(1, 1), 1e300); },
         ": its record 1 (day 1) holds a concentration of 1e+300 kg/kg of "},
        {"a concentration that is NaN", [=](RestartBytes& f) { f.put(f.concentration(1, 2), nan); },
         ": its record 1 (day 1) holds a concentration of NaN kg/kg of "},
        {"a pressure that is NaN", [=](RestartBytes& f) { f.put(f.pressure(1, 0), nan); },
         ": its record 1 (day 1) holds a pressure that is NaN Pa at "},
        {"a pressure that is inf", [=](RestartBytes& f) { f.put(f.pressure(1, 1), inf); },
         ": its record 1 (day 1) holds a pressure that is inf Pa at "},
        {"a clock of NaN", [=](RestartBytes& f) { f.put(f.clock(1), nan); },
         ": its record 1 (day 1) holds the clock NaN s"},
        {"a clock of inf", [=](RestartBytes& f) { f.put(f.clock(1), inf); },
         ": its record 1 (day 1) holds the clock inf s"},
        {"a clock before the run", [](RestartBytes& f) { f.put(f.clock(1), -1e9); },
         ": its record 1 (day 1) holds the clock -1e+09 s"},
        {"a clock that goes back", [](RestartBytes& f) { f.put(f.clock(2), 3600.0); },
         ": its record 2 (day 2) holds the clock 3600 s, not the end of its day (a day after the 86400 s of "
         "the record "
         "before)"},
        {"a day type of 99", [](RestartBytes& f) { f.put<int32_t>(f.record(1) + 4, 99); },
         ": its record 1 (day 1) holds the day type 99, not 1..12"},
        {"a control state of NaN", [=](RestartBytes& f) { f.put(f.last_held(1), nan); },
         ": its record 1 (day 1) holds control node 2 (pi)'s count of running-average samples NaN"},
        {"a control state of inf", [=](RestartBytes& f) { f.put(f.last_held(2), -inf); },
         ": its record 2 (day 2) holds a value of the controls' state that is -inf (its value "},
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
        run_from_restart(file.bytes, c.error);
    }
}

// A model whose restart file holds every kind of state: a boundary-layer source's surface, a
// gaseous filter's loading, and control nodes that remember (a PI controller, a running average,
// a band switch). Each value the solver never writes, put in a good file of days 1 and 2, is
// refused before the run begins, named with its record; no value reaches a cast unchecked.
TEST_F(SplitHouse, ImpossibleValuesAreRefusedNamingTheirRecord) {
    every_kind_of_state();
    std::string log_text;
    ASSERT_EQ(run(1, 2, false, &log_text), 0) << log_text;
    const std::string good = file_bytes(dir.file("house.rst"));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    using Damage = std::function<void(RestartBytes&)>;
    // Held values by their index.
    auto held = [](size_t k, double v) -> Damage { return [=](RestartBytes& f) { f.put(f.held(1, k), v); }; };
    auto control = [](int j, int field, double v) -> Damage {
        return [=](RestartBytes& f) { f.put(f.held(1, f.control(1, j, field)), v); };
    };
    auto filter = [](double v) -> Damage {
        return [=](RestartBytes& f) { f.put(f.held(1, f.section(1, 1) + 1), v); };
    };
    struct Case {
        const char* what;
        Damage damage;
        const char* error;  // after "the restart file <path>"; nullptr: the run goes on from it
    } cases[] = {
        {"as written", [](RestartBytes&) {}, nullptr},
        {"a clock a second past its day's end", [](RestartBytes& f) { f.put(f.clock(2), 172801.0); },
         ": its record 2 (day 2) holds the clock 172801 s, not the end of its day (a day after the 86400 s "
         "of the "
         "record before)"},
        {"a clock of 1e300", [](RestartBytes& f) { f.put(f.clock(1), 1e300); },
         ": its record 1 (day 1) holds the clock 1e+300 s, not the end of a day of a run"},
        {"a clock of a part of a second", [](RestartBytes& f) { f.put(f.clock(1), 86400.5); },
         ": its record 1 (day 1) holds the clock 86400.5 s, not the end of a day of a run"},
        {"a pressure of 1e308", [](RestartBytes& f) { f.put(f.pressure(1, 0), 1e308); },
         ": its record 1 (day 1) holds a pressure that is 1e+308 Pa at zone Bedroom2"},
        {"a negative surface concentration", held(4, -1.0),
         ": its record 1 (day 1) holds a surface concentration of -1 kg/kg of placed source/sink 1, below 0"},
        {"a source/sink number of 1e300", held(2, 1e300),
         ": its record 1 (day 1) holds the placed source/sink number 1e+300, not 1..1"},
        {"an element number of 1e300", held(3, 1e300),
         ": its record 1 (day 1) holds the element number 1e+300 of placed source/sink 1, none of its "
         "boundary-layer "
         "surfaces"},
        {"a count of the sources' values that is not whole", held(0, 2.5),
         ": its record 1 (day 1) holds a count of 2.5 values of the sources' state, not a whole number the "
         "record holds"},
        {"a negative filter loading", filter(-0.5),
         ": its record 1 (day 1) holds a gaseous filter loading of -0.5 on duct 1, below 0"},
        {"a controls' step mark of 1e300",
         [](RestartBytes& f) { f.put(f.held(1, f.section(1, 2) + 1), 1e300); },
         ": its record 1 (day 1) holds the controls' step mark 1e+300, not 0 or 1"},
        {"a negative controls' clock", [](RestartBytes& f) { f.put(f.held(1, f.section(1, 2) + 2), -1.0); },
         ": its record 1 (day 1) holds the controls' clock -1 s, not the record's clock 86400 s, at which "
         "they step last"},
        {"a switch state of 1e300", control(3, 5, 1e300),
         ": its record 1 (day 1) holds control node 4 (band)'s switch state 1e+300, not 0 or 1"},
        {"a start mark of -1e300", control(1, 1, -1e300),
         ": its record 1 (day 1) holds control node 2 (pi)'s start mark -1e+300, not 0 or 1"},
        {"a last change after the clock", control(1, 4, 1e9),
         ": its record 1 (day 1) holds control node 2 (pi)'s time of its last change 1e+09 s, after the "
         "record's "
         "clock 86400 s"},
        {"a count of samples of 1e300", control(2, 6, 1e300),
         ": its record 1 (day 1) holds control node 3 (avg)'s count of running-average samples 1e+300, more "
         "than "
         "the values left"},
        {"a PI controller's integral of 1e300", control(1, 2, 1e300),
         ": its record 1 (day 1) holds control node 2 (pi)'s integral 1e+300, beyond what its output of 0..1 "
         "and its gain of 0 allow"},
        {"a first record's clock past its day", [](RestartBytes& f) { f.put(f.clock(1), 90000.0); },
         ": its record 1 (day 1) holds the clock 90000 s, not the end of its day (86400 s after the run's "
         "clock began on day 1 at 0 s, or whole years more)"},
        {"clocks a whole year later, as a run restarted over a year writes them",
         [](RestartBytes& f) {
             for (int r = 1; r <= 2; r++) {
                 f.put(f.clock(r), 86400.0 * (365 + r));
                 f.put(f.held(r, f.section(r, 2) + 2), 86400.0 * (365 + r));
             }
         },
         nullptr},
        {"a surface concentration of 1e300", held(4, 1e300),
         ": its record 1 (day 1) holds a surface concentration of 1e+300 kg/kg of placed source/sink 1, "
         "beyond single precision"},
        {"a start of the run's clock on day 0", [](RestartBytes& f) { f.put<int32_t>(60, 0); },
         " holds the start of its run's clock on day 0 at 0 s, not an instant of the year"},
        {"a count of slopes other than the links'",
         [](RestartBytes& f) { f.put(f.held(1, f.section(1, 3) + 1), 3.0); },
         ": its record 1 (day 1) holds a count of 3 slopes of the airflow solution's factorisation, not 0 or "
         "its "},
        {"a slope of the airflow solution's factorisation of 0",
         [](RestartBytes& f) { f.put(f.held(1, f.section(1, 3) + 2), 0.0); },
         ": its record 1 (day 1) holds a slope of 0 kg/(s Pa) of the airflow solution's factorisation at "
         "path "
         "1, not within 1e-12 and "},
        {"a slope of the airflow solution's factorisation that is NaN",
         [=](RestartBytes& f) { f.put(f.held(1, f.section(1, 3) + 3), nan); },
         ": its record 1 (day 1) holds a slope of NaN kg/(s Pa) of the airflow solution's factorisation at "
         "path "
         "2, not within 1e-12 and "},
        {"a control node's output that is NaN", control(1, 0, nan),
         ": its record 1 (day 1) holds control node 2 (pi)'s output NaN, not finite"},
        {"a running average's sample value that is inf",
         [](RestartBytes& f) {
             f.put(f.held(1, f.control(1, 2, 8)), std::numeric_limits<double>::infinity());
         },
         ": its record 1 (day 1) holds control node 3 (avg)'s running-average sample value inf, not finite"},
        {"a filter loading that is NaN", filter(nan),
         ": its record 1 (day 1) holds a gaseous filter loading of NaN on duct 1, not a number"},
        {"a surface concentration that is NaN", held(4, nan),
         ": its record 1 (day 1) holds a surface concentration of NaN kg/kg of placed source/sink 1, not a "
         "number"},
        {"a sample after the clock", control(2, 7, 1e9),
         ": its record 1 (day 1) holds control node 3 (avg)'s running-average sample at 1e+09 s, after the "
         "record's "
         "clock 86400 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RestartBytes file(good);
        c.damage(file);
        run_from_restart(file.bytes, c.error);
    }
}

// A zone's air concentration is a mass fraction a run keeps within single precision (above 1
// where strong sources push it, with a WARNING), and a surface's follows k times its zone's from
// the source's initial one (0.01 kg/kg, k 0.5 here): a value beyond either is refused naming the
// record and the value; a value up to the bound, and every value the run itself wrote, is taken,
// a mass fraction above 1 (beyond the round-off of 1e-6) named in a WARNING as the run names it.
TEST_F(SplitHouse, ConcentrationsNoRunWritesAreRefused) {
    every_kind_of_state();
    std::string log_text;
    ASSERT_EQ(run(1, 2, false, &log_text), 0) << log_text;
    const std::string good = file_bytes(dir.file("house.rst"));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::string air = ": its record 1 (day 1) holds a concentration of ";
    const std::string surface = ": its record 1 (day 1) holds a surface concentration of ";
    const std::string beyond =
        " kg/kg of placed source/sink 1, beyond what its initial concentration of 0.01 "
        "kg/kg, its partition coefficient of 0.5 and an air concentration within single precision allow";
    struct Case {
        bool surface;
        double value;
        std::string error;    // after "the restart file <path>"; "": the run goes on from it
        const char* warning;  // the WARNING of a run that goes on from air; "" for none
    } cases[] = {
        {false, 0, "", ""},
        {false, 1, "", ""},
        {false, 1 + 1e-12, "", ""},
        {false, 1 + 1e-6, "", ""},
        {false, 2, "", "WARNING: mass fraction 2 kg/kg of CO2 in zone Bedroom1 above 1 on day 2 at 0 s\n"},
        {false, 1e30, "",
         "WARNING: mass fraction 1e+30 kg/kg of CO2 in zone Bedroom1 above 1 on day 2 at 0 s\n"},
        {false, 4e38, air + "4e+38 kg/kg of ", nullptr},
        {false, nan, air + "NaN kg/kg of ", nullptr},
        {false, -1e-300, air + "-1e-300 kg/kg of ", nullptr},
        {true, 0, "", nullptr},
        {true, 0.01, "", nullptr},
        {true, 0.5, "", nullptr},
        {true, 0.5001, "", nullptr},
        {true, 100, "", nullptr},
        {true, 3e38, surface + "3e+38" + beyond, nullptr},
        {true, 4e38, surface + "4e+38 kg/kg of placed source/sink 1, beyond single precision", nullptr},
    };
    const RestartBytes written(good);
    for (int r = 1; r <= 2; r++)
        for (size_t k = 0; k < 2; k++) {
            const double c = written.get<double>(written.concentration(r, k));
            EXPECT_TRUE(c >= 0 && c <= 1) << c;
        }
    for (const Case& c : cases) {
        SCOPED_TRACE((c.surface ? "surface " : "air ") + std::to_string(c.value));
        RestartBytes file(good);
        file.put(c.surface ? file.held(1, 4) : file.concentration(1, 1), c.value);
        run_from_restart(file.bytes, c.error.empty() ? nullptr : c.error.c_str());
        if (!c.warning) continue;
        const std::string log = read_text_file(dir.file("run.log"));
        if (*c.warning)
            EXPECT_NE(log.find(c.warning), std::string::npos) << log;
        else
            EXPECT_EQ(log.find("WARNING: mass fraction"), std::string::npos) << log;
    }
}

// The controls' clock is the time of their last step, which a run takes at every instant whose
// inputs it sets, the day's end among them: a record's is its own clock, and any other is refused,
// named with the record. Runs split at midnight, started at noon and restarted again write the
// record's clock and are taken.
TEST_F(SplitHouse, AControlsClockOutsideItsRecordsDayIsRefused) {
    pi_window();
    std::string log_text;
    ASSERT_EQ(run(1, 2, false, &log_text), 0) << log_text;
    const std::string good = file_bytes(dir.file("house.rst"));
    auto controls_clock = [](const RestartBytes& f, int r) { return f.held(r, f.section(r, 2) + 2); };
    const RestartBytes written(good);
    for (int r = 1; r <= 2; r++) EXPECT_EQ(written.get<double>(controls_clock(written, r)), 86400.0 * r);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::string day2 = ": its record 2 (day 2) holds the controls' clock ";
    const std::string within2 = " s, not the record's clock 172800 s, at which they step last";
    const struct {
        const char* what;
        int record;  // the run restarts from it
        double clock;
        std::string error;  // "": the run goes on from it
    } cases[] = {
        {"0 s, the run's start", 2, 0, day2 + "0" + within2},
        {"1e-303 s", 2, 1e-303, day2 + "1e-303" + within2},
        {"a second before the run's start", 2, -1, day2 + "-1" + within2},
        {"NaN", 2, nan, day2 + "NaN" + within2},
        {"a second before the record's day began", 2, 86399, day2 + "86399" + within2},
        {"a second after the record's clock", 2, 172801, day2 + "172801" + within2},
        {"1e300 s", 2, 1e300, day2 + "1e+300" + within2},
        {"exactly the record's day's start", 2, 86400, day2 + "86400" + within2},
        {"a second before the record's clock", 2, 172799, day2 + "172799" + within2},
        // Printed in full, never as the whole second they lie next to.
        {"a microsecond after the record's clock", 2, 172800.000001, day2 + "172800.000001" + within2},
        {"the next clock after the record's", 2, std::nextafter(172800.0, 1e300),
         day2 + "172800.00000000003" + within2},
        {"the clock before the record's", 2, std::nextafter(172800.0, 0.0),
         day2 + "172799.99999999997" + within2},
        {"half a second before the record's clock", 2, 172799.5, day2 + "172799.5" + within2},
        {"as written, the record's clock", 2, 172800, ""},
        {"0 s on the first day", 1, 0,
         ": its record 1 (day 1) holds the controls' clock 0 s, not the record's clock 86400 s, at which they "
         "step last"},
        {"a second after the first record's clock", 1, 86401,
         ": its record 1 (day 1) holds the controls' clock 86401 s, not the record's clock 86400 s, at which "
         "they step last"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RestartBytes file(good);
        file.put(controls_clock(file, c.record), c.clock);
        run_from_restart(file.bytes, c.error.empty() ? nullptr : c.error.c_str(), c.record + 1);
    }
    // A run started at noon ends its first day at 43,200 s of its clock; restarted twice.
    ASSERT_EQ(run(1, 1, false, &log_text, "12:00:00"), 0) << log_text;
    for (int day = 2; day <= 3; day++) {
        const RestartBytes f(file_bytes(dir.file("house.rst")));
        EXPECT_EQ(f.get<double>(controls_clock(f, 1)), 43200.0 + 86400.0 * (day - 2));
        EXPECT_EQ(f.get<double>(controls_clock(f, 1)), f.get<double>(f.clock(1)));
        ASSERT_EQ(run(day, day, true, &log_text), 0) << log_text;
    }
}

// The kitchen's temperature set by a control from a week schedule, 303.15 K on Sunday (day 1),
// 283.15 K on Monday and 303.15 K again on Tuesday, read by a sensor that drives the transfer
// duct's fan as (T - 293.15 K) / 10. At every record of the three days, midnights included, the
// fan runs as in the twin whose kitchen takes the same temperatures from its own schedule, and
// as the temperature the record holds; run again from the restart file of day 1, days 2 and 3
// are those of the whole run, their first record included.
TEST_F(SplitHouse, ATemperatureAControlSetsAndItsSensorAgreeAtEveryMidnight) {
    replace("1 ! day-schedules:\n", "3 ! day-schedules:\n");
    replace(
        " 24:00:00 0\n-999\n1 ! week-schedules:",
        " 24:00:00 0\n  2    2    0    5    0 warm\nWarm\n 00:00:00 303.15\n 24:00:00 303.15\n"
        "  3    2    0    5    0 cold\nCold\n 00:00:00 283.15\n 24:00:00 283.15\n-999\n2 ! week-schedules:");
    replace(" 1 1 1 1 1 1 1 1 1 1 1 1\n-999\n",
            " 1 1 1 1 1 1 1 1 1 1 1 1\n  2    1    0 kitchen\nKitchen\n 2 3 2 2 2 2 2 2 2 2 2 2\n-999\n");
    replace(house::NO_CONTROL_NODES,
            "2 ! control nodes:\n! # typ seq f n  c1  c2 name\n  1 sch   1 0 0   0   0 setting\nScheduled "
            "value\n 2\n"
            "  2 sns   2 0 0   0   0 sensor\nKitchen sensor\n 293.15 0.1 0 0 3 1 1 0 0 0 0 none\n-999\n");
    replace(house::DUCT, "   1  0   1   2   1   0   0   2   2 5");
    const std::string kitchen = "   3  3   0   0   0   1   0.000    48 293.15 0 Kitchen";
    const std::string base = text;
    // Duct flow and kitchen temperature of every record of days 1..3 in the results.
    struct Record {
        float flow, T;
    };
    auto records = [&](int first) {
        std::vector<Record> out;
        FILE* f = std::fopen(dir.file("house.sim").c_str(), "rb");
        if (!f) return out;
        std::fseek(f, 0, SEEK_END);
        std::vector<char> bytes((size_t)std::ftell(f));
        std::fseek(f, 0, SEEK_SET);
        if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) bytes.clear();
        std::fclose(f);
        SimHeader h{};
        if (bytes.size() < sizeof h) return out;
        std::memcpy(&h, bytes.data(), sizeof h);
        const SimLayout l = sim_layout(h);
        const int32_t* summary = reinterpret_cast<const int32_t*>(bytes.data() + sizeof h);
        int duct = -1;
        for (int i = 0; i < h.npathrec; i++)
            if (summary[4 * h.nnodes + i] == LINK_DUCT) duct = i;
        for (int32_t day = first; day <= 3 && duct >= 0; day++)
            for (int32_t step = 0; step <= sim_day_last_step(h, day); step++) {
                const int64_t at = l.data_start + sim_day_offset_of(h, l, day) + step * l.step + l.time_size;
                SimPathRecord p{};
                SimZoneRecord z{};
                std::memcpy(&p, bytes.data() + at + duct * l.path_size, sizeof p);
                std::memcpy(&z, bytes.data() + at + h.npathrec * l.path_size + 2 * l.zone_size, sizeof z);
                out.push_back({p.flow0, z.T});
            }
        return out;
    };
    std::string log_text;
    text = base;
    replace(kitchen, "   3  3   0   1   0   1   0.000    48 293.15 0 Kitchen");
    ASSERT_EQ(run(1, 3, false, &log_text), 0) << log_text;
    const std::vector<Record> whole = records(1);
    ASSERT_EQ(whole.size(), 75u);
    text = base;
    replace(kitchen, "   3  3   2   0   0   1   0.000    48 293.15 0 Kitchen");
    ASSERT_EQ(run(1, 3, false, &log_text), 0) << log_text;
    const std::vector<Record> twin = records(1);
    ASSERT_EQ(twin.size(), whole.size());
    for (size_t i = 0; i < whole.size(); i++) {
        SCOPED_TRACE("day " + std::to_string(1 + i / 25) + " at " + std::to_string(i % 25) + ":00");
        const double T = i < 25 || i >= 50 ? 303.15f : 283.15f;
        EXPECT_FLOAT_EQ(whole[i].T, (float)T);
        EXPECT_FLOAT_EQ(twin[i].T, (float)T);
        EXPECT_NEAR(whole[i].flow, T > 293.15 ? 0.02 : 0.0, 1e-6);
        EXPECT_EQ(whole[i].flow, twin[i].flow);
    }
    text = base;
    replace(kitchen, "   3  3   0   1   0   1   0.000    48 293.15 0 Kitchen");
    ASSERT_EQ(run(1, 1, false, &log_text), 0) << log_text;
    ASSERT_EQ(run(2, 3, true, &log_text), 0) << log_text;
    const std::vector<Record> split = records(2);
    ASSERT_EQ(split.size(), 50u);
    for (size_t i = 0; i < split.size(); i++) {
        SCOPED_TRACE("day " + std::to_string(2 + i / 25) + " at " + std::to_string(i % 25) + ":00");
        EXPECT_EQ(split[i].flow, whole[25 + i].flow);
        EXPECT_EQ(split[i].T, whole[25 + i].T);
    }
}

// An office over the year's end: a supply duct from the living room through balance terminals,
// the kitchen's temperature on a daily ramp, a weather file whose humidity, temperature and wind
// change through every day, and carbon dioxide from a source, or water vapour weighing in the air.
struct YearEndOffice : SplitHouse {
    void SetUp() override {
        SplitHouse::SetUp();
        std::string weather = "WeatherFile VorodiD 2.0\nOver the year's end\n12/30 1/2\n";
        const char* days[] = {"12/30", "12/31", "1/1", "1/2"};
        for (int d = 0; d < 4; d++)
            weather += std::string(days[d]) + " " + std::to_string(d + 1) + " 0 0 0.0\n";
        for (int d = 0; d < 4; d++)
            for (int hour = 0; hour < 24 || (d == 3 && hour == 24); hour += 3) {
                char line[160];
                const int k = 8 * d + hour / 3;
                std::snprintf(line, sizeof line, "%s %02d:00:00 %.2f %d %.1f %d %.4f 0 0 0 0 0\n", days[d],
                              hour, 268.15 + (k * 37 % 11), 100800 + (k * 53 % 900), 0.5 + (k * 7 % 5),
                              (k * 47) % 360, 0.002 + 0.0008 * (k * 5 % 9));
                weather += line;
            }
        write_text_file(dir.file("office.wth"), weather);
        replace("null ! no weather file", dir.file("office.wth") + " ! weather file");
        // The kitchen's temperature: 290.15 K at midnight up to 297.15 K at noon.
        replace("1 ! day-schedules:\n", "2 ! day-schedules:\n");
        replace(" 24:00:00 0\n-999\n1 ! week-schedules:",
                " 24:00:00 0\n  2    3    0    5    0 ramp\nRamp\n 00:00:00 290.15\n 12:00:00 297.15\n"
                " 24:00:00 290.15\n-999\n2 ! week-schedules:");
        replace(" 1 1 1 1 1 1 1 1 1 1 1 1\n-999\n",
                " 1 1 1 1 1 1 1 1 1 1 1 1\n  2    1    0 kitchen\nKitchen\n 2 2 2 2 2 2 2 2 2 2 2 2\n-999\n");
        replace("   3  3   0   0   0   1   0.000    48 293.15 0 Kitchen",
                "   3  3   2   0   0   1   0.000    48 293.15 0 Kitchen");
        // Both terminals balanced (the first in the file the living room's, then the kitchen's),
        // with their own design flows and balance loss coefficients.
        for (const char* balanced : {"T: 0 0 0 0 -1 1 0.0314159 0.0314 0.02 0.125 0.35 0.8",
                                     "T: 0 0 0 0 -1 1 0.0314159 0.0314 0.02 0.125 0.6 0.8"})
            replace("T: 0 0 0 0 -1 0 0.0314159 0.0314 0 0.125 0 0.8", balanced);
        replace(house::NO_SOURCE_ELEMENTS,
                "1 ! source/sink elements:\n1 CO2 ccf people\nPeople\n 2e-06 0 0 0\n-999\n");
        replace(house::NO_SOURCES, std::string("1 ! source/sinks:\n") + house::SOURCES_HEADING +
                                       "  1   4   1   0   0     1     0  0 0 0  0 0 0  0\n-999\n");
        // A record every calculation step.
        replace("Jan01 24:00:00  00:05:00 01:00:00", "Jan01 24:00:00  00:05:00 00:05:00");
    }
    void water_vapour() {
        replace("  1 1 0  44.0000", "  1 1 0  18.0000");
        replace_all(" CO2\n", " H2O\n");
        replace("1 CO2 ccf people", "1 H2O ccf people");
        replace("1 ! source/sink elements:\n1 H2O ccf people\nPeople\n 2e-06",
                "1 ! source/sink elements:\n1 H2O ccf people\nPeople\n 2e-05");
    }
    // Runs the days first..last (day numbers of the year, 365 for Dec 31), from the restart file's
    // day `restart` when it is not 0.
    int run_days(int first, int last, int restart, std::string* log_text) {
        static const char* names[] = {"Dec31", "Jan01", "Jan02"};
        auto name = [](int day) { return names[day == 365 ? 0 : day]; };
        std::string t = text;
        const std::string dates = "Jan01 00:00:00  Jan01 00:00:00  Jan01 24:00:00";
        t.replace(t.find(dates), dates.size(),
                  std::string("Jan01 00:00:00  ") + name(first) + " 00:00:00  " + name(last) + " 24:00:00");
        if (restart) {
            const std::string off = "      0  Jan01 00:00:00";
            t.replace(t.find(off), off.size(), std::string("      1  ") + name(restart) + " 24:00:00");
        }
        write_text_file(prj, t);
        FILE* f = std::fopen(dir.file("run.log").c_str(), "w");
        const int code = solver_run(prj.c_str(), f);
        std::fclose(f);
        *log_text = read_text_file(dir.file("run.log"));
        return code;
    }
    // The bytes of a day's records (its steps and its maxima) in the results file.
    std::string day_bytes(int32_t day) {
        const std::string bytes = file_bytes(dir.file("house.sim"));
        SimHeader h{};
        if (bytes.size() < sizeof h) return "";
        std::memcpy(&h, bytes.data(), sizeof h);
        const SimLayout l = sim_layout(h);
        const int64_t at = l.data_start + sim_day_offset_of(h, l, day);
        const int64_t length = (sim_day_last_step(h, day) + 2) * l.step;
        if (at < 0 || at + length > (int64_t)bytes.size()) return "";
        return bytes.substr((size_t)at, (size_t)length);
    }
};

// The first step where two days' records differ, and its words, as text; "" when equal.
std::string first_difference(const std::string& whole, const std::string& split) {
    if (whole.size() != split.size())
        return "lengths " + std::to_string(whole.size()) + " and " + std::to_string(split.size());
    for (size_t i = 0; i + 4 <= whole.size(); i += 4)
        if (std::memcmp(whole.data() + i, split.data() + i, 4) != 0) {
            float a, b;
            std::memcpy(&a, whole.data() + i, 4);
            std::memcpy(&b, split.data() + i, 4);
            char text[128];
            std::snprintf(text, sizeof text, "byte %zu: %.9g whole, %.9g split", i, (double)a, (double)b);
            return text;
        }
    return "";
}

// Run whole from Dec 31 to Jan 2, and split at either midnight or at both (the last part from
// the restart file a restarted part wrote): each part's days, from their first record (the
// midnight the restart file holds) to their maxima, are those of the whole run byte for byte.
TEST_F(YearEndOffice, ASplitRunEqualsTheWholeRunByteForByte) {
    const struct {
        const char* what;
        bool water;
        std::vector<int> splits;  // the last day of each part but the last
    } cases[] = {
        {"carbon dioxide, split at Dec 31 / Jan 1", false, {365}},
        {"carbon dioxide, split at Jan 1 / Jan 2", false, {1}},
        {"carbon dioxide, split at both", false, {365, 1}},
        {"water vapour, split at Dec 31 / Jan 1", true, {365}},
        {"water vapour, split at Jan 1 / Jan 2", true, {1}},
        {"water vapour, split at both", true, {365, 1}},
    };
    auto next = [](int day) { return day == 365 ? 1 : day + 1; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        if (c.water) water_vapour();
        std::string log_text;
        ASSERT_EQ(run_days(365, 2, 0, &log_text), 0) << log_text;
        const std::string whole[] = {day_bytes(1), day_bytes(2)};
        ASSERT_FALSE(whole[0].empty());
        ASSERT_FALSE(whole[1].empty());
        ASSERT_EQ(run_days(365, c.splits[0], 0, &log_text), 0) << log_text;
        for (size_t i = 0; i < c.splits.size(); i++) {
            const int first = next(c.splits[i]), last = i + 1 < c.splits.size() ? c.splits[i + 1] : 2;
            ASSERT_EQ(run_days(first, last, c.splits[i], &log_text), 0) << log_text;
            EXPECT_NE(log_text.find("restart from the end of day " + std::to_string(c.splits[i])),
                      std::string::npos)
                << log_text;
            for (int day = first; day <= last; day++) {
                SCOPED_TRACE("day " + std::to_string(day));
                EXPECT_EQ(first_difference(whole[day - 1], day_bytes(day)), "");
            }
        }
        TearDown();
    }
}

// A controlled run split at the year's end: the restart file's controls' clock is the record's
// (a day of the run's clock), and the run from it writes the whole run's Jan 1 byte for byte.
TEST_F(YearEndOffice, AControlledRunSplitAtTheYearsEndTakesItsControlsClock) {
    pi_window();
    std::string log_text;
    ASSERT_EQ(run_days(365, 1, 0, &log_text), 0) << log_text;
    const std::string whole = day_bytes(1);
    ASSERT_FALSE(whole.empty());
    ASSERT_EQ(run_days(365, 365, 0, &log_text), 0) << log_text;
    const RestartBytes f(file_bytes(dir.file("house.rst")));
    EXPECT_EQ(f.get<double>(f.held(1, f.section(1, 2) + 2)), 86400.0);
    ASSERT_EQ(run_days(1, 1, 365, &log_text), 0) << log_text;
    EXPECT_EQ(first_difference(whole, day_bytes(1)), "");
}

// A run that starts at noon writes its first day's end at 43,200 s of its clock, and a run
// restarted from it goes on from there: each restart file, the one a restarted run wrote
// included, is taken; the clock of a run started at midnight is refused in it.
TEST_F(SplitHouse, TheClockOfARunStartedAtNoonGoesOnThroughRestarts) {
    std::string log_text;
    ASSERT_EQ(run(1, 1, false, &log_text, "12:00:00"), 0) << log_text;
    ASSERT_EQ(run(2, 2, true, &log_text), 0) << log_text;
    RestartBytes file(file_bytes(dir.file("house.rst")));
    EXPECT_EQ(file.get<int32_t>(32), 2);
    EXPECT_EQ(file.get<double>(file.clock(1)), 43200.0 + 86400.0);
    ASSERT_EQ(run(3, 3, true, &log_text), 0) << log_text;
    EXPECT_NE(log_text.find("restart from the end of day 2"), std::string::npos) << log_text;
    file = RestartBytes(file_bytes(dir.file("house.rst")));
    EXPECT_EQ(file.get<double>(file.clock(1)), 43200.0 + 2 * 86400.0);
    // Day 3's end at 3 whole days of the clock is not the end of day 3 of this run.
    file.put(file.clock(1), 3 * 86400.0);
    write_text_file(dir.file("house.rst"), file.bytes);
    ASSERT_EQ(run(4, 4, true, &log_text), 2) << log_text;
    EXPECT_NE(log_text.find(
                  "error: the restart file " + dir.file("house.rst") +
                  ": its record 1 (day 3) holds the clock 259200 s, not the end of its day (216000 s after "
                  "the run's clock began on day 1 at 43200 s, or whole years more)"),
              std::string::npos)
        << log_text;
}

// A restarted run goes on from the end of its restart day: one that starts at another instant
// (a part that leaves a gap, starts inside the day or before the restart day's end) is refused
// before anything is written, naming the restart day and its start; a part that ends before the
// end of a day keeps the restart file it began from.
TEST_F(SplitHouse, ARestartMustStartAtTheEndOfItsRestartDay) {
    std::string log_text;
    ASSERT_EQ(run(1, 2, false, &log_text), 0) << log_text;
    const std::string sim = file_bytes(dir.file("house.sim")), rst = file_bytes(dir.file("house.rst"));
    const struct {
        int first, restart;
        const char* start;
        const char* error;
    } cases[] = {
        {2, 1, "12:00:00",
         "error: a run restarted from the end of day 1 starts on day 2 at 0 s, not on day 2 at 43200 s"},
        {3, 1, "00:00:00",
         "error: a run restarted from the end of day 1 starts on day 2 at 0 s, not on day 3 at 0 s"},
        {2, 2, "00:00:00",
         "error: a run restarted from the end of day 2 starts on day 3 at 0 s, not on day 2 at 0 s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(run(c.first, 3, true, &log_text, c.start, c.restart), 2) << log_text;
        EXPECT_NE(log_text.find(c.error), std::string::npos) << log_text;
        EXPECT_TRUE(file_bytes(dir.file("house.sim")) == sim);
        EXPECT_TRUE(file_bytes(dir.file("house.rst")) == rst);
    }
    // 24:00 of the restart day is 0:00 of the next; 24:00 of the next day is not.
    EXPECT_EQ(run(2, 2, true, &log_text, "24:00:00", 1), 2) << log_text;
    ASSERT_EQ(run(1, 2, true, &log_text, "24:00:00", 1), 0) << log_text;
    const std::string kept = file_bytes(dir.file("house.rst"));
    EXPECT_TRUE(kept != rst);
    // A part from the end of day 2 that ends at noon writes its results and keeps the file.
    ASSERT_EQ(run(3, 3, true, &log_text, "00:00:00", 2, "12:00:00"), 0) << log_text;
    EXPECT_TRUE(file_bytes(dir.file("house.sim")) != sim);
    EXPECT_TRUE(file_bytes(dir.file("house.rst")) == kept);
}

// The airflow state of a restart file is what the day's end gives again: the pressures the
// airflow solved, the temperatures and densities a control set (the kitchen's, 300 K), and a
// print of the airflow's inputs. The run finds the day's end from them and takes the flows of
// the stored pressures only where the inputs are those printed and the flows balance within the
// airflow's tolerance; a state that fails is refused naming the file and the record. A state
// without a solution has it solved anew, within the airflow's tolerance of the whole run.
TEST_F(SplitHouse, ADamagedAirflowStateIsRefusedOrSolvedAnew) {
    replace(house::NO_CONTROL_NODES,
            "1 ! control nodes:\n! # typ seq f n  c1  c2 name\n"
            "  1 set   1 0 0   0   0 setting\nConstant value\n 300\n-999\n");
    replace("   3  3   0   0   0   1   0.000    48 293.15 0 Kitchen",
            "   3  3   0   1   0   1   0.000    48 293.15 0 Kitchen");
    std::string log_text;
    ASSERT_EQ(run(1, 2, false, &log_text), 0) << log_text;
    const std::vector<float> whole = day_words(2);
    ASSERT_FALSE(whole.empty());
    ASSERT_EQ(run(1, 1, false, &log_text), 0) << log_text;
    const RestartBytes good(file_bytes(dir.file("house.rst")));
    ASSERT_EQ(good.temperatures, 1);
    ASSERT_EQ(good.get<double>(good.temperature(1, 0)), 300.0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    using Damage = std::function<void(RestartBytes&)>;
    auto add = [](std::function<size_t(const RestartBytes&)> at, double v) -> Damage {
        return [=](RestartBytes& f) { f.put(at(f), f.get<double>(at(f)) + v); };
    };
    auto set = [](std::function<size_t(const RestartBytes&)> at, double v) -> Damage {
        return [=](RestartBytes& f) { f.put(at(f), v); };
    };
    auto pressure = [](const RestartBytes& f) { return f.pressure(1, 1); };
    auto kitchen_T = [](const RestartBytes& f) { return f.temperature(1, 0); };
    auto kitchen_rho = [](const RestartBytes& f) { return f.density(1, 0); };
    const std::string unbalanced =
        ": its record 1 (day 1) holds pressures whose flows do not balance: an imbalance of ";
    const std::string other =
        ": its record 1 (day 1) holds an airflow solution of other inputs than the network's at "
        "the end of its day";
    const struct {
        const char* what;
        Damage damage;
        std::string error;  // after "error: the restart file <path>"; empty: it runs
        double within;      // how far day 2 may then lie from the whole run's (relative)
    } cases[] = {
        {"as written", [](RestartBytes&) {}, "", 0},
        {"a pressure 1000 Pa off", add(pressure, 1000), unbalanced, 0},
        {"a pressure 1e30 Pa off", add(pressure, 1e30), unbalanced, 0},
        {"a pressure 0.01 Pa off", add(pressure, 0.01), unbalanced, 0},
        {"another print of the inputs",
         [](RestartBytes& f) { f.put(f.inputs(1), f.get<uint64_t>(f.inputs(1)) ^ 1); }, other, 0},
        {"the controlled temperature 1 K off", add(kitchen_T, 1), other, 0},
        {"the controlled air's density 1 % off",
         [=](RestartBytes& f) { f.put(kitchen_rho(f), 1.01 * f.get<double>(kitchen_rho(f))); }, other, 0},
        {"a controlled temperature below 0 K", set(kitchen_T, -5),
         ": its record 1 (day 1) holds a temperature that is -5 K at zone Kitchen", 0},
        {"a controlled temperature that is NaN", set(kitchen_T, nan),
         ": its record 1 (day 1) holds a temperature that is NaN K at zone Kitchen", 0},
        {"an air density of 0", set(kitchen_rho, 0),
         ": its record 1 (day 1) holds an air density that is 0 kg/m3 at zone Kitchen", 0},
        {"an air density that is NaN", set(kitchen_rho, nan),
         ": its record 1 (day 1) holds an air density that is NaN kg/m3 at zone Kitchen", 0},
        {"no solution: solved anew from the pressures, even when they are off",
         [=](RestartBytes& f) {
             f.put<uint64_t>(f.inputs(1), 0);
             f.put(pressure(f), f.get<double>(pressure(f)) + 1000);
         },
         "", 1e-4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RestartBytes file = good;
        c.damage(file);
        run_from_restart(file.bytes, c.error.empty() ? nullptr : c.error.c_str());
        if (c.error.empty()) {
            EXPECT_LE(largest_difference(whole, day_words(2)), c.within);
        }
    }
}

}  // namespace
