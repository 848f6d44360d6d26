// Parsers, typed token readers and formatters of numbers, times and dates.
#include "core/Parse.h"
#include "core/Printf.h"

#include <cctype>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/Error.h"
#include "core/Reader.h"

const char* const month_names[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const int16_t month_days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
const int16_t month_days_before[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

static const double FLOAT_LIMIT = 3.4028235e38;
enum { TOKEN_SIZE = 256 };

static bool is_digit(char c) { return c >= '0' && c <= '9'; }

// ---------------------------------------------------------------------------------------------
// Parsers

// The usual short number ("293.150", "6.0800e-04", unsigned) at once: at most 15 digits and a
// power of ten up to 22 are exact doubles, so their one product or quotient is rounded as the
// text is. Returns where the number stops (before end when another character follows it), or
// nullptr when the text is not of that kind (or the arithmetic may round twice).
static const char* decimal_scan(const char* p, const char* end, double* value) {
#if defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD == 0
    static const double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    // The digits before the point, then those after it; leading zeros count for nothing
    // but the scale.
    const char* start = p;
    while (p < end && is_digit(*p)) p++;
    const char* int_end = p;
    const char* frac = p;
    if (p < end && *p == '.') {
        frac = ++p;
        while (p < end && is_digit(*p)) p++;
    }
    const char* frac_end = p;
    if (int_end == start && frac_end == frac) return nullptr;
    uint64_t mantissa = 0;
    int digits = 0;
    const char* q = start;
    while (q < int_end && *q == '0') q++;
    if (q == int_end) {
        q = frac;
        while (q < frac_end && *q == '0') q++;
        digits = (int)(frac_end - q);
    } else {
        digits = (int)(int_end - q) + (int)(frac_end - frac);
    }
    if (digits > 15) return nullptr;
    for (; q < int_end; q++) mantissa = mantissa * 10 + (uint64_t)(*q - '0');
    for (q = q < frac ? frac : q; q < frac_end; q++) mantissa = mantissa * 10 + (uint64_t)(*q - '0');
    int scale = -(int)(frac_end - frac);
    if (p < end && (*p == 'e' || *p == 'E')) {
        p++;
        bool minus = p < end && *p == '-';
        if (p < end && (*p == '+' || *p == '-')) p++;
        if (p == end || !is_digit(*p)) return nullptr;
        int e = 0;
        for (; p < end && is_digit(*p); p++) {
            if (e > 1000) return nullptr;
            e = e * 10 + (*p - '0');
        }
        scale += minus ? -e : e;
    }
    if (mantissa == 0) {
        *value = 0.0;
        return p;
    }
    if (scale < -22 || scale > 22) return nullptr;
    double m = (double)mantissa;
    *value = scale < 0 ? m / powers[-scale] : m * powers[scale];
    return p;
#else
    (void)p;
    (void)end;
    (void)value;
    return nullptr;
#endif
}

// decimal_scan over the whole of p..end.
static bool decimal_exact(const char* p, const char* end, double* value) {
    return decimal_scan(p, end, value) == end;
}

int parse_double(const char* text, double* value) {
    *value = 0.0;
    // Plain decimal notation only (no hexadecimal, inf or nan), read without the locale so
    // that every platform reads alike.
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) p++;
    bool negative = *p == '-';
    if (*p == '+' || *p == '-') p++;
    const char* digits = p;
    const char* end = digits + std::strlen(digits);
    double d;
    if (decimal_exact(digits, end, &d)) {
        *value = negative ? -d : d;
        return 0;
    }
    bool nonzero = false;
    for (; *p; p++) {
        if (*p >= '1' && *p <= '9')
            nonzero = true;
        else if (*p != '0' && *p != '.' && *p != 'e' && *p != 'E' && *p != '+' && *p != '-')
            return 1;
        if (*p == 'e' || *p == 'E') {
            // Only the mantissa decides whether the number is zero.
            for (const char* q = p; *q; q++)
                if (!is_digit(*q) && !std::strchr("eE+-.", *q)) return 1;
            break;
        }
    }
    if (digits == end || *digits == '+' || *digits == '-') return 1;
    std::from_chars_result r = std::from_chars(digits, end, d, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != end) return 1;
    // Out of range as the C library says: too large, or too small to keep full precision.
    if (std::isinf(d) || (d == 0.0 && nonzero) || (d != 0.0 && d < DBL_MIN)) return 1;
    *value = negative ? -d : d;
    return 0;
}

int parse_float(const char* text, float* value) {
    double d;
    *value = 0.0f;
    if (parse_double(text, &d) || std::fabs(d) > FLOAT_LIMIT) return 1;
    *value = (float)d;
    return 0;
}

int parse_long(const char* text, int32_t* value) {
    *value = 0;
    // Plain decimal digits are read here; anything else (blanks, hexadecimal, octal) by strtoll.
    const char* p = text;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') p++;
    if (is_digit(p[0]) && (p[0] != '0' || !p[1])) {
        int64_t v = 0;
        for (; is_digit(*p) && v <= INT32_MAX + 1LL; p++) v = v * 10 + (*p - '0');
        if (*p) {
            if (!is_digit(*p)) return 1;
        } else {
            if (negative) v = -v;
            if (v < INT32_MIN || v > INT32_MAX) return 1;
            *value = (int32_t)v;
            return 0;
        }
    }
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(text, &end, 0);
    if (end == text || *end || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return 1;
    *value = (int32_t)v;
    return 0;
}

int parse_int(const char* text, int* value) {
    int32_t v;
    int bad = parse_long(text, &v);
    *value = v;
    return bad;
}

int parse_short(const char* text, int16_t* value) {
    int32_t v;
    *value = 0;
    if (parse_long(text, &v) || v < -32768 || v > 32767) return 1;
    *value = (int16_t)v;
    return 0;
}

int parse_time_hms(const char* text, int32_t* seconds) {
    const char* p = text;
    if (!is_digit(p[0])) return 1;
    int32_t h;
    if (p[1] == ':') {
        h = p[0] - '0';
        p += 2;
    } else {
        if (!is_digit(p[1])) return 1;
        h = (p[0] - '0') * 10 + (p[1] - '0');
        if (h > 24 || p[2] != ':') return 1;
        p += 3;
    }
    if (p[0] < '0' || p[0] > '5' || !is_digit(p[1]) || p[2] != ':') return 1;
    int32_t m = (p[0] - '0') * 10 + (p[1] - '0');
    p += 3;
    if (p[0] < '0' || p[0] > '5' || !is_digit(p[1])) return 1;
    int32_t s = (p[0] - '0') * 10 + (p[1] - '0');
    int32_t total = h * 3600 + m * 60 + s;
    if (total > 86400) return 1;
    *seconds = total;
    return 0;
}

int parse_date_mmmdd(const char* text, int32_t* day) {
    *day = 1;
    char letters[4] = "";
    int nl = 0, nd = 0, d = 0;
    for (const char* p = text; *p; p++) {
        unsigned char c = (unsigned char)*p;
        if (std::isalpha(c)) {
            if (nl == 3) return 1;
            letters[nl] = (char)(nl == 0 ? std::toupper(c) : std::tolower(c));
            nl++;
        } else if (is_digit((char)c)) {
            if (nd == 2) return 1;
            d = d * 10 + (c - '0');
            nd++;
        } else if (c != ' ') {
            return 1;
        }
    }
    letters[nl] = '\0';
    for (int m = 0; m < 12; m++) {
        if (std::strcmp(letters, month_names[m]) != 0) continue;
        if (d < 1 || d > month_days[m]) return 1;
        *day = month_days_before[m] + d;
        return 0;
    }
    return 1;
}

int parse_date_mmdd(const char* text, int32_t* day) {
    *day = 0;
    int32_t month = 0, d = 0;
    bool slash = false;
    for (const char* p = text; *p; p++) {
        if (is_digit(*p)) {
            int32_t& v = slash ? d : month;
            if (v < 1000) v = v * 10 + (*p - '0');
        } else if (*p == '/' && !slash) {
            slash = true;
        } else {
            return 1;
        }
    }
    if (month < 1 || month > 12 || d < 1 || d > month_days[month - 1]) return 1;
    *day = month_days_before[month - 1] + d;
    return 0;
}

int parse_date(const char* text, int forms, int32_t* day) {
    const bool letters =
        (forms & DATE_MMMDD) && std::strlen(text) >= 3 && std::isalpha((unsigned char)text[2]);
    if ((forms & DATE_MMDD) && (forms == DATE_MMDD || (!letters && std::strchr(text, '/'))))
        return parse_date_mmdd(text, day);
    if ((forms & DATE_MMMDD) && (letters || !(forms & DATE_DAY_NUMBER))) return parse_date_mmmdd(text, day);
    if (forms & DATE_DAY_NUMBER) {
        int v;
        const int bad = parse_int(text, &v) != 0 || v < 1 || v > 365;
        *day = v;
        return bad;
    }
    *day = 0;
    return 1;
}

int parse_time(const char* text, int forms, int32_t* seconds) {
    *seconds = -1;
    int32_t t = 0;
    if (text[0] && (text[1] == ':' || (text[1] && text[2] == ':'))) {
        // "h:mm:ss" is 7 characters, "hh:mm:ss" 8.
        const size_t whole = text[1] == ':' ? 7 : 8;
        if ((forms & TIME_WHOLE) && std::strlen(text) > whole) return 1;
        if (!parse_time_hms(text, &t)) {
            *seconds = t;
            return 0;
        }
        // "hh:mm" is "hh:mm:00".
        char longer[16];
        if (!(forms & TIME_HM) || std::strlen(text) > 5) return 1;
        std::snprintf(longer, sizeof longer, "%s:00", text);
        if (parse_time_hms(longer, &t)) return 1;
    } else if (forms & TIME_SECONDS) {
        if (parse_long(text, &t) || t < 0 || t > 86400) return 1;
    } else if (forms & TIME_SECONDS_REAL) {
        double s = 0;
        if (parse_double(text, &s) || !(s >= 0 && s <= 86400) || s != std::floor(s)) return 1;
        t = (int32_t)s;
    } else {
        return 1;
    }
    *seconds = t;
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Typed readers

// The next token in the given mode; the empty text at the end of the data.
static void token_take(int mode, char* token) {
    token[0] = '\0';
    read_token(token, mode, TOKEN_SIZE);
}

// The next token: read in place when the reader can, else copied into token. *length gets its
// length; 0 at the end of the data.
static const char* token_get(int mode, char* token, int64_t* length) {
    const char* view = read_token_view(mode, length, TOKEN_SIZE - 1);
    if (view) return view;
    token_take(mode, token);
    *length = (int64_t)std::strlen(token);
    return token;
}

// The token as a C text in token (a copy when it was read in place).
static const char* token_text(const char* text, int64_t length, char* token) {
    if (text != token) {
        std::memcpy(token, text, (size_t)length);
        token[length] = '\0';
    }
    return token;
}

// parse_long's plain decimal case on a token of the given length: an optional sign and at
// most ten digits, no leading zero. False when the token is of another kind.
static bool plain_long(const char* p, int64_t length, int32_t* value) {
    const char* end = p + length;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') p++;
    if (p == end || end - p > 10 || (*p == '0' && end - p > 1)) return false;
    int64_t v = 0;
    for (; p < end; p++) {
        if (!is_digit(*p)) return false;
        v = v * 10 + (*p - '0');
    }
    if (negative) v = -v;
    if (v < INT32_MIN || v > INT32_MAX) return false;
    *value = (int32_t)v;
    return true;
}

// parse_long on a token of the given length; 0 good, 1 bad (token then holds its text).
static int token_long(const char* text, int64_t length, char* token, int32_t* value) {
    if (plain_long(text, length, value)) return 0;
    return parse_long(token_text(text, length, token), value);
}

// parse_double on a token of the given length; 0 good, 1 bad (token then holds its text).
static int token_double(const char* text, int64_t length, char* token, double* value) {
    const char* p = text;
    const char* end = text + length;
    if (is_digit(*p) || *p == '.' || *p == '-' || *p == '+') {
        bool negative = *p == '-';
        if (*p == '+' || *p == '-') p++;
        double d;
        if (decimal_exact(p, end, &d)) {
            *value = negative ? -d : d;
            return 0;
        }
    }
    return parse_double(token_text(text, length, token), value);
}

// ERROR before + token + after; in a read that names its values (reader_values_named: a library
// or project file) also the field and the value's place: " for <field>, value 4, in line 7 of
// <file>".
static void token_report(const char* before, const char* token, const char* after, const char* field) {
    std::string text = std::string(before) + token + after;
    if (reader_values_named && reader_is_open()) {
        if (field && *field) text += std::string(" for ") + field;
        text += ", " + reader_token_where();
    }
    error_report(SEV_ERROR, __FILE__, __LINE__, text.c_str(), "");
}

// The next token when the reader takes it in place and it is a short decimal number (see
// decimal_scan) of at most limit in size; else false and read_token gives the same token.
static bool token_real(int mode, double limit, double* value) {
    const char* end;
    const char* start = read_token_peek(mode, &end);
    if (!start) return false;
    const char* p = start;
    bool negative = *p == '-';
    if (*p == '+' || *p == '-') p++;
    double d;
    const char* stop = decimal_scan(p, end, &d);
    if (!stop || stop - start > TOKEN_SIZE - 1 || d > limit || !read_token_end(stop)) return false;
    *value = negative ? -d : d;
    return true;
}

double read_double(int mode, const char* field) {
    double d;
    if (token_real(mode, DBL_MAX, &d)) return d;
    char token[TOKEN_SIZE];
    int64_t n;
    const char* text = token_get(mode, token, &n);
    if (!n) return 0.0;
    if (token_double(text, n, token, &d)) token_report("", token, " is not a (valid) number", field);
    return d;
}

float read_float(int mode, const char* field) {
    double d;
    if (token_real(mode, FLOAT_LIMIT, &d)) return (float)d;
    char token[TOKEN_SIZE];
    int64_t n;
    const char* text = token_get(mode, token, &n);
    if (!n) return 0.0f;
    if (token_double(text, n, token, &d)) {
        token_report("Bad float value: ", token, "", field);
        return 0.0f;
    }
    if (std::fabs(d) > FLOAT_LIMIT) {
        token_report("Bad float value: ", token_text(text, n, token), "", field);
        return d > 0 ? HUGE_VALF : -HUGE_VALF;
    }
    return (float)d;
}

int read_int_other(int mode, const char* field) {
    int32_t v;
    if (read_token_long(mode, INT32_MIN, INT32_MAX, &v)) return v;
    char token[TOKEN_SIZE];
    int64_t n;
    const char* text = token_get(mode, token, &n);
    if (!n) return 0;
    if (token_long(text, n, token, &v)) token_report("Bad integer: ", token, "", field);
    return v;
}

int32_t read_long(int mode, const char* field) {
    int32_t v;
    if (read_token_long(mode, INT32_MIN, INT32_MAX, &v)) return v;
    char token[TOKEN_SIZE];
    int64_t n;
    const char* text = token_get(mode, token, &n);
    if (!n) return 0;
    if (token_long(text, n, token, &v)) token_report("Bad long integer: ", token, "", field);
    return v;
}

// The token as a 32-bit integer checked against lo..hi; a number outside is reported and
// returned as it is (the caller cuts it), no number is reported and gives 0.
static int32_t read_ranged(int mode, int32_t lo, int32_t hi, const char* message, const char* field) {
    int32_t v;
    if (read_token_long(mode, lo, hi, &v)) return v;
    char token[TOKEN_SIZE];
    int64_t n;
    const char* text = token_get(mode, token, &n);
    if (!n) return 0;
    if (token_long(text, n, token, &v) || v < lo || v > hi)
        token_report(message, token_text(text, n, token), "", field);
    return v;
}

int16_t read_short(int mode, const char* field) {
    return (int16_t)(uint16_t)read_ranged(mode, -32768, 32767, "Bad short integer: ", field);
}

int32_t read_short_wide(int mode, const char* field) {
    return read_ranged(mode, INT32_MIN, INT32_MAX, "Bad short integer: ", field);
}

uint16_t read_ushort(int mode, const char* field) {
    return (uint16_t)read_ranged(mode, 0, 65535, "Bad short unsigned integer: ", field);
}

uint8_t read_byte(int mode, const char* field) {
    return (uint8_t)read_ranged(mode, 0, 255, "Bad 8-bit unsigned integer: ", field);
}

int32_t read_time(int mode, const char* field) {
    char token[TOKEN_SIZE];
    int64_t n;
    const char* text = token_get(mode, token, &n);
    if (!n) return 0;
    token_text(text, n, token);
    int32_t t;
    if (parse_time(token, TIME_SECONDS, &t)) {
        token_report("", token, " is not a valid time", field);
        return 0;
    }
    return t;
}

int32_t read_date(int mode, const char* field) {
    char token[TOKEN_SIZE];
    token_take(mode, token);
    int32_t day;
    if (parse_date(token, DATE_MMMDD | DATE_DAY_NUMBER, &day))
        token_report("", token, " is not a valid date", field);
    return day;
}

int32_t read_date_mmdd(int mode, const char* field) {
    char token[TOKEN_SIZE];
    token_take(mode, token);
    if (!token[0]) return 0;
    int32_t day;
    if (parse_date(token, DATE_MMDD, &day)) token_report("", token, " is not a valid mm/dd date", field);
    return day;
}

// ---------------------------------------------------------------------------------------------
// Times and dates

static void time_check(int32_t time) {
    if (time >= 0 && time <= 86400) return;
    char text[16];
    std::snprintf(text, sizeof text, "%ld", (long)time);
    error_report(SEV_FATAL, __FILE__, __LINE__, "invalid time: ", text, "");
}

void time_split_hms(int32_t time, int16_t* hours, int16_t* minutes, int16_t* seconds) {
    time_check(time);
    *hours = (int16_t)(time / 3600);
    *minutes = (int16_t)((time / 60) % 60);
    *seconds = (int16_t)(time % 60);
}

int16_t time_hours_part(int32_t time) {
    time_check(time);
    return (int16_t)(time / 3600);
}

int16_t time_minutes_part(int32_t time) {
    time_check(time);
    return (int16_t)((time / 60) % 60);
}

int16_t time_seconds_part(int32_t time) {
    time_check(time);
    return (int16_t)(time % 60);
}

void time_format_hms(char* buffer, size_t size, int hours, int minutes, int seconds) {
    std::snprintf(buffer, size, "%s%d:%s%d:%s%d", hours <= 9 ? "0" : "", hours, minutes <= 9 ? "0" : "",
                  minutes, seconds <= 9 ? "0" : "", seconds);
}

int date_month(int32_t day) {
    for (int m = 1; m < 12; m++)
        if (month_days_before[m] >= day) return m;
    return 12;
}

int date_day_of_month(int32_t day) { return day - month_days_before[date_month(day) - 1]; }

int day_outside_range(int32_t day, int32_t first, int32_t last) {
    if (last >= first) return (day < first || day > last) ? 1 : 0;
    return (day > last && day < first) ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------
// Formatters

const char* fmt_long(int32_t n) {
    static char slots[2][12];
    static int next = 0;
    char* out = slots[next];
    next ^= 1;
    std::snprintf(out, sizeof slots[0], "%ld", (long)n);
    return out;
}

const char* fmt_real(double x, int digits) {
    static char out[64];
    std::snprintf(out, sizeof out, "%.*g", digits, x);
    return out;
}

const char* fmt_float_width(double x, int width) {
    static char slots[2][32];
    static int next = 0;
    char* out = slots[next];
    next ^= 1;
    text_printf(out, sizeof slots[0], "%*g", width, x);
    return out;
}

static const char* fmt_store(const std::string& text) {
    static char out[512];
    std::snprintf(out, sizeof out, "%s", text.c_str());
    return out;
}

// Removes trailing zeros of the fraction and then a trailing point.
static void fraction_trim(std::string& s) {
    if (s.find('.') == std::string::npos) return;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
}

const char* fmt_real_fixed(double x, int decimals) {
    if (decimals < 0) decimals = 0;
    if (decimals > 60) decimals = 60;
    char tmp[400];
    std::snprintf(tmp, sizeof tmp, "%.*f", decimals, x);
    const char* p = tmp;
    bool negative = false;
    if (*p == '-') {
        negative = true;
        p++;
    }
    if (p[0] == '0' && (p[1] == '.' || p[1] == '\0')) p++;  // no zero before the point
    std::string s = p;
    fraction_trim(s);
    if (s.empty()) s = "0";
    if (negative && s != "0") s = "-" + s;
    return fmt_store(s);
}

const char* fmt_real_sig(double x, int digits) {
    static char out[512];
    if (digits < 1) digits = 1;
    if (digits > 40) digits = 40;
    if (x == 0) return std::strcpy(out, "0");
    if (!std::isfinite(x)) {
        std::snprintf(out, sizeof out, "%.*e", digits - 1, x);
        return out;
    }
    // [-]d.ddde[+-]xx, the digits printf gives, by the exact conversion of the C++ library.
    char tmp[80];
    std::to_chars_result r = std::to_chars(tmp, tmp + sizeof tmp - 1, x, std::chars_format::scientific, digits - 1);
    if (r.ec != std::errc()) r.ptr = tmp + std::snprintf(tmp, sizeof tmp, "%.*e", digits - 1, x);
    *r.ptr = '\0';
    const char* p = tmp;
    const bool negative = *p == '-';
    if (negative) p++;
    char mant[48];
    int nd = 0;
    for (; *p && *p != 'e'; p++)
        if (is_digit(*p) && nd < (int)sizeof mant) mant[nd++] = *p;
    const int decpt = (*p == 'e' ? std::atoi(p + 1) : 0) + 1;
    bool all_zero = true;
    for (int i = 0; i < nd; i++) all_zero = all_zero && mant[i] == '0';
    if (all_zero) return std::strcpy(out, "0");

    char* o = out;
    char* const last = out + sizeof out - 1;
    auto put = [&](char c) {
        if (o < last) *o++ = c;
    };
    if (negative) put('-');
    bool point = false;
    if (decpt <= 0) {
        put('.');
        point = true;
        for (int i = 0; i < -decpt; i++) put('0');
        for (int i = 0; i < nd; i++) put(mant[i]);
    } else if (decpt >= nd) {
        for (int i = 0; i < nd; i++) put(mant[i]);
        for (int i = 0; i < decpt - nd; i++) put('0');
    } else {
        for (int i = 0; i < nd; i++) {
            if (i == decpt) {
                put('.');
                point = true;
            }
            put(mant[i]);
        }
    }
    // The fraction's trailing zeros go, then a trailing point.
    if (point) {
        while (o > out && o[-1] == '0') o--;
        if (o > out && o[-1] == '.') o--;
    }
    *o = '\0';
    return out;
}

const char* fmt_time_hms(int32_t time) {
    static char slots[2][12];
    static int next = 0;
    time_check(time);
    char* out = slots[next];
    next ^= 1;
    int32_t hours = time / 3600, minutes = time / 60;
    out[0] = (char)('0' + hours / 10);
    out[1] = (char)('0' + hours % 10);
    out[2] = ':';
    out[3] = (char)('0' + (minutes / 10) % 6);
    out[4] = (char)('0' + minutes % 10);
    out[5] = ':';
    out[6] = (char)('0' + (time / 10) % 6);
    out[7] = (char)('0' + time % 10);
    out[8] = '\0';
    return out;
}

const char* fmt_date_mmmdd(int32_t day) {
    static char out[24];
    std::snprintf(out, sizeof out, "%s%02d", month_names[date_month(day) - 1], date_day_of_month(day));
    return out;
}

const char* fmt_date_md(int32_t day) {
    static char slots[2][24];
    static int next = 0;
    char* out = slots[next];
    next ^= 1;
    std::snprintf(out, sizeof slots[0], "%d/%d", date_month(day), date_day_of_month(day));
    return out;
}
