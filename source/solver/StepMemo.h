// Values the solver works out again and again over a step, kept by what they are worked out from:
// the model sources' releases over a step's spans (the sources of one element placed in many zones
// release the same), the sums of the sources under one computing control node.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

// A mix of the 64 bits in which the high bits move the low ones and the low the high, cheap enough
// for a look-up of every piece of a step.
inline uint64_t step_memo_mix(uint64_t x) {
    x ^= x >> 32;
    x *= 0x9E3779B97F4A7C15ull;
    return x ^ (x >> 29);
}
inline uint64_t step_memo_rotate(uint64_t x, int by) { return x >> by | x << (64 - by); }
inline uint64_t step_memo_bits(double x) {
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

// Key: a value type with == and hash() (a 64-bit hash of all of it, step_memo_mix). A key hashes to
// two pairs of slots and is kept in the one with more slots free of the step's values: a value is
// kept for its step, and one that finds its four slots held by values of its step is worked out
// and not kept. The table is made at the first use; at each step's start it grows where the step
// before had values it could not keep and took kept ones (so that its values are asked again),
// four times over, up to a cap.
template <class Key, class Value>
class StepMemo {
public:
    StepMemo() = default;
    StepMemo(const StepMemo&) = delete;  // (it points into its own slots)
    StepMemo& operator=(const StepMemo&) = delete;
    // The value of `key`, kept or worked out by work().
    template <class Work>
    Value get(const Key& key, Work work) {
        // The sources of an element in a row ask its span in turn: the last value found first.
        if (last_ && last_->step == step_ && last_->key == key) return last_->value;
        if (!slots_.empty()) {
            const auto [i, j] = pairs_of(key);
            const Slot* first = &slots_[i];
            const Slot* second = &slots_[j];
            const Slot* found = first[0].step == step_ && first[0].key == key     ? first
                                : first[1].step == step_ && first[1].key == key   ? first + 1
                                : second[0].step == step_ && second[0].key == key ? second
                                : second[1].step == step_ && second[1].key == key ? second + 1
                                                                                  : nullptr;
            if (found) {
                taken_++;
                last_ = found;
                return found->value;
            }
        }
        return made(key, work);
    }
    // The table's first slots, a power of two of at least 2 (made at the first use), and whether it
    // may grow.
    void size_for(size_t slots, bool grows) {
        size_ = 2;
        while (size_ < slots && size_ < MAX_SLOTS) size_ *= 2;
        grows_ = grows;
        slots_.clear();
        last_ = nullptr;
    }
    // Called before the uses of each step, with what tells the step from the one before (the same
    // again: nothing).
    void step(uint64_t at) {
        if (started_ && at == at_) return;
        started_ = true;
        at_ = at;
        if (unkept_ > 0 && taken_ > 0 && grows_ && size_ < MAX_SLOTS) {
            size_ = std::min(size_ * 4, MAX_SLOTS);
            slots_.assign(size_, Slot{});
            last_ = nullptr;
        }
        unkept_ = taken_ = 0;
        if (++step_ == 0) {  // (after 2^32 steps) the values of the first steps are not taken for new ones
            slots_.assign(size_, Slot{});
            step_ = 1;
        }
    }
    // The first slots of the two pairs a key hashes to.
    std::pair<size_t, size_t> pairs_of(const Key& key) const {
        const uint64_t h = key.hash();
        return {(size_t)h & (size_ - 2), (size_t)(h >> 32) & (size_ - 2)};
    }
    size_t slots() const { return size_; }

private:
    static constexpr size_t MAX_SLOTS = 1 << 16;
    // A value not kept: worked out, and kept in a slot of its pairs free of the step's values where
    // one is. Out of line, so that a value found keeps its code small.
    template <class Work>
    [[gnu::noinline]] Value made(const Key& key, Work& work) {
        if (slots_.empty()) slots_.resize(size_);
        const auto [i, j] = pairs_of(key);
        Slot* first = &slots_[i];
        Slot* second = &slots_[j];
        // Into the pair with more free slots (the first where as many).
        const int free_first = (first[0].step != step_) + (first[1].step != step_),
                  free_second = (second[0].step != step_) + (second[1].step != step_);
        Slot* pair = free_second > free_first ? second : first;
        if (free_first + free_second == 0) {
            unkept_++;
            return work();
        }
        Slot* s = pair[0].step != step_ ? pair : pair + 1;
        *s = {key, work(), step_};
        last_ = s;
        return s->value;
    }
    struct Slot {
        Key key{};
        Value value{};
        uint32_t step = 0;  // the step it was kept for; 0: none
    };
    std::vector<Slot> slots_;
    const Slot* last_ = nullptr;  // the slot of the value found or kept last
    size_t size_ = 256;
    size_t unkept_ = 0, taken_ = 0;  // values of the step not kept, and kept values taken
    uint32_t step_ = 1;
    uint64_t at_ = 0;
    bool grows_ = true, started_ = false;
};

// What a model releases over [a, b] s of model time (a < b) per unit of its schedule: `whole` its
// integral, `moment` the integral of (t - a) times its rate, so that a schedule of a straight line
// from va at a to vb at b gives va whole + (vb - va) / (b - a) moment. The moment is worked out
// only where a line asks for it (else 0).
struct Release {
    double whole = 0, moment = 0;
};

// A model's span of model time, its release kept by the element and the span: the sources of one
// element placed in many zones release the same over a step, worked out by the first of them. The
// table starts at about sixteen slots per model element and grows only where an element is placed
// more than once (else a span repeats only as a step is worked out again).
struct ModelSpan {
    const void* element = nullptr;
    double a = 0, b = 0;
    bool moment = false;
    bool operator==(const ModelSpan& o) const {
        return element == o.element && a == o.a && b == o.b && moment == o.moment;
    }
    uint64_t hash() const {
        return step_memo_mix((uint64_t)(uintptr_t)element ^ step_memo_bits(a) ^ step_memo_rotate(step_memo_bits(b), 23));
    }
};
using ReleaseMemo = StepMemo<ModelSpan, Release>;
