// The folders and programs the tests use. They are defined in one unit a tree (TestPaths.cpp,
// written in the build tree), so that the checkout's folder stands in no other unit's compile:
// a clone of the tree in another folder compiles the rest from the compiler cache.
#pragma once

extern const char* const vorodid_fixtures;       // tests/fixtures
extern const char* const vorodid_solver_exe;     // the solver program of the tree
extern const char* const vorodid_converter_exe;  // the WPC converter program of the tree

#define VORODID_FIXTURES vorodid_fixtures
#define VORODID_SOLVER_EXE vorodid_solver_exe
#define VORODID_CONVERTER_EXE vorodid_converter_exe
