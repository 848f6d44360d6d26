// The duct balance: our solver balancing a fan that supplies two balance terminals (and the
// status codes of projects it cannot balance), the editor applying the balance file, saving and
// reopening it, and each status code's action on hand-written balance files.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <vector>

#include "ExportWorld.h"
#include "elements/ElementData.h"
#include "elements/FlowElement.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/ModelFlags.h"
#include "results/Balance.h"
#include "results/SimFile.h"

namespace {

struct Listed {
    int32_t kind = -1;
    std::vector<void*> records;
};
Listed listed;

void list_capture(void*, int32_t kind, void* const* records, int32_t count) {
    listed.kind = kind;
    listed.records.assign(records, records + count);
}

struct BalanceWorld : ExportWorld {
    void SetUp() override {
        ExportWorld::SetUp();
        listed = Listed{};
        balance_list_hook = list_capture;
    }
    void TearDown() override {
        balance_list_hook = nullptr;
        ExportWorld::TearDown();
    }
    void place_balance(const std::function<void(std::string&)>& edit = nullptr) {
        place(exports_fixture("balance.prj"), "balance", edit);
    }
    std::string bal() { return read_text_file(dir.file("balance.bal")); }
    // Opens the project and writes a balance file younger than it.
    void open_with_bal(const std::string& text) {
        ASSERT_EQ(open_file(prj), 1) << log.text();
        write_text_file(dir.file("balance.bal"), text);
        auto t = std::filesystem::last_write_time(dir.file("balance.bal"));
        std::filesystem::last_write_time(prj, t - std::chrono::hours(1));
        project_modified = 0;
    }
    // The terminal in a zone (the save numbers junctions by their place on the drawing).
    Junction* terminal_in(int32_t zone) {
        for (int32_t i = 1; i <= junction_count; i++)
            if (JctLst[i] && JctLst[i]->type != JUNCTION_TYPE_JUNCTION && JctLst[i]->zone &&
                JctLst[i]->zone->number == zone)
                return JctLst[i];
        return nullptr;
    }
    float fan_rate() { return static_cast<DuctForcedData*>(DctLst[1]->element->data)->forced.flow; }
};

// A value of a "trm" or "fan" line of the balance file: the line's field `field` (1 the number).
double bal_field(const std::string& text, const std::string& head, int field) {
    std::smatch m;
    std::regex line("\\n" + head + " ([-0-9.e]+) ([-0-9.e]+)(?: ([-0-9.e]+))?");
    if (!std::regex_search(text, m, line)) return -1;
    return std::stod(m[field].str());
}

TEST_F(BalanceWorld, SolverBalancesAndTheEditorAppliesSavesAndReopens) {
    place_balance();
    ASSERT_EQ(solver_run(prj.c_str(), nullptr), 0);
    const std::string text = bal();
    ASSERT_EQ(text.substr(0, 2), "0 ") << text;
    // The kitchen terminal, nearer the fan, is throttled; the stairs terminal runs open.
    EXPECT_NEAR(bal_field(text, "trm 2", 1), 0.012, 0.012e-3) << text;
    EXPECT_GT(bal_field(text, "trm 2", 2), 1.0) << text;
    EXPECT_NEAR(bal_field(text, "trm 4", 1), 0.018, 0.018e-3) << text;
    EXPECT_EQ(bal_field(text, "trm 4", 2), 0) << text;
    EXPECT_NEAR(bal_field(text, "fan 1", 1), 0.030, 0.03e-3) << text;

    auto t = std::filesystem::last_write_time(dir.file("balance.bal"));
    std::filesystem::last_write_time(prj, t - std::chrono::hours(1));
    ASSERT_EQ(open_file(prj), 1) << log.text();
    project_modified = 0;
    message_box_script({ANSWER_YES, ANSWER_YES});
    EXPECT_EQ(balance_apply_results(nullptr), 0);
    EXPECT_EQ(message_box_history().size(), 2u);
    const float coef = (float)bal_field(text, "trm 2", 2);
    EXPECT_FLOAT_EQ(JctLst[2]->balance_coef, coef);
    EXPECT_FLOAT_EQ(JctLst[4]->balance_coef, 0);
    EXPECT_NEAR(fan_rate(), 0.03f, 0.03e-3);
    EXPECT_EQ(project_modified, 1);
    EXPECT_EQ(listed.kind, -1);

    // Saved and reopened: the coefficients and the rate are the model's now.
    ASSERT_EQ(save_as("balanced.prj"), 0) << log.text();
    ASSERT_EQ(open_file(dir.file("balanced.prj")), 1) << log.text();
    ASSERT_NE(terminal_in(3), nullptr);
    EXPECT_FLOAT_EQ(terminal_in(3)->balance_coef, coef);
    EXPECT_FLOAT_EQ(terminal_in(5)->balance_coef, 0);
    EXPECT_NEAR(fan_rate(), 0.03f, 0.03e-3);
    EXPECT_EQ(errors(), 0) << log.text();

    // A steady run of the saved project delivers the design flows.
    const std::string saved = read_text_file(dir.file("balanced.prj"));
    place("", "steady");
    write_text_file(prj, std::regex_replace(saved, std::regex("\\n     2      1     30"), "\n     0      1     30"));
    solve_and_open();
    SimPathRecord r{};
    ASSERT_EQ(read_path_flow(terminal_in(3)->sim_terminal_path, 0, &r), 1);
    EXPECT_NEAR(r.flow0, 0.012, 0.012e-3);
    ASSERT_EQ(read_path_flow(terminal_in(5)->sim_terminal_path, 0, &r), 1);
    EXPECT_NEAR(r.flow0, 0.018, 0.018e-3);
    EXPECT_FALSE(std::filesystem::exists(dir.file("steady.bal")));
}

// Projects the solver cannot balance as asked, and the status it writes for each.
TEST_F(BalanceWorld, SolverStatusCodes) {
    const std::string kitchen = "-1 1 0.0314 0.0314 0.012 0.125 0 10 ";
    struct Case {
        const char* what;
        std::string from, to;
        int status;
        const char* record;
    } cases[] = {
        {"a coefficient above its maximum", kitchen, "-1 1 0.0314 0.0314 0.012 0.125 0 0.8 ", 1, "trm 2 "},
        {"a balance terminal without design flow", kitchen, "-1 1 0.0314 0.0314 0 0.125 0 10 ", 4, "trm 2 "},
        {"a fan of no flow", "\n 0.02 0\n", "\n 0 0\n", 5, "fan 1\n"},
        {"nothing to balance", "0.0314 0.012 0.125", "0.0314 0 0.125", 0, "fan 1 0.02"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place_balance([&](std::string& t) {
            const size_t at = t.find(c.from);
            ASSERT_NE(at, std::string::npos);
            t.replace(at, c.from.size(), c.to);
            if (c.status == 0) {  // both terminals plain ones
                t = std::regex_replace(t, std::regex("-1 1 0.0314 0.0314 0.018"), "-1 0 0.0314 0.0314 0.018");
                t = std::regex_replace(t, std::regex("-1 1 0.0314 0.0314 0 "), "-1 0 0.0314 0.0314 0 ");
            }
        });
        ASSERT_EQ(solver_run(prj.c_str(), nullptr), 0);
        const std::string text = bal();
        EXPECT_EQ(std::stoi(text), c.status) << text;
        EXPECT_NE(text.find(c.record), std::string::npos) << text;
    }
    // Without any balance terminal or constant-flow fan there is nothing to balance.
    place_balance([](std::string& t) {
        t = std::regex_replace(t, std::regex("-1 1 0.0314"), "-1 0 0.0314");
        t = std::regex_replace(t, std::regex("\\n   1  0   1   3   1 "), "\n   1  0   1   3   2 ");
    });
    ASSERT_EQ(solver_run(prj.c_str(), nullptr), 0);
    EXPECT_EQ(std::stoi(bal()), 2) << bal();
}

// Each status code of a balance file and what the editor does with it.
TEST_F(BalanceWorld, StatusCodeActions) {
    struct Case {
        const char* what;
        std::string file;
        std::vector<int> answers;
        size_t boxes;
        int32_t kind;  // listed kind, -1 none
        std::vector<int32_t> numbers;
        float coef2;  // terminal 2's coefficient afterwards
        int modified;
    } cases[] = {
        {"status 2", "2\ntrm 2 0.01 3.5\nend\n", {}, 0, -1, {}, 0, 0},
        {"status 9", "9\ntrm 2 0.01 3.5\nend\n", {}, 0, -1, {}, 0, 0},
        {"status 0, No", "0\ntrm 2 0.01 3.5\nend\n", {ANSWER_NO}, 1, -1, {}, 0, 0},
        {"status 1, Yes", "1\ntrm 2 0.01 3.5\nfan 1 0.03 5\nend\n", {ANSWER_YES, ANSWER_NO}, 2, -1, {}, 3.5f, 1},
        {"above maximum", "0\ntrm 2 0.01 12\ntrm 4 0.01 0.5\nend\n", {ANSWER_YES, ANSWER_YES}, 3, 9, {2}, 12, 1},
        {"status 3", "3\ntrm 4 0.001 0.018\nend\n", {}, 1, 9, {4}, 0, 0},
        {"status 4", "4\ntrm 2 0 0.012\ntrm 4 0 0.018\nend\n", {}, 1, 9, {2, 4}, 0, 0},
        {"status 5, Yes", "5\ntrm 2\nfan 1\nend\n", {ANSWER_YES}, 2, 9, {2}, 0, 0},
        {"status 5, No", "5\ntrm 2\nfan 1\nend\n", {ANSWER_NO}, 2, 6, {1}, 0, 0},
    };
    place_balance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open_with_bal(c.file);
        listed = Listed{};
        message_box_reset();
        message_box_script(c.answers);
        EXPECT_EQ(balance_apply_results(nullptr), 0);
        EXPECT_EQ(message_box_history().size(), c.boxes);
        EXPECT_EQ(listed.kind, c.kind);
        std::vector<int32_t> numbers;
        for (void* r : listed.records)
            numbers.push_back(listed.kind == 6 ? static_cast<DuctSegment*>(r)->number : static_cast<Junction*>(r)->number);
        EXPECT_EQ(numbers, c.numbers);
        EXPECT_FLOAT_EQ(JctLst[2]->balance_coef, c.coef2);
        EXPECT_FLOAT_EQ(fan_rate(), 0.02f);  // the second question was answered No, or never asked
        EXPECT_EQ(project_modified, c.modified);
    }
    EXPECT_EQ(errors(), 0) << log.text();
}

TEST_F(BalanceWorld, VolumeFansTakeTheMassFlowOverTheAirDensity) {
    place_balance([](std::string& t) { t = std::regex_replace(t, std::regex("dct_cmf"), "dct_cvf"); });
    open_with_bal("0\nfan 1 0.03 5\nend\n");
    message_box_script({ANSWER_YES, ANSWER_YES});
    EXPECT_EQ(balance_apply_results(nullptr), 0);
    EXPECT_FLOAT_EQ(fan_rate(), 0.03f / 1.2041f);
    place_balance();
    open_with_bal("0\nfan 1 0.03 5\nend\n");
    message_box_script({ANSWER_YES, ANSWER_YES});
    EXPECT_EQ(balance_apply_results(nullptr), 0);
    EXPECT_FLOAT_EQ(fan_rate(), 0.03f);
    // A fan record of a segment that is no constant-flow fan changes no element data.
    open_with_bal("0\nfan 2 0.03 5\nend\n");
    const float before = static_cast<DuctDwcData*>(DctLst[2]->element->data)->roughness;
    message_box_script({ANSWER_YES, ANSWER_YES});
    EXPECT_EQ(balance_apply_results(nullptr), 0);
    EXPECT_FLOAT_EQ(static_cast<DuctDwcData*>(DctLst[2]->element->data)->roughness, before);
}

TEST_F(BalanceWorld, MissingOrStaleFilesAreSkipped) {
    place_balance();
    ASSERT_EQ(open_file(prj), 1);
    EXPECT_EQ(balance_apply_results(nullptr), 1);
    write_text_file(dir.file("balance.bal"), "0\ntrm 2 0.01 3.5\nend\n");
    auto t = std::filesystem::last_write_time(dir.file("balance.bal"));
    std::filesystem::last_write_time(prj, t + std::chrono::hours(1));
    message_box_script({ANSWER_YES, ANSWER_YES});
    EXPECT_EQ(balance_apply_results(nullptr), 1);
    EXPECT_TRUE(message_box_history().empty());
    EXPECT_FLOAT_EQ(JctLst[2]->balance_coef, 0);
}

// A word longer than three characters, a bad number or a file cut short: an ERROR and nothing
// applied, not even the records before it. Numbers outside the model: a WARNING each, skipped.
TEST_F(BalanceWorld, FaultyFilesApplyNothing) {
    place_balance();
    struct Case {
        const char* file;
        const char* message;
    } cases[] = {
        {"0\ntrm 2 0.01 3.5\ntrmx 4 0.01 2\nend\n", "Buffer overflow: trmx"},
        {"0\ntrm 2 0.01 3.5\ntrm 4 0.01 2x\nend\n", "Bad float value: 2x"},
        {"0\ntrm 2 0.01 3.5\n", "Balance file ends before \"end\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        open_with_bal(c.file);
        error_report(ERR_COUNT_RESET, "", 0, "");
        message_box_reset();
        message_box_script({ANSWER_YES, ANSWER_YES});
        EXPECT_EQ(balance_apply_results(nullptr), 0);
        EXPECT_EQ(errors(), 1);
        EXPECT_TRUE(logged(c.message)) << log.text();
        EXPECT_TRUE(message_box_history().empty());
        EXPECT_FLOAT_EQ(JctLst[2]->balance_coef, 0);
        EXPECT_EQ(project_modified, 0);
    }
    open_with_bal("0\ntrm 99 0.01 3.5\ntrm 3 0.01 1\nfan 7 0.5 1\ntrm 2 0.01 3.5\nend\n");
    error_report(ERR_COUNT_RESET, "", 0, "");
    message_box_script({ANSWER_YES, ANSWER_YES});
    EXPECT_EQ(balance_apply_results(nullptr), 0);
    EXPECT_EQ(errors(), 0);
    EXPECT_TRUE(logged("no terminal 99 in the project")) << log.text();
    EXPECT_TRUE(logged("no terminal 3 in the project")) << log.text();
    EXPECT_TRUE(logged("no duct segment 7 in the project")) << log.text();
    EXPECT_FLOAT_EQ(JctLst[2]->balance_coef, 3.5f);
    EXPECT_FLOAT_EQ(fan_rate(), 0.02f);
}

}  // namespace
