// The solver benchmark's command line: mode words combine, no mode word runs every mode, room
// counts, --dir and --keep are taken, and an unknown or misspelt word is refused with a message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../bench/SolverBenchArgs.h"

namespace {

std::string args_of(std::vector<const char*> words, SolverBenchArgs* a) {
    words.insert(words.begin(), "vorodid_solver_bench");
    return solver_bench_args((int)words.size(), words.data(), a);
}

TEST(SolverBenchArgs, ModeWordsCombineAndNoneRunsEveryMode) {
    const struct {
        std::vector<const char*> words;
        bool floors, four, contaminants, whole, doors, memory, schedules, models, stack, pieces, splines, ducts,
            dampers, fed;
        std::vector<int> sizes;
    } cases[] = {
        {{}, true, true, true, true, true, true, true, true, true, true, true, true, true, true, {}},
        {{"1000", "5000"}, true, true, true, true, true, true, true, true, true, true, true, true, true, true, {1000, 5000}},
        {{"floors", "four"}, true, true, false, false, false, false, false, false, false, false, false, false, false, false, {}},
        {{"floors", "four", "contaminants", "whole"}, true, true, true, true, false, false, false, false, false, false, false, false, false, false, {}},
        {{"doors"}, false, false, false, false, true, false, false, false, false, false, false, false, false, false, {}},
        {{"doors", "2000", "memory"}, false, false, false, false, true, true, false, false, false, false, false, false, false, false, {2000}},
        {{"memory", "memory"}, false, false, false, false, false, true, false, false, false, false, false, false, false, false, {}},
        {{"schedules", "400"}, false, false, false, false, false, false, true, false, false, false, false, false, false, false, {400}},
        {{"models", "2000"}, false, false, false, false, false, false, false, true, false, false, false, false, false, false, {2000}},
        {{"stack", "500"}, false, false, false, false, false, false, false, false, true, false, false, false, false, false, {500}},
        {{"pieces", "models"}, false, false, false, false, false, false, false, true, false, true, false, false, false, false, {}},
        {{"splines", "500"}, false, false, false, false, false, false, false, false, false, false, true, false, false, false, {500}},
        {{"ducts", "stack"}, false, false, false, false, false, false, false, false, true, false, false, true, false, false, {}},
        {{"dampers", "500"}, false, false, false, false, false, false, false, false, false, false, false, false, true, false, {500}},
        {{"fed", "dampers"}, false, false, false, false, false, false, false, false, false, false, false, false, true, true, {}},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const char* w : c.words) line += std::string(w) + " ";
        SCOPED_TRACE(line);
        SolverBenchArgs a;
        ASSERT_EQ(args_of(c.words, &a), "");
        EXPECT_EQ(a.floors, c.floors);
        EXPECT_EQ(a.four, c.four);
        EXPECT_EQ(a.contaminants, c.contaminants);
        EXPECT_EQ(a.whole, c.whole);
        EXPECT_EQ(a.doors, c.doors);
        EXPECT_EQ(a.memory, c.memory);
        EXPECT_EQ(a.schedules, c.schedules);
        EXPECT_EQ(a.models, c.models);
        EXPECT_EQ(a.stack, c.stack);
        EXPECT_EQ(a.pieces, c.pieces);
        EXPECT_EQ(a.splines, c.splines);
        EXPECT_EQ(a.ducts, c.ducts);
        EXPECT_EQ(a.dampers, c.dampers);
        EXPECT_EQ(a.fed, c.fed);
        EXPECT_EQ(a.sizes, c.sizes);
        EXPECT_EQ(a.dir, "bench-out");
        EXPECT_FALSE(a.keep);
    }
    SolverBenchArgs a;
    ASSERT_EQ(args_of({"--dir", "/tmp/x", "whole", "--keep"}, &a), "");
    EXPECT_EQ(a.dir, "/tmp/x");
    EXPECT_TRUE(a.keep);
    EXPECT_TRUE(a.whole);
    EXPECT_FALSE(a.doors);
}

TEST(SolverBenchArgs, AnUnknownWordIsRefusedWithAMessage) {
    for (const char* word : {"door", "Doors", "12x", "0", "-5", "1e3", "", "--keepx", "99999999999", "damper"}) {
        SCOPED_TRACE(word);
        SolverBenchArgs a;
        const std::string why = args_of({"floors", word}, &a);
        EXPECT_EQ(why,
                  std::string("unknown word \"") + word +
                      "\": give modes (floors, four, contaminants, whole, doors, memory, schedules, models, "
                      "stack, pieces, splines, ducts, dampers, fed), room counts, --dir DIR or --keep");
    }
    SolverBenchArgs a;
    EXPECT_EQ(args_of({"doors", "--dir"}, &a), "--dir needs a folder");
}

}  // namespace
