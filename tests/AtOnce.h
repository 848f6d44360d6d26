// Calls made at one moment in child processes of the test (native): each child is let go with the
// others, runs its call and hands back the text it gave, as two programs on one machine would.
#pragma once
#ifndef _WIN32
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

// What each call(k), k < n, gave, each in a child of its own; all children start together.
inline std::vector<std::string> at_once(size_t n, const std::function<std::string(size_t)>& call) {
    int go[2];
    EXPECT_EQ(pipe(go), 0);
    std::vector<pid_t> children;
    std::vector<int> outs;
    for (size_t k = 0; k < n; k++) {
        int out[2];
        EXPECT_EQ(pipe(out), 0);
        const pid_t child = fork();
        if (child == 0) {
            close(go[1]);
            char start;
            if (read(go[0], &start, 1) != 1) _exit(3);
            const std::string said = call(k);
            if (write(out[1], said.data(), said.size()) < 0) _exit(2);
            _exit(0);
        }
        close(out[1]);
        children.push_back(child);
        outs.push_back(out[0]);
    }
    close(go[0]);
    const std::string starts(n, 'x');
    EXPECT_EQ(write(go[1], starts.data(), starts.size()), (ssize_t)starts.size());
    close(go[1]);
    std::vector<std::string> got;
    for (size_t k = 0; k < children.size(); k++) {
        std::string said;
        char block[4096];
        for (ssize_t r; (r = read(outs[k], block, sizeof block)) > 0;) said.append(block, (size_t)r);
        close(outs[k]);
        int status = 0;
        EXPECT_EQ(waitpid(children[k], &status, 0), children[k]);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        got.push_back(said);
    }
    return got;
}
#endif

// The names of what stands in a folder: what a conversion left there.
inline std::set<std::string> folder_names(const std::filesystem::path& folder) {
    std::set<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(folder)) out.insert(e.path().filename().string());
    return out;
}
