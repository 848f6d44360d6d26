// Guards for handles that must be released on every path out of a scope: a GDI object selected
// into a device context (the previous one selected again), a GDI object made by the caller and a
// solid brush (deleted), a window's device context (released) and the painting of a window
// (ended). Guards end in the reverse order of their declaration.
#pragma once
#include <windows.h>

// Selects a GDI object into a context for the life of the guard.
struct SelectGuard {
    HDC dc;
    HGDIOBJ old;
    SelectGuard(HDC d, HGDIOBJ obj) : dc(d), old(SelectObject(d, obj)) {}
    ~SelectGuard() { SelectObject(dc, old); }
    SelectGuard(const SelectGuard&) = delete;
    SelectGuard& operator=(const SelectGuard&) = delete;
};

// A solid brush, deleted with the guard (after any SelectGuard declared later has restored).
struct SolidBrush {
    HBRUSH brush;
    explicit SolidBrush(COLORREF color) : brush(CreateSolidBrush(color)) {}
    ~SolidBrush() {
        if (brush) DeleteObject(brush);
    }
    SolidBrush(const SolidBrush&) = delete;
    SolidBrush& operator=(const SolidBrush&) = delete;
};

// The device context of a window's client area, released with the guard.
struct WindowDc {
    HWND window;
    HDC dc;
    explicit WindowDc(HWND w) : window(w), dc(GetDC(w)) {}
    ~WindowDc() {
        if (dc) ReleaseDC(window, dc);
    }
    operator HDC() const { return dc; }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
};

// A GDI object (font, pen, bitmap ...) made by the caller, deleted with the guard.
struct GdiObject {
    HGDIOBJ object;
    explicit GdiObject(HGDIOBJ o) : object(o) {}
    ~GdiObject() {
        if (object) DeleteObject(object);
    }
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
};

// BeginPaint of a window, ended with the guard.
struct PaintDc {
    HWND window;
    PAINTSTRUCT ps;
    HDC dc;
    explicit PaintDc(HWND w) : window(w), ps{}, dc(BeginPaint(w, &ps)) {}
    ~PaintDc() { EndPaint(window, &ps); }
    operator HDC() const { return dc; }
    PaintDc(const PaintDc&) = delete;
    PaintDc& operator=(const PaintDc&) = delete;
};
