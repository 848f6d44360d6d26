// The sweep a text file's fuzz target makes before libFuzzer's own mutations: every seed with one
// byte of a line's leading token (its first two bytes, the blanks before it skipped) changed to
// each byte of SWEEP_BYTES, a line only where its text first comes among the seeds. A reader that
// goes wrong one byte from a seed (a path "Z:\..." beside the seed's "C:\...", a keyword one letter
// off) is reached for certain, within a fixed number of inputs, whatever the seeds' length; random
// mutations would reach such a byte about once in (length x 256) tries.
//
// Include it in one target's file: it defines the target's LLVMFuzzerInitialize, which reads the
// seed folders of the command line, and LLVMFuzzerCustomMutator, which gives the sweep's inputs one
// by one and then libFuzzer's mutations (its dictionary among them). Run with
// VORODID_FUZZ_SWEEP_COUNT set, the target prints the number of the sweep's inputs and ends, so a
// run's -runs can hold them and its own mutations (scripts/fuzz-run.sh).
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t max_size);

namespace fuzz_sweep {

// What a leading token's byte is changed to: letters, digits, the punctuation of the formats
// (signs, the comment's "!", the end marker's "*", a drive's ":", separators), a blank, a tab
// and a NUL.
constexpr char SWEEP_BYTES[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-+.!*:/\\_, \t";
constexpr size_t SWEEP_BYTE_COUNT = sizeof SWEEP_BYTES;  // its NUL too
// The bytes of a leading token changed.
constexpr size_t TOKEN_BYTES = 2;

struct Spot {
    size_t seed;
    size_t at;
};

struct Sweep {
    std::vector<std::string> seeds;
    std::vector<Spot> spots;
    size_t next = 0;   // over spots x SWEEP_BYTE_COUNT
    size_t count = 0;  // the inputs it gives: each spot's bytes but its own
};

inline Sweep& sweep() {
    static Sweep s;
    return s;
}

// The seeds of every folder named on the command line (the working corpus, empty at the start,
// among them), in the order of the folders and each folder's names.
inline void seeds_read(int argc, char** argv) {
    Sweep& s = sweep();
    std::set<std::string> lines;
    for (int i = 1; i < argc; i++) {
        std::error_code ec;
        if (argv[i][0] == '-' || !std::filesystem::is_directory(argv[i], ec)) continue;
        std::vector<std::filesystem::path> files;
        for (const auto& e : std::filesystem::directory_iterator(argv[i], ec))
            if (e.is_regular_file()) files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const auto& f : files) {
            std::ifstream in(f, std::ios::binary);
            s.seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            const std::string& seed = s.seeds.back();
            for (size_t start = 0; start < seed.size();) {
                size_t end = seed.find('\n', start);
                if (end == std::string::npos) end = seed.size();
                size_t at = start;
                while (at < end && (seed[at] == ' ' || seed[at] == '\t')) at++;
                if (at < end && lines.insert(seed.substr(start, end - start)).second)
                    for (size_t k = 0; k < TOKEN_BYTES && at + k < end; k++) {
                        const char c = seed[at + k];
                        if (c == ' ' || c == '\t' || c == '\r') break;
                        s.spots.push_back({s.seeds.size() - 1, at + k});
                        s.count += SWEEP_BYTE_COUNT - (std::memchr(SWEEP_BYTES, c, SWEEP_BYTE_COUNT) ? 1 : 0);
                    }
                start = end + 1;
            }
        }
    }
}

// The sweep's next input into data, its size; 0 once the sweep is done.
inline size_t next(uint8_t* data, size_t max_size) {
    Sweep& s = sweep();
    while (s.next < s.spots.size() * SWEEP_BYTE_COUNT) {
        const Spot& spot = s.spots[s.next / SWEEP_BYTE_COUNT];
        const char c = SWEEP_BYTES[s.next % SWEEP_BYTE_COUNT];
        s.next++;
        const std::string& seed = s.seeds[spot.seed];
        // Run with -len_control=0, which lets every input be as long as -max_len from the start.
        if (seed[spot.at] == c || seed.size() > max_size) continue;
        std::memcpy(data, seed.data(), seed.size());
        data[spot.at] = (uint8_t)c;
        return seed.size();
    }
    return 0;
}

}  // namespace fuzz_sweep

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz_sweep::seeds_read(*argc, *argv);
    if (std::getenv("VORODID_FUZZ_SWEEP_COUNT")) {
        std::printf("%zu\n", fuzz_sweep::sweep().count);
        std::exit(0);
    }
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t max_size, unsigned int) {
    if (const size_t n = fuzz_sweep::next(data, max_size)) return n;
    return LLVMFuzzerMutate(data, size, max_size);
}
