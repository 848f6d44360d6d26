// Cycles among entries that contain others (super elements of every kind): a super element that
// contains itself, directly or through others, would make every walk through it endless.
#pragma once
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

// Entries 1..n; each(i, visit) calls visit(j) for every entry j that i contains (numbers
// outside 1..n are passed over). Returns the first entry, in number order, whose walk comes
// back to an entry on its way (an entry on a cycle); 0 when there is none. No recursion, so
// long chains are safe.
template <class Each>
int32_t cycle_first(int32_t n, Each each) {
    if (n <= 0) return 0;
    std::vector<uint8_t> state((size_t)n + 1, 0);  // 0 not seen, 1 on the way, 2 done
    std::vector<std::pair<int32_t, std::vector<int32_t>>> way;
    for (int32_t root = 1; root <= n; root++) {
        if (state[(size_t)root]) continue;
        auto enter = [&](int32_t i) {
            state[(size_t)i] = 1;
            std::vector<int32_t> next;
            each(i, [&](int32_t j) {
                if (j >= 1 && j <= n) next.push_back(j);
            });
            way.emplace_back(i, std::move(next));
        };
        enter(root);
        while (!way.empty()) {
            auto& top = way.back();
            if (top.second.empty()) {
                state[(size_t)top.first] = 2;
                way.pop_back();
                continue;
            }
            int32_t j = top.second.back();
            top.second.pop_back();
            if (state[(size_t)j] == 1) return j;
            if (state[(size_t)j] == 0) enter(j);
        }
    }
    return 0;
}

// Whether target can be reached from `from` (from itself included) through each(e, visit),
// which calls visit(member) for every entry e contains. A dialog asks this before it lets
// `from` become part of target.
template <class T, class Each>
bool cycle_reaches(const T* from, const T* target, Each each) {
    std::set<const T*> seen;
    std::vector<const T*> open = {from};
    while (!open.empty()) {
        const T* e = open.back();
        open.pop_back();
        if (!e || !seen.insert(e).second) continue;
        if (e == target) return true;
        each(e, [&](const T* member) { open.push_back(member); });
    }
    return false;
}
