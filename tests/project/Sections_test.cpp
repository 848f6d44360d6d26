// Section grammar shared by every section: count and end lines as written, a whole section
// read through the helpers (record mis-match goes on, an error stops the records), counts
// that the file cannot hold, the end line test, and references resolved by number with
// their range tests (0 none, -1 ambient for zones, out of range an ERROR).
#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "core/Error.h"
#include "core/Heap.h"
#include "core/Parse.h"
#include "core/Reader.h"
#include "model/ModelList.h"
#include "model/Zones.h"
#include "project/Sections.h"

namespace {

// A small numbered kind for reading sections into a model list.
struct Item {
    Item* link;
    int32_t number;
    int32_t value;
};
Item** item_array = nullptr;
int32_t item_count = 0;
int32_t item_capacity = 0;
Item* item_free = nullptr;
const ModelListKind item_kind = {"ItLst", "item",        MODEL_LIST_GROWTH, "Could not get item ",
                                 nullptr, CLIP_KIND_NONE};
const ModelList<Item> item_list = {&item_array, &item_count, &item_capacity, &item_free, &item_kind};

struct SectionsTest : ::testing::Test {
    ReporterReset reporter;
    LogCapture log;
    TempDir dir;

    void SetUp() override { reader_reset(); }
    void TearDown() override {
        reader_reset();
        model_list_release(item_list, "ItLst");
        project_pool_release();
    }

    void open_text(const std::string& text, bool stream = false) {
        std::string path = dir.file("section.txt");
        write_text_file(path, text);
        reader_stream_only = stream ? 1 : 0;
        ASSERT_EQ(reader_open(path.c_str(), 1, __FILE__, __LINE__), 0);
        reader_stream_only = 0;
    }

    int errors() { return error_report(ERR_COUNT_READ, "", 0, ""); }

    // Reads an item section as the section readers do; returns the count read.
    int32_t read_items() {
        int32_t n = section_count_read("Invalid item count: ");
        section_model_list_prepare(item_list, n);
        for (int32_t i = 1; i <= n; i++) {
            auto* item = static_cast<Item*>(project_record_alloc(sizeof(Item), "item"));
            item_array[i] = item;
            item->number = section_record_number_read(i, "Item number mis-match: ");
            item->value = read_int(0);
            if (section_errors()) break;
        }
        section_end_read();
        return n;
    }
};

TEST_F(SectionsTest, CountAndEndLinesAreWrittenAsTheFormatSays) {
    std::string path = dir.file("out.txt");
    FILE* f = std::fopen(path.c_str(), "w");
    section_count_write(f, 3, "zones:");
    section_end_write(f);
    section_count_write(f, 0, "day-schedules:");
    section_end_write(f);
    std::fclose(f);
    EXPECT_EQ(read_text_file(path), "3 ! zones:\n-999\n0 ! day-schedules:\n-999\n");
}

TEST_F(SectionsTest, SectionReadsIntoTheModelList) {
    for (bool stream : {false, true}) {
        SCOPED_TRACE(stream ? "streamed" : "memory");
        open_text("3 ! items:\n! # value\n1 10\n2 20\n3 30\n-999\nnext\n", stream);
        EXPECT_EQ(read_items(), 3);
        EXPECT_EQ(errors(), 0) << log.text();
        EXPECT_EQ(item_capacity, 4);
        EXPECT_EQ(item_array[3]->value, 30);
        EXPECT_EQ(item_array[4], nullptr);
        char token[16];
        EXPECT_STREQ(read_token(token, 1, sizeof token), "next");
        reader_close();
    }
}

TEST_F(SectionsTest, EmptySectionGivesAListOfCapacityOne) {
    open_text("0 ! items:\n-999\n");
    EXPECT_EQ(read_items(), 0);
    EXPECT_EQ(errors(), 0);
    ASSERT_NE(item_array, nullptr);
    EXPECT_EQ(item_capacity, 1);
    EXPECT_EQ(item_count, 0);
    EXPECT_EQ(section_numbers_alloc<Item>(0, "ItNum"), nullptr);
}

TEST_F(SectionsTest, RecordNumberMismatchIsReportedAndTheRecordIsRead) {
    // Record 3 carries the number 4; the reader reports 3, reads the record, then stops: record
    // 4 stands where the end mark should (refused, then the closing line).
    open_text("4 ! items:\n1 10\n2 20\n4 30\n4 40\n-999\n");
    read_items();
    EXPECT_EQ(errors(), 3);
    EXPECT_NE(log.text().find("Item number mis-match: 3: 4 in line 4 of "), std::string::npos);
    EXPECT_EQ(item_array[3]->value, 30);
    EXPECT_EQ(item_array[4], nullptr);
    // The section stopped before record 4, which its end line test then meets.
    EXPECT_NE(log.text().find("PRJ read error; see LOG file"), std::string::npos);
    char token[16];
    EXPECT_STREQ(read_token(token, 0, sizeof token), "40");
    reader_close();
}

// The faulty record is the last: the section's end line follows it and passes its test.
TEST_F(SectionsTest, LastRecordsFaultLeavesTheEndLineInStep) {
    open_text("2 ! items:\n1 10\n3 20\n-999\nnext\n");
    read_items();
    EXPECT_EQ(errors(), 1);
    EXPECT_NE(log.text().find("Item number mis-match: 2: 3 in line 3 of "), std::string::npos);
    EXPECT_EQ(log.text().find("PRJ read error; see LOG file"), std::string::npos);
    char token[16];
    EXPECT_STREQ(read_token(token, 1, sizeof token), "next");
    reader_close();
}

TEST_F(SectionsTest, PreparingAListReleasesTheArrayBefore) {
    int32_t held = heap_allocated - heap_freed;
    section_model_list_prepare(item_list, 100);
    section_model_list_prepare(item_list, 2);
    EXPECT_EQ(item_capacity, 3);
    EXPECT_EQ(heap_allocated - heap_freed, held + (int32_t)(3 * sizeof(Item*)));
}

TEST_F(SectionsTest, CountsTheFileCannotHoldAreErrors) {
    struct Case {
        const char* text;
        int32_t count;
        const char* message;
    };
    const Case cases[] = {
        {"2 ! items:\n1 10\n2 20\n-999\n", 2, nullptr},
        {"-1 ! items:\n-999\n", 0, "Invalid item count: -1"},
        {"2000000000 ! items:\n1 10\n-999\n", 0, "Invalid item count: 2000000000"},
        {"20 ! items:\n1 1\n-999\n", 0, "Invalid item count: 20"},
    };
    for (bool stream : {false, true}) {
        for (auto& c : cases) {
            SCOPED_TRACE(std::string(stream ? "streamed: " : "memory: ") + c.text);
            error_report(ERR_COUNT_RESET, "", 0, "");
            LogCapture case_log;
            open_text(c.text, stream);
            EXPECT_EQ(section_count_read("Invalid item count: "), c.count);
            if (c.message) {
                EXPECT_EQ(errors(), 1);
                EXPECT_NE(case_log.text().find(c.message), std::string::npos) << case_log.text();
            } else {
                EXPECT_EQ(errors(), 0);
            }
            reader_close();
        }
    }
}

TEST_F(SectionsTest, EndLineMustBeMinus999) {
    struct Case {
        const char* text;
        int result;
    };
    const Case cases[] = {
        {"-999\n", 0}, {"  -999 ! end\n", 0}, {"-998\n", 1}, {"x\n", 1}, {"", 1}, {"* end\n", 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        error_report(ERR_COUNT_RESET, "", 0, "");
        LogCapture case_log;
        open_text(c.text);
        EXPECT_EQ(section_end_read(), c.result);
        EXPECT_EQ(case_log.text().find("PRJ read error; see LOG file") != std::string::npos, c.result == 1);
        reader_close();
    }
}

TEST_F(SectionsTest, ReferencesResolveByNumberWithinTheCount) {
    int a = 1, b = 2;
    int* numbers[4] = {nullptr, &a, &b, nullptr};  // slot 3 was never filled
    struct Case {
        int32_t number;
        int* expected;
        bool error;
    };
    const Case cases[] = {
        {0, nullptr, false}, {1, &a, false},     {2, &b, false},
        {3, nullptr, true},  {4, nullptr, true}, {-1, nullptr, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.number);
        error_report(ERR_COUNT_RESET, "", 0, "");
        LogCapture case_log;
        EXPECT_EQ(section_ref_resolve(c.number, numbers, 3, "Invalid level number, path ", 7), c.expected);
        EXPECT_EQ(errors(), c.error ? 1 : 0);
        EXPECT_EQ(case_log.text().find("Invalid level number, path 7") != std::string::npos, c.error);
        EXPECT_EQ(section_ref_valid(c.number, 2, "Invalid level number, path ", 7),
                  c.number >= 0 && c.number <= 2);
    }
    // No array at all (a section of count 0): only 0 is valid.
    error_report(ERR_COUNT_RESET, "", 0, "");
    EXPECT_EQ(section_ref_resolve<int>(1, nullptr, 0, "Invalid level number, path ", 7), nullptr);
    EXPECT_EQ(errors(), 1);
}

TEST_F(SectionsTest, ZoneReferencesAcceptTheAmbientZone) {
    Zone z1{}, z2{};
    Zone* zones[3] = {nullptr, &z1, &z2};
    EXPECT_EQ(section_zone_resolve(-1, zones, 2, "Invalid zone number, path ", 4), &ambient_zone);
    EXPECT_EQ(section_zone_resolve(0, zones, 2, "Invalid zone number, path ", 4), nullptr);
    EXPECT_EQ(section_zone_resolve(2, zones, 2, "Invalid zone number, path ", 4), &z2);
    EXPECT_EQ(errors(), 0);
    EXPECT_EQ(section_zone_resolve(-2, zones, 2, "Invalid zone number, path ", 4), nullptr);
    EXPECT_EQ(section_zone_resolve(3, zones, 2, "Invalid zone number, path ", 4), nullptr);
    EXPECT_EQ(errors(), 2);
    EXPECT_NE(log.text().find("Invalid zone number, path 4"), std::string::npos);
}

TEST_F(SectionsTest, NumberArraysAreFreedWhole) {
    int32_t held = heap_allocated - heap_freed;
    Item** numbers = section_numbers_alloc<Item>(5, "ItNum");
    ASSERT_NE(numbers, nullptr);
    numbers[1] = numbers[5] = nullptr;  // 1..5 are valid slots
    numbers = section_numbers_free(numbers, 5, "ItNum");
    EXPECT_EQ(numbers, nullptr);
    EXPECT_EQ(heap_allocated - heap_freed, held);
}

}  // namespace
