// Starts one of our programs with its arguments and waits for it to end.
#pragma once
#include <algorithm>
#include <string>
#include <vector>
#ifdef _WIN32
#include <process.h>
#else
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#endif

// The program's exit code; -1 when it could not be started or did not end by itself.
inline int program_run(const std::string& program, const std::vector<std::string>& args) {
#ifdef _WIN32
    // The C runtime joins the arguments with blanks: each goes in quotation marks.
    std::string exe = program;
    std::replace(exe.begin(), exe.end(), '/', '\\');
    std::vector<std::string> quoted{"\"" + exe + "\""};
    for (const std::string& a : args) quoted.push_back("\"" + a + "\"");
    std::vector<const char*> argv;
    for (const std::string& q : quoted) argv.push_back(q.c_str());
    argv.push_back(nullptr);
    return (int)_spawnv(_P_WAIT, exe.c_str(), argv.data());
#else
    std::vector<const char*> argv{program.c_str()};
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        execv(program.c_str(), const_cast<char* const*>(argv.data()));
        _exit(127);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
#endif
}

#ifndef _WIN32
// Forks a child that runs `run` (then ends with 126) and returns a stream of its standard
// output, and with `errors` of its standard error too, or nullptr when the pipe or the fork fails.
inline FILE* forked_output(pid_t* child, const std::function<void()>& run, bool errors = false) {
    int out[2];
    if (pipe(out) != 0) return nullptr;
    std::fflush(nullptr);
    *child = fork();
    if (*child < 0) return nullptr;
    if (*child == 0) {
        dup2(out[1], 1);
        if (errors) dup2(out[1], 2);
        close(out[0]);
        close(out[1]);
        run();
        _exit(126);
    }
    close(out[1]);
    return fdopen(out[0], "r");
}

// The program's exit code (-1 when it could not be started or did not end by itself), what it
// wrote on its standard output and error in *said.
inline int program_said(const std::string& program, const std::vector<std::string>& args, std::string* said) {
    std::vector<const char*> argv{program.c_str()};
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    pid_t child = -1;
    FILE* out = forked_output(
        &child, [&] { execv(program.c_str(), const_cast<char* const*>(argv.data())); }, true);
    if (!out) return -1;
    said->clear();
    char chunk[4096];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, out)) > 0;) said->append(chunk, n);
    std::fclose(out);
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}
#endif
