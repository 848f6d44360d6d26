// The main window (class "VOZORAR2"): its window procedure, the toolbar at the top, the status
// bar at the bottom and the ZaroreDaz child between them.
#pragma once
#include <windows.h>

#include "shell/Shell.h"

#include <cstdint>

// The toolbar (null when it could not be created or before the main window exists).
extern HWND toolbar;

// One button of the toolbar: image index into the toolbar bitmap and the command it sends;
// a separator has image -1.
struct ToolbarButton {
    int32_t image;
    int32_t command;
};
constexpr int32_t TOOLBAR_BUTTON_COUNT = 25;
extern const ToolbarButton toolbar_buttons[TOOLBAR_BUTTON_COUNT];

LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// The toolbar, or null after the message box "Toolbar not created!".
HWND toolbar_create(HWND parent);
// Sets the toolbar's height for the width; returns its height in the parent's client area.
int toolbar_layout(HWND bar, HWND parent, int width);
// The status bar with its text "Ready".
HWND status_bar_create(HWND parent);
// Puts the status bar at the bottom and sets its three parts; returns its height.
int status_bar_layout(HWND bar, HWND parent, int width, int height);

// Lays out the toolbar, the status bar and the ZaroreDaz for a client area of this size and
// centres the view on the cursor cell.
void main_on_size(HWND window, int width, int height);


