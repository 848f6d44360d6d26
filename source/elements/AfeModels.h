// Derivations of the airflow element models: the laminar coefficient, the powerlaw,
// quadratic and two-way values that a model dialog stores on OK, Gauss elimination, the fan
// curve fit and fan-off orifice, cubic-spline points, super-element nodes, and the values
// that the project reader recomputes; the reset of every element unit.
// Fixed air properties: density 1.2041 kg/m3 (square root 1.097315), viscosity 1.81625e-5 Pa s.
// A derivation returns 1 when it stored its values, or 0 after an ERROR, leaving the data as
// they were.
#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>

#include "core/Csf.h"
#include "elements/ElementData.h"

// Basis of a powerlaw coefficient: 0 volume flow (F = rho C dP^n), 1 sqrt(rho) C dP^n,
// 2 mass flow (F = C dP^n).
enum { PLR_BASIS_VOLUME = 0, PLR_BASIS_ORIFICE = 1, PLR_BASIS_MASS = 2 };

// Coefficient CL of the linear law F = CL rho dP / mu that meets the power law at the
// transition where flow through area A of hydraulic diameter D reaches Reynolds number re.
// A transition pressure below 1e-10 becomes 1e-10; a basis other than 0..2 gives that floor.
// Coefficient, exponent and diameter not above 0, or a negative area or Reynolds number,
// give 0 after ERROR "Cannot compute the laminar coefficient[ of element NAME]: flow
// coefficient, exponent and hydraulic diameter must be greater than 0".
float plr_laminar_coefficient(float ct, float n, float area, float diameter, float re, int basis,
                              const char* name = nullptr);

// Orifice: a new area sets the diameter of the circle of that area (and takes the area's
// unit index); a new diameter sets the area (and its unit index).
void plr_orfc_area_set(PlrOrfcData* d, float area);
void plr_orfc_diameter_set(PlrOrfcData* d, float diameter);

// Leakage: the kind the dialog opens on (2 when the area per length is above 0, else 3 when
// the area per area is, else 1), the area and unit field of a kind and its unit category.
int plr_leak_kind(const PlrLeakData* d);
float* plr_leak_area_field(PlrLeakData* d, int kind);
int16_t* plr_leak_unit_field(PlrLeakData* d, int kind);
int plr_leak_category(int kind);
// Another kind chosen: the element's type becomes the kind, `area` the kind's area and the
// other two areas 0.
void plr_leak_kind_set(FlowElement* element, PlrLeakData* d, int kind, float area);

// Shaft limits that depend on the stored area: least perimeter 4 sqrt(A) / pi and largest
// roughness sqrt(A) / 2.
float plr_shaft_perimeter_min(const PlrShaftData* d);
float plr_shaft_roughness_max(const PlrShaftData* d);

// The values each model dialog derives on OK.
int plr_orfc_derive(PlrOrfcData* d);
// `kind` is the element's type 1..3. ERROR "Leakage area must be greater than 0." when all
// three areas are 0.
int plr_leak_derive(PlrLeakData* d, int kind);
int plr_conn_derive(PlrConnData* d);
// Q = C(dP)^n (basis 0) and F = C(dP)^n (basis 2).
int plr_power_derive(PlrData* d, int basis);
int plr_test1_derive(PlrTest1Data* d);
// ERROR "The pressures must be different" / "The flows must be different" for points that
// give no exponent, "The test data give no finite coefficients." for points so close that
// the exponent or coefficient leaves the range of a float.
int plr_test2_derive(PlrTest2Data* d);
int plr_crack_derive(PlrCrackData* d);
int plr_stair_derive(PlrStairData* d);
int plr_shaft_derive(PlrShaftData* d);
// Both damper dialogs use the volume-flow basis for the laminar coefficient.
int plr_damper_derive(PlrDamperData* d);
// The laminar coefficient of one branch of a damper of the type (plr_bdq, plr_bdf, dct_bdq,
// dct_bdf) of flow coefficient c and exponent n, by the rule its dialog or duct page applies to
// the dP > 0 branch: Re 30 through the equivalent area c / 0.6 x 0.7759188778024178 and its square
// root, in the volume-flow basis for both airflow dampers and the page's own basis for a duct
// damper (volume flow for dct_bdq, mass flow for dct_bdf). 0, without a report, where c or n is
// not above 0 or not finite.
float damper_branch_laminar(int type, float c, float n);
// The direct forms (a, b entered): each may be 0 (a pure quadratic or a linear law), not both,
// which passes no flow: ERROR "Coefficients a and b must not both be 0: enter a value above 0
// for a or b.".
int qfr_direct_check(const QfrData* d);
int qfr_crack_derive(QfrCrackData* d);
// "The pressures must be different", "The flows must be different", "The flows must not be 0";
// coefficients beyond float: "The test data give no finite coefficients.".
int qfr_test2_derive(QfrTest2Data* d);
// Two-way openings: ERROR "Height must be greater than 0.", "Width must be greater than 0.",
// "Discharge coefficient must be greater than 0." and, of a single opening, "Minimum temperature
// difference must not be negative.".
int dor_door_derive(DorData* d);
int dor_pl2_derive(DorPl2Data* d);
// The values the element's model dialog derives on OK, by its type; types that derive
// nothing give 1.
int afe_model_derive(FlowElement* element);

// Values the project reader recomputes after reading an element's data: plr_orfc and
// dct_plr the diameter of the circle of their area and the laminar coefficient (Reynolds
// number the element's own, 30 for the duct); dct_dwc the copies from its shape and the
// relative roughness. Returns 1, or 0 after an ERROR.
int flow_element_read_derive(FlowElement* element);

// Solves the n x n system in place by row scaling, partial pivoting and back substitution.
// rows[i] has n + 1 doubles, the right-hand side last; the solution x_i is left in
// rows[i][n]. A row without a nonzero coefficient is left unscaled so that its pivot is
// reported. Returns 0, or 1 after ERROR "Zero pivot element, row " i.
int gauss_solve(double** rows, int n);

// Least-squares polynomial of the degree through count points (normal equations solved by
// gauss_solve). Returns 0 with coef[0..degree], or 1 when there are fewer than degree + 1
// points or the system is singular.
int fan_curve_fit(double* coef, const float* x, const float* y, int count, int degree);
// Horner value; 0 for a negative degree.
double poly_eval(double x, const double* coef, int degree);
// Newton root search from start, ending when |step| <= step_tol and |p(x)| <= value_tol.
// After 200 steps, or at a zero derivative, *failed (when given) is set to 1 and the last x
// is returned.
double poly_newton_root(const double* coef, int degree, double start, double step_tol, double value_tol,
                        int* failed = nullptr);
// 1 when the cubic turns (a2^2 - 3 a1 a3 >= 0): ERROR "The fitted curve includes points of
// contraflecture. Either modify the fan curve or CANCEL.".
int fan_curve_contraflecture(const double* coef);

// Counts the used points (flow or revised pressure rise nonzero) and sorts the ten slots by
// ascending flow, used points first, moving values and units along.
void fan_points_sort(FanData* fan);
// Fan Performance editing. Insert appends a point with the given units (at most 10) and
// sorts; Replace overwrites the values of point `index` and sorts; both return the index of
// the point equal to the given values, or -1 when nothing was done. Delete removes point
// `index` and returns the point to select next (the one before, the first stays first).
int fan_point_insert(FanData* fan, float flow, float pressure, float revised, int16_t unit_flow,
                     int16_t unit_pressure);
int fan_point_replace(FanData* fan, int index, float flow, float pressure, float revised);
int fan_point_delete(FanData* fan, int index);
// Every point takes the flow unit and both pressure units.
void fan_points_units_set(FanData* fan, int16_t unit_flow, int16_t unit_pressure);
// OK of "Fan Performance": the fit of the revised pressure rises (SI), the contraflecture
// test, then a0..a3, the free-delivery flow from the largest flow and the shut-off
// pressure. Returns 1 stored; 0 refused: ERROR "Minimum of 4 points required." with fewer
// than 4 points, "The fan curve cannot be fitted to these points." for a singular fit or
// coefficients beyond float, "The fitted fan curve gives no free-delivery flow." for a root
// search that fails.
int fan_performance_accept(FanData* fan);
// Fan-off orifice of the equivalent orifice area (transition Reynolds number 100) and the
// reference density. 0 with ERROR when the area is not above 0.
int fan_off_derive(FanData* fan);
// OK of the fan model dialog: more than 3 points (a new fan's none: ERROR "Minimum of 4 points
// required: enter the fan's curve with Edit Fan Performance Data."), a fit, no contraflecture,
// then the fan-off orifice. a0..a3 stay those of the last accepted "Fan Performance".
int fan_curve_accept(FanData* fan);
// Chart data of "Fan Performance": 501 x values from min(0, least flow) to the largest flow,
// widened by an eighth of the width at both ends; series1 the polynomial, series0 each
// point's y at the first x at or beyond its flow, 1e308 elsewhere. *count: capacity in,
// values out.
void fan_curve_plot_data(const float* x, const float* y, int points, const double* coef, int degree,
                         double* X, double* series0, double* series1, int* count);

// Cubic-spline points. Sorts by ascending x moving y along.
void spline_points_sort(SplineData* d);
// Add: a point whose x equals x (or does not differ by reals_differ) takes x and y,
// otherwise the point is appended (at most 256). Returns the index of the point equal to
// (x, y) after the sort, or -1 when the points are full.
int spline_point_add(SplineData* d, float x, float y);
// Removes point `index`, zeroes the slots from the new count up to 255 of the 256-float
// working arrays and returns the point to select (the one before; the first stays first).
int spline_point_delete(SplineData* d, int index);
// Display-unit categories of a spline type's axes (23..26 and 37..40).
int spline_x_category(int type);
int spline_y_category(int type);
// The curve of a cubic-spline element's points (types 23..26 and 37..40): x and y in the
// element's display units (its dialog) or as held, in SI units (the run). With `report` the
// points are fitted whatever their order (spline_fit reports points out of order); without,
// such points give straight lines between them.
std::unique_ptr<SplineCurve> spline_element_curve(const SplineData* d, int type, bool display, bool report);
// The points of a cubic-spline element (types 23..26 and 37..40, a duct type's within its block);
// null for another element or one without data.
const SplineData* spline_element_data(const FlowElement* e);
// How a cubic-spline element's curve gives its flow: along the curve of the pressure drop
// (`inverse` false) or solved for the flow where the curve of the flow reaches the pressure drop;
// a volume flow times rho (`volume`).
struct SplineLaw {
    bool inverse;
    bool volume;
};
SplineLaw spline_element_law(int type);
// Flow (kg/s) through a cubic-spline element of the law `law` at the pressure drop dP (Pa), with
// dF/ddP in *dflow, along `curve`, the curve its dialog fits through its points, in SI units
// (spline_element_curve(d, type, false, false)): the flow of the pressure drop, or the flow at
// which the curve of the pressure drop reaches dP; a volume flow times rho. Beyond its points the
// curve's straight end pieces continue.
inline double spline_law_flow(SplineLaw law, const SplineCurve& curve, double dP, double rho, double* dflow) {
    const double k = law.volume ? rho : 1.0;
    double slope = 0;
    if (!law.inverse) {
        const double v = curve.value(dP, &slope);
        *dflow = std::max(0.0, slope * k);
        return v * k;
    }
    const double v = curve.inverse(dP, &slope);
    *dflow = slope > 0 ? k / slope : 0.0;
    return v * k;
}
// The same of the element's points d, fitted at the call: 0 without points.
double spline_element_flow(int type, const SplineData* d, double dP, double rho, double* dflow);
// OK of the cubic-spline dialog: at least 4 points ("Minimum of 4 points required."), a fit
// of the points in display units, and a rising curve ("Unacceptable curve fit." with
// "\n  seg %3d: %s" per flagged segment, within 256 characters). Returns 1 accepted.
int spline_data_check(const SplineData* d, int type);
using SplinePlotData = CsfPlot;
// Chart data of the points in display units: fit, check (type 1), the grid from the first
// to the last x in steps of a thousandth of the range. Returns 0 filled; 1 when there are
// fewer than 4 points or the fit fails (the chart is then empty).
int spline_plot_data(const SplineData* d, int type, SplinePlotData* out);

// "Cubic Spline Fit AFE Data" on an element whose data is a working SplineData (the duct
// types' working block also carries the shape): 1 OK. Empty: Cancel.
extern int (*spline_dialog_hook)(FlowElement* element, FlowElement** list, void* owner, int type);
// New spline data for types 23..26 or 37..40 through the dialog on 256-point working
// arrays; on OK a new block and point arrays of the receiving side's pool (a duct type's
// block takes the shape of the element's present data). Returns the dialog's result.
int csf_new(FlowElement* element, FlowElement** list, void* owner, int type);
// Edit of the element's points on working arrays; on OK the element gets a new block and
// new arrays (the former ones stay in the pool); otherwise its data pointer is kept.
int csf_edit(FlowElement* element, FlowElement** list, void* owner, int type);

// Super element nodes (scratch nodes of the dialog). Add appends a node; with schedulable
// set every other node loses its mark. Replace puts a new node in place of node `index`
// (the first when index < 0) and returns 1, or 0 with no node. Delete removes node `index`
// (the first when index < 0) and returns the line to select next, -1 when none is left.
SuperAfeNode* super_afe_node_add(SuperAfeHead* head, FlowElement* element, float rel_elev, int filtered,
                                 int schedulable);
int super_afe_node_replace(SuperAfeHead* head, int index, FlowElement* element, float rel_elev, int filtered,
                           int schedulable);
int super_afe_node_delete(SuperAfeHead* head, int index);
int super_afe_node_count(const SuperAfeHead* head);
// OK: at least 2 nodes, else ERROR "A super air flow element requires at least 2 sub elements.".
int super_afe_check(const SuperAfeHead* head);
// List line of a node: elevation in the unit (5 significant digits), tab, "Y\t"/"N\t"
// schedulable, "Y\t"/"N\t" filtered, the element's name.
void super_afe_line(const SuperAfeNode* node, int unit, char* out, int size);

void afe_models_reset();

// Everything back to program start: both sides, library_mode, chooser state, handlers and
// hooks (the duct default handlers back to dfe_default_handle), the leakage one-shot flag
// and the spline dialog hook.
void flow_element_state_reset();
