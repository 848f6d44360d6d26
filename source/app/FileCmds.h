// The File menu's project commands (New, Open, Save, Save As, Project Description, the
// recent projects and the older-format copies), the Level menu's commands, and the operations
// that bring a project into the main window and take it out again.
//
// The open project's name and folder are in project/ProjectName.h, its path in project/Prjinout.h.
#pragma once
#include <windows.h>

#include <cstdint>

#include "shell/FileCmdHooks.h"
#include "shell/FileDialog.h"

// Full path and file title (name with extension) that the open and save dialogs fill; the
// caption shows file_title_buffer after Open, Save As and a recent project.
extern char file_path_buffer[FILE_BUFFER_SIZE];
extern char file_title_buffer[FILE_BUFFER_SIZE];

// ---------------------------------------------------------------------------------------------
// Project open, new and close (the window side of them)

// Reads project_path into the freshly reset model and shows it: "Reading Project" in the
// status bar, the grid re-allocated when its size differs, the lowest level current, the
// window re-laid out, the results file checked (results_available), the level buttons of the
// toolbar set. 1 read, 0 failed (an empty project with one level is left).
int project_open(HWND window);
// An empty project with one empty level: stores the current level's drawing, closes the
// results file, frees the model, resets every project setting and shows the level line.
void project_new();
// Clean-up when the program ends: results file closed, model and ZaroreDaz layers freed,
// the recent projects list written.
void project_close_all();
// "Save changes to current project file: %s ?" (name, or "(untitled)"), Yes/No/Cancel, caption
// "VOZORAR2". On Yes sends the window the Save command (102, notification 0) before it returns.
// Returns the answer: 6 Yes, 7 No, 2 Cancel.
int project_confirm_save(HWND window, const char* name);
// Caption "VOZORAR2 - name", or "VOZORAR2 - (untitled)" for an empty name.
void window_title_update(HWND window, const char* name);

// ---------------------------------------------------------------------------------------------
// File menu commands. Notification 2 means the building check has just run and is not repeated.

void command_new_project(HWND window);                             // 100, button 1
void command_open_project(HWND window);                            // 101, button 2
void command_save_project(HWND window, int notification);          // 102, button 3
void command_save_project_as(HWND window, int notification);       // 103
void command_project_description(HWND window);                     // 251
void command_save_v21(HWND window, int notification);              // 4178
void command_save_v20(HWND window, int notification);              // 4181
void command_save_v10(HWND window, int notification);              // 4184
// Commands 70..79: opens entry [index] of the recent projects list.
void recent_project_open(int index, HWND window, char* title, char* path);
// Rebuilds the File menu's "Recent &Projects" submenu (first submenu of the menu bar, its
// tenth item); called each time the menu bar opens.
void recent_projects_menu_build(HWND window);

// ---------------------------------------------------------------------------------------------
// Level menu: 401 and 412 the Level Data dialog, 402 delete, 403 copy, 404/405 insert a blank
// level above/below, 406/407 paste the copied level above/below, 408..411 go to a level;
// afterwards the Paste Level items (406, 407) greyed when nothing is copied, the ZaroreDaz
// repainted and the level line and the cell description refreshed.
void command_level(HWND window, int32_t command);

// Empties file_path_buffer and file_title_buffer and puts the entries of shell/FileCmdHooks.h back.
void file_commands_reset();
