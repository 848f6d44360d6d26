// Tagged memory, block pools, index vectors and matrices.
#pragma once
#include <cstddef>
#include <cstdint>

extern int32_t heap_allocated;
extern int32_t heap_freed;

// Zeroed block; size 0 or an exhausted heap is FATAL.
void* mem_alloc(size_t size, const char* tag);
// Zeroed block, or nullptr when the heap is exhausted (no message).
void* mem_alloc_try(size_t size, const char* tag);
// Frees the block and counts size as freed. Returns nullptr for the caller to store.
void* mem_free(void* block, size_t size, const char* tag);
void heap_stats_log(const char* label);

// Head of one pool block; allocations follow it, each a multiple of 8 bytes.
struct PoolBlock {
    int32_t size;  // block size in bytes, head included
    int32_t used;  // bytes used, head included
    PoolBlock* prev;
    PoolBlock* next;
};
// Bytes of the head as the pool counts them (aligned to 8).
constexpr int32_t POOL_HEAD = (int32_t)((sizeof(PoolBlock) + 7) & ~(size_t)7);

// 1: blocks are cut from large chunks of fresh memory (0 under the address sanitizer, so that
// every block is an allocation of its own).
extern int32_t pool_chunked;
// Chunks holding pool blocks.
size_t pool_chunk_count();
// Matrix blocks that are mappings of their own (large ones while pool_chunked).
size_t matrix_mapped_count();

PoolBlock* pool_create(int32_t block_size, const char* tag);
// Zeroed room for a record: blocks are zeroed when allocated and their room is never handed out twice.
void* pool_alloc(PoolBlock** pool, size_t size, const char* tag);
// Releases every block; returns nullptr for the caller to store.
PoolBlock* pool_free(PoolBlock* pool, const char* tag);

// Asks the system to back [p, p + bytes) now, in large pages where it can: for fresh memory
// about to be written all over. A hint only; the contents do not change.
void memory_prefault(void* p, size_t bytes);
// memory_prefault of every page holding a byte of the range, for a range well inside one's own
// block, whose pages hold nothing of anyone else's.
void memory_prefault_pages(void* p, size_t bytes);

// Vector indexed lo..hi, zeroed.
void* vector_alloc(int32_t lo, int32_t hi, size_t elem_size, const char* tag);
void* vector_free(void* vec, int32_t lo, int32_t hi, size_t elem_size, const char* tag);
// Row pointers [rlo..rhi] into one zeroed block; each row indexed clo..chi.
void** matrix_alloc(int32_t rlo, int32_t rhi, int32_t clo, int32_t chi, size_t elem_size, const char* tag);
void** matrix_free(void** m, int32_t rlo, int32_t rhi, int32_t clo, int32_t chi, size_t elem_size,
                   const char* tag);
// As matrix_alloc, but nullptr without a message when the heap has no room for it. A large
// block is a mapping of its own while pool_chunked: its pages are not written until used.
void** matrix_alloc_try(int32_t rlo, int32_t rhi, int32_t clo, int32_t chi, size_t elem_size, const char* tag);
// Row pointers [rlo..rhi], each row its own vector [clo..chi].
void** matrix_alloc_rows(int32_t rlo, int32_t rhi, int32_t clo, int32_t chi, size_t elem_size,
                         const char* tag);
void** matrix_free_rows(void** m, int32_t rlo, int32_t rhi, int32_t clo, int32_t chi, size_t elem_size,
                        const char* tag);

// Typed helpers over the raw forms.
template <class T> T* vector_new(int32_t lo, int32_t hi, const char* tag) {
    return static_cast<T*>(vector_alloc(lo, hi, sizeof(T), tag));
}
template <class T> T** matrix_new(int32_t rlo, int32_t rhi, int32_t clo, int32_t chi, const char* tag) {
    return reinterpret_cast<T**>(matrix_alloc(rlo, rhi, clo, chi, sizeof(T), tag));
}
