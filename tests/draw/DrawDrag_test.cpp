// Every drawing tool's drag under fast pointer sweeps, as a user's mouse reaches the ZaroreDaz
// from outside: a second thread posts the press that starts a drag, 300 moves over the drawing in
// bursts (anywhere in the view, its edges too, so that the view scrolls on) and the press that
// ends it, and asks the main window after each burst to answer within half a second
// (SendMessageTimeout), while the program's message loop takes them. Mid-drag, the drawing on the
// screen is what a full repaint draws. Moves queued faster than a drag follows are taken as one.
#include "TestSupport.h"

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Canvas.h"
#include "ControlDrawing.h"
#include "Rooms.h"
#include "VORODID.h"
#include "app/AppMain.h"
#include "app/FileWindow.h"
#include "core/Error.h"
#include "core/MsgBox.h"
#include "model/Ducts.h"
#include "shell/AppState.h"
#include "zaroredaz/CursorNav.h"
#include "zaroredaz/Layers.h"
#include "zaroredaz/SuperNodes.h"
#include "zaroredaz/ui/CellPaint.h"
#include "zaroredaz/ui/SketchWindow.h"

namespace {

void no_beep() {}

UINT drive_done() {
    static const UINT message = RegisterWindowMessageA("VorodiD.Test.DrawDragDone");
    return message;
}

// The answers of the main window to the driving thread's asks: the longest wait and those that
// did not come within half a second.
struct Answers {
    double longest = 0.0;
    std::string longest_when;
    int asked = 0;
    std::vector<std::string> missed;
};

// Runs the main window's loop while `drive` runs on a second thread, until the thread is done
// and the window has taken everything the thread posted before.
void drive(HWND main, Answers& answers, const std::function<void(const std::function<void(const char*)>&)>& drive) {
    std::atomic<bool> posted_all{false};
    std::thread driver([&] {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        auto ask = [&](const char* when) {
            LARGE_INTEGER t0, t1;
            QueryPerformanceCounter(&t0);
            DWORD_PTR result = 0;
            const bool answered = SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_NORMAL, 500, &result) != 0;
            QueryPerformanceCounter(&t1);
            const double seconds = (double)(t1.QuadPart - t0.QuadPart) / (double)frequency.QuadPart;
            if (seconds > answers.longest) answers.longest = seconds, answers.longest_when = when;
            answers.asked++;
            if (!answered && answers.missed.size() < 10) answers.missed.push_back(when);
        };
        drive(ask);
        PostMessageA(main, drive_done(), 0, 0);
        posted_all = true;
    });
    MSG msg;
    for (;;) {
        if (GetMessageA(&msg, nullptr, 0, 0) <= 0) break;
        if (msg.message == drive_done() && posted_all) break;
        app_message_route(&msg);
    }
    driver.join();
}

// The ZaroreDaz's client area as drawn on the screen.
std::vector<COLORREF> drawn() {
    RECT client;
    GetClientRect(zaroredaz_window, &client);
    const int w = std::min<int>(client.right, view_cols * cell_size), h = std::min<int>(client.bottom, view_rows * cell_size);
    Canvas canvas(w, h);
    BitBlt(canvas.dc, 0, 0, w, h, sketch_dc, 0, 0, SRCCOPY);
    GdiFlush();
    std::vector<COLORREF> pixels(canvas.bits, canvas.bits + (size_t)w * h);
    return pixels;
}

// The cells whose pixels differ between two pictures of the view, "row,col" each (at most 10).
std::vector<std::string> cells_differing(const std::vector<COLORREF>& a, const std::vector<COLORREF>& b) {
    std::vector<std::string> cells;
    RECT client;
    GetClientRect(zaroredaz_window, &client);
    const int w = std::min<int>(client.right, view_cols * cell_size);
    if (a.size() != b.size() || w <= 0) return {"pictures of different sizes"};
    for (size_t i = 0; i < a.size() && cells.size() < 10; ++i) {
        if (a[i] == b[i]) continue;
        const std::string cell = std::to_string(view_row + (int)(i / w) / cell_size) + "," +
                                 std::to_string(view_col + (int)(i % w) / cell_size);
        if (std::find(cells.begin(), cells.end(), cell) == cells.end()) cells.push_back(cell);
    }
    return cells;
}

// Cells of the colour layer that read other than the background, and those of them off the box
// outline from the drag's start to the cursor.
struct Marks {
    int32_t marked = 0, off_outline = 0;
};
Marks marks() {
    Marks m;
    const int32_t top = std::min(drag_start_row, cursor_row), bottom = std::max(drag_start_row, cursor_row);
    const int32_t left = std::min(drag_start_col, cursor_col), right = std::max(drag_start_col, cursor_col);
    for (int32_t r = 0; r < grid_rows; ++r)
        for (int32_t c = 0; c < grid_cols; ++c) {
            if (color_layer[r][c] == (uint8_t)color_background) continue;
            m.marked++;
            const bool on = r >= top && r <= bottom && c >= left && c <= right &&
                            (r == top || r == bottom || c == left || c == right);
            if (!on) m.off_outline++;
        }
    return m;
}

struct DrawDrag : FileWindow {
    void SetUp() override {
        FileWindow::SetUp();
        ASSERT_NE(zaroredaz_window, nullptr);
        message_beep_set_platform(no_beep);
    }
    void TearDown() override {
        message_beep_set_platform(nullptr);
        FileWindow::TearDown();
    }
    // Rooms with zones over most of the grid, a duct run and a control link in one of them: cells
    // of every layer for a drag to pass over.
    void building() {
        sheets_define_valid();
        for (int32_t top = 3; top + 16 < grid_rows; top += 18)
            for (int32_t left = 3; left + 18 < grid_cols; left += 20)
                room(top, left, top + 16, left + 18, top + 4, left + 4);
        for (int32_t c = 6; c <= 16; ++c) duct_layer[12][c] = CELL_DUCT_H;
        ASSERT_EQ(lay(8, 7, 8, 15), 0);
        sketch_layers_store(sketch_level_shown());
        sketch_level_load(sketch_level_shown(), 0);
        InvalidateRect(zaroredaz_window, nullptr, FALSE);
        UpdateWindow(zaroredaz_window);
    }
};

LPARAM pixel_at(int32_t view_r, int32_t view_c) {
    return MAKELPARAM(view_c * cell_size + cell_size / 2, view_r * cell_size + cell_size / 2);
}

TEST_F(DrawDrag, FocusEveryToolAnswersWithinHalfASecondUnderFastSweeps) {
    ShowWindow(window, SW_SHOWMAXIMIZED);
    UpdateWindow(window);
    SetForegroundWindow(window);
    SetFocus(window);
    building();
    // Nothing is marked before the first drag: no cell reads a colour a clear did not leave.
    ASSERT_EQ(marks().marked, 0);
    struct Tool {
        const char* name;
        int command;
        const int32_t* mode;
    } tools[] = {
        {"Draw Boxes", IDM_DRAW_BOXES, &mode_draw_boxes},
        {"Delete by Box", IDM_DELETE_BOX, &mode_delete_box},
        {"Draw Walls", IDM_DRAW_WALLS, &mode_draw_walls},
        {"Draw Ducts", IDM_DRAW_DUCTS, &mode_draw_ducts},
        {"Delete by Region", IDM_DELETE_REGION, &mode_delete_region},
        {"Draw Links", IDM_DRAW_LINKS, &mode_draw_links},
    };
    // Another seed: VORODID_DRAW_DRAG_SEED.
    const char* seed_set = std::getenv("VORODID_DRAW_DRAG_SEED");
    std::mt19937 random(seed_set ? (unsigned)std::strtoul(seed_set, nullptr, 10) : 7);
    HWND sketch = zaroredaz_window;
    // The whole grid in view at the first size; at the larger one the view scrolls on.
    for (int larger = 0; larger < 2; ++larger) {
        if (larger) command(IDM_LARGER_ICONS);
        for (const Tool& tool : tools) {
            SCOPED_TRACE(std::string(tool.name) + (larger ? ", larger cells" : ""));
            if (!*tool.mode) command(tool.command);
            ASSERT_TRUE(*tool.mode);
            const int32_t rows = std::min(view_rows, grid_rows), cols = std::min(view_cols, grid_cols);
            auto anywhere = [&] { return pixel_at((int32_t)(random() % rows), (int32_t)(random() % cols)); };
            // A start on no icon and no duct, which every tool takes.
            int32_t start_r = 0, start_c = 0;
            do {
                start_r = 2 + (int32_t)(random() % (rows - 4));
                start_c = 2 + (int32_t)(random() % (cols - 4));
            } while (icon_layer[view_row + start_r][view_col + start_c] ||
                     duct_layer[view_row + start_r][view_col + start_c]);
            Answers answers;
            drive(window, answers, [&](const std::function<void(const char*)>& ask) {
                PostMessageA(sketch, WM_LBUTTONDOWN, MK_LBUTTON, pixel_at(start_r, start_c));
                ask("to the press");
                for (int moves = 0; moves < 300;) {
                    for (int burst = 1 + (int)(random() % 8); burst > 0 && moves < 300; --burst, ++moves)
                        PostMessageA(sketch, WM_MOUSEMOVE, 0, anywhere());
                    ask("to a burst of moves");
                    ask("after a burst of moves");
                }
            });
            EXPECT_EQ(sketch_dragging, 1);
            // A box drag has its outline marked and nothing else.
            if (tool.mode == &mode_draw_boxes || tool.mode == &mode_delete_box) {
                const Marks m = marks();
                EXPECT_EQ(m.off_outline, 0);
                const int32_t dr = std::abs(cursor_row - drag_start_row), dc = std::abs(cursor_col - drag_start_col);
                EXPECT_EQ(m.marked, dr && dc ? 2 * (dr + dc) : dr + dc + 1);
            }
            // What the steps drew is what the drawing is (the caret, which blinks over a cell,
            // kept off both pictures).
            HideCaret(sketch);
            UpdateWindow(sketch);
            const std::vector<COLORREF> stepped = drawn();
            InvalidateRect(sketch, nullptr, FALSE);
            UpdateWindow(sketch);
            EXPECT_EQ(cells_differing(stepped, drawn()), std::vector<std::string>{});
            ShowCaret(sketch);
            drive(window, answers, [&](const std::function<void(const char*)>& ask) {
                PostMessageA(sketch, WM_LBUTTONDOWN, MK_LBUTTON, anywhere());
                ask("to the finishing press");
                ask("after the finishing press");
            });
            // A drag a refusal kept on ends without its result.
            if (sketch_dragging) SendMessageA(sketch, WM_RBUTTONDOWN, MK_RBUTTON, anywhere());
            EXPECT_EQ(sketch_dragging, 0);
            EXPECT_EQ(marks().marked, 0);
            std::printf("%-16s %s: %d answers, the longest wait %.3f s (%s)\n", tool.name, larger ? "larger" : "first ",
                        answers.asked, answers.longest, answers.longest_when.c_str());
            EXPECT_EQ(answers.missed, std::vector<std::string>{});
        }
    }
    EXPECT_FALSE(GetCapture());
}

TEST_F(DrawDrag, FocusMovesQueuedFasterThanADragFollowsAreTakenAsOne) {
    ShowWindow(window, SW_SHOWMAXIMIZED);
    UpdateWindow(window);
    command(IDM_DRAW_BOXES);
    SendMessageA(zaroredaz_window, WM_LBUTTONDOWN, MK_LBUTTON, pixel_at(5 - view_row, 5 - view_col));
    ASSERT_EQ(sketch_dragging, 1);
    MSG msg;
    // What the pointer itself made taken first.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) app_message_route(&msg);
    const int32_t row = cursor_row, col = cursor_col;
    PostMessageA(zaroredaz_window, WM_MOUSEMOVE, 0, pixel_at(11 - view_row, 11 - view_col));
    PostMessageA(zaroredaz_window, WM_MOUSEMOVE, 0, pixel_at(21 - view_row, 15 - view_col));
    ASSERT_TRUE(PeekMessageA(&msg, zaroredaz_window, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
    EXPECT_TRUE(sketch_move_superseded(&msg));
    app_message_route(&msg);
    EXPECT_EQ(cursor_row, row);
    EXPECT_EQ(cursor_col, col);
    ASSERT_TRUE(PeekMessageA(&msg, zaroredaz_window, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
    EXPECT_FALSE(sketch_move_superseded(&msg));
    app_message_route(&msg);
    EXPECT_EQ(cursor_row, 21);
    EXPECT_EQ(cursor_col, 15);
    // Without a drag every move is taken.
    SendMessageA(zaroredaz_window, WM_RBUTTONDOWN, MK_RBUTTON, pixel_at(1, 1));
    ASSERT_EQ(sketch_dragging, 0);
    PostMessageA(zaroredaz_window, WM_MOUSEMOVE, 0, pixel_at(3, 3));
    PostMessageA(zaroredaz_window, WM_MOUSEMOVE, 0, pixel_at(4, 4));
    ASSERT_TRUE(PeekMessageA(&msg, zaroredaz_window, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
    EXPECT_FALSE(sketch_move_superseded(&msg));
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) app_message_route(&msg);
}

}  // namespace
