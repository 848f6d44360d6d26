// What the contaminant step keeps in the network from step to step: its numbering of the
// network, the place of every term in the kept system's matrix, the matrices' factorisations,
// and its work arrays.
#pragma once
#include <cstdint>
#include <vector>

#include "solver/SolverLinear.h"

struct Filter;

struct ContaminantStep {
    ContaminantSystem system;
    // The network the layout was made for: each node's unknown (-1 none), each link's ends and
    // filter (the network's filter state was made ready for those).
    std::vector<int32_t> unknown, ends;
    std::vector<const Filter*> filters;
    int32_t nodes = 0;  // nodes with unknown concentrations
    int32_t group = 0;  // species in one system: 1 each alone (they react with no other), else all
    // Slots in a matrix of the system: per unknown node and species of a system its diagonal;
    // per link and species of a system the entries (from, to) and (to, from); -1 none.
    std::vector<int32_t> diag, forth, back;

    // One matrix of a step: the species it serves (their right sides side by side), its
    // values and right sides.
    struct Matrix {
        std::vector<int> species;
        std::vector<double> a, x;
    };
    std::vector<Matrix> matrices;
    // Work of a step: the numbering found, per unknown node its mass and per node and species
    // the diagonal without the flows and the right side; the filters' pass fractions of the
    // flowing filtered links, species by species.
    std::vector<int32_t> fresh;
    std::vector<double> mass, diag0, b0, pass, gamma, inertia, old, loss;
};
