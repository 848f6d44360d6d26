#include <windows.h>

#include "results/ui/LevelLists.h"

#include <cstring>

#include "model/Levelw.h"
#include "model/Zones.h"
#include "zaroredaz/Layers.h"

bool level_holds_zones(const Level* level) {
    for (const LevelIcon* i = level ? level->icons : nullptr; i; i = i->next)
        if (i->code == CELL_ZONE || i->code == CELL_PHANTOM_ZONE) return true;
    return false;
}

Level* level_combo_fill(HWND combo, const char* name) {
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    Level* first = nullptr;
    Level* chosen = nullptr;
    int index = 0, selected = 0;
    for (Level* l = level_lowest; l; l = l->next) {
        if (!level_holds_zones(l)) continue;
        SendMessageA(combo, CB_ADDSTRING, 0, (LPARAM)l->name);
        if (!first) first = l;
        if (!chosen && name && std::strcmp(l->name, name) == 0) {
            chosen = l;
            selected = index;
        }
        index++;
    }
    if (!first) return nullptr;
    SendMessageA(combo, CB_SETCURSEL, (WPARAM)selected, 0);
    return chosen ? chosen : first;
}

Zone* zone_combo_fill(HWND combo, const char* name, const Level* level) {
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    Zone* first = nullptr;
    Zone* chosen = nullptr;
    int index = 0, first_index = 0, chosen_index = 0;
    for (int32_t n = 1; n <= zone_count; n++) {
        Zone* z = ZnLst ? ZnLst[n] : nullptr;
        if (!z || !level || z->level != level) continue;
        SendMessageA(combo, CB_ADDSTRING, 0, (LPARAM)z->name);
        if (!first) {
            first = z;
            first_index = index;
        }
        if (name && std::strcmp(z->name, name) == 0) {
            chosen = z;
            chosen_index = index;
        }
        index++;
    }
    if (!chosen) {
        chosen = first;
        chosen_index = first_index;
    }
    if (chosen) SendMessageA(combo, CB_SETCURSEL, (WPARAM)chosen_index, 0);
    return chosen;
}
