// The pressure system on Eigen's sparse matrices: a simplicial LDL^T factorisation with an
// approximate minimum degree ordering, or conjugate gradients with a diagonal preconditioner.
// The matrix is kept in the ordering's permutation (upper triangle), so a factorisation
// reads it in place.
#include "solver/SolverLinear.h"

#include <algorithm>
#include <tuple>

#include <Eigen/IterativeLinearSolvers>
#include <Eigen/SparseCholesky>
#include <Eigen/SparseCore>
#include <Eigen/SparseLU>

#include "solver/Solver.h"

using SparseMatrix = Eigen::SparseMatrix<double, Eigen::ColMajor, int>;

namespace {

// The LDL^T factorisation, with the work its symbolic analysis foresees.
struct Ldlt : Eigen::SimplicialLDLT<SparseMatrix, Eigen::Upper, Eigen::NaturalOrdering<int>> {
    double work() const {
        double w = 0;
        for (Eigen::Index j = 0; j < this->m_nonZerosPerCol.size(); j++)
            w += (double)this->m_nonZerosPerCol[j] * (double)this->m_nonZerosPerCol[j];
        return w;
    }
    // x = A^-1 x, without a vector of its own.
    void solve_in_place(Eigen::VectorXd& x) const {
        Eigen::MatrixBase<Eigen::VectorXd>& b = x;
        this->_solve_impl(b, b);
    }
};

int root_of(std::vector<int>& parent, int i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
}

}  // namespace

struct PressureSystem::Impl {
    int n = -1;
    std::vector<int32_t> from, to, level;
    std::vector<int> perm;          // position of each unknown in the ordering
    SparseMatrix a;                 // upper triangle, permuted
    std::vector<int> diag;          // value index of each diagonal entry
    std::vector<int> off;           // value index of each link's entry between its ends, -1 none
    Ldlt ldlt;
    Eigen::VectorXd x;
    bool factored = false;  // ldlt holds a factorisation of this pattern
    int analyses = 0;

    int index_of(int r, int c) {
        const int* outer = a.outerIndexPtr();
        const int* inner = a.innerIndexPtr();
        const int* at = std::lower_bound(inner + outer[c], inner + outer[c + 1], r);
        return (int)(at - inner);
    }

    bool joins(size_t k) const { return from[k] >= 0 && to[k] >= 0 && from[k] != to[k]; }

    // The approximate minimum degree ordering: position of each unknown.
    std::vector<int> minimum_degree() {
        std::vector<Eigen::Triplet<double, int>> t;
        t.reserve(n + 2 * from.size());
        for (int i = 0; i < n; i++) t.emplace_back(i, i, 0.0);
        for (size_t k = 0; k < from.size(); k++)
            if (joins(k)) {
                t.emplace_back(from[k], to[k], 0.0);
                t.emplace_back(to[k], from[k], 0.0);
            }
        SparseMatrix full(n, n);
        full.setFromTriplets(t.begin(), t.end());
        Eigen::PermutationMatrix<Eigen::Dynamic, Eigen::Dynamic, int> order;
        Eigen::AMDOrdering<int>()(full, order);  // order[position] = unknown
        std::vector<int> p(n);
        for (int i = 0; i < n; i++) p[order.indices()[i]] = i;
        return p;
    }

    // The minimum degree ordering rearranged by levels: the unknowns that join levels (one end of
    // every link between two levels) last, by level; before them, each part the rest falls into.
    // Empty when no link joins two levels.
    std::vector<int> levels_apart(const std::vector<int>& md) {
        if ((int)level.size() != n) return {};
        std::vector<int> joining(n, 0);
        bool any = false;
        for (size_t k = 0; k < from.size(); k++)
            if (joins(k) && level[from[k]] != level[to[k]]) {
                joining[from[k]]++;
                joining[to[k]]++;
                any = true;
            }
        if (!any) return {};
        std::vector<char> last(n, 0);
        for (size_t k = 0; k < from.size(); k++) {
            const int f = from[k], g = to[k];
            if (joins(k) && level[f] != level[g] && !last[f] && !last[g]) last[joining[f] >= joining[g] ? f : g] = 1;
        }
        std::vector<int> parent(n);
        for (int i = 0; i < n; i++) parent[i] = i;
        for (size_t k = 0; k < from.size(); k++)
            if (joins(k) && !last[from[k]] && !last[to[k]]) parent[root_of(parent, from[k])] = root_of(parent, to[k]);
        // A part goes where its first unknown in the minimum degree ordering is.
        std::vector<int> first(n, n);
        for (int i = 0; i < n; i++)
            if (!last[i]) first[root_of(parent, i)] = std::min(first[root_of(parent, i)], md[i]);
        std::vector<int> order(n);
        for (int i = 0; i < n; i++) order[i] = i;
        auto key = [&](int i) {
            return last[i] ? std::make_tuple(1, level[i], md[i]) : std::make_tuple(0, first[root_of(parent, i)], md[i]);
        };
        std::sort(order.begin(), order.end(), [&](int u, int v) { return key(u) < key(v); });
        std::vector<int> p(n);
        for (int i = 0; i < n; i++) p[order[i]] = i;
        return p;
    }

    // The matrix's upper triangle in the ordering p, and its symbolic analysis.
    void arrange(const std::vector<int>& p) {
        perm = p;
        std::vector<Eigen::Triplet<double, int>> t;
        t.reserve(n + from.size());
        for (int i = 0; i < n; i++) t.emplace_back(i, i, 0.0);
        for (size_t k = 0; k < from.size(); k++)
            if (joins(k))
                t.emplace_back(std::min(perm[from[k]], perm[to[k]]), std::max(perm[from[k]], perm[to[k]]), 0.0);
        a.resize(n, n);
        a.setFromTriplets(t.begin(), t.end());
        a.makeCompressed();
        diag.resize(n);
        for (int i = 0; i < n; i++) diag[i] = index_of(perm[i], perm[i]);
        off.assign(from.size(), -1);
        for (size_t k = 0; k < from.size(); k++)
            if (joins(k)) off[k] = index_of(std::min(perm[from[k]], perm[to[k]]), std::max(perm[from[k]], perm[to[k]]));
        ldlt.analyzePattern(a);
    }

    void build() {
        const std::vector<int> md = minimum_degree();
        const std::vector<int> apart = levels_apart(md);
        bool use_apart = false;
        if (!apart.empty()) {
            arrange(md);
            const double plain = ldlt.work();
            arrange(apart);
            use_apart = ldlt.work() < plain;
        }
        if (!use_apart) arrange(md);
        x.resize(n);
        analyses++;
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

void PressureSystem::pattern(int n, const std::vector<int32_t>& from, const std::vector<int32_t>& to,
                             const std::vector<int32_t>& level) {
    Impl& s = *impl_;
    if (n != s.n || from != s.from || to != s.to || level != s.level) {
        s.n = n;
        s.from = from;
        s.to = to;
        s.level = level;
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
    s.factored = false;
    s.ldlt.factorize(s.a);
    if (s.ldlt.info() != Eigen::Success) return false;
    s.factored = true;
    s.ldlt.solve_in_place(s.x);
    return s.unpermute(s.x, b);
}

bool PressureSystem::solve_again(std::vector<double>& b) {
    Impl& s = *impl_;
    if (!s.factored || s.n <= 0) return false;
    s.permute(b);
    s.ldlt.solve_in_place(s.x);
    return s.unpermute(s.x, b);
}

PressureSystemCache& PressureSystemCache::operator=(const PressureSystemCache& other) {
    if (this != &other) {
        delete system;
        system = nullptr;
        reusable = false;
        solved = false;
        outdoor_rho = 0;
    }
    return *this;
}

PressureSystemCache::~PressureSystemCache() { delete system; }

struct ContaminantSystem::Impl {
    Eigen::SparseLU<SparseMatrix, Eigen::COLAMDOrdering<int>> lu;
    SparseMatrix a, next;
    bool analysed = false, factored = false;
    int analyses = 0, factorisations = 0;
    std::vector<Eigen::Triplet<double, int>> entries;
};

ContaminantSystem::ContaminantSystem() : impl_(new Impl) {}
ContaminantSystem::~ContaminantSystem() = default;
int ContaminantSystem::analyses() const { return impl_->analyses; }
int ContaminantSystem::factorisations() const { return impl_->factorisations; }

bool ContaminantSystem::solve(int n, const std::vector<int32_t>& row, const std::vector<int32_t>& col,
                              const std::vector<double>& value, std::vector<double>& b) {
    Impl& s = *impl_;
    if (n <= 0) return true;
    s.entries.clear();
    s.entries.reserve(value.size());
    for (size_t k = 0; k < value.size(); k++) s.entries.emplace_back(row[k], col[k], value[k]);
    s.next.resize(n, n);
    s.next.setFromTriplets(s.entries.begin(), s.entries.end());
    s.next.makeCompressed();
    const auto same = [](const auto* x, const auto* y, Eigen::Index count) {
        return std::equal(x, x + count, y);
    };
    const bool pattern = s.analysed && s.a.rows() == n && s.a.nonZeros() == s.next.nonZeros() &&
                         same(s.a.outerIndexPtr(), s.next.outerIndexPtr(), n + 1) &&
                         same(s.a.innerIndexPtr(), s.next.innerIndexPtr(), s.next.nonZeros());
    const bool values = pattern && s.factored && same(s.a.valuePtr(), s.next.valuePtr(), s.next.nonZeros());
    s.a.swap(s.next);
    if (!pattern) {
        s.factored = false;
        s.lu.analyzePattern(s.a);
        s.analysed = true;
        s.analyses++;
    }
    if (!values) {
        s.factored = false;
        s.lu.factorize(s.a);
        s.factorisations++;
        if (s.lu.info() != Eigen::Success) return false;
        s.factored = true;
    }
    Eigen::Map<Eigen::VectorXd> x(b.data(), n);
    Eigen::VectorXd solution = s.lu.solve(x);
    x = solution;
    return true;
}
