// Token reader: token and line modes, comments and the end marker, CR LF files, buffer
// overflow as a recoverable error, the last token without a line end, positions and log echo.
// Every reading test runs on the memory copy and on the streamed file.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/Error.h"
#include "core/Heap.h"
#include "core/Reader.h"

namespace {

// Step of a script run against the reader: a mode and the size of the buffer.
struct Step {
    int mode;
    int size;
};

// Result of one read_token call: "<none>" for nullptr.
std::string take(int mode, int size = 256) {
    std::vector<char> buf((size_t)(size > 0 ? size : 1), 'Z');
    char* r = read_token(buf.data(), mode, size);
    return r ? std::string(r) : std::string("<none>");
}

struct ReaderTest : ::testing::Test {
    ReporterReset reporter;
    LogCapture log;
    TempDir dir;
    ReaderTest() { reader_reset(); }
    ~ReaderTest() override { reader_reset(); }

    // Writes the text and opens it, streamed or from memory.
    void open_text(const std::string& text, bool stream, int mode = 0) {
        std::string path = dir.file("data.txt");
        write_text_file(path, text);
        reader_stream_only = stream ? 1 : 0;
        ASSERT_EQ(reader_open(path.c_str(), mode, __FILE__, __LINE__), 0);
        ASSERT_EQ(reader_in_memory, stream ? 0 : 1);
    }
    // Every token in mode 0 up to the first none.
    std::vector<std::string> all_tokens(int size = 256) {
        std::vector<std::string> out;
        for (std::string t; (t = take(0, size)) != "<none>";) out.push_back(t);
        return out;
    }
};

std::string crlf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

const bool kStreams[] = {false, true};

}  // namespace

TEST_F(ReaderTest, TokensSeparatorsAndComments) {
    for (bool stream : kStreams) {
        SCOPED_TRACE(stream ? "stream" : "memory");
        open_text("12, 3.5\t abc ! note\n7\n,,\n  \t8,9\n", stream);
        EXPECT_EQ(all_tokens(), (std::vector<std::string>{"12", "3.5", "abc", "7", "8", "9"}));
        EXPECT_EQ(take(0), "<none>");  // stays at the end
        reader_close();
    }
    EXPECT_EQ(error_count, 0);
}

TEST_F(ReaderTest, LineModes) {
    struct Case {
        const char* text;
        std::vector<Step> steps;
        std::vector<std::string> expect;
    };
    const Case cases[] = {
        // mode 2: rest of the line after a token; empty after a token that ended its line
        {"5 first floor\n6\nnext\n",
         {{0, 256}, {2, 256}, {0, 256}, {2, 256}, {0, 256}},
         {"5", "first floor", "6", "", "next"}},
        // mode 1 skips the rest of the line; after a token that ended its line it skips nothing
        {"5 6 7\n8 9\n10\n", {{0, 256}, {1, 256}, {1, 256}}, {"5", "8", "10"}},
        {"5\n8 9\n", {{0, 256}, {1, 256}}, {"5", "8"}},
        // mode 3 skips lines beginning with "!", returns the line whole, "!" inside kept
        {"3 rest\n! one\n!two\n  line one ! not comment\nx\n",
         {{0, 256}, {3, 256}, {0, 256}},
         {"3", "  line one ! not comment", "x"}},
        // above 3: the next line whatever it begins with
        {"a\n! heading\nb\n", {{0, 256}, {4, 256}, {0, 256}}, {"a", "! heading", "b"}},
        // mode 3 on an empty line gives the empty text; at the end of the data none
        {"a\n\nb", {{0, 256}, {3, 256}, {3, 256}, {3, 256}}, {"a", "", "b", "<none>"}},
        // "!" starting a token comments out the rest of the line only
        {"1 !c 2\n3\n", {{0, 256}, {0, 256}}, {"1", "3"}},
    };
    for (bool stream : kStreams) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(stream ? "stream: " : "memory: ") + c.text);
            open_text(c.text, stream);
            std::vector<std::string> got;
            for (const Step& s : c.steps) got.push_back(take(s.mode, s.size));
            EXPECT_EQ(got, c.expect);
            reader_close();
        }
    }
    EXPECT_EQ(error_count, 0);
}

TEST_F(ReaderTest, StarStartsEndMarkerOnlyAtTokenStart) {
    for (bool stream : kStreams) {
        SCOPED_TRACE(stream ? "stream" : "memory");
        open_text("a*b x!y *rest\nmore\n", stream);
        EXPECT_EQ(take(0), "a*b");
        EXPECT_EQ(take(0), "x!y");
        EXPECT_EQ(take(0), "<none>");
        EXPECT_EQ(fg_unxt, nullptr);
        EXPECT_EQ(nxtreadbuf, nullptr);
        EXPECT_EQ(take(0), "<none>");
        EXPECT_EQ(take(3), "<none>");
    }
}

TEST_F(ReaderTest, LastTokenWithoutLineEndIsReturned) {
    for (bool stream : kStreams) {
        SCOPED_TRACE(stream ? "stream" : "memory");
        open_text("a b\nlast", stream);
        EXPECT_EQ(all_tokens(), (std::vector<std::string>{"a", "b", "last"}));
        reader_close();

        open_text("x\nlast line", stream);
        EXPECT_EQ(take(0), "x");
        EXPECT_EQ(take(3), "last line");
        reader_close();

        open_text("5 rest of it", stream);
        EXPECT_EQ(take(0), "5");
        EXPECT_EQ(take(2), "rest of it");
        reader_close();
    }
}

// A NUL character ends the data where it stands, in every mode and window: the tokens before
// it read, and one ERROR names its line (CR LF or LF files alike).
TEST_F(ReaderTest, NulCharacterEndsTheDataNamingItsLine) {
    using namespace std::string_literals;
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> tokens;
        int64_t line;
    } cases[] = {
        {"inside a number", "WeatherFile 2.0\n1/1 28\0 3.15 7\n9\n"s, {"WeatherFile", "2.0", "1/1", "28"}, 2},
        {"alone on a line", "a b\nc\n\0\nd\n"s, {"a", "b", "c"}, 3},
        {"first", "\0a\n"s, {}, 1},
        {"after CR LF lines", crlf("a\nb\n") + "c\0"s, {"a", "b", "c"}, 3},
    };
    const int32_t window = reader_window_bytes;
    for (const Case& c : cases)
        for (int32_t bytes : {2, 3, 5, 64, window})
            for (bool stream : {false, true}) {
                SCOPED_TRACE(std::string(c.what) + (stream ? " stream" : " window ") + std::to_string(bytes));
                reader_window_bytes = bytes;
                const size_t mark = log.text().size();
                const int before = error_report(ERR_COUNT_READ, __FILE__, __LINE__, "");
                open_text(c.text, stream);
                EXPECT_EQ(all_tokens(), c.tokens);
                EXPECT_EQ(take(0), "<none>");
                EXPECT_EQ(reader_nul_line(), c.line);
                EXPECT_EQ(error_report(ERR_COUNT_READ, __FILE__, __LINE__, ""), before + 1);
                EXPECT_NE(log.text().find("NUL character in line " + std::to_string(c.line) + " of " + dir.file("data.txt"),
                                          mark),
                          std::string::npos)
                    << log.text();
                reader_close();
            }
    reader_window_bytes = window;
}

TEST_F(ReaderTest, CrLfReadsLikeLf) {
    const std::string text = "! head\n12, 3.5 abc ! c\nname  two words\n\n7\n! x\nline three\nend";
    auto script = [&](bool stream, const std::string& t) {
        open_text(t, stream);
        std::vector<std::string> got;
        std::vector<int64_t> pos;
        for (int mode : {3, 0, 0, 0, 0, 2, 1, 3, 0}) {
            got.push_back(take(mode));
            pos.push_back(reader_tell());
        }
        reader_close();
        return std::pair<std::vector<std::string>, std::vector<int64_t>>(got, pos);
    };
    auto expected = script(false, text);
    EXPECT_EQ(expected.first[0], "12, 3.5 abc ! c");
    for (bool stream : kStreams) {
        SCOPED_TRACE(stream ? "stream" : "memory");
        EXPECT_EQ(script(stream, text), expected);
        EXPECT_EQ(script(stream, crlf(text)), expected);
    }
}

TEST_F(ReaderTest, TokenOverflowIsErrorAndReadingGoesOn) {
    FatalGuard guard;
    for (bool stream : kStreams) {
        SCOPED_TRACE(stream ? "stream" : "memory");
        error_report(ERR_COUNT_RESET, "", 0, "");
        open_text("abc abcdef,ok\nnext\n", stream);
        EXPECT_EQ(take(0, 4), "abc");
        EXPECT_EQ(error_count, 0);
        std::vector<char> buf(4, 'Z');
        EXPECT_EQ(read_token(buf.data(), 0, 4), nullptr);
        EXPECT_STREQ(buf.data(), "");
        EXPECT_EQ(error_count, 1);
        // the rest of the long token is skipped, so the reader stays in step
        EXPECT_EQ(take(0, 4), "ok");
        EXPECT_EQ(take(0, 4), "<none>");  // "next" is too long as well
        EXPECT_EQ(error_count, 2);
        reader_close();
    }
    std::string text = log.text();
    EXPECT_NE(text.find("ERROR"), std::string::npos);
    const std::string file = dir.file("data.txt");
    EXPECT_NE(text.find(" Buffer overflow: abc, in line 1 of " + file + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" Buffer overflow: nex, in line 2 of " + file + "\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("FATAL"), std::string::npos);
}

TEST_F(ReaderTest, LineOverflowIsErrorAndReadingGoesOn) {
    FatalGuard guard;
    for (bool stream : kStreams) {
        SCOPED_TRACE(stream ? "stream" : "memory");
        error_report(ERR_COUNT_RESET, "", 0, "");
        open_text("ab\nabc\nxy\n", stream);
        EXPECT_EQ(take(3, 4), "ab");  // two characters fit a buffer of 4
        EXPECT_EQ(take(3, 4), "<none>");
        EXPECT_EQ(error_count, 1);
        EXPECT_EQ(take(3, 4), "xy");
        reader_close();

        open_text("7 abc\n", stream);
        EXPECT_EQ(take(0), "7");
        EXPECT_EQ(take(2, 4), "<none>");
        EXPECT_EQ(error_count, 2);
        reader_close();

        open_text("abc\nxy\n", stream);
        char buf[4];
        EXPECT_EQ(read_line(buf, 4), nullptr);
        EXPECT_EQ(error_count, 3);
        EXPECT_STREQ(read_line(buf, 4), "xy");
        EXPECT_EQ(read_line(buf, 4), nullptr);  // the end
        EXPECT_EQ(error_count, 3);
        reader_close();
    }
    // each names the line it stands on: the second line of the first and last files, the first
    // of the second
    const std::string file = dir.file("data.txt");
    for (const char* line : {"2", "1"})
        EXPECT_NE(log.text().find(std::string(" Buffer overflow: abc, in line ") + line + " of " + file + "\n"),
                  std::string::npos)
            << log.text();
}

TEST_F(ReaderTest, SkippedTextNeverOverflows) {
    const std::string longer(300, 'q');
    for (bool stream : kStreams) {
        SCOPED_TRACE(stream ? "stream" : "memory");
        open_text("1 " + longer + "\n2\n!" + longer + "\ndesc\n3 !" + longer + "\n4\n", stream);
        EXPECT_EQ(take(0, 8), "1");
        EXPECT_EQ(take(1, 8), "2");     // the long rest of line 1 is skipped
        EXPECT_EQ(take(3, 8), "desc");  // the long comment line is skipped
        EXPECT_EQ(take(0, 8), "3");
        EXPECT_EQ(take(0, 8), "4");  // the long comment after a token
        reader_close();
    }
    EXPECT_EQ(error_count, 0);
}

TEST_F(ReaderTest, EmptyFileAndEndOfData) {
    for (bool stream : kStreams) {
        SCOPED_TRACE(stream ? "stream" : "memory");
        int32_t net = heap_allocated - heap_freed;
        open_text("", stream);
        EXPECT_EQ(take(0), "<none>");
        EXPECT_EQ(take(1), "<none>");
        EXPECT_EQ(take(3), "<none>");
        char buf[8];
        EXPECT_EQ(read_line(buf, 8), nullptr);
        EXPECT_EQ(reader_getc(), -1);
        EXPECT_EQ(reader_tell(), 0);
        reader_close();
        EXPECT_EQ(heap_allocated - heap_freed, net);

        open_text("  \n\t, \n", stream);
        EXPECT_EQ(take(0), "<none>");
        reader_close();
    }
    EXPECT_EQ(error_count, 0);
}

// The end of the data is none in every mode, however it is reached, so that no loop over lines
// or tokens can go on past it.
TEST_F(ReaderTest, EndOfDataIsNoneInEveryMode) {
    struct Case {
        const char* text;
        std::vector<int> before;  // modes read first
    };
    const Case cases[] = {
        {"", {}},
        {"a\n", {0}},
        {"a", {0}},
        {"a b\n", {0}},
        {"line\n", {3}},
        {"line", {3}},
        {"! only a comment\n", {}},
        {"x\n! trailing comment\n", {0}},
        {"x\n\n\n", {3, 3, 3}},
        {"a\nb\n", {4, 4}},
        {"a\nb", {4}},
    };
    for (bool stream : kStreams) {
        for (const Case& c : cases) {
            for (int mode : {0, 1, 3, 4, 5}) {
                SCOPED_TRACE(std::string(stream ? "stream: " : "memory: ") + c.text + " mode " +
                             std::to_string(mode));
                open_text(c.text, stream);
                for (int m : c.before) take(m);
                // At most the one line or token left, then none however often it is asked.
                if (take(mode) != "<none>") {
                    EXPECT_EQ(take(mode), "<none>");
                }
                for (int k = 0; k < 3; k++) EXPECT_EQ(take(mode), "<none>");
                EXPECT_EQ(reader_at_end(), 1);
                reader_close();
            }
        }
    }
    // Mode 2 gives the rest of a line, the empty text at a line start, and none at the end.
    const Case rests[] = {{"a", {0}}, {"a\n", {0}}, {"a b", {0}}, {"a b\n", {0}}, {"a\nb", {0, 3}}};
    for (bool stream : kStreams) {
        for (const Case& c : rests) {
            SCOPED_TRACE(std::string(stream ? "stream: " : "memory: ") + c.text);
            open_text(c.text, stream);
            for (int m : c.before) take(m);
            if (take(2) != "<none>") {
                EXPECT_EQ(take(2), "<none>");
            }
            EXPECT_EQ(take(2), "<none>");
            reader_close();
        }
    }
    EXPECT_EQ(error_count, 0);
}

TEST_F(ReaderTest, OpenFailures) {
    FatalGuard guard;
    std::string missing = dir.file("missing.prj");
    EXPECT_EQ(reader_open(missing.c_str(), 0, "Caller.cpp", 77), 1);
    EXPECT_EQ(error_count, 1);
    std::string text = log.text();
    EXPECT_NE(text.find(" Could not open file: " + missing + "\n"), std::string::npos);
    EXPECT_NE(text.find("(file Caller, line 77)"), std::string::npos);
    EXPECT_EQ(reader_in_memory, 0);
    EXPECT_EQ(fg_unxt, nullptr);

    EXPECT_THROW(reader_open(missing.c_str(), 3, "Caller.cpp", 78), FatalExit);
    EXPECT_NE(log.text().find("FATAL"), std::string::npos);
}

TEST_F(ReaderTest, OpenWhileStreamingIsFatal) {
    FatalGuard guard;
    open_text("1\n", true);
    std::string path = dir.file("data.txt");
    EXPECT_THROW(reader_open(path.c_str(), 0, "Caller.cpp", 12), FatalExit);
    EXPECT_NE(log.text().find(" fg_unxt already open\n"), std::string::npos);
}

TEST_F(ReaderTest, ReopenInMemoryFreesTheOldCopy) {
    int32_t net = heap_allocated - heap_freed;
    open_text("first file\n", false);
    open_text("second\n", false);
    EXPECT_EQ(take(0), "second");
    reader_close();
    EXPECT_EQ(heap_allocated - heap_freed, net);
}

TEST_F(ReaderTest, NoFileOpen) {
    FatalGuard guard;
    char buf[8] = "keep";
    EXPECT_EQ(read_token(buf, 0, 8), nullptr);
    EXPECT_STREQ(buf, "keep");
    EXPECT_THROW(reader_getc(), FatalExit);
    EXPECT_THROW(read_line(buf, 8), FatalExit);
    EXPECT_NE(log.text().find(" Reader not initialized\n"), std::string::npos);
}

TEST_F(ReaderTest, TellSeekAndRewindCountNormalisedText) {
    const std::string text = "ab cd\nef gh\nij\n";
    for (bool crlf_ends : {false, true}) {
        for (bool stream : kStreams) {
            SCOPED_TRACE(std::string(stream ? "stream" : "memory") + (crlf_ends ? " crlf" : " lf"));
            open_text(crlf_ends ? crlf(text) : text, stream);
            EXPECT_EQ(take(0), "ab");
            EXPECT_EQ(reader_tell(), 3);
            int64_t mid = reader_tell();  // after a token that ended at a blank
            EXPECT_EQ(take(0), "cd");
            EXPECT_EQ(reader_tell(), 6);
            int64_t line2 = reader_tell();
            EXPECT_EQ(take(0), "ef");
            EXPECT_EQ(take(0), "gh");

            EXPECT_EQ(reader_seek(mid, 0), 0);
            EXPECT_EQ(take(1), "ef");  // mid-line again: mode 1 skips "cd"
            EXPECT_EQ(reader_seek(line2, 0), 0);
            EXPECT_EQ(take(1), "ef");  // at a line start: mode 1 skips nothing
            EXPECT_EQ(reader_seek(-2, 1), 0);
            EXPECT_EQ(take(0), "f");

            EXPECT_EQ(reader_seek(0, 2), 0);
            EXPECT_EQ(reader_tell(), (int64_t)text.size());
            EXPECT_EQ(take(0), "<none>");
            EXPECT_EQ(reader_seek(-3, 2), 0);
            EXPECT_EQ(take(0), "ij");

            int64_t here = reader_tell();
            EXPECT_EQ(reader_seek(1, 2), -1);
            EXPECT_EQ(reader_seek(-1, 0), -1);
            EXPECT_EQ(reader_seek((int64_t)text.size() + 5, 0), -1);
            EXPECT_EQ(reader_tell(), here);

            EXPECT_EQ(take(0), "<none>");
            reader_rewind();
            EXPECT_EQ(reader_tell(), 0);
            EXPECT_EQ(take(1), "ab");
            reader_close();
        }
    }
}

// A window smaller than the text: seeks behind it read again from the file, seeks ahead read
// on, a seek past the end leaves the place as it was; reader_holds counts the characters left
// (CRs dropped) as the stream's reads do without CRs.
TEST_F(ReaderTest, SeeksAndCountsLeftAcrossSmallWindows) {
    std::string text;
    for (int i = 0; i < 40; i++) text += "w" + std::to_string(i) + (i % 3 ? " " : "\n");
    const int32_t window = reader_window_bytes;
    for (bool crlf_ends : {false, true}) {
        for (int32_t bytes : {window, 2, 5, 16}) {
            SCOPED_TRACE("window " + std::to_string(bytes) + (crlf_ends ? " crlf" : " lf"));
            reader_window_bytes = bytes;
            open_text(crlf_ends ? crlf(text) : text, false);
            reader_window_bytes = window;
            std::vector<int64_t> at;
            std::vector<std::string> tokens;
            for (std::string t; at.push_back(reader_tell()), (t = take(0)) != "<none>";) tokens.push_back(t);
            ASSERT_EQ(tokens.size(), 40u);
            EXPECT_EQ(reader_tell(), (int64_t)text.size());
            for (size_t k : {30u, 2u, 39u, 0u, 17u, 18u}) {
                EXPECT_EQ(reader_seek(at[k], 0), 0);
                const int64_t left = (int64_t)text.size() - at[k];
                EXPECT_EQ(reader_holds(left), 1);
                EXPECT_EQ(reader_holds(left + 1), 0);
                EXPECT_EQ(reader_tell(), at[k]);
                EXPECT_EQ(reader_at_line_start, at[k] == 0 || text[(size_t)at[k] - 1] == '\n' ? 1 : 0);
                EXPECT_EQ(take(0), tokens[k]);
            }
            EXPECT_EQ(reader_seek(at[5], 0), 0);
            EXPECT_EQ(reader_seek((int64_t)text.size() + 1, 0), -1);
            EXPECT_EQ(reader_tell(), at[5]);
            EXPECT_EQ(take(0), tokens[5]);
            EXPECT_EQ(reader_seek(-4, 2), 0);
            EXPECT_EQ(take(0), "w39");
            reader_rewind();
            EXPECT_EQ(reader_holds((int64_t)text.size()), 1);
            EXPECT_EQ(reader_holds((int64_t)text.size() + 1), 0);
            EXPECT_EQ(take(1), "w0");
            reader_close();
        }
    }
}

TEST_F(ReaderTest, LogEchoCopiesWhatIsRead) {
    const std::string text = "12 ! note\n\tname, x\nrest of line\n* tail\n";
    for (bool crlf_ends : {false, true}) {
        for (bool stream : kStreams) {
            SCOPED_TRACE(std::string(stream ? "stream" : "memory") + (crlf_ends ? " crlf" : " lf"));
            LogCapture echo_log;
            open_text(crlf_ends ? crlf(text) : text, stream);
            log_echo = 1;
            EXPECT_EQ(take(0), "12");
            EXPECT_EQ(take(0), "name");
            EXPECT_EQ(take(3), "rest of line");
            EXPECT_EQ(take(0), "<none>");
            log_echo = 0;
            EXPECT_EQ(echo_log.text(), "12 ! note\n\tname, x\nrest of line\n*");
        }
    }
}

TEST_F(ReaderTest, NothingEchoedWhenFlagIsOff) {
    open_text("12 34\n", false);
    EXPECT_EQ(take(0), "12");
    EXPECT_EQ(log.text(), "");
}

// The window is read a block at a time and the stream a character at a time: on random texts
// of separators, comments, end markers, NULs and CRs, with random modes and sizes, windows of
// several sizes and the stream give the same results, positions, line starts, reports and echo.
TEST_F(ReaderTest, MemoryAndStreamReadAlike) {
    const char alphabet[] = {'a', 'b', '1', ' ', ',', '\t', '\n', '\n', '\r', '!', '*', '\0', 'x', '.'};
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    for (int round = 0; round < 300; round++) {
        std::string text;
        size_t length = next(120);
        for (size_t i = 0; i < length; i++) text += alphabet[next(sizeof alphabet)];
        std::vector<Step> steps;
        for (int i = 0; i < 30; i++) steps.push_back({(int)next(6), 1 + (int)next(9)});
        const int32_t window = reader_window_bytes;
        const int32_t windows[] = {window, 2, 3, 7, 16};
        const int runs = (int)(sizeof windows / sizeof windows[0]) + 1;
        std::vector<std::string> results[runs];
        for (int run = 0; run < runs; run++) {
            const bool stream = run == runs - 1;
            LogCapture echo_log;
            error_report(ERR_COUNT_RESET, "", 0, "");
            reader_window_bytes = stream ? window : windows[run];
            open_text(text, stream);
            reader_window_bytes = window;
            log_echo = round % 2;
            std::vector<std::string>& out = results[run];
            for (const Step& s : steps) {
                std::string r = take(s.mode, s.size);
                bool open = reader_in_memory || fg_unxt;
                out.push_back(r + "|" + std::to_string(reader_at_line_start) + "|" +
                              (open ? std::to_string(reader_tell()) : std::string("closed")));
                if (!open) break;
            }
            log_echo = 0;
            reader_close();
            out.push_back("errors " + std::to_string(error_count));
            out.push_back("log " + echo_log.text());
        }
        for (int run = 0; run + 1 < runs; run++)
            ASSERT_EQ(results[run], results[runs - 1]) << "round " << round << ", window " << windows[run];
    }
}

// A "*" that ends the data keeps the file's place: the reader still gives the path, the offset
// just past the "*" and its line, while every read gives none and no seek or rewind brings the
// data back. In a read that names its values the early end is one ERROR naming the line.
TEST_F(ReaderTest, TheEndMarkKeepsTheFilesPlace) {
    const std::string text = "1 2\n3\n  *4 5\n6\n";
    for (bool stream : kStreams) {
        SCOPED_TRACE(stream ? "stream" : "memory");
        for (int named : {0, 1}) {
            FatalGuard guard;
            error_report(ERR_COUNT_RESET, "", 0, "");
            const size_t mark = log.text().size();
            open_text(text, stream);
            reader_values_named = named;
            EXPECT_EQ(take(0), "1");
            EXPECT_EQ(take(1), "3");
            EXPECT_EQ(take(1), "<none>");  // the "*" of line 3
            EXPECT_EQ(reader_is_open(), 0);
            EXPECT_EQ(reader_has_place(), 1);
            EXPECT_STRNE(reader_file_path(), "");
            EXPECT_EQ(reader_tell(), 9);
            // After the refusal of a named read no line is counted again: nothing more is said.
            EXPECT_EQ(reader_token_line(), named ? 0 : 3);
            EXPECT_EQ(reader_getc(), -1);
            EXPECT_EQ(reader_seek(0, 0), -1);
            reader_rewind();
            EXPECT_EQ(take(0), "<none>");
            EXPECT_EQ(take(3), "<none>");
            reader_values_named = 0;
            const std::string said = log.text().substr(mark);
            const std::string early = "The data ends early at \"*\", in line 3 of ";
            if (named) {
                EXPECT_NE(said.find(early), std::string::npos) << said;
                EXPECT_EQ(said.find(early), said.rfind(early)) << said;
                EXPECT_EQ(error_count, 1);
            } else {
                EXPECT_EQ(said, "");
            }
            reader_close();
            EXPECT_EQ(reader_has_place(), 0);
        }
    }
}

// At the file's own end, a named read that wants a token or a line is refused naming the last
// line; a file that holds all that is read says nothing.
TEST_F(ReaderTest, ANamedReadPastTheDataEndIsRefusedOnce) {
    for (bool stream : kStreams) {
        SCOPED_TRACE(stream ? "stream" : "memory");
        error_report(ERR_COUNT_RESET, "", 0, "");
        const size_t mark = log.text().size();
        open_text("1 2\n3\n", stream);
        reader_values_named = 1;
        EXPECT_EQ(take(0), "1");
        EXPECT_EQ(take(0), "2");
        EXPECT_EQ(take(0), "3");
        EXPECT_EQ(log.text().substr(mark), "");
        EXPECT_EQ(take(1), "<none>");
        EXPECT_EQ(take(3), "<none>");
        reader_values_named = 0;
        reader_close();
        const std::string said = log.text().substr(mark);
        EXPECT_NE(said.find("The data ends early, in line 2 of "), std::string::npos) << said;
        EXPECT_EQ(error_count, 1);
    }
}

// Where a count asks for more than the file holds: the data's end after blanks and comments is
// refused as a read there is, once; a token still standing there leaves the reader where it
// was; a read that names no values is never moved.
TEST_F(ReaderTest, TheDataEndingWhereACountAsksForMoreIsSaidSo) {
    struct Case {
        const char* rest;  // after the count "28" of line 1
        int named;
        int ends;
        const char* said;  // "" for nothing
    };
    const Case cases[] = {
        {" ! elements:\n", 1, 1, "The data ends early, in line 1 of "},
        {"\n\n  ! note\n\n", 1, 1, "The data ends early, in line 4 of "},
        {"", 1, 1, "The data ends early, in line 1 of "},
        {" ! elements:\n  *rest\n", 1, 1, "The data ends early at \"*\", in line 2 of "},
        {" ! elements:\n1 23 plr\n", 1, 0, ""},
        {" ! elements:\n", 0, 0, ""},
    };
    for (bool stream : kStreams) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(stream ? "stream " : "memory ") + c.rest);
            error_report(ERR_COUNT_RESET, "", 0, "");
            const size_t mark = log.text().size();
            open_text(std::string("28") + c.rest, stream);
            reader_values_named = c.named;
            EXPECT_EQ(take(1), "28");
            const int64_t at = reader_tell();
            EXPECT_EQ(reader_data_ends_here(), c.ends);
            const std::string said = log.text().substr(mark);
            if (*c.said) {
                EXPECT_NE(said.find(c.said + dir.file("data.txt")), std::string::npos) << said;
                EXPECT_EQ(error_count, 1);
                EXPECT_EQ(take(1), "<none>");
            } else {
                EXPECT_EQ(said, "");
                EXPECT_EQ(reader_tell(), at);
                EXPECT_EQ(take(1), c.named ? "1" : "<none>");
            }
            reader_values_named = 0;
            reader_close();
        }
    }
}

// A UTF-8 byte-order mark before the text is passed over, also after a rewind and a seek to the
// start; the lines and values named are those of the file as it is.
TEST_F(ReaderTest, AByteOrderMarkIsNoPartOfTheData) {
    for (bool stream : kStreams) {
        SCOPED_TRACE(stream ? "stream" : "memory");
        open_text("\xEF\xBB\xBFVorodiD 2.4c 0\nabc\n", stream);
        EXPECT_EQ(take(1), "VorodiD");
        EXPECT_EQ(reader_token_where(), "value 1, in line 1 of " + dir.file("data.txt"));
        EXPECT_EQ(take(0), "2.4c");
        reader_rewind();
        EXPECT_EQ(take(0), "VorodiD");
        EXPECT_EQ(reader_seek(0, 0), 0);
        EXPECT_EQ(take(1), "VorodiD");
        EXPECT_EQ(take(1), "abc");
        EXPECT_EQ(reader_token_line(), 2);
        reader_close();
        // a mark alone, and one cut short, which is text as any other
        open_text("\xEF\xBB\xBF", stream);
        EXPECT_EQ(take(0), "<none>");
        reader_close();
        open_text("\xEF\xBB x", stream);
        EXPECT_EQ(take(0), "\xEF\xBB");
        reader_close();
    }
}

namespace {

// The first ERROR of a read that names its values ends it: every read of the file after it
// gives none, no report but FATAL and the closing (once) is given, and the file's close lets
// the reports through again. A read that names none goes on after an ERROR.
TEST_F(ReaderTest, TheFirstRefusalOfANamedReadEndsIt) {
    for (bool stream : kStreams) {
        for (int named : {0, 1}) {
            SCOPED_TRACE(std::string(stream ? "stream" : "memory") + (named ? " named" : ""));
            error_report(ERR_COUNT_RESET, "", 0, "");
            const size_t mark = log.text().size();
            open_text("1 2\n3 4\n5 6\n", stream);
            reader_values_named = named;
            EXPECT_EQ(take(0), "1");
            error_report(SEV_ERROR, "", 0, "first refusal");
            EXPECT_EQ(reader_refused(), named);
            EXPECT_EQ(take(0), named ? "<none>" : "2");
            EXPECT_EQ(take(1), named ? "<none>" : "3");
            EXPECT_EQ(reader_at_end(), named);
            error_report(SEV_ERROR, "", 0, "second refusal");
            error_report(SEV_WARNING, "", 0, "a warning after it");
            reader_closing_report("", 0, "the closing");
            reader_closing_report("", 0, "the closing");
            reader_values_named = 0;
            reader_close();
            error_report(SEV_ERROR, "", 0, "after the close");
            const std::string said = log.text().substr(mark);
            auto count = [&](const std::string& what) {
                int n = 0;
                for (size_t at = 0; (at = said.find(what, at)) != std::string::npos; at++) n++;
                return n;
            };
            EXPECT_EQ(count("first refusal"), 1) << said;
            EXPECT_EQ(count("second refusal"), named ? 0 : 1) << said;
            EXPECT_EQ(count("a warning after it"), named ? 0 : 1) << said;
            EXPECT_EQ(count("the closing"), named ? 1 : 0) << said;
            EXPECT_EQ(count("after the close"), 1) << said;
            EXPECT_EQ(error_report(ERR_COUNT_READ, "", 0, ""), named ? 4 : 3);
        }
    }
}

// A converted copy's lines traced to the user's file, however their origins go: with a line,
// staying on one, jumping on or back; a line past them is the last one's.
TEST(LineOriginsTest, EveryLineGivesTheOriginPushedForIt) {
    const std::vector<int64_t> origins = {1, 2, 3, 3, 3, 9, 10, 4, 4, 7, 8, 8, 2, 3, 4, 5, 5, 1};
    LineOrigins lines;
    EXPECT_EQ(lines.at(5), 5);
    for (int64_t o : origins) lines.push(o);
    ASSERT_EQ(lines.size(), (int64_t)origins.size());
    for (size_t k = 0; k < origins.size(); k++)
        EXPECT_EQ(lines.at((int64_t)k + 1), origins[k]) << "line " << k + 1;
    EXPECT_EQ(lines.at((int64_t)origins.size() + 40), 1);
}

}  // namespace
