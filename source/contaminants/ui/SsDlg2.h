// "Source/sink Properties": the element of a placed source/sink with its model summary, and its
// multiplier, schedule, initial concentration and location box.
#pragma once
#include <windows.h>

struct Css;

// The sheet on the record (pages: 2). Positive when OK applied the pages, 0 on Cancel.
INT_PTR source_sink_property_sheet(HWND owner, Css* css, int pages);
// The Model Summary of page 1 and its Contaminant combo for the record's element.
void cse_summary_show(HWND page, const Css* css);
INT_PTR CALLBACK SSDataPageProc2_0(HWND page, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK SSDataPageProc2_1(HWND page, UINT message, WPARAM wparam, LPARAM lparam);

// Makes the sheet that of css_new_at_cursor and css_edit, and installs the element dialogs.
void source_sink_dialogs_install();
