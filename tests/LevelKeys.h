// A level's key-cell list as plain values, for tests that build lists and compare them.
#pragma once
#include <ostream>
#include <vector>

#include "model/Levelw.h"
#include "zaroredaz/Layers.h"

struct Key {
    int row, col, code, number;
    bool operator==(const Key& o) const {
        return row == o.row && col == o.col && code == o.code && number == o.number;
    }
};
inline std::ostream& operator<<(std::ostream& os, const Key& k) {
    return os << "{" << k.row << "," << k.col << " code " << k.code << " #" << k.number << "}";
}

inline std::vector<Key> list_keys(const Level& level) {
    std::vector<Key> keys;
    for (LevelIcon* p = level.icons; p; p = p->next) keys.push_back({p->row, p->col, p->code, p->number});
    return keys;
}

// Builds the level's key-cell list as the project reader would: nodes in file order.
inline void level_from_keys(Level& level, const std::vector<Key>& keys) {
    level.icons = nullptr;
    LevelIcon* last = nullptr;
    for (const Key& k : keys) {
        last = icon_node_alloc(last);
        if (!level.icons) level.icons = last;
        last->row = (int16_t)k.row;
        last->col = (int16_t)k.col;
        last->code = (CellCode)k.code;
        last->number = k.number;
    }
}
