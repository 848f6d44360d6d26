// The command dispatcher of the main window: every menu item, accelerator, toolbar button and
// command the program sends to its own main window goes through main_command, which finds its
// handler in one table.
#pragma once
#include <windows.h>

#include "shell/Shell.h"

#include <cstdint>

// Carries out one command; id is the menu command (toolbar buttons arrive routed).
using CommandHandler = void (*)(HWND window, int32_t id, HWND control, int32_t notification);

struct CommandEntry {
    int32_t id;
    CommandHandler handler;  // null: not available yet (greyed in the menu and the toolbar)
};
// Every command of the main window.
extern const CommandEntry command_table[];
extern const int32_t command_table_size;

// The menu command a toolbar button stands for (1 -> 100 ...); any other id unchanged.
int32_t command_route(int32_t id);
// 1 when the id (after routing) is a command of the table.
bool command_known(int32_t id);
// 1 when the id (after routing) is a command of the table that has its handler.
bool command_built(int32_t id);

// WM_COMMAND of the main window. Returns 1 when the id is a command of the table (carried out
// when it has a handler), 0 when the caller passes the message to the default procedure.
int main_command(HWND window, int32_t id, HWND control, int32_t notification);


// Sends the main window the command of the active tool, which switches it off.
void tool_release_active(HWND window);
