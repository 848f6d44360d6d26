// File, string and numeric utilities.
#pragma once
#include <cstdint>
#include <cstdio>

// Copies a text file (logged). 0 copied, or nothing to do when both name the same file;
// 1 failed (reported as ERROR).
int file_copy(const char* from, const char* to);
// file_copy without the report: 1 when the copy could not be made (a partial copy may be left).
int file_copy_try(const char* from, const char* to);
// Copies the whole of the open stream `from` (logged as a copy from from_name) into a file made
// anew at `to`, as file_copy does, read back from its start through the stream itself, never by
// a name. 0 copied; 1 not (reported as ERROR when report is set; a partial copy may be left).
int file_copy_stream(FILE* from, const char* from_name, const char* to, bool report = true);
// Replaces the file at path, through its scratch, by a copy of the open stream `from` (logged as
// a copy from from_name), read back from its start through the stream itself, never by a name.
// 0 replaced; 1 not (reported as ERROR, the file as it was).
int file_replace_copy(FILE* from, const char* from_name, const char* path);
// Copies the rest of `from` to `to` from their places, the kernel moving the blocks where it
// can; *bytes gets the bytes written. FILE_COPY_DONE, or the side that failed.
enum FileCopyResult { FILE_COPY_DONE = 0, FILE_COPY_READ_FAILED, FILE_COPY_WRITE_FAILED };
FileCopyResult file_stream_copy(FILE* from, FILE* to, int64_t* bytes);
// Flushes the stream and cuts its file to `size` bytes; false when it cannot be cut.
bool file_stream_cut(FILE* f, int64_t size);
// Opens a stream that other programs may read but not write while it is open; nullptr on failure.
FILE* file_open_deny_write(const char* path, const char* mode);

// True when a file path names a file: neither empty nor "null", the project's word for none.
bool path_named(const char* path);

// 1 when identical, else 0.
int str_equal(const char* a, const char* b);
// 1 when equal ignoring the case of letters, else 0.
int str_equal_nocase(const char* a, const char* b);
// Cuts the line at its first "!" and removes the blanks before the cut.
void line_strip_comment(char* line);
// Index of the first entry equal to the word in a table ended by ""; a word not in the table
// is ERROR "Undefined Element Type: " + word + place and gives the index of the end entry.
int keyword_index(const char* word, const char* const* table, const char* place = "");

// 1 when |a - b| > 1e-6 |a + b|, else 0.
int reals_differ(double a, double b);

// Linear interpolation over n >= 2 points, xs ascending. x outside xs[0]..xs[n-1] is FATAL,
// reported at the caller's source and line.
float interp_linear(float x, int n, const float* xs, const float* ys, const char* source, int line);

// One cubic segment: y = a + b dx + c dx^2 + d dx^3 with dx = x - this row's x.
struct SplineRowF {
    float x, a, b, c, d;
};
// Evaluates a table of n segments (n + 1 rows, the last only gives the end x). x more than
// 1e-6 outside the table is FATAL, reported at the caller's source and line.
float interp_spline(float x, int n, SplineRowF* const* rows, const char* source, int line);

// Darcy friction factor from the relative roughness and the Reynolds number; guess (if
// positive), a friction factor near the answer, starts the Colebrook iteration, which ends within
// round-off of its root whatever the start. df/dRe of the law (64/Re to 2300, Colebrook or the
// smooth laws from 3500, the blend between) in *slope when slope is not null.
double friction_factor(double roughness, double reynolds, double guess, double* slope = nullptr);

// Seconds since the program started, less start; elapsed_seconds(0) gives a start value.
float elapsed_seconds(float start);
