// Stand-ins of the fan and cubic-spline model dialogs until they are built: every dialog
// answers Cancel and nothing is installed.
#include "elements/AeCsfDlg.h"
#include "elements/AeFanDlg.h"

int fan_cmf_new(FlowElement*, FlowElement**, void*) { return 0; }
int fan_cvf_new(FlowElement*, FlowElement**, void*) { return 0; }
int fan_fan_new(FlowElement*, FlowElement**, void*) { return 0; }
int fan_cmf_edit(FlowElement*, FlowElement**, void*) { return 2; }
int fan_cvf_edit(FlowElement*, FlowElement**, void*) { return 2; }
int fan_fan_edit(FlowElement*, FlowElement**, void*) { return 2; }
int fan_performance_edit(FanData*, void*) { return 0; }
void fan_dialogs_install() {}
void csf_dialog_type(int) {}
void csf_dialogs_install() {}
