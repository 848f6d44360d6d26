// Parsers, typed token readers and formatters of numbers, times of day (seconds 0 to 86400)
// and days of a 365-day year (1 = Jan 1 to 365 = Dec 31).
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/Reader.h"

extern const char* const month_names[12];    // "Jan" .. "Dec"
extern const int16_t month_days[12];         // 31, 28, 31, ...
extern const int16_t month_days_before[12];  // 0, 31, 59, ...

// Parsers: 0 good, 1 bad; they never report.
int parse_double(const char* text, double* value);  // decimal number using the whole text; bad gives 0
int parse_float(const char* text, float* value);    // parse_double within the float range; bad gives 0
int parse_long(const char* text, int32_t* value);   // strtol base 0 over the whole text, 32-bit; bad gives 0
int parse_int(const char* text, int* value);        // as parse_long
int parse_short(const char* text, int16_t* value);  // parse_long within -32768..32767; bad gives 0
int parse_time_hms(const char* text, int32_t* seconds);  // "h:mm:ss" or "hh:mm:ss", at most 24:00:00
int parse_date_mmmdd(const char* text, int32_t* day);    // "Jan05", "feb 28"; bad gives 1
int parse_date_mmdd(const char* text, int32_t* day);     // "1/5" to "12/31"; bad gives 0

// The forms of a date parse_date accepts, combined.
enum : int {
    DATE_MMDD = 1,        // "1/5" to "12/31"
    DATE_MMMDD = 2,       // "Jan05", "feb 28"
    DATE_DAY_NUMBER = 4,  // a day of the year, 1 to 365, as parse_int reads it
};
// The date of a text in one of the forms given. With "Jan05" and day numbers, a text whose
// third character is a letter is taken for "Jan05", any other for a number; with "m/d" and
// another form, a text holding "/" is taken for "m/d". Bad gives 1 and *day what the form's
// parser gives: 0 ("m/d"), 1 ("Jan05"), the number outside 1..365 or 0 (day numbers).
int parse_date(const char* text, int forms, int32_t* day);

// The forms of a time of day parse_time accepts besides "h:mm:ss" and "hh:mm:ss".
enum : int {
    TIME_HM = 1,            // "h:mm" and "hh:mm" as well
    TIME_SECONDS = 2,       // seconds 0 to 86400 as parse_long reads them ("3600")
    TIME_SECONDS_REAL = 4,  // a whole number of seconds 0 to 86400 as parse_double reads it ("3.6e3")
    TIME_WHOLE = 8,         // nothing may follow the seconds (or the minutes of "hh:mm")
};
// The time of a text: a text whose second or third character is ":" is read as hours,
// minutes and seconds (what follows the seconds is not looked at unless TIME_WHOLE is given),
// any other as seconds when the forms take them. Bad gives 1 and *seconds -1.
int parse_time(const char* text, int forms, int32_t* seconds);

// Typed readers: take the next token with read_token (the mode given) and report a bad one as
// ERROR with the token; in a read that names its values (reader_values_named) the report also
// names the field given, the value's place on its line, the line and the file ("Bad float
// value: nan for molar mass, value 4, in line 6 of office.lb0"). The end of the data reads as
// an empty token: 0 without a report of their own (read_date reports it; in a read that names its
// values the token reader reports the data's early end once).
double read_double(int mode, const char* field = nullptr);
float read_float(int mode, const char* field = nullptr);
// read_int's token when it is not a plain decimal integer (read_token_long), or none is left.
int read_int_other(int mode, const char* field);
// A plain decimal integer is read in the caller, the field's name left to a refusal.
inline int read_int(int mode, const char* field = nullptr) {
    int32_t v;
    return read_token_long(mode, INT32_MIN, INT32_MAX, &v) ? v : read_int_other(mode, field);
}
int32_t read_long(int mode, const char* field = nullptr);
int16_t read_short(int mode, const char* field = nullptr);
// A 16-bit field's token read whole: a number outside 16 bits is given as written (within 32
// bits) for the caller to refuse naming its field; a token that is no integer is read_short's
// ERROR and 0.
int32_t read_short_wide(int mode, const char* field = nullptr);
uint16_t read_ushort(int mode, const char* field = nullptr);
uint8_t read_byte(int mode, const char* field = nullptr);
int32_t read_time(int mode,
                  const char* field = nullptr);  // "h:mm:ss", "hh:mm:ss" or seconds; 0 after a report
int32_t read_date(int mode, const char* field = nullptr);       // "Jan05" or 1..365
int32_t read_date_mmdd(int mode, const char* field = nullptr);  // "m/d"; 0 after a report

// Time helpers; a time outside 0..86400 is FATAL "invalid time: ".
void time_split_hms(int32_t time, int16_t* hours, int16_t* minutes, int16_t* seconds);
int16_t time_hours_part(int32_t time);
int16_t time_minutes_part(int32_t time);
int16_t time_seconds_part(int32_t time);
// Writes "h:m:s" with each part zero-padded below 10; no range check.
void time_format_hms(char* buffer, size_t size, int hours, int minutes, int seconds);

int date_month(int32_t day);  // 1..12
int date_day_of_month(int32_t day);
// 1 when day lies outside first..last; last below first wraps over the year's end.
int day_outside_range(int32_t day, int32_t first, int32_t last);

// Formatters return static storage. Two alternating results: fmt_long, fmt_float_width,
// fmt_time_hms, fmt_date_md. One result: fmt_real, fmt_real_fixed, fmt_real_sig, fmt_date_mmmdd.
const char* fmt_long(int32_t n);                     // "%ld"
const char* fmt_real(double x, int digits);          // "%.*g"
const char* fmt_float_width(double x, int width);    // "%<width>g"
const char* fmt_real_fixed(double x, int decimals);  // 0.05 -> ".05", 100.00 -> "100"
const char* fmt_real_sig(double x, int digits);      // 987,2 -> "990"; 0.0123,3 -> ".0123"
const char* fmt_time_hms(int32_t time);              // "hh:mm:ss"; 86400 -> "24:00:00"
const char* fmt_date_mmmdd(int32_t day);             // "Jan05"
const char* fmt_date_md(int32_t day);                // "1/5"
