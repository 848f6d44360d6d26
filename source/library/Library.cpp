// Library files: header, description, the sections of the kind and the end line.
#include "library/Library.h"

#include <array>
#include <cstring>
#include <string>
#include <utility>

#include "contaminants/Filter.h"
#include "contaminants/Kinetic.h"
#include "contaminants/SourceSink.h"
#include "contaminants/Species.h"
#include "contaminants/SuperElement.h"
#include "core/Error.h"
#include "core/FileReplace.h"
#include "core/Parse.h"
#include "core/Printf.h"
#include "core/Reader.h"
#include "elements/FlowElement.h"
#include "library/LibConvert.h"
#include "model/Control.h"
#include "model/Contssw.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/ModelList.h"
#include "model/Occupants.h"
#include "model/Paths.h"
#include "model/RunControl.h"
#include "model/Sources.h"
#include "model/Zones.h"
#include "project/ContamSections.h"
#include "project/CtrlSections.h"
#include "project/ElemSections.h"
#include "project/SchedSections.h"
#include "project/Sections.h"
#include "project/SharedWriters.h"
#include "schedules/Schedules.h"
#include "schedules/WindProfile.h"

char library_backup_path[LIBRARY_PATH_SIZE] = "";

const char* const library_kind_names[LIBRARY_KIND_COUNT] = {
    "ContaminantLibrary",     "ScheduleLibrary",     "WindPressureProfilesLibrary",
    "AirflowElementsLibrary", "DuctElementsLibrary", "ControlsLibrary"};

const int library_file_kinds[LIBRARY_TYPE_COUNT] = {-1, 0, 1, 2, 3, 4, 0, 0, 0, 1, -1, 5};

const char* const library_type_names[LIBRARY_TYPE_COUNT] = {"",
                                                            "Species",
                                                            "Week Schedules",
                                                            "Wind Pressure Profiles",
                                                            "Airflow Elements",
                                                            "Duct Elements",
                                                            "Source/Sink Elements",
                                                            "Filters",
                                                            "Kinetic Reactions",
                                                            "Day Schedules",
                                                            "Occupancy Schedules",
                                                            "Control Super Elements"};

ExposureLimit* exposure_limit_lib_list = nullptr;
Species* species_lib_list = nullptr;
Species* species_lib_free_list = nullptr;
LibraryConvertStep library_convert_steps[3] = {library_convert_10_20, library_convert_20_21,
                                               library_convert_21_22};

namespace {

constexpr const char* LIMIT_TAG = "LimLst";
constexpr int HEADER_SIZE = 256;

bool errors_counted() { return error_report(ERR_COUNT_READ, __FILE__, __LINE__, "") != 0; }

void numbers_free_all() {
    sched_numbers_free();
    contam_numbers_free();
    elem_numbers_free();
}

// Words of a header line, split at blanks, commas and tabs (a line end is no separator).
int header_words(char* line, char* words[3]) {
    int n = 0;
    char* p = line;
    while (n < 3) {
        size_t length;
        p = line_word(p, true, &length);
        if (!length) break;
        words[n++] = p;
        p += length;
        if (*p) *p++ = '\0';
    }
    return n;
}

// The header line's word that is not what a library's is: ERROR "Not a VorodiD 2.4 library: <word>,
// in line 1 of <path>" (without ": <word>" when the line lacks it).
void not_a_library(const char* path, const char* word) {
    char text[64];
    text_printf(text, sizeof text, "Not a VorodiD %s library", prj_versions[prj_version_index]);
    ERR_REPORT(SEV_ERROR, text, *word ? ": " : "", word, line_place(1, path).c_str());
}

// What each kind holds, for the messages.
const char* const kind_contents[LIBRARY_KIND_COUNT] = {"a contaminant library",   "a schedule library",
                                                      "a wind pressure profile library",
                                                      "an airflow element library", "a duct element library",
                                                      "a controls library"};

// A first line of another kind of file (another library, or a project) is refused by name,
// never taken for the older form without a header. 1 refused (reported).
int other_kind_refuse(const char* path, char* const words[3], int n, int kind) {
    const char* holds = nullptr;
    for (int k = 0; k < LIBRARY_KIND_COUNT && n >= 1; k++)
        if (k != kind && std::strcmp(words[0], library_kind_names[k]) == 0) holds = kind_contents[k];
    if (!holds && n >= 1 && std::strcmp(words[0], "VorodiD") == 0) holds = "a project";
    if (!holds) return 0;
    ERR_REPORT(SEV_ERROR, path, "\n holds ", holds, ", not ", kind_contents[kind]);
    return 1;
}

// Runs conversion step k on path; a missing step refuses the file, naming the header's word
// that asked for it.
int convert(int k, char* path, int kind, const char* word) {
    LibraryConvertStep step = library_convert_steps[k];
    if (!step) {
        not_a_library(path, word);
        return 1;
    }
    return step(path, kind);
}

// Converts the file until it can be read. 0 ready, 1 failed (reported).
int library_version_settle(char* path, int kind) {
    // Each step brings the file one form up: four rounds cover 1.0, 2.0 and 2.1.
    for (int round = 0; round < 4; round++) {
        FILE* f = file_not_regular(path) ? nullptr : std::fopen(path, "r");
        if (!f) {
            ERR_REPORT(SEV_ERROR, "Could not open file: ", path);
            return 1;
        }
        if (log_file) std::fprintf(log_file, "\nTesting library file: %s\n", path);
        char line[HEADER_SIZE] = "";
        if (!std::fgets(line, sizeof line, f)) line[0] = '\0';
        std::fclose(f);
        char* words[3] = {};
        int n = header_words(line + text_utf8_mark(line), words);
        // The form without a header is the one whose first line lacks the kind's header word.
        if (n < 1 || std::strcmp(words[0], library_kind_names[kind]) != 0) {
            if (other_kind_refuse(path, words, n, kind)) return 1;
            // Only schedule, profile and element libraries had a form without a header.
            if (kind < 1 || kind > 4) {
                not_a_library(path, n >= 1 ? words[0] : "");
                return 1;
            }
            if (convert(0, path, kind, n >= 1 ? words[0] : "") != 0) return 1;
            continue;
        }
        // A header line cut short, or one of another program, is no library of this version:
        // nothing after it is read.
        if (n < 3) {
            not_a_library(path, "");
            return 1;
        }
        if (std::strcmp(words[1], "VorodiD") != 0) {
            not_a_library(path, words[1]);
            return 1;
        }
        char version[8];
        text_printf(version, sizeof version, "%.3s", words[2]);
        int k = -1;
        for (int i = prj_version_index; i >= 0; i--)
            if (std::strcmp(version, prj_versions[i]) == 0) {
                k = i;
                break;
            }
        if (k < 1) {
            not_a_library(path, words[2]);
            return 1;
        }
        if (kind == 0 && (k == 1 || k == 2)) {
            if (convert(k, path, kind, words[2]) != 0) return 1;
            continue;
        }
        // A contaminant library of 2.3 holds filter elements of a form no reader takes.
        if (kind == 0 && k == 4) {
            not_a_library(path, words[2]);
            return 1;
        }
        return 0;
    }
    not_a_library(path, "");
    return 1;
}

void sections_read(int kind) {
    PoolBlock** pool = &library_pool;
    switch (kind) {
        case 0:
            read_species(&species_lib_list, pool, 0);
            if (errors_counted()) return;
            read_exposure_limits(&exposure_limit_lib_list, &species_lib_list, pool);
            if (errors_counted()) return;
            read_filter_elements(&filter_element_lib_list, species_lib_list, pool);
            if (errors_counted()) return;
            read_kinetic_reactions(&kinetic_lib_list, species_lib_list, pool);
            if (errors_counted()) return;
            read_source_sink_elements(&cse_lib_list, species_lib_list, pool);
            return;
        case 1: {
            int32_t days = read_day_schedules(&day_schedule_lib_list, pool);
            if (errors_counted()) return;
            read_week_schedules(&week_schedule_lib_list, days, pool);
            return;
        }
        case 2:
            read_wind_profiles(&wind_profile_lib_list, pool);
            return;
        case 3:
            read_flow_elements(&afe_lib_list, pool, 0);
            return;
        case 4:
            read_flow_elements(&dfe_lib_list, pool, 1);
            return;
        case 5:
            read_species(&species_lib_list, pool, 0);
            if (errors_counted()) return;
            read_day_schedules(&day_schedule_lib_list, pool);
            if (errors_counted()) return;
            // No week schedules here: schedule nodes keep no schedule.
            control_week_schedules_absent = 1;
            read_super_elements(&super_element_lib_list, species_lib_list, pool);
            control_week_schedules_absent = 0;
            return;
        default:
            return;
    }
}

void sections_write(int kind, FILE* f) {
    switch (kind) {
        case 0:
            write_species(species_lib_list, f, 0);
            write_exposure_limits(exposure_limit_lib_list, f);
            write_filter_elements(filter_element_lib_list, f);
            write_kinetic_reactions(kinetic_lib_list, f);
            write_source_sink_elements(cse_lib_list, f);
            break;
        case 1: {
            int32_t days = write_day_schedules(day_schedule_lib_list, f);
            write_week_schedules(week_schedule_lib_list, days, f);
            break;
        }
        case 2:
            write_wind_profiles(wind_profile_lib_list, f);
            break;
        case 3:
            write_flow_elements(afe_lib_list, f, 0);
            break;
        case 4:
            write_flow_elements(dfe_lib_list, f, 1);
            break;
        case 5:
            write_species(species_lib_list, f, 0);
            write_day_schedules(day_schedule_lib_list, f);
            write_super_elements(super_element_lib_list, f);
            break;
        default:
            break;
    }
}

void kind_check(int kind) {
    if (kind < 0 || kind >= LIBRARY_KIND_COUNT) {
        char text[16];
        text_printf(text, sizeof text, "%d", kind);
        ERR_REPORT(SEV_FATAL, "Invalid filetype: ", text);
    }
}

}  // namespace

int32_t read_exposure_limits(ExposureLimit** head, Species** species, PoolBlock** pool) {
    elmt_tail_reset();
    section_pool_ready(pool);
    int32_t n = section_count_read("Invalid exposure limit count: ");
    ExposureLimit** numbers = section_numbers_alloc<ExposureLimit>(n, LIMIT_TAG);
    for (int32_t i = 1; i <= n; i++) {
        auto* x = section_record_take<ExposureLimit>(pool, "xlm");
        numbers[i] = x;
        x->number = read_int(1, "number");
        if (x->number != i) section_value_refuse("Xlimit number mis-match: ", i, x->number);
        char name[ELMT_NAME_SIZE];
        section_name_read(name);
        x->species = section_name_find(*species, name);
        int16_t count = read_short(0, "point count");
        const int64_t count_at = section_token_mark();
        section_name_read(x->name);
        if (description_read(x->description, ELMT_DESC_SIZE + 1) != 0) x->description[0] = '\0';
        if (count < 0 || !section_items_fit(count, pool, sizeof(ExposureLimitPoint))) {
            section_value_refuse_at(count_at, "Invalid point count, exposure limit ", i, count);
            count = 0;
        }
        ExposureLimitPoint** tail = &x->points;
        for (int16_t j = 0; j < count && !section_errors(); j++) {
            auto* p = section_record_take<ExposureLimitPoint>(pool, "pvd");
            p->time = read_time(1, "time");
            p->value = read_float(0, "value");
            *tail = p;
            tail = &p->next;
            x->count++;
        }
        elmt_append_sorted(head, x);
        if (section_errors()) break;
    }
    section_numbers_free(numbers, n, LIMIT_TAG);
    section_end_read("PRJ read error; call Dravik");
    return n;
}

int32_t write_exposure_limits(ExposureLimit* first, FILE* f) {
    int32_t n = section_list_number(first);
    file_printf(f, "%d ! exposure limits:\n", (int)n);
    for (ExposureLimit* x = first; x; x = x->next) {
        file_printf(f, "%d %s %d %s\n", (int)x->number, section_species_name(x->species), (int)x->count,
                    x->name);
        description_write(f, x->description);
        for (ExposureLimitPoint* p = x->points; p; p = p->next)
            file_printf(f, " %s %g\n", fmt_time_hms(p->time), p->value);
    }
    section_end_write(f);
    return n;
}

int library_file_read(char* path, char* description, int kind) {
    kind_check(kind);
    description[0] = '\0';
    // A converted copy's reports name the user's file and its lines.
    const ReaderOriginScope origin;
    // An older file is converted into files of this read's own, which go when it ends.
    const LibraryConvertScope conversion;
    if (library_version_settle(path, kind) != 0) return 0;
    if (reader_open(path, 0, __FILE__, __LINE__) != 0) {
        ERR_REPORT(SEV_ERROR, "Failed to open: ", path);
        return 0;
    }
    numbers_free_all();
    error_report(ERR_COUNT_RESET, __FILE__, __LINE__, "");
    char header[HEADER_SIZE];
    if (!read_token(header, 3, sizeof header)) header[0] = '\0';
    char text[LIBRARY_DESC_SIZE + 1];
    if (description_read(text, sizeof text) != 0) text[0] = '\0';
    text_printf(description, LIBRARY_DESC_SIZE, "%s", text);
    if (!errors_counted()) {
        // The values a field's dialog refuses are refused here too. Each line's values are read
        // on that line: a line cut short is refused at it, not filled from the line after it.
        section_values_checked = SECTION_VALUES_LIBRARY;
        reader_rest_refused = reader_values_named = reader_line_bound = 1;
        sections_read(kind);
        section_values_checked = reader_rest_refused = reader_values_named = reader_line_bound = 0;
    }
    numbers_free_all();
    reader_close();
    if (errors_counted()) {
        ERR_REPORT(SEV_ERROR, "Failed to read library file: ", reader_origin_of(path));
        return 0;
    }
    library_convert_keep(path);
    return 1;
}

int library_file_write(const char* path, const char* description, int kind) {
    kind_check(kind);
    FileReplace r;
    FILE* f = file_replace_open(path, "w", &r);
    if (!f) {
        ERR_REPORT(SEV_ERROR,
                   "Failed to open: ", file_in_the_way_said(file_replace_in_the_way(path)).c_str());
        return 0;
    }
    error_report(ERR_COUNT_RESET, __FILE__, __LINE__, "");
    file_printf(f, "%s VorodiD %s%c\n", library_kind_names[kind], prj_versions[prj_version_index],
                program_revision);
    char text[LIBRARY_DESC_SIZE];
    text_printf(text, sizeof text, "%s", description);
    description_write(f, text);
    sections_write(kind, f);
    std::fputs("* end library.\n", f);
    if (errors_counted()) {
        std::fclose(r.stream);
        r.stream = nullptr;
        file_replace_abandon(&r);
        ERR_REPORT(SEV_ERROR, "Did not save library file because of errors");
        return 0;
    }
    return file_replace_close(&r) == 0 ? 1 : 0;
}

namespace {

// The sub-node array of a library super element and the arrays its nodes hold (an input list's
// inputs, a super node's members).
void subnodes_release(SuperElement* e) {
    for (int32_t i = 1; e->nodes && i <= e->count && i <= e->capacity; i++)
        control_node_arrays_free(e->nodes[i]);
    model_list_release(super_element_subnodes(e), "CtLst");
}

}  // namespace

void library_lists_free() {
    for (SuperElement* e = super_element_lib_list; e; e = e->next) subnodes_release(e);
    for (SuperElement* e = super_element_lib_free_list; e; e = e->next) subnodes_release(e);
    if (library_pool) library_pool = pool_free(library_pool, "mblock");
    species_lib_list = species_lib_free_list = nullptr;
    exposure_limit_lib_list = nullptr;
    filter_element_lib_list = filter_element_lib_free_list = nullptr;
    kinetic_library_reset();
    cse_library_reset();
    day_schedule_lib_list = day_schedule_lib_free_list = nullptr;
    week_schedule_lib_list = week_schedule_lib_free_list = nullptr;
    wind_profile_lib_list = wind_profile_lib_free_list = nullptr;
    flow_element_library_reset();
    super_element_lib_list = super_element_lib_free_list = nullptr;
}

void library_lists_start() {
    library_lists_free();
    library_pool = pool_create(LIBRARY_POOL_BLOCK, "mblock");
}

namespace {

template <class T>
void** slot(T** head) {
    return reinterpret_cast<void**>(head);
}

// Every global of the library side: the pool, each list head and each free chain.
using LibrarySide = std::array<void*, 22>;
std::array<void**, 22> library_side_slots() {
    return {slot(&library_pool),
            slot(&species_lib_list),
            slot(&species_lib_free_list),
            slot(&exposure_limit_lib_list),
            slot(&filter_element_lib_list),
            slot(&filter_element_lib_free_list),
            slot(&kinetic_lib_list),
            slot(&kinetic_lib_free_list),
            slot(&cse_lib_list),
            slot(&cse_lib_free_list),
            slot(&day_schedule_lib_list),
            slot(&day_schedule_lib_free_list),
            slot(&week_schedule_lib_list),
            slot(&week_schedule_lib_free_list),
            slot(&wind_profile_lib_list),
            slot(&wind_profile_lib_free_list),
            slot(&afe_lib_list),
            slot(&afe_lib_free_list),
            slot(&dfe_lib_list),
            slot(&dfe_lib_free_list),
            slot(&super_element_lib_list),
            slot(&super_element_lib_free_list)};
}

// Exchanges the library side with the one kept in `kept`.
void library_side_swap(LibrarySide& kept) {
    const std::array<void**, 22> slots = library_side_slots();
    for (size_t i = 0; i < slots.size(); i++) std::swap(*slots[i], kept[i]);
}

}  // namespace

int library_file_open(char* path, char* description, int kind) {
    // The file is read into a side of its own while the earlier library waits apart, so that a
    // refusal cannot leave a record of it where the manager lists, copies or saves.
    LibrarySide earlier{};
    library_side_swap(earlier);
    library_pool = pool_create(LIBRARY_POOL_BLOCK, "mblock");
    char read_path[LIBRARY_PATH_SIZE];
    text_printf(read_path, sizeof read_path, "%s", path);
    char text[LIBRARY_DESC_SIZE];
    const int read = library_file_read(read_path, text, kind);
    if (read) {
        library_side_swap(earlier);
        library_lists_free();
        library_side_swap(earlier);
        text_printf(path, LIBRARY_PATH_SIZE, "%s", read_path);
        text_printf(description, LIBRARY_DESC_SIZE, "%s", text);
        return 1;
    }
    library_lists_free();
    library_side_swap(earlier);
    return 0;
}

void library_count_library_uses(int type) {
    switch (type) {
        case 9:
            for (DaySchedule* d = day_schedule_lib_list; d; d = d->next) d->use_count = 0;
            for (WeekSchedule* w = week_schedule_lib_list; w; w = w->next)
                for (DaySchedule* d : w->days)
                    if (d) d->use_count++;
            break;
        case 1: {
            for (Species* s = species_lib_list; s; s = s->next) s->use_count = 0;
            auto count = [](Species* s) {
                if (s) s->use_count++;
            };
            for (FilterElement* f = filter_element_lib_list; f; f = f->next) {
                if (!f->data) continue;
                if (f->model == FILTER_CONSTANT_EFFICIENCY) {
                    auto* t = static_cast<FilterEfficiencyTable*>(f->data);
                    for (int32_t i = 0; i < t->count; i++) count(t->species[i]);
                } else if (f->model == FILTER_SIMPLE_GASEOUS) {
                    auto* t = static_cast<FilterGaseousCurves*>(f->data);
                    for (int32_t i = 0; i < t->count; i++) count(t->species[i]);
                }
            }
            for (KineticReaction* r = kinetic_lib_list; r; r = r->next)
                for (KineticPair* p = r->pairs; p; p = p->next) {
                    count(p->product);
                    count(p->reactant);
                }
            for (SourceSinkElement* e = cse_lib_list; e; e = e->next) count(e->species);
            break;
        }
        case 7:
            for (FilterElement* f = filter_element_lib_list; f; f = f->next) f->use_count = 0;
            for (FilterElement* f = filter_element_lib_list; f; f = f->next)
                if (f->model == FILTER_SUPER)
                    for (auto* p = static_cast<SuperFilterPart*>(f->data); p; p = p->next)
                        if (p->element) p->element->use_count++;
            break;
        case 4:
            for (FlowElement* e = afe_lib_list; e; e = e->next) e->use_count = 0;
            for (FlowElement* e = afe_lib_list; e; e = e->next)
                if (e->type == FE_SUP_AFE && e->data)
                    for (SuperAfeNode* n = static_cast<SuperAfeHead*>(e->data)->first; n; n = n->next)
                        if (n->element) n->element->use_count++;
            break;
        case 6:
            for (SourceSinkElement* e = cse_lib_list; e; e = e->next) e->use_count = 0;
            for (SourceSinkElement* e = cse_lib_list; e; e = e->next)
                if (e->kind == CSE_SUP)
                    for (auto* p = static_cast<SourceSinkPart*>(e->data); p; p = p->next)
                        if (p->element) p->element->use_count++;
            break;
        default:
            break;
    }
}

namespace {

template <class T>
void uses_clear(T* first) {
    for (; first; first = first->next) first->use_count = 0;
}

template <class T>
void use(T* e) {
    if (e) e->use_count++;
}

FilterElement* element_of(Filter* f) { return f ? f->element : nullptr; }

// Calls f on every record 1..count of a numbered model list.
template <class T, class F>
void each(const ModelList<T>& list, int32_t count, F f) {
    for (int32_t i = 1; i <= count; i++)
        if (T* r = model_list_at(list, i)) f(r);
}

// Every control node of the building and of the project's super elements.
template <class F>
void each_control_node(F f, bool with_subnodes) {
    for (int32_t i = 1; CtLst && i <= control_node_count; i++)
        if (CtLst[i]) f(CtLst[i]);
    if (!with_subnodes) return;
    for (SuperElement* e = super_element_list; e; e = e->next)
        for (int32_t i = 1; e->nodes && i <= e->count; i++)
            if (e->nodes[i]) f(e->nodes[i]);
}

}  // namespace

void library_count_project_uses(int type) {
    if (type < 0 || type > 11) {
        char text[16];
        text_printf(text, sizeof text, "%d", type);
        ERR_REPORT(SEV_FATAL, "Invalid data type: ", text);
        return;
    }
    if (type == 0) {
        for (int t = 1; t <= 10; t++) library_count_project_uses(t);
        return;
    }
    switch (type) {
        case 1:
            uses_clear(species_list);
            for (SourceSinkElement* e = cse_list; e; e = e->next) use(e->species);
            for (KineticReaction* r = kinetic_list; r; r = r->next)
                for (KineticPair* p = r->pairs; p; p = p->next) {
                    use(p->product);
                    use(p->reactant);
                }
            for (FilterElement* f = filter_element_list; f; f = f->next) {
                if (!f->data) continue;
                if (f->model == FILTER_CONSTANT_EFFICIENCY) {
                    auto* t = static_cast<FilterEfficiencyTable*>(f->data);
                    for (int32_t i = 0; i < t->count; i++) use(t->species[i]);
                } else if (f->model == FILTER_SIMPLE_GASEOUS) {
                    auto* t = static_cast<FilterGaseousCurves*>(f->data);
                    for (int32_t i = 0; i < t->count; i++) use(t->species[i]);
                }
            }
            each(exposure_list, exposure_count, [](OccupantExposure* x) {
                for (OccupantGeneration* g = x->generation; g; g = g->next) use(g->species);
            });
            each_control_node(
                [](ControlNode* n) {
                    if (n->kind != CTRL_SNS || !n->data) return;
                    auto* d = static_cast<ControlSensorData*>(n->data);
                    if (d->quantity == SENSE_MASS_FRACTION) use(d->species);
                },
                false);
            break;
        case 2:
            uses_clear(week_schedule_list);
            each(path_list, path_count, [](FlowPath* p) { use(p->schedule); });
            each(zone_list, zone_count, [](Zone* z) { use(z->schedule); });
            each(duct_list, duct_count, [](DuctSegment* d) { use(d->schedule); });
            each(junction_list, junction_count, [](Junction* j) { use(j->schedule); });
            each(css_list, css_count, [](Css* c) { use(c->schedule); });
            each(exposure_list, exposure_count, [](OccupantExposure* x) {
                use(x->inhalation_schedule);
                for (OccupantGeneration* g = x->generation; g; g = g->next) use(g->schedule);
            });
            each_control_node(
                [](ControlNode* n) {
                    if (n->kind == CTRL_SCH && n->data)
                        use(static_cast<ControlScheduleData*>(n->data)->schedule);
                },
                false);
            break;
        case 3:
            uses_clear(wind_profile_list);
            each(path_list, path_count, [](FlowPath* p) { use(p->wind_profile); });
            each(junction_list, junction_count, [](Junction* j) { use(j->wind_profile); });
            break;
        case 4:
            uses_clear(afe_list);
            each(path_list, path_count, [](FlowPath* p) { use(p->element); });
            for (FlowElement* e = afe_list; e; e = e->next)
                if (e->type == FE_SUP_AFE && e->data)
                    for (SuperAfeNode* n = static_cast<SuperAfeHead*>(e->data)->first; n; n = n->next)
                        use(n->element);
            break;
        case 5:
            uses_clear(dfe_list);
            each(duct_list, duct_count, [](DuctSegment* d) { use(d->element); });
            break;
        case 6:
            uses_clear(cse_list);
            each(css_list, css_count, [](Css* c) { use(c->element); });
            for (SourceSinkElement* e = cse_list; e; e = e->next)
                if (e->kind == CSE_SUP)
                    for (auto* p = static_cast<SourceSinkPart*>(e->data); p; p = p->next) use(p->element);
            break;
        case 7:
            uses_clear(filter_element_list);
            each(path_list, path_count, [](FlowPath* p) { use(element_of(p->filter)); });
            each(duct_list, duct_count, [](DuctSegment* d) { use(element_of(d->filter)); });
            each(junction_list, junction_count, [](Junction* j) { use(element_of(j->filter)); });
            for (FilterElement* f = filter_element_list; f; f = f->next)
                if (f->model == FILTER_SUPER)
                    for (auto* p = static_cast<SuperFilterPart*>(f->data); p; p = p->next) use(p->element);
            break;
        case 8:
            uses_clear(kinetic_list);
            each(zone_list, zone_count, [](Zone* z) { use(z->reaction); });
            each(junction_list, junction_count, [](Junction* j) { use(j->reaction); });
            break;
        case 9:
            uses_clear(day_schedule_list);
            for (WeekSchedule* w = week_schedule_list; w; w = w->next)
                for (DaySchedule* d : w->days) use(d);
            each_control_node(
                [](ControlNode* n) {
                    if (n->kind != CTRL_DLS || !n->data) return;
                    auto* d = static_cast<ControlDelayScheduleData*>(n->data);
                    use(d->rising);
                    use(d->falling);
                },
                true);
            break;
        case 10:
            uses_clear(occupancy_schedule_list);
            each(exposure_list, exposure_count, [](OccupantExposure* x) {
                for (OccupancySchedule* o : x->occupancy) use(o);
            });
            break;
        case 11:
            uses_clear(super_element_list);
            each_control_node(
                [](ControlNode* n) {
                    if (n->kind == CTRL_SUP && n->data)
                        use(static_cast<ControlSuperNodeData*>(n->data)->element);
                },
                false);
            break;
        default:
            break;
    }
}
