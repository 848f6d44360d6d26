// The linear system of a Newton step of the pressures: minus the Jacobian of the nodes' mass
// balances, symmetric and positive definite, on the pattern of the links between unknown
// nodes. The pattern's ordering and symbolic factorisation are kept while it holds.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

struct AirflowSettings;

class PressureSystem {
public:
    PressureSystem();
    ~PressureSystem();
    // Sets the pattern: n unknowns and, per link, the unknowns at its two ends (-1 none);
    // `level` (empty, or one per unknown) groups the unknowns, such as rooms by their level:
    // an ordering that takes each group's part first and the unknowns joining groups last is
    // kept when it needs less work than the plain one. The symbolic analysis is redone only
    // when the pattern changed.
    void pattern(int n, const std::vector<int32_t>& from, const std::vector<int32_t>& to,
                 const std::vector<int32_t>& level = {});
    // Sets the matrix: `diagonal` on every unknown, and each link k's slope[k] on the diagonal of
    // both its ends and minus it between them.
    void assemble(const std::vector<double>& slope, double diagonal);
    // Solves A x = b in place by the settings' method. False when the factorisation fails.
    bool solve(std::vector<double>& b, const AirflowSettings& settings);
    // Solves by the last factorisation of a matrix of this pattern (the matrix given since is
    // not used). False when there is none.
    bool solve_again(std::vector<double>& b);
    // Whether a factorisation of this pattern is kept for solve_again.
    bool factored() const;
    // Symbolic analyses done so far (one per pattern).
    int analyses() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The contaminant system on a pattern kept from step to step. The pattern is made symmetric,
// ordered by approximate minimum degree and analysed once; a matrix on it is an array of values
// addressed by `slot`. Each factorisation is kept with the matrix it holds and made again only
// when a step's matrix differs. A matrix diagonally dominant by columns or by rows (the transport
// of air between nodes with their own mass gives that) is factored as L D U on the pattern
// without pivoting; any other by a sparse LU with partial pivoting.
class ContaminantSystem {
public:
    ContaminantSystem();
    ~ContaminantSystem();
    // Sets the pattern: n unknowns, the diagonal, and the entries (row[k], col[k]) with their
    // mirrors. The ordering and analysis are redone, and the factorisations dropped, only when
    // it changed.
    void pattern(int n, const std::vector<int32_t>& row, const std::vector<int32_t>& col);
    int unknowns() const;
    // Values of a matrix on the pattern.
    size_t size() const;
    // Index of the entry (r, c) among a matrix's values; -1 when the pattern has none.
    int32_t slot(int r, int c) const;
    // y = A x for `nrhs` vectors, the values of each unknown side by side.
    void multiply(const std::vector<double>& a, const double* x, double* y, int nrhs) const;
    // Row r of A becomes inertia[r] on the diagonal plus gamma[r] times (A - inertia) along it.
    void weigh(std::vector<double>& a, const double* gamma, const double* inertia) const;
    // The matrix as a dense n x n array by rows.
    std::vector<double> dense(const std::vector<double>& a) const;
    // Solves A X = B in place for `nrhs` right sides (the values of each unknown side by side)
    // by the factorisation kept as number `which`, factored again only when `a` differs from the
    // matrix it holds. False when the factorisation fails. `same`: the caller knows `a` is the
    // matrix of the last solve by `which`, which then serves without a comparison.
    bool solve(size_t which, const std::vector<double>& a, double* b, int nrhs, bool same = false);
    // Solves the systems of several matrices (factorisation m holds a[m], made as solve makes
    // it) in one sweep: each unknown's lanes side by side in b, lane k solved by matrix
    // lane_matrix[k] (1 to 4 lanes). 1 solved; 0 a factorisation failed; -1 not solved this way
    // (a matrix needs pivoting, or too many lanes): solve each matrix alone.
    int solve_lanes(const std::vector<const std::vector<double>*>& a, bool same, const std::vector<size_t>& lane_matrix,
                    double* b);
    // Symbolic analyses and numeric factorisations done so far.
    int analyses() const;
    int factorisations() const;
    // The unknown at which the last factorisation that failed broke down; -1 where it failed
    // elsewhere (the pivoting factorisation does not say where).
    int32_t broken() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
