// The limits a dialog takes for a field: its own narrowed to the table of bounds, so that no
// dialog takes a value the readers refuse.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>

#include "contaminants/ControlNode.h"
#include "contaminants/Filter.h"
#include "contaminants/Species.h"
#include "core/Units.h"
#include "elements/ElementData.h"
#include "elements/FlowElement.h"
#include "model/Level.h"
#include "model/Occupants.h"
#include "model/RunControl.h"
#include "model/ValueBounds.h"
#include "model/Zones.h"

namespace {

constexpr float NONE = -999.0f;

TEST(ValueBounds, ADialogsLimitsAreItsOwnNarrowedToTheTable) {
    const struct {
        BoundRecord record;
        int type;
        size_t offset;
        float lo, hi;               // the dialog's own
        float want_lo, want_hi;     // what it takes
    } cases[] = {
        // The table says it all.
        {BOUND_CONTROL_NODE, CTRL_HYS, offsetof(ControlHysteresisData, slack), NONE, NONE, 0.0001f, 0.5f},
        {BOUND_SPECIES, 0, offsetof(Species, CCdef), NONE, NONE, 0, 1},
        {BOUND_SPECIES, 0, offsetof(Species, molwt), NONE, NONE, 0, NONE},
        {BOUND_FILTER_ELEMENT, FILTER_SIMPLE_PARTICLE, offsetof(FilterElement, area), NONE, NONE, 0.001f, NONE},
        {BOUND_DAY_SCHEDULE, UNITS_DIMENSIONLESS, 0, NONE, NONE, 0, 1},
        {BOUND_DAY_SCHEDULE, UNITS_TEMPERATURE, 0, NONE, NONE, 0.0001f, NONE},
        {BOUND_ELEMENT, FE_FAN_FAN, offsetof(FanData, cutoff), NONE, NONE, 0.001f, 0.95f},
        {BOUND_ELEMENT, FE_PLR_QCN, offsetof(PlrData, expt), NONE, NONE, 0.5f, 1},
        {BOUND_RUN_CONTROL, 0, offsetof(RunControl, afrelax), NONE, NONE, 0.5f, 1},
        {BOUND_RUN_CONTROL, 1, offsetof(RunControl, afrelax), NONE, NONE, NONE, NONE},
        {BOUND_RUN_CONTROL, 0, offsetof(RunControl, trace) + offsetof(ContaminantSolver, relax), NONE, NONE, 1, 2},
        {BOUND_RUN_CONTROL, 0, offsetof(RunControl, celldx), NONE, NONE, 0, NONE},
        // The level sheet, the zone sheet's concentration and 1-D cell, an occupant's generation,
        // the WPC, weather, wind and location pages, the duct shape page, the filter dialogs.
        {BOUND_LEVEL, 0, offsetof(Level, delHt), NONE, NONE, 0.1f, NONE},
        {BOUND_LEVEL, 0, offsetof(Level, refHt), NONE, NONE, -998, NONE},
        {BOUND_CONCENTRATION, 0, 0, NONE, NONE, 0, NONE},
        {BOUND_ZONE, 1, offsetof(Zone, cell_size), NONE, NONE, 0.0001f, NONE},
        {BOUND_ZONE, 0, offsetof(Zone, cell_size), NONE, NONE, NONE, NONE},
        {BOUND_ZONE, 0, offsetof(Zone, T0), NONE, NONE, 0.0001f, NONE},
        {BOUND_GENERATION, 0, offsetof(OccupantGeneration, rate), NONE, NONE, 0, NONE},
        {BOUND_WPC, 0, offsetof(WpcSettings, angle), NONE, NONE, -360, 360},
        {BOUND_WPC, 0, offsetof(WpcSettings, epsS), NONE, NONE, 0, NONE},
        {BOUND_WEATHER, 0, offsetof(AmbientWeather, Ta), NONE, NONE, 213.15f, 333.15f},
        {BOUND_WEATHER, 1, offsetof(AmbientWeather, Ta), NONE, NONE, 212.15f, 313.15f},
        {BOUND_WEATHER, 1, offsetof(AmbientWeather, rh), NONE, NONE, NONE, NONE},
        {BOUND_WEATHER, 0, offsetof(AmbientWeather, Pb), NONE, NONE, 10000, 120000},
        {BOUND_SITE, 0, offsetof(SiteLocation, altd), NONE, NONE, -1525, 11000},
        {BOUND_WIND, 0, offsetof(WindSettings, terrain), NONE, NONE, 0.2f, 1},
        {BOUND_DUCT_SHAPE, 0, offsetof(DuctShape, hydraulic_diameter), NONE, NONE, 1e-4f, NONE},
        {BOUND_DUCT_SHAPE, 1, offsetof(DuctShape, hydraulic_diameter), NONE, NONE, NONE, NONE},
        {BOUND_DUCT_SHAPE, 3, offsetof(DuctShape, flow_area), NONE, NONE, 1e-4f, NONE},
        {BOUND_FILTER_POINT, FILTER_SIMPLE_PARTICLE, offsetof(FilterCurvePoint, x), NONE, NONE, 9.9999e-12f,
         0.0100001f},
        {BOUND_FILTER_POINT, FILTER_CONSTANT_EFFICIENCY, offsetof(FilterCurvePoint, efficiency), NONE, NONE, 0, 1},
        {BOUND_FILTER_LOAD, 0, offsetof(FilterLoad, relative_loading), NONE, NONE, 0, 1},
        {BOUND_ELEMENT, FE_DOR_DOOR, offsetof(DorData, height), NONE, NONE, 0.001f, NONE},
        {BOUND_ELEMENT, FE_PLR_ORFC, offsetof(PlrOrfcData, diameter), NONE, NONE, 1e-5f, NONE},
        {BOUND_ELEMENT, FE_DCT_FAN, offsetof(DuctFanData, fan) + offsetof(FanData, area), NONE, NONE, 1e-4f, NONE},
        // A dialog that takes less keeps its own limit; one that would take more is narrowed.
        {BOUND_CONTROL_NODE, CTRL_SNS, offsetof(ControlSensorData, gain), 0.0001f, NONE, 0.0001f, NONE},
        {BOUND_CONTROL_NODE, CTRL_RAV, offsetof(ControlRunAvgData, span), 0, 86400, 10, 86400},
        {BOUND_ELEMENT, FE_FAN_FAN, offsetof(FanData, area), 1e-4f, NONE, 1e-4f, NONE},
        {BOUND_ELEMENT, FE_PLR_ORFC, offsetof(PlrOrfcData, area), 1e-6f, NONE, 1e-6f, NONE},
        {BOUND_ELEMENT, FE_FAN_CMF, offsetof(ForcedFlowData, flow), 1e-4f, NONE, 1e-4f, NONE},
        {BOUND_ELEMENT, FE_PLR_STAIR, offsetof(PlrStairData, density), -5, 10, 0, 3},
        // No row: the dialog's own, and nothing from another type's row at the same place.
        {BOUND_DAY_SCHEDULE, UNITS_PRESSURE, 0, NONE, NONE, NONE, NONE},
        {BOUND_ELEMENT, FE_PLR_BDQ, offsetof(PlrData, expt), 0.001f, 1.5f, 0.001f, 1.5f},
        {BOUND_FILTER_ELEMENT, FILTER_SUPER, offsetof(FilterElement, area), NONE, NONE, NONE, NONE},
        {BOUND_CONTROL_NODE, CTRL_MOD, offsetof(ControlModifierData, offset), NONE, NONE, NONE, NONE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "record " << (int)c.record << " type " << c.type << " at "
                                          << c.offset);
        float lo = c.lo, hi = c.hi;
        value_bound_limits(c.record, c.type, c.offset, NONE, &lo, &hi);
        EXPECT_FLOAT_EQ(lo, c.want_lo);
        EXPECT_FLOAT_EQ(hi, c.want_hi);
    }
}

// Every row's value reads from its place in the record; an integer row as its whole number.
TEST(ValueBounds, ARowReadsTheValueAtItsPlace) {
    ControlRunAvgData average{};
    average.span = 9;
    const ValueBound* span = value_bound_find(BOUND_CONTROL_NODE, CTRL_RAV, offsetof(ControlRunAvgData, span));
    ASSERT_NE(span, nullptr);
    EXPECT_EQ(value_bound_read(*span, &average), 9.0);
    EXPECT_FALSE(value_bound_holds(*span, 9));
    EXPECT_TRUE(value_bound_holds(*span, 10));
    Species species{};
    species.Cp = -1;
    const ValueBound* cp = value_bound_find(BOUND_SPECIES, 0, offsetof(Species, Cp));
    ASSERT_NE(cp, nullptr);
    EXPECT_EQ(value_bound_read(*cp, &species), -1.0);
    EXPECT_STREQ(cp->field, "specific heat");
}

}  // namespace

namespace {

// A record's rows are read from its span of the table: each record's rows stand together, and
// each span holds its record's rows only.
TEST(ValueBounds, EachRecordsRowsStandTogether) {
    size_t spanned = 0;
    for (int r = BOUND_SPECIES; r < BOUND_RECORD_COUNT; r++) {
        SCOPED_TRACE(r);
        const ValueBound *first, *last;
        value_bounds_of((BoundRecord)r, &first, &last);
        EXPECT_LT(first, last);
        for (const ValueBound* b = first; b < last; b++) EXPECT_EQ(b->record, r);
        spanned += (size_t)(last - first);
    }
    EXPECT_EQ(spanned, value_bounds_count);
}

}  // namespace

#include <string>
#include <vector>

#include "core/Units.h"
#include "elements/DctElmt.h"
#include "model/Azimuth.h"
#include "model/Level.h"
#include "model/Occupants.h"
#include "model/Zones.h"

namespace {

// The fields of a record (at base) that its rows of that type refuse.
std::vector<std::string> refused(BoundRecord record, int type, const void* base) {
    std::vector<std::string> out;
    const ValueBound *first, *last;
    value_bounds_of(record, &first, &last);
    for (const ValueBound* b = first; b < last; b++)
        if (value_bound_applies(*b, record, type) && !value_bound_holds(*b, value_bound_read(*b, base)))
            out.push_back(std::string(b->field) + " " + std::to_string(value_bound_read(*b, base)));
    return out;
}

// What the editor makes a new record with, in SI and in IP units alike, passes every row of
// its record: a new record saved as made reopens.
TEST(ValueBounds, NewRecordsOfTheEditorsDefaultsPassTheirRows) {
    const int16_t units_before = default_units;
    for (int16_t units : {0, 1}) {
        default_units = units;
        SCOPED_TRACE(units ? "IP" : "SI");
        for (int type = 0; type < FE_TYPE_COUNT; type++) {
            if (type == FE_SUP_AFE) continue;
            SCOPED_TRACE(flow_element_keywords[type]);
            std::vector<unsigned char> block((size_t)flow_element_sizes[type] + 64, 0);
            FlowElement e{};
            e.type = (int16_t)type;
            e.data = block.data();
            flow_element_defaults(type, block.data(), nullptr);
            EXPECT_EQ(refused(BOUND_ELEMENT, type, block.data()), std::vector<std::string>{});
            if (const DuctShape* shape = duct_shape_of(&e))
                EXPECT_EQ(refused(BOUND_DUCT_SHAPE, shape->shape, shape), std::vector<std::string>{});
        }
        Zone zone{};
        zone_init(&zone);
        EXPECT_EQ(refused(BOUND_ZONE, 1, &zone), std::vector<std::string>{});
        OccupantExposure occupant{};
        exposure_init(&occupant);
        EXPECT_EQ(refused(BOUND_EXPOSURE, 0, &occupant), std::vector<std::string>{});
        FilterElement filter{};
        filter_element_set_defaults(&filter);
        for (int model = 0; model < FILTER_MODEL_COUNT; model++)
            EXPECT_EQ(refused(BOUND_FILTER_ELEMENT, model, &filter), std::vector<std::string>{});
        run_control_reset();
        EXPECT_EQ(refused(BOUND_RUN_CONTROL, run_control.afcalc, &run_control), std::vector<std::string>{});
        EXPECT_EQ(refused(BOUND_WEATHER, 0, &steady_weather), std::vector<std::string>{});
        EXPECT_EQ(refused(BOUND_WEATHER, 1, &wind_display_weather), std::vector<std::string>{});
        EXPECT_EQ(refused(BOUND_SITE, 0, &site_location), std::vector<std::string>{});
        EXPECT_EQ(refused(BOUND_WPC, 0, &wpc_settings), std::vector<std::string>{});
        const WindSettings wind{wind_north, wind_ref_height, wind_terrain_constant, wind_profile_exponent};
        EXPECT_EQ(refused(BOUND_WIND, 0, &wind), std::vector<std::string>{});
    }
    default_units = units_before;
    run_control_reset();
}

// A refused value is quoted with the digits that show it beyond its row: a value just past a
// limit, which six digits round into it, gets as many more as it takes; one that six digits show
// beyond keeps its words. Float rows of large and tiny magnitude, and integer rows.
TEST(ValueBounds, ARefusedValueIsQuotedBeyondItsRow) {
    const ValueBound* pb = value_bound_find(BOUND_WEATHER, 0, offsetof(AmbientWeather, Pb));
    const ValueBound* ta = value_bound_find(BOUND_WEATHER, 0, offsetof(AmbientWeather, Ta));
    const ValueBound* size =
        value_bound_find(BOUND_FILTER_POINT, FILTER_SIMPLE_PARTICLE, offsetof(FilterCurvePoint, x));
    const ValueBound* slack =
        value_bound_find(BOUND_CONTROL_NODE, CTRL_HYS, offsetof(ControlHysteresisData, slack));
    const ValueBound* span =
        value_bound_find(BOUND_CONTROL_NODE, CTRL_RAV, offsetof(ControlRunAvgData, span));
    ASSERT_TRUE(pb && ta && size && slack && span);
    // An integer row of a large limit, as the table's rows are made.
    const ValueBound count{BOUND_RUN_CONTROL, BOUND_ALL_TYPES,        0,  true, "count", 0,
                           1000000,           "outside 0 to 1000000", -1, false};
    const struct {
        const ValueBound* row;
        double value;  // as the record holds it
        const char* quoted;
    } cases[] = {
        {pb, 120000.01f, "120000.01"},
        {pb, 9999.999f, "9999.999"},
        {pb, 120001, "120001"},
        {pb, 130000, "130000"},
        {pb, 0, "0"},
        {ta, 333.1501f, "333.1501"},
        {ta, 213.1499f, "213.1499"},
        {ta, std::nextafter(213.15f, 0.0f), "213.14998"},
        {ta, 400, "400"},
        {size, std::nextafter(9.9999e-12f, 0.0f), "9.999899e-12"},
        {size, 0.01000011f, "0.01000011"},
        {size, 1e-12f, "1e-12"},
        {slack, 0.5000001f, "0.5000001"},
        {slack, 0.50001f, "0.50001"},
        {span, 86401, "86401"},
        {span, 9, "9"},
        {&count, 1000001, "1000001"},
        {&count, -1, "-1"},
        {&count, 2000000, "2e+06"},
        {pb, HUGE_VAL, "inf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.row->field) + " " + c.quoted);
        ASSERT_FALSE(value_bound_holds(*c.row, c.value));
        char text[32];
        value_bound_text(*c.row, c.value, text, sizeof text);
        EXPECT_STREQ(text, c.quoted);
    }
}

}  // namespace
