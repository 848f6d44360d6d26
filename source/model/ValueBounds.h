// The bounds of the records' numeric fields that their dialogs check: one table that the
// dialogs, the library reader and the project reader all read (the building model's records
// among them, hence the model's floor). A row names the record, the
// types it applies to, where its value stands, the field's name, the limits as the dialogs
// compare them (in SI) and the words of a refusal.
#pragma once
#include <cstddef>
#include <cstdint>

enum BoundRecord : int8_t {
    BOUND_SPECIES,         // offset in Species
    BOUND_FILTER_ELEMENT,  // offset in FilterElement; types: the filter models
    BOUND_SOURCE_SINK,     // offset in the data block; types: the source/sink kinds
    BOUND_ELEMENT,         // offset in the data block; types: the airflow and duct element types
    BOUND_CONTROL_NODE,    // offset in the data block; types: the control node kinds
    BOUND_DAY_SCHEDULE,    // a point's value; types: the day schedule's unit categories
    BOUND_ZONE,            // offset in Zone
    BOUND_PATH,            // offset in FlowPath
    BOUND_DUCT,            // offset in DuctSegment
    BOUND_SOURCE,          // offset in Css (a source/sink in a zone)
    BOUND_EXPOSURE,        // offset in OccupantExposure
    BOUND_TERMINAL,        // offset in Junction: a terminal's data
    BOUND_RUN_CONTROL,     // offset in RunControl; types: afcalc; line: the value line of the run control section
    BOUND_LEVEL,           // offset in Level
    BOUND_CONCENTRATION,   // a zone's or junction's initial mass fraction of one species
    BOUND_GENERATION,      // offset in OccupantGeneration
    BOUND_WPC,             // offset in WpcSettings; line: the value line of the WPC settings
    BOUND_DUCT_SHAPE,      // offset in DuctShape; types: the shapes
    BOUND_FILTER_POINT,    // offset in FilterCurvePoint; types: the filter models
    BOUND_WEATHER,         // offset in AmbientWeather; types: 0 steady, 1 the wind pressure test
    BOUND_SITE,            // offset in SiteLocation
    BOUND_WIND,            // offset in WindSettings
    BOUND_FILTER_LOAD,     // offset in FilterLoad (a filter's stage)
    BOUND_JUNCTION,        // offset in Junction: any junction's or terminal's own data
    BOUND_RECORD_COUNT
};

// One value of a filter element's data, as its bounds see it: a curve's point (the particle
// size of pf0 or the relative loading of gf0, and the efficiency there), a species' efficiency
// (cef) or a gaseous species' breakthrough efficiency (gf0); the others 0.
struct FilterCurvePoint {
    float x, efficiency, breakthrough;
};
// The wind page's values, as their bounds see them (the run control section's first line).
struct WindSettings {
    float north, height, terrain, exponent;
};

struct ValueBound {
    BoundRecord record;
    uint64_t types;  // bit t set: the row applies to type t
    int16_t offset;
    bool whole;  // an int32_t, else a float
    const char* field;
    float lo, hi;       // -FLT_MAX, FLT_MAX: open
    const char* bound;  // "below 0", "outside 0.5 to 1" (the unit where the field has one)
    int8_t line;        // a fan's or the run control's value line (from 0) that holds the value; -1 the record's data
    bool worked_out;    // the readers work the value out again from others: the dialogs' row alone
};

extern const ValueBound value_bounds[];
extern const size_t value_bounds_count;

// The rows of one record, which stand together in the table: [*first, *last).
void value_bounds_of(BoundRecord record, const ValueBound** first, const ValueBound** last);

constexpr uint64_t BOUND_ALL_TYPES = ~0ull;

// True when the row applies to the record's type.
inline bool value_bound_applies(const ValueBound& b, BoundRecord record, int type) {
    return b.record == record && type >= 0 && type < 64 && (b.types >> type & 1) != 0;
}
// True when value lies within the row's limits.
inline bool value_bound_holds(const ValueBound& b, double value) { return value >= b.lo && value <= b.hi; }
// The row of a record's type for the value at offset; null when the table has none.
const ValueBound* value_bound_find(BoundRecord record, int type, size_t offset);
// The value at the row's offset of a record or data block.
double value_bound_read(const ValueBound& b, const void* base);
// The value of a refusal of row b, into text (size bytes): "%g" of it where that reads beyond the
// row's limits, else with as many more digits as it takes to read beyond them, so that a value
// just past a limit is never quoted as the limit ("Pb 120000.01 Pa outside 10000 to 120000 Pa").
void value_bound_text(const ValueBound& b, double value, char* text, size_t size);
// The first row of a record's type, in the table's order, whose value at `base` (the record or
// its data block) lies beyond it; null when every value holds. Costs the rows of that type alone.
// A row of a value the readers work out again (worked_out) holds whatever the value.
const ValueBound* value_bounds_refused(BoundRecord record, int type, const void* base);
// The narrowest limits of the rows of a record's type, for a record of one value (a day
// schedule's point): a value within *lo..*hi passes every row (-FLT_MAX, FLT_MAX without a row).
void value_bounds_span(BoundRecord record, int type, float* lo, float* hi);

// A dialog's limits of a field (in SI, `none` an open side): *lo and *hi, the dialog's own, are
// narrowed to the table's row, so that a dialog never takes a value the readers refuse; a
// dialog gives its own only where it takes less than the table (none where the table says it
// all). Unchanged when the table holds no row.
void value_bound_limits(BoundRecord record, int type, size_t offset, float none, float* lo, float* hi);
// The row's lower limit for a dialog's field of a record of one type; `none` without a row.
float value_bound_least(BoundRecord record, size_t offset, float none);
// The row's lower limit (upper: its upper limit) of a field of a record of that type; `none`
// without a row or where the row leaves that side open.
float value_bound_edge(BoundRecord record, int type, size_t offset, bool upper, float none);
