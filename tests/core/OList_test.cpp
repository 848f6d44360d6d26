// Named element lists (sorting, reuse of freed records, renaming, finding), the name rules
// and the ordered list of plot items.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/Heap.h"
#include "core/OList.h"
#include "model/ModelFlags.h"

namespace {

// A kind record as the library kinds lay theirs out: the Elmt fields, then its own.
struct Entry {
    Entry* next;
    int32_t number;
    int32_t use_count;
    char name[16];
    char description[72];
    int32_t value;
};

Entry make_entry(const char* name, int32_t value = 0) {
    Entry e{};
    std::strcpy(e.name, name);
    e.value = value;
    return e;
}

std::string names(const Entry* e) {
    std::string s;
    for (; e; e = e->next) s += (s.empty() ? "" : ",") + std::string(e->name);
    return s;
}

struct ElmtListTest : ::testing::Test {
    ReporterReset reporter;
    LogCapture log;
    FatalGuard fatal;
    PoolBlock* pool = pool_create(1024, "test");
    Entry* list = nullptr;
    Entry* free_chain = nullptr;

    ElmtListTest() {
        model_flags_reset();
        elmt_tail_reset();
    }
    ~ElmtListTest() override {
        pool_free(pool, "test");
        elmt_tail_reset();
    }
    Entry* add(const char* name, int32_t value = 0) {
        Entry t = make_entry(name, value);
        return elmt_insert(&list, &free_chain, &t, sizeof t, &pool);
    }
    int errors() { return error_report(ERR_COUNT_READ, "", 0, ""); }
};

TEST_F(ElmtListTest, InsertSortsByteWiseAndPutsEqualNamesAfterEarlierOnes) {
    add("b");
    add("a", 1);
    add("B");
    Entry* second_a = add("a", 2);
    EXPECT_EQ(names(list), "B,a,a,b");
    EXPECT_EQ(list->next->value, 1);
    EXPECT_EQ(list->next->next, second_a);
    EXPECT_EQ(second_a->value, 2);
    EXPECT_EQ(project_modified, 1);
}

TEST_F(ElmtListTest, InsertTakesFreedRecordBeforePoolMemory) {
    Entry* a = add("a");
    Entry* b = add("b");
    elmt_remove(&list, &free_chain, a);
    elmt_remove(&list, &free_chain, b);
    EXPECT_EQ(list, nullptr);
    int32_t used = pool->used;
    // The chain gives back the record freed last first.
    EXPECT_EQ(add("x", 7), b);
    EXPECT_EQ(add("y"), a);
    EXPECT_EQ(free_chain, nullptr);
    EXPECT_EQ(pool->used, used);
    EXPECT_EQ(b->value, 7);
    EXPECT_EQ(names(list), "x,y");
    add("z");
    EXPECT_GT(pool->used, used);
}

TEST_F(ElmtListTest, RenameMovesEntryButKeepsItsAddress) {
    Entry* a = add("a", 1);
    add("b");
    Entry t = *a;
    std::strcpy(t.name, "c");
    t.value = 5;
    project_modified = 0;
    EXPECT_GT(elmt_replace(&list, &free_chain, a, &t, sizeof t, &pool), 0);
    EXPECT_EQ(names(list), "b,c");
    EXPECT_EQ(list->next, a);
    EXPECT_EQ(a->value, 5);
    EXPECT_EQ(free_chain, nullptr);
    EXPECT_EQ(project_modified, 1);

    t = *a;
    std::strcpy(t.name, "A");
    EXPECT_LT(elmt_replace(&list, &free_chain, a, &t, sizeof t, &pool), 0);
    EXPECT_EQ(list, a);
    EXPECT_EQ(names(list), "A,b");
}

// A dialog's copy of a record may carry a link that is no longer right: the list changed
// while the dialog was open.
TEST_F(ElmtListTest, ReplaceUnderSameNameKeepsListLinks) {
    add("a");
    Entry* m = add("m");
    Entry t = *m;  // m was last when the copy was taken
    add("z");
    t.value = 9;
    project_modified = 0;
    EXPECT_EQ(elmt_replace(&list, &free_chain, m, &t, sizeof t, &pool), 0);
    EXPECT_EQ(names(list), "a,m,z");
    EXPECT_EQ(m->value, 9);
    EXPECT_EQ(project_modified, 1);
}

TEST_F(ElmtListTest, RemoveUnlinksFromHeadMiddleAndEnd) {
    Entry* a = add("a");
    Entry* b = add("b");
    Entry* c = add("c");
    Entry* d = add("d");
    elmt_remove(&list, &free_chain, b);
    EXPECT_EQ(names(list), "a,c,d");
    elmt_remove(&list, &free_chain, a);
    EXPECT_EQ(names(list), "c,d");
    elmt_remove(&list, &free_chain, d);
    EXPECT_EQ(names(list), "c");
    EXPECT_EQ(list, c);
    EXPECT_EQ(names(free_chain), "d,a,b");
}

TEST_F(ElmtListTest, RemovingAnUnlistedEntryIsFatal) {
    add("a");
    Entry stray = make_entry("ghost");
    EXPECT_THROW(elmt_remove(&list, &free_chain, &stray), FatalExit);
    EXPECT_NE(log.text().find("Failed to delete ghost"), std::string::npos);
    EXPECT_EQ(names(list), "a");
}

TEST_F(ElmtListTest, FindReportsUnknownNamesButNotPlaceholders) {
    Entry* a = add("a");
    Entry* b = add("b");
    EXPECT_EQ(elmt_find(list, "b"), b);
    EXPECT_EQ(elmt_find(&list, "a"), a);  // from the head variable
    EXPECT_EQ(elmt_find_quiet(list, "A"), nullptr);
    EXPECT_EQ(errors(), 0);

    EXPECT_EQ(elmt_find(list, " <none>"), nullptr);
    EXPECT_EQ(elmt_find(list, " <required>"), nullptr);
    EXPECT_EQ(errors(), 0);

    EXPECT_EQ(elmt_find(list, "zz"), nullptr);
    EXPECT_EQ(errors(), 1);
    EXPECT_NE(log.text().find("Name not found: zz"), std::string::npos);
}

TEST_F(ElmtListTest, FindSearchesFromTheGivenEntryOn) {
    Entry* a = add("a");
    add("b");
    EXPECT_EQ(elmt_find_quiet(a->next, "a"), nullptr);
    EXPECT_EQ(elmt_find_quiet(a, "a"), a);
    EXPECT_EQ(elmt_find_quiet((Entry*)nullptr, "a"), nullptr);
}

TEST_F(ElmtListTest, NewNameRules) {
    add("a");
    add("b");
    struct Case {
        const char* new_name;
        const char* old_name;
        int refused;
        const char* message;
    };
    const Case cases[] = {
        {"a", "a", 0, nullptr},
        {"c", "a", 0, nullptr},
        {"x!", "", 0, nullptr},
        {"123456789012345", "", 0, nullptr},
        {"b", "a", 1, "May not use existing name"},
        {"A", "a", 0, nullptr},
        {"", "", 1, "Empty name not permitted"},
        {"a b", "", 1, "Blanks not permitted in name"},
        {"a,b", "", 1, "Commas not permitted in name"},
        {"1234567890123456", "", 1, "Name is longer than 15 characters"},
        {"!a", "", 1, "Names may not begin with '!' or '*'"},
        {"*a", "", 1, "Names may not begin with '!' or '*'"},
        {"a\tb", "", 1, "Control characters not permitted in name"},
        {"a\r\n", "", 1, "Control characters not permitted in name"},
        {"a\x7f", "", 1, "Control characters not permitted in name"},
        {" <none>", "", 1, "Blanks not permitted in name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.new_name);
        error_report(ERR_COUNT_RESET, "", 0, "");
        EXPECT_EQ(elmt_check_new_name(list, c.new_name, c.old_name), c.refused);
        EXPECT_EQ(errors(), c.refused);
        if (c.message) {
            EXPECT_NE(log.text().find(std::string(" ") + c.message + "\n"), std::string::npos);
        }
    }
    // The list can also be given by its head variable.
    EXPECT_EQ(elmt_check_new_name(&list, "b", "a"), 1);
    EXPECT_EQ(elmt_check_new_name(&list, "b", "b"), 0);
}

TEST_F(ElmtListTest, NameRulesTakeTheBufferSize) {
    EXPECT_EQ(name_check_rules("1234567", 8), 0);
    EXPECT_EQ(name_check_rules("12345678", 8), 1);
    EXPECT_NE(log.text().find("Name is longer than 7 characters"), std::string::npos);
}

// Readers take zeroed records from the pool and append them in file order.
struct AppendTest : ElmtListTest {
    Entry* record(const char* name) {
        auto* e = static_cast<Entry*>(pool_alloc(&pool, sizeof(Entry), "test"));
        std::strcpy(e->name, name);
        return e;
    }
};

TEST_F(AppendTest, FileOrderAppendsAtTheTail) {
    for (const char* n : {"B", "a", "b", "c"}) elmt_append_sorted(&list, record(n));
    EXPECT_EQ(names(list), "B,a,b,c");
    EXPECT_STREQ(elmt_tail->name, "c");
}

TEST_F(AppendTest, OutOfOrderEntriesGoInPlaceAndLeaveTheTail) {
    for (const char* n : {"b", "d"}) elmt_append_sorted(&list, record(n));
    Entry* first = record("a");
    elmt_append_sorted(&list, first);
    EXPECT_EQ(list, first);
    elmt_append_sorted(&list, record("c"));
    elmt_append_sorted(&list, record("b"));
    EXPECT_STREQ(elmt_tail->name, "d");
    elmt_append_sorted(&list, record("e"));
    EXPECT_EQ(names(list), "a,b,b,c,d,e");
    EXPECT_STREQ(elmt_tail->name, "e");
}

TEST_F(AppendTest, AnEmptyListStartsAFreshTail) {
    for (const char* n : {"a", "b"}) elmt_append_sorted(&list, record(n));
    Entry* other = nullptr;
    for (const char* n : {"x", "c", "y"}) elmt_append_sorted(&other, record(n));
    EXPECT_EQ(names(list), "a,b");
    EXPECT_EQ(names(other), "c,x,y");
}

TEST_F(AppendTest, NonEmptyListWithoutTailInsertsInOrder) {
    for (const char* n : {"a", "c"}) elmt_append_sorted(&list, record(n));
    elmt_tail_reset();
    elmt_append_sorted(&list, record("d"));
    elmt_append_sorted(&list, record("b"));
    EXPECT_EQ(names(list), "a,b,c,d");
}

// A reader's unsorted file: each entry lands after every one whose name sorts lower or equal,
// in file order among equal names, also where the list had entries before the read, where an
// entry comes in below the tail's name or equal to it, and where the editor inserts and removes
// between reads.
TEST_F(AppendTest, UnsortedEntriesLandWhereASortedInsertPutsThem) {
    struct Case {
        const char* before;  // entries appended, then the tail forgotten
        const char* order;   // then appended as a file gives them
    };
    const Case cases[] = {
        {"", "a10 a2 a1 a20 a3 a11"}, {"", "d d c d a e d"},   {"", "e d c b a"},
        {"b m", "c a m n m b z"},     {"", "b c c c a c d c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " | " + c.order);
        Entry* list = nullptr;
        std::vector<std::string> want;
        const auto append = [&](const std::string& name) {
            Entry* e = record(name.c_str());
            e->number = (int32_t)want.size();
            elmt_append_sorted(&list, e);
            want.push_back(name + "#" + std::to_string(e->number));
        };
        const auto append_all = [&](const char* words) {
            std::istringstream in(words);
            for (std::string w; in >> w;) append(w);
        };
        append_all(c.before);
        elmt_tail_reset();
        append_all(c.order);
        std::stable_sort(want.begin(), want.end(), [](const std::string& a, const std::string& b) {
            return a.substr(0, a.find('#')) < b.substr(0, b.find('#'));
        });
        std::vector<std::string> have;
        const Entry* last = nullptr;
        for (const Entry* e = list; e; e = e->next) {
            have.push_back(std::string(e->name) + "#" + std::to_string(e->number));
            last = e;
        }
        EXPECT_EQ(have, want);
        // The next entry in name order goes on at the true end.
        EXPECT_EQ(static_cast<const void*>(elmt_tail), static_cast<const void*>(last));
    }

    // Many entries in a random order, with an insert and a removal between the reader's appends.
    Entry* list = nullptr;
    Entry* free_chain = nullptr;
    std::vector<std::string> all;
    unsigned seed = 7;
    for (int i = 0; i < 3000; i++) {
        seed = seed * 1103515245u + 12345u;
        const std::string name = "n" + std::to_string(seed >> 16 & 1023);
        all.push_back(name);
        elmt_append_sorted(&list, record(name.c_str()));
        if (i == 1500) {
            Entry tmpl = make_entry("n5000");
            elmt_insert(&list, &free_chain, &tmpl, sizeof tmpl, &pool);
            all.push_back("n5000");
            Entry* gone = list->next;
            all.erase(std::find(all.begin(), all.end(), std::string(gone->name)));
            elmt_remove(&list, &free_chain, gone);
        }
    }
    std::sort(all.begin(), all.end());
    std::vector<std::string> have;
    for (const Entry* e = list; e; e = e->next) have.push_back(e->name);
    EXPECT_EQ(have, all);
}

std::string keys(const OListNode* n) {
    std::string s;
    for (; n; n = n->next) s += (s.empty() ? "" : ",") + std::to_string(n->key);
    return s;
}

OListLabel label(int32_t key, const char* text) {
    OListLabel item{};
    item.key = key;
    std::strcpy(item.text, text);
    return item;
}

TEST(OrderedList, KeepsKeysAscendingAndUnique) {
    OListNode* head = nullptr;
    for (int k : {5, 2, 9}) {
        OListLabel item = label(k, ("zone " + std::to_string(k)).c_str());
        ASSERT_NE(olist_insert(&head, &item, OLIST_LABEL), nullptr);
    }
    OListLabel again = label(5, "other");
    EXPECT_EQ(olist_insert(&head, &again, OLIST_LABEL), nullptr);
    EXPECT_EQ(keys(head), "2,5,9");
    EXPECT_STREQ(reinterpret_cast<OListLabel*>(head->next)->text, "zone 5");
    olist_free(&head);
}

TEST(OrderedList, CopiesTheWholeItemOfItsKind) {
    OListNode* head = nullptr;
    OListObject obj{};
    obj.next = reinterpret_cast<OListNode*>(&obj);  // whatever the caller left in the link
    obj.key = 12;
    obj.object = 34;
    std::strcpy(obj.text, "p  34: door");
    OListNode* n = olist_insert(&head, &obj, OLIST_OBJECT);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->next, nullptr);
    EXPECT_EQ(reinterpret_cast<OListObject*>(n)->object, 34);
    EXPECT_STREQ(reinterpret_cast<OListObject*>(n)->text, "p  34: door");

    OListText text{};
    text.key = 3;
    std::memset(text.text, 'x', sizeof text.text - 1);
    ASSERT_NE(olist_insert(&head, &text, OLIST_TEXT), nullptr);
    EXPECT_EQ(std::strlen(reinterpret_cast<OListText*>(head)->text), 72u);
    EXPECT_EQ(olist_insert(&head, &text, 1), nullptr);
    EXPECT_EQ(olist_free(&head), nullptr);
    EXPECT_EQ(head, nullptr);
}

TEST(OrderedList, RemoveAtGivesTheFollowingNode) {
    OListNode* head = nullptr;
    for (int k : {5, 2, 9}) {
        OListLabel item = label(k, "");
        olist_insert(&head, &item, OLIST_LABEL);
    }
    OListNode* next = olist_remove_at(&head, 0);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->key, 5);
    EXPECT_EQ(head, next);
    EXPECT_EQ(olist_remove_at(&head, 2), nullptr);
    EXPECT_EQ(keys(head), "5,9");
    EXPECT_EQ(olist_remove_at(&head, 1), nullptr);
    EXPECT_EQ(keys(head), "5");
    olist_free(&head);
    EXPECT_EQ(olist_remove_at(&head, 0), nullptr);
}

}  // namespace
