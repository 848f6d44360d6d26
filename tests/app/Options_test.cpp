// The Options sheet's working copy applied to the model: the grid, the shift of every level's
// key cells, the checks of the grid as a whole, the temperature questions, and the settings
// written to Zefrin.cfg and read back at a restart.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "StateReset.h"
#include "TestSupport.h"
#include "shell/Config.h"
#include "app/Options.h"
#include "shell/Startup.h"
#include "core/MsgBox.h"
#include "core/Reader.h"
#include "model/Jctns.h"
#include "model/Levelw.h"
#include "model/ModelList.h"
#include "model/Zones.h"
#include "zaroredaz/Glyphs.h"
#include "zaroredaz/Layers.h"
#include "core/Palette.h"

namespace {

struct OptionsTest : ::testing::Test {
    ReporterReset reporter;
    LogCapture log;
    TempDir dir;

    void SetUp() override {
        state_reset_all();
        default_temperature = 293.15f;
        sketch_arrays_alloc();
        level_insert(nullptr, 0.0f);
        data_drive[0] = '\0';
        std::snprintf(data_dir, sizeof data_dir, "%s%c", dir.path.string().c_str(),
                      (char)std::filesystem::path::preferred_separator);
        message_box_set_unattended(true);
    }
    void TearDown() override { state_reset_all(); }
    // A zone icon with its record at (row, col) of the current level.
    static int32_t zone_at(int32_t row, int32_t col) {
        Zone z;
        zone_init(&z);
        z.T0 = 290.0f;
        const int32_t n = zone_add(&z);
        icon_layer[row][col] = CELL_ZONE;
        object_layer[row][col] = n;
        sketch_layers_touched_cell(0, row, col);
        return n;
    }
    static int32_t boxes() { return (int32_t)message_box_history().size(); }
    int errors() { return error_report(ERR_COUNT_READ, "", 0, ""); }
};

TEST_F(OptionsTest, OkWithoutChangesChangesNothing) {
    const int32_t z = zone_at(10, 20);
    options_work_fill();
    options_extent_compute();
    EXPECT_EQ(config_apply(), 0);
    EXPECT_EQ(grid_cols, 66);
    EXPECT_EQ(grid_rows, 58);
    EXPECT_EQ(icon_layer[10][20], CELL_ZONE);
    EXPECT_EQ(ZnLst[z]->T0, 290.0f);
    EXPECT_EQ(boxes(), 0);
}

TEST_F(OptionsTest, FieldLimitsFollowTheDrawing) {
    EXPECT_EQ(options_shift_even(3), 2);
    EXPECT_EQ(options_shift_even(-1), 0);
    EXPECT_EQ(options_shift_even(-3), -2);
    zone_at(5, 70 - 66 + 10);  // column 14
    icon_layer[4][63] = CELL_OCCUPANT;
    sketch_layers_touched_cell(0, 4, 63);
    options_work_fill();
    options_extent_compute();
    EXPECT_EQ(options_width_min(), 66);
    EXPECT_EQ(options_shift_h_max(), 66 - 63 - 2);
    EXPECT_EQ(options_shift_v_min(), 1 - 4);
    options_work.cols = 100;
    EXPECT_EQ(options_shift_h_max(), 100 - 63 - 2);
}

TEST_F(OptionsTest, IconsUpToColumn70NeedWidth72) {
    options_work_fill();
    options_work.cols = 80;
    ASSERT_EQ(config_apply(), 0);
    zone_at(10, 70);
    options_work_fill();
    options_extent_compute();
    EXPECT_EQ(options_width_min(), 72);
}

TEST_F(OptionsTest, GridAndShiftsAreCheckedTogetherBeforeAnythingChanges) {
    options_work_fill();
    options_work.cols = 100;
    ASSERT_EQ(config_apply(), 0);
    const int32_t z = zone_at(10, 60);
    options_work_fill();
    options_extent_compute();
    // Each field alone is in its range: the shift against the old width, the width against the
    // old extent. Together they would put the icon at column 96 of a 90-column grid.
    options_work.shift_h = 36;
    options_work.cols = 90;
    EXPECT_EQ(config_apply(), 1);
    EXPECT_EQ(errors(), 1);
    EXPECT_EQ(grid_cols, 100);
    EXPECT_EQ(icon_layer[10][60], CELL_ZONE);
    EXPECT_EQ(object_layer[10][60], z);

    options_work.cols = 98;
    EXPECT_EQ(config_apply(), 0);
    EXPECT_EQ(grid_cols, 98);
    EXPECT_EQ(icon_layer[10][96], CELL_ZONE);
    EXPECT_EQ(object_layer[10][96], z);
}

TEST_F(OptionsTest, AGridTooLargeForMemoryIsRefused) {
    zone_at(10, 20);
    options_work_fill();
    options_extent_compute();
    options_work.cols = 32767;
    options_work.rows = 32767;
    EXPECT_EQ(config_apply(), 1);
    EXPECT_NE(log.text().find("Insufficient memory for a ZaroreDaz of 32767 x 32767 cells"),
              std::string::npos);
    EXPECT_EQ(grid_cols, 66);
    EXPECT_EQ(grid_rows, 58);
    EXPECT_EQ(icon_layer[10][20], CELL_ZONE);
}

TEST_F(OptionsTest, NewDefaultTemperatureAsksOnlyAboutWhatExists) {
    const int32_t z = zone_at(10, 20);
    options_work_fill();
    options_work.temperature = 295.15f;
    message_box_script({ANSWER_NO});
    ASSERT_EQ(config_apply(), 0);
    ASSERT_EQ(boxes(), 1);
    EXPECT_EQ(message_box_history()[0].text, "Reset temperatures for existing zones?");
    EXPECT_EQ(ZnLst[z]->T0, 290.0f);
    EXPECT_EQ(default_temperature, 295.15f);

    Junction t{};
    t.type = JUNCTION_TYPE_TERMINAL;
    const int32_t terminal = junction_add(&t);
    options_work_fill();
    options_work.temperature = 300.15f;
    message_box_reset();
    message_box_script({ANSWER_YES, ANSWER_YES});
    ASSERT_EQ(config_apply(), 0);
    ASSERT_EQ(boxes(), 2);
    EXPECT_EQ(message_box_history()[1].text, "Reset temperatures for existing terminals?");
    EXPECT_EQ(ZnLst[z]->T0, 300.15f);
    EXPECT_EQ(JctLst[terminal]->T0, 300.15f);
}

TEST_F(OptionsTest, EveryPageWrittenToTheFileIsReadBackAtRestart) {
    options_work_fill();
    OptionsWork& w = options_work;
    w.units = 1;
    w.flow_units = 7;
    w.temperature = 297.15f;
    w.temperature_unit = 3;
    const bool ticked[7] = {false, true, false, true, false, true, true};
    config_collect_cell_sizes(ticked);
    w.cell_jump = 4;
    w.time_jump = 6;
    w.maximize = 1;
    w.zone_coloring = 1;
    w.duct_coloring = 1;
    w.floating_status = 1;
    w.palettes[PALETTE_HIGHLIGHT][2] = 20;
    w.result_lines = 2;
    selected_palette = 2;
    ASSERT_EQ(config_apply(), 0);
    write_config_file();
    ASSERT_EQ(errors(), 0);

    config_reset();
    palette_colors_reset();
    model_defaults_reset();
    read_config_file();
    EXPECT_EQ(errors(), 0);
    EXPECT_EQ(default_units, 1);
    EXPECT_EQ(default_flow_units, 7);
    EXPECT_NEAR(default_temperature, 297.15f, 0.001f);
    EXPECT_EQ(temperature_unit, 3);
    EXPECT_EQ(cell_size_count, 4);
    EXPECT_EQ(cell_sizes[0], 2);
    EXPECT_EQ(cell_sizes[3], 16);
    EXPECT_EQ(cell_jump, 4);
    EXPECT_EQ(results_step_count, 6);
    EXPECT_EQ(maximize_at_start, 1);
    EXPECT_EQ(zone_coloring, 1);
    EXPECT_EQ(duct_coloring, 1);
    EXPECT_EQ(floating_status_on, 1);
    EXPECT_EQ(selected_palette, 2);
    EXPECT_EQ(palette_colors[PALETTE_HIGHLIGHT][2], 20);
    EXPECT_EQ(color_highlight, 20);
    EXPECT_EQ(result_lines, 2);
}

TEST_F(OptionsTest, ASavedTemperatureIsOneTheFileReaderAccepts) {
    struct Case {
        float kelvin, kept;
    } cases[] = {{default_temperature_min, default_temperature_min},
                 {default_temperature_max, default_temperature_max},
                 {323.15f, default_temperature_max},
                 {250.0f, default_temperature_min}};
    for (int16_t unit = 0; unit < 4; unit++)
        for (const Case& c : cases) {
            const float kelvin = c.kelvin;
            options_work_fill();
            options_work.temperature = kelvin;
            options_work.temperature_unit = unit;
            ASSERT_EQ(config_apply(), 0);
            write_config_file();
            model_defaults_reset();
            read_config_file();
            EXPECT_EQ(errors(), 0) << "unit " << unit << " " << kelvin << "\n" << log.text();
            EXPECT_NEAR(default_temperature, c.kept, 0.01f) << "unit " << unit;
            EXPECT_EQ(temperature_unit, unit);
        }
}

}  // namespace
