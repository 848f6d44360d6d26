// The node dialogs of the control kinds: what every one shares (name, description, placement,
// help, OK and Cancel) and the parameter dialogs of the kinds with numbers, times, a values
// file's name or a polynomial.
#pragma once
#include <windows.h>

struct ControlNode;

// 1 when the kind has a dialog here (the generic one included).
int control_param_available(int kind);
// Runs the dialog of the node's kind on the node, whose data designates a scratch block the
// dialog writes into: 1 OK, 0 Cancel, -1 no dialog for the kind.
int control_param_dialog(HWND owner, ControlNode* node);

INT_PTR CALLBACK GenericControlDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK SetControlDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK ModifyControlDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK HysteresisDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK BandSwitchDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK ProportionalControlDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK PiControlDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK MultipleInputsDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK ExponentialDelayDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK RunningAverageDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK ValuesFileControlDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK PolynomialControlDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK ScheduledControlDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK ScheduleDelayDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK ReportControlDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK SensorDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK PathSensorDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK TerminalSensorTypeDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

// The sensor dialog for what the node (kind 0, data designating a scratch sensor block) senses:
// "Sensor (path or duct)" for paths, ducts and a terminal's flow, else "Sensor (zone,
// junction, or occupant)". 1 OK, 0 Cancel.
int sensor_dialog(HWND owner, ControlNode* node);
// "Terminal Sensor Type": 0 mass fraction, temperature and gage pressure; 1 flow rate and
// pressure drop; 2 Cancel.
int terminal_sensor_type(HWND owner);

// Fills the combo with the values file's names in file order and selects the current name
// (a name beginning with a blank is listed first); the first entry without a match. Returns
// the number of entries.
struct ValuesFileInfo;
int value_name_combo_fill(HWND combo, const ValuesFileInfo* info, const char* current);
// Lists, in list order, the project's day schedules that are ramps of the side (a current name
// beginning with a blank first) and selects the current one, else the first. Returns the count.
int ramp_schedule_combo_fill(HWND combo, const char* current, int rising);

INT_PTR CALLBACK PhantomControlDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// "Phantom Control" on the record: a plain phantom's number becomes the chosen node's, a super
// phantom's input 1 the chosen node. 1 when OK ended with a node chosen, else 0.
int phantom_dialog(HWND owner, ControlNode* node);
