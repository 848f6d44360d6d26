// The column file of the report control nodes.
#include "solver/SolverReport.h"

#include <cstdio>

#include "contaminants/ControlNode.h"
#include "core/Parse.h"
#include "model/Control.h"
#include "solver/SolverControls.h"

bool ReportFile::open(FileReplaceSet& files, const std::string& path) {
    count_ = 0;
    nodes_.reset(new const ControlNode*[control_node_count > 0 ? control_node_count : 1]);
    for (int32_t i = 1; i <= control_node_count; i++)
        if (CtLst && CtLst[i] && CtLst[i]->kind == CTRL_LOG) nodes_[count_++] = CtLst[i];
    if (count_ == 0) return true;
    files_ = &files;
    stream_ = files.open(path, "w");
    if (!stream_) return false;
    std::fprintf(stream_, "date\ttime");
    for (int32_t i = 0; i < count_; i++) {
        const auto* d = static_cast<const ControlReportData*>(nodes_[i]->data);
        std::fprintf(stream_, "\t%s", d ? d->header : "?");
    }
    std::fprintf(stream_, "\nmm/dd\thh:mm:ss");
    for (int32_t i = 0; i < count_; i++) {
        const auto* d = static_cast<const ControlReportData*>(nodes_[i]->data);
        std::fprintf(stream_, "\t%s", d ? d->units : "n/a");
    }
    std::fprintf(stream_, "\n");
    return true;
}

void ReportFile::step(const Network& net, int32_t day, int32_t time) {
    if (!stream_) return;
    std::fprintf(stream_, "%s\t%s", fmt_date_md(day), fmt_time_hms(time));
    for (int32_t i = 0; i < count_; i++) std::fprintf(stream_, "\t%.7g", control_output(net, nodes_[i]));
    std::fprintf(stream_, "\n");
}

int ReportFile::finish() {
    if (!stream_) return 0;
    FILE* f = stream_;
    stream_ = nullptr;
    return files_->close(f);
}
