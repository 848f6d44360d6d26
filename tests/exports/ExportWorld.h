// The sample house (or a fixture project) solved by our solver and its results opened, for the
// tests of the exports, reports and the duct balance.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <string>

#include "TestSupport.h"
#include "project/ProjectName.h"
#include "model/ModelList.h"
#include "project/PrjWorld.h"
#include "results/ExportFile.h"
#include "results/SimFile.h"
#include "solver/Solver.h"

inline std::string exports_fixture(const std::string& name) {
    return std::string(VORODID_FIXTURES) + "/exports/" + name;
}

// The house with its bedrooms upstairs 3 K warmer than the rooms below: their doors to the
// stairwell carry air both ways.
inline void house_warm_bedrooms(std::string& text) {
    for (const char* room : {"Bedroom1", "Bedroom2"})
        text = std::regex_replace(text, std::regex(std::string("293\\.15 0 ") + room),
                                  std::string("296.15 0 ") + room);
}

struct ExportWorld : ProjectWorld {
    std::string prj;
    FatalGuard fatal;

    void TearDown() override {
        sim_file_close();
        default_units = 0;
        default_flow_units = 0;
        ProjectWorld::TearDown();
    }
    // Copies the project (edited by `edit` when given) into the test folder as <name>.prj and
    // names it the open project.
    void place(const std::string& source, const std::string& name,
               const std::function<void(std::string&)>& edit = nullptr) {
        std::string text = read_text_file(source);
        if (edit) edit(text);
        prj = dir.file(name + ".prj");
        write_text_file(prj, text);
        std::snprintf(project_name, sizeof project_name, "%s", name.c_str());
        std::snprintf(project_dir, sizeof project_dir, "%s/", dir.path.string().c_str());
        project_drive[0] = '\0';
    }
    void place_house(const std::function<void(std::string&)>& edit = nullptr) {
        place(std::string(VORODID_FIXTURES) + "/../../samples/house.prj", "house", edit);
    }
    // Runs the solver, opens the project and its results (Results Mode's reading side).
    void solve_and_open() {
        ASSERT_EQ(solver_run(prj.c_str(), nullptr), 0);
        auto t = std::filesystem::last_write_time(dir.file(std::string(project_name) + ".sim"));
        std::filesystem::last_write_time(prj, t - std::chrono::hours(1));
        ASSERT_EQ(open_file(prj), 1) << log.text();
        ASSERT_EQ(sim_file_open(project_name, 1), 0) << log.text();
    }
    FILE* out(const std::string& name) { return export_file_open(dir.file(name).c_str()); }
    // The text of an output with the date of the report heading replaced by "<date>".
    std::string output(const std::string& name) {
        std::string text = read_text_file(dir.file(name));
        static const std::regex date("[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}");
        return std::regex_replace(text, date, "<date>");
    }
};
