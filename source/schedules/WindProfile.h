// Wind pressure profiles: Cp of a surface against the wind angle relative to its azimuth,
// with the linear, periodic cubic spline and trigonometric fits and their evaluation.
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "core/Heap.h"
#include "core/OList.h"
#include "core/Utils.h"

enum : int { WIND_PROFILE_SLOTS = 17, WIND_PROFILE_ROWS = 16 };
// Fit kinds; 0 only while the dialog shows all curves.
enum : int16_t { WIND_FIT_ALL = 0, WIND_FIT_LINEAR = 1, WIND_FIT_SPLINE = 2, WIND_FIT_TRIG = 3 };

struct WindProfile {
    WindProfile* next;
    int32_t number;
    int32_t use_count;
    char name[ELMT_NAME_SIZE];
    char description[ELMT_DESC_SIZE];
    float angle[WIND_PROFILE_SLOTS];  // degrees, ascending; slots after the last point hold 360
    float cp[WIND_PROFILE_SLOTS];     // slots after the last point hold 0
    int16_t count;                    // points, 2..17, the last at 360 degrees
    int16_t fit;                      // wind_fit_kind
    SplineRowF** spline;              // `count` rows for fit 2
    float* trig;                      // four coefficients for fit 3
};
static_assert(std::is_standard_layout<WindProfile>::value &&
                  offsetof(WindProfile, next) == offsetof(Elmt, next) &&
                  offsetof(WindProfile, number) == offsetof(Elmt, number) &&
                  offsetof(WindProfile, use_count) == offsetof(Elmt, use_count) &&
                  offsetof(WindProfile, name) == offsetof(Elmt, name),
              "WindProfile must begin with the Elmt fields");

extern WindProfile* wind_profile_list;
extern WindProfile* wind_profile_free_list;
extern WindProfile* wind_profile_lib_list;
extern WindProfile* wind_profile_lib_free_list;
// Point count of the profile in the open dialog; the record takes it on OK.
extern int16_t wind_profile_dialog_count;

// Empties both lists and free chains (the records stay in their pools).
void wind_profiles_reset();

// The "Wind Pressure Profile" dialog on a profile and the head of its list: 1 OK, 0 Cancel.
// It leaves the point count in wind_profile_dialog_count. The default answers Cancel.
extern int (*wind_profile_dialog_hook)(void* owner, WindProfile* profile, WindProfile** list);

// A new profile: no name, 2 points, fit 1, point 0 at 0 degrees with Cp 1.0, slots 1..16 at
// 360 degrees with Cp 0 (the closing Cp is set by the dialog or the reader).
void wind_profile_defaults(WindProfile* profile);
// Runs the dialog on a default profile and inserts a copy into the list of the current side
// on OK. Returns the stored profile or nullptr.
WindProfile* wind_profile_new(void* owner);
// Runs the dialog on a copy and stores it in place on OK. Returns elmt_replace's result
// (nonzero when the name changed), 0 after Cancel.
int wind_profile_edit(void* owner, WindProfile* profile);
// Runs the dialog on the profile; on OK builds the fit's tables from `pool` (see
// wind_profile_fits_update) and gives the profile the dialog's point count. Returns the
// dialog's result.
int wind_profile_dialog_run(void* owner, WindProfile* profile, WindProfile** list, PoolBlock** pool);
// What OK does to the fits with the new point count: fit 2 takes a new table when the count
// changed or there is none, copies the first Cp to the closing point and fits it, falling
// back to fit 1 when the fit fails; fit 3 takes its four coefficients when there are none
// and fits them. Then the profile's count becomes `count`.
void wind_profile_fits_update(WindProfile* profile, int16_t count, PoolBlock** pool);

// Row refresh of the dialog on the 17 slots: sorts the first 16 slots by angle, clears the
// Cp of rows at 360 or more, counts the points into *count, copies the first Cp to the
// closing point and checks that neighbouring points lie at least 1 degree apart.
// Returns 1, or 0 after ERROR "Insufficient spacing between points".
int wind_profile_points_update(WindProfile* profile, int16_t* count);

// Periodic cubic spline through `count` points into rows 0..count-1 of `rows`.
// 1 fitted, 0 refused (ERROR reported).
int wind_profile_spline_fit(int count, const float* angles, const float* cp, SplineRowF** rows);
// Solves A x = b in place (A 1-based n by n, b 1-based, the solution left in b), without
// pivoting. 0 solved, 1 on an exact zero pivot (ERROR).
int spline_system_solve(double** a, double* b, int n);
// Trigonometric coefficients from the points at 0, 90, 180, 270 and 360 degrees.
// 1 fitted, 0 when the points do not have exactly those five angles (coef untouched).
int wind_profile_trig_fit(int count, const float* angles, const float* cp, float* coef);
float wind_profile_trig_eval(float angle, const float* coef);
// Cp at a relative angle in [0, 360). An angle outside the profile's points (a first point
// above 0 degrees) takes the Cp of the nearest end point.
float wind_profile_cp(const WindProfile* profile, float angle);
