// Numbered lists: numbering, growth, free chain reuse, holes, stale slots and the clipboard.
#include <gtest/gtest.h>

#include <vector>

#include "TestSupport.h"
#include "model/ModelList.h"

namespace {

struct Rec {
    Rec* link;
    int32_t number;
    int32_t value;
    char name[8];
};

Rec** RecLst = nullptr;
int32_t rec_count = 0, rec_capacity = 0;
Rec* rec_free_list = nullptr;

const ModelListKind zone_like = {"ZnLst", "zone", 512, "Could not get zone ", nullptr, CLIP_KIND_NONE};
const ModelListKind path_like = {"PthLst", "path", 512, "Could not get path ", nullptr, CLIP_KIND_PATH};
const ModelListKind ahs_like = {"AhsLst", "elmt", 64, nullptr, nullptr, CLIP_KIND_NONE};
const ModelListKind sub_like = {"CtLst", "ctrl", 32, "Could not get control ", "subnode", CLIP_KIND_NONE};

struct ListFixture : ::testing::Test {
    ReporterReset reset;
    LogCapture log;
    ModelList<Rec> list{&RecLst, &rec_count, &rec_capacity, &rec_free_list, &zone_like};
    void SetUp() override {
        model_list_reset(list);
        model_flags_reset();
        model_clip_release_hook = nullptr;
    }
    void TearDown() override {
        model_list_release(list, "ZnLst");
        project_pool_release();
        model_clip_release_hook = nullptr;
    }
    int32_t add(int32_t value) {
        Rec r{};
        r.value = value;
        return model_list_add(list, &r);
    }
};

TEST_F(ListFixture, FirstAddAllocatesOneStepAndNumbersFromOne) {
    EXPECT_EQ(add(10), 1);
    EXPECT_EQ(rec_capacity, 512);
    EXPECT_EQ(rec_count, 1);
    EXPECT_EQ(data_changed, 1);
    ASSERT_NE(RecLst[1], nullptr);
    EXPECT_EQ(RecLst[1]->number, 1);
    EXPECT_EQ(RecLst[1]->value, 10);
    EXPECT_EQ(add(20), 2);
    EXPECT_EQ(RecLst[2]->value, 20);
}

TEST_F(ListFixture, AddSetsTheCallersNumberAndStoresACopy) {
    Rec r{};
    r.value = 7;
    int32_t n = model_list_add(list, &r);
    EXPECT_EQ(r.number, n);
    r.value = 99;
    EXPECT_EQ(RecLst[n]->value, 7);
}

TEST_F(ListFixture, GrowsWhenTheNumberReachesTheCapacity) {
    std::vector<Rec*> stored;
    for (int i = 1; i <= 511; i++) {
        ASSERT_EQ(add(i), i);
        stored.push_back(RecLst[i]);
    }
    EXPECT_EQ(rec_capacity, 512);
    EXPECT_EQ(add(512), 512);
    EXPECT_EQ(rec_capacity, 1024);
    for (int i = 1; i <= 511; i++) {
        ASSERT_EQ(RecLst[i], stored[i - 1]);
        ASSERT_EQ(RecLst[i]->value, i);
    }
    EXPECT_EQ(RecLst[512]->value, 512);
    for (int i = 513; i <= 1024; i++) ASSERT_EQ(RecLst[i], nullptr);
}

TEST(ModelListGrowth, StepsOfEachKind) {
    struct Case {
        const ModelListKind* kind;
        int32_t first, second;
    };
    const Case cases[] = {{&zone_like, 512, 1024}, {&ahs_like, 64, 128}, {&sub_like, 32, 64}};
    for (auto& c : cases) {
        Rec** items = nullptr;
        int32_t count = 0, cap = 0;
        Rec* free_list = nullptr;
        ModelList<Rec> l{&items, &count, &cap, &free_list, c.kind};
        Rec r{};
        model_list_add(l, &r);
        EXPECT_EQ(cap, c.first) << c.kind->array_tag;
        while (count < c.first) model_list_add(l, &r);
        EXPECT_EQ(cap, c.second) << c.kind->array_tag;
        EXPECT_EQ(count, c.first);
        model_list_release(l, c.kind->array_tag);
    }
    project_pool_release();
}

TEST_F(ListFixture, FreeLeavesAHoleAndAddReusesTheRecordWithANewNumber) {
    for (int i = 1; i <= 6; i++) add(i);
    Rec* five = RecLst[5];
    data_changed = 0;
    model_list_free(list, 5);
    EXPECT_EQ(RecLst[5], nullptr);
    EXPECT_EQ(rec_count, 6);
    EXPECT_EQ(data_changed, 1);
    EXPECT_EQ(rec_free_list, five);
    EXPECT_EQ(add(70), 7);
    EXPECT_EQ(RecLst[7], five);
    EXPECT_EQ(RecLst[7]->number, 7);
    EXPECT_EQ(RecLst[5], nullptr);
    EXPECT_EQ(rec_free_list, nullptr);
}

TEST_F(ListFixture, FreeChainIsLastInFirstOut) {
    for (int i = 1; i <= 4; i++) add(i);
    Rec* two = RecLst[2];
    Rec* three = RecLst[3];
    model_list_free(list, 2);
    model_list_free(list, 3);
    add(5);
    add(6);
    EXPECT_EQ(RecLst[5], three);
    EXPECT_EQ(RecLst[6], two);
}

TEST_F(ListFixture, FreeingAHoleTwiceDoesNotChainTheRecordTwice) {
    for (int i = 1; i <= 3; i++) add(i);
    model_list_free(list, 2);
    EXPECT_EQ(model_list_free(list, 2), nullptr);
    EXPECT_EQ(model_list_free(list, 99), nullptr);
    add(4);
    add(5);
    EXPECT_NE(RecLst[4], RecLst[5]);
    EXPECT_EQ(rec_free_list, nullptr);
}

TEST_F(ListFixture, GetCopiesOrReportsTheEmptySlotAndKeepsTheOutput) {
    add(11);
    add(22);
    Rec out{};
    EXPECT_EQ(model_list_get(list, &out, 2), 1);
    EXPECT_EQ(out.value, 22);
    EXPECT_EQ(out.number, 2);
    model_list_free(list, 2);
    out.value = -5;
    EXPECT_EQ(model_list_get(list, &out, 2), 0);
    EXPECT_EQ(out.value, -5);
    EXPECT_EQ(error_report(ERR_COUNT_READ, "", 0, ""), 1);
    EXPECT_NE(log.text().find("ERROR"), std::string::npos);
    EXPECT_NE(log.text().find(" Could not get zone 2\n"), std::string::npos);
    EXPECT_EQ(model_list_get(list, &out, 600), 0);
    EXPECT_NE(log.text().find(" Could not get zone 600\n"), std::string::npos);
}

TEST(ModelListGet, ControlSubnodeTextEndsWithTheSuffix) {
    ReporterReset reset;
    LogCapture log;
    Rec** items = nullptr;
    int32_t count = 0, cap = 0;
    Rec* free_list = nullptr;
    ModelList<Rec> l{&items, &count, &cap, &free_list, &sub_like};
    Rec out{};
    EXPECT_EQ(model_list_get(l, &out, 3), 0);
    EXPECT_NE(log.text().find(" Could not get control 3subnode\n"), std::string::npos);
}

TEST_F(ListFixture, PutOverwritesByteForByteOrFillsAHole) {
    add(1);
    add(2);
    Rec* two = RecLst[2];
    Rec r{};
    r.number = 2;
    r.value = 200;
    r.link = reinterpret_cast<Rec*>(0x10);
    EXPECT_EQ(model_list_put(list, &r, 2), two);
    EXPECT_EQ(two->value, 200);
    EXPECT_EQ(two->link, reinterpret_cast<Rec*>(0x10));
    two->link = nullptr;
    model_list_free(list, 1);
    Rec* one = rec_free_list;
    r.number = 1;
    r.value = 100;
    EXPECT_EQ(model_list_put(list, &r, 1), one);
    EXPECT_EQ(RecLst[1]->value, 100);
    EXPECT_EQ(rec_count, 2);
}

TEST_F(ListFixture, PutBelowOneIsRefused) {
    Rec r{};
    EXPECT_EQ(model_list_put(list, &r, 0), nullptr);
    EXPECT_EQ(error_report(ERR_COUNT_READ, "", 0, ""), 1);
    EXPECT_EQ(RecLst, nullptr);
}

TEST_F(ListFixture, AddAfterPackingNeverReusesAStalePointer) {
    for (int i = 1; i <= 4; i++) add(i);
    Rec* stale = RecLst[4];
    rec_count = 3;  // the packing closed a hole; slot 4 still points at an old record
    EXPECT_EQ(add(40), 4);
    EXPECT_NE(RecLst[4], stale);
    EXPECT_EQ(stale->value, 4);
    EXPECT_EQ(RecLst[4]->value, 40);
}

TEST_F(ListFixture, ReadListGrowsFromItsWholeArray) {
    // a reader builds [1..count+1] whole and sets capacity to count + 1
    RecLst = static_cast<Rec**>(vector_alloc(1, 3, sizeof(Rec*), "ZnLst"));
    for (int i = 1; i <= 2; i++) {
        RecLst[i] = static_cast<Rec*>(project_record_alloc(sizeof(Rec), "zone"));
        RecLst[i]->number = i;
    }
    rec_count = 2;
    rec_capacity = 3;
    Rec* one = RecLst[1];
    EXPECT_EQ(add(3), 3);
    EXPECT_EQ(rec_capacity, 515);
    EXPECT_EQ(RecLst[1], one);
    EXPECT_EQ(add(4), 4);
}

TEST_F(ListFixture, FreeEmptiesTheClipboardOnlyForItsKindAndNumber) {
    static int32_t clip_kind;
    static int32_t clip_number;
    model_clip_release_hook = [](int32_t kind, int32_t number) {
        if (clip_kind == kind && clip_number == number) clip_kind = CLIP_KIND_EMPTY;
    };
    ModelList<Rec> paths{&RecLst, &rec_count, &rec_capacity, &rec_free_list, &path_like};
    for (int i = 1; i <= 3; i++) add(i);
    clip_kind = CLIP_KIND_PATH;
    clip_number = 2;
    model_list_free(paths, 3);
    EXPECT_EQ(clip_kind, CLIP_KIND_PATH);
    model_list_free(paths, 2);
    EXPECT_EQ(clip_kind, CLIP_KIND_EMPTY);
    // a kind without a clipboard kind never asks
    clip_kind = CLIP_KIND_PATH;
    model_list_free(list, 1);
    EXPECT_EQ(clip_kind, CLIP_KIND_PATH);
}

}  // namespace
