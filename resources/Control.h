// "Control Element Types": one radio button per chooser kind (1223 + kind, kinds 0-48).
#define IDD_CONTROL_TYPES 225
#define IDC_CTRL_TYPE_FIRST 1223
#define IDC_CTRL_TYPE_LAST 1271

// "Generic Control": the node's name and description.
#define IDD_GENERIC_CONTROL 226
#define IDC_CTRL_NAME 1161
#define IDC_CTRL_DESCRIPTION 1159
