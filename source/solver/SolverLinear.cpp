// The pressure system on Eigen's sparse matrices: a simplicial LDL^T factorisation with an
// approximate minimum degree ordering, or conjugate gradients with a diagonal preconditioner.
// The matrix is kept in the ordering's permutation (upper triangle), so a factorisation
// reads it in place. The contaminant system: an L D U factorisation on its symmetric pattern,
// or Eigen's sparse LU with partial pivoting for a matrix that needs it.
#include "solver/SolverLinear.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <cstdio>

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

// The pattern of n unknowns: the diagonal and each pair (a[k], b[k]) of two unknowns both ways
// (a pair with an end below 0, or both ends one unknown, adds nothing).
SparseMatrix symmetric_pattern(int n, const std::vector<int32_t>& a, const std::vector<int32_t>& b) {
    std::vector<Eigen::Triplet<double, int>> t;
    t.reserve(n + 2 * a.size());
    for (int i = 0; i < n; i++) t.emplace_back(i, i, 0.0);
    for (size_t k = 0; k < a.size(); k++)
        if (a[k] >= 0 && b[k] >= 0 && a[k] != b[k]) {
            t.emplace_back(a[k], b[k], 0.0);
            t.emplace_back(b[k], a[k], 0.0);
        }
    SparseMatrix full(n, n);
    full.setFromTriplets(t.begin(), t.end());
    return full;
}

// Position of each unknown in the approximate minimum degree ordering of a symmetric pattern.
std::vector<int> minimum_degree_positions(const SparseMatrix& full) {
    Eigen::PermutationMatrix<Eigen::Dynamic, Eigen::Dynamic, int> order;
    Eigen::AMDOrdering<int>()(full, order);  // order[position] = unknown
    std::vector<int> p(full.rows());
    for (int i = 0; i < (int)full.rows(); i++) p[order.indices()[i]] = i;
    return p;
}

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
    std::vector<int> minimum_degree() { return minimum_degree_positions(symmetric_pattern(n, from, to)); }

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

bool PressureSystem::factored() const { return impl_->factored && impl_->n > 0; }

PressureSystemCache& PressureSystemCache::operator=(const PressureSystemCache& other) {
    if (this != &other) {
        delete system;
        system = nullptr;
        reusable = false;
        solved = false;
        outdoor_rho = 0;
        slopes.clear();
    }
    return *this;
}

PressureSystemCache::~PressureSystemCache() { delete system; }

namespace {

// One factorisation of the contaminant system and the matrix it holds (in the ordering's
// positions, as the pattern keeps it).
struct ContaminantFactor {
    std::vector<double> a;
    bool ok = false;
    bool pivoting = false;  // by `lu`, else by lx, ux and d
    std::vector<double> lx, ux, d;
    std::unique_ptr<Eigen::SparseLU<SparseMatrix, Eigen::COLAMDOrdering<int>>> lu;
    bool lu_analysed = false;
    int64_t made = 0;  // which factorisation of the system this is
};

// The L D U factors of several matrices side by side, one lane per right side: lane k of every
// entry holds the value of the matrix that solves lane k.
struct LaneFactors {
    std::vector<size_t> matrix;    // per lane
    std::vector<int64_t> made;     // per matrix: the factorisation the values were taken from
    std::vector<double> lr, ux, d;  // L by rows, U by columns of L's pattern
};

}  // namespace

struct ContaminantSystem::Impl {
    int n = -1;
    std::vector<int32_t> row, col;
    std::vector<int> perm;  // position of each unknown in the ordering
    std::vector<int> at;    // unknown at each position
    // The strict upper triangle of the ordered pattern by columns: a matrix's values are its n
    // diagonal values, then A(i, j) for each entry (i < j) of it, then A(j, i) for each.
    std::vector<int> ap, ai;
    // L's strict lower triangle by columns (row indices), U's strict upper triangle by rows on
    // the same pattern; and per row k the entries of L's row k: column, position in li.
    std::vector<int> lp, li, rp, ri, rpos;
    std::vector<ContaminantFactor> factors;
    std::vector<double> y, w, x;  // work
    int analyses = 0, factorisations = 0;
    int32_t broken = -1;  // the unknown whose pivot vanished in the last failed factorisation
    LaneFactors lanes;

    // Makes factorisation `which` hold `a`, unless `same` (it holds it); false when it fails.
    bool factored(size_t which, const std::vector<double>& a, bool same) {
        if (which >= factors.size()) factors.resize(which + 1);
        ContaminantFactor& f = factors[which];
        if (f.ok && (same || f.a == a)) return true;
        f.a = a;
        f.ok = false;
        broken = -1;
        f.pivoting = !dominant(f.a);
        f.ok = f.pivoting ? factor_lu(f) : factor_ldu(f);
        f.made = ++factorisations;
        return f.ok;
    }

    size_t size() const { return (size_t)n + 2 * ai.size(); }

    void analyse() {
        const SparseMatrix full = symmetric_pattern(n, row, col);
        perm = minimum_degree_positions(full);
        at.assign(n, 0);
        for (int u = 0; u < n; u++) at[perm[u]] = u;
        // The upper triangle in the ordering, column by column, rows rising.
        ap.assign(n + 1, 0);
        for (int c = 0; c < n; c++)
            for (SparseMatrix::InnerIterator it(full, c); it; ++it)
                if (perm[it.row()] < perm[c]) ap[perm[c] + 1]++;
        for (int j = 0; j < n; j++) ap[j + 1] += ap[j];
        ai.assign(ap[n], 0);
        std::vector<int> next(ap.begin(), ap.end() - 1);
        for (int c = 0; c < n; c++)
            for (SparseMatrix::InnerIterator it(full, c); it; ++it)
                if (perm[it.row()] < perm[c]) ai[next[perm[c]]++] = perm[it.row()];
        for (int j = 0; j < n; j++) std::sort(ai.begin() + ap[j], ai.begin() + ap[j + 1]);
        // The elimination tree and the count of each column of L; then each row of L, its
        // columns rising, and where each entry is.
        std::vector<int> parent(n, -1), flag(n, -1);
        lp.assign(n + 1, 0);
        for (int k = 0; k < n; k++) {
            flag[k] = k;
            for (int p = ap[k]; p < ap[k + 1]; p++)
                for (int i = ai[p]; flag[i] != k; i = parent[i]) {
                    if (parent[i] == -1) parent[i] = k;
                    lp[i + 1]++;
                    flag[i] = k;
                }
        }
        for (int i = 0; i < n; i++) lp[i + 1] += lp[i];
        li.assign(lp[n], 0);
        ri.assign(lp[n], 0);
        rpos.assign(lp[n], 0);
        rp.assign(n + 1, 0);
        next.assign(lp.begin(), lp.end() - 1);
        std::fill(flag.begin(), flag.end(), -1);
        int count = 0;
        for (int k = 0; k < n; k++) {
            flag[k] = k;
            const int first = count;
            for (int p = ap[k]; p < ap[k + 1]; p++)
                for (int i = ai[p]; flag[i] != k; i = parent[i]) {
                    ri[count++] = i;
                    flag[i] = k;
                }
            std::sort(ri.begin() + first, ri.begin() + count);
            for (int q = first; q < count; q++) {
                rpos[q] = next[ri[q]]++;
                li[rpos[q]] = k;
            }
            rp[k + 1] = count;
        }
        y.assign(n, 0.0);
        w.assign(n, 0.0);
        factors.clear();
        analyses++;
    }

    // Whether every column's, or every row's, diagonal outweighs the rest of it.
    bool dominant(const std::vector<double>& a) const {
        const size_t m = ai.size();
        const double* up = a.data() + n;
        const double* lo = up + m;
        bool by_columns = true, by_rows = true;
        std::vector<double> column(n, 0.0), row_sum(n, 0.0);
        for (int j = 0; j < n; j++)
            for (int p = ap[j]; p < ap[j + 1]; p++) {
                const int i = ai[p];
                column[j] += std::fabs(up[p]);  // A(i, j)
                row_sum[i] += std::fabs(up[p]);
                column[i] += std::fabs(lo[p]);  // A(j, i)
                row_sum[j] += std::fabs(lo[p]);
            }
        for (int j = 0; j < n; j++) {
            const double d = std::fabs(a[j]);
            if (!(d >= column[j])) by_columns = false;
            if (!(d >= row_sum[j])) by_rows = false;
        }
        return by_columns || by_rows;
    }

    // A = L D U without pivoting, row by row: row k of L and column k of U solve the
    // triangles found so far against A's row and column k.
    bool factor_ldu(ContaminantFactor& f) {
        const double* up = f.a.data() + n;
        const double* lo = up + ai.size();
        f.lx.resize(li.size());
        f.ux.resize(li.size());
        f.d.resize(n);
        for (int k = 0; k < n; k++) {
            for (int p = ap[k]; p < ap[k + 1]; p++) {
                y[ai[p]] = up[p];
                w[ai[p]] = lo[p];
            }
            double dk = f.a[k];
            for (int q = rp[k]; q < rp[k + 1]; q++) {
                const int i = ri[q], at = rpos[q];
                const double yi = y[i], wi = w[i];
                y[i] = w[i] = 0;
                for (int p = lp[i]; p < at; p++) {
                    y[li[p]] -= f.lx[p] * yi;
                    w[li[p]] -= f.ux[p] * wi;
                }
                const double l = wi / f.d[i];
                f.lx[at] = l;
                f.ux[at] = yi / f.d[i];
                dk -= l * yi;
            }
            if (!(dk != 0) || !std::isfinite(dk)) {
                broken = at[k];
                return false;
            }
            f.d[k] = dk;
        }
        return true;
    }

    bool factor_lu(ContaminantFactor& f) {
        const double* up = f.a.data() + n;
        const double* lo = up + ai.size();
        std::vector<Eigen::Triplet<double, int>> t;
        t.reserve(size());
        for (int j = 0; j < n; j++) {
            t.emplace_back(j, j, f.a[j]);
            for (int p = ap[j]; p < ap[j + 1]; p++) {
                t.emplace_back(ai[p], j, up[p]);
                t.emplace_back(j, ai[p], lo[p]);
            }
        }
        SparseMatrix m(n, n);
        m.setFromTriplets(t.begin(), t.end());
        m.makeCompressed();
        if (!f.lu) f.lu.reset(new Eigen::SparseLU<SparseMatrix, Eigen::COLAMDOrdering<int>>);
        if (!f.lu_analysed) {
            f.lu->analyzePattern(m);
            f.lu_analysed = true;
            analyses++;
        }
        f.lu->factorize(m);
        return f.lu->info() == Eigen::Success;
    }
};

namespace {

// x = U^-1 D^-1 L^-1 x for W right sides side by side, `stride` values apart per unknown.
template <int W>
void ldu_solve(int n, const int* lp, const int* li, const ContaminantFactor& f, double* x, int stride) {
    for (int j = 0; j < n; j++) {
        double* xj = x + (size_t)j * stride;
        double v[W];
        for (int k = 0; k < W; k++) v[k] = xj[k];
        for (int p = lp[j]; p < lp[j + 1]; p++) {
            double* xi = x + (size_t)li[p] * stride;
            const double l = f.lx[p];
            for (int k = 0; k < W; k++) xi[k] -= l * v[k];
        }
        for (int k = 0; k < W; k++) xj[k] = v[k] / f.d[j];
    }
    for (int j = n - 1; j >= 0; j--) {
        double* xj = x + (size_t)j * stride;
        double v[W];
        for (int k = 0; k < W; k++) v[k] = xj[k];
        for (int p = lp[j]; p < lp[j + 1]; p++) {
            const double* xi = x + (size_t)li[p] * stride;
            const double u = f.ux[p];
            for (int k = 0; k < W; k++) v[k] -= u * xi[k];
        }
        for (int k = 0; k < W; k++) xj[k] = v[k];
    }
}

}  // namespace

ContaminantSystem::ContaminantSystem() : impl_(new Impl) {}
ContaminantSystem::~ContaminantSystem() = default;
int ContaminantSystem::analyses() const { return impl_->analyses; }
int ContaminantSystem::factorisations() const { return impl_->factorisations; }
int32_t ContaminantSystem::broken() const { return impl_->broken; }
int ContaminantSystem::unknowns() const { return std::max(0, impl_->n); }
size_t ContaminantSystem::size() const { return impl_->n < 0 ? 0 : impl_->size(); }

void ContaminantSystem::pattern(int n, const std::vector<int32_t>& row, const std::vector<int32_t>& col) {
    Impl& s = *impl_;
    if (n == s.n && row == s.row && col == s.col) return;
    s.n = n;
    s.row = row;
    s.col = col;
    s.analyse();
}

int32_t ContaminantSystem::slot(int r, int c) const {
    const Impl& s = *impl_;
    if (r < 0 || c < 0 || r >= s.n || c >= s.n) return -1;
    int i = s.perm[r], j = s.perm[c];
    if (i == j) return i;
    const bool lower = i > j;
    if (lower) std::swap(i, j);
    const int* first = s.ai.data() + s.ap[j];
    const int* last = s.ai.data() + s.ap[j + 1];
    const int* at = std::lower_bound(first, last, i);
    if (at == last || *at != i) return -1;
    return (int32_t)(s.n + (lower ? s.ai.size() : 0) + (size_t)(at - s.ai.data()));
}

void ContaminantSystem::multiply(const std::vector<double>& a, const double* x, double* y, int nrhs) const {
    const Impl& s = *impl_;
    const int n = s.n;
    const double* up = a.data() + n;
    const double* lo = up + s.ai.size();
    const std::vector<int>& unknown = s.at;
    for (int u = 0; u < n; u++)
        for (int k = 0; k < nrhs; k++) y[(size_t)u * nrhs + k] = a[s.perm[u]] * x[(size_t)u * nrhs + k];
    for (int j = 0; j < n; j++) {
        const size_t uj = (size_t)unknown[j] * nrhs;
        for (int p = s.ap[j]; p < s.ap[j + 1]; p++) {
            const size_t ui = (size_t)unknown[s.ai[p]] * nrhs;
            for (int k = 0; k < nrhs; k++) {
                y[ui + k] += up[p] * x[uj + k];
                y[uj + k] += lo[p] * x[ui + k];
            }
        }
    }
}

void ContaminantSystem::weigh(std::vector<double>& a, const double* gamma, const double* inertia) const {
    const Impl& s = *impl_;
    const int n = s.n;
    double* up = a.data() + n;
    double* lo = up + s.ai.size();
    const std::vector<int>& unknown = s.at;
    for (int j = 0; j < n; j++) {
        const int u = unknown[j];
        a[j] = inertia[u] + gamma[u] * (a[j] - inertia[u]);
        for (int p = s.ap[j]; p < s.ap[j + 1]; p++) {
            up[p] *= gamma[unknown[s.ai[p]]];
            lo[p] *= gamma[u];
        }
    }
}

std::vector<double> ContaminantSystem::dense(const std::vector<double>& a) const {
    const Impl& s = *impl_;
    const int n = s.n;
    const double* up = a.data() + n;
    const double* lo = up + s.ai.size();
    const std::vector<int>& unknown = s.at;
    std::vector<double> m((size_t)n * n, 0.0);
    for (int j = 0; j < n; j++) {
        const size_t uj = (size_t)unknown[j];
        m[uj * n + uj] = a[j];
        for (int p = s.ap[j]; p < s.ap[j + 1]; p++) {
            const size_t ui = (size_t)unknown[s.ai[p]];
            m[ui * n + uj] = up[p];
            m[uj * n + ui] = lo[p];
        }
    }
    return m;
}

namespace {

// x = U^-1 D^-1 L^-1 x for W lanes side by side, each with its own factor values (W per entry).
// L is applied row by row (each row's columns rising, as a column sweep takes them), then D.
template <int W>
void ldu_solve_lanes(int n, const int* lp, const int* li, const int* rp, const int* ri, const LaneFactors& f,
                     double* x) {
    const double* lr = f.lr.data();
    const double* ux = f.ux.data();
    const double* d = f.d.data();
    for (int i = 0; i < n; i++) {
        double* xi = x + (size_t)i * W;
        double v[W];
        for (int k = 0; k < W; k++) v[k] = xi[k];
        for (int q = rp[i]; q < rp[i + 1]; q++) {
            const double* xj = x + (size_t)ri[q] * W;
            const double* l = lr + (size_t)q * W;
            for (int k = 0; k < W; k++) v[k] -= l[k] * xj[k];
        }
        for (int k = 0; k < W; k++) xi[k] = v[k];
    }
    for (size_t j = 0; j < (size_t)n * W; j++) x[j] /= d[j];
    for (int j = n - 1; j >= 0; j--) {
        double* xj = x + (size_t)j * W;
        double v[W];
        for (int k = 0; k < W; k++) v[k] = xj[k];
        for (int p = lp[j]; p < lp[j + 1]; p++) {
            const double* xi = x + (size_t)li[p] * W;
            const double* u = ux + (size_t)p * W;
            for (int k = 0; k < W; k++) v[k] -= u[k] * xi[k];
        }
        for (int k = 0; k < W; k++) xj[k] = v[k];
    }
}

}  // namespace

int ContaminantSystem::solve_lanes(const std::vector<const std::vector<double>*>& a, bool same,
                                   const std::vector<size_t>& lane_matrix, double* b) {
    Impl& s = *impl_;
    const int n = s.n;
    const int W = (int)lane_matrix.size();
    if (n <= 0) return 1;
    for (size_t m = 0; m < a.size(); m++)
        if (!s.factored(m, *a[m], same)) return 0;
    for (size_t m = 0; m < a.size(); m++)
        if (s.factors[m].pivoting) return -1;
    if (W < 1 || W > 4) return -1;
    // The lanes' values, taken again when a factorisation or the lanes' matrices changed.
    LaneFactors& lf = s.lanes;
    bool current = lf.matrix == lane_matrix && lf.made.size() == a.size();
    for (size_t m = 0; current && m < a.size(); m++) current = lf.made[m] == s.factors[m].made;
    if (!current) {
        const size_t entries = s.li.size();
        lf.matrix = lane_matrix;
        lf.made.resize(a.size());
        for (size_t m = 0; m < a.size(); m++) lf.made[m] = s.factors[m].made;
        lf.lr.resize(entries * W);
        lf.ux.resize(entries * W);
        lf.d.resize((size_t)n * W);
        for (int k = 0; k < W; k++) {
            const ContaminantFactor& f = s.factors[lane_matrix[k]];
            for (size_t q = 0; q < entries; q++) lf.lr[q * W + k] = f.lx[(size_t)s.rpos[q]];
            for (size_t p = 0; p < entries; p++) lf.ux[p * W + k] = f.ux[p];
            for (int j = 0; j < n; j++) lf.d[(size_t)j * W + k] = f.d[j];
        }
    }
    std::vector<double>& x = s.x;
    x.resize((size_t)n * W);
    for (int u = 0; u < n; u++)
        for (int k = 0; k < W; k++) x[(size_t)s.perm[u] * W + k] = b[(size_t)u * W + k];
    switch (W) {
        case 1: ldu_solve_lanes<1>(n, s.lp.data(), s.li.data(), s.rp.data(), s.ri.data(), lf, x.data()); break;
        case 2: ldu_solve_lanes<2>(n, s.lp.data(), s.li.data(), s.rp.data(), s.ri.data(), lf, x.data()); break;
        case 3: ldu_solve_lanes<3>(n, s.lp.data(), s.li.data(), s.rp.data(), s.ri.data(), lf, x.data()); break;
        default: ldu_solve_lanes<4>(n, s.lp.data(), s.li.data(), s.rp.data(), s.ri.data(), lf, x.data()); break;
    }
    for (int u = 0; u < n; u++)
        for (int k = 0; k < W; k++) b[(size_t)u * W + k] = x[(size_t)s.perm[u] * W + k];
    return 1;
}

bool ContaminantSystem::solve(size_t which, const std::vector<double>& a, double* b, int nrhs, bool same) {
    Impl& s = *impl_;
    const int n = s.n;
    if (n <= 0) return true;
    if (!s.factored(which, a, same)) return false;
    ContaminantFactor& f = s.factors[which];
    std::vector<double>& x = s.x;
    x.resize((size_t)n * nrhs);
    for (int u = 0; u < n; u++)
        for (int k = 0; k < nrhs; k++) x[(size_t)s.perm[u] * nrhs + k] = b[(size_t)u * nrhs + k];
    if (f.pivoting) {
        using Rows = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;
        Eigen::Map<Rows> m(x.data(), n, nrhs);
        const Eigen::MatrixXd right = m;
        const Eigen::MatrixXd solution = f.lu->solve(right);
        m = solution;
    } else {
        for (int first = 0; first < nrhs; first += 4) {
            double* at = x.data() + first;
            switch (std::min(4, nrhs - first)) {
                case 1: ldu_solve<1>(n, s.lp.data(), s.li.data(), f, at, nrhs); break;
                case 2: ldu_solve<2>(n, s.lp.data(), s.li.data(), f, at, nrhs); break;
                case 3: ldu_solve<3>(n, s.lp.data(), s.li.data(), f, at, nrhs); break;
                default: ldu_solve<4>(n, s.lp.data(), s.li.data(), f, at, nrhs); break;
            }
        }
    }
    for (int u = 0; u < n; u++)
        for (int k = 0; k < nrhs; k++) b[(size_t)u * nrhs + k] = x[(size_t)s.perm[u] * nrhs + k];
    return true;
}
