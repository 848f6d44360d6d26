// The "Airflow Path Properties" sheet: pages "Flow Element" (119), "Filter and Schedule" (268),
// "Flow Path" (117) and "Wind Pressure" (120) on a local path record, which the caller stores
// only after OK; the airflow element summary of the first page; and the wind pressure page's
// filling, shared with the wind page of duct terminals.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

struct FlowPath;
struct FlowElement;
struct WindProfile;

// Runs the sheet modally over the parent; nonzero when it ended with OK. The wind page is
// left out unless a zone of the path is ambient or wind_pages_always is set.
int path_property_sheet(HWND parent, FlowPath* path, int pages);
// The same sheet without a message loop of its own; returns the sheet window, and *ok becomes
// 1 when the sheet ends with OK. The caller destroys the window once the sheet has no current
// page. Null when the sheet could not be made.
HWND path_sheet_open(HWND parent, FlowPath* path, int* ok);
// Makes the path commands use this sheet (path_sheet_hook); called once at start-up.
void path_sheet_install();

INT_PTR CALLBACK PathElementPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK PathFilterPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK PathDataDlgProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK PathWindPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam);

// "Model Summary" of an airflow element: the type and formula lines and the three columns of
// parameters (lines separated by "\n"). columns is false when the columns are to be left as
// they were (a type that is not an airflow element's).
struct AfeSummary {
    std::string type, formula, labels, values, units;
    bool columns = true;
};
AfeSummary afe_summary(const FlowElement* element);
// Writes the summary of the path's element into the page (1121, 1122, 1131, 1126, 1127).
int afe_summary_show(HWND page, const FlowPath* path);

// Bitmap of the arrow beside row 1 or 2 of "Positive Flow Direction": right and left for a
// path in a vertical wall, up and down for the others.
int path_row_picture(uint8_t orientation, int row);

// Wind pressure options of the wind pages.
enum { WIND_OPTION_NONE = 0, WIND_OPTION_CONSTANT = 1, WIND_OPTION_VARIABLE = 2 };
// The wind settings a wind page edits, copied from its record when the page opens.
struct WindPageData {
    int16_t wind;          // wind pressure applies
    WindProfile* profile;  // variable wind pressure
    float wPmod;           // wind speed modifier
    float wPset;           // Pa, constant wind pressure
    float wazm;            // degrees, wall azimuth; below 0 not set
    uint8_t orientation;
    int16_t unit;  // Pressure Difference
};
// Enables and fills the wind page's controls for the option; a variable option without an
// azimuth takes the wall side's. Returns the option.
int wind_pressure_page_update(HWND page, int option, WindPageData* data);
