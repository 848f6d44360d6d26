// Tokens of the data files read whole into memory (weather, WPC, EWC and PLD files), separated
// as the token reader separates them (token_blank and line ends); "!" at the start of a token
// comments out the rest of the line. A "*" is a character like any other here, and a file
// holding a NUL character is refused whole.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

class DataTokens {
public:
    // False when the file cannot be read, or holds a NUL character (fault() names its line).
    bool open(const std::string& path);
    void text(const std::string& data);
    // "NUL character in line N" after open refused the file, else empty.
    const std::string& fault() const { return fault_; }
    // The text read, without its carriage returns.
    const std::string& data() const { return data_; }
    // Characters left after the current place.
    size_t remaining() const { return data_.size() - pos_; }
    // Next token (empty at the end); first_on_line skips what is left of the current line.
    std::string next(bool first_on_line = false);
    // The next line that does not begin with "!", whole, without its line end.
    std::string line();
    // The first line of the data.
    std::string first_line() const;
    bool at_end();
    // The tokens of a line, as next() reads them.
    static std::vector<std::string> words(const std::string& line);
    // Line (from 1) of the token next() gave last (of the place reached before any), carried
    // as the tokens are read.
    size_t line_number() const;
    // Line (from 1) of the character at start (a token_start() kept from before), counted again
    // from the data's start; asked for like line_number().
    size_t line_at(size_t start) const;
    // Start of the token next() gave last; token_at gives the token standing there again, so
    // that a refusal can quote a value without a copy being kept for every one read.
    size_t token_start() const { return last_; }
    std::string token_at(size_t start) const;
    // How many times line_number() or line_at() was asked for since the program started: only a refusal
    // names a line, so a file read without one asks for none.
    static long line_lookups();
    // The line of the token next() gave last, whole.
    std::string current_line() const;
    // "line N of <path>", N that of the token next() gave last.
    std::string where(const std::string& path) const;
    // The token standing after the last one read on its line (a comment is none), or "" when
    // the line holds no more; nothing moves.
    std::string line_rest() const;
    // The fault of a token standing after the last field read (`last_field` names it), or ""
    // when the line holds no more: "<token> stands after the line's last field, <last_field>",
    // and, for a line holding a comma, that a decimal comma splits a number in two.
    std::string after_last_field(const char* last_field) const;

private:
    std::string data_;
    std::string fault_;
    size_t pos_ = 0;
    size_t last_ = 0;  // start of the token next() gave last
    size_t line_ = 1;  // line of the character at pos_
    size_t last_line_ = 1;  // line of the token next() gave last
    bool line_start_ = true;
    void skip_blanks();
};
