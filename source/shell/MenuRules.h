// What the Edit and Simulation menu items offer: the edit items for the cell under the
// ZaroreDaz cursor and the content of the icon clipboard, the results items for what the
// results hold, and the wind pressure type for the sources that exist.
#pragma once
#include <cstdint>

struct Level;

// Clipboard kinds.
enum : int32_t {
    CLIP_EMPTY = -999,
    CLIP_ZONE = 32,
    CLIP_ANNOTATION = 42,
    CLIP_PATH = 64,
    CLIP_SUPPLY = 128,
    CLIP_RETURN = 129,
    CLIP_AHS = 130,
    CLIP_OCCUPANT = 131,
    CLIP_SOURCE = 133,
    CLIP_DUCT = 512,
    CLIP_JUNCTION = 1024,
};

// The icon clipboard as the Paste rule sees it.
struct ClipboardView {
    int32_t kind;                    // CLIP_*
    int32_t is_cut;                  // the icon was cut (it moves), else copied
    Level* cut_level;                // level of a cut
    int32_t number;                  // zone number of the cell a zone icon or a source/sink was cut from
    int32_t icon;                    // icon code of the object; of a cut duct piece its end code, which the
                                     // Paste rule turns to fit the cursor cell
    int32_t origin_row, origin_col;  // cell a duct piece was cut from
    int32_t path_orientation;        // copied flow path: 3 and 6 lie in a floor
    int32_t junction_type;           // below 1 a junction, else a terminal
};

// Edit items in Normal Mode for the cursor cell of the current level.
struct EditItems {
    bool cut, copy, paste, del, delete_network;
};
// clip may be null (empty clipboard); deletion_tool: Delete by Region or by Box is on.
EditItems edit_items_state(ClipboardView* clip, bool deletion_tool);
// The Paste rule for the cursor cell. A cut is pasted only on the level it was cut from.
bool paste_allowed(ClipboardView* clip);
// A cut duct piece may go to a plain duct cell (143 .. 146) other than its origin that its own
// duct run reaches through straight pieces, crossings and elbows; clip->icon then becomes the
// end code that fits the cell.
bool duct_cut_reaches_cursor(ClipboardView* clip);

// The open results as the Simulation and View menus see them.
struct ResultsView {
    int32_t file_open;   // the results file is open
    int32_t sim_af;      // airflow simulation of the results
    int32_t sim_mf;      // contaminant simulation of the results
    int32_t path_flows;  // the results hold path flows
    int32_t zone_flows;  // the results hold zone flows
    int32_t zone_concentrations;
};
struct ResultsItems {
    bool export_results, shaft_report, plot_airflow, plot_contaminants, plot_exposure;
    bool step_navigation, go_to_date;
};
// pfsave, zcsave: the project's output flags; exposures: occupant exposures in the project.
ResultsItems results_items_state(const ResultsView& results, int32_t view_mode, int32_t results_available,
                                 int32_t wind_pressure_type, int32_t pfsave, int32_t zcsave,
                                 int32_t exposures);

// The wind pressure type that stays selectable: 1 (weather file) falls back to 0 without a
// weather file, 2 (WPC file) without a WPC file that supplies pressures.
int32_t wind_type_checked(int32_t type, bool weather_file_named, bool wpc_supplies_pressures);
