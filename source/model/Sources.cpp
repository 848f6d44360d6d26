// Placed sources and sinks: records, the list and the operations at the cursor.
#include "model/Sources.h"

#include <cstring>

#include "contaminants/SourceSink.h"
#include "core/MsgBox.h"
#include "model/Levelw.h"
#include "zaroredaz/Layers.h"

Css** CssLst = nullptr;
int32_t css_count = 0;
int32_t css_capacity = 0;
Css* css_free_list = nullptr;
const ModelListKind css_list_kind = {"cslst", "css",        MODEL_LIST_GROWTH, "Could not get css ",
                                     nullptr, CLIP_KIND_CSS};
const ModelList<Css> css_list = {&CssLst, &css_count, &css_capacity, &css_free_list, &css_list_kind};

// Answers Cancel where no window installed the sheet, so no source/sink is stored without element.
static bool css_sheet_cancel(void*, Css*, int) { return false; }
bool (*css_sheet_hook)(void* parent, Css* css, int pages) = css_sheet_cancel;

static int32_t css_level_copy(int32_t number, int32_t, int32_t) { return css_copy(number); }

void css_reset() {
    model_list_release(css_list, "CssLst");
    css_sheet_hook = css_sheet_cancel;
    level_object_hooks[LEVEL_KIND_CSS] = {css_free, css_level_copy};
}

void css_free_list_reset() { model_list_free_list_reset(css_list); }

int css_get(Css* out, int32_t number) { return model_list_get(css_list, out, number); }

Css* css_put(const Css* css, int32_t number) { return model_list_put(css_list, css, number); }

int32_t css_add(Css* css) { return model_list_add(css_list, css); }

void css_free(int32_t number) { model_list_free(css_list, number); }

bool css_burst_unscheduled(const Css* css) {
    return css->element && css->element->kind == CSE_BRS && !css->schedule;
}

int32_t css_copy(int32_t number) {
    Css css;
    if (!css_get(&css, number)) return 0;
    return css_add(&css);
}

static bool css_sheet_run(void* parent, Css* css) { return css_sheet_hook && css_sheet_hook(parent, css, 2); }

int32_t css_new_at_cursor(void* parent) {
    sketch_layers_touched(0);
    int32_t r = cursor_row, c = cursor_col;
    Css css;
    std::memset(&css, 0, sizeof css);
    css.mult = 1.0f;
    if (!css_sheet_run(parent, &css)) return 0;
    int32_t n = css_add(&css);
    object_layer[r][c] = n;
    icon_layer[r][c] = CELL_SOURCE;
    color_layer[r][c] = (uint8_t)color_background;
    return n;
}

int css_edit(void* parent, int32_t number) {
    Css css;
    if (!css_get(&css, number)) return 0;
    if (!css_sheet_run(parent, &css)) return 0;
    css_put(&css, number);
    return 1;
}

int css_delete_at_cursor(int ask) {
    sketch_layers_touched(0);
    int32_t r = cursor_row, c = cursor_col;
    int32_t n = object_layer[r][c];
    if (n > 0) {
        if (ask && message_box("Delete this contaminant icon?", "VOZORAR2", BOX_YESNO | BOX_ICONQUESTION) !=
                       ANSWER_YES)
            return 0;
        css_free(n);
    }
    object_layer[r][c] = 0;
    icon_layer[r][c] = 0;
    color_layer[r][c] = (uint8_t)color_background;
    project_modified = 1;
    return 1;
}
