// What the tables of coded fields share: a project's text as lines, a field found by the text
// of a line and its token, and the solver's run of a file with its log.
#pragma once
#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "core/Reader.h"
#include "solver/Solver.h"

inline std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

inline std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// Index of the line `after` lines below the first line holding `anchor`; -1 when none.
inline int line_index(const std::vector<std::string>& lines, const std::string& anchor, int after) {
    for (size_t i = 0; i < lines.size(); i++)
        if (lines[i].find(anchor) != std::string::npos) return (int)i + after;
    return -1;
}

// Start and length of the token-th blank-separated token of the line; npos when none.
inline std::pair<size_t, size_t> token_span(const std::string& line, int token) {
    size_t at = 0;
    for (int k = 0;; k++) {
        at = line.find_first_not_of(' ', at);
        if (at == std::string::npos) return {at, 0};
        const size_t end = std::min(line.find(' ', at), line.size());
        if (k == token) return {at, end - at};
        at = end;
    }
}

// The text of lines with the token-th token of the line `after` lines below the first line
// holding `anchor` set to value; that line's number (from 1) in *line. "" when the line or its
// token is not there.
inline std::string token_set(std::vector<std::string> lines, const std::string& anchor, int after, int token,
                             const std::string& value, int* line) {
    const int at = line_index(lines, anchor, after);
    if (at < 0 || at >= (int)lines.size()) return "";
    const auto span = token_span(lines[(size_t)at], token);
    if (span.first == std::string::npos) return "";
    lines[(size_t)at].replace(span.first, span.second, value);
    *line = at + 1;
    return joined(lines);
}

// A value set in a project to be refused: the token of a line found by its text, the value it
// is set to, and the refusal it gives.
struct TokenRefusal {
    const char* anchor;  // text of a line: the value stands `after` lines below it
    int after;
    int token;  // the value's token in its line, from 0
    const char* value;
    const char* said;  // the refusal before " of <file>"; {} stands for the line
};

// A row's message with its {} standing for the value.
inline std::string filled(const std::string& message, const std::string& value) {
    std::string text = message;
    text.replace(text.find("{}"), 2, value);
    return text;
}

inline bool any_holds(const std::vector<std::string>& texts, const std::string& part) {
    for (const std::string& t : texts)
        if (t.find(part) != std::string::npos) return true;
    return false;
}

inline std::string token_of(const std::string& line, int token) {
    const auto span = token_span(line, token);
    return span.first == std::string::npos ? "" : line.substr(span.first, span.second);
}

// The solver's run of the project file, its log written to log_path: its exit code, the log in
// *said.
inline int solve_logged(const std::string& path, const std::string& log_path, std::string* said) {
    FILE* f = std::fopen(log_path.c_str(), "w");
    const int code = solver_run(path.c_str(), f);
    std::fclose(f);
    *said = read_text_file(log_path);
    return code;
}

// The file refused, naming `said`, by the editor's open (the boxes `open_boxes(path)` gives) of
// the file read whole and streamed alike, and by the solver's run (exit code 2, its log at
// log_path).
template <class OpenBoxes>
void expect_refused_by_open_and_run(const std::string& path, const std::string& said, const std::string& log_path,
                                    OpenBoxes open_boxes) {
    for (int stream : {0, 1}) {
        reader_stream_only = stream;
        const std::vector<std::string> boxes = open_boxes(path);
        reader_stream_only = 0;
        EXPECT_TRUE(any_holds(boxes, said)) << (boxes.empty() ? "no box" : boxes[0]);
    }
    std::string run_log;
    const int code = solve_logged(path, log_path, &run_log);
    EXPECT_EQ(code, 2) << run_log;
    EXPECT_NE(run_log.find(said), std::string::npos) << run_log;
    EXPECT_NE(run_log.find("error: cannot read the project file " + path), std::string::npos);
}
