// Saving the model: every section in file order into the scratch file, then the project file
// replaced by a copy of it in one rename.
#include "project/PrjSave.h"

#include <cstdio>
#include <string>
#include <vector>

#include "contaminants/Filter.h"
#include "contaminants/Kinetic.h"
#include "contaminants/SourceSink.h"
#include "contaminants/Species.h"
#include "contaminants/SuperElement.h"
#include "core/Disk.h"
#include "core/Error.h"
#include "core/FileReplace.h"
#include "core/Reader.h"
#include "core/Utils.h"
#include "elements/FlowElement.h"
#include "model/Control.h"
#include "model/Contssw.h"
#include "model/ModelFlags.h"
#include "project/ContamSections.h"
#include "project/CtrlSections.h"
#include "project/ElemSections.h"
#include "project/LevelSections.h"
#include "project/ObjSections.h"
#include "project/Prjinout.h"
#include "model/Prjpack.h"
#include "project/RunControlFile.h"
#include "project/SchedSections.h"
#include "project/SharedWriters.h"
#include "schedules/Schedules.h"
#include "schedules/WindProfile.h"

namespace {

void status_text(const char* text) {
    if (project_status_text_hook) project_status_text_hook(text);
}

bool errors_counted() { return error_report(ERR_COUNT_READ, __FILE__, __LINE__, "") != 0; }

void sections_write(FILE* f) {
    write_run_control(f);
    write_species(species_list, f, 1);
    pack_icons_check();
    write_levels(f);
    int32_t days = write_day_schedules(day_schedule_list, f);
    write_week_schedules(week_schedule_list, days, f);
    write_wind_profiles(wind_profile_list, f);
    write_kinetic_reactions(kinetic_list, f);
    write_filter_elements(filter_element_list, f);
    write_filters(f);
    write_source_sink_elements(cse_list, f);
    write_flow_elements(afe_list, f, 0);
    write_flow_elements(dfe_list, f, 1);
    super_element_count = write_super_elements(super_element_list, f);
    write_control_nodes(f, control_node_count, CtLst, 0);
    write_ahs(f);
    write_zones(f);
    write_paths(f);
    write_junctions(f);
    write_ducts(f);
    write_sources(f);
    write_occupancy_schedules(occupancy_schedule_list, f);
    write_exposures(f);
    write_annotations(f);
    std::fputs("* end project file.\n", f);
}

// Replaces project_path by a copy of the scratch file, read back through the stream that wrote
// it (whatever a name leads to now): the copy is made beside the project file (the real one, when
// project_path is a link) and renamed over it, so the project file is either the old one or the
// new one. A read-only project file is not replaced. 0 done.
int project_file_replace(FILE* temp) { return file_replace_copy(temp, project_temp_path, project_path); }

}  // namespace

int project_device_refuse(const char* path) {
    const std::string device = disk_device_name(path);
    if (device.empty()) return 0;
    ERR_REPORT(SEV_ERROR, "The project file ", path, " has the name of the device ", device.c_str());
    return 1;
}

int project_save() {
    if (project_device_refuse(project_path) != 0) {
        project_modified = 1;
        return 1;
    }
    {
        FileReplace leftover;  // takes away the scratch file of a save that was killed
        file_replace_prepare(project_path, &leftover);
    }
    FILE* f = file_scratch_open(project_temp_path, "w+");
    if (!f) {
        ERR_REPORT(SEV_ERROR,
                   "Could not open temporary file: ", file_in_the_way_said(project_temp_path).c_str());
        project_modified = 1;
        return 1;
    }
    status_text(" Saving project file");
    error_report(ERR_COUNT_RESET, __FILE__, __LINE__, "");
    // Blocks of 64 KB: a large file goes out in few writes.
    std::vector<char> block((size_t)1 << 16);
    std::setvbuf(f, block.data(), _IOFBF, block.size());

    sections_write(f);

    // A disk that fills up or fails shows here: a short text must not replace the project.
    const bool written = std::fflush(f) == 0 && !std::ferror(f);
    status_text("");
    if (!written) ERR_REPORT(SEV_ERROR, " Failed to write ", project_temp_path);

    int failed = 0;
    if (errors_counted()) {
        ERR_REPORT(SEV_ERROR, "Did not save project file because of errors");
        failed = 1;
    }
    if (!failed && project_file_replace(f) != 0) failed = 1;
    std::fclose(f);
    project_modified = failed;
    return failed;
}

int project_pack_and_save() {
    if (project_pack() != 0) {
        project_modified = 1;
        return 1;
    }
    return project_save();
}
