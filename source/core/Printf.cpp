// Formatted output that is the same on every build (see Printf.h).
#include "core/Printf.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// The text being made: stored up to the capacity, counted in full.
struct Sink {
    char* out;
    size_t capacity;  // characters that may be stored (the terminator not included)
    size_t length = 0;

    void put(const char* s, size_t n) {
        if (length < capacity) {
            size_t room = capacity - length;
            std::memcpy(out + length, s, n < room ? n : room);
        }
        length += n;
    }
    void fill(char c, size_t n) {
        if (length < capacity) {
            size_t room = capacity - length;
            std::memset(out + length, c, n < room ? n : room);
        }
        length += n;
    }
};

// One conversion as written in the format.
struct Spec {
    bool left = false, plus = false, space = false, alt = false, zero = false;
    int width = -1;      // -1: none
    int precision = -1;  // -1: none
    char length[3] = "";
    char conv = '\0';
};

// Writes body (its sign, if any, first) padded to the width as the C standard says: blanks
// before it, blanks after it with '-', zeros after the sign with '0' (not for inf and nan).
// %g goes through here too, as the mingw runtime pads it wrongly.
void put_padded(Sink& sink, const char* body, size_t n, const Spec& s, bool zero_ok) {
    size_t fill = s.width > 0 && (size_t)s.width > n ? (size_t)s.width - n : 0;
    if (s.left) {
        sink.put(body, n);
        sink.fill(' ', fill);
    } else if (s.zero && zero_ok && fill) {
        size_t sign = (n && (body[0] == '-' || body[0] == '+' || body[0] == ' ')) ? 1 : 0;
        sink.put(body, sign);
        sink.fill('0', fill);
        sink.put(body + sign, n - sign);
    } else {
        sink.fill(' ', fill);
        sink.put(body, n);
    }
}

// Decimal integer without precision.
void put_integer(Sink& sink, const Spec& s, bool negative, unsigned long long magnitude) {
    char text[24];
    char* end = text + sizeof text;
    char* p = end;
    do {
        *--p = (char)('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (negative)
        *--p = '-';
    else if (s.plus)
        *--p = '+';
    else if (s.space)
        *--p = ' ';
    put_padded(sink, p, (size_t)(end - p), s, true);
}

// e, f and g by the shortest exact conversion of the C++ library, which gives the digits
// printf gives; false when it cannot (the caller then asks the C library).
bool put_real(Sink& sink, const Spec& s, double x) {
    if (!std::isfinite(x)) return false;
    std::chars_format form = s.conv == 'e' ? std::chars_format::scientific
                             : s.conv == 'f' ? std::chars_format::fixed
                                             : std::chars_format::general;
    int precision = s.precision < 0 ? 6 : s.precision;
    char text[400];
    char* p = text;
    if (!std::signbit(x)) {
        if (s.plus)
            *p++ = '+';
        else if (s.space)
            *p++ = ' ';
    }
    std::to_chars_result r = std::to_chars(p, text + sizeof text, x, form, precision);
    if (r.ec != std::errc()) return false;
    put_padded(sink, text, (size_t)(r.ptr - text), s, true);
    return true;
}

// Any other conversion, by the C library from the directive rebuilt without the width for %G
// (padded by us).
template <class T>
void put_by_library(Sink& sink, const Spec& s, T value) {
    char directive[32];
    char* d = directive;
    *d++ = '%';
    if (s.left) *d++ = '-';
    if (s.plus) *d++ = '+';
    if (s.space) *d++ = ' ';
    if (s.alt) *d++ = '#';
    if (s.zero) *d++ = '0';
    bool repair = s.conv == 'g' || s.conv == 'G';
    if (s.width >= 0 && !repair) d += std::snprintf(d, 12, "%d", s.width);
    if (s.precision >= 0) d += std::snprintf(d, 13, ".%d", s.precision);
    for (const char* l = s.length; *l;) *d++ = *l++;
    *d++ = s.conv;
    *d = '\0';
    char small[128];
    int n = std::snprintf(small, sizeof small, directive, value);
    if (n < 0) return;
    std::string big;
    const char* text = small;
    if ((size_t)n >= sizeof small) {
        big.assign((size_t)n + 1, '\0');
        std::snprintf(&big[0], big.size(), directive, value);
        text = big.c_str();
    }
    if (repair)
        put_padded(sink, text, (size_t)n, s, std::strpbrk(text, "infINF") == nullptr);
    else
        sink.put(text, (size_t)n);
}

bool length_is(const Spec& s, const char* l) { return std::strcmp(s.length, l) == 0; }

}  // namespace

int text_vprintf(char* out, size_t size, const char* format, va_list args) {
    Sink sink{out, out && size > 0 ? size - 1 : 0};
    va_list ap;
    va_copy(ap, args);
    const char* p = format;
    while (*p) {
        if (*p != '%') {
            const char* next = std::strchr(p, '%');
            size_t n = next ? (size_t)(next - p) : std::strlen(p);
            sink.put(p, n);
            p += n;
            continue;
        }
        if (p[1] == '%') {
            sink.put("%", 1);
            p += 2;
            continue;
        }
        const char* start = p++;
        Spec s;
        for (;; p++) {
            if (*p == '-') s.left = true;
            else if (*p == '+') s.plus = true;
            else if (*p == ' ') s.space = true;
            else if (*p == '#') s.alt = true;
            else if (*p == '0') s.zero = true;
            else break;
        }
        if (*p == '*') {
            s.width = va_arg(ap, int);
            if (s.width < 0) {
                s.left = true;
                s.width = -s.width;
            }
            p++;
        } else if (*p >= '0' && *p <= '9') {
            s.width = 0;
            while (*p >= '0' && *p <= '9') s.width = s.width * 10 + (*p++ - '0');
        }
        if (*p == '.') {
            p++;
            s.precision = 0;
            if (*p == '*') {
                s.precision = va_arg(ap, int);
                if (s.precision < 0) s.precision = -1;  // as if none was given
                p++;
            } else {
                while (*p >= '0' && *p <= '9') s.precision = s.precision * 10 + (*p++ - '0');
            }
        }
        size_t nl = 0;
        while (*p && std::strchr("hlLqjzt", *p)) {
            if (nl < 2) s.length[nl++] = *p;
            p++;
        }
        s.length[nl] = '\0';
        s.conv = *p ? *p++ : '\0';

        switch (s.conv) {
            case 'd':
            case 'i': {
                long long v;
                if (length_is(s, "ll") || length_is(s, "q") || length_is(s, "j")) v = va_arg(ap, long long);
                else if (length_is(s, "l")) v = va_arg(ap, long);
                else if (length_is(s, "z") || length_is(s, "t")) v = va_arg(ap, ptrdiff_t);
                else if (length_is(s, "h")) v = (short)va_arg(ap, int);
                else if (length_is(s, "hh")) v = (signed char)va_arg(ap, int);
                else v = va_arg(ap, int);
                if (s.precision >= 0)
                    put_by_library(sink, s, v);
                else
                    put_integer(sink, s, v < 0, v < 0 ? 0ull - (unsigned long long)v : (unsigned long long)v);
                break;
            }
            case 'u':
            case 'o':
            case 'x':
            case 'X': {
                unsigned long long v;
                if (length_is(s, "ll") || length_is(s, "q") || length_is(s, "j")) v = va_arg(ap, unsigned long long);
                else if (length_is(s, "l")) v = va_arg(ap, unsigned long);
                else if (length_is(s, "z") || length_is(s, "t")) v = va_arg(ap, size_t);
                else if (length_is(s, "h")) v = (unsigned short)va_arg(ap, unsigned);
                else if (length_is(s, "hh")) v = (unsigned char)va_arg(ap, unsigned);
                else v = va_arg(ap, unsigned);
                if (s.conv == 'u' && s.precision < 0) {
                    Spec u = s;
                    u.plus = u.space = false;
                    put_integer(sink, u, false, v);
                } else {
                    put_by_library(sink, s, v);
                }
                break;
            }
            case 'c': {
                char c = (char)va_arg(ap, int);
                Spec t = s;
                t.zero = false;
                put_padded(sink, &c, 1, t, false);
                break;
            }
            case 's': {
                const char* text = va_arg(ap, const char*);
                if (!text) {
                    put_by_library(sink, s, text);
                    break;
                }
                size_t n = s.precision >= 0 ? strnlen(text, (size_t)s.precision) : std::strlen(text);
                Spec t = s;
                t.zero = false;
                put_padded(sink, text, n, t, false);
                break;
            }
            case 'e':
            case 'E':
            case 'f':
            case 'F':
            case 'g':
            case 'G':
            case 'a':
            case 'A':
                if (length_is(s, "L")) {
                    put_by_library(sink, s, va_arg(ap, long double));
                } else {
                    double v = va_arg(ap, double);
                    bool plain = !s.alt && (s.conv == 'e' || s.conv == 'f' || s.conv == 'g');
                    if (!plain || !put_real(sink, s, v)) put_by_library(sink, s, v);
                }
                break;
            case 'p': put_by_library(sink, s, va_arg(ap, void*)); break;
            default:
                // Not a conversion we know: copy it as written.
                sink.put(start, (size_t)(p - start));
                break;
        }
    }
    va_end(ap);
    if (out && size > 0) out[sink.length < size - 1 ? sink.length : size - 1] = '\0';
    return sink.length > (size_t)INT32_MAX ? -1 : (int)sink.length;
}

int text_printf(char* out, size_t size, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    int n = text_vprintf(out, size, format, ap);
    va_end(ap);
    return n;
}

int file_printf(FILE* f, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    va_list copy;
    va_copy(copy, ap);
    char small[512];
    int n = text_vprintf(small, sizeof small, format, ap);
    va_end(ap);
    int written = -1;
    if (n >= 0 && (size_t)n < sizeof small) {
        written = std::fwrite(small, 1, (size_t)n, f) == (size_t)n ? n : -1;
    } else if (n >= 0) {
        std::string big((size_t)n + 1, '\0');
        text_vprintf(&big[0], big.size(), format, copy);
        written = std::fwrite(big.data(), 1, (size_t)n, f) == (size_t)n ? n : -1;
    }
    va_end(copy);
    return written;
}
