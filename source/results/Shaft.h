// The shaft report: a text picture of a zone repeated at one ZaroreDaz cell on consecutive
// levels, with the flow path picked on each side, its pressure drop and airflow at the current
// step. The three-click pick tool, the picture and its saved form.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// What the pick tool chose (rows and columns 0 when not picked).
struct ShaftPicks {
    int32_t zone_row, zone_col;
    int32_t path1_row, path1_col;
    int32_t path2_row, path2_col;
    struct Level* top;
    struct Level* bottom;
    int32_t levels;
};
extern ShaftPicks shaft_picks;

// Opens the "Shaft Report" dialog on the picks (installed by the window side; null: none).
extern void (*shaft_dialog_hook)();

// One click of the tool on the cursor cell of the current level; step 0 starts it. Returns the
// next step: 1 after the start, 2 after the shaft zone, 3 after the first path, 0 after the
// second path (the report was shown). A cell that does not fit the step beeps and returns step.
int32_t shaft_report_pick(int32_t step);
// Step 3 ended without a second path: the report of the first path alone. Returns 0.
int32_t shaft_report_finish();

// The picture at results_ti: 2 n + 1 lines of 66 characters.
std::vector<std::string> shaft_picture_build(int flow_unit, int pressure_unit);
// Writes the saved report and closes the file; 0 written, 1 a write failed (reported).
int shaft_report_save(FILE* file, const std::vector<std::string>& lines, int flow_unit, int pressure_unit);
