// Token reader of the text data files.
#include "core/Reader.h"

#include <algorithm>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/Disk.h"
#include "core/Error.h"
#include "core/Heap.h"

int32_t reader_in_memory = 0;
char* nxtreadbuf = nullptr;
int64_t reader_size = 0;
int64_t reader_pos = 0;
FILE* fg_unxt = nullptr;
int32_t reader_at_line_start = 1;
int32_t log_echo = 0;
int32_t reader_stream_only = 0;
char* bigbuf = nullptr;
int32_t reader_window_bytes = 1 << 18;

static size_t copy_bytes = 0;       // size of the nxtreadbuf block as allocated
static bool reader_active = false;  // a data file is open
static int last_char = '\n';        // the character before reader_pos
static std::string reader_path;     // the open file, for the report of a NUL character
static int64_t nul_at = -1;         // offset of the NUL character the data ends at, or -1
// A "*" at the start of a token ended the data: the file is closed, every read gives none, and
// reader_pos stays just past the "*" so that the file's place can still be named.
static bool reader_stopped = false;
static bool end_reported = false;  // the data's early end has been reported for this file
// A refusal ended the read of the file (one that names its values): every read gives none, as
// after a "*", and the reports are held back (refusal_gate) until the file is closed.
static bool read_refused = false;
static bool closing_given = false;   // the read's closing ERROR has been given
static bool closing_passes = false;  // the gate lets it through

// The window: nxtreadbuf[0] is the character at win_base, reader_size the offset just past
// its last one; raw_next is the file offset of the next read (the characters before it are
// the reader_size first ones).
static FILE* win_file = nullptr;
static int64_t win_base = 0;
static bool win_eof = false;  // the window's last character is the last of the data
static int64_t raw_next = 0;
static int64_t raw_total = 0;    // bytes of the file
static int64_t data_total = -1;  // characters of the whole data, once counted
// Where reads began: a character offset and its file offset, so that a seek behind the
// window reads again from there.
struct WindowMark {
    int64_t chars, raw;
};
static std::vector<WindowMark> window_marks;

static void echo(int c) {
    if (log_echo && log_file) std::fputc(c, log_file);
}

static void require_open() {
    if (!reader_active) error_report(SEV_FATAL, __FILE__, __LINE__, "Reader not initialized", "");
}

// Longest line (without its line feed) that a buffer of this size takes.
static int64_t line_max(int size) { return size > 2 ? size - 2 : 0; }

std::string line_place(int64_t line, const char* path) {
    return ", in line " + std::to_string((long long)line) + " of " + path;
}

static const char* shown_path();

std::string reader_token_place() {
    return reader_has_place() ? line_place(reader_token_line(), shown_path()) : "";
}

void reader_overflow_report(const char* text) {
    error_report(SEV_ERROR, __FILE__, __LINE__, "Buffer overflow: ", text, reader_token_place().c_str(), "");
}

static void overflow_report(char* buffer, int size) {
    reader_overflow_report(size > 0 ? buffer : "");
    if (size > 0) buffer[0] = '\0';
}

size_t text_utf8_mark(const char* text) {
    return std::strncmp(text, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
}

void nul_character_report(int64_t line, const char* path) {
    error_report(SEV_ERROR, __FILE__, __LINE__, "NUL character in line ", std::to_string((long long)line).c_str(),
                 " of ", path, "");
}

int64_t text_nul_line(const char* text, size_t size) {
    const char* nul = static_cast<const char*>(std::memchr(text, '\0', size));
    if (!nul) return 0;
    int64_t line = 1;
    for (const char* p = text; p < nul; p++) line += *p == '\n';
    return line;
}

int file_not_regular(const char* path) { return disk_not_plain_file(path) ? 1 : 0; }

int file_nul_refused(const char* path) {
    if (file_not_regular(path)) return 0;
    FILE* f = std::fopen(path, "rb");
    if (!f) return 0;
    char chunk[4096];
    int64_t lines = 0, line = 0;
    for (size_t n; !line && (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) {
        line = text_nul_line(chunk, n);
        if (line) line += lines;
        for (size_t i = 0; i < n; i++) lines += chunk[i] == '\n';
    }
    std::fclose(f);
    if (line) nul_character_report(line, path);
    return line ? 1 : 0;
}

// A NUL character ends the data of the open file where it stands (offset `at`, CRs not
// counted); it is reported, with its line counted again from the file, when the reader reaches
// it.
static bool nul_reported = false;
static int64_t nul_line = 0;  // its line, once reported
static void nul_character_found(int64_t at) {
    if (nul_at < 0) nul_at = at;
}

static std::atomic<int64_t> line_lookup_count{0};

int64_t reader_line_lookups() { return line_lookup_count.load(std::memory_order_relaxed); }

// Line (from 1) of the character at offset `at` (CRs not counted) of the file, counted again
// from the file; *value, when given, gets the place (from 1) among its line's values of the
// value that character ends.
static int64_t file_line_at(const std::string& path, int64_t at, int* value = nullptr) {
    line_lookup_count.fetch_add(1, std::memory_order_relaxed);
    int64_t line = 1;
    int values = 0, before = '\n';
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        int64_t chars = 0;
        for (int c; chars <= at && (c = std::fgetc(f)) != EOF;) {
            if (c == '\r') continue;
            if (chars++ == at) {
                if (!token_blank(c) && c != '\n' && (token_blank(before) || before == '\n')) values++;
                break;
            }
            if (c == '\n') {
                line++;
                values = 0;
            } else if (!token_blank(c) && (token_blank(before) || before == '\n')) {
                values++;
            }
            before = c;
        }
        std::fclose(f);
    }
    if (value) *value = values;
    return line;
}

void LineOrigins::push(int64_t origin) {
    if (!runs_.empty()) {
        Run& r = runs_.back();
        const int64_t length = count_ + 1 - r.first;
        if (length == 1 && (origin == r.origin || origin == r.origin + 1)) r.step = origin - r.origin;
        if (origin == r.origin + r.step * length) {
            count_++;
            return;
        }
    }
    runs_.push_back({++count_, origin, 0});
}

int64_t LineOrigins::at(int64_t line) const {
    if (runs_.empty()) return line;
    if (line > count_) line = count_;
    const auto after = std::upper_bound(runs_.begin(), runs_.end(), line,
                                        [](int64_t l, const Run& r) { return l < r.first; });
    if (after == runs_.begin()) return runs_.front().origin;
    const Run& r = after[-1];
    return r.origin + r.step * (line - r.first);
}

// The file a converted copy was made from, and its line for each line of the copy; in force
// while the copy is the file open.
static std::string origin_read, origin_shown;
static LineOrigins origin_lines;
static bool origin_on = false;

void reader_origin_set(const char* read, const char* shown, LineOrigins lines) {
    origin_read = read;
    origin_shown = shown;
    origin_lines = std::move(lines);
}

void reader_origin_clear() {
    origin_read.clear();
    origin_shown.clear();
    origin_lines = LineOrigins();
}

const char* reader_origin_of(const char* path) {
    return !origin_read.empty() && origin_read == path ? origin_shown.c_str() : path;
}

int64_t reader_origin_line(const char* path, int64_t line) {
    if (origin_read.empty() || origin_read != path || line < 1 || origin_lines.size() == 0) return line;
    return origin_lines.at(line);
}

// The line named in reports for line `line` of the file open.
static int64_t shown_line(int64_t line) { return origin_on ? reader_origin_line(origin_read.c_str(), line) : line; }

// The file named in reports for the file open.
static const char* shown_path() { return origin_on ? origin_shown.c_str() : reader_path.c_str(); }

static void nul_character_reached() {
    if (nul_at < 0 || nul_reported) return;
    nul_reported = true;
    const int64_t line = shown_line(file_line_at(reader_path, nul_at));
    nul_line = line;
    nul_character_report(line, shown_path());
}

int64_t reader_nul_line() { return nul_line; }

const char* reader_file_path() { return reader_active || reader_stopped ? shown_path() : ""; }

int reader_has_place() { return reader_active || reader_stopped ? 1 : 0; }

int64_t reader_token_line() {
    if (!reader_has_place()) return 0;
    // The character before the next one ends the token read last (or is its last character).
    return reader_line_at(reader_pos);
}

// The reader has come to the end of the window's data: a NUL character there is reached.
static inline void data_end_reached() {
    if (win_eof && reader_size == nul_at) nul_character_reached();
}

// Reads more of the file into the window after keeping its characters from keep on
// (win_base <= keep <= reader_size); CRs are dropped. Returns the characters added: 0 at the
// end of the data, or when what is kept fills the window.
static int64_t window_more(int64_t keep) {
    if (win_eof && reader_size == nul_at) nul_character_reached();
    if (win_eof || !nxtreadbuf) return 0;
    const int64_t cap = (int64_t)copy_bytes;
    int64_t kept = reader_size - keep;
    if (kept >= cap) return 0;
    if (keep > win_base) {
        std::memmove(nxtreadbuf, nxtreadbuf + (keep - win_base), (size_t)kept);
        win_base = keep;
    }
    int64_t added = 0;
    while (added == 0 && !win_eof) {
        if (window_marks.empty() || window_marks.back().chars < reader_size)
            window_marks.push_back({reader_size, raw_next});
        char* to = nxtreadbuf + kept;
        size_t want = (size_t)(cap - kept);
        size_t got = std::fread(to, 1, want, win_file);
        raw_next += (int64_t)got;
        if (got < want) win_eof = true;
        const char* cr = static_cast<const char*>(std::memchr(to, '\r', got));
        size_t n = cr ? (size_t)(cr - to) : got;
        for (size_t i = n; i < got; i++)
            if (to[i] != '\r') to[n++] = to[i];
        if (const char* nul = static_cast<const char*>(std::memchr(to, '\0', n))) {
            n = (size_t)(nul - to);
            win_eof = true;
            nul_character_found(reader_size + (int64_t)n);
        }
        kept += (int64_t)n;
        added += (int64_t)n;
        reader_size += (int64_t)n;
    }
    if (win_eof) data_total = reader_size;
    if (added == 0 && win_eof && reader_size == nul_at) nul_character_reached();
    return added;
}

// Empties the window and reads on from the last mark before target (target 0: the start).
static void window_restart(int64_t target) {
    WindowMark from{0, 0};
    for (auto it = window_marks.rbegin(); it != window_marks.rend(); ++it)
        if (it->chars < target || it->chars == 0) {
            from = *it;
            break;
        }
    win_base = reader_size = reader_pos = from.chars;
    raw_next = from.raw;
    win_eof = false;
    if (fseeko(win_file, (off_t)raw_next, SEEK_SET) != 0) win_eof = true;
    std::clearerr(win_file);
}

// Puts the window over target and the character before it; false when the data ends first.
static bool window_reach(int64_t target) {
    if (target < win_base || (target > 0 && target == win_base)) window_restart(target);
    while (reader_size < target)
        if (!window_more(reader_size > win_base ? reader_size - 1 : win_base)) return false;
    reader_pos = target;
    return true;
}

// Opens the window on the file. False when the memory cannot be had.
static bool window_open(FILE* f) {
    std::setvbuf(f, nullptr, _IONBF, 0);  // reads go straight into the window
    if (fseeko(f, 0, SEEK_END) != 0) return false;
    off_t len = ftello(f);
    if (len < 0 || fseeko(f, 0, SEEK_SET) != 0) return false;
    const size_t cap = (size_t)(reader_window_bytes > 2 ? reader_window_bytes : 2);
    char* buf = static_cast<char*>(mem_alloc_try(cap, "nxtreadbuf"));
    if (!buf) return false;
    nxtreadbuf = buf;
    copy_bytes = cap;
    win_file = f;
    win_base = reader_size = reader_pos = 0;
    raw_next = 0;
    raw_total = (int64_t)len;
    data_total = -1;
    win_eof = false;
    window_marks.clear();
    return true;
}

// The first ERROR of a read that names its values ends it: what is still read gives none (the
// file stays open, as a read under way may hold on to its window, until reader_close), and
// nothing else the read would say is given, so that the values it then reads as none are not
// refused in their turn.
static bool refusal_gate(int severity) {
    if (read_refused) return closing_passes;
    if (severity == SEV_ERROR && reader_values_named && reader_has_place()) {
        read_refused = true;
        end_reported = true;
        if (reader_active) {
            reader_stopped = true;
            reader_in_memory = 0;
        }
    }
    return true;
}

int reader_refused() { return read_refused ? 1 : 0; }

void reader_closing_report(const char* source, int line, const char* text) {
    if (!read_refused || closing_given) return;
    closing_given = closing_passes = true;
    error_report(SEV_ERROR, source, line, text, "");
    closing_passes = false;
}

// A UTF-8 byte-order mark before the text is no part of its data: the reader starts after it.
// Offsets still count its three characters, so that lines and values are counted from the file
// as it is.
static int64_t data_start = 0;

static void data_start_reach() {
    if (reader_in_memory) {
        window_reach(data_start);
    } else {
        for (int64_t i = 0; i < data_start; i++) std::fgetc(fg_unxt);
        reader_pos = data_start;
    }
}

// Finds a byte-order mark at the start of the file just opened (f, at its start) and passes it.
static void mark_pass(FILE* f) {
    char head[4] = "";
    const size_t n = std::fread(head, 1, 3, f);
    std::fseek(f, 0, SEEK_SET);
    std::clearerr(f);
    if (n == 3 && text_utf8_mark(head)) {
        data_start = 3;
        data_start_reach();
    }
}

int reader_open(const char* path, int mode, const char* source, int line) {
    if (fg_unxt) error_report(SEV_FATAL, source, line, "fg_unxt already open", "");
    reader_close();  // drops a memory copy that was read without closing
    error_report_gate = refusal_gate;

    reader_path = path;
    origin_on = !origin_read.empty() && origin_read == reader_path;
    end_reported = false;
    nul_at = -1;
    nul_reported = false;
    nul_line = 0;
    FILE* f = file_not_regular(path) ? nullptr : std::fopen(path, "rb");
    if (f && !reader_stream_only && window_open(f)) {
        reader_in_memory = 1;
    } else {
        if (f && !reader_stream_only) {
            // A fresh stream, so that its buffer can still be chosen.
            std::fclose(f);
            f = std::fopen(path, "rb");
        }
        if (!f) {
            error_report(mode == 3 ? SEV_FATAL : SEV_ERROR, source, line, " Could not open file: ", path, "");
            return 1;
        }
        if (mode == 1 && bigbuf) std::setvbuf(f, bigbuf, _IOFBF, (size_t)bigbuf_size);
        fg_unxt = f;
        reader_in_memory = 0;
        reader_pos = 0;
        reader_size = 0;
    }
    reader_active = true;
    data_start = 0;
    mark_pass(f);
    last_char = '\n';
    read_token(nullptr, -1, 0);
    return 0;
}

void reader_close() {
    reader_stopped = false;
    read_refused = closing_given = false;
    if (nxtreadbuf) nxtreadbuf = static_cast<char*>(mem_free(nxtreadbuf, copy_bytes, "nxtreadbuf"));
    copy_bytes = 0;
    reader_size = 0;
    reader_pos = 0;
    reader_in_memory = 0;
    reader_active = false;
    if (win_file) {
        std::fclose(win_file);
        win_file = nullptr;
    }
    win_base = 0;
    win_eof = false;
    window_marks.clear();
    window_marks.shrink_to_fit();
    if (fg_unxt) {
        FILE* f = fg_unxt;
        fg_unxt = nullptr;
        if (std::fclose(f) != 0)
            error_report(SEV_FATAL, __FILE__, __LINE__, "Problem while closing fg_unxt", "");
    }
}

int reader_is_open() { return reader_active ? 1 : 0; }

// The "*" just passed ends the data.
static void reader_stop() {
    const int64_t at = reader_pos;
    reader_close();
    reader_stopped = true;
    reader_pos = at;
}

// A token or line that a read of a library or project wants is not there: the data ended early,
// by a "*" or at the file's end. Reported once per file, naming the line the data ends on; a
// NUL character's own report stands for it.
__attribute__((noinline)) static void data_end_met() {
    if (end_reported || nul_reported || !reader_has_place()) return;
    if (!reader_stopped && !reader_at_end()) return;  // a token too long, reported as such
    end_reported = true;
    char text[96];
    std::snprintf(text, sizeof text, "The data ends early%s, in line %lld of ",
                  reader_stopped ? " at \"*\"" : "", (long long)reader_line_at(reader_pos));
    error_report(SEV_ERROR, __FILE__, __LINE__, text, shown_path(), "");
}

int reader_at_end() {
    if (!reader_active || reader_stopped) return 1;
    if (reader_in_memory) return reader_pos >= reader_size && !window_more(reader_pos) ? 1 : 0;
    if (nul_at >= 0 && reader_pos >= nul_at) return 1;
    int c;
    do c = std::fgetc(fg_unxt);
    while (c == '\r');
    if (c == EOF) return 1;
    if (c == 0) {
        nul_character_found(reader_pos);
        nul_character_reached();
        return 1;
    }
    std::ungetc(c, fg_unxt);
    return 0;
}

static void memory_advance(int64_t to);

int reader_line_ends() {
    if (!reader_active || reader_stopped || reader_at_line_start) return 1;
    if (reader_in_memory) {
        for (int64_t at = reader_pos;; at++) {
            if (at >= reader_size && !window_more(reader_pos)) {
                // A window too small to hold the blanks before the line's next character: they
                // are passed, as the next token's read passes them.
                if (win_eof || at == reader_pos) return 1;
                memory_advance(at);
                if (!window_more(reader_pos)) return 1;
            }
            const char c = nxtreadbuf[at - win_base];
            if (c == '\n' || c == '!') return 1;
            if (!token_blank(c)) return 0;
        }
    }
    const off_t here = ftello(fg_unxt);
    int ends = 1;
    for (int c; (c = std::fgetc(fg_unxt)) != EOF;) {
        if (c == '\r' || token_blank(c)) continue;
        ends = c == '\n' || c == '!' || c == 0 ? 1 : 0;
        break;
    }
    if (here < 0 || fseeko(fg_unxt, here, SEEK_SET) != 0) ends = 1;
    std::clearerr(fg_unxt);
    return ends;
}

int reader_getc() {
    if (reader_stopped) return -1;
    require_open();
    int c;
    if (reader_in_memory) {
        if (reader_pos >= reader_size && !window_more(reader_pos)) return -1;
        c = (unsigned char)nxtreadbuf[reader_pos - win_base];
    } else {
        if (nul_at >= 0 && reader_pos >= nul_at) return -1;
        do c = std::fgetc(fg_unxt);
        while (c == '\r');
        if (c == EOF) return -1;
        if (c == 0) {
            nul_character_found(reader_pos);
            nul_character_reached();
            return -1;
        }
    }
    reader_pos++;
    last_char = c;
    return c;
}

void reader_rewind() {
    if (reader_stopped) return;  // the data stays ended
    require_open();
    if (!reader_in_memory) {
        std::fseek(fg_unxt, 0, SEEK_SET);
        std::clearerr(fg_unxt);
    } else if (win_base > 0) {
        window_restart(0);
    }
    reader_pos = 0;
    if (data_start) data_start_reach();
    last_char = '\n';
    reader_at_line_start = 1;
}

int64_t reader_tell() {
    if (reader_stopped) return reader_pos;
    require_open();
    return reader_pos;
}

// After a refusal nothing is said that would name a line: none is counted again.
int64_t reader_line_at(int64_t offset) {
    return read_refused ? 0 : shown_line(file_line_at(reader_path, offset > 0 ? offset - 1 : 0));
}

std::string reader_token_where() {
    if (!reader_has_place() || read_refused) return "";
    int value = 0;
    const int64_t line = file_line_at(reader_path, reader_pos > 0 ? reader_pos - 1 : 0, &value);
    // A converted line holds its values in places of its own: only the line is named.
    if (origin_on) return "in line " + std::to_string((long long)shown_line(line)) + " of " + origin_shown;
    return "value " + std::to_string(value) + ", in line " + std::to_string((long long)line) + " of " +
           reader_path;
}

// Streams forward (from the start when the target lies behind) to the target offset;
// false when the data ends first.
static bool stream_goto(int64_t target) {
    if (target < reader_pos) reader_rewind();
    while (reader_pos < target)
        if (reader_getc() < 0) return false;
    return true;
}

int reader_seek(int64_t offset, int origin) {
    if (reader_stopped) return -1;
    require_open();
    int64_t base = 0;
    const int64_t here = reader_pos;
    if (origin == 1) {
        base = reader_pos;
    } else if (origin == 2) {
        if (reader_in_memory) {
            if (!win_eof) {
                window_reach(INT64_MAX);
                window_reach(here);
            }
            base = data_total;
        } else {
            stream_goto(INT64_MAX);
            base = reader_pos;
            stream_goto(here);
        }
    }
    int64_t target = base + offset;
    if (target < 0) return -1;
    if (target < data_start) target = data_start;
    if (reader_in_memory) {
        if (!window_reach(target)) {
            window_reach(here);
            return -1;
        }
        last_char = target > 0 ? (unsigned char)nxtreadbuf[target - 1 - win_base] : '\n';
    } else {
        if (!stream_goto(target)) {
            stream_goto(here);
            return -1;
        }
    }
    reader_at_line_start = (reader_pos <= data_start || last_char == '\n') ? 1 : 0;
    return 0;
}

int reader_holds(int64_t n) {
    if (!reader_active || reader_stopped) return n <= 0 ? 1 : 0;
    if (!reader_in_memory) {
        // The stream is read with fgetc only, so its position can be taken and put back.
        off_t here = ftello(fg_unxt);
        if (here < 0 || fseeko(fg_unxt, 0, SEEK_END) != 0) return n <= 0 ? 1 : 0;
        off_t end = ftello(fg_unxt);
        fseeko(fg_unxt, here, SEEK_SET);
        return (end > here ? (int64_t)(end - here) : 0) >= n ? 1 : 0;
    }
    if (reader_size - reader_pos >= n) return 1;
    if (win_eof || (reader_size - reader_pos) + (raw_total - raw_next) < n) return 0;
    if (data_total < 0) {
        // The characters after the window, counted until they are enough; when the data ends
        // first, all of them are, once.
        const int64_t need = n - (reader_size - reader_pos);
        int64_t count = 0;
        bool enough = false;
        std::vector<char> block((size_t)1 << 16);
        for (size_t got; !enough && (got = std::fread(block.data(), 1, block.size(), win_file)) > 0;) {
            count += (int64_t)got;
            const char* end = block.data() + got;
            for (const char* cr = block.data(); (cr = static_cast<const char*>(std::memchr(cr, '\r', (size_t)(end - cr))));
                 cr++)
                count--;
            enough = count >= need;
        }
        if (!enough) data_total = reader_size + count;
        fseeko(win_file, (off_t)raw_next, SEEK_SET);
        std::clearerr(win_file);
        if (enough) return 1;
    }
    return data_total - reader_pos >= n ? 1 : 0;
}

// Moves the window's position to the offset `to`, echoing what was passed over.
static void memory_advance(int64_t to) {
    if (to == reader_pos) return;
    if (log_echo && log_file)
        std::fwrite(nxtreadbuf + (reader_pos - win_base), 1, (size_t)(to - reader_pos), log_file);
    reader_pos = to;
    last_char = (unsigned char)nxtreadbuf[to - 1 - win_base];
}

// line_take on the window, a block at a time.
static int64_t memory_line_take(char* buffer, int size, int* first) {
    if (first) *first = -1;
    if (reader_pos >= reader_size && !window_more(reader_pos)) {
        if (size > 0) buffer[0] = '\0';
        return -1;
    }
    int64_t n = 0;
    for (;;) {
        const char* from = nxtreadbuf + (reader_pos - win_base);
        const int64_t left = reader_size - reader_pos;
        const char* end = static_cast<const char*>(std::memchr(from, '\n', (size_t)left));
        const int64_t k = end ? end - from : left;
        if (first && n == 0 && k > 0) *first = (unsigned char)from[0];
        if (size > 0 && n < size - 1) std::memcpy(buffer + n, from, (size_t)(k < size - 1 - n ? k : size - 1 - n));
        n += k;
        memory_advance(reader_pos + k + (end ? 1 : 0));
        if (end || !window_more(reader_pos)) break;
    }
    if (size > 0) buffer[n < size - 1 ? n : size - 1] = '\0';
    return n;
}

// Takes the rest of the line and its line feed, storing at most size - 1 characters (none when
// size is 0 or below). Returns the line's length without its line feed, or -1 when the data
// had already ended; *first gets the line's first character.
static int64_t line_take(char* buffer, int size, int* first) {
    if (reader_in_memory) return memory_line_take(buffer, size, first);
    int64_t n = 0;
    bool any = false;
    if (first) *first = -1;
    for (;;) {
        int c = reader_getc();
        if (c < 0) break;
        any = true;
        echo(c);
        if (c == '\n') break;
        if (n == 0 && first) *first = c;
        if (n < size - 1) buffer[n] = (char)c;
        n++;
    }
    if (size > 0) buffer[n < size - 1 ? n : size - 1] = '\0';
    return any ? n : -1;
}

char* read_line(char* buffer, int size) {
    int64_t n = line_take(buffer, size, nullptr);
    if (size == 0 && buffer) buffer[0] = '\0';
    if (n < 0) return nullptr;
    if (size > 0 && n > line_max(size)) {
        overflow_report(buffer, size);
        return nullptr;
    }
    return buffer;
}

const char* line_word(const char* text, bool line_ends, size_t* length) {
    auto separates = [line_ends](char c) {
        return token_blank(c) || (line_ends && (c == '\r' || c == '\n'));
    };
    while (*text && separates(*text)) text++;
    const char* end = text;
    while (*end && !separates(*end)) end++;
    *length = (size_t)(end - text);
    return text;
}

static bool is_separator(int c) { return token_blank(c) || c == 0 || c == '\n' || c == '\r'; }

// Characters by their part in a token: 0 kept, 1 ends it, 2 dropped from it; every one but
// 0 separates tokens.
struct TokenChars {
    uint8_t kind[256];
    constexpr TokenChars() : kind() {
        for (int c = 0; c < 256; c++) kind[c] = token_blank(c) ? 1 : 0;
        kind[(unsigned char)'\n'] = 1;
        kind[0] = kind[(unsigned char)'\r'] = 2;
    }
};
static constexpr TokenChars token_chars;

// Copies the token's characters from *stop into buffer after the n already taken (at most
// size - 1 in all, the rest counted), dropping the characters the table skips; *stop is left
// on the character that ends it, or at end. Returns the token's length so far.
__attribute__((always_inline)) static inline int64_t token_copy(const char* buf, int64_t* stop, int64_t end,
                                                                char* buffer, int size, int64_t n) {
    int64_t at = *stop;
    for (; at < end; at++) {
        char c = buf[at];
        uint8_t kind = token_chars.kind[(unsigned char)c];
        if (kind == 1) break;
        if (kind == 2) continue;
        if (n < size - 1) buffer[n] = c;
        n++;
    }
    *stop = at;
    return n;
}

// The separators a bound read (reader_line_bound) passes before its token: all but the line end,
// where it stops.
struct LineBlanks {
    uint8_t skip[256];
    constexpr LineBlanks() : skip() {
        for (int c = 0; c < 256; c++) skip[c] = token_chars.kind[c] && c != '\n' ? 1 : 0;
    }
};
static constexpr LineBlanks line_blanks;

// The separators a read of mode 0 passes before its token: every one, or in a bound read all but
// the line end.
template <bool bound>
static constexpr const uint8_t* blanks_passed() {
    return bound ? line_blanks.skip : token_chars.kind;
}

// The window position of the first character from pos on that is no separator (end when none is
// before it). A bound read meets a line end there first: -1.
template <bool bound>
__attribute__((always_inline)) static inline int64_t blanks_pass(const char* buf, int64_t pos, int64_t end) {
    const uint8_t* skip = blanks_passed<bound>();
    while (pos < end && skip[(unsigned char)buf[pos]]) pos++;
    if (bound && pos < end && buf[pos] == '\n') return -1;
    return pos;
}

// Mode 0 of read_token on the window, a block at a time.
__attribute__((noinline)) static char* memory_token_full(char* buffer, int size) {
    for (;;) {
        if (reader_pos >= reader_size && !window_more(reader_pos)) return nullptr;
        const char* buf = nxtreadbuf;
        const int64_t end = reader_size - win_base;
        int64_t pos = reader_pos - win_base;
        while (pos < end && token_chars.kind[(unsigned char)buf[pos]]) pos++;
        memory_advance(win_base + pos);
        if (pos >= end) continue;
        const int c = (unsigned char)buf[pos];
        if (c == '!') {
            memory_advance(reader_pos + 1);
            memory_line_take(nullptr, 0, nullptr);
            continue;
        }
        if (c == '*') {
            memory_advance(reader_pos + 1);
            reader_stop();
            return nullptr;
        }
        break;
    }
    int64_t n = 0;
    bool at_end;
    for (;;) {
        // Positions within the window; the token may go on past its end.
        int64_t stop = reader_pos - win_base;
        const int64_t end = reader_size - win_base;
        n = token_copy(nxtreadbuf, &stop, end, buffer, size, n);
        memory_advance(win_base + stop);
        at_end = stop >= end;
        if (!at_end || !window_more(reader_pos)) break;
    }
    // The character that ends the token is taken with it; the end of the data ends a line too.
    reader_at_line_start = (at_end || nxtreadbuf[reader_pos - win_base] == '\n') ? 1 : 0;
    if (!at_end) memory_advance(reader_pos + 1);
    if (size > 0) buffer[n < size - 1 ? n : size - 1] = '\0';
    if (n > size - 1) {
        overflow_report(buffer, size);
        return nullptr;
    }
    return buffer;
}

__attribute__((noinline)) static char* token_overflow(char* buffer, int size) {
    overflow_report(buffer, size);
    return nullptr;
}

// memory_token_full without calls on its way: a comment, an end mark, an echo before the
// token or the window's end are left to it. A bound read (reader_line_bound) notices the line's
// end as it passes the blanks before the token: where it stands at a line start, meets a line
// end or a comment before the token, or cannot see the token in the window, it moves nothing,
// sets *unsure and gives none, for read_token to tell the line's end the full way.
template <bool bound>
static inline char* memory_token(char* buffer, int size, bool* unsure) {
    if (log_echo || (bound && reader_at_line_start)) {
        if (bound) {
            *unsure = true;
            return nullptr;
        }
        return memory_token_full(buffer, size);
    }
    const char* buf = nxtreadbuf;
    const int64_t end = reader_size - win_base;
    int64_t pos = reader_pos - win_base;
    for (;;) {
        if (pos >= end) {
            if (bound) {
                *unsure = true;
                return nullptr;
            }
            if (!win_eof) return memory_token_full(buffer, size);
            if (pos != reader_pos - win_base) {
                reader_pos = win_base + pos;
                last_char = (unsigned char)buf[pos - 1];
            }
            data_end_reached();
            return nullptr;
        }
        int c = (unsigned char)buf[pos++];
        if (blanks_passed<bound>()[c]) continue;
        if (bound && c == '\n') {
            *unsure = true;
            return nullptr;
        }
        if (c == '!' || c == '*') {
            if (bound && c == '!') {
                *unsure = true;
                return nullptr;
            }
            return memory_token_full(buffer, size);
        }
        break;
    }
    int64_t stop = pos - 1;
    const int64_t n = token_copy(buf, &stop, end, buffer, size, 0);
    if (stop >= end && !win_eof) return memory_token_full(buffer, size);
    if (stop >= end) data_end_reached();
    reader_at_line_start = (stop >= end || buf[stop] == '\n') ? 1 : 0;
    const int64_t next = stop < end ? stop + 1 : stop;
    reader_pos = win_base + next;
    last_char = (unsigned char)buf[next - 1];
    if (size > 0) buffer[n < size - 1 ? n : size - 1] = '\0';
    if (n > size - 1) return token_overflow(buffer, size);
    return buffer;
}

int32_t reader_rest_refused = 0;
int32_t reader_values_named = 0;

int reader_data_ends_here() {
    if (!reader_values_named || !reader_has_place()) return 0;
    if (reader_active) {
        const int64_t at = reader_pos;
        const int32_t line_start = reader_at_line_start;
        bool comment = false;
        for (int c; (c = reader_getc()) >= 0;) {
            if (comment) {
                comment = c != '\n';
            } else if (c == '!') {
                comment = true;
            } else if (c == '*') {
                reader_stop();
                break;
            } else if (!is_separator(c)) {
                reader_seek(at, 0);
                reader_at_line_start = line_start;
                return 0;
            }
        }
    }
    data_end_met();
    return 1;
}

// Passes over the rest of the line, as a read of the next line's first token does. With
// reader_rest_refused set, a token standing there (not a comment) is an ERROR naming it, the
// line and the file.
static void line_rest_skip() {
    if (!reader_rest_refused) {
        line_take(nullptr, 0, nullptr);
        return;
    }
    const int64_t at = reader_pos;
    char rest[64];
    line_take(rest, sizeof rest, nullptr);
    size_t length;
    const char* word = line_word(rest, false, &length);
    if (!length || *word == '!') return;
    char text[160];
    std::snprintf(text, sizeof text, "%.*s stands after the line's last field, in line %lld of ", (int)length,
                  word, (long long)reader_line_at(at));
    error_report(SEV_ERROR, __FILE__, __LINE__, text, shown_path(), "");
}

// read_token in every mode but 0 on a memory copy.
__attribute__((noinline)) static char* read_token_other(char* buffer, int mode, int size) {
    if (mode < 0) {
        reader_at_line_start = 1;
        return nullptr;
    }
    if (!reader_active) return nullptr;
    if (size > 0) buffer[0] = '\0';

    if (mode == 2) {
        if (reader_at_line_start) return reader_at_end() ? nullptr : buffer;
        reader_at_line_start = 1;
        int64_t n = line_take(buffer, size, nullptr);
        if (n < 0) return nullptr;
        if (n > line_max(size)) {
            overflow_report(buffer, size);
            return nullptr;
        }
        return buffer;
    }
    if (mode > 0 && !reader_at_line_start) {
        line_rest_skip();  // skipped text is never stored whole, so it cannot overflow
        reader_at_line_start = 1;
    }
    if (mode >= 3) {
        for (;;) {
            int first;
            int64_t n = line_take(buffer, size, &first);
            if (n < 0) {
                // The end of the data is no line, so that loops over lines end.
                reader_at_line_start = 1;
                return nullptr;
            }
            if (mode == 3 && first == '!') {
                if (size > 0) buffer[0] = '\0';
                continue;
            }
            if (n > line_max(size)) {
                overflow_report(buffer, size);
                return nullptr;
            }
            break;
        }
        reader_at_line_start = 1;
        return buffer;
    }

    if (reader_in_memory) return memory_token<false>(buffer, size, nullptr);
    int c;
    for (;;) {
        c = reader_getc();
        if (c < 0) return nullptr;
        echo(c);
        if (is_separator(c)) continue;
        if (c == '!') {
            line_take(nullptr, 0, nullptr);
            continue;
        }
        if (c == '*') {
            reader_stop();
            return nullptr;
        }
        break;
    }

    reader_at_line_start = 0;
    int64_t n = 0;
    for (;;) {
        if (c != 0 && c != '\r') {
            if (n < size - 1) buffer[n] = (char)c;
            n++;
        }
        c = reader_getc();
        if (c < 0) {
            reader_at_line_start = 1;  // the last token of a file without a final line end
            break;
        }
        echo(c);
        if (c == ' ' || c == '\t' || c == ',') break;
        if (c == '\n') {
            reader_at_line_start = 1;
            break;
        }
    }
    if (size > 0) buffer[n < size - 1 ? n : size - 1] = '\0';
    if (n > size - 1) {
        overflow_report(buffer, size);
        return nullptr;
    }
    return buffer;
}

int32_t reader_line_bound = 0;

// The refusal of a read of mode 0 where the line holds no more (reader_line_bound): ERROR naming
// the line.
__attribute__((noinline)) static bool line_end_refused() {
    if (!reader_line_ends()) return false;
    // A reader closed or stopped at the data's end holds no line to refuse.
    if (!reader_active || reader_stopped) return false;
    char text[96];
    std::snprintf(text, sizeof text, "The line ends before its last value, in line %lld of ",
                  (long long)reader_line_at(reader_pos));
    error_report(SEV_ERROR, __FILE__, __LINE__, text, shown_path(), "");
    return true;
}

static inline bool line_ended(int mode) { return reader_line_bound && mode == 0 && line_end_refused(); }

// A bound read of mode 0 on the window that memory_token left unsure: its line's end told the
// full way, then the read as read_token makes it.
__attribute__((noinline)) static char* read_token_bound(char* buffer, int size) {
    if (line_end_refused()) return nullptr;
    char* token =
        reader_in_memory ? memory_token<false>(buffer, size, nullptr) : read_token_other(buffer, 0, size);
    if (!token && reader_values_named) data_end_met();
    return token;
}

char* read_token(char* buffer, int mode, int size) {
    char* token;
    if (mode == 0 && reader_in_memory) {
        if (size > 0) buffer[0] = '\0';  // a memory copy is always active
        bool unsure = false;
        token = reader_line_bound ? memory_token<true>(buffer, size, &unsure)
                                  : memory_token<false>(buffer, size, nullptr);
        if (unsure) return read_token_bound(buffer, size);
    } else {
        if (line_ended(mode)) {
            if (size > 0) buffer[0] = '\0';
            return nullptr;
        }
        token = read_token_other(buffer, mode, size);
    }
    if (!token && reader_values_named && mode >= 0 && mode != 2) data_end_met();
    return token;
}

// Modes 0 and 1 of read_token up to the token on the window without echo; false otherwise. In a
// bound read of mode 0 (view_bound) token_in_window and token_ahead pass the blanks before its
// token, and leave a line start, or a line end among them, to read_token, which refuses it.
static bool view_start(int mode) {
    if (!reader_in_memory || log_echo || (mode != 0 && mode != 1)) return false;
    if (mode == 1 && !reader_at_line_start) {
        line_rest_skip();
        reader_at_line_start = 1;
    }
    return true;
}

// A bound read of mode 0: one whose token must stand on the line.
static inline bool view_bound(int mode) { return mode == 0 && reader_line_bound; }

// Window positions of the next token: *start its first character, *stop the first character
// after it that the table does not keep (the window's end only at the end of the data).
// False when no token is left or the window cannot hold it with what lies before it.
template <bool bound>
static bool token_in_window(int64_t* start, int64_t* stop) {
    if (bound && reader_at_line_start) return false;
    for (;;) {
        const char* buf = nxtreadbuf;
        const int64_t end = reader_size - win_base;
        int64_t pos = blanks_pass<bound>(buf, reader_pos - win_base, end);
        if (bound && pos < 0) return false;
        if (pos < end) {
            const int64_t first = pos;
            while (pos < end && !token_chars.kind[(unsigned char)buf[pos]]) pos++;
            if (pos < end || win_eof) {
                *start = first;
                *stop = pos;
                return true;
            }
        } else if (win_eof) {
            data_end_reached();
            return false;
        }
        if (!window_more(reader_pos)) return false;
    }
}

// Takes the token that ended at the window position stop (a separator or the end of the data).
static inline void token_taken(int64_t stop) {
    const int64_t end = reader_size - win_base;
    if (stop >= end) data_end_reached();
    reader_at_line_start = (stop >= end || nxtreadbuf[stop] == '\n') ? 1 : 0;
    const int64_t next = stop < end ? stop + 1 : stop;
    reader_pos = win_base + next;
    last_char = (unsigned char)nxtreadbuf[next - 1];
}

const char* read_token_view(int mode, int64_t* length, int64_t max) {
    if (!view_start(mode)) return nullptr;
    int64_t start, stop;
    if (!(view_bound(mode) ? token_in_window<true>(&start, &stop) : token_in_window<false>(&start, &stop)))
        return nullptr;
    const char* buf = nxtreadbuf;
    if (buf[start] == '!' || buf[start] == '*') return nullptr;
    if (stop < reader_size - win_base && token_chars.kind[(unsigned char)buf[stop]] == 2) return nullptr;
    if (stop - start > max) return nullptr;
    token_taken(stop);
    *length = stop - start;
    return buf + start;
}

// Window position of the next token's start with at least span characters from it in the
// window, or the rest of the data; -1 when no token is left or the window cannot hold them, or
// in a bound read when a line end comes first.
template <bool bound>
__attribute__((noinline)) static int64_t token_ahead_more(int64_t span) {
    if (bound && reader_at_line_start) return -1;
    for (;;) {
        const char* buf = nxtreadbuf;
        const int64_t end = reader_size - win_base;
        const int64_t pos = blanks_pass<bound>(buf, reader_pos - win_base, end);
        if (bound && pos < 0) return -1;
        if (end - pos > span || win_eof) {
            if (pos >= end) data_end_reached();
            return pos < end ? pos : -1;
        }
        if (!window_more(reader_pos)) return -1;
    }
}

// token_ahead_more in the caller where the window holds the token and span characters after it.
template <bool bound>
static inline int64_t token_ahead(int64_t span) {
    if (bound && reader_at_line_start) return -1;
    const char* buf = nxtreadbuf;
    const int64_t end = reader_size - win_base;
    int64_t pos = reader_pos - win_base;
    const uint8_t* skip = blanks_passed<bound>();
    while (pos < end && skip[(unsigned char)buf[pos]]) pos++;
    if (end - pos > span) return bound && buf[pos] == '\n' ? -1 : pos;
    return token_ahead_more<bound>(span);
}

int read_token_long(int mode, int32_t lo, int32_t hi, int32_t* value) {
    if (!view_start(mode)) return 0;
    // Room for a sign, ten digits and the character after them.
    const int64_t start = view_bound(mode) ? token_ahead<true>(12) : token_ahead<false>(12);
    if (start < 0) return 0;
    const char* buf = nxtreadbuf;
    const int64_t end = reader_size - win_base;
    int64_t pos = start;
    const bool negative = buf[pos] == '-';
    if (buf[pos] == '-' || buf[pos] == '+') pos++;
    const int64_t digits = pos;
    uint64_t v = 0;
    for (; pos < end; pos++) {
        unsigned d = (unsigned)(unsigned char)buf[pos] - '0';
        if (d > 9) break;
        v = v * 10 + d;
    }
    const int64_t n = pos - digits;
    if (n == 0 || n > 10 || (buf[digits] == '0' && n > 1)) return 0;
    if (pos < end && token_chars.kind[(unsigned char)buf[pos]] != 1) return 0;
    const int64_t s = negative ? -(int64_t)v : (int64_t)v;
    if (s < lo || s > hi) return 0;
    token_taken(pos);
    *value = (int32_t)s;
    return 1;
}

const char* read_token_peek(int mode, const char** end) {
    if (!view_start(mode)) return nullptr;
    const int64_t start =
        view_bound(mode) ? token_ahead<true>(READ_PEEK_SPAN) : token_ahead<false>(READ_PEEK_SPAN);
    if (start < 0) return nullptr;
    const char* buf = nxtreadbuf;
    if (buf[start] == '!' || buf[start] == '*') return nullptr;
    *end = buf + (reader_size - win_base);
    return buf + start;
}

int read_token_end(const char* stop) {
    const int64_t pos = stop - nxtreadbuf;
    const int64_t end = reader_size - win_base;
    if (pos < end ? token_chars.kind[(unsigned char)*stop] != 1 : !win_eof) return 0;
    token_taken(pos);
    return 1;
}

void reader_reset() {
    reader_close();
    reader_at_line_start = 1;
    last_char = '\n';
    log_echo = 0;
    reader_stream_only = 0;
    reader_rest_refused = 0;
    reader_values_named = 0;
    reader_line_bound = 0;
}
