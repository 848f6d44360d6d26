// Values the solver works out again and again over a step, kept by what they are worked out from:
// the model sources' releases over a step's spans (the sources of one element placed in many zones
// release the same), the sums of the sources under one computing control node.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// A full mix of the 64 bits: every bit of x moves about half of the result's.
inline uint64_t step_memo_mix(uint64_t x) {
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDull;
    x ^= x >> 33;
    x *= 0xC4CEB9FE1A85EC53ull;
    return x ^ (x >> 33);
}
inline uint64_t step_memo_bits(double x) {
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

// Key: a value type with == and hash() (a 64-bit hash of all of it, step_memo_mix). A key hashes to a
// pair of slots, which hold the last two keys hashed there. The table is made at the first use;
// at each step's start it grows where the step before pushed out a value of its own: to eight
// slots per value that step worked out, up to a cap, so that a step's values stay until the step's
// last use.
template <class Key, class Value>
class StepMemo {
public:
    // The value of `key`, kept or worked out by work().
    template <class Work>
    Value get(const Key& key, Work work) {
        if (slots_.empty()) slots_.resize(size_);
        Slot* pair = &slots_[pair_of(key)];
        for (int i = 0; i < 2; i++)
            if (pair[i].step && pair[i].key == key) return pair[i].value;
        made_++;
        if (pair[1].step == step_) pushed_out_++;
        pair[1] = pair[0];
        pair[0] = {key, work(), step_};
        return pair[0].value;
    }
    // The table's first slots, a power of two of at least 4 (made at the first use), and whether it
    // may grow.
    void size_for(size_t slots, bool grows) {
        size_ = 4;
        while (size_ < slots && size_ < MAX_SLOTS) size_ *= 2;
        grows_ = grows;
        slots_.clear();
    }
    // Called before the uses of each step, with what tells the step from the one before (the same
    // again: nothing).
    void step(uint64_t at) {
        if (started_ && at == at_) return;
        started_ = true;
        at_ = at;
        if (pushed_out_ > 0 && grows_ && size_ < made_ * 8 && size_ < MAX_SLOTS) {
            while (size_ < made_ * 8 && size_ < MAX_SLOTS) size_ *= 2;
            slots_.assign(size_, Slot{});
        }
        made_ = pushed_out_ = 0;
        step_++;
    }
    // The first of the two slots a key hashes to.
    size_t pair_of(const Key& key) const { return (size_t)key.hash() & (size_ - 2); }
    size_t slots() const { return size_; }

private:
    static constexpr size_t MAX_SLOTS = 1 << 16;
    struct Slot {
        Key key{};
        Value value{};
        uint32_t step = 0;  // the step it was made in; 0: empty
    };
    std::vector<Slot> slots_;
    size_t size_ = 256;
    size_t made_ = 0, pushed_out_ = 0;  // over the step: values worked out, and values of it pushed out
    uint32_t step_ = 1;
    uint64_t at_ = 0;
    bool grows_ = true, started_ = false;
};
