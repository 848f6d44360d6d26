// What every section of the project and library files shares: the count line, the record
// numbers 1..n, the end line -999, the 1-based number arrays that resolve references while
// a file is read, and the range tests of those references.
//
// A section reader runs:
//     int32_t n = section_count_read("Invalid zone count: ");
//     section_model_list_prepare(zone_list, n);          // or section_numbers_alloc
//     for (int32_t i = 1; i <= n; i++) {
//         Zone* z = section_record_new(pool, ZnLst, i, "zone", "Zone number mis-match: ");
//         ... the fields ...
//         if (section_errors()) break;   // a refusal has ended the read: the rest reads as none
//     }
//     section_end_read();                 // also after a fault: the read's closing message
#pragma once
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "model/ValueBounds.h"
#include "core/Heap.h"
#include "core/OList.h"
#include "core/Reader.h"
#include "model/ModelList.h"

struct Zone;

enum : int32_t { SECTION_END = -999 };

// Writes the count line "%d ! <title>\n"; the title ends with its colon ("zones:").
void section_count_write(FILE* f, int32_t n, const char* title);
// Writes the end line "-999".
void section_end_write(FILE* f);

// True when a character (a byte of a streamed file) is left in the file open in the token
// reader.
bool section_data_any();

// True when the rest of the file can hold n records (n at most 0 always fits): every record
// takes at least its number and a separator.
// When it cannot and the data ends before another token, the data's early end is refused
// (reader_data_ends_here) and the caller's own refusal of the count is not given.
bool section_count_fits(int64_t n);

// ERROR message + count + " in line <L> of <file>" for a count just read (the line of the token
// read last; no place when no file is open).
void section_count_refuse(const char* message, int32_t count);
// ERROR message + value + " in line <L> of <file>" for a value whose place was marked
// (section_token_mark) when it was read: a code that names itself ("Invalid filter element
// type 4 in line 12 of house.prj").
void section_number_refuse_at(int64_t mark, const char* message, int32_t value);
// Places of values read in one file for refusals given once later sections are in (a
// system's zone numbers once the zones are read): a place names its line only while that file
// is still the one open (-1, no place, otherwise).
class SectionMarks {
public:
    // Forgets the places kept; room for n, none marked; the open file is theirs.
    void start(size_t n);
    // Place k is the token read last (section_token_mark).
    void set(size_t k);
    int64_t at(size_t k) const;

private:
    std::vector<int64_t> marks_;
    std::string path_;
};
// Reads a count: the first token of the next line (read_int, mode 1). A count below 0 or
// one that does not fit (section_count_fits) is refused (section_count_refuse) and reads as 0.
int32_t section_count_read(const char* invalid_message);

// Reads a record's number (read_int, mode 1) and compares it with i; a difference is ERROR
// `mismatch_message` + i + ": " + the number read + " in line <L> of <file>" (section_value_refuse:
// "Zone number mis-match: 3: 4 in line 90 of house.prj") and the read goes on. Returns the
// number read.
int32_t section_record_number_read(int32_t i, const char* mismatch_message);

// True when the error count is not zero: a section reader stops reading records.
bool section_errors();
// The error count now, and whether an ERROR came after such a mark: a part of a record that
// is a section of its own (a super element's sub-nodes, the initial concentrations) stops
// after a record of its own that reported one, not after an ERROR that came before it.
int32_t section_error_mark();
bool section_errors_since(int32_t mark);

// Reads the end line: its first token must be -999; anything else standing there is ERROR
// "Section end mark <token> is not -999, in line L of <file>" (a file that ends there is the
// token reader's refusal). 0 when it is -999. Else, and also once a refusal has ended the read
// (reader_refused: nothing is read), the read's closing ERROR `closing` (reader_closing_report,
// once per file) and 1.
int section_end_read(const char* closing = "PRJ read error; see LOG file");

// Reports ERROR message + number (for example "Invalid level number, path " and the path), naming
// no place: the writers' checks of the model use it.
void section_invalid_report(const char* message, int32_t number);
// WARNING message + name: a value read that its dialog would not take, kept as read.
void section_range_warn(const char* message, const char* name);

// Coded fields (enumerations, switches, unit indexes, flag sets): a value read is one of its
// field's codes or it is refused, right after its token is read, so that the message names
// the line it stands on:
//     sp->type = section_code_read(0, 0, 1, "t", "species", i);  // or
//     if (!section_code_valid(v, 23, 27, "icon", "airflow element", i)) v = 23;
// The refusal is ERROR "Invalid <field>, <record> <number>: <value> in line <L> of <file>";
// the record's number is left out when it is 0 (a record of its own, the run control), and
// " in line ..." when no file is open (the open file's path and the line of its token read
// last).
void section_code_refuse(const char* field, const char* record, int32_t number, int32_t value);
// The same refusal in the form of the section readers' other messages: ERROR message +
// referrer + ": " + value + " in line <L> of <file>" ("Invalid unit index, species 3: 99 in
// line 52 of house.prj").
void section_value_refuse(const char* message, int32_t referrer, int32_t value);
// As section_value_refuse for a value whose place was marked (section_token_mark) when it was
// read, before the reader went on (SECTION_LAST_TOKEN: the token read last); its line is looked
// up only here.
void section_value_refuse_at(int64_t mark, const char* message, int32_t referrer, int32_t value);
// The place of the token read last, for a later refusal (no line is looked up; -1 when no file
// is open).
int64_t section_token_mark();
// " in line <L> of <file>" for the token read last ("" when no file is open), for a message of
// its own.
const char* section_token_place();
// The mark of "the token read last" for the keyword and name look-ups, reference tests and
// resolvers below; a mark of -1 names no place (a reference resolved once the file's read is over).
constexpr int64_t SECTION_LAST_TOKEN = -2;
// keyword_index for a keyword read from the file, its place marked when it was read
// (SECTION_LAST_TOKEN: the token read last): one not in the table (and not empty) is ERROR
// "Undefined Element Type: " + keyword + " in line <L> of <file>". Returns its index, or the
// table's size for none.
int section_keyword_index(const char* word, const char* const* table, int64_t mark = SECTION_LAST_TOKEN);
// " in line <L> of <file>" for a value whose place was marked (section_token_mark) when it was
// read (SECTION_LAST_TOKEN: the token read last); "" for no place. Its line is looked up here.
const char* section_mark_place(int64_t mark);
// elmt_find for a name read from the file, its place marked when it was read (SECTION_LAST_TOKEN:
// the token read last): a name not in the list is ERROR "Name not found: " + name + " in line
// <L> of <file>", and none; a name beginning with a blank is none silently. The line is looked
// up only for a name the list lacks.
template <class T>
T* section_name_find(T* first, const char* name, int64_t mark = SECTION_LAST_TOKEN) {
    if (name[0] == ' ') return nullptr;
    if (T* found = elmt_find_quiet(first, name)) return found;
    return elmt_find(first, name, section_mark_place(mark));
}
// True when lo <= value <= hi; else refused and false.
bool section_code_valid(int32_t value, int32_t lo, int32_t hi, const char* field, const char* record,
                        int32_t number);
// True when value is one of the codes; else refused and false.
bool section_code_listed(int32_t value, std::initializer_list<int32_t> codes, const char* field,
                         const char* record, int32_t number);
// True when value sets no bit outside mask (and is not negative); else refused and false.
bool section_flags_valid(int32_t value, uint32_t mask, const char* field, const char* record, int32_t number);
// Reads a coded field (read_int in token mode `mode`): the value when it lies in lo..hi; else
// refused and lo.
int32_t section_code_read(int mode, int32_t lo, int32_t hi, const char* field, const char* record,
                          int32_t number);
// Reads a 16-bit field (read_short_wide in token mode `mode`): a number outside -32768..32767 is
// refused as written, "Invalid <field>, <record> <number>: 65537 in line <L> of <file>", and
// reads as 0.
int16_t section_short_read(int mode, const char* field, const char* record, int32_t number);
// Stores value in *to when it lies in lo..hi; else refused and *to keeps its value.
template <class T>
bool section_code_store(T* to, int32_t value, int32_t lo, int32_t hi, const char* field, const char* record,
                        int32_t number) {
    if (!section_code_valid(value, lo, hi, field, record, number)) return false;
    *to = static_cast<T>(value);
    return true;
}
// Set while a file's values are checked against their dialogs' bounds (the table of
// model/ValueBounds.h) and the other rules of their dialogs (a day schedule's times out of
// order), in a library's read and a project's alike: a value beyond them is refused as an ERROR
// naming the file, the line, the field and the value.
enum : int { SECTION_VALUES_LIBRARY = 1, SECTION_VALUES_PROJECT = 2 };
extern int section_values_checked;
// With the check on and `fits` false: ERROR "<record> <name>: <field> <value> <bound>, in line N
// of <file>" for the token read before `place` (a reader_tell()). Returns `fits`, or 1 with the
// check off.
int section_value_check(bool fits, int64_t place, const char* record, const char* name, const char* field,
                        double value, const char* bound);
// The record's values (at `base`: the record, or its data block) against the table's rows of
// its type, in their order; the first beyond its bound is refused (section_value_check) as
// "<word> <name>: ..." (a record of no name: "<word> <number>: ...", of an empty name "<word>:
// ..."). places[0] is the place of the record's data, places[1 + k] that of its value line k (a
// fan's, the run control's). Returns false when one was refused.
bool section_bounds_check(BoundRecord record, int type, const void* base, const int64_t* places, const char* word,
                          const char* name, int32_t number = 0);
// With the check on and the reader still holding the file: true, and the place after the token
// read last (a reader_tell()) in *place; else false (nothing read to check).
bool section_values_place(int64_t* place);
// As section_value_check, in every file: for values no reader of the model can use.
int section_value_require(bool fits, int64_t place, const char* record, const char* name, const char* field,
                          double value, const char* bound);

// Good values cost the reader's tests alone, in the caller; what else there is to do is done
// out of line: section_bounds_check's refusal of row b (false), and section_short_read's of a
// token that is not a plain number within 16 bits.
bool section_bounds_refuse(const ValueBound& b, const void* base, const int64_t* places, const char* word,
                           const char* name, int32_t number);
inline bool section_bounds_check(BoundRecord record, int type, const void* base, const int64_t* places,
                                 const char* word, const char* name, int32_t number) {
    if (!section_values_checked || !base) return true;
    const ValueBound* b = value_bounds_refused(record, type, base);
    return !b || section_bounds_refuse(*b, base, places, word, name, number);
}
int16_t section_short_read_other(int mode, const char* field, const char* record, int32_t number);
inline int16_t section_short_read(int mode, const char* field, const char* record, int32_t number) {
    int32_t v;
    return read_token_long(mode, INT16_MIN, INT16_MAX, &v) ? (int16_t)v
                                                            : section_short_read_other(mode, field, record, number);
}

// 1 when 0 <= number <= count; else ERROR message + referrer + ": " + number + " in line <L> of
// <file>" (the line of the token read last) and 0.
int section_ref_valid(int32_t number, int32_t count, const char* message, int32_t referrer);
// As section_ref_valid for a number whose place was marked (section_token_mark) when it was read
// (SECTION_LAST_TOKEN: the token read last).
int section_ref_valid_at(int64_t mark, int32_t number, int32_t count, const char* message, int32_t referrer);

// Number array of a library-like section: vector 1..n of entry pointers under the section's
// tag, or null when n is 0 or below.
template <class T>
T** section_numbers_alloc(int32_t n, const char* tag) {
    if (n <= 0) return nullptr;
    return vector_new<T*>(1, n, tag);
}
// Frees a number array of n entries (nothing when null). Returns null for the caller to store.
template <class T>
T** section_numbers_free(T** numbers, int32_t n, const char* tag) {
    if (numbers && n > 0) vector_free(numbers, 1, n, sizeof(T*), tag);
    return nullptr;
}

// Frees the previous number array of a section (count entries) and allocates the new one of
// n entries; count becomes n.
template <class T>
void section_numbers_renew(T*** numbers, int32_t* count, int32_t n, const char* tag) {
    *numbers = section_numbers_free(*numbers, *count, tag);
    *numbers = section_numbers_alloc<T>(n, tag);
    *count = n;
}

// Zeroed record from the pool (created with 32000-byte blocks when there is none).
void* section_record_alloc(PoolBlock** pool, size_t size, const char* tag);
// A record i of a section: zeroed from the pool, stored in slot i of list, its number read
// (a number other than i is refused as section_record_number_read does).
template <class T>
T* section_record_new(PoolBlock** pool, T** list, int32_t i, const char* tag, const char* mismatch) {
    auto* rec = static_cast<T*>(section_record_alloc(pool, sizeof(T), tag));
    list[i] = rec;
    rec->number = section_record_number_read(i, mismatch);
    return rec;
}

// Resolves a reference to the entry of number 1..count of a section read earlier: 0 is none;
// a number outside 0..count, or one whose slot is empty, is ERROR message + referrer + ": " +
// number + " in line <L> of <file>" (section_value_refuse_at: the line of the place marked) and
// none.
template <class T>
T* section_ref_resolve(int32_t number, T* const* numbers, int32_t count, const char* message, int32_t referrer,
                       int64_t mark = SECTION_LAST_TOKEN) {
    if (number == 0) return nullptr;
    if (number < 0 || number > count || !numbers || !numbers[number]) {
        section_value_refuse_at(mark, message, referrer, number);
        return nullptr;
    }
    return numbers[number];
}

// As section_ref_resolve for a zone: -1 is the ambient zone as well.
Zone* section_zone_resolve(int32_t number, Zone* const* zones, int32_t count, const char* message,
                           int32_t referrer, int64_t mark = SECTION_LAST_TOKEN);

// Makes the model list ready for a section of n records: any previous array is released,
// the new one holds slots 1..n+1 (so that the list can grow afterwards), the count is 0 and
// the free chain empty. The reader stores record i in slot i; the driver sets the count.
template <class T>
void section_model_list_prepare(const ModelList<T>& list, int32_t n) {
    if (n < 0) n = 0;
    model_list_release(list, list.kind->array_tag);
    *list.items = vector_new<T*>(1, n + 1, list.kind->array_tag);
    *list.capacity = n + 1;
    // Every slot is written as the records are read.
    memory_prefault(*list.items + 1, (size_t)n * sizeof(T*));
}
