// The WPC converter's reading, correlation and writing.
#include "converter/WpcConvert.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <map>

#include "core/DataTokens.h"
#include "core/Disk.h"
#include "core/FileBeside.h"
#include "core/FileReplace.h"
#include "core/Parse.h"
#include "schedules/WeatherFiles.h"

namespace {

constexpr double PI = 3.14159265358979323846;

bool num(const std::string& t, double* v) { return !t.empty() && !parse_double(t.c_str(), v) && std::isfinite(*v); }
bool inum(const std::string& t, int* v) {
    int32_t x;
    if (t.empty() || parse_long(t.c_str(), &x)) return false;
    *v = x;
    return true;
}

std::string first_word(const std::string& line) {
    size_t a = line.find_first_not_of(" \t");
    if (a == std::string::npos) return "";
    size_t b = line.find_first_of(" \t!", a);
    return line.substr(a, b == std::string::npos ? std::string::npos : b - a);
}

struct EwcRecord {
    int day, time;
    double Ws, Wd, Ta, Pb;
    std::vector<double> c;
};

// A token as the messages quote it: "(nothing)" for none.
std::string said(const std::string& token) { return token.empty() ? "(nothing)" : token; }

// ", in line N of <path>" for the token read last.
std::string in(const DataTokens& t, const std::string& path) { return ", in " + t.where(path); }

std::string ewc_read(const std::string& path, std::vector<std::string>* species, std::vector<EwcRecord>* out,
                     std::string* warnings) {
    DataTokens t;
    if (!t.open(path)) return t.fault().empty() ? "cannot read the EWC file " + path : t.fault() + " of " + path;
    if (t.next() != "EWCfile" || t.next() != "VorodiD" || t.next() != "1.0") return "bad EWC file header: " + path;
    t.line();
    int n = 0;
    const std::string count = t.next(true);
    if (!inum(count, &n) || n < 0 || n > 1000)
        return "bad EWC species count " + said(count) + " (0 to 1000)" + in(t, path);
    for (int i = 0; i < n; i++) {
        species->push_back(t.next());
        // A name twice would leave which of its columns the WPC file gets unsaid.
        if (std::find(species->begin(), species->end() - 1, species->back()) != species->end() - 1)
            return "bad EWC species line: " + species->back() + " stands twice" + in(t, path);
    }
    std::string extra = t.after_last_field(n ? "the last species name" : "the species count 0");
    if (!extra.empty()) return "bad EWC species line: " + extra + in(t, path);
    bool direction_warned = false;
    while (!t.at_end()) {
        EwcRecord r{};
        std::string d = t.next(true), tm = t.next();
        const bool bad_date = parse_date(d.c_str(), DATE_MMDD, &r.day) != 0;
        if (bad_date || parse_time(tm.c_str(), TIME_SECONDS_REAL | TIME_WHOLE, &r.time))
            return "bad EWC record date or time: " + said(d) + " " + said(tm) +
                   (bad_date ? ": date " + said(d) + " is no date mm/dd"
                             : ": time " + said(tm) + " is no time h:mm:ss or 0 to 86400 s") +
                   in(t, path);
        const std::string at = d + " " + tm;
        // Wind speed, wind direction, temperature, barometric pressure.
        static const char* const names[4] = {"wind speed", "wind direction", "temperature",
                                             "barometric pressure"};
        double* const values[4] = {&r.Ws, &r.Wd, &r.Ta, &r.Pb};
        std::string written[4];
        for (int k = 0; k < 4; k++) {
            written[k] = t.next();
            if (!num(written[k], values[k]))
                return "bad EWC record values at " + at + ": " + names[k] + " " + said(written[k]) +
                       in(t, path);
        }
        // The line's values first: a number after its last field tells why one is out of bounds.
        std::vector<std::string> conc(n);
        r.c.resize((size_t)n);
        for (int i = 0; i < n; i++) {
            conc[(size_t)i] = t.next();
            if (!num(conc[(size_t)i], &r.c[(size_t)i]))
                return "bad EWC concentration at " + at + ": " + (*species)[(size_t)i] + " " +
                       said(conc[(size_t)i]) + in(t, path);
        }
        extra = t.after_last_field(n ? "the last concentration" : "the barometric pressure");
        if (!extra.empty()) return "bad EWC record at " + at + ": " + extra + in(t, path);
        const std::string bad_values = "bad EWC record values at " + at + ": ";
        const struct {
            int k;
            AirField field;
        } air[] = {{0, AIR_WIND_SPEED}, {2, AIR_TEMPERATURE}, {3, AIR_PRESSURE}};
        for (const auto& a : air) {
            const std::string fault = air_value_fault(a.field, *values[a.k], written[a.k]);
            if (!fault.empty()) return bad_values + fault + in(t, path);
        }
        const int turn = angle_outside(r.Wd, 0, 360);
        if (turn == 2) return bad_values + angle_fault("wind direction", written[1], 0, 360) + in(t, path);
        if (turn == 1 && !direction_warned) {
            *warnings += "WARNING: EWC wind direction taken modulo 360 at " + at + ": " +
                         angle_fault("wind direction", written[1], 0, 360) + in(t, path) + "\n";
            direction_warned = true;
        }
        // What the WPC file gets must read back: air densities of 0.1 to 10 kg/m3, pressures
        // and concentrations within a float.
        const double rho = r.Pb / (287.055 * r.Ta);
        if (!(rho >= 0.1 && rho <= 10))
            return "EWC record with an air density outside 0.1 to 10 kg/m3 at " + at + in(t, path);
        for (int i = 0; i < n; i++)
            if (r.c[(size_t)i] < 0 || r.c[(size_t)i] > 1)
                return "bad EWC concentration at " + at + ": " + (*species)[(size_t)i] + " mass fraction " +
                       conc[(size_t)i] + " (0 to 1 kg/kg)" + in(t, path);
        if (!out->empty()) {
            const EwcRecord& p = out->back();
            if (r.day * 86400 + r.time <= p.day * 86400 + p.time)
                return "EWC records out of order at " + at + in(t, path);
        }
        out->push_back(r);
    }
    if (out->empty()) return "no records in the EWC file " + path;
    return "";
}

}  // namespace

std::string pld_file_read(const std::string& path, PldFile* p, std::string* warnings) {
    DataTokens whole;
    if (!whole.open(path))
        return whole.fault().empty() ? "cannot read the PLD file " + path : whole.fault() + " of " + path;
    std::vector<std::string> lines;
    for (size_t at = 0, end; at < whole.data().size(); at = end + 1) {
        end = whole.data().find('\n', at);
        if (end == std::string::npos) end = whole.data().size();
        lines.push_back(whole.data().substr(at, end - at));
    }
    size_t k = 0;
    auto next = [&](bool skip_comments) -> const std::string* {
        while (k < lines.size() && skip_comments && !lines[k].empty() && lines[k][0] == '!') k++;
        return k < lines.size() ? &lines[k++] : nullptr;
    };
    // ", in line N of <path>" for the line read last.
    auto in = [&]() { return ", in line " + std::to_string(k) + " of " + path; };
    auto words = DataTokens::words;
    const std::string* l;
    if (!(l = next(false))) return "PLD file too short: " + path;
    p->ewc_path = file_beside(path.c_str(), first_word(*l).c_str());
    if (!(l = next(false))) return "PLD file too short: " + path;
    p->wpc_path = file_beside(path.c_str(), first_word(*l).c_str());
    if (!(l = next(false))) return "PLD file too short: " + path;
    p->description = *l;
    std::vector<std::string> w;
    // A line of `fields` values: "" when it holds them and no more, else the fault.
    auto count_fault = [&](size_t fields, const char* last_field) -> std::string {
        if (w.size() <= fields) return "";
        return ": " + w[fields] + " stands after the line's last field, " + last_field + in();
    };
    // A number within lo..hi: "" when it is one, else the fault naming the field and the value.
    auto value_fault = [&](const std::string& token, double* v, const char* field, double lo, double hi,
                           const char* unit) -> std::string {
        if (!num(token, v)) return std::string(": ") + field + " " + token + " is no number" + in();
        if (*v >= lo && *v <= hi) return "";
        char range[64];
        std::snprintf(range, sizeof range, " outside %g to %g", lo, hi);
        return std::string(": ") + field + " " + token + unit + range + unit + in();
    };
    // The fields of a line: "" when it holds `n` of them, else the first missing one named.
    auto missing_fault = [&](size_t n, const char* const* fields) -> std::string {
        if (w.size() >= n) return "";
        return std::string(": ") + fields[w.size()] + " missing" + in();
    };
    // A number a float holds, as the WPC reader reads it back.
    auto float_fault = [&](const std::string& token, double* v, const char* field, const char* unit) {
        return value_fault(token, v, field, -FLT_MAX, FLT_MAX, unit);
    };
    // An integer: "" when the token is one, else the fault naming the field and the value.
    auto int_fault = [&](const std::string& token, int* v, const char* field) -> std::string {
        if (inum(token, v)) return "";
        return std::string(": ") + field + " " + token + " is no integer" + in();
    };
    std::string e;
    static const char* const ref_names[4] = {"Xref", "Yref", "Zref", "rotation angle"};
    double* const refs[4] = {&p->Xref, &p->Yref, &p->Zref, &p->angle};
    if (!(l = next(true))) return "bad reference line" + in();
    w = words(*l);
    if (!(e = missing_fault(4, ref_names)).empty()) return "bad reference line" + e;
    // The rotation angle's bounds follow.
    for (int i = 0; i < 4; i++)
        if (!(e = i < 3 ? float_fault(w[(size_t)i], refs[i], ref_names[i], "")
                        : value_fault(w[3], &p->angle, ref_names[3], -DBL_MAX, DBL_MAX, ""))
                 .empty())
            return "bad reference line" + e;
    if (!(e = count_fault(4, "the rotation angle")).empty()) return "bad reference line" + e;
    // The rotation as the wind profiles' angles: outside its dialog's -360..360 a WARNING, more
    // than a turn outside refused.
    const int turn = angle_outside(p->angle, -360, 360);
    if (turn == 2) return "bad reference line: " + angle_fault("rotation angle", w[3], -360, 360) + in();
    if (turn == 1)
        *warnings += "WARNING: PLD " + angle_fault("rotation angle", w[3], -360, 360) + in() + "\n";
    static const char* const lat_names[2] = {"latitude", "longitude"};
    if (!(l = next(true))) return "bad latitude line" + in();
    w = words(*l);
    if (!(e = missing_fault(2, lat_names)).empty() ||
        !(e = value_fault(w[0], &p->lat, "latitude", -90, 90, "")).empty() ||
        !(e = value_fault(w[1], &p->lon, "longitude", -180, 180, "")).empty() ||
        !(e = count_fault(2, "the longitude")).empty())
        return "bad latitude line" + e;
    static const char* const box_names[6] = {"Xmin", "Xmax", "Ymin", "Ymax", "Zmin", "Zmax"};
    if (!(l = next(true))) return "bad bounding box line" + in();
    w = words(*l);
    if (!(e = missing_fault(6, box_names)).empty()) return "bad bounding box line" + e;
    for (int i = 0; i < 6; i++)
        if (!num(w[(size_t)i], &p->box[i]))
            return std::string("bad bounding box line: ") + box_names[i] + " " + w[(size_t)i] +
                   " is no number" + in();
    if (!(e = count_fault(6, "Zmax")).empty()) return "bad bounding box line" + e;
    for (int i = 0; i < 6; i += 2)
        if (p->box[i] > p->box[i + 1])
            return std::string("bad bounding box line: ") + box_names[i] + " " + w[(size_t)i] + " m above " +
                   box_names[i + 1] + " " + w[(size_t)i + 1] + " m" + in();
    // An outline of no size in plan cannot tell the faces of the openings apart.
    if (p->box[0] == p->box[1] && p->box[2] == p->box[3])
        return "bad bounding box line: the building outline has no size in plan (Xmin = Xmax " + w[0] +
               " m, Ymin = Ymax " + w[2] + " m)" + in();
    int step;
    static const char* const date_names[4] = {"step", "time shift", "start date", "end date"};
    if (!(l = next(true))) return "bad date line" + in();
    w = words(*l);
    if (!(e = missing_fault(4, date_names)).empty() || !(e = int_fault(w[0], &step, "step")).empty())
        return "bad date line" + e;
    if (parse_time(w[1].c_str(), TIME_WHOLE, &p->time_shift))
        return "bad date line: time shift " + w[1] + " is no time hh:mm:ss" + in();
    if (parse_date(w[2].c_str(), DATE_MMDD, &p->start_day) ||
        parse_date(w[3].c_str(), DATE_MMDD, &p->end_day))
        return "bad date line: " + std::string(p->start_day ? "end date " + w[3] : "start date " + w[2]) +
               " is no date mm/dd" + in();
    if (!(e = count_fault(4, "the end date")).empty()) return "bad date line" + e;
    static const char* const flag_names[3] = {"pressures flag", "species count", "species tolerance"};
    if (!(l = next(true))) return "bad flags line" + in();
    w = words(*l);
    double flag, count;
    if (!(e = missing_fault(3, flag_names)).empty() ||
        !(e = value_fault(w[0], &flag, "pressures flag", 0, 1, "")).empty() ||
        !(e = int_fault(w[0], &p->pressures, "pressures flag")).empty() ||
        !(e = value_fault(w[1], &count, "species count", 0, 1000, "")).empty() ||
        !(e = int_fault(w[1], &p->species_count, "species count")).empty() ||
        !(e = value_fault(w[2], &p->epsS, "species tolerance", 0, 1e30, "")).empty() ||
        !(e = count_fault(3, "the species tolerance")).empty())
        return "bad flags line" + e;
    for (int i = 0; i < p->species_count; i++) {
        if (!(l = next(true)) || (w = words(*l)).empty()) return "missing species line" + in();
        double molwt;
        if (w.size() > 1 && !(e = value_fault(w[1], &molwt, "molar mass", 0, 1e30, " kg/kmol")).empty())
            return "bad species line" + e;
        if (!(e = count_fault(2, "the molar mass")).empty()) return "bad species line" + e;
        p->species.push_back(w[0]);
    }
    int n;
    static const char* const count_names[2] = {"location count", "location tolerance"};
    if (!(l = next(true))) return "bad location count line" + in();
    w = words(*l);
    if (!(e = missing_fault(2, count_names)).empty() ||
        !(e = value_fault(w[0], &count, "location count", 1, 1000000, "")).empty() ||
        !(e = int_fault(w[0], &n, "location count")).empty() ||
        !(e = value_fault(w[1], &p->epsP, "location tolerance", 0, 1e30, " m")).empty() ||
        !(e = count_fault(2, "the location tolerance")).empty())
        return "bad location count line" + e;
    for (int i = 0; i < n; i++) {
        int id;
        PldFile::Location loc;
        const std::string bad = "bad location line " + std::to_string(i + 1);
        static const char* const loc_names[4] = {"id", "X", "Y", "Z"};
        if (!(l = next(true))) return bad + in();
        w = words(*l);
        if (!(e = missing_fault(4, loc_names)).empty() || !(e = int_fault(w[0], &id, "id")).empty() ||
            !(e = float_fault(w[1], &loc.X, "X", " m")).empty() ||
            !(e = float_fault(w[2], &loc.Y, "Y", " m")).empty() ||
            !(e = float_fault(w[3], &loc.Z, "Z", " m")).empty())
            return bad + e;
        if (id != i + 1) return bad + ": id " + w[0] + " where " + std::to_string(i + 1) + " is due" + in();
        if (!(e = count_fault(4, "Z")).empty()) return bad + e;
        p->locations.push_back(loc);
    }
    if (!(l = next(true))) return "missing end mark -999 at the end of " + path;
    if (first_word(*l) != "-999") {
        int id;
        if (inum(first_word(*l), &id))
            return "PLD file holds more location lines than its count " + std::to_string(n) + ": " + *l +
                   in();
        return "missing end mark -999: " + first_word(*l) + " stands in its place" + in();
    }
    return "";
}

double wall_cp(double incidence, double side_ratio) {
    // Surface-averaged correlation for low-rise buildings (Swami and Chandra, 1988).
    double a = std::fmod(std::fabs(incidence), 360.0);
    if (a > 180.0) a = 360.0 - a;
    const double t = a * PI / 180.0, G = std::log(side_ratio > 0 ? side_ratio : 1.0);
    const double s2 = std::sin(t / 2), c2 = std::cos(t / 2), s = std::sin(t), s2g = std::sin(2 * t * G);
    const double arg = 1.248 - 0.703 * s2 - 1.175 * s * s + 0.131 * s2g * s2g * s2g + 0.769 * c2 +
                       0.07 * G * G * s2 * s2 + 0.717 * c2 * c2;
    return 0.6 * std::log(arg);
}

void wall_of(const PldFile& p, double X, double Y, double* azimuth, double* width, double* depth) {
    const double wx = std::max(p.box[1] - p.box[0], 0.1), wy = std::max(p.box[3] - p.box[2], 0.1);
    const double d[4] = {std::fabs(Y - p.box[3]), std::fabs(X - p.box[1]), std::fabs(Y - p.box[2]),
                         std::fabs(X - p.box[0])};  // north, east, south, west faces
    int k = 0;
    for (int i = 1; i < 4; i++)
        if (d[i] < d[k]) k = i;
    *azimuth = std::fmod(k * 90.0 + p.angle + 720.0, 360.0);
    *width = k % 2 == 0 ? wx : wy;
    *depth = k % 2 == 0 ? wy : wx;
}

std::string wpc_output_check(const std::string& pld_path, const PldFile& p) {
    if (p.wpc_path.empty() || p.wpc_path == "null") return "the PLD file names no WPC file to write";
    const struct {
        const std::string& path;
        const char* what;
    } inputs[] = {{pld_path, "PLD"}, {p.ewc_path, "EWC"}};
    for (const auto& in : inputs) {
        // The same file under another name or through a link is refused too.
        const bool same = in.path == p.wpc_path || disk_same_file(in.path.c_str(), p.wpc_path.c_str());
        if (same) return "the WPC file " + p.wpc_path + " to write is the converter's " + in.what + " file";
    }
    return "";
}

int wpc_convert(const std::string& pld_path, std::string* log) {
    PldFile p;
    std::string warnings;
    std::string e = pld_file_read(pld_path, &p, &warnings);
    *log += warnings;
    if (!e.empty()) {
        *log += e + "\n";
        return 4;
    }
    if (p.start_day > p.end_day) {
        *log += std::string("the start date ") + fmt_date_md(p.start_day) + " of the PLD file comes after its end date " +
                fmt_date_md(p.end_day) + "\n";
        return 4;
    }
    e = wpc_output_check(pld_path, p);
    if (!e.empty()) {
        *log += e + "\n";
        return 4;
    }
    std::vector<std::string> ewc_species;
    std::vector<EwcRecord> rec;
    warnings.clear();
    e = ewc_read(p.ewc_path, &ewc_species, &rec, &warnings);
    *log += warnings;
    if (!e.empty()) {
        *log += e + "\n";
        return 4;
    }
    int code = 0;
    std::vector<int> species_at;
    for (const std::string& s : p.species) {
        auto it = std::find(ewc_species.begin(), ewc_species.end(), s);
        if (it == ewc_species.end()) {
            *log += "species " + s + " not in the EWC file\n";
            code |= 2;
        }
        species_at.push_back(it == ewc_species.end() ? -1 : (int)(it - ewc_species.begin()));
    }
    if (code) return code | 2;
    // Records shifted in time and kept within the date range; the last one closes the range.
    // The EWC file must reach into the first and the last day of the range.
    std::vector<EwcRecord> out;
    const long first = (long)p.start_day * 86400, last = (long)p.end_day * 86400 + 86400;
    const long ewc_first = (long)rec.front().day * 86400 + rec.front().time + p.time_shift;
    const long ewc_last = (long)rec.back().day * 86400 + rec.back().time + p.time_shift;
    if (ewc_first >= first + 86400 || ewc_last < last - 86400) {
        *log += "the EWC file " + p.ewc_path + " does not cover the dates " + fmt_date_md(p.start_day) + " to " +
                fmt_date_md(p.end_day) + " of the PLD file\n";
        return 4;
    }
    for (EwcRecord r : rec) {
        long at = (long)r.day * 86400 + r.time + p.time_shift;
        if (at < first || at > last) continue;
        r.day = (int)(at / 86400);
        r.time = (int)(at % 86400);
        if (r.time == 0 && at > first) {
            r.day -= 1;
            r.time = 86400;
        }
        out.push_back(r);
    }
    if (out.empty()) {
        *log += "no EWC record within the dates of the PLD file\n";
        return 4;
    }
    if (!(out.front().day == p.start_day && out.front().time == 0)) {
        EwcRecord r = out.front();
        r.day = p.start_day;
        r.time = 0;
        out.insert(out.begin(), r);
    }
    if (!(out.back().day == p.end_day && out.back().time == 86400)) {
        EwcRecord r = out.back();
        r.day = p.end_day;
        r.time = 86400;
        out.push_back(r);
    }
    FileReplace replace;
    std::FILE* f = file_replace_open(p.wpc_path.c_str(), "w", &replace);
    if (!f) {
        file_replace_abandon(&replace);
        const std::string way = file_replace_in_the_way(p.wpc_path);
        *log += "cannot write the WPC file " + p.wpc_path +
                (way == p.wpc_path ? "" : " (" + file_in_the_way_said(way) + ")") + "\n";
        return 4;
    }
    const size_t n = p.locations.size();
    std::fprintf(f, "WPCfile VorodiD 2.4\n%s\n", p.description.c_str());
    std::fprintf(f, "%d %d %d %d ! locations, species, pressures, reserved\n", (int)n, (int)p.species.size(),
                 p.pressures ? 1 : 0, 0);
    std::fprintf(f, "%s %s ! start and end date\n", fmt_date_md(p.start_day), fmt_date_md(p.end_day));
    for (const std::string& s : p.species) std::fprintf(f, "%s\n", s.c_str());
    for (size_t i = 0; i < n; i++)
        std::fprintf(f, "%zu %.3f %.3f %.3f 0\n", i + 1, p.locations[i].X, p.locations[i].Y, p.locations[i].Z);
    for (const EwcRecord& r : out) {
        const double rho = r.Pb / (287.055 * r.Ta), pdyn = 0.5 * rho * r.Ws * r.Ws;
        std::fprintf(f, "%s %s %.1f %.5f\n", fmt_date_md(r.day), fmt_time_hms(r.time), r.Pb, rho);
        if (p.pressures) {
            for (size_t i = 0; i < n; i++) {
                double az, wd, dp;
                wall_of(p, p.locations[i].X, p.locations[i].Y, &az, &wd, &dp);
                std::fprintf(f, "%s%.4f", i ? " " : "", pdyn * wall_cp(r.Wd - az, wd / dp));
            }
            std::fprintf(f, "\n");
        }
        if (!p.species.empty()) {
            for (size_t i = 0; i < n; i++)
                for (size_t s = 0; s < p.species.size(); s++)
                    std::fprintf(f, "%s%.6g", i || s ? " " : "", r.c[(size_t)species_at[s]]);
            std::fprintf(f, "\n");
        }
    }
    if (file_replace_close(&replace) != 0) {
        *log += "failed writing the WPC file " + p.wpc_path + "\n";
        return 4;
    }
    *log += "wrote " + std::to_string(out.size()) + " records for " + std::to_string(n) + " locations to " +
            p.wpc_path + "\n";
    return code;
}
