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

    // What the matrices were made of (the bits of the step's length, the species' gamma, the
    // diagonals, masses and pass fractions; each link's ends, filter and flows; the reactions
    // between species are the model's, fixed for a run): while it stays the same the layout, the
    // matrices, their unweighted values (a0, only under gamma below 1) and factorisations serve
    // again.
    std::vector<uint64_t> made_of, made_links;
    // Of the layout: the unknown nodes that hold no air, all the unknown nodes, and each node's
    // links (those of node i from node_links_at[i] on).
    std::vector<int32_t> airless, every, node_links_at, node_links;
    // One per node: those that hold no air, those of unknown concentrations, and of a step those
    // no air passes; a work array.
    std::vector<char> airless_flag, unknown_flag, quiet;
    bool quiet_every = false;  // `quiet` was marked among all the unknown nodes
    std::vector<int32_t> work;
    // Of a step without a sound solution: the node at which it broke down (-1 not known), and
    // whether that node holds no air and no air leaves it.
    int32_t unsolved = -1;
    bool unsolved_closed = false;
    bool made = false;
    std::vector<std::vector<double>> a0;
    // The flows into unknown nodes from nodes of known concentrations, in link order: the right
    // sides take them at every step.
    struct Inflow {
        int32_t link, src, node;
        int64_t pass;  // first pass fraction of the link in `pass`; -1 unfiltered
        double flow;
    };
    std::vector<Inflow> inflows;
    // Matrices solved side by side: their values, each species' matrix, the right sides by species.
    std::vector<const std::vector<double>*> lane_values;
    std::vector<size_t> lane_matrix;
    std::vector<double> lanes;
};
