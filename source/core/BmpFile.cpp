#include "core/BmpFile.h"

#include "core/FileReplace.h"

#include <cstdio>
#include <vector>

namespace {

bool bit_count_valid(int bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

void put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back((uint8_t)v);
    b.push_back((uint8_t)(v >> 8));
}

void put32(std::vector<uint8_t>& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

}  // namespace

int bmp_layout(const BmpInfoHeader& h, BmpLayout* out) {
    *out = BmpLayout{};
    if (h.width <= 0 || h.height == 0 || !bit_count_valid(h.bit_count)) return 0;
    uint64_t height = h.height < 0 ? -(int64_t)h.height : h.height;
    uint64_t row = ((uint64_t)h.width * h.bit_count + 31) / 32 * 4;
    uint64_t image = h.size_image ? h.size_image : row * height;
    uint64_t colors = h.clr_used ? h.clr_used : (h.bit_count <= 8 ? 1u << h.bit_count : 0);
    uint64_t masks = h.compression == BMP_BITFIELDS ? 12 : 0;
    uint64_t info = 40 + masks + 4 * colors;
    uint64_t file = 14 + info + image;
    if (file > UINT32_MAX) return 0;
    out->row_bytes = (uint32_t)row;
    out->image_size = (uint32_t)image;
    out->color_count = (uint32_t)colors;
    out->masks_size = (uint32_t)masks;
    out->info_size = (uint32_t)info;
    out->packed_size = (uint32_t)(info + image);
    out->file_size = (uint32_t)file;
    out->pixel_offset = (uint32_t)(file - image);
    return 1;
}

int bmp_info_make(int32_t width, int32_t height, int bit_count, uint32_t color_count, BmpInfoHeader* out) {
    if (width < 1 || height < 1 || !bit_count_valid(bit_count)) return 0;
    if (color_count == 0 && bit_count <= 8) color_count = 1u << bit_count;
    *out = BmpInfoHeader{40, width, height, 1, (uint16_t)bit_count, BMP_RGB, 0, 0, 0, color_count, 0};
    return 1;
}

void bmp_default_masks(int bit_count, uint32_t masks[3]) {
    if (bit_count == 16) {
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    } else if (bit_count == 24 || bit_count == 32) {
        masks[0] = 0xFF0000;
        masks[1] = 0x00FF00;
        masks[2] = 0x0000FF;
    } else {
        masks[0] = masks[1] = masks[2] = 0;
    }
}

int32_t mask_shift(uint32_t mask) {
    if (!mask) return 0;
    int32_t s = 0;
    while (!(mask & 1)) {
        mask >>= 1;
        s++;
    }
    return s;
}

int32_t mask_loss(uint32_t mask) {
    if (!mask) return 0;
    mask >>= mask_shift(mask);
    int32_t width = 0;
    while (mask & 1) {
        mask >>= 1;
        width++;
    }
    return 8 - width;
}

uint16_t bmp_display_colors(int bits_per_pixel, int planes) {
    // The shift count is taken modulo 32, as the processor does it: 32 bits give 1.
    uint32_t shift = (uint32_t)(bits_per_pixel * planes) & 31;
    return (uint16_t)(1u << shift);
}

double bmp_size_megabytes(const BmpLayout& l) { return ((double)l.packed_size + 14) / (1024.0 * 1024.0); }

void bmp_save_question(char* out, size_t size, double megabytes) {
    std::snprintf(out, size, "The size of the bitmap is %.4g Megabytes. Do you want to save the bitmap?",
                  megabytes);
}

int bmp_file_write(const char* path, const BmpInfoHeader& h, const uint32_t masks[3], const uint32_t* colors,
                   const void* pixels) {
    BmpLayout l;
    if (!path || !pixels || !bmp_layout(h, &l)) return 0;
    std::vector<uint8_t> head;
    head.reserve(l.pixel_offset);
    head.push_back('B');
    head.push_back('M');
    put32(head, l.file_size);
    put16(head, 0);
    put16(head, 0);
    put32(head, l.pixel_offset);
    put32(head, h.size);
    put32(head, (uint32_t)h.width);
    put32(head, (uint32_t)h.height);
    put16(head, h.planes);
    put16(head, h.bit_count);
    put32(head, h.compression);
    put32(head, h.size_image);
    put32(head, (uint32_t)h.x_pels_per_meter);
    put32(head, (uint32_t)h.y_pels_per_meter);
    put32(head, h.clr_used);
    put32(head, h.clr_important);
    if (l.masks_size)
        for (int i = 0; i < 3; i++) put32(head, masks ? masks[i] : 0);
    for (uint32_t i = 0; i < l.color_count; i++) put32(head, colors ? colors[i] : 0);

    // Through a scratch beside the file, so a failed write keeps the earlier bitmap.
    FileReplace r;
    FILE* f = file_replace_open(path, "wb", &r);
    if (!f) {
        file_replace_abandon(&r);
        return 0;
    }
    const bool ok = std::fwrite(head.data(), 1, head.size(), f) == head.size() &&
                    std::fwrite(pixels, 1, l.image_size, f) == l.image_size;
    if (!ok) {
        std::fclose(f);
        r.stream = nullptr;
        file_replace_abandon(&r);
        return 0;
    }
    return file_replace_close(&r) == 0 ? 1 : -1;
}
