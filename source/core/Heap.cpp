// Tagged memory, block pools, index vectors and matrices.
#include "core/Heap.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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

PoolBlock* pool_create(int32_t block_size, const char* tag) {
    auto* b = static_cast<PoolBlock*>(mem_alloc((size_t)block_size, tag));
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
        auto* b = static_cast<PoolBlock*>(mem_alloc((size_t)cur->size, tag));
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
        mem_free(pool, (size_t)pool->size, "fre_ec");
        pool = prev;
    }
    return nullptr;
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
    void* row_block = mem_alloc_try((size_t)rows * sizeof(void*), tag);
    if (!row_block) return nullptr;
    void* data = mem_alloc_try((size_t)data_bytes, tag);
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
    vector_free(m[rlo], clo, (int32_t)(clo + n - 1), elem_size, tag);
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
