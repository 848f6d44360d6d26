// One reset of the program's state for the test worlds: every subsystem's reset function, floor
// by floor, in one table. The resets forget the model's lists and release their index arrays
// and the project pool; records a test owns itself are never freed. A world that loaded a
// project frees it (project_free_all) before.
#pragma once

#include "contaminants/Filter.h"
#include "contaminants/Kinetic.h"
#include "contaminants/SourceSink.h"
#include "contaminants/SuperElement.h"
#include "core/OList.h"
#include "core/Palette.h"
#include "core/Reader.h"
#include "core/Units.h"
#include "elements/FlowElement.h"
#include "model/Azimuth.h"
#include "model/Contssw.h"
#include "model/Control.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/Levelw.h"
#include "model/ModelFlags.h"
#include "model/ModelList.h"
#include "model/Notes.h"
#include "model/Occupants.h"
#include "model/Paths.h"
#include "model/RunControl.h"
#include "model/Sources.h"
#include "model/System.h"
#include "model/ValuesFile.h"
#include "model/Zones.h"
#include "schedules/Schedules.h"
#include "schedules/WindProfile.h"
#include "zaroredaz/Layers.h"

// In the order they run: the layers before the run settings (which take the grid size), the
// level table before the objects that enter their hooks in it, the pool last. The zones forget
// the simulated species' order (Ctm) without freeing it: a world that built it with
// species_sim_set_build frees it first (species_sim_reset).
inline void (*const state_resets[])() = {
    // core
    reader_reset,
    units_reset,
    elmt_tail_reset,
    palette_colors_reset,
    // domain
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
    cse_lists_reset,
    flow_element_lists_reset,
    schedules_reset,
    wind_profiles_reset,
    values_files_reset,
    run_control_reset,
    azimuth_reset,
    model_flags_reset,
    model_defaults_reset,
    project_pool_release,
};

inline void state_reset_all() {
    for (void (*reset)() : state_resets) reset();
}
