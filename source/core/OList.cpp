// Named element lists, name rules and the ordered list of plot items.
#include "core/OList.h"

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <set>
#include <string>

#include "core/Error.h"

void (*elmt_changed_hook)() = nullptr;
Elmt* elmt_tail = nullptr;

namespace {
struct NameLess {
    bool operator()(const Elmt* a, const Elmt* b) const { return std::strcmp(a->name, b->name) < 0; }
};
// The entries of the list a reader fills, by name, made when an entry first comes out of name
// order: the rest of an unsorted file then finds each place without walking the list.
Elmt** name_index_head = nullptr;
std::multiset<Elmt*, NameLess> name_index;

void name_index_drop() {
    name_index.clear();
    name_index_head = nullptr;
}
}  // namespace

void elmt_tail_reset() {
    elmt_tail = nullptr;
    name_index_drop();
}

Elmt* elmt_find_quiet(Elmt* first, const char* name) {
    for (Elmt* e = first; e; e = e->next)
        if (std::strcmp(e->name, name) == 0) return e;
    return nullptr;
}

Elmt* elmt_find(Elmt* first, const char* name, const char* place) {
    if (name[0] == ' ') return nullptr;
    Elmt* e = elmt_find_quiet(first, name);
    if (!e) ERR_REPORT(SEV_ERROR, "Name not found: ", name, place);
    return e;
}

// Links the record after every entry whose name sorts lower or equal.
static void elmt_link_sorted(Elmt** head, Elmt* rec) {
    Elmt** link = head;
    while (*link && std::strcmp((*link)->name, rec->name) <= 0) link = &(*link)->next;
    rec->next = *link;
    *link = rec;
}

Elmt* elmt_insert(Elmt** head, Elmt** free_chain, const void* tmpl, size_t size, PoolBlock** pool) {
    Elmt* rec = *free_chain;
    if (rec)
        *free_chain = rec->next;
    else
        rec = static_cast<Elmt*>(pool_alloc(pool, size, "elmt"));
    if (rec != tmpl) std::memcpy(rec, tmpl, size);
    name_index_drop();
    elmt_link_sorted(head, rec);
    if (elmt_changed_hook) elmt_changed_hook();
    return rec;
}

int elmt_replace(Elmt** head, Elmt** free_chain, Elmt* entry, const void* tmpl, size_t size,
                 PoolBlock** pool) {
    int cmp = std::strcmp(static_cast<const Elmt*>(tmpl)->name, entry->name);
    if (cmp == 0) {
        // The template's link may be stale (a copy taken before the list changed): keep the
        // entry's own.
        Elmt* next = entry->next;
        if (entry != tmpl) std::memcpy(entry, tmpl, size);
        entry->next = next;
    } else {
        elmt_remove(head, free_chain, entry);
        elmt_insert(head, free_chain, tmpl, size, pool);
    }
    if (elmt_changed_hook) elmt_changed_hook();
    return cmp;
}

void elmt_remove(Elmt** head, Elmt** free_chain, Elmt* entry) {
    Elmt** link = head;
    while (*link && *link != entry) link = &(*link)->next;
    if (!*link) ERR_REPORT(SEV_FATAL, "Failed to delete ", entry->name);
    name_index_drop();
    *link = entry->next;
    entry->next = *free_chain;
    *free_chain = entry;
}

void elmt_append_sorted(Elmt** head, Elmt* entry) {
    if (!*head) {
        name_index_drop();
        entry->next = nullptr;
        *head = entry;
        elmt_tail = entry;
    } else if (elmt_tail && std::strcmp(entry->name, elmt_tail->name) > 0) {
        entry->next = elmt_tail->next;
        elmt_tail->next = entry;
        elmt_tail = entry;
        if (name_index_head == head) name_index.emplace_hint(name_index.end(), entry);
    } else {
        if (name_index_head != head) {
            name_index_drop();
            for (Elmt* e = *head; e; e = e->next) name_index.emplace_hint(name_index.end(), e);
            name_index_head = head;
        }
        const auto after = name_index.upper_bound(entry);
        Elmt** link = after == name_index.begin() ? head : &(*std::prev(after))->next;
        while (*link && std::strcmp((*link)->name, entry->name) <= 0) link = &(*link)->next;
        entry->next = *link;
        *link = entry;
        name_index.emplace_hint(after, entry);
        if (!entry->next) elmt_tail = entry;
    }
}

int name_check_rules(const char* name, int size) {
    if (name[0] == '\0') {
        ERR_REPORT(SEV_ERROR, "Empty name not permitted");
        return 1;
    }
    if (std::strchr(name, ' ')) {
        ERR_REPORT(SEV_ERROR, "Blanks not permitted in name");
        return 1;
    }
    if (std::strchr(name, ',')) {
        ERR_REPORT(SEV_ERROR, "Commas not permitted in name");
        return 1;
    }
    // Tabs and line ends split tokens, and "!" or "*" at a token's start cut the data, so such
    // names would not read back from a saved file.
    for (const char* p = name; *p; p++) {
        unsigned char c = (unsigned char)*p;
        if (c < 0x20 || c == 0x7f) {
            ERR_REPORT(SEV_ERROR, "Control characters not permitted in name");
            return 1;
        }
    }
    if (name[0] == '!' || name[0] == '*') {
        ERR_REPORT(SEV_ERROR, "Names may not begin with '!' or '*'");
        return 1;
    }
    if (std::strlen(name) >= (size_t)size) {
        std::string n = std::to_string(size - 1);
        ERR_REPORT(SEV_ERROR, "Name is longer than ", n.c_str(), " characters");
        return 1;
    }
    return 0;
}

int elmt_check_new_name(Elmt* first, const char* new_name, const char* old_name) {
    if (name_check_rules(new_name, ELMT_NAME_SIZE)) return 1;
    if (old_name && std::strcmp(new_name, old_name) == 0) return 0;
    if (elmt_find_quiet(first, new_name)) {
        ERR_REPORT(SEV_ERROR, "May not use existing name");
        return 1;
    }
    return 0;
}

// Node size of each kind; 0 for kinds that do not exist.
static const size_t olist_sizes[] = {sizeof(OListText), 0, sizeof(OListObject), sizeof(OListLabel)};

OListNode* olist_insert(OListNode** head, const void* item, int kind) {
    if (kind < 0 || kind >= (int)(sizeof olist_sizes / sizeof olist_sizes[0]) || !olist_sizes[kind])
        return nullptr;
    auto* node = static_cast<OListNode*>(std::malloc(olist_sizes[kind]));
    if (!node) {
        ERR_REPORT(SEV_ERROR, "Memory allocation error.");
        return nullptr;
    }
    std::memcpy(node, item, olist_sizes[kind]);
    OListNode** link = head;
    while (*link && (*link)->key < node->key) link = &(*link)->next;
    if (*link && (*link)->key == node->key) {
        std::free(node);
        return nullptr;
    }
    node->next = *link;
    *link = node;
    return node;
}

OListNode* olist_remove_at(OListNode** head, int n) {
    if (n < 0) return nullptr;
    OListNode** link = head;
    for (int i = 0; i < n && *link; i++) link = &(*link)->next;
    OListNode* node = *link;
    if (!node) return nullptr;
    *link = node->next;
    std::free(node);
    return *link;
}

OListNode* olist_free(OListNode** head) {
    while (*head) {
        OListNode* next = (*head)->next;
        std::free(*head);
        *head = next;
    }
    return nullptr;
}
