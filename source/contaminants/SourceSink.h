// Source/sink elements: named entries that say how one species is generated in a zone or
// removed from it, by one of the models of the kind table. The model dialogs plug in
// through hooks; an empty hook answers Cancel.
#pragma once
#include <cstddef>
#include <cstdint>

#include "contaminants/Species.h"
#include "core/OList.h"

enum SourceSinkKind : int16_t {
    CSE_CCF = 0,  // constant coefficient
    CSE_PRS,      // pressure driven
    CSE_CUT,      // cutoff concentration
    CSE_EDS,      // decaying source
    CSE_BLS,      // boundary layer diffusion
    CSE_BRS,      // burst (needs a schedule)
    CSE_DVS,      // deposition velocity
    CSE_DRS,      // deposition rate
    CSE_SUP,      // super element: a chain of SourceSinkPart
    CSE_PLM,      // power law
    CSE_PKM,      // peak model
    CSE_SXD,      // read from files only
    CSE_DXD,      // read from files only
};
enum : int32_t {
    CSE_KIND_COUNT = 13,
    CSE_HANDLED = 11,  // kinds 0..10 have a chooser button, a dialog and handlers
    CSE_CHOICE_BASE = 2000,
    CSE_CHOICE_CANCEL = 2,
    CSE_EDIT_BUFFER = 300,
};

struct SourceSinkElement {
    SourceSinkElement* next;  // name order; on the free chain the next released record
    int32_t number;           // 1-based position in its list when written and read
    int32_t use_count;        // placed sources/sinks and super parts that point to it
    char name[ELMT_NAME_SIZE];
    char description[ELMT_DESC_SIZE];
    Species* species;  // none for the super kind
    void* data;        // the kind's data record; the first SourceSinkPart of a super element
    int16_t kind;      // SourceSinkKind
};

static_assert(std::is_standard_layout<SourceSinkElement>::value &&
                  offsetof(SourceSinkElement, next) == offsetof(Elmt, next) &&
                  offsetof(SourceSinkElement, number) == offsetof(Elmt, number) &&
                  offsetof(SourceSinkElement, use_count) == offsetof(Elmt, use_count) &&
                  offsetof(SourceSinkElement, name) == offsetof(Elmt, name),
              "SourceSinkElement must begin with the Elmt fields");

// Model data records: values in SI; each unit is an index of the named unit category.
struct CcfData {
    float G;  // generation rate, kg/s (Source Strength)
    float D;  // removal rate, kg/s (Deposition Flow Rate)
    int16_t G_unit;
    int16_t D_unit;
};
struct PrsData {
    float G;  // generation rate (Source Strength)
    float n;  // pressure exponent
    int16_t G_unit;
};
struct CutData {
    float G;     // generation rate (Source Strength)
    float Ccut;  // cutoff concentration, kg/kg (Mass Concentration)
    int16_t G_unit;
    int16_t Ccut_unit;
};
struct EdsData {
    float G0;  // initial generation rate (Source Strength)
    float k;   // first-order decay constant, 1/s (Time Constant)
    int16_t G0_unit;
    int16_t k_unit;
};
struct BlsData {
    float h;     // film mass transfer coefficient, m/s (Speed)
    float d;     // film density of air, kg/m3 (Density)
    float k;     // partition coefficient
    float mass;  // surface mass, kg (Mass)
    int16_t h_unit;
    int16_t d_unit;
    int16_t mass_unit;
};
struct BrsData {
    float mass;  // mass added to the zone, kg (Mass)
    int16_t mass_unit;
};
struct DvsData {
    float Vd;  // deposition velocity, m/s (Speed)
    float As;  // deposition surface area, m2 (Area)
    int16_t Vd_unit;
    int16_t As_unit;
};
struct DrsData {
    float Kd;  // deposition rate, 1/s (Time Constant)
    int16_t Kd_unit;
};
struct PlmData {
    float a;          // coefficient, kg/s
    float b;          // exponent
    float tp;         // power-law model time, s (Time)
    int16_t Ep_unit;  // initial emission factor (Source Strength)
    int16_t tp_unit;  // Time
};
struct PkmData {
    float a;          // peak emission rate, kg/s (Source Strength)
    float b;          // fitting parameter
    float tp;         // time of peak, s (Time)
    int16_t tp_unit;  // Time
    int16_t a_unit;   // Source Strength
};
struct SxdData {
    float v[2];
};
struct DxdData {
    float v[4];
};

// One part of a super element, in the order of the dialog's list.
struct SourceSinkPart {
    SourceSinkPart* next;
    SourceSinkElement* element;  // never a super element
};

// Kind keywords of the files, indexed by kind, and "".
extern const char* const cse_keywords[CSE_KIND_COUNT + 1];
// Model data size of kinds 0..10 (the super kind has parts, no block: 0).
extern const int32_t cse_sizes[CSE_HANDLED];

// Element lists of the project and of the open library, with their free chains.
extern SourceSinkElement* cse_list;
extern SourceSinkElement* cse_free_list;
extern SourceSinkElement* cse_lib_list;
extern SourceSinkElement* cse_lib_free_list;

// Chooser state: control id chosen last (0 at start) and 1 while the super element dialog
// creates a new element.
extern int32_t cse_last_model;
extern int32_t cse_nested_new;

// Handlers: (scratch element, address of the list head, owner window). New handlers
// return 1 on OK, 0 on Cancel; edit handlers the dialog's result, 1 OK and 2 Cancel.
using SourceSinkHandler = int (*)(SourceSinkElement* element, SourceSinkElement** list, void* owner);
extern SourceSinkHandler cse_new_handlers[CSE_HANDLED];
extern SourceSinkHandler cse_edit_handlers[CSE_HANDLED];

int cse_new_ccf(SourceSinkElement* element, SourceSinkElement** list, void* owner);
int cse_new_prs(SourceSinkElement* element, SourceSinkElement** list, void* owner);
int cse_new_cut(SourceSinkElement* element, SourceSinkElement** list, void* owner);
int cse_new_eds(SourceSinkElement* element, SourceSinkElement** list, void* owner);
int cse_new_bls(SourceSinkElement* element, SourceSinkElement** list, void* owner);
int cse_new_brs(SourceSinkElement* element, SourceSinkElement** list, void* owner);
int cse_new_dvs(SourceSinkElement* element, SourceSinkElement** list, void* owner);
int cse_new_drs(SourceSinkElement* element, SourceSinkElement** list, void* owner);
int cse_new_sup(SourceSinkElement* element, SourceSinkElement** list, void* owner);
int cse_new_plm(SourceSinkElement* element, SourceSinkElement** list, void* owner);
int cse_new_pkm(SourceSinkElement* element, SourceSinkElement** list, void* owner);
int cse_edit_ccf(SourceSinkElement* element, SourceSinkElement** list, void* owner);
int cse_edit_prs(SourceSinkElement* element, SourceSinkElement** list, void* owner);
int cse_edit_cut(SourceSinkElement* element, SourceSinkElement** list, void* owner);
int cse_edit_eds(SourceSinkElement* element, SourceSinkElement** list, void* owner);
int cse_edit_bls(SourceSinkElement* element, SourceSinkElement** list, void* owner);
int cse_edit_brs(SourceSinkElement* element, SourceSinkElement** list, void* owner);
int cse_edit_dvs(SourceSinkElement* element, SourceSinkElement** list, void* owner);
int cse_edit_drs(SourceSinkElement* element, SourceSinkElement** list, void* owner);
int cse_edit_sup(SourceSinkElement* element, SourceSinkElement** list, void* owner);
int cse_edit_plm(SourceSinkElement* element, SourceSinkElement** list, void* owner);
int cse_edit_pkm(SourceSinkElement* element, SourceSinkElement** list, void* owner);

// Dialogs reached through hooks; an empty hook answers Cancel.
// "Source/Sink Element Models": the chosen id 2000..2010, or 2.
extern int (*cse_models_hook)(void* owner);
// The model dialog of kind 0..10 other than 8, on the scratch element whose data points at
// the record to edit: 1 OK, 2 Cancel.
extern int (*cse_model_dialog_hook)(int kind, SourceSinkElement* element, SourceSinkElement** list,
                                    void* owner);
// "Super Source/Sink Element": the scratch element's data is a chain of scratch parts
// (source_sink_part_scratch_alloc) that the dialog edits: 1 OK, 2 Cancel.
extern int (*cse_super_dialog_hook)(SourceSinkElement* element, SourceSinkElement** list, void* owner);

// Fills `data` (at least cse_sizes[kind] bytes) with the defaults of a new element of the
// kind: every value and unit 0, except the power-law and peak models.
void cse_data_defaults(int kind, void* data);

// Start choice of the chooser (2000..2010): the last one, 2000 when none or when the super
// button is not offered (cse_nested_new). `super_disabled` tells whether to disable 2008.
int cse_models_start(int* super_disabled);
// OK of the chooser: remembers the id and marks the project modified.
void cse_models_accept(int id);

// New element through the chooser and the kind's new handler, inserted into the list that
// library_mode selects; nullptr when cancelled.
SourceSinkElement* cse_new(void* owner);
// Edits the element through its kind's edit handler. Nonzero when OK changed the name,
// 0 otherwise. Kinds 11 and 12 have no dialog: nothing is changed and 0 is returned.
int cse_edit(void* owner, SourceSinkElement* element);

SourceSinkPart* source_sink_part_scratch_alloc();
void source_sink_parts_scratch_free(SourceSinkPart* first);

// Empties the project (or library) element list; the records go with their pool.
void cse_lists_reset();
void cse_library_reset();
// Everything back to program start: both sides, chooser state, handler tables and hooks.
void cse_state_reset();
