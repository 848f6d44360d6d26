// Cubic spline through measured points: fit, evaluation and the shape check of element curves.
#pragma once
#include <cstdint>
#include <vector>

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

// Curve points held as two float arrays. Sorts by ascending x, moving y along.
void points_sort_by_x(float* x, float* y, int n);
// Add: a point whose x equals px (or does not differ by reals_differ) takes px and py, else
// the point is appended while *n is below max. Sorts. Returns the index of (px, py), or -1
// when the points are full.
int points_add(float* x, float* y, int* n, int max, float px, float py);
// Removes point `index`, zeroes the slots from the new count up to max - 1 and returns the
// point to select next (the one before; the first stays first), -1 when none is left.
int points_delete(float* x, float* y, int* n, int max, int index);

// A curve through points for evaluation: the cubic spline of spline_fit through 4 points or
// more, else straight lines between the points in their order. Beyond the first and the last
// point the end pieces continue as straight lines. Points whose x do not rise strictly are
// not fitted (straight lines) without a word, or, with `report`, fitted by spline_fit, which
// reports them.
class SplineCurve {
  public:
    SplineCurve(const double* x, const double* y, int n, bool report = false);
    SplineCurve(const SplineCurve&) = delete;
    SplineCurve& operator=(const SplineCurve&) = delete;
    int count() const { return n; }
    bool fitted() const { return fit; }
    // The fitted points (for checks and plots); meaningful when fitted().
    SplinePoint** points() { return rows.data(); }
    // y at x, with dy/dx in *slope when slope is not null.
    double value(double at, double* slope) const;
    // An x at which the curve reaches y, with dy/dx there in *slope: on the first piece whose
    // ends hold y between them, else along the straight end piece nearer to y.
    double inverse(double y, double* slope) const;

  private:
    int n;
    bool fit = false;
    std::vector<SplinePoint> p;
    std::vector<SplinePoint*> rows;
    // y and dy/dx on piece i at x.
    double piece(int i, double at, double* slope) const;
};

// OK check of a fitted curve with CSFchk: 1 when no segment fails; else ERROR
// "Unacceptable curve fit." followed by "\n  seg %3d: %s" for each failing segment while
// the text stays within 256 characters, and 0.
int csf_curve_accept(const char* title, int n, SplinePoint** points, int type);

enum { CSF_PLOT_MAX = 1100 };
// Samples of a fitted curve for a chart: series 0 the points (the y of each point at the
// first sample that reaches its x, 1e308 elsewhere), series 1 the curve, and with a failing
// segment series 2 (the points that start a failing segment) and 3 (the curve along it).
struct CsfPlot {
    int32_t count;   // samples
    int32_t series;  // 2, or 4 with a failing segment
    double x[CSF_PLOT_MAX];
    double y[4][CSF_PLOT_MAX];  // 1e308: no value
};
// Samples from lo to hi in steps of a thousandth of the range (hi itself within
// reals_differ); with pow10 set the sample's x is 10 raised to it. Returns 1 when any
// segment fails the check of `type`.
int csf_plot_fill(const char* title, int n, SplinePoint** points, int type, double lo, double hi, int pow10,
                  CsfPlot* out);
