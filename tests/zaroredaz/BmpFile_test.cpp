// Header fields, sizes and the written bytes of the ZaroreDaz bitmap file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "WriteFailure.h"
#include "core/BmpFile.h"

namespace {

uint32_t u32(const std::string& b, size_t at) {
    return (uint8_t)b[at] | (uint8_t)b[at + 1] << 8 | (uint8_t)b[at + 2] << 16 |
           (uint32_t)(uint8_t)b[at + 3] << 24;
}
uint16_t u16(const std::string& b, size_t at) { return (uint16_t)((uint8_t)b[at] | (uint8_t)b[at + 1] << 8); }

std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(BmpLayout, SizesOfTheExportedGrid) {
    // 66 x 58 cells at 8 pixels, 16 bits per pixel, as many colours as the display's palette
    struct Case {
        uint32_t colors, compression;
        uint32_t info, file, offset;
    } cases[] = {
        {0, BMP_RGB, 40, 490038, 54},        // 16- or 24-bit display
        {1, BMP_RGB, 44, 490042, 58},        // 32-bit display: one colour entry
        {256, BMP_RGB, 1064, 491062, 1078},  // 8-bit display
        {0, BMP_BITFIELDS, 52, 490050, 66},  // masks after the header
    };
    for (const auto& c : cases) {
        BmpInfoHeader h;
        ASSERT_TRUE(bmp_info_make(66 * 8, 58 * 8, 16, c.colors, &h));
        h.compression = c.compression;
        BmpLayout l;
        ASSERT_TRUE(bmp_layout(h, &l));
        EXPECT_EQ(l.row_bytes, 1056u);
        EXPECT_EQ(l.image_size, 489984u);
        EXPECT_EQ(l.color_count, c.colors);
        EXPECT_EQ(l.info_size, c.info);
        EXPECT_EQ(l.file_size, c.file);
        EXPECT_EQ(l.pixel_offset, c.offset);
        EXPECT_EQ(l.packed_size + 14, l.file_size);
    }
    BmpInfoHeader h;
    bmp_info_make(528, 464, 16, 0, &h);
    BmpLayout l;
    bmp_layout(h, &l);
    char q[128];
    bmp_save_question(q, sizeof q, bmp_size_megabytes(l));
    EXPECT_STREQ(q, "The size of the bitmap is 0.4673 Megabytes. Do you want to save the bitmap?");
}

TEST(BmpLayout, RowsArePaddedToFourBytes) {
    struct Case {
        int32_t width;
        int bits;
        uint32_t row;
    } cases[] = {{1, 16, 4},  {2, 16, 4}, {3, 16, 8}, {1, 1, 4},  {33, 1, 8},
                 {3, 24, 12}, {5, 4, 4},  {9, 4, 8},  {7, 32, 28}};
    for (const auto& c : cases) {
        BmpInfoHeader h;
        ASSERT_TRUE(bmp_info_make(c.width, 3, c.bits, 0, &h));
        BmpLayout l;
        ASSERT_TRUE(bmp_layout(h, &l));
        EXPECT_EQ(l.row_bytes, c.row) << c.width << " x " << c.bits;
        EXPECT_EQ(l.image_size, 3 * c.row);
    }
}

TEST(BmpLayout, RefusesBadHeadersAndFilesBeyondFourGigabytes) {
    BmpInfoHeader h;
    struct Case {
        int32_t w, h;
        int bits;
    } bad[] = {{0, 10, 16}, {10, 0, 16}, {-5, 10, 16}, {10, -1, 16}, {10, 10, 2}, {10, 10, 12}, {10, 10, 0}};
    for (const auto& c : bad)
        EXPECT_FALSE(bmp_info_make(c.w, c.h, c.bits, 0, &h)) << c.w << " " << c.h << " " << c.bits;
    ASSERT_TRUE(bmp_info_make(8, 8, 8, 0, &h));
    EXPECT_EQ(h.clr_used, 256u);
    ASSERT_TRUE(bmp_info_make(8, 8, 4, 0, &h));
    EXPECT_EQ(h.clr_used, 16u);

    // a grid of 4000 x 4000 cells at 16 pixels: 64000 x 64000 pixels, 8 GB of 16-bit rows
    ASSERT_TRUE(bmp_info_make(64000, 64000, 16, 0, &h));
    BmpLayout l;
    EXPECT_FALSE(bmp_layout(h, &l));
    TempDir dir;
    std::vector<uint8_t> pixels(16);
    EXPECT_FALSE(bmp_file_write(dir.file("big.bmp").c_str(), h, nullptr, nullptr, pixels.data()));
    EXPECT_FALSE(std::filesystem::exists(dir.file("big.bmp")));
}

TEST(BmpMasks, ShiftsAndLosses) {
    struct Case {
        uint32_t mask;
        int32_t shift, loss;
    } cases[] = {{0x7C00, 10, 3},  {0x03E0, 5, 3},  {0x001F, 0, 3}, {0xFF0000, 16, 0}, {0x00FF00, 8, 0},
                 {0x0000FF, 0, 0}, {0xF800, 11, 3}, {0x07E0, 5, 2}, {0, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(mask_shift(c.mask), c.shift) << std::hex << c.mask;
        EXPECT_EQ(mask_loss(c.mask), c.loss) << std::hex << c.mask;
    }
    uint32_t m[3];
    bmp_default_masks(16, m);
    EXPECT_EQ(m[0], 0x7C00u);
    EXPECT_EQ(m[2], 0x001Fu);
    bmp_default_masks(32, m);
    EXPECT_EQ(m[0], 0xFF0000u);
    bmp_default_masks(8, m);
    EXPECT_EQ(m[1], 0u);
}

TEST(BmpDisplay, SystemPaletteEntriesKeptInSixteenBits) {
    EXPECT_EQ(bmp_display_colors(8, 1), 256);
    EXPECT_EQ(bmp_display_colors(4, 1), 16);
    EXPECT_EQ(bmp_display_colors(16, 1), 0);
    EXPECT_EQ(bmp_display_colors(24, 1), 0);
    EXPECT_EQ(bmp_display_colors(32, 1), 1);
}

TEST(BmpWrite, FileHoldsHeadersColoursAndRowsBottomUp) {
    TempDir dir;
    const std::string path = dir.file("grid.bmp");
    // 3 x 2 pixels at 16 bits: rows of 8 bytes (6 + 2 padding), bottom row first in the buffer
    BmpInfoHeader h;
    ASSERT_TRUE(bmp_info_make(3, 2, 16, 1, &h));
    h.compression = BMP_BITFIELDS;
    h.size_image = 16;
    uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
    uint32_t colors[1] = {0x00123456};
    std::vector<uint8_t> pixels(16);
    for (size_t i = 0; i < pixels.size(); i++) pixels[i] = (uint8_t)(i * 7 + 1);
    ASSERT_EQ(bmp_file_write(path.c_str(), h, masks, colors, pixels.data()), 1);

    std::string b = read_bytes(path);
    ASSERT_EQ(b.size(), 14u + 40 + 12 + 4 + 16);
    EXPECT_EQ(b.substr(0, 2), "BM");
    EXPECT_EQ(u32(b, 2), b.size());
    EXPECT_EQ(u16(b, 6), 0);
    EXPECT_EQ(u16(b, 8), 0);
    EXPECT_EQ(u32(b, 10), 14u + 40 + 12 + 4);
    EXPECT_EQ(u32(b, 14), 40u);
    EXPECT_EQ(u32(b, 18), 3u);
    EXPECT_EQ(u32(b, 22), 2u);
    EXPECT_EQ(u16(b, 26), 1);
    EXPECT_EQ(u16(b, 28), 16);
    EXPECT_EQ(u32(b, 30), BMP_BITFIELDS);
    EXPECT_EQ(u32(b, 34), 16u);
    EXPECT_EQ(u32(b, 38), 0u);
    EXPECT_EQ(u32(b, 42), 0u);
    EXPECT_EQ(u32(b, 46), 1u);
    EXPECT_EQ(u32(b, 50), 0u);
    EXPECT_EQ(u32(b, 54), 0x7C00u);
    EXPECT_EQ(u32(b, 58), 0x03E0u);
    EXPECT_EQ(u32(b, 62), 0x001Fu);
    EXPECT_EQ(u32(b, 66), 0x00123456u);
    EXPECT_EQ(b.substr(70), std::string(pixels.begin(), pixels.end()));

    // an uncompressed header writes no masks and a zero colour table when none is given
    ASSERT_TRUE(bmp_info_make(3, 2, 16, 2, &h));
    ASSERT_EQ(bmp_file_write(path.c_str(), h, masks, nullptr, pixels.data()), 1);
    b = read_bytes(path);
    ASSERT_EQ(b.size(), 14u + 40 + 8 + 16);
    EXPECT_EQ(u32(b, 10), 62u);
    EXPECT_EQ(u32(b, 34), 0u);  // image size left 0 as given; the pixels are still all there
    EXPECT_EQ(u32(b, 54), 0u);
    EXPECT_EQ(u32(b, 58), 0u);
}

TEST(BmpWrite, FailureLeavesNoFile) {
    TempDir dir;
    BmpInfoHeader h;
    ASSERT_TRUE(bmp_info_make(4, 4, 16, 0, &h));
    std::vector<uint8_t> pixels(32);
    // a folder that does not exist
    std::string path = dir.file("missing/grid.bmp");
    EXPECT_EQ(bmp_file_write(path.c_str(), h, nullptr, nullptr, pixels.data()), 0);
    EXPECT_FALSE(std::filesystem::exists(path));
    // a path that is a folder: the written scratch cannot take its place (said)
    EXPECT_EQ(bmp_file_write(dir.path.string().c_str(), h, nullptr, nullptr, pixels.data()), -1);
    EXPECT_TRUE(std::filesystem::is_directory(dir.path));
    // no pixels
    EXPECT_EQ(bmp_file_write(dir.file("a.bmp").c_str(), h, nullptr, nullptr, nullptr), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.file("a.bmp")));
}

// A bitmap saved over an earlier one whose writes fail (a full disk) keeps the earlier file
// whole and leaves no scratch beside it.
TEST(BmpWrite, AFailedWriteKeepsTheEarlierFile) {
    TempDir dir;
    BmpInfoHeader h;
    ASSERT_TRUE(bmp_info_make(4, 4, 16, 0, &h));
    std::vector<uint8_t> pixels(32, 0x5a);
    const std::string path = dir.file("grid.bmp");
    ASSERT_EQ(bmp_file_write(path.c_str(), h, nullptr, nullptr, pixels.data()), 1);
    const std::string earlier = read_bytes(path);
    std::fill(pixels.begin(), pixels.end(), 0x11);
    {
        WritesFail fail;
        EXPECT_NE(bmp_file_write(path.c_str(), h, nullptr, nullptr, pixels.data()), 1);
    }
    EXPECT_EQ(read_bytes(path), earlier);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    ASSERT_EQ(bmp_file_write(path.c_str(), h, nullptr, nullptr, pixels.data()), 1);
    EXPECT_NE(read_bytes(path), earlier);
}

}  // namespace
