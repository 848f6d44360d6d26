#include <windows.h>

#include "zaroredaz/ui/Output.h"

#include <cstring>

#include "shell/Shell.h"
#include "shell/FileDialog.h"
#include "core/Error.h"
#include "core/MsgBox.h"
#include "core/Disk.h"
#include "core/Utils.h"
#include "shell/Wutils.h"
#include "results/ui/SimWindow.h"
#include "schedules/ui/WindDraw.h"
#include "shell/AppState.h"
#include "shell/FloatStat.h"
#include "zaroredaz/Glyphs.h"
#include "zaroredaz/Layers.h"
#include "zaroredaz/ui/Sketch.h"
#include "shell/StatusText.h"

namespace {

// The last name chosen is offered again.
char bitmap_path[260];
char bitmap_title[260];
BmpInfoHeader last_header{};

// The 16-bit DIB section with the memory context it is selected into.
struct BitmapCanvas {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    void* bits = nullptr;
    BmpInfoHeader header{};
    uint32_t masks[3]{};
    ~BitmapCanvas() {
        if (dc && old) SelectObject(dc, old);
        if (bitmap) DeleteObject(bitmap);
        if (dc) DeleteDC(dc);
    }
};

// Creates the section (width x height, 16 bits, the display's palette entry count) and its
// context; false when the platform refuses.
bool canvas_create(BitmapCanvas* c, int32_t width, int32_t height, uint32_t colors) {
    BmpInfoHeader h;
    if (!bmp_info_make(width, height, 16, colors, &h)) return false;
    struct {
        BITMAPINFOHEADER head;
        RGBQUAD table[256];
    } info{};
    std::memcpy(&info.head, &h, sizeof info.head);
    HDC screen = GetDC(nullptr);
    c->dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    if (!c->dc) return false;
    c->bitmap =
        CreateDIBSection(c->dc, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &c->bits, nullptr, 0);
    if (!c->bitmap || !c->bits) return false;
    c->old = SelectObject(c->dc, c->bitmap);
    DIBSECTION ds{};
    if (!GetObjectA(c->bitmap, sizeof ds, &ds)) return false;
    std::memcpy(&c->header, &ds.dsBmih, sizeof c->header);
    c->header.clr_used = h.clr_used;
    if (c->header.compression == BMP_BITFIELDS) {
        for (int i = 0; i < 3; ++i) c->masks[i] = ds.dsBitfields[i];
    } else {
        bmp_default_masks(16, c->masks);
    }
    return true;
}

}  // namespace

const BmpInfoHeader& bitmap_last_header() { return last_header; }

void sketch_save_bitmap(HWND owner) {
    status_set_text("Creating Bitmap", 0);
    HCURSOR previous = SetCursor(LoadCursorA(nullptr, (LPCSTR)IDC_WAIT));
    HDC screen = GetDC(nullptr);
    const uint16_t colors =
        bmp_display_colors(GetDeviceCaps(screen, BITSPIXEL), GetDeviceCaps(screen, PLANES));
    ReleaseDC(nullptr, screen);

    BitmapCanvas canvas;
    if (!canvas_create(&canvas, grid_cols * cell_size, grid_rows * cell_size, colors)) {
        ERR_REPORT(SEV_ERROR, "Failed to create bitmap.");
        SetCursor(previous);
        sketch_status_update();
        return;
    }
    SetBkMode(canvas.dc, TRANSPARENT);
    draw_sketch_all(canvas.dc, cell_size);
    if (view_mode == VIEW_WIND_PRESSURE) draw_wind_pressures(canvas.dc, 1);
    results_arrows_paint(canvas.dc, 1);
    GdiFlush();
    last_header = canvas.header;

    BmpLayout layout{};
    if (!bmp_layout(canvas.header, &layout)) {
        ERR_REPORT(SEV_ERROR, "Failed to create bitmap.");
        SetCursor(previous);
        sketch_status_update();
        return;
    }
    const double megabytes = bmp_size_megabytes(layout);
    status_set_text("Save Bitmap?", 0);
    SetCursor(previous);
    char question[160];
    bmp_save_question(question, sizeof question, megabytes);
    if (message_box(question, "VOZORAR2", BOX_YESNO | BOX_ICONQUESTION) != ANSWER_YES) {
        sketch_status_update();
        return;
    }

    // The helper hides the floating status window while its dialog is up and restores it.
    if (!file_save_dialog(owner, bitmap_path, bitmap_title, "BMP")) {
        sketch_status_update();
        return;
    }
    if (main_window) UpdateWindow(main_window);
    status_set_text("Saving Bitmap", 0);

    char drive[8] = "", folder[260], name[260], ext[260];
    PathSplit(bitmap_path, drive, sizeof drive, folder, sizeof folder, name, sizeof name, ext, sizeof ext);
    char root[16];
    std::strcpy(root, drive);
    std::strcat(root, "\\");
    const double free_megabytes = (double)disk_free_bytes(root) / (1024.0 * 1024.0);
    if (!(free_megabytes > megabytes)) {
        ERR_REPORT(SEV_ERROR, "Not enough disk space to save the bitmap.");
        return;
    }
    previous = SetCursor(LoadCursorA(nullptr, (LPCSTR)IDC_WAIT));
    if (bmp_file_write(bitmap_path, canvas.header, canvas.masks, nullptr, canvas.bits) == 0)
        ERR_REPORT(SEV_WARNING, "File Not Saved.");
    sketch_status_update();
    SetCursor(previous);
}

void command_save_bitmap(HWND window, int32_t, HWND, int32_t) { sketch_save_bitmap(window); }
