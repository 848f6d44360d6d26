// The values file reader.
#include "core/ValuesData.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/Disk.h"
#include "core/Error.h"
#include "core/Parse.h"
#include "core/Reader.h"

namespace {

constexpr double DAY = 86400.0;
constexpr double YEAR = 365 * DAY;

// The first line of the file as it stands, for the report of a bad header; read apart from the
// token reader, which a "*" in the header has already closed.
std::string first_line_of(const char* path) {
    std::string line;
    FILE* f = file_not_regular(path) ? nullptr : std::fopen(path, "rb");
    if (!f) return line;
    int c;
    while ((c = std::fgetc(f)) != EOF && c != '\n' && line.size() < 511)
        if (c != '\r' && c != '\0') line += (char)c;
    std::fclose(f);
    return line;
}

struct ValuesReading {
    const char* path;
    ValuesData* out;
    std::string* why;

    // ERROR with the text, the reader closed, the data emptied: 1. Data cut by a NUL character
    // fail there, as the reader reported.
    int fail(const std::string& text) {
        if (reader_nul_line() > 0) return refused(text);
        error_report(SEV_ERROR, __FILE__, __LINE__, text.c_str(), "");
        return refused(text);
    }
    // As fail, for a fault already reported (by the token reader).
    int refused(std::string text) {
        if (reader_nul_line() > 0)
            text = "NUL character in line " + std::to_string((long long)reader_nul_line()) + " of " + path;
        reader_close();
        *out = ValuesData();
        if (why) *why = "values file " + std::string(path) + ": " + text;
        return 1;
    }
};

// The next token of the mode into buffer; false at the end of the data or after a report of
// the reader (*reported set).
bool token_of(char* buffer, int mode, int size, bool* reported) {
    const int before = error_report(ERR_COUNT_READ, __FILE__, __LINE__, "");
    if (read_token(buffer, mode, size)) return true;
    *reported = error_report(ERR_COUNT_READ, __FILE__, __LINE__, "") != before;
    buffer[0] = '\0';
    return false;
}

}  // namespace

int values_data_read(const char* path, const char* kind, int depth, ValuesData* out, std::string* why) {
    *out = ValuesData();
    if (why) why->clear();
    ValuesReading r{path, out, why};
    const int errors = error_report(ERR_COUNT_READ, __FILE__, __LINE__, "");
    // A fault the reader reported on its way (a NUL character) refuses the file too.
    auto done = [&]() {
        reader_close();
        if (error_report(ERR_COUNT_READ, __FILE__, __LINE__, "") != errors) return r.refused("unreadable text");
        return 0;
    };
    if (reader_open(path, 0, __FILE__, __LINE__) != 0) return r.refused(std::string("Could not open file: ") + path);

    const char* type_word = std::strcmp(kind, "DVF") == 0 ? "DiscreteValuesFile" : "ContinuousValuesFile";
    char type[256], program[256], version[256];
    bool good = read_token(type, 1, sizeof type) != nullptr;
    good = read_token(program, 0, sizeof program) != nullptr && good;
    good = read_token(version, 0, sizeof version) != nullptr && good;
    good = good && std::strcmp(type, type_word) == 0 && std::strcmp(program, "VorodiD") == 0 &&
           std::strcmp(version, "2.1") == 0;
    if (!good) {
        error_report(SEV_WARNING, __FILE__, __LINE__, "Bad ", kind, ": ", path, "");
        return r.fail("Invalid header data: " + first_line_of(path));
    }

    char text[257];
    bool reported = false;
    if (!token_of(text, 3, sizeof text, &reported) && reported) return r.refused("description line too long");
    out->description = text;
    int32_t days[2];
    for (int32_t& day : days) {
        if (!token_of(text, 0, sizeof text, &reported) || parse_date(text, DATE_MMDD, &day))
            return reported ? r.refused("bad date") : r.fail(std::string("Bad date in values file header: ") + text);
    }
    out->start_day = days[0];
    out->end_day = days[1];
    int32_t count = 0;
    if (!token_of(text, 1, sizeof text, &reported) || parse_long(text, &count))
        return reported ? r.refused("bad count") : r.fail(std::string("Bad count of named values: ") + text);
    if (count < 1) return r.fail("File must have at least one named value");
    // Each name takes a line: a count the rest of the file cannot hold is refused before any
    // memory is taken for it.
    const int64_t file_size = disk_file_size(path);
    const int64_t rest = file_size < 0 ? 0 : file_size - reader_tell();
    if ((int64_t)count > (rest + 1) / 2)
        return r.fail("File has fewer named values than its count: " + std::to_string((long)count));
    out->count = count;
    out->names.reserve((size_t)count);
    for (int32_t i = 0; i < count; i++) {
        if (!token_of(text, 1, sizeof text, &reported)) {
            if (reported) return r.refused("bad value name");
            return r.fail("File has fewer named values than its count: " + std::to_string((long)count));
        }
        if (std::strlen(text) > VALUES_NAME_MAX)
            return r.fail(std::string("Value name longer than 15 characters: ") + text);
        out->names.push_back(text);
    }
    if (depth < 3) return done();

    // Records: a time before the previous one is next year's only once, in a file whose dates
    // run over the year's end.
    const bool wraps = out->end_day < out->start_day;
    double offset = 0;
    for (;;) {
        char date[257], time[257];
        if (!token_of(date, 0, sizeof date, &reported)) {
            if (reported) return r.refused("bad record");
            break;
        }
        const std::string at = std::string(date) + " " + (token_of(time, 0, sizeof time, &reported) ? time : "");
        if (reported) return r.refused("bad record");
        int32_t day = 0, seconds = -1;
        if (parse_date(date, DATE_MMDD, &day) || parse_time(time, TIME_HM | TIME_WHOLE, &seconds))
            return r.fail("Bad date or time of a values record: " + at);
        double key = (day - 1) * DAY + seconds + offset;
        if (!out->keys.empty() && key < out->keys.back() && wraps && offset == 0) {
            offset = YEAR;
            key += YEAR;
        }
        if (!out->keys.empty() && key <= out->keys.back())
            return r.fail("Values file records out of time order at " + at);
        std::vector<double> row((size_t)count);
        for (double& v : row) {
            if (!token_of(text, 0, sizeof text, &reported)) {
                if (reported) return r.refused("bad record");
                return r.fail("Values record without all its values at " + at);
            }
            if (parse_double(text, &v) || !std::isfinite(v))
                return r.fail("Bad value \"" + std::string(text) + "\" at " + at);
        }
        out->keys.push_back(key);
        out->rows.push_back(std::move(row));
    }
    if (out->keys.empty()) return r.fail("Values file has no records");
    return done();
}
