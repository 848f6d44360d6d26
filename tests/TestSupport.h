// Helpers shared by the test programs.
#pragma once
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Error.h"
#include "core/MsgBox.h"

// Thrown in place of ending the program after a FATAL report.
struct FatalExit : std::runtime_error {
    int code;
    explicit FatalExit(int c) : std::runtime_error("program_exit"), code(c) {}
};

// While alive, program_exit throws FatalExit instead of ending the process.
struct FatalGuard {
    FatalGuard() { program_exit_set_hook([](int code) { throw FatalExit(code); }); }
    ~FatalGuard() { program_exit_set_hook(nullptr); }
    FatalGuard(const FatalGuard&) = delete;
    FatalGuard& operator=(const FatalGuard&) = delete;
};

// Text of a file with CR removed, or "" when it cannot be read.
inline std::string read_text_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string s = ss.str(), out;
    out.reserve(s.size());
    for (char c : s)
        if (c != '\r') out += c;
    return out;
}

// Whether a file can be opened for reading at the path.
inline bool file_there(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f) std::fclose(f);
    return f != nullptr;
}

inline void write_text_file(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// The lines of a text, without their line feeds.
inline std::vector<std::string> text_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// A text of lines, each ended by a line feed.
inline std::string text_of_lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    return text;
}

// A fresh folder below the system temp folder, removed at the end of the test.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        // Unique across the test programs that ctest runs side by side.
        static std::mt19937_64 rng(std::random_device{}() ^
                                   (uint64_t)std::chrono::steady_clock::now().time_since_epoch().count());
        path = std::filesystem::temp_directory_path() / ("vorodid_test_" + std::to_string(rng()));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string file(const std::string& name) const { return (path / name).string(); }
};

// Sends the program log to a temporary file for the life of the object; text() reads it back.
struct LogCapture {
    TempDir dir;
    std::string name;
    FILE* saved;
    LogCapture() : name(dir.file("test.log")), saved(log_file) { log_file = std::fopen(name.c_str(), "w"); }
    ~LogCapture() {
        if (log_file) std::fclose(log_file);
        log_file = saved;
    }
    std::string text() {
        std::fflush(log_file);
        return read_text_file(name);
    }
};

// Resets the reporter's count, mode and the message-box script around a test.
struct ReporterReset {
    ReporterReset() {
        error_report(ERR_COUNT_RESET, "", 0, "");
        error_mode = 0;
        message_box_reset();
    }
    ~ReporterReset() {
        error_report(ERR_COUNT_RESET, "", 0, "");
        error_mode = 0;
        message_box_reset();
    }
};
