// Dense linear equations: LU factors without pivoting, substitution and a scaled inverse.
// Matrices are 1-based row-pointer matrices (a[i][j], i and j from 1 to n) and vectors
// 1-based offset vectors, as matrix_alloc and vector_alloc give them.
#pragma once

// Pivots smaller than this in magnitude are reported (single-precision epsilon, 2^-23).
constexpr double LINEAR_NEAR_ZERO = 1.1920928955078125e-7;

// y[k] += factor * x[k] for count elements from the given positions.
void vec_axpy(int count, double factor, const double* x, double* y);
// Sum of x[k] * y[k] over count elements from the given positions; 0 for count 0.
double vec_dot(int count, const double* x, const double* y);

// Factors a in place: multipliers of L below the diagonal, U above it, 1 / u_ii on it.
// A near-zero pivot is an ERROR and the factorisation goes on; an exact zero pivot is an
// ERROR that stops it. Returns 0, or 1 on a zero pivot (the matrix is then unusable).
int lu_factor(double** a, int n);
// Overwrites b with the solution of A x = b, a as lu_factor left it.
void lu_solve(double** a, double* b, int n);
// With n = count - 1: factors matrix in place and writes into out its n by n inverse with
// column j multiplied by scale[j]. Diagonal entries at most LINEAR_NEAR_ZERO become 1e-6 first.
// work (1..count) is scratch. Returns 0, or 1 when the matrix is singular (out is not written).
int matrix_invert_scaled(double** out, double** matrix, const float* scale, double* work, int count);
