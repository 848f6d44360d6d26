// The sample house's project text, edited by a test and run by the solver in the test's folder.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "project/PrjWorld.h"
#include "results/SimFormat.h"
#include "solver/Solver.h"

struct HouseText : ProjectWorld {
    std::string prj, text;
    void SetUp() override {
        ProjectWorld::SetUp();
        prj = dir.file("house.prj");
        text = read_text_file(std::string(VORODID_FIXTURES) + "/../../samples/house.prj");
    }
    void replace(const std::string& from, const std::string& to) {
        size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
    void replace_all(const std::string& from, const std::string& to) {
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    }
    // Writes the text as the project, runs the solver on it and returns its exit code and log.
    int run(std::string* log_text) {
        write_text_file(prj, text);
        FILE* f = std::fopen(dir.file("run.log").c_str(), "w");
        const int code = solver_run(prj.c_str(), f);
        std::fclose(f);
        *log_text = read_text_file(dir.file("run.log"));
        return code;
    }
};

// A results file of the sample house: its links' kinds and numbers, and any step's flows.
struct HouseResults {
    SimHeader h{};
    SimLayout l{};
    std::vector<int32_t> kinds, numbers;
    std::vector<char> bytes;
    explicit HouseResults(const std::string& path) {
        FILE* f = std::fopen(path.c_str(), "rb");
        if (!f) return;
        std::fseek(f, 0, SEEK_END);
        bytes.resize((size_t)std::ftell(f));
        std::fseek(f, 0, SEEK_SET);
        if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) bytes.clear();
        std::fclose(f);
        if (bytes.size() < sizeof h) return;
        std::memcpy(&h, bytes.data(), sizeof h);
        l = sim_layout(h);
        const int32_t* summary = reinterpret_cast<const int32_t*>(bytes.data() + sizeof h);
        kinds.assign(summary + 4 * h.nnodes, summary + 4 * h.nnodes + h.npathrec);
        numbers.assign(summary + 4 * h.nnodes + h.npathrec, summary + 4 * h.nnodes + 2 * h.npathrec);
    }
    // The record of the link of the kind and number, -1 none.
    int record_of(int kind, int32_t number) const {
        for (size_t i = 0; i < kinds.size(); i++)
            if (kinds[i] == kind && numbers[i] == number) return (int)i;
        return -1;
    }
    // A link record at a day's step (its last step + 1: the day's maxima); nr -1 where none.
    SimPathRecord record(int32_t day, int32_t step, int index) const {
        const int64_t at = l.data_start + sim_day_offset_of(h, l, day) + step * l.step + l.time_size +
                           index * l.path_size;
        SimPathRecord r{-1, NAN, NAN, NAN};
        if (index >= 0 && at + (int64_t)sizeof(SimPathRecord) <= (int64_t)bytes.size())
            std::memcpy(&r, bytes.data() + at, sizeof r);
        return r;
    }
    double flow(int32_t day, int32_t step, int record) const { return this->record(day, step, record).flow0; }
};

// Sections of the house's text as the sample holds them, for edits.
namespace house {
constexpr const char* TRANSIENT_CONTAMINANTS_FROM = "    0             30  1.00e-04";
constexpr const char* TRANSIENT_CONTAMINANTS_TO = "    2             30  1.00e-04";
constexpr const char* NO_SOURCE_ELEMENTS = "0 ! source/sink elements:\n-999\n";
constexpr const char* NO_SOURCES = "0 ! source/sinks:\n-999\n";
constexpr const char* NO_CONTROL_NODES = "0 ! control nodes:\n-999\n";
constexpr const char* NO_FILTER_ELEMENTS = "0 ! filter elements:\n-999\n";
constexpr const char* NO_FILTERS = "0 ! filters:\n-999\n";
constexpr const char* SOURCES_HEADING = "! #  z#  e#  s#  c#  mult   CC0  (X, Y, H)min  (X, Y, H)max u\n";
// The transfer duct, whose constant-flow fan moves 0.02 kg/s from the living room to the kitchen,
// without and with filter 1.
constexpr const char* DUCT = "   1  0   1   2   1   0   0   0   2 5";
constexpr const char* DUCT_FILTERED = "   1  0   1   2   1   1   0   0   2 5";
}  // namespace house
