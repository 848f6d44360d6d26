// Dense linear equations.
#include "core/Linear.h"

#include <cmath>

#include "core/Error.h"
#include "core/Parse.h"

void vec_axpy(int count, double factor, const double* x, double* y) {
    for (int k = 0; k < count; k++) y[k] += factor * x[k];
}

double vec_dot(int count, const double* x, const double* y) {
    double sum = 0.0;
    for (int k = 0; k < count; k++) sum += x[k] * y[k];
    return sum;
}

int lu_factor(double** a, int n) {
    for (int i = 1; i <= n; i++) {
        for (int r = 1; r < i; r++) {
            if (a[i][r] == 0.0) continue;
            a[i][r] *= a[r][r];
            vec_axpy(n - r, -a[i][r], &a[r][r + 1], &a[i][r + 1]);
        }
        if (std::fabs(a[i][i]) < LINEAR_NEAR_ZERO) {
            if (a[i][i] == 0.0) {
                ERR_REPORT(SEV_ERROR, "Zero on the diagonal, row ", fmt_long(i));
                return 1;
            }
            ERR_REPORT(SEV_ERROR, "Near zero on the diagonal, row ", fmt_long(i));
        }
        a[i][i] = 1.0 / a[i][i];
    }
    return 0;
}

void lu_solve(double** a, double* b, int n) {
    for (int i = 2; i <= n; i++) b[i] -= vec_dot(i - 1, &a[i][1], &b[1]);
    if (n < 1) return;
    b[n] *= a[n][n];
    for (int i = n - 1; i >= 1; i--) b[i] = (b[i] - vec_dot(n - i, &a[i][i + 1], &b[i + 1])) * a[i][i];
}

int matrix_invert_scaled(double** out, double** matrix, const float* scale, double* work, int count) {
    const int n = count - 1;
    for (int i = 1; i <= n; i++)
        if (matrix[i][i] <= LINEAR_NEAR_ZERO) matrix[i][i] = 1e-6;
    if (lu_factor(matrix, n)) return 1;
    for (int j = 1; j <= n; j++) {
        for (int k = 1; k <= count; k++) work[k] = 0.0;
        work[j] = 1.0;
        lu_solve(matrix, work, n);
        for (int i = 1; i <= n; i++) out[i][j] = work[i];
    }
    for (int i = 1; i <= n; i++)
        for (int j = 1; j <= n; j++) out[i][j] *= scale[j];
    return 0;
}
