// The releases of the model sources (decaying, power-law, peak) over spans of model time, kept
// by the model's element and the span: the sources of one element placed in many zones release
// the same over a step's spans, worked out by the first of them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// What a model releases over [a, b] s of model time (a < b) per unit of its schedule: `whole` its
// integral, `moment` the integral of (t - a) times its rate, so that a schedule of a straight line
// from va at a to vb at b gives va whole + (vb - va) / (b - a) moment. The moment is worked out
// only where a line asks for it (else 0).
struct Release {
    double whole = 0, moment = 0;
};

// A span hashes (its element and both its ends) to a pair of slots, which hold the last two spans
// hashed there. The table is made at the first use; at each step's start it grows where the step
// before pushed out a span of its own: to eight slots per span that step worked out, up to a cap,
// so that the spans of a step stay until the step's last source has taken them.
class ReleaseMemo {
public:
    template <class Work>
    Release get(const void* element, double a, double b, bool moment, Work work) {
        if (slots_.empty()) slots_.resize(size_);
        Slot* pair = &slots_[pair_of(element, a, b)];
        for (int i = 0; i < 2; i++)
            if (pair[i].element == element && pair[i].a == a && pair[i].b == b && pair[i].moment == moment)
                return pair[i].release;
        made_++;
        if (pair[1].element && pair[1].step == step_) pushed_out_++;
        pair[1] = pair[0];
        pair[0] = {element, a, b, step_, moment, work()};
        return pair[0].release;
    }
    // The table's first slots for `elements` model elements placed `placed` times in all; where no
    // element is placed twice, the table keeps its first size (its spans repeat only as a step is
    // worked out again).
    void size_for(size_t elements, size_t placed) {
        size_ = 256;
        while (size_ < elements * 16 && size_ < 4096) size_ *= 2;
        shared_ = placed > elements;
    }
    // Called before the sources of each step (day type, time of day, span; again for the same
    // step: nothing).
    void step(int32_t day_type, int32_t time, int32_t span) {
        if (day_type == day_type_ && time == time_ && span == span_) return;
        day_type_ = day_type;
        time_ = time;
        span_ = span;
        if (pushed_out_ > 0 && shared_ && size_ < made_ * 8 && size_ < MAX_SLOTS) {
            while (size_ < made_ * 8 && size_ < MAX_SLOTS) size_ *= 2;
            slots_.assign(size_, Slot{});
        }
        made_ = pushed_out_ = 0;
        step_++;
    }
    // The first of the two slots a span hashes to.
    size_t pair_of(const void* element, double a, double b) const {
        uint64_t x, y;
        std::memcpy(&x, &a, sizeof x);
        std::memcpy(&y, &b, sizeof y);
        const uint64_t h = mix(mix((uint64_t)(uintptr_t)element ^ x) ^ y);
        return (size_t)h & (size_ - 2);
    }
    size_t slots() const { return size_; }

private:
    static constexpr size_t MAX_SLOTS = 1 << 16;
    // A full mix of the 64 bits: every bit of x moves about half of the result's.
    static uint64_t mix(uint64_t x) {
        x ^= x >> 33;
        x *= 0xFF51AFD7ED558CCDull;
        x ^= x >> 33;
        x *= 0xC4CEB9FE1A85EC53ull;
        return x ^ (x >> 33);
    }
    struct Slot {
        const void* element = nullptr;  // null: empty
        double a = 0, b = 0;
        uint32_t step = 0;  // the step it was made in
        bool moment = false;
        Release release;
    };
    std::vector<Slot> slots_;
    size_t size_ = 256;
    size_t made_ = 0, pushed_out_ = 0;  // over the step: spans worked out, and spans of it pushed out
    uint32_t step_ = 0;
    int32_t day_type_ = -1, time_ = -1, span_ = -1;
    bool shared_ = true;
};
