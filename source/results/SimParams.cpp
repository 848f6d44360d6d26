#include "results/SimParams.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "project/ProjectName.h"
#include "contaminants/SourceSink.h"
#include "contaminants/Species.h"
#include "core/Error.h"
#include "core/Heap.h"
#include "core/MsgBox.h"
#include "core/Parse.h"
#include "core/Reader.h"
#include "model/Control.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/Paths.h"
#include "model/Sources.h"
#include "model/Zones.h"
#include "model/RunControl.h"
#include "results/SimFile.h"
#include "core/Utils.h"

SimFileDays sim_file_days = {1, 365, 1, 365, 1, 365};

void sim_file_days_reset() { sim_file_days = SimFileDays{1, 365, 1, 365, 1, 365}; }

namespace {

const char* const kind_words[2] = {"WeatherFile", "SpeciesFile"};

bool day_valid(int32_t d) { return d >= 1 && d <= 365; }

// a a multiple of b; false for b of 0 or less.
bool multiple_of(int32_t a, int32_t b) { return b > 0 && a % b == 0; }

}  // namespace

int read_wth_ctm_header(const char* path, int kind, int32_t* first_day, int32_t* last_day) {
    if (kind != WTH_KIND_WEATHER && kind != WTH_KIND_CONTAMINANT) return 1;
    if (file_nul_refused(path) || reader_open(path, 0, __FILE__, __LINE__)) return 1;
    char word[3][64];
    bool match = true;
    const char* expected[3] = {kind_words[kind], "VorodiD", "2.0"};
    for (int i = 0; i < 3; i++)
        if (!read_token(word[i], 0, sizeof word[i]) || std::strcmp(word[i], expected[i]) != 0) {
            match = false;
            break;
        }
    if (!match) {
        char line[256];
        reader_rewind();
        read_token(nullptr, -1, 0);
        if (!read_token(line, 3, sizeof line)) line[0] = '\0';
        ERR_REPORT(SEV_WARNING, "Invalid header data: ", line);
        reader_close();
        return 1;
    }
    char description[1024];
    read_token(description, 3, sizeof description);
    const int32_t first = read_date_mmdd(1);
    const int32_t last = read_date_mmdd(0);
    reader_close();
    // A date the date reader refused leaves the header unusable.
    if (!day_valid(first) || !day_valid(last)) return 1;
    *first_day = first;
    *last_day = last;
    return 0;
}

int wth_ctm_file_refused(const char* name, int kind, const char* missing, const char* bad_header) {
    const std::string open = project_data_path(name);
    const char* path = open.c_str();
    if (path[0] && file_not_regular(path)) {
        ERR_REPORT(SEV_ERROR, bad_header);
        return 1;
    }
    FILE* f = path[0] ? std::fopen(path, "rb") : nullptr;
    if (!f) {
        ERR_REPORT(SEV_ERROR, missing);
        return 1;
    }
    std::fclose(f);
    int32_t first = 0, last = 0;
    if (read_wth_ctm_header(path, kind, &first, &last)) {
        ERR_REPORT(SEV_ERROR, bad_header);
        return 1;
    }
    return 0;
}

int restart_header_read_file(const char* path, int32_t* first_day, int32_t* last_day) {
    FILE* f = file_not_regular(path) ? nullptr : std::fopen(path, "rb");
    if (!f) return 1;
    int32_t v[RESTART_HEADER_INTS];
    const size_t n = std::fread(v, sizeof v[0], RESTART_HEADER_INTS, f);
    std::fclose(f);
    if (n != RESTART_HEADER_INTS) return 1;
    const int32_t counts[7] = {zone_count, path_count, ctm_count, junction_count, duct_count, css_count,
                               control_node_count};
    for (int i = 0; i < 7; i++)
        if (v[i + 1] != counts[i]) return 1;
    if (!day_valid(v[8]) || !day_valid(v[9])) return 1;
    *first_day = v[8];
    *last_day = v[9];
    return 0;
}

int restart_header_read(int32_t* first_day, int32_t* last_day) {
    char path[PROJECT_PATH_SIZE + 16];
    path_make(path, project_drive, project_dir, project_name, ".rst");
    return restart_header_read_file(path, first_day, last_day);
}

int days_not_covered(int32_t first, int32_t last, int32_t file_first, int32_t file_last) {
    if (!day_valid(first) || !day_valid(last) || !day_valid(file_first) || !day_valid(file_last)) return 1;
    bool marked[366] = {};
    for (int32_t d = file_first;; d = d >= 365 ? 1 : d + 1) {
        marked[d] = true;
        if (d == file_last) break;
    }
    for (int32_t d = first;; d = d >= 365 ? 1 : d + 1) {
        if (!marked[d]) return 1;
        if (d == last) break;
    }
    return 0;
}

int simulation_times_check(RunControl* rc) {
    if (rc->sim_af == 1 && rc->sim_mf == 1) {
        ERR_REPORT(SEV_ERROR,
                   "Invalid combination of flow/contaminant simulation methods.\n    Airflow simulation method-  "
                   "   transient\n    Contaminant simulation method- steady");
        return SIM_TIMES_BAD_METHODS;
    }
    const char* status_multiple = "The Status time step must be a multiple of\n the Calculation time step.";
    if ((rc->sim_af != 0 || rc->sim_mf >= 2) &&
        (rc->t_scrn < rc->t_step || !multiple_of(rc->t_scrn, rc->t_step))) {
        ERR_REPORT(SEV_ERROR, status_multiple);
        return 0;
    }
    if (rc->t_scrn > 3600 && !multiple_of(86400, rc->t_scrn)) {
        ERR_REPORT(SEV_ERROR, "24 hours must be a multiple of the Status time step.");
        return 0;
    }
    if (rc->t_scrn < 3600 && !multiple_of(rc->t_scrn, rc->t_step)) {
        ERR_REPORT(SEV_ERROR, status_multiple);
        return 0;
    }
    if (!multiple_of(rc->t_list, rc->t_step)) {
        ERR_REPORT(SEV_ERROR, "The Output time step must be multiple of the Calculation time step");
        return 0;
    }
    if (!multiple_of(rc->time_0, rc->t_list)) {
        ERR_REPORT(SEV_ERROR, "The Start time must be a multiple of the Output time step");
        return 0;
    }
    return 1;
}

namespace {

// Asks whether to move the simulation days to the file's first day. 1 the days fit (or were
// moved), 0 the user keeps them.
int days_fit_or_move(RunControl* rc, int32_t first, int32_t last, const char* kind) {
    if (!days_not_covered(rc->date_0, rc->date_1, first, last)) return 1;
    char text[400];
    std::snprintf(text, sizeof text,
                  "The selected %s file does not include all of the simulation days.\nWould you like the "
                  "simulation days to be set to the first day in the %s file?\nSelect 'No' if you intend to "
                  "change the %s file instead.",
                  kind, kind, kind);
    if (message_box(text, "VOZORAR2", BOX_YESNO | BOX_ICONQUESTION) != ANSWER_YES) return 0;
    rc->date_0 = rc->date_1 = first;
    return 1;
}

}  // namespace

int simulation_days_check(RunControl* rc) {
    const SimFileDays& d = sim_file_days;
    if (rc->sim_af == 1 && path_named(weather_file) &&
        !days_fit_or_move(rc, d.weather_first, d.weather_last, "weather"))
        return 0;
    if (rc->sim_mf == 2 && path_named(contaminant_file) &&
        !days_fit_or_move(rc, d.ctm_first, d.ctm_last, "contaminant"))
        return 0;
    if (rc->sim_mf == 3 && rc->sim_af != 0) {
        if (days_not_covered(rc->date_st, rc->date_st, d.weather_first, d.weather_last)) {
            ERR_REPORT(SEV_ERROR, "The cyclic simulation date is not included in the selected weather file.");
            return 0;
        }
    } else if (rc->restart && (rc->sim_af != 0 || rc->sim_mf >= 2)) {
        if (days_not_covered(rc->rstdate, rc->rstdate, d.restart_first, d.restart_last)) {
            ERR_REPORT(SEV_ERROR, "The restart date is not included in restart file.");
            return 0;
        }
    }
    if (!multiple_of(rc->t_list, rc->t_step)) {
        ERR_REPORT(SEV_ERROR, "The Output time step must be multiple of the Calculation time step");
        return 0;
    }
    return 1;
}

const char* run_control_steps_check(const RunControl& rc) {
    if (!multiple_of(3600, rc.t_step)) return "There must be an integral number of time steps in one hour";
    if (rc.t_list < rc.t_step) return "The Calculation time step must not be greater than the Output time step.";
    if (!multiple_of(rc.t_list, rc.t_step)) return "The Output time step must be multiple of the Calculation time step";
    return nullptr;
}

uint32_t simulation_groups(const RunControl& rc, int32_t contaminants) {
    static const uint32_t by_af[5] = {0x1D6F, 0x0FEF, 0x000C, 0x0018, 0x200C};
    static const uint32_t by_mf[4] = {0x3650, 0x36FD, 0x3FFD, 0x3FFF};
    static const uint32_t by_ctm[2] = {0x22D0, 0x3FFF};
    static const uint32_t by_sts[2] = {0x3FFE, 0x3FF1};
    const int af = rc.sim_af >= 0 && rc.sim_af <= 4 ? rc.sim_af : 0;
    const int mf = rc.sim_mf >= 0 && rc.sim_mf <= 3 ? rc.sim_mf : 0;
    return by_af[af] & by_mf[mf] & by_ctm[contaminants > 0 ? 1 : 0] & by_sts[rc.sim_sts ? 1 : 0];
}

int simulation_date_layout(int32_t sim_af, int32_t sim_mf) {
    static const int8_t table[5][4] = {
        {DATES_STEADY, DATES_STEADY, DATES_TRANSIENT, DATES_CYCLIC},
        {DATES_TRANSIENT, DATES_NONE, DATES_TRANSIENT, DATES_CYCLIC},
        {DATES_NONE, DATES_NONE, DATES_NONE, DATES_NONE},
        {DATES_STEADY, DATES_STEADY, DATES_STEADY, DATES_STEADY},
        {DATES_NONE, DATES_NONE, DATES_NONE, DATES_NONE},
    };
    if (sim_af < 0 || sim_af > 4 || sim_mf < 0 || sim_mf > 3) return DATES_NONE;
    return table[sim_af][sim_mf];
}

int initial_results_available() { return sim_fd != -1 && sim_zcsave ? 1 : 0; }

namespace {

float species_default(const Species* s, bool nontrace_only) {
    if (!s) return 0;
    return !nontrace_only || s->nontrace ? s->CCdef : 0.0f;
}

// Concentrations of node record nr at the current step into cc; 0 when the record does not read.
int results_concentrations(int32_t nr, float* cc, void* record) {
    if (!read_zone_ctm_results(nr, results_ti, record)) return 0;
    std::memcpy(cc, static_cast<const char*>(record) + 4, sizeof(float) * (size_t)ctm_count);
    return 1;
}

}  // namespace

void initial_concentrations_reset(int choice) {
    if (choice == RESET_NONE || ctm_count <= 0) return;
    if (choice == RESET_RESULTS) {
        if (!initial_results_available()) return;
        const size_t size = 4 + sizeof(float) * (size_t)ctm_count;
        void* record = mem_alloc(size, "cdat");
        for (int32_t i = 1; i <= zone_count; i++) {
            Zone* z = ZnLst[i];
            if (!z || !z->CC0 || z->sim_node <= 0) continue;
            if (!results_concentrations(z->sim_node, z->CC0, record)) break;
        }
        for (int32_t i = 1; i <= junction_count; i++) {
            Junction* j = JctLst[i];
            if (!j || !j->CC0 || j->sim_node <= 0 || j->type != JUNCTION_TYPE_JUNCTION) continue;
            if (!results_concentrations(j->sim_node, j->CC0, record)) break;
        }
        mem_free(record, size, "cdat");
    } else {
        for (int32_t i = 1; i <= zone_count; i++) {
            Zone* z = ZnLst[i];
            if (!z || !z->CC0) continue;
            for (int32_t k = 0; k < ctm_count; k++)
                z->CC0[k] = choice == RESET_ZERO ? species_default(Ctm[k], true)
                                                 : (ambient_zone.CC0 ? ambient_zone.CC0[k] : 0.0f);
        }
        for (int32_t i = 1; i <= junction_count; i++) {
            Junction* j = JctLst[i];
            if (!j || !j->CC0) continue;
            for (int32_t k = 0; k < ctm_count; k++)
                j->CC0[k] = choice == RESET_ZERO ? species_default(Ctm[k], true)
                                                 : (ambient_zone.CC0 ? ambient_zone.CC0[k] : 0.0f);
        }
    }
    for (int32_t i = 1; i <= css_count; i++) {
        Css* c = CssLst[i];
        if (!c || !c->element || c->element->kind == CSE_SUP) continue;
        c->CC0 = species_default(c->element->species, choice == RESET_ZERO);
    }
}
