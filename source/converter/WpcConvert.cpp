// The WPC converter's reading, correlation and writing.
#include "converter/WpcConvert.h"

#include <algorithm>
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

std::string ewc_read(const std::string& path, std::vector<std::string>* species, std::vector<EwcRecord>* out) {
    DataTokens t;
    if (!t.open(path)) return t.fault().empty() ? "cannot read the EWC file " + path : t.fault() + " of " + path;
    if (t.next() != "EWCfile" || t.next() != "VorodiD" || t.next() != "1.0") return "bad EWC file header: " + path;
    t.line();
    int n = 0;
    if (!inum(t.next(true), &n) || n < 0 || n > 1000) return "bad EWC species count";
    for (int i = 0; i < n; i++) species->push_back(t.next());
    while (!t.at_end()) {
        EwcRecord r{};
        std::string d = t.next(true), tm = t.next();
        if (parse_date(d.c_str(), DATE_MMDD, &r.day) || parse_time(tm.c_str(), TIME_SECONDS_REAL, &r.time))
            return "bad EWC record date or time: " + d + " " + tm;
        if (!num(t.next(), &r.Ws) || !num(t.next(), &r.Wd) || !num(t.next(), &r.Ta) || !num(t.next(), &r.Pb) ||
            r.Ws < 0 || !(r.Ta > 0) || !(r.Pb > 0))
            return "bad EWC record values at " + d + " " + tm;
        // What the WPC file gets must read back: air densities of 0.1 to 10 kg/m3, pressures
        // and concentrations within a float.
        const double rho = r.Pb / (287.055 * r.Ta);
        if (!(rho >= 0.1 && rho <= 10)) return "EWC record with an air density outside 0.1 to 10 kg/m3 at " + d + " " + tm;
        if (r.Ws > 1000) return "EWC record with a wind speed above 1000 m/s at " + d + " " + tm;
        r.c.resize((size_t)n);
        for (double& c : r.c)
            if (!num(t.next(), &c) || c < 0 || c > 1) return "bad EWC concentration at " + d + " " + tm;
        if (!out->empty()) {
            const EwcRecord& p = out->back();
            if (r.day * 86400 + r.time <= p.day * 86400 + p.time) return "EWC records out of order at " + d + " " + tm;
        }
        out->push_back(r);
    }
    if (out->empty()) return "no records in the EWC file";
    return "";
}

}  // namespace

std::string pld_file_read(const std::string& path, PldFile* p) {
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
    auto words = DataTokens::words;
    const std::string* l;
    if (!(l = next(false))) return "PLD file too short";
    p->ewc_path = file_beside(path.c_str(), first_word(*l).c_str());
    if (!(l = next(false))) return "PLD file too short";
    p->wpc_path = file_beside(path.c_str(), first_word(*l).c_str());
    if (!(l = next(false))) return "PLD file too short";
    p->description = *l;
    std::vector<std::string> w;
    if (!(l = next(true)) || (w = words(*l)).size() < 4 || !num(w[0], &p->Xref) || !num(w[1], &p->Yref) ||
        !num(w[2], &p->Zref) || !num(w[3], &p->angle))
        return "bad reference line";
    if (!(l = next(true)) || (w = words(*l)).size() < 2 || !num(w[0], &p->lat) || !num(w[1], &p->lon))
        return "bad latitude line";
    if (!(l = next(true)) || (w = words(*l)).size() < 6) return "bad bounding box line";
    for (int i = 0; i < 6; i++)
        if (!num(w[(size_t)i], &p->box[i])) return "bad bounding box line";
    int step;
    if (!(l = next(true)) || (w = words(*l)).size() < 4 || !inum(w[0], &step) ||
        parse_time(w[1].c_str(), 0, &p->time_shift) || parse_date(w[2].c_str(), DATE_MMDD, &p->start_day) ||
        parse_date(w[3].c_str(), DATE_MMDD, &p->end_day))
        return "bad date line";
    if (!(l = next(true)) || (w = words(*l)).size() < 3 || !inum(w[0], &p->pressures) ||
        !inum(w[1], &p->species_count) || !num(w[2], &p->epsS) || p->species_count < 0 || p->species_count > 1000)
        return "bad flags line";
    for (int i = 0; i < p->species_count; i++) {
        if (!(l = next(true)) || (w = words(*l)).empty()) return "missing species line";
        p->species.push_back(w[0]);
    }
    int n;
    if (!(l = next(true)) || (w = words(*l)).size() < 2 || !inum(w[0], &n) || n < 1 || n > 1000000 ||
        !num(w[1], &p->epsP))
        return "bad location count line";
    for (int i = 0; i < n; i++) {
        int id;
        PldFile::Location loc;
        if (!(l = next(true)) || (w = words(*l)).size() < 4 || !inum(w[0], &id) || id != i + 1 ||
            !num(w[1], &loc.X) || !num(w[2], &loc.Y) || !num(w[3], &loc.Z))
            return "bad location line " + std::to_string(i + 1);
        p->locations.push_back(loc);
    }
    if (!(l = next(true)) || first_word(*l) != "-999") return "missing end mark -999";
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
    std::string e = pld_file_read(pld_path, &p);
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
    e = ewc_read(p.ewc_path, &ewc_species, &rec);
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
