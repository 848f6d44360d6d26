// Formatted output that is the same on every build. The mingw runtime pads "%<width>g"
// wrongly when the number ends in zeros before the point ("%6g" of 5000 gives "5000"), so
// every text that a file or a field shows with a %g width goes through these.
#pragma once
#include <cstdarg>
#include <cstddef>
#include <cstdio>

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

// Text for a file gathered in a block of its own and written in large pieces, so that many
// short formatted pieces cost no library call each. Nothing else may write to the file while
// the block holds text: flush (or the end of its life) writes it.
class TextBlock {
public:
    explicit TextBlock(FILE* f) : file(f) {}
    ~TextBlock() { flush(); }
    TextBlock(const TextBlock&) = delete;
    TextBlock& operator=(const TextBlock&) = delete;
    // As file_printf; the format is a string literal (kept formats are known by their address).
    void printf(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;
    // Text as it is, and "%<width>.<decimals>e" of x (decimals 0..8), without a format.
    void write(const char* piece, size_t n);
    void exp_real(double x, int decimals, int width);
    void flush();

private:
    FILE* file;
    size_t used = 0;
    char text[1 << 14];
};
