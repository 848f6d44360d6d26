// Packing and renumbering of the model before a save and for the building check.
#include "model/Prjpack.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "contaminants/ControlNode.h"
#include "contaminants/Filter.h"
#include "contaminants/SuperElement.h"
#include "core/Error.h"
#include "core/Heap.h"
#include "core/MsgBox.h"
#include "elements/FlowElement.h"
#include "model/Control.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/Levelw.h"
#include "model/ModelFlags.h"
#include "model/ModelList.h"
#include "model/Notes.h"
#include "model/Occupants.h"
#include "model/Paths.h"
#include "model/Sources.h"
#include "model/System.h"
#include "model/Zones.h"
#include "model/RunControl.h"
#include "zaroredaz/Layers.h"

namespace {

// WPC flag bits of paths and junctions.
enum : uint16_t { WPC_PRESSURE = 0x02, WPC_CONTAMINANT = 0x04 };

// The new order of one list: records chained through `link` and numbered 1, 2, ... as they
// are appended. A record met again keeps the number it was given the first time. Only the
// chain numbers its records while it is in use, so a record is in it when the slot of its
// number holds it.
template <class T>
struct Chain {
    T* head = nullptr;
    T* tail = nullptr;
    int32_t count = 0;
    std::vector<const T*> members{nullptr};  // by number

    int32_t add(T* rec) {
        if (!rec) return 0;
        if (has(rec)) return rec->number;
        rec->link = nullptr;
        if (tail)
            tail->link = rec;
        else
            head = rec;
        tail = rec;
        rec->number = ++count;
        members.push_back(rec);
        return rec->number;
    }
    bool has(const T* rec) const {
        return rec && rec->number >= 1 && rec->number <= count && members[(size_t)rec->number] == rec;
    }
};

// One list as it stood before the packing: its array, count and capacity.
template <class T>
struct OldList {
    T** array;
    int32_t count;
    int32_t capacity;

    // The record numbered n before the packing, or none.
    T* at(int32_t n) const {
        if (!array || n < 1 || n > count || n > capacity) return nullptr;
        return array[n];
    }
};
template <class T>
OldList<T> old_list(const ModelList<T>& list) {
    return {*list.items, *list.count, *list.capacity};
}

// Rebuilding a list from its chain: position i must hold the record numbered i. On a
// mismatch the list is written to the log, ERROR "List reordering error" is reported and
// the list is left as it was (-1). Otherwise the array holds the chain, the slots above the
// new count are emptied, records of the old list left out of the chain lose their number
// (so that a reference to one cannot pass for another record), and the count is returned.
template <class T>
int32_t pack_list_to_array(const ModelList<T>& list, const Chain<T>& chain, const char* name) {
    // The chain's members by number are its order when its links run through them.
    int32_t walked = 0;
    bool linked = chain.count <= *list.capacity && chain.members.size() == (size_t)chain.count + 1;
    for (T* rec = chain.head; linked && rec && walked < chain.count; rec = rec->link)
        linked = chain.members[(size_t)++walked] == rec && rec->number == walked;
    linked = linked && walked == chain.count;
    std::vector<T*> order;
    if (!linked) {
        order.reserve((size_t)chain.count + 1);
        order.push_back(nullptr);
        for (T* rec = chain.head; rec && (int32_t)order.size() <= chain.count; rec = rec->link)
            order.push_back(rec);
    }
    bool good = linked || ((int32_t)order.size() == chain.count + 1 && chain.count <= *list.capacity);
    for (int32_t i = 1; !linked && good && i <= chain.count; i++) good = order[i]->number == i;
    if (!good) {
        if (log_file) {
            std::fprintf(log_file, "Error in %sList:\n", name);
            for (int32_t i = 1; i <= chain.count; i++) {
                T* rec = i < (int32_t)order.size() ? order[i] : nullptr;
                if (rec)
                    std::fprintf(log_file, " %3d %3d [%p] [%p]\n", (int)i, (int)rec->number, (void*)rec,
                                 (void*)rec->link);
                else
                    std::fprintf(log_file, " %3d null [0]\n", (int)i);
            }
            std::fflush(log_file);
        }
        ERR_REPORT(SEV_ERROR, name, "List reordering error");
        return -1;
    }
    T** array = *list.items;
    const int32_t old_count = std::min(*list.count, *list.capacity);
    for (int32_t i = 1; i <= old_count; i++) {
        // The records are read in the order of the array: ask for the ones ahead early.
        if (i + 16 <= old_count && array[i + 16]) __builtin_prefetch(&array[i + 16]->number);
        if (array[i] && !chain.has(array[i])) array[i]->number = 0;
    }
    for (int32_t i = 1; i <= chain.count; i++)
        array[i] = linked ? const_cast<T*>(chain.members[(size_t)i]) : order[(size_t)i];
    for (int32_t i = chain.count + 1; i <= *list.capacity; i++) array[i] = nullptr;
    *list.count = chain.count;
    return chain.count;
}

const ModelList<Filter> filter_list_view() {
    static const ModelListKind kind = {"FltLst", "filter", MODEL_LIST_GROWTH, "Could not get filter ", nullptr,
                                       CLIP_KIND_NONE};
    return {&filter_items, &filter_count, &filter_capacity, &filter_free_list, &kind};
}

SimpleAhs* ahs_at(int32_t n) {
    if (!AhsLst || n < 1 || n > ahs_count || n > ahs_capacity) return nullptr;
    return AhsLst[n];
}

bool path_icon(int code) {
    return (code >= CELL_PATH_SMALL && code <= CELL_PATH_LARGE) ||
           (code >= CELL_PATH_TWOWAY_LARGE && code <= CELL_PATH_FAN_H_AMBIENT) || code == CELL_AHS_SUPPLY ||
           code == CELL_AHS_RETURN;
}

// Cell of a control node on the levels, as the Find window locates it: a control cell that
// carries its number, or a super node whose sub-nodes include it. The current level is read
// from the layers when they exist.
bool control_locate(int32_t number, Level** level, int32_t* row, int32_t* col) {
    auto matches = [&](int code, int32_t n) {
        if (code >= CELL_SENSOR_UP && code <= CELL_SUBNODE_IN && n == number) return true;
        if (code != CELL_SUPER_NODE || n <= 0 || n >= number) return false;
        ControlNode* node = model_list_at(control_list, n);
        if (!node || node->kind != CTRL_SUP || !node->data) return false;
        auto* sup = static_cast<ControlSuperNodeData*>(node->data);
        return sup->element && number <= n + sup->element->count;
    };
    for (Level* lv = level_lowest; lv; lv = lv->next) {
        if (lv == level_current && link_layer && link_data_layer) {
            for (int32_t r = 1; r < grid_rows; r++)
                for (int32_t c = 1; c < grid_cols; c++)
                    if (matches(link_layer[r][c], link_data_layer[r][c])) {
                        *level = lv;
                        *row = r;
                        *col = c;
                        return true;
                    }
            continue;
        }
        for (LevelIcon* icon = lv->icons; icon; icon = icon->next)
            if (matches(icon->code, icon->number)) {
                *level = lv;
                *row = icon->row;
                *col = icon->col;
                return true;
            }
    }
    return false;
}

// Control nodes that a packing dropped keep their records in the pool, but the heap arrays of
// their data blocks would be lost with them: they are freed unless a node still listed (in
// CtLst, a super element, or as a super node's member copy) shares the block.
void dropped_nodes_release(const std::vector<ControlNode*>& dropped) {
    if (dropped.empty()) return;
    std::unordered_set<const void*> kept;
    auto keep = [&](const ControlNode* n) {
        if (!n || !n->data) return;
        kept.insert(n->data);
        if (n->kind != CTRL_SUP) return;
        auto* sup = static_cast<const ControlSuperNodeData*>(n->data);
        for (const ControlNode* m : {sup->input_member, sup->output_member})
            if (m && m->data) kept.insert(m->data);
    };
    for (int32_t i = 1; i <= control_node_count; i++) keep(model_list_at(control_list, i));
    for (SuperElement* e = super_element_list; e; e = e->next)
        for (int32_t i = 1; e->nodes && i <= e->count; i++) keep(e->nodes[i]);
    for (ControlNode* n : dropped)
        if (n && n->data && !kept.count(n->data)) control_node_arrays_free(n);
}

// The nodes of an array 1..count.
std::vector<ControlNode*> nodes_of(ControlNode** nodes, int32_t count) {
    std::vector<ControlNode*> all;
    for (int32_t i = 1; nodes && i <= count; i++)
        if (nodes[i]) all.push_back(nodes[i]);
    return all;
}

// The sub-node array of an element, slots 0..count (slot 0 empty).
std::vector<ControlNode*> subnodes_of(const SuperElement* e) {
    std::vector<ControlNode*> slots(1, nullptr);
    for (int32_t i = 1; e->nodes && i <= e->count; i++) slots.push_back(e->nodes[i]);
    return slots;
}

// A super node holds one member per sub-node of its element, in the element's order. After
// the element was packed from `before` (its old slots), every super node of it keeps the
// members of the sub-nodes that stayed, in their new order; the others are dropped with it.
void super_members_follow(SuperElement* e, const std::vector<ControlNode*>& before) {
    const int32_t old_count = (int32_t)before.size() - 1;
    std::unordered_map<const ControlNode*, int32_t> old_slot;
    for (int32_t k = old_count; k >= 1; k--)
        if (before[(size_t)k]) old_slot[before[(size_t)k]] = k;
    std::vector<int32_t> from((size_t)e->count + 1, 0);
    bool same = e->count == old_count;
    for (int32_t j = 1; j <= e->count; j++) {
        auto at = old_slot.find(e->nodes[j]);
        from[(size_t)j] = at != old_slot.end() ? at->second : 0;
        same = same && from[(size_t)j] == j;
    }
    std::unordered_set<const void*> done;
    auto follow = [&](ControlNode* n) {
        if (!n || n->kind != CTRL_SUP || !n->data || !done.insert(n->data).second) return;
        auto* sup = static_cast<ControlSuperNodeData*>(n->data);
        if (sup->element != e || !sup->members) return;
        if (!same) {
            ControlNode** members = nullptr;
            if (e->count > 0) {
                members = vector_new<ControlNode*>(1, e->count, "CtSnLst");
                for (int32_t j = 1; j <= e->count; j++)
                    members[j] = from[(size_t)j] ? sup->members[from[(size_t)j]] : nullptr;
            }
            vector_free(sup->members, 1, old_count > 1 ? old_count : 1, sizeof(ControlNode*), "CtSnLst");
            sup->members = members;
        }
        // The input and output members follow the element's choice.
        ControlNode* in = nullptr;
        ControlNode* out = nullptr;
        for (int32_t j = 1; sup->members && j <= e->count; j++) {
            if (e->nodes[j] == e->input) in = sup->members[j];
            if (e->nodes[j] == e->output) out = sup->members[j];
        }
        if (out != sup->output_member && out) std::memcpy(out->name, n->name, sizeof out->name);
        sup->input_member = in;
        sup->output_member = out;
    };
    for (int32_t i = 1; i <= control_node_count; i++) follow(model_list_at(control_list, i));
    for (SuperElement* other = super_element_list; other; other = other->next)
        for (int32_t i = 1; other->nodes && i <= other->count; i++) follow(other->nodes[i]);
}

// The inputs a sub-node holds: input 1, input 2, then its input list.
std::vector<const ControlNode*> inputs_of(const ControlNode* node) {
    std::vector<const ControlNode*> inputs{node->input1, node->input2};
    if (node->kind >= CTRL_SUM && node->kind <= CTRL_MIN && node->data) {
        const auto* list = static_cast<const ControlInputList*>(node->data);
        for (int32_t k = 0; list->items && k < list->capacity; k++) inputs.push_back(list->items[k]);
    }
    return inputs;
}

// While an open gathers the drawn-nowhere records, a dropped input joins their count; false
// when none is gathering.
bool undrawn_input_gathered(const std::string& text);

// After the element's sub-nodes were linked again through its drawing: WARNING for every
// input a sub-node held before (`held`, by sub-node) that its drawing no longer gives it.
void super_inputs_dropped_warn(const SuperElement* e, const std::vector<std::vector<const ControlNode*>>& held) {
    for (int32_t k = 1; e->nodes && k <= e->count && (size_t)k < held.size(); k++) {
        const ControlNode* node = e->nodes[k];
        if (!node) continue;
        const std::vector<const ControlNode*> now = inputs_of(node);
        for (size_t i = 0; i < held[(size_t)k].size(); i++) {
            const ControlNode* input = held[(size_t)k][i];
            if (!input || std::find(now.begin(), now.end(), input) != now.end()) continue;
            char which[96];
            std::snprintf(which, sizeof which, ", sub-node %d (%s): input %d (%s)", (int)node->number, node->name,
                          i < 2 ? (int)i + 1 : (int)i - 1, input->name);
            const std::string text = std::string("Super element ") + e->name + which +
                                     " is not linked in its drawing and is dropped";
            if (!undrawn_input_gathered(text)) ERR_REPORT(SEV_WARNING, text.c_str());
        }
    }
}

// Links the element's sub-nodes again through its drawing, when there are layers to load it
// into; every input the drawing no longer gives is named by a WARNING.
void super_element_relink_named(SuperElement* e) {
    if (!pack_super_relink_hook || !e->level || !icon_layer) return;
    std::vector<std::vector<const ControlNode*>> held((size_t)e->count + 1);
    for (int32_t k = 1; e->nodes && k <= e->count; k++)
        if (e->nodes[k] && e->nodes[k]->kind != CTRL_SPH) held[(size_t)k] = inputs_of(e->nodes[k]);
    control_nodes_clear_links(e->nodes, e->count);
    pack_super_relink_hook(e);
    super_inputs_dropped_warn(e, held);
}

bool level_has_phantom_zone(const Level* level) {
    for (const LevelIcon* icon = level->icons; icon; icon = icon->next)
        if (icon->code == CELL_PHANTOM_ZONE) return true;
    return false;
}

// Loads and stores every level from the lowest up, so that the numbers carried along the
// layers follow the renumbered lists, then makes `here` current. The layers must hold nothing
// to store. Only a phantom zone (and the links' retrace) reads the level below, so that is
// loaded only for a level that has one. A level whose list the two would give again (its
// numbers unchanged) is passed.
void levels_reload(Level* here) {
    for (Level* lv = level_lowest; lv; lv = lv->next) {
        if (sketch_level_kept(lv)) continue;
        level_current = lv;
        level_below = lv->prev;
        if (ctrl_links_retrace_hook || level_has_phantom_zone(lv)) sketch_level_load(lv->prev, 1);
        sketch_level_load(lv, 0);
        sketch_layers_store(lv);
    }
    level_current = nullptr;
    level_below = nullptr;
    level_set_current(here);
}

}  // namespace

int32_t pack_zones() {
    const OldList<Zone> old = old_list(zone_list);
    Chain<Zone> chain;
    chain.members.reserve((size_t)std::max(old.count, 0) + 1);
    std::unordered_set<const SimpleAhs*> systems_done;
    for (Level* lv = level_highest; lv; lv = lv->prev) {
        std::vector<SimpleAhs*> systems;
        for (LevelIcon* icon = lv->icons; icon; icon = icon->next) {
            if (icon->number <= 0) continue;
            if (icon->code == CELL_ZONE) {
                Zone* zone = old.at(icon->number);
                icon->number = zone ? chain.add(zone) : ZONE_UNDEFINED;
            } else if (icon->code == CELL_AHS) {
                SimpleAhs* ahs = ahs_at(icon->number);
                if (ahs && systems_done.insert(ahs).second) systems.push_back(ahs);
            }
        }
        for (SimpleAhs* ahs : systems) {
            ahs->return_zone = chain.add(old.at(ahs->return_zone));
            ahs->supply_zone = chain.add(old.at(ahs->supply_zone));
        }
    }
    for (Level* lv = level_highest; lv; lv = lv->prev)
        for (LevelIcon* icon = lv->icons; icon; icon = icon->next) {
            if (icon->code != CELL_PHANTOM_ZONE || icon->number <= 0) continue;
            Zone* zone = old.at(icon->number);
            icon->number = chain.has(zone) ? zone->number : ZONE_UNDEFINED;
        }
    return pack_list_to_array(zone_list, chain, "Zone");
}

int32_t pack_objects() {
    const OldList<FlowPath> old_paths = old_list(path_list);
    const OldList<Junction> old_junctions = old_list(junction_list);
    const OldList<DuctSegment> old_ducts = old_list(duct_list);
    const OldList<Css> old_css = old_list(css_list);
    const OldList<OccupantExposure> old_exposures = old_list(exposure_list);
    const OldList<Annotation> old_notes = old_list(annotation_list);
    Chain<FlowPath> paths;
    Chain<Filter> filters;
    Chain<Junction> junctions;
    Chain<DuctSegment> ducts;
    Chain<Css> css;
    Chain<OccupantExposure> exposures;
    Chain<Annotation> notes;
    // Most records stay: room for all of them at once.
    paths.members.reserve((size_t)std::max(old_paths.count, 0) + 1);
    junctions.members.reserve((size_t)std::max(old_junctions.count, 0) + 1);
    ducts.members.reserve((size_t)std::max(old_ducts.count, 0) + 1);

    auto path_add = [&](FlowPath* path) -> int32_t {
        if (!path) return 0;
        int32_t n = paths.add(path);
        filters.add(path->filter);
        return n;
    };
    for (Level* lv = level_highest; lv; lv = lv->prev)
        for (LevelIcon* icon = lv->icons; icon; icon = icon->next) {
            const int32_t n = icon->number;
            const int code = icon->code;
            if (n <= 0) continue;
            if (path_icon(code)) {
                FlowPath* path = old_paths.at(n);
                icon->number = path_add(path);
                if (path && path->element && path->element->type == FE_SUP_AFE)
                    for (PathMember* m = path->members; m; m = m->next) path_add(m->path);
            } else if (code == CELL_ANNOTATION) {
                icon->number = notes.add(old_notes.at(n));
            } else if (code == CELL_OCCUPANT) {
                icon->number = exposures.add(old_exposures.at(n));
            } else if (code == CELL_SOURCE) {
                icon->number = css.add(old_css.at(n));
            } else if (code == CELL_AHS) {
                if (SimpleAhs* ahs = ahs_at(n)) {
                    for (int32_t p : {ahs->recirc_path, ahs->outdoor_path, ahs->exhaust_path})
                        if (FlowPath* path = old_paths.at(p)) filters.add(path->filter);
                }
            } else if (code >= CELL_SEGMENT_UP && code <= CELL_SEGMENT_LEFT) {
                DuctSegment* duct = old_ducts.at(n);
                icon->number = ducts.add(duct);
                if (duct) filters.add(duct->filter);
            } else if (code >= CELL_JUNCTION && code <= CELL_TERMINAL_DOWN) {
                Junction* j = old_junctions.at(n);
                icon->number = junctions.add(j);
                if (!j) continue;
                if (code < CELL_TERMINAL)
                    j->type = JUNCTION_TYPE_JUNCTION;
                else if (j->type == JUNCTION_TYPE_JUNCTION)
                    j->type = JUNCTION_TYPE_TERMINAL;
                // The downward segment has no icon of its own: it goes with its junction.
                if (j->dct) {
                    ducts.add(j->dct);
                    filters.add(j->dct->filter);
                }
                // Only a terminal has a filter in the file: a record whose icon became a
                // junction lets go of the one it had as a terminal.
                if (code >= CELL_TERMINAL)
                    filters.add(j->filter);
                else
                    j->filter = nullptr;
            }
        }
    // A duct kept keeps the junctions at its ends (with their downward segments), so that
    // no kept duct refers to a dropped junction.
    // The set of listed junctions is made when a duct end is not in the chain yet.
    std::unordered_set<const Junction*> listed_junctions;
    bool listed_made = false;
    auto listed = [&](const Junction* j) {
        if (!listed_made) {
            listed_junctions.reserve((size_t)old_junctions.count + 1);
            for (int32_t i = 1; i <= old_junctions.count; i++) listed_junctions.insert(old_junctions.at(i));
            listed_made = true;
        }
        return listed_junctions.count(j) > 0;
    };
    for (DuctSegment* duct = ducts.head; duct; duct = duct->link)
        for (Junction* j : {duct->from, duct->to}) {
            if (!j || junctions.has(j) || !listed(j)) continue;
            junctions.add(j);
            filters.add(j->filter);
            if (j->dct) {
                ducts.add(j->dct);
                filters.add(j->dct->filter);
            }
        }
    for (int32_t i = 1; i <= ahs_count; i++) {
        SimpleAhs* ahs = ahs_at(i);
        if (!ahs) continue;
        ahs->recirc_path = path_add(old_paths.at(ahs->recirc_path));
        ahs->outdoor_path = path_add(old_paths.at(ahs->outdoor_path));
        ahs->exhaust_path = path_add(old_paths.at(ahs->exhaust_path));
    }
    int32_t results[7] = {
        pack_list_to_array(path_list, paths, "Path"),
        pack_list_to_array(filter_list_view(), filters, "Filter"),
        pack_list_to_array(junction_list, junctions, "Jct"),
        pack_list_to_array(duct_list, ducts, "Dct"),
        pack_list_to_array(css_list, css, "Css"),
        pack_list_to_array(exposure_list, exposures, "Pexp"),
        pack_list_to_array(annotation_list, notes, "Note"),
    };
    for (int32_t r : results)
        if (r < 0) return -1;
    return results[6];
}

void pack_wpc_flags() {
    for (int32_t i = 1; i <= path_count; i++) {
        FlowPath* path = model_list_at(path_list, i);
        if (!path) continue;
        path->flags &= (uint16_t) ~(WPC_PRESSURE | WPC_CONTAMINANT);
        if (!wpc_in_use || (path->from_zone != &ambient_zone && path->to_zone != &ambient_zone)) continue;
        if (path->element || (path->flags & PATH_AHS_OUTDOOR)) {
            path->flags |= WPC_PRESSURE | WPC_CONTAMINANT;
        } else if (!(path->flags & (PATH_AHS_RECIRC | PATH_AHS_EXHAUST))) {
            std::string n = std::to_string((int)path->number);
            ERR_REPORT(SEV_ERROR, "WPC definition error for path ", n.c_str(), "; call Dravik");
        }
    }
    for (int32_t i = 1; i <= junction_count; i++) {
        Junction* j = model_list_at(junction_list, i);
        if (!j) continue;
        j->flags &= (uint16_t) ~(WPC_PRESSURE | WPC_CONTAMINANT);
        if (wpc_in_use && j->type == JUNCTION_TYPE_AMBIENT && j->zone == &ambient_zone)
            j->flags |= WPC_PRESSURE | WPC_CONTAMINANT;
    }
}

int32_t pack_control_nodes(bool* icons_changed) {
    if (icons_changed) *icons_changed = false;
    const OldList<ControlNode> old = old_list(control_list);
    Chain<ControlNode> chain;
    for (Level* lv = level_highest; lv; lv = lv->prev)
        for (LevelIcon* icon = lv->icons; icon; icon = icon->next) {
            const int code = icon->code;
            if (icon->number <= 0 || code < CELL_SENSOR_UP || code > CELL_SUPER_NODE || code == CELL_PHANTOM_NODE)
                continue;
            ControlNode* node = old.at(icon->number);
            if (!node) continue;
            chain.add(node);
            if (code != CELL_SUPER_NODE || node->kind != CTRL_SUP || !node->data) continue;
            auto* sup = static_cast<ControlSuperNodeData*>(node->data);
            if (!sup->members || !sup->element) continue;
            for (int32_t k = 1; k <= sup->element->count; k++) chain.add(sup->members[k]);
        }
    // A node that a listed record acts through stays, though it has no icon, so that no record
    // refers to a dropped node.
    std::unordered_set<const ControlNode*> listed;
    for (int32_t i = 1; i <= old.count; i++) listed.insert(old.at(i));
    auto keep = [&](ControlNode* node) {
        if (!node || listed.empty() || chain.has(node) || !listed.count(node)) return;
        chain.add(node);
        auto* sup = node->kind == CTRL_SUP ? static_cast<ControlSuperNodeData*>(node->data) : nullptr;
        if (!sup || !sup->members || !sup->element) return;
        for (int32_t k = 1; k <= sup->element->count; k++) chain.add(sup->members[k]);
    };
    // Without listed nodes there is none to keep.
    for (int32_t i = 1; !listed.empty() && i <= zone_count; i++)
        if (Zone* zone = model_list_at(zone_list, i)) keep(zone->control);
    for (int32_t i = 1; !listed.empty() && i <= path_count; i++)
        if (FlowPath* path = model_list_at(path_list, i)) keep(path->control);
    for (int32_t i = 1; !listed.empty() && i <= junction_count; i++)
        if (Junction* j = model_list_at(junction_list, i)) keep(j->control);
    for (int32_t i = 1; !listed.empty() && i <= duct_count; i++)
        if (DuctSegment* duct = model_list_at(duct_list, i)) keep(duct->control);
    for (int32_t i = 1; !listed.empty() && i <= css_count; i++)
        if (Css* css = model_list_at(css_list, i)) keep(css->control);
    for (Level* lv = level_highest; lv; lv = lv->prev)
        for (LevelIcon* icon = lv->icons; icon; icon = icon->next) {
            if (icon->number <= 0 || icon->code < CELL_LINK_H || icon->code > CELL_SUPER_NODE) continue;
            ControlNode* node = old.at(icon->number);
            const int32_t n = chain.has(node) ? node->number : 0;
            if (n != icon->number && icons_changed) *icons_changed = true;
            icon->number = n;
        }
    std::vector<ControlNode*> before = nodes_of(old.array, std::min(old.count, old.capacity));
    int32_t count = pack_list_to_array(control_list, chain, "Ctrl");
    if (count >= 0) {
        std::vector<ControlNode*> dropped;
        for (ControlNode* n : before)
            if (!chain.has(n)) dropped.push_back(n);
        dropped_nodes_release(dropped);
    }
    return count;
}

int pack_control_sequence(int32_t count, SuperElement* element) {
    ControlNode** nodes = element ? element->nodes : CtLst;
    if (!nodes || count <= 0) return 0;
    for (int32_t i = 1; i <= count; i++)
        if (nodes[i]) {
            nodes[i]->seq = 0;
            nodes[i]->seq_link = nullptr;
        }
    ControlNode* last = nullptr;
    int32_t sequenced = 0;
    auto sequence = [&](ControlNode* node) {
        node->seq = ++sequenced;
        if (last) last->seq_link = node;
        last = node;
    };
    const ControlNode* input = element ? element->input : nullptr;
    std::vector<ControlNode*> pending;
    for (int32_t i = 1; i <= count; i++) {
        ControlNode* node = nodes[i];
        if (!node) continue;
        if ((input && node == input) || (node->n == 0 && node->kind != CTRL_SPH))
            sequence(node);
        else
            pending.push_back(node);
    }
    // In the building check a network without a node to start from is listed node by node
    // below, like a circular one.
    if (sequenced == 0 && (element || !control_check_problem_hook)) {
        if (!element)
            ERR_REPORT(SEV_ERROR, "No initial controls");
        else
            ERR_REPORT(SEV_ERROR, "Super Element has no initial controls or Input node");
        return 1;
    }
    // An input that was never linked holds nothing up.
    auto done = [](const ControlNode* in) { return !in || in->seq > 0; };
    auto ready = [&](const ControlNode* node) {
        if (node->kind == CTRL_SPH) return element != nullptr || done(node->input1);
        if (node->n == 1) return node == input || done(node->input1);
        if (node->n == 2)
            return (done(node->input1) && done(node->input2)) || (node == input && done(node->input2));
        if (node->kind >= CTRL_SUM && node->kind <= CTRL_MIN && node->data) {
            auto* list = static_cast<const ControlInputList*>(node->data);
            for (int32_t k = 0; list->items && k < list->count && k <= list->capacity; k++)
                if (!done(list->items[k])) return false;
        }
        return true;
    };
    for (bool progress = true; progress && !pending.empty();) {
        progress = false;
        std::vector<ControlNode*> next;
        for (ControlNode* node : pending) {
            if (ready(node)) {
                sequence(node);
                progress = true;
            } else {
                next.push_back(node);
            }
        }
        pending.swap(next);
    }
    if (pending.empty()) return 0;

    if (element) {
        ERR_REPORT(SEV_ERROR, "Circular control network in Super Control Element: ", element->name);
        if (log_file) {
            std::fputs("  Unsequenced controls: ", log_file);
            for (ControlNode* node : pending) std::fprintf(log_file, "%d ", (int)node->number);
            std::fputs("\n", log_file);
            std::fflush(log_file);
        }
        std::string text = "Unsequenced control nodes:\n";
        int shown = 0;
        for (ControlNode* node : pending) {
            std::string n = std::to_string((int)node->number) + " ";
            if (shown == 11 || text.size() + n.size() >= 256) break;
            text += n;
            shown++;
        }
        message_box(text.c_str(), "VOZORAR2", BOX_OK | BOX_ICONEXCLAMATION);
        return 1;
    }
    static const char circular[] =
        "This control cannot be sequenced because it is part of a circular control network.";
    for (ControlNode* node : pending) {
        Level* level = nullptr;
        int32_t row = 0, col = 0;
        if (!control_locate(node->number, &level, &row, &col)) continue;
        if (control_check_problem_hook)
            control_check_problem_hook(level, row, col, circular);
        else
            ERR_REPORT(SEV_ERROR, circular);
    }
    return 1;
}

namespace {

const char icon_undefined[] = "\nThe icon has been set to undefined.";
const char icon_corrected[] = "\nThe icon has been corrected.";
const char icon_stays[] = "\nThis icon cannot be undefined.";
const int32_t minus_one = -1, zero = 0;

// What a level's icon of a range of cell codes may stand for.
struct IconRule {
    int lo, hi;          // cell codes
    int32_t min;         // lowest valid number
    const int32_t* max;  // highest valid number
    const char* message;
    const char* remedy;
    int32_t correction;  // number given to an invalid icon
    int fixable;         // 0: the problem stays and the result is 1
};
const IconRule icon_rules[] = {
    {CELL_ZONE, CELL_PHANTOM_ZONE, -2, &zone_count, "Invalid zone #", icon_undefined, ZONE_UNDEFINED, 1},
    {CELL_AMBIENT, CELL_AMBIENT, -1, &minus_one, "Invalid AMBT #", icon_corrected, -1, 1},
    {CELL_WALL_H, CELL_WALL_V, 0, &zero, "Invalid wall #", icon_corrected, 0, 1},
    {CELL_WALL_RD, CELL_WALL_CROSS, 0, &zero, "Invalid wall #", icon_corrected, 0, 1},
    {CELL_PATH_SMALL, CELL_PATH_LARGE, 0, &path_count, "Invalid path #", icon_undefined, 0, 1},
    {CELL_PATH_TWOWAY_LARGE, CELL_PATH_FAN_H_AMBIENT, 0, &path_count, "Invalid path #", icon_undefined, 0, 1},
    {CELL_AHS_SUPPLY, CELL_AHS_RETURN, 0, &path_count, "Invalid path #", icon_undefined, 0, 1},
    {CELL_ANNOTATION, CELL_ANNOTATION, 0, &annotation_count, "Invalid note #", icon_undefined, 0, 1},
    {CELL_AHS, CELL_AHS, 0, &ahs_count, "Invalid AHS #", icon_undefined, 0, 1},
    {CELL_OCCUPANT, CELL_OCCUPANT, 0, &exposure_count, "Invalid exposure #", icon_undefined, 0, 1},
    {CELL_SOURCE, CELL_SOURCE, 0, &css_count, "Invalid source #", icon_undefined, 0, 1},
    {CELL_DUCT_H_KEY, CELL_DUCT_CROSS, 0, &duct_count, "Invalid duct #", icon_undefined, 0, 1},
    {CELL_SEGMENT_UP, CELL_SEGMENT_LEFT, 1, &duct_count, "Invalid duct #", icon_stays, 0, 0},
    {CELL_JUNCTION, CELL_TERMINAL_DOWN, 0, &junction_count, "Invalid junction #", icon_undefined, 0, 1},
    {CELL_LINK_H, CELL_ACTUATOR_LEFT, 0, &control_node_count, "Invalid link #", icon_undefined, 0, 1},
    {CELL_SENSOR_UP, CELL_SUPER_NODE, 0, &control_node_count, "Invalid control #", icon_undefined, 0, 1},
};

const IconRule* icon_rule(int code) {
    const IconRule* rule = nullptr;
    for (const IconRule& r : icon_rules)
        if (code >= r.lo && code <= r.hi) rule = &r;
    return rule;
}

}  // namespace

bool pack_icon_code_known(int code) { return icon_rule(code) != nullptr; }

int pack_icons_check() {
    int result = 0;
    for (Level* lv = level_lowest; lv; lv = lv->next)
        for (LevelIcon* icon = lv->icons; icon; icon = icon->next) {
            char location[96];
            // Made only for an icon that is reported, before a correction changes its number.
            auto locate = [&] {
                std::snprintf(location, sizeof location, ": level %d icon (%d %d %d %d)", (int)lv->number,
                              (int)icon->code, (int)icon->col, (int)icon->row, (int)icon->number);
                return location;
            };
            const IconRule* rule = icon_rule(icon->code);
            if (!rule) {
                ERR_REPORT(SEV_ERROR, "Invalid icon", locate());
                result = 1;
                continue;
            }
            bool valid = icon->number >= rule->min && icon->number <= *rule->max;
            // A zone icon is -2 (undefined), -1 (ambient) or a zone; 0 is none of them.
            if (icon->code <= CELL_PHANTOM_ZONE && icon->number == 0) valid = false;
            if (valid) continue;
            ERR_REPORT(SEV_ERROR, rule->message, locate(), rule->remedy);
            if (rule->fixable)
                icon->number = rule->correction;
            else
                result = 1;
        }
    return result;
}

int pack_zone_levels_check() {
    int result = 0;
    for (Level* lv = level_lowest; lv; lv = lv->next)
        for (const LevelIcon* icon = lv->icons; icon; icon = icon->next) {
            if (icon->code != CELL_ZONE || icon->number < 1 || icon->number > zone_count) continue;
            const Zone* zone = model_list_at(zone_list, icon->number);
            if (!zone || !zone->level || zone->level == lv) continue;
            char cell[64], number[16];
            std::snprintf(cell, sizeof cell, " at row %d, column %d", (int)icon->row, (int)icon->col);
            std::snprintf(number, sizeof number, "%d", (int)icon->number);
            ERR_REPORT(SEV_ERROR, "Zone icon of level ", lv->name, cell, " names zone ", number, " (",
                       zone->name, ") of level ", zone->level->name);
            result = 1;
        }
    return result;
}

void (*pack_undrawn_counted_hook)(const char* counted) = nullptr;

namespace {

// The kinds of records that the open names when nothing drawn keeps them.
enum UndrawnKind : int {
    UNDRAWN_ZONE,
    UNDRAWN_PATH,
    UNDRAWN_JUNCTION,
    UNDRAWN_DUCT,
    UNDRAWN_SOURCE,
    UNDRAWN_OCCUPANT,
    UNDRAWN_ANNOTATION,
    UNDRAWN_CONTROL,
    UNDRAWN_SUBNODE,
    UNDRAWN_INPUT,
    UNDRAWN_KINDS
};
struct UndrawnWords {
    const char* kind;  // how the log names a record
    const char* one;   // how the gathered message counts them
    const char* many;
};
const UndrawnWords undrawn_words[UNDRAWN_KINDS] = {
    {"Zone", "zone", "zones"},
    {"Path", "path", "paths"},
    {"Junction", "junction", "junctions"},
    {"Duct segment", "duct segment", "duct segments"},
    {"Source/sink", "source/sink", "sources/sinks"},
    {"Occupant", "occupant", "occupants"},
    {"Annotation", "annotation", "annotations"},
    {"Control node", "control node", "control nodes"},
    {"Super element", "super element sub-node", "super element sub-nodes"},
    {"Super element", "super element input", "super element inputs"},
};

// The records drawn nowhere, each named by a WARNING in the log; one message then counts
// them by kind. A single record is named by its own message.
class UndrawnReport {
public:
    void add(UndrawnKind kind, std::string text) {
        counts_[kind]++;
        if (pack_undrawn_counted_hook) {
            total_++;
            return;
        }
        if (++total_ == 1) {
            first_ = std::move(text);
            return;
        }
        if (total_ == 2) logged(first_);
        logged(text);
    }
    void record(UndrawnKind kind, int32_t number, const char* name) {
        std::string text = std::string(undrawn_words[kind].kind) + " " + std::to_string((int)number);
        if (name && name[0]) text += std::string(" (") + name + ")";
        add(kind, text + " is drawn nowhere and is left out of the next save");
    }
    void show() const {
        if (total_ == 0) return;
        if (pack_undrawn_counted_hook) {
            pack_undrawn_counted_hook(counted().c_str());
            return;
        }
        if (total_ == 1) {
            ERR_REPORT(SEV_WARNING, first_.c_str());
            return;
        }
        ERR_REPORT(SEV_WARNING, counted().c_str(),
                   " are drawn nowhere and are left out of the next save; the log names each one");
    }
    // "3 zones, 3 paths and 1 control node"
    std::string counted() const {
        std::vector<std::string> parts;
        for (int k = 0; k < UNDRAWN_KINDS; k++)
            if (counts_[k] > 0)
                parts.push_back(std::to_string((int)counts_[k]) + " " +
                                (counts_[k] == 1 ? undrawn_words[k].one : undrawn_words[k].many));
        std::string text = parts.empty() ? std::string() : parts[0];
        for (size_t k = 1; k < parts.size(); k++) text += (k + 1 == parts.size() ? " and " : ", ") + parts[k];
        return text;
    }

private:
    int32_t counts_[UNDRAWN_KINDS] = {};
    int32_t total_ = 0;
    std::string first_;

    // A WARNING in the log alone.
    static void logged(const std::string& text) {
        const int32_t mode = error_mode;
        error_mode = 0;
        ERR_REPORT(SEV_WARNING, text.c_str());
        error_mode = mode;
    }
};

// The report an open gathers from its read to the relinking of the super elements.
std::unique_ptr<UndrawnReport> gathered;

bool undrawn_input_gathered(const std::string& text) {
    if (!gathered) return false;
    gathered->add(UNDRAWN_INPUT, text);
    return true;
}

// One mark per slot 1..count of a list: the records the packing keeps.
template <class T>
class KeptMarks {
public:
    explicit KeptMarks(const ModelList<T>& list)
        : list_(list), marks_((size_t)(*list.count > 0 ? *list.count : 0) + 1, 0) {}
    // Marks the record numbered n; true when it was not marked before.
    bool number(int32_t n) {
        if (n < 1 || (size_t)n >= marks_.size() || !model_list_at(list_, n) || marks_[(size_t)n]) return false;
        marks_[(size_t)n] = 1;
        return true;
    }
    // Marks the record when the list holds it at its number; true when it was not marked before.
    bool record(const T* rec) {
        return rec && model_list_at(list_, rec->number) == rec && number(rec->number);
    }
    // WARNING for every record of the list that no mark keeps.
    void undrawn_warn(UndrawnReport& report, UndrawnKind kind, const char* (*name)(const T*)) const {
        for (int32_t i = 1; (size_t)i < marks_.size(); i++) {
            const T* rec = model_list_at(list_, i);
            if (rec && !marks_[(size_t)i]) report.record(kind, i, name ? name(rec) : nullptr);
        }
    }

private:
    const ModelList<T>& list_;
    std::vector<char> marks_;
};

}  // namespace

void pack_undrawn_gather_begin() { gathered = std::make_unique<UndrawnReport>(); }

void pack_undrawn_gather_end(bool show) {
    std::unique_ptr<UndrawnReport> report = std::move(gathered);
    if (report && show) report->show();
}

void pack_undrawn_records_warn() {
    // What the packing keeps: the records of the icons and what goes with them.
    KeptMarks<Zone> zones(zone_list);
    KeptMarks<FlowPath> paths(path_list);
    KeptMarks<Junction> junctions(junction_list);
    KeptMarks<DuctSegment> ducts(duct_list);
    KeptMarks<Css> sources(css_list);
    KeptMarks<OccupantExposure> occupants(exposure_list);
    KeptMarks<Annotation> notes(annotation_list);
    KeptMarks<ControlNode> controls(control_list);
    auto keep_members = [&](const ControlNode* node) {
        if (!node || node->kind != CTRL_SUP || !node->data) return;
        const auto* sup = static_cast<const ControlSuperNodeData*>(node->data);
        for (int32_t k = 1; sup->members && sup->element && k <= sup->element->count; k++)
            controls.record(sup->members[k]);
    };
    std::vector<const DuctSegment*> ducts_kept;
    auto keep_duct = [&](const DuctSegment* duct) {
        if (ducts.record(duct)) ducts_kept.push_back(duct);
    };
    auto keep_junction = [&](const Junction* j) {
        if (junctions.record(j)) keep_duct(j->dct);
    };
    for (Level* lv = level_highest; lv; lv = lv->prev)
        for (const LevelIcon* icon = lv->icons; icon; icon = icon->next) {
            const int32_t n = icon->number;
            const int code = icon->code;
            if (n <= 0) continue;
            if (code == CELL_ZONE) {
                zones.number(n);
            } else if (code == CELL_AHS) {
                if (const SimpleAhs* ahs = ahs_at(n)) {
                    zones.number(ahs->return_zone);
                    zones.number(ahs->supply_zone);
                }
            } else if (path_icon(code)) {
                const FlowPath* path = model_list_at(path_list, n);
                paths.number(n);
                if (path && path->element && path->element->type == FE_SUP_AFE)
                    for (const PathMember* m = path->members; m; m = m->next) paths.record(m->path);
            } else if (code == CELL_ANNOTATION) {
                notes.number(n);
            } else if (code == CELL_OCCUPANT) {
                occupants.number(n);
            } else if (code == CELL_SOURCE) {
                sources.number(n);
            } else if (code >= CELL_SEGMENT_UP && code <= CELL_SEGMENT_LEFT) {
                keep_duct(model_list_at(duct_list, n));
            } else if (code >= CELL_JUNCTION && code <= CELL_TERMINAL_DOWN) {
                keep_junction(model_list_at(junction_list, n));
            } else if (code >= CELL_SENSOR_UP && code <= CELL_SUPER_NODE && code != CELL_PHANTOM_NODE) {
                controls.number(n);
                if (code == CELL_SUPER_NODE) keep_members(model_list_at(control_list, n));
            }
        }
    // A kept duct keeps the junctions its record ends at, unless the save links its ends again
    // through the drawing (the layers are there to load the levels into).
    if (!icon_layer)
        for (size_t k = 0; k < ducts_kept.size(); k++)
            for (const Junction* j : {ducts_kept[k]->from, ducts_kept[k]->to}) keep_junction(j);
    for (int32_t i = 1; i <= ahs_count; i++)
        if (const SimpleAhs* ahs = ahs_at(i))
            for (int32_t p : {ahs->recirc_path, ahs->outdoor_path, ahs->exhaust_path}) paths.number(p);
    auto keep_control = [&](const ControlNode* node) {
        if (!node) return;
        controls.record(node);
        keep_members(node);
    };
    for (int32_t i = 1; i <= zone_count; i++)
        if (const Zone* zone = model_list_at(zone_list, i)) keep_control(zone->control);
    for (int32_t i = 1; i <= path_count; i++)
        if (const FlowPath* path = model_list_at(path_list, i)) keep_control(path->control);
    for (int32_t i = 1; i <= junction_count; i++)
        if (const Junction* j = model_list_at(junction_list, i)) keep_control(j->control);
    for (int32_t i = 1; i <= duct_count; i++)
        if (const DuctSegment* duct = model_list_at(duct_list, i)) keep_control(duct->control);
    for (int32_t i = 1; i <= css_count; i++)
        if (const Css* css = model_list_at(css_list, i)) keep_control(css->control);

    UndrawnReport alone;
    UndrawnReport& report = gathered ? *gathered : alone;
    zones.undrawn_warn(report, UNDRAWN_ZONE, [](const Zone* z) -> const char* { return z->name; });
    paths.undrawn_warn(report, UNDRAWN_PATH, nullptr);
    junctions.undrawn_warn(report, UNDRAWN_JUNCTION, nullptr);
    ducts.undrawn_warn(report, UNDRAWN_DUCT, nullptr);
    sources.undrawn_warn(report, UNDRAWN_SOURCE, nullptr);
    occupants.undrawn_warn(report, UNDRAWN_OCCUPANT, nullptr);
    notes.undrawn_warn(report, UNDRAWN_ANNOTATION, nullptr);
    controls.undrawn_warn(report, UNDRAWN_CONTROL, [](const ControlNode* c) -> const char* { return c->name; });

    // A sub-node stays when its element's drawing shows it, or when it is the input or output.
    for (const SuperElement* e = super_element_list; e; e = e->next) {
        if (!e->level || !e->nodes) continue;
        std::vector<char> drawn((size_t)e->count + 1, 0);
        for (const LevelIcon* icon = e->level->icons; icon; icon = icon->next)
            if (icon->number >= 1 && icon->number <= e->count && icon->code >= CELL_SENSOR_UP &&
                icon->code <= CELL_SUBNODE_IN)
                drawn[(size_t)icon->number] = 1;
        for (int32_t k = 1; k <= e->count; k++) {
            const ControlNode* node = e->nodes[k];
            if (!node || drawn[(size_t)k] || node == e->input || node == e->output) continue;
            report.add(UNDRAWN_SUBNODE, std::string("Super element ") + e->name + ": sub-node " +
                                            std::to_string((int)k) + " (" + node->name +
                                            ") is drawn nowhere and is left out of the next save");
        }
    }
    if (!gathered) report.show();
}

void super_element_pack(SuperElement* element) {
    if (!element) {
        ERR_REPORT(SEV_WARNING, "Can not pack NULL Super Element");
        return;
    }
    if (!element->level) {
        if (log_file) std::fputs("Super Element has no subnodes.\n", log_file);
        return;
    }
    // Chain the sub-nodes in icon order and number them; the old array still maps the old
    // numbers for the icons.
    auto subnode_at = [&](int32_t old) -> ControlNode* {
        if (!element->nodes || old < 1 || old > element->count) return nullptr;
        return element->nodes[old];
    };
    std::vector<char> chained((size_t)element->count + 1, 0);
    ControlNode* head = nullptr;
    ControlNode* tail = nullptr;
    int32_t numbered = 0;
    // Appends the sub-node of old number `old` to the chain under the next number.
    auto chain = [&](ControlNode* node, int32_t old) {
        chained[(size_t)old] = 1;
        node->link = nullptr;
        if (tail)
            tail->link = node;
        else
            head = node;
        tail = node;
        node->number = ++numbered;
    };
    for (LevelIcon* icon = element->level->icons; icon; icon = icon->next) {
        if (icon->number <= 0 || icon->code < CELL_SENSOR_UP || icon->code > CELL_SUBNODE_IN) continue;
        ControlNode* node = subnode_at(icon->number);
        if (!node || chained[(size_t)icon->number]) continue;
        chain(node, icon->number);
    }
    if (numbered > 0) {
        for (LevelIcon* icon = element->level->icons; icon; icon = icon->next) {
            if (icon->number <= 0 || icon->code < CELL_LINK_H || icon->code > CELL_SUBNODE_IN) continue;
            ControlNode* node = subnode_at(icon->number);
            if (node && chained[(size_t)icon->number]) icon->number = node->number;
        }
    }
    // The input and output sub-nodes stay with the element even without an icon; one that is
    // no longer in the array is forgotten.
    for (ControlNode** end : {&element->input, &element->output}) {
        ControlNode* node = *end;
        if (!node) continue;
        int32_t k = 1;
        while (k <= element->count && element->nodes && element->nodes[k] != node) k++;
        if (k > element->count) {
            *end = nullptr;
            continue;
        }
        if (!chained[(size_t)k]) chain(node, k);
    }
    element->n_inputs = element->input ? 1 : 0;
    // A dropped sub-node loses its number, so that an input link to it is written as none.
    for (int32_t k = 1; element->nodes && k <= element->count; k++)
        if (element->nodes[k] && !chained[(size_t)k]) element->nodes[k]->number = 0;
    // The array in chain order ("SECtrl"): position i holds the node numbered i.
    int32_t i = 0;
    for (ControlNode* node = head; node; node = node->link) element->nodes[++i] = node;
    element->count = i;
}

void pack_super_elements_relink() {
    for (SuperElement* e = super_element_list; e; e = e->next) super_element_relink_named(e);
}

int project_pack() {
    Level* here = level_current;
    sketch_layers_store(level_current);
    // Paths, terminals and sources may still name zones of another level (a pasted or
    // renumbered level): the saved references come from the levels they are drawn on.
    if (pack_relink_levels_hook) pack_relink_levels_hook(false);
    if (pack_zones() < 0 || pack_objects() < 0) {
        if (here) level_set_current(here);
        return 1;
    }
    if (here) levels_reload(here);
    pack_wpc_flags();
    std::vector<ControlNode*> dropped;
    for (SuperElement* e = super_element_list; e; e = e->next) {
        std::vector<ControlNode*> before = nodes_of(e->nodes, e->count);
        const std::vector<ControlNode*> slots = subnodes_of(e);
        super_element_pack(e);
        super_members_follow(e, slots);
        std::unordered_set<const ControlNode*> after;
        for (ControlNode* n : nodes_of(e->nodes, e->count)) after.insert(n);
        for (ControlNode* n : before)
            if (!after.count(n)) dropped.push_back(n);
        // The sub-nodes are linked again through the element's drawing; without a drawing to
        // read (no layers) they keep the links they have.
        super_element_relink_named(e);
        if ((e->flags & SUPER_FLAG_DEFINED) && e->use_count == 0) pack_control_sequence(e->count, e);
    }
    dropped_nodes_release(dropped);
    bool renumbered = false;
    pack_control_nodes(&renumbered);
    // The control numbers changed after the layers were loaded: load them again, without
    // storing what they hold. Without super elements and new numbers they hold the same.
    if (here && (renumbered || super_element_list)) {
        level_current = nullptr;
        level_below = nullptr;
        level_set_current(here);
    }
    if (data_changed) project_modified = 1;
    data_changed = 0;
    return 0;
}
