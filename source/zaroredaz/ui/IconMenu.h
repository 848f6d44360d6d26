// The rules of the ZaroreDaz icon pop-up ("POPMENU1") and of the double-click on a cell, for
// cells of the current level; the window shows the menu, beeps and repaints.
#pragma once
#include <cstdint>

// Items of the icon pop-up by position (3, 5, 9 and 12 are separators).
enum : int {
    ICON_ITEM_ZONE = 0,
    ICON_ITEM_AMBIENT = 1,
    ICON_ITEM_PHANTOM = 2,
    ICON_ITEM_PATH = 4,
    ICON_ITEM_AHS = 6,
    ICON_ITEM_SUPPLY = 7,
    ICON_ITEM_RETURN = 8,
    ICON_ITEM_SOURCE = 10,
    ICON_ITEM_EXPOSURE = 11,
    ICON_ITEM_NOTE = 13,
    ICON_MENU_POSITIONS = 14,
};

// The item may be chosen on the cell: false for separators, positions out of range, cells
// of the outer ring and outside Normal mode (but Annotation).
bool icon_menu_item_enabled(int item, int32_t row, int32_t col);

// What the window still has to do after a command or a double-click.
enum : int {
    ICON_DO_REPAINT = 1,    // repaint the ZaroreDaz
    ICON_DO_NAVIGATOR = 2,  // repaint the navigator
    ICON_DO_CURSOR = 4,     // draw the cursor cell again
    ICON_DO_BEEP = 8,       // beep: nothing to open there
};

// The item's command at the cursor: places the icon (Zone, Ambient and Phantom flood their
// zone), refuses a source/sink or an exposure without species (or zones) with an error, and
// asks for a new annotation. `owner` is the parent of the dialogs. ICON_DO_* flags.
int icon_menu_command(void* owner, int item);

// The double-click on the cursor cell: opens the record behind it, or creates it (an empty
// zone cell becomes a zone first). ICON_DO_BEEP and ICON_DO_REPAINT flags.
int sketch_open_record(void* owner);
// The Find kind (model/Search.h) of the record a double-click on the cursor cell opens or
// creates, by the same rules; -1 for a cell whose records Find does not list.
int32_t sketch_cell_find_kind();
