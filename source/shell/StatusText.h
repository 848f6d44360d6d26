// The one-line description of the ZaroreDaz cell under the cursor: what the cell holds, the
// key data of its record and, in Results and Wind Pressure mode, the values of the step. The
// text is built in bounded pieces (a head and twelve slots) and joined; the window side
// shows it in the status bar and the floating status window.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int32_t status_head_size = 768;
constexpr int32_t status_slot_count = 12;
constexpr int32_t status_slot_size = 64;

// A description being built: the kind's title (some kinds append to it) and the pieces that
// follow, one per slot, each cut to 63 characters.
struct StatusText {
    char head[status_head_size];
    char slots[status_slot_count][status_slot_size];
    int32_t count;  // pieces written; more than status_slot_count is an error
};

// Empties the head and every slot.
void status_text_clear(StatusText* t);
// Replaces / extends the head, cut to 767 characters.
void status_head_printf(StatusText* t, const char* format, ...);
void status_head_append(StatusText* t, const char* text);
// Writes the next piece into the next slot (counted even when no slot is left).
void status_slot_printf(StatusText* t, const char* format, ...);
// Extends the piece written last (pieces that share one slot), cut to 63 characters.
void status_slot_append(StatusText* t, const char* text);
// Head followed by the non-empty slots in order, each only while the running length stays
// below 768; a slot that does not fit is dropped and so is every later one. out must hold
// status_head_size characters.
void status_text_join(const StatusText* t, char* out);

// Values of the loaded results step that the description reads.
struct StatusFlow {
    float dP, flow0, flow1;
};
struct StatusNodeResult {
    float T, Pg, density;  // K, Pa, kg/m3
};

// What the description depends on beyond the layers and the model records. The results unit
// and the weather unit fill their parts through status_context_hook; lookups give 1 and fill
// the record when the loaded step has it.
struct StatusContext {
    int32_t view_mode;  // 0 Normal, 1 Results, 2 Wind Pressure
    int32_t wind_pressure_type;
    int32_t show_control_links;
    int32_t path_flows;    // the results hold path flows
    int32_t zone_results;  // ... zone results
    int32_t zone_concs;    // ... zone concentrations
    int (*path_flow)(int32_t path, StatusFlow* out);
    int (*duct_flow)(int32_t duct, StatusFlow* out);
    int (*terminal_flow)(int32_t junction, StatusFlow* out);  // flow through the terminal
    int (*leak_flow)(int32_t junction, StatusFlow* out);      // leakage of the junction
    int (*zone_result)(int32_t zone, StatusNodeResult* out);
    int (*junction_result)(int32_t junction, StatusNodeResult* out);
    int (*zone_h2o)(int32_t zone, float* mass_fraction);           // water vapour of the zone
    float step_Ta, step_Pb, step_wind_speed, step_wind_direction;  // time record of the step
    // Wind Pressure mode
    float (*terminal_wind_pressure)(int32_t junction);  // Pa
    float test_wind_speed, test_wind_direction;         // wind-pressure-test weather record
    int16_t unit_wind_speed;                            // its wind-speed unit
    float weather_wind_speed, weather_wind_direction;   // current weather record
    float wpc_pressure, wpc_density;                    // current WPC record
    int32_t wpc_in_use;                                 // a WPC file is used
    int16_t unit_ambient_temperature;                   // unit of Ta of the steady weather record
};
// Fills the parts of the context owned by other units. Null: no results, weather as zeros.
extern void (*status_context_hook)(StatusContext* ctx);
// The context from the globals (view mode, wind pressure source, control links) and the hook.
StatusContext status_context_build();

// Results Display notifications: the kind of object under the cursor.
enum : int32_t {
    STATUS_NOTIFY_NONE = 0,
    STATUS_NOTIFY_ZONE = 32,
    STATUS_NOTIFY_EXPOSURE = 131,
    STATUS_NOTIFY_JUNCTION = 1024
};

struct StatusCell {
    int32_t described;  // the floating window shows this cell
    int32_t notify;     // STATUS_NOTIFY_*
};

// Describes the set-0 cell at (row, col). A cell with nothing to describe leaves t empty.
StatusCell status_describe(const StatusContext& ctx, int32_t row, int32_t col, StatusText* t);

// Arrow of a flow or pressure difference through a path, segment or terminal of orientation
// o: ">", "v", "<", "^", or 0 for none.
char status_path_arrow(int32_t o, double value);
// Arrow of the wind pressure on the object at (row, col): away from its ambient side.
char status_wind_arrow(int32_t o, double value, int32_t row, int32_t col);
// " <arrow> <|value| as %5g> <unit>": mass flow (default_flow_units), pressure difference
// (default_units); the arrow part only for a nonzero orientation with an arrow.
void status_flow_text(char* out, size_t size, int32_t o, double flow);
void status_pressure_text(char* out, size_t size, int32_t o, double dp);
void status_wind_pressure_text(char* out, size_t size, int32_t o, double p, int32_t row, int32_t col);

// " Level %s: %d of %d" for the current level; empty without one.
void status_level_text(char* out, size_t size);

// ---- showing ----

// The last description shown in the floating status window.
extern char floating_status_text[status_head_size];
// The description last built by sketch_status_update, and its cell.
extern char status_text_last[status_head_size];
extern StatusCell status_cell_last;

// Installed by the window side: sets the text into status-bar part 0 (when not empty), runs
// the floating window and notifies the Results Display. Null: nothing is shown.
extern void (*status_show_hook)(const char* text, const StatusCell& cell);

// Builds the description of the cursor cell into status_text_last and shows it; ERROR
// "Too many status strings." when a kind wrote more than twelve pieces.
void sketch_status_update();

// What the floating status window does for a description (its option, the suppression,
// whether the cell is described, whether the text differs from floating_status_text, and
// whether the window exists and is visible).
struct FloatingStatusStep {
    bool hide_all;    // floating_status_hide (option off)
    bool copy_text;   // copy the text into floating_status_text
    bool show;        // show without activating
    bool hide;        // hide the window
    bool invalidate;  // repaint it (when visible afterwards)
};
FloatingStatusStep floating_status_step(int on, int suppressed, int described, bool text_differs, bool exists,
                                        bool visible);

// Puts the hooks, the last description and floating_status_text back to their start values.
void status_text_reset();
