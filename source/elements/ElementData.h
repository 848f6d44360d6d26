// Type data of the airflow and duct elements: one record per type family, their creation
// defaults and the storing of a new element's data block.
// Values are SI; a unit field is a 16-bit unit index (0 = SI) that only chooses how a
// dialog shows the value. Records keep natural alignment, so flow_element_sizes (the
// sizeof of each type's record) is the packed field width plus padding where a record ends
// in, or a DuctShape follows, a short.
#pragma once
#include <cstddef>
#include <cstdint>

#include "elements/FlowElement.h"

// Head of every powerlaw record (types 0..13, the fans and the powerlaw duct types).
struct PlrData {
    float laminar;  // coefficient of the linear law below the transition pressure
    float coef;     // C of the power law, in the type's basis
    float expt;     // n
};

// plr_orfc (0).
struct PlrOrfcData {
    PlrData head;
    float area;      // m2
    float diameter;  // hydraulic diameter, m
    float cd;        // discharge coefficient
    float reynolds;  // Reynolds number of the laminar transition
    int16_t unit_area;
    int16_t unit_diameter;
};

// plr_leak1 .. plr_leak3 (1..3): the type says which area applies; the other two are 0.
struct PlrLeakData {
    PlrData head;
    float cd;
    float dp_ref;       // reference pressure difference, Pa
    float area_item;    // m2 per item
    float area_length;  // m2 per m
    float area_area;    // m2 per m2
    int16_t reserved;   // always 0, neither shown nor written
    int16_t unit_item;
    int16_t unit_length;
    int16_t unit_area;
    int16_t unit_dp;  // category Pressure
};

// plr_conn (4).
struct PlrConnData {
    PlrData head;
    float area;  // m2
    float cd;
    int16_t unit_area;
};

// plr_test1 (7).
struct PlrTest1Data {
    PlrData head;
    float dp;    // Pa
    float flow;  // kg/s
    int16_t unit_dp;
    int16_t unit_flow;
};

// plr_test2 (8).
struct PlrTest2Data {
    PlrData head;
    float dp1, flow1, dp2, flow2;
    int16_t unit_dp1, unit_flow1, unit_dp2, unit_flow2;
};

// plr_crack (9).
struct PlrCrackData {
    PlrData head;
    float length;  // m
    float width;   // m
    int16_t unit_length;
    int16_t unit_width;
};

// plr_stair (10).
struct PlrStairData {
    PlrData head;
    float height;    // distance between levels, m
    float area;      // m2
    float density;   // persons per m2
    int16_t treads;  // 1 open, 0 closed
    int16_t unit_area;
    int16_t unit_height;
};

// plr_shaft (11).
struct PlrShaftData {
    PlrData head;
    float height;     // m
    float area;       // m2
    float perimeter;  // m
    float roughness;  // m
    int16_t unit_area, unit_height, unit_perimeter, unit_roughness;
};

// plr_bdq, plr_bdf (12, 13): the head holds C and n for dP > 0.
struct PlrDamperData {
    PlrData head;
    float coef_neg;  // C for dP < 0
    float expt_neg;  // n for dP < 0
};

// qfr_qab, qfr_fab (14, 15): dP = a X + b X^2.
struct QfrData {
    float a;
    float b;
};

// qfr_crack (16).
struct QfrCrackData {
    float a, b;    // derived, mass-flow form
    float length;  // m
    float width;   // m
    float depth;   // m, flow-wise extent
    int16_t bends;
    int16_t unit_length, unit_width, unit_depth;
};

// qfr_test2 (17).
struct QfrTest2Data {
    float a, b;  // derived, mass-flow form
    float dp1, flow1, dp2, flow2;
    int16_t unit_dp1, unit_flow1, unit_dp2, unit_flow2;
};

// dor_door (18).
struct DorData {
    PlrData head;
    float dt_min;  // minimum temperature difference for two-way flow, K
    float height;  // m
    float width;   // m
    float cd;
    int16_t unit_dt;
    int16_t unit_height;
    int16_t unit_width;
};

// dor_pl2 (19).
struct DorPl2Data {
    PlrData head;
    float height2;  // 2 H / 9, m
    float height;   // m
    float width;    // m
    float cd;
    int16_t unit_height;
    int16_t unit_width;
};

// fan_cmf, fan_cvf (20, 21).
struct ForcedFlowData {
    float flow;  // kg/s (20) or m3/s (21)
    int16_t unit;
};

enum { FAN_POINTS = 10 };

// fan_fan (22): the fan-off orifice in the head, the fitted cubic and the curve points.
struct FanData {
    PlrData head;
    float density;   // reference density, kg/m3
    float max_flow;  // free delivery, kg/s
    float shutoff;   // pressure rise at zero flow, Pa
    float cutoff;    // cut-off ratio
    float a[4];      // pressure rise = a0 + a1 F + a2 F^2 + a3 F^3
    float area;      // fan-off equivalent orifice area, m2
    float flow[FAN_POINTS];
    float pressure[FAN_POINTS];
    float revised[FAN_POINTS];  // pressure rise used for the fit
    int16_t count;
    int16_t unit_area;
    int16_t unit_flow[FAN_POINTS];
    int16_t unit_pressure[FAN_POINTS];
    int16_t unit_revised[FAN_POINTS];
};

enum { SPLINE_POINTS_MAX = 256 };

// csf_fsp .. csf_psq (23..26): the points are separate blocks of count floats each.
struct SplineData {
    int32_t count;
    float* x;
    float* y;
    int16_t unit_x;
    int16_t unit_y;
};

// Duct types: the model's data, then the shape block.
struct DuctDwcData {      // dct_dwc (28)
    float diameter;       // copy of the shape's hydraulic diameter
    float area;           // copy of the shape's flow area
    float rel_roughness;  // roughness / diameter
    float reserved;
    float roughness;  // m
    int16_t unit_roughness;
    DuctShape shape;
};
struct DuctPlrData {  // dct_plr (29)
    PlrData head;
    float area;
    float diameter;
    float cd;
    int16_t unit_area;
    int16_t unit_diameter;
    DuctShape shape;
};
struct DuctPowerData {  // dct_fcn, dct_qcn (30, 31)
    PlrData head;
    DuctShape shape;
};
struct DuctFanData {  // dct_fan (32)
    FanData fan;
    DuctShape shape;
};
struct DuctForcedData {  // dct_cmf, dct_cvf (33, 34)
    ForcedFlowData forced;
    DuctShape shape;
};
struct DuctDamperData {  // dct_bdq, dct_bdf (35, 36)
    PlrDamperData damper;
    DuctShape shape;
};
struct DuctSplineData {  // dct_fsp .. dct_psq (37..40)
    SplineData spline;
    DuctShape shape;
};

// Heap tag of each type's data block ("orfc", "leak", ... "csf"); 41 entries.
extern const char* const flow_element_data_tags[FE_TYPE_COUNT];

// One-shot flag of the leakage defaults: the first leakage element made while
// default_units is 1 gets the IP defaults and clears it. Set at program start.
extern int32_t plr_leak_ip_once;
void element_data_reset();

// Distance between levels that a new stairwell or shaft starts with: the height of the
// level below the current one, or 3 m on the lowest level (or with no level).
float plr_level_height_default();

// Fills a block of the type's size with the type's creation defaults, read from
// default_units and default_flow_units (and plr_leak_ip_once, level_current). With an
// element given, sets the icon that the type's dialog starts with (stairwell and shaft 25,
// two-way models 24). Super elements and unknown types get a zeroed block.
void flow_element_defaults(int type, void* data, FlowElement* element);
// The duct types' defaults that flow_element_defaults calls, installed by the duct elements
// (DctElmt.cpp: duct_element_defaults).
extern void (*duct_element_defaults_hook)(int type, void* data);

// A data block of the type's size from the pool of the side library_mode selects, filled
// from `data`; the element takes it and the type. Returns the block.
void* flow_element_data_store(FlowElement* element, int type, const void* data);

// Model dialog of an airflow element: 1 OK, anything else Cancel.
using AfeModelDialog = int (*)(FlowElement* element, FlowElement** list, void* owner);
// The new handler of types 0..22: defaults into a working block, the dialog on it, and on
// OK the block stored with flow_element_data_store under the type (a leakage element keeps
// the kind its dialog set, 1..3). Returns 1 on OK, 0 on Cancel (the element's data is
// then cleared).
int afe_model_new(FlowElement* element, FlowElement** list, void* owner, int type, AfeModelDialog dialog);
