// Formatted output that is the same on every build (see Printf.h).
#include "core/Printf.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Appends one conversion, formatted by the C library from a rebuilt directive.
template <class T>
void append_directive(std::string& out, const std::string& directive, T value) {
    char small[128];
    int n = std::snprintf(small, sizeof small, directive.c_str(), value);
    if (n < 0) return;
    if ((size_t)n < sizeof small) {
        out.append(small, (size_t)n);
        return;
    }
    std::string big((size_t)n + 1, '\0');
    std::snprintf(&big[0], big.size(), directive.c_str(), value);
    out.append(big.c_str(), (size_t)n);
}

// Pads a %g result to the width as the C standard says: blanks before it, blanks after it
// with '-', zeros after the sign (and 0x) with '0'.
void pad_to_width(std::string& text, int width, bool left, bool zero) {
    if (width <= 0 || (int)text.size() >= width) return;
    size_t fill = (size_t)width - text.size();
    if (left) {
        text.append(fill, ' ');
    } else if (zero && text.find_first_of("infINF") == std::string::npos) {
        size_t at = (!text.empty() && (text[0] == '-' || text[0] == '+' || text[0] == ' ')) ? 1 : 0;
        text.insert(at, fill, '0');
    } else {
        text.insert(0, fill, ' ');
    }
}

}  // namespace

int text_vprintf(char* out, size_t size, const char* format, va_list args) {
    std::string result;
    va_list ap;
    va_copy(ap, args);
    const char* p = format;
    while (*p) {
        if (*p != '%') {
            result += *p++;
            continue;
        }
        if (p[1] == '%') {
            result += '%';
            p += 2;
            continue;
        }
        const char* start = p++;
        std::string flags;
        while (*p && std::strchr("-+ #0", *p)) flags += *p++;
        int width = -1;
        if (*p == '*') {
            width = va_arg(ap, int);
            if (width < 0) {
                flags += '-';
                width = -width;
            }
            p++;
        } else if (*p >= '0' && *p <= '9') {
            width = 0;
            while (*p >= '0' && *p <= '9') width = width * 10 + (*p++ - '0');
        }
        int precision = -1;
        if (*p == '.') {
            p++;
            precision = 0;
            if (*p == '*') {
                precision = va_arg(ap, int);
                p++;
            } else {
                while (*p >= '0' && *p <= '9') precision = precision * 10 + (*p++ - '0');
            }
        }
        std::string length;
        while (*p && std::strchr("hlLqjzt", *p)) length += *p++;
        char conv = *p ? *p++ : '\0';

        bool repair = conv == 'g' || conv == 'G';
        std::string directive = "%" + flags;
        if (width >= 0 && !repair) directive += std::to_string(width);
        if (precision >= 0) directive += "." + std::to_string(precision);
        directive += length;
        directive += conv;

        std::string piece;
        switch (conv) {
        case 'd':
        case 'i':
            if (length == "ll" || length == "q" || length == "j") append_directive(piece, directive, va_arg(ap, long long));
            else if (length == "l") append_directive(piece, directive, va_arg(ap, long));
            else if (length == "z" || length == "t") append_directive(piece, directive, va_arg(ap, ptrdiff_t));
            else append_directive(piece, directive, va_arg(ap, int));
            break;
        case 'u':
        case 'o':
        case 'x':
        case 'X':
            if (length == "ll" || length == "q" || length == "j")
                append_directive(piece, directive, va_arg(ap, unsigned long long));
            else if (length == "l") append_directive(piece, directive, va_arg(ap, unsigned long));
            else if (length == "z" || length == "t") append_directive(piece, directive, va_arg(ap, size_t));
            else append_directive(piece, directive, va_arg(ap, unsigned));
            break;
        case 'c': append_directive(piece, directive, va_arg(ap, int)); break;
        case 'e':
        case 'E':
        case 'f':
        case 'F':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            if (length == "L") append_directive(piece, directive, va_arg(ap, long double));
            else append_directive(piece, directive, va_arg(ap, double));
            break;
        case 's': append_directive(piece, directive, va_arg(ap, const char*)); break;
        case 'p': append_directive(piece, directive, va_arg(ap, void*)); break;
        default:
            // Not a conversion we know: copy it as written.
            piece.assign(start, (size_t)(p - start));
            break;
        }
        if (repair)
            pad_to_width(piece, width, flags.find('-') != std::string::npos, flags.find('0') != std::string::npos);
        result += piece;
    }
    va_end(ap);
    if (out && size > 0) {
        size_t n = result.size() < size - 1 ? result.size() : size - 1;
        std::memcpy(out, result.data(), n);
        out[n] = '\0';
    }
    return result.size() > (size_t)INT32_MAX ? -1 : (int)result.size();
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
