// Control super elements and super nodes: the switch into and out of the super-node
// ZaroreDaz, the modeless "Control Super Elements" and "Super Node" windows, and the command
// that toggles super-element editing.
#pragma once
#include <windows.h>

#include <cstdint>

struct SuperElement;

// The modeless windows the message loop serves; null while closed.
extern HWND super_elements_window;
extern HWND super_node_window;

// Installed by the main window: state 0 the full menu, accelerators and toolbar; 1 the
// reduced menu and accelerators with the toolbar's link tool as `links` says; 2 the
// accelerators without Delete.
extern void (*super_mode_frame_hook)(int state, int links);

// Enters (1) or leaves (0) the super-node ZaroreDaz: the pad and the kept building view; with
// `swap` also the reduced menus, accelerators, the super-node display and the cell size.
// Entering twice keeps the first view; leaving when not entered does nothing, so the
// building view comes back exactly as it was.
void super_node_mode_switch(HWND main, int enter, int swap, int links);
// 1 while the super-node ZaroreDaz is shown (menus swapped).
int super_node_editing();

// Data > Controls > Super Elements...: opens super-element editing, or leaves it when on.
void super_elements_command(HWND main);
// Opens the Super Node dialog for node n of CtLst, or for a new super node at the cursor cell
// (0). The window, or null when it could not be opened (the building view is back then).
HWND super_node_open(HWND main, int32_t n);
// Ends every super editing window as its OK (elements) or Cancel (super node) would and
// shows the building again; used before the project is closed.
void super_editing_end();

// The caption of the super-node ZaroreDaz ("Super Element: name", "Super Node: name").
extern char super_caption[64];

INT_PTR CALLBACK SuperElementsDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK SuperNodeDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

// Fills the input (input_list 1) or output combo with the element's sub-node names. 1 when
// the current sub-node is among them.
int subnode_combo_fill(HWND combo, SuperElement* element, const char* current, int input_list);
