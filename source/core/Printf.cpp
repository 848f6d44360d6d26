// Formatted output that is the same on every build (see Printf.h).
#include "core/Printf.h"

#include <atomic>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The text being made: stored up to the capacity, counted in full.
struct Sink {
    char* out;
    size_t capacity;  // characters that may be stored (the terminator not included)
    size_t length = 0;

    void put(const char* s, size_t n) {
        if (n <= 16 && length <= capacity && capacity - length >= n) {
            // Most pieces are a few characters: no library call for them.
            for (size_t i = 0; i < n; i++) out[length + i] = s[i];
            length += n;
            return;
        }
        if (length < capacity) {
            size_t room = capacity - length;
            std::memcpy(out + length, s, n < room ? n : room);
        }
        length += n;
    }
    void fill(char c, size_t n) {
        if (n <= 16 && length <= capacity && capacity - length >= n) {
            for (size_t i = 0; i < n; i++) out[length + i] = c;
            length += n;
            return;
        }
        if (length < capacity) {
            size_t room = capacity - length;
            std::memset(out + length, c, n < room ? n : room);
        }
        length += n;
    }
};

// Room the quick steps need in the text: a 32-character fill and a 16-character copy after it
// (or a real of at most 32 characters).
constexpr size_t QUICK_ROOM = 64;
constexpr int QUICK_WIDTH = 32;

// One conversion as written in the format.
struct Directive {
    bool left = false, plus = false, space = false, alt = false, zero = false;
    int width = -1;      // -1: none
    int precision = -1;  // -1: none
    char length[3] = "";
    char size = 0;  // 'H' hh, 'h', 'l', 'Q' ll q j, 'z' z t, 'L', or 0 for none of them
    char conv = '\0';
};

// Writes body (its sign, if any, first) padded to the width as the C standard says: blanks
// before it, blanks after it with '-', zeros after the sign with '0' (not for inf and nan).
// %g goes through here too, as the mingw runtime pads it wrongly.
void put_padded(Sink& sink, const char* body, size_t n, const Directive& s, bool zero_ok) {
    if (s.width <= 0 || (size_t)s.width <= n) {
        sink.put(body, n);
        return;
    }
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

// Writes the decimal digits of m to end back and returns where they start.
char* digits_before(char* end, unsigned long long m) {
    static const char pairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    char* p = end;
    while (m > UINT32_MAX) {
        *--p = (char)('0' + m % 10);
        m /= 10;
    }
    uint32_t n = (uint32_t)m;
    while (n >= 100) {
        uint32_t pair = (n % 100) * 2;
        n /= 100;
        *--p = pairs[pair + 1];
        *--p = pairs[pair];
    }
    if (n >= 10) {
        *--p = pairs[n * 2 + 1];
        *--p = pairs[n * 2];
    } else {
        *--p = (char)('0' + n);
    }
    return p;
}

// Number of decimal digits of m (1 for 0).
int digit_count(unsigned long long m) {
    int n = 1;
    while (m >= 10000) {
        m /= 10000;
        n += 4;
    }
    return n + (m >= 10) + (m >= 100) + (m >= 1000);
}

// Decimal integer without precision.
void put_integer(Sink& sink, const Directive& s, bool negative, unsigned long long magnitude) {
    char text[24];
    char* end = text + sizeof text;
    char* p = digits_before(end, magnitude);
    if (negative)
        *--p = '-';
    else if (s.plus)
        *--p = '+';
    else if (s.space)
        *--p = ' ';
    put_padded(sink, p, (size_t)(end - p), s, true);
}

// |x| times 10^k rounded to a whole number, when that is below 1e9 and not within a
// millionth of a half (the product's error is below 1.2e-7 there, so the rounding is the
// exact one); else -1.
long long scaled_round(double ax, int k) {
    static const double tens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (k < 0 || k > 15) return -1;
    double y = ax * tens[k];
    if (!(y < 1e9)) return -1;
    double whole = std::floor(y);
    double frac = y - whole;
    if (std::fabs(frac - 0.5) < 1e-6) return -1;
    return (long long)whole + (frac > 0.5 ? 1 : 0);
}

// %.<p>f and %.<p>g (p 1 to 9, %g in its fixed form) of a number with few digits, written at
// p; the end of the text, or nullptr when the exact conversion must do it.
char* short_real(char* p, char conv, int precision, double x) {
    static const long long tens[] = {1,      10,      100,      1000,      10000,
                                     100000, 1000000, 10000000, 100000000, 1000000000};
    if (precision < 1 || precision > 9) return nullptr;
    double ax = std::fabs(x);
    char digits[24];
    char* end = digits + sizeof digits;
    if (conv == 'f') {
        long long m = scaled_round(ax, precision);
        if (m < 0) return nullptr;
        if (std::signbit(x)) *p++ = '-';
        char* first = digits_before(end, (unsigned long long)(m / tens[precision]));
        std::memcpy(p, first, (size_t)(end - first));
        p += end - first;
        *p++ = '.';
        long long frac = m % tens[precision];
        for (int i = precision - 1; i >= 0; i--) {
            p[i] = (char)('0' + frac % 10);
            frac /= 10;
        }
        return p + precision;
    }
    if (!(ax > 0) || !std::isfinite(ax)) return nullptr;
    // The decimal exponent by comparison; a wrong one by a rounding at a power of ten is
    // caught by the digit count below.
    static const double powers[] = {1e-4, 1e-3, 1e-2, 1e-1, 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    if (!(ax >= powers[0])) return nullptr;
    int e = -4;
    while (e + 1 < precision && ax >= powers[e + 5]) e++;
    long long m = scaled_round(ax, precision - 1 - e);
    if (m < tens[precision - 1] || m >= tens[precision]) return nullptr;
    char* first = digits_before(end, (unsigned long long)m);  // precision digits
    while (end[-1] == '0') end--;
    if (std::signbit(x)) *p++ = '-';
    if (e >= 0) {
        for (int i = 0; i <= e; i++) *p++ = first[i];
        if (first + e + 1 < end) {
            *p++ = '.';
            for (char* d = first + e + 1; d < end; d++) *p++ = *d;
        }
    } else {
        *p++ = '0';
        *p++ = '.';
        for (int i = -1; i > e; i--) *p++ = '0';
        for (char* d = first; d < end; d++) *p++ = *d;
    }
    return p;
}

// A %f or %g with a precision of 1 to 9 (%g: 0 to 9, 0 meaning 1), a width of at most
// QUICK_WIDTH and no flags, written at o with its padding when the text is known without the
// exact conversion: a whole number below 1e15, or one that scaled_round and short_real convert.
// The end of the text, or nullptr.
char* quick_real(char* o, char conv, int precision, size_t width, double x) {
    static const long long tens[] = {1,      10,      100,      1000,      10000,
                                     100000, 1000000, 10000000, 100000000, 1000000000};
    double ax = std::fabs(x);
    if (conv == 'f') {
        unsigned long long whole;
        long long frac = 0;
        if (ax < 1e15 && ax == std::trunc(ax)) {
            whole = (unsigned long long)ax;
        } else {
            long long m = scaled_round(ax, precision);
            if (m < 0) return nullptr;
            whole = (unsigned long long)(m / tens[precision]);
            frac = m % tens[precision];
        }
        // The length is known before the text: the digits go straight to their place.
        size_t n = (size_t)std::signbit(x) + (size_t)digit_count(whole) + 1 + (size_t)precision;
        if (n < width) {
            std::memset(o, ' ', QUICK_WIDTH);
            o += width - n;
        }
        if (std::signbit(x)) *o++ = '-';
        char* dot = o + digit_count(whole);
        digits_before(dot, whole);
        *dot = '.';
        for (int i = precision; i >= 1; i--) {
            dot[i] = (char)('0' + frac % 10);
            frac /= 10;
        }
        return dot + precision + 1;
    }
    if (precision == 0) precision = 1;
    char* end = nullptr;
    if (ax < 1e15 && ax == std::trunc(ax)) {
        unsigned long long whole = (unsigned long long)ax;
        int n = digit_count(whole);
        if (n <= precision) {
            char* p = o;
            if (std::signbit(x)) *p++ = '-';
            end = p + n;
            digits_before(end, whole);
        }
    }
    if (!end) end = short_real(o, 'g', precision, x);
    if (end && (size_t)(end - o) < width) {
        size_t n = (size_t)(end - o), pad = width - n;
        std::memmove(o + pad, o, n);
        std::memset(o, ' ', pad);
        end = o + width;
    }
    return end;
}

// A %e with a precision of 1 to 9, a width of at most QUICK_WIDTH and no flags, written at o
// with its padding when scaled_round gives its digits; the end of the text, or nullptr.
char* quick_exponent(char* o, int precision, size_t width, double x) {
    static const long long tens[] = {1,      10,      100,      1000,      10000,
                                     100000, 1000000, 10000000, 100000000, 1000000000};
    double ax = std::fabs(x);
    int e = 0;
    long long m = 0;
    if (ax != 0) {
        if (!(ax >= 1e-290 && ax < 1e290)) return nullptr;  // NaN and infinities too
        // The decimal exponent from the logarithm; one off near a power of ten shows in the
        // digit count and is taken back once.
        e = (int)std::floor(std::log10(ax));
        for (int tries = 0;; tries++) {
            if (precision - e < 0 || precision - e > 15) return nullptr;
            m = scaled_round(ax, precision - e);
            if (m < 0) return nullptr;
            if (m >= tens[precision] && m < 10 * tens[precision]) break;
            if (tries == 1) return nullptr;
            e += m < tens[precision] ? -1 : 1;
        }
    }
    int exponent_digits = e <= -100 || e >= 100 ? 3 : 2;
    size_t n = (size_t)std::signbit(x) + 2 + (size_t)precision + 2 + (size_t)exponent_digits;
    if (n < width) {
        std::memset(o, ' ', QUICK_WIDTH);
        o += width - n;
    }
    if (std::signbit(x)) *o++ = '-';
    for (int i = precision + 1; i >= 2; i--) {
        o[i] = (char)('0' + m % 10);
        m /= 10;
    }
    o[0] = (char)('0' + m);
    o[1] = '.';
    o += precision + 2;
    *o++ = 'e';
    *o++ = e < 0 ? '-' : '+';
    unsigned ae = (unsigned)(e < 0 ? -e : e);
    if (exponent_digits == 3) *o++ = (char)('0' + ae / 100);
    *o++ = (char)('0' + ae / 10 % 10);
    *o++ = (char)('0' + ae % 10);
    return o;
}

// e, f and g by the exact conversion of the C++ library (whole numbers and short ones by
// ours), which gives the digits printf gives; false when it cannot (the caller then asks the
// C library).
bool put_real(Sink& sink, const Directive& s, double x) {
    if (!std::isfinite(x)) return false;
    std::chars_format form = s.conv == 'e'   ? std::chars_format::scientific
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
    if (s.conv != 'e' && precision <= 300 && std::fabs(x) < 1e15 && x == std::trunc(x)) {
        // A whole number: %g shows its digits when they fit the precision, %f adds zeros.
        char digits[24];
        char* end = digits + sizeof digits;
        char* first = digits_before(end, (unsigned long long)std::fabs(x));
        if (s.conv == 'f' || end - first <= (precision > 0 ? precision : 1)) {
            if (std::signbit(x)) *p++ = '-';
            std::memcpy(p, first, (size_t)(end - first));
            p += end - first;
            if (s.conv == 'f' && precision > 0) {
                *p++ = '.';
                std::memset(p, '0', (size_t)precision);
                p += precision;
            }
            put_padded(sink, text, (size_t)(p - text), s, true);
            return true;
        }
    }
    if (s.conv != 'e') {
        if (char* end = short_real(p, s.conv, precision, x)) {
            put_padded(sink, text, (size_t)(end - text), s, true);
            return true;
        }
    }
    std::to_chars_result r = std::to_chars(p, text + sizeof text, x, form, precision);
    if (r.ec != std::errc()) return false;
    put_padded(sink, text, (size_t)(r.ptr - text), s, true);
    return true;
}

// Any other conversion, by the C library from the directive rebuilt without the width for %G
// (padded by us).
template <class T>
void put_by_library(Sink& sink, const Directive& s, T value) {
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

// A real conversion of a double.
void put_double(Sink& sink, const Directive& s, double v) {
    bool plain = !s.alt && (s.conv == 'e' || s.conv == 'f' || s.conv == 'g');
    if (!plain || !put_real(sink, s, v)) put_by_library(sink, s, v);
}

bool length_is(const Directive& s, const char* l) { return std::strcmp(s.length, l) == 0; }

// One step of a format: a run of plain text, or a conversion with the text it was written as.
struct Step {
    const char* text;  // into the parsed format's copy
    uint32_t length;
    bool conversion;
    bool width_star, precision_star;  // taken from the arguments
    // 's' plain text; 'd' int, 'u' unsigned, with at most a width; 'e', 'f', 'g' double with at
    // most a width and a precision of 1 to 9 (%g: 0 to 9); else 0
    char quick;
    Directive parsed;
};

// The parsed format's copy ends in this many zeros, so quick copies of 16 may read past a piece.
constexpr size_t FORMAT_TAIL = 16;

// Reads the directive at p (after its '%') into the step; returns the text after it.
const char* directive_parse(const char* p, Step* step) {
    Directive& s = step->parsed;
    for (;; p++) {
        if (*p == '-')
            s.left = true;
        else if (*p == '+')
            s.plus = true;
        else if (*p == ' ')
            s.space = true;
        else if (*p == '#')
            s.alt = true;
        else if (*p == '0')
            s.zero = true;
        else
            break;
    }
    if (*p == '*') {
        step->width_star = true;
        p++;
    } else if (*p >= '0' && *p <= '9') {
        s.width = 0;
        while (*p >= '0' && *p <= '9') s.width = s.width * 10 + (*p++ - '0');
    }
    if (*p == '.') {
        p++;
        s.precision = 0;
        if (*p == '*') {
            step->precision_star = true;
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
    if (length_is(s, "ll") || length_is(s, "q") || length_is(s, "j"))
        s.size = 'Q';
    else if (length_is(s, "l"))
        s.size = 'l';
    else if (length_is(s, "z") || length_is(s, "t"))
        s.size = 'z';
    else if (length_is(s, "h"))
        s.size = 'h';
    else if (length_is(s, "hh"))
        s.size = 'H';
    else if (length_is(s, "L"))
        s.size = 'L';
    return p;
}

// A format split into its steps once. The formats are few and used again and again (a line
// of a project file each), so the last ones are kept, found by their address and checked by
// their text; four places for each address, so that two formats whose addresses fall alike do
// not take each other's place line after line.
struct ParsedFormat {
    const char* address = nullptr;
    std::string text;
    std::vector<Step> steps;
};

// fixed: the text at this address never changes (a string literal), so a kept format of the
// same address is the same format.
const ParsedFormat& format_parsed(const char* format, bool fixed) {
    enum { WAYS = 4, SETS = 64 };
    static ParsedFormat kept[WAYS * SETS];
    static unsigned turn = 0;
    ParsedFormat* set = kept + ((uintptr_t)format >> 3) % SETS * WAYS;
    ParsedFormat* empty = nullptr;
    for (ParsedFormat* k = set; k < set + WAYS; k++) {
        if (k->address == format && (fixed || std::strcmp(k->text.c_str(), format) == 0)) return *k;
        if (!k->address && !empty) empty = k;
    }
    ParsedFormat& f = empty ? *empty : set[turn++ % WAYS];
    f.address = format;
    f.text = format;
    f.text.append(FORMAT_TAIL, '\0');
    f.steps.clear();
    const char* p = f.text.c_str();
    while (*p) {
        Step step{};
        step.text = p;
        if (*p != '%' || p[1] == '%') {
            if (*p == '%') {
                step.text = p + 1;
                p += 2;
                step.length = 1;
            } else {
                while (*p && *p != '%') p++;
                step.length = (uint32_t)(p - step.text);
            }
            if (step.length <= 16) step.quick = 's';
            f.steps.push_back(step);
            continue;
        }
        p = directive_parse(p + 1, &step);
        step.conversion = true;
        step.length = (uint32_t)(p - step.text);
        const Directive& s = step.parsed;
        bool plain = !s.left && !s.plus && !s.space && !s.alt && !s.zero && s.size == 0 && !step.width_star &&
                     !step.precision_star && s.width <= QUICK_WIDTH;
        if (plain && s.precision < 0 && (s.conv == 'd' || s.conv == 'i'))
            step.quick = 'd';
        else if (plain && s.precision < 0 && s.conv == 'u')
            step.quick = 'u';
        else if (plain && s.conv == 'f' && s.precision >= 1 && s.precision <= 9)
            step.quick = 'f';
        else if (plain && s.conv == 'g' && s.precision <= 9)
            step.quick = 'g';
        else if (plain && s.conv == 'e' && s.precision >= 1 && s.precision <= 9)
            step.quick = 'e';
        f.steps.push_back(step);
    }
    return f;
}

// One conversion with its argument.
void convert(Sink& sink, const Directive& s, va_list* args, const Step& step) {
    switch (s.conv) {
        case 'd':
        case 'i': {
            long long v;
            switch (s.size) {
                case 'Q':
                    v = va_arg(*args, long long);
                    break;
                case 'l':
                    v = va_arg(*args, long);
                    break;
                case 'z':
                    v = va_arg(*args, ptrdiff_t);
                    break;
                case 'h':
                    v = (short)va_arg(*args, int);
                    break;
                case 'H':
                    v = (signed char)va_arg(*args, int);
                    break;
                default:
                    v = va_arg(*args, int);
                    break;
            }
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
            switch (s.size) {
                case 'Q':
                    v = va_arg(*args, unsigned long long);
                    break;
                case 'l':
                    v = va_arg(*args, unsigned long);
                    break;
                case 'z':
                    v = va_arg(*args, size_t);
                    break;
                case 'h':
                    v = (unsigned short)va_arg(*args, unsigned);
                    break;
                case 'H':
                    v = (unsigned char)va_arg(*args, unsigned);
                    break;
                default:
                    v = va_arg(*args, unsigned);
                    break;
            }
            if (s.conv == 'u' && s.precision < 0) {
                Directive u = s;
                u.plus = u.space = false;
                put_integer(sink, u, false, v);
            } else {
                put_by_library(sink, s, v);
            }
            break;
        }
        case 'c': {
            char c = (char)va_arg(*args, int);
            Directive t = s;
            t.zero = false;
            put_padded(sink, &c, 1, t, false);
            break;
        }
        case 's': {
            const char* text = va_arg(*args, const char*);
            if (!text) {
                put_by_library(sink, s, text);
                break;
            }
            size_t n = s.precision >= 0 ? strnlen(text, (size_t)s.precision) : std::strlen(text);
            Directive t = s;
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
            if (s.size == 'L') {
                put_by_library(sink, s, va_arg(*args, long double));
            } else {
                put_double(sink, s, va_arg(*args, double));
            }
            break;
        case 'p':
            put_by_library(sink, s, va_arg(*args, void*));
            break;
        default:
            // Not a conversion we know: copy it as written.
            sink.put(step.text, step.length);
            break;
    }
}

}  // namespace

namespace {

// The text of the format with the arguments at ap into out (as snprintf); its whole length.
// Called on the va_list the caller started, so none is copied on the way.
inline size_t format_text(char* out, size_t size, const char* format, va_list* args, bool fixed = false) {
    Sink sink{out, out && size > 0 ? size - 1 : 0};
    va_list& ap = *args;
    for (const Step& step : format_parsed(format, fixed).steps) {
        if (step.quick && sink.length <= sink.capacity && sink.capacity - sink.length >= QUICK_ROOM) {
            // Fixed-size copies into room that is known to be there.
            char* o = sink.out + sink.length;
            if (step.quick == 's') {
                std::memcpy(o, step.text, 16);
                sink.length += step.length;
                continue;
            }
            const size_t width = step.parsed.width > 0 ? (size_t)step.parsed.width : 0;
            if (step.quick == 'd' || step.quick == 'u') {
                // The digits go straight to their place: the width is known from their count.
                unsigned m;
                bool negative = false;
                if (step.quick == 'd') {
                    int v = va_arg(ap, int);
                    negative = v < 0;
                    m = negative ? 0u - (unsigned)v : (unsigned)v;
                } else {
                    m = va_arg(ap, unsigned);
                }
                size_t n = (size_t)digit_count(m) + negative;
                size_t pad = width > n ? width - n : 0;
                std::memset(o, ' ', QUICK_WIDTH);
                digits_before(o + pad + n, m);
                if (negative) o[pad] = '-';
                sink.length += pad + n;
                continue;
            }
            double v = va_arg(ap, double);
            int precision = step.parsed.precision < 0 ? 6 : step.parsed.precision;
            char* end = step.quick == 'e' ? quick_exponent(o, precision, width, v)
                                          : quick_real(o, step.quick, precision, width, v);
            if (end) {
                sink.length += (size_t)(end - o);
            } else {
                put_double(sink, step.parsed, v);
            }
            continue;
        }
        if (!step.conversion) {
            sink.put(step.text, step.length);
            continue;
        }
        if (!step.width_star && !step.precision_star) {
            convert(sink, step.parsed, &ap, step);
            continue;
        }
        Directive s = step.parsed;
        if (step.width_star) {
            s.width = va_arg(ap, int);
            if (s.width < 0) {
                s.left = true;
                s.width = -s.width;
            }
        }
        if (step.precision_star) {
            s.precision = va_arg(ap, int);
            if (s.precision < 0) s.precision = -1;  // as if none was given
        }
        convert(sink, s, &ap, step);
    }
    if (out && size > 0) out[sink.length < size - 1 ? sink.length : size - 1] = '\0';
    return sink.length;
}

}  // namespace

int text_vprintf(char* out, size_t size, const char* format, va_list args) {
    va_list ap;
    va_copy(ap, args);
    size_t n = format_text(out, size, format, &ap);
    va_end(ap);
    return n > (size_t)INT32_MAX ? -1 : (int)n;
}

int text_printf(char* out, size_t size, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    int n = text_vprintf(out, size, format, ap);
    va_end(ap);
    return n;
}

// The stream is not shared between threads: no lock for each piece where the library allows it.
static size_t file_put(const char* text, size_t n, FILE* f) {
#if defined(__GLIBC__)
    return fwrite_unlocked(text, 1, n, f);
#else
    return std::fwrite(text, 1, n, f);
#endif
}

int file_printf(FILE* f, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    char small[512];
    size_t length = format_text(small, sizeof small, format, &ap);
    va_end(ap);
    if (length > (size_t)INT32_MAX) return -1;
    int n = (int)length;
    if (length < sizeof small) return file_put(small, length, f) == length ? n : -1;
    std::string big(length + 1, '\0');
    va_start(ap, format);
    text_vprintf(&big[0], big.size(), format, ap);
    va_end(ap);
    return std::fwrite(big.data(), 1, (size_t)n, f) == (size_t)n ? n : -1;
}

// A block is kept for the next text block when one ends: its pages are in the process's memory
// already (new ones cost much more than writing into them).
static std::atomic<char*> spare_block{nullptr};

TextBlock::TextBlock(FILE* f) : file(f), text(spare_block.exchange(nullptr)) {
    if (!text) text = new char[SIZE];
}

TextBlock::~TextBlock() {
    flush();
    char* none = nullptr;
    if (!spare_block.compare_exchange_strong(none, text)) delete[] text;
}

void TextBlock::printf(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    size_t room = limit - used;
    size_t n = format_text(text + used, room, format, &ap, true);
    va_end(ap);
    if (n < room) {
        used += n;
        return;
    }
    // It did not fit: the text so far goes out and this piece is made again.
    flush();
    va_start(ap, format);
    if (n < limit) {
        format_text(text, limit, format, &ap, true);
        used = n;
    } else {
        std::string big(n + 1, '\0');
        format_text(&big[0], big.size(), format, &ap, true);
        file_put(big.data(), n, file);
    }
    va_end(ap);
}

void TextBlock::flush() {
    if (used) file_put(text, used, file);
    used = 0;
    if (limit < SIZE) limit *= 2;
}

void TextBlock::write_long(const char* piece, size_t n) {
    if (n > limit - used) {
        flush();
        if (n >= limit) {
            file_put(piece, n, file);
            return;
        }
    }
    std::memcpy(text + used, piece, n);
    used += n;
}

namespace {

#if defined(__GNUC__)
#define QUICK_INLINE inline __attribute__((always_inline))
#else
#define QUICK_INLINE inline
#endif

const char digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The nearest doubles to the powers of ten 10^-300 to 10^300 (exact up to 10^22) times 2^24
// (exact, as it is a power of two), and to those of 10^-310 to 10^310. For the usual
// "%<width>.3e": the digits of 0 to 9999 with the point after the first ("1.234", little-endian,
// as all our targets are), and the text of every exponent exp_parts gives ("e+05", "e-123")
// with its length.
constexpr int TENS_LOW = -300, TENS_HIGH = 300;
constexpr int EXPONENT_LOW = -310, EXPONENT_HIGH = 310;
struct Tables {
    double scaled[TENS_HIGH - TENS_LOW + 1];
    double tens[EXPONENT_HIGH - EXPONENT_LOW + 1];
    uint64_t four[10000];
    uint64_t exponent_text[EXPONENT_HIGH - EXPONENT_LOW + 1];
    uint8_t exponent_length[EXPONENT_HIGH - EXPONENT_LOW + 1];
    Tables() {
        for (int k = TENS_LOW; k <= TENS_HIGH; k++) {
            char text[16];
            std::snprintf(text, sizeof text, "1e%d", k);
            scaled[k - TENS_LOW] = std::strtod(text, nullptr) * 16777216.0;
        }
        for (int k = EXPONENT_LOW; k <= EXPONENT_HIGH; k++) {
            char text[16];
            std::snprintf(text, sizeof text, "1e%d", k);
            tens[k - EXPONENT_LOW] = std::strtod(text, nullptr);
        }
        for (uint64_t k = 0; k < 10000; k++)
            four[k] = ('0' + k / 1000) | (uint64_t)'.' << 8 | ('0' + k / 100 % 10) << 16 |
                      ('0' + k / 10 % 10) << 24 | ('0' + k % 10) << 32;
        for (int e = EXPONENT_LOW; e <= EXPONENT_HIGH; e++) {
            char text[16] = "";
            const int n = std::snprintf(text, sizeof text, "e%c%02d", e < 0 ? '-' : '+', e < 0 ? -e : e);
            std::memcpy(&exponent_text[e - EXPONENT_LOW], text, 8);
            exponent_length[e - EXPONENT_LOW] = (uint8_t)n;
        }
    }
};
const Tables tables;

constexpr uint32_t whole_tens[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

// The digits (decimals + 1 of them, as a whole number) and the decimal exponent of
// "%.<decimals>e" of x, decimals 0 to 8; false when they are not certain (the exact
// conversion then decides). |x| times the nearest double to a power of ten is within 3.3e-7
// of the exact product below 1e9 (two roundings), and its whole part and 24 bits of fraction
// lose 6e-8 more: its rounding to a whole number is the exact one unless it lies within a
// millionth of a half.
inline bool exp_parts(double x, int decimals, uint32_t* digits, int* exponent) {
#if defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD == 0
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    const int biased = (int)(bits >> 52) & 0x7ff;
    if ((unsigned)(biased - 1) >= 0x7fe) {
        // Zero, or subnormal, infinite or NaN.
        *digits = 0;
        *exponent = 0;
        return (bits << 1) == 0;
    }
    // |x| lies in [2^k, 2^(k+1)), so its decimal exponent is floor(k log10 2) or one more.
    int e = ((biased - 1023) * 78913) >> 18;
    if (e < decimals - TENS_HIGH || e > decimals - 1 - TENS_LOW) return false;
    // One more when |x| reaches the power of ten above. |x| scaled to decimals + 1 digits
    // before the point (a hair under 10^decimals or over 10^(decimals + 1), as near a power
    // of ten that is not a double, is carried right by the rounding below).
    const double a = std::fabs(x);
    e += a >= tables.tens[e + 1 - EXPONENT_LOW];
    const int64_t q = (int64_t)(a * tables.scaled[decimals - e - TENS_LOW]);
    const uint32_t fraction = (uint32_t)q & 0xffffff;
    if (fraction - (0x800000u - 17) < 34) return false;
    uint32_t r = (uint32_t)((q + 0x800000) >> 24);
    if (r == whole_tens[decimals + 1]) {
        r = whole_tens[decimals];
        e++;
    }
    *digits = r;
    *exponent = e;
    return true;
#else
    (void)x;
    (void)decimals;
    (void)digits;
    (void)exponent;
    return false;
#endif
}

inline size_t exp_length(bool negative, int exponent, int decimals) {
    return (size_t)negative + (decimals > 0 ? (size_t)decimals + 2 : 1) +
           (exponent <= -100 || exponent >= 100 ? 5 : 4);
}

// Writes the text of exp_parts' digits and exponent at o; its end.
template <int DECIMALS>
inline char* exp_write(char* o, bool negative, uint32_t digits, int exponent) {
    if (negative) *o++ = '-';
    const uint32_t first = digits / whole_tens[DECIMALS];
    uint32_t rest = digits - first * whole_tens[DECIMALS];
    *o++ = (char)('0' + first);
    if (DECIMALS > 0) {
        *o++ = '.';
        char* q = o + DECIMALS;
        for (int n = DECIMALS; n > 0; n -= 2) {
            if (n == 1) {
                *--q = (char)('0' + rest);
                break;
            }
            q -= 2;
            std::memcpy(q, digit_pairs + (rest % 100) * 2, 2);
            rest /= 100;
        }
        o += DECIMALS;
    }
    *o++ = 'e';
    *o++ = exponent < 0 ? '-' : '+';
    unsigned u = (unsigned)(exponent < 0 ? -exponent : exponent);
    if (u >= 100) {
        *o++ = (char)('0' + u / 100);
        u %= 100;
    }
    std::memcpy(o, digit_pairs + u * 2, 2);
    return o + 2;
}

template <int DECIMALS>
char* exp_text_of(char* out, double x) {
    uint32_t digits;
    int exponent;
    if (!exp_parts(x, DECIMALS, &digits, &exponent)) return nullptr;
    return exp_write<DECIMALS>(out, std::signbit(x), digits, exponent);
}

// The longest text of "%.<decimals>e": sign, digits, point and a three-digit exponent.
constexpr int exp_longest(int decimals) { return 1 + (decimals > 0 ? decimals + 2 : 1) + 5; }

// "%<width>.<DECIMALS>e" of x at o, which has room for 64 characters, width 0 to 32; the end of
// the text, or nullptr when exp_parts cannot tell its digits. WIDE: the width holds the longest
// text, so the end is known before the digits (the next number need not wait for them).
template <int DECIMALS, bool WIDE>
QUICK_INLINE char* exp_padded_of(char* o, double x, int width) {
    uint32_t digits;
    int exponent;
    if (!exp_parts(x, DECIMALS, &digits, &exponent)) return nullptr;
    const bool negative = std::signbit(x);
    const size_t n = exp_length(negative, exponent, DECIMALS);
    std::memset(o, ' ', 32);
    if (WIDE) {
        exp_write<DECIMALS>(o + width - n, negative, digits, exponent);
        return o + width;
    }
    const size_t pad = (size_t)width > n ? (size_t)width - n : 0;
    return exp_write<DECIMALS>(o + pad, negative, digits, exponent);
}

template <int DECIMALS>
char* exp_padded_call(char* o, double x, int width) {
    return width >= exp_longest(DECIMALS) ? exp_padded_of<DECIMALS, true>(o, x, width)
                                          : exp_padded_of<DECIMALS, false>(o, x, width);
}

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr bool LITTLE_ENDIAN_TARGET = true;
#else
constexpr bool LITTLE_ENDIAN_TARGET = false;
#endif

// "%<width>.3e" of x at o, which has room for 64 characters, width 11 to 32, in four stores: the
// blanks, the digits with the point, the exponent over the digits' tail, and the sign or a blank.
// The end of the text, or nullptr.
QUICK_INLINE char* exp_field3(char* o, double x, int width) {
    static const char zeros[2][10] = {{' ', '0', '.', '0', '0', '0', 'e', '+', '0', '0'},
                                      {'-', '0', '.', '0', '0', '0', 'e', '+', '0', '0'}};
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    if ((bits << 1) == 0) {
        // Zero, the most common number of a report, with its sign.
        std::memset(o, ' ', 32);
        std::memcpy(o + width - 10, zeros[bits >> 63], 10);
        return o + width;
    }
    uint32_t digits;
    int exponent;
    if (!exp_parts(x, 3, &digits, &exponent)) return nullptr;
    const uint64_t body = tables.four[digits];
    const int k = exponent - EXPONENT_LOW;
    char* end = o + width;
    char* tail = end - tables.exponent_length[k];
    std::memset(o, ' ', 32);
    std::memcpy(tail - 5, &body, 8);
    std::memcpy(tail, &tables.exponent_text[k], 8);
    tail[-6] = std::signbit(x) ? '-' : ' ';
    return end;
}

char* (*const exp_texts[])(char*, double) = {exp_text_of<0>, exp_text_of<1>, exp_text_of<2>,
                                             exp_text_of<3>, exp_text_of<4>, exp_text_of<5>,
                                             exp_text_of<6>, exp_text_of<7>, exp_text_of<8>};
char* (*const exp_paddeds[])(char*, double, int) = {
    exp_padded_call<0>, exp_padded_call<1>, exp_padded_call<2>, exp_padded_call<3>, exp_padded_call<4>,
    exp_padded_call<5>, exp_padded_call<6>, exp_padded_call<7>, exp_padded_call<8>};

}  // namespace

char* exp_text(char* out, double x, int decimals) {
    if (decimals >= 0 && decimals <= 8)
        if (char* end = exp_texts[decimals](out, x)) return end;
    if (std::isfinite(x)) {
        std::to_chars_result r = std::to_chars(out, out + 32, x, std::chars_format::scientific, decimals);
        if (r.ec == std::errc()) return r.ptr;
    }
    const int n = std::snprintf(out, 32, "%.*e", decimals, x);
    return out + (n < 0 ? 0 : n < 32 ? n : 31);
}

void TextBlock::exp_real(double x, int decimals, int width) { exp_reals(&x, 1, decimals, width); }

void TextBlock::exp_reals(const double* x, size_t n, int decimals, int width) {
    // The usual "%12.3e", with little to do before it.
    if (LITTLE_ENDIAN_TARGET && decimals == 3 && width >= exp_longest(3) && width <= 32 && n <= 1024) {
        if (n * (size_t)width + 64 > limit - used) flush();
        char* o = text + used;
        for (size_t i = 0; i < n; i++) {
            char* end = exp_field3(o, x[i], width);
            if (!end) {
                used = (size_t)(o - text);
                exp_reals_other(x + i, n - i, decimals, width);
                return;
            }
            o = end;
        }
        used = (size_t)(o - text);
        return;
    }
    exp_reals_other(x, n, decimals, width);
}

namespace {
// Copies n bytes, the short ones of a line's start without a library call.
QUICK_INLINE void copy_short(char* to, const char* from, size_t n) {
    if (n >= 16 && n <= 32) {
        std::memcpy(to, from, 16);
        std::memcpy(to + n - 16, from + n - 16, 16);
    } else if (n >= 8 && n < 16) {
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
    } else {
        std::memcpy(to, from, n);
    }
}
}  // namespace

void TextBlock::exp_lines(const char* heads, size_t head_n, const float* values, size_t stride, size_t count,
                          const double* factors, size_t n, int decimals, int width) {
    const bool quick =
        LITTLE_ENDIAN_TARGET && decimals == 3 && width >= exp_longest(3) && width <= 32 && n <= 1024;
    // The longest line the quick way writes, with the room a field's writing may pass its end.
    const size_t most = quick ? head_n + n * (size_t)width + 64 : 0;
    std::vector<double> x;
    for (size_t i = 0; i < count;) {
        if (quick && most > limit - used) flush();
        // As many lines as surely fit, with the place of the text in a local.
        const size_t fit = quick ? (limit - used) / most : 0;
        if (fit > 0) {
            const size_t last = std::min(count, i + fit);
            char* o = text + used;
            for (; i < last; i++) {
                const float* v = values + i * stride;
                char* const line = o;
                copy_short(o, heads + i * head_n, head_n);
                o += head_n;
                size_t k = 0;
                for (; k < n; k++) {
                    char* end = exp_field3(o, (double)v[k] * factors[k], width);
                    if (!end) break;
                    o = end;
                }
                if (k < n) {
                    // A number the exact conversion writes: the line again the long way.
                    o = line;
                    break;
                }
                *o++ = '\n';
            }
            used = (size_t)(o - text);
            if (i == last) continue;
        }
        x.resize(n);
        const float* v = values + i * stride;
        for (size_t k = 0; k < n; k++) x[k] = (double)v[k] * factors[k];
        write(heads + i * head_n, head_n);
        exp_reals(x.data(), n, decimals, width);
        write("\n", 1);
        i++;
    }
}

void TextBlock::exp_reals_other(const double* x, size_t n, int decimals, int width) {
    const bool quick = width >= 0 && width <= 32 && decimals >= 0 && decimals <= 8;
    char* (*const one)(char*, double, int) = quick ? exp_paddeds[decimals] : nullptr;
    for (size_t i = 0; i < n; i++) {
        if (quick) {
            // The place of the text in a local: the block's stores could be the members' for
            // all the compiler knows.
            char* o = text + used;
            char* const last = text + limit - 64;
            for (; i < n; i++) {
                if (o > last) {
                    used = (size_t)(o - text);
                    flush();
                    o = text;
                }
                char* end = one(o, x[i], width);
                if (!end) break;
                o = end;
            }
            used = (size_t)(o - text);
            if (i == n) break;
        }
        // The exact conversion of the formatted output.
        printf("%*.*e", width, decimals, x[i]);
    }
}

std::string real_text_exact(double x) {
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x > 0 ? "inf" : "-inf";
    char b[32];
    int digits = 1;
    for (; digits < 17; digits++) {
        std::snprintf(b, sizeof b, "%.*g", digits, x);
        if (std::strtod(b, nullptr) == x) break;
    }
    // At least %g's six, so that the form is %g's (100, not 1e+02).
    std::snprintf(b, sizeof b, "%.*g", digits < 6 ? 6 : digits, x);
    return b;
}

std::string byte_size_text(uint64_t bytes, bool up) {
    const uint64_t kb = 1024, mb = kb * kb;
    if (bytes < mb) return std::to_string(bytes / kb + (up && bytes % kb ? 1 : 0)) + " KB";
    const uint64_t rest = (bytes % mb) * 10;
    const uint64_t tenths = bytes / mb * 10 + rest / mb + (up && rest % mb ? 1 : 0);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " MB";
}
