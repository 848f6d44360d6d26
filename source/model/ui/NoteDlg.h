// The "Annotation" dialog (101): one line of at most 70 characters. Notes on the ZaroreDaz
// and the project description both use it, each with its own caption.
#pragma once
#include <windows.h>

struct Annotation;

// What the caller hands the dialog: the record whose text is edited and the caption.
struct AnnotationDlgParam {
    Annotation* note;
    const char* caption;
};
// Dialog procedure, started with an AnnotationDlgParam*. OK copies the text into the record,
// marks the project modified and ends with 1; Cancel ends with 0.
INT_PTR CALLBACK AnnotationDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

// Runs the dialog modally over the parent (a window handle); true for OK.
bool annotation_dialog(void* parent, Annotation* note, const char* caption);
// Makes the model's notes use this dialog (annotation_dialog_hook); called once at start-up.
void note_dialog_install();
