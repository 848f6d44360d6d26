// Readers of the weather and WPC files into plain records.
#include "schedules/WeatherFiles.h"

#include <cfloat>
#include <cmath>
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

// True when the record comes after the last of the records (or there is none).
template <class Record>
static bool after_last(const Record& r, const std::vector<Record>& records) {
    if (records.empty()) return true;
    const Record& p = records.back();
    return r.date > p.date || (r.date == p.date && r.time > p.time);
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

// ---------------------------------------------------------------------------------------------
// Weather file

static int weather_fail(WeatherFileData* out, const char* what, const std::string& detail) {
    out->records.clear();
    out->records.shrink_to_fit();
    ERR_REPORT(SEV_ERROR, what, detail.c_str());
    return -1;
}

int weather_file_parse(const std::string& path, WeatherFileData* out) {
    *out = WeatherFileData();
    DataTokens t;
    if (!t.open(path)) {
        open_failure_report(t, path);
        return -1;
    }
    if (t.next() != "WeatherFile" || t.next() != "VorodiD" || t.next() != "2.0") {
        ERR_REPORT(SEV_WARNING, "Bad weather file: ", path.c_str());
        return weather_fail(out, "Invalid header data: ", t.first_line());
    }
    out->description = t.line();
    parse_date(t.next(true).c_str(), DATE_MMDD, &out->first_day);
    parse_date(t.next().c_str(), DATE_MMDD, &out->last_day);
    if (!out->first_day || !out->last_day || out->first_day > out->last_day)
        return weather_fail(out, "Invalid weather file date sequence", "");
    for (int32_t day = out->first_day; day <= out->last_day; day++) {
        std::string d = t.next(true);
        int32_t got;
        parse_date(d.c_str(), DATE_MMDD, &got);
        if (got != day) return weather_fail(out, " Incorrect weather file date: ", got ? std::to_string(got) : d);
        int32_t i;
        double x;
        if (!int_of(t.next(), &i) || !int_of(t.next(), &i) || !int_of(t.next(), &i) || !number_of(t.next(), &x))
            return weather_fail(out, "Bad weather file day record: ", d);
    }
    for (;;) {
        if (t.at_end()) return weather_fail(out, "Weather file ends before its last record: ", path);
        WeatherRecord r{};
        std::string d = t.next(true), tm = t.next();
        if (parse_date(d.c_str(), DATE_MMDD, &r.date) || parse_time(tm.c_str(), TIME_SECONDS_REAL, &r.time))
            return weather_fail(out, "Bad weather file time record: ", d + " " + tm);
        if (day_outside_range(r.date, out->first_day, out->last_day))
            return weather_fail(out, "Weather file record outside its dates: ", d);
        if (!after_last(r, out->records)) return weather_fail(out, "Weather file records out of order: ", d + " " + tm);
        for (double& v : r.v)
            if (!number_of(t.next(), &v)) return weather_fail(out, "Bad weather file time record: ", d + " " + tm);
        if (!(r.v[0] > 0) || !(r.v[1] > 0) || r.v[2] < 0)
            return weather_fail(out, "Bad weather file values: ", d + " " + tm);
        out->records.push_back(r);
        if (r.date == out->last_day && r.time == 86400) break;
    }
    return 0;
}

bool weather_at(const WeatherFileData& data, int32_t day, int32_t time, WeatherAt* out, RecordCursor* cursor) {
    const std::vector<WeatherRecord>& r = data.records;
    if (r.empty()) return false;
    const double at = (double)day * 86400.0 + time;
    auto when = [](const WeatherRecord& w) { return (double)w.date * 86400.0 + w.time; };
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
    double dw = std::fmod(b->v[3] - a->v[3] + 540.0, 360.0) - 180.0;
    double wd = std::fmod(a->v[3] + f * dw + 360.0, 360.0);
    out->Wd = wd;
    return true;
}

// ---------------------------------------------------------------------------------------------
// WPC file

static int wpc_fail(WpcFileData* out, const char* what, const std::string& detail) {
    out->location.clear();
    out->records.clear();
    out->records.shrink_to_fit();
    out->mapping_errors.clear();
    ERR_REPORT(SEV_ERROR, what, detail.c_str());
    return -1;
}

int wpc_file_parse(const std::string& path, int depth, WpcFileData* out) {
    *out = WpcFileData();
    if (depth <= 0) return 0;
    DataTokens t;
    if (!t.open(path)) {
        open_failure_report(t, path);
        return -1;
    }
    std::string kind = t.next(), prog = t.next(), version = t.next();
    if (kind != "WPCfile" || prog != "VorodiD" || (version != "2.1" && version != "2.4")) {
        ERR_REPORT(SEV_NOTE, "File header line: ", t.first_line().c_str());
        return wpc_fail(out, "Bad WPC file: ", path);
    }
    out->version = version;
    out->description = t.line().substr(0, 72);
    if (!int_of(t.next(true), &out->locations) || !int_of(t.next(), &out->species) ||
        !int_of(t.next(), &out->pressures) || !int_of(t.next(), &out->fourth) || out->locations < 0 ||
        out->species < 0 || out->locations > 1000000 || out->species > 1000)
        return wpc_fail(out, "Bad WPC file counts: ", path);
    parse_date(t.next(true).c_str(), DATE_MMDD, &out->start_day);
    parse_date(t.next().c_str(), DATE_MMDD, &out->end_day);
    if (!out->start_day || !out->end_day) return wpc_fail(out, "Error in WPC file date value", "");
    if (out->start_day > out->end_day) return wpc_fail(out, "Invalid WPC file date sequence", "");
    if (depth < 2) return 0;
    // Sizes the file cannot hold are refused before anything is taken for them: a location
    // record takes 9 characters at least, a value 2 (1 the file's last).
    if ((uint64_t)out->locations * 9 > (uint64_t)t.remaining() + 1)
        return wpc_fail(out, "WPC file shorter than its counts declare: ", path);
    for (int32_t i = 0; i < out->species; i++) out->species_names.push_back(t.next());
    int result = 0;
    for (int32_t i = 0; i < out->locations; i++) {
        int32_t id = 0, flag = 0;
        double x, y, z;
        if (!int_of(t.next(true), &id) || !number_of(t.next(), &x) || !number_of(t.next(), &y) ||
            !number_of(t.next(), &z) || !int_of(t.next(), &flag) || !(std::fabs(x) <= FLT_MAX) ||
            !(std::fabs(y) <= FLT_MAX) || !(std::fabs(z) <= FLT_MAX))
            return wpc_fail(out, "Bad WPC file location record in ", path);
        out->location.push_back({(float)x, (float)y, (float)z, flag, 0, 0});
        if (id != i + 1 || flag != 0) {
            out->mapping_errors.push_back(i);
            if (log_file)
                std::fprintf(log_file, " map (%3d %3d %.3f %.3f %.3f %d)\n", (int)id, (int)(i + 1), x, y, z,
                             (int)flag);
            result = 1;
        }
    }
    if (depth < 3) return result;
    const bool v21 = version == "2.1";
    for (;;) {
        if (t.at_end()) return wpc_fail(out, "WPC file ends before its last record: ", path);
        WpcRecord r{};
        const std::string d = t.next(true);
        if (parse_date(d.c_str(), DATE_MMDD, &r.date))
            return wpc_fail(out, "Error in WPC file date value", "");
        const std::string tm = t.next();
        if (parse_time(tm.c_str(), 0, &r.time)) return wpc_fail(out, "Error in WPC file time value", "");
        if (day_outside_range(r.date, out->start_day, out->end_day))
            return wpc_fail(out, "WPC file record outside its dates: ", d);
        if (!after_last(r, out->records)) return wpc_fail(out, "WPC file records out of order: ", d + " " + tm);
        const uint64_t values = (out->pressures ? (uint64_t)out->location.size() : 0) +
                                (uint64_t)out->species * out->location.size();
        if (values > 0 && 2 * values > (uint64_t)t.remaining() + 1)
            return wpc_fail(out, "WPC file shorter than its counts declare: ", path);
        double ref, rho;
        if (!float_of(t.next(), &ref) || !float_of(t.next(), &rho))
            return wpc_fail(out, "Bad WPC file time record in ", path);
        if (rho > 10 || rho < 0.1) return wpc_fail(out, "Check WPC air density value", "");
        r.reference = (float)ref;
        r.density = (float)rho;
        if (out->pressures) {
            r.p.resize(out->location.size());
            for (size_t i = 0; i < r.p.size(); i++) {
                double p;
                if (!float_of(t.next(i == 0), &p)) return wpc_fail(out, "Bad WPC file pressure in ", path);
                if (v21) p = p - ref + rho * 9.8055 * out->location[i].Z;
                if (!(std::fabs(p) <= FLT_MAX)) return wpc_fail(out, "Bad WPC file pressure in ", path);
                r.p[i] = (float)p;
                if (r.p[i] > out->max_pressure) out->max_pressure = r.p[i];
            }
        }
        if (out->species) {
            r.conc.resize((size_t)out->species * out->location.size());
            for (size_t i = 0; i < r.conc.size(); i++) {
                double c;
                if (!float_of(t.next(i == 0), &c)) return wpc_fail(out, "Bad WPC file concentration in ", path);
                r.conc[i] = (float)c;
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
