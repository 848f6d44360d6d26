// Control nodes made and edited at the ZaroreDaz cursor: the "Control Element Types" chooser
// and the node dialogs.
#pragma once
#include <windows.h>

#include <cstdint>

struct ControlNode;

// Creates the node of the cursor cell: the kind created; 35 (super element) and 36 (sensor)
// create nothing and are left to the caller; -1 when the kind's dialog was cancelled (or is not
// available); 0 when the chooser was cancelled or a phantom was made.
int control_node_new(HWND owner);
// Edits node n of the active list in its dialog; returns its kind.
int control_node_edit(HWND owner, int32_t number);

// A double click on a control cell at the cursor: a node is edited, an undefined node made
// (a sensor choice turns the cell into the glyph facing its link). 0 for other control codes.
int control_cell_open(HWND owner);
// The sensor glyph at the cursor: its sensor edited in its dialog, or an undefined one defined
// for what it faces (a terminal asks which kind first). 1 when a dialog ran, else 0.
int sensor_edit_at_cursor(HWND owner);

INT_PTR CALLBACK ControlTypesDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
