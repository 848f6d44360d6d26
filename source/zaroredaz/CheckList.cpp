#include "zaroredaz/CheckList.h"

#include <cstring>

#include "core/Heap.h"

CheckProblem* check_problems = nullptr;
CheckProblem* check_problem_free = nullptr;
void (*check_problems_show_hook)() = nullptr;
void (*check_windows_close_hook)() = nullptr;
void (*check_repaint_hook)() = nullptr;
void (*check_status_hook)(const char* text) = nullptr;

void check_problem_add(Level* level, int32_t row, int32_t col, const char* text) {
    if (!text) text = "";
    for (CheckProblem* p = check_problems; p; p = p->next)
        if (p->level == level && p->row == row && p->col == col && std::strncmp(p->text, text, 255) == 0)
            return;
    CheckProblem* p = check_problem_free;
    if (p)
        check_problem_free = p->next;
    else
        p = static_cast<CheckProblem*>(mem_alloc(sizeof(CheckProblem), "Building Check Error"));
    p->row = row;
    p->col = col;
    p->level = level;
    std::strncpy(p->text, text, sizeof p->text - 1);
    p->text[sizeof p->text - 1] = '\0';
    p->next = check_problems;
    check_problems = p;
}

void check_problems_clear() {
    while (CheckProblem* p = check_problems) {
        check_problems = p->next;
        p->next = check_problem_free;
        check_problem_free = p;
    }
}

void check_problems_release() {
    check_problems_clear();
    while (CheckProblem* p = check_problem_free) {
        check_problem_free = p->next;
        mem_free(p, sizeof(CheckProblem), "Building Check Error");
    }
}

int32_t check_problems_count() {
    int32_t n = 0;
    for (CheckProblem* p = check_problems; p; p = p->next) n++;
    return n;
}

CheckProblem* check_problem_at(int32_t index) {
    CheckProblem* p = check_problems;
    for (; p && index > 0; index--) p = p->next;
    return index == 0 ? p : nullptr;
}
