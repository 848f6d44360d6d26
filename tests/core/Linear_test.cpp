// Dense LU factors, substitution and the scaled inverse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/Heap.h"
#include "core/Linear.h"

namespace {

// A 1-based n by n matrix as the callers allocate it.
struct Matrix {
    int n;
    double** a;
    explicit Matrix(const std::vector<std::vector<double>>& rows) : n((int)rows.size()) {
        a = matrix_new<double>(1, n, 1, n, "test matrix");
        for (int i = 1; i <= n; i++)
            for (int j = 1; j <= n; j++) a[i][j] = rows[i - 1][j - 1];
    }
    ~Matrix() { matrix_free(reinterpret_cast<void**>(a), 1, n, 1, n, sizeof(double), "test matrix"); }
};

struct Vector {
    int n;
    double* v;
    explicit Vector(const std::vector<double>& values) : n((int)values.size()) {
        v = vector_new<double>(1, n, "test vector");
        for (int i = 1; i <= n; i++) v[i] = values[i - 1];
    }
    ~Vector() { vector_free(v, 1, n, sizeof(double), "test vector"); }
};

std::vector<std::vector<double>> zeros(int n) {
    return std::vector<std::vector<double>>(n, std::vector<double>(n, 0.0));
}

int error_count_now() { return error_report(ERR_COUNT_READ, "", 0, ""); }

}  // namespace

TEST(Linear, AxpyAndDotOverTheGivenCount) {
    double x[4] = {1, 2, 3, 4}, y[4] = {10, 20, 30, 40};
    vec_axpy(3, -2.0, x + 1, y);
    EXPECT_EQ(std::vector<double>(y, y + 4), (std::vector<double>{6, 14, 22, 40}));
    vec_axpy(0, 5.0, x, y);
    EXPECT_EQ(y[0], 6.0);
    EXPECT_EQ(vec_dot(3, x, x + 1), 1 * 2 + 2 * 3 + 3 * 4);
    EXPECT_EQ(vec_dot(0, x, y), 0.0);
}

TEST(Linear, TwoByTwoFactorsAndSolves) {
    ReporterReset reset;
    Matrix m({{2, 1}, {4, 3}});
    ASSERT_EQ(lu_factor(m.a, 2), 0);
    // Multiplier 2 below the diagonal, U = (2, 1; 0, 1) with the reciprocals 0.5 and 1 on it.
    EXPECT_DOUBLE_EQ(m.a[1][1], 0.5);
    EXPECT_DOUBLE_EQ(m.a[1][2], 1.0);
    EXPECT_DOUBLE_EQ(m.a[2][1], 2.0);
    EXPECT_DOUBLE_EQ(m.a[2][2], 1.0);
    Vector b({3, 7});
    lu_solve(m.a, b.v, 2);
    EXPECT_DOUBLE_EQ(b.v[1], 1.0);
    EXPECT_DOUBLE_EQ(b.v[2], 1.0);
    EXPECT_EQ(error_count_now(), 0);
}

TEST(Linear, SolvesSystemsWithKnownSolutions) {
    struct Case {
        std::vector<std::vector<double>> a;
        std::vector<double> x;
    };
    const Case cases[] = {
        {{{4, -2, 1}, {-2, 4, -2}, {1, -2, 4}}, {1, 2, 3}},
        // zeros below the diagonal are skipped, zeros that fill in are not
        {{{3, 0, 0, 1}, {0, 2, 1, 0}, {1, 0, 5, 2}, {0, 1, 0, 4}}, {-1, 0.5, 2, -3}},
        {{{1e3, 2, 0}, {1, 1e-3, 5}, {0, 7, -1}}, {0.25, -4, 8}},
        {{{5}}, {-1.5}},
    };
    for (const Case& c : cases) {
        ReporterReset reset;
        const int n = (int)c.x.size();
        std::vector<double> rhs(n, 0.0);
        for (int i = 0; i < n; i++)
            for (int j = 0; j < n; j++) rhs[i] += c.a[i][j] * c.x[j];
        Matrix m(c.a);
        Vector b(rhs);
        ASSERT_EQ(lu_factor(m.a, n), 0);
        lu_solve(m.a, b.v, n);
        for (int i = 1; i <= n; i++) EXPECT_NEAR(b.v[i], c.x[i - 1], 1e-9) << "n " << n << " row " << i;
        EXPECT_EQ(error_count_now(), 0);
    }
}

TEST(Linear, NearZeroPivotIsAnErrorAndTheFactorisationGoesOn) {
    ReporterReset reset;
    LogCapture log;
    Matrix m(std::vector<std::vector<double>>{{1e-7}});
    EXPECT_EQ(lu_factor(m.a, 1), 0);
    EXPECT_DOUBLE_EQ(m.a[1][1], 1e7);
    EXPECT_EQ(error_count_now(), 1);
    EXPECT_NE(log.text().find(" Near zero on the diagonal, row 1\n"), std::string::npos) << log.text();

    // A pivot that becomes small by elimination names its row.
    Matrix k({{1, 1, 0}, {1, 1 + 1e-8, 0}, {0, 0, 1}});
    EXPECT_EQ(lu_factor(k.a, 3), 0);
    EXPECT_EQ(error_count_now(), 2);
    EXPECT_NE(log.text().find(" Near zero on the diagonal, row 2\n"), std::string::npos) << log.text();
    // Just at the threshold is not reported.
    Matrix t(std::vector<std::vector<double>>{{LINEAR_NEAR_ZERO}});
    EXPECT_EQ(lu_factor(t.a, 1), 0);
    EXPECT_EQ(error_count_now(), 2);
}

// A singular matrix (a zone without airflow) is refused, not the end of the program.
TEST(Linear, ZeroPivotIsRefused) {
    struct Case {
        std::vector<std::vector<double>> a;
        const char* message;
    };
    const Case cases[] = {
        {{{0}}, " Zero on the diagonal, row 1\n"},
        {{{1, 1}, {1, 1}}, " Zero on the diagonal, row 2\n"},
        {{{2, 1, 0}, {4, 2, 3}, {0, 1, 1}}, " Zero on the diagonal, row 2\n"},
    };
    for (const Case& c : cases) {
        ReporterReset reset;
        LogCapture log;
        Matrix m(c.a);
        EXPECT_EQ(lu_factor(m.a, m.n), 1);
        EXPECT_EQ(error_report(ERR_COUNT_READ, "", 0, ""), 1);
        const std::string text = log.text();
        EXPECT_NE(text.find("ERROR"), std::string::npos) << text;
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
    }
}

TEST(Linear, ScaledInverseMultipliesEachColumn) {
    ReporterReset reset;
    // inverse of (2,1,0; 1,2,1; 0,1,2) is (3,-2,1; -2,4,-2; 1,-2,3) / 4
    Matrix m({{2, 1, 0}, {1, 2, 1}, {0, 1, 2}});
    Matrix out(zeros(3));
    float scale[4] = {0, 1.0f, 2.0f, 0.5f};
    double work[5] = {9, 9, 9, 9, 9};
    matrix_invert_scaled(out.a, m.a, scale, work, 4);
    const double inv[3][3] = {{3, -2, 1}, {-2, 4, -2}, {1, -2, 3}};
    for (int i = 1; i <= 3; i++)
        for (int j = 1; j <= 3; j++)
            EXPECT_NEAR(out.a[i][j], inv[i - 1][j - 1] / 4 * scale[j], 1e-12) << i << j;
    // The input now holds its factors.
    EXPECT_DOUBLE_EQ(m.a[1][1], 0.5);
    EXPECT_DOUBLE_EQ(m.a[2][1], 0.5);
    EXPECT_EQ(error_count_now(), 0);
}

TEST(Linear, ScaledInverseLiftsSmallAndNegativeDiagonals) {
    ReporterReset reset;
    Matrix m({{-5, 0, 0}, {0, 2, 0}, {0, 0, 0}});
    Matrix out(zeros(3));
    float scale[4] = {0, 3.0f, 1.0f, 1.0f};
    double work[5] = {};
    matrix_invert_scaled(out.a, m.a, scale, work, 4);
    EXPECT_NEAR(out.a[1][1], 3e6, 1e-3);
    EXPECT_DOUBLE_EQ(out.a[2][2], 0.5);
    EXPECT_NEAR(out.a[3][3], 1e6, 1e-3);
    EXPECT_EQ(out.a[1][2], 0.0);
    EXPECT_EQ(out.a[3][1], 0.0);
    EXPECT_EQ(error_count_now(), 0);  // 1e-6 is above the near-zero threshold
}

TEST(Linear, ScaledInverseOfTheLastRowOnlyLeavesItOut) {
    // count 3 inverts the leading 2 by 2 block; row and column 3 are not touched.
    Matrix m({{4, 0, 7}, {0, 8, 7}, {7, 7, 0}});
    Matrix out(zeros(3));
    out.a[3][3] = 42;
    float scale[4] = {0, 1, 1, 1};
    double work[4] = {};
    matrix_invert_scaled(out.a, m.a, scale, work, 3);
    EXPECT_DOUBLE_EQ(out.a[1][1], 0.25);
    EXPECT_DOUBLE_EQ(out.a[2][2], 0.125);
    EXPECT_EQ(out.a[3][3], 42.0);
    EXPECT_EQ(m.a[3][3], 0.0);
}
