// A 32-bit top-down bitmap in a memory context, for reading back drawn pixels.
#pragma once
#include <windows.h>

struct Canvas {
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
    COLORREF* bits = nullptr;  // the pixels, row by row from the top
    Canvas(int w, int h) {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = w;
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* pixels = nullptr;
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &pixels, nullptr, 0);
        bits = static_cast<COLORREF*>(pixels);
        old = SelectObject(dc, bitmap);
    }
    ~Canvas() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    COLORREF at(int x, int y) { return GetPixel(dc, x, y); }
};
