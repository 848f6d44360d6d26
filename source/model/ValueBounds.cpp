// The dialogs' bounds of the records' numeric fields.
#include "model/ValueBounds.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "contaminants/ControlNode.h"
#include "contaminants/Filter.h"
#include "contaminants/SourceSink.h"
#include "contaminants/Species.h"
#include "core/Units.h"
#include "elements/ElementData.h"
#include "elements/FlowElement.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/Level.h"
#include "model/Occupants.h"
#include "model/Paths.h"
#include "model/RunControl.h"
#include "model/Sources.h"
#include "model/Zones.h"

namespace {

constexpr uint64_t bit(int t) { return 1ull << t; }
constexpr uint64_t bits(int from, int to) { return ((~0ull) >> (63 - to)) & ~((1ull << from) - 1); }

constexpr float OPEN = FLT_MAX;

constexpr uint64_t POWERLAW = bits(FE_PLR_ORFC, FE_PLR_BDF) | bit(FE_DOR_DOOR) | bit(FE_DOR_PL2) |
                              bit(FE_DCT_PLR) | bit(FE_DCT_FCN) | bit(FE_DCT_QCN);
// The orifices, in a path and in a duct.
constexpr uint64_t ORIFICES = bit(FE_PLR_ORFC) | bit(FE_DCT_PLR);
// Where the dialog takes the exponent between 0.5 and 1.
constexpr uint64_t EXPONENT = bit(FE_PLR_ORFC) | bits(FE_PLR_LEAK1, FE_PLR_LEAK3) | bit(FE_PLR_QCN) |
                              bit(FE_PLR_FCN) | bit(FE_PLR_TEST1) | bit(FE_DCT_PLR) | bit(FE_DCT_FCN) |
                              bit(FE_DCT_QCN);
// Where the dialog takes the flow coefficient itself (elsewhere it follows from other data).
constexpr uint64_t COEFFICIENT = bit(FE_PLR_QCN) | bit(FE_PLR_FCN) | bit(FE_DCT_FCN) | bit(FE_DCT_QCN);
// The duct dampers' data begin with the path dampers'.
constexpr uint64_t DAMPERS = bit(FE_PLR_BDQ) | bit(FE_PLR_BDF) | bit(FE_DCT_BDQ) | bit(FE_DCT_BDF);
constexpr uint64_t FILTERS = bit(FILTER_CONSTANT_EFFICIENCY) | bit(FILTER_SIMPLE_PARTICLE) |
                             bit(FILTER_SIMPLE_GASEOUS);

#define AT(T, f) (int16_t) offsetof(T, f)
constexpr int16_t DUCT_FLOW = AT(DuctForcedData, forced) + AT(ForcedFlowData, flow);
constexpr int16_t DUCT_FAN = AT(DuctFanData, fan);
constexpr int16_t TRACE = AT(RunControl, trace), NONTRACE = AT(RunControl, nontrace);

// A float of a record bounded below; one bounded on both sides; an int32_t on both sides.
constexpr ValueBound low(BoundRecord r, uint64_t types, int16_t offset, const char* field, float lo,
                         const char* bound, int8_t line = -1) {
    return {r, types, offset, false, field, lo, OPEN, bound, line, false};
}
constexpr ValueBound span(BoundRecord r, uint64_t types, int16_t offset, const char* field, float lo, float hi,
                          const char* bound, int8_t line = -1) {
    return {r, types, offset, false, field, lo, hi, bound, line, false};
}
constexpr ValueBound whole(BoundRecord r, uint64_t types, int16_t offset, const char* field, float lo, float hi,
                           const char* bound, int8_t line = -1) {
    return {r, types, offset, true, field, lo, hi, bound, line, false};
}
// A row of a value the readers work out again from others.
constexpr ValueBound worked_out(ValueBound b) {
    b.worked_out = true;
    return b;
}

constexpr BoundRecord SP = BOUND_SPECIES, FL = BOUND_FILTER_ELEMENT, SS = BOUND_SOURCE_SINK, EL = BOUND_ELEMENT,
                      CN = BOUND_CONTROL_NODE, DS = BOUND_DAY_SCHEDULE, ZN = BOUND_ZONE, PT = BOUND_PATH,
                      DC = BOUND_DUCT, SO = BOUND_SOURCE, EX = BOUND_EXPOSURE,
                      TM = BOUND_TERMINAL, RC = BOUND_RUN_CONTROL, LV = BOUND_LEVEL, CC = BOUND_CONCENTRATION,
                      GN = BOUND_GENERATION, WP = BOUND_WPC, SH = BOUND_DUCT_SHAPE, FP = BOUND_FILTER_POINT,
                      WE = BOUND_WEATHER, ST = BOUND_SITE, WI = BOUND_WIND, FD = BOUND_FILTER_LOAD,
                      JN = BOUND_JUNCTION;
constexpr uint64_t ALL = BOUND_ALL_TYPES;

}  // namespace

// In the order a record's fields are checked: the first refused is reported.
constexpr ValueBound value_bounds[] = {
    // The species dialog takes no value below 0; a mass fraction lies within 0..1.
    low(SP, BOUND_ALL_TYPES, AT(Species, molwt), "molar mass", 0, "below 0"),
    low(SP, BOUND_ALL_TYPES, AT(Species, mdiam), "mean diameter", 0, "below 0"),
    low(SP, BOUND_ALL_TYPES, AT(Species, edens), "effective density", 0, "below 0"),
    low(SP, BOUND_ALL_TYPES, AT(Species, decay), "decay rate", 0, "below 0"),
    low(SP, BOUND_ALL_TYPES, AT(Species, Dm), "diffusion coefficient", 0, "below 0"),
    low(SP, BOUND_ALL_TYPES, AT(Species, Cp), "specific heat", 0, "below 0"),
    span(SP, BOUND_ALL_TYPES, AT(Species, CCdef), "default concentration", 0, 1, "kg/kg outside 0 to 1"),

    // The filter element dialog's lower limits.
    low(FL, FILTERS, AT(FilterElement, area), "area", 0.001f, "m2 below 0.001 m2"),
    low(FL, FILTERS, AT(FilterElement, depth), "depth", 1e-8f, "m below 1e-08 m"),
    low(FL, FILTERS, AT(FilterElement, density), "density", 0.01f, "kg/m3 below 0.01 kg/m3"),

    // The source/sink model dialogs: no value below 0, the power-law and peak models' own limits.
    low(SS, bit(CSE_CCF), AT(CcfData, G), "generation rate", 0, "below 0"),
    low(SS, bit(CSE_CCF), AT(CcfData, D), "removal rate", 0, "below 0"),
    low(SS, bit(CSE_PRS), AT(PrsData, G), "generation rate", 0, "below 0"),
    low(SS, bit(CSE_PRS), AT(PrsData, n), "pressure exponent", 0, "below 0"),
    low(SS, bit(CSE_CUT), AT(CutData, G), "generation rate", 0, "below 0"),
    low(SS, bit(CSE_CUT), AT(CutData, Ccut), "cutoff concentration", 0, "below 0"),
    low(SS, bit(CSE_EDS), AT(EdsData, G0), "initial emission rate", 0, "below 0"),
    low(SS, bit(CSE_EDS), AT(EdsData, k), "decay constant", 0, "below 0"),
    low(SS, bit(CSE_BLS), AT(BlsData, h), "film transfer coefficient", 0, "below 0"),
    low(SS, bit(CSE_BLS), AT(BlsData, d), "film density of air", 0, "below 0"),
    low(SS, bit(CSE_BLS), AT(BlsData, k), "partition coefficient", 0, "below 0"),
    low(SS, bit(CSE_BLS), AT(BlsData, mass), "surface mass", 0, "below 0"),
    low(SS, bit(CSE_BRS), AT(BrsData, mass), "mass added to the zone", 0, "below 0"),
    low(SS, bit(CSE_DVS), AT(DvsData, Vd), "deposition velocity", 0, "below 0"),
    low(SS, bit(CSE_DVS), AT(DvsData, As), "deposition surface area", 0, "below 0"),
    low(SS, bit(CSE_DRS), AT(DrsData, Kd), "deposition rate", 0, "below 0"),
    low(SS, bit(CSE_PLM), AT(PlmData, b), "exponent", 0, "below 0"),
    low(SS, bit(CSE_PLM), AT(PlmData, tp), "model time", 1, "s below 1 s"),
    low(SS, bit(CSE_PKM), AT(PkmData, a), "peak emission rate", 1e-17f, "kg/s below 1e-17 kg/s"),
    low(SS, bit(CSE_PKM), AT(PkmData, b), "fitting parameter", 1e-7f, "below 1e-07"),
    low(SS, bit(CSE_PKM), AT(PkmData, tp), "time of peak", 1, "s below 1 s"),

    // The element dialogs: a flow coefficient not below the dialog's least where the dialog takes
    // it (none below 0 where it follows from other data), an exponent within 0.5..1 where the
    // dialog takes one; every measure not below the dialog's least.
    low(EL, COEFFICIENT, AT(PlrData, coef), "flow coefficient", 1e-5f, "below 1e-05"),
    low(EL, DAMPERS, AT(PlrData, coef), "flow coefficient", 1e-10f, "below 1e-10"),
    low(EL, POWERLAW & ~COEFFICIENT & ~DAMPERS, AT(PlrData, coef), "flow coefficient", 0, "below 0"),
    low(EL, POWERLAW & ~ORIFICES, AT(PlrData, laminar), "laminar coefficient", 0, "below 0"),
    // The readers work an orifice's laminar coefficient out again from its other values.
    worked_out(low(EL, ORIFICES, AT(PlrData, laminar), "laminar coefficient", 0, "below 0")),
    span(EL, EXPONENT, AT(PlrData, expt), "flow exponent", 0.5f, 1, "outside 0.5 to 1"),
    span(EL, DAMPERS, AT(PlrData, expt), "flow exponent", 0.001f, 1.5f, "outside 0.001 to 1.5"),
    low(EL, DAMPERS, AT(PlrDamperData, coef_neg), "flow coefficient for dP < 0", 1e-10f, "below 1e-10"),
    span(EL, DAMPERS, AT(PlrDamperData, expt_neg), "flow exponent for dP < 0", 0.001f, 1.5f,
         "outside 0.001 to 1.5"),
    // The discharge coefficients.
    span(EL, bit(FE_PLR_ORFC) | bit(FE_DCT_PLR), AT(PlrOrfcData, cd), "discharge coefficient", 0.1f, 1,
         "outside 0.1 to 1"),
    span(EL, bits(FE_PLR_LEAK1, FE_PLR_LEAK3), AT(PlrLeakData, cd), "discharge coefficient", 0.6f, 1,
         "outside 0.6 to 1"),
    span(EL, bit(FE_PLR_CONN), AT(PlrConnData, cd), "discharge coefficient", 0.1f, 1, "outside 0.1 to 1"),
    span(EL, bit(FE_DOR_DOOR), AT(DorData, cd), "discharge coefficient", 0.001f, 1, "outside 0.001 to 1"),
    span(EL, bit(FE_DOR_PL2), AT(DorPl2Data, cd), "discharge coefficient", 0.001f, 1, "outside 0.001 to 1"),
    // An orifice's area and diameter follow each other: the area of the least diameter.
    low(EL, bit(FE_PLR_ORFC) | bit(FE_DCT_PLR), AT(PlrOrfcData, area), "area", 7.8e-11f, "m2 below 7.8e-11 m2"),
    // The readers take the diameter of the area (7.8e-11 m2 at least), not the one written.
    worked_out(low(EL, bit(FE_PLR_ORFC) | bit(FE_DCT_PLR), AT(PlrOrfcData, diameter), "hydraulic diameter", 1e-5f,
                   "m below 1e-05 m")),
    low(EL, bit(FE_PLR_ORFC), AT(PlrOrfcData, reynolds), "transition Reynolds number", 1, "below 1"),
    low(EL, bit(FE_PLR_LEAK1), AT(PlrLeakData, area_item), "leakage area", 0, "m2 below 0"),
    low(EL, bit(FE_PLR_LEAK2), AT(PlrLeakData, area_length), "leakage area per length", 0, "m2/m below 0"),
    low(EL, bit(FE_PLR_LEAK3), AT(PlrLeakData, area_area), "leakage area per area", 0, "m2/m2 below 0"),
    low(EL, bits(FE_PLR_LEAK1, FE_PLR_LEAK3), AT(PlrLeakData, dp_ref), "reference pressure difference", 1,
        "Pa below 1 Pa"),
    low(EL, bit(FE_PLR_CONN), AT(PlrConnData, area), "area", 1e-8f, "m2 below 1e-08 m2"),
    low(EL, bit(FE_PLR_TEST1), AT(PlrTest1Data, dp), "pressure difference", 1e-4f, "Pa below 0.0001 Pa"),
    low(EL, bit(FE_PLR_TEST1), AT(PlrTest1Data, flow), "flow", 1e-5f, "kg/s below 1e-05 kg/s"),
    low(EL, bit(FE_PLR_TEST2), AT(PlrTest2Data, dp1), "first pressure difference", 1e-4f, "Pa below 0.0001 Pa"),
    low(EL, bit(FE_PLR_TEST2), AT(PlrTest2Data, flow1), "first flow", 1e-5f, "kg/s below 1e-05 kg/s"),
    low(EL, bit(FE_PLR_TEST2), AT(PlrTest2Data, dp2), "second pressure difference", 1e-4f,
        "Pa below 0.0001 Pa"),
    low(EL, bit(FE_PLR_TEST2), AT(PlrTest2Data, flow2), "second flow", 1e-5f, "kg/s below 1e-05 kg/s"),
    low(EL, bit(FE_PLR_CRACK), AT(PlrCrackData, length), "length", 1e-5f, "m below 1e-05 m"),
    low(EL, bit(FE_PLR_CRACK), AT(PlrCrackData, width), "width", 1e-5f, "m below 1e-05 m"),
    low(EL, bit(FE_PLR_STAIR), AT(PlrStairData, height), "height", 0.01f, "m below 0.01 m"),
    low(EL, bit(FE_PLR_STAIR), AT(PlrStairData, area), "area", 0.01f, "m2 below 0.01 m2"),
    low(EL, bit(FE_PLR_SHAFT), AT(PlrShaftData, height), "height", 0.01f, "m below 0.01 m"),
    low(EL, bit(FE_PLR_SHAFT), AT(PlrShaftData, area), "area", 0.01f, "m2 below 0.01 m2"),
    // The perimeter's least and the roughness's most follow from the area.
    low(EL, bit(FE_PLR_SHAFT), AT(PlrShaftData, perimeter), "perimeter", 0, "m below 0"),
    low(EL, bit(FE_PLR_SHAFT), AT(PlrShaftData, roughness), "roughness", 0, "m below 0"),
    // A quadratic element's a and b, each not below 0; its dialog wants one of them above 0.
    low(EL, bit(FE_QFR_QAB) | bit(FE_QFR_FAB), AT(QfrData, a), "coefficient a", 0, "below 0"),
    low(EL, bit(FE_QFR_QAB) | bit(FE_QFR_FAB), AT(QfrData, b), "coefficient b", 0, "below 0"),
    low(EL, bit(FE_QFR_CRACK), AT(QfrCrackData, length), "length", 1e-5f, "m below 1e-05 m"),
    low(EL, bit(FE_QFR_CRACK), AT(QfrCrackData, width), "width", 1e-5f, "m below 1e-05 m"),
    low(EL, bit(FE_QFR_CRACK), AT(QfrCrackData, depth), "depth", 1e-5f, "m below 1e-05 m"),
    low(EL, bit(FE_QFR_TEST2), AT(QfrTest2Data, dp1), "first pressure difference", 0, "Pa below 0"),
    low(EL, bit(FE_QFR_TEST2), AT(QfrTest2Data, flow1), "first flow", 0, "kg/s below 0"),
    low(EL, bit(FE_QFR_TEST2), AT(QfrTest2Data, dp2), "second pressure difference", 0, "Pa below 0"),
    low(EL, bit(FE_QFR_TEST2), AT(QfrTest2Data, flow2), "second flow", 0, "kg/s below 0"),
    low(EL, bit(FE_DOR_DOOR), AT(DorData, dt_min), "minimum temperature difference", 0.001f,
        "K below 0.001 K"),
    low(EL, bit(FE_DOR_DOOR), AT(DorData, height), "height", 0.001f, "m below 0.001 m"),
    low(EL, bit(FE_DOR_DOOR), AT(DorData, width), "width", 0.001f, "m below 0.001 m"),
    low(EL, bit(FE_DOR_PL2), AT(DorPl2Data, height), "height", 0.001f, "m below 0.001 m"),
    low(EL, bit(FE_DOR_PL2), AT(DorPl2Data, width), "width", 0.001f, "m below 0.001 m"),
    low(EL, bit(FE_DCT_DWC), AT(DuctDwcData, roughness), "roughness", 0, "m below 0"),
    // Fans' flows and fan-off areas, a fan's cut-off ratio and a stair's occupant density. A
    // constant-flow fan of no flow is read (the duct balance names it, status 5): its dialog's
    // least of 1e-4 is not a row.
    low(EL, bit(FE_FAN_CMF), AT(ForcedFlowData, flow), "flow", 0, "kg/s below 0"),
    low(EL, bit(FE_FAN_CVF), AT(ForcedFlowData, flow), "flow", 0, "m3/s below 0"),
    low(EL, bit(FE_DCT_CMF), DUCT_FLOW, "flow", 0, "kg/s below 0"),
    low(EL, bit(FE_DCT_CVF), DUCT_FLOW, "flow", 0, "m3/s below 0"),
    span(EL, bit(FE_FAN_FAN), AT(FanData, cutoff), "cut-off ratio", 0.001f, 0.95f, "outside 0.001 to 0.95", 0),
    low(EL, bit(FE_FAN_FAN), AT(FanData, area), "fan-off area", 1e-4f, "m2 below 0.0001 m2", 1),
    span(EL, bit(FE_DCT_FAN), DUCT_FAN + AT(FanData, cutoff), "cut-off ratio", 0.001f, 0.95f,
         "outside 0.001 to 0.95", 0),
    low(EL, bit(FE_DCT_FAN), DUCT_FAN + AT(FanData, area), "fan-off area", 1e-4f, "m2 below 0.0001 m2", 1),
    span(EL, bit(FE_PLR_STAIR), AT(PlrStairData, density), "occupant density", 0, 3,
         "persons/m2 outside 0 to 3"),

    // The node dialogs: a time constant, delay or span within its limits, a slack, gain, band
    // or constant not below its least.
    low(CN, bit(CTRL_SNS), AT(ControlSensorData, gain), "gain", 1e-16f, "below 1e-16"),
    span(CN, bit(CTRL_SNS), AT(ControlSensorData, time_constant), "time constant", 0, 86400,
         "s outside 0 to 86400 s"),
    low(CN, bit(CTRL_SET), AT(ControlValueData, value), "value", 0, "below 0"),
    low(CN, bit(CTRL_LOG), AT(ControlReportData, gain), "gain", 0.0001f, "below 0.0001"),
    low(CN, bit(CTRL_MOD), AT(ControlModifierData, gain), "gain", 1e-16f, "below 1e-16"),
    span(CN, bit(CTRL_HYS), AT(ControlHysteresisData, slack), "slack", 0.0001f, 0.5f, "outside 0.0001 to 0.5"),
    whole(CN, bit(CTRL_DLX), AT(ControlDelayExpData, rising), "rising time constant (s)", 0, 14400,
          "outside 0 to 14400"),
    whole(CN, bit(CTRL_DLX), AT(ControlDelayExpData, falling), "falling time constant (s)", 0, 14400,
          "outside 0 to 14400"),
    whole(CN, bit(CTRL_RAV), AT(ControlRunAvgData, span), "time span (s)", 10, 86400, "outside 10 to 86400"),
    low(CN, bit(CTRL_LBS) | bit(CTRL_UBS), AT(ControlBandData, width), "band width", 0, "below 0"),

    // The day schedule dialog: a fraction within 0..1; a temperature above 0 K (0.0001 K at least, as
    // a zone's).
    span(DS, bit(UNITS_DIMENSIONLESS), 0, "fraction", 0, 1, "outside 0 to 1"),
    low(DS, bit(UNITS_TEMPERATURE), 0, "temperature", 0.0001f, "K below 0.0001 K"),

    // The building model's sheets: no volume, multiplier, length or loss coefficient below 0;
    // an occupant weighs 1 kg at least.
    // No temperature at or below 0 K (the least Find & Replace takes for a terminal's).
    low(ZN, ALL, AT(Zone, T0), "temperature", 0.0001f, "K below 0.0001 K"),
    low(ZN, ALL, AT(Zone, Vol), "volume", 0, "m3 below 0"),
    low(ZN, bit(1), AT(Zone, cell_size), "cell size", 0.0001f, "m below 0.0001 m"),  // a 1-D zone's
    low(PT, ALL, AT(FlowPath, mult), "multiplier", 0, "below 0"),
    low(PT, ALL, AT(FlowPath, Fahs), "system flow", 0, "kg/s below 0"),  // a system's supply or return
    // The wind pages take an azimuth of 0 to 360; -1 stands for none chosen yet.
    span(PT, ALL, AT(FlowPath, wazm), "azimuth", -1, 360, "outside -1 to 360"),
    low(JN, ALL, AT(Junction, T0), "temperature", 0.0001f, "K below 0.0001 K"),
    low(DC, ALL, AT(DuctSegment, len), "length", 0, "m below 0"),
    low(DC, ALL, AT(DuctSegment, sllc), "sum of local loss coefficients", 0, "below 0"),
    low(SO, ALL, AT(Css, mult), "multiplier", 0, "below 0"),
    low(SO, ALL, AT(Css, CC0), "initial concentration", 0, "kg/kg below 0"),
    low(EX, ALL, AT(OccupantExposure, mult), "multiplier", 0, "below 0"),
    low(EX, ALL, AT(OccupantExposure, peak_inhalation), "peak inhalation rate", 0, "kg/s below 0"),
    low(EX, ALL, AT(OccupantExposure, body_weight), "body weight", 1, "kg below 1 kg"),

    // The terminal's data page: a free face area and balance loss coefficient not below its least;
    // a loss coefficient not below 0 (a junction made a terminal keeps 0, the page takes 0.001).
    low(TM, ALL, AT(Junction, face_area), "free face area", 0.0001f, "m2 below 0.0001 m2"),
    span(TM, ALL, AT(Junction, wazm), "azimuth", -1, 360, "outside -1 to 360"),
    low(TM, ALL, AT(Junction, loss_coef), "terminal loss coefficient", 0, "below 0"),
    low(TM, ALL, AT(Junction, balance_coef), "balance loss coefficient", 0, "below 0"),

    // The run control sheet's numerics pages: an iteration limit of 1 at least, no tolerance,
    // factor or cell size below 0, the relaxation factors within their spans. Types: afcalc.
    whole(RC, ALL, AT(RunControl, afmaxi), "afmaxi", 1, OPEN, "below 1", 0),
    low(RC, ALL, AT(RunControl, afrcnvg), "afrcnvg", 0, "below 0", 0),
    low(RC, ALL, AT(RunControl, afacnvg), "afacnvg", 0, "below 0", 0),
    span(RC, bit(0), AT(RunControl, afrelax), "afrelax", 0.5f, 1, "outside 0.5 to 1", 0),  // SUR's own
    whole(RC, ALL, AT(RunControl, aflmaxi), "aflmaxi", 1, OPEN, "below 1", 1),
    low(RC, ALL, AT(RunControl, aflcnvg), "aflcnvg", 0, "below 0", 1),
    whole(RC, ALL, AT(RunControl, cyclic_maxi), "cyclic maxi", 1, OPEN, "below 1", 2),
    low(RC, ALL, AT(RunControl, cyclic_relcnvg), "cyclic relcnvg", 0, "below 0", 2),
    low(RC, ALL, AT(RunControl, cyclic_abscnvg), "cyclic abscnvg", 0, "below 0", 2),
    span(RC, ALL, AT(RunControl, cyclic_relax), "cyclic relax", 1, 2, "outside 1 to 2", 2),
    whole(RC, ALL, NONTRACE + AT(ContaminantSolver, maxi), "non-trace maxi", 1, OPEN, "below 1", 3),
    low(RC, ALL, NONTRACE + AT(ContaminantSolver, relcnvg), "non-trace relcnvg", 0, "below 0", 3),
    low(RC, ALL, NONTRACE + AT(ContaminantSolver, abscnvg), "non-trace abscnvg", 0, "below 0", 3),
    span(RC, ALL, NONTRACE + AT(ContaminantSolver, relax), "non-trace relax", 1, 2, "outside 1 to 2", 3),
    low(RC, ALL, NONTRACE + AT(ContaminantSolver, gamma), "non-trace gamma", 0, "below 0", 3),
    whole(RC, ALL, TRACE + AT(ContaminantSolver, maxi), "trace maxi", 1, OPEN, "below 1", 4),
    low(RC, ALL, TRACE + AT(ContaminantSolver, relcnvg), "trace relcnvg", 0, "below 0", 4),
    low(RC, ALL, TRACE + AT(ContaminantSolver, abscnvg), "trace abscnvg", 0, "below 0", 4),
    span(RC, ALL, TRACE + AT(ContaminantSolver, relax), "trace relax", 1, 2, "outside 1 to 2", 4),
    low(RC, ALL, TRACE + AT(ContaminantSolver, gamma), "trace gamma", 0, "below 0", 4),
    low(RC, ALL, AT(RunControl, celldx), "celldx", 0, "m below 0", 5),
    whole(RC, ALL, AT(RunControl, tsmaxi), "tsmaxi", 1, OPEN, "below 1", 6),

    // The level sheet: a level 0.1 m high at least, no elevation below -998 m.
    low(LV, ALL, AT(Level, refHt), "elevation", -998, "m below -998 m"),
    low(LV, ALL, AT(Level, delHt), "height", 0.1f, "m below 0.1 m"),

    // The zone sheet's and the system's initial concentrations; an occupant's generation rate.
    low(CC, ALL, 0, "initial concentration", 0, "kg/kg below 0"),
    low(GN, ALL, AT(OccupantGeneration, rate), "generation rate", 0, "kg/s below 0"),

    // The WPC page: an angle within a turn either way, no tolerance below 0.
    span(WP, ALL, AT(WpcSettings, angle), "angle", -360, 360, "outside -360 to 360", 0),
    low(WP, ALL, AT(WpcSettings, epsP), "epsP", 0, "below 0", 1),
    low(WP, ALL, AT(WpcSettings, epsS), "epsS", 0, "below 0", 1),

    // The duct element's shape page: the measures its shape takes, not below 0.1 mm; no leakage
    // below 0. Types: the shapes (0 circle, 1 rectangle, 2 oval, 3 other).
    low(SH, bit(0), AT(DuctShape, hydraulic_diameter), "diameter", 1e-4f, "m below 0.0001 m"),
    low(SH, bit(1) | bit(2), AT(DuctShape, major), "major dimension", 1e-4f, "m below 0.0001 m"),
    low(SH, bit(1) | bit(2), AT(DuctShape, minor), "minor dimension", 1e-4f, "m below 0.0001 m"),
    low(SH, bit(3), AT(DuctShape, perimeter), "perimeter", 1e-4f, "m below 0.0001 m"),
    low(SH, bit(3), AT(DuctShape, flow_area), "flow area", 1e-4f, "m2 below 0.0001 m2"),
    low(SH, ALL, AT(DuctShape, leakage_rate), "leakage rate", 0, "below 0"),
    low(SH, ALL, AT(DuctShape, leakage_dp), "leakage pressure difference", 0, "Pa below 0"),

    // The filter dialogs: a particle size within 1e-11 .. 0.01 m, no loading below 0, every
    // efficiency within 0..1.
    span(FP, bit(FILTER_SIMPLE_PARTICLE), AT(FilterCurvePoint, x), "particle size", 9.9999e-12f, 0.0100001f,
         "m outside 1e-11 to 0.01 m"),
    low(FP, bit(FILTER_SIMPLE_GASEOUS), AT(FilterCurvePoint, x), "loading", 0, "below 0"),
    span(FP, FILTERS, AT(FilterCurvePoint, efficiency), "efficiency", 0, 1, "outside 0 to 1"),
    span(FP, bit(FILTER_SIMPLE_GASEOUS), AT(FilterCurvePoint, breakthrough), "breakthrough efficiency", 0, 1,
         "outside 0 to 1"),

    // The filter dialog: a stage's relative loading within 0..1.
    span(FD, ALL, AT(FilterLoad, relative_loading), "relative loading", 0, 1, "outside 0 to 1"),

    // The weather sheet: the outdoor conditions of a steady run and of the wind pressure test.
    span(WE, bit(0), AT(AmbientWeather, Ta), "Ta", 213.15f, 333.15f, "K outside 213.15 to 333.15 K"),
    span(WE, bit(1), AT(AmbientWeather, Ta), "Ta", 212.15f, 313.15f, "K outside 212.15 to 313.15 K"),
    span(WE, ALL, AT(AmbientWeather, Pb), "Pb", 10000, 120000, "Pa outside 10000 to 120000 Pa"),
    low(WE, ALL, AT(AmbientWeather, Ws), "Ws", 0, "m/s below 0"),
    span(WE, ALL, AT(AmbientWeather, Wd), "Wd", 0, 360, "outside 0 to 360"),
    span(WE, bit(0), AT(AmbientWeather, rh), "rh", 0, 1, "outside 0 to 1"),
    // Its location and wind pages.
    span(ST, ALL, AT(SiteLocation, latd), "latitude", -90, 90, "outside -90 to 90"),
    span(ST, ALL, AT(SiteLocation, longtd), "longitude", -180, 180, "outside -180 to 180"),
    span(ST, ALL, AT(SiteLocation, tznr), "time zone", -12, 12, "outside -12 to 12"),
    span(ST, ALL, AT(SiteLocation, altd), "altitude", -1525, 11000, "m outside -1525 to 11000 m"),
    span(WI, ALL, AT(WindSettings, north), "wind north", -180, 180, "outside -180 to 180"),
    low(WI, ALL, AT(WindSettings, height), "wall height", 0, "m below 0"),
    span(WI, ALL, AT(WindSettings, terrain), "terrain constant", 0.2f, 1, "outside 0.2 to 1"),
    span(WI, ALL, AT(WindSettings, exponent), "profile exponent", 0.1f, 0.5f, "outside 0.1 to 0.5"),
};
#undef AT

const size_t value_bounds_count = sizeof value_bounds / sizeof value_bounds[0];

void value_bounds_of(BoundRecord record, const ValueBound** first, const ValueBound** last) {
    constexpr int RECORDS = BOUND_RECORD_COUNT;
    struct Spans {
        size_t begin[RECORDS], end[RECORDS];
        Spans() {
            for (int r = 0; r < RECORDS; r++) begin[r] = end[r] = 0;
            for (size_t i = value_bounds_count; i-- > 0;) {
                const int r = value_bounds[i].record;
                if (end[r] == 0) end[r] = i + 1;
                begin[r] = i;
            }
        }
    };
    static const Spans spans;
    *first = value_bounds + spans.begin[record];
    *last = value_bounds + spans.end[record];
}

const ValueBound* value_bound_find(BoundRecord record, int type, size_t offset) {
    for (size_t i = 0; i < value_bounds_count; i++)
        if (value_bound_applies(value_bounds[i], record, type) && (size_t)value_bounds[i].offset == offset)
            return &value_bounds[i];
    return nullptr;
}

double value_bound_read(const ValueBound& b, const void* base) {
    const auto* at = static_cast<const unsigned char*>(base) + b.offset;
    if (b.whole) {
        int32_t x;
        std::memcpy(&x, at, sizeof x);
        return x;
    }
    float x;
    std::memcpy(&x, at, sizeof x);
    return x;
}

void value_bound_text(const ValueBound& b, double value, char* text, size_t size) {
    // Six digits first, as every other value of a message; then one more at a time, up to the
    // 17 that give any double back.
    for (int digits = 6;; digits++) {
        std::snprintf(text, size, "%.*g", digits, value);
        if (digits >= 17 || !std::isfinite(value) || value_bound_holds(b, value)) return;
        // Read back as the field holds it: a float field's value as a float.
        const double shown = std::strtod(text, nullptr);
        if (!value_bound_holds(b, b.whole ? shown : (double)(float)shown)) return;
    }
}

float value_bound_least(BoundRecord record, size_t offset, float none) {
    const ValueBound* b = value_bound_find(record, 0, offset);
    return b && b->lo != -OPEN ? b->lo : none;
}

float value_bound_edge(BoundRecord record, int type, size_t offset, bool upper, float none) {
    float lo = none, hi = none;
    value_bound_limits(record, type, offset, none, &lo, &hi);
    return upper ? hi : lo;
}

void value_bound_limits(BoundRecord record, int type, size_t offset, float none, float* lo, float* hi) {
    const ValueBound* b = value_bound_find(record, type, offset);
    if (!b) return;
    if (b->lo != -OPEN && (*lo == none || *lo < b->lo)) *lo = b->lo;
    if (b->hi != OPEN && (*hi == none || *hi > b->hi)) *hi = b->hi;
}

namespace {

constexpr size_t ROWS = sizeof value_bounds / sizeof value_bounds[0];
constexpr int TYPES = 64;

// The records that have rows: 0 to the last one in the table.
constexpr int records_count() {
    int n = 0;
    for (size_t i = 0; i < ROWS; i++)
        if (value_bounds[i].record >= n) n = value_bounds[i].record + 1;
    return n;
}
constexpr int RECORDS = records_count();

// How many rows there are of all the records' types together.
constexpr size_t typed_count() {
    size_t n = 0;
    for (size_t i = 0; i < ROWS; i++)
        for (int type = 0; type < TYPES; type++) n += value_bounds[i].types >> type & 1;
    return n;
}
constexpr size_t TYPED = typed_count();
static_assert(TYPED < 65536, "the rows of the records' types are counted in 16 bits");

// The rows of each record's type in the table's order, found as the table compiles: those of type
// t of record r are row[start[r * TYPES + t]] up to row[start[r * TYPES + t + 1]].
struct TypedRows {
    uint16_t start[RECORDS * TYPES + 1];
    uint16_t row[TYPED];
};
constexpr TypedRows typed_rows_find() {
    TypedRows s{};
    // How many rows each (record, type) has, then where its rows begin, then the rows.
    uint16_t fill[RECORDS * TYPES + 1] = {};
    for (size_t i = 0; i < ROWS; i++)
        for (int type = 0; type < TYPES; type++)
            if (value_bounds[i].types >> type & 1) fill[value_bounds[i].record * TYPES + type + 1]++;
    for (int k = 0; k < RECORDS * TYPES; k++) fill[k + 1] += fill[k];
    for (int k = 0; k <= RECORDS * TYPES; k++) s.start[k] = fill[k];
    for (size_t i = 0; i < ROWS; i++)
        for (int type = 0; type < TYPES; type++)
            if (value_bounds[i].types >> type & 1) {
                uint16_t& next = fill[value_bounds[i].record * TYPES + type];
                s.row[next++] = (uint16_t)i;
            }
    return s;
}
constexpr TypedRows typed_rows = typed_rows_find();

// What a check reads of each row, packed.
struct Check {
    int16_t offset;
    bool whole;
    float lo, hi;
};
struct Checks {
    Check row[ROWS];
};
constexpr Checks checks_find() {
    Checks s{};
    for (size_t i = 0; i < ROWS; i++)
        s.row[i] = {value_bounds[i].offset, value_bounds[i].whole, value_bounds[i].worked_out ? -OPEN : value_bounds[i].lo,
                    value_bounds[i].worked_out ? OPEN : value_bounds[i].hi};
    return s;
}
constexpr Checks checks = checks_find();

// The rows of a record's type: [*first, *last) of typed_rows.row; none for a type or record
// without rows.
void typed_rows_of(BoundRecord record, int type, const uint16_t** first, const uint16_t** last) {
    if (record < 0 || record >= RECORDS || type < 0 || type >= TYPES) {
        *first = *last = typed_rows.row;
        return;
    }
    *first = typed_rows.row + typed_rows.start[record * TYPES + type];
    *last = typed_rows.row + typed_rows.start[record * TYPES + type + 1];
}

}  // namespace

const ValueBound* value_bounds_refused(BoundRecord record, int type, const void* base) {
    const uint16_t *at, *last;
    for (typed_rows_of(record, type, &at, &last); at < last; at++) {
        // As value_bound_holds(b, value_bound_read(b, base)): a float compares alike as a float.
        const Check& c = checks.row[*at];
        const auto* p = static_cast<const unsigned char*>(base) + c.offset;
        bool holds;
        if (c.whole) {
            int32_t x;
            std::memcpy(&x, p, sizeof x);
            holds = x >= (double)c.lo && x <= (double)c.hi;
        } else {
            float x;
            std::memcpy(&x, p, sizeof x);
            holds = x >= c.lo && x <= c.hi;
        }
        if (!holds) return &value_bounds[*at];
    }
    return nullptr;
}

void value_bounds_span(BoundRecord record, int type, float* lo, float* hi) {
    *lo = -OPEN;
    *hi = OPEN;
    const uint16_t *at, *last;
    for (typed_rows_of(record, type, &at, &last); at < last; at++) {
        const ValueBound& b = value_bounds[*at];
        if (b.lo > *lo) *lo = b.lo;
        if (b.hi < *hi) *hi = b.hi;
    }
}
