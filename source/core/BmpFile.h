// The Windows bitmap file the ZaroreDaz export writes: the header fields, the sizes derived
// from them and the writer of a file from a pixel buffer (rows bottom-up, as the bitmap holds
// them). The window side draws the grid into the bitmap and asks for the file name.
#pragma once
#include <cstddef>
#include <cstdint>

enum : uint32_t { BMP_RGB = 0, BMP_BITFIELDS = 3 };

// The 40-byte info header.
struct BmpInfoHeader {
    uint32_t size;  // 40
    int32_t width;
    int32_t height;  // positive: rows stored bottom-up
    uint16_t planes;
    uint16_t bit_count;
    uint32_t compression;
    uint32_t size_image;  // 0: row bytes x height
    int32_t x_pels_per_meter;
    int32_t y_pels_per_meter;
    uint32_t clr_used;
    uint32_t clr_important;
};

// Sizes derived from an info header.
struct BmpLayout {
    uint32_t row_bytes;     // (width x bits + 31) / 32 x 4
    uint32_t image_size;    // size_image, or row bytes x height when it is 0
    uint32_t color_count;   // clr_used, or 2^bits for 8 bits or fewer when it is 0
    uint32_t masks_size;    // 12 with BMP_BITFIELDS, else 0
    uint32_t info_size;     // 40 + masks + 4 x colours
    uint32_t packed_size;   // info + image
    uint32_t file_size;     // 14 + packed
    uint32_t pixel_offset;  // file size - image size
};

// The layout of a header; 0 for a width or height of 0, a bit count other than 1, 4, 8, 16,
// 24, 32, or a bitmap whose file would not fit the 32-bit size fields.
int bmp_layout(const BmpInfoHeader& h, BmpLayout* out);

// Header of a new bitmap (BI_RGB, planes 1, size_image 0, no resolutions): refuses (0) a
// width or height below 1 and a bit count other than 1, 4, 8, 16, 24, 32; colour count 0
// with 8 bits or fewer gives 2^bits colours.
int bmp_info_make(int32_t width, int32_t height, int bit_count, uint32_t color_count, BmpInfoHeader* out);

// Red, green and blue masks of an uncompressed bitmap: 0x7C00, 0x03E0, 0x001F at 16 bits,
// 0xFF0000, 0x00FF00, 0x0000FF at 24 and 32 bits, zeros otherwise.
void bmp_default_masks(int bit_count, uint32_t masks[3]);
// Zero bits below the mask (0 for a zero mask); 8 minus the width of its run of one bits (0
// for a zero mask).
int32_t mask_shift(uint32_t mask);
int32_t mask_loss(uint32_t mask);

// Entries of the display's system palette: 2^(bits x planes) kept in 16 bits (256 at 8 bits
// per pixel, 0 at 16 or 24, 1 at 32).
uint16_t bmp_display_colors(int bits_per_pixel, int planes);

// Size of the file in megabytes, as the export tells the user.
double bmp_size_megabytes(const BmpLayout& l);
// "The size of the bitmap is %.4g Megabytes. Do you want to save the bitmap?"
void bmp_save_question(char* out, size_t size, double megabytes);

// Writes the file: "BM", file size, two zero words, pixel offset; the info header; the masks
// (BMP_BITFIELDS only); the colour table (zeros when colors is null); the image bytes of
// `pixels` (image_size of them), through a scratch file renamed over the file. Returns 1 when
// written; 0 when not (nothing reported), -1 when the finished scratch could not be put in place
// (reported); the earlier file stays as it was on any failure.
int bmp_file_write(const char* path, const BmpInfoHeader& h, const uint32_t masks[3], const uint32_t* colors,
                   const void* pixels);
