#include <windows.h>

#include "contaminants/ui/CtrlParamDlg.h"

#include <commctrl.h>

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "VORODID.h"
#include "contaminants/ControlNode.h"
#include "contaminants/Species.h"
#include "contaminants/SuperElement.h"
#include "model/ValueBounds.h"
#include "core/OList.h"
#include "model/Contssw.h"
#include "model/Zones.h"
#include "zaroredaz/CtrlNodes.h"
#include "zaroredaz/Layers.h"
#include "core/Error.h"
#include "core/MsgBox.h"
#include "core/Units.h"
#include "elements/ui/ElementDlgRun.h"
#include "elements/ui/LibDlg.h"
#include "model/ui/SheetKit.h"
#include "schedules/Schedules.h"
#include "model/Control.h"
#include "model/RunControl.h"
#include "model/ValuesFile.h"
#include "shell/EditRules.h"
#include "shell/Fillers.h"
#include "shell/Shell.h"
#include "shell/Startup.h"
#include "shell/Wutils.h"
#include "core/Utils.h"

namespace {

constexpr UINT HELP_CONTEXT_COMMAND = 0x000F;
constexpr int HELP_NODE = 1702;

// A real of the kind's block shown and read in one edit (Dimensionless, SI as typed).
struct NumberField {
    int id;
    size_t offset;
    float lower, upper;  // EDIT_NO_LIMIT: none
};
// A time of the block (32-bit seconds) in three edits: hours at `hours`, minutes and seconds
// after it.
struct TimeField {
    int hours;
    size_t offset;
    int32_t earliest, latest;
};

// What one node dialog adds to the shared behaviour.
struct NodeForm {
    bool kind_caption;  // the caption becomes the kind's description
    const NumberField* numbers;
    int number_count;
    const TimeField* times;
    int time_count;
    // Further set-up; false ends the dialog as cancelled.
    bool (*init)(HWND, ControlNode*);
    // A command of the dialog's own; true when handled.
    bool (*command)(HWND, ControlNode*, int id, int code);
    // OK after the name test; false keeps the dialog open.
    bool (*ok)(HWND, ControlNode*);
    // Notifications of a list view.
    void (*notify)(HWND, ControlNode*, const NMHDR*);
};

ControlNode* node_of(HWND dialog) { return reinterpret_cast<ControlNode*>(GetWindowLongPtrA(dialog, DWLP_USER)); }

char* block(ControlNode* node, size_t offset) { return static_cast<char*>(node->data) + offset; }

void number_show(HWND dialog, ControlNode* node, const NumberField& f) {
    EditBinding b{};
    b.edit = GetDlgItem(dialog, f.id);
    b.real = reinterpret_cast<float*>(block(node, f.offset));
    b.category = UNITS_DIMENSIONLESS;
    edit_show_real(&b, b.real);
}

void number_read(HWND dialog, ControlNode* node, const NumberField& f) {
    EditBinding b{};
    b.edit = GetDlgItem(dialog, f.id);
    b.real = reinterpret_cast<float*>(block(node, f.offset));
    b.category = UNITS_DIMENSIONLESS;
    float lower = f.lower, upper = f.upper;
    value_bound_limits(BOUND_CONTROL_NODE, node->kind, f.offset, EDIT_NO_LIMIT, &lower, &upper);
    edit_read_real(&b, lower, upper, EDIT_NO_LIMIT);
}

int32_t* time_of(ControlNode* node, const TimeField& f) {
    return reinterpret_cast<int32_t*>(block(node, f.offset));
}

void time_show(HWND dialog, ControlNode* node, const TimeField& f) {
    for (int i = 0; i < 3; i++) SendDlgItemMessageA(dialog, f.hours + i, EM_LIMITTEXT, 2, 0);
    time_edits_set(GetDlgItem(dialog, f.hours), GetDlgItem(dialog, f.hours + 1), GetDlgItem(dialog, f.hours + 2),
                   *time_of(node, f), 1);
}

void time_read(HWND dialog, ControlNode* node, const TimeField& f, int part) {
    EditBinding b{};
    b.edit = GetDlgItem(dialog, f.hours + part - 1);
    b.int_value = time_of(node, f);
    float earliest = (float)f.earliest, latest = (float)f.latest;
    value_bound_limits(BOUND_CONTROL_NODE, node->kind, f.offset, EDIT_NO_LIMIT, &earliest, &latest);
    edit_read_time_part(&b, (int32_t)earliest, (int32_t)latest, part);
    time_show(dialog, node, f);
}

void fields_show(HWND dialog, const ControlNode* node) {
    SendDlgItemMessageA(dialog, IDC_CTRL_NAME, EM_LIMITTEXT, 15, 0);
    SendDlgItemMessageA(dialog, IDC_CTRL_DESCRIPTION, EM_LIMITTEXT, 70, 0);
    SetDlgItemTextA(dialog, IDC_CTRL_NAME, node->name);
    SetDlgItemTextA(dialog, IDC_CTRL_DESCRIPTION, node->description);
}

// The name (tested) and description into the node: false when the name was refused.
bool fields_read(HWND dialog, ControlNode* node) {
    char name[16] = "";
    GetDlgItemTextA(dialog, IDC_CTRL_NAME, name, sizeof name);
    if (!control_name_check(name, node)) {
        SetDlgItemTextA(dialog, IDC_CTRL_NAME, node->name);
        return false;
    }
    std::snprintf(node->name, sizeof node->name, "%s", name);
    char description[72] = "";
    GetDlgItemTextA(dialog, IDC_CTRL_DESCRIPTION, description, 71);
    std::snprintf(node->description, sizeof node->description, "%s", description);
    return true;
}

// The procedure every node dialog shares: the node in DWLP_USER, placement beside the cursor
// cell, name and description, the numbers and times of the form read when their edit is left,
// help, and OK (focus to the dialog, name test, the form's test) and Cancel.
INT_PTR node_dialog(const NodeForm& form, HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_INITDIALOG: {
            auto* node = reinterpret_cast<ControlNode*>(lparam);
            SetWindowLongPtrA(dialog, DWLP_USER, lparam);
            window_place_beside_cursor(dialog);
            if (!node) return TRUE;
            if (form.kind_caption) SetWindowTextA(dialog, control_type_names[node->kind]);
            fields_show(dialog, node);
            if (node->data) {
                for (int i = 0; i < form.number_count; i++) number_show(dialog, node, form.numbers[i]);
                for (int i = 0; i < form.time_count; i++) time_show(dialog, node, form.times[i]);
            }
            if (form.init && !form.init(dialog, node)) element_dialog_end(dialog, 0);
            return TRUE;
        }
        case WM_HELP:
            html_help(dialog, help_path, HELP_CONTEXT_COMMAND, HELP_NODE);
            return TRUE;
        case WM_NOTIFY:
            if (form.notify && node_of(dialog))
                form.notify(dialog, node_of(dialog), reinterpret_cast<const NMHDR*>(lparam));
            return TRUE;
        case WM_COMMAND: {
            ControlNode* node = node_of(dialog);
            const int id = LOWORD(wparam), code = HIWORD(wparam);
            if (id == IDOK) {
                if (!dialog_fields_settle(dialog)) return TRUE;
                if (node && !fields_read(dialog, node)) return TRUE;
                if (node && form.ok && !form.ok(dialog, node)) return TRUE;
                element_dialog_end(dialog, 1);
                return TRUE;
            }
            if (id == IDCANCEL) {
                element_dialog_end(dialog, 0);
                return TRUE;
            }
            if (!node || !node->data) return FALSE;
            if (field_left(dialog, code)) {
                for (int i = 0; i < form.number_count; i++)
                    if (form.numbers[i].id == id) {
                        number_read(dialog, node, form.numbers[i]);
                        if (form.command) form.command(dialog, node, id, code);
                        return TRUE;
                    }
                for (int i = 0; i < form.time_count; i++)
                    if (id >= form.times[i].hours && id <= form.times[i].hours + 2) {
                        time_read(dialog, node, form.times[i], id - form.times[i].hours + 1);
                        return TRUE;
                    }
            }
            return form.command && form.command(dialog, node, id, code) ? TRUE : FALSE;
        }
        default:
            return FALSE;
    }
}

// ---- the kinds

// The limits of the table of bounds apply to each field besides those given here.
const NumberField set_numbers[] = {{IDC_CTRL_VALUE, offsetof(ControlValueData, value), EDIT_NO_LIMIT, EDIT_NO_LIMIT}};
const NumberField modify_numbers[] = {
    {IDC_CTRL_GAIN, offsetof(ControlModifierData, gain), EDIT_NO_LIMIT, EDIT_NO_LIMIT},
    {IDC_CTRL_OFFSET, offsetof(ControlModifierData, offset), EDIT_NO_LIMIT, EDIT_NO_LIMIT},
};
const NumberField hysteresis_numbers[] = {
    {IDC_CTRL_VALUE, offsetof(ControlHysteresisData, slack), EDIT_NO_LIMIT, EDIT_NO_LIMIT}};
const NumberField band_numbers[] = {{IDC_CTRL_BAND, offsetof(ControlBandData, width), EDIT_NO_LIMIT, EDIT_NO_LIMIT}};
const NumberField p_numbers[] = {{IDC_CTRL_KP, offsetof(ControlPropData, kp), EDIT_NO_LIMIT, EDIT_NO_LIMIT}};
const NumberField pi_numbers[] = {
    {IDC_CTRL_KP, offsetof(ControlPiData, kp), EDIT_NO_LIMIT, EDIT_NO_LIMIT},
    {IDC_CTRL_KI, offsetof(ControlPiData, ki), EDIT_NO_LIMIT, EDIT_NO_LIMIT},
};
const TimeField delay_times[] = {
    {IDC_CTRL_RISE_HOURS, offsetof(ControlDelayExpData, rising), 0, SCHEDULE_DAY_END},
    {IDC_CTRL_FALL_HOURS, offsetof(ControlDelayExpData, falling), 0, SCHEDULE_DAY_END},
};
const TimeField average_times[] = {{IDC_CTRL_SPAN_HOURS, offsetof(ControlRunAvgData, span), 0, SCHEDULE_DAY_END}};

bool modify_ok(HWND, ControlNode* node) {
    const auto* d = static_cast<const ControlModifierData*>(node->data);
    node->flags = 0;
    if (d->gain != 1.0f || d->offset != 0.0f) node->flags |= CTRL_FLAG_SCALED;
    return true;
}

bool hysteresis_ok(HWND, ControlNode* node) {
    auto* d = static_cast<ControlHysteresisData*>(node->data);
    d->slack_factor = 1.0f / (1.0f - d->slack);
    return true;
}

bool delay_ok(HWND, ControlNode* node) {
    const auto* d = static_cast<const ControlDelayExpData*>(node->data);
    if (d->rising > 0 && d->falling > 0) return true;
    ERR_REPORT(SEV_ERROR, "Both time constants must be > 0");
    return false;
}

bool inputs_init(HWND dialog, ControlNode* node) {
    const auto* list = static_cast<const ControlInputList*>(node->data);
    char text[40];
    std::snprintf(text, sizeof text, "Number of inputs: %d", list ? (int)list->count : 0);
    SetDlgItemTextA(dialog, IDC_CTRL_INPUT_COUNT, text);
    return true;
}

// The values file of a "cvf" or "dvf" node.
struct ValuesFileOf {
    const char* path;
    const ValuesFileInfo* info;
};
ValuesFileOf values_file_of(const ControlNode* node) {
    return node->kind == CTRL_DVF ? ValuesFileOf{dvf_file, &dvf_info} : ValuesFileOf{cvf_file, &cvf_info};
}

bool values_init(HWND dialog, ControlNode* node) {
    const ValuesFileOf file = values_file_of(node);
    if (!path_named(file.path) || file.info->count < 1) {
        if (node->kind == CTRL_DVF)
            ERR_REPORT(SEV_ERROR, "A Discrete Values File (DVF) is required.\n", " Define the DFV from the DATA menu.");
        else
            ERR_REPORT(SEV_ERROR, "A Continuous Values File (CVF) is required.\n",
                       " Define the CFV from the DATA menu.");
        return false;
    }
    char* name = static_cast<ControlValueNameData*>(node->data)->name;
    if (name[0] && values_file_lacks_name(file.info, name)) name[0] = '\0';
    if (!name[0]) std::snprintf(name, VALUES_NAME_SIZE, "%s", file.info->names[0]);
    value_name_combo_fill(GetDlgItem(dialog, IDC_CTRL_VALUE_NAME), file.info, name);
    SetDlgItemTextA(dialog, IDC_CTRL_VALUES_PATH, file.path);
    SetDlgItemTextA(dialog, IDC_CTRL_VALUES_DESCRIPTION, file.info->description);
    return true;
}

bool values_command(HWND dialog, ControlNode* node, int id, int code) {
    if (id != IDC_CTRL_VALUE_NAME || code != CBN_SELCHANGE) return false;
    char chosen[VALUES_NAME_SIZE] = "";
    const LRESULT at = SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0);
    if (at == CB_ERR || SendDlgItemMessageA(dialog, id, CB_GETLBTEXTLEN, at, 0) >= (LRESULT)sizeof chosen)
        return true;
    SendDlgItemMessageA(dialog, id, CB_GETLBTEXT, at, reinterpret_cast<LPARAM>(chosen));
    std::snprintf(static_cast<ControlValueNameData*>(node->data)->name, VALUES_NAME_SIZE, "%s", chosen);
    return true;
}

// ---- polynomial

int poly_row = -1;  // coefficient chosen in the list

void poly_list_fill(HWND dialog, const ControlPolyData* d) {
    HWND list = GetDlgItem(dialog, IDC_CTRL_POLY_LIST);
    ListView_DeleteAllItems(list);
    for (int k = 0; k <= d->order && k < 10; k++) {
        char label[8], value[32];
        std::snprintf(label, sizeof label, "a%d", k);
        std::snprintf(value, sizeof value, "%6g", (double)d->coef[k]);
        fInsertListViewItem(list, k, 0, 0, label);
        fInsertListViewItem(list, k, 1, 1, value);
    }
    poly_row = -1;
    EnableWindow(GetDlgItem(dialog, IDC_CTRL_POLY_VALUE), FALSE);
    EnableWindow(GetDlgItem(dialog, IDC_CTRL_POLY_REPLACE), FALSE);
}

bool poly_init(HWND dialog, ControlNode* node) {
    auto* d = static_cast<ControlPolyData*>(node->data);
    SetWindowTextA(dialog, "Polynomial");
    if (d->order < 1 || d->order > CONTROL_POLY_MAX_ORDER) d->order = d->order < 1 ? 1 : CONTROL_POLY_MAX_ORDER;
    HWND combo = GetDlgItem(dialog, IDC_CTRL_POLY_ORDER);
    for (int k = 1; k <= CONTROL_POLY_MAX_ORDER; k++) {
        char t[4];
        std::snprintf(t, sizeof t, "%d", k);
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    }
    SendMessageA(combo, CB_SETCURSEL, d->order - 1, 0);
    HWND list = GetDlgItem(dialog, IDC_CTRL_POLY_LIST);
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT);
    fInsertListViewColumn(list, 0, 30, "Coefficient");
    fInsertListViewColumn(list, 1, 60, "Value");
    poly_list_fill(dialog, d);
    return true;
}

void poly_notify(HWND dialog, ControlNode* node, const NMHDR* header) {
    if (header->idFrom != IDC_CTRL_POLY_LIST || header->code != NM_CLICK) return;
    const int row = reinterpret_cast<const NMITEMACTIVATE*>(header)->iItem;
    auto* d = static_cast<ControlPolyData*>(node->data);
    if (row < 0 || row > d->order) return;
    poly_row = row;
    EditBinding b{};
    b.edit = GetDlgItem(dialog, IDC_CTRL_POLY_VALUE);
    b.real = &d->coef[row];
    b.category = UNITS_DIMENSIONLESS;
    edit_show_real(&b, b.real);
    EnableWindow(GetDlgItem(dialog, IDC_CTRL_POLY_REPLACE), TRUE);
}

bool poly_command(HWND dialog, ControlNode* node, int id, int code) {
    auto* d = static_cast<ControlPolyData*>(node->data);
    if (id == IDC_CTRL_POLY_REPLACE && code == BN_CLICKED) {
        if (poly_row < 0 || poly_row > d->order) return true;
        EditBinding b{};
        b.edit = GetDlgItem(dialog, IDC_CTRL_POLY_VALUE);
        b.real = &d->coef[poly_row];
        b.category = UNITS_DIMENSIONLESS;
        edit_read_real(&b, EDIT_NO_LIMIT, EDIT_NO_LIMIT, EDIT_NO_LIMIT);
        poly_list_fill(dialog, d);
        return true;
    }
    if (id == IDC_CTRL_POLY_ORDER && code == CBN_SELCHANGE) {
        const int order = (int)SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0) + 1;
        if (order < 1 || order > CONTROL_POLY_MAX_ORDER) return true;
        for (int k = d->order + 1; k <= order; k++) d->coef[k] = 1.0f;
        d->order = order;
        poly_list_fill(dialog, d);
        return true;
    }
    return false;
}


// ---- sensors

const NumberField zone_sensor_numbers[] = {
    {IDC_CTRL_GAIN, offsetof(ControlSensorData, gain), EDIT_NO_LIMIT, EDIT_NO_LIMIT},
    {IDC_CTRL_OFFSET, offsetof(ControlSensorData, offset), EDIT_NO_LIMIT, EDIT_NO_LIMIT},
    {IDC_SNS_TIME_CONSTANT, offsetof(ControlSensorData, time_constant), EDIT_NO_LIMIT, EDIT_NO_LIMIT},
};
// A flow or pressure sensor takes a gain of 0.0001 at least.
const NumberField path_sensor_numbers[] = {
    {IDC_CTRL_GAIN, offsetof(ControlSensorData, gain), 0.0001f, EDIT_NO_LIMIT},
    {IDC_CTRL_OFFSET, offsetof(ControlSensorData, offset), EDIT_NO_LIMIT, EDIT_NO_LIMIT},
    {IDC_SNS_TIME_CONSTANT, offsetof(ControlSensorData, time_constant), EDIT_NO_LIMIT, EDIT_NO_LIMIT},
};

ControlSensorData* sensor_of(ControlNode* node) { return static_cast<ControlSensorData*>(node->data); }

void enable(HWND dialog, int id, bool on) { EnableWindow(GetDlgItem(dialog, id), on ? TRUE : FALSE); }

bool sensor_on_ambient(const ControlSensorData* d) {
    return d->object_number < 0 || d->object == &ambient_zone;
}

// The zone of a zone sensor has one-dimensional cells to read.
bool sensor_zone_cells(const ControlSensorData* d) {
    if (d->object_kind != SENSED_ZONE || !d->object) return false;
    if (sensor_on_ambient(d)) return super_node_mode != 0;
    return static_cast<const Zone*>(d->object)->axis > 0;
}

UnitsField sensor_location(ControlSensorData* d, int i) {
    float* values[3] = {&d->x, &d->y, &d->rel_height};
    return UnitsField{IDC_SNS_UNITS, IDC_SNS_X + i, UNITS_LENGTH, values[i], &d->length_unit};
}

void sensor_species_take(HWND dialog, ControlSensorData* d) {
    if (!species_list) return;
    char name[ELMT_NAME_SIZE] = "";
    GetDlgItemTextA(dialog, IDC_SNS_SPECIES, name, sizeof name);
    d->species = elmt_find(species_list, name);
}

bool zone_sensor_init(HWND dialog, ControlNode* node) {
    ControlSensorData* d = sensor_of(node);
    units_combo_fill(GetDlgItem(dialog, IDC_SNS_UNITS), UNITS_LENGTH, units_names(UNITS_LENGTH),
                     units_names(UNITS_LENGTH)[d->length_unit]);
    for (int i = 0; i < 3; i++) {
        UnitsField f = sensor_location(d, i);
        units_field_show(dialog, &f, d->length_unit);
    }
    const bool species = species_count > 0;
    enable(dialog, IDC_SNS_MASS_FRACTION, species);
    const int q = d->quantity;
    if ((q != SENSE_TEMPERATURE && q != SENSE_GAGE_PRESSURE && q != SENSE_OCCUPANCY && species) ||
        d->object_kind == SENSED_OCCUPANT) {
        d->quantity = SENSE_MASS_FRACTION;
        CheckRadioButton(dialog, IDC_SNS_TEMPERATURE, IDC_SNS_OCCUPANCY, IDC_SNS_MASS_FRACTION);
        enable(dialog, IDC_SNS_SPECIES, true);
        const bool cells = sensor_zone_cells(d);
        enable(dialog, IDC_SNS_AVERAGE, cells);
        enable(dialog, IDC_SNS_CELL, cells);
        if (d->object_kind == SENSED_OCCUPANT) {
            enable(dialog, IDC_SNS_TEMPERATURE, false);
            enable(dialog, IDC_SNS_GAGE_PRESSURE, false);
        }
    } else {
        const int id = q == SENSE_TEMPERATURE ? IDC_SNS_TEMPERATURE
                       : q == SENSE_OCCUPANCY ? IDC_SNS_OCCUPANCY
                                              : IDC_SNS_GAGE_PRESSURE;
        if (id == IDC_SNS_GAGE_PRESSURE) d->quantity = SENSE_GAGE_PRESSURE;
        CheckRadioButton(dialog, IDC_SNS_TEMPERATURE, IDC_SNS_OCCUPANCY, id);
        enable(dialog, IDC_SNS_SPECIES, false);
        enable(dialog, IDC_SNS_AVERAGE, false);
        enable(dialog, IDC_SNS_CELL, false);
    }
    const bool ambient = d->object_kind == SENSED_ZONE && sensor_on_ambient(d) && super_node_mode == 0;
    if (ambient) {
        enable(dialog, IDC_SNS_GAGE_PRESSURE, false);
        enable(dialog, IDC_SNS_OCCUPANCY, false);
    }
    if (d->object_kind != SENSED_ZONE) enable(dialog, IDC_SNS_OCCUPANCY, false);
    HWND combo = GetDlgItem(dialog, IDC_SNS_SPECIES);
    if (species) {
        combo_fill_named_list(combo, species_list, d->species ? d->species->name : "", 0);
        sensor_species_take(dialog, d);
    } else {
        SendMessageA(combo, CB_RESETCONTENT, 0, 0);
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("No Species defined"));
        SendMessageA(combo, CB_SETCURSEL, 0, 0);
    }
    CheckRadioButton(dialog, IDC_SNS_CELL, IDC_SNS_AVERAGE,
                     node->flags & CTRL_FLAG_CELL ? IDC_SNS_CELL : IDC_SNS_AVERAGE);
    const bool located = d->object_kind == SENSED_ZONE && !ambient;
    for (int id : {IDC_SNS_X, IDC_SNS_Y, IDC_SNS_Z, IDC_SNS_UNITS}) enable(dialog, id, located);
    return true;
}

bool zone_sensor_command(HWND dialog, ControlNode* node, int id, int code) {
    ControlSensorData* d = sensor_of(node);
    if ((id == IDC_SNS_TEMPERATURE || id == IDC_SNS_OCCUPANCY || id == IDC_SNS_GAGE_PRESSURE) && code == BN_CLICKED) {
        d->quantity = id == IDC_SNS_TEMPERATURE ? SENSE_TEMPERATURE
                      : id == IDC_SNS_OCCUPANCY ? SENSE_OCCUPANCY
                                                : SENSE_GAGE_PRESSURE;
        enable(dialog, IDC_SNS_SPECIES, false);
        enable(dialog, IDC_SNS_AVERAGE, false);
        enable(dialog, IDC_SNS_CELL, false);
        return true;
    }
    if (id == IDC_SNS_MASS_FRACTION && code == BN_CLICKED) {
        d->quantity = SENSE_MASS_FRACTION;
        sensor_species_take(dialog, d);
        enable(dialog, IDC_SNS_SPECIES, true);
        if (d->object_kind == SENSED_ZONE && ((d->object && !sensor_on_ambient(d)) || super_node_mode != 0)) {
            enable(dialog, IDC_SNS_AVERAGE, true);
            enable(dialog, IDC_SNS_CELL, true);
        }
        return true;
    }
    if (id == IDC_SNS_SPECIES && code == CBN_SELCHANGE) {
        sensor_species_take(dialog, d);
        return true;
    }
    if ((id == IDC_SNS_AVERAGE || id == IDC_SNS_CELL) && code == BN_CLICKED) {
        if (id == IDC_SNS_CELL)
            node->flags |= CTRL_FLAG_CELL;
        else
            node->flags &= (uint16_t)~CTRL_FLAG_CELL;
        return true;
    }
    if (id >= IDC_SNS_X && id <= IDC_SNS_Z && field_left(dialog, code)) {
        UnitsField f = sensor_location(d, id - IDC_SNS_X);
        EditBinding b{};
        b.edit = GetDlgItem(dialog, id);
        b.real = f.value;
        b.unit = d->length_unit;
        b.category = UNITS_LENGTH;
        edit_read_real(&b, EDIT_NO_LIMIT, EDIT_NO_LIMIT, EDIT_NO_LIMIT);
        return true;
    }
    if (id == IDC_SNS_UNITS && code == CBN_SELCHANGE) {
        const int16_t unit = (int16_t)SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0);
        if (unit < 0) return true;
        for (int i = 0; i < 3; i++) {
            UnitsField f = sensor_location(d, i);
            units_field_show(dialog, &f, unit);
        }
        return true;
    }
    return false;
}

bool path_sensor_init(HWND dialog, ControlNode* node) {
    ControlSensorData* d = sensor_of(node);
    if (d->quantity != SENSE_FLOW_RATE) d->quantity = SENSE_PRESSURE_DROP;
    CheckRadioButton(dialog, IDC_SNS_FLOW, IDC_SNS_DROP, d->quantity == SENSE_FLOW_RATE ? IDC_SNS_FLOW : IDC_SNS_DROP);
    return true;
}

bool path_sensor_command(HWND, ControlNode* node, int id, int code) {
    if ((id != IDC_SNS_FLOW && id != IDC_SNS_DROP) || code != BN_CLICKED) return false;
    sensor_of(node)->quantity = id == IDC_SNS_FLOW ? SENSE_FLOW_RATE : SENSE_PRESSURE_DROP;
    return true;
}

bool sensor_ok(HWND, ControlNode* node) {
    const ControlSensorData* d = sensor_of(node);
    node->flags &= (uint16_t)~(CTRL_FLAG_SCALED | CTRL_FLAG_TIME_CONSTANT);
    if (d->gain != 1.0f || d->offset != 0.0f) node->flags |= CTRL_FLAG_SCALED;
    if (d->time_constant > 0) node->flags |= CTRL_FLAG_TIME_CONSTANT;
    return true;
}

const NodeForm zone_sensor_form{false, zone_sensor_numbers, 3, nullptr, 0, zone_sensor_init, zone_sensor_command,
                                sensor_ok};
const NodeForm path_sensor_form{false, path_sensor_numbers, 3, nullptr, 0, path_sensor_init, path_sensor_command,
                                sensor_ok};


// ---- schedules

int schedule_category = 1;  // unit category of the week schedules listed, kept across openings

WeekSchedule** week_of(ControlNode* node) { return &static_cast<ControlScheduleData*>(node->data)->schedule; }

bool schedule_init(HWND dialog, ControlNode* node) {
    WeekSchedule* s = *week_of(node);
    schedule_category = s ? s->unit_category : 1;
    CheckRadioButton(dialog, IDC_SCH_NONE, IDC_SCH_TEMPERATURE,
                     s && s->unit_category != 1 ? IDC_SCH_TEMPERATURE : IDC_SCH_NONE);
    sheet_schedule_show(dialog, s, schedule_category, 1);
    return true;
}

bool schedule_command(HWND dialog, ControlNode* node, int id, int code) {
    if ((id == IDC_SCH_NONE || id == IDC_SCH_TEMPERATURE) && code == BN_CLICKED) {
        schedule_category = id == IDC_SCH_NONE ? UNITS_DIMENSIONLESS : UNITS_TEMPERATURE;
        *week_of(node) = nullptr;
        sheet_schedule_show(dialog, nullptr, schedule_category, 1);
        return true;
    }
    return sheet_schedule_command(dialog, week_of(node), schedule_category, MAKEWPARAM(id, code)) != 0;
}

bool schedule_ok(HWND, ControlNode* node) {
    if (*week_of(node)) return true;
    message_box("This control must have a schedule associated with it.\nYou can either select a schedule or CANCEL.",
                "VOZORAR2", BOX_OK | BOX_ICONSTOP);
    return false;
}

// One side of the delay by schedule: its controls and its slot.
struct RampSide {
    bool rising;
    int combo, edit, make, library, description;
};
const RampSide ramp_sides[2] = {
    {true, IDC_RISE_COMBO, IDC_RISE_EDIT, IDC_RISE_NEW, IDC_RISE_LIBRARY, IDC_RISE_DESCRIPTION},
    {false, IDC_FALL_COMBO, IDC_FALL_EDIT, IDC_FALL_NEW, IDC_FALL_LIBRARY, IDC_FALL_DESCRIPTION},
};

DaySchedule** ramp_of(ControlNode* node, const RampSide& side) {
    auto* d = static_cast<ControlDelayScheduleData*>(node->data);
    return side.rising ? &d->rising : &d->falling;
}

void ramp_show(HWND dialog, const RampSide& side, const DaySchedule* s) {
    SetDlgItemTextA(dialog, side.description, s ? s->description : "");
    EnableWindow(GetDlgItem(dialog, side.edit), s ? TRUE : FALSE);
    ramp_schedule_combo_fill(GetDlgItem(dialog, side.combo), s ? s->name : " <required>", side.rising);
}

// A schedule made or picked for a side: taken when it is a ramp of the side, else the warning.
void ramp_take(HWND dialog, ControlNode* node, const RampSide& side, DaySchedule* s) {
    if (!s) return;
    if (!day_schedule_is_ramp(s, side.rising)) {
        ERR_REPORT(SEV_WARNING, "Schedule must be trapezoidal,\n",
                   side.rising ? " start at 0, and end at 1.\nFix day schedule using the Data Menu."
                               : " start at 1, and end at 0.\nFix day schedule using the Data Menu.");
        return;
    }
    *ramp_of(node, side) = s;
    ramp_show(dialog, side, s);
}

bool ramp_init(HWND dialog, ControlNode* node) {
    for (const RampSide& side : ramp_sides) ramp_show(dialog, side, *ramp_of(node, side));
    return true;
}

bool ramp_command(HWND dialog, ControlNode* node, int id, int code) {
    for (const RampSide& side : ramp_sides) {
        DaySchedule** ref = ramp_of(node, side);
        if (id == side.combo && code == CBN_SELCHANGE) {
            char name[ELMT_NAME_SIZE] = "";
            GetDlgItemTextA(dialog, id, name, sizeof name);
            *ref = name[0] == ' ' ? nullptr : reinterpret_cast<DaySchedule*>(elmt_find(elmt_cast(day_schedule_list), name));
            ramp_show(dialog, side, *ref);
            return true;
        }
        if (id == side.edit && code == BN_CLICKED) {
            if (*ref) day_schedule_edit(dialog, *ref);
            ramp_show(dialog, side, *ref);
            return true;
        }
        if (id == side.make && code == BN_CLICKED) {
            library_manager_setup(2, UNITS_DIMENSIONLESS, 0);
            ramp_take(dialog, node, side, day_schedule_new(dialog));
            return true;
        }
        if (id == side.library && code == BN_CLICKED) {
            library_manager_setup(9, UNITS_DIMENSIONLESS, 0);
            DaySchedule* pick = reinterpret_cast<DaySchedule*>(library_manager_dialog(dialog));
            library_reference_keep(day_schedule_list, ref);
            ramp_take(dialog, node, side, pick);
            ramp_show(dialog, side, *ref);
            return true;
        }
    }
    return false;
}

bool ramp_ok(HWND, ControlNode* node) {
    const auto* d = static_cast<const ControlDelayScheduleData*>(node->data);
    if (d->rising && d->falling) return true;
    message_box("This control must have both schedules associated with it.\nYou can either select both schedules or CANCEL.",
                "VOZORAR2", BOX_OK | BOX_ICONSTOP);
    return false;
}

const NodeForm schedule_form{false, nullptr, 0, nullptr, 0, schedule_init, schedule_command, schedule_ok};
const NodeForm ramp_form{false, nullptr, 0, nullptr, 0, ramp_init, ramp_command, ramp_ok};


// ---- report

const NumberField report_numbers[] = {
    {IDC_RPT_GAIN, offsetof(ControlReportData, gain), EDIT_NO_LIMIT, EDIT_NO_LIMIT},
    {IDC_CTRL_OFFSET, offsetof(ControlReportData, offset), EDIT_NO_LIMIT, EDIT_NO_LIMIT},
};
ControlReportData report_default{};  // what feeds the report, for the dialog open

ControlReportData* report_of(ControlNode* node) { return static_cast<ControlReportData*>(node->data); }

void report_show(HWND dialog, ControlNode* node) {
    for (const NumberField& f : report_numbers) number_show(dialog, node, f);
    SetDlgItemTextA(dialog, IDC_RPT_UNITS, report_of(node)->units);
}

bool report_init(HWND dialog, ControlNode* node) {
    ControlReportData* d = report_of(node);
    ControlNode scratch = *node;
    report_default = *d;
    scratch.data = &report_default;
    if (control_report_set_units(&scratch, cursor_row, cursor_col)) {
        if (d->units_state == 2) {
            *d = report_default;
            d->units_state = 1;
        }
    } else {
        EnableWindow(GetDlgItem(dialog, IDC_RPT_RESET), FALSE);
        if (d->units_state != 0) {
            d->units_state = 0;
            std::snprintf(d->units, sizeof d->units, "n/a");
        }
    }
    SendDlgItemMessageA(dialog, IDC_RPT_HEADER, EM_LIMITTEXT, 31, 0);
    SendDlgItemMessageA(dialog, IDC_RPT_UNITS, EM_LIMITTEXT, 15, 0);
    SetDlgItemTextA(dialog, IDC_RPT_HEADER, d->header);
    SetDlgItemTextA(dialog, IDC_RPT_DEFAULT_UNITS, report_default.units);
    report_show(dialog, node);
    return true;
}

bool report_command(HWND dialog, ControlNode* node, int id, int code) {
    ControlReportData* d = report_of(node);
    if ((id == IDC_RPT_GAIN || id == IDC_CTRL_OFFSET) && field_left(dialog, code)) {
        if (d->gain != report_default.gain || d->offset != report_default.offset) d->units_state = 0;
        return true;
    }
    if (id == IDC_RPT_HEADER && field_left(dialog, code)) {
        GetDlgItemTextA(dialog, id, d->header, sizeof d->header);
        return true;
    }
    if (id == IDC_RPT_UNITS && field_left(dialog, code)) {
        GetDlgItemTextA(dialog, id, d->units, sizeof d->units);
        if (std::strcmp(d->units, report_default.units) != 0) d->units_state = 0;
        return true;
    }
    if (id == IDC_RPT_RESET && code == BN_CLICKED) {
        // The header edit keeps its text.
        *d = report_default;
        d->units_state = 1;
        report_show(dialog, node);
        return true;
    }
    return false;
}

// A header or units text: no blank, no comma; empty takes the default. False after the ERROR.
bool report_text_take(HWND dialog, int id, char* to, size_t size, const char* fallback, const char* what) {
    char text[64] = "";
    GetDlgItemTextA(dialog, id, text, (int)size);
    if (std::strchr(text, ' ')) {
        ERR_REPORT(SEV_ERROR, "Blanks not permitted in ", what);
        return false;
    }
    if (std::strchr(text, ',')) {
        ERR_REPORT(SEV_ERROR, "Commas not permitted in ", what);
        return false;
    }
    std::snprintf(to, size, "%s", text[0] ? text : fallback);
    return true;
}

bool report_ok(HWND dialog, ControlNode* node) {
    ControlReportData* d = report_of(node);
    node->flags = 0;
    if (d->gain != 1.0f || d->offset != 0.0f) node->flags |= CTRL_FLAG_SCALED;
    return report_text_take(dialog, IDC_RPT_HEADER, d->header, sizeof d->header, report_default.header, "header") &&
           report_text_take(dialog, IDC_RPT_UNITS, d->units, sizeof d->units, report_default.units, "units");
}

const NodeForm report_form{false, report_numbers, 2, nullptr, 0, report_init, report_command, report_ok};

const NodeForm generic_form{true};
const NodeForm set_form{false, set_numbers, 1};
const NodeForm modify_form{false, modify_numbers, 2, nullptr, 0, nullptr, nullptr, modify_ok};
const NodeForm hysteresis_form{false, hysteresis_numbers, 1, nullptr, 0, nullptr, nullptr, hysteresis_ok};
const NodeForm band_form{true, band_numbers, 1};
const NodeForm p_form{false, p_numbers, 1};
const NodeForm pi_form{false, pi_numbers, 2};
const NodeForm inputs_form{true, nullptr, 0, nullptr, 0, inputs_init};
const NodeForm delay_form{false, nullptr, 0, delay_times, 2, nullptr, nullptr, delay_ok};
const NodeForm average_form{false, nullptr, 0, average_times, 1};
const NodeForm values_form{true, nullptr, 0, nullptr, 0, values_init, values_command};
const NodeForm poly_form{false, nullptr, 0, nullptr, 0, poly_init, poly_command, nullptr, poly_notify};

struct KindDialog {
    int kind;
    int template_id;
    DLGPROC proc;
};
const KindDialog kind_dialogs[] = {
    {CTRL_SCH, IDD_SCHEDULE_CONTROL, ScheduledControlDlgProc},
    {CTRL_SET, IDD_SET_CONTROL, SetControlDlgProc},
    {CTRL_DLS, IDD_SCHEDULE_DELAY, ScheduleDelayDlgProc},
    {CTRL_CVF, IDD_VALUES_FILE_CONTROL, ValuesFileControlDlgProc},
    {CTRL_DVF, IDD_VALUES_FILE_CONTROL, ValuesFileControlDlgProc},
    {CTRL_LOG, IDD_REPORT_CONTROL, ReportControlDlgProc},
    {CTRL_MOD, IDD_MODIFY_CONTROL, ModifyControlDlgProc},
    {CTRL_HYS, IDD_HYSTERESIS, HysteresisDlgProc},
    {CTRL_DLX, IDD_EXPONENTIAL_DELAY, ExponentialDelayDlgProc},
    {CTRL_RAV, IDD_RUNNING_AVERAGE, RunningAverageDlgProc},
    {CTRL_SUM, IDD_MULTIPLE_INPUTS, MultipleInputsDlgProc},
    {CTRL_AVG, IDD_MULTIPLE_INPUTS, MultipleInputsDlgProc},
    {CTRL_MAX, IDD_MULTIPLE_INPUTS, MultipleInputsDlgProc},
    {CTRL_MIN, IDD_MULTIPLE_INPUTS, MultipleInputsDlgProc},
    {CTRL_LBS, IDD_BAND_SWITCH, BandSwitchDlgProc},
    {CTRL_UBS, IDD_BAND_SWITCH, BandSwitchDlgProc},
    {CTRL_PC1, IDD_PROPORTIONAL_CONTROL, ProportionalControlDlgProc},
    {CTRL_PI1, IDD_PI_CONTROL, PiControlDlgProc},
    {CTRL_PLY, IDD_POLYNOMIAL_CONTROL, PolynomialControlDlgProc},
};

const KindDialog* kind_dialog(int kind) {
    static const KindDialog generic{0, IDD_GENERIC_CONTROL, GenericControlDlgProc};
    if (!control_kind_valid(kind)) return nullptr;
    if (control_type_forms[kind] == CTRL_FORM_GENERIC) return &generic;
    for (const KindDialog& k : kind_dialogs)
        if (k.kind == kind) return &k;
    return nullptr;
}

}  // namespace

#define NODE_DIALOG_PROC(name, form)                                                    \
    INT_PTR CALLBACK name(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {    \
        return node_dialog(form, dialog, message, wparam, lparam);                     \
    }
NODE_DIALOG_PROC(GenericControlDlgProc, generic_form)
NODE_DIALOG_PROC(SetControlDlgProc, set_form)
NODE_DIALOG_PROC(ModifyControlDlgProc, modify_form)
NODE_DIALOG_PROC(HysteresisDlgProc, hysteresis_form)
NODE_DIALOG_PROC(BandSwitchDlgProc, band_form)
NODE_DIALOG_PROC(ProportionalControlDlgProc, p_form)
NODE_DIALOG_PROC(PiControlDlgProc, pi_form)
NODE_DIALOG_PROC(MultipleInputsDlgProc, inputs_form)
NODE_DIALOG_PROC(ExponentialDelayDlgProc, delay_form)
NODE_DIALOG_PROC(RunningAverageDlgProc, average_form)
NODE_DIALOG_PROC(ValuesFileControlDlgProc, values_form)
NODE_DIALOG_PROC(PolynomialControlDlgProc, poly_form)
NODE_DIALOG_PROC(ReportControlDlgProc, report_form)
NODE_DIALOG_PROC(ScheduledControlDlgProc, schedule_form)
NODE_DIALOG_PROC(ScheduleDelayDlgProc, ramp_form)
NODE_DIALOG_PROC(SensorDlgProc, zone_sensor_form)
NODE_DIALOG_PROC(PathSensorDlgProc, path_sensor_form)
#undef NODE_DIALOG_PROC

int value_name_combo_fill(HWND combo, const ValuesFileInfo* info, const char* current) {
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    int selected = 0, count = 0;
    if (current[0] == ' ') {
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(current));
        count++;
    }
    for (int32_t i = 0; info->names && i < info->count; i++) {
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(info->names[i]));
        if (std::strcmp(info->names[i], current) == 0) selected = count;
        count++;
    }
    SendMessageA(combo, CB_SETCURSEL, selected, 0);
    return count;
}

int control_param_available(int kind) { return kind_dialog(kind) ? 1 : 0; }

int control_param_dialog(HWND owner, ControlNode* node) {
    const KindDialog* k = node ? kind_dialog(node->kind) : nullptr;
    if (!k) return -1;
    return element_dialog_box(k->template_id, owner, k->proc, reinterpret_cast<LPARAM>(node)) == 1 ? 1 : 0;
}

INT_PTR CALLBACK TerminalSensorTypeDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            CheckRadioButton(dialog, IDC_SNS_TERMINAL_NODE, IDC_SNS_TERMINAL_FLOW, IDC_SNS_TERMINAL_NODE);
            return TRUE;
        case WM_HELP:
            html_help(dialog, help_path, HELP_CONTEXT_COMMAND, HELP_NODE);
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wparam) == IDOK) {
                element_dialog_end(dialog, IsDlgButtonChecked(dialog, IDC_SNS_TERMINAL_FLOW) == BST_CHECKED ? 1 : 0);
                return TRUE;
            }
            if (LOWORD(wparam) == IDCANCEL) {
                element_dialog_end(dialog, 2);
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

int sensor_dialog(HWND owner, ControlNode* node) {
    const ControlSensorData* d = node && node->data ? static_cast<const ControlSensorData*>(node->data) : nullptr;
    if (!d) return 0;
    const bool flow = d->object_kind == SENSED_PATH || d->object_kind == SENSED_DUCT ||
                      (d->object_kind == SENSED_TERMINAL &&
                       (d->quantity == SENSE_FLOW_RATE || d->quantity == SENSE_PRESSURE_DROP));
    const INT_PTR r = flow ? element_dialog_box(IDD_SENSOR_PATH, owner, PathSensorDlgProc, reinterpret_cast<LPARAM>(node))
                           : element_dialog_box(IDD_SENSOR_ZONE, owner, SensorDlgProc, reinterpret_cast<LPARAM>(node));
    return r == 1 ? 1 : 0;
}

int terminal_sensor_type(HWND owner) {
    return (int)element_dialog_box(IDD_TERMINAL_SENSOR_TYPE, owner, TerminalSensorTypeDlgProc, 0);
}

int ramp_schedule_combo_fill(HWND combo, const char* current, int rising) {
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    int count = 0, selected = 0;
    if (current[0] == ' ') {
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(current));
        count++;
    }
    for (DaySchedule* s = day_schedule_list; s; s = s->next) {
        if (!day_schedule_is_ramp(s, rising)) continue;
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s->name));
        if (std::strcmp(s->name, current) == 0) selected = count;
        count++;
    }
    SendMessageA(combo, CB_SETCURSEL, selected, 0);
    return count;
}

namespace {

// The building node a phantom may stand for: named, neither a super node nor a super phantom.
bool phantom_candidate(const ControlNode* n) {
    return n && std::strcmp(n->name, "<none>") != 0 && n->kind != CTRL_SUP && n->kind != CTRL_SPH;
}

// The entry chosen: its description and kind shown, the record pointed at it.
void phantom_take(HWND dialog, ControlNode* node, bool opening) {
    char name[ELMT_NAME_SIZE] = "";
    GetDlgItemTextA(dialog, IDC_PHANTOM_NODE, name, sizeof name);
    ControlNode* chosen = nullptr;
    for (int32_t i = 1; CtLst && i <= control_node_count && !chosen; i++)
        if (CtLst[i] && CtLst[i]->kind != CTRL_SUP && std::strcmp(CtLst[i]->name, name) == 0) chosen = CtLst[i];
    if (!chosen) return;
    SetDlgItemTextA(dialog, IDC_PHANTOM_DESCRIPTION, chosen->description);
    SetDlgItemTextA(dialog, IDC_PHANTOM_KIND, control_type_names[chosen->kind]);
    if (node->kind == CTRL_SPH) {
        node->input1 = chosen;
        (void)opening;  // the chosen node counts the phantom when the choice is stored
    } else {
        node->number = chosen->number;
    }
}

}  // namespace

INT_PTR CALLBACK PhantomControlDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* node = reinterpret_cast<ControlNode*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
        case WM_INITDIALOG: {
            node = reinterpret_cast<ControlNode*>(lparam);
            SetWindowLongPtrA(dialog, DWLP_USER, lparam);
            window_place_beside_cursor(dialog);
            HWND combo = GetDlgItem(dialog, IDC_PHANTOM_NODE);
            int count = 0, selected = 0;
            for (int32_t i = 1; CtLst && i <= control_node_count; i++) {
                if (!phantom_candidate(CtLst[i])) continue;
                SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(CtLst[i]->name));
                if (node && node->kind == CTRL_SPH && node->input1 &&
                    std::strcmp(node->input1->name, CtLst[i]->name) == 0)
                    selected = count;
                count++;
            }
            if (count > 0 && node) {
                SendMessageA(combo, CB_SETCURSEL, selected, 0);
                phantom_take(dialog, node, true);
            }
            return TRUE;
        }
        case WM_HELP:
            html_help(dialog, help_path, HELP_CONTEXT_COMMAND, HELP_NODE);
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wparam) == IDC_PHANTOM_NODE && HIWORD(wparam) == CBN_SELCHANGE && node) {
                phantom_take(dialog, node, false);
                return TRUE;
            }
            if (LOWORD(wparam) == IDOK) {
                element_dialog_end(dialog, node && node->number != 0 ? 1 : 0);
                return TRUE;
            }
            if (LOWORD(wparam) == IDCANCEL) {
                element_dialog_end(dialog, 0);
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

int phantom_dialog(HWND owner, ControlNode* node) {
    return element_dialog_box(IDD_PHANTOM_CONTROL, owner, PhantomControlDlgProc, reinterpret_cast<LPARAM>(node)) == 1
               ? 1
               : 0;
}
