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
    for (int32_t n = 1; n <= zone_count; n++) {
        Zone* z = ZnLst ? ZnLst[n] : nullptr;
        if (!z || !level || z->level != level) continue;
        // The entry keeps its zone's number: a sorted list reorders the entries.
        const LRESULT at = SendMessageA(combo, CB_ADDSTRING, 0, (LPARAM)z->name);
        if (at >= 0) SendMessageA(combo, CB_SETITEMDATA, (WPARAM)at, (LPARAM)n);
        if (!first) first = z;
        if (name && std::strcmp(z->name, name) == 0) chosen = z;
    }
    if (!chosen) chosen = first;
    if (!chosen) return nullptr;
    const LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; i++)
        if (SendMessageA(combo, CB_GETITEMDATA, (WPARAM)i, 0) == (LRESULT)chosen->number) {
            SendMessageA(combo, CB_SETCURSEL, (WPARAM)i, 0);
            break;
        }
    return chosen;
}
