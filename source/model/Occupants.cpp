// Occupant exposures: records, the occupant list and the operations at the cursor.
#include "model/Occupants.h"

#include <cstring>

#include "core/MsgBox.h"
#include "model/Zones.h"
#include "schedules/Schedules.h"
#include "zaroredaz/Layers.h"

OccupantExposure** PxLst = nullptr;
int32_t exposure_count = 0;
int32_t exposure_capacity = 0;
OccupantExposure* exposure_free_list = nullptr;
const ModelListKind exposure_list_kind = {"pxlst", "pexp",  MODEL_LIST_GROWTH,
                                          "",      nullptr, CLIP_KIND_EXPOSURE};
const ModelList<OccupantExposure> exposure_list = {&PxLst, &exposure_count, &exposure_capacity,
                                                   &exposure_free_list, &exposure_list_kind};

// Answers Cancel where no window installed the sheet.
static bool exposure_sheet_cancel(void*, OccupantExposure*) { return false; }
bool (*exposure_sheet_hook)(void* parent, OccupantExposure* occupant) = exposure_sheet_cancel;

void exposures_reset() {
    model_list_release(exposure_list, "PxLst");
    exposure_sheet_hook = exposure_sheet_cancel;
}

void exposure_free_list_reset() { model_list_free_list_reset(exposure_list); }

int32_t exposure_add(OccupantExposure* occupant) { return model_list_add(exposure_list, occupant); }

void exposure_free(int32_t number) { model_list_free(exposure_list, number); }

void exposure_init(OccupantExposure* occupant) {
    std::memset(occupant, 0, sizeof *occupant);
    occupant->mult = 1.0f;
    occupant->body_weight = 70.0f;
    occupant->unit_inhalation = 4;
    if (ctm_count > 0) {
        occupant->expos = cblock_floats("expos");
        occupant->pdose = cblock_floats("pdose");
        std::memset(occupant->expos, 0, sizeof(float) * (size_t)ctm_count);
        std::memset(occupant->pdose, 0, sizeof(float) * (size_t)ctm_count);
    }
}

bool exposure_sheet_run(void* parent, OccupantExposure* occupant) {
    if (!exposure_sheet_hook || !exposure_sheet_hook(parent, occupant)) return false;
    project_modified = 1;
    return true;
}

void exposure_occupancy_recount() {
    for (OccupancySchedule* s = occupancy_schedule_list; s; s = s->next) s->use_count = 0;
    for (int32_t i = 1; i <= exposure_count; i++) {
        OccupantExposure* p = model_list_at(exposure_list, i);
        if (!p) continue;
        for (OccupancySchedule* s : p->occupancy)
            if (s) s->use_count++;
    }
}

int32_t exposure_new_at_cursor(void* parent) {
    sketch_layers_touched(0);
    int32_t r = cursor_row, c = cursor_col;
    OccupantExposure occupant;
    exposure_init(&occupant);
    if (!exposure_sheet_run(parent, &occupant)) return 0;
    int32_t n = exposure_add(&occupant);
    object_layer[r][c] = n;
    // The use counts guard the occupancy schedules against deletion while referred to.
    exposure_occupancy_recount();
    return n;
}

int exposure_edit(void* parent, int32_t number) {
    OccupantExposure* stored = model_list_at(exposure_list, number);
    if (!stored) return 0;
    OccupantExposure copy;
    std::memcpy(&copy, stored, sizeof copy);
    if (!exposure_sheet_run(parent, &copy)) return 0;
    copy.link = stored->link;
    copy.number = number;
    std::memcpy(stored, &copy, sizeof copy);
    exposure_occupancy_recount();
    return 1;
}

int exposure_delete_at_cursor(int ask) {
    sketch_layers_touched(0);
    int32_t r = cursor_row, c = cursor_col;
    int32_t n = object_layer[r][c];
    bool freed = false;
    if (n > 0) {
        if (ask && message_box("Delete this personal exposure?", "VOZORAR2", BOX_YESNO | BOX_ICONQUESTION) !=
                       ANSWER_YES)
            return 0;
        freed = model_list_at(exposure_list, n) != nullptr;
        exposure_free(n);
    }
    object_layer[r][c] = 0;
    icon_layer[r][c] = 0;
    color_layer[r][c] = (uint8_t)color_background;
    project_modified = 1;
    if (freed) exposure_occupancy_recount();
    return 1;
}
