// Layout of the simulation results file (.sim): the header, the summary and the records of a
// step, shared by the solver that writes it and the reader. Integers are 32-bit and reals
// single precision, little-endian, without padding.
#pragma once
#include <cstdint>

enum : int32_t {
    SIM_VERSION = 24,
    SIM_HEADER_SIZE = 68,
    SIM_DAY_SECONDS = 86400,
    SIM_PATH_RECORD_SIZE = 16,
    SIM_ZONE_RECORD_SIZE = 16,
};

// Node types of the summary.
enum : int32_t { SIM_NODE_ZONE = 0, SIM_NODE_JUNCTION = 1, SIM_NODE_TERMINAL = 2 };
// Path record types of the summary.
enum : int32_t { SIM_PATH_FLOW = 0, SIM_PATH_DUCT = 1, SIM_PATH_TERMINAL = 2, SIM_PATH_LEAK = 3 };

struct SimHeader {
    int32_t version;
    int32_t nzones;
    int32_t npaths;
    int32_t nctm;
    int32_t njunctions;
    int32_t nducts;
    int32_t dt;
    int32_t start_day;
    int32_t start_time;
    int32_t end_day;
    int32_t end_time;
    int32_t pfsave;
    int32_t zfsave;
    int32_t zcsave;
    int32_t nnodes;
    int32_t ncnodes;
    int32_t npathrec;
};
static_assert(sizeof(SimHeader) == SIM_HEADER_SIZE, "the header is 17 integers");

// The fixed part of a time record; nctm ambient concentrations follow it in the file.
struct SimTimeRecord {
    int16_t day;       // day of year
    int16_t day_type;  // 1..12
    int32_t time;      // s of the day
    float Ta;          // K
    float Pb;          // Pa
    float Ws;          // m/s
    float Wd;          // degrees
};
static_assert(sizeof(SimTimeRecord) == 24, "time record head is 24 bytes");

struct SimPathRecord {
    int32_t nr;
    float dP;     // Pa
    float flow0;  // kg/s
    float flow1;  // kg/s
};
static_assert(sizeof(SimPathRecord) == SIM_PATH_RECORD_SIZE, "path record is 16 bytes");

struct SimZoneRecord {
    int32_t nr;
    float T;  // K
    float P;  // Pa relative to the barometric pressure
    float D;  // kg/m3
};
static_assert(sizeof(SimZoneRecord) == SIM_ZONE_RECORD_SIZE, "node record is 16 bytes");

// Sizes of one step's records and of a step and a whole day, in bytes.
struct SimLayout {
    int64_t time_size;   // 24 + 4 nctm
    int64_t path_size;   // 16 or 0
    int64_t zone_size;   // 16 or 0
    int64_t conc_size;   // 4 + 4 nctm or 0
    int64_t step;        // S
    int64_t day;         // W
    int64_t data_start;  // D
};
SimLayout sim_layout(const SimHeader& h);
// Index of the last step of day d, N(d).
int32_t sim_day_last_step(const SimHeader& h, int32_t day);
// Offset of step 0 of day d from the data start.
int64_t sim_day_offset_of(const SimHeader& h, const SimLayout& l, int32_t day);
// Length in bytes of a whole file with this header.
int64_t sim_file_length(const SimHeader& h);
// The day after d, wrapping after 365.
inline int32_t sim_next_day(int32_t d) { return d >= 365 ? 1 : d + 1; }
