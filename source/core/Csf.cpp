// Cubic spline fit, evaluation and shape check.
#include "core/Csf.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/Error.h"
#include "core/Heap.h"
#include "core/Parse.h"
#include "core/Utils.h"

namespace {

const char* const csf_messages[6] = {"y < 0", "y > 1", "y' <= 0", "y' = 0", "y' > 0", "y' != 0"};
enum { MSG_Y_NEG, MSG_Y_OVER_1, MSG_SLOPE_NOT_POS, MSG_SLOPE_ZERO, MSG_SLOPE_POS, MSG_SLOPE_NOT_ZERO };

void log_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void log_printf(const char* format, ...) {
    if (!log_file) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(log_file, format, args);
    va_end(args);
    std::fflush(log_file);
}

// Reports y > 1 and y < 0 at x.
int range_test(double y, double x, int segment, int* flags, const char** messages) {
    int bad = 0;
    if (y > 1.0) bad = csf_segment_report(csf_messages[MSG_Y_OVER_1], x, segment, flags, messages);
    if (y < 0.0) bad = csf_segment_report(csf_messages[MSG_Y_NEG], x, segment, flags, messages);
    return bad;
}

}  // namespace

void spline_tridiag_solve(int n, double** t, double* r) {
    t[1][2] = 1.0 / t[1][2];
    for (int j = 2; j <= n; j++) {
        t[j][1] *= t[j - 1][2];
        t[j][2] = 1.0 / (t[j][2] - t[j][1] * t[j - 1][3]);
        r[j] -= t[j][1] * r[j - 1];
    }
    r[n] *= t[n][2];
    for (int j = n - 1; j >= 1; j--) r[j] = (r[j] - t[j][3] * r[j + 1]) * t[j][2];
}

int spline_fit(int n_points, SplinePoint** p) {
    // Fewer points leave the end rows of the system overlapping or empty.
    if (n_points < 4) {
        ERR_REPORT(SEV_ERROR, "Too few data points for a spline fit: ", fmt_long(n_points));
        return 1;
    }
    const int n = n_points - 2;
    double* h = vector_new<double>(0, n_points - 2, "spln-dx");
    double* m = vector_new<double>(1, n, "spln-b");
    double** t = matrix_new<double>(1, n, 1, 3, "spln-t");
    auto release = [&]() {
        vector_free(h, 0, n_points - 2, sizeof(double), "spln-dx");
        vector_free(m, 1, n, sizeof(double), "spln-b");
        matrix_free(reinterpret_cast<void**>(t), 1, n, 1, 3, sizeof(double), "spln-t");
    };

    for (int i = 0; i <= n_points - 2; i++) {
        h[i] = p[i + 1]->x - p[i]->x;
        if (h[i] <= 0.0) {
            const char* text =
                h[i] < 0.0 ? "Data points out of order at x = " : "Multiple data points  at x = ";
            ERR_REPORT(SEV_ERROR, text, fmt_float_width((float)p[i + 1]->x, 4));
            release();
            return 1;
        }
    }
    auto secant = [&](int i) { return (p[i + 1]->a - p[i]->a) / h[i]; };

    t[1][2] = 1.0;
    m[1] = secant(0);
    t[n][2] = 1.0;
    m[n] = secant(n_points - 2);
    for (int j = 2; j <= n - 1; j++) {
        t[j][1] = h[j];
        t[j][2] = 2.0 * (h[j - 1] + h[j]);
        t[j][3] = h[j - 1];
        m[j] = 3.0 * (h[j - 1] * secant(j) + h[j] * secant(j - 1));
    }
    spline_tridiag_solve(n, t, m);

    p[0]->b = m[1];
    p[0]->c = p[0]->d = 0.0;
    for (int j = 1; j <= n - 1; j++) {
        const double s = secant(j);
        p[j]->b = m[j];
        p[j]->c = (3.0 * s - 2.0 * m[j] - m[j + 1]) / h[j];
        p[j]->d = (m[j] - 2.0 * s + m[j + 1]) / (h[j] * h[j]);
    }
    p[n]->b = m[n];
    p[n]->c = p[n]->d = 0.0;

    release();
    return 0;
}

double spline_eval(double x, int n, SplinePoint** p, int* hint, double* slope, double* curvature) {
    const int last = n - 2 > 0 ? n - 2 : 0;  // last segment (0 for a single point)
    int k = *hint;
    if (k > last) k = last;
    if (k < 0) k = 0;
    while (k > 0 && x < p[k]->x) k--;
    while (k < last && x >= p[k + 1]->x) k++;

    const SplinePoint& s = *p[k];
    const double t = x - s.x;
    const double y = s.a + t * (s.b + t * (s.c + t * s.d));
    if (slope) {
        *slope = s.b + t * (2.0 * s.c + 3.0 * s.d * t);
        if (curvature) *curvature = 2.0 * s.c + 6.0 * s.d * t;
    }
    *hint = k;
    return y;
}

int csf_segment_report(const char* message, double x, int segment, int* flags, const char** messages) {
    log_printf("     %s at x = %g, segment %d\n", message, x, segment);
    if (flags) flags[segment] = 1;
    if (messages) messages[segment] = message;
    return 1;
}

int CSFchk(const char* title, int n, SplinePoint** p, int type, int* flags, const char** messages) {
    log_printf("CSFchk: %s\n", title);
    for (int i = 0; i <= n - 2; i++) {
        if (flags) flags[i] = 0;
        if (messages) messages[i] = nullptr;
    }
    const bool rising = type == CSF_RISING;
    const bool fraction = type == CSF_FRACTION || type == CSF_FRACTION_FALLING;
    const bool falling = type == CSF_FRACTION_FALLING;

    int bad = 0;
    int hint = 0;
    auto report = [&](int msg, double x, int seg) {
        bad = csf_segment_report(csf_messages[msg], x, seg, flags, messages);
    };
    auto range = [&](double y, double x, int seg) {
        if (range_test(y, x, seg, flags, messages)) bad = 1;
    };
    auto log_turning_point = [](double x, double y) {
        log_printf("    y' = 0 at x = %12.4e, y = %12.4e\n", x, y);
    };

    for (int i = 0; i <= n - 2; i++) {
        const SplinePoint& s = *p[i];
        const double x0 = s.x;
        const double h = p[i + 1]->x - x0;
        double dy = 0.0;
        const double y = spline_eval(x0, n, p, &hint, &dy, nullptr);

        if (s.d != 0.0) {
            if (rising && dy <= 0.0) report(MSG_SLOPE_NOT_POS, x0, i);
            if (fraction) range(y, x0, i);
            if (falling && dy > 0.0) report(MSG_SLOPE_POS, x0, i);
            const double disc = s.c * s.c - 3.0 * s.d * s.b;
            if (disc >= 0.0) {
                const double root = std::sqrt(disc);
                const double roots[2] = {(-root - s.c) / (3.0 * s.d), (root - s.c) / (3.0 * s.d)};
                for (double t : roots) {
                    if (rising) {
                        if (t >= 0.0 && t <= h) report(MSG_SLOPE_ZERO, x0 + t, i);
                    } else if (fraction && t > 1e-5 * h && t < 0.99999 * h) {
                        const double yt = spline_eval(x0 + t, n, p, &hint, nullptr, nullptr);
                        log_turning_point(x0 + t, yt);
                        range(yt, x0 + t, i);
                    }
                }
            }
        } else if (s.c != 0.0) {
            if (rising && dy <= 0.0) report(MSG_SLOPE_NOT_POS, x0, i);
            if (falling && dy > 0.0) report(MSG_SLOPE_POS, x0, i);
            if (fraction) {
                range(y, x0, i);
                const double t = -s.b / (2.0 * s.c);
                if (t > 1e-5 * h && t < 0.99999 * h) {
                    const double yt = s.a + t * (s.b + t * s.c);
                    log_turning_point(x0 + t, yt);
                    range(yt, x0 + t, i);
                }
            }
        } else if (s.b != 0.0) {
            if (rising && dy <= 0.0) report(MSG_SLOPE_NOT_POS, x0, i);
            if (fraction) range(y, x0, i);
            if (falling && dy > 0.0) report(MSG_SLOPE_POS, x0, i);
        } else {
            if (rising) report(MSG_SLOPE_ZERO, x0, i);
            if (fraction) range(y, x0, i);
        }

        if (fraction && i == 0 && dy != 0.0) report(MSG_SLOPE_NOT_ZERO, x0, i);
        if (fraction && i == n - 2 && i != 0) {
            const double xe = p[n - 1]->x;
            double dye = 0.0;
            const double ye = spline_eval(xe, n, p, &hint, &dye, nullptr);
            range(ye, xe, i);
            if (dye != 0.0) report(MSG_SLOPE_NOT_ZERO, xe, i);
        }
    }
    return bad;
}

void points_sort_by_x(float* x, float* y, int n) {
    for (int i = 1; i < n; i++) {
        float xi = x[i], yi = y[i];
        int j = i;
        for (; j > 0 && x[j - 1] > xi; j--) {
            x[j] = x[j - 1];
            y[j] = y[j - 1];
        }
        x[j] = xi;
        y[j] = yi;
    }
}

int points_add(float* x, float* y, int* n, int max, float px, float py) {
    int i = 0;
    while (i < *n && x[i] != px && reals_differ(x[i], px)) i++;
    if (i == *n) {
        if (*n >= max) return -1;
        ++*n;
    }
    x[i] = px;
    y[i] = py;
    points_sort_by_x(x, y, *n);
    for (i = 0; i < *n; i++)
        if (x[i] == px && y[i] == py) return i;
    return -1;
}

int points_delete(float* x, float* y, int* n, int max, int index) {
    if (index < 0 || index >= *n) return -1;
    for (int i = index; i < *n - 1; i++) {
        x[i] = x[i + 1];
        y[i] = y[i + 1];
    }
    --*n;
    for (int i = *n; i < max; i++) x[i] = y[i] = 0.0f;
    if (*n == 0) return -1;
    return index > 0 ? index - 1 : 0;
}

int csf_curve_accept(const char* title, int n, SplinePoint** points, int type) {
    std::vector<int> flags((size_t)n + 1, 0);
    std::vector<const char*> messages((size_t)n + 1, nullptr);
    if (!CSFchk(title, n, points, type, flags.data(), messages.data())) return 1;
    std::string text = "Unacceptable curve fit.";
    for (int i = 0; i <= n - 2; i++) {
        if (!flags[i]) continue;
        char piece[96];
        std::snprintf(piece, sizeof piece, "\n  seg %3d: %s", i, messages[i] ? messages[i] : "");
        if (text.size() + std::strlen(piece) > 256) break;
        text += piece;
    }
    ERR_REPORT(SEV_ERROR, text.c_str());
    return 0;
}

int csf_plot_fill(const char* title, int n, SplinePoint** p, int type, double lo, double hi, int pow10,
                  CsfPlot* out) {
    const double empty = 1e308;
    std::vector<int> flags((size_t)n + 1, 0);
    const int flagged = CSFchk(title, n, p, type, flags.data(), nullptr);
    const double step = (hi - lo) / 1000.0;
    int count = 0;
    for (double s = lo; count < CSF_PLOT_MAX && (s < hi || !reals_differ(s, hi)); s += step) {
        out->x[count++] = s;
        if (step <= 0) break;
    }
    out->count = count;
    out->series = flagged ? 4 : 2;
    std::vector<int> at((size_t)n, -1);  // sample of each point
    int hint = 0, k = 0;
    for (int j = 0; j < count; j++) {
        const double s = out->x[j];
        out->y[1][j] = spline_eval(s, n, p, &hint, nullptr, nullptr);
        out->y[0][j] = out->y[2][j] = out->y[3][j] = empty;
        while (k < n && (s >= p[k]->x || !reals_differ(s, p[k]->x))) {
            out->y[0][j] = p[k]->a;
            at[k++] = j;
        }
    }
    if (flagged)
        for (int i = 0; i <= n - 2; i++) {
            if (!flags[i] || at[i] < 0) continue;
            out->y[2][at[i]] = p[i]->a;
            int end = at[i + 1] >= 0 ? at[i + 1] : count - 1;
            for (int j = at[i]; j <= end; j++) out->y[3][j] = out->y[1][j];
        }
    if (pow10)
        for (int j = 0; j < count; j++) out->x[j] = std::pow(10.0, out->x[j]);
    return flagged;
}

SplineCurve::SplineCurve(const double* x, const double* y, int count, bool report)
    : n(count > 0 ? count : 0), p((size_t)n + 1, SplinePoint{}), rows((size_t)n + 1) {
    bool rising = true;
    for (int i = 0; i < n; i++) {
        p[(size_t)i].x = x[i];
        p[(size_t)i].a = y[i];
        rows[(size_t)i] = &p[(size_t)i];
        if (i > 0 && !(x[i] > x[i - 1])) rising = false;
    }
    rows[(size_t)n] = &p[(size_t)n];
    if (n >= 4 && (rising || report)) fit = spline_fit(n, rows.data()) == 0;
}

double SplineCurve::piece(int i, double at, double* slope) const {
    const SplinePoint &a = p[(size_t)i], &b = p[(size_t)i + 1];
    if (fit) {
        int hint = i;
        double s = 0;
        const double v = spline_eval(at, n, const_cast<SplinePoint**>(rows.data()), &hint, &s, nullptr);
        if (slope) *slope = s;
        return v;
    }
    const double span = b.x - a.x;
    if (slope) *slope = span > 0 ? (b.a - a.a) / span : 0.0;
    return span > 0 ? a.a + (b.a - a.a) * (at - a.x) / span : b.a;
}

double SplineCurve::value(double at, double* slope) const {
    if (n < 2) {
        if (slope) *slope = 0;
        return n == 1 ? p[0].a : 0.0;
    }
    if (fit) {
        // The piece spline_eval takes, found by halves: the last that begins at or below x (the
        // first for an x below them all).
        int lo = 0, hi = n - 2;
        while (lo < hi) {
            const int mid = (lo + hi + 1) / 2;
            if (at >= p[(size_t)mid].x)
                lo = mid;
            else
                hi = mid - 1;
        }
        const SplinePoint& s = p[(size_t)lo];
        const double t = at - s.x;
        if (slope) *slope = s.b + t * (2.0 * s.c + 3.0 * s.d * t);
        return s.a + t * (s.b + t * (s.c + t * s.d));
    }
    // The first piece that reaches x, else the last.
    for (int i = 0; i + 1 < n; i++)
        if (at <= p[(size_t)i + 1].x) return piece(i, at, slope);
    return piece(n - 2, at, slope);
}

double SplineCurve::inverse(double y, double* slope) const {
    double s = 0;
    if (slope) *slope = 0;
    if (n < 2) return n == 1 ? p[0].x : 0.0;
    for (int i = 0; i + 1 < n; i++) {
        const SplinePoint &a = p[(size_t)i], &b = p[(size_t)i + 1];
        if (!(std::min(a.a, b.a) <= y && y <= std::max(a.a, b.a))) continue;
        // Newton steps held within the piece, halving where a step leaves what is left of it.
        double lo = a.x, hi = b.x, at = a.a != b.a ? a.x + (y - a.a) / (b.a - a.a) * (b.x - a.x) : a.x;
        const double rising = b.a >= a.a ? 1.0 : -1.0;
        for (int k = 0; k < 200; k++) {
            const double r = (piece(i, at, &s) - y) * rising;
            if (r == 0) break;
            if (r < 0)
                lo = at;
            else
                hi = at;
            double next = s != 0 ? at - (r * rising) / s : NAN;
            if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
            if (next == at || std::fabs(next - at) <= 1e-15 * std::fabs(b.x - a.x)) {
                at = next;
                break;
            }
            at = next;
        }
        piece(i, at, &s);
        if (slope) *slope = s;
        return at;
    }
    // Beyond the points' values: along the straight end piece nearer to y.
    const bool first = std::fabs(y - p[0].a) <= std::fabs(y - p[(size_t)n - 1].a);
    const int i = first ? 0 : n - 2;
    const SplinePoint& end = p[first ? 0 : (size_t)n - 1];
    piece(i, end.x, &s);
    if (slope) *slope = s;
    return s != 0 ? end.x + (y - end.a) / s : end.x;
}
