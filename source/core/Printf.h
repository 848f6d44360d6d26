// Formatted output that is the same on every build. The mingw runtime pads "%<width>g"
// wrongly when the number ends in zeros before the point ("%6g" of 5000 gives "5000"), so
// every text that a file or a field shows with a %g width goes through these.
#pragma once
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

// fprintf with %g and %G widths padded by us. Returns the characters written, or -1.
int file_printf(FILE* f, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;
// snprintf with the same repair. Returns the length the whole text needs, or -1.
int text_printf(char* out, size_t size, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 3, 4)))
#endif
    ;
int text_vprintf(char* out, size_t size, const char* format, va_list args);

// x as "%g" gives it, with as many more significant digits as it takes to read back as x
// itself, so that a value a hair off a round one never shows as it; "NaN", "inf", "-inf".
std::string real_text_exact(double x);

// A size for a message: whole KB below 1 MB ("40 KB"), else MB to a tenth ("1.5 MB"); rounded
// up, or down, so that a size above another always shows above it when one is rounded each way.
std::string byte_size_text(uint64_t bytes, bool up);

// "%.<decimals>e" of x (decimals 0 to 8) at out, which has room for 32 characters; the end of
// the text (not terminated). The same bytes as snprintf gives.
char* exp_text(char* out, double x, int decimals);

// Text for a file gathered in a block of its own and written in large pieces, so that many
// short formatted pieces cost no library call each and the file few large writes. Nothing else
// may write to the file while the block holds text: flush (or the end of its life) writes it.
class TextBlock {
public:
    explicit TextBlock(FILE* f);
    ~TextBlock();
    TextBlock(const TextBlock&) = delete;
    TextBlock& operator=(const TextBlock&) = delete;
    // As file_printf; the format is a string literal (kept formats are known by their address).
    void printf(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;
    // Text as it is, and "%<width>.<decimals>e" of x (of each of n numbers), without a format.
    void write(const char* piece, size_t n) {
        if (n > limit - used) return write_long(piece, n);
        std::memcpy(text + used, piece, n);
        used += n;
    }
    void exp_real(double x, int decimals, int width);
    void exp_reals(const double* x, size_t n, int decimals, int width);
    // Lines of numbers: line i of count is the head_n characters at heads + i * head_n, then
    // "%<width>.<decimals>e" of values[i * stride + k] times factors[k] for each k below n, then
    // a new line.
    void exp_lines(const char* heads, size_t head_n, const float* values, size_t stride, size_t count,
                   const double* factors, size_t n, int decimals, int width);
    void flush();

private:
    // The block's size: the kernel takes a long file's pages fastest in writes of this order. On
    // the heap, as the block's owner is on the stack. Only the first 128 KB are used at first,
    // twice as much after each write: short texts go out in short writes (faster for them) and
    // touch little memory.
    static constexpr size_t SIZE = (size_t)1 << 20, FIRST = (size_t)1 << 17;
    FILE* file;
    size_t used = 0, limit = FIRST;
    char* text;
    void write_long(const char* piece, size_t n);
    void exp_reals_other(const double* x, size_t n, int decimals, int width);
};
