// Derivations of the airflow element models, Gauss elimination, the fan curve and the
// cubic-spline and super-element editing rules.
#include "elements/AfeModels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/Csf.h"
#include "core/Error.h"
#include "core/Heap.h"
#include "core/Units.h"
#include "core/Utils.h"
#include "elements/DctElmt.h"

namespace {

const double RHO = 1.2041;
const double SQRT_RHO = 1.097315;
const double MU = 1.81625e-5;
const double DPT_FLOOR = 1e-10;
const double EMPTY = 1e308;  // the chart leaves such entries empty

// Equivalent area of a Q = C(dP)^n or F = C(dP)^n coefficient.
double equivalent_area(double c) { return c / 0.6 * 0.7759188778024178; }

bool laminar_inputs_valid(double ct, double n, double area, double diameter, double re) {
    return diameter > 0 && ct > 0 && n > 0 && std::isfinite(ct) && std::isfinite(n) && area >= 0 && re >= 0;
}

int laminar_refuse(const char* name) {
    const char* why = ": flow coefficient, exponent and hydraulic diameter must be greater than 0";
    if (name && *name)
        ERR_REPORT(SEV_ERROR, "Cannot compute the laminar coefficient of element ", name, why);
    else
        ERR_REPORT(SEV_ERROR, "Cannot compute the laminar coefficient", why);
    return 0;
}

// The two-way and damper dialogs' own steps of the laminar coefficient at Re 30.
float laminar_at_re30(double area, double diameter, double ct, double n, double k) {
    float f = (float)(area * 0.000544875 / diameter);
    double dpt = std::pow(f / (ct * k), 1.0 / n);
    if (dpt < DPT_FLOOR) dpt = DPT_FLOOR;
    return (float)(f * MU / (dpt * RHO));
}

int refuse(const char* message) {
    ERR_REPORT(SEV_ERROR, message);
    return 0;
}

}  // namespace

float plr_laminar_coefficient(float ct, float n, float area, float diameter, float re, int basis,
                              const char* name) {
    if (!laminar_inputs_valid(ct, n, area, diameter, re)) {
        laminar_refuse(name);
        return 0.0f;
    }
    float f = (float)(re * MU * area / diameter);
    double k = basis == PLR_BASIS_VOLUME ? RHO : basis == PLR_BASIS_ORIFICE ? SQRT_RHO : 1.0;
    double dpt = basis >= 0 && basis <= 2 ? std::pow(f / (ct * k), 1.0 / n) : 0.0;
    if (dpt < DPT_FLOOR) dpt = DPT_FLOOR;
    return (float)(f * MU / (dpt * RHO));
}

void plr_orfc_area_set(PlrOrfcData* d, float area) {
    d->area = area;
    d->diameter = (float)std::sqrt(area * 4.0 / 3.1415927);
    d->unit_diameter = d->unit_area;
}

void plr_orfc_diameter_set(PlrOrfcData* d, float diameter) {
    d->diameter = diameter;
    d->area = (float)(diameter * (diameter * 0.785398175));
    d->unit_area = d->unit_diameter;
}

int plr_leak_kind(const PlrLeakData* d) {
    if (d->area_length > 0) return 2;
    if (d->area_area > 0) return 3;
    return 1;
}

float* plr_leak_area_field(PlrLeakData* d, int kind) {
    return kind == 2 ? &d->area_length : kind == 3 ? &d->area_area : &d->area_item;
}

int16_t* plr_leak_unit_field(PlrLeakData* d, int kind) {
    return kind == 2 ? &d->unit_length : kind == 3 ? &d->unit_area : &d->unit_item;
}

int plr_leak_category(int kind) {
    return kind == 2 ? UNITS_PER_UNIT_LENGTH : kind == 3 ? UNITS_PER_UNIT_AREA : UNITS_AREA;
}

void plr_leak_kind_set(FlowElement* element, PlrLeakData* d, int kind, float area) {
    if (kind < 1 || kind > 3) kind = 1;
    element->type = (int16_t)kind;
    d->area_item = d->area_length = d->area_area = 0.0f;
    *plr_leak_area_field(d, kind) = area;
}

float plr_shaft_perimeter_min(const PlrShaftData* d) {
    return (float)(4.0 * std::sqrt(std::max(0.0f, d->area)) / 3.1415927);
}

float plr_shaft_roughness_max(const PlrShaftData* d) {
    return (float)(0.5 * std::sqrt(std::max(0.0f, d->area)));
}

int plr_orfc_derive(PlrOrfcData* d) {
    float ct = (float)(d->cd * 1.4142135 * d->area);
    if (!laminar_inputs_valid(ct, d->head.expt, d->area, d->diameter, d->reynolds))
        return laminar_refuse(nullptr);
    d->head.coef = ct;
    d->head.laminar = plr_laminar_coefficient(ct, d->head.expt, d->area, d->diameter, d->reynolds, 1);
    return 1;
}

int plr_leak_derive(PlrLeakData* d, int kind) {
    if (d->area_item == 0 && d->area_length == 0 && d->area_area == 0)
        return refuse("Leakage area must be greater than 0.");
    if (!(d->dp_ref > 0)) return refuse("Pressure difference must be greater than 0.");
    float al = *plr_leak_area_field(d, kind);
    float ct = (float)(d->cd * 1.414213562 * al * std::pow((double)d->dp_ref, 0.5 - d->head.expt));
    float dh = (float)std::sqrt(std::max(0.0f, al));
    if (!laminar_inputs_valid(ct, d->head.expt, al, dh, 30)) return laminar_refuse(nullptr);
    d->head.coef = ct;
    d->head.laminar = plr_laminar_coefficient(ct, d->head.expt, al, dh, 30, 1);
    return 1;
}

int plr_conn_derive(PlrConnData* d) {
    float ct = (float)(d->cd * 1.414213562 * d->area);
    float dh = (float)std::sqrt(std::max(0.0f, d->area));
    if (!laminar_inputs_valid(ct, d->head.expt, d->area, dh, 30)) return laminar_refuse(nullptr);
    d->head.coef = ct;
    d->head.laminar = plr_laminar_coefficient(ct, d->head.expt, d->area, dh, 30, 1);
    return 1;
}

namespace {

// Whether a coefficient and exponent give a laminar coefficient through their equivalent area.
bool power_laminar_valid(double c, double n) {
    return c > 0 && n > 0 && std::isfinite(c) && std::isfinite(n);
}

// The laminar coefficient of a Q = C(dP)^n or F = C(dP)^n law through its equivalent area, as the
// direct powerlaw dialogs and the duct pages derive it.
float power_laminar(float c, float n, int basis) {
    float a = (float)equivalent_area(c);
    float dh = (float)std::sqrt(std::max(0.0f, a));
    return plr_laminar_coefficient(c, n, a, dh, 30, basis);
}

}  // namespace

int plr_power_derive(PlrData* d, int basis) {
    if (!power_laminar_valid(d->coef, d->expt)) return laminar_refuse(nullptr);
    d->laminar = power_laminar(d->coef, d->expt, basis);
    return 1;
}

namespace {

// Flow coefficient (basis 1) of a measured point and the laminar coefficient of its
// equivalent orifice.
int plr_from_point(PlrData* head, double dp, double flow, double n) {
    float ct = (float)(flow / (std::pow(dp, n) * SQRT_RHO));
    float a = (float)(ct / 0.8485281372);
    float dh = (float)std::sqrt(std::max(0.0f, a));
    if (!laminar_inputs_valid(ct, n, a, dh, 30)) return laminar_refuse(nullptr);
    head->expt = (float)n;
    head->coef = ct;
    head->laminar = plr_laminar_coefficient(ct, (float)n, a, dh, 30, 1);
    return 1;
}

}  // namespace

int plr_test1_derive(PlrTest1Data* d) {
    if (!(d->dp > 0 && d->flow > 0))
        return refuse("Pressure difference and flow rate must be greater than 0.");
    return plr_from_point(&d->head, d->dp, d->flow, d->head.expt);
}

int plr_test2_derive(PlrTest2Data* d) {
    if (!(d->dp1 > 0 && d->flow1 > 0 && d->dp2 > 0 && d->flow2 > 0))
        return refuse("Pressure differences and flow rates must be greater than 0.");
    if (d->dp2 == d->dp1) return refuse("The pressures must be different");
    if (d->flow2 == d->flow1) return refuse("The flows must be different");
    double n = std::log((double)d->flow2 / d->flow1) / std::log((double)d->dp2 / d->dp1);
    // Nearly equal pressures give an exponent, and so a coefficient, beyond a float.
    const float ct = (float)(d->flow1 / (std::pow((double)d->dp1, n) * SQRT_RHO));
    if (!std::isfinite((float)n) || !std::isfinite(ct) || !(ct > 0))
        return refuse("The test data give no finite coefficients.");
    return plr_from_point(&d->head, d->dp1, d->flow1, n);
}

int plr_crack_derive(PlrCrackData* d) {
    if (!(d->length > 0 && d->width > 0)) return refuse("Crack length and width must be greater than 0.");
    double w = d->width, l = d->length;
    float n = (float)(0.5 + 0.5 * std::exp(-500.0 * w));
    float ct = (float)(l * SQRT_RHO * 0.0097 * std::pow(0.0092, (double)n));
    float a = (float)(w * l);
    float dh = (float)(2.0 * a / (l + w));
    d->head.expt = n;
    d->head.coef = ct;
    d->head.laminar = plr_laminar_coefficient(ct, n, a, dh, 30, 1);
    return 1;
}

int plr_stair_derive(PlrStairData* d) {
    double root = std::sqrt(std::max(0.0f, d->density));
    double ae = d->treads == 1 ? (1.0 - 0.14 * root) * (d->area * (d->height * 0.089))
                               : (1.0 - 0.24 * root) * (d->area * (d->height * 0.083));
    if (!(d->density >= 0 && ae > 0))
        return refuse("Stairwell height, area and density of people give no flow area.");
    float a = (float)ae;
    float ct = (float)(a * 0.8485281372);
    float dh = (float)std::sqrt((double)a);
    if (!laminar_inputs_valid(ct, d->head.expt, a, dh, 30)) return laminar_refuse(nullptr);
    d->head.coef = ct;
    d->head.laminar = plr_laminar_coefficient(ct, d->head.expt, a, dh, 30, 1);
    return 1;
}

int plr_shaft_derive(PlrShaftData* d) {
    const char* bad =
        "Shaft height, area and perimeter must be greater than 0 and its roughness not negative.";
    if (!(d->height > 0 && d->area > 0 && d->perimeter > 0 && d->roughness >= 0)) return refuse(bad);
    double h = d->height, a = d->area;
    float dh = (float)(4.0 * a / d->perimeter);
    double r = d->roughness / dh;
    float v1 = (float)(4000.0 * MU / (dh * RHO));
    float f1 = (float)(v1 * RHO * a);
    double l1 = friction_factor(r, 4000.0, 0.0);
    float p1 = (float)(l1 * 0.5 * (h / dh) * RHO * v1 * v1);
    float v2 = 10.0f * v1;
    float f2 = (float)(v2 * RHO * a);
    double l2 = friction_factor(r, 10.0 * 4000.0, l1);
    float p2 = (float)(l2 * 0.5 * (h / dh) * RHO * v2 * v2);
    double n = std::log((double)f2 / f1) / std::log((double)p2 / p1);
    float ct = (float)(f1 / (std::pow((double)p1, n) * SQRT_RHO));
    if (!(p1 > 0 && p2 > 0 && std::isfinite(n) && n > 0 && std::isfinite(ct) && ct > 0)) return refuse(bad);
    d->head.expt = (float)n;
    d->head.coef = ct;
    d->head.laminar = plr_laminar_coefficient(ct, (float)n, d->area, dh, 1000, 1);
    return 1;
}

int plr_damper_derive(PlrDamperData* d) {
    if (!power_laminar_valid(d->head.coef, d->head.expt)) return laminar_refuse(nullptr);
    d->head.laminar = damper_branch_laminar(FE_PLR_BDQ, d->head.coef, d->head.expt);
    return 1;
}

float damper_branch_laminar(int type, float c, float n) {
    if (!power_laminar_valid(c, n)) return 0;
    if (type == FE_DCT_BDQ || type == FE_DCT_BDF)
        return power_laminar(c, n, type == FE_DCT_BDQ ? PLR_BASIS_VOLUME : PLR_BASIS_MASS);
    const double a = equivalent_area(c);
    return laminar_at_re30(a, std::sqrt(a), c, n, RHO);
}

int qfr_crack_derive(QfrCrackData* d) {
    if (!(d->length > 0 && d->width > 0)) return refuse("Crack length and width must be greater than 0.");
    double w = d->width, l = d->length;
    double c = w * RHO * w * l;
    d->a = (float)(d->depth * 0.00021795 / (w * c));
    d->b = (float)((d->bends + 1.5) * 0.5 / (l * c));
    return 1;
}

int qfr_test2_derive(QfrTest2Data* d) {
    if (d->dp2 == d->dp1) return refuse("The pressures must be different");
    if (d->flow2 == d->flow1) return refuse("The flows must be different");
    if (d->flow1 == 0 || d->flow2 == 0) return refuse("The flows must not be 0");
    double** m = matrix_new<double>(0, 1, 0, 2, "aa");
    const double f1 = d->flow1, f2 = d->flow2;
    m[0][0] = f1, m[0][1] = f1 * f1, m[0][2] = d->dp1;
    m[1][0] = f2, m[1][1] = f2 * f2, m[1][2] = d->dp2;
    int singular = gauss_solve(m, 2);
    const float a = (float)m[0][2], b = (float)m[1][2];
    matrix_free(reinterpret_cast<void**>(m), 0, 1, 0, 2, sizeof(double), "aa");
    if (singular) return 0;
    // Points very close to zero flow give coefficients beyond the range of a float.
    if (!std::isfinite(a) || !std::isfinite(b)) return refuse("The test data give no finite coefficients.");
    d->a = a;
    d->b = b;
    return 1;
}

// The size and discharge coefficient of a two-way opening; 0 after an ERROR naming the first
// value not above 0.
static int dor_opening_valid(float height, float width, float cd) {
    if (!(height > 0)) return refuse("Height must be greater than 0.");
    if (!(width > 0)) return refuse("Width must be greater than 0.");
    if (!(cd > 0)) return refuse("Discharge coefficient must be greater than 0.");
    return 1;
}

int dor_door_derive(DorData* d) {
    if (!dor_opening_valid(d->height, d->width, d->cd)) return 0;
    if (!(d->dt_min >= 0)) return refuse("Minimum temperature difference must not be negative.");
    double a = (double)d->height * d->width;
    double dh = 2.0 * a / ((double)d->height + d->width);
    float ct = (float)(a * (d->cd * 1.4142135));
    if (!laminar_inputs_valid(ct, d->head.expt, a, dh, 30)) return laminar_refuse(nullptr);
    d->head.coef = ct;
    d->head.laminar = laminar_at_re30(a, dh, ct, d->head.expt, SQRT_RHO);
    return 1;
}

int dor_pl2_derive(DorPl2Data* d) {
    if (!dor_opening_valid(d->height, d->width, d->cd)) return 0;
    double a = d->height * 0.5 * d->width;
    double dh = 2.0 * a / ((double)d->height + d->width);
    float ct = (float)(a * (d->cd * 1.4142135));
    if (!laminar_inputs_valid(ct, d->head.expt, a, dh, 30)) return laminar_refuse(nullptr);
    d->head.coef = ct;
    d->head.laminar = laminar_at_re30(a, dh, ct, d->head.expt, SQRT_RHO);
    d->height2 = (float)(2.0 * d->height / 9.0);
    return 1;
}

int qfr_direct_check(const QfrData* d) {
    if (d->a > 0 || d->b > 0) return 1;
    ERR_REPORT(SEV_ERROR, "Coefficients a and b must not both be 0: enter a value above 0 for a or b.");
    return 0;
}

int afe_model_derive(FlowElement* e) {
    void* data = e->data;
    switch (e->type) {
        case FE_QFR_QAB:
        case FE_QFR_FAB:
            return qfr_direct_check(static_cast<const QfrData*>(data));
        case FE_PLR_ORFC:
            return plr_orfc_derive(static_cast<PlrOrfcData*>(data));
        case FE_PLR_LEAK1:
        case FE_PLR_LEAK2:
        case FE_PLR_LEAK3:
            return plr_leak_derive(static_cast<PlrLeakData*>(data), e->type);
        case FE_PLR_CONN:
            return plr_conn_derive(static_cast<PlrConnData*>(data));
        case FE_PLR_QCN:
            return plr_power_derive(static_cast<PlrData*>(data), PLR_BASIS_VOLUME);
        case FE_PLR_FCN:
            return plr_power_derive(static_cast<PlrData*>(data), PLR_BASIS_MASS);
        case FE_PLR_TEST1:
            return plr_test1_derive(static_cast<PlrTest1Data*>(data));
        case FE_PLR_TEST2:
            return plr_test2_derive(static_cast<PlrTest2Data*>(data));
        case FE_PLR_CRACK:
            return plr_crack_derive(static_cast<PlrCrackData*>(data));
        case FE_PLR_STAIR:
            return plr_stair_derive(static_cast<PlrStairData*>(data));
        case FE_PLR_SHAFT:
            return plr_shaft_derive(static_cast<PlrShaftData*>(data));
        case FE_PLR_BDQ:
        case FE_PLR_BDF:
            return plr_damper_derive(static_cast<PlrDamperData*>(data));
        case FE_QFR_CRACK:
            return qfr_crack_derive(static_cast<QfrCrackData*>(data));
        case FE_QFR_TEST2:
            return qfr_test2_derive(static_cast<QfrTest2Data*>(data));
        case FE_DOR_DOOR:
            return dor_door_derive(static_cast<DorData*>(data));
        case FE_DOR_PL2:
            return dor_pl2_derive(static_cast<DorPl2Data*>(data));
        case FE_FAN_FAN:
            return fan_curve_accept(static_cast<FanData*>(data));
        default:
            return 1;
    }
}

int flow_element_read_derive(FlowElement* e) {
    if (!e->data) return 1;
    switch (e->type) {
        case FE_PLR_ORFC: {
            auto* d = static_cast<PlrOrfcData*>(e->data);
            d->diameter = d->area > 0 ? (float)std::sqrt(1.27324 * d->area) : 0.0f;
            d->head.laminar = plr_laminar_coefficient(d->head.coef, d->head.expt, d->area, d->diameter,
                                                      d->reynolds, 1, e->name);
            return laminar_inputs_valid(d->head.coef, d->head.expt, d->area, d->diameter, d->reynolds);
        }
        case FE_DCT_PLR: {
            auto* d = static_cast<DuctPlrData*>(e->data);
            d->diameter = d->area > 0 ? (float)std::sqrt(1.27324 * d->area) : 0.0f;
            d->head.laminar =
                plr_laminar_coefficient(d->head.coef, d->head.expt, d->area, d->diameter, 30, 1, e->name);
            return laminar_inputs_valid(d->head.coef, d->head.expt, d->area, d->diameter, 30);
        }
        case FE_DCT_DWC:
            return duct_dwc_derive(static_cast<DuctDwcData*>(e->data));
        default:
            return 1;
    }
}

int gauss_solve(double** a, int n) {
    for (int i = 0; i < n; i++) {
        double s = 0.0;
        for (int j = 0; j < n; j++)
            if (std::fabs(a[i][j]) > s) s = std::fabs(a[i][j]);
        if (s == 0.0) continue;  // left for the pivot test to report
        double r = 1.0 / s;
        for (int j = 0; j <= n; j++) a[i][j] *= r;
    }
    for (int i = 0; i < n; i++) {
        int p = i;
        for (int j = i + 1; j < n; j++)
            if (std::fabs(a[j][i]) > std::fabs(a[p][i])) p = j;
        if (std::fabs(a[p][i]) < 1.1754943508222875e-38) {
            ERR_REPORT(SEV_ERROR, "Zero pivot element, row ", std::to_string(i).c_str());
            return 1;
        }
        if (p != i)
            for (int k = i; k <= n; k++) std::swap(a[i][k], a[p][k]);
        a[i][i] = 1.0 / a[i][i];
        for (int j = i + 1; j < n; j++) {
            if (a[j][i] == 0.0) continue;
            double m = a[j][i] * a[i][i];
            for (int k = i + 1; k <= n; k++) a[j][k] -= a[i][k] * m;
        }
    }
    for (int i = n - 1; i >= 0; i--) {
        double sum = a[i][n];
        for (int j = i + 1; j < n; j++) sum -= a[i][j] * a[j][n];
        a[i][n] = sum * a[i][i];
    }
    return 0;
}

int fan_curve_fit(double* coef, const float* x, const float* y, int count, int degree) {
    if (degree < 0 || degree > 15 || count < degree + 1) return 1;
    const int m = degree + 1;
    double** a = matrix_new<double>(0, degree, 0, m, "fan_fit");
    for (int k = 0; k < count; k++) {
        double xk = x[k];
        double pw[2 * 16] = {};
        pw[0] = 1.0;
        for (int j = 1; j <= 2 * degree; j++) pw[j] = pw[j - 1] * xk;
        for (int i = 0; i < m; i++) {
            for (int j = 0; j < m; j++) a[i][j] += pw[i + j];
            a[i][m] += y[k] * pw[i];
        }
    }
    int r = gauss_solve(a, m);
    if (!r)
        for (int i = 0; i < m; i++) coef[i] = a[i][m];
    matrix_free(reinterpret_cast<void**>(a), 0, degree, 0, m, sizeof(double), "fan_fit");
    return r;
}

double poly_eval(double x, const double* coef, int degree) {
    if (degree < 0) return 0.0;
    double p = coef[degree];
    for (int i = degree - 1; i >= 0; i--) p = p * x + coef[i];
    return p;
}

double poly_newton_root(const double* coef, int degree, double start, double step_tol, double value_tol,
                        int* failed) {
    if (failed) *failed = 0;
    double x = start;
    for (int iter = 0; iter < 200 && degree >= 0; iter++) {
        double p = coef[degree], dp = 0.0;
        for (int i = degree - 1; i >= 0; i--) {
            dp = dp * x + p;
            p = p * x + coef[i];
        }
        if (dp == 0.0 || !std::isfinite(dp) || !std::isfinite(p)) break;
        double step = p / dp;
        x -= step;
        if (std::fabs(step) <= step_tol && std::fabs(p) <= value_tol) return x;
    }
    if (failed) *failed = 1;
    return x;
}

int fan_curve_contraflecture(const double* c) {
    if (c[2] * c[2] - 3.0 * c[1] * c[3] < 0.0) return 0;
    ERR_REPORT(SEV_ERROR,
               "The fitted curve includes points of contraflecture. Either modify the fan curve or CANCEL.");
    return 1;
}

void fan_points_sort(FanData* f) {
    int used = 0;
    for (int i = 0; i < FAN_POINTS; i++) {
        if (f->flow[i] != 0 || f->revised[i] != 0)
            used++;
        else
            f->flow[i] = 1e20f;
    }
    f->count = (int16_t)used;
    for (int i = 1; i < FAN_POINTS; i++) {
        float fl = f->flow[i], pr = f->pressure[i], rv = f->revised[i];
        int16_t uf = f->unit_flow[i], up = f->unit_pressure[i], ur = f->unit_revised[i];
        int j = i;
        for (; j > 0 && f->flow[j - 1] > fl; j--) {
            f->flow[j] = f->flow[j - 1];
            f->pressure[j] = f->pressure[j - 1];
            f->revised[j] = f->revised[j - 1];
            f->unit_flow[j] = f->unit_flow[j - 1];
            f->unit_pressure[j] = f->unit_pressure[j - 1];
            f->unit_revised[j] = f->unit_revised[j - 1];
        }
        f->flow[j] = fl, f->pressure[j] = pr, f->revised[j] = rv;
        f->unit_flow[j] = uf, f->unit_pressure[j] = up, f->unit_revised[j] = ur;
    }
    for (int i = 0; i < FAN_POINTS; i++)
        if (f->flow[i] > 1e19f) f->flow[i] = 0.0f;
}

namespace {

int fan_point_find(const FanData* f, float flow, float pressure, float revised) {
    for (int i = 0; i < f->count; i++)
        if (f->flow[i] == flow && f->pressure[i] == pressure && f->revised[i] == revised) return i;
    return -1;
}

}  // namespace

int fan_point_insert(FanData* f, float flow, float pressure, float revised, int16_t unit_flow,
                     int16_t unit_pressure) {
    if (f->count < 0 || f->count >= FAN_POINTS) return -1;
    int i = f->count;
    f->flow[i] = flow, f->pressure[i] = pressure, f->revised[i] = revised;
    f->unit_flow[i] = unit_flow, f->unit_pressure[i] = f->unit_revised[i] = unit_pressure;
    f->count++;
    fan_points_sort(f);
    return fan_point_find(f, flow, pressure, revised);
}

int fan_point_replace(FanData* f, int index, float flow, float pressure, float revised) {
    if (index < 0 || index >= f->count) return -1;
    f->flow[index] = flow, f->pressure[index] = pressure, f->revised[index] = revised;
    fan_points_sort(f);
    return fan_point_find(f, flow, pressure, revised);
}

int fan_point_delete(FanData* f, int index) {
    if (index < 0 || index >= f->count) return -1;
    for (int i = index; i < f->count - 1; i++) {
        f->flow[i] = f->flow[i + 1], f->pressure[i] = f->pressure[i + 1], f->revised[i] = f->revised[i + 1];
        f->unit_flow[i] = f->unit_flow[i + 1];
        f->unit_pressure[i] = f->unit_pressure[i + 1];
        f->unit_revised[i] = f->unit_revised[i + 1];
    }
    int last = f->count - 1;
    f->flow[last] = f->pressure[last] = f->revised[last] = 0.0f;
    f->unit_flow[last] = f->unit_pressure[last] = f->unit_revised[last] = 0;
    f->count--;
    if (f->count == 0) return -1;
    return index > 0 ? index - 1 : 0;
}

void fan_points_units_set(FanData* f, int16_t unit_flow, int16_t unit_pressure) {
    for (int i = 0; i < f->count && i < FAN_POINTS; i++) {
        f->unit_flow[i] = unit_flow;
        f->unit_pressure[i] = f->unit_revised[i] = unit_pressure;
    }
}

namespace {

// Cubic fit of the revised pressure rises (SI) without contraflecture; 1 fitted.
int fan_fit_monotonic(const FanData* f, double* coef) {
    if (f->count <= 3 || f->count > FAN_POINTS) return refuse("Minimum of 4 points required.");
    if (fan_curve_fit(coef, f->flow, f->revised, f->count, 3))
        return refuse("The fan curve cannot be fitted to these points.");
    for (int i = 0; i < 4; i++)
        if (!std::isfinite((float)coef[i])) return refuse("The fan curve cannot be fitted to these points.");
    return !fan_curve_contraflecture(coef);
}

}  // namespace

int fan_performance_accept(FanData* f) {
    double c[4];
    if (!fan_fit_monotonic(f, c)) return 0;
    double largest = f->flow[0];
    for (int i = 1; i < f->count; i++) largest = std::max(largest, (double)f->flow[i]);
    int failed = 0;
    double root = poly_newton_root(c, 3, largest, 0.001, 0.001, &failed);
    if (failed || !std::isfinite((float)root)) return refuse("The fitted fan curve gives no free-delivery flow.");
    for (int i = 0; i < 4; i++) f->a[i] = (float)c[i];
    f->max_flow = (float)root;
    f->shutoff = (float)c[0];
    return 1;
}

int fan_off_derive(FanData* f) {
    if (!(f->area > 0)) return refuse("Equivalent orifice area must be greater than 0.");
    double a = f->area;
    float c = (float)(a * 0.8485281372);
    float ft = (float)(100.0 * MU * a / (std::sqrt(a) * RHO));
    double dpt = std::pow(ft * SQRT_RHO / c, 2.0);
    if (dpt < DPT_FLOOR) dpt = DPT_FLOOR;
    f->head.coef = c;
    f->head.laminar = (float)(ft * MU / dpt);
    f->density = (float)RHO;
    return 1;
}

int fan_curve_accept(FanData* f) {
    double c[4];
    // A new fan has no points yet: its dialog says where they are entered.
    if (f->count <= 3)
        return refuse("Minimum of 4 points required: enter the fan's curve with Edit Fan Performance Data.");
    if (!fan_fit_monotonic(f, c)) return 0;
    return fan_off_derive(f);
}

void fan_curve_plot_data(const float* x, const float* y, int points, const double* coef, int degree,
                         double* X, double* series0, double* series1, int* count) {
    int n = std::min(*count, 501);
    if (n <= 0 || points <= 0) {
        *count = 0;
        return;
    }
    double lo = std::min(0.0, (double)*std::min_element(x, x + points));
    double hi = *std::max_element(x, x + points);
    double width = hi - lo;
    lo -= width / 8.0;
    hi += width / 8.0;
    double step = (hi - lo) / 500.0;
    int k = 0;
    for (int j = 0; j < n; j++) {
        X[j] = j == 0 ? lo : X[j - 1] + step;
        series1[j] = poly_eval(X[j], coef, degree);
        series0[j] = EMPTY;
        if (k < points && X[j] >= x[k]) series0[j] = y[k++];
    }
    *count = n;
}

void spline_points_sort(SplineData* d) { points_sort_by_x(d->x, d->y, d->count); }

int spline_point_add(SplineData* d, float x, float y) {
    return points_add(d->x, d->y, &d->count, SPLINE_POINTS_MAX, x, y);
}

int spline_point_delete(SplineData* d, int index) {
    return points_delete(d->x, d->y, &d->count, SPLINE_POINTS_MAX, index);
}

int spline_x_category(int type) {
    switch (type) {
        case FE_CSF_PSF:
        case FE_DCT_PSF:
            return UNITS_MASS_FLOW_RATE;
        case FE_CSF_PSQ:
        case FE_DCT_PSQ:
            return UNITS_VOLUMETRIC_FLOW_RATE;
        default:
            return UNITS_PRESSURE_DIFFERENCE;
    }
}

int spline_y_category(int type) {
    switch (type) {
        case FE_CSF_FSP:
        case FE_DCT_FSP:
            return UNITS_MASS_FLOW_RATE;
        case FE_CSF_QSP:
        case FE_DCT_QSP:
            return UNITS_VOLUMETRIC_FLOW_RATE;
        default:
            return UNITS_PRESSURE_DIFFERENCE;
    }
}

std::unique_ptr<SplineCurve> spline_element_curve(const SplineData* d, int type, bool display, bool report) {
    const int n = d->x && d->y ? std::max(0, (int)d->count) : 0;
    const int xc = spline_x_category(type), yc = spline_y_category(type);
    std::vector<double> x((size_t)n), y((size_t)n);
    for (int i = 0; i < n; i++) {
        x[(size_t)i] = display ? units_convert(d->x[i], 1, xc, d->unit_x) : d->x[i];
        y[(size_t)i] = display ? units_convert(d->y[i], 1, yc, d->unit_y) : d->y[i];
    }
    return std::make_unique<SplineCurve>(x.data(), y.data(), n, report);
}

int spline_data_check(const SplineData* d, int type) {
    if (d->count < 4) return refuse("Minimum of 4 points required.");
    auto curve = spline_element_curve(d, type, true, true);
    if (!curve->fitted()) return 0;
    return csf_curve_accept("", curve->count(), curve->points(), CSF_RISING);
}

int spline_plot_data(const SplineData* d, int type, SplinePlotData* out) {
    out->count = 0;
    out->series = 2;
    if (d->count < 4) return 1;
    auto curve = spline_element_curve(d, type, true, true);
    if (!curve->fitted()) return 1;
    SplinePoint** p = curve->points();
    csf_plot_fill("", curve->count(), p, CSF_RISING, p[0]->x, p[curve->count() - 1]->x, 0, out);
    return 0;
}

const SplineData* spline_element_data(const FlowElement* e) {
    if (!e || !e->data) return nullptr;
    if (e->type >= FE_CSF_FSP && e->type <= FE_CSF_PSQ) return static_cast<const SplineData*>(e->data);
    if (e->type >= FE_DCT_FSP && e->type <= FE_DCT_PSQ) return &static_cast<const DuctSplineData*>(e->data)->spline;
    return nullptr;
}

SplineLaw spline_element_law(int type) {
    const int xc = spline_x_category(type), yc = spline_y_category(type);
    return SplineLaw{xc != UNITS_PRESSURE_DIFFERENCE,
                     xc == UNITS_VOLUMETRIC_FLOW_RATE || yc == UNITS_VOLUMETRIC_FLOW_RATE};
}

double spline_element_flow(int type, const SplineData* d, double dP, double rho, double* dflow) {
    *dflow = 0;
    if (!d->x || !d->y || d->count < 1) return 0;
    return spline_law_flow(spline_element_law(type), *spline_element_curve(d, type, false, false), dP, rho, dflow);
}

int (*spline_dialog_hook)(FlowElement* element, FlowElement** list, void* owner, int type) = nullptr;

namespace {

bool spline_duct_type(int type) { return type >= FE_DCT_FSP && type <= FE_DCT_PSQ; }

// Runs the dialog on 256-point working arrays filled from `from` (none: no points) and,
// on OK, gives the element a new block and point arrays of the side's pool.
int csf_run(FlowElement* e, FlowElement** list, void* owner, int type, const SplineData* from) {
    const bool duct = spline_duct_type(type);
    void* remembered = e->data;
    DuctSplineData work{};
    work.spline.x = vector_new<float>(0, SPLINE_POINTS_MAX - 1, "X");
    work.spline.y = vector_new<float>(0, SPLINE_POINTS_MAX - 1, "Y");
    if (from) {
        work.spline.count = from->count;
        work.spline.unit_x = from->unit_x;
        work.spline.unit_y = from->unit_y;
        if (from->count > 0) {
            std::memcpy(work.spline.x, from->x, sizeof(float) * (size_t)from->count);
            std::memcpy(work.spline.y, from->y, sizeof(float) * (size_t)from->count);
        }
    }
    if (duct && remembered) work.shape = static_cast<DuctSplineData*>(remembered)->shape;
    e->data = &work;
    int result = spline_dialog_hook ? spline_dialog_hook(e, list, owner, type) : 0;
    if (result == 1) {
        PoolBlock** pool = element_pool_select();
        size_t size = duct ? sizeof(DuctSplineData) : sizeof(SplineData);
        auto* block = static_cast<DuctSplineData*>(pool_alloc(pool, size, "csf"));
        std::memcpy(block, &work, size);
        int n = std::max(0, std::min<int>(work.spline.count, SPLINE_POINTS_MAX));
        block->spline.count = n;
        block->spline.x = block->spline.y = nullptr;
        if (n > 0) {
            block->spline.x = static_cast<float*>(pool_alloc(pool, sizeof(float) * (size_t)n, "X"));
            block->spline.y = static_cast<float*>(pool_alloc(pool, sizeof(float) * (size_t)n, "Y"));
            std::memcpy(block->spline.x, work.spline.x, sizeof(float) * (size_t)n);
            std::memcpy(block->spline.y, work.spline.y, sizeof(float) * (size_t)n);
        }
        if (duct && remembered) block->shape = static_cast<DuctSplineData*>(remembered)->shape;
        e->type = (int16_t)type;
        e->data = block;
    } else {
        e->data = remembered;
    }
    vector_free(work.spline.x, 0, SPLINE_POINTS_MAX - 1, sizeof(float), "X");
    vector_free(work.spline.y, 0, SPLINE_POINTS_MAX - 1, sizeof(float), "Y");
    return result;
}

}  // namespace

int csf_new(FlowElement* e, FlowElement** list, void* owner, int type) {
    return csf_run(e, list, owner, type, nullptr);
}

int csf_edit(FlowElement* e, FlowElement** list, void* owner, int type) {
    const SplineData* from = static_cast<const SplineData*>(e->data);
    if (from && (from->count < 0 || from->count > SPLINE_POINTS_MAX)) {
        ERR_REPORT(SEV_ERROR, "A cubic spline element may have at most 256 points: ", e->name);
        return 0;
    }
    return csf_run(e, list, owner, type, from);
}

namespace {

SuperAfeNode* super_node_make(FlowElement* element, float rel_elev, int filtered, int schedulable) {
    SuperAfeNode* n = super_afe_node_scratch_alloc();
    n->element = element;
    n->rel_elev = rel_elev;
    n->filtered = (int16_t)(filtered ? 1 : 0);
    n->schedulable = (int16_t)(schedulable ? 1 : 0);
    return n;
}

void super_schedulable_clear(SuperAfeHead* head) {
    for (SuperAfeNode* n = head->first; n; n = n->next) n->schedulable = 0;
}

// Address of the link that points at node `index` (the first when index < 0), or null.
SuperAfeNode** super_node_link(SuperAfeHead* head, int index) {
    SuperAfeNode** link = &head->first;
    for (int i = 0; *link && i < index; i++) link = &(*link)->next;
    return *link ? link : nullptr;
}

}  // namespace

SuperAfeNode* super_afe_node_add(SuperAfeHead* head, FlowElement* element, float rel_elev, int filtered,
                                 int schedulable) {
    if (schedulable) super_schedulable_clear(head);
    SuperAfeNode** tail = &head->first;
    while (*tail) tail = &(*tail)->next;
    *tail = super_node_make(element, rel_elev, filtered, schedulable);
    return *tail;
}

int super_afe_node_replace(SuperAfeHead* head, int index, FlowElement* element, float rel_elev, int filtered,
                           int schedulable) {
    SuperAfeNode** link = super_node_link(head, index);
    if (!link) return 0;
    if (schedulable) super_schedulable_clear(head);
    SuperAfeNode* old = *link;
    SuperAfeNode* n = super_node_make(element, rel_elev, filtered, schedulable);
    n->next = old->next;
    *link = n;
    old->next = nullptr;
    super_afe_nodes_scratch_free(old);
    return 1;
}

int super_afe_node_delete(SuperAfeHead* head, int index) {
    SuperAfeNode** link = super_node_link(head, index);
    if (!link) return -1;
    SuperAfeNode* old = *link;
    *link = old->next;
    old->next = nullptr;
    super_afe_nodes_scratch_free(old);
    int count = super_afe_node_count(head);
    if (count == 0) return -1;
    int at = index < 0 ? 0 : index;
    return at < count ? at : count - 1;
}

int super_afe_node_count(const SuperAfeHead* head) {
    int n = 0;
    for (const SuperAfeNode* p = head->first; p; p = p->next) n++;
    return n;
}

int super_afe_check(const SuperAfeHead* head) {
    if (super_afe_node_count(head) > 1) return 1;
    return refuse("A super air flow element requires at least 2 sub elements.");
}

void super_afe_line(const SuperAfeNode* node, int unit, char* out, int size) {
    double elev = units_convert(node->rel_elev, 1, UNITS_LENGTH, unit);
    std::snprintf(out, (size_t)size, "%.5g\t%s%s%s", elev, node->schedulable ? "Y\t" : "N\t",
                  node->filtered ? "Y\t" : "N\t", node->element ? node->element->name : "");
}

void afe_models_reset() { spline_dialog_hook = nullptr; }

void flow_element_state_reset() {
    flow_element_lists_reset();
    flow_element_library_reset();
    library_mode = 0;
    afe_chooser_choice = 0;
    afe_new_nested = 0;
    dfe_defaults_wanted = 0;
    for (auto& h : afe_new_handlers) h = nullptr;
    for (auto& h : afe_edit_handlers) h = nullptr;
    for (auto& h : dfe_default_handlers) h = dfe_default_handle;
    element_data_reset();
    afe_models_reset();
    afe_models_hook = nullptr;
    super_afe_dialog_hook = nullptr;
    duct_models_hook = nullptr;
    duct_element_sheet_hook = nullptr;
    afe_icon_refresh_hook = nullptr;
}
