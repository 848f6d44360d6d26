// The bounds that the dialogs put on the records' numbers hold when a project is read: a value
// at its bound, written into the every-section project, opens and saves unchanged; one just
// outside it and one far outside are refused by the editor's open (its message box) and by the
// solver's run (its log and exit code 2), naming the file, the line, the field and the value (one
// just past a bound with the digits that show it past, never rounded into the bound).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CodedText.h"
#include "PrjWorld.h"
#include "core/MsgBox.h"
#include "core/Reader.h"
#include "solver/Solver.h"

namespace {

struct Value {
    std::string written;
    std::string said;  // as the message prints it; "" when the same as written
};

struct Row {
    const char* anchor;  // text of a line: the field stands `after` lines below it
    int after;
    int token;                // the field's token in its line, from 0
    const char* message;      // "<record> <name>: <field> {} <bound>"; {} stands for the value
    std::vector<std::string> bound;  // values at the bound, read and kept
    std::vector<Value> refused;      // just outside and far outside
    int with_token = -1;             // another token of the line set first, to with_value
    const char* with_value = "";
};

const char* const SPECIES = "! # s t   molwt";  // CO2 1 line below
const char* const DAYS = "! # npts shap utyp ucnv name";
const char* const FILTERS = "! filter elements:";
const char* const SOURCES = "! source/sink elements:";
const char* const ELEMENTS = "! flow elements:";
const char* const DUCTS = "! duct elements:";
const char* const NODES = "! control nodes:";
const char* const ZONES = "! Z#  f  s#";
const char* const PATHS = "! P#    f";
const char* const SEGMENTS = "! D#  f";
const char* const IN_ZONES = "! #  z#  e#  s#  c#  mult";
const char* const EXPOSURES = "! exposures:";
const char* const JUNCTIONS = "! J#  f t  z#  dct";  // terminals 2 and 4 (at ambient) 2 and 4 lines below
const char* const AIRFLOW = "!sim_af afcalc afmaxi";
const char* const LINEAR = "!   slae rs aflmaxi";
const char* const CONTAMINANT = "!sim_mf slae rs maxi";  // cyclic, non-trace and trace 1 to 3 below
const char* const CELLS = "!sim_sts sim_1dz sim_1dd celldx";
const char* const DENSITY = "!tsdens relax tsmaxi";
const char* const LEVELS = "! #  refHt   delHt  ni  u  name";
const char* const ZONE_CC = "! Z#        CO2        H2O";  // the first of two: zones
const char* const JUNCTION_CC = "initial junction concentrations";
const char* const WPC = "!  Xref    Yref    Zref   angle u";
const char* const WPC_EPS = "! epsP epsS  tShift  dStart dEnd wp mf";
const char* const WEATHER = "! Ta       Pb      Ws    Wd    rh  day u..";
const char* const SITE = "! latd  longtd   tznr  altd  Tgrnd u..";
const char* const WIND = "! rows cols ud uf    T   uT     N     wH  u  Ao    a";

std::vector<Row> rows() {
    return {
        {SPECIES, 1, 3, "Species CO2: molar mass {} below 0", {"0"}, {{"-0.001", ""}, {"-1e30", "-1e+30"}}},
        {SPECIES, 1, 4, "Species CO2: mean diameter {} below 0", {"0"}, {{"-1e-06", ""}, {"-5", ""}}},
        {SPECIES, 1, 5, "Species CO2: effective density {} below 0", {"0"}, {{"-1000", ""}}},
        {SPECIES, 1, 6, "Species CO2: decay rate {} below 0", {"0"}, {{"-0.0001", ""}}},
        {SPECIES, 1, 7, "Species CO2: diffusion coefficient {} below 0", {"0"}, {{"-2e-05", ""}}},
        {SPECIES,
         1,
         8,
         "Species CO2: default concentration {} kg/kg outside 0 to 1",
         {"0", "1"},
         {{"1.001", ""}, {"-0.0006", ""}, {"99", ""}}},
        {SPECIES, 1, 9, "Species CO2: specific heat {} below 0", {"0"}, {{"-1", ""}, {"-1e+20", ""}}},
        {DAYS,
         3,
         1,
         "Day-schedule always: fraction {} outside 0 to 1",
         {"0", "1"},
         {{"1.001", ""}, {"-0.5", ""}, {"99", ""}}},
        {DAYS,
         7,
         1,
         "Day-schedule warm: temperature {} K below 0.0001 K",
         {"0.0001"},
         {{"0", ""}, {"-0.001", ""}, {"-300", ""}}},
        {FILTERS,
         5,
         2,
         "Filter element cef1: area {} m2 below 0.001 m2",
         {"0.001"},
         {{"0.0009", ""}, {"-1", ""}}},
        {FILTERS,
         5,
         3,
         "Filter element cef1: depth {} m below 1e-08 m",
         {"1e-08"},
         {{"9e-09", ""}, {"-5", ""}}},
        {FILTERS,
         5,
         4,
         "Filter element cef1: density {} kg/m3 below 0.01 kg/m3",
         {"0.01"},
         {{"0.009", ""}, {"-50", ""}}},
        {SOURCES,
         3,
         0,
         "Source/sink element a_ccf: generation rate {} below 0",
         {"0"},
         {{"-1e-06", ""}, {"-1e30", "-1e+30"}}},
        {SOURCES, 3, 1, "Source/sink element a_ccf: removal rate {} below 0", {"0"}, {{"-2e-07", ""}}},
        {SOURCES, 31, 1, "Source/sink element j_plm: exponent {} below 0", {"0"}, {{"-0.5", ""}}},
        {SOURCES,
         31,
         2,
         "Source/sink element j_plm: model time {} s below 1 s",
         {"1"},
         {{"0.999", ""}, {"-3600", ""}}},
        {SOURCES,
         34,
         0,
         "Source/sink element k_pkm: peak emission rate {} kg/s below 1e-17 kg/s",
         {"1e-17"},
         {{"9e-18", ""}, {"-5", ""}}},
        {SOURCES,
         34,
         1,
         "Source/sink element k_pkm: fitting parameter {} below 1e-07",
         {"1e-07"},
         {{"9e-08", ""}, {"0", ""}}},
        {SOURCES, 34, 2, "Source/sink element k_pkm: time of peak {} s below 1 s", {"1"}, {{"0.5", ""}}},
        {ELEMENTS,
         18,
         2,
         "Element e05qcn: flow exponent {} outside 0.5 to 1",
         {"0.5", "1"},
         {{"0.49", ""}, {"1.01", ""}, {"5", ""}}},
        {ELEMENTS,
         18,
         1,
         "Element e05qcn: flow coefficient {} below 1e-05",
         {"1e-05"},
         {{"9e-06", ""}, {"-0.001", ""}}},
        {ELEMENTS,
         24,
         2,
         "Element e07test1: flow exponent {} outside 0.5 to 1",
         {"0.5", "1"},
         {{"0.499", ""}, {"1.001", ""}, {"-2", ""}}},
        {ELEMENTS,
         39,
         2,
         "Element e12bdq: flow exponent {} outside 0.001 to 1.5",
         {"0.001", "1.5"},
         {{"0.0009", ""}, {"1.51", ""}, {"-1", ""}}},
        {ELEMENTS,
         42,
         4,
         "Element e13bdf: flow exponent for dP < 0 {} outside 0.001 to 1.5",
         {"0.001", "1.5"},
         {{"1.6", ""}, {"0", ""}}},
        {ELEMENTS,
         3,
         5,
         "Element e00orfc: discharge coefficient {} outside 0.1 to 1",
         {"0.1", "1"},
         {{"0.09", ""}, {"1.01", ""}, {"-3", ""}}},
        {ELEMENTS,
         6,
         3,
         "Element e01leak1: discharge coefficient {} outside 0.6 to 1",
         {"0.6", "1"},
         {{"0.59", ""}, {"1.1", ""}, {"0", ""}}},
        {ELEMENTS, 12, 3, "Element e03leak3: discharge coefficient {} outside 0.6 to 1", {}, {{"2", ""}}},
        {ELEMENTS,
         15,
         4,
         "Element e04conn: discharge coefficient {} outside 0.1 to 1",
         {"0.1", "1"},
         {{"0.05", ""}, {"10", ""}}},
        {ELEMENTS,
         57,
         6,
         "Element e18door: discharge coefficient {} outside 0.001 to 1",
         {"0.001", "1"},
         {{"0.0009", ""}, {"1.01", ""}, {"-0.6", ""}}},
        {ELEMENTS,
         60,
         6,
         "Element e19pl2: discharge coefficient {} outside 0.001 to 1",
         {"0.001", "1"},
         {{"0", ""}, {"5", ""}}},
        {ELEMENTS,
         33,
         5,
         "Element e10stair: occupant density {} persons/m2 outside 0 to 3",
         {"0", "3"},
         {{"3.5", ""}, {"-1", ""}}},
        {ELEMENTS,
         57,
         5,
         "Element e18door: width {} m below 0.001 m",
         {"0.001"},
         {{"0.0009", ""}, {"-0.9", ""}}},
        {ELEMENTS, 57, 4, "Element e18door: height {} m below 0.001 m", {"0.001"}, {{"0", ""}, {"-2", ""}}},
        {ELEMENTS,
         57,
         3,
         "Element e18door: minimum temperature difference {} K below 0.001 K",
         {"0.001"},
         {{"0.0009", ""}, {"-1", ""}}},
        {ELEMENTS, 60, 4, "Element e19pl2: height {} m below 0.001 m", {}, {{"0", ""}}},
        {ELEMENTS,
         60,
         3,
         "Element e19pl2: distance of the openings from the middle {} m outside 0 to half the height",
         {"0", "1"},
         {{"1.5", ""}, {"-0.2", ""}}},
        {ELEMENTS, 3, 3, "Element e00orfc: area {} m2 below 7.8e-11 m2", {}, {{"0", ""}, {"-1", ""}}},
        {ELEMENTS, 3, 6, "Element e00orfc: transition Reynolds number {} below 1", {"1"}, {{"0.5", ""}}},
        {ELEMENTS,
         6,
         4,
         "Element e01leak1: reference pressure difference {} Pa below 1 Pa",
         {"1"},
         {{"0.99", ""}, {"0", ""}}},
        {ELEMENTS, 15, 3, "Element e04conn: area {} m2 below 1e-08 m2", {}, {{"0", ""}}},
        {ELEMENTS,
         24,
         3,
         "Element e07test1: pressure difference {} Pa below 0.0001 Pa",
         {"0.0001"},
         {{"0", ""}}},
        {ELEMENTS, 24, 4, "Element e07test1: flow {} kg/s below 1e-05 kg/s", {}, {{"9e-06", ""}}},
        {ELEMENTS,
         27,
         5,
         "Element e08test2: second pressure difference {} Pa below 0.0001 Pa",
         {},
         {{"-10", ""}}},
        {ELEMENTS, 30, 3, "Element e09crack: length {} m below 1e-05 m", {"1e-05"}, {{"0", ""}}},
        {ELEMENTS, 33, 3, "Element e10stair: height {} m below 0.01 m", {"0.01"}, {{"0.009", ""}}},
        {ELEMENTS, 36, 4, "Element e11shaft: area {} m2 below 0.01 m2", {"0.01"}, {{"0", ""}}},
        {ELEMENTS, 39, 1, "Element e12bdq: flow coefficient {} below 1e-10", {"1e-10"}, {{"0", ""}}},
        {ELEMENTS,
         39,
         3,
         "Element e12bdq: flow coefficient for dP < 0 {} below 1e-10",
         {"1e-10"},
         {{"0", ""}, {"-1", ""}}},
        {ELEMENTS, 45, 1, "Element e14qab: coefficient b {} below 0", {"0"}, {{"-1", ""}}},
        {ELEMENTS, 51, 4, "Element e16crack: depth {} m below 1e-05 m", {"1e-05"}, {{"0", ""}}},
        {ELEMENTS,
         63,
         0,
         "Element e20cmf: flow {} kg/s below 0",
         {"0"},
         {{"-0.05", ""}, {"-1e30", "-1e+30"}}},
        {ELEMENTS,
         69,
         6,
         "Element e22fan: cut-off ratio {} outside 0.001 to 0.95",
         {"0.001", "0.95"},
         {{"0.96", ""}, {"0", ""}, {"-3", ""}}},
        {ELEMENTS,
         70,
         5,
         "Element e22fan: fan-off area {} m2 below 0.0001 m2",
         {"0.0001"},
         {{"9e-05", ""}, {"0", ""}, {"-0.01", ""}}},
        {DUCTS, 3, 0, "Element d28dwc: roughness {} m below 0", {"0"}, {{"-9e-05", ""}}},
        {DUCTS, 4, 0, "Element d28dwc: diameter {} m below 0.0001 m", {"0.0001"}, {{"0", ""}, {"-0.2", ""}}},
        {DUCTS, 4, 6, "Element d28dwc: leakage rate {} below 0", {"0"}, {{"-1", ""}}},
        {DUCTS, 4, 7, "Element d28dwc: leakage pressure difference {} Pa below 0", {"0"}, {{"-250", ""}}},
        {DUCTS, 8, 3, "Element d29plr: area {} m2 below 7.8e-11 m2", {}, {{"0", ""}, {"-0.01", ""}}},
        {DUCTS,
         8,
         5,
         "Element d29plr: discharge coefficient {} outside 0.1 to 1",
         {"0.1", "1"},
         {{"1.5", ""}}},
        {DUCTS, 8, 2, "Element d29plr: flow exponent {} outside 0.5 to 1", {"0.5", "1"}, {{"0.3", ""}}},
        {DUCTS, 24, 5, "Element d32fan: fan-off area {} m2 below 0.0001 m2", {}, {{"0", ""}}},
        {DUCTS,
         43,
         2,
         "Element d35bdq: flow exponent {} outside 0.001 to 1.5",
         {"0.001", "1.5"},
         {{"1.501", ""}, {"-0.5", ""}}},
        {DUCTS,
         48,
         4,
         "Element d36bdf: flow exponent for dP < 0 {} outside 0.001 to 1.5",
         {"1.5"},
         {{"0.0001", ""}, {"20", ""}}},
        {LEVELS, 1, 1, "Level ground: elevation {} m below -998 m", {"-998"}, {{"-999", ""}, {"-1e+06", ""}}},
        {LEVELS,
         1,
         2,
         "Level ground: height {} m below 0.1 m",
         {"0.1"},
         {{"0.09", ""}, {"0", ""}, {"-3", ""}}},
        {ZONE_CC,
         1,
         2,
         "Zone office: initial concentration {} kg/kg below 0",
         {"0"},
         {{"-0.5", ""}, {"-1e-09", ""}}},
        {JUNCTION_CC, 2, 1, "Junction 1: initial concentration {} kg/kg below 0", {"0"}, {{"-0.5", ""}}},
        {ZONES, 4, 24, "Zone hall: cell size {} m below 0.0001 m", {"0.0001"}, {{"0", ""}, {"-1", ""}}},
        {EXPOSURES, 4, 2, "Occupant 1: generation rate {} kg/s below 0", {"0"}, {{"-1e-06", ""}}},
        {FILTERS,
         21,
         0,
         "Filter element part1: particle size {} m outside 1e-11 to 0.01 m",
         {"1e-11", "0.01"},
         {{"1", ""}, {"0.011", ""}, {"0", ""}, {"9.999899e-12", ""}, {"0.01000011", ""}}},
        {FILTERS, 14, 0, "Filter element gas1: loading {} below 0", {"0"}, {{"-0.01", ""}}},
        {FILTERS, 14, 1, "Filter element gas1: efficiency {} outside 0 to 1", {"0", "1"}, {{"1.01", ""}}},
        {FILTERS,
         13,
         1,
         "Filter element gas1: breakthrough efficiency {} outside 0 to 1",
         {"0", "1"},
         {{"-0.05", ""}, {"2", ""}}},
        {FILTERS, 21, 1, "Filter element part1: efficiency {} outside 0 to 1", {"0"}, {{"-0.1", ""}}},
        {"! filters:",
         2,
         0,
         "Filter 1: relative loading {} outside 0 to 1",
         {"0", "1"},
         {{"1.5", ""}, {"-0.1", ""}}},
        {FILTERS,
         9,
         1,
         "Filter element cef1: efficiency {} outside 0 to 1",
         {"0", "1"},
         {{"2", ""}, {"-0.5", ""}}},
        {WPC,
         1,
         3,
         "Run control: angle {} outside -360 to 360",
         {"-360", "360"},
         {{"400", ""}, {"-361", ""}}},
        {WPC_EPS, 1, 0, "Run control: epsP {} below 0", {"0"}, {{"-0.01", ""}}},
        {WPC_EPS, 1, 1, "Run control: epsS {} below 0", {"0"}, {{"-1", ""}}},
        {WEATHER,
         1,
         0,
         "Run control steady weather: Ta {} K outside 213.15 to 333.15 K",
         {"213.15", "333.15"},
         {{"213", ""}, {"400", ""}, {"213.1499", ""}, {"333.1501", ""}}},
        {WEATHER,
         2,
         0,
         "Run control wind pressure test: Ta {} K outside 212.15 to 313.15 K",
         {"212.15"},
         {{"314", ""}}},
        {WEATHER,
         1,
         1,
         "Run control steady weather: Pb {} Pa outside 10000 to 120000 Pa",
         {"10000"},
         {{"9999", ""}, {"0", ""}, {"9999.999", ""}, {"120000.01", ""}}},
        {WEATHER, 2, 2, "Run control wind pressure test: Ws {} m/s below 0", {"0"}, {{"-1", ""}}},
        {WEATHER, 1, 3, "Run control steady weather: Wd {} outside 0 to 360", {"360"}, {{"361", ""}}},
        {WEATHER, 1, 4, "Run control steady weather: rh {} outside 0 to 1", {"1"}, {{"1.5", ""}}},
        {SITE, 1, 0, "Run control: latitude {} outside -90 to 90", {"-90", "90"}, {{"91", ""}}},
        {SITE, 1, 1, "Run control: longitude {} outside -180 to 180", {"180"}, {{"-200", ""}}},
        {SITE, 1, 2, "Run control: time zone {} outside -12 to 12", {"12"}, {{"13", ""}}},
        {SITE, 1, 3, "Run control: altitude {} m outside -1525 to 11000 m", {"11000"}, {{"-2000", ""}}},
        {WIND, 1, 6, "Run control: wind north {} outside -180 to 180", {"-180"}, {{"270", ""}}},
        {WIND, 1, 7, "Run control: wall height {} m below 0", {"0"}, {{"-10", ""}}},
        {WIND, 1, 9, "Run control: terrain constant {} outside 0.2 to 1", {"0.2", "1"}, {{"0.1", ""}}},
        {WIND, 1, 10, "Run control: profile exponent {} outside 0.1 to 0.5", {"0.1", "0.5"}, {{"0.6", ""}}},
        {NODES, 4, 1, "Control node <none>: gain {} below 1e-16", {"1e-16"}, {{"0", ""}, {"-1", ""}}},
        {NODES,
         4,
         2,
         "Control node <none>: time constant {} s outside 0 to 86400 s",
         {"0", "86400"},
         {{"86401", ""}, {"-1", ""}}},
        {NODES, 10, 0, "Control node const: value {} below 0", {"0"}, {{"-2.5", ""}}},
        {NODES, 19, 1, "Control node report: gain {} below 0.0001", {"0.0001"}, {{"9e-05", ""}, {"-1", ""}}},
        {NODES, 25, 1, "Control node <none>: gain {} below 1e-16", {"1e-16"}, {{"0", ""}}},
        {NODES,
         28,
         0,
         "Control node <none>: slack {} outside 0.0001 to 0.5",
         {"0.0001", "0.5"},
         {{"0.9", ""}, {"0.50001", ""}, {"0", ""}, {"0.5000001", ""}}},
        {NODES,
         40,
         0,
         "Control node <none>: rising time constant (s) {} outside 0 to 14400",
         {"04:00:00"},
         {{"04:00:01", "14401"}, {"24:00:00", "86400"}}},
        {NODES,
         40,
         1,
         "Control node <none>: falling time constant (s) {} outside 0 to 14400",
         {"00:00:00"},
         {{"04:00:01", "14401"}}},
        {NODES,
         46,
         0,
         "Control node <none>: time span (s) {} outside 10 to 86400",
         {"00:00:10", "24:00:00"},
         {{"00:00:09", "9"}, {"0", ""}}},
        {NODES, 91, 0, "Control node <none>: band width {} below 0", {"0"}, {{"-1", ""}}},
        {ZONES, 1, 7, "Zone office: volume {} m3 below 0", {"0"}, {{"-1", ""}, {"-1e30", "-1e+30"}}},
        {ZONES, 1, 8, "Zone office: temperature {} K below 0.0001 K", {"0.0001"}, {{"0", ""}, {"-50", ""}}},
        {JUNCTIONS,
         1,
         12,
         "Junction 1: temperature {} K below 0.0001 K",
         {"0.0001"},
         {{"0", ""}, {"-273", ""}}},
        {PATHS, 1, 18, "Path 1: system flow {} kg/s below 0", {"0"}, {{"-0.05", ""}}},
        {PATHS,
         2,
         17,
         "Path 2: azimuth {} outside -1 to 360",
         {"-1", "0", "360"},
         {{"400", ""}, {"-5", ""}, {"1e30", "1e+30"}}},
        {JUNCTIONS,
         2,
         25,
         "Junction 2: azimuth {} outside -1 to 360",
         {"-1"},
         {{"361", ""}, {"-1e30", "-1e+30"}}},
        {PATHS, 1, 14, "Path 1: multiplier {} below 0", {"0"}, {{"-1", ""}}},
        {SEGMENTS, 1, 9, "Duct 1: length {} m below 0", {"0"}, {{"-3", ""}}},
        {SEGMENTS, 1, 12, "Duct 1: sum of local loss coefficients {} below 0", {"0"}, {{"-0.5", ""}}},
        {IN_ZONES, 1, 5, "Source/sink 1: multiplier {} below 0", {"0"}, {{"-1", ""}}},
        {IN_ZONES, 1, 6, "Source/sink 1: initial concentration {} kg/kg below 0", {"0"}, {{"-1e-06", ""}}},
        {EXPOSURES, 1, 3, "Occupant 1: multiplier {} below 0", {"0"}, {{"-1", ""}}},
        {EXPOSURES, 1, 4, "Occupant 1: peak inhalation rate {} kg/s below 0", {"0"}, {{"-0.0001", ""}}},
        {EXPOSURES, 1, 6, "Occupant 1: body weight {} kg below 1 kg", {"1"}, {{"0.5", ""}, {"0", ""}}},
        {JUNCTIONS,
         2,
         28,
         "Junction 2: free face area {} m2 below 0.0001 m2",
         {"0.0001"},
         {{"9e-05", ""}, {"-1", ""}}},
        {JUNCTIONS,
         2,
         30,
         "Junction 2: terminal loss coefficient {} below 0",
         {"0"},
         {{"-0.001", ""}, {"-5", ""}}},
        {JUNCTIONS, 2, 31, "Junction 2: balance loss coefficient {} below 0", {"0"}, {{"-0.001", ""}}},
        {JUNCTIONS, 4, 28, "Junction 4: free face area {} m2 below 0.0001 m2", {}, {{"0", ""}}},
        {AIRFLOW, 1, 2, "Run control: afmaxi {} below 1", {"1"}, {{"0", ""}, {"-30", ""}}},
        {AIRFLOW, 1, 3, "Run control: afrcnvg {} below 0", {"0"}, {{"-1e-05", ""}, {"-1e30", "-1e+30"}}},
        {AIRFLOW, 1, 4, "Run control: afacnvg {} below 0", {"0"}, {{"-1e-06", ""}}},
        // Under-relaxed steps (afcalc 0) take afrelax; the trust region does not.
        {AIRFLOW,
         1,
         5,
         "Run control: afrelax {} outside 0.5 to 1",
         {"0.5", "1"},
         {{"0.49", ""}, {"1.01", ""}, {"-5", ""}},
         1,
         "0"},
        {AIRFLOW, 1, 5, "Run control: afrelax {} (trust region)", {"0.4", "7"}, {}},
        {LINEAR, 1, 2, "Run control: aflmaxi {} below 1", {"1"}, {{"0", ""}, {"-100", ""}}},
        {LINEAR, 1, 3, "Run control: aflcnvg {} below 0", {"0"}, {{"-1e-06", ""}}},
        {CONTAMINANT, 1, 1, "Run control: cyclic maxi {} below 1", {"1"}, {{"0", ""}}},
        {CONTAMINANT, 1, 2, "Run control: cyclic relcnvg {} below 0", {"0"}, {{"-0.0001", ""}}},
        {CONTAMINANT, 1, 3, "Run control: cyclic abscnvg {} below 0", {"0"}, {{"-1e-15", ""}}},
        {CONTAMINANT,
         1,
         4,
         "Run control: cyclic relax {} outside 1 to 2",
         {"1", "2"},
         {{"0.99", ""}, {"2.01", ""}, {"50", ""}}},
        {CONTAMINANT, 2, 2, "Run control: non-trace maxi {} below 1", {"1"}, {{"0", ""}, {"-5", ""}}},
        {CONTAMINANT, 2, 3, "Run control: non-trace relcnvg {} below 0", {"0"}, {{"-1e-06", ""}}},
        {CONTAMINANT, 2, 4, "Run control: non-trace abscnvg {} below 0", {"0"}, {{"-1e-15", ""}}},
        {CONTAMINANT,
         2,
         5,
         "Run control: non-trace relax {} outside 1 to 2",
         {"1", "2"},
         {{"0.5", ""}, {"2.5", ""}}},
        {CONTAMINANT, 2, 6, "Run control: non-trace gamma {} below 0", {"0"}, {{"-1", ""}}},
        {CONTAMINANT, 3, 2, "Run control: trace maxi {} below 1", {"1"}, {{"0", ""}}},
        {CONTAMINANT, 3, 3, "Run control: trace relcnvg {} below 0", {"0"}, {{"-1e-06", ""}}},
        {CONTAMINANT, 3, 4, "Run control: trace abscnvg {} below 0", {"0"}, {{"-1e-15", ""}}},
        {CONTAMINANT,
         3,
         5,
         "Run control: trace relax {} outside 1 to 2",
         {"1", "2"},
         {{"2.001", ""}, {"-1.1", ""}}},
        {CONTAMINANT, 3, 6, "Run control: trace gamma {} below 0", {"0"}, {{"-0.5", ""}}},
        {CELLS, 1, 3, "Run control: celldx {} m below 0", {"0"}, {{"-0.1", ""}, {"-1e30", "-1e+30"}}},
        // 0 and 1 read as 2, the least the solver takes.
        {DENSITY, 1, 2, "Run control: tsmaxi {} below 1", {"2"}, {{"-1", ""}, {"-20", ""}}},
    };
}

struct ValueBounds : ProjectWorld {
    std::vector<std::string> every = lines_of(whole_fixture("every_section.prj"));

    // The every-section project with the row's field set to value, written as `name`; the
    // line's number (from 1) in *line.
    std::string written(const Row& row, const std::string& value, int* line, const std::string& name) {
        std::vector<std::string> lines = every;
        if (row.with_token >= 0) lines = lines_of(token_set(lines, row.anchor, row.after, row.with_token, row.with_value, line));
        const std::string text = token_set(lines, row.anchor, row.after, row.token, value, line);
        EXPECT_FALSE(text.empty()) << row.message;
        if (text.empty()) return "";
        write_text_file(dir.file(name), text);
        return dir.file(name);
    }
};

// The field's line of the fixture holds what each row's message names: its record stands
// there under that name (a row that lost its place would pass for the wrong reason).
TEST_F(ValueBounds, ValuesBeyondTheirBoundsAreRefusedByTheEditorAndTheSolver) {
    for (const Row& row : rows()) {
        for (const Value& value : row.refused) {
            const std::string printed = value.said.empty() ? value.written : value.said;
            SCOPED_TRACE(filled(row.message, printed));
            int line = 0;
            const std::string path = written(row, value.written, &line, "bounds.prj");
            if (path.empty()) continue;
            const std::string said =
                filled(row.message, printed) + ", in line " + std::to_string(line) + " of " + path;

            expect_refused_by_open_and_run(path, said, dir.file("run.log"), [&](const std::string& file) {
                int opened = 0;
                std::vector<std::string> boxes = open_boxes(file, &opened);
                EXPECT_NE(opened, 1);
                return boxes;
            });
        }
    }
}

TEST_F(ValueBounds, AValueAtItsBoundIsReadAndSavedUnchanged) {
    for (const Row& row : rows()) {
        for (const std::string& value : row.bound) {
            SCOPED_TRACE(filled(row.message, value));
            int line = 0;
            const std::string path = written(row, value, &line, "bound.prj");
            if (path.empty()) continue;
            {
                LogCapture opened;
                error_report(ERR_COUNT_RESET, "", 0, "");
                ASSERT_EQ(open_file(path), 1) << opened.text();
                EXPECT_EQ(opened.text().find("ERROR"), std::string::npos) << opened.text();
                // An orifice's laminar coefficient is worked out again from the value changed: the
                // one its line holds is named as replaced, and nothing else is said.
                std::string said = opened.text();
                for (size_t w; (w = said.find("WARNING")) != std::string::npos;) {
                    const size_t end = said.find("worked out from its other values", w);
                    EXPECT_NE(end, std::string::npos) << said;
                    if (end == std::string::npos) break;
                    EXPECT_NE(said.find("laminar coefficient", w), std::string::npos) << said;
                    said.erase(w, end - w);
                }
                ASSERT_EQ(save_as("saved.prj"), 0) << opened.text();
            }
            const std::vector<std::string> saved = lines_of(text_of("saved.prj"));
            const int at = line_index(saved, row.anchor, row.after);
            ASSERT_GE(at, 0);
            const std::string kept = token_of(saved[at], row.token);
            if (value.find(':') == std::string::npos)
                EXPECT_EQ(std::stod(kept), std::stod(value)) << saved[at];
            else
                EXPECT_EQ(kept, value) << saved[at];
            LogCapture reopened;
            error_report(ERR_COUNT_RESET, "", 0, "");
            EXPECT_EQ(open_file(dir.file("saved.prj")), 1) << reopened.text();
            EXPECT_EQ(reopened.text().find("ERROR"), std::string::npos) << reopened.text();
            EXPECT_EQ(reopened.text().find("WARNING"), std::string::npos) << reopened.text();
        }
    }
}

}  // namespace
