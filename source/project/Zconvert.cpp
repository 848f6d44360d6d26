// The frame of the version conversion steps and the two section helpers.
#include "project/Zconvert.h"

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "core/Disk.h"
#include "core/Error.h"
#include "core/FileReplace.h"
#include "core/Parse.h"
#include "core/Printf.h"
#include "core/Reader.h"
#include "core/Units.h"
#include "core/Utils.h"
#include "project/ProjectName.h"
#include "project/Sections.h"
#include "project/SharedWriters.h"

namespace {

// The place of the input (a reader_tell) at each line end written since converted_lines_begin,
// kept as the difference from the place before, in as few bytes as it takes (seven bits a byte,
// the sign in the lowest bit): most lines take one or two. In blocks, so that it never grows by
// copying itself.
class LineMarks {
public:
    void push(int64_t place) {
        const int64_t d = place - last_;
        last_ = place;
        uint64_t v = d < 0 ? ((uint64_t)(-(d + 1)) << 1) | 1 : (uint64_t)d << 1;
        for (; v >= 0x80; v >>= 7) bytes_.push_back((uint8_t)(v | 0x80));
        bytes_.push_back((uint8_t)v);
        count_++;
    }
    size_t size() const { return count_; }
    void clear() {
        std::deque<uint8_t>().swap(bytes_);
        last_ = 0;
        count_ = 0;
    }
    // The places in the order pushed.
    class Places {
    public:
        explicit Places(const LineMarks& m) : at_(m.bytes_.begin()) {}
        int64_t next() {
            uint64_t v = 0;
            for (int shift = 0;; shift += 7) {
                const uint8_t b = *at_++;
                v |= (uint64_t)(b & 0x7f) << shift;
                if (!(b & 0x80)) break;
            }
            place_ += (v & 1) ? -(int64_t)(v >> 1) - 1 : (int64_t)(v >> 1);
            return place_;
        }

    private:
        std::deque<uint8_t>::const_iterator at_;
        int64_t place_ = 0;
    };

private:
    std::deque<uint8_t> bytes_;
    int64_t last_ = 0;
    size_t count_ = 0;
};

LineMarks line_marks;
// The lines traced to a place of their own (out_line_from): their index among the marks, the place.
std::vector<std::pair<size_t, int64_t>> line_sources;
int64_t input_place = 0;

void line_marked() {
    if (reader_has_place()) input_place = reader_tell();
    line_marks.push(input_place);
}

}  // namespace

void out_puts(const char* text, FILE* out) {
    std::fputs(text, out);
    for (const char* p = std::strchr(text, '\n'); p; p = std::strchr(p + 1, '\n')) line_marked();
}

void out_line_from(int64_t place) { line_sources.emplace_back(line_marks.size(), place); }

void out_putc(int c, FILE* out) {
    std::fputc(c, out);
    if (c == '\n') line_marked();
}

void out_printf(FILE* out, const char* format, ...) {
    char small[512];
    va_list args;
    va_start(args, format);
    const int n = text_vprintf(small, sizeof small, format, args);
    va_end(args);
    if (n < 0) return;
    if ((size_t)n < sizeof small) {
        out_puts(small, out);
        return;
    }
    std::vector<char> text((size_t)n + 1);
    va_start(args, format);
    text_vprintf(text.data(), text.size(), format, args);
    va_end(args);
    out_puts(text.data(), out);
}

namespace {

// Starts noting the lines written; what was noted before is let go.
void converted_lines_begin() {
    line_marks.clear();
    std::vector<std::pair<size_t, int64_t>>().swap(line_sources);
    input_place = 0;
}

// The input's text as the token reader counts it (no CRs, up to a NUL character), read forward
// a chunk at a time: the offsets of its characters and the lines they stand in, with no copy of
// the text. Going back reads it again from the start, which the steps' few seeks and
// out_line_from's lines ask for.
class TextCursor {
public:
    explicit TextCursor(const char* path) : file_(std::fopen(path, "rb")) {}
    ~TextCursor() {
        if (file_) std::fclose(file_);
    }
    TextCursor(const TextCursor&) = delete;
    TextCursor& operator=(const TextCursor&) = delete;

    // Offset of the next character.
    int64_t at() const { return at_; }
    // The next character, moved past; -1 at the end of the text.
    int next() {
        for (;;) {
            if (i_ == n_) {
                if (ended_ || !file_ || (n_ = std::fread(chunk_, 1, sizeof chunk_, file_)) == 0) {
                    ended_ = true;
                    i_ = n_ = 0;
                    return -1;
                }
                i_ = 0;
            }
            const char c = chunk_[i_++];
            if (c == '\r') continue;
            if (c == '\0') {
                ended_ = true;
                i_ = n_ = 0;
                return -1;
            }
            at_++;
            if (c == '\n') feeds_++;
            last_ = c;
            return (unsigned char)c;
        }
    }
    // Moves to offset `to`, or to the end of the text when it ends before.
    void go(int64_t to) {
        if (to < at_) restart();
        while (at_ < to && next() >= 0) {
        }
    }
    // Line (from 1) of the character before the next one; 1 at the start.
    int64_t line_before() const { return 1 + feeds_ - (at_ > 0 && last_ == '\n' ? 1 : 0); }

private:
    void restart() {
        if (file_) std::rewind(file_);
        at_ = feeds_ = 0;
        last_ = 0;
        i_ = n_ = 0;
        ended_ = false;
    }
    FILE* file_;
    char chunk_[1 << 14];
    size_t i_ = 0, n_ = 0;
    int64_t at_ = 0, feeds_ = 0;
    char last_ = 0;
    bool ended_ = false;
};

// The lines written since converted_lines_begin, traced to the lines of input they came from
// (and through input's own origin, when input is itself a converted copy, to the user's file),
// to be given to the token reader as the origin of the copy (reader_origin_set).
struct ConvertedLines {
    std::string shown;
    LineOrigins lines;
};

ConvertedLines converted_lines_trace(const char* input) {
    TextCursor text(input);
    // Line of the value that ends before place (reader_line_at's rule).
    auto line_ending_before = [&](int64_t place) {
        text.go(place > 0 ? place : 1);
        return text.line_before();
    };
    ConvertedLines traced;
    traced.shown = reader_origin_of(input);
    // A line written comes from the line of the first value read for it; one written with no value
    // read for it, from the line after the one before it, as far as the input has been read.
    int64_t before = 0, line = 0;
    size_t source = 0;
    LineMarks::Places marks(line_marks);
    for (size_t k = 0; k < line_marks.size(); k++) {
        int64_t place = marks.next();
        int64_t from = -1;
        if (place > before) {
            text.go(before);
            while (text.at() < place) {
                int c = text.next();
                if (c < 0) break;
                if (c == '!') {
                    while (text.at() < place && c >= 0 && c != '\n') c = text.next();
                } else if (c != '\n' && !token_blank(c)) {
                    from = text.line_before();
                    break;
                }
            }
        }
        // A place past the end of the text stands at its end.
        text.go(place);
        if (text.at() < place) place = text.at();
        const int64_t read_to = place > 0 ? text.line_before() : 1;
        if (from < 0) from = place < before ? read_to : std::min(line + 1, read_to);
        for (; source < line_sources.size() && line_sources[source].first == k; source++)
            from = line_ending_before(line_sources[source].second);
        line = from < 1 ? 1 : from;
        before = place;
        traced.lines.push(reader_origin_line(input, line));
    }
    return traced;
}

}  // namespace

void convert_reading_begin(bool rest_refused) {
    reader_values_named = reader_line_bound = 1;
    reader_rest_refused = rest_refused ? 1 : 0;
    converted_lines_begin();
}

int converted_copy_make(FILE* out, const char* from_name, const char* input, const char* copy, bool report) {
    // Traced before the copy, which may replace the input.
    ConvertedLines traced = converted_lines_trace(input);
    converted_lines_begin();
    const int failed = file_copy_stream(out, from_name, copy, report);
    if (failed == 0) reader_origin_set(copy, traced.shown.c_str(), std::move(traced.lines));
    return failed;
}

void convert_input_close() {
    reader_close();
    reader_values_named = reader_line_bound = reader_rest_refused = 0;
}

const char* convert_scratch_path = nullptr;
bool convert_room_quiet = false;
bool convert_no_room = false;

namespace {

enum { LINE_SIZE = 1 << 16 };

const char* scratch_path() { return convert_scratch_path ? convert_scratch_path : project_temp_path; }

// A step that found no room for its scratch file or working copy, while it may be tried again
// elsewhere: no report, and no partial scratch file left to fill the folder.
int no_room() {
    disk_plain_file_remove(scratch_path());
    convert_no_room = true;
    return 1;
}

int open_output(ConvertStep* s) {
    // Made anew: a link at the name is never written through, a FIFO never waited on. Read back
    // through the same stream for the working copy.
    s->out = file_scratch_open(scratch_path(), "w+");
    if (!s->out) {
        if (convert_room_quiet) return no_room();
        ERR_REPORT(SEV_ERROR,
                   "Could not open temporary file: ", file_in_the_way_said(scratch_path()).c_str());
        return 1;
    }
    s->buffer.assign((size_t)bigbuf_size, '\0');
    std::setvbuf(s->out, s->buffer.data(), _IOFBF, s->buffer.size());
    return 0;
}

void close_output(ConvertStep* s) {
    if (s->out) std::fclose(s->out);
    s->out = nullptr;
}

}  // namespace

int convert_open(ConvertStep* s, bool input_first) {
    if (input_first) {
        if (reader_open(s->path, 1, __FILE__, __LINE__) != 0) return 1;
        if (open_output(s) != 0) {
            reader_close();
            return 1;
        }
    } else {
        if (open_output(s) != 0) return 1;
        if (reader_open(s->path, 1, __FILE__, __LINE__) != 0) {
            close_output(s);
            return 1;
        }
    }
    error_report(ERR_COUNT_RESET, __FILE__, __LINE__, "");
    convert_reading_begin(s->rest_refused);
    return 0;
}

bool convert_failed() { return error_report(ERR_COUNT_READ, __FILE__, __LINE__, "") != 0; }

bool records_go_on(const char* section) {
    if (convert_failed()) return false;
    if (!reader_at_end()) return true;
    data_end_refuse((std::string("PRJ read error: end of data in ") + section).c_str());
    return false;
}

int convert_finish(ConvertStep* s, bool all_done, const char* end_line) {
    if (all_done && reader_is_open()) {
        std::vector<char> rest(LINE_SIZE);
        read_token(rest.data(), 2, LINE_SIZE);
    }
    convert_input_close();
    out_puts(end_line, s->out);
    const bool written = std::fflush(s->out) == 0 && !std::ferror(s->out);
    int failed = 0;
    if (!written && convert_room_quiet && !convert_failed()) {
        failed = -1;
    } else {
        if (!written) ERR_REPORT(SEV_ERROR, " Failed to write ", scratch_path());
        if (convert_failed()) {
            ERR_REPORT(SEV_ERROR, "Could not read project file");
            failed = 1;
        } else if (converted_copy_make(s->out, scratch_path(), s->path, s->converted, !convert_room_quiet) != 0) {
            // The user's file is only read: the converted text goes to the working copy, copied
            // from the file written through the stream that wrote it, whatever stands at its name.
            failed = convert_room_quiet ? -1 : 1;
        }
    }
    close_output(s);
    return failed < 0 ? no_room() : failed;
}

namespace {

// The titles that begin a section (not those of the parts inside one: species, sub-nodes).
const char* const kSectionTitles[] = {"contaminants:",
                                      "levels plus icon data:",
                                      "day-schedules:",
                                      "week-schedules:",
                                      "wind pressure profiles:",
                                      "kinetic reactions:",
                                      "filters:",
                                      "filter elements:",
                                      "source/sink elements:",
                                      "flow|duct elements:",
                                      "flow elements:",
                                      "duct elements:",
                                      "control super elements:",
                                      "control nodes:",
                                      "simple AHS:",
                                      "zones:",
                                      "initial concentrations:",
                                      "initial zone concentrations:",
                                      "initial junction concentrations:",
                                      "flow paths:",
                                      "duct junctions:",
                                      "duct segments:",
                                      "source/sinks:",
                                      "occupancy schedules:",
                                      "exposures:",
                                      "exposure limits:",
                                      "annotations:"};

// The words of a line: the first, and whether more than one stands before a comment.
std::string first_word(const std::string& line, bool* more) {
    size_t length;
    const char* word = line_word(line.c_str(), false, &length);
    std::string first(word, length);
    size_t next;
    const char* second = line_word(word + length, false, &next);
    *more = next > 0 && *second != '!';
    return first;
}

// A section's title line: a count and a comment of a section's title.
bool section_title_line(const std::string& line) {
    bool more;
    const std::string count = first_word(line, &more);
    int32_t n;
    if (count.empty() || count[0] == '!' || parse_long(count.c_str(), &n) != 0 || more) return false;
    size_t bang = line.find('!');
    if (bang == std::string::npos) return false;
    size_t from = line.find_first_not_of(" \t", bang + 1), to = line.find_last_not_of(" \t");
    if (from == std::string::npos || to < from) return false;
    const std::string title = line.substr(from, to - from + 1);
    for (const char* t : kSectionTitles)
        if (title == t) return true;
    return false;
}

// ERROR "Section end mark <token> is not -999" naming the line that ends before place.
void end_mark_refuse(int64_t place, const std::string& token) {
    const int64_t line = reader_line_at(place);
    const std::string at = line > 0 ? line_place(line, reader_file_path()) : "";
    ERR_REPORT(SEV_ERROR, ("Section end mark " + token + " is not -999" + at).c_str());
}

}  // namespace

void section_copy(FILE* out) {
    bool line_start = true;
    // The line being copied; the last one before it that held anything, where it ends, and
    // whether it was the section's first (its count).
    std::string line, before;
    int64_t before_end = 0;
    bool any = false, before_first = true;
    // Copies c; false once the copy has run into the next section's title: its end mark was
    // written otherwise, or left out.
    auto put = [&](int c) {
        out_putc(c, out);
        if (c != '\n') {
            line += (char)c;
            return true;
        }
        bool more;
        const std::string first = first_word(line, &more);
        if (!first.empty() && first[0] != '!') {
            if (any && section_title_line(line)) {
                bool others;
                const std::string mark = before_first ? "" : first_word(before, &others);
                if (!mark.empty() && !others)
                    end_mark_refuse(before_end, mark);
                else
                    end_mark_refuse(reader_tell(), first);
                return false;
            }
            before = line;
            before_end = reader_tell();
            before_first = !any;
            any = true;
        }
        line.clear();
        return true;
    };
    for (;;) {
        int c = reader_is_open() ? reader_getc() : -1;
        if (c < 0) break;
        if (line_start && c == '-') {
            out_putc(c, out);
            line += (char)c;
            int nines = 0;
            int other = 0;
            while (nines < 3) {
                other = reader_getc();
                if (other != '9') break;
                out_putc(other, out);
                line += (char)other;
                nines++;
            }
            if (nines == 3) {
                // What follows the end mark on its line is not part of the next section.
                for (int rest = reader_getc(); rest >= 0 && rest != '\n'; rest = reader_getc()) {
                }
                out_putc('\n', out);
                reader_at_line_start = 1;
                return;
            }
            if (other < 0) break;
            if (!put(other)) break;
            line_start = other == '\n';
            continue;
        }
        if (!put(c)) break;
        line_start = c == '\n';
    }
    data_end_refuse("PRJ read error");
}

void data_end_refuse(const char* closing) {
    // The token reader names where the data ends, once, when a token is wanted there.
    char token[8];
    if (reader_is_open()) read_token(token, 1, (int)sizeof token);
    if (!reader_refused()) ERR_REPORT(SEV_ERROR, closing);
    reader_closing_report(__FILE__, __LINE__, closing);
}

void section_skip() {
    std::vector<char> line(LINE_SIZE);
    while (reader_is_open() && read_token(line.data(), 3, LINE_SIZE)) {
        if (std::strncmp(line.data(), "-999", 4) == 0) return;
    }
    data_end_refuse("PRJ read error");
}

void convert_refuse(const char* a, const char* b, const char* c) {
    const int64_t line = reader_token_line();
    ERR_REPORT(SEV_ERROR, a, b, c, line > 0 ? line_place(line, reader_file_path()).c_str() : "");
}

bool section_end_check(const char* message) {
    char token[64] = "";
    token_read(token, 1, (int)sizeof token);
    if (std::strcmp(token, "-999") == 0) return true;
    // An end of the data is named by the token reader.
    if (token[0]) convert_refuse("Section end mark ", token, " is not -999");
    reader_closing_report(__FILE__, __LINE__, message);
    if (!reader_refused()) ERR_REPORT(SEV_ERROR, message);
    return false;
}

void section_end(FILE* out, const char* message) {
    section_end_check(message);
    out_puts("-999\n", out);
}

void end_mark_title_skip() {
    if (reader_line_ends() || reader_refused()) return;
    // A title is words: a number there is the next line's count joined to the end mark, refused as
    // a value left over where it stands.
    char word[1024];
    token_read(word, 0, (int)sizeof word);
    double value;
    if (word[0] && parse_double(word, &value) == 0) {
        convert_refuse(word, " stands after the line's last field");
        return;
    }
    if (!reader_line_ends()) read_line(nullptr, 0);
    reader_at_line_start = 1;
}

void section_end_10(FILE* out, const char* message) {
    if (section_end_check(message)) end_mark_title_skip();
    out_puts("-999\n", out);
}

int section_count() {
    char token[64] = "";
    token_read(token, 1, (int)sizeof token);
    if (!token[0]) return 0;
    char* end = nullptr;
    long n = std::strtol(token, &end, 10);
    // Every record takes at least two characters of what is left.
    if (*end || n < 0 || n > 1000000 || !section_count_fits(n)) {
        convert_refuse("Invalid number: ", token);
        return 0;
    }
    return (int)n;
}

void line_read(char* buffer, int size) {
    buffer[0] = '\0';
    if (!reader_is_open() || !read_token(buffer, 3, size)) buffer[0] = '\0';
}

void token_read(char* buffer, int mode, int size) {
    buffer[0] = '\0';
    if (!reader_is_open() || !read_token(buffer, mode, size)) buffer[0] = '\0';
}

int section_head(FILE* out, const char* title, const char* heading) {
    int n = section_count();
    out_printf(out, "%d ! %s\n", n, title);
    if (n > 0) out_puts(heading, out);
    return n;
}

void title_convert(FILE* out, const char* version) {
    char line[256];
    line_read(line, (int)sizeof line);
    line_read(line, (int)sizeof line);
    out_printf(out, "VorodiD %s 0\n%s\n", version, line);
}

void species_values_copy(FILE* out, int count, const char* indent) {
    for (int k = 0; k < count; k++) {
        char species[64];
        token_read(species, 1, (int)sizeof species);
        double value = read_float(0);
        out_printf(out, "%s%s %g\n", indent, species, value);
    }
}

int day_unit_category_10(int category, int unit) {
    return category >= 1 && section_unit_valid(category, unit) ? category : UNITS_DIMENSIONLESS;
}

void record_number_check(int read, int expected, const char* message, const char* suffix) {
    if (read == expected) return;
    char text[32];
    std::snprintf(text, sizeof text, "%d: %d", expected, read);
    convert_refuse(message, text, suffix);
}

void record_line_check(const char* record, int number) {
    if (!reader_line_ends() || reader_refused()) return;
    char text[64];
    std::snprintf(text, sizeof text, "%s %d", record, number);
    convert_refuse("The line ends after the first value of ", text);
}

void rc_rows_convert(FILE* out) {
    int rows = read_short(1), cols = read_short(0);
    unsigned ud = (uint16_t)read_short(0), uf = (uint16_t)read_short(0);
    double T = read_float(0);
    int uT = read_short(0);
    double N = read_float(0), wH = read_float(0);
    int u = read_short(0);
    double Ao = read_float(0), a = read_float(0);
    out_puts("! rows cols ud uf    T   uT     N     wH  u  Ao    a\n", out);
    out_printf(out, "%6d %4d %2u %2u %7.3f %d %7.2f %5.2f %d %5.3f %5.3f\n", rows, cols, ud, uf, T, uT, N,
                 wH, u, Ao, a);
}

void rc_weather_convert(FILE* out) {
    out_puts("! Ta       Pb      Ws    Wd    rh  day u..\n", out);
    for (int k = 0; k < 2; k++) {
        double Ta = read_float(1), Pb = read_float(0), Ws = read_float(0), Wd = read_float(0),
               rh = read_float(0);
        int day = read_short(0), u1 = read_short(0), u2 = read_short(0), u3 = read_short(0),
            u4 = read_short(0);
        out_printf(out, "%7.3f %8.1f %6.3f %5.1f %5.3f %d %d %d %d %d %s\n", Ta, Pb, Ws, Wd, rh, day, u1,
                     u2, u3, u4, k == 0 ? "! steady simulation" : "! wind pressure test");
    }
}

void rc_location_convert(FILE* out) {
    double lat = read_float(1), lon = read_float(0), tz = read_float(0), alt = read_float(0),
           Tg = read_float(0);
    int u1 = read_short(0), u2 = read_short(0);
    out_puts("! latd  longtd   tznr  altd  Tgrnd u..\n", out);
    out_printf(out, "%6.2f %7.2f %6.2f %5.0f %6.2f %d %d\n", lat, lon, tz, alt, Tg, u1, u2);
}

void rc_airflow_convert(FILE* out, bool building_pressure) {
    int sim_af = read_short(1), afcalc = read_short(0), afmaxi = read_short(0);
    double afrcnvg = read_float(0), afacnvg = read_float(0), afrelax = read_float(0);
    int uac = read_short(0);
    out_puts(building_pressure ? "!sim_af afcalc afmaxi afrcnvg afacnvg afrelax uac Pbldg uPb\n"
                                 : "!sim_af afcalc afmaxi afrcnvg afacnvg afrelax uac\n",
               out);
    out_printf(out, "%6d %6d %6d %7g %7g %7.2f %3d", sim_af, afcalc, afmaxi, afrcnvg, afacnvg, afrelax,
                 uac);
    if (building_pressure) out_printf(out, " %5.2f %3d", 50.0, 0);
    out_puts("\n", out);
}

void rc_cyclic_convert(FILE* out) {
    int sim_mf = read_short(1), maxi = read_short(0);
    double rel = read_float(0), abs = read_float(0), relax = read_float(0);
    int ucc = read_short(0);
    out_puts("!sim_mf slae rs maxi   relcnvg   abscnvg relax gamma ucc\n", out);
    out_printf(out, "%5d         %6d %9.2e %9.2e %5.3f       %3d ! (cyclic)\n", sim_mf, maxi, rel, abs,
                 relax, ucc);
}

void contaminants_convert(FILE* out) {
    int n = section_count();
    out_printf(out, "%d ! contaminants:\n", n);
    if (n != 0) {
        out_puts("  ", out);
        for (int k = 0; k < n; k++) out_printf(out, " %d", read_short(k == 0 ? 1 : 0));
        out_puts("\n", out);
    }
}

void rc_wpc_convert(FILE* out) {
    double x = read_float(1), y = read_float(0), z = read_float(0), angle = read_float(0);
    int u = read_short(0);
    out_puts("!  Xref    Yref    Zref   angle u\n", out);
    out_printf(out, " %7.3f %7.3f %7.3f %6.2f %d\n", x, y, z, angle, u);
    double epsP = read_float(1), epsS = read_float(0);
    int32_t shift = read_time(0);
    int32_t start = read_date_mmdd(0), end = read_date_mmdd(0);
    int wp = read_short(0), mf = read_short(0);
    char t[16], d1[16], d2[16];
    std::snprintf(t, sizeof t, "%s", fmt_time_hms(shift));
    std::snprintf(d1, sizeof d1, "%s", fmt_date_md(start > 0 ? start : 1));
    std::snprintf(d2, sizeof d2, "%s", fmt_date_md(end > 0 ? end : 1));
    out_puts("! epsP epsS  tShift  dStart dEnd wp mf\n", out);
    out_printf(out, "  %.2f %.2f %s %5s %5s %2d %2d\n", epsP, epsS, t, d1, d2, wp, mf);
}

void rc_dates_convert(FILE* out) {
    int32_t days[3], times[3];
    for (int k = 0; k < 3; k++) {
        days[k] = read_date(k == 0 ? 1 : 0);
        times[k] = read_time(0);
    }
    int32_t step = read_time(0), list = read_time(0), scrn = read_time(0);
    out_puts("!date_st time_st  date_0 time_0   date_1 time_1    t_step   t_list   t_scrn\n", out);
    for (int k = 0; k < 3; k++) {
        char d[16];
        std::snprintf(d, sizeof d, "%s", fmt_date_mmmdd(days[k] > 0 ? days[k] : 1));
        out_printf(out, "%7s %s", d, fmt_time_hms(times[k]));
    }
    out_printf(out, "  %s", fmt_time_hms(step));
    out_printf(out, " %s", fmt_time_hms(list));
    out_printf(out, " %s\n", fmt_time_hms(scrn));
    int restart = read_short(1);
    int32_t day = read_date(0);
    int32_t time = read_time(0);
    char d[16];
    std::snprintf(d, sizeof d, "%s", fmt_date_mmmdd(day > 0 ? day : 1));
    out_puts("!restart  date  time\n", out);
    out_printf(out, "%7d  %5s %s\n", restart, d, fmt_time_hms(time));
}

void lines_copy(FILE* out, int n) {
    std::vector<char> line(LINE_SIZE);
    for (int k = 0; k < n; k++) {
        line_read(line.data(), LINE_SIZE);
        out_printf(out, "%s\n", line.data());
    }
}
