// Shared grammar of the project and library file sections.
#include "project/Sections.h"
#include "core/Printf.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/Error.h"
#include "core/Parse.h"
#include "core/Reader.h"
#include "core/Utils.h"
#include "model/Zones.h"
#include "project/SharedWriters.h"

void* section_record_alloc(PoolBlock** pool, size_t size, const char* tag) {
    section_pool_ready(pool);
    // Pool room comes zeroed.
    return pool_alloc(pool, size, tag);
}

void section_count_write(FILE* f, int32_t n, const char* title) {
    file_printf(f, "%d ! %s\n", (int)n, title);
}

void section_end_write(FILE* f) { file_printf(f, "%d\n", (int)SECTION_END); }

bool section_data_any() { return reader_holds(1) != 0; }

bool section_count_fits(int64_t n) {
    if (n <= 0 || reader_holds(2 * n)) return true;
    // A file cut after its count line ends where its data should be: said so, rather than the
    // count refused.
    reader_data_ends_here();
    return false;
}

void section_invalid_report(const char* message, int32_t number) {
    char text[16];
    std::snprintf(text, sizeof text, "%ld", (long)number);
    error_report(SEV_ERROR, __FILE__, __LINE__, message, text, "");
}

namespace {

// " in line L of <file>" for a line of the open file, or "" for none.
struct LinePlace {
    char text[48] = "";
    const char* file = "";
    explicit LinePlace(int64_t at) {
        if (at <= 0 || !reader_has_place()) return;
        std::snprintf(text, sizeof text, " in line %lld of ", (long long)at);
        file = reader_file_path();
    }
};

// The place of a value marked when it was read (section_token_mark; SECTION_LAST_TOKEN: the
// token read last); none for a mark below 0.
LinePlace mark_place(int64_t mark) {
    if (mark == SECTION_LAST_TOKEN) mark = section_token_mark();
    return LinePlace(mark >= 0 && reader_has_place() ? reader_line_at(mark) : 0);
}

}  // namespace

int64_t section_token_mark() { return reader_has_place() ? reader_tell() : -1; }

const char* section_token_place() {
    static std::string place;
    const LinePlace at(reader_token_line());
    place = std::string(at.text) + at.file;
    return place.c_str();
}

const char* section_mark_place(int64_t mark) {
    if (mark == SECTION_LAST_TOKEN) return section_token_place();
    static std::string place;
    const LinePlace at = mark_place(mark);
    place = std::string(at.text) + at.file;
    return place.c_str();
}

void section_code_refuse(const char* field, const char* record, int32_t number, int32_t value) {
    char who[16] = "";
    if (number != 0) std::snprintf(who, sizeof who, " %ld", (long)number);
    char text[16];
    std::snprintf(text, sizeof text, "%ld", (long)value);
    const LinePlace place(reader_token_line());
    error_report(SEV_ERROR, __FILE__, __LINE__, "Invalid ", field, ", ", record, who, ": ", text, place.text,
                 place.file, "");
}

void section_value_refuse_at(int64_t mark, const char* message, int32_t referrer, int32_t value) {
    char text[40];
    std::snprintf(text, sizeof text, "%ld: %ld", (long)referrer, (long)value);
    const LinePlace place = mark_place(mark);
    error_report(SEV_ERROR, __FILE__, __LINE__, message, text, place.text, place.file, "");
}

void section_value_refuse(const char* message, int32_t referrer, int32_t value) {
    section_value_refuse_at(section_token_mark(), message, referrer, value);
}

int section_keyword_index(const char* word, const char* const* table, int64_t mark) {
    // The line is looked up only for a word the table lacks.
    int i = 0;
    for (; table[i][0]; i++)
        if (std::strcmp(table[i], word) == 0) return i;
    return word[0] ? keyword_index(word, table, section_mark_place(mark)) : i;
}

bool section_code_valid(int32_t value, int32_t lo, int32_t hi, const char* field, const char* record,
                        int32_t number) {
    if (value >= lo && value <= hi) return true;
    section_code_refuse(field, record, number, value);
    return false;
}

bool section_code_listed(int32_t value, std::initializer_list<int32_t> codes, const char* field,
                         const char* record, int32_t number) {
    for (int32_t code : codes)
        if (value == code) return true;
    section_code_refuse(field, record, number, value);
    return false;
}

bool section_flags_valid(int32_t value, uint32_t mask, const char* field, const char* record,
                         int32_t number) {
    if (value >= 0 && ((uint32_t)value & ~mask) == 0) return true;
    section_code_refuse(field, record, number, value);
    return false;
}

int32_t section_code_read(int mode, int32_t lo, int32_t hi, const char* field, const char* record,
                          int32_t number) {
    const int32_t value = read_int(mode, field);
    return section_code_valid(value, lo, hi, field, record, number) ? value : lo;
}

int16_t section_short_read_other(int mode, const char* field, const char* record, int32_t number) {
    const int32_t value = read_short_wide(mode, field);
    return section_code_valid(value, INT16_MIN, INT16_MAX, field, record, number) ? (int16_t)value : 0;
}

void section_range_warn(const char* message, const char* name) {
    error_report(SEV_WARNING, __FILE__, __LINE__, message, name, "");
}

void section_number_refuse_at(int64_t mark, const char* message, int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%ld", (long)value);
    const LinePlace place = mark_place(mark);
    error_report(SEV_ERROR, __FILE__, __LINE__, message, text, place.text, place.file, "");
}

void SectionMarks::start(size_t n) {
    marks_.assign(n, -1);
    path_ = reader_has_place() ? reader_file_path() : "";
}

void SectionMarks::set(size_t k) {
    if (k < marks_.size()) marks_[k] = section_token_mark();
}

int64_t SectionMarks::at(size_t k) const {
    if (k >= marks_.size() || !reader_has_place() || path_ != reader_file_path()) return -1;
    return marks_[k];
}

void section_count_refuse(const char* message, int32_t count) {
    char text[16];
    std::snprintf(text, sizeof text, "%ld", (long)count);
    const LinePlace place(reader_token_line());
    error_report(SEV_ERROR, __FILE__, __LINE__, message, text, place.text, place.file, "");
}

int32_t section_count_read(const char* invalid_message) {
    int32_t n = read_int(1, "count");
    if (n < 0 || !section_count_fits(n)) {
        section_count_refuse(invalid_message, n);
        return 0;
    }
    return n;
}

int32_t section_record_number_read(int32_t i, const char* mismatch_message) {
    int32_t number = read_int(1, "number");
    if (number != i) section_value_refuse(mismatch_message, i, number);
    return number;
}

bool section_errors() { return error_report(ERR_COUNT_READ, __FILE__, __LINE__, "") != 0; }

int32_t section_error_mark() { return error_report(ERR_COUNT_READ, __FILE__, __LINE__, ""); }

bool section_errors_since(int32_t mark) { return section_error_mark() != mark; }

namespace {

// ERROR "Section end mark <token> is not -999, in line L of <file>" for the token read last.
void section_end_refuse(const char* token) {
    const LinePlace place(reader_token_line());
    error_report(SEV_ERROR, __FILE__, __LINE__, "Section end mark ", token, " is not -999,", place.text,
                 place.file, "");
}

// The end line's token when it is not a plain integer in the window: true when it is -999 all
// the same; else refused (nothing more said when the data has ended: the token reader has).
__attribute__((noinline)) bool section_end_other() {
    char token[256];
    if (!read_token(token, 1, (int)sizeof token)) return false;
    int32_t end = 0;
    if (parse_long(token, &end) == 0 && end == SECTION_END) return true;
    section_end_refuse(token);
    return false;
}

}  // namespace

int section_end_read(const char* closing) {
    if (!reader_refused()) {
        int32_t end = 0;
        if (!read_token_long(1, INT32_MIN, INT32_MAX, &end)) {
            if (section_end_other()) return 0;
        } else if (end == SECTION_END) {
            return 0;
        } else {
            section_end_refuse(fmt_long(end));
        }
    }
    reader_closing_report(__FILE__, __LINE__, closing);
    // A read that does not end at its first refusal (one that names no values) closes as before.
    if (!reader_refused()) error_report(SEV_ERROR, __FILE__, __LINE__, closing, "");
    return 1;
}

int section_values_checked = 0;

int section_value_check(bool fits, int64_t place, const char* record, const char* name, const char* field,
                        double value, const char* bound) {
    return fits || !section_values_checked ||
           section_value_require(false, place, record, name, field, value, bound);
}

bool section_values_place(int64_t* place) {
    if (!section_values_checked || !reader_is_open()) return false;
    *place = reader_tell();
    return true;
}

namespace {

// ERROR "<record> <name>: <field> <value> <bound>, in line L of <file>", the value as written.
void value_refusal_report(int64_t place, const char* record, const char* name, const char* field,
                          const char* value, const char* bound) {
    char text[512];
    std::snprintf(text, sizeof text, "%s%s%s: %s %s %s, in line %lld of %s", record, *name ? " " : "", name,
                  field, value, bound, (long long)reader_line_at(place), reader_file_path());
    error_report(SEV_ERROR, __FILE__, __LINE__, text, "");
}

}  // namespace

int section_value_require(bool fits, int64_t place, const char* record, const char* name, const char* field,
                          double value, const char* bound) {
    if (fits) return 1;
    char shown[32];
    std::snprintf(shown, sizeof shown, "%g", value);
    value_refusal_report(place, record, name, field, shown, bound);
    return 0;
}

bool section_bounds_refuse(const ValueBound& b, const void* base, const int64_t* places, const char* word,
                           const char* name, int32_t number) {
    if (!section_values_checked) return false;
    char who[16];
    if (!name) std::snprintf(who, sizeof who, "%ld", (long)number);
    char shown[32];
    value_bound_text(b, value_bound_read(b, base), shown, sizeof shown);
    value_refusal_report(places[b.line + 1], word, name ? name : who, b.field, shown, b.bound);
    return false;
}

int section_ref_valid_at(int64_t mark, int32_t number, int32_t count, const char* message, int32_t referrer) {
    if (number >= 0 && number <= count) return 1;
    section_value_refuse_at(mark, message, referrer, number);
    return 0;
}

int section_ref_valid(int32_t number, int32_t count, const char* message, int32_t referrer) {
    return section_ref_valid_at(SECTION_LAST_TOKEN, number, count, message, referrer);
}

Zone* section_zone_resolve(int32_t number, Zone* const* zones, int32_t count, const char* message,
                           int32_t referrer, int64_t mark) {
    if (number == -1) return &ambient_zone;
    return section_ref_resolve(number, zones, count, message, referrer, mark);
}
