// Draw Links under a long seeded random sequence of clicks, moves, arrow keys, Escapes and right
// clicks near sensed icons and the arrows of links, as a user's input reaches the main window
// from outside: a second thread hands each event to the window and asks it to answer within a
// second (SendMessageTimeout), answers each box once the window has taken what came while it was
// up, and sometimes sends more input while a box is up. Each refused link gives one box, and no
// box comes while the mouse is captured or the pointer hidden or confined.
#include "TestSupport.h"

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ControlDrawing.h"
#include "DialogTimer.h"
#include "Rooms.h"
#include "VORODID.h"
#include "app/FileWindow.h"
#include "core/Error.h"
#include "core/MsgBox.h"
#include "shell/AppState.h"
#include "zaroredaz/Layers.h"
#include "zaroredaz/SuperNodes.h"
#include "zaroredaz/ui/SketchTools.h"
#include "zaroredaz/ui/SketchWindow.h"

namespace {

// What the window was found doing wrong, read on the test's thread at the end.
std::vector<std::string>& faults() {
    static std::vector<std::string> list;
    return list;
}

// The box up now (made by link_box), for the driving thread to answer.
std::atomic<HWND> box_up{nullptr};
std::atomic<int> boxes_shown{0};

bool pointer_confined() {
    RECT clip{};
    if (!GetClipCursor(&clip)) return false;
    const int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return clip.left > x || clip.top > y || clip.right < x + GetSystemMetrics(SM_CXVIRTUALSCREEN) ||
           clip.bottom < y + GetSystemMetrics(SM_CYVIRTUALSCREEN);
}

LRESULT CALLBACK box_made(int code, WPARAM wparam, LPARAM lparam) {
    if (code == HCBT_CREATEWND) {
        HWND window = reinterpret_cast<HWND>(wparam);
        char name[16] = "";
        GetClassNameA(window, name, sizeof name);
        if (std::string(name) == "#32770" && !(GetWindowLongA(window, GWL_STYLE) & WS_CHILD)) {
            // The dialog timer of the fixture passes it by: the driving thread answers it.
            SetPropA(window, SYSTEM_BOX_PROP, reinterpret_cast<HANDLE>(1));
            if (box_up.load()) faults().push_back("a box came while another was up");
            box_up = window;
        }
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

// The program's box, shown as the system shows it; it stays until the driving thread answers.
int link_box(const char* text, const char* caption, unsigned style) {
    CURSORINFO pointer{};
    pointer.cbSize = sizeof pointer;
    GetCursorInfo(&pointer);
    if (GetCapture()) faults().push_back(std::string("box with the mouse captured: ") + text);
    if (pointer_confined()) faults().push_back(std::string("box with the pointer confined: ") + text);
    if (!(pointer.flags & CURSOR_SHOWING)) faults().push_back(std::string("box with the pointer hidden: ") + text);
    boxes_shown++;
    const HWND under = box_up.load();  // a box this one came over, answered after it
    HHOOK hook = SetWindowsHookExA(WH_CBT, box_made, nullptr, GetCurrentThreadId());
    const int answer = MessageBoxA(GetFocus(), text, caption, style);
    UnhookWindowsHookEx(hook);
    box_up = under;
    return answer;
}

// One event of the sequence, handed to the main window by the driving thread.
enum Event : WPARAM { EVENT_MOVE, EVENT_CLICK, EVENT_KEY, EVENT_ESCAPE, EVENT_RIGHT_CLICK };

UINT event_message() {
    static const UINT message = RegisterWindowMessageA("VorodiD.Test.DrawLinksEvent");
    return message;
}

struct Counts {
    int lays = 0, refused = 0, reentered = 0;
} counts;
int nesting = 0;

LPARAM pixel_of(int32_t row, int32_t col) {
    return MAKELPARAM((col - view_col) * cell_size + cell_size / 2, (row - view_row) * cell_size + cell_size / 2);
}

// The main window takes each event as the system hands it on: onto the ZaroreDaz, Draw Links on
// again first when an Escape or a right click has left it. A click (or Enter) that finishes a
// drag lays or refuses its link: one box at most, and one for a refusal that reports. An event
// handed on while a box is up comes inside the box's loop.
LRESULT CALLBACK main_events(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR, DWORD_PTR) {
    if (message != event_message()) return DefSubclassProc(window, message, wparam, lparam);
    if (nesting) counts.reentered++;
    nesting++;
    const int32_t row = (short)LOWORD(lparam), col = (short)HIWORD(lparam);
    if (nesting == 1 && !mode_draw_links) SendMessageA(window, WM_COMMAND, IDM_DRAW_LINKS, 0);
    const bool finishing = wparam == EVENT_CLICK || (wparam == EVENT_KEY && row == VK_RETURN);
    const bool laying = nesting == 1 && sketch_dragging && finishing;
    const int boxes_before = boxes_shown, errors_before = error_report(ERR_COUNT_READ, "", 0, "");
    switch ((Event)wparam) {
        case EVENT_MOVE:
            SendMessageA(zaroredaz_window, WM_MOUSEMOVE, 0, pixel_of(row, col));
            break;
        case EVENT_CLICK:
            SendMessageA(zaroredaz_window, WM_LBUTTONDOWN, MK_LBUTTON, pixel_of(row, col));
            break;
        case EVENT_KEY:
            SendMessageA(window, WM_KEYDOWN, (WPARAM)row, 0);
            break;
        case EVENT_ESCAPE:
            SendMessageA(window, WM_KEYDOWN, VK_ESCAPE, 0);
            break;
        case EVENT_RIGHT_CLICK:
            SendMessageA(zaroredaz_window, WM_RBUTTONDOWN, MK_RBUTTON, pixel_of(row, col));
            break;
    }
    const int boxes = boxes_shown - boxes_before;
    const int reports = error_report(ERR_COUNT_READ, "", 0, "") - errors_before;
    if (laying) {
        counts.lays++;
        if (sketch_dragging) faults().push_back("a finished link left the drag on");
        if (boxes > 1) faults().push_back("one refused link gave " + std::to_string(boxes) + " boxes");
        if (reports != boxes)
            faults().push_back(std::to_string(reports) + " reports in " + std::to_string(boxes) + " boxes");
        if (boxes) counts.refused++;
    } else if (boxes && nesting == 1) {
        faults().push_back("a box from an event that finishes no link: " + std::to_string(wparam));
    }
    nesting--;
    return 0;
}

struct DrawLinks : FileWindow {
    void SetUp() override {
        FileWindow::SetUp();
        ASSERT_NE(zaroredaz_window, nullptr);
        faults().clear();
        counts = Counts{};
        nesting = 0;
        box_up = nullptr;
        boxes_shown = 0;
    }
    void TearDown() override {
        message_box_set_platform(nullptr);
        message_beep_set_platform(nullptr);
        message_box_set_unattended(true);
        FileWindow::TearDown();
    }
};

void no_beep() {}

TEST_F(DrawLinks, FocusARandomSequenceNearSensedIconsAndArrowsNeverLeavesTheWindowUnanswering) {
    ShowWindow(window, SW_SHOWMAXIMIZED);
    UpdateWindow(window);
    SetForegroundWindow(window);
    SetFocus(window);
    sheets_define_valid();
    room(3, 3, 19, 23, 6, 6);
    room(3, 27, 19, 45, 10, 36);
    // A sensor of the first zone's on a node, and a node acting on it through an arrow from below;
    // a node acting on the second zone from its left.
    ASSERT_EQ(lay(6, 6, 6, 12), 0);
    ASSERT_EQ(lay(14, 6, 6, 6), 0);
    ASSERT_EQ(lay(10, 30, 10, 36), 0);
    sketch_layers_store(sketch_level_shown());
    sketch_level_load(sketch_level_shown(), 0);
    SendMessageA(window, WM_COMMAND, IDM_DRAW_LINKS, 0);
    ASSERT_EQ(mode_draw_links, 1);
    InvalidateRect(zaroredaz_window, nullptr, FALSE);
    UpdateWindow(zaroredaz_window);

    const int32_t mode = error_mode;
    error_mode = 2;
    message_box_set_unattended(false);
    message_box_set_platform(link_box);
    message_beep_set_platform(no_beep);
    SetWindowSubclass(window, main_events, 1, 0);

    // Another seed or a longer run: VORODID_DRAW_LINKS_SEED, VORODID_DRAW_LINKS_EVENTS.
    const char* seed_set = std::getenv("VORODID_DRAW_LINKS_SEED");
    const char* events_set = std::getenv("VORODID_DRAW_LINKS_EVENTS");
    const unsigned seed = seed_set ? (unsigned)std::strtoul(seed_set, nullptr, 10) : 11;
    const int events = events_set ? std::atoi(events_set) : 1000;
    std::atomic<bool> done{false}, unwound{false};
    HWND main = window;
    std::vector<std::string> unanswered;
    std::thread driver([&] {
        std::mt19937 random(seed);
        auto chance = [&](int percent) { return (int)(random() % 100) < percent; };
        // Near the icons and arrows most of the time, anywhere in the rooms' reach now and then.
        auto cell = [&](bool anywhere) -> LPARAM {
            struct Spot {
                int32_t row, col;
            } spots[] = {{6, 6}, {7, 6}, {6, 7}, {6, 12}, {14, 6}, {10, 36}, {10, 35}, {10, 30}};
            if (anywhere) return MAKELPARAM(2 + random() % 30, 2 + random() % 50);
            const Spot s = spots[random() % (sizeof spots / sizeof spots[0])];
            return MAKELPARAM(s.row + (int)(random() % 9) - 4, s.col + (int)(random() % 9) - 4);
        };
        auto answered = [&](int event, const char* when) {
            DWORD_PTR result = 0;
            if (!SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_NORMAL, 1000, &result))
                unanswered.push_back("event " + std::to_string(event) + ": no answer within a second " + when);
        };
        auto post = [&](int event) {
            const int roll = (int)(random() % 100);
            static const WPARAM keys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_RETURN};
            if (roll < 38)
                PostMessageA(main, event_message(), EVENT_MOVE, cell(chance(15)));
            else if (roll < 78)
                PostMessageA(main, event_message(), EVENT_CLICK, cell(false));
            else if (roll < 90)
                PostMessageA(main, event_message(), EVENT_KEY, MAKELPARAM(keys[random() % 5], 0));
            else if (roll < 97)
                PostMessageA(main, event_message(), EVENT_ESCAPE, 0);
            else
                PostMessageA(main, event_message(), EVENT_RIGHT_CLICK, cell(false));
            answered(event, "to the event");
            answered(event, "after the event");
        };
        for (int event = 0; event < events && unanswered.size() < 5; ++event) {
            post(event);
            // A box up: sometimes more input first, then its answer once that has been taken.
            for (int guard = 0; guard < 20; ++guard) {
                HWND box = box_up.load();
                if (!box) break;
                if (chance(30)) post(event);
                PostMessageA(box, WM_COMMAND, IDOK, 0);
                answered(event, "to the box's answer");
            }
            answered(event, "at the end");
        }
        done = true;
        // Boxes still up (one over another, where the window let that happen) answered until the
        // window's loop is back at its top.
        while (!unwound) {
            if (HWND box = box_up.load()) PostMessageA(box, WM_COMMAND, IDOK, 0);
            PostMessageA(main, WM_NULL, 0, 0);
            Sleep(20);
        }
    });
    MSG msg;
    while (!done) {
        if (GetMessageA(&msg, nullptr, 0, 0) <= 0) break;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    unwound = true;
    driver.join();
    RemoveWindowSubclass(window, main_events, 1);
    error_mode = mode;

    std::printf("%d events: %d links finished, %d refused, %d events under a box\n", events, counts.lays,
                counts.refused, counts.reentered);
    EXPECT_EQ(unanswered, std::vector<std::string>{});
    EXPECT_EQ(faults(), std::vector<std::string>{});
    // The sequence laid links and had links refused.
    EXPECT_GT(counts.lays - counts.refused, 0) << counts.lays;
    EXPECT_GT(counts.refused, 0);
    // A drag still on is ended by Escape: the mouse and the pointer are free again.
    SendMessageA(window, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(sketch_dragging, 0);
    EXPECT_FALSE(GetCapture());
    EXPECT_FALSE(pointer_confined());
}

}  // namespace
