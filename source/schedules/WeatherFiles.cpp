// Readers of the weather and WPC files into plain records.
#include "schedules/WeatherFiles.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "core/DataTokens.h"
#include "core/Error.h"
#include "core/Parse.h"
#include "core/Reader.h"

// The reader's report of a file it could not take: the NUL character's line, or the open.
static void open_failure_report(const DataTokens& t, const std::string& path) {
    if (!t.fault().empty())
        ERR_REPORT(SEV_ERROR, t.fault().c_str(), " of ", path.c_str());
    else
        ERR_REPORT(SEV_ERROR, " Could not open file: ", path.c_str());
}

// The reason of a failed open for the caller's message, naming the path tried.
static std::string open_failure_text(const DataTokens& t, const std::string& path) {
    return !t.fault().empty() ? t.fault() + " of " + path : "Could not open file: " + path;
}

// True when the record comes after the last of the records (or there is none), on the time
// line of a file whose days begin at first_day.
template <class Record>
static bool after_last(const Record& r, const std::vector<Record>& records, int32_t first_day) {
    if (records.empty()) return true;
    const Record& p = records.back();
    return file_instant(first_day, r.date, r.time) > file_instant(first_day, p.date, p.time);
}

// "1/5 12:00:00"
static std::string instant_text(int32_t date, int32_t time) {
    std::string s = fmt_date_md(date);
    return s + " " + fmt_time_hms(time);
}

// Where the records read so far end: " (after the record of 1/5 12:00:00)", or "" before the first.
template <class Record>
static std::string after_text(const std::vector<Record>& records) {
    if (records.empty()) return "";
    return " (after the record of " + instant_text(records.back().date, records.back().time) + ")";
}

static bool number_of(const std::string& token, double* out) {
    return !token.empty() && !parse_double(token.c_str(), out) && std::isfinite(*out);
}

// A number that a float holds.
static bool float_of(const std::string& token, double* out) {
    return number_of(token, out) && std::fabs(*out) <= FLT_MAX;
}

static bool int_of(const std::string& token, int32_t* out) {
    return !token.empty() && !parse_long(token.c_str(), out);
}

static std::string number_text(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

namespace {
const struct {
    const char* name;
    const char* unit;
    double lo, hi;
} air_bounds[] = {{"temperature", "K", 173.15, 373.15},
                  {"barometric pressure", "Pa", 30000, 120000},
                  {"wind speed", "m/s", 0, 150},
                  {"humidity ratio", "kg/kg", 0, 0.1}};
}  // namespace

bool air_value_outside(AirField field, double v) {
    const auto& b = air_bounds[field];
    return !(v >= b.lo && v <= b.hi);
}

std::string air_value_fault(AirField field, double v, const std::string& written) {
    const auto& b = air_bounds[field];
    if (!air_value_outside(field, v)) return "";
    return std::string(b.name) + " " + written + " " + b.unit + " outside " + number_text(b.lo) + " to " +
           number_text(b.hi) + " " + b.unit;
}

int angle_outside(double angle, double lo, double hi) {
    if (angle >= lo && angle <= hi) return 0;
    return angle >= lo - 360 && angle <= hi + 360 ? 1 : 2;
}

std::string angle_fault(const char* field, const std::string& written, double lo, double hi) {
    return std::string(field) + " " + written + " degrees outside " + number_text(lo) + " to " +
           number_text(hi);
}

// ---------------------------------------------------------------------------------------------
// Weather file

double file_instant(int32_t first_day, int32_t date, int32_t time) {
    return ((double)(date - 1) + (date < first_day ? 365.0 : 0.0)) * 86400.0 + time;
}

// The ERROR of the fault; why, when given, gets the same text or, when given, `reason`.
static int weather_fail(WeatherFileData* out, std::string* why, const char* what, const std::string& detail,
                        const std::string& reason = "") {
    out->records.clear();
    out->records.shrink_to_fit();
    out->day_types.clear();
    ERR_REPORT(SEV_ERROR, what, detail.c_str());
    if (why) *why = reason.empty() ? what + detail : reason;
    return -1;
}

int weather_file_parse(const std::string& path, WeatherFileData* out, std::string* why) {
    *out = WeatherFileData();
    if (why) why->clear();
    DataTokens t;
    if (!t.open(path)) {
        open_failure_report(t, path);
        if (why) *why = open_failure_text(t, path);
        return -1;
    }
    if (t.next() != "WeatherFile" || t.next() != "VorodiD" || t.next() != "2.0") {
        ERR_REPORT(SEV_WARNING, "Bad weather file: ", path.c_str());
        return weather_fail(out, why, "Invalid header data: ", t.first_line());
    }
    out->description = t.line();
    const std::string first = t.next(true), last = t.next();
    parse_date(first.c_str(), DATE_MMDD, &out->first_day);
    parse_date(last.c_str(), DATE_MMDD, &out->last_day);
    // A last date before the first: the days run over the year's end.
    if (!out->first_day || !out->last_day)
        return weather_fail(out, why, "Invalid weather file date sequence", "",
                            "Invalid weather file dates: " + first + " " + last + ", in " + t.where(path));
    std::string extra = t.after_last_field("the last date");
    if (!extra.empty())
        return weather_fail(out, why, "Bad weather file dates: ", extra + ", in " + t.where(path));
    for (int32_t day = out->first_day;; day = day >= 365 ? 1 : day + 1) {
        std::string d = t.next(true);
        int32_t got;
        parse_date(d.c_str(), DATE_MMDD, &got);
        if (got != day)
            return weather_fail(out, why, " Incorrect weather file date: ", got ? std::to_string(got) : d,
                                "Incorrect weather file date: day record " + d + " where " +
                                    fmt_date_md(day) + " is due, in " + t.where(path));
        // The day type, two integers and a number.
        static const char* const day_fields[4] = {"day type", "second value", "third value", "fourth value"};
        int32_t type = 0, i;
        double x;
        for (int k = 0; k < 4; k++) {
            const std::string token = t.next();
            if (k < 3 ? !int_of(token, k ? &i : &type) : !number_of(token, &x))
                return weather_fail(out, why, "Bad weather file day record: ",
                                    d + ": " + day_fields[k] + " \"" + token + "\" is no " +
                                        (k < 3 ? "integer" : "number") + ", in " + t.where(path));
        }
        extra = t.after_last_field("the day record's fourth value");
        if (!extra.empty())
            return weather_fail(out, why,
                                "Bad weather file day record: ", d + ": " + extra + ", in " + t.where(path));
        if (type < 1 || type > 12)
            return weather_fail(
                out, why, "Bad weather file day record: ",
                d + ": day type " + std::to_string(type) + " outside 1 to 12, in " + t.where(path));
        out->day_types.push_back(type);
        if (day == out->last_day) break;
    }
    const std::string last_record = std::string(fmt_date_md(out->last_day)) + " 24:00:00";
    // Where the last record taken and its first five values stand, for a midnight written twice.
    size_t last_start = 0, last_written[5] = {};
    // The day whose 0:00 wrote again the midnight of the last record taken, 0 none: the record
    // above the next one.
    int32_t again_day = 0;
    auto after_above = [&] {
        if (!again_day) return after_text(out->records);
        return " (after the record of " + instant_text(again_day, 0) + ")";
    };
    for (;;) {
        if (t.at_end())
            return weather_fail(out, why, "Weather file ends before its last record: ",
                                last_record + after_above() + " in " + path,
                                "Weather file ends before its last record: " + last_record + after_above());
        WeatherRecord r{};
        std::string d = t.next(true);
        const size_t start = t.token_start();
        std::string tm = t.next();
        const bool bad_date = parse_date(d.c_str(), DATE_MMDD, &r.date) != 0;
        if (bad_date || parse_time(tm.c_str(), TIME_SECONDS_REAL | TIME_WHOLE, &r.time))
            return weather_fail(out, why, "Bad weather file time record: ",
                                d + " " + tm + after_above() +
                                    (bad_date ? ": date " + d + " is no date mm/dd"
                                              : ": time " + tm + " is no time h:mm:ss or 0 to 86400 s") +
                                    ", in " + t.where(path));
        if (day_outside_range(r.date, out->first_day, out->last_day))
            return weather_fail(
                out, why, "Weather file record outside its dates: ", d + " " + tm + ", in " + t.where(path));
        // Midnight written both ways, 24:00 of a day and 0:00 of the next, is one instant twice;
        // a third record of it stands at the instant of the one above it.
        const bool twice = !again_day && !out->records.empty() && out->records.back().time == 86400 &&
                           r.time == 0 &&
                           file_instant(out->first_day, r.date, 0) ==
                               file_instant(out->first_day, out->records.back().date, 86400);
        if (!twice && !after_last(r, out->records, out->first_day))
            return weather_fail(out, why, "Weather file records out of order: ",
                                d + " " + tm + after_above() + ", in " + t.where(path));
        static const char* const fields[5] = {"temperature", "barometric pressure", "wind speed",
                                              "wind direction", "humidity ratio"};
        // Where the first five values stand: a refusal quotes them as written.
        size_t written[5];
        for (int k = 0; k < 10; k++) {
            const std::string token = t.next();
            if (!number_of(token, &r.v[k]))
                return weather_fail(out, why, "Bad weather file time record: ",
                                    d + " " + tm + ": " +
                                        (k < 5 ? fields[k] : "value " + std::to_string(k + 1)) + " \"" +
                                        token + "\" is no number, in " + t.where(path));
            if (k < 5) written[k] = t.token_start();
        }
        auto at = [&] { return d + " " + tm + ": "; };
        extra = t.after_last_field("the record's tenth value");
        if (!extra.empty())
            return weather_fail(out, why,
                                "Bad weather file values: ", at() + extra + ", in " + t.where(path));
        static const struct {
            int k;
            AirField field;
        } air[] = {{0, AIR_TEMPERATURE}, {1, AIR_PRESSURE}, {2, AIR_WIND_SPEED}, {4, AIR_HUMIDITY_RATIO}};
        for (const auto& a : air)
            if (air_value_outside(a.field, r.v[a.k]))
                return weather_fail(out, why, "Bad weather file values: ",
                                    at() + air_value_fault(a.field, r.v[a.k], t.token_at(written[a.k])) +
                                        ", in " + t.where(path));
        // Directions outside 0..360 as the wind profiles' angles: a WARNING, taken modulo 360.
        const int turn = angle_outside(r.v[3], 0, 360);
        if (turn == 2)
            return weather_fail(out, why, "Bad weather file values: ",
                                at() + angle_fault("wind direction", t.token_at(written[3]), 0, 360) +
                                    ", in " + t.where(path));
        if (turn == 1) {
            if (out->warning.empty()) {
                out->warning = "Weather file wind direction taken modulo 360: " + at() +
                               angle_fault("wind direction", t.token_at(written[3]), 0, 360) + ", in " +
                               t.where(path);
                ERR_REPORT(SEV_WARNING, out->warning.c_str());
            }
            r.v[3] = std::fmod(r.v[3], 360.0);
            if (r.v[3] < 0) r.v[3] += 360.0;
        }
        if (twice) {
            // Taken once where the values the run reads agree; refused where they differ.
            const WeatherRecord& p = out->records.back();
            for (int k = 0; k < 5; k++) {
                if (r.v[k] == p.v[k]) continue;
                const size_t line = t.line_at(last_start);
                return weather_fail(out, why, "Weather file gives midnight twice with other values: ",
                                    instant_text(p.date, p.time) + " and " + d + " " + tm +
                                        " are the same instant, but their " + fields[k] + " is " +
                                        t.token_at(last_written[k]) + " in the first and " +
                                        t.token_at(written[k]) + " in the second, in lines " +
                                        std::to_string(line) + " and " + std::to_string(t.line_number()) +
                                        " of " + path);
            }
            again_day = r.date;
            continue;
        }
        out->records.push_back(r);
        again_day = 0;
        last_start = start;
        for (int k = 0; k < 5; k++) last_written[k] = written[k];
        if (r.date == out->last_day && r.time == 86400) break;
    }
    return 0;
}

int32_t weather_day_type(const WeatherFileData& data, int32_t day) {
    if (data.first_day < 1 || day < 1 || day > 365) return 0;
    const size_t k = (size_t)((day - data.first_day + 365) % 365);
    return k < data.day_types.size() ? data.day_types[k] : 0;
}

bool weather_at(const WeatherFileData& data, int32_t day, int32_t time, WeatherAt* out, RecordCursor* cursor) {
    const std::vector<WeatherRecord>& r = data.records;
    if (r.empty()) return false;
    const double at = file_instant(data.first_day, day, time);
    auto when = [&data](const WeatherRecord& w) { return file_instant(data.first_day, w.date, w.time); };
    const size_t k = records_first_not_before(r, at, when, cursor);
    const WeatherRecord* a = k == 0 ? &r[0] : &r[k - 1];
    const WeatherRecord* b = k < r.size() ? &r[k] : &r.back();
    double f = 0;
    if (a != b && when(*b) > when(*a)) f = (at - when(*a)) / (when(*b) - when(*a));
    if (f < 0) f = 0;
    if (f > 1) f = 1;
    out->Ta = a->v[0] + f * (b->v[0] - a->v[0]);
    out->Pb = a->v[1] + f * (b->v[1] - a->v[1]);
    out->Ws = a->v[2] + f * (b->v[2] - a->v[2]);
    out->W = a->v[4] + f * (b->v[4] - a->v[4]);
    double dw = std::fmod(b->v[3] - a->v[3] + 540.0, 360.0) - 180.0;
    double wd = std::fmod(a->v[3] + f * dw + 360.0, 360.0);
    out->Wd = wd;
    return true;
}

// ---------------------------------------------------------------------------------------------
// WPC file

// The ERROR of the fault; why, when given, gets the same text followed by `where`.
static int wpc_fail(WpcFileData* out, std::string* why, const char* what, const std::string& detail,
                    const std::string& where = "") {
    out->location.clear();
    out->records.clear();
    out->records.shrink_to_fit();
    out->mapping_errors.clear();
    ERR_REPORT(SEV_ERROR, what, detail.c_str());
    // A message of a fixed text names what it found in the log.
    if (detail.empty() && !where.empty() && log_file) std::fprintf(log_file, "  %s%s\n", what, where.c_str());
    if (why) *why = what + detail + where;
    return -1;
}

// Highest wind pressure a WPC file may give [Pa]: no pressure at an opening exceeds that of the
// air itself (the weather file's highest barometric pressure).
constexpr double WPC_PRESSURE_MAX = 120000;

// Reads the n values of a block that begins a line (a record's pressures or concentrations), all
// of the line first: a number after its last field tells why a value is out of bounds. Returns n,
// or the index of the first value that is no number; *written gets where each value stands
// (DataTokens::token_at quotes it), *extra what stands after the last field (after_last_field),
// or "".
static size_t wpc_values_read(DataTokens& t, size_t n, const char* last_field, std::vector<size_t>* written,
                              std::vector<double>* read, std::string* extra) {
    written->resize(n);
    read->resize(n);
    extra->clear();
    for (size_t i = 0; i < n; i++) {
        const std::string token = t.next(i == 0);
        (*written)[i] = t.token_start();
        if (!float_of(token, &(*read)[i])) return i;
    }
    *extra = t.after_last_field(last_field);
    return n;
}

int wpc_file_parse(const std::string& path, int depth, WpcFileData* out, std::string* why) {
    *out = WpcFileData();
    if (why) why->clear();
    if (depth <= 0) return 0;
    DataTokens t;
    if (!t.open(path)) {
        open_failure_report(t, path);
        if (why) *why = open_failure_text(t, path);
        return -1;
    }
    std::string kind = t.next(), prog = t.next(), version = t.next();
    if (kind != "WPCfile" || prog != "VorodiD" || (version != "2.1" && version != "2.4")) {
        ERR_REPORT(SEV_NOTE, "File header line: ", t.first_line().c_str());
        return wpc_fail(out, why, "Bad WPC file: ", path);
    }
    out->version = version;
    out->description = t.line().substr(0, 72);
    // The counts, the pressures flag (0 or 1) and the fourth integer (kept, not used).
    static const struct {
        const char* field;
        int32_t lo, hi;
    } counts[4] = {{"location count", 0, 1000000},
                   {"species count", 0, 1000},
                   {"pressures flag", 0, 1},
                   {"fourth integer", INT32_MIN, INT32_MAX}};
    int32_t* const count_at[4] = {&out->locations, &out->species, &out->pressures, &out->fourth};
    for (int k = 0; k < 4; k++) {
        const std::string token = t.next(k == 0);
        if (!int_of(token, count_at[k]))
            return wpc_fail(
                out, why, "Bad WPC file counts: ",
                std::string(counts[k].field) + " \"" + token + "\" is no integer, in " + t.where(path));
        if (*count_at[k] < counts[k].lo || *count_at[k] > counts[k].hi)
            return wpc_fail(out, why, "Bad WPC file counts: ",
                            std::string(counts[k].field) + " " + token + " outside " +
                                std::to_string(counts[k].lo) + " to " + std::to_string(counts[k].hi) +
                                ", in " + t.where(path));
    }
    std::string extra = t.after_last_field("the fourth count");
    if (!extra.empty()) return wpc_fail(out, why, "Bad WPC file counts: ", extra + ", in " + t.where(path));
    const std::string start = t.next(true), end = t.next();
    parse_date(start.c_str(), DATE_MMDD, &out->start_day);
    parse_date(end.c_str(), DATE_MMDD, &out->end_day);
    // An end date before the start: the days run over the year's end.
    if (!out->start_day || !out->end_day)
        return wpc_fail(out, why, "Error in WPC file date value", "",
                        ": dates " + start + " " + end + ", in " + t.where(path));
    extra = t.after_last_field("the end date");
    if (!extra.empty()) return wpc_fail(out, why, "Bad WPC file dates: ", extra + ", in " + t.where(path));
    if (depth < 2) return 0;
    // Sizes the file cannot hold are refused before anything is taken for them: a location
    // record takes 9 characters at least, a value 2 (1 the file's last).
    if ((uint64_t)out->locations * 9 > (uint64_t)t.remaining() + 1)
        return wpc_fail(out, why, "WPC file shorter than its counts declare: ", path);
    for (int32_t i = 0; i < out->species; i++) {
        out->species_names.push_back(t.next());
        // A name twice would leave which of its columns a run takes unsaid.
        for (int32_t k = 0; k < i; k++)
            if (out->species_names[(size_t)k] == out->species_names.back())
                return wpc_fail(out, why, "Bad WPC file species names: ",
                                out->species_names.back() + " stands twice, in " + t.where(path));
    }
    int result = 0;
    static const char* const location_fields[5] = {"id", "X", "Y", "Z", "flag"};
    for (int32_t i = 0; i < out->locations; i++) {
        int32_t id = 0, flag = 0;
        double xyz[3];
        for (int k = 0; k < 5; k++) {
            const std::string token = t.next(k == 0);
            const bool whole = k == 0 || k == 4;
            if (whole ? !int_of(token, k ? &flag : &id) : !float_of(token, &xyz[k - 1]))
                return wpc_fail(out, why, "Bad WPC file location record: ",
                                "location " + std::to_string(i + 1) + ": " + location_fields[k] + " \"" +
                                    token + "\" is no " + (whole ? "integer" : "number a float holds") +
                                    ", in " + t.where(path));
        }
        const double x = xyz[0], y = xyz[1], z = xyz[2];
        extra = t.after_last_field("the location's flag");
        if (!extra.empty())
            return wpc_fail(out, why, "Bad WPC file location record: ", extra + ", in " + t.where(path));
        out->location.push_back({(float)x, (float)y, (float)z, flag, 0, 0});
        if (id != i + 1 || flag != 0) {
            if (out->mapping_errors.empty())
                out->mapping_fault =
                    "location " + std::to_string(i + 1) + ": " +
                    (id != i + 1 ? "id " + std::to_string(id) + " where " + std::to_string(i + 1) + " is due"
                                 : "flag " + std::to_string(flag) + " where 0 is due") +
                    ", in " + t.where(path);
            out->mapping_errors.push_back(i);
            if (log_file)
                std::fprintf(log_file, " map (%3d %3d %.3f %.3f %.3f %d)\n", (int)id, (int)(i + 1), x, y, z,
                             (int)flag);
            result = 1;
        }
    }
    if (depth < 3) return result;
    const bool v21 = version == "2.1";
    // The values of a record and where they stand, kept from one record to the next.
    std::vector<double> read;
    std::vector<size_t> written;
    for (;;) {
        if (t.at_end())
            return wpc_fail(out, why, "WPC file ends before its last record: ", path,
                            std::string(", before ") + fmt_date_md(out->end_day) + " 24:00:00" + after_text(out->records));
        WpcRecord r{};
        const std::string d = t.next(true);
        const std::string tm = t.next();
        auto at = [&] { return ": " + d + " " + tm + after_text(out->records) + ", in " + t.where(path); };
        if (parse_date(d.c_str(), DATE_MMDD, &r.date)) {
            // A location record where the first time record is due: the count is short of the lines.
            int32_t id;
            if (out->records.empty() && int_of(d, &id) && id == out->locations + 1)
                return wpc_fail(
                    out, why, "WPC file holds more location records than its count ",
                    std::to_string(out->locations) + ": " + t.current_line() + ", in " + t.where(path));
            return wpc_fail(out, why, "Error in WPC file date value", "", at());
        }
        if (parse_time(tm.c_str(), TIME_WHOLE, &r.time))
            return wpc_fail(out, why, "Error in WPC file time value", "", at());
        if (day_outside_range(r.date, out->start_day, out->end_day))
            return wpc_fail(out, why,
                            "WPC file record outside its dates: ", d + " " + tm + ", in " + t.where(path));
        if (!after_last(r, out->records, out->start_day))
            return wpc_fail(out, why, "WPC file records out of order: ",
                            d + " " + tm + after_text(out->records) + ", in " + t.where(path));
        const uint64_t values = (out->pressures ? (uint64_t)out->location.size() : 0) +
                                (uint64_t)out->species * out->location.size();
        if (values > 0 && 2 * values > (uint64_t)t.remaining() + 1)
            return wpc_fail(out, why, "WPC file shorter than its counts declare: ", path);
        auto when = [&] { return ": " + d + " " + tm; };
        double ref, rho;
        const std::string ref_text = t.next(), rho_text = t.next();
        const bool ref_bad = !float_of(ref_text, &ref);
        if (ref_bad || !float_of(rho_text, &rho))
            return wpc_fail(out, why, "Bad WPC file time record: ",
                            d + " " + tm + ": " +
                                (ref_bad ? "reference value \"" + ref_text : "air density \"" + rho_text) +
                                "\" is no number a float holds, in " + t.where(path));
        if (rho > 10 || rho < 0.1)
            return wpc_fail(
                out, why, "Check WPC air density value", "",
                when() + ": air density " + rho_text + " kg/m3 outside 0.1 to 10 kg/m3, in " + t.where(path));
        extra = t.after_last_field("the air density");
        if (!extra.empty())
            return wpc_fail(out, why, "Bad WPC file time record: ",
                            d + " " + tm + ": " + extra + ", in " + t.where(path));
        // The reference value is the barometric pressure the pressures were made with.
        const std::string reference_fault = air_value_fault(AIR_PRESSURE, ref, ref_text);
        if (!reference_fault.empty())
            return wpc_fail(out, why, "Bad WPC file time record: ",
                            d + " " + tm + ": reference value, " + reference_fault + ", in " + t.where(path));
        r.reference = (float)ref;
        r.density = (float)rho;
        if (out->pressures) {
            r.p.resize(out->location.size());
            const size_t bad =
                wpc_values_read(t, r.p.size(), "the last location's pressure", &written, &read, &extra);
            if (bad < r.p.size())
                return wpc_fail(out, why, "Bad WPC file pressure: ",
                                d + " " + tm + ": location " + std::to_string(bad + 1) +
                                    ", wind pressure \"" + t.token_at(written[bad]) +
                                    "\" is no number a float holds, in " + t.where(path));
            if (!extra.empty())
                return wpc_fail(out, why, "Bad WPC file pressure: ",
                                d + " " + tm + ": " + extra + ", in " + t.where(path));
            for (size_t i = 0; i < r.p.size(); i++) {
                double p = read[i];
                if (v21) p = p - ref + rho * 9.8055 * out->location[i].Z;
                if (!(std::fabs(p) <= WPC_PRESSURE_MAX))
                    return wpc_fail(out, why, "Bad WPC file pressure: ",
                                    d + " " + tm + ": location " + std::to_string(i + 1) +
                                        ", wind pressure " + t.token_at(written[i]) + " Pa" +
                                        (v21 ? " (" + number_text(p) + " Pa relative)" : "") + " outside -" +
                                        number_text(WPC_PRESSURE_MAX) + " to " +
                                        number_text(WPC_PRESSURE_MAX) + " Pa, in " + t.where(path));
                r.p[i] = (float)p;
                if (r.p[i] > out->max_pressure) out->max_pressure = r.p[i];
            }
        }
        if (out->species) {
            r.conc.resize((size_t)out->species * out->location.size());
            auto which = [&](size_t i) {
                return "location " + std::to_string(i / (size_t)out->species + 1) + ", " +
                       out->species_names[i % (size_t)out->species];
            };
            const size_t bad =
                wpc_values_read(t, r.conc.size(), "the last concentration", &written, &read, &extra);
            if (bad < r.conc.size())
                return wpc_fail(out, why, "Bad WPC file concentration: ",
                                d + " " + tm + ": " + which(bad) + ", mass fraction \"" +
                                    t.token_at(written[bad]) + "\" is no number a float holds, in " +
                                    t.where(path));
            if (!extra.empty())
                return wpc_fail(out, why, "Bad WPC file concentration: ",
                                d + " " + tm + ": " + extra + ", in " + t.where(path));
            for (size_t i = 0; i < r.conc.size(); i++) {
                if (!(read[i] >= 0 && read[i] <= 1))
                    return wpc_fail(out, why, "Bad WPC file concentration: ",
                                    d + " " + tm + ": " + which(i) + ", mass fraction " +
                                        t.token_at(written[i]) + " kg/kg outside 0 to 1, in " +
                                        t.where(path));
                r.conc[i] = (float)read[i];
            }
        }
        out->records.push_back(std::move(r));
        const WpcRecord& last = out->records.back();
        if (last.date == out->end_day && last.time == 86400) break;
    }
    return result;
}

int wpc_location_index(const std::vector<WpcLocation>& list, float X, float Y, float Z) {
    for (size_t i = 0; i < list.size(); i++)
        if (std::fabs(list[i].X - X) < 0.0015f && std::fabs(list[i].Y - Y) < 0.0015f &&
            std::fabs(list[i].Z - Z) < 0.0015f)
            return (int)i;
    return -1;
}
