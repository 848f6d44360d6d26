// The sweep a text file's fuzz target makes before libFuzzer's own mutations: every seed with one
// byte of a line's leading token (its first bytes, the blanks before it skipped) changed to
// each byte of its kind (sweep_bytes), a token only where it first comes among the seeds. A reader
// that goes wrong one byte from a seed (a path "Z:\..." beside the seed's "C:\...", a keyword one
// letter off, a count one digit off) is reached for certain within a fixed number of inputs,
// whatever the seeds' length; a random mutation reaches such a byte about once in (length x 256).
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

// What a leading token's byte is changed to, by its kind: a letter to every other letter, a digit
// or a number's sign or point to the others of them, anything else to the formats' punctuation
// (the comment's "!", the end marker's "*", a drive's ":", separators), a blank, a tab and a NUL.
constexpr char LETTERS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr char NUMBER_BYTES[] = "0123456789-+.";
constexpr char PUNCTUATION[] = "-+.!*:/\\_, \t";  // and its NUL
// The bytes of a leading token changed: VORODID_FUZZ_SWEEP_BYTES, else 2.
inline size_t token_bytes() {
    const char* bytes = std::getenv("VORODID_FUZZ_SWEEP_BYTES");
    return bytes && *bytes ? (size_t)std::strtoul(bytes, nullptr, 10) : 2;
}

inline std::string sweep_bytes(char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return LETTERS;
    if (std::strchr(NUMBER_BYTES, c) && c) return NUMBER_BYTES;
    return std::string(PUNCTUATION, sizeof PUNCTUATION);
}

// An input of the sweep: the seed with the byte at `at` changed to `to`.
struct Change {
    size_t seed;
    size_t at;
    char to;
};

struct Sweep {
    std::vector<std::string> seeds;
    std::vector<Change> changes;
    size_t next = 0;
};

inline Sweep& sweep() {
    static Sweep s;
    return s;
}

// The seeds of every folder named on the command line (the working corpus, empty at the start,
// among them), in the order of the folders and each folder's names.
inline void seeds_read(int argc, char** argv) {
    Sweep& s = sweep();
    std::set<std::string> tokens;
    const size_t changed = token_bytes();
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
                size_t token_end = at;
                while (token_end < end && !std::strchr(" \t\r", seed[token_end])) token_end++;
                // A token met before in these seeds has been changed there.
                if (token_end > at && tokens.insert(seed.substr(at, token_end - at)).second)
                    for (size_t k = at; k < token_end && k < at + changed; k++)
                        for (char to : sweep_bytes(seed[k]))
                            if (to != seed[k]) s.changes.push_back({s.seeds.size() - 1, k, to});
                start = end + 1;
            }
        }
    }
}

// The sweep's next input into data, its size; 0 once the sweep is done.
inline size_t next(uint8_t* data, size_t max_size) {
    Sweep& s = sweep();
    while (s.next < s.changes.size()) {
        const Change& c = s.changes[s.next++];
        const std::string& seed = s.seeds[c.seed];
        // Run with -len_control=0, which lets every input be as long as -max_len from the start.
        if (seed.size() > max_size) continue;
        std::memcpy(data, seed.data(), seed.size());
        data[c.at] = (uint8_t)c.to;
        return seed.size();
    }
    return 0;
}

}  // namespace fuzz_sweep

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz_sweep::seeds_read(*argc, *argv);
    if (std::getenv("VORODID_FUZZ_SWEEP_COUNT")) {
        std::printf("%zu\n", fuzz_sweep::sweep().changes.size());
        std::exit(0);
    }
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t max_size, unsigned int) {
    if (const size_t n = fuzz_sweep::next(data, max_size)) return n;
    return LLVMFuzzerMutate(data, size, max_size);
}
