// Tokens of a line: the in-memory tokens of the weather and WPC files split lines as the token
// reader does (apart from its "*" end mark and its NUL rule), and line_word splits header lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/DataTokens.h"
#include "core/Reader.h"

namespace {

std::vector<std::string> reader_tokens(const std::string& path) {
    std::vector<std::string> out;
    if (reader_open(path.c_str(), 0, __FILE__, __LINE__)) return out;
    char token[256];
    while (read_token(token, 0, sizeof token)) out.push_back(token);
    reader_close();
    return out;
}

std::vector<std::string> data_tokens(DataTokens& t) {
    std::vector<std::string> out;
    while (!t.at_end()) out.push_back(t.next());
    return out;
}

}  // namespace

TEST(DataTokens, SplitAsTheTokenReaderDoes) {
    ReporterReset reporter;
    TempDir dir;
    reader_reset();
    const char* const texts[] = {
        "12, 3.5\t abc ! note\n7\n,,\n  \t8,9\n",
        "a,b\tc d\r\ne!f !g h\n\n!whole line\n  i",
        "1/5 8:30:00 -3e2,\"q\" Jan05\n",
        ",,,\n \t \n",
        "",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const std::string path = dir.file("tokens.txt");
        write_text_file(path, text);
        DataTokens t;
        ASSERT_TRUE(t.open(path));
        EXPECT_EQ(data_tokens(t), reader_tokens(path));
    }
    reader_reset();
}

TEST(DataTokens, WordsStarAndNul) {
    struct Case {
        const char* line;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"  1.5, 2\t3 ", {"1.5", "2", "3"}},
        {"a !comment b", {"a"}},
        {"a b! c", {"a", "b!", "c"}},
        {"x * y", {"x", "*", "y"}},  // no end mark here
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(DataTokens::words(c.line), c.words);
    }

    TempDir dir;
    const std::string path = dir.file("zero.txt");  // "nul.txt" names the null device on Windows
    write_text_file(path, std::string("a b\nc\0d\n", 9));
    DataTokens t;
    EXPECT_FALSE(t.open(path));
    EXPECT_EQ(t.fault(), "NUL character in line 2");
    EXPECT_TRUE(t.data().empty());
}

TEST(DataTokens, FirstOnLineAndLines) {
    DataTokens t;
    t.text("h1 h2 h3\r\n! note\ndescription, with commas\n1/1 12/31 rest\n2/1\n");
    EXPECT_EQ(t.next(), "h1");
    EXPECT_EQ(t.line(), "description, with commas");
    EXPECT_EQ(t.next(true), "1/1");
    EXPECT_EQ(t.next(), "12/31");
    EXPECT_EQ(t.next(true), "2/1");
    EXPECT_TRUE(t.at_end());
    EXPECT_EQ(t.first_line(), "h1 h2 h3");
}

// Header lines: words split at blanks, tabs and commas; a line end separates them only when
// asked (the project header keeps it in its last word).
TEST(LineWord, WordsOfHeaderLines) {
    struct Case {
        const char* line;
        bool line_ends;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"ContaminantLibrary VorodiD 3.1\r\n", true, {"ContaminantLibrary", "VorodiD", "3.1"}},
        {"ContaminantLibrary VorodiD 3.1\r\n", false, {"ContaminantLibrary", "VorodiD", "3.1\r\n"}},
        {" ,\tVorodiD,3.1!x", false, {"VorodiD", "3.1!x"}},
        {"\n\nword", false, {"\n\nword"}},
        {"\n\nword", true, {"word"}},
        {" ,\t", false, {}},
        {"", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<std::string> words;
        size_t n;
        for (const char* p = line_word(c.line, c.line_ends, &n); n; p = line_word(p + n, c.line_ends, &n))
            words.emplace_back(p, n);
        EXPECT_EQ(words, c.words);
    }
    char line[] = "RecentProjectsFile VorodiD";
    size_t n;
    char* p = line_word(line, false, &n);
    EXPECT_EQ(p, line);
    EXPECT_EQ(n, 18u);
}
