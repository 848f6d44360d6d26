// Tagged memory, pools, vectors and matrices: offsets, chaining, bounds and fatal requests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "core/Heap.h"

static intptr_t offset(void* p, void* base) { return (char*)p - (char*)base; }

#if defined(__linux__)
static const bool maps_large_blocks = true;
#else
static const bool maps_large_blocks = false;
#endif

TEST(MemAlloc, ZeroedAndCounted) {
    int32_t a0 = heap_allocated, f0 = heap_freed;
    auto* p = static_cast<unsigned char*>(mem_alloc(100, "t"));
    for (int i = 0; i < 100; i++) ASSERT_EQ(p[i], 0);
    EXPECT_EQ(heap_allocated - a0, 100);
    EXPECT_EQ(mem_free(p, 100, "t"), nullptr);
    EXPECT_EQ(heap_freed - f0, 100);
}

TEST(MemAlloc, ZeroSizeIsFatal) {
    ReporterReset reset;
    LogCapture log;
    FatalGuard guard;
    EXPECT_THROW(mem_alloc(0, "ZnLst"), FatalExit);
    EXPECT_NE(log.text().find(" ZnLst too small to allocate\n"), std::string::npos);
}

TEST(MemAlloc, ExhaustedHeapLogsStatisticsThenFatal) {
    ReporterReset reset;
    LogCapture log;
    FatalGuard guard;
    size_t huge = std::numeric_limits<size_t>::max() / 2;
    EXPECT_EQ(mem_alloc_try(huge, "big"), nullptr);
    EXPECT_THROW(mem_alloc(huge, "big"), FatalExit);
    std::string text = log.text();
    size_t stats = text.find("alc_e: ");
    size_t attempt = text.find("Attempting to allocate ");
    size_t fatal = text.find(" Insufficient memory to allocate: big\n");
    ASSERT_NE(stats, std::string::npos);
    ASSERT_NE(attempt, std::string::npos);
    ASSERT_NE(fatal, std::string::npos);
    EXPECT_LT(stats, attempt);
    EXPECT_LT(attempt, fatal);
}

TEST(Pool, AllocationsAreRoundedToEight) {
    PoolBlock* pool = pool_create(2000, "cblock");
    PoolBlock* first = pool;
    void* a = pool_alloc(&pool, 1, "t");
    void* b = pool_alloc(&pool, 8, "t");
    void* c = pool_alloc(&pool, 9, "t");
    void* d = pool_alloc(&pool, 1, "t");
    EXPECT_EQ(offset(a, first), POOL_HEAD);
    EXPECT_EQ(offset(b, first), POOL_HEAD + 8);
    EXPECT_EQ(offset(c, first), POOL_HEAD + 16);
    EXPECT_EQ(offset(d, first), POOL_HEAD + 32);
    EXPECT_EQ(pool, first);
    EXPECT_EQ(pool_free(pool, "cblock"), nullptr);
}

TEST(Pool, ExactFitStaysOneMoreByteChains) {
    PoolBlock* pool = pool_create(2000, "block");
    PoolBlock* first = pool;
    size_t room = 2000 - POOL_HEAD;
    void* a = pool_alloc(&pool, room - 8, "t");
    void* b = pool_alloc(&pool, 8, "t");  // used + size == block size: same block
    EXPECT_EQ(pool, first);
    EXPECT_EQ(offset(b, a), (intptr_t)(room - 8));
    auto* c = static_cast<unsigned char*>(pool_alloc(&pool, 1, "t"));
    ASSERT_NE(pool, first);
    EXPECT_EQ(pool->prev, first);
    EXPECT_EQ(first->next, pool);
    EXPECT_EQ(offset(c, pool), POOL_HEAD);
    EXPECT_EQ(*c, 0);
    pool_free(first, "block");  // from any block of the chain
}

TEST(Pool, RequestLargerThanBlockIsFatal) {
    ReporterReset reset;
    LogCapture log;
    FatalGuard guard;
    PoolBlock* pool = pool_create(32000, "block");
    size_t room = 32000 - POOL_HEAD;
    EXPECT_NO_THROW(pool_alloc(&pool, room, "t"));  // fills a fresh block exactly
    EXPECT_THROW(pool_alloc(&pool, room + 1, "t"), FatalExit);
    EXPECT_NE(log.text().find(" Requested size larger than block " + std::to_string(room + 8) + "\n"),
              std::string::npos);
    pool_free(pool, "block");
    EXPECT_THROW(pool_free(nullptr, "x"), FatalExit);
    EXPECT_NE(log.text().find(" null block pointer, call Dravik\n"), std::string::npos);
}

// Blocks cut from shared chunks: two pools grown side by side get zeroed blocks that do not
// overlap, the allocation totals count each block as before, and the chunks go when the last
// block in them does, so that written room is never handed out again.
TEST(Pool, ChunkedBlocksAreZeroedApartAndReleased) {
    const int32_t chunked = pool_chunked;
    pool_chunked = 1;
    const size_t chunks = pool_chunk_count();
    const int32_t net = heap_allocated - heap_freed;
    for (int round = 0; round < 2; round++) {
        PoolBlock* a = pool_create(32000, "block");
        PoolBlock* b = pool_create(2000, "cblock");
        PoolBlock* firsts[] = {a, b};
        std::vector<std::pair<unsigned char*, size_t>> records;
        for (int i = 0; i < 400; i++) {
            const size_t size = i % 2 ? 1500 : 24;
            auto* r = static_cast<unsigned char*>(pool_alloc(i % 3 ? &a : &b, size, "t"));
            for (size_t k = 0; k < size; k++) ASSERT_EQ(r[k], 0) << "record " << i;
            std::memset(r, 0xA5, size);
            records.push_back({r, size});
        }
        std::sort(records.begin(), records.end());
        for (size_t i = 1; i < records.size(); i++)
            EXPECT_LE(records[i - 1].first + records[i - 1].second, records[i].first);
        EXPECT_GT(pool_chunk_count(), chunks);
        pool_free(firsts[0], "block");
        pool_free(b, "cblock");
        EXPECT_EQ(pool_chunk_count(), chunks);
        EXPECT_EQ(heap_allocated - heap_freed, net);
    }
    pool_chunked = chunked;
}

// A large matrix is a mapping of its own while blocks are chunked: zeroed, its rows laid out as
// for any matrix, released by matrix_free with the totals balanced; a small one stays on the heap.
TEST(Matrix, LargeBlocksAreMappingsOfTheirOwn) {
    const int32_t chunked = pool_chunked;
    const int32_t net = heap_allocated - heap_freed;
    for (int32_t mode : {0, 1}) {
        pool_chunked = mode;
        const size_t mapped = matrix_mapped_count();
        struct Shape {
            int32_t rlo, rhi, clo, chi;
            bool large;
        };
        for (const Shape& c : {Shape{0, 1199, 0, 999, true}, Shape{1, 40, -2, 30, false}}) {
            SCOPED_TRACE(c.rhi);
            auto** m = reinterpret_cast<int32_t**>(matrix_alloc_try(c.rlo, c.rhi, c.clo, c.chi, sizeof(int32_t), "t"));
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(matrix_mapped_count(), mapped + (mode && c.large && maps_large_blocks ? 1 : 0));
            for (int32_t r = c.rlo; r <= c.rhi; r++) {
                if (r > c.rlo) EXPECT_EQ(m[r], m[r - 1] + (c.chi - c.clo + 1));
                for (int32_t k = c.clo; k <= c.chi; k++) ASSERT_EQ(m[r][k], 0);
                m[r][c.clo] = r;
                m[r][c.chi] = -r;
            }
            EXPECT_EQ(m[c.rhi][c.chi], -c.rhi);
            matrix_free(reinterpret_cast<void**>(m), c.rlo, c.rhi, c.clo, c.chi, sizeof(int32_t), "t");
            EXPECT_EQ(matrix_mapped_count(), mapped);
            EXPECT_EQ(heap_allocated - heap_freed, net);
        }
    }
    pool_chunked = chunked;
}

TEST(Vector, IndexedFromLowBound) {
    auto* v = vector_new<int32_t>(1, 1, "t");
    v[1] = 42;
    EXPECT_EQ(v[1], 42);
    vector_free(v, 1, 1, sizeof(int32_t), "t");
    auto* w = vector_new<double>(-3, 3, "t");
    for (int i = -3; i <= 3; i++) EXPECT_EQ(w[i], 0.0);
    vector_free(w, -3, 3, sizeof(double), "t");
    ReporterReset reset;
    LogCapture log;
    FatalGuard guard;
    EXPECT_THROW(vector_alloc(5, 4, 4, "PthLst"), FatalExit);
    EXPECT_NE(log.text().find(" Max index < min index: PthLst\n"), std::string::npos);
}

TEST(Matrix, ContiguousRowsShareOneBlock) {
    int32_t a0 = heap_allocated;
    auto** m = matrix_new<double>(0, 2, 1, 3, "t");
    EXPECT_EQ(heap_allocated - a0, (int32_t)(3 * sizeof(void*) + 72));
    EXPECT_EQ(offset(&m[1][1], &m[0][1]), 24);
    EXPECT_EQ(offset(&m[2][1], &m[1][1]), 24);
    EXPECT_EQ(offset(&m[2][3], &m[0][1]), 64);  // whole matrix from row 0's block
    m[2][3] = 5;
    EXPECT_EQ(m[2][3], 5);
    int32_t f0 = heap_freed;
    matrix_free(reinterpret_cast<void**>(m), 0, 2, 1, 3, sizeof(double), "t");
    EXPECT_EQ(heap_freed - f0, heap_allocated - a0);

    auto** r = reinterpret_cast<int16_t**>(matrix_alloc_rows(1, 4, 0, 9, sizeof(int16_t), "t"));
    for (int i = 1; i <= 4; i++)
        for (int j = 0; j <= 9; j++) r[i][j] = (int16_t)(i * 10 + j);
    EXPECT_EQ(r[4][9], 49);
    matrix_free_rows(reinterpret_cast<void**>(r), 1, 4, 0, 9, sizeof(int16_t), "t");
}

TEST(Matrix, TryGivesNothingWhenTheHeapCannotHoldIt) {
    ReporterReset reset;
    // Far beyond any heap (and beyond 64 bits for the second).
    EXPECT_EQ(matrix_alloc_try(0, (1 << 30) - 1, 0, (1 << 30) - 1, 1 << 20, "big"), nullptr);
    EXPECT_EQ(matrix_alloc_try(0, (1 << 30) - 1, 0, (1 << 30) - 1, 1024, "big"), nullptr);
    EXPECT_EQ(error_report(ERR_COUNT_READ, "", 0, ""), 0);
    auto** m = reinterpret_cast<int32_t**>(matrix_alloc_try(0, 3, 1, 5, sizeof(int32_t), "t"));
    ASSERT_NE(m, nullptr);
    m[3][5] = 7;
    EXPECT_EQ(&m[3][5] - &m[0][1], 19);  // one block, rows one after another
    matrix_free(reinterpret_cast<void**>(m), 0, 3, 1, 5, sizeof(int32_t), "t");
}
