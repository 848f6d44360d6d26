// Token reader of the text data files: one file open at a time, read through a window of
// fixed size (or streamed when memory is short). Tokens are separated by blanks, tabs, commas and line
// ends; "!" at the start of a token comments out the rest of the line; "*" at the start of a
// token ends the data. Carriage returns are dropped on reading, so CR LF and LF files read
// alike and every offset counts characters of the text without them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Blanks, tabs and commas separate the tokens of a line.
constexpr bool token_blank(int c) { return c == ' ' || c == '\t' || c == ','; }
// The next word of a line from text: the token_blank characters before it (and line ends, with
// line_ends) are skipped, and the word runs to the next of them or the text's end. Returns its
// start, *length its length (0 when the line holds no more words).
const char* line_word(const char* text, bool line_ends, size_t* length);
inline char* line_word(char* text, bool line_ends, size_t* length) {
    return const_cast<char*>(line_word(static_cast<const char*>(text), line_ends, length));
}

extern int32_t reader_in_memory;      // 1 while reading through the window, 0 while streaming
extern char* nxtreadbuf;              // the window: a stretch of the text (CRs removed), or nullptr
extern int64_t reader_size;           // offset just past the window's last character
extern int64_t reader_pos;            // offset of the next character
extern int32_t reader_window_bytes;   // size of the window of the next open
extern FILE* fg_unxt;                 // the stream while streaming, else nullptr
extern int32_t reader_at_line_start;  // 1 when the next character starts a line
extern int32_t log_echo;              // 1: every character read is copied to log_file
extern int32_t reader_stream_only;    // 1: never load a memory copy (low-memory path)
extern int32_t reader_rest_refused;   // 1: a token a read of the next line passes over is an ERROR
extern int32_t reader_line_bound;     // 1: a read of mode 0 never goes on to the next line: where
                                      // nothing but blanks or a comment is left on the line it is
                                      // ERROR "The line ends before its last value, in line N of
                                      // <file>" and gives none
extern int32_t reader_values_named;   // 1: a typed reader's refusal names the value's field, its
                                      // place on its line, the line and the file

// Shared file buffer of the project streams, allocated by the ZaroreDaz window's creation.
constexpr int32_t bigbuf_size = 5120;
extern char* bigbuf;

// 1 when the path names something other than a regular file (a FIFO, a device, a folder), which
// a reader would wait on for ever or cannot read as data; 0 for a regular file or a path that
// names nothing (the open then fails as usual).
int file_not_regular(const char* path);

// Opens a data file; source and line name the caller in the reports. Mode 0 plain, 1 plain and
// a streamed file gets bigbuf as its buffer, 3 the file must exist (failure is FATAL).
// Returns 0 opened, 1 failed (ERROR " Could not open file: ", also for a path that is not a
// regular file).
int reader_open(const char* path, int mode, const char* source, int line);
// Frees the window or closes the stream; nothing when no file is open.
void reader_close();
// 1 while a data file is open.
int reader_is_open();
// 1 while a data file is open or a "*" has ended its data: its path, its place (reader_tell)
// and its lines can still be asked for, though every read gives none.
int reader_has_place();
// 1 when no file is open or no character is left to read.
int reader_at_end();
// Next character, or -1 at the end of the data (also once a "*" has ended it). FATAL when no
// file is open.
int reader_getc();
// Nothing once a "*" has ended the data; FATAL when no file is open.
void reader_rewind();
// Offset of the next character (once a "*" has ended the data, the offset just past it); FATAL
// when no file is open.
int64_t reader_tell();
// Line (from 1) of the token that ends before offset (a reader_tell() taken after it) in the
// file open or last opened; the file is counted again, so it serves a report, not a loop.
int64_t reader_line_at(int64_t offset);
// "value 4, in line 7 of <file>" for the token read last (its place among its line's values),
// or "" when no file is open; the file is counted again, so it serves a report.
std::string reader_token_where();
// How many times a line was counted again from a file (reader_line_at, reader_token_line) since
// the program started: a file read whole without a refusal counts none.
int64_t reader_line_lookups();
// Origin 0 from the start, 1 from the current place, 2 from the end. Returns 0, or -1 for an
// offset outside the data or once a "*" has ended it (the position is then unchanged).
int reader_seek(int64_t offset, int origin);
// 1 when at least n characters are left to read (a stream counts its CRs too), else 0.
int reader_holds(int64_t n);
// The rest of the line without its line feed (size 0 skips it without storing); nullptr at the
// end of the data. A line longer than size - 2 characters is an ERROR: the line is skipped,
// the buffer emptied and nullptr returned.
char* read_line(char* buffer, int size);
// Mode < 0 marks the start of a line; 0 next token; 1 first token of the next line; 2 rest of
// the current line; 3 next line not beginning with "!"; above 3 next line. Returns the buffer,
// or nullptr at the end of the data (in every mode: no line is left to give), after "*", with
// no file open, or after an ERROR "Buffer overflow: <text>, in line N of <file>" (token longer
// than size - 1; the buffer is then empty). In a read that
// names its values (reader_values_named), a token or line (modes 0, 1, 3 and above) not given
// because the data has ended, by a "*" or at the file's end, is ERROR "The data ends early at
// \"*\", in line N of <file>" (or "The data ends early, in line ..."), once per file.
char* read_token(char* buffer, int mode, int size);
// In a read that names its values, where a count asks for more than the rest of the file holds:
// 1 when the data ends before another token (only blanks, line ends and comments are left, or a
// "*" ends it), refused as a read there would be ("The data ends early, in line N of <file>");
// else 0 and the reader stays where it was (also in any other read).
int reader_data_ends_here();
// ERROR "Buffer overflow: " + text + ", in line N of <file>" for the token or line read last
// (without the place when no file is open).
void reader_overflow_report(const char* text);
// ", in line N of <path>": the place a refusal names.
std::string line_place(int64_t line, const char* path);
// line_place of the token or line read last in the open file (the line as reader_token_line
// gives it), or "" when no file is open; the file is counted again, so it serves a report.
std::string reader_token_place();
// 3 when the text begins with a UTF-8 byte-order mark, else 0. The token reader starts after
// one; the readers of a header line pass over it likewise.
size_t text_utf8_mark(const char* text);
// Mode 0 or 1 of read_token in place in the window, for a plain token: no echo, no comment or
// end mark before it, no character that read_token drops, at most max characters. Moves past it
// as read_token does and returns its start (*length its length); otherwise returns nullptr and
// changes nothing but the line skip of mode 1, so that read_token in the same mode reads the
// same token.
const char* read_token_view(int mode, int64_t* length, int64_t max);
// read_token_view for a plain decimal integer: an optional sign and one to ten digits without a
// leading zero, within lo..hi. Returns 1 with *value set, or 0 as read_token_view fails.
int read_token_long(int mode, int32_t lo, int32_t hi, int32_t* value);
// Start of the next token of mode 0 or 1 in the window, without moving past it; *end gets the
// window's end, at least READ_PEEK_SPAN characters after the start or the end of the data.
// nullptr when read_token_view could not give it (after the line skip of mode 1).
// read_token_end then takes the token when it ends at stop.
constexpr int64_t READ_PEEK_SPAN = 64;
const char* read_token_peek(int mode, const char** end);
// Takes the token read_token_peek gave, as read_token does, when it ends at stop (a separator
// or the end of the data; the window's end is neither before it): 1, or 0 and nothing moves.
int read_token_end(const char* stop);

// A NUL character ends a file's data where it stands: every reader refuses such a file. The
// token reader reports the first one as ERROR "NUL character in line N of " + path.
void nul_character_report(int64_t line, const char* path);
// Line of the NUL character the last file opened ends at, once the reader has reached and
// reported it; else 0.
int64_t reader_nul_line();
// The file the reports name for the open file: the path as it was opened, or for a converted
// copy the file it was made from (reader_origin_set); "" when no file is open.
const char* reader_file_path();
// The lines of a converted copy, each traced to a line of the file it was made from, kept as runs
// of lines whose origins stay the same or go up by one a line (a copied section is one run), so
// that a copy of many lines costs little beside its text.
class LineOrigins {
public:
    // The origin of the copy's next line.
    void push(int64_t origin);
    // The origin of line `line` (from 1) of the copy: that of the last line for one past them,
    // `line` itself when none was pushed.
    int64_t at(int64_t line) const;
    int64_t size() const { return count_; }

private:
    struct Run {
        int64_t first;   // the run's first line of the copy
        int64_t origin;  // its origin
        int64_t step;    // 0 or 1: how the origins go on
    };
    std::vector<Run> runs_;
    int64_t count_ = 0;
};

// A converted copy: while the file at `read` is open, every report of the token reader and of the
// readers that name a place (reader_line_at, reader_token_line, reader_token_where,
// reader_file_path) names `shown` and, for line L of the copy, line lines.at(L) of `shown`.
// One copy at a time; a new one replaces it.
void reader_origin_set(const char* read, const char* shown, LineOrigins lines);
void reader_origin_clear();
// A read of a file that may be converted first: no origin is in force when it starts, and the
// one its conversion set is dropped when it ends, however it ends.
struct ReaderOriginScope {
    ReaderOriginScope() { reader_origin_clear(); }
    ~ReaderOriginScope() { reader_origin_clear(); }
    ReaderOriginScope(const ReaderOriginScope&) = delete;
    ReaderOriginScope& operator=(const ReaderOriginScope&) = delete;
};
// The file reports name for path: the origin's shown file when path is its copy, else path.
const char* reader_origin_of(const char* path);
// The line reports name for line `line` of path (the same line unless path is the copy).
int64_t reader_origin_line(const char* path, int64_t line);
// 1 when nothing but blanks, or a comment, is left on the line the reader stands in (or it stands
// at a line start, or no file is open); nothing is taken.
int reader_line_ends();
// Line (from 1) of the open file that holds the token read last (its line, also when the line
// end after it has been taken with it); 0 when no file is open.
int64_t reader_token_line();
// Line (from 1) of the first NUL character of the text, or 0 when it holds none.
int64_t text_nul_line(const char* text, size_t size);
// The rule for a reader that does not read its file through the token reader: a file holding a
// NUL character is reported as the token reader reports it. 1 refused (reported), else 0 (a
// file that does not open too).
int file_nul_refused(const char* path);

// A read that names its values (reader_values_named) ends at its first refusal, whatever reports
// it (a typed reader, a section reader, a row's bound, the data's early end): from that ERROR on
// every read of the file gives none, as after a "*", no line is counted again, and no NOTE,
// WARNING or ERROR is given until the file is closed but the read's closing
// (reader_closing_report), so that one fault is refused once. 1 while such a refusal holds.
int reader_refused();
// The closing ERROR of a read a refusal ended ("PRJ read error; see LOG file"): given once per
// file; nothing when no refusal holds.
void reader_closing_report(const char* source, int line, const char* text);

// Closes any open file and puts the reader's settings back to their defaults.
void reader_reset();
