// The frame that every version conversion step shares: the scratch output, the input opened
// with the token reader, the end line, and the working copy that the reading driver opens next.
#pragma once
#include <cstdint>
#include <cstdio>
#include <vector>

struct ConvertStep {
    const char* path = nullptr;       // the file converted
    const char* converted = nullptr;  // the working copy the converted text goes to
    FILE* out = nullptr;
    std::vector<char> buffer;
    // A value left on a line that the step has read all it needs from is refused (the 2.0 and
    // later forms: every value of theirs is read).
    bool rest_refused = true;
};

// What a step writes goes through these: each line written is noted with the place the input is
// read at then, so that every line of the converted copy can be traced to the line of the file
// it came from (converted_copy_make).
void out_printf(FILE* out, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;
void out_puts(const char* text, FILE* out);
void out_putc(int c, FILE* out);
// The next line written is traced to the line of the value that ends before place (a reader_tell()
// taken after it), not to what was read since the line before: for a step that reads a block
// whole before it writes its lines, in another order.
void out_line_from(int64_t place);
// The reading of a step's input begins (the input just opened): the token reader's refusals
// name their place, a read of mode 0 stays on its line, a value left on a line is refused with
// rest_refused, and the lines written from here on are noted.
void convert_reading_begin(bool rest_refused);
// Copies the text written through out (from_name) to copy (file_copy_stream) and, once copied,
// makes the lines of copy trace to those of input, through the place each line written was noted
// at. file_copy_stream's result.
int converted_copy_make(FILE* out, const char* from_name, const char* input, const char* copy, bool report = true);
// The token reader's refusals name their place while a step reads (reader_values_named), and
// the first refusal ends the step's reading; convert_open sets it, this puts it back.
void convert_input_close();

// The scratch file of the steps; project_temp_path when null.
extern const char* convert_scratch_path;
// Set while a step may be tried again in another folder: a scratch file that cannot be opened
// or written, or a working copy that cannot be made, then fails the step with no report and
// sets convert_no_room (a partial scratch file is removed). Read errors are reported as ever.
extern bool convert_room_quiet;
extern bool convert_no_room;

// Opens the scratch file (with its 5120-byte buffer) and s->path with the token reader,
// the input first when input_first is set, then resets the error count. 0 open; 1 failed
// (reported), nothing left open.
int convert_open(ConvertStep* s, bool input_first);
// 1 when an ERROR was counted since the step began.
bool convert_failed();
// Whether a loop over the records of a section goes on: false after an ERROR, and at the end
// of the data, which is then an ERROR "PRJ read error: end of data in " + section.
bool records_go_on(const char* section);
// Ends the step: the rest of the current input line when every section was done, the end
// line, the output flushed (a write that failed is an ERROR). With no ERROR the text written is
// copied to s->converted, read back through the scratch's own stream (never by its name, where
// anything may stand by then): 0. Otherwise ERROR "Could not read project file" and 1, the
// working copy unchanged. The output is closed either way.
int convert_finish(ConvertStep* s, bool all_done, const char* end_line);

// Copies one section verbatim up to its "-999" line, written as "-999" and a line end; the
// rest of that line is dropped. The end of the data before it is an ERROR "PRJ read error".
void section_copy(FILE* out);
// Reads past one section: whole lines up to one that begins with "-999". The end of the data
// before it is an ERROR "PRJ read error".
void section_skip();
// The end of a section: the first token of the next line must be -999, else ERROR with the
// message; "-999" is written either way.
void section_end(FILE* out, const char* message);
// The end of a section read: the first token of the next line must be -999, else ERROR "Section
// end mark <token> is not -999" with its place, then the closing ERROR message. false then.
bool section_end_check(const char* message);
// The end of a section of the 1.0 form: section_end, and the rest of the end mark's line, where
// the form writes the next section's title, which no step reads.
void section_end_10(FILE* out, const char* message);
// The rest of the line of an end mark of the 1.0 form just read (the next section's title) passed
// over, where a value left on a line would be refused (rest_refused); a title that begins with a
// number (a count joined to the end mark) is refused as a value left over.
void end_mark_title_skip();
// The count of a section: the first token of the next line.
int section_count();
// The count of a section, written as "<count> ! <title>" and followed by heading when there
// are records; the count.
int section_head(FILE* out, const char* title, const char* heading);
// The version line and title of the input: the version line dropped, "VorodiD <version> 0" and
// the title written.
void title_convert(FILE* out, const char* version);
// The next line not beginning with "!" into buffer ("" at the end of the data).
void line_read(char* buffer, int size);
// The next token into buffer ("" at the end of the data); mode as read_token.
void token_read(char* buffer, int mode, int size);

// count lines of a species name and a value, each written after indent.
void species_values_copy(FILE* out, int count, const char* indent);

// The unit category a 1.0 day schedule is written with: its own when the current version takes it
// with its unit index (so a temperature schedule stays one), else 1 (no dimension).
int day_unit_category_10(int category, int unit);

// ERROR of the pieces followed by ", in line L of <file>" for the token read last (the user's
// file and line, also inside a converted copy).
void convert_refuse(const char* a, const char* b = "", const char* c = "");
// The data has ended where a section goes on: the token reader's ERROR naming the line, then the
// closing ERROR given.
void data_end_refuse(const char* closing);
// Record-number test of the conversions: ERROR message + expected + ": " + read + suffix (and
// the place) when they differ ("Zone number mis-match: 3: 4, in line 60 of old.prj").
void record_number_check(int read, int expected, const char* message, const char* suffix = "");
// Called after a record's first value: a line that holds nothing more (a count line written twice,
// a line cut short) is ERROR "The line ends after the first value of <record> <number>" and the
// place.
void record_line_check(const char* record, int number);

// Run-control lines that several steps read and write alike (the headings before them are
// written too).
void rc_rows_convert(FILE* out);      // rows, columns, units, T, N, wH, u, Ao, a
void rc_weather_convert(FILE* out);   // the steady and the wind-pressure-test weather lines
void rc_location_convert(FILE* out);  // latitude, longitude, time zone, altitude, Tgrnd
void rc_wpc_convert(FILE* out);       // WPC reference point and WPC settings
void rc_cyclic_convert(FILE* out);    // cyclic mass-flow solver line, slae/rs headings
void rc_dates_convert(FILE* out);     // dates line and restart line
void lines_copy(FILE* out, int n);    // n whole lines not beginning with "!"
// The airflow solver line; with building_pressure the Pbldg and uPb fields (50 Pa, unit 0) too.
void rc_airflow_convert(FILE* out, bool building_pressure);

// The contaminants list: count line, then the numbers on one line when there are any.
void contaminants_convert(FILE* out);
