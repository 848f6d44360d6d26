// Real fields of a property page, read by the field rules when they lose the focus, and read
// again when the page is left so that a value typed just before OK is checked too: a refused
// value keeps the page open and never reaches the record. And the small steps every page of
// the building objects' sheets takes.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/OList.h"

struct PageField {
    int id;
    float* value;      // SI value in the record (or a page value)
    int16_t category;  // UnitCategory
    int16_t* unit;     // display unit index
    float minimum;     // SI; EDIT_NO_LIMIT for none
    float maximum;
};

struct PageFields {
    std::vector<PageField> fields;
    std::vector<std::string> clean;  // text each field showed after the page last wrote it
    int refused_id = 0;              // field whose last read was refused, until it is read again
};

PageField* page_field_find(PageFields* page, int id);
// Reads the field through the real-number rule (which reports a refusal) and rewrites it.
// 1 refused, 0 accepted, -1 not a field of the page.
int page_field_read(HWND page, PageFields* fields, int id);
// Shows the field's value in its unit ("%.*g", 6 digits) and enables it.
void page_field_show(HWND page, PageFields* fields, int id);
// Remembers what every field shows now.
void page_fields_snapshot(HWND page, PageFields* fields);
// Reads every field whose text changed since the snapshot. Returns the id of a refused field
// (one refused on losing the focus counts once), with the focus put on it, or 0.
int page_fields_settle(HWND page, PageFields* fields);

// Switches the field to a unit chosen in its combo (units_field_show).
void page_units_field_show(HWND page, PageFields* fields, int combo, int edit, int16_t unit);

// ---------------------------------------------------------------------------------------------
// Page steps

void page_check(HWND page, int id, bool on);
// Nothing for a control the page does not have.
void page_enable(HWND page, int id, bool on);
// The category's unit names with the unit selected.
void page_units_combo(HWND page, int id, int category, int16_t unit);
// Selected entry, -1 for none.
int16_t page_combo_selection(HWND page, int id);
// Text of the selected entry; empty for none or a text longer than the buffer.
void page_combo_text(HWND page, int id, char* out, size_t size);
// The record of the list named by the selected entry (nullptr for a " <...>" entry).
template <class T>
T* page_combo_record(HWND page, int id, T* list) {
    char name[ELMT_NAME_SIZE + 16];
    page_combo_text(page, id, name, sizeof name);
    return elmt_find(list, name);
}
// The notification's answer (DWLP_MSGRESULT).
void page_result(HWND page, LONG_PTR result);
// Tells the sheet that the page changed.
void page_changed(HWND page);
// Help topic of the page from the help file.
void page_help(HWND page, DWORD topic);
// Places the page's sheet beside the ZaroreDaz's cursor cell (nothing without that window).
void page_sheet_place(HWND page);
// PSN_KILLACTIVE (the page stays when leave says no), PSN_HELP and PSN_QUERYCANCEL; true when
// handled.
bool page_notify(HWND page, const NMHDR* header, DWORD topic, bool (*leave)(HWND));

// ---------------------------------------------------------------------------------------------
// A page of a building object's sheet

struct PageProcDef {
    DWORD topic;                 // help topic
    void (*init)(HWND page);     // WM_INITDIALOG
    void (*destroy)(HWND page);  // WM_DESTROY, or null
    void (*command)(HWND page, int id, int code);
    PageFields* fields;                    // snapshot after a command, or null
    bool (*leave)(HWND page);              // PSN_KILLACTIVE: false keeps the page, or null
    void (*apply)(HWND page);              // PSN_APPLY
    bool (*notify)(HWND page, UINT code);  // other notifications first, true when handled; or null
};
// The page procedure: `open` is false while the sheet has no object (commands are passed on).
// Edit notifications other than losing the focus are passed on.
INT_PTR page_proc(HWND page, UINT message, WPARAM wparam, LPARAM lparam, const PageProcDef& def, bool open);

struct PageSheetDef {
    int dialog;
    DLGPROC proc;
};
// The sheet with help, the program's icon and no Apply button, on the first `count` pages
// (4 at most), each given `param` and `callback`; modeless adds PSH_MODELESS.
INT_PTR page_sheet_run(HWND parent, const char* caption, const PageSheetDef* defs, int count, LPARAM param,
                       LPFNPSPCALLBACKA callback, bool modeless);
