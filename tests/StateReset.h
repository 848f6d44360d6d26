// One reset of the program's state for the test worlds: every subsystem's reset function, one
// table per floor. The resets forget the model's lists and release their index arrays and the
// project pool; records a test owns itself are never freed. A world that loaded a project frees
// it (project_free_all) before. The Windows parts of the shell, the user interface and the app
// are in WindowStateReset.h, which runs these too. The error reporter and its message boxes
// have their own guard (ReporterReset).
#pragma once

#include "app/Recent.h"
#include "contaminants/Filter.h"
#include "contaminants/Kinetic.h"
#include "contaminants/SourceSink.h"
#include "contaminants/SuperElement.h"
#include "core/OList.h"
#include "core/Palette.h"
#include "core/Reader.h"
#include "core/Units.h"
#include "elements/AfeModels.h"
#include "elements/FlowElement.h"
#include "model/Azimuth.h"
#include "model/Contssw.h"
#include "model/Control.h"
#include "model/DuctColor.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/Levelw.h"
#include "model/ModelFlags.h"
#include "model/ModelList.h"
#include "model/Notes.h"
#include "model/Occupants.h"
#include "model/Paths.h"
#include "model/RunControl.h"
#include "model/Search.h"
#include "model/Sources.h"
#include "model/System.h"
#include "model/ValuesFile.h"
#include "model/Zones.h"
#include "project/Prjinout.h"
#include "results/SimParams.h"
#include "schedules/Schedules.h"
#include "schedules/WindPressure.h"
#include "schedules/WindProfile.h"
#include "shell/AppState.h"
#include "shell/Config.h"
#include "shell/DisplayMode.h"
#include "shell/StatusText.h"
#include "shell/Startup.h"
#include "zaroredaz/CheckList.h"
#include "zaroredaz/CursorNav.h"
#include "zaroredaz/DelDraw.h"
#include "zaroredaz/Glyphs.h"
#include "zaroredaz/Layers.h"

using StateReset = void (*)();

// The floors above the files run first: what they hold points into the model.
inline const StateReset app_state_resets[] = {
    recent_projects_reset,
};

inline const StateReset shell_state_resets[] = {
    app_state_reset, config_reset, startup_reset, display_mode_reset, status_text_reset,
};

inline const StateReset file_state_resets[] = {
    sim_file_days_reset,
    [] {
        project_path[0] = project_temp_path[0] = project_backup_path[0] = '\0';
        project_description[0] = '\0';
        prj_converted = 0;
    },
};

inline const StateReset core_state_resets[] = {
    reader_reset,
    units_reset,
    elmt_tail_reset,
    palette_colors_reset,
};

// In the order they run: the layers before the run settings (which take the grid size), the
// level table before the objects that enter their hooks in it, the pool last. The zones forget
// the simulated species' order (Ctm) without freeing it: a world that built it with
// species_sim_set_build frees it first (species_sim_reset).
inline const StateReset domain_state_resets[] = {
    check_problems_release,
    duct_color_reset,
    find_reset,
    replace_reset,
    deletion_reset,
    cursor_nav_reset,
    cell_paint_reset,
    sketch_layers_reset,
    level_list_reset,
    level_object_hooks_reset,
    zones_reset,
    paths_reset,
    junctions_reset,
    ducts_reset,
    ahs_reset,
    css_reset,
    exposures_reset,
    annotations_reset,
    controls_reset,
    super_elements_reset,
    filter_list_release,
    filter_free_list_reset,
    kinetic_lists_reset,
    kinetic_library_reset,
    cse_state_reset,
    flow_element_state_reset,
    schedules_reset,
    schedule_hooks_reset,
    wind_profiles_reset,
    wpc_pld_clear,
    values_files_reset,
    run_control_reset,
    azimuth_reset,
    model_flags_reset,
    model_defaults_reset,
    project_pool_release,
};

template <size_t N>
inline void state_resets_run(const StateReset (&table)[N]) {
    for (StateReset reset : table) reset();
}

// Every portable floor, top down to the domain, then core and domain as listed.
inline void state_reset_all() {
    state_resets_run(app_state_resets);
    state_resets_run(shell_state_resets);
    state_resets_run(file_state_resets);
    state_resets_run(core_state_resets);
    state_resets_run(domain_state_resets);
}
