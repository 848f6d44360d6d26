// Rules of the simulation parameters that need no window: the headers of the weather,
// contaminant and restart files, the day coverage, the time-step and day checks, which groups
// of controls the methods enable, the date layout of the methods, and the reset of the initial
// concentrations. The sheet itself is RnCtlDlg.
#pragma once
#include <cstdint>

struct RunControl;

enum { WTH_KIND_WEATHER = 0, WTH_KIND_CONTAMINANT = 1 };

// Reads the header of a weather (kind 0) or contaminant (kind 1) file: its kind word, program
// word and version, the description line and the first and last day ("mm/dd"). 0 valid (the
// days set), 1 not: a file that does not open (the reader's ERROR), a first line that does not
// match (WARNING "Invalid header data: " with that line), a date that does not read, or a NUL
// character anywhere in the file (ERROR, as the token reader reports it).
int read_wth_ctm_header(const char* path, int kind, int32_t* first_day, int32_t* last_day);

// A weather or contaminant file a run or a page needs (a relative name lies in the project's
// folder): ERROR `missing` when the file does not exist, ERROR `bad_header` when its header does
// not read. 1 refused, 0 fine.
int wth_ctm_file_refused(const char* name, int kind, const char* missing, const char* bad_header);

// Header of the restart file <folder>/<name>.rst: ten 32-bit integers (0 the format mark,
// 1..7 the model counts, 8 and 9 the first and last day).
enum { RESTART_HEADER_INTS = 10, RESTART_FORMAT = 5 };
// 0 when the file exists, holds the header and its counts are the model's; the days are set
// only then. 1 otherwise, without a message.
int restart_header_read_file(const char* path, int32_t* first_day, int32_t* last_day);
// The same for the project's own restart file.
int restart_header_read(int32_t* first_day, int32_t* last_day);

// 1 when a day of first..last (wrapping over the year's end) lies outside file_first..file_last.
// Days outside 1..365 count as not covered.
int days_not_covered(int32_t first, int32_t last, int32_t file_first, int32_t file_last);

// Days of the files last read for the sheet (1..365 when none was read).
struct SimFileDays {
    int32_t weather_first, weather_last;
    int32_t ctm_first, ctm_last;
    int32_t restart_first, restart_last;
};
extern SimFileDays sim_file_days;
void sim_file_days_reset();

// The value simulation_times_check returns for transient airflow with steady contaminants: the
// control id of the airflow method "Steady" of the Run Control page.
enum { SIM_TIMES_BAD_METHODS = 1601 };
// The checks of the time steps, each failure an ERROR: 1 valid; SIM_TIMES_BAD_METHODS or 0
// invalid. The project's modified state is the sheet's to set, on OK or Run.
int simulation_times_check(RunControl* rc);
// The checks of the simulation days against the files' days (sim_file_days), asking whether to
// move the simulation days into a weather or contaminant file (moved in rc only). 1 valid,
// 0 invalid.
int simulation_days_check(RunControl* rc);
// The three checks of the Run Control page when it is left: the message of the first that
// fails, or null.
const char* run_control_steps_check(const RunControl& rc);

// Groups of controls enabled by the methods.
enum : uint32_t {
    SIMGRP_PRESSURE_TEST = 0x2000,
    SIMGRP_CTM_STEADY = 0x1000,
    SIMGRP_SHORT_STEP = 0x0800,
    SIMGRP_CTM_METHODS = 0x0400,
    SIMGRP_WEATHER_FILE = 0x0200,
    SIMGRP_CTM_FILE = 0x0100,
    SIMGRP_AIRFLOW_OUT = 0x0040,
    SIMGRP_CTM_OUT = 0x0020,
    SIMGRP_AIRFLOW_TEST = 0x0010,
    SIMGRP_TRACE = 0x0008,
    SIMGRP_NONTRACE = 0x0004,
    SIMGRP_CYCLIC = 0x0002,
    SIMGRP_ONE_D = 0x0001,
};
// The groups enabled: the bits set in all four masks of the methods, whether the simulation has
// contaminants and the short time step method.
uint32_t simulation_groups(const RunControl& rc, int32_t contaminants);

enum SimDateLayout { DATES_NONE = 0, DATES_STEADY = 1, DATES_TRANSIENT = 2, DATES_CYCLIC = 3 };
// The dates and times a pair of methods uses.
int simulation_date_layout(int32_t sim_af, int32_t sim_mf);

enum InitialReset { RESET_NONE = 0, RESET_ZERO = 1, RESET_AMBIENT = 2, RESET_RESULTS = 3 };
// 1 when the current results can give the initial concentrations: a results file open (in
// Results Mode) with concentrations saved.
int initial_results_available();
// Sets the initial concentrations of every zone, junction and placed source/sink.
void initial_concentrations_reset(int choice);
