// Tokens of the data files read from a text in memory.
#include "core/DataTokens.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <fstream>
#include <sstream>

#include "core/Reader.h"

bool DataTokens::open(const std::string& path) {
    fault_.clear();
    if (file_not_regular(path.c_str())) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text(s.str());
    if (const int64_t line = text_nul_line(data_.data(), data_.size())) {
        fault_ = "NUL character in line " + std::to_string((long long)line);
        data_.clear();
        return false;
    }
    return true;
}

void DataTokens::text(const std::string& data) {
    data_.clear();
    data_.reserve(data.size());
    // The text between carriage returns, a run at a time.
    size_t from = 0;
    for (size_t cr; (cr = data.find('\r', from)) != std::string::npos; from = cr + 1)
        data_.append(data, from, cr - from);
    data_.append(data, from, std::string::npos);
    pos_ = 0;
    last_ = 0;
    line_ = 1;
    last_line_ = 1;
    line_start_ = true;
}

void DataTokens::skip_blanks() {
    for (;;) {
        while (pos_ < data_.size() && (token_blank(data_[pos_]) || data_[pos_] == '\n')) {
            if (data_[pos_] == '\n') {
                line_start_ = true;
                line_++;
            }
            pos_++;
        }
        if (pos_ < data_.size() && data_[pos_] == '!') {
            while (pos_ < data_.size() && data_[pos_] != '\n') pos_++;
            continue;
        }
        return;
    }
}

std::string DataTokens::next(bool first_on_line) {
    if (first_on_line && !line_start_) {
        while (pos_ < data_.size() && data_[pos_] != '\n') pos_++;
    }
    skip_blanks();
    size_t start = pos_;
    last_ = start;
    last_line_ = line_;
    while (pos_ < data_.size() && !token_blank(data_[pos_]) && data_[pos_] != '\n') pos_++;
    line_start_ = false;
    return data_.substr(start, pos_ - start);
}

std::string DataTokens::line() {
    if (!line_start_) {
        while (pos_ < data_.size() && data_[pos_] != '\n') pos_++;
        if (pos_ < data_.size()) {
            pos_++;
            line_++;
        }
    }
    while (pos_ < data_.size()) {
        size_t end = data_.find('\n', pos_);
        if (end == std::string::npos) end = data_.size();
        std::string l = data_.substr(pos_, end - pos_);
        if (end < data_.size()) {
            pos_ = end + 1;
            line_++;
        } else {
            pos_ = end;
        }
        line_start_ = true;
        if (!l.empty() && l[0] == '!') continue;
        return l;
    }
    return std::string();
}

std::string DataTokens::first_line() const { return data_.substr(0, data_.find('\n')); }

bool DataTokens::at_end() {
    skip_blanks();
    return pos_ >= data_.size();
}

std::vector<std::string> DataTokens::words(const std::string& line) {
    DataTokens t;
    t.text(line);
    std::vector<std::string> w;
    for (std::string s = t.next(); !s.empty(); s = t.next()) w.push_back(s);
    return w;
}

static std::atomic<long> line_lookup_count{0};

long DataTokens::line_lookups() { return line_lookup_count.load(std::memory_order_relaxed); }

size_t DataTokens::line_number() const {
    line_lookup_count.fetch_add(1, std::memory_order_relaxed);
    return last_line_;
}

size_t DataTokens::line_at(size_t start) const {
    line_lookup_count.fetch_add(1, std::memory_order_relaxed);
    const size_t end = start < data_.size() ? start : data_.size();
    return (size_t)std::count(data_.begin(), data_.begin() + (std::ptrdiff_t)end, '\n') + 1;
}

std::string DataTokens::token_at(size_t start) const {
    size_t end = start;
    while (end < data_.size() && !token_blank(data_[end]) && data_[end] != '\n') end++;
    return data_.substr(start < data_.size() ? start : data_.size(), end - start);
}

std::string DataTokens::where(const std::string& path) const {
    return "line " + std::to_string(line_number()) + " of " + path;
}

std::string DataTokens::line_rest() const {
    if (line_start_) return "";
    size_t at = pos_;
    while (at < data_.size() && token_blank(data_[at])) at++;
    if (at >= data_.size() || data_[at] == '\n' || data_[at] == '!') return "";
    size_t end = at;
    while (end < data_.size() && !token_blank(data_[end]) && data_[end] != '\n') end++;
    return data_.substr(at, end - at);
}

std::string DataTokens::current_line() const {
    const size_t at = last_ < data_.size() ? last_ : data_.size();
    const size_t start = at == 0 ? 0 : data_.rfind('\n', at - 1);
    const size_t from = start == std::string::npos || at == 0 ? 0 : start + 1;
    const size_t end = data_.find('\n', at);
    return data_.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

std::string DataTokens::after_last_field(const char* last_field) const {
    const std::string rest = line_rest();
    if (rest.empty()) return "";
    std::string s = rest + " stands after the line's last field, " + last_field;
    if (current_line().find(',') != std::string::npos)
        s += " (a comma separates numbers: a decimal comma splits one in two)";
    return s;
}
