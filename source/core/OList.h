// Named element lists (sorted by name, with free chains), name rules and the ordered list of
// plot items.
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "core/Heap.h"

// Head of every named element record. Kind records begin with these same fields in this
// order (next, number, use_count, name) and usually go on with char description[72].
struct Elmt {
    Elmt* next;         // name order; on the free chain the next free record
    int32_t number;     // kind's own word, as a rule the number given when the file is written
    int32_t use_count;  // kind's own word, as a rule the use count
    char name[16];      // at most 15 characters
};

enum { ELMT_NAME_SIZE = 16, ELMT_DESC_SIZE = 72 };

// Called after elmt_insert and elmt_replace changed a list (the model installs its
// modified flag here). Null: nobody is told.
extern void (*elmt_changed_hook)();

// Entry appended last by elmt_append_sorted (the file readers fill one list at a time).
extern Elmt* elmt_tail;
void elmt_tail_reset();

// First entry from `first` on whose name equals `name` exactly, or nullptr. No message.
Elmt* elmt_find_quiet(Elmt* first, const char* name);
// As elmt_find_quiet; a name beginning with a blank (" <none>") gives nullptr silently,
// any other name not found is ERROR "Name not found: " + name + place (a file's reader gives
// the place the name was read from, " in line 12 of house.prj").
Elmt* elmt_find(Elmt* first, const char* name, const char* place = "");

// Copies size bytes of the template into a record from the free chain (or from the pool,
// tag "elmt"), links it after every entry whose name sorts lower or equal, sets
// project_modified. Returns the record.
Elmt* elmt_insert(Elmt** head, Elmt** free_chain, const void* tmpl, size_t size, PoolBlock** pool);
// Puts the template's contents into the entry, re-sorting it when the name changed; the
// entry keeps its address either way. Sets project_modified. Returns strcmp(new, old).
int elmt_replace(Elmt** head, Elmt** free_chain, Elmt* entry, const void* tmpl, size_t size,
                 PoolBlock** pool);
// Unlinks the entry onto the free chain; FATAL "Failed to delete " when it is not listed.
void elmt_remove(Elmt** head, Elmt** free_chain, Elmt* entry);
// Links a record that a file reader has filled after every entry whose name sorts lower or equal:
// at the tail when entries come in name order, else through an index of the list by name, made at
// the first entry out of order, so that an unsorted file reads in n log n.
void elmt_append_sorted(Elmt** head, Elmt* entry);

// Name rules for a buffer of `size` bytes: 1 refused (reported as ERROR), 0 accepted.
int name_check_rules(const char* name, int size);
// name_check_rules with 16, then, when the name changed, ERROR "May not use existing name"
// when an entry from `first` on has it. 1 refused, 0 accepted.
int elmt_check_new_name(Elmt* first, const char* new_name, const char* old_name);

// Typed forms for kind records that begin with the Elmt fields. The pointer-to-head forms
// of the finders search from the entry the head points to.
template <class T>
Elmt* elmt_cast(T* p) {
    static_assert(std::is_standard_layout<T>::value && sizeof(T) >= sizeof(Elmt),
                  "record must begin with the Elmt fields");
    return reinterpret_cast<Elmt*>(p);
}
template <class T>
Elmt** elmt_cast(T** p) {
    static_assert(std::is_standard_layout<T>::value && sizeof(T) >= sizeof(Elmt),
                  "record must begin with the Elmt fields");
    return reinterpret_cast<Elmt**>(p);
}
template <class T>
T* elmt_find_quiet(T* first, const char* name) {
    return reinterpret_cast<T*>(elmt_find_quiet(elmt_cast(first), name));
}
template <class T>
T* elmt_find(T* first, const char* name, const char* place = "") {
    return reinterpret_cast<T*>(elmt_find(elmt_cast(first), name, place));
}
template <class T>
T* elmt_find_quiet(T** head, const char* name) {
    return elmt_find_quiet(*head, name);
}
template <class T>
T* elmt_find(T** head, const char* name) {
    return elmt_find(*head, name);
}
template <class T>
int elmt_check_new_name(T* first, const char* new_name, const char* old_name) {
    return elmt_check_new_name(elmt_cast(first), new_name, old_name);
}
template <class T>
int elmt_check_new_name(T** head, const char* new_name, const char* old_name) {
    return elmt_check_new_name(elmt_cast(*head), new_name, old_name);
}
template <class T>
T* elmt_insert(T** head, T** free_chain, const T* tmpl, size_t size, PoolBlock** pool) {
    return reinterpret_cast<T*>(
        elmt_insert(elmt_cast(head), elmt_cast(free_chain), static_cast<const void*>(tmpl), size, pool));
}
template <class T>
int elmt_replace(T** head, T** free_chain, T* entry, const T* tmpl, size_t size, PoolBlock** pool) {
    return elmt_replace(elmt_cast(head), elmt_cast(free_chain), elmt_cast(entry),
                        static_cast<const void*>(tmpl), size, pool);
}
template <class T>
void elmt_remove(T** head, T** free_chain, T* entry) {
    elmt_remove(elmt_cast(head), elmt_cast(free_chain), elmt_cast(entry));
}
template <class T>
void elmt_append_sorted(T** head, T* entry) {
    elmt_append_sorted(elmt_cast(head), elmt_cast(entry));
}

// Ordered list of plot items keyed by a unique 32-bit key, ascending. Every node is a copy
// of the caller's item, whose record type the kind gives.
struct OListNode {
    OListNode* next;
    int32_t key;
};
enum OListKind { OLIST_TEXT = 0, OLIST_OBJECT = 2, OLIST_LABEL = 3 };
struct OListText {  // kind 0: list box entries
    OListNode* next;
    int32_t key;
    char text[73];
};
struct OListObject {  // kind 2: an object number and its text
    OListNode* next;
    int32_t key;
    int32_t object;
    char text[26];
};
struct OListLabel {  // kind 3: series labels
    OListNode* next;
    int32_t key;
    char text[49];
};

// Copies the item into a new node (system heap) in key order. Returns the node, or nullptr
// when the key is already listed, the kind is unknown or memory ran out (ERROR
// "Memory allocation error.").
OListNode* olist_insert(OListNode** head, const void* item, int kind);
// Unlinks and frees node n (from 0); returns the node now in its place, nullptr when there
// is no node n.
OListNode* olist_remove_at(OListNode** head, int n);
// Frees every node; the head becomes nullptr, which is also returned.
OListNode* olist_free(OListNode** head);
