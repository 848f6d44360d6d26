// The sample house's project text, edited by a test and run by the solver in the test's folder.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "TestSupport.h"
#include "project/PrjWorld.h"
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
