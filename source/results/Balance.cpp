// Reading and applying the duct balance file.
#include "results/Balance.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "project/ProjectName.h"
#include "core/Error.h"
#include "core/MsgBox.h"
#include "core/Parse.h"
#include "core/Reader.h"
#include "elements/ElementData.h"
#include "elements/FlowElement.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/ModelFlags.h"
#include "project/Prjinout.h"

void (*balance_list_hook)(void* owner, int32_t kind, void* const* records, int32_t count) = nullptr;

namespace {

const char* const CAPTION = "VOZORAR2";
const int WORD_ROOM = 3;  // characters of a record word
const float AIR_DENSITY = 1.2041f;
enum { KIND_DUCTS = 6, KIND_TERMINALS = 9 };

struct BalanceRecord {
    bool terminal;  // "trm", else a fan record
    int32_t number;
    std::vector<double> reals;
};

bool modified_before(const char* a, const char* b) {
    struct stat sa, sb;
    if (stat(a, &sa) != 0 || stat(b, &sb) != 0) return false;
    return sa.st_mtime < sb.st_mtime;
}

bool is_word(const char* token) { return std::isalpha((unsigned char)token[0]) != 0; }

// The records up to "end"; false after an ERROR (nothing is to be applied then). A record is
// its word, its number and the numbers up to the next word.
bool records_read(std::vector<BalanceRecord>* out) {
    char token[64];
    const char* next = read_token(token, 0, sizeof token);
    for (;;) {
        if (!next) {
            ERR_REPORT(SEV_ERROR, "Balance file ends before \"end\"");
            return false;
        }
        if (!is_word(token)) {
            ERR_REPORT(SEV_ERROR, "Bad balance record word: ", token);
            return false;
        }
        if (std::strlen(token) > (size_t)WORD_ROOM) {
            reader_overflow_report(token);
            return false;
        }
        if (std::strcmp(token, "end") == 0) return true;
        BalanceRecord r{};
        r.terminal = std::strcmp(token, "trm") == 0;
        bool first = true;
        while ((next = read_token(token, 0, sizeof token)) && !is_word(token)) {
            if (first) {
                if (parse_long(token, &r.number)) {
                    ERR_REPORT(SEV_ERROR, "Bad integer: ", token);
                    return false;
                }
                first = false;
                continue;
            }
            double v;
            if (parse_double(token, &v)) {
                ERR_REPORT(SEV_ERROR, "Bad float value: ", token);
                return false;
            }
            r.reals.push_back(v);
        }
        if (first) {
            ERR_REPORT(SEV_ERROR, "Balance record without a number");
            return false;
        }
        out->push_back(r);
    }
}

Junction* terminal_of(int32_t n) {
    if (n < 1 || n > junction_count || !JctLst[n] || JctLst[n]->type == JUNCTION_TYPE_JUNCTION) {
        ERR_REPORT(SEV_WARNING, "Balance file: no terminal ", fmt_long(n), " in the project; skipped");
        return nullptr;
    }
    return JctLst[n];
}

DuctSegment* segment_of(int32_t n) {
    if (n < 1 || n > duct_count || !DctLst[n]) {
        ERR_REPORT(SEV_WARNING, "Balance file: no duct segment ", fmt_long(n), " in the project; skipped");
        return nullptr;
    }
    return DctLst[n];
}

void list(void* owner, int32_t kind, const std::vector<void*>& records) {
    if (balance_list_hook && !records.empty())
        balance_list_hook(owner, kind, records.data(), (int32_t)records.size());
}

void results_apply(void* owner, const std::vector<BalanceRecord>& records) {
    if (message_box("Replace terminal balance coefficients\nwith system balance results?", CAPTION,
                    BOX_YESNO | BOX_ICONQUESTION) != ANSWER_YES)
        return;
    const bool fans = message_box("Update flow rates of constant flow fans\nwith system balance results?",
                                  CAPTION, BOX_YESNO | BOX_ICONQUESTION) == ANSWER_YES;
    for (const BalanceRecord& r : records) {
        if (r.terminal) {
            if (r.reals.size() < 2) {
                ERR_REPORT(SEV_WARNING, "Balance file: terminal ", fmt_long(r.number), " has no coefficient");
                continue;
            }
            if (Junction* j = terminal_of(r.number)) j->balance_coef = (float)r.reals[1];
            continue;
        }
        DuctSegment* s = segment_of(r.number);
        if (!s || !fans) continue;
        FlowElement* e = s->element;
        // Only a constant-flow fan holds a flow rate; other elements' data are left alone.
        if (!e || !e->data || (e->type != FE_DCT_CMF && e->type != FE_DCT_CVF) || r.reals.empty()) continue;
        float rate = (float)r.reals[0];
        if (e->type != FE_DCT_CMF) rate /= AIR_DENSITY;
        static_cast<DuctForcedData*>(e->data)->forced.flow = rate;
    }
    std::vector<void*> above;
    for (int32_t i = 1; i <= junction_count; i++) {
        Junction* j = JctLst[i];
        if (j && j->type != JUNCTION_TYPE_JUNCTION && j->balance_coef > j->balance_max) above.push_back(j);
    }
    list(owner, KIND_TERMINALS, above);
    if (!above.empty())
        message_box("The terminals listed in the find/replace dialog have balance coefficients that are greater "
                    "than their max balance coefficient values.",
                    CAPTION, BOX_OK);
    project_modified = 1;
}

void terminals_list(void* owner, const std::vector<BalanceRecord>& records) {
    std::vector<void*> found;
    for (const BalanceRecord& r : records)
        if (r.terminal)
            if (Junction* j = terminal_of(r.number)) found.push_back(j);
    list(owner, KIND_TERMINALS, found);
    message_box("Invalid terminals will be listed\nin Search Results.", CAPTION, BOX_OK);
}

void invalid_list(void* owner, const std::vector<BalanceRecord>& records) {
    const bool terminals = message_box("Answer YES to show invalid terminals\n       NO  to show invalid fans",
                                       CAPTION, BOX_YESNO | BOX_ICONQUESTION) == ANSWER_YES;
    std::vector<void*> found;
    for (const BalanceRecord& r : records) {
        if (r.terminal != terminals) continue;
        void* record = r.terminal ? (void*)terminal_of(r.number) : (void*)segment_of(r.number);
        if (record) found.push_back(record);
    }
    list(owner, terminals ? KIND_TERMINALS : KIND_DUCTS, found);
    message_box("The search results given are the terminals which are invalid.", CAPTION, BOX_OK);
}

}  // namespace

int balance_apply_results(void* owner) {
    char prj[PROJECT_PATH_SIZE], bal[PROJECT_PATH_SIZE];
    path_make(prj, project_drive, project_dir, project_name, ".prj");
    path_make(bal, project_drive, project_dir, project_name, ".bal");
    struct stat st;
    if (stat(bal, &st) != 0) return 1;
    if (modified_before(bal, prj)) return 1;
    if (reader_open(bal, 0, __FILE__, __LINE__)) return 1;
    const int errors = error_report(ERR_COUNT_READ, "", 0, "");
    const int16_t status = read_short(0);
    std::vector<BalanceRecord> records;
    const bool wanted = status == 0 || status == 1 || status == 3 || status == 4 || status == 5;
    const bool clean = error_report(ERR_COUNT_READ, "", 0, "") == errors && (!wanted || records_read(&records));
    reader_close();
    if (!clean || !wanted) return 0;
    if (status <= 1)
        results_apply(owner, records);
    else if (status <= 4)
        terminals_list(owner, records);
    else
        invalid_list(owner, records);
    return 0;
}
