// Annotations: records, the note list and the operations at the cursor.
#include "model/Notes.h"

#include <cstring>

#include "core/MsgBox.h"
#include "model/Levelw.h"
#include "zaroredaz/Layers.h"

Annotation** NtLst = nullptr;
int32_t annotation_count = 0;
int32_t annotation_capacity = 0;
Annotation* annotation_free_list = nullptr;
const ModelListKind annotation_list_kind = {"ntlst", "note", MODEL_LIST_GROWTH, "", nullptr, CLIP_KIND_NOTE};
const ModelList<Annotation> annotation_list = {&NtLst, &annotation_count, &annotation_capacity,
                                               &annotation_free_list, &annotation_list_kind};

static bool annotation_dialog_accept(void*, Annotation*, const char*) {
    project_modified = 1;
    return true;
}
bool (*annotation_dialog_hook)(void* parent, Annotation* note,
                               const char* caption) = annotation_dialog_accept;

static int32_t annotation_level_copy(int32_t number, int32_t, int32_t) { return annotation_copy(number); }

void annotations_reset() {
    model_list_release(annotation_list, "NtLst");
    annotation_dialog_hook = annotation_dialog_accept;
    level_object_hooks[LEVEL_KIND_NOTE] = {annotation_free, annotation_level_copy};
}

void annotation_free_list_reset() { model_list_free_list_reset(annotation_list); }

int32_t annotation_add(Annotation* note) { return model_list_add(annotation_list, note); }

void annotation_free(int32_t number) { model_list_free(annotation_list, number); }

int32_t annotation_copy(int32_t number) {
    Annotation* stored = model_list_at(annotation_list, number);
    if (!stored) return 0;
    Annotation copy;
    std::memcpy(&copy, stored, sizeof copy);
    return annotation_add(&copy);
}

static bool annotation_dialog_run(void* parent, Annotation* note) {
    return annotation_dialog_hook && annotation_dialog_hook(parent, note, "Annotation");
}

int annotation_new_at_cursor(void* parent) {
    sketch_layers_touched(0);
    int32_t r = cursor_row, c = cursor_col;
    Annotation note;
    std::memset(&note, 0, sizeof note);
    if (!annotation_dialog_run(parent, &note)) return 0;
    note.text[ANNOTATION_TEXT_SIZE - 1] = '\0';
    object_layer[r][c] = annotation_add(&note);
    return 1;
}

int annotation_edit(void* parent, int32_t number) {
    Annotation* stored = model_list_at(annotation_list, number);
    if (!stored) return 0;
    Annotation copy;
    std::memcpy(&copy, stored, sizeof copy);
    if (!annotation_dialog_run(parent, &copy)) return 0;
    copy.text[ANNOTATION_TEXT_SIZE - 1] = '\0';
    std::memcpy(stored->text, copy.text, sizeof copy.text);
    return 1;
}

int annotation_delete_at_cursor(int ask) {
    sketch_layers_touched(0);
    int32_t r = cursor_row, c = cursor_col;
    int32_t n = object_layer[r][c];
    if (n > 0) {
        if (ask &&
            message_box("Delete this annotation?", "VOZORAR2", BOX_YESNO | BOX_ICONQUESTION) != ANSWER_YES)
            return 0;
        annotation_free(n);
    }
    object_layer[r][c] = 0;
    icon_layer[r][c] = 0;
    data_changed = 1;
    // A deletion is a change of the user's like any other: asked about on close.
    project_modified = 1;
    return 1;
}
