// The problems found by the building and level checks: each one a text at a cell of a level,
// newest first. Released entries are kept on a free list and reused.
#pragma once
#include <cstdint>

struct Level;

struct CheckProblem {
    CheckProblem* next;  // next entry of the list or of the free list
    int32_t row;
    int32_t col;
    Level* level;
    char text[256];
};

extern CheckProblem* check_problems;
extern CheckProblem* check_problem_free;

// Lists the problem unless the same text is listed at the same cell of the level; the text is
// cut at 255 characters.
void check_problem_add(Level* level, int32_t row, int32_t col, const char* text);
// Moves every entry to the free list.
void check_problems_clear();
// Frees both chains (the project is closed).
void check_problems_release();
// Entries listed, and entry i (0 the newest), or none.
int32_t check_problems_count();
CheckProblem* check_problem_at(int32_t index);

// Installed by the problems window: shows the list after a check (refreshes the open window,
// opens it when there are problems). Null: the list is only kept.
extern void (*check_problems_show_hook)();
// Installed by the main window: closes Find, Find & Replace, Results Display, the problems
// window and the Revuzi Derazuver, which every building check does. Null: none is open.
extern void (*check_windows_close_hook)();
// Installed by the ZaroreDaz window: repaints it. Null: nothing to repaint.
extern void (*check_repaint_hook)();
// Installed by the main window: shows a text in part 0 of the status bar. Null: not shown.
extern void (*check_status_hook)(const char* text);
