// Reading a project file: version recognition, the sections in file order, and the model's
// fix-ups once every section is in.
#include "project/PrjRead.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "contaminants/ControlNode.h"
#include "contaminants/Filter.h"
#include "contaminants/Kinetic.h"
#include "contaminants/SourceSink.h"
#include "contaminants/Species.h"
#include "contaminants/SuperElement.h"
#include "core/Disk.h"
#include "core/Error.h"
#include "core/FileReplace.h"
#include "core/Parse.h"
#include "core/Reader.h"
#include "core/Utils.h"
#include "elements/FlowElement.h"
#include "model/Control.h"
#include "model/Contssw.h"
#include "model/Levelw.h"
#include "model/ModelFlags.h"
#include "model/ModelList.h"
#include "model/Paths.h"
#include "model/Prjpack.h"
#include "model/System.h"
#include "model/ValuesFile.h"
#include "model/Zones.h"
#include "project/ContamSections.h"
#include "project/CtrlSections.h"
#include "project/ElemSections.h"
#include "project/LevelSections.h"
#include "project/ObjSections.h"
#include "project/ProjectName.h"
#include "project/RunControlFile.h"
#include "project/SchedSections.h"
#include "project/Sections.h"
#include "project/SharedWriters.h"
#include "project/Z10TOZ20.h"
#include "project/Z20toZ21.h"
#include "project/Z21toZ22.h"
#include "project/Z22toZ23.h"
#include "project/Z23toZ24.h"
#include "project/Zconvert.h"
#include "schedules/Schedules.h"
#include "schedules/WindProfile.h"
#include "zaroredaz/Layers.h"

ProjectConvertStep project_convert_steps[5] = {project_convert_10_20, project_convert_20_21, project_convert_21_22,
                                               project_convert_22_23, project_convert_23_24};

namespace {

enum { HEADER_LINE_SIZE = 256, VERSION_SIZE = 4 };

bool errors_counted() { return error_report(ERR_COUNT_READ, __FILE__, __LINE__, "") != 0; }

void log_line(const char* format, const char* path) {
    if (!log_file) return;
    std::fprintf(log_file, format, path);
    std::fflush(log_file);
}

// The version of a header token: its fourth character becomes file_revision and the token
// is cut to the three characters of the version. Returns the index of the version in
// prj_versions, searched from the current one down, or -1.
int version_index(char* token) {
    file_revision = token[0] && token[1] && token[2] ? token[3] : '\0';
    if (std::strlen(token) > 3) token[3] = '\0';
    for (int k = prj_version_index; k >= 0; k--)
        if (std::strcmp(token, prj_versions[k]) == 0) return k;
    return -1;
}

// The first word of a header line: split at blanks, commas and tabs; a line end stays part
// of the last word.
const char* header_word(char* line, char** rest) {
    size_t length;
    char* p = line_word(line, false, &length);
    char* end = p + length;
    if (*end) *end++ = '\0';
    *rest = end;
    return p;
}

// The files of one open's conversion: its scratch file and working copy, made for it alone
// beside the data folder's PROJECT.TMP and PROJECT.BKP (PROJECT-<process>-<n>.TMP and .BKP), so
// that editors converting at the same moment never read each other's text; or, when the data
// folder has no room, beside VorodiD-PROJECT.TMP and .BKP in the folder for temporary files.
// They go once the project is read; the working copy of a project read whole takes the place
// of the folder's copy (`backup`).
struct ConvertFiles {
    std::string scratch, copy, backup;
    bool spare = false;
};
ConvertFiles convert_files;

// The data folder's names, or with spare those of the folder for temporary files; false when
// there are none.
bool convert_bases(bool spare, std::string* scratch, std::string* backup) {
    if (!spare) {
        *scratch = project_temp_path;
        *backup = project_backup_path;
        return project_temp_path[0] && project_backup_path[0];
    }
    const std::string folder = disk_temp_folder();
    if (folder.empty()) return false;
    *scratch = disk_path_join(folder, "VorodiD-PROJECT.TMP");
    *backup = disk_path_join(folder, "VorodiD-PROJECT.BKP");
    return scratch->size() < PROJECT_PATH_SIZE && backup->size() < PROJECT_PATH_SIZE;
}

// Removes the files of a conversion (only plain files: an entry put at their names stays).
void convert_files_remove(const ConvertFiles& files) {
    if (!files.scratch.empty()) disk_file_remove(files.scratch.c_str());
    if (!files.copy.empty()) disk_file_remove(files.copy.c_str());
}

// Makes a conversion's own scratch file and working copy; false (nothing left made) when they
// cannot be made there.
bool convert_files_make(bool spare, ConvertFiles* files) {
    std::string scratch, backup;
    if (!convert_bases(spare, &scratch, &backup)) return false;
    files->spare = spare;
    files->backup = backup;
    files->scratch = disk_own_file_make(scratch);
    if (!files->scratch.empty()) files->copy = disk_own_file_make(backup);
    if (files->scratch.empty() || files->copy.empty() || files->scratch.size() >= PROJECT_PATH_SIZE ||
        files->copy.size() >= PROJECT_PATH_SIZE) {
        convert_files_remove(*files);
        *files = ConvertFiles();
        return false;
    }
    return true;
}

// The conversion's files become `files`; those it had go.
void convert_files_use(const ConvertFiles& files) {
    convert_files_remove(convert_files);
    convert_files = files;
    convert_scratch_path = convert_files.scratch.empty() ? nullptr : convert_files.scratch.c_str();
}

// Files of the conversion's own in the folder for temporary files, said by a WARNING; false when
// they cannot be made there either.
bool convert_files_spare(ConvertFiles* files) {
    if (!convert_files_make(true, files)) return false;
    ERR_REPORT(SEV_WARNING, "No room for the converted project in the data folder; it is made in ",
               files->backup.c_str());
    return true;
}

// Runs the conversion step of version index k on *path, or refuses the file when there is
// none; after the step *path names the conversion's working copy. A data folder with no room
// for the scratch file or the working copy (full, read-only, gone) does not stop the
// conversion: the step is done again in the folder for temporary files, with a WARNING, and so
// are the steps after it.
int convert_step(int k, const char** path) {
    ProjectConvertStep step = project_convert_steps[k];
    if (!step) {
        ERR_REPORT(SEV_ERROR, *path, " is a VorodiD ", prj_versions[k], " file");
        return 1;
    }
    if (convert_files.copy.empty()) {
        ConvertFiles files;
        if (!convert_files_make(false, &files) && !convert_files_spare(&files)) {
            ERR_REPORT(SEV_ERROR,
                       "Could not open temporary file: ", file_in_the_way_said(project_temp_path).c_str());
            return 1;
        }
        convert_files_use(files);
    }
    convert_room_quiet = !convert_files.spare;
    convert_no_room = false;
    int failed = step(*path, convert_files.copy.c_str());
    convert_room_quiet = false;
    if (failed && convert_no_room) {
        convert_no_room = false;
        ConvertFiles spare;
        if (!convert_files_spare(&spare)) {
            // Without another folder the step runs again where it was, to report why it failed.
            failed = step(*path, convert_files.copy.c_str());
        } else {
            // The step's input may be the working copy in the data folder: it goes once read.
            const std::string input = *path;
            const ConvertFiles earlier = convert_files;
            convert_files = spare;
            convert_scratch_path = convert_files.scratch.c_str();
            failed = step(input.c_str(), convert_files.copy.c_str());
            convert_files_remove(earlier);
        }
    }
    if (failed != 0) return 1;
    *path = convert_files.copy.c_str();
    return 0;
}

// What the first two lines of a project file say about its version.
enum HeaderKind { HEADER_UNREADABLE, HEADER_NOT_CONVERTIBLE, HEADER_VERSION_10, HEADER_VERSION };

// Reads the header of the file at `path`. For HEADER_VERSION, `version` holds the version
// word (cut to three characters) and `index` its index in prj_versions (-1 when unknown).
HeaderKind header_read(const char* path, char* version, size_t size, int* index) {
    FILE* f = file_not_regular(path) ? nullptr : std::fopen(path, "r");
    if (!f) return HEADER_UNREADABLE;
    char line[HEADER_LINE_SIZE] = "";
    if (!std::fgets(line, sizeof line, f)) line[0] = '\0';
    char* rest = nullptr;
    const char* word = header_word(line + text_utf8_mark(line), &rest);
    if (std::strcmp(word, "VorodiD") != 0) {
        char second[HEADER_LINE_SIZE] = "";
        if (!std::fgets(second, sizeof second, f)) second[0] = '\0';
        std::fclose(f);
        char* end = nullptr;
        long value = std::strtol(second, &end, 0);
        return end == second || value != 5 ? HEADER_NOT_CONVERTIBLE : HEADER_VERSION_10;
    }
    std::fclose(f);
    char* ignored = nullptr;
    std::snprintf(version, size, "%s", header_word(rest, &ignored));
    // The word is quoted in a refusal: a line end after it is none of it.
    version[std::strcspn(version, "\r\n")] = '\0';
    *index = version_index(version);
    return HEADER_VERSION;
}

// The ERROR of a header that cannot be read or converted; the file's name and the text are
// kept apart by a line end.
void header_refused(const char* path, HeaderKind kind, const char* version) {
    if (kind == HEADER_UNREADABLE) {
        ERR_REPORT(SEV_ERROR, "Could not open file: ", path);
    } else if (kind == HEADER_NOT_CONVERTIBLE) {
        char text[64];
        std::snprintf(text, sizeof text, "Cannot convert to VorodiD %s", prj_versions[prj_version_index]);
        ERR_REPORT(SEV_ERROR, path, "\n", text);
    } else {
        ERR_REPORT(SEV_ERROR, path, " is a VorodiD ", version, " file");
    }
}

// Step 1: converts the file *path until it is of the current version; *path then names the
// file to read. 0 ready, 1 failed.
int version_recognise(const char** path) {
    prj_converted = 0;
    convert_files_use(ConvertFiles());
    char version[HEADER_LINE_SIZE] = "";
    // Every step brings the file one version up, so the loop ends after five steps at most.
    for (int round = 0; round <= prj_version_index; round++) {
        int k = -1;
        const HeaderKind kind = header_read(*path, version, sizeof version, &k);
        if (kind != HEADER_UNREADABLE) log_line("\nTesting project file: %s\n", *path);
        if (kind == HEADER_VERSION_10) {
            std::snprintf(version, sizeof version, "%s", prj_versions[0]);
            if (convert_step(0, path) != 0) return 1;
            continue;
        }
        if (kind != HEADER_VERSION || k < 1) {
            header_refused(*path, kind, version);
            return 1;
        }
        if (k == prj_version_index) return 0;
        if (convert_step(k, path) != 0) return 1;
        prj_converted = 1;
    }
    ERR_REPORT(SEV_ERROR, *path, " is a VorodiD ", version, " file");
    return 1;
}

// The sections in file order; stops after the first section that left an ERROR counted.
void sections_read() {
    PoolBlock** pool = &project_pool;
    read_run_control();
    if (errors_counted()) return;
    read_species(&species_list, pool, 1);
    if (errors_counted()) return;
    read_levels(pool);
    if (errors_counted()) return;
    int32_t days = read_day_schedules(&day_schedule_list, pool);
    if (errors_counted()) return;
    read_week_schedules(&week_schedule_list, days, pool);
    if (errors_counted()) return;
    read_wind_profiles(&wind_profile_list, pool);
    if (errors_counted()) return;
    read_kinetic_reactions(&kinetic_list, species_list, pool);
    if (errors_counted()) return;
    read_filter_elements(&filter_element_list, species_list, pool);
    if (errors_counted()) return;
    read_filters(species_list, pool);
    if (errors_counted()) return;
    read_source_sink_elements(&cse_list, species_list, pool);
    if (errors_counted()) return;
    read_flow_elements(&afe_list, pool, 0);
    if (errors_counted()) return;
    read_flow_elements(&dfe_list, pool, 1);
    if (errors_counted()) return;
    super_element_count = read_super_elements(&super_element_list, species_list, pool);
    // A fault among the super elements ends the read after their section, as after any other.
    if (errors_counted()) return;
    read_control_nodes(pool, &control_node_capacity, species_list, &CtLst);
    if (errors_counted()) return;
    read_ahs(&ahs_list, pool);
    if (errors_counted()) return;
    read_zones(pool);
    if (errors_counted()) return;
    read_paths(pool);
    if (errors_counted()) return;
    read_junctions(pool);
    if (errors_counted()) return;
    read_ducts(pool);
    if (errors_counted()) return;
    junction_ducts_link();
    if (errors_counted()) return;
    read_sources(pool);
    if (errors_counted()) return;
    read_occupancy_schedules(&occupancy_schedule_list, pool);
    if (errors_counted()) return;
    read_exposures(pool);
    if (errors_counted()) return;
    read_annotations(pool);
    if (errors_counted()) return;
    // A value left on the last end line is refused there, as the next count's read refuses it
    // on any other.
    char rest[HEADER_LINE_SIZE];
    read_token(rest, reader_line_ends() ? 2 : 1, (int)sizeof rest);
}

// Files of version 2.4 without a revision letter: a sensor of a contaminant in a zone with
// one-dimensional data reads a cell of that zone.
void zone_sensors_fix() {
    for (int32_t i = control_node_count; i >= 1; i--) {
        ControlNode* node = model_list_at(control_list, i);
        if (!node || node->kind != CTRL_SNS || !node->data) continue;
        auto* d = static_cast<ControlSensorData*>(node->data);
        if (d->object_kind != SENSED_ZONE || d->quantity != SENSE_MASS_FRACTION) continue;
        Zone* zone = model_list_at(zone_list, d->object_number);
        if (zone && d->object_number <= zone_count && zone->axis != 0) node->flags |= CTRL_FLAG_CELL;
    }
}

}  // namespace

int project_file_check(const char* path) {
    char version[HEADER_LINE_SIZE] = "";
    int k = -1;
    const HeaderKind kind = header_read(path, version, sizeof version, &k);
    if (kind == HEADER_VERSION_10) k = 0;
    else if (kind != HEADER_VERSION || k < 1) k = -1;
    if (k >= 0 && (k == prj_version_index || project_convert_steps[k])) return 0;
    if (k >= 0) {
        ERR_REPORT(SEV_ERROR, path, " is a VorodiD ", prj_versions[k], " file");
        return 1;
    }
    header_refused(path, kind, version);
    return 1;
}

int project_file_version(const char* path) {
    char version[HEADER_LINE_SIZE] = "";
    int k = -1;
    const HeaderKind kind = header_read(path, version, sizeof version, &k);
    if (kind == HEADER_VERSION_10) return 0;
    // 1.0 files carry no header word: one that names 1.0 is refused as the read refuses it.
    return kind == HEADER_VERSION && k >= 1 ? k : -1;
}

namespace {

// Step 2: the file of the current version into the model. 0 read, 1 failed.
int project_file_read(const char* path) {
    if (reader_open(path, 1, __FILE__, __LINE__) != 0) return 1;
    log_line("\nReading project file: %s\n", path);

    char token[HEADER_LINE_SIZE];
    char text[64];
    if (!read_token(token, 1, (int)sizeof token) || std::strcmp(token, "VorodiD") != 0) {
        std::snprintf(text, sizeof text, "Not a VorodiD %s file", prj_versions[prj_version_index]);
        ERR_REPORT(SEV_ERROR, path, "\n", text);
        reader_close();
        return 1;
    }
    if (!read_token(token, 0, (int)sizeof token)) token[0] = '\0';
    int k = version_index(token);
    if (k != prj_version_index) {
        ERR_REPORT(SEV_ERROR, path, "\n is a VorodiD ", token, " file");
        reader_close();
        return 1;
    }
    if (file_revision > program_revision) {
        std::snprintf(text, sizeof text, "PRJ file may require revision (%c) of VorodiD %s", file_revision,
                      prj_versions[prj_version_index]);
        ERR_REPORT(SEV_WARNING, text);
    }
    error_report(ERR_COUNT_RESET, __FILE__, __LINE__, "");
    // Each line's values are read on that line: a line cut short or with a value left over is
    // refused at it, not filled from or into the line after it.
    reader_values_named = reader_rest_refused = reader_line_bound = 1;
    section_code_store(&log_echo, read_short_wide(0, "echo flag"), 0, 1, "echo flag", "header", 0);
    if (description_read(project_description, PROJECT_DESCRIPTION_SIZE) != 0) project_description[0] = '\0';
    if (!errors_counted()) {
        // The values a field's dialog refuses are refused here too, as in a library.
        section_values_checked = SECTION_VALUES_PROJECT;
        sections_read();
        section_values_checked = 0;
    }
    reader_values_named = reader_rest_refused = reader_line_bound = 0;
    reader_close();

    if (errors_counted()) {
        ERR_REPORT(SEV_ERROR, "Failed to read project file: \n", reader_origin_of(path));
        return 1;
    }
    if (file_revision == '\0') zone_sensors_fix();
    if (pack_icons_check() != 0 || pack_zone_levels_check() != 0) {
        ERR_REPORT(SEV_ERROR, "There are errors in the icon list in the project file: \n", path);
        return 1;
    }
    if (control_node_count > 0) control_links_resolve();
    pack_undrawn_records_warn();
    path_icons_fix();
    values_file_read_kept(cvf_file, "CVF", &cvf_info);
    values_file_read_kept(dvf_file, "DVF", &dvf_info);
    return 0;
}

}  // namespace

void project_read_numbers_free() {
    sched_numbers_free();
    contam_numbers_free();
    elem_numbers_free();
    level_numbers_free();
}

void path_icons_fix() {
    for (Level* level = level_lowest; level; level = level->next)
        for (LevelIcon* icon = level->icons; icon; icon = icon->next) {
            if (icon->number < 1 || icon->code < CELL_PATH_SMALL || icon->code > CELL_PATH_FAN_H_AMBIENT) continue;
            FlowPath* path = icon->number <= path_count ? model_list_at(path_list, icon->number) : nullptr;
            if (!path) continue;
            if (path->icon >= CELL_PATH_SMALL && path->icon <= CELL_PATH_LARGE) icon->code = path->icon;
            if (icon->code < CELL_PATH_FAN_V) continue;
            switch (path->orientation) {
                case ORIENT_RIGHT:
                    icon->code = CELL_PATH_FAN_V;
                    break;
                case ORIENT_LEFT:
                    icon->code = CELL_PATH_FAN_V_AMBIENT;
                    break;
                case ORIENT_UP:
                case ORIENT_RISE:
                    icon->code = CELL_PATH_FAN_H;
                    break;
                case ORIENT_DOWN:
                case ORIENT_SINK:
                    icon->code = CELL_PATH_FAN_H_AMBIENT;
                    break;
                default:
                    break;
            }
        }
}

namespace {

// The copy of the file read in the data folder, written to a file of this open's own first. A
// copy that cannot be made (a full or read-only data folder) does not keep a good project from
// opening: WARNING, and no partial copy is left behind.
void project_backup_copy(const char* file) {
    if (!project_backup_path[0] || std::strcmp(file, project_backup_path) == 0) return;
    if (disk_same_file(file, project_backup_path)) return;
    bool copied = false;
    const std::string own = disk_own_file_make(project_backup_path);
    if (FILE* from = own.empty() ? nullptr : std::fopen(file, "rb")) {
        if (FILE* to = disk_scratch_open(own.c_str(), "wb")) {
            int64_t bytes = 0;
            copied = file_stream_copy(from, to, &bytes) == FILE_COPY_DONE;
            if (std::fclose(to) != 0) copied = false;
        }
        std::fclose(from);
    }
    // Put in place at once: opens at the same moment each put a whole copy there.
    if (copied && disk_rename_over_plain(own.c_str(), project_backup_path)) return;
    if (!own.empty()) disk_file_remove(own.c_str());
    ERR_REPORT(SEV_WARNING, "Could not make the backup copy ", project_backup_path,
               "; the project is read from its own file");
}

// The name of the copy of a project converted in the folder for temporary files.
char spare_backup[PROJECT_PATH_SIZE] = "";

// The converted text of a project read whole becomes the copy of the project read (the data
// folder's PROJECT.BKP, or its fellow in the folder for temporary files), which the open then
// names. A copy that cannot be put there is said by a WARNING; the project is read all the same.
const char* converted_copy_keep(const char* given) {
    // A copy named as the file given (the solver's read) is never put over it.
    if (std::strcmp(given, convert_files.backup.c_str()) == 0 ||
        disk_same_file(given, convert_files.backup.c_str()))
        return nullptr;
    if (disk_rename_over_plain(convert_files.copy.c_str(), convert_files.backup.c_str())) {
        convert_files.copy.clear();
        if (!convert_files.spare) return project_backup_path;
        std::snprintf(spare_backup, sizeof spare_backup, "%s", convert_files.backup.c_str());
        return spare_backup;
    }
    ERR_REPORT(SEV_WARNING, "Could not make the backup copy ", convert_files.backup.c_str(),
               "; the converted project is read all the same");
    return nullptr;
}

}  // namespace

int project_read(const char* path, const char** read_path) {
    const char* file = path;
    // A converted copy's reports name the user's file and its lines.
    const ReaderOriginScope origin;
    // The conversion's own files go, whatever the read's end.
    struct ConvertFilesDrop {
        ~ConvertFilesDrop() { convert_files_use(ConvertFiles()); }
    } drop;
    const int recognised = version_recognise(&file);
    convert_scratch_path = nullptr;
    const bool converted = !convert_files.copy.empty() && file == convert_files.copy.c_str();
    // A refused file is named as the file given: nothing of its conversion stays.
    if (read_path) *read_path = path;
    if (recognised != 0) return 1;
    int result = project_file_read(file);
    project_read_numbers_free();
    if (result != 0) return 1;
    model_flags_reset();
    if (!converted) {
        project_backup_copy(file);
        return 0;
    }
    const char* kept = converted_copy_keep(path);
    if (read_path && kept) *read_path = kept;
    return 0;
}
