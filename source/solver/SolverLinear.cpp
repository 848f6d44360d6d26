// The pressure system on Eigen's sparse matrices: a simplicial LDL^T factorisation with an
// approximate minimum degree ordering, or conjugate gradients with a diagonal preconditioner.
// The matrix is kept in the ordering's permutation (upper triangle), so a factorisation
// reads it in place.
#include "solver/SolverLinear.h"

#include <algorithm>

#include <Eigen/IterativeLinearSolvers>
#include <Eigen/SparseCholesky>
#include <Eigen/SparseCore>

#include "solver/Solver.h"

using SparseMatrix = Eigen::SparseMatrix<double, Eigen::ColMajor, int>;

struct PressureSystem::Impl {
    int n = -1;
    std::vector<int32_t> from, to;
    std::vector<int> perm;          // position of each unknown in the ordering
    SparseMatrix a;                 // upper triangle, permuted
    std::vector<int> diag;          // value index of each diagonal entry
    std::vector<int> off;           // value index of each link's entry between its ends, -1 none
    Eigen::SimplicialLDLT<SparseMatrix, Eigen::Upper, Eigen::NaturalOrdering<int>> ldlt;
    Eigen::VectorXd x;
    bool analysed = false;
    bool factored = false;  // ldlt holds a factorisation of this pattern
    int analyses = 0;

    int index_of(int r, int c) {
        const int* outer = a.outerIndexPtr();
        const int* inner = a.innerIndexPtr();
        const int* at = std::lower_bound(inner + outer[c], inner + outer[c + 1], r);
        return (int)(at - inner);
    }

    void build() {
        std::vector<Eigen::Triplet<double, int>> t;
        t.reserve(n + 2 * from.size());
        for (int i = 0; i < n; i++) t.emplace_back(i, i, 0.0);
        for (size_t k = 0; k < from.size(); k++) {
            int f = from[k], g = to[k];
            if (f >= 0 && g >= 0 && f != g) {
                t.emplace_back(f, g, 0.0);
                t.emplace_back(g, f, 0.0);
            }
        }
        SparseMatrix full(n, n);
        full.setFromTriplets(t.begin(), t.end());
        Eigen::PermutationMatrix<Eigen::Dynamic, Eigen::Dynamic, int> order;
        Eigen::AMDOrdering<int>()(full, order);  // order[position] = unknown
        perm.assign(n, 0);
        for (int i = 0; i < n; i++) perm[order.indices()[i]] = i;
        t.clear();
        for (int i = 0; i < n; i++) t.emplace_back(i, i, 0.0);
        for (size_t k = 0; k < from.size(); k++) {
            int f = from[k], g = to[k];
            if (f >= 0 && g >= 0 && f != g) t.emplace_back(std::min(perm[f], perm[g]), std::max(perm[f], perm[g]), 0.0);
        }
        a.resize(n, n);
        a.setFromTriplets(t.begin(), t.end());
        a.makeCompressed();
        diag.resize(n);
        for (int i = 0; i < n; i++) diag[i] = index_of(perm[i], perm[i]);
        off.assign(from.size(), -1);
        for (size_t k = 0; k < from.size(); k++) {
            int f = from[k], g = to[k];
            if (f >= 0 && g >= 0 && f != g) off[k] = index_of(std::min(perm[f], perm[g]), std::max(perm[f], perm[g]));
        }
        x.resize(n);
        analysed = false;
        factored = false;
    }

    // b in place: from the unknowns' order into the matrix's and back.
    void permute(std::vector<double>& b) {
        for (int i = 0; i < n; i++) x[perm[i]] = b[i];
    }
    bool unpermute(const Eigen::VectorXd& y, std::vector<double>& b) {
        if (!y.allFinite()) return false;
        for (int i = 0; i < n; i++) b[i] = y[perm[i]];
        return true;
    }
};

PressureSystem::PressureSystem() : impl_(new Impl) {}
PressureSystem::~PressureSystem() = default;

void PressureSystem::pattern(int n, const std::vector<int32_t>& from, const std::vector<int32_t>& to) {
    Impl& s = *impl_;
    if (n != s.n || from != s.from || to != s.to) {
        s.n = n;
        s.from = from;
        s.to = to;
        s.build();
    }
}

void PressureSystem::assemble(const std::vector<double>& slope, double diagonal) {
    Impl& s = *impl_;
    double* v = s.a.valuePtr();
    std::fill(v, v + s.a.nonZeros(), 0.0);
    for (int i = 0; i < s.n; i++) v[s.diag[i]] = diagonal;
    const size_t links = std::min(slope.size(), s.from.size());
    for (size_t k = 0; k < links; k++) {
        const double d = slope[k];
        const int f = s.from[k], g = s.to[k];
        if (f >= 0) v[s.diag[f]] += d;
        if (g >= 0) v[s.diag[g]] += d;
        if (s.off[k] >= 0) v[s.off[k]] -= d;
    }
}

int PressureSystem::analyses() const { return impl_->analyses; }

bool PressureSystem::solve(std::vector<double>& b, const AirflowSettings& settings) {
    Impl& s = *impl_;
    if (s.n <= 0) return true;
    s.permute(b);
    if (settings.linear == 1) {
        s.factored = false;
        Eigen::ConjugateGradient<SparseMatrix, Eigen::Upper, Eigen::DiagonalPreconditioner<double>> cg;
        cg.setMaxIterations(std::max(1, settings.linear_max_iterations));
        cg.setTolerance(settings.linear_tolerance > 0 ? settings.linear_tolerance : 1e-6);
        cg.compute(s.a);
        if (cg.info() != Eigen::Success) return false;
        return s.unpermute(cg.solve(s.x), b);
    }
    if (!s.analysed) {
        s.ldlt.analyzePattern(s.a);
        s.analysed = true;
        s.analyses++;
    }
    s.factored = false;
    s.ldlt.factorize(s.a);
    if (s.ldlt.info() != Eigen::Success) return false;
    s.factored = true;
    return s.unpermute(s.ldlt.solve(s.x), b);
}

bool PressureSystem::solve_again(std::vector<double>& b) {
    Impl& s = *impl_;
    if (!s.factored || s.n <= 0) return false;
    s.permute(b);
    return s.unpermute(s.ldlt.solve(s.x), b);
}

PressureSystemCache& PressureSystemCache::operator=(const PressureSystemCache& other) {
    if (this != &other) {
        delete system;
        system = nullptr;
        reusable = false;
        solved = false;
    }
    return *this;
}

PressureSystemCache::~PressureSystemCache() { delete system; }
