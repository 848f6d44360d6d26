// The table of values kept over a step: a key always gets its own value, whether it shares its
// slots with others, finds them full or comes back in another step; the model sources' spans spread
// over the slots; a table that could not keep a step's values grows for the next step.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "solver/StepMemo.h"

namespace {

// The value a span's work gives: its own, told from every other span's.
Release release_of(const ModelSpan& s) {
    return {s.a * 1e-3 + s.b + (double)(uintptr_t)s.element * 1e-9, s.moment ? s.b - s.a : 0.0};
}

struct Counted {
    ReleaseMemo memo;
    std::map<std::tuple<const void*, double, double, bool>, int> worked;  // per span, the times worked out
    int& times(const ModelSpan& s) { return worked[{s.element, s.a, s.b, s.moment}]; }
    // The span's release from the table, which must be its own.
    void expect_own(const ModelSpan& s) {
        const Release r = memo.get(s, [&] {
            times(s)++;
            return release_of(s);
        });
        const Release want = release_of(s);
        EXPECT_EQ(r.whole, want.whole) << s.a << " to " << s.b;
        EXPECT_EQ(r.moment, want.moment) << s.a << " to " << s.b;
    }
};

// The one-minute spans of a day, from whole seconds, of elements at addresses such as a list of
// them has: the spans of each hour start their slots in at least 30 of the table's 128 pairs (some
// 48 on average; hashed by the element and the span's start alone, they fell in 1 to 4).
TEST(StepMemo, TheSpansOfAStepSpreadOverThePairs) {
    ReleaseMemo memo;
    memo.size_for(256, true);
    for (uintptr_t k = 0; k < 16; k++) {
        const void* element = reinterpret_cast<const void*>(0x55d4c0a01000ull + 16 * k);
        for (int hour = 0; hour < 24; hour++) {
            std::set<size_t> firsts, seconds;
            for (int m = 0; m < 60; m++) {
                const double a = hour * 3600.0 + m * 60.0;
                const auto pairs = memo.pairs_of(ModelSpan{element, a, a + 60, false});
                firsts.insert(pairs.first);
                seconds.insert(pairs.second);
            }
            EXPECT_GE(firsts.size(), 30u) << "element " << k << ", hour " << hour;
            EXPECT_GE(seconds.size(), 30u) << "element " << k << ", hour " << hour;
        }
    }
}

// A table of two slots, which every span hashes to: spans that differ from the first in their end,
// their element, their start or the moment alone, in turn and over again, each get their own
// release, bit for bit; the first two are kept and worked out once, the others each time; in the
// next step each is worked out again and the first two kept anew.
TEST(StepMemo, SpansThatCollideOrFindTheirSlotsFullEachGetTheirOwnRelease) {
    Counted c;
    c.memo.size_for(2, false);
    static const int element = 0, other = 0;
    const ModelSpan same[5] = {{&element, 0, 60, false},
                               {&element, 0, 61, false},
                               {&other, 0, 60, false},
                               {&element, 1, 60, false},
                               {&element, 0, 60, true}};
    for (const ModelSpan& s : same) EXPECT_EQ(c.memo.pairs_of(s), c.memo.pairs_of(same[0]));
    for (uint64_t step = 1; step <= 2; step++) {
        SCOPED_TRACE(step);
        c.memo.step(step);
        for (int round = 0; round < 3; round++)
            for (const ModelSpan& s : same) c.expect_own(s);
        for (int i = 0; i < 5; i++) EXPECT_EQ(c.times(same[i]), (i < 2 ? 1 : 3) * (int)step) << i;
    }
    // A table that does not grow stays as it is, whatever it could not keep.
    c.memo.step(3);
    EXPECT_EQ(c.memo.slots(), 2u);
}

// A step of more spans than the table holds (twelve elements of 60 spans, each asked by five
// sources in turn): at the next step's start the table grows, and after a few steps the same
// spans asked again through the step are worked out once each. Asked for the same step again, the
// table stays.
TEST(StepMemo, ATableThatCouldNotKeepAStepsValuesGrowsForTheNext) {
    Counted c;
    c.memo.size_for(64, true);
    static const int elements[12] = {};
    auto step = [&](double start) {
        c.worked.clear();
        for (int source = 0; source < 5; source++)
            for (int e = 0; e < 12; e++)
                for (int m = 0; m < 60; m++)
                    c.expect_own(ModelSpan{&elements[e], start + 60.0 * m, start + 60.0 * m + 60, false});
        size_t again = 0;
        for (const auto& w : c.worked) again += w.second > 1;
        return again;
    };
    c.memo.step(3600);
    EXPECT_GT(step(0), 0u);
    c.memo.step(3600);
    EXPECT_EQ(c.memo.slots(), 64u);
    size_t again = 1;
    for (uint64_t at = 7200; at <= 6 * 3600 && again > 0; at += 3600) {
        c.memo.step(at);
        again = step((double)at);
    }
    EXPECT_EQ(again, 0u);
    EXPECT_EQ(c.worked.size(), 720u);
    // How far it grows depends on where the keys' elements lie in memory (a layout in thirty
    // takes 16,384 slots for the 720 values); once it keeps every value it grows no more.
    const size_t kept = c.memo.slots();
    EXPECT_LE(kept, 65536u);
    c.memo.step(7 * 3600);
    EXPECT_EQ(step(7.0 * 3600), 0u);
    c.memo.step(8 * 3600);
    EXPECT_EQ(c.memo.slots(), kept);
}

}  // namespace
