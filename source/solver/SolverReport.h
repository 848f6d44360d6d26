// The report ("log") control nodes' values at every output step, written to the column file
// <project>.rpt beside the results: a line of headers, a line of units, then per step the
// date, the time and each node's value (its input converted by its offset and scale).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/FileReplace.h"

struct ControlNode;
struct Network;

class ReportFile {
public:
    // Opens the scratch of the file among the run's files when the control list holds report
    // nodes; false when it cannot be written. Without report nodes nothing is opened and every
    // call does nothing.
    bool open(FileReplaceSet& files, const std::string& path);
    bool active() const { return stream_ != nullptr; }
    void step(const Network& net, int32_t day, int32_t time);
    // Closes the scratch, to be put in place with the run's files; 0 written (or nothing to
    // write), 1 not.
    int finish();

private:
    FileReplaceSet* files_ = nullptr;
    FILE* stream_ = nullptr;
    std::unique_ptr<const ControlNode*[]> nodes_;
    int32_t count_ = 0;
};
