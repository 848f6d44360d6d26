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
