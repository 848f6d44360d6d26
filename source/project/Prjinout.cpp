// The open project as a whole: release, defaults, and the model side of New and Open.
#include "project/Prjinout.h"

#include "core/Error.h"
#include "core/Parse.h"

#include <cstring>
#include <set>

#include "contaminants/ControlNode.h"
#include "contaminants/Filter.h"
#include "contaminants/Kinetic.h"
#include "contaminants/SourceSink.h"
#include "contaminants/Species.h"
#include "contaminants/SuperElement.h"
#include "core/Heap.h"
#include "core/OList.h"
#include "core/Reader.h"
#include "elements/FlowElement.h"
#include "model/Control.h"
#include "model/Contssw.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/Levelw.h"
#include "model/ModelFlags.h"
#include "model/ModelList.h"
#include "model/Notes.h"
#include "model/Occupants.h"
#include "model/Paths.h"
#include "model/Prjpack.h"
#include "model/Sources.h"
#include "model/System.h"
#include "model/ValuesFile.h"
#include "model/Zones.h"
#include "project/LevelSections.h"
#include "project/PrjRead.h"
#include "project/SchedSections.h"
#include "schedules/Schedules.h"
#include "schedules/WindPressure.h"
#include "schedules/WindProfile.h"
#include "zaroredaz/Layers.h"

void (*project_status_text_hook)(const char* text) = nullptr;
void (*check_problems_free_hook)() = nullptr;
void (*wpc_pld_clear_hook)() = nullptr;
void (*project_clip_clear_hook)() = nullptr;

namespace {

// Keeps a hook across a unit's reset, which puts its hooks back to their start values: the
// window code installs them once for the life of the program.
template <class T>
struct HookKeep {
    T& hook;
    T saved;
    explicit HookKeep(T& h) : hook(h), saved(h) {}
    ~HookKeep() { hook = saved; }
};
template <class T>
HookKeep<T> keep(T& hook) {
    return HookKeep<T>(hook);
}

// Each array is freed once: a data block may be shared by a record and its copy.
struct NodeArrays {
    std::set<const void*> blocks;

    void node(ControlNode* n) {
        if (n && n->data && blocks.insert(n->data).second) control_node_arrays_free(n);
    }
    void array(ControlNode** nodes, int32_t count) {
        if (!nodes) return;
        for (int32_t i = 1; i <= count; i++) node(nodes[i]);
    }
    void chain(ControlNode* first) {
        for (ControlNode* n = first; n; n = n->link) node(n);
    }
};

void control_memory_free() {
    NodeArrays arrays;
    arrays.array(CtLst, control_node_count);
    arrays.chain(control_node_free_list);
    for (SuperElement* e = super_element_list; e; e = e->next) {
        arrays.array(e->nodes, e->count);
        if (e->nodes) vector_free(e->nodes, 1, e->capacity > 0 ? e->capacity : 1, sizeof(ControlNode*), "CtLst");
        e->nodes = nullptr;
        e->count = e->capacity = 0;
    }
    arrays.chain(subnode_free_list);
}

// Forgets the project's library-like lists (the library manager's lists are its own); their
// records live in the project pool.
void library_lists_forget() {
    species_list = species_free_list = nullptr;
    species_count = 0;
    day_schedule_list = day_schedule_free_list = nullptr;
    week_schedule_list = week_schedule_free_list = nullptr;
    occupancy_schedule_list = occupancy_schedule_free_list = nullptr;
    wind_profile_list = wind_profile_free_list = nullptr;
    kinetic_lists_reset();
    filter_element_list = filter_element_free_list = nullptr;
    cse_lists_reset();
    flow_element_lists_reset();
    super_element_list = super_element_free_list = nullptr;
    super_element_count = 0;
    super_node_mode = 0;
    subnode_free_list = nullptr;
    elmt_tail_reset();
}

// Empties the model lists and the filters; the hooks the window code installed stay.
void model_lists_reset() {
    {
        auto k1 = keep(zone_sheet_hook);
        zones_reset();
    }
    {
        auto k1 = keep(path_sheet_hook);
        auto k2 = keep(path_stored_hook);
        paths_reset();
    }
    {
        auto k1 = keep(duct_sheet_hook);
        ducts_reset();
    }
    {
        auto k1 = keep(junction_sheet_hook);
        auto k2 = keep(junction_stored_hook);
        auto k3 = keep(junction_problem_hook);
        junctions_reset();
    }
    {
        auto k1 = keep(ahs_sheet_hook);
        auto k2 = keep(ahs_terminal_sheet_hook);
        ahs_reset();
    }
    {
        auto k1 = keep(css_sheet_hook);
        css_reset();
    }
    {
        auto k1 = keep(exposure_sheet_hook);
        exposures_reset();
    }
    {
        auto k1 = keep(annotation_dialog_hook);
        annotations_reset();
    }
    {
        auto k1 = keep(control_check_problem_hook);
        controls_reset();
    }
    filter_list_release();
    filter_free_list_reset();
}

// The settings a project file replaces that outlive the project (the configuration's units
// and temperature, the log echo): a refused file must leave them as they were.
struct OutlivingSettings {
    int16_t units = default_units;
    int16_t flow_units = default_flow_units;
    float temperature = default_temperature;
    int16_t temperature_unit_ = temperature_unit;
    int32_t echo = log_echo;

    void restore() const {
        default_units = units;
        default_flow_units = flow_units;
        default_temperature = temperature;
        temperature_unit = temperature_unit_;
        log_echo = echo;
    }
};

}  // namespace

void project_defaults_set() {
    run_control_reset();
    if (!project_pool) project_pool = pool_create(PROJECT_POOL_BLOCK, "block");

    library_lists_forget();

    level_list_reset();
    ctm_count = 0;
    h2o_index = -1;

    model_lists_reset();
}

void project_free_all() {
    if (check_problems_free_hook) check_problems_free_hook();
    wpc_pld_clear();
    control_memory_free();
    values_files_reset();

    // The species arrays, then the number arrays a failed read may have left.
    {
        auto k1 = keep(junction_species_arrays_hook);
        species_sim_reset();
    }
    project_read_numbers_free();

    model_lists_reset();
    run_control_free();

    if (wpc_pld_clear_hook) wpc_pld_clear_hook();
    project_pool_release();
    // Everything below pointed into the pool just released.
    sketch_icons_reset();
    level_list_reset();
    library_lists_forget();
    // The icon clipboard named records and cells of the project just released.
    if (project_clip_clear_hook) project_clip_clear_hook();
}

void project_new_model() {
    project_free_all();
    project_defaults_set();
    level_insert(nullptr, 3.0f);
    model_flags_reset();
}

int project_open_model() {
    const OutlivingSettings before;
    const char* read_path = project_path;
    pack_undrawn_gather_begin();
    const int read = project_read(project_path, &read_path);
    // After a conversion the project is the working copy.
    if (read_path != project_path) std::snprintf(project_path, sizeof project_path, "%s", read_path);
    if (read != 0) {
        pack_undrawn_gather_end(false);
        before.restore();
        project_new_model();
        return 0;
    }
    if (prj_grid_rows != grid_rows || prj_grid_cols != grid_cols) {
        const bool allocated = icon_layer != nullptr;
        const int32_t old_rows = grid_rows, old_cols = grid_cols;
        sketch_arrays_free();
        grid_rows = prj_grid_rows;
        grid_cols = prj_grid_cols;
        layer_cells = grid_rows * grid_cols;
        layer_int_bytes = 4 * layer_cells;
        if (allocated && sketch_arrays_try_alloc() != 0) {
            // A grid larger than memory: refuse the project instead of ending the program.
            ERR_REPORT(SEV_ERROR, "Insufficient memory for a ZaroreDaz of ", fmt_long(prj_grid_rows), " x ",
                       fmt_long(prj_grid_cols), " cells");
            grid_rows = old_rows;
            grid_cols = old_cols;
            sketch_arrays_alloc();
            pack_undrawn_gather_end(false);
            before.restore();
            project_new_model();
            return 0;
        }
    }
    level_current = nullptr;
    level_below = nullptr;
    level_set_current(level_lowest);
    pack_super_elements_relink();
    pack_undrawn_gather_end(true);
    return 1;
}
