// Radio buttons in the standard layout, whatever stands between them.
#pragma once
#include <windows.h>

// Watches this thread's dialogs made from now on (on at the main window's creation, off at its
// end; off, the dialogs made next are left as the system makes them): each group of radio buttons
// (the buttons between one control with WS_GROUP and the next) is one tab stop, on its checked
// button (its first while none is checked, which Tab then reaches without choosing it), kept so
// as the checks change; Tab and Shift+Tab pass over the group's other buttons, so they never
// choose. The arrow keys on a radio button move to the group's next or previous radio button that
// can take the focus, past the fields that stand between them, and choose it.
void radio_groups_watch(bool on);
// The focus is being moved by the dialog keys just now (Tab, Shift+Tab, an arrow key or a
// mnemonic, while the watch is on): a field that takes it so is passed through, not chosen.
bool focus_moving_by_keys();
