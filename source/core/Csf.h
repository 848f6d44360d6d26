// Cubic spline through measured points: fit, evaluation and the shape check of element curves.
#pragma once

// One point of a curve. On segment i (point i to point i+1) the curve is
// y = a + t (b + t (c + t d)) with t = x - x_i, from the coefficients of point i.
// The last point holds only x and a. Callers allocate the points as rows of a zeroed
// matrix of five doubles, so the layout must stay five plain doubles.
struct SplinePoint {
    double x, a, b, c, d;
};

// Shape a checked curve must have: rising, or a fraction 0..1 with flat ends
// (and, for the loading curve, not rising).
enum { CSF_RISING = 1, CSF_FRACTION = 2, CSF_FRACTION_FALLING = 3 };

// Fits b, c and d of points 0..n-2 (x strictly increasing, n at least 4). The end segments
// are straight lines along the end secants. Returns 0 when fitted, 1 when refused (an ERROR
// was reported and no coefficient changed).
int spline_fit(int n, SplinePoint** points);

// Solves the tridiagonal system t (rows 1..n; columns 1 sub, 2 diagonal, 3 super) without
// pivoting; r holds the right-hand sides 1..n and receives the solution. t is overwritten.
void spline_tridiag_solve(int n, double** t, double* r);

// y at x. The segment is searched from *hint and stored back there. Beyond the first and
// last points the end segments continue as straight lines. The slope is given when slope
// is not null, the curvature when both slope and curvature are not null.
double spline_eval(double x, int n, SplinePoint** points, int* hint, double* slope, double* curvature);

// Checks the fitted curve for the shape of the given type, logs what it finds and marks the
// failing segments in flags[0..n-2] and messages[0..n-2] (either may be null).
// Returns 1 when any segment fails, else 0.
int CSFchk(const char* title, int n, SplinePoint** points, int type, int* flags, const char** messages);

// Logs a failed segment and marks it. Returns 1.
int csf_segment_report(const char* message, double x, int segment, int* flags, const char** messages);
