// Wind pressure profiles: lists, the point refresh, the fits and the evaluation of Cp.
#include "schedules/WindProfile.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "core/Error.h"
#include "core/Parse.h"
#include "elements/FlowElement.h"

WindProfile* wind_profile_list = nullptr;
WindProfile* wind_profile_free_list = nullptr;
WindProfile* wind_profile_lib_list = nullptr;
WindProfile* wind_profile_lib_free_list = nullptr;
int16_t wind_profile_dialog_count = 0;

static int wind_profile_dialog_cancel(void*, WindProfile*, WindProfile**) { return 0; }
int (*wind_profile_dialog_hook)(void* owner, WindProfile* profile,
                                WindProfile** list) = wind_profile_dialog_cancel;

void wind_profiles_reset() {
    wind_profile_list = wind_profile_free_list = nullptr;
    wind_profile_lib_list = wind_profile_lib_free_list = nullptr;
    wind_profile_dialog_count = 0;
}

void wind_profile_defaults(WindProfile* profile) {
    std::memset(profile, 0, sizeof *profile);
    profile->count = 2;
    profile->fit = WIND_FIT_LINEAR;
    profile->angle[0] = 0.0f;
    profile->cp[0] = 1.0f;
    for (int i = 1; i < WIND_PROFILE_SLOTS; i++) {
        profile->angle[i] = 360.0f;
        profile->cp[i] = 0.0f;
    }
}

static void wind_list_set(WindProfile*** list, WindProfile*** free_list) {
    if (library_mode) {
        *list = &wind_profile_lib_list;
        *free_list = &wind_profile_lib_free_list;
    } else {
        *list = &wind_profile_list;
        *free_list = &wind_profile_free_list;
    }
}

WindProfile* wind_profile_new(void* owner) {
    WindProfile work;
    wind_profile_defaults(&work);
    WindProfile **list, **free_list;
    wind_list_set(&list, &free_list);
    PoolBlock** pool = element_pool_select();
    if (!wind_profile_dialog_run(owner, &work, list, pool)) return nullptr;
    return elmt_insert(list, free_list, &work, sizeof work, pool);
}

int wind_profile_edit(void* owner, WindProfile* profile) {
    WindProfile work = *profile;
    WindProfile **list, **free_list;
    wind_list_set(&list, &free_list);
    PoolBlock** pool = element_pool_select();
    if (!wind_profile_dialog_run(owner, &work, list, pool)) return 0;
    return elmt_replace(list, free_list, profile, &work, sizeof work, pool);
}

int wind_profile_dialog_run(void* owner, WindProfile* profile, WindProfile** list, PoolBlock** pool) {
    wind_profile_dialog_count = profile->count;
    int result = wind_profile_dialog_hook(owner, profile, list);
    if (result) wind_profile_fits_update(profile, wind_profile_dialog_count, pool);
    return result;
}

void wind_profile_fits_update(WindProfile* profile, int16_t count, PoolBlock** pool) {
    if (profile->fit == WIND_FIT_SPLINE) {
        if (count != profile->count || !profile->spline) {
            profile->spline = static_cast<SplineRowF**>(pool_alloc(pool, sizeof(SplineRowF*) * count, "a"));
            SplineRowF* rows = static_cast<SplineRowF*>(pool_alloc(pool, sizeof(SplineRowF) * count, "aa"));
            for (int i = 0; i < count; i++) profile->spline[i] = &rows[i];
        }
        profile->cp[count - 1] = profile->cp[0];
        if (!wind_profile_spline_fit(count, profile->angle, profile->cp, profile->spline))
            profile->fit = WIND_FIT_LINEAR;
    } else if (profile->fit == WIND_FIT_TRIG) {
        if (!profile->trig) profile->trig = static_cast<float*>(pool_alloc(pool, sizeof(float) * 4, "cp"));
        wind_profile_trig_fit(count, profile->angle, profile->cp, profile->trig);
    }
    profile->count = count;
}

int wind_profile_points_update(WindProfile* profile, int16_t* count) {
    float* angle = profile->angle;
    float* cp = profile->cp;
    for (int i = 1; i < WIND_PROFILE_ROWS; i++) {
        float a = angle[i], c = cp[i];
        int j = i;
        for (; j > 0 && angle[j - 1] > a; j--) {
            angle[j] = angle[j - 1];
            cp[j] = cp[j - 1];
        }
        angle[j] = a;
        cp[j] = c;
    }
    for (int i = 1; i < WIND_PROFILE_ROWS; i++)
        if (angle[i] >= 360.0f) cp[i] = 0.0f;
    int last = 1;
    while (last < WIND_PROFILE_ROWS && angle[last] < 360.0f) last++;
    int n = last + 1;
    *count = (int16_t)n;
    cp[n - 1] = cp[0];
    for (int i = 1; i < n; i++) {
        if (angle[i] - angle[i - 1] < 1.0f) {
            ERR_REPORT(SEV_ERROR, "Insufficient spacing between points");
            return 0;
        }
    }
    return 1;
}

int spline_system_solve(double** a, double* b, int n) {
    for (int i = 1; i <= n; i++) {
        for (int j = 1; j < i; j++) {
            if (a[i][j] == 0.0) continue;
            a[i][j] *= a[j][j];
            for (int k = j + 1; k <= n; k++) a[i][k] -= a[i][j] * a[j][k];
        }
        if (std::fabs(a[i][i]) < 1.1920929e-7) {
            if (a[i][i] == 0.0) {
                ERR_REPORT(SEV_ERROR, "Zero on the diagonal, row ", fmt_long(i));
                return 1;
            }
            ERR_REPORT(SEV_WARNING, "Near zero on the diagonal, row ", fmt_long(i));
        }
        a[i][i] = 1.0 / a[i][i];
        for (int j = 1; j < i; j++) b[i] -= a[i][j] * b[j];
    }
    b[n] *= a[n][n];
    for (int i = n - 1; i >= 1; i--) {
        double sum = b[i];
        for (int j = i + 1; j <= n; j++) sum -= a[i][j] * b[j];
        b[i] = sum * a[i][i];
    }
    return 0;
}

static float spline_small_zero(double v) { return std::fabs(v) < 1e-12 ? 0.0f : (float)v; }

int wind_profile_spline_fit(int count, const float* x, const float* y, SplineRowF** rows) {
    if (count < 3) {
        ERR_REPORT(SEV_ERROR, "too few data points for spline");
        return 0;
    }
    if (y[0] != y[count - 1]) {
        ERR_REPORT(SEV_ERROR, " Wind pressure profile data is not periodic");
        return 0;
    }
    int n = count - 1;
    // Interval widths and slopes 1..n.
    std::vector<double> dd(n + 1), ss(n + 1);
    for (int i = 1; i <= n; i++) {
        dd[i] = (double)x[i] - x[i - 1];
        ss[i] = ((double)y[i] - y[i - 1]) / dd[i];
    }
    double** a = matrix_new<double>(1, n, 1, n, "spln-c");
    double* b = static_cast<double*>(vector_alloc(0, n, sizeof(double), "spln-S"));
    a[n][n - 1] = dd[n - 1];
    a[n][n] = 2.0 * (dd[n - 1] + dd[n]);
    a[n][1] = dd[n];
    b[n] = 6.0 * (ss[n] - ss[n - 1]);
    a[1][n] = dd[n];
    a[1][1] = 2.0 * (dd[n] + dd[1]);
    a[1][2] = dd[1];
    b[1] = 6.0 * (ss[1] - ss[n]);
    for (int i = 2; i <= n - 1; i++) {
        a[i][i - 1] = dd[i - 1];
        a[i][i] = 2.0 * (dd[i - 1] + dd[i]);
        a[i][i + 1] = dd[i];
        b[i] = 6.0 * (ss[i] - ss[i - 1]);
    }
    int failed = spline_system_solve(a, b, n);
    if (!failed) {
        // Second derivatives at the knots; the last equals the first.
        auto m = [&](int k) { return k == n ? b[1] : b[k + 1]; };
        for (int i = 0; i < n; i++) {
            double h = (double)x[i + 1] - x[i];
            SplineRowF* r = rows[i];
            r->x = spline_small_zero(x[i]);
            r->a = spline_small_zero(y[i]);
            r->b = spline_small_zero(((double)y[i + 1] - y[i]) / h - h * (2.0 * m(i) + m(i + 1)) / 6.0);
            r->c = spline_small_zero(m(i) / 2.0);
            r->d = spline_small_zero((m(i + 1) - m(i)) / (6.0 * h));
        }
        rows[n]->x = x[n];
        rows[n]->a = y[n];
    }
    matrix_free(reinterpret_cast<void**>(a), 1, n, 1, n, sizeof(double), "spln-c");
    vector_free(b, 0, n, sizeof(double), "spln-S");
    return failed ? 0 : 1;
}

int wind_profile_trig_fit(int count, const float* angles, const float* cp, float* coef) {
    float c[5];
    int found = 0;
    float target = 0.0f;
    for (int i = 0; i < count; i++) {
        if (std::fabs(angles[i] - target) < 0.01f) {
            if (found < 5) c[found] = cp[i];
            found++;
            target += 90.0f;
        }
    }
    if (found != 5) return 0;
    coef[0] = c[0] + c[2];
    coef[1] = c[0] - c[2];
    coef[2] = c[1] + c[3];
    coef[3] = c[1] - c[3];
    return 1;
}

float wind_profile_trig_eval(float angle, const float* coef) {
    double theta = angle * 0.0174532925;
    double c = std::cos(theta), s = std::sin(theta);
    double t0 = std::sqrt(std::fabs(c));
    double t1 = std::pow(std::fabs(c), 0.75);
    if (c < 0.0) t1 = -t1;
    double s2 = s * s;
    double t2 = s2 * s2;
    return (float)(0.5 * (coef[0] * t0 + coef[1] * t1 + coef[2] * t2 + coef[3] * s));
}

float wind_profile_cp(const WindProfile* profile, float angle) {
    int n = profile->count;
    if (profile->fit == WIND_FIT_TRIG && profile->trig) return wind_profile_trig_eval(angle, profile->trig);
    // Below a first point above 0 degrees (or past the last) the interpolators would end the
    // program; the profile is periodic, so the nearest end point's Cp is taken.
    if (angle < profile->angle[0]) return profile->cp[0];
    if (angle > profile->angle[n - 1]) return profile->cp[n - 1];
    if (profile->fit == WIND_FIT_SPLINE && profile->spline && n >= 3)
        return interp_spline(angle, n - 1, profile->spline, __FILE__, __LINE__);
    return interp_linear(angle, n, profile->angle, profile->cp, __FILE__, __LINE__);
}
