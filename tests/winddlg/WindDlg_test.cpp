// The wind pressure profile dialog, the Weather and Wind Parameters sheet and Create WPC File on
// their real templates and procedures, driven in-process under Wine; Create WPC File runs our
// converter program as the editor does.
#include "elemdlg/ElemDlgWorld.h"
#include "FieldKeys.h"
#include "SheetCancel.h"

#include <windows.h>

#include <utility>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "WindowShot.h"
#include "chart/ChartWnd.h"
#include "model/Azimuth.h"
#include "model/RunControl.h"
#include "project/PrjWorld.h"
#include "project/ProjectName.h"
#include "schedules/WindPressure.h"
#include "schedules/WindProfile.h"
#include "schedules/ui/WindDlg.h"
#include "schedules/ui/WpcDlg.h"
#include "schedules/ui/WthDlg.h"
#include "model/ui/SheetKit.h"
#include "shell/AppState.h"
#include "shell/Config.h"
#include "zaroredaz/CheckList.h"

namespace {

struct WindDialogs : ProjectWorld {
    FlowPath* west = nullptr;
    void SetUp() override {
        ProjectWorld::SetUp();
        const std::string fixtures = std::string(VORODID_FIXTURES) + "/weather/";
        std::string prj = read_text_file(fixtures + "twozone.prj");
        ASSERT_EQ(open_text(prj, "twozone.prj"), 1) << log.text();
        west = model_list_at(path_list, 1);
        // The project's name as the file commands keep it.
        PathSplit(dir.file("twozone.prj").c_str(), project_drive, PROJECT_DRIVE_SIZE, project_dir, PROJECT_DIR_SIZE,
                  project_name, PROJECT_NAME_SIZE, nullptr, 0);
        message_box_set_unattended(true);
        message_box_history().clear();
        elemdlg::scripts().clear();
        elemdlg::unscripted() = 0;
        element_dialog_runners_set(elemdlg::dialog_run, elemdlg::sheet_run);
        wind_dialogs_install();
        library_mode = 0;
    }
    void TearDown() override {
        project_name[0] = project_dir[0] = project_drive[0] = 0;
        element_dialog_runners_set(nullptr, nullptr);
        EXPECT_EQ(elemdlg::unscripted(), 0) << "a dialog opened without a script";
        EXPECT_TRUE(elemdlg::scripts().empty()) << "a script was not used";
        message_box_set_unattended(false);
        wind_profile_dialog_hook = [](void*, WindProfile*, WindProfile**) { return 0; };
        wpc_pld_clear();
        ProjectWorld::TearDown();
    }
    static void then(Script s) { elemdlg::scripts().push_back(std::move(s)); }
    // A report (logged) or a box shown since the last call.
    size_t seen = 0;
    bool reported(const std::string& t) {
        const std::string all = log.text();
        bool found = all.find(t, seen) != std::string::npos;
        for (const ShownBox& b : message_box_history()) found |= b.text.find(t) != std::string::npos;
        seen = all.size();
        message_box_history().clear();
        return found;
    }
    static void row(HWND d, int i, const char* angle, const char* cp) {
        type(d, IDC_WPF_ANGLE + i, angle);
        if (cp) type(d, IDC_WPF_CP + i, cp);
    }
    static std::string angle_text(HWND d, int i) { return text(d, IDC_WPF_ANGLE + i); }
};

// The editor's set-up makes a path edited in the Wind Pressure view take its new pressure at
// once: the west window's modifier doubled doubles its pressure in the user-set wind.
TEST_F(WindDialogs, PathStoredInTheWindViewTakesItsPressureAtOnce) {
    view_mode = VIEW_WIND_PRESSURE;
    wind_pressure_type = WIND_SOURCE_USER;
    wind_pressures_update(WIND_SOURCE_USER, 1);
    const float before = west->wP;
    ASSERT_NE(before, 0.0f);
    FlowPath edit = *west;
    edit.wPmod *= 2;
    path_put(&edit, edit.number);
    EXPECT_FLOAT_EQ(west->wP, 2 * before);
    view_mode = VIEW_NORMAL;
    edit = *west;
    edit.wPmod *= 2;
    path_put(&edit, edit.number);
    EXPECT_FLOAT_EQ(west->wP, 2 * before);  // Normal mode: stored as given
}

TEST_F(WindDialogs, ProfileDialogSortsRowsChecksSpacingAndStoresTheFit) {
    then([this](HWND d) {
        // A new profile: 0 and 360 degrees with Cp 1, fit 1, the other rows at 360.
        EXPECT_EQ(angle_text(d, 0), "     0");
        EXPECT_EQ(text(d, IDC_WPF_CP + 0), "1");
        EXPECT_EQ(angle_text(d, 1), "   360");
        EXPECT_EQ(text(d, IDC_WPF_CP + 1), "1");
        EXPECT_EQ(angle_text(d, 15), "   360");
        EXPECT_EQ(text(d, IDC_WPF_CP + 15), "0");
        EXPECT_TRUE(checked(d, IDC_WPF_FIT1));
        // 90 in row 3: sorted to 0, 90, 360 and the closing row takes the first Cp.
        row(d, 2, "90", "0.5");
        click(d, IDC_WPF_REDRAW);
        EXPECT_EQ(angle_text(d, 1), "    90");
        EXPECT_EQ(angle_text(d, 2), "   360");
        EXPECT_EQ(text(d, IDC_WPF_CP + 2), "1");
        EXPECT_EQ(wind_profile_dialog_count, 3);
        EXPECT_FALSE(enabled(d, IDC_WPF_FIT3));
        // Two rows at the same angle: refused.
        row(d, 3, "90", "0");
        click(d, IDC_WPF_REDRAW);
        EXPECT_TRUE(reported("Insufficient spacing between points"));
        row(d, 1, "90", "0.5");
        row(d, 2, "180", "-0.3");
        row(d, 3, "270", "0.2");
        row(d, 4, "360", nullptr);
        click(d, IDC_WPF_REDRAW);
        EXPECT_EQ(wind_profile_dialog_count, 5);
        EXPECT_TRUE(enabled(d, IDC_WPF_FIT3));
        click(d, IDC_WPF_SHOW_ALL);
        // The chart: points, linear, spline and trigonometric curves over 0..360.
        XrtChart chart = wind_profile_dialog_chart();
        XrtData* data = chart_data(chart, 0);
        ASSERT_TRUE(data);
        EXPECT_EQ(chart_data_series(data), 4);
        EXPECT_EQ(chart_data_points(data), 361);
        EXPECT_DOUBLE_EQ(chart_data_y(data, 0, 90), 0.5);
        EXPECT_GE(chart_data_y(data, 0, 45), XRT_HOLE);
        EXPECT_NEAR(chart_data_y(data, 1, 45), 0.75, 1e-6);
        EXPECT_NEAR(chart_data_y(data, 2, 90), 0.5, 1e-5);
        EXPECT_NEAR(chart_data_y(data, 3, 180), -0.3, 1e-5);
        EXPECT_EQ(chart_style(chart, 0, 1).color, xrt_rgb(0, 255, 0));
        // 91 instead of 90: no trigonometric fit after the redraw.
        row(d, 1, "91", nullptr);
        click(d, IDC_WPF_REDRAW);
        EXPECT_FALSE(enabled(d, IDC_WPF_FIT3));
        row(d, 1, "90", nullptr);
        click(d, IDC_WPF_REDRAW);
        click(d, IDC_WPF_SHOW_ALL);
        window_shot(d, "VORODID_WIND_SHOTS");
        click(d, IDC_WPF_FIT3);
        // A first point above 0 degrees is refused.
        row(d, 0, "10", nullptr);
        SetDlgItemTextA(d, IDC_WPF_NAME, "wall2");
        ok(d);
        EXPECT_EQ(element_dialog_result(d), -2);
        EXPECT_TRUE(reported("must be at 0 degrees")) << log.text();
        row(d, 0, "0", nullptr);
        ok(d);
    });
    WindProfile* p = wind_profile_new(nullptr);
    ASSERT_TRUE(p);
    EXPECT_STREQ(p->name, "wall2");
    EXPECT_EQ(p->count, 5);
    EXPECT_EQ(p->fit, WIND_FIT_TRIG);
    ASSERT_TRUE(p->trig);
    EXPECT_NEAR(wind_profile_cp(p, 270), 0.2, 1e-4);
    EXPECT_NEAR(wind_profile_cp(p, 0), 1.0, 1e-5);
    // Edit, Cancel: nothing changes.
    then([](HWND d) {
        row(d, 1, "45", nullptr);
        cancel(d);
    });
    EXPECT_EQ(wind_profile_edit(nullptr, p), 0);
    EXPECT_FLOAT_EQ(p->angle[1], 90);
}

TEST_F(WindDialogs, CancelAfterAnyPageLeavesTheModifiedStateAsItWas) {
    cancel_check::expect_modified_kept([] {
        sheet_kit_modeless = sheet_kit_hidden = true;
        weather_wind_sheet_show(nullptr);
        sheet_kit_modeless = sheet_kit_hidden = false;
        return std::exchange(sheet_kit_window, nullptr);
    });
}

TEST_F(WindDialogs, WeatherSheetStoresPagesAndTurnsAzimuths) {
    west->wazm = 10;
    sheet_kit_modeless = sheet_kit_hidden = true;
    weather_wind_sheet_show(nullptr);
    HWND sheet = sheet_kit_window;
    sheet_kit_window = nullptr;
    sheet_kit_modeless = sheet_kit_hidden = false;
    ASSERT_TRUE(sheet);
    elemdlg::pump();
    HWND p = page(sheet);
    window_shot(sheet, "VORODID_WIND_SHOTS");
    type(p, IDC_AW_RH, "0.5");
    EXPECT_NE(text(p, IDC_AW_HUMIDITY), "0");
    type(p, IDC_AW_DAY_TYPE, "13");  // refused: 1 .. 12
    EXPECT_EQ(value(p, IDC_AW_DAY_TYPE), "1");
    sheet_page(sheet, 1);
    p = page(sheet);
    type(p, IDC_WN_NORTH, "30");
    type(p, IDC_WN_TERRAIN, "0.5");
    EXPECT_EQ(text(p, IDC_WN_MODIFIER), "0.25");
    sheet_page(sheet, 2);
    p = page(sheet);
    type(p, IDC_LC_ALTITUDE, "1000");
    type(p, IDC_LC_TIME_ZONE, "-5");  // longitude -90: warned, kept
    EXPECT_NE(log.text().find("Time zone may be incorrect for the longitude given"), std::string::npos);
    sheet_page(sheet, 3);
    p = page(sheet);
    type(p, IDC_WD_WD, "90");
    sheet_page(sheet, 0);
    EXPECT_NEAR(std::atof(value(page(sheet), IDC_AW_PB).c_str()), 89875, 5);  // from the altitude
    message_box_script({ANSWER_YES, ANSWER_YES});
    sheet_ok(sheet);
    EXPECT_FLOAT_EQ(wind_display_weather.Wd, 90);
    EXPECT_FLOAT_EQ(steady_weather.rh, 0.5f);
    EXPECT_NEAR(steady_weather.Pb, 89875, 5);
    EXPECT_FLOAT_EQ(site_location.tznr, -5);
    EXPECT_FLOAT_EQ(wind_north, 30);
    EXPECT_FLOAT_EQ(west->wazm, 340);
    EXPECT_FLOAT_EQ(west->wPmod, 0.25f);  // revised: wind-exposed with a profile
    EXPECT_FLOAT_EQ(wind_speed_modifier_default, 0.25f);
    // Save and open again: no message, the same data.
    ASSERT_EQ(save_as("again.prj"), 0) << log.text();
    const size_t mark = log.text().size();
    ASSERT_EQ(open_file(dir.file("again.prj")), 1);
    EXPECT_EQ(log.text().find("ERROR", mark), std::string::npos) << log.text();
    EXPECT_FLOAT_EQ(wind_display_weather.Wd, 90);
    EXPECT_FLOAT_EQ(model_list_at(path_list, 1)->wazm, 340);
}

// The Weather page's fields with a refused value each, run modally with the system's boxes; a
// valid text for the ambient temperature and the day type.
std::vector<field_keys::FieldCase> weather_refused_fields() {
    auto open = [] { weather_wind_sheet_show(nullptr); };
    const std::string word = "Not a valid number: \"abc\"";
    return {
        {"ambient temperature", open, nullptr, IDC_AW_TA, "abc", word, IDOK, false, "11"},
        {"barometric pressure", open, nullptr, IDC_AW_PB, "abc", word},
        {"wind speed", open, nullptr, IDC_AW_WS, "abc", word},
        {"wind direction", open, nullptr, IDC_AW_WD, "abc", word},
        {"relative humidity", open, nullptr, IDC_AW_RH, "abc", word},
        {"day type", open, nullptr, IDC_AW_DAY_TYPE, "13", "Value must not be greater than 12.", IDOK, false, "3"},
    };
}

// The fields from `first`, `count` of them (the tables are cut so that each program's part runs
// within its time).
std::vector<field_keys::FieldCase> weather_fields(size_t first, size_t count) {
    const std::vector<field_keys::FieldCase> all = weather_refused_fields();
    return {all.begin() + (long)first, all.begin() + (long)(first + count)};
}

// A refused value on the Weather page gives one box at Enter, Tab and a click on OK (none at Esc
// or Cancel), and the sheet stays with the field's earlier text selected.
TEST_F(WindDialogs, FocusARefusedWeatherValueGivesOneBox) {
    elemdlg::scripted_dialogs_end();
    field_keys::expect_one_box_each(weather_fields(0, 3));
    elemdlg::scripted_dialogs_begin();
}

TEST_F(WindDialogs, FocusARefusedWeatherWindOrDayValueGivesOneBox) {
    elemdlg::scripted_dialogs_end();
    field_keys::expect_one_box_each(weather_fields(3, 3));
    elemdlg::scripted_dialogs_begin();
}

// After a refusal on the Weather page the next OK closes, and a value typed after it is the one
// stored and shown again.
TEST_F(WindDialogs, FocusAWeatherValueTypedAfterARefusalIsStored) {
    elemdlg::scripted_dialogs_end();
    field_keys::expect_refusal_answered(weather_fields(0, 3));
    elemdlg::scripted_dialogs_begin();
}

TEST_F(WindDialogs, FocusAWindOrDayValueTypedAfterARefusalIsStored) {
    elemdlg::scripted_dialogs_end();
    field_keys::expect_refusal_answered(weather_fields(3, 3));
    EXPECT_EQ(steady_weather.day_type, 3);
    elemdlg::scripted_dialogs_begin();
}

// A new wind pressure profile run modally with the system's boxes: a refused first angle gives
// one box at Enter, Tab and a click on OK (none at Esc or Cancel; no name's box after it when the
// name is still the one the dialog shows), and the dialog stays; the next OK makes the profile
// with its angle at 0.
TEST_F(WindDialogs, FocusARefusedAngleOfANewProfileGivesOneBox) {
    elemdlg::scripted_dialogs_end();
    auto open = [] { wind_profile_new(nullptr); };
    auto named = [n = std::make_shared<int>(0)](HWND d) {
        SetDlgItemTextA(d, IDC_WPF_NAME, ("gable" + std::to_string(++*n)).c_str());
    };
    const std::string word = "Not a valid number: \"abc\"";
    field_keys::expect_one_box_each({
        {"first angle, named", open, named, IDC_WPF_ANGLE, "abc", word},
        {"first angle below 0, named", open, named, IDC_WPF_ANGLE, "-1", "Value must not be less than 0."},
        {"first angle, no name", open, nullptr, IDC_WPF_ANGLE, "abc", word},
    });
    auto made = [] {
        std::vector<std::string> names;
        for (WindProfile* p = wind_profile_list; p; p = p->next)
            if (std::strncmp(p->name, "gable", 5) == 0) {
                names.push_back(p->name);
                EXPECT_FLOAT_EQ(p->angle[0], 0.0f) << p->name;
            }
        return names.size();
    };
    EXPECT_EQ(made(), 0u);
    field_keys::expect_refusal_answered({{"first angle, named", open, named, IDC_WPF_ANGLE, "abc", word}});
    EXPECT_EQ(made(), 3u);
    elemdlg::scripted_dialogs_begin();
}

// The weather sheet's and Create WPC File's fields take the bounds the project reader takes
// (the table of bounds): the bound stored, just beyond it refused and the value kept.
TEST_F(WindDialogs, WeatherAndWpcFieldsTakeTheReadersBounds) {
    sheet_kit_modeless = sheet_kit_hidden = true;
    weather_wind_sheet_show(nullptr);
    HWND sheet = std::exchange(sheet_kit_window, nullptr);
    sheet_kit_modeless = sheet_kit_hidden = false;
    ASSERT_TRUE(sheet);
    elemdlg::pump();
    const float rh = steady_weather.rh;
    HWND p = page(sheet);
    type(p, IDC_AW_RH, "1.5");
    EXPECT_TRUE(reported("Value must not be greater than 1"));
    type(p, IDC_AW_WD, "360");
    sheet_page(sheet, 1);
    p = page(sheet);
    type(p, IDC_WN_TERRAIN, "0.1");
    EXPECT_TRUE(reported("Value must not be less than 0.2"));
    type(p, IDC_WN_EXPONENT, "0.5");
    sheet_page(sheet, 2);
    p = page(sheet);
    type(p, IDC_LC_LATITUDE, "91");
    EXPECT_TRUE(reported("Value must not be greater than 90"));
    type(p, IDC_LC_LONGITUDE, "-180");
    sheet_page(sheet, 0);
    message_box_script({ANSWER_NO, ANSWER_NO});
    sheet_ok(sheet);
    EXPECT_FLOAT_EQ(steady_weather.rh, rh);
    EXPECT_FLOAT_EQ(steady_weather.Wd, 360);
    EXPECT_FLOAT_EQ(wind_terrain_constant, 0.6f);
    EXPECT_FLOAT_EQ(wind_profile_exponent, 0.5f);
    EXPECT_FLOAT_EQ(site_location.longtd, -180);
    EXPECT_NE(site_location.latd, 91);

    wpc_settings.angle = 30;
    wpc_settings.epsP = wpc_settings.epsS = 0.01f;
    then([&, this](HWND d) {
        type(d, IDC_CW_ANGLE, "400");
        EXPECT_TRUE(reported("Value must not be greater than 360"));
        type(d, IDC_CW_EPS_P, "-0.01");
        EXPECT_TRUE(reported("Value must not be less than 0"));
        type(d, IDC_CW_EPS_S, "0");
        ok(d);
    });
    EXPECT_EQ(create_wpc_file_dialog(nullptr), 1);
    EXPECT_FLOAT_EQ(wpc_settings.angle, 30);
    EXPECT_FLOAT_EQ(wpc_settings.epsP, 0.01f);
    EXPECT_FLOAT_EQ(wpc_settings.epsS, 0);
    then([&, this](HWND d) {
        type(d, IDC_CW_ANGLE, "-360");
        ok(d);
    });
    EXPECT_EQ(create_wpc_file_dialog(nullptr), 1);
    EXPECT_FLOAT_EQ(wpc_settings.angle, -360);
}

// Create WPC File keeps a refused angle, or a start day typed after the end day (Jan10), the same
// way: one box at Enter, Tab and a click on OK, the dialog stays with the field selected, the next
// OK closes, and the angle or day typed after the refusal is the one kept.
TEST_F(WindDialogs, FocusARefusedAngleOrDayOfCreateWpcFileGivesOneBox) {
    elemdlg::scripted_dialogs_end();
    wpc_settings.day_start = 1;
    wpc_settings.day_end = 10;
    auto open = [] { create_wpc_file_dialog(nullptr); };
    field_keys::expect_refusal_answered({{"Create WPC File, angle", open, nullptr, IDC_CW_ANGLE, "abc",
                                          "Not a valid number: \"abc\"", IDOK, false, "30"},
                                         {"Create WPC File, start day", open, nullptr, IDC_CW_START_DAY, "20",
                                          "Date not in range: Jan01 to Jan10", IDOK, false, "5"}});
    EXPECT_FLOAT_EQ(wpc_settings.angle, 30.0f);
    EXPECT_EQ(wpc_settings.day_start, 5);
    elemdlg::scripted_dialogs_begin();
}

// Openings at X = Y = 0 refuse both buttons, and each one is named in the building check's
// problems at its own cell, where a double click finds it.
TEST_F(WindDialogs, CreateWpcFileNamesTheOpeningsAtZeroZero) {
    FlowPath* east = model_list_at(path_list, 2);
    ASSERT_TRUE(west && east);
    west->X = west->Y = east->X = east->Y = 0;
    std::snprintf(wpc_settings.ewc_path, sizeof wpc_settings.ewc_path, "%s", dir.file("site.ewc").c_str());
    std::snprintf(converter_path, sizeof converter_path, "%s", dir.file("any.exe").c_str());
    static int shown;
    shown = 0;
    check_problems_show_hook = [] { shown++; };
    check_problem_add(level_lowest, 1, 1, "an old problem");
    const std::string zero = "X, Y coordinates of exterior path must be non-zero when using a WPC file.";
    for (int button : {IDC_CW_GENERATE, IDC_CW_GENERATE_PLD}) {
        SCOPED_TRACE(button);
        then([&, this](HWND d) {
            check(d, IDC_CW_PRESSURES, true);
            click(d, button);
            EXPECT_TRUE(reported("PLD list creation failed. X,Y coordinates of all envelope paths and terminals "
                                 "must not be 0,0."));
            cancel(d);
        });
        EXPECT_EQ(create_wpc_file_dialog(nullptr), 0);
        ASSERT_EQ(check_problems_count(), 2);
        std::vector<std::pair<int32_t, int32_t>> cells;
        for (int32_t i = 0; i < 2; i++) {
            const CheckProblem* p = check_problem_at(i);
            EXPECT_STREQ(p->text, zero.c_str());
            EXPECT_EQ(p->level, level_lowest);
            cells.push_back({p->row, p->col});
        }
        std::sort(cells.begin(), cells.end());
        EXPECT_EQ(cells, (std::vector<std::pair<int32_t, int32_t>>{{15, 5}, {15, 41}}));
    }
    EXPECT_EQ(shown, 2);
    EXPECT_FALSE(std::filesystem::exists(dir.file("twozone.pld")));
    check_problems_show_hook = nullptr;
    check_problems_clear();
}

TEST_F(WindDialogs, CreateWpcFileRunsTheConverterAndReadsItsFileBack) {
    write_text_file(dir.file("site.ewc"), "EWCfile VorodiD 1.0\nsite\n0\n1/1 00:00:00 3 270 293.15 101325\n");
    const std::string ewc = dir.file("site.ewc");
    char program[MAX_PATH];
    GetFullPathNameA("ZOWPCONV.exe", MAX_PATH, program, nullptr);
    ASSERT_TRUE(std::filesystem::exists(program)) << program;
    std::snprintf(converter_path, sizeof converter_path, "null");
    const std::string wpc = dir.file("twozone.wpc");
    then([&, this](HWND d) {
        // The default name, and no program yet: refused.
        EXPECT_EQ(text(d, IDC_CW_NAME), wpc) << project_name << " | " << project_dir;
        click(d, IDC_CW_GENERATE);
        EXPECT_TRUE(reported("Three inputs are needed"));
        std::snprintf(wpc_settings.ewc_path, 1, "%s", "");
        check(d, IDC_CW_PRESSURES, true);
        // A program that cannot be started: reported, nothing read back.
        SetDlgItemTextA(d, IDC_CW_NAME, wpc.c_str());
        SendMessageA(d, WM_COMMAND, IDC_CW_EWC_CLEAR, 0);
        EXPECT_EQ(text(d, IDC_CW_EWC), "null");
        ok(d);
    });
    ASSERT_EQ(create_wpc_file_dialog(nullptr), 1);
    EXPECT_STREQ(wpc_settings.ewc_path, "null");
    EXPECT_EQ(wpc_use_pressures, 1);
    // Now with the EWC file and our converter; a missing program first.
    std::snprintf(wpc_settings.ewc_path, sizeof wpc_settings.ewc_path, "%s", ewc.c_str());
    std::snprintf(converter_path, sizeof converter_path, "%s", dir.file("missing.exe").c_str());
    write_text_file(wpc, "stale");
    then([&, this](HWND d) {
        click(d, IDC_CW_GENERATE);
        // Not started: reported, and the old file of that name is not read back as new.
            EXPECT_TRUE(wpc_loaded.location.empty());
        cancel(d);
    });
    EXPECT_EQ(create_wpc_file_dialog(nullptr), 0);
    EXPECT_EQ(read_text_file(wpc), "stale");
    EXPECT_TRUE(reported("Could not start the WPC file creation program"));
    std::snprintf(converter_path, sizeof converter_path, "%s", program);
    then([&, this](HWND d) {
        SetDlgItemTextA(d, IDC_CW_DESC, "made here");
        click(d, IDC_CW_GENERATE);
        EXPECT_TRUE(reported("Created new WPC file"));
        ok(d);
    });
    ASSERT_EQ(create_wpc_file_dialog(nullptr), 1);
    EXPECT_EQ(std::string(wpc_settings.wpc_path), wpc);
    EXPECT_STREQ(wpc_settings.description, "made here");
    EXPECT_TRUE(std::filesystem::exists(dir.file("twozone.pld")));
    // The Wind Pressure view takes the WPC pressures.
    wpc_pld_clear();
    wind_pressures_update(WIND_SOURCE_WPC, 1);
    ASSERT_EQ(wpc_loaded.location.size(), 2u);
    EXPECT_GT(west->wP, 0);
    EXPECT_EQ(path_wind_unmapped(1), 0);
    // Save and open again: the WPC settings come back.
    ASSERT_EQ(save_as("twozone.prj"), 0) << log.text();
    ASSERT_EQ(open_file(dir.file("twozone.prj")), 1);
    EXPECT_EQ(std::string(wpc_settings.wpc_path), wpc);
    EXPECT_EQ(wpc_use_pressures, 1);
}

}  // namespace
