// Token reader of the text data files.
#include "core/Reader.h"

#include <sys/types.h>
#include <cstdint>
#include <cstring>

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

static size_t copy_bytes = 0;       // size of the nxtreadbuf block as allocated
static bool reader_active = false;  // a data file is open (an empty one has no copy)
static int last_char = '\n';        // the character before reader_pos

static void echo(int c) {
    if (log_echo && log_file) std::fputc(c, log_file);
}

static void require_open() {
    if (!reader_active) error_report(SEV_FATAL, __FILE__, __LINE__, "Reader not initialized", "");
}

// Longest line (without its line feed) that a buffer of this size takes.
static int64_t line_max(int size) { return size > 2 ? size - 2 : 0; }

static void overflow_report(char* buffer, int size) {
    error_report(SEV_ERROR, __FILE__, __LINE__, "Buffer overflow: ", size > 0 ? buffer : "", "");
    if (size > 0) buffer[0] = '\0';
}

// Loads the whole file with CRs removed. False when the memory cannot be had.
static bool memory_load(FILE* f) {
    if (fseeko(f, 0, SEEK_END) != 0) return false;
    off_t len = ftello(f);
    if (len < 0 || (uint64_t)len > (uint64_t)(SIZE_MAX / 2) || fseeko(f, 0, SEEK_SET) != 0) return false;
    nxtreadbuf = nullptr;
    copy_bytes = 0;
    reader_size = 0;
    reader_pos = 0;
    if (len == 0) return true;  // empty data: every read finds its end
    char* buf = static_cast<char*>(mem_alloc_try((size_t)len, "nxtreadbuf"));
    if (!buf) return false;
    size_t got = std::fread(buf, 1, (size_t)len, f);
    const char* cr = static_cast<const char*>(std::memchr(buf, '\r', got));
    size_t n = cr ? (size_t)(cr - buf) : got;
    for (size_t i = n; i < got; i++)
        if (buf[i] != '\r') buf[n++] = buf[i];
    std::memset(buf + n, 0, (size_t)len - n);
    nxtreadbuf = buf;
    copy_bytes = (size_t)len;
    reader_size = (int64_t)n;
    return true;
}

int reader_open(const char* path, int mode, const char* source, int line) {
    if (fg_unxt) error_report(SEV_FATAL, source, line, "fg_unxt already open", "");
    reader_close();  // drops a memory copy that was read without closing

    FILE* f = std::fopen(path, "rb");
    if (f && !reader_stream_only && memory_load(f)) {
        std::fclose(f);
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
    last_char = '\n';
    read_token(nullptr, -1, 0);
    return 0;
}

void reader_close() {
    if (nxtreadbuf) nxtreadbuf = static_cast<char*>(mem_free(nxtreadbuf, copy_bytes, "nxtreadbuf"));
    copy_bytes = 0;
    reader_size = 0;
    reader_pos = 0;
    reader_in_memory = 0;
    reader_active = false;
    if (fg_unxt) {
        FILE* f = fg_unxt;
        fg_unxt = nullptr;
        if (std::fclose(f) != 0)
            error_report(SEV_FATAL, __FILE__, __LINE__, "Problem while closing fg_unxt", "");
    }
}

int reader_is_open() { return reader_active ? 1 : 0; }

int reader_at_end() {
    if (!reader_active) return 1;
    if (reader_in_memory) return reader_pos >= reader_size ? 1 : 0;
    int c;
    do c = std::fgetc(fg_unxt);
    while (c == '\r');
    if (c == EOF) return 1;
    std::ungetc(c, fg_unxt);
    return 0;
}

int reader_getc() {
    require_open();
    int c;
    if (reader_in_memory) {
        if (reader_pos >= reader_size) return -1;
        c = (unsigned char)nxtreadbuf[reader_pos];
    } else {
        do c = std::fgetc(fg_unxt);
        while (c == '\r');
        if (c == EOF) return -1;
    }
    reader_pos++;
    last_char = c;
    return c;
}

void reader_rewind() {
    require_open();
    if (!reader_in_memory) {
        std::fseek(fg_unxt, 0, SEEK_SET);
        std::clearerr(fg_unxt);
    }
    reader_pos = 0;
    last_char = '\n';
    reader_at_line_start = 1;
}

int64_t reader_tell() {
    require_open();
    return reader_pos;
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
    require_open();
    int64_t base = 0;
    if (origin == 1) {
        base = reader_pos;
    } else if (origin == 2) {
        if (reader_in_memory) {
            base = reader_size;
        } else {
            int64_t here = reader_pos;
            stream_goto(INT64_MAX);
            base = reader_pos;
            stream_goto(here);
        }
    }
    int64_t target = base + offset;
    if (target < 0) return -1;
    if (reader_in_memory) {
        if (target > reader_size) return -1;
        reader_pos = target;
        last_char = target > 0 ? (unsigned char)nxtreadbuf[target - 1] : '\n';
    } else {
        int64_t here = reader_pos;
        if (!stream_goto(target)) {
            stream_goto(here);
            return -1;
        }
    }
    reader_at_line_start = (reader_pos == 0 || last_char == '\n') ? 1 : 0;
    return 0;
}

// Moves the memory copy's position to `to`, echoing what was passed over.
static void memory_advance(int64_t to) {
    if (to == reader_pos) return;
    if (log_echo && log_file) std::fwrite(nxtreadbuf + reader_pos, 1, (size_t)(to - reader_pos), log_file);
    reader_pos = to;
    last_char = (unsigned char)nxtreadbuf[to - 1];
}

// line_take on the memory copy, a block at a time.
static int64_t memory_line_take(char* buffer, int size, int* first) {
    if (first) *first = -1;
    if (reader_pos >= reader_size) {
        if (size > 0) buffer[0] = '\0';
        return -1;
    }
    const char* from = nxtreadbuf + reader_pos;
    const char* end = static_cast<const char*>(std::memchr(from, '\n', (size_t)(reader_size - reader_pos)));
    int64_t n = end ? end - from : reader_size - reader_pos;
    if (first && n > 0) *first = (unsigned char)from[0];
    if (size > 0) {
        int64_t kept = n < size - 1 ? n : size - 1;
        std::memcpy(buffer, from, (size_t)kept);
        buffer[kept] = '\0';
    }
    memory_advance(reader_pos + n + (end ? 1 : 0));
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

static bool is_separator(int c) {
    return c == 0 || c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == ',';
}

// Characters by their part in a token: 0 kept, 1 ends it, 2 dropped from it; every one but
// 0 separates tokens.
struct TokenChars {
    uint8_t kind[256];
    constexpr TokenChars() : kind() {
        kind[(unsigned char)' '] = kind[(unsigned char)'\t'] = kind[(unsigned char)','] = 1;
        kind[(unsigned char)'\n'] = 1;
        kind[0] = kind[(unsigned char)'\r'] = 2;
    }
};
static constexpr TokenChars token_chars;

// Copies the token that starts at *stop into buffer (at most size - 1 characters, the rest
// counted), dropping the characters the table skips; *stop is left on the character that
// ends it, or at end. Returns the token's length.
__attribute__((always_inline)) static inline int64_t token_copy(const char* buf, int64_t* stop, int64_t end,
                                                                char* buffer, int size) {
    int64_t n = 0;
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

// Mode 0 of read_token on the memory copy, a block at a time.
__attribute__((noinline)) static char* memory_token_full(char* buffer, int size) {
    const char* buf = nxtreadbuf;
    const int64_t end = reader_size;
    int64_t pos = reader_pos;
    for (;;) {
        if (pos >= end) {
            memory_advance(pos);
            return nullptr;
        }
        int c = (unsigned char)buf[pos++];
        if (token_chars.kind[c]) continue;
        if (c == '!') {
            memory_advance(pos);
            memory_line_take(nullptr, 0, nullptr);
            pos = reader_pos;
            continue;
        }
        if (c == '*') {
            memory_advance(pos);
            reader_close();
            return nullptr;
        }
        break;
    }
    int64_t stop = pos - 1;
    const int64_t n = token_copy(buf, &stop, end, buffer, size);
    // The character that ends the token is taken with it; the end of the data ends a line too.
    reader_at_line_start = (stop >= end || buf[stop] == '\n') ? 1 : 0;
    memory_advance(stop < end ? stop + 1 : stop);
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

// memory_token_full without calls on its way: a comment, an end mark or an echo before the
// token are left to it.
static inline char* memory_token(char* buffer, int size) {
    if (log_echo) return memory_token_full(buffer, size);
    const char* buf = nxtreadbuf;
    const int64_t end = reader_size;
    int64_t pos = reader_pos;
    for (;;) {
        if (pos >= end) {
            if (pos != reader_pos) {
                reader_pos = pos;
                last_char = (unsigned char)buf[pos - 1];
            }
            return nullptr;
        }
        int c = (unsigned char)buf[pos++];
        if (token_chars.kind[c]) continue;
        if (c == '!' || c == '*') return memory_token_full(buffer, size);
        break;
    }
    int64_t stop = pos - 1;
    const int64_t n = token_copy(buf, &stop, end, buffer, size);
    reader_at_line_start = (stop >= end || buf[stop] == '\n') ? 1 : 0;
    reader_pos = stop < end ? stop + 1 : stop;
    last_char = (unsigned char)buf[reader_pos - 1];
    if (size > 0) buffer[n < size - 1 ? n : size - 1] = '\0';
    if (n > size - 1) return token_overflow(buffer, size);
    return buffer;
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
        line_take(nullptr, 0, nullptr);  // skipped text is never stored, so it cannot overflow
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

    if (reader_in_memory) return memory_token(buffer, size);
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
            reader_close();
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

char* read_token(char* buffer, int mode, int size) {
    if (mode != 0 || !reader_in_memory) return read_token_other(buffer, mode, size);
    if (size > 0) buffer[0] = '\0';  // a memory copy is always active
    return memory_token(buffer, size);
}

// Modes 0 and 1 of read_token up to the token on a memory copy without echo; false otherwise.
static bool view_start(int mode) {
    if (!reader_in_memory || log_echo || (mode != 0 && mode != 1)) return false;
    if (mode == 1 && !reader_at_line_start) {
        memory_line_take(nullptr, 0, nullptr);
        reader_at_line_start = 1;
    }
    return true;
}

const char* read_token_view(int mode, int64_t* length, int64_t max) {
    if (!view_start(mode)) return nullptr;
    const char* buf = nxtreadbuf;
    const int64_t end = reader_size;
    int64_t pos = reader_pos;
    while (pos < end && token_chars.kind[(unsigned char)buf[pos]]) pos++;
    if (pos >= end || buf[pos] == '!' || buf[pos] == '*') return nullptr;
    const int64_t start = pos;
    for (; pos < end; pos++) {
        uint8_t kind = token_chars.kind[(unsigned char)buf[pos]];
        if (kind == 1) break;
        if (kind == 2) return nullptr;
    }
    if (pos - start > max) return nullptr;
    reader_at_line_start = (pos >= end || buf[pos] == '\n') ? 1 : 0;
    reader_pos = pos < end ? pos + 1 : pos;
    last_char = (unsigned char)buf[reader_pos - 1];
    *length = pos - start;
    return buf + start;
}

int read_token_long(int mode, int32_t lo, int32_t hi, int32_t* value) {
    if (!view_start(mode)) return 0;
    const char* buf = nxtreadbuf;
    const int64_t end = reader_size;
    int64_t pos = reader_pos;
    while (pos < end && token_chars.kind[(unsigned char)buf[pos]]) pos++;
    if (pos >= end) return 0;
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
    reader_at_line_start = (pos >= end || buf[pos] == '\n') ? 1 : 0;
    reader_pos = pos < end ? pos + 1 : pos;
    last_char = (unsigned char)buf[reader_pos - 1];
    *value = (int32_t)s;
    return 1;
}

const char* read_token_peek(int mode, const char** end) {
    if (!view_start(mode)) return nullptr;
    const char* buf = nxtreadbuf;
    int64_t pos = reader_pos;
    while (pos < reader_size && token_chars.kind[(unsigned char)buf[pos]]) pos++;
    if (pos >= reader_size || buf[pos] == '!' || buf[pos] == '*') return nullptr;
    *end = buf + reader_size;
    return buf + pos;
}

int read_token_end(const char* stop) {
    const int64_t pos = stop - nxtreadbuf;
    const int64_t end = reader_size;
    if (pos < end && token_chars.kind[(unsigned char)*stop] != 1) return 0;
    reader_at_line_start = (pos >= end || *stop == '\n') ? 1 : 0;
    reader_pos = pos < end ? pos + 1 : pos;
    last_char = (unsigned char)nxtreadbuf[reader_pos - 1];
    return 1;
}

void reader_reset() {
    reader_close();
    reader_at_line_start = 1;
    last_char = '\n';
    log_echo = 0;
    reader_stream_only = 0;
}
