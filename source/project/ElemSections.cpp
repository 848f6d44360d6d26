// Airflow, duct and control super element sections.
#include "project/ElemSections.h"
#include "core/Printf.h"

#include <cfloat>
#include <cstddef>
#include <cstring>

#include "contaminants/ControlNode.h"
#include "contaminants/SuperElement.h"
#include "core/Cycles.h"
#include "core/Error.h"
#include "core/OList.h"
#include "core/Parse.h"
#include "core/Reader.h"
#include "core/Units.h"
#include "core/Utils.h"
#include "elements/AfeModels.h"
#include "elements/DctElmt.h"
#include "elements/ElementData.h"
#include "elements/FlowElement.h"
#include "model/Levelw.h"
#include "project/CtrlSections.h"
#include "project/Sections.h"
#include "project/SharedWriters.h"
#include "zaroredaz/Layers.h"

FlowElement** flow_element_numbers = nullptr;
int32_t flow_element_numbers_count = 0;
FlowElement** duct_element_numbers = nullptr;
int32_t duct_element_numbers_count = 0;
SuperElement** super_element_numbers = nullptr;
int32_t super_element_numbers_count = 0;

void elem_numbers_free() {
    flow_element_numbers = section_numbers_free(flow_element_numbers, flow_element_numbers_count, "AfeLst");
    duct_element_numbers = section_numbers_free(duct_element_numbers, duct_element_numbers_count, "DfeLst");
    super_element_numbers = section_numbers_free(super_element_numbers, super_element_numbers_count, "SELst");
    flow_element_numbers_count = duct_element_numbers_count = super_element_numbers_count = 0;
}

namespace {

const char* const invalid_unit = "Invalid unit number, element ";

// A zeroed block from the pool.
void* pool_record(PoolBlock** pool, size_t size, const char* tag) {
    section_pool_ready(pool);
    void* p = pool_alloc(pool, size, tag);
    std::memset(p, 0, size);
    return p;
}

// ---- data lines as tables of fields ----

// 'f' a real, 'u' a unit index of the category, 's' a plain 16-bit word; the name a refusal
// gives it.
struct Field {
    char kind;
    uint16_t offset;
    int8_t category;
    const char* name;
};
struct Line {
    const Field* fields;
    int count;
};

#define FF(T, m, name) \
    { 'f', (uint16_t)offsetof(T, m), 0, name }
#define FU(T, m, c, name) \
    { 'u', (uint16_t)offsetof(T, m), (int8_t)(c), name }
#define FS(T, m, name) \
    { 's', (uint16_t)offsetof(T, m), 0, name }
#define PLR3(T)                                                                       \
    FF(T, head.laminar, "laminar coefficient"), FF(T, head.coef, "flow coefficient"), \
        FF(T, head.expt, "flow exponent")
#define LINE(a) \
    { a, (int)(sizeof a / sizeof a[0]) }

constexpr int AREA = UNITS_AREA, LEN = UNITS_LENGTH, PD = UNITS_PRESSURE_DIFFERENCE,
              MFR = UNITS_MASS_FLOW_RATE, VFR = UNITS_VOLUMETRIC_FLOW_RATE;

const Field orfc[] = {PLR3(PlrOrfcData),
                      FF(PlrOrfcData, area, "area"),
                      FF(PlrOrfcData, diameter, "hydraulic diameter"),
                      FF(PlrOrfcData, cd, "discharge coefficient"),
                      FF(PlrOrfcData, reynolds, "transition Reynolds number"),
                      FU(PlrOrfcData, unit_area, AREA, "area unit"),
                      FU(PlrOrfcData, unit_diameter, LEN, "diameter unit")};
const Field leak[] = {PLR3(PlrLeakData),
                      FF(PlrLeakData, cd, "discharge coefficient"),
                      FF(PlrLeakData, dp_ref, "reference pressure difference"),
                      FF(PlrLeakData, area_item, "leakage area"),
                      FF(PlrLeakData, area_length, "leakage area per length"),
                      FF(PlrLeakData, area_area, "leakage area per area"),
                      FU(PlrLeakData, unit_item, AREA, "leakage area unit"),
                      FU(PlrLeakData, unit_length, UNITS_PER_UNIT_LENGTH, "length unit"),
                      FU(PlrLeakData, unit_area, UNITS_PER_UNIT_AREA, "area unit"),
                      FU(PlrLeakData, unit_dp, UNITS_PRESSURE, "pressure unit")};
const Field conn[] = {PLR3(PlrConnData), FF(PlrConnData, area, "area"),
                      FF(PlrConnData, cd, "discharge coefficient"),
                      FU(PlrConnData, unit_area, AREA, "area unit")};
const Field power[] = {PLR3(PlrOrfcData)};  // the PlrData head alone
const Field test1[] = {PLR3(PlrTest1Data), FF(PlrTest1Data, dp, "pressure difference"),
                       FF(PlrTest1Data, flow, "flow"), FU(PlrTest1Data, unit_dp, PD, "pressure unit"),
                       FU(PlrTest1Data, unit_flow, MFR, "flow unit")};
const Field test2[] = {PLR3(PlrTest2Data),
                       FF(PlrTest2Data, dp1, "first pressure difference"),
                       FF(PlrTest2Data, flow1, "first flow"),
                       FF(PlrTest2Data, dp2, "second pressure difference"),
                       FF(PlrTest2Data, flow2, "second flow"),
                       FU(PlrTest2Data, unit_dp1, PD, "first pressure unit"),
                       FU(PlrTest2Data, unit_flow1, MFR, "first flow unit"),
                       FU(PlrTest2Data, unit_dp2, PD, "second pressure unit"),
                       FU(PlrTest2Data, unit_flow2, MFR, "second flow unit")};
const Field crack[] = {PLR3(PlrCrackData), FF(PlrCrackData, length, "length"),
                       FF(PlrCrackData, width, "width"), FU(PlrCrackData, unit_length, LEN, "length unit"),
                       FU(PlrCrackData, unit_width, LEN, "width unit")};
const Field stair[] = {PLR3(PlrStairData),
                       FF(PlrStairData, height, "height"),
                       FF(PlrStairData, area, "area"),
                       FF(PlrStairData, density, "occupant density"),
                       FS(PlrStairData, treads, "treads"),
                       FU(PlrStairData, unit_area, AREA, "area unit"),
                       FU(PlrStairData, unit_height, LEN, "height unit")};
const Field shaft[] = {PLR3(PlrShaftData),
                       FF(PlrShaftData, height, "height"),
                       FF(PlrShaftData, area, "area"),
                       FF(PlrShaftData, perimeter, "perimeter"),
                       FF(PlrShaftData, roughness, "roughness"),
                       FU(PlrShaftData, unit_area, AREA, "area unit"),
                       FU(PlrShaftData, unit_height, LEN, "height unit"),
                       FU(PlrShaftData, unit_perimeter, LEN, "perimeter unit"),
                       FU(PlrShaftData, unit_roughness, LEN, "roughness unit")};
const Field damper[] = {PLR3(PlrDamperData), FF(PlrDamperData, coef_neg, "negative flow coefficient"),
                        FF(PlrDamperData, expt_neg, "negative flow exponent")};
const Field qab[] = {FF(QfrData, a, "a"), FF(QfrData, b, "b")};
const Field qcrack[] = {FF(QfrCrackData, a, "a"),
                        FF(QfrCrackData, b, "b"),
                        FF(QfrCrackData, length, "length"),
                        FF(QfrCrackData, width, "width"),
                        FF(QfrCrackData, depth, "depth"),
                        FS(QfrCrackData, bends, "bends"),
                        FU(QfrCrackData, unit_length, LEN, "length unit"),
                        FU(QfrCrackData, unit_width, LEN, "width unit"),
                        FU(QfrCrackData, unit_depth, LEN, "depth unit")};
const Field qtest2[] = {FF(QfrTest2Data, a, "a"),
                        FF(QfrTest2Data, b, "b"),
                        FF(QfrTest2Data, dp1, "first pressure difference"),
                        FF(QfrTest2Data, flow1, "first flow"),
                        FF(QfrTest2Data, dp2, "second pressure difference"),
                        FF(QfrTest2Data, flow2, "second flow"),
                        FU(QfrTest2Data, unit_dp1, PD, "first pressure unit"),
                        FU(QfrTest2Data, unit_flow1, MFR, "first flow unit"),
                        FU(QfrTest2Data, unit_dp2, PD, "second pressure unit"),
                        FU(QfrTest2Data, unit_flow2, MFR, "second flow unit")};
const Field door[] = {PLR3(DorData),
                      FF(DorData, dt_min, "minimum temperature difference"),
                      FF(DorData, height, "height"),
                      FF(DorData, width, "width"),
                      FF(DorData, cd, "discharge coefficient"),
                      FU(DorData, unit_dt, UNITS_TEMPERATURE_DIFFERENCE, "temperature difference unit"),
                      FU(DorData, unit_height, LEN, "height unit"),
                      FU(DorData, unit_width, LEN, "width unit")};
const Field pl2[] = {PLR3(DorPl2Data),
                     FF(DorPl2Data, height2, "top height"),
                     FF(DorPl2Data, height, "height"),
                     FF(DorPl2Data, width, "width"),
                     FF(DorPl2Data, cd, "discharge coefficient"),
                     FU(DorPl2Data, unit_height, LEN, "height unit"),
                     FU(DorPl2Data, unit_width, LEN, "width unit")};
const Field cmf[] = {FF(ForcedFlowData, flow, "flow"), FU(ForcedFlowData, unit, MFR, "flow unit")};
const Field cvf[] = {FF(ForcedFlowData, flow, "flow"), FU(ForcedFlowData, unit, VFR, "flow unit")};
const Field fan1[] = {PLR3(FanData), FF(FanData, density, "air density"),
                      FF(FanData, max_flow, "maximum flow"), FF(FanData, shutoff, "shut-off pressure"),
                      FF(FanData, cutoff, "cut-off ratio")};
const Field fan2[] = {FF(FanData, a[0], "first coefficient"),   FF(FanData, a[1], "second coefficient"),
                      FF(FanData, a[2], "third coefficient"),   FF(FanData, a[3], "fourth coefficient"),
                      FS(FanData, count, "point count"),        FF(FanData, area, "area"),
                      FU(FanData, unit_area, AREA, "area unit")};
const Field dwc[] = {FF(DuctDwcData, roughness, "roughness"), FF(DuctDwcData, reserved, "reserved value"),
                     FU(DuctDwcData, unit_roughness, LEN, "roughness unit")};
const Field dplr[] = {PLR3(DuctPlrData),
                      FF(DuctPlrData, area, "area"),
                      FF(DuctPlrData, diameter, "hydraulic diameter"),
                      FF(DuctPlrData, cd, "discharge coefficient"),
                      FU(DuctPlrData, unit_area, AREA, "area unit"),
                      FU(DuctPlrData, unit_diameter, LEN, "diameter unit")};
const Field shape1[] = {FF(DuctShape, hydraulic_diameter, "hydraulic diameter"),
                        FF(DuctShape, perimeter, "perimeter"),
                        FF(DuctShape, flow_area, "flow area"),
                        FF(DuctShape, major, "major dimension"),
                        FF(DuctShape, minor, "minor dimension"),
                        FF(DuctShape, reserved, "reserved value"),
                        FF(DuctShape, leakage_rate, "leakage rate"),
                        FF(DuctShape, leakage_dp, "leakage pressure difference")};
const Field shape2[] = {FS(DuctShape, shape, "shape"),
                        FU(DuctShape, unit_diameter, LEN, "diameter unit"),
                        FU(DuctShape, unit_perimeter, LEN, "perimeter unit"),
                        FU(DuctShape, unit_area, AREA, "area unit"),
                        FU(DuctShape, unit_major, LEN, "major dimension unit"),
                        FU(DuctShape, unit_minor, LEN, "minor dimension unit"),
                        FS(DuctShape, leakage_units, "leakage unit"),
                        FU(DuctShape, unit_dp, PD, "pressure unit")};

// How a type's data are laid out in the file.
enum Form : int8_t { FORM_LINE, FORM_FAN, FORM_SPLINE, FORM_SUPER };
struct TypeForm {
    Form form;
    Line line;             // FORM_LINE: the one data line
    int32_t shape_offset;  // duct types: offset of the DuctShape, else -1
};

#define LF(a) \
    { FORM_LINE, LINE(a), -1 }
#define DLF(a, T) \
    { FORM_LINE, LINE(a), (int32_t)offsetof(T, shape) }
const TypeForm type_forms[FE_TYPE_COUNT] = {
    LF(orfc),
    LF(leak),
    LF(leak),
    LF(leak),
    LF(conn),
    LF(power),
    LF(power),
    LF(test1),
    LF(test2),
    LF(crack),
    LF(stair),
    LF(shaft),
    LF(damper),
    LF(damper),
    LF(qab),
    LF(qab),
    LF(qcrack),
    LF(qtest2),
    LF(door),
    LF(pl2),
    LF(cmf),
    LF(cvf),
    {FORM_FAN, {nullptr, 0}, -1},  // 22 fan_fan
    {FORM_SPLINE, {nullptr, 0}, -1},
    {FORM_SPLINE, {nullptr, 0}, -1},  // 23, 24
    {FORM_SPLINE, {nullptr, 0}, -1},
    {FORM_SPLINE, {nullptr, 0}, -1},  // 25, 26
    {FORM_SUPER, {nullptr, 0}, -1},   // 27 sup_afe
    DLF(dwc, DuctDwcData),
    DLF(dplr, DuctPlrData),
    DLF(power, DuctPowerData),
    DLF(power, DuctPowerData),
    {FORM_FAN, {nullptr, 0}, (int32_t)offsetof(DuctFanData, shape)},  // 32 dct_fan
    DLF(cmf, DuctForcedData),
    DLF(cvf, DuctForcedData),
    DLF(damper, DuctDamperData),
    DLF(damper, DuctDamperData),
    {FORM_SPLINE, {nullptr, 0}, (int32_t)offsetof(DuctSplineData, shape)},  // 37 .. 40
    {FORM_SPLINE, {nullptr, 0}, (int32_t)offsetof(DuctSplineData, shape)},
    {FORM_SPLINE, {nullptr, 0}, (int32_t)offsetof(DuctSplineData, shape)},
    {FORM_SPLINE, {nullptr, 0}, (int32_t)offsetof(DuctSplineData, shape)},
};
#undef LF
#undef DLF

template <class T>
T& field_at(void* base, uint16_t offset) {
    return *reinterpret_cast<T*>(static_cast<char*>(base) + offset);
}

// " v v v\n" with the lead given.
void line_write(FILE* f, const void* base, const Line& line, const char* lead = " ") {
    std::fputs(lead, f);
    for (int k = 0; k < line.count; k++) {
        const Field& fd = line.fields[k];
        void* p = const_cast<void*>(base);
        if (k > 0) std::fputc(' ', f);
        if (fd.kind == 'f')
            file_printf(f, "%g", field_at<float>(p, fd.offset));
        else
            file_printf(f, "%d", (int)field_at<int16_t>(p, fd.offset));
    }
    std::fputc('\n', f);
}

// Reads the line's fields, the first from the next line. A unit outside its category is
// ERROR + referrer and stays 0.
void line_read(void* base, const Line& line, int32_t referrer) {
    for (int k = 0; k < line.count; k++) {
        const Field& fd = line.fields[k];
        int mode = k == 0 ? 1 : 0;
        if (fd.kind == 'f') {
            field_at<float>(base, fd.offset) = read_float(mode, fd.name);
        } else {
            int32_t v = fd.kind == 'u' ? read_int(mode, fd.name)
                                       : section_short_read(mode, fd.name, "element", referrer);
            if (fd.kind == 'u' && !section_unit_valid(fd.category, v)) {
                section_value_refuse(invalid_unit, referrer, v);
                v = 0;
            }
            field_at<int16_t>(base, fd.offset) = (int16_t)v;
        }
    }
}

const Line shape_line1 = LINE(shape1);
const Line shape_line2 = LINE(shape2);

// ---- the special forms ----

void fan_write(FILE* f, const FanData* d) {
    line_write(f, d, LINE(fan1));
    line_write(f, d, LINE(fan2));
    int count = d->count < 0 ? 0 : d->count < (int)FAN_POINTS ? (int)d->count : (int)FAN_POINTS;
    for (int k = 0; k < count; k++)
        file_printf(f, "  %g %d %g %d %g %d\n", d->flow[k], (int)d->unit_flow[k], d->pressure[k],
                     (int)d->unit_pressure[k], d->revised[k], (int)d->unit_revised[k]);
}

// Where each of a fan's two value lines ends, for a refusal of its values.
int64_t fan_line_place[2] = {0, 0};

void fan_read(FanData* d, int32_t i) {
    line_read(d, LINE(fan1), i);
    if (section_values_checked) fan_line_place[0] = reader_tell();
    line_read(d, LINE(fan2), i);
    if (section_values_checked) fan_line_place[1] = reader_tell();
    if (d->count < 0 || d->count > FAN_POINTS) {
        section_value_refuse("Invalid point count, element ", i, d->count);
        d->count = 0;
        return;
    }
    auto unit = [&](int category) -> int16_t {
        const int32_t u = read_int(0, "unit index");
        if (section_unit_valid(category, u)) return (int16_t)u;
        section_value_refuse(invalid_unit, i, u);
        return 0;
    };
    for (int k = 0; k < d->count; k++) {
        d->flow[k] = read_float(1, "flow");
        d->unit_flow[k] = unit(MFR);
        d->pressure[k] = read_float(0, "pressure");
        d->unit_pressure[k] = unit(PD);
        d->revised[k] = read_float(0, "revised pressure");
        d->unit_revised[k] = unit(PD);
    }
}

int spline_category(int type, int axis) {
    // x / y of F vs P, Q vs P, P vs F, P vs Q.
    static const int8_t categories[4][2] = {{PD, MFR}, {PD, VFR}, {MFR, PD}, {VFR, PD}};
    int k = type >= FE_DCT_FSP ? type - FE_DCT_FSP : type - FE_CSF_FSP;
    return categories[k][axis];
}

void spline_write(FILE* f, const SplineData* d) {
    int32_t count = d->x && d->y && d->count > 0 ? d->count : 0;
    file_printf(f, " %d %d %d\n", (int)count, (int)d->unit_x, (int)d->unit_y);
    for (int32_t k = 0; k < count; k++) file_printf(f, "  %g %g\n", d->x[k], d->y[k]);
}

void spline_read(SplineData* d, int type, int32_t i, PoolBlock** pool) {
    int32_t count = read_int(1, "point count");
    const int32_t ux = read_int(0, "x unit");
    if (section_unit_valid(spline_category(type, 0), ux))
        d->unit_x = (int16_t)ux;
    else
        section_value_refuse(invalid_unit, i, ux);
    const int32_t uy = read_int(0, "y unit");
    if (section_unit_valid(spline_category(type, 1), uy))
        d->unit_y = (int16_t)uy;
    else
        section_value_refuse(invalid_unit, i, uy);
    if (count < 0 || count > SPLINE_POINTS_MAX || !section_items_fit(count, pool, sizeof(float))) {
        section_value_refuse("Invalid point count, element ", i, count);
        return;
    }
    d->count = count;
    if (count == 0) return;
    d->x = static_cast<float*>(pool_record(pool, sizeof(float) * (size_t)count, "X"));
    d->y = static_cast<float*>(pool_record(pool, sizeof(float) * (size_t)count, "Y"));
    for (int32_t k = 0; k < count; k++) {
        d->x[k] = read_float(1, "x");
        d->y[k] = read_float(0, "y");
    }
}

void super_write(FILE* f, const SuperAfeHead* head) {
    int32_t m = 0, schedulable = 0;
    for (const SuperAfeNode* n = head ? head->first : nullptr; n; n = n->next) {
        m++;
        if (n->schedulable) schedulable = n->element ? n->element->number : 0;
    }
    file_printf(f, "  %d %d %d\n", (int)m, (int)schedulable, head ? (int)head->unit : 0);
    for (const SuperAfeNode* n = head ? head->first : nullptr; n; n = n->next)
        file_printf(f, "  %d %g %d\n", n->element ? (int)n->element->number : 0, n->rel_elev,
                     (int)n->filtered);
}

// Members keep their element numbers until the section is in; a number must name an element
// of the section (1..count).
void super_read(SuperAfeHead* head, int32_t i, int32_t count, PoolBlock** pool) {
    int32_t m = read_int(1, "member count");
    int32_t schedulable = read_int(0, "schedulable member");
    const int64_t schedulable_at = section_token_mark();
    const int32_t unit = read_int(0, "length unit");
    if (section_unit_valid(LEN, unit))
        head->unit = (int16_t)unit;
    else
        section_value_refuse(invalid_unit, i, unit);
    if (m < 0 || !section_count_fits(m)) {
        section_value_refuse("Invalid member count, element ", i, m);
        return;
    }
    SuperAfeNode** tail = &head->first;
    for (int32_t k = 0; k < m; k++) {
        auto* node = static_cast<SuperAfeNode*>(pool_record(pool, sizeof(SuperAfeNode), "afe_sll"));
        int32_t number = read_int(1, "member element number");
        const int64_t number_at = section_token_mark();
        node->rel_elev = read_float(0, "relative elevation");
        section_code_store(&node->filtered, read_int(0, "filtered flag"), 0, 1, "filtered flag",
                           "airflow element", i);
        node->schedulable = number == schedulable ? 1 : 0;
        *tail = node;
        tail = &node->next;
        if (number < 1 || number > count) {
            section_value_refuse_at(number_at, "Invalid element number, element ", i, number);
            return;
        }
        node->element_number = number;
    }
    // The schedulable member is one of the members, or none: the path's schedule and control
    // node act on it alone.
    bool found = schedulable == 0;
    for (const SuperAfeNode* node = head->first; node && !found; node = node->next) found = node->schedulable;
    if (!found)
        section_value_refuse_at(schedulable_at, "Invalid schedulable member, airflow element ", i,
                                schedulable);
}

// The path icon an airflow element gives its paths: small or large, one-way or two-way; a fan
// takes the icon of its path's orientation as well. A duct element keeps the same codes.
bool element_icon_valid(int32_t icon, int type) {
    switch (icon) {
        case CELL_PATH_SMALL:
        case CELL_PATH_TWOWAY_SMALL:
        case CELL_PATH_LARGE:
        case CELL_PATH_TWOWAY_LARGE:
            return true;
        case CELL_PATH_FAN_V:
        case CELL_PATH_FAN_V_AMBIENT:
        case CELL_PATH_FAN_H:
        case CELL_PATH_FAN_H_AMBIENT:
            return type >= FE_FAN_CMF && type <= FE_FAN_FAN;
        default:
            return false;
    }
}

const char* type_keyword(int type) {
    return type >= 0 && type <= FE_TYPE_COUNT ? flow_element_keywords[type] : "";
}

// Data of one element: the type's lines, then a duct type's shape lines.
void element_data_write(FILE* f, const FlowElement* e) {
    const TypeForm& form = type_forms[e->type];
    void* d = e->data;
    switch (form.form) {
        case FORM_LINE:
            line_write(f, d, form.line);
            break;
        case FORM_FAN:
            fan_write(f, static_cast<FanData*>(d));
            break;
        case FORM_SPLINE:
            spline_write(f, static_cast<SplineData*>(d));
            break;
        case FORM_SUPER:
            super_write(f, static_cast<SuperAfeHead*>(d));
            break;
    }
    if (form.shape_offset >= 0)
        write_duct_shape(reinterpret_cast<const DuctShape*>(static_cast<char*>(d) + form.shape_offset), f);
}

// Where the model's own values end, before the duct shape's lines (a reader_tell()).
int64_t element_data_place = 0;

// Where the first line of the duct shape read last ends (a reader_tell()).
int64_t shape_line1_place = 0;

// The values an orifice's laminar coefficient or a duct's relative roughness is derived from at
// read: one no model can use is refused naming the element, the field, the value, the line
// (values_place ends the model's values) and the file. True when they are usable.
bool derived_values_usable(const FlowElement* e, int64_t values_place) {
    const PlrData* head = nullptr;
    float area = 0;
    switch (e->type) {
        case FE_PLR_ORFC: {
            const auto* d = static_cast<const PlrOrfcData*>(e->data);
            if (!section_value_require(d->reynolds >= 0, values_place, "Element", e->name, "Reynolds number",
                                       d->reynolds, "below 0"))
                return false;
            head = &d->head;
            area = d->area;
            break;
        }
        case FE_DCT_PLR: {
            const auto* d = static_cast<const DuctPlrData*>(e->data);
            head = &d->head;
            area = d->area;
            break;
        }
        case FE_DCT_DWC: {
            const float dh = static_cast<const DuctDwcData*>(e->data)->shape.hydraulic_diameter;
            return section_value_require(dh > 0, shape_line1_place, "Element", e->name, "hydraulic diameter",
                                         dh, "m not above 0");
        }
        default:
            return true;
    }
    return section_value_require(head->coef > 0, values_place, "Element", e->name, "flow coefficient",
                                 head->coef, "not above 0") &&
           section_value_require(head->expt > 0, values_place, "Element", e->name, "flow exponent",
                                 head->expt, "not above 0") &&
           section_value_require(area > 0, values_place, "Element", e->name, "area", area, "m2 not above 0");
}

// An orifice's hydraulic diameter and laminar coefficient are worked out again at read from its
// other values (the diameter of its area; the coefficient from that diameter, the area, the flow
// coefficient and exponent and the transition Reynolds number), replacing those its line holds.
// A value held otherwise than it is worked out, beyond what writing it rounds (6 digits), is
// named in a WARNING with the value that replaces it, its line and the file.
struct HeldValues {
    float diameter, laminar;
};

bool held_otherwise(float held, float worked, double tolerance) {
    const double d = (double)held - worked;
    return !((d < 0 ? -d : d) <= tolerance * (worked < 0 ? -(double)worked : worked));
}

__attribute__((noinline)) void held_value_replaced(const FlowElement* e, const char* field, float held, float worked,
                                                   const char* unit, const char* how, int64_t place) {
    char text[512];
    std::snprintf(text, sizeof text, "Element %s: %s %g%s replaced by %g%s, %s, in line %lld of %s", e->name, field,
                  (double)held, unit, (double)worked, unit, how, (long long)reader_line_at(place),
                  reader_file_path());
    error_report(SEV_WARNING, __FILE__, __LINE__, text, "");
}

void held_values_compare(const FlowElement* e, const HeldValues& held, int64_t place) {
    const auto* d = static_cast<const PlrOrfcData*>(e->data);
    static_assert(offsetof(PlrOrfcData, diameter) == offsetof(DuctPlrData, diameter), "one layout");
    if (held_otherwise(held.diameter, d->diameter, 1e-4))
        held_value_replaced(e, "hydraulic diameter", held.diameter, d->diameter, " m", "the diameter of its area",
                            place);
    if (held_otherwise(held.laminar, d->head.laminar, 1e-3))
        held_value_replaced(e, "laminar coefficient", held.laminar, d->head.laminar, "",
                            "worked out from its other values", place);
}

// Where the values of the element read last end (a reader_tell()).
int64_t element_values_place = 0;

// Once an element's values have passed their rows: the values an orifice or a Darcy-Colebrook
// duct works out again, when those they come from are usable; a value held otherwise than it is
// worked out is named.
void worked_out_values_take(FlowElement* e) {
    const int type = e->type;
    if (type != FE_PLR_ORFC && type != FE_DCT_DWC && type != FE_DCT_PLR) return;
    if (section_errors() || !derived_values_usable(e, element_values_place)) return;
    const auto* d = static_cast<const PlrOrfcData*>(e->data);
    const HeldValues held{d->diameter, d->head.laminar};
    flow_element_read_derive(e);
    if (type != FE_DCT_DWC) held_values_compare(e, held, element_values_place);
}

void element_data_read(FlowElement* e, int32_t i, int32_t count, PoolBlock** pool) {
    const int type = e->type;
    const TypeForm& form = type_forms[type];
    size_t size = type == FE_SUP_AFE ? sizeof(SuperAfeHead) : (size_t)flow_element_sizes[type];
    void* d = pool_record(pool, size, flow_element_data_tags[type]);
    e->data = d;
    switch (form.form) {
        case FORM_LINE:
            line_read(d, form.line, i);
            break;
        case FORM_FAN:
            fan_read(static_cast<FanData*>(d), i);
            break;
        case FORM_SPLINE:
            spline_read(static_cast<SplineData*>(d), type, i, pool);
            break;
        case FORM_SUPER:
            super_read(static_cast<SuperAfeHead*>(d), i, count, pool);
            break;
    }
    // The stair's treads: 0 closed, 1 open, as its dialog sets them and its model reads them.
    if (type == FE_PLR_STAIR &&
        !section_code_valid(static_cast<PlrStairData*>(d)->treads, 0, 1, "treads", "airflow element", i))
        static_cast<PlrStairData*>(d)->treads = 0;
    const int64_t values_place = reader_tell();
    if (section_values_checked) element_data_place = values_place;
    if (form.shape_offset >= 0)
        read_duct_shape(reinterpret_cast<DuctShape*>(static_cast<char*>(d) + form.shape_offset), i);
    element_values_place = values_place;
}

}  // namespace

int read_duct_shape(DuctShape* shape, int32_t element) {
    int before = error_report(ERR_COUNT_READ, __FILE__, __LINE__, "");
    line_read(shape, shape_line1, element);
    shape_line1_place = reader_tell();
    line_read(shape, shape_line2, element);
    // 0 circle, 1 rectangle, 2 oval, 3 other.
    if (!section_code_valid(shape->shape, 0, 3, "shape", "duct element", element)) shape->shape = 0;
    // The unit system (0 SI, 1 IP) also serves as the index of the pressure unit.
    if (shape->leakage_units < 0 || shape->leakage_units > 1) {
        section_value_refuse(invalid_unit, element, shape->leakage_units);
        shape->leakage_units = 0;
    }
    return error_report(ERR_COUNT_READ, __FILE__, __LINE__, "") != before ? 1 : 0;
}

int32_t write_flow_elements(FlowElement* first, FILE* f, int duct) {
    int32_t n = 0;
    for (FlowElement* e = first; e; e = e->next) e->number = ++n;
    section_count_write(f, n, duct ? "duct elements:" : "flow elements:");
    for (FlowElement* e = first; e; e = e->next) {
        file_printf(f, "%d %u %s %s\n", (int)e->number, (unsigned)e->icon, type_keyword(e->type), e->name);
        description_write(f, e->description);
        if (e->type < 0 || e->type >= FE_TYPE_COUNT) {
            ERR_REPORT(SEV_ERROR, "Invalid element type ", fmt_long(e->type));
            continue;
        }
        if (!e->data && e->type != FE_SUP_AFE) {
            section_invalid_report("Missing element data, element ", e->number);
            continue;
        }
        element_data_write(f, e);
    }
    section_end_write(f);
    return n;
}

// Refuses a super element that contains itself, directly or through others (ERROR with its
// name).
static void super_afe_cycle_check(FlowElement** numbers, int32_t n) {
    int32_t at = cycle_first(n, [&](int32_t i, auto visit) {
        FlowElement* e = numbers[i];
        if (!e || e->type != FE_SUP_AFE || !e->data) return;
        for (SuperAfeNode* node = static_cast<SuperAfeHead*>(e->data)->first; node; node = node->next)
            visit(node->element_number);
    });
    if (at > 0 && numbers[at]) ERR_REPORT(SEV_ERROR, "Super element contains itself: ", numbers[at]->name);
}

// Refuses a control super element that contains itself through its super nodes, directly or
// through others (ERROR with its name).
static void control_super_cycle_check(SuperElement** numbers, int32_t n) {
    int32_t at = cycle_first(n, [&](int32_t i, auto visit) {
        SuperElement* e = numbers[i];
        for (int32_t k = 1; e && e->nodes && k <= e->count; k++) {
            ControlNode* node = e->nodes[k];
            if (node && node->kind == CTRL_SUP && node->data)
                if (SuperElement* inner = static_cast<ControlSuperNodeData*>(node->data)->element)
                    visit(inner->number);
        }
    });
    if (at > 0 && numbers[at])
        ERR_REPORT(SEV_ERROR, "Control super element contains itself: ", numbers[at]->name);
}

// An airflow type in a duct section, or a duct type in an airflow section, is refused: the lists
// of each kind take only their own types (a super element's members resolve in the airflow list).
static bool section_type_fits(int type, int duct) {
    return duct ? type >= FE_DFE_FIRST : type < FE_DFE_FIRST;
}

int32_t read_flow_elements(FlowElement** head, PoolBlock** pool, int duct) {
    FlowElement**& numbers = duct ? duct_element_numbers : flow_element_numbers;
    int32_t& numbers_count = duct ? duct_element_numbers_count : flow_element_numbers_count;
    const char* tag = duct ? "DfeLst" : "AfeLst";
    numbers = section_numbers_free(numbers, numbers_count, tag);
    int32_t n = section_count_read("Invalid element count: ");
    numbers = section_numbers_alloc<FlowElement>(n, tag);
    numbers_count = n;
    elmt_tail_reset();
    for (int32_t i = 1; i <= n; i++) {
        auto* e = static_cast<FlowElement*>(pool_record(pool, sizeof(FlowElement), "afe"));
        numbers[i] = e;
        section_record_number_read(i, "Element number mis-match: ");
        e->number = i;
        const int32_t icon = read_int(0, "icon");
        char word[ELMT_NAME_SIZE];
        if (!read_token(word, 0, sizeof word)) word[0] = '\0';
        e->type = (int16_t)section_keyword_index(word, flow_element_keywords);
        if (element_icon_valid(icon, e->type))
            e->icon = (uint8_t)icon;
        else
            section_code_refuse("icon", duct ? "duct element" : "airflow element", i, icon);
        if (e->type == FE_DOR_DOOR || e->type == FE_DOR_PL2) {
            if (e->icon == 23)
                e->icon = 24;
            else if (e->icon == 25)
                e->icon = 27;
        }
        if (!read_token(e->name, 0, sizeof e->name)) e->name[0] = '\0';
        description_read(e->description, sizeof e->description);
        if (e->type >= FE_TYPE_COUNT)
            ERR_REPORT(SEV_ERROR, "Invalid element type ", fmt_long(e->type));
        else if (!section_type_fits(e->type, duct))
            ERR_REPORT(SEV_ERROR, duct ? "Not a duct element: " : "Not an airflow element: ", e->name);
        else {
            element_data_read(e, i, n, pool);
            const int64_t places[] = {element_data_place, fan_line_place[0], fan_line_place[1]};
            const bool held = section_bounds_check(BOUND_ELEMENT, e->type, e->data, places, "Element", e->name);
            // Two openings lie inside the door: each at most half its height from the middle.
            if (held && e->type == FE_DOR_PL2) {
                const auto* d = static_cast<const DorPl2Data*>(e->data);
                section_value_check(d->height2 >= 0 && d->height2 <= 0.5f * d->height, element_data_place, "Element",
                                    e->name, "distance of the openings from the middle", d->height2,
                                    "m outside 0 to half the height");
            }
            if (held && duct)
                if (const DuctShape* shape = duct_shape_of(e))
                    section_bounds_check(BOUND_DUCT_SHAPE, shape->shape, shape, &shape_line1_place, "Element",
                                         e->name);
            worked_out_values_take(e);
        }
        elmt_append_sorted(head, e);
        if (section_errors()) break;
    }
    section_end_read();
    if (!duct && !section_errors()) {
        for (int32_t i = 1; i <= n; i++) {
            FlowElement* e = numbers[i];
            if (!e || e->type != FE_SUP_AFE || !e->data) continue;
            for (SuperAfeNode* node = static_cast<SuperAfeHead*>(e->data)->first; node; node = node->next)
                if (node->element_number >= 1 && node->element_number <= n)
                    node->element = numbers[node->element_number];
        }
        super_afe_cycle_check(numbers, n);
    }
    return n;
}

int32_t write_super_elements(SuperElement* first, FILE* f) {
    int32_t n = 0;
    for (SuperElement* e = first; e; e = e->next) e->number = ++n;
    section_count_write(f, n, "control super elements:");
    if (n > 0) std::fputs("! #   f  in out  nn  ni name\n", f);
    for (SuperElement* e = first; e; e = e->next) {
        int32_t icons = 0;
        for (LevelIcon* p = e->level ? e->level->icons : nullptr; p; p = p->next) icons++;
        file_printf(f, "%3d %3d", (int)e->number, (int)e->flags);
        file_printf(f, " %3d", e->input ? (int)e->input->number : 0);
        file_printf(f, " %3d", e->output ? (int)e->output->number : 0);
        file_printf(f, " %3d %3d %s\n", (int)e->count, (int)icons, e->name);
        description_write(f, e->description);
        write_control_nodes(f, e->count, e->nodes, 1);
        for (LevelIcon* p = e->level ? e->level->icons : nullptr; p; p = p->next)
            file_printf(f, " %3d %3d %3d %3d\n", (int)p->code, (int)p->col, (int)p->row, (int)p->number);
    }
    section_end_write(f);
    return n;
}

int32_t read_super_elements(SuperElement** head, Species* species, PoolBlock** pool) {
    super_element_numbers = section_numbers_free(super_element_numbers, super_element_numbers_count, "SELst");
    int32_t n = section_count_read("Invalid super element count: ");
    super_element_numbers = section_numbers_alloc<SuperElement>(n, "SELst");
    super_element_numbers_count = n;
    elmt_tail_reset();
    const char* const invalid_subnode = "Invalid sub-node number, super element ";
    SectionMarks icon_places;  // of the element's drawing, for its phantom icons' numbers
    for (int32_t i = 1; i <= n; i++) {
        auto* e = static_cast<SuperElement*>(pool_record(pool, sizeof(SuperElement), "ctrlse"));
        super_element_numbers[i] = e;
        section_record_number_read(i, "Element number mis-match: ");
        e->number = i;
        // Bit 0 the element passed its check, bit 1 its drawing holds sensors.
        const int32_t flags = read_int(0, "flags");
        if (section_flags_valid(flags, 0x3, "flags", "control super element", i)) e->flags = (uint16_t)flags;
        int32_t in = read_int(0, "input member");
        int32_t out = read_int(0, "output member");
        const int64_t ports_at = section_token_mark();
        read_int(0, "sub-node count");  // nn: the sub-node section has its own count
        int32_t icons = section_short_read(0, "icon count", "control super element", i);
        const int64_t icons_at = section_token_mark();
        if (!read_token(e->name, 0, sizeof e->name)) e->name[0] = '\0';
        description_read(e->description, (int)sizeof e->description);

        e->count = read_control_nodes(pool, &e->capacity, species, &e->nodes);
        if (section_ref_valid_at(ports_at, in, e->count, invalid_subnode, i) && in > 0) e->input = e->nodes[in];
        if (section_ref_valid_at(ports_at, out, e->count, invalid_subnode, i) && out > 0)
            e->output = e->nodes[out];
        e->n_inputs = e->input ? 1 : 0;

        if (icons < 0 || !section_items_fit(icons, pool, sizeof(LevelIcon))) {
            section_value_refuse_at(icons_at, "Invalid icon count, super element ", i, icons);
            icons = 0;
        }
        // Sub-nodes that stopped at a faulty one leave the reader inside them: the icon lines
        // are not there to read.
        const bool subnodes_whole = e->count <= 0 || e->nodes[e->count] != nullptr;
        if (icons > 0 && subnodes_whole) {
            auto* level = static_cast<Level*>(pool_record(pool, sizeof(Level), "SElevel"));
            std::strcpy(level->name, "SEsketch");
            e->level = level;
            LevelIcon** tail = &level->icons;
            icon_places.start((size_t)icons);
            for (int32_t k = 0; k < icons; k++) {
                auto* icon = static_cast<LevelIcon*>(pool_record(pool, sizeof(LevelIcon), "icon"));
                const int32_t code = read_int(1, "icon code");
                // The drawing is of the control layer.
                if (section_code_valid(code, CELL_LINK_H, CELL_SUBNODE_IN, "icon code",
                                       "control super element", i))
                    icon->code = (CellCode)code;
                icon->col = section_short_read(0, "icon column", "control super element", i);
                icon->row = section_short_read(0, "icon row", "control super element", i);
                icon->number = read_int(0, "number");
                icon_places.set((size_t)k);
                *tail = icon;
                tail = &icon->next;
            }
        }
        elmt_append_sorted(head, e);
        super_element_link_nodes(e, &icon_places);
        if (section_errors()) break;
    }
    section_end_read();
    if (!section_errors()) control_super_cycle_check(super_element_numbers, n);
    return n;
}

void super_element_link_nodes(SuperElement* element, const SectionMarks* icon_places) {
    if (!element) return;
    size_t k = 0;
    if (element->level)
        for (LevelIcon* icon = element->level->icons; icon; icon = icon->next, k++) {
            if (icon->code != CELL_PHANTOM_NODE || icon->number <= 0) continue;
            ControlNode* node =
                icon->number <= element->count && element->nodes ? element->nodes[icon->number] : nullptr;
            if (node)
                node->phantom_count++;
            else
                section_value_refuse_at(icon_places ? icon_places->at(k) : -1,
                                        "Invalid sub-node number, super element ", element->number,
                                        icon->number);
        }
    control_inputs_link(element->nodes, element->count);
}
