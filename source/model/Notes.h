// Annotations: one-line notes placed with the note icon (code 42). The records form the
// numbered list NtLst (no get or put).
#pragma once
#include <cstdint>

#include "model/ModelList.h"

enum : int { ANNOTATION_TEXT_SIZE = 72 };  // at most 70 characters

struct Annotation {
    Annotation* link;  // free chain
    int32_t number;    // slot in NtLst
    char text[ANNOTATION_TEXT_SIZE];
};

extern Annotation** NtLst;
extern int32_t annotation_count;
extern int32_t annotation_capacity;
extern Annotation* annotation_free_list;
extern const ModelListKind annotation_list_kind;
extern const ModelList<Annotation> annotation_list;

// The "Annotation" dialog on the record with the caption: true for OK (the dialog then marks
// the project modified). The default accepts the record unchanged, as OK would.
extern bool (*annotation_dialog_hook)(void* parent, Annotation* note, const char* caption);

// Releases the array, empties the list, puts the dialog hook back and installs the note
// entry of the level object table.
void annotations_reset();
void annotation_free_list_reset();
// Numbers a copy of the record count + 1 and stores it. Returns the number.
int32_t annotation_add(Annotation* note);
// Releases note n; empties the icon clipboard when it holds this note.
void annotation_free(int32_t number);
// New record for a pasted level: a copy of note n. Its number, 0 when n is missing.
int32_t annotation_copy(int32_t number);

// New note of the icon at the cursor: 1 stored, 0 cancelled.
int annotation_new_at_cursor(void* parent);
// Edits note n on a copy; 1 stored on OK, 0 cancelled or missing.
int annotation_edit(void* parent, int32_t number);
// Deletes the note at the cursor, asking first when ask is set. 1 when the cell was
// cleared, 0 when declined.
int annotation_delete_at_cursor(int ask);
