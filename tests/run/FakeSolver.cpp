// A stand-in for the solver that the editor's run tests start in its place (built only for
// the tests, as DEDUVAV2.exe in a folder of its own). It does what the environment variable
// VORODID_FAKE_SOLVER asks: "exit N" ends with N and writes nothing, as a stopped or failed run;
// "damage HOW" runs the solver on the project and damages its results file (SimDamage.h).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "SimDamage.h"
#include "core/Error.h"
#include "solver/Solver.h"

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const std::string project = argv[1];
    const std::string base = project.substr(0, project.size() - 4);
    const char* request = std::getenv("VORODID_FAKE_SOLVER");
    std::istringstream in(request ? request : "");
    std::string word, how;
    in >> word >> how;
    if (word == "exit") return std::atoi(how.c_str());
    error_init(0);
    error_mode = 0;
    const int code = solver_run(project.c_str(), nullptr);
    if (code == 0 && word == "damage" && !sim_damage(base + ".sim", how)) return 3;
    return code;
}
