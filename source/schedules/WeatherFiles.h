// Weather files (.wth) and wind pressure and contaminant files (.wpc): their readers into plain
// records, shared by the editor and the solver. The readers never end the program: a fault is
// reported as ERROR and the caller gets no records.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One time record of a weather file.
struct WeatherRecord {
    int32_t date;  // day of year
    int32_t time;  // s of the day, 0..86400
    double v[10];  // Ta [K], Pb [Pa], Ws [m/s], Wd [degrees], W [kg water/kg dry air], then five not used
};

struct WeatherFileData {
    std::string description;
    int32_t first_day = 0, last_day = 0;
    std::vector<int32_t> day_types;  // the day type of each day line, from first_day on, as read
    std::vector<WeatherRecord> records;
    std::string warning;  // the WARNING the reader gave (a wind direction taken modulo 360), or ""
};

// What outdoor air can be, for the weather and EWC files: a temperature of 173.15 to 373.15 K
// (-100 to 100 C), a barometric pressure of 30000 to 120000 Pa (above the highest summit's to
// above the highest sea-level reading), a wind speed of 0 to 150 m/s (above the strongest gust
// measured) and a humidity ratio of 0 to 0.1 kg/kg (saturated air at 50 C holds 0.086).
enum AirField { AIR_TEMPERATURE, AIR_PRESSURE, AIR_WIND_SPEED, AIR_HUMIDITY_RATIO };
// "" when v lies within the field's bounds, else the fault: "wind speed -1 m/s outside 0 to 150
// m/s", the value as written.
std::string air_value_fault(AirField field, double v, const std::string& written);
// True when v lies outside the field's bounds (air_value_fault gives the text).
bool air_value_outside(AirField field, double v);

// A wind direction or angle [degrees] against the field's range lo..hi: 0 within it; 1 outside
// it (a WARNING; the angle is taken modulo 360); 2 more than a turn outside it, no angle a file
// records (refused).
int angle_outside(double angle, double lo, double hi);
// "wind direction 400 degrees outside 0 to 360" for the messages of angle_outside.
std::string angle_fault(const char* field, const std::string& written, double lo, double hi);

// Reads the whole weather file. The last date may come before the first: the file's days then
// run over the year's end. 0 read; -1 after an ERROR naming the fault (the data are emptied):
// a wrong header ("Bad weather file: " path, then "Invalid header data: " line), a date that
// does not read, a day record of another date, a bad time record, a value no outdoor air can
// have (air_value_fault; a wind direction more than a turn outside 0..360), a number after a
// line's last field ("Bad weather file values: " with the record's date and time, the field,
// the value, the line and the file), or data ending before the record of the last date at
// 86400 s. A wind direction outside 0..360 is a WARNING naming the first such record (kept in
// out->warning) and is taken modulo 360. why: null, or given the fault and where it lies.
int weather_file_parse(const std::string& path, WeatherFileData* out, std::string* why = nullptr);

// The day type the file's day line of a day of year gives (as read, not checked), or 0 when the
// file has no line for that day.
int32_t weather_day_type(const WeatherFileData& data, int32_t day);

// Where an instant lies on the time line of a file whose days begin at first_day: s from 0:00
// of 1/1, a date before first_day a year later (the days of a file over the year's end).
double file_instant(int32_t first_day, int32_t date, int32_t time);

// The conditions at an instant (day of year, seconds) from the records: linear between the two
// records around it on the file's time line, the wind direction along the shorter arc; before the first record the
// first, after the last the last. False without records.
struct WeatherAt {
    double Ta, Pb, Ws, Wd, W;
};
// Where the last look-up in a file's records stopped, for a run that asks for its instants in
// order: the next look-up scans on from there, or from the first record when it asks for an
// earlier instant.
struct RecordCursor {
    size_t next = 0;
    double at = -1e300;
};
// Index of the first record whose instant when(record) is not before at (records.size()
// when none), as a scan from the first record finds it.
template <class R, class When>
size_t records_first_not_before(const std::vector<R>& records, double at, When when, RecordCursor* cursor) {
    size_t k = cursor && at >= cursor->at && cursor->next <= records.size() ? cursor->next : 0;
    while (k < records.size() && when(records[k]) < at) k++;
    if (cursor) *cursor = {k, at};
    return k;
}
// cursor: null, or kept by the caller between the instants of one run.
bool weather_at(const WeatherFileData& data, int32_t day, int32_t time, WeatherAt* out,
                RecordCursor* cursor = nullptr);

// One location of a WPC file (or of the path location list).
struct WpcLocation {
    float X, Y, Z;
    int32_t flag;    // WPC file: its mapping-error flag; PLD list: 1 missing or at X = Y = 0
    int16_t kind;    // 0 path, 1 terminal (PLD list only)
    int32_t number;  // path or junction number (PLD list only)
};

struct WpcRecord {
    int32_t date;
    int32_t time;
    float reference;
    float density;            // kg/m3
    std::vector<float> p;     // Pa per location, in location order
    std::vector<float> conc;  // species count times location count, location by location
};

struct WpcFileData {
    std::string version;  // "2.1" or "2.4"
    std::string description;
    int32_t locations = 0, species = 0, pressures = 0, fourth = 0;
    int32_t start_day = 0, end_day = 0;
    std::vector<std::string> species_names;
    std::vector<WpcLocation> location;
    std::vector<int32_t> mapping_errors;  // positions (0-based) of location records in error
    std::string mapping_fault;  // the first of them: "location 2: id 5 where 2 is due, in line 7 of <path>"
    std::vector<WpcRecord> records;
    float max_pressure = 0;  // greatest pressure (signed, from 0)
};

// Reads a WPC file to a depth: 1 header, description, counts and dates; 2 also the locations;
// 3 also the time records. The end date may come before the start date (days over the year's
// end). Returns 0 read, 1 mapping errors (a location whose id is not its position or whose
// flag is not 0), -1 a bad file (ERROR; the locations and records are emptied). why: null, or
// given the fault of a bad file and where it lies.
int wpc_file_parse(const std::string& path, int depth, WpcFileData* out, std::string* why = nullptr);

// Index of the first location within 0.0015 of (X, Y, Z) on every axis, or -1.
int wpc_location_index(const std::vector<WpcLocation>& list, float X, float Y, float Z);
