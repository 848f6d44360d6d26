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
    // Symbolic analyses done so far (one per pattern).
    int analyses() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The contaminant system of a step, all species together: its ordering and symbolic analysis
// are kept while its pattern holds, its numeric factorisation while its values do, so a step
// whose flows, volumes and rate terms did not change is a solve.
class ContaminantSystem {
public:
    ContaminantSystem();
    ~ContaminantSystem();
    // Solves A x = b in place for the n x n matrix given by its entries (duplicates add up).
    // False when the factorisation fails.
    bool solve(int n, const std::vector<int32_t>& row, const std::vector<int32_t>& col,
               const std::vector<double>& value, std::vector<double>& b);
    // Symbolic analyses and numeric factorisations done so far.
    int analyses() const;
    int factorisations() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
