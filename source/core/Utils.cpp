// File, string and numeric utilities.
#include "core/Utils.h"
#include "core/Printf.h"

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstring>
#ifdef _WIN32
#include <io.h>
#include <share.h>
#endif
#ifdef __linux__
#include <unistd.h>
#endif

#include "core/Disk.h"
#include "core/Error.h"
#include "core/FileReplace.h"
#include "core/Heap.h"

enum { FILE_COPY_BUFFER = 1 << 16 };

static void copy_log(const char* from, const char* to) {
    if (!log_file) return;
    std::fprintf(log_file, "file_copy\n  from %s\n  to %s\n", from, to);
    std::fflush(log_file);
}

// Copies the rest of src (the file named from) into a file made anew at to; *held, when given,
// holds the file made from its open. 0 done; 1 not (reported when report is set; a partial copy
// may be left).
static int copy_into(FILE* src, const char* from, const char* to, bool report, DiskHeld* held) {
    // Made anew: a link or FIFO at the destination is never written through nor waited on.
    FILE* dst = file_scratch_open(to, "w", true);
    if (!dst) {
        if (report) ERR_REPORT(SEV_ERROR, " Failed to open ", file_in_the_way_said(to).c_str());
        return 1;
    }
    if (held) *held = disk_stream_hold(dst);
    int64_t bytes = 0;
    const FileCopyResult copied = file_stream_copy(src, dst, &bytes);
    bool write_failed = copied == FILE_COPY_WRITE_FAILED;
    if (std::fclose(dst) != 0) write_failed = true;

    // A short copy must not pass for a good one: callers replace the project with it.
    if (copied == FILE_COPY_READ_FAILED) {
        if (report) ERR_REPORT(SEV_ERROR, " Failed to read ", from);
        return 1;
    }
    if (write_failed) {
        if (report) ERR_REPORT(SEV_ERROR, " Failed to write ", to);
        return 1;
    }
    return 0;
}

// file_copy, reporting its failures only when report is set.
static int file_copy_as(const char* from, const char* to, bool report) {
    copy_log(from, to);
    // Opening the destination for writing would empty the source.
    if (str_equal(from, to) || disk_same_file(from, to)) return 0;

    FILE* src = std::fopen(from, "r");
    if (!src) {
        if (report) ERR_REPORT(SEV_ERROR, " Failed to open ", from);
        return 1;
    }
    const int failed = copy_into(src, from, to, report, nullptr);
    std::fclose(src);
    return failed;
}

FileCopyResult file_stream_copy(FILE* from, FILE* to, int64_t* bytes) {
    *bytes = 0;
#ifdef __linux__
    // The kernel copies the blocks; the loop below goes on from where it stopped (at the end,
    // or on any refusal, which it then reports).
    for (ssize_t n; (n = copy_file_range(fileno(from), nullptr, fileno(to), nullptr, (size_t)1 << 30, 0)) > 0;)
        *bytes += n;
#endif
    char* block = static_cast<char*>(mem_alloc(FILE_COPY_BUFFER, "fbuff"));
    bool write_failed = false;
    for (;;) {
        size_t got = std::fread(block, 1, FILE_COPY_BUFFER, from);
        if (got > 0 && std::fwrite(block, 1, got, to) != got) {
            write_failed = true;
            break;
        }
        *bytes += (int64_t)got;
        if (got < FILE_COPY_BUFFER) break;
    }
    mem_free(block, FILE_COPY_BUFFER, "fbuff");
    if (std::ferror(from) != 0) return FILE_COPY_READ_FAILED;
    if (write_failed || std::fflush(to) != 0 || std::ferror(to) != 0) return FILE_COPY_WRITE_FAILED;
    return FILE_COPY_DONE;
}

bool file_stream_cut(FILE* f, int64_t size) {
    if (std::fflush(f) != 0) return false;
#ifdef _WIN32
    return _chsize_s(_fileno(f), size) == 0;
#else
    return ftruncate(fileno(f), (off_t)size) == 0;
#endif
}

// copy_into of the whole of the open stream, read back from its start (logged).
static int stream_copy_into(FILE* from, const char* from_name, const char* to, bool report, DiskHeld* held) {
    copy_log(from_name, to);
    if (std::fseek(from, 0, SEEK_SET) != 0) {
        if (report) ERR_REPORT(SEV_ERROR, " Failed to read ", from_name);
        return 1;
    }
    return copy_into(from, from_name, to, report, held);
}

int file_replace_copy(FILE* from, const char* from_name, const char* path) {
    FileReplace r;
    if (file_replace_prepare(path, &r) != 0) {
        ERR_REPORT(SEV_ERROR, " Failed to open ", path);
        return 1;
    }
    if (stream_copy_into(from, from_name, r.scratch.c_str(), true, &r.held) != 0) {
        file_replace_abandon(&r);
        return 1;
    }
    return file_replace_commit(&r);
}

int file_copy_stream(FILE* from, const char* from_name, const char* to, bool report) {
    return stream_copy_into(from, from_name, to, report, nullptr);
}

int file_copy(const char* from, const char* to) { return file_copy_as(from, to, true); }

int file_copy_try(const char* from, const char* to) { return file_copy_as(from, to, false); }

FILE* file_open_deny_write(const char* path, const char* mode) {
#ifdef _WIN32
    return _fsopen(path, mode, _SH_DENYWR);
#else
    return std::fopen(path, mode);
#endif
}

bool path_named(const char* path) { return path[0] && std::strcmp(path, "null") != 0; }

int str_equal(const char* a, const char* b) { return std::strcmp(a, b) == 0 ? 1 : 0; }

int str_equal_nocase(const char* a, const char* b) {
    for (;; a++, b++) {
        int ca = std::tolower((unsigned char)*a), cb = std::tolower((unsigned char)*b);
        if (ca != cb) return 0;
        if (!ca) return 1;
    }
}

void line_strip_comment(char* line) {
    char* bang = std::strchr(line, '!');
    char* end = bang ? bang : line + std::strlen(line);
    while (end > line && end[-1] == ' ') end--;
    *end = '\0';
}

int keyword_index(const char* word, const char* const* table, const char* place) {
    int i = 0;
    for (; table[i][0]; i++)
        if (std::strcmp(table[i], word) == 0) return i;
    if (word[0]) ERR_REPORT(SEV_ERROR, "Undefined Element Type: ", word, place);
    return i;
}

int reals_differ(double a, double b) { return std::fabs(a - b) > 1e-6 * std::fabs(a + b) ? 1 : 0; }

// x as the out-of-range reports print it (%g, at least 6 wide).
static void interp_value_text(char* out, size_t size, float x) { text_printf(out, size, "%6g", x); }

static int clamp_segment(int i, int last) { return i < 0 ? 0 : i > last ? last : i; }

float interp_linear(float x, int n, const float* xs, const float* ys, const char* source, int line) {
    // The search starts where the last one on this table ended.
    static const float* table = nullptr;
    static int segment = 0;
    if (xs != table) {
        table = xs;
        segment = n / 2;
    }
    // A start past the last segment (n = 2, or a new table at an old address) would read
    // beyond the table.
    int i = clamp_segment(segment, n - 2);
    char text[32];
    while (xs[i] > x) {
        if (--i < 0) {
            interp_value_text(text, sizeof text, x);
            error_report(SEV_FATAL, source, line, "input value too small: ", text, "");
        }
    }
    while (x > xs[i + 1]) {
        if (++i > n - 2) {
            interp_value_text(text, sizeof text, x);
            error_report(SEV_FATAL, source, line, "input value too large: ", text, "");
        }
    }
    segment = i;
    return (ys[i] * (xs[i + 1] - x) + ys[i + 1] * (x - xs[i])) / ((xs[i + 1] - x) + (x - xs[i]));
}

float interp_spline(float x, int n, SplineRowF* const* rows, const char* source, int line) {
    static SplineRowF* const* table = nullptr;
    static int segment = 0;
    if (rows != table) {
        table = rows;
        segment = n / 2;
    }
    int i = clamp_segment(segment, n - 1);
    char text[32];
    if (x < rows[i]->x) {
        while (i >= 0 && rows[i]->x > x) i--;
        if (i < 0) {
            i = 0;
            if (!(x > rows[0]->x - 1e-6)) {
                interp_value_text(text, sizeof text, x);
                error_report(SEV_FATAL, source, line, "input value too small ", text, "");
            }
        }
    } else if (x > rows[i + 1]->x) {
        while (i < n && rows[i + 1]->x < x) i++;
        if (i >= n) {
            i = n - 1;
            if (!(x < rows[n]->x + 1e-6)) {
                interp_value_text(text, sizeof text, x);
                error_report(SEV_FATAL, source, line, "input value too large ", text, "");
            }
        }
    }
    segment = i;
    const SplineRowF* r = rows[i];
    float dx = x - r->x;
    return r->a + dx * (r->b + dx * (r->c + dx * r->d));
}

double friction_factor(double roughness, double reynolds, double guess, double* slope) {
    if (reynolds <= 2300.0) {
        if (slope) *slope = -64.0 / (reynolds * reynolds);
        return 64.0 / reynolds;
    }
    double f, df;
    if (roughness <= 1e-7) {
        if (reynolds < 100000.0) {
            f = 0.3164 / std::pow(reynolds, 0.25);
            df = -0.25 * f / reynolds;
        } else {
            const double tail = 0.221 / std::pow(reynolds, 0.237);
            f = 0.0032 + tail;
            df = -0.237 * tail / reynolds;
        }
    } else {
        // Colebrook in s = 1/sqrt(f), by Newton steps from the guess or from the fully rough duct.
        // s + K ln(A s + B) rises and bends down: from either side of the root the steps end on
        // its low side and climb to it, each step's error about the square of the last one's
        // relative to s, so that a step below 1e-8 of s leaves s within round-off of the root,
        // whatever the start.
        const double K = 0.868589;
        double A = 2.51 / reynolds, B = roughness / 3.7;
        double s = guess > 0.0 ? 1.0 / std::sqrt(guess) : -K * std::log(B);
        for (int i = 0; i < 100; i++) {
            if (!(A * s + B > 0)) s = -K * std::log(B);  // a guess beyond the law's reach
            const double delta = (s + K * std::log(A * s + B)) / (1.0 + K * A / (A * s + B));
            s -= delta;
            if (!(std::fabs(delta) > 1e-8 * s)) break;
        }
        f = 1.0 / (s * s);
        // s + K ln(A s + B) = 0 with A = 2.51 / Re: ds/dRe = K A s / (Re (A s + B + K A)).
        const double ds = K * A * s / (reynolds * (A * s + B + K * A));
        df = -2.0 * f / s * ds;
    }
    if (reynolds < 3500.0) {
        const double laminar = 64.0 / reynolds;
        df = (f + (reynolds - 2300.0) * df - laminar - (3500.0 - reynolds) * laminar / reynolds) / 1200.0;
        f = ((reynolds - 2300.0) * f + (3500.0 - reynolds) * 64.0 / reynolds) / 1200.0;
    }
    if (slope) *slope = df;
    return f;
}

static const std::chrono::steady_clock::time_point program_start = std::chrono::steady_clock::now();

float elapsed_seconds(float start) {
    std::chrono::duration<float> since = std::chrono::steady_clock::now() - program_start;
    return since.count() - start;
}
