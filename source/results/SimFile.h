// The results file on the reading side: the check of a file against the project, the
// opening for Results Mode with its layout and work arrays, the summary that binds records
// to model objects, the positioning on a day, the run maxima, the record readers, the
// loading of a step and the close.
#pragma once
#include <cstdint>
#include <vector>

#include "results/SimFormat.h"

// The open file (single instance).
extern int32_t sim_fd;  // -1 when closed
extern int64_t sim_file_pos;
extern int64_t sim_data_start;
extern int32_t sim_dt;
extern float sim_dt_inverse;
extern int32_t sim_day_times;  // 86400 / dt + 1
extern int32_t sim_start_day, sim_start_time, sim_end_day, sim_end_time;
extern int32_t sim_pfsave, sim_zfsave, sim_zcsave;
extern int32_t sim_node_count, sim_ctm_node_count, sim_path_records;
extern int64_t sim_time_record_size, sim_path_record_size, sim_zone_record_size, sim_conc_record_size;
extern int64_t sim_step_size, sim_day_stride;
extern int64_t sim_day_offset;
extern int32_t results_day;
extern int32_t results_day_steps;
extern int32_t results_ti;
extern float results_max_value;
extern float results_max_flow;

// Work arrays of an opening; null while closed or when their kind is not saved.
extern int32_t* results_step_times;            // 0 .. 86400/dt + 1
extern unsigned char* results_time_record;     // one time record
extern void* results_arrows;                   // arrow records, 0 .. npathrec + 20
extern SimPathRecord* results_path_flows;      // 0 .. npathrec
extern SimPathRecord* results_path_day_flows;  // 0 .. 86400/dt + 1
extern SimZoneRecord* results_zone_records;    // 0 .. nnodes
// Bytes of one arrow record; set by the arrows before a file is opened (0: none kept).
extern int32_t results_arrow_size;

// 0 results available, 1 not. Mode 0 checks the file against the project and leaves it
// closed; mode 1 opens it for Results Mode. Files are looked for in the project's folder; one
// that is not a plain file (a FIFO, a folder) counts as none, without a message.
int32_t sim_file_open(const char* name, int mode);
void sim_file_close();
// 1 read, 0 failed (reported).
int read_path_flow(int32_t nr, int32_t ti, SimPathRecord* out);
int read_zone_results(int32_t nr, int32_t ti, SimZoneRecord* out);
// Concentration record nr of step ti: one int32 and nctm floats into out.
int read_zone_ctm_results(int32_t nr, int32_t ti, void* out);
// Path records 1..npathrec of step ti in one read, into out[1..npathrec]. 1 read; 0 when a
// record does not hold its number (each such record reported as read_path_flow reports it).
int read_path_flows_step(int32_t ti, SimPathRecord* out);
// Concentration records first .. first + count - 1 of step ti in one read, unchecked (what
// the file does not hold reads as zeros).
void read_zone_ctm_span(int32_t first, int32_t count, int32_t ti, void* out);
// Where concentration record nr of step ti of the positioned day lies in the file.
int64_t zone_ctm_offset(int32_t nr, int32_t ti);
// The ERROR of concentration record nr of step ti, read at offset, that held found.
void zone_ctm_fault(int32_t nr, int32_t ti, int64_t offset, int32_t found);
// Bytes read of the time record of step ti (the head and nctm concentrations).
int64_t sim_read_time(int32_t ti, void* out);
// Positions the readers on a day; returns N(day), 0 when neither path flows nor
// concentrations are saved.
int32_t sim_day_position(int32_t day);
// 1 moved, 0 refused.
int results_day_load(int32_t day);
// 1 / 0 on a read failure.
int results_run_maxima();
// 0, or 1 on a read failure.
int results_day_maxima(int32_t day);
// Reads the summary and sets the model's result indexes. 0 done; 1 when a type or a
// number does not fit the model (each reported).
int sim_read_summary(int32_t fd);
int64_t sim_seek(int32_t fd, int64_t current, int64_t target);
// Loads the path and node records of step ti of the current day into the step buffers.
void results_load_step(int32_t ti);

// Keeps the step on screen across a reader that positions the file on other days or loads
// other steps into the step's buffers (exports, reports, plots): when the outermost keep ends,
// the positioned day, the current day and step and the loaded time, path and node records are
// back as they were.
class ResultsStepKeep {
public:
    ResultsStepKeep();
    ~ResultsStepKeep();
    ResultsStepKeep(const ResultsStepKeep&) = delete;
    ResultsStepKeep& operator=(const ResultsStepKeep&) = delete;

private:
    bool outer;
    int64_t day_offset = 0;
    int32_t day = 0, day_steps = 0, ti = 0;
    unsigned char* time_at = nullptr;
    SimPathRecord* paths_at = nullptr;
    SimZoneRecord* zones_at = nullptr;
    std::vector<unsigned char> time;
    std::vector<SimPathRecord> paths;
    std::vector<SimZoneRecord> zones;
};

// Whether a header is sound for the project: "" when it is, else what is wrong.
const char* sim_header_fault(const SimHeader& h, int64_t file_length);
