#include "model/DuctSummary.h"

#include <cmath>

#include "core/Parse.h"
#include "core/Units.h"
#include "elements/DctElmt.h"
#include "elements/FlowElement.h"
#include "model/Ducts.h"

namespace {

// A display unit index that the category has (an index of another category falls back to 0).
int unit_in(int category, int unit) { return unit >= 0 && unit < units_count(category) ? unit : 0; }

struct Columns {
    DuctSummaryText* out;
    int digits;
    void line(const char* label, const std::string& value, const char* unit) {
        out->labels += label;
        out->labels += "\n";
        out->values += value + "\n";
        out->units += unit;
        out->units += "\n";
    }
    void heading(const char* label) { line(label, "", ""); }
    void plain(const char* label, double v) { line(label, fmt_real(v, digits), ""); }
    void measured(const char* label, double si, int category, int unit) {
        unit = unit_in(category, unit);
        line(label, fmt_real(units_convert(si, 1, category, unit), digits), units_name(category, unit));
    }
};

const char* duct_type_name(int type) {
    switch (type) {
        case FE_DCT_DWC:
            return "Darcy-Colebrook resistance";
        case FE_DCT_PLR:
            return "Orifice resistance model";
        case FE_DCT_FCN:
            return "Powerlaw model - Mass flow";
        case FE_DCT_QCN:
            return "Powerlaw model - Volume flow";
        case FE_DCT_FAN:
            return "Fan element";
        case FE_DCT_CMF:
            return "Constant mass flow";
        case FE_DCT_CVF:
            return "Constant volume flow";
        case FE_DCT_BDQ:
            return "Backdraft damper - Volume flow";
        case FE_DCT_BDF:
            return "Backdraft damper - Mass flow";
        case FE_DCT_FSP:
        case FE_DCT_QSP:
        case FE_DCT_PSF:
        case FE_DCT_PSQ:
            return "Cubic Spline Fit";
    }
    return "INVALID TYPE";
}

const char* duct_type_formula(int type) {
    switch (type) {
        case FE_DCT_FCN:
        case FE_DCT_BDF:
            return "F = C(dP)^n";
        case FE_DCT_QCN:
        case FE_DCT_BDQ:
            return "Q = C(dP)^n";
        case FE_DCT_FAN:
            return "Cubic polynomial fit";
        case FE_DCT_FSP:
            return "F vs P";
        case FE_DCT_QSP:
            return "Q vs P";
        case FE_DCT_PSF:
            return "P vs F";
        case FE_DCT_PSQ:
            return "P vs Q";
    }
    return "";
}

void shape_rows(Columns& c, DuctShape* s) {
    static const char* const shapes[] = {"circle", "rectangle", "oval"};
    c.line("Shape", s->shape >= 0 && s->shape <= 2 ? shapes[s->shape] : "other", "");
    switch (s->shape) {
        case DUCT_CIRCLE:
            c.measured("  Diameter", s->hydraulic_diameter, UNITS_LENGTH, s->unit_diameter);
            break;
        case DUCT_RECTANGLE:
            c.measured("  Width", s->major, UNITS_LENGTH, s->unit_major);
            c.measured("  Height", s->minor, UNITS_LENGTH, s->unit_minor);
            break;
        case DUCT_OVAL:
            c.measured("  Major dimension", s->major, UNITS_LENGTH, s->unit_major);
            c.measured("  Minor dimension", s->minor, UNITS_LENGTH, s->unit_minor);
            break;
        default:
            c.measured("  Perimeter", s->perimeter, UNITS_LENGTH, s->unit_perimeter);
            c.measured("  Flow area", s->flow_area, UNITS_AREA, s->unit_area);
    }
    const int rate_unit = unit_in(UNITS_DUCT_LEAKAGE_RATE, s->leakage_units);
    c.measured("Leakage rate", s->leakage_rate, UNITS_DUCT_LEAKAGE_RATE, rate_unit);
    c.measured("  at dP static of", s->leakage_dp, UNITS_PRESSURE_DIFFERENCE, s->unit_dp);
    // No pressure gives no class (rather than a division by zero).
    const double k = rate_unit == 0 ? 1000.0 : 710.37;
    s->leakage_class =
        s->leakage_dp > 0 ? (float)(s->leakage_rate * k / std::pow((double)s->leakage_dp, 0.65)) : 0.0f;
    c.line("Leakage class", fmt_real(s->leakage_class, c.digits), rate_unit == 0 ? "SI" : "IP");
}

}  // namespace

void duct_element_summary_text(FlowElement* e, DuctSummaryText* out) {
    *out = DuctSummaryText{};
    if (!e) return;
    out->type = duct_type_name(e->type);
    out->formula = duct_type_formula(e->type);
    if (!e->data || e->type < FE_DFE_FIRST || e->type >= FE_DFE_FIRST + FE_DFE_COUNT) return;
    Columns c{out, 6};
    switch (e->type) {
        case FE_DCT_DWC: {
            auto* d = static_cast<DuctDwcData*>(e->data);
            c.measured("Roughness", d->roughness, UNITS_LENGTH, d->unit_roughness);
            break;
        }
        case FE_DCT_PLR: {
            auto* d = static_cast<DuctPlrData*>(e->data);
            c.measured("Cross sectional area", d->area, UNITS_AREA, d->unit_area);
            c.measured("Hydraulic diameter", d->diameter, UNITS_LENGTH, d->unit_diameter);
            c.plain("Flow exponent", d->head.expt);
            c.plain("Discharge coefficient", d->cd);
            break;
        }
        case FE_DCT_FCN:
        case FE_DCT_QCN: {
            auto* d = static_cast<DuctPowerData*>(e->data);
            c.plain("Flow coefficient (C)", d->head.coef);
            c.plain("Flow exponent (n)", d->head.expt);
            break;
        }
        case FE_DCT_FAN: {
            auto* d = static_cast<DuctFanData*>(e->data);
            c.heading("Fan-off Conditions");
            c.plain("  Cut-off ratio", d->fan.cutoff);
            c.measured("  Equivalent orifice area", d->fan.area, UNITS_AREA, d->fan.unit_area);
            break;
        }
        case FE_DCT_CMF:
        case FE_DCT_CVF: {
            auto* d = static_cast<DuctForcedData*>(e->data);
            c.measured("Design maximum flow rate", d->forced.flow,
                       e->type == FE_DCT_CMF ? UNITS_MASS_FLOW_RATE : UNITS_VOLUMETRIC_FLOW_RATE,
                       d->forced.unit);
            break;
        }
        case FE_DCT_BDQ:
        case FE_DCT_BDF: {
            auto* d = static_cast<DuctDamperData*>(e->data);
            c.heading("dP > 0");
            c.plain("  Flow coefficient (C)", d->damper.head.coef);
            c.plain("  Flow exponent (n)", d->damper.head.expt);
            c.heading("dP < 0");
            c.plain("  Flow coefficient (C)", d->damper.coef_neg);
            c.plain("  Flow exponent (n)", d->damper.expt_neg);
            break;
        }
        default:
            break;
    }
    shape_rows(c, duct_shape_of(e));
}

int duct_segment_summary_text(const DuctSegment* duct, DuctSummaryText* out) {
    *out = DuctSummaryText{};
    out->labels =
        "Duct segment volume\nDuct flow area\nSurface area\n\nLeakage rate\n  at given static "
        "pressure\n\n-or- "
        "Leakage class\n";
    DuctElementValues v{};
    if (!duct || !duct->element || !duct_compute_element_values(duct, &v)) {
        out->values = out->units = "n/a";
        return 0;
    }
    DuctSummaryText cols;
    Columns k{&cols, 3};
    k.measured("", v.volume, UNITS_VOLUME, v.unit_segment);
    k.measured("", v.flow_area, UNITS_AREA, v.unit_segment);
    k.measured("", v.surface, UNITS_AREA, v.unit_segment);
    k.heading("");
    k.measured("", v.leakage_rate, UNITS_DUCT_LEAKAGE_RATE, v.leakage_units);
    k.measured("", v.leakage_dp, UNITS_PRESSURE_DIFFERENCE, v.unit_dp);
    k.heading("");
    k.plain("", v.leakage_class);
    out->values = cols.values;
    out->units = cols.units;
    return 1;
}
