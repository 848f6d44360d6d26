// Tagged memory, block pools, index vectors and matrices.
#include "core/Heap.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "core/Error.h"

int32_t heap_allocated = 0;
int32_t heap_freed = 0;

// Pointer moved by a byte offset, computed on the address so that shifted vector bases are
// well defined.
static void* shift(void* p, intptr_t bytes) {
    return reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(p) + (uintptr_t)bytes);
}

// The totals are 32-bit counters that wrap, as the statistics line shows them.
static int32_t wrap_add(int32_t total, size_t size) { return (int32_t)((uint32_t)total + (uint32_t)size); }

void* mem_alloc_try(size_t size, const char* tag) {
    if (size == 0) error_report(SEV_FATAL, __FILE__, __LINE__, tag, " too small to allocate", "");
    heap_allocated = wrap_add(heap_allocated, size);
    return std::calloc(1, size);
}

void* mem_alloc(size_t size, const char* tag) {
    void* p = mem_alloc_try(size, tag);
    if (!p) {
        heap_stats_log("alc_e");
        if (log_file) {
            std::fprintf(log_file, "Attempting to allocate %lu bytes\n", (unsigned long)size);
            std::fflush(log_file);
        }
        error_report(SEV_FATAL, __FILE__, __LINE__, "Insufficient memory to allocate: ", tag, "");
    }
    return p;
}

void* mem_free(void* block, size_t size, const char* tag) {
    (void)tag;
    std::free(block);
    heap_freed = wrap_add(heap_freed, size);
    return nullptr;
}

void heap_stats_log(const char* label) {
    if (!log_file) return;
    std::fprintf(log_file, "%s: %ld bytes allocated, %ld freed, %ld net\n", label, (long)heap_allocated,
                 (long)heap_freed, (long)(heap_allocated - heap_freed));
    std::fflush(log_file);
}

#if defined(__SANITIZE_ADDRESS__)
int32_t pool_chunked = 0;  // each block its own allocation, so that overruns are caught
#else
int32_t pool_chunked = 1;
#endif

namespace {

// Pool blocks are cut from chunks of fresh memory: the pages come zeroed and untouched, one
// allocation serves many blocks, and on Linux large pages back them. A chunk is released when
// its last block is; its room is never handed out twice.
constexpr size_t POOL_CHUNK = (size_t)2 << 20;
struct PoolChunk {
    size_t used;   // bytes handed out
    int64_t live;  // blocks not yet freed
};
std::map<uintptr_t, PoolChunk>& pool_chunks() {
    static std::map<uintptr_t, PoolChunk> chunks;
    return chunks;
}
uintptr_t chunk_now = 0;  // the chunk blocks are cut from, 0 for none

void* chunk_memory() {
#if defined(__linux__)
    // Aligned to the chunk size, so that the chunk is whole large pages.
    void* m = mmap(nullptr, 2 * POOL_CHUNK, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED) return nullptr;
    const uintptr_t start = reinterpret_cast<uintptr_t>(m);
    const uintptr_t aligned = (start + POOL_CHUNK - 1) & ~(uintptr_t)(POOL_CHUNK - 1);
    if (aligned > start) munmap(m, aligned - start);
    if (aligned + POOL_CHUNK < start + 2 * POOL_CHUNK)
        munmap(reinterpret_cast<void*>(aligned + POOL_CHUNK), start + 2 * POOL_CHUNK - aligned - POOL_CHUNK);
    madvise(reinterpret_cast<void*>(aligned), POOL_CHUNK, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
#else
    return std::calloc(1, POOL_CHUNK);
#endif
}

void chunk_release(uintptr_t chunk) {
#if defined(__linux__)
    munmap(reinterpret_cast<void*>(chunk), POOL_CHUNK);
#else
    std::free(reinterpret_cast<void*>(chunk));
#endif
}

// Zeroed room of size bytes (a multiple of 8) from the current chunk or a fresh one; nullptr
// when no chunk can be had.
void* chunk_block(size_t size) {
    auto& chunks = pool_chunks();
    auto now = chunk_now ? chunks.find(chunk_now) : chunks.end();
    if (now == chunks.end() || now->second.used + size > POOL_CHUNK) {
        if (now != chunks.end() && now->second.live == 0) {
            chunk_release(now->first);
            chunks.erase(now);
        }
        chunk_now = 0;
        void* m = chunk_memory();
        if (!m) return nullptr;
        chunk_now = reinterpret_cast<uintptr_t>(m);
        now = chunks.emplace(chunk_now, PoolChunk{0, 0}).first;
    }
    void* p = reinterpret_cast<void*>(now->first + now->second.used);
    now->second.used += size;
    now->second.live++;
    return p;
}

// Frees a block from a chunk (true), or leaves a block of its own allocation (false).
bool chunk_block_free(void* block) {
    auto& chunks = pool_chunks();
    const uintptr_t at = reinterpret_cast<uintptr_t>(block);
    auto it = chunks.upper_bound(at);
    if (it == chunks.begin()) return false;
    --it;
    if (at >= it->first + POOL_CHUNK) return false;
    if (--it->second.live == 0) {
        // A chunk with no block left is released, the current one too: freed room is dirty.
        if (it->first == chunk_now) chunk_now = 0;
        chunk_release(it->first);
        chunks.erase(it);
    }
    return true;
}

// A zeroed pool block of size bytes.
PoolBlock* block_alloc(int32_t size, const char* tag) {
    const size_t rounded = ((size_t)size + 7) & ~(size_t)7;
    if (pool_chunked && size > 0 && rounded <= POOL_CHUNK / 8) {
        if (void* p = chunk_block(rounded)) {
            heap_allocated = wrap_add(heap_allocated, (size_t)size);
            return static_cast<PoolBlock*>(p);
        }
    }
    return static_cast<PoolBlock*>(mem_alloc((size_t)size, tag));
}

void block_free(PoolBlock* block, const char* tag) {
    const size_t size = (size_t)block->size;
    if (chunk_block_free(block))
        heap_freed = wrap_add(heap_freed, size);
    else
        mem_free(block, size, tag);
}

// Large matrix blocks (a layer of a big grid) are mappings of their own: nothing of one is
// written before its user writes it, so a layer left unused costs no memory and no page table.
// By start: the bytes mapped.
constexpr size_t MAPPED_BLOCK = (size_t)1 << 20;
std::map<uintptr_t, size_t>& mapped_blocks() {
    static std::map<uintptr_t, size_t> blocks;
    return blocks;
}

// Zeroed block of `bytes` for a matrix; nullptr when the heap has none.
void* matrix_block_alloc(size_t bytes, const char* tag) {
#if defined(__linux__)
    if (pool_chunked && bytes >= MAPPED_BLOCK) {
        void* m = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (m == MAP_FAILED) return nullptr;
        mapped_blocks()[reinterpret_cast<uintptr_t>(m)] = bytes;
        heap_allocated = wrap_add(heap_allocated, bytes);
        return m;
    }
#endif
    return mem_alloc_try(bytes, tag);
}

// Frees a block of matrix_block_alloc.
void matrix_block_free(void* block, size_t bytes, const char* tag) {
    auto& blocks = mapped_blocks();
    auto it = blocks.find(reinterpret_cast<uintptr_t>(block));
    if (it == blocks.end()) {
        mem_free(block, bytes, tag);
        return;
    }
#if defined(__linux__)
    munmap(block, it->second);
#endif
    blocks.erase(it);
    heap_freed = wrap_add(heap_freed, bytes);
}

}  // namespace

size_t matrix_mapped_count() { return mapped_blocks().size(); }

size_t pool_chunk_count() { return pool_chunks().size(); }

PoolBlock* pool_create(int32_t block_size, const char* tag) {
    PoolBlock* b = block_alloc(block_size, tag);
    b->size = block_size;
    b->used = POOL_HEAD;
    return b;
}

void* pool_alloc(PoolBlock** pool, size_t size, const char* tag) {
    PoolBlock* cur = *pool;
    size_t rounded = (size + 7) & ~(size_t)7;
    if ((size_t)cur->used + rounded > (size_t)cur->size) {
        if (rounded > (size_t)(cur->size - POOL_HEAD)) {
            std::string n = std::to_string((unsigned long)rounded);
            error_report(SEV_FATAL, __FILE__, __LINE__, "Requested size larger than block ", n.c_str(), "");
        }
        PoolBlock* b = block_alloc(cur->size, tag);
        b->size = cur->size;
        b->used = POOL_HEAD;
        b->prev = cur;
        cur->next = b;
        *pool = cur = b;
    }
    void* p = reinterpret_cast<char*>(cur) + cur->used;
    cur->used += (int32_t)rounded;
    return p;
}

PoolBlock* pool_free(PoolBlock* pool, const char* tag) {
    (void)tag;
    if (!pool) error_report(SEV_FATAL, __FILE__, __LINE__, "null block pointer, call Dravik", "");
    while (pool->next) pool = pool->next;
    while (pool) {
        PoolBlock* prev = pool->prev;
        block_free(pool, "fre_ec");
        pool = prev;
    }
    return nullptr;
}

#if defined(__linux__)
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif
// Backs the pages from..to (page aligned) now; large pages only where one fits (the advice splits
// the mapping). One call faults the range in, instead of one fault a page.
static void pages_prefault(uintptr_t from, uintptr_t to) {
    if (to <= from) return;
    if (to - from >= POOL_CHUNK) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
    madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
}
static const uintptr_t page_size = 4096;
#endif

void memory_prefault(void* p, size_t bytes) {
#if defined(__linux__)
    // Whole pages inside the range only: the pages at its ends may hold other data.
    const uintptr_t at = reinterpret_cast<uintptr_t>(p);
    pages_prefault((at + page_size - 1) & ~(page_size - 1), (at + bytes) & ~(page_size - 1));
#else
    (void)p;
    (void)bytes;
#endif
}

void memory_prefault_pages(void* p, size_t bytes) {
#if defined(__linux__)
    const uintptr_t at = reinterpret_cast<uintptr_t>(p);
    if (bytes > 0) pages_prefault(at & ~(page_size - 1), (at + bytes + page_size - 1) & ~(page_size - 1));
#else
    (void)p;
    (void)bytes;
#endif
}

void* vector_alloc(int32_t lo, int32_t hi, size_t elem_size, const char* tag) {
    if (hi < lo) error_report(SEV_FATAL, __FILE__, __LINE__, "Max index < min index: ", tag, "");
    void* block = mem_alloc((size_t)((int64_t)hi - lo + 1) * elem_size, tag);
    return shift(block, -(intptr_t)lo * (intptr_t)elem_size);
}

void* vector_free(void* vec, int32_t lo, int32_t hi, size_t elem_size, const char* tag) {
    if (!vec) return nullptr;
    return mem_free(shift(vec, (intptr_t)lo * (intptr_t)elem_size), (size_t)((int64_t)hi - lo + 1) * elem_size,
                    tag);
}

void** matrix_alloc(int32_t rlo, int32_t rhi, int32_t clo, int32_t chi, size_t elem_size, const char* tag) {
    auto** rows = static_cast<void**>(vector_alloc(rlo, rhi, sizeof(void*), tag));
    if (chi < clo) error_report(SEV_FATAL, __FILE__, __LINE__, "Max index < min index: ", tag, "");
    size_t row_bytes = (size_t)((int64_t)chi - clo + 1) * elem_size;
    int64_t n = ((int64_t)rhi - rlo + 1) * ((int64_t)chi - clo + 1);
    rows[rlo] = vector_alloc(clo, (int32_t)(clo + n - 1), elem_size, tag);
    for (int32_t r = rlo + 1; r <= rhi; r++) rows[r] = shift(rows[r - 1], (intptr_t)row_bytes);
    return rows;
}

void** matrix_alloc_try(int32_t rlo, int32_t rhi, int32_t clo, int32_t chi, size_t elem_size, const char* tag) {
    if (rhi < rlo || chi < clo) error_report(SEV_FATAL, __FILE__, __LINE__, "Max index < min index: ", tag, "");
    const uint64_t rows = (uint64_t)((int64_t)rhi - rlo + 1), cols = (uint64_t)((int64_t)chi - clo + 1);
    const uint64_t data_bytes = rows * cols * elem_size;
    if (data_bytes / rows / cols != elem_size || data_bytes > (uint64_t)SIZE_MAX) return nullptr;
    // Every row pointer is written below: the block needs no zeroing, only backing.
    void* row_block = std::malloc((size_t)rows * sizeof(void*));
    if (!row_block) return nullptr;
    heap_allocated = wrap_add(heap_allocated, (size_t)rows * sizeof(void*));
    memory_prefault(row_block, (size_t)rows * sizeof(void*));
    void* data = matrix_block_alloc((size_t)data_bytes, tag);
    if (!data) {
        mem_free(row_block, (size_t)rows * sizeof(void*), tag);
        return nullptr;
    }
    auto** m = static_cast<void**>(shift(row_block, -(intptr_t)rlo * (intptr_t)sizeof(void*)));
    m[rlo] = shift(data, -(intptr_t)clo * (intptr_t)elem_size);
    for (int32_t r = rlo + 1; r <= rhi; r++) m[r] = shift(m[r - 1], (intptr_t)(cols * elem_size));
    return m;
}

void** matrix_free(void** m, int32_t rlo, int32_t rhi, int32_t clo, int32_t chi, size_t elem_size,
                   const char* tag) {
    if (!m) return nullptr;
    int64_t n = ((int64_t)rhi - rlo + 1) * ((int64_t)chi - clo + 1);
    matrix_block_free(shift(m[rlo], (intptr_t)clo * (intptr_t)elem_size), (size_t)n * elem_size, tag);
    vector_free(m, rlo, rhi, sizeof(void*), tag);
    return nullptr;
}

void** matrix_alloc_rows(int32_t rlo, int32_t rhi, int32_t clo, int32_t chi, size_t elem_size,
                         const char* tag) {
    auto** rows = static_cast<void**>(vector_alloc(rlo, rhi, sizeof(void*), tag));
    for (int32_t r = rlo; r <= rhi; r++) rows[r] = vector_alloc(clo, chi, elem_size, tag);
    return rows;
}

void** matrix_free_rows(void** m, int32_t rlo, int32_t rhi, int32_t clo, int32_t chi, size_t elem_size,
                        const char* tag) {
    if (!m) return nullptr;
    for (int32_t r = rlo; r <= rhi; r++) vector_free(m[r], clo, chi, elem_size, tag);
    vector_free(m, rlo, rhi, sizeof(void*), tag);
    return nullptr;
}
