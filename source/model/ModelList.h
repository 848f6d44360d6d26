// Numbered lists of building objects: 1-based pointer arrays whose slot n holds the record
// numbered n, with a count, a capacity that grows in steps and a chain of released records
// that are reused before new memory is taken. Numbers are stable while a project is edited:
// add always gives count + 1, free leaves an empty slot and keeps the count.
//
// Every record of a kind begins with the two words of ModelRecord, under the names `link`
// and `number`. A kind keeps its state in its own globals (for zones `ZnLst`, `zone_count`,
// `zone_capacity`, `zone_free_list`) and describes them once with a ModelList:
//
//     static const ModelList<Zone> zone_list = {&ZnLst, &zone_count, &zone_capacity,
//                                               &zone_free_list, &zone_list_kind};
//
// and then builds zone_get / zone_put / zone_add / zone_free on the model_list_ functions.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "core/Heap.h"
#include "model/ModelFlags.h"

// Records of the open project: block pool "block" of 32000-byte blocks.
extern PoolBlock* project_pool;
enum { PROJECT_POOL_BLOCK = 32000 };

// A zeroed record of `size` bytes from project_pool, creating the pool when there is none.
void* project_record_alloc(size_t size, const char* tag);
// Releases project_pool with every record taken from it (nothing when there is none).
void project_pool_release();

// The two words every numbered record begins with.
struct ModelRecord {
    ModelRecord* link;  // next released record, meaningful only on the free chain
    int32_t number;     // equals the slot that holds the record
};

// Settings that new records take their units and temperature from: the configuration's
// values, replaced by those of an opened project.
extern int16_t default_units;       // 0 SI, 1 IP
extern int16_t default_flow_units;  // flow unit 0 .. 8
extern float default_temperature;   // K
// The range of default_temperature, as the configuration and the project file accept it.
constexpr float default_temperature_min = 286.05f;  // K
constexpr float default_temperature_max = 306.25f;  // K
extern int16_t temperature_unit;
// Puts the four settings back to their built-in values (0, 0, 293.15 K, 0).
void model_defaults_reset();

// Installed by the ZaroreDaz window: invalidates it for repainting. Null: nothing to paint.
extern void (*model_repaint_hook)();

// Kinds of the icon clipboard that a free may find there (-999: clipboard empty).
enum : int32_t {
    CLIP_KIND_EMPTY = -999,
    CLIP_KIND_NONE = 0,  // the list's records never go to the clipboard
    CLIP_KIND_NOTE = 42,
    CLIP_KIND_PATH = 64,
    CLIP_KIND_EXPOSURE = 131,
    CLIP_KIND_CSS = 133,
    CLIP_KIND_DUCT = 512,
    CLIP_KIND_JUNCTION = 1024,
};

// Installed by the icon clipboard: empties the clipboard when it holds the record `number`
// of clipboard kind `kind`. Null (the default) means there is no clipboard to empty.
extern void (*model_clip_release_hook)(int32_t kind, int32_t number);

// Growth steps of the pointer arrays.
enum : int32_t { MODEL_LIST_GROWTH = 512, MODEL_LIST_GROWTH_AHS = 64, MODEL_LIST_GROWTH_SUBNODES = 32 };

// What differs between the kinds.
struct ModelListKind {
    const char* array_tag;         // tag of the pointer array when put or add grows it ("ZnLst")
    const char* record_tag;        // tag of a record taken from project_pool ("zone")
    int32_t growth;                // 512, 64 or 32 slots
    const char* get_error;         // "Could not get zone "; the number follows
    const char* get_error_suffix;  // text after the number ("node" / "subnode"), or nullptr
    int32_t clip_kind;             // clipboard kind tested by free, CLIP_KIND_NONE for none
};

// Where one list keeps its state. The pointers may be aimed at another set of globals (the
// sub-node list of a control super element uses the control nodes' operations this way).
template <class T>
struct ModelList {
    T*** items;         // the pointer array, valid 1..capacity; null before the first record
    int32_t* count;     // highest number handed out
    int32_t* capacity;  // highest valid slot
    T** free_list;      // released records, chained through `link`
    const ModelListKind* kind;
};

// Reports ERROR `get_error` + number (+ suffix) for an empty slot.
void model_list_report_missing(const ModelListKind& kind, int32_t number);
// Reports ERROR for a put at a number below 1.
void model_list_report_bad_number(const ModelListKind& kind, int32_t number);
// Empties the clipboard when it holds this record (through model_clip_release_hook).
void model_list_clip_release(const ModelListKind& kind, int32_t number);

template <class T>
void model_list_check_record() {
    static_assert(std::is_standard_layout<T>::value && std::is_trivially_copyable<T>::value,
                  "numbered records are plain structs");
    static_assert(offsetof(T, link) == offsetof(ModelRecord, link) &&
                      offsetof(T, number) == offsetof(ModelRecord, number),
                  "numbered records begin with link and number");
}

// The record at number n, or null for a hole or a number outside 1..capacity.
template <class T>
T* model_list_at(const ModelList<T>& list, int32_t n) {
    if (!*list.items || n < 1 || n > *list.capacity) return nullptr;
    return (*list.items)[n];
}

// Records in slots 1..count (holes not counted).
template <class T>
int32_t model_list_used(const ModelList<T>& list) {
    int32_t n = 0;
    for (int32_t i = 1; i <= *list.count; i++)
        if (model_list_at(list, i)) n++;
    return n;
}

// Empties the free chain (the released records stay in the pool).
template <class T>
void model_list_free_list_reset(const ModelList<T>& list) {
    *list.free_list = nullptr;
}

// Forgets the list: array null, count and capacity 0, free chain empty. Memory is not
// released (see model_list_release).
template <class T>
void model_list_reset(const ModelList<T>& list) {
    *list.items = nullptr;
    *list.count = 0;
    *list.capacity = 0;
    *list.free_list = nullptr;
}

// Releases the pointer array [1..capacity] under `tag` and forgets the list. The records
// stay in project_pool, which is released as a whole.
template <class T>
void model_list_release(const ModelList<T>& list, const char* tag) {
    if (*list.items) vector_free(*list.items, 1, *list.capacity, sizeof(T*), tag);
    model_list_reset(list);
}

// Makes slot n valid: while n is at least the capacity the array grows by the kind's step;
// slots 1..n-1 are carried over, later slots of the new array are empty.
template <class T>
void model_list_grow(const ModelList<T>& list, int32_t n) {
    int32_t cap = *list.capacity;
    if (*list.items && n < cap) return;
    int32_t step = list.kind->growth > 0 ? list.kind->growth : MODEL_LIST_GROWTH;
    int32_t new_cap = cap;
    do new_cap += step;
    while (n >= new_cap);
    T** grown = static_cast<T**>(vector_alloc(1, new_cap, sizeof(T*), list.kind->array_tag));
    T** old = *list.items;
    if (old) {
        int32_t keep = n - 1 < cap ? n - 1 : cap;
        for (int32_t i = 1; i <= keep; i++) grown[i] = old[i];
        vector_free(old, 1, cap, sizeof(T*), list.kind->array_tag);
    }
    *list.items = grown;
    *list.capacity = new_cap;
}

// Copies the record at number n into out and returns 1; an empty slot is reported as ERROR
// (get error text and the number), leaves out unchanged and returns 0.
template <class T>
int model_list_get(const ModelList<T>& list, T* out, int32_t n) {
    model_list_check_record<T>();
    T* rec = model_list_at(list, n);
    if (!rec) {
        model_list_report_missing(*list.kind, n);
        return 0;
    }
    std::memcpy(out, rec, sizeof(T));
    return 1;
}

// Stores a byte copy of the record (its link word included) at number n: overwrites the
// record there, or takes one from the free chain (else from project_pool) for an empty
// slot, growing the array when n is at least the capacity. Returns the stored record, or
// null (ERROR) for n below 1.
template <class T>
T* model_list_put(const ModelList<T>& list, const T* rec, int32_t n) {
    model_list_check_record<T>();
    if (n < 1) {
        model_list_report_bad_number(*list.kind, n);
        return nullptr;
    }
    T* stored = model_list_at(list, n);
    if (!stored) {
        if (!*list.items || n >= *list.capacity) model_list_grow(list, n);
        if (*list.free_list) {
            stored = *list.free_list;
            *list.free_list = stored->link;
        } else {
            stored = static_cast<T*>(project_record_alloc(sizeof(T), list.kind->record_tag));
        }
        (*list.items)[n] = stored;
    }
    std::memmove(stored, rec, sizeof(T));
    return stored;
}

// Numbers the record count + 1 (in the caller's record too), stores a copy there, calls
// `stored` (when given) with the stored copy and sets data_changed. A pointer left in that
// slot from before a packing is never reused. Returns the new number.
template <class T>
int32_t model_list_add(const ModelList<T>& list, T* rec, void (*stored)(T*) = nullptr) {
    int32_t n = ++*list.count;
    rec->number = n;
    if (*list.items && n <= *list.capacity) (*list.items)[n] = nullptr;
    T* copy = model_list_put(list, rec, n);
    if (copy && stored) stored(copy);
    data_changed = 1;
    return n;
}

// Puts the record at number n on the free chain and empties its slot; the count stays.
// Sets data_changed and empties the clipboard when it holds this record. An empty slot
// (already freed, or never used) is left alone, so a record never enters the chain twice.
// Returns the released record (still readable until the next put), or null.
template <class T>
T* model_list_free(const ModelList<T>& list, int32_t n) {
    T* rec = model_list_at(list, n);
    if (!rec) return nullptr;
    rec->link = *list.free_list;
    *list.free_list = rec;
    (*list.items)[n] = nullptr;
    data_changed = 1;
    model_list_clip_release(*list.kind, n);
    return rec;
}
