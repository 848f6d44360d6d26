// Duct elements: shape, size and leakage of the cross-section, the defaults of the duct
// types, their default handlers, the values derived when the sheet closes with OK and
// the values a duct segment gets from its element.
#pragma once
#include <cstdint>

#include "elements/ElementData.h"

enum DuctShapeKind : int16_t { DUCT_CIRCLE = 0, DUCT_RECTANGLE = 1, DUCT_OVAL = 2, DUCT_OTHER = 3 };

// Zeroes the shape and fills the defaults of a new duct element: a circle of 0.2 m, no
// leakage; units and leakage unit system from default_units.
void duct_shape_defaults(DuctShape* shape);
// Recomputes the derived geometry from what the shape takes as input (circle: the hydraulic
// diameter; rectangle and oval: the major and minor dimensions, an oval's larger one taken
// as its major; other: perimeter and flow area). Returns 1, or 0 with ERROR "The duct
// dimensions must be greater than 0." when the inputs give no cross-section (the shape is
// then left unchanged).
int duct_shape_update(DuctShape* shape);
// Stores another shape kind and recomputes. Returns duct_shape_update's result.
int duct_shape_kind_set(DuctShape* shape, int kind);

// What one of the two rows of "Duct Dimensions" edits for the shape kind.
struct DuctDimensionRow {
    const char* label;  // "Diameter:", "Width:", ...; "" for the circle's second row
    int category;       // UNITS_LENGTH or UNITS_AREA; 0 for the row the circle lacks
    float* value;       // the field the row stands for; null when the row is " N/A"
    int16_t* unit;
};
DuctDimensionRow duct_dimension_row(DuctShape* shape, int row);
// Stores a value read in row 0 or 1 and recomputes the geometry. 1 stored; 0 when the row
// has no field or the value gives no cross-section (nothing changed).
int duct_dimension_set(DuctShape* shape, int row, float value);

// Leakage: the class reference pressure (1 Pa SI, 248.84 Pa IP) and the class
// R K / dp^0.65 (K 1000 SI, 710.37 IP; class 0 while dp is not above 0).
void duct_leakage_update(DuctShape* shape);
// A class entered: dp becomes the reference pressure and R follows from the class.
void duct_leakage_class_set(DuctShape* shape, float leakage_class);
// SI (0) or IP (1): fields 17 and 18 take it; R and dp stay; the class is recomputed.
void duct_leakage_units_set(DuctShape* shape, int16_t system);

// The shape block at the end of a duct element's data, or null for another type.
DuctShape* duct_shape_of(FlowElement* element);

// Zeroes a block of the duct type's size and fills the defaults of a new element of it.
void duct_element_defaults(int type, void* data);

// Notices of the duct sheet to the default handlers.
enum { DFE_NOTICE_CREATE = 1, DFE_NOTICE_OK = 2 };
// The default handler of every duct type (dfe_default_handlers[type - 28]): while
// dfe_defaults_wanted is 1, CREATE gives the element the type's default record (a static
// working record) and OK moves that record into a block of the receiving side's pool.
// Returns 1.
int dfe_default_handle(FlowElement* element, int notice);

// Values derived when the duct sheet closes with OK (orifice, powerlaw, damper: the
// laminar coefficient; Darcy-Colebrook: the copies of diameter and area and the relative
// roughness; fan: the fan-off orifice; spline: 4 points at least, ERROR "Minimum of 4 points
// required: enter the curve with Edit Curve Data."). Returns 1, or 0 after an ERROR when the data
// give no values (the data are then unchanged).
int duct_element_derive(FlowElement* element);
// Darcy-Colebrook: the copies from the shape and the relative roughness. 0 with ERROR
// when the shape's hydraulic diameter is not above 0.
int duct_dwc_derive(DuctDwcData* data);
// Orifice page: a new area sets the diameter of the circle of that area and its unit
// index; a new diameter sets the area.
void duct_plr_area_set(DuctPlrData* data, float area);
void duct_plr_diameter_set(DuctPlrData* data, float diameter);

// Name check of a duct model page when it is left: an empty name or one beginning with a
// blank gets the message box "Empty element name or leading blank in name not permitted..."
// (caption "VOZORAR2"), any other name elmt_check_new_name against the list, the element's
// present name allowed. Returns 1 with the name stored in the working element, else 0.
int dfe_name_accept(FlowElement* work, FlowElement** list, const char* name);

// The fan-duct page's condition for leaving: more than 3 points and a curve fit.
// Returns 1, or 0 after ERROR "Valid fan data and curve fit are required.".
int duct_fan_curve_check(const FanData* fan);

// Laminar coefficient of a Darcy-Colebrook segment of the length and sum of loss
// coefficients; 0 with ERROR when the element's diameter or area is not above 0.
float duct_dwc_segment_laminar(const DuctDwcData* data, float length, float sllc);
// Loss coefficient of a Darcy-Colebrook segment of the length and sum of loss coefficients at a
// Reynolds number: f L / D + the sum, f = friction_factor (the relative roughness, Re); with
// dK/dRe in *slope when slope is not null. D is the element's hydraulic diameter. With `friction`
// the friction factor starts from *friction (above 0) and is stored there.
double duct_dwc_loss(const DuctDwcData* data, double length, double sllc, double reynolds, double* slope,
                     double* friction = nullptr);
// Mass flow (kg/s, signed as dP) of a Darcy-Colebrook segment at the pressure drop dP (Pa) for
// air of density rho and viscosity mu: dP = K(Re) F^2 / (2 rho A^2) at its own Reynolds number
// Re = F D / (A mu), K from duct_dwc_loss (a segment without length or losses keeps 1e-3).
// dF/ddP in *dflow. 0 for an element without diameter or area.
double duct_dwc_flow(const DuctDwcData* data, double length, double sllc, double dP, double rho, double mu,
                     double* dflow);
