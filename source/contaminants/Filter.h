// Filter elements (named library entries: how a filter removes contaminants) and filters
// (numbered instances of an element placed on flow paths, duct segments and terminals).
// The dialogs plug in through hooks; an empty hook answers Cancel.
#pragma once
#include <cstddef>
#include <cstdint>

#include "contaminants/Species.h"
#include "core/OList.h"

enum FilterModel : int16_t {
    FILTER_CONSTANT_EFFICIENCY = 0,  // "cef"
    FILTER_SIMPLE_PARTICLE = 1,      // "pf0"
    FILTER_SIMPLE_GASEOUS = 2,       // "gf0"
    FILTER_SUPER = 3,                // "spf"
};
enum : int32_t {
    FILTER_MODEL_COUNT = 4,
    FILTER_CHOICE_BASE = 2017,  // chooser button of model m is 2017 + m
    FILTER_CHOICE_CANCEL = 2,
    FILTER_CURVE_POINTS_MAX = 256,
};

constexpr float FILTER_DEFAULT_AREA = 1.0f;       // m2
constexpr float FILTER_DEFAULT_DEPTH = 0.1f;      // m
constexpr float FILTER_DEFAULT_DENSITY = 100.0f;  // kg/m3

struct FilterElement {
    FilterElement* next;  // name order; on the free chain the next released record
    int32_t number;       // 1-based number in the project file
    int32_t use_count;    // model objects that refer to the element
    char name[ELMT_NAME_SIZE];
    char description[ELMT_DESC_SIZE];
    float area;            // m2, face area
    float depth;           // m, in the direction of flow
    float density;         // kg/m3, of the filter medium
    void* data;            // the model's data record; the first SuperFilterPart of a super filter
    int16_t model;         // FilterModel
    int16_t length_unit;   // Area and Length index shared by area and depth
    int16_t density_unit;  // Density index; the same index shows the mass (Mass)
};

static_assert(std::is_standard_layout<FilterElement>::value &&
                  offsetof(FilterElement, next) == offsetof(Elmt, next) &&
                  offsetof(FilterElement, number) == offsetof(Elmt, number) &&
                  offsetof(FilterElement, use_count) == offsetof(Elmt, use_count) &&
                  offsetof(FilterElement, name) == offsetof(Elmt, name),
              "FilterElement must begin with the Elmt fields");

// Model 0 ("cef"): efficiency per filtered species.
struct FilterEfficiencyTable {
    int32_t count;      // 0 leaves both arrays absent
    Species** species;  // [count]
    float* efficiency;  // [count], 0..1
};

// Model 1 ("pf0"): efficiency against particle diameter.
struct FilterParticleCurve {
    int32_t count;      // 3..256 points when stored by the dialog
    float* size;        // [count] m, ascending
    float* efficiency;  // [count] 0..1
    int16_t size_unit;  // Length; 6 (um) by default
};

// Model 2 ("gf0"): per gaseous species, efficiency against relative loading.
struct FilterGaseousCurves {
    int32_t count;
    Species** species;     // [count], each with mean diameter 0 and effective density 0
    float* breakthrough;   // [count] 0..1
    int32_t* point_count;  // [count], at most 256 each
    float** loading;       // [count][point_count] mass of species per mass of filter, ascending
    float** efficiency;    // [count][point_count] 0..1
};

// Model 3 ("spf"): one stage of a super filter, in stage order.
struct SuperFilterPart {
    SuperFilterPart* next;
    FilterElement* element;  // of model 0, 1 or 2
};

// Per-species initial loading of a filter stage, as read from the project file.
struct FilterSpeciesLoad {
    FilterSpeciesLoad* next;
    Species* species;
    float loading;
};

// Initial loading of one stage of a filter.
struct FilterLoad {
    FilterLoad* next;
    float relative_loading;  // 0..1
    FilterElement* element;  // the filter's element, or the element of the matching super part
    FilterSpeciesLoad* species_loads;
};

// A filter placed on a path, duct segment or terminal: a numbered record of filter_items.
struct Filter {
    Filter* link;            // next released record while on the free chain
    int32_t number;          // its slot in filter_items
    FilterElement* element;  // an element of filter_element_list; none until chosen
    FilterLoad* loading;     // one node, or one per part of a super filter
    int32_t loading_count;   // as read from the project file; not kept up to date here
};

// Model keywords of the files, indexed by model, and "".
extern const char* const filter_element_keywords[FILTER_MODEL_COUNT + 1];
// Model names shown by the dialogs: "Constant Efficiency", "Simple Particle",
// "Simple Gaseous", "Super Filter Element"; "" for any other model.
const char* filter_model_text(int model);

// Element lists of the project and of the open library, with their free chains.
extern FilterElement* filter_element_list;
extern FilterElement* filter_element_free_list;
extern FilterElement* filter_element_lib_list;
extern FilterElement* filter_element_lib_free_list;

// Chooser state: last chosen button id (0 at start) and the flag the Super Filter Element
// dialog sets while it creates a new part.
extern int32_t filter_element_chooser_choice;
extern int32_t filter_element_nested_new;

// "Filter Element Models" on (scratch, address of the list head): 2017..2020, or 2.
extern int (*filter_element_models_hook)(FilterElement* scratch, FilterElement** list, void* owner);
// "Filter Element" on the scratch element (models 0..2): 1 OK, 2 Cancel.
extern int (*filter_element_dialog_hook)(FilterElement* scratch, FilterElement** list, void* owner);
// "Super Filter Element": the scratch element's data is a chain of scratch parts
// (super_filter_part_scratch_alloc) that the dialog edits; 1 OK, 2 Cancel.
extern int (*super_filter_element_dialog_hook)(FilterElement* scratch, FilterElement** list, void* owner);
// "Filter Properties" on a scratch filter record: 1 OK, 2 Cancel.
extern int (*filter_properties_hook)(Filter* filter, void* owner);

// Area, depth and density of a new element; every other field zero.
void filter_element_set_defaults(FilterElement* element);
// Mass of the filter medium, kg: area x depth x density.
float filter_element_mass(const FilterElement* element);
// 1 when some species of the list is gaseous (mean diameter 0 and effective density 0).
int filter_species_any_gaseous(const Species* first);

// Start state of "Filter Element Models": the button to check (2017..2020) and the buttons
// to disable (bit m for 2017 + m). A disabled button is never the start choice.
int filter_element_models_start(const FilterElement* elements, const Species* species, int32_t species_count,
                                uint32_t* disabled);
// OK of the chooser: remembers the id and marks the project modified.
void filter_element_models_accept(int id);

// New element through the chooser and the model's dialog, inserted into the list that
// library_mode selects; nullptr when cancelled.
FilterElement* filter_element_new(void* owner);
// Edits the element through its dialog. The result of elmt_replace (nonzero when the name
// changed), 0 when cancelled.
int filter_element_edit(void* owner, FilterElement* element);

SuperFilterPart* super_filter_part_scratch_alloc();
void super_filter_parts_scratch_free(SuperFilterPart* first);

// Filters: 1-based pointer array (grown by 512), highest number handed out, capacity,
// free chain of records and free chain of loading nodes.
extern Filter** filter_items;
extern int32_t filter_count;
extern int32_t filter_capacity;
extern Filter* filter_free_list;
extern FilterLoad* filter_load_free;

// Empties both free chains (project reset).
void filter_free_list_reset();
// Releases the pointer array and forgets every filter (the records go with project_pool).
void filter_list_release();
// A zeroed loading node from filter_load_free, else from project_pool ("flt_lds").
FilterLoad* filter_loading_alloc();
// Pushes the node on filter_load_free.
void filter_loading_release(FilterLoad* node);
// Releases every node of the chain.
void filter_loadings_release(FilterLoad* first);
// Releases the filter's loading nodes and gives it the element (or none) with a fresh
// loading list: one node per part of a super filter in part order, else one node for the
// element; every loading 0 and no species loads.
void filter_loading_rebuild(Filter* filter, FilterElement* element);

// Copies filter `number` into out and returns 1; an empty slot is ERROR
// "Could not get filter " + number, leaves out unchanged and returns 0.
int filter_get(Filter* out, int32_t number);
// Stores a copy of the record at `number`; returns the stored record (nullptr for a number
// below 1, reported as ERROR).
Filter* filter_put(const Filter* filter, int32_t number);
// Numbers the record filter_count + 1, stores it and sets data_changed. Returns the stored record.
Filter* filter_add(Filter* filter);
void filter_clear(Filter* filter);
// Filter Properties on a cleared record; on OK the record is added. nullptr when cancelled.
Filter* filter_new(void* owner);
// Filter Properties on a copy of the stored filter and its loading nodes; OK stores the copy
// under the same number, Cancel leaves the filter as it was.
void filter_edit(void* owner, Filter* filter);
// Releases the filter's loading nodes, puts the record on the free chain, empties its slot
// and sets data_changed. An empty slot is left alone.
void filter_free(int32_t number);
// The filter while it is still the record of its slot; none once it was released (a filter
// deleted in a sheet that was then cancelled).
Filter* filter_unless_released(Filter* filter);
// Asks "Delete this filter?" (number above 0) and frees it on Yes; marks the project
// modified in every case.
void filter_delete(int32_t number);
