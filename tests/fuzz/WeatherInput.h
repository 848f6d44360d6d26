// What the weather-file fuzz target and its corpus test share: the first byte of an input picks
// the reader ('w' weather, 'p' WPC, 'e' EWC and 'l' PLD through the converter), the rest is the
// file (a PLD file after its two path lines, which name the harness's EWC and WPC files). The readers end, and what they take holds: a weather or WPC file read has its records in
// time order within its dates and ends at 24:00 of its last date; a refused one leaves no records;
// a WPC file the converter wrote reads again with no fault, and a refused conversion writes none.
#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "converter/WpcConvert.h"
#include "core/Error.h"
#include "core/Parse.h"
#include "schedules/WeatherFiles.h"

namespace weather_input {

// A .pld file for the EWC and WPC paths over 1/1 to 1/2, one species CO2, two locations.
inline std::string pld_for(const std::string& ewc, const std::string& wpc) {
    return ewc + " ! EWC file\n" + wpc +
           " ! WPC file\nfuzz\n!  Xref    Xref    Yref   angle\n  0.000   0.000   0.000   0.00\n"
           "   0.0000    0.0000 ! no latitude/longitude\n!  Xmin    Xmax    Ymin    Ymax    Zmin    Zmax\n"
           "  0.000  20.000   0.000  10.000   1.000   1.000\n!step  shift   start  end\n    0 00:00:00   1/1   1/2\n"
           " 1 1 0.01 ! pressures flag, # species, mapping tolerence\n! species name m.wt\nCO2 44.00\n"
           " 2 0.01 ! number of flow paths and mapping tolerance\n! id#    X       Y       Z\n"
           "   1  10.000  10.000   1.000\n   2  10.000   0.000   1.000\n-999\n";
}

// An EWC file over 1/1 to 1/2 with CO2.
inline const char* ewc_good() {
    return "EWCfile VorodiD 1.0\nsite\n1 CO2\n1/1 00:00:00 4 0 293.15 101325 0.0006\n"
           "1/2 12:00:00 2 90 283.15 100000 0.0007\n1/3 00:00:00 2 90 283.15 100000 0.0007\n";
}

template <class Record>
bool in_order(const std::vector<Record>& r, int32_t first, int32_t last) {
    for (size_t i = 0; i < r.size(); i++) {
        // Dates over the year's end when the last comes before the first.
        if (day_outside_range(r[i].date, first, last) || r[i].time < 0 || r[i].time > 86400) return false;
        if (i > 0 && file_instant(first, r[i].date, r[i].time) <= file_instant(first, r[i - 1].date, r[i - 1].time))
            return false;
    }
    return r.empty() || (r.back().date == last && r.back().time == 86400);
}

// Checks one input in the folder; an empty text when everything holds, else what failed.
inline std::string input_check(const std::string& folder, const uint8_t* data, size_t size) {
    if (size < 1) return "";
    error_mode = 0;
    const char kind = (char)data[0];
    const std::string file = folder + "input", wpc = folder + "out.wpc", other = folder + "other";
    if (FILE* f = std::fopen(file.c_str(), "wb")) {
        if (size > 1) std::fwrite(data + 1, 1, size - 1, f);
        std::fclose(f);
    }
    std::error_code ec;
    std::filesystem::remove(wpc, ec);
    if (kind == 'w') {
        WeatherFileData d;
        const int r = weather_file_parse(file, &d);
        if (r != 0) return d.records.empty() ? "" : "a refused weather file left records";
        return in_order(d.records, d.first_day, d.last_day) ? "" : "weather records out of order or dates";
    }
    if (kind == 'p') {
        WpcFileData d;
        const int r = wpc_file_parse(file, 3, &d);
        if (r < 0) return d.records.empty() && d.location.empty() ? "" : "a refused WPC file left data";
        if (!in_order(d.records, d.start_day, d.end_day)) return "WPC records out of order or dates";
        for (const WpcRecord& rec : d.records)
            if (rec.p.size() != (d.pressures ? d.location.size() : 0) ||
                rec.conc.size() != (size_t)d.species * d.location.size())
                return "a WPC record of another size";
        return "";
    }
    if (kind != 'e' && kind != 'l') return "";
    // The paths of the .pld file are the harness's own, so that nothing else is ever written.
    const std::string pld = folder + "p.pld";
    std::string text;
    if (kind == 'e') {
        text = pld_for(file, wpc);
    } else {
        text = other + " ! EWC file\n" + wpc + " ! WPC file\n" + std::string((const char*)data + 1, size - 1);
        if (FILE* f = std::fopen(other.c_str(), "wb")) {
            std::fputs(ewc_good(), f);
            std::fclose(f);
        }
    }
    if (FILE* f = std::fopen(pld.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    std::string said;
    const int code = wpc_convert(pld, &said);
    if (code != 0) return std::filesystem::exists(wpc) ? "a refused conversion wrote its WPC file" : "";
    WpcFileData d;
    if (wpc_file_parse(wpc, 3, &d) != 0) return "the converter's WPC file does not read again";
    return in_order(d.records, d.start_day, d.end_day) ? "" : "the converter's WPC records out of order";
}

}  // namespace weather_input
