// Duct elements: cross-section geometry, leakage, defaults, default handlers, the values
// derived at OK and the values of a duct segment.
#include "elements/DctElmt.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "core/Error.h"
#include "core/MsgBox.h"
#include "core/OList.h"
#include "core/Units.h"
#include "core/Utils.h"
#include "elements/AfeModels.h"
#include "elements/ElementData.h"
#include "model/ModelList.h"

namespace {

const double PI = 3.1415927;  // the value the geometry rules use
const double RHO = 1.2041;
const double MU = 1.81625e-5;

bool duct_type(int type) { return type >= FE_DFE_FIRST && type < FE_TYPE_COUNT; }

DuctShape* shape_at_end(void* data, int type) {
    return reinterpret_cast<DuctShape*>(static_cast<char*>(data) + flow_element_sizes[type] -
                                        sizeof(DuctShape));
}

}  // namespace

void duct_shape_defaults(DuctShape* s) {
    std::memset(s, 0, sizeof *s);
    s->shape = DUCT_CIRCLE;
    s->hydraulic_diameter = s->major = s->minor = 0.2f;
    s->perimeter = (float)(0.2 * PI);
    s->flow_area = (float)(s->perimeter * 0.25 * 0.2);
    s->leakage_units = s->unit_dp = default_units;
    if (default_units == 1) {
        s->unit_diameter = s->unit_perimeter = s->unit_area = s->unit_major = s->unit_minor = 3;
        s->leakage_dp = 248.84f;
    } else {
        s->unit_diameter = s->unit_perimeter = s->unit_major = s->unit_minor = 4;
        s->unit_area = 2;
        s->leakage_dp = 1.0f;
    }
}

int duct_shape_update(DuctShape* s) {
    double d = s->hydraulic_diameter, p = s->perimeter, area = s->flow_area;
    switch (s->shape) {
        case DUCT_CIRCLE:
            if (!(d > 0)) break;
            p = PI * d;
            area = p * 0.25 * d;
            s->perimeter = (float)p;
            s->flow_area = (float)area;
            return 1;
        case DUCT_RECTANGLE: {
            double a = s->major, b = s->minor;
            if (!(a > 0 && b > 0)) break;
            s->flow_area = (float)(a * b);
            s->hydraulic_diameter = (float)(1.3 * std::pow(a * b, 0.625) / std::pow(a + b, 0.25));
            s->perimeter = (float)(2.0 * (a + b));
            return 1;
        }
        case DUCT_OVAL: {
            // The rules hold for the larger dimension as the major one.
            double a = std::max(s->major, s->minor), b = std::min(s->major, s->minor);
            if (!(b > 0)) break;
            p = PI * b + 2.0 * (a - b);
            area = 0.785398175 * b * b + b * (a - b);
            s->perimeter = (float)p;
            s->flow_area = (float)area;
            s->hydraulic_diameter = (float)(1.55 * std::pow(area, 0.625) / std::pow(p, 0.25));
            return 1;
        }
        case DUCT_OTHER:
            if (!(p > 0 && area > 0)) break;
            s->hydraulic_diameter = (float)(4.0 * area / p);
            return 1;
        default:
            break;
    }
    ERR_REPORT(SEV_ERROR, "The duct dimensions must be greater than 0.");
    return 0;
}

int duct_shape_kind_set(DuctShape* s, int kind) {
    if (kind < DUCT_CIRCLE || kind > DUCT_OTHER) return 0;
    DuctShape before = *s;
    s->shape = (int16_t)kind;
    if (duct_shape_update(s)) return 1;
    *s = before;
    return 0;
}

DuctDimensionRow duct_dimension_row(DuctShape* s, int row) {
    switch (s->shape) {
        case DUCT_CIRCLE:
            if (row == 0) return {"Diameter:", UNITS_LENGTH, &s->hydraulic_diameter, &s->unit_diameter};
            return {"", 0, nullptr, nullptr};
        case DUCT_RECTANGLE:
            if (row == 0) return {"Width:", UNITS_LENGTH, &s->major, &s->unit_major};
            return {"Height:", UNITS_LENGTH, &s->minor, &s->unit_minor};
        case DUCT_OVAL:
            if (row == 0) return {"Major dimension:", UNITS_LENGTH, &s->major, &s->unit_major};
            return {"Minor dimension:", UNITS_LENGTH, &s->minor, &s->unit_minor};
        default:
            if (row == 0) return {"Perimeter:", UNITS_LENGTH, &s->perimeter, &s->unit_perimeter};
            return {"Flow area:", UNITS_AREA, &s->flow_area, &s->unit_area};
    }
}

int duct_dimension_set(DuctShape* s, int row, float value) {
    DuctDimensionRow r = duct_dimension_row(s, row);
    if (!r.value) return 0;
    DuctShape before = *s;
    *r.value = value;
    if (duct_shape_update(s)) return 1;
    *s = before;
    return 0;
}

namespace {

double leakage_ref_dp(const DuctShape* s) { return s->leakage_units == 1 ? 248.84 : 1.0; }
double leakage_k(const DuctShape* s) { return s->leakage_units == 1 ? 710.37 : 1000.0; }

}  // namespace

void duct_leakage_update(DuctShape* s) {
    s->class_ref_dp = (float)leakage_ref_dp(s);
    s->leakage_class = s->leakage_dp > 0
                           ? (float)(s->leakage_rate * leakage_k(s) / std::pow((double)s->leakage_dp, 0.65))
                           : 0.0f;
}

void duct_leakage_class_set(DuctShape* s, float leakage_class) {
    double ref = leakage_ref_dp(s);
    s->leakage_dp = (float)ref;
    s->leakage_rate = (float)(leakage_class * std::pow(ref, 0.65) / leakage_k(s));
    duct_leakage_update(s);
}

void duct_leakage_units_set(DuctShape* s, int16_t system) {
    s->leakage_units = s->unit_dp = system;
    duct_leakage_update(s);
}

DuctShape* duct_shape_of(FlowElement* e) {
    if (!e || !e->data || !duct_type(e->type)) return nullptr;
    return shape_at_end(e->data, e->type);
}

void duct_element_defaults(int type, void* data) {
    if (!duct_type(type)) return;
    std::memset(data, 0, (size_t)flow_element_sizes[type]);
    duct_shape_defaults(shape_at_end(data, type));
    const bool ip = default_units == 1;
    switch (type) {
        case FE_DCT_DWC: {
            auto* d = static_cast<DuctDwcData*>(data);
            d->roughness = 9e-5f;
            d->unit_roughness = ip ? 3 : 4;
            break;
        }
        case FE_DCT_PLR: {
            auto* d = static_cast<DuctPlrData*>(data);
            d->head.expt = 0.5f;
            d->area = 0.01f;
            d->diameter = 0.112838f;
            d->cd = 0.6f;
            d->unit_area = d->unit_diameter = ip ? 1 : 0;
            break;
        }
        case FE_DCT_FCN:
        case FE_DCT_QCN: {
            auto* d = static_cast<DuctPowerData*>(data);
            d->head.coef = 0.01f;
            d->head.expt = 0.5f;
            break;
        }
        case FE_DCT_FAN: {
            FanData* f = &static_cast<DuctFanData*>(data)->fan;
            f->head.expt = 0.5f;
            f->cutoff = 0.1f;
            f->area = 0.01f;
            f->unit_flow[0] = default_flow_units;
            if (ip) f->unit_area = f->unit_pressure[0] = f->unit_revised[0] = 1;
            break;
        }
        case FE_DCT_CMF:
        case FE_DCT_CVF: {
            auto* d = static_cast<DuctForcedData*>(data);
            d->forced.flow = 1.0f;
            d->forced.unit = type == FE_DCT_CMF ? default_flow_units : default_units;
            break;
        }
        case FE_DCT_BDQ:
        case FE_DCT_BDF: {
            PlrDamperData* d = &static_cast<DuctDamperData*>(data)->damper;
            d->head.coef = 0.01f;
            d->head.expt = 0.5f;
            d->coef_neg = 1e-4f;
            d->expt_neg = 0.5f;
            break;
        }
        default:
            break;  // the spline types start without points
    }
}

void (*duct_element_defaults_hook)(int type, void* data) = duct_element_defaults;

int dfe_default_handle(FlowElement* e, int notice) {
    // The working records: one per type, the four spline types sharing one.
    alignas(8) static unsigned char records[10][sizeof(DuctFanData)];
    if (!dfe_defaults_wanted || !e || !duct_type(e->type)) return 1;
    int type = e->type;
    unsigned char* record = records[std::min(type - FE_DFE_FIRST, 9)];
    if (notice == DFE_NOTICE_CREATE) {
        duct_element_defaults(type, record);
        e->data = record;
    } else if (notice == DFE_NOTICE_OK) {
        flow_element_data_store(e, type, record);
    }
    return 1;
}

DuctDefaultHandler dfe_default_handlers[FE_DFE_COUNT] = {
    dfe_default_handle, dfe_default_handle, dfe_default_handle, dfe_default_handle, dfe_default_handle,
    dfe_default_handle, dfe_default_handle, dfe_default_handle, dfe_default_handle, dfe_default_handle,
    dfe_default_handle, dfe_default_handle, dfe_default_handle,
};

int duct_dwc_derive(DuctDwcData* d) {
    if (!(d->shape.hydraulic_diameter > 0)) {
        ERR_REPORT(SEV_ERROR, "Hydraulic diameter must be greater than 0.");
        return 0;
    }
    d->diameter = d->shape.hydraulic_diameter;
    d->area = d->shape.flow_area;
    d->rel_roughness = (float)((double)d->roughness / d->diameter);
    return 1;
}

void duct_plr_area_set(DuctPlrData* d, float area) {
    d->area = area;
    d->diameter = (float)std::sqrt(4.0 * area / PI);
    d->unit_diameter = d->unit_area;
}

void duct_plr_diameter_set(DuctPlrData* d, float diameter) {
    d->diameter = diameter;
    d->area = (float)(0.785398175 * diameter * diameter);
    d->unit_area = d->unit_diameter;
}

int duct_element_derive(FlowElement* e) {
    if (!e || !e->data) return 1;
    void* data = e->data;
    switch (e->type) {
        case FE_DCT_DWC:
            return duct_dwc_derive(static_cast<DuctDwcData*>(data));
        case FE_DCT_PLR: {
            auto* d = static_cast<DuctPlrData*>(data);
            float ct = (float)(d->cd * 1.4142135 * d->area);
            float lam = plr_laminar_coefficient(ct, d->head.expt, d->area, d->diameter, 30, 1);
            if (lam <= 0) return 0;  // reported
            d->head.coef = ct;
            d->head.laminar = lam;
            return 1;
        }
        case FE_DCT_FCN:
            return plr_power_derive(&static_cast<DuctPowerData*>(data)->head, PLR_BASIS_MASS);
        case FE_DCT_QCN:
            return plr_power_derive(&static_cast<DuctPowerData*>(data)->head, PLR_BASIS_VOLUME);
        case FE_DCT_FAN:
            return fan_off_derive(&static_cast<DuctFanData*>(data)->fan);
        case FE_DCT_BDQ:
            return plr_power_derive(&static_cast<DuctDamperData*>(data)->damper.head, PLR_BASIS_VOLUME);
        case FE_DCT_BDF:
            return plr_power_derive(&static_cast<DuctDamperData*>(data)->damper.head, PLR_BASIS_MASS);
        case FE_DCT_FSP:
        case FE_DCT_QSP:
        case FE_DCT_PSF:
        case FE_DCT_PSQ:
            // A new element has no points until its curve dialog gives them.
            if (static_cast<DuctSplineData*>(data)->spline.count >= 4) return 1;
            ERR_REPORT(SEV_ERROR, "Minimum of 4 points required: enter the curve with Edit Curve Data.");
            return 0;
        default:
            return 1;
    }
}

int dfe_name_accept(FlowElement* work, FlowElement** list, const char* name) {
    if (!name[0] || name[0] == ' ') {
        message_box(
            "Empty element name or leading blank in name not permitted.\nYou can either enter a valid name "
            "or "
            "CANCEL.",
            "VOZORAR2", BOX_OK | BOX_ICONSTOP);
        return 0;
    }
    if (elmt_check_new_name(list, name, work->name)) return 0;
    std::strncpy(work->name, name, ELMT_NAME_SIZE - 1);
    work->name[ELMT_NAME_SIZE - 1] = '\0';
    return 1;
}

int duct_fan_curve_check(const FanData* fan) {
    double coef[4];
    if (fan->count > 3 && fan->count <= FAN_POINTS &&
        !fan_curve_fit(coef, fan->flow, fan->revised, fan->count, 3))
        return 1;
    ERR_REPORT(SEV_ERROR, "Valid fan data and curve fit are required.");
    return 0;
}

float duct_dwc_segment_laminar(const DuctDwcData* d, float length, float sllc) {
    double dh = d->diameter, a = d->area;
    if (!(dh > 0 && a > 0)) {
        ERR_REPORT(SEV_ERROR, "Hydraulic diameter and flow area must be greater than 0.");
        return 0.0f;
    }
    double f = a * 0.000544875 / dh;
    double dp = f * f * duct_dwc_loss(d, length, sllc, 30.0, nullptr) / (a * 2.0 * a * RHO);
    if (dp < 1e-10) dp = 1e-10;
    return (float)(f * MU / (dp * RHO));
}

namespace {

// The duct's hydraulic diameter, flow area and relative roughness: the element's copies, or
// its shape's where the copies are not set.
void dwc_geometry(const DuctDwcData* d, double* D, double* A, double* e) {
    *D = d->diameter > 0 ? d->diameter : d->shape.hydraulic_diameter;
    *A = d->area > 0 ? d->area : d->shape.flow_area;
    *e = d->diameter > 0 ? d->rel_roughness : (*D > 0 ? d->roughness / *D : 0.0);
}

// The Reynolds number at which a duct of relative roughness e (above 1e-7), L / D = ld (above 0)
// and other losses C meets phi(Re) = G under Colebrook's law alone. In s = 1/sqrt(f) the loss
// K = ld / s^2 + C at Re^2 K = G gives Re = sqrt(G) s / sqrt(ld + C s^2), so that Colebrook's
// s + 0.868589 ln(2.51 s / Re + e / 3.7) = 0 reads h(s) = s + 0.868589 ln(a sqrt(ld + C s^2) + e / 3.7)
// = 0 with a = 2.51 / sqrt(G): without C its root at once, else by Newton steps within the
// bracket (0, that root], to round-off as friction_factor; its friction factor 1 / s^2 in *f.
// False where the law has no root (no flow turbulent enough).
bool dwc_colebrook_reynolds(double e, double ld, double C, double G, double* re, double* f) {
    if (!(e > 1e-7) || !(ld > 0) || !(G > 0)) return false;
    const double K = 0.868589, a = 2.51 / std::sqrt(G), B = e / 3.7;
    double hi = -K * std::log(a * std::sqrt(ld) + B), s = hi, lo = 0;
    if (!(s > 0)) return false;
    for (int i = 0; C > 0 && i < 100; i++) {
        const double q = std::sqrt(ld + C * s * s), arg = a * q + B;
        const double h = s + K * std::log(arg);
        if (h == 0) break;
        if (h < 0)
            lo = s;
        else
            hi = s;
        double next = s - h / (1.0 + K * a * C * s / (q * arg));
        if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
        const bool done = !(std::fabs(next - s) > 1e-8 * s);
        s = next;
        if (done) break;
    }
    *re = std::sqrt(G) * s / std::sqrt(ld + C * s * s);
    *f = 1.0 / (s * s);
    return std::isfinite(*re);
}

}  // namespace

double duct_dwc_loss(const DuctDwcData* d, double length, double sllc, double reynolds, double* slope,
                     double* friction) {
    double D, A, e;
    dwc_geometry(d, &D, &A, &e);
    const double L = std::max(0.0, length), C = std::max(0.0, sllc);
    double df = 0;
    const double f = friction_factor(e, reynolds, friction ? *friction : 0.0, slope ? &df : nullptr);
    if (friction) *friction = f;
    if (slope) *slope = df * L / D;
    return f * L / D + C;
}

double duct_dwc_flow(const DuctDwcData* d, double length, double sllc, double dP, double rho, double mu,
                     double* dflow) {
    *dflow = 0;
    double D, A, e;
    dwc_geometry(d, &D, &A, &e);
    if (!(D > 0) || !(A > 0) || !(rho > 0) || !(mu > 0)) return 0;
    const double L = std::max(0.0, length);
    // Without length and losses the segment keeps a loss of 1e-3.
    const double C = L > 0 || sllc > 0 ? std::max(0.0, sllc) : 1e-3;
    // In the Reynolds number Re = F D / (A mu) the law reads phi(Re) = K(Re) Re^2 = G with
    // G = 2 rho D^2 |dP| / mu^2; phi rises with Re (also through the blend from 2300 to 3500).
    // Without length the law is F ~ sqrt(dP), taken as the line through its value at 1e-4 Pa
    // below it, so that it keeps a slope at no flow.
    const double DP_LINEAR = 1e-4;
    const double p = std::fabs(dP), sign = dP < 0 ? -1.0 : 1.0;
    const bool linear = !(L > 0) && p < DP_LINEAR;
    const double G = 2.0 * rho * D * D * (linear ? DP_LINEAR : p) / (mu * mu);
    const double b = 64.0 * L / D;  // the laminar friction: f L / D = b / Re
    // phi and dphi/dRe above 2300, where the Newton steps below stay. Each friction factor starts
    // from Colebrook's own at the last Reynolds number: below 3500 the factor returned is the blend
    // ((Re - 2300) fc + (3500 - Re) 64 / Re) / 1200, from which fc is taken back (a start only, so
    // that its round-off near 2300 costs at most a step).
    double f = 0;
    auto phi = [&](double re, double* slope) {
        double dk = 0;
        const double k = duct_dwc_loss(d, L, C, re, &dk, &f);
        if (re < 3500.0) {
            f = (1200.0 * f - (3500.0 - re) * 64.0 / re) / (re - 2300.0);
            if (!(f > 0)) f = 0;
        }
        *slope = dk * re * re + 2.0 * k * re;
        return k * re * re;
    };
    double re, slope;
    if (b * 2300.0 + C * 2300.0 * 2300.0 >= G) {
        // Laminar: b Re + C Re^2 = G.
        re = 2.0 * G / (b + std::sqrt(b * b + 4.0 * C * G));
        slope = b + 2.0 * C * re;
    } else if (const bool colebrook = dwc_colebrook_reynolds(e, L / D, C, G, &re, &f); colebrook && re >= 3500.0) {
        // Its friction factor and slope at that Reynolds number, polished from its own.
        phi(re, &slope);
    } else {
        // Newton steps on phi(Re) = G, held within the bracket of Re known below and above it:
        // below 3500 where Colebrook's law alone meets G there (phi is that law's from 3500 on).
        // They start from the laminar law's Re (at or above the root, no friction factor above
        // 2300 being below 64 / Re) where that is within the bracket, else from Colebrook's; without
        // Colebrook's, from the lesser of the laminar one (the root without length) and that of the
        // loss at 1e5.
        double lo = 2300.0, hi = colebrook ? 3500.0 : HUGE_VAL;
        const double laminar = 2.0 * G / (b + std::sqrt(b * b + 4.0 * C * G));
        if (laminar < hi && (colebrook || laminar <= 2.0 * lo || !(b > 0)))
            re = laminar;
        else if (!colebrook)
            re = std::min(laminar, std::max(2.0 * lo, std::sqrt(G / duct_dwc_loss(d, L, C, 1e5, nullptr))));
        else if (!(re > lo))
            re = 0.5 * (lo + hi);
        bool settled = false;
        for (int i = 0; i < 100 && !settled; i++) {
            const double r = phi(re, &slope) - G;
            if (r == 0) break;
            if (r < 0)
                lo = re;
            else
                hi = re;
            // The steps' errors shrink as squares (about half the square of the last step relative
            // to Re): a step below 1e-9 of Re leaves Re within round-off of the root (its slope
            // that of 1e-9 away).
            const double step = slope > 0 ? r / slope : NAN;
            double next = re - step;
            if (std::fabs(step) <= 1e-9 * re) {
                settled = true;
                next = std::min(std::max(next, lo), hi);
            } else if (!(next > lo && next < hi)) {
                next = std::isfinite(hi) ? 0.5 * (lo + hi) : 2.0 * re;
            }
            re = next;
            if (i == 99) phi(re, &slope);
        }
    }
    const double F = re * A * mu / D;
    // dF/ddP = (A mu / D) dRe/dG dG/ddP.
    const double dF = slope > 0 ? A * mu / D * 2.0 * rho * D * D / (mu * mu) / slope : 0.0;
    if (linear) {
        *dflow = F / DP_LINEAR;
        return sign * F * p / DP_LINEAR;
    }
    *dflow = dF;
    return sign * F;
}
