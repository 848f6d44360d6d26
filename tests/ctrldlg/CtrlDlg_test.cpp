// The parameter dialogs of the control kinds, run in-process on their templates and procedures
// through the chooser at an undefined node cell of the sample house: the values each one
// stores, the limits and messages of their fields, the values file's names, the polynomial's
// order and coefficients, and every node saved, opened again and saved equal.
#include "TestSupport.h"
#include "FieldKeys.h"
#include "WindowShot.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "contaminants/ControlNode.h"
#include "contaminants/ui/CtrlDlg.h"
#include "contaminants/ui/CtrlParamDlg.h"
#include "contaminants/ui/ValuesFileDlg.h"
#include "elemdlg/ElemDlgWorld.h"
#include "model/Control.h"
#include "model/RunControl.h"
#include "model/ValuesFile.h"
#include "project/PrjWorld.h"
#include "shell/Shell.h"
#include "zaroredaz/CtrlNodes.h"
#include "zaroredaz/Layers.h"
#include "model/Zones.h"
#include "model/Contssw.h"

namespace {

struct CtrlDlg : ProjectWorld {
    void SetUp() override {
        ProjectWorld::SetUp();
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
        message_box_history().clear();
        elemdlg::scripted_dialogs_begin();
        ASSERT_EQ(open_file(std::string(VORODID_FIXTURES) + "/property/start.prj"), 1) << log.text();
    }
    void TearDown() override {
        elemdlg::scripted_dialogs_end();
        ProjectWorld::TearDown();
    }
    static void then(Script s) { elemdlg::scripts().push_back(std::move(s)); }
    // An undefined node cell at (row, col) made a node of the kind through the chooser and the
    // kind's dialog, which the script drives before OK (a script may end the dialog itself).
    // The node's number, 0 when none was made.
    int32_t make(int32_t row, int32_t col, int kind, Script fill) {
        link_layer[row][col] = CELL_CONTROL_NODE;
        link_data_layer[row][col] = 0;
        cursor_row = row;
        cursor_col = col;
        then([kind](HWND d) {
            choose(d, IDC_CTRL_TYPE_FIRST, IDC_CTRL_TYPE_LAST, IDC_CTRL_TYPE_FIRST + kind);
            ok(d);
        });
        then([fill](HWND d) {
            window_shot(d, "VORODID_CTRL_SHOTS");
            fill(d);
            if (element_dialog_result(d) == -2) ok(d);
        });
        control_node_new(nullptr);
        return link_data_layer[row][col];
    }
    template <class T>
    static T* data(int32_t n) {
        return static_cast<T*>(CtLst[n]->data);
    }
    bool said(const std::string& text) { return log.text().find(text) != std::string::npos; }
};

void poly_click(HWND d, int row) {
    NMITEMACTIVATE a{};
    a.hdr.hwndFrom = GetDlgItem(d, IDC_CTRL_POLY_LIST);
    a.hdr.idFrom = IDC_CTRL_POLY_LIST;
    a.hdr.code = NM_CLICK;
    a.iItem = row;
    SendMessageA(d, WM_NOTIFY, IDC_CTRL_POLY_LIST, reinterpret_cast<LPARAM>(&a));
}

void poly_order(HWND d, int order) {
    SendDlgItemMessageA(d, IDC_CTRL_POLY_ORDER, CB_SETCURSEL, order - 1, 0);
    SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDC_CTRL_POLY_ORDER, CBN_SELCHANGE),
                 (LPARAM)GetDlgItem(d, IDC_CTRL_POLY_ORDER));
}

std::vector<std::string> list_view_rows(HWND d) {
    HWND list = GetDlgItem(d, IDC_CTRL_POLY_LIST);
    std::vector<std::string> out;
    const int n = ListView_GetItemCount(list);
    for (int i = 0; i < n; i++) {
        char a[16] = "", b[32] = "";
        ListView_GetItemText(list, i, 0, a, sizeof a);
        ListView_GetItemText(list, i, 1, b, sizeof b);
        std::string v = b;
        out.push_back(std::string(a) + "=" + v.substr(v.find_first_not_of(' ')));
    }
    return out;
}

TEST_F(CtrlDlg, EveryParameterDialogStoresItsNodeAndTheFileKeepsIt) {
    // A values file with two names for the CVF node.
    const std::string cvf = dir.file("outdoor.cvf");
    write_text_file(cvf, "ContinuousValuesFile VorodiD 2.1\nOutdoor data\n01/01 12/31\n2\nTout\nRH\n"
                         "01/01 00:00:00 270 0.5\n12/31 24:00:00 270 0.5\n");
    std::snprintf(cvf_file, sizeof cvf_file, "%s", cvf.c_str());
    ASSERT_EQ(values_file_read(cvf_file, "CVF", &cvf_info, 2), 0) << log.text();

    struct Case {
        int kind;
        const char* caption;
        Script fill;
        std::function<void(int32_t)> stored;
    };
    const Case cases[] = {
        {CTRL_SET, "Set Control Signal",
         [](HWND d) {
             EXPECT_EQ(value(d, IDC_CTRL_VALUE), "1");
             type(d, IDC_CTRL_VALUE, "21.5");
             SetDlgItemTextA(d, IDC_CTRL_NAME, "setpoint");
         },
         [](int32_t n) {
             EXPECT_FLOAT_EQ(data<ControlValueData>(n)->value, 21.5f);
             EXPECT_STREQ(CtLst[n]->name, "setpoint");
         }},
        {CTRL_MOD, "Modify Control Signal", [](HWND d) { type(d, IDC_CTRL_OFFSET, "273.15"); },
         [](int32_t n) {
             EXPECT_FLOAT_EQ(data<ControlModifierData>(n)->offset, 273.15f);
             EXPECT_EQ(CtLst[n]->flags & CTRL_FLAG_SCALED, CTRL_FLAG_SCALED);
         }},
        {CTRL_HYS, "Hysteresis Effects", [](HWND d) { type(d, IDC_CTRL_VALUE, "0.5"); },
         [](int32_t n) { EXPECT_FLOAT_EQ(data<ControlHysteresisData>(n)->slack_factor, 2.0f); }},
        {CTRL_UBS, "Upper band switch", [](HWND d) { type(d, IDC_CTRL_BAND, "2"); },
         [](int32_t n) { EXPECT_FLOAT_EQ(data<ControlBandData>(n)->width, 2.0f); }},
        {CTRL_PC1, "Proportional Control", [](HWND d) { type(d, IDC_CTRL_KP, "-3"); },
         [](int32_t n) { EXPECT_FLOAT_EQ(data<ControlPropData>(n)->kp, -3.0f); }},
        {CTRL_PI1, "Proportional-Integral Control",
         [](HWND d) {
             type(d, IDC_CTRL_KP, "0.5");
             type(d, IDC_CTRL_KI, "0.01");
         },
         [](int32_t n) {
             EXPECT_FLOAT_EQ(data<ControlPiData>(n)->kp, 0.5f);
             EXPECT_FLOAT_EQ(data<ControlPiData>(n)->ki, 0.01f);
         }},
        {CTRL_AVG, "Average of all inputs",
         [](HWND d) { EXPECT_EQ(text(d, IDC_CTRL_INPUT_COUNT), "Number of inputs: 0"); },
         [](int32_t n) { EXPECT_EQ(data<ControlInputList>(n)->count, 0); }},
        {CTRL_DLX, "Signal Delay by Exponential Decay",
         [](HWND d) {
             type(d, IDC_CTRL_RISE_HOURS + 1, "5");
             type(d, IDC_CTRL_FALL_HOURS, "1");
             type(d, IDC_CTRL_FALL_HOURS + 2, "30");
         },
         [](int32_t n) {
             EXPECT_EQ(data<ControlDelayExpData>(n)->rising, 300);
             EXPECT_EQ(data<ControlDelayExpData>(n)->falling, 3630);
         }},
        {CTRL_RAV, "Running Average of Input Signal",
         [](HWND d) {
             EXPECT_EQ(text(d, IDC_CTRL_SPAN_HOURS + 2), "10");
             type(d, IDC_CTRL_SPAN_HOURS, "2");
         },
         [](int32_t n) { EXPECT_EQ(data<ControlRunAvgData>(n)->span, 7210); }},
        {CTRL_CVF, "Continuous (CVF) value",
         [](HWND d) {
             EXPECT_EQ(combo_items(d, IDC_CTRL_VALUE_NAME), (std::vector<std::string>{"Tout", "RH"}));
             EXPECT_EQ(combo_text(d, IDC_CTRL_VALUE_NAME), "Tout");
             EXPECT_EQ(text(d, IDC_CTRL_VALUES_DESCRIPTION), "Outdoor data");
             units(d, IDC_CTRL_VALUE_NAME, 1);
         },
         [](int32_t n) { EXPECT_STREQ(data<ControlValueNameData>(n)->name, "RH"); }},
        {CTRL_PLY, "Polynomial",
         [](HWND d) {
             EXPECT_EQ(list_view_rows(d), (std::vector<std::string>{"a0=1", "a1=1"}));
             EXPECT_FALSE(enabled(d, IDC_CTRL_POLY_REPLACE));
             poly_order(d, 3);
             EXPECT_EQ(list_view_rows(d), (std::vector<std::string>{"a0=1", "a1=1", "a2=1", "a3=1"}));
             poly_click(d, 2);
             EXPECT_TRUE(enabled(d, IDC_CTRL_POLY_REPLACE));
             SetDlgItemTextA(d, IDC_CTRL_POLY_VALUE, "-2.5");
             click(d, IDC_CTRL_POLY_REPLACE);
             poly_order(d, 1);
             EXPECT_EQ(list_view_rows(d), (std::vector<std::string>{"a0=1", "a1=1"}));
             poly_order(d, 3);  // raised again: the new coefficients are 1 again
             EXPECT_EQ(list_view_rows(d), (std::vector<std::string>{"a0=1", "a1=1", "a2=1", "a3=1"}));
             poly_order(d, 2);
             poly_click(d, 0);
             SetDlgItemTextA(d, IDC_CTRL_POLY_VALUE, "0.25");
             click(d, IDC_CTRL_POLY_REPLACE);
         },
         [](int32_t n) {
             const auto* p = data<ControlPolyData>(n);
             EXPECT_EQ(p->order, 2);
             EXPECT_FLOAT_EQ(p->coef[0], 0.25f);
             EXPECT_FLOAT_EQ(p->coef[2], 1.0f);
         }},
        {CTRL_ABS, "Absolute value of input", [](HWND d) { SetDlgItemTextA(d, IDC_CTRL_DESCRIPTION, "magnitude"); },
         [](int32_t n) { EXPECT_STREQ(CtLst[n]->description, "magnitude"); }},
    };
    std::vector<std::pair<const Case*, int32_t>> made;
    int32_t col = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(control_type_names[c.kind]);
        std::string caption_seen;
        const int32_t n = make(36, col, c.kind, [&](HWND d) {
            caption_seen = caption(d);
            c.fill(d);
        });
        col += 3;
        ASSERT_GT(n, 0) << log.text();
        EXPECT_EQ(caption_seen, c.caption);
        EXPECT_EQ(CtLst[n]->kind, c.kind);
        c.stored(n);
        made.emplace_back(&c, n);
    }
    ASSERT_EQ(save_as("controls.prj"), 0) << log.text();
    ASSERT_EQ(open_file(dir.file("controls.prj")), 1) << log.text();
    EXPECT_EQ(errors(), 0) << log.text();
    for (const auto& m : made) {
        SCOPED_TRACE(control_type_names[m.first->kind]);
        ASSERT_NE(CtLst[m.second], nullptr);
        EXPECT_EQ(CtLst[m.second]->kind, m.first->kind);
        m.first->stored(m.second);
    }
    ASSERT_EQ(save_as("again.prj"), 0);
    EXPECT_EQ(text_of("controls.prj"), text_of("again.prj"));
}

TEST_F(CtrlDlg, LimitsAndMessagesOfTheParameterDialogs) {
    struct Case {
        const char* name;
        int kind;
        Script fill;  // ends the dialog when the case means it
        const char* message;
        std::function<void(int32_t)> stored;  // null: no node made
    };
    const Case cases[] = {
        {"a constant below 0 is refused", CTRL_SET,
         [](HWND d) {
             type(d, IDC_CTRL_VALUE, "-0.5");
             EXPECT_EQ(value(d, IDC_CTRL_VALUE), "1");
             type(d, IDC_CTRL_VALUE, "0");
         },
         "Value must not be less than 0",
         [](int32_t n) { EXPECT_FLOAT_EQ(data<ControlValueData>(n)->value, 0.0f); }},
        {"a slack above 0.5 is refused", CTRL_HYS, [](HWND d) { type(d, IDC_CTRL_VALUE, "0.6"); },
         "Value must not be greater than 0.5",
         [](int32_t n) { EXPECT_FLOAT_EQ(data<ControlHysteresisData>(n)->slack, 0.05f); }},
        {"a modifier of gain 1 and offset 0 is not scaled", CTRL_MOD, [](HWND d) { type(d, IDC_CTRL_GAIN, "0"); },
         "Value must not be less than 1e-16",
         [](int32_t n) { EXPECT_EQ(CtLst[n]->flags & CTRL_FLAG_SCALED, 0); }},
        {"a band width below 0 is refused", CTRL_LBS, [](HWND d) { type(d, IDC_CTRL_BAND, "-1"); },
         "Value must not be less than 0",
         [](int32_t n) { EXPECT_FLOAT_EQ(data<ControlBandData>(n)->width, 1.0f); }},
        {"an exponential delay needs both time constants", CTRL_DLX,
         [](HWND d) {
             type(d, IDC_CTRL_RISE_HOURS + 2, "20");
             ok(d);
             EXPECT_EQ(element_dialog_result(d), -2);  // still open
             type(d, IDC_CTRL_FALL_HOURS, "4");
             type(d, IDC_CTRL_FALL_HOURS + 2, "1");  // 4 h 0 min 1 s: too late
             type(d, IDC_CTRL_FALL_HOURS + 1, "1");
         },
         "Time too late; > ",
         [](int32_t n) {
             EXPECT_EQ(data<ControlDelayExpData>(n)->rising, 20);
             EXPECT_EQ(data<ControlDelayExpData>(n)->falling, 4 * 3600);
         }},
        {"a running average of 5 s is refused", CTRL_RAV, [](HWND d) { type(d, IDC_CTRL_SPAN_HOURS + 2, "05"); },
         "Time too early; < ", [](int32_t n) { EXPECT_EQ(data<ControlRunAvgData>(n)->span, 10); }},
        {"a DVF node without a discrete values file is not made", CTRL_DVF,
         [](HWND d) { EXPECT_EQ(element_dialog_result(d), 0); },
         "A Discrete Values File (DVF) is required.\n Define the DFV from the DATA menu.", nullptr},
        {"Cancel makes no node", CTRL_PC1,
         [](HWND d) {
             type(d, IDC_CTRL_KP, "5");
             cancel(d);
         },
         "", nullptr},
    };
    int32_t col = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t before = control_node_count;
        const int32_t n = make(36, col, c.kind, c.fill);
        col += 3;
        EXPECT_NE(log.text().find(c.message), std::string::npos) << log.text();
        if (!c.stored) {
            EXPECT_EQ(n, 0);
            EXPECT_EQ(control_node_count, before);
            continue;
        }
        ASSERT_GT(n, 0);
        c.stored(n);
    }
    ASSERT_EQ(save_as("limits.prj"), 0) << log.text();
    ASSERT_EQ(open_file(dir.file("limits.prj")), 1) << log.text();
}

// A node's dialog run modally with the system's boxes: a word in the gain gives one box at Enter,
// Tab and a click on OK (none at Esc or Cancel), and the dialog stays with the field's earlier
// text selected; the next OK closes, and a gain typed after the refusal is the one stored and
// shown again.
TEST_F(CtrlDlg, FocusARefusedGainGivesOneBoxAndTheNextOkActs) {
    const int32_t n = make(36, 10, CTRL_PI1, [](HWND d) { type(d, IDC_CTRL_KP, "2"); });
    ASSERT_GT(n, 0);
    elemdlg::scripted_dialogs_end();
    auto open = [n] { control_node_edit(nullptr, n); };
    field_keys::FieldCase gain{"PI, proportional gain", open, nullptr, IDC_CTRL_KP, "abc",
                               "Not a valid number: \"abc\""};
    field_keys::expect_one_box_each({gain});
    EXPECT_FLOAT_EQ(data<ControlPiData>(n)->kp, 2.0f);
    gain.good = "3";
    field_keys::expect_refusal_answered({gain});
    EXPECT_FLOAT_EQ(data<ControlPiData>(n)->kp, 3.0f);
    elemdlg::scripted_dialogs_begin();
}

TEST_F(CtrlDlg, EditingANodeChangesItOnlyOnOk) {
    const int32_t n = make(36, 10, CTRL_PI1, [](HWND d) { type(d, IDC_CTRL_KP, "2"); });
    ASSERT_GT(n, 0);
    then([](HWND d) {
        EXPECT_EQ(value(d, IDC_CTRL_KP), "2");
        type(d, IDC_CTRL_KP, "7");
        cancel(d);
    });
    EXPECT_EQ(control_node_edit(nullptr, n), CTRL_PI1);
    EXPECT_FLOAT_EQ(data<ControlPiData>(n)->kp, 2.0f);
    then([](HWND d) {
        type(d, IDC_CTRL_KI, "0.5");
        SendMessageA(d, WM_HELP, 0, 0);
        ok(d);
    });
    control_node_edit(nullptr, n);
    EXPECT_FLOAT_EQ(data<ControlPiData>(n)->ki, 0.5f);
    EXPECT_EQ(elemdlg::help_topics(), (std::vector<DWORD>{1702}));
}

}  // namespace

namespace {

// Path 5 stands on the outer wall at row 5, column 33 of the ground level; the cells below it
// lie in its zone.
TEST_F(CtrlDlg, SensorsAreDefinedAndEditedInTheirDialogs) {
    ASSERT_EQ(object_layer[5][33], 5);
    link_layer[6][33] = CELL_SENSOR_UP;
    cursor_row = 6, cursor_col = 33;
    then([](HWND d) {
        window_shot(d, "VORODID_CTRL_SHOTS");
        EXPECT_EQ(caption(d), "Sensor (path or duct)");
        EXPECT_TRUE(checked(d, IDC_SNS_FLOW));
        EXPECT_EQ(text(d, IDC_CTRL_DESCRIPTION), "path sensor");
        type(d, IDC_CTRL_GAIN, "0.00005");
        type(d, IDC_SNS_TIME_CONSTANT, "86401");
        type(d, IDC_CTRL_GAIN, "0.0001");
        type(d, IDC_SNS_TIME_CONSTANT, "86400");
        choose(d, IDC_SNS_FLOW, IDC_SNS_DROP, IDC_SNS_DROP);
        ok(d);
    });
    EXPECT_EQ(sensor_edit_at_cursor(nullptr), 1);
    EXPECT_TRUE(said("Value must not be less than 0.0001"));
    EXPECT_TRUE(said("Value must not be greater than 86400"));
    const int32_t path_sensor = link_data_layer[6][33];
    ASSERT_GT(path_sensor, 0);
    const auto* p = data<ControlSensorData>(path_sensor);
    EXPECT_EQ(p->object_kind, SENSED_PATH);
    EXPECT_EQ(p->object_number, 5);
    EXPECT_EQ(p->quantity, SENSE_PRESSURE_DROP);
    EXPECT_FLOAT_EQ(p->gain, 0.0001f);
    EXPECT_EQ(CtLst[path_sensor]->flags, CTRL_FLAG_SCALED | CTRL_FLAG_TIME_CONSTANT);

    // Cancel leaves the sensor as it was.
    then([](HWND d) {
        type(d, IDC_CTRL_OFFSET, "3");
        cancel(d);
    });
    sensor_edit_at_cursor(nullptr);
    EXPECT_FLOAT_EQ(data<ControlSensorData>(path_sensor)->offset, 0.0f);

    // A zone sensor of the project's species switched to gage pressure.
    link_layer[9][33] = CELL_SENSOR_DOWN;
    cursor_row = 9, cursor_col = 33;
    then([](HWND d) {
        window_shot(d, "VORODID_CTRL_SHOTS");
        EXPECT_EQ(caption(d), "Sensor (zone, junction, or occupant)");
        // With species a new zone sensor reads a mass fraction.
        EXPECT_TRUE(checked(d, IDC_SNS_MASS_FRACTION));
        EXPECT_EQ(combo_text(d, IDC_SNS_SPECIES), species_list->name);
        EXPECT_TRUE(enabled(d, IDC_SNS_SPECIES));
        EXPECT_TRUE(enabled(d, IDC_SNS_OCCUPANCY));
        choose(d, IDC_SNS_TEMPERATURE, IDC_SNS_OCCUPANCY, IDC_SNS_GAGE_PRESSURE);
        type(d, IDC_SNS_X, "2");
        units(d, IDC_SNS_UNITS, 1);  // shown in the second length unit, kept in m
        EXPECT_NE(value(d, IDC_SNS_X), "2");
        type(d, IDC_CTRL_GAIN, "1e-16");
        ok(d);
    });
    EXPECT_EQ(sensor_edit_at_cursor(nullptr), 1);
    const int32_t zone_sensor = link_data_layer[9][33];
    ASSERT_GT(zone_sensor, 0);
    const auto* z = data<ControlSensorData>(zone_sensor);
    EXPECT_EQ(z->object_kind, SENSED_ZONE);
    EXPECT_EQ(z->quantity, SENSE_GAGE_PRESSURE);
    EXPECT_FLOAT_EQ(z->x, 2.0f);
    EXPECT_EQ(z->length_unit, 1);
    EXPECT_FLOAT_EQ(z->gain, 1e-16f);

    ASSERT_EQ(save_as("sensors.prj"), 0) << log.text();
    ASSERT_EQ(open_file(dir.file("sensors.prj")), 1) << log.text();
    EXPECT_EQ(errors(), 0) << log.text();
    ASSERT_EQ(save_as("again.prj"), 0);
    EXPECT_EQ(text_of("sensors.prj"), text_of("again.prj"));
    EXPECT_EQ(data<ControlSensorData>(path_sensor)->quantity, SENSE_PRESSURE_DROP);
    EXPECT_EQ(data<ControlSensorData>(zone_sensor)->quantity, SENSE_GAGE_PRESSURE);
}

}  // namespace

namespace {

TEST_F(CtrlDlg, ValuesFileDialogShowsClearsAndTakesTheFile) {
    const std::string cvf = dir.file("outdoor.cvf");
    write_text_file(cvf, "ContinuousValuesFile VorodiD 2.1\nOutdoor data\n01/05 12/31\n2\nTout\nRH\n");
    std::snprintf(cvf_file, sizeof cvf_file, "%s", cvf.c_str());
    // Cancel keeps the project's file; its header is shown.
    then([&](HWND d) {
        EXPECT_EQ(caption(d), "Select Continuous Values File");
        EXPECT_EQ(text(d, IDC_VF_PATH), cvf);
        EXPECT_EQ(text(d, IDC_VF_FIRST), "Jan05");
        EXPECT_EQ(text(d, IDC_VF_LAST), "Dec31");
        EXPECT_EQ(text(d, IDC_VF_DESCRIPTION), "Outdoor data");
        cancel(d);
    });
    EXPECT_EQ(values_file_dialog(nullptr, 0), 0);
    EXPECT_EQ(std::string(cvf_file), cvf);
    EXPECT_EQ(cvf_info.count, 0);
    // OK reads its names into the project's header.
    then([](HWND d) { ok(d); });
    EXPECT_EQ(values_file_dialog(nullptr, 0), 1);
    EXPECT_EQ(cvf_info.count, 2);
    EXPECT_EQ(values_file_lacks_name(&cvf_info, "RH"), 0);
    // Clear warns, empties the dialog, and OK leaves the project without a file.
    then([](HWND d) {
        click(d, IDC_VF_CLEAR);
        EXPECT_EQ(text(d, IDC_VF_PATH), "");
        ok(d);
    });
    EXPECT_EQ(values_file_dialog(nullptr, 0), 1);
    EXPECT_TRUE(said("Clearing the existing file may\n require fixing some control nodes"));
    EXPECT_STREQ(cvf_file, "null");
    EXPECT_EQ(cvf_info.count, 0);
    // Without a file the dialog shows nothing and Clear warns no more.
    const size_t warned = log.text().size();
    then([](HWND d) {
        EXPECT_EQ(text(d, IDC_VF_PATH), "");
        EXPECT_EQ(text(d, IDC_VF_FIRST), "");
        click(d, IDC_VF_CLEAR);
        cancel(d);
    });
    values_file_dialog(nullptr, 0);
    EXPECT_EQ(log.text().find("Clearing the existing file", warned), std::string::npos);
    // A discrete file that is not one shows nothing and leaves "null".
    std::snprintf(dvf_file, sizeof dvf_file, "%s", cvf.c_str());
    then([](HWND d) {
        EXPECT_EQ(caption(d), "Select Discrete Values File");
        ok(d);
    });
    EXPECT_EQ(values_file_dialog(nullptr, 1), 1);
    EXPECT_TRUE(said("Bad DVF: "));
    EXPECT_STREQ(dvf_file, "null");
    ASSERT_EQ(save_as("files.prj"), 0);
    ASSERT_EQ(open_file(dir.file("files.prj")), 1) << log.text();
}

}  // namespace

namespace {

// The house with two ramps among its day schedules: "up" 0 -> 1 and "down" 1 -> 0, both
// trapezoidal; "daytime" is rectangular.
struct CtrlDlgRamps : CtrlDlg {
    void SetUp() override {
        CtrlDlg::SetUp();
        std::string text = read_text_file(std::string(VORODID_FIXTURES) + "/property/start.prj");
        const std::string from = "1 ! day-schedules:\n";
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos);
        const size_t end = text.find("-999\n", at);
        ASSERT_NE(end, std::string::npos);
        text.insert(end, "  2    2    1    1    0 down\nFalling ramp\n 00:00:00 1\n 00:10:00 0\n"
                         "  3    2    1    1    0 up\nRising ramp\n 00:00:00 0\n 00:05:00 1\n");
        text.replace(at, from.size(), "3 ! day-schedules:\n");
        ASSERT_EQ(open_text(text), 1) << log.text();
    }
};

TEST_F(CtrlDlgRamps, ScheduleNodesTakeWeekSchedulesAndRamps) {
    // A scheduled value: a schedule must be chosen; Temperature lists no dimensionless one.
    const int32_t sch = make(36, 4, CTRL_SCH, [](HWND d) {
        EXPECT_EQ(caption(d), "Scheduled Control Signal");
        EXPECT_TRUE(checked(d, IDC_SCH_NONE));
        EXPECT_EQ(combo_items(d, 1375), (std::vector<std::string>{" <none>", "windows"}));
        ok(d);
        EXPECT_EQ(element_dialog_result(d), -2);
        choose(d, IDC_SCH_NONE, IDC_SCH_TEMPERATURE, IDC_SCH_TEMPERATURE);
        EXPECT_EQ(combo_items(d, 1375), (std::vector<std::string>{" <none>"}));
        choose(d, IDC_SCH_NONE, IDC_SCH_TEMPERATURE, IDC_SCH_NONE);
        units(d, 1375, 1);
        EXPECT_TRUE(enabled(d, 1087));
    });
    EXPECT_NE(message_box_history().at(0).text.find("This control must have a schedule"), std::string::npos);
    ASSERT_GT(sch, 0);
    ASSERT_NE(data<ControlScheduleData>(sch)->schedule, nullptr);
    EXPECT_STREQ(data<ControlScheduleData>(sch)->schedule->name, "windows");

    // A delay by schedule: each side lists only its ramps; both must be chosen.
    const int32_t dls = make(36, 8, CTRL_DLS, [](HWND d) {
        EXPECT_EQ(caption(d), "Signal Delay by Schedule");
        EXPECT_EQ(combo_items(d, IDC_RISE_COMBO), (std::vector<std::string>{" <required>", "up"}));
        EXPECT_EQ(combo_items(d, IDC_FALL_COMBO), (std::vector<std::string>{" <required>", "down"}));
        EXPECT_FALSE(enabled(d, IDC_RISE_EDIT));
        units(d, IDC_RISE_COMBO, 1);
        EXPECT_EQ(text(d, IDC_RISE_DESCRIPTION), "Rising ramp");
        ok(d);
        EXPECT_EQ(element_dialog_result(d), -2);
        units(d, IDC_FALL_COMBO, 1);
    });
    EXPECT_NE(message_box_history().back().text.find("This control must have both schedules"), std::string::npos);
    ASSERT_GT(dls, 0);
    EXPECT_STREQ(data<ControlDelayScheduleData>(dls)->rising->name, "up");
    EXPECT_STREQ(data<ControlDelayScheduleData>(dls)->falling->name, "down");

    ASSERT_EQ(save_as("schedules.prj"), 0) << log.text();
    ASSERT_EQ(open_file(dir.file("schedules.prj")), 1) << log.text();
    EXPECT_STREQ(data<ControlDelayScheduleData>(dls)->falling->name, "down");
    EXPECT_STREQ(data<ControlScheduleData>(sch)->schedule->name, "windows");
    ASSERT_EQ(save_as("again.prj"), 0);
    EXPECT_EQ(text_of("schedules.prj"), text_of("again.prj"));
}

}  // namespace

namespace {

// A report fed by a zone temperature sensor: the sensor at (20, 20), its link to the report at
// (20, 26).
TEST_F(CtrlDlg, ReportTakesTheUnitsOfTheSensorThatFeedsIt) {
    ControlSensorData sensed{};
    sensed.gain = 1;
    sensed.quantity = SENSE_TEMPERATURE;
    ControlNode sensor{};
    control_node_init(&sensor, CTRL_SNS);
    sensor.data = &sensed;
    Zone zone{};
    zone.unit_temperature = 2;  // degrees C
    sensed.object = &zone;
    sensed.object_kind = SENSED_ZONE;
    sensed.object_number = 1;
    // Portable: the defaults the report takes from the sensor, and from nothing.
    ControlReportData block{};
    ControlNode report{};
    control_node_init(&report, CTRL_LOG);
    report.data = &block;
    report.input1 = &sensor;
    EXPECT_EQ(control_report_set_units(&report, -1, -1), 1);
    EXPECT_STREQ(block.header, "Temperature");
    EXPECT_FLOAT_EQ(block.offset, 273.15f);
    EXPECT_FLOAT_EQ(block.gain, 1.0f);
    EXPECT_EQ(report.flags, CTRL_FLAG_SCALED);
    zone.unit_temperature = 3;  // degrees F
    EXPECT_EQ(control_report_set_units(&report, -1, -1), 1);
    EXPECT_FLOAT_EQ(block.offset, 255.37222f);
    EXPECT_FLOAT_EQ(block.gain, 1.8f);
    // Through a node with two inputs nothing is found.
    ControlNode adder{};
    control_node_init(&adder, CTRL_ADD);
    adder.input1 = &sensor;
    adder.input2 = &sensor;
    report.input1 = &adder;
    EXPECT_EQ(control_report_set_units(&report, -1, -1), 0);
    EXPECT_STREQ(block.units, "n/a");
    EXPECT_EQ(report.flags, 0);

    // The dialog on a new report without a source: Reset is greyed; a header with a blank is
    // refused.
    const int32_t n = make(36, 20, CTRL_LOG, [](HWND d) {
        EXPECT_EQ(caption(d), "Report Control Signal");
        EXPECT_FALSE(enabled(d, IDC_RPT_RESET));
        EXPECT_EQ(text(d, IDC_RPT_UNITS), "n/a");
        type(d, IDC_RPT_GAIN, "0.00001");
        SetDlgItemTextA(d, IDC_RPT_HEADER, "Room temp");
        ok(d);
        EXPECT_EQ(element_dialog_result(d), -2);
        SetDlgItemTextA(d, IDC_RPT_HEADER, "RoomTemp");
        SetDlgItemTextA(d, IDC_RPT_UNITS, "");
    });
    EXPECT_TRUE(said("Blanks not permitted in header"));
    EXPECT_TRUE(said("Value must not be less than 0.0001"));
    ASSERT_GT(n, 0);
    EXPECT_STREQ(data<ControlReportData>(n)->header, "RoomTemp");
    EXPECT_STREQ(data<ControlReportData>(n)->units, "n/a");
    EXPECT_EQ(data<ControlReportData>(n)->units_state, 0);
    ASSERT_EQ(save_as("report.prj"), 0) << log.text();
    ASSERT_EQ(open_file(dir.file("report.prj")), 1) << log.text();
    EXPECT_STREQ(data<ControlReportData>(n)->header, "RoomTemp");
}

}  // namespace

namespace {

TEST_F(CtrlDlg, APhantomStandsForANamedNode) {
    const int32_t named = make(36, 4, CTRL_SET, [](HWND d) { SetDlgItemTextA(d, IDC_CTRL_NAME, "supply"); });
    ASSERT_GT(make(36, 8, CTRL_SET, [](HWND) {}), 0);  // unnamed: not offered
    const int32_t shown = make(36, 12, CTRL_SNS, [](HWND d) {
        EXPECT_EQ(caption(d), "Phantom Control");
        EXPECT_EQ(combo_items(d, IDC_PHANTOM_NODE), (std::vector<std::string>{"supply"}));
        EXPECT_EQ(text(d, IDC_PHANTOM_KIND), "Constant value");
    });
    EXPECT_EQ(shown, named);
    EXPECT_EQ(link_layer[36][12], CELL_PHANTOM_NODE);
    EXPECT_EQ(CtLst[named]->phantom_count, 1);
    ASSERT_EQ(save_as("phantom.prj"), 0) << log.text();
    ASSERT_EQ(open_file(dir.file("phantom.prj")), 1) << log.text();
    EXPECT_EQ(CtLst[named]->phantom_count, 1);
    EXPECT_EQ(link_layer[36][12], CELL_PHANTOM_NODE);
    EXPECT_EQ(link_data_layer[36][12], named);
}

}  // namespace

namespace {

TEST_F(CtrlDlg, AZoneSensorWithoutSpeciesReadsTemperature) {
    Species* const kept = species_list;
    const int32_t count = species_count;
    species_list = nullptr;
    species_count = 0;
    link_layer[9][33] = CELL_SENSOR_DOWN;
    cursor_row = 9, cursor_col = 33;
    then([](HWND d) {
        EXPECT_FALSE(enabled(d, IDC_SNS_MASS_FRACTION));
        EXPECT_TRUE(checked(d, IDC_SNS_TEMPERATURE));
        EXPECT_EQ(combo_text(d, IDC_SNS_SPECIES), "No Species defined");
        EXPECT_FALSE(enabled(d, IDC_SNS_SPECIES));
        EXPECT_FALSE(enabled(d, IDC_SNS_CELL));
        type(d, IDC_SNS_TIME_CONSTANT, "0");
        ok(d);
    });
    EXPECT_EQ(sensor_edit_at_cursor(nullptr), 1);
    species_list = kept;
    species_count = count;
    const int32_t n = link_data_layer[9][33];
    ASSERT_GT(n, 0);
    EXPECT_EQ(data<ControlSensorData>(n)->quantity, SENSE_TEMPERATURE);
    EXPECT_EQ(CtLst[n]->flags, 0);  // gain 1, offset 0, no time constant
}

}  // namespace

namespace {

// A sensor made through the chooser at the start of a link that ends at a node not yet defined:
// the link (170, 168, arrow 178) runs right from the sensor cell to the undefined node.
struct CtrlDlgSensorLink : CtrlDlg {
    int32_t row = -1, col = -1;
    void SetUp() override {
        CtrlDlg::SetUp();
        // A free row of cells inside one defined zone, with a free cell before it.
        for (int32_t r = 2; r < grid_rows - 2 && row < 0; r++)
            for (int32_t c = 2; c + 5 < grid_cols - 2 && row < 0; c++) {
                bool free = zone_layer[r][c] > 0;
                for (int32_t k = -1; k <= 5 && free; k++)
                    free = zone_layer[r][c + k] == zone_layer[r][c] && !icon_layer[r][c + k] &&
                           !wall_layer[r][c + k] && !duct_layer[r][c + k] && !link_layer[r][c + k];
                if (free) row = r, col = c;
            }
        ASSERT_GE(row, 0);
        const CellCode codes[5] = {CELL_CONTROL_NODE, CELL_LINK_H_KEY, CELL_LINK_H, CELL_ACTUATOR_RIGHT,
                                   CELL_CONTROL_NODE};
        for (int k = 0; k < 5; k++) {
            link_layer[row][col + k] = codes[k];
            link_data_layer[row][col + k] = 0;
        }
        cursor_row = row;
        cursor_col = col;
    }
    void choose_sensor() {
        then([](HWND d) {
            choose(d, IDC_CTRL_TYPE_FIRST, IDC_CTRL_TYPE_LAST, IDC_CTRL_TYPE_FIRST + CTRL_SENSOR_CHOICE);
            ok(d);
        });
    }
};

TEST_F(CtrlDlgSensorLink, ASensorWhoseLinkEndsAtAnUndefinedNodeIsMadeWithoutAMessage) {
    choose_sensor();
    then([](HWND d) {
        EXPECT_EQ(caption(d), "Sensor (zone, junction, or occupant)");
        ok(d);
    });
    EXPECT_EQ(control_cell_open(nullptr), 1);
    EXPECT_EQ(link_layer[row][col], CELL_SENSOR_LEFT);
    const int32_t n = link_data_layer[row][col];
    ASSERT_GT(n, 0);
    EXPECT_EQ(CtLst[n]->kind, CTRL_SNS);
    EXPECT_EQ(data<ControlSensorData>(n)->object_number, zone_layer[row][col]);
    // the link carries the sensor; the undefined node at its end stays undefined
    for (int k = 1; k <= 3; k++) EXPECT_EQ(link_data_layer[row][col + k], n) << k;
    EXPECT_EQ(link_data_layer[row][col + 4], 0);
    EXPECT_FALSE(said("Actuator is not adjacent to controlable icon")) << log.text();
    EXPECT_EQ(errors(), 0) << log.text();

    // the node defined later takes the sensor as its input
    const int32_t node = make(row, col + 4, CTRL_PAS, [](HWND) {});
    ASSERT_GT(node, 0);
    EXPECT_EQ(CtLst[node]->input1, CtLst[n]);
    EXPECT_EQ(errors(), 0) << log.text();
}

// The chooser, the sensor dialog and the two values file dialogs open beside the cursor cell of
// the drawing, on the screen.
TEST_F(CtrlDlgSensorLink, TheNodeDialogsOpenBesideTheCursorCell) {
    HWND saved = zaroredaz_window;
    zaroredaz_window = CreateWindowExA(0, "STATIC", "sketch", WS_POPUP, 0, 0, 700, 500, nullptr, nullptr,
                                       GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(zaroredaz_window, nullptr);
    view_row = view_col = 0;
    POINT cell{cursor_col * cell_size, cursor_row * cell_size};
    ClientToScreen(zaroredaz_window, &cell);
    auto beside = [cell](HWND d) {
        RECT r;
        GetWindowRect(d, &r);
        RECT work;
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
        EXPECT_EQ(r.left, cell.x + cell_size + 1) << caption(d);
        EXPECT_EQ(r.top, std::min<LONG>(cell.y, work.bottom - (r.bottom - r.top) - 68)) << caption(d);
        EXPECT_LE(r.right, work.right) << caption(d);
        EXPECT_GE(r.top, work.top) << caption(d);
    };
    then([beside](HWND d) {
        beside(d);
        choose(d, IDC_CTRL_TYPE_FIRST, IDC_CTRL_TYPE_LAST, IDC_CTRL_TYPE_FIRST + CTRL_SENSOR_CHOICE);
        ok(d);
    });
    then([beside](HWND d) {
        window_shot(d, "VORODID_CTRL_SHOTS");
        beside(d);
        cancel(d);
    });
    control_cell_open(nullptr);
    for (int discrete : {0, 1}) {
        then([beside](HWND d) {
            beside(d);
            cancel(d);
        });
        values_file_dialog(nullptr, discrete);
    }
    DestroyWindow(zaroredaz_window);
    zaroredaz_window = saved;
}

}  // namespace
