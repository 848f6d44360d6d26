// "Control Element Types": one radio button per chooser kind (1223 + kind, kinds 0-48).
#define IDD_CONTROL_TYPES 225
#define IDC_CTRL_TYPE_FIRST 1223
#define IDC_CTRL_TYPE_LAST 1271

// "Generic Control": the node's name and description.
#define IDD_GENERIC_CONTROL 226
#define IDC_CTRL_NAME 1161
#define IDC_CTRL_DESCRIPTION 1159

// Parameter dialogs of the node kinds; name and description as above.
#define IDD_SET_CONTROL 228
#define IDD_MODIFY_CONTROL 229
#define IDD_HYSTERESIS 230
#define IDD_BAND_SWITCH 232
#define IDD_PROPORTIONAL_CONTROL 233
#define IDD_PI_CONTROL 234
#define IDD_MULTIPLE_INPUTS 238
#define IDD_VALUES_FILE_CONTROL 244
#define IDD_EXPONENTIAL_DELAY 247
#define IDD_RUNNING_AVERAGE 248
#define IDD_POLYNOMIAL_CONTROL 315
#define IDC_CTRL_VALUE 1197  // constant value; hysteresis slack
#define IDC_CTRL_OFFSET 1198
#define IDC_CTRL_GAIN 1874
#define IDC_CTRL_BAND 1875
#define IDC_CTRL_KI 1876
#define IDC_CTRL_KP 1877
#define IDC_CTRL_INPUT_COUNT 1889
#define IDC_CTRL_VALUE_NAME 1939
#define IDC_CTRL_VALUES_PATH 2273
#define IDC_CTRL_VALUES_DESCRIPTION 2274
#define IDC_CTRL_SPAN_HOURS 2248  // minutes and seconds follow
#define IDC_CTRL_RISE_HOURS 2290
#define IDC_CTRL_FALL_HOURS 2293
#define IDC_CTRL_POLY_LIST 1271
#define IDC_CTRL_POLY_REPLACE 1420
#define IDC_CTRL_POLY_VALUE 2343
#define IDC_CTRL_POLY_ORDER 2344

// Sensors: zone, junction or occupant; path or duct; the terminal's choice between the two.
#define IDD_SENSOR_ZONE 236
#define IDD_SENSOR_PATH 237
#define IDD_TERMINAL_SENSOR_TYPE 282
#define IDC_SNS_TEMPERATURE 1223
#define IDC_SNS_MASS_FRACTION 1224
#define IDC_SNS_GAGE_PRESSURE 1225
#define IDC_SNS_OCCUPANCY 1226
#define IDC_SNS_SPECIES 1880
#define IDC_SNS_FLOW 1881
#define IDC_SNS_DROP 1882
#define IDC_SNS_TIME_CONSTANT 2267
#define IDC_SNS_CELL 2069
#define IDC_SNS_AVERAGE 2070
#define IDC_SNS_X 1014
#define IDC_SNS_Y 1015
#define IDC_SNS_Z 1016
#define IDC_SNS_UNITS 1439
#define IDC_SNS_TERMINAL_NODE 2070
#define IDC_SNS_TERMINAL_FLOW 2071

// Select Continuous / Discrete Values File.
#define IDD_SELECT_CVF 246
#define IDD_SELECT_DVF 249
#define IDC_VF_PATH 1131
#define IDC_VF_DESCRIPTION 1279
#define IDC_VF_LAST 1820
#define IDC_VF_FIRST 1821
#define IDC_VF_CLEAR 1945
#define IDC_VF_BROWSE 1946

// Scheduled Control Signal; Signal Delay by Schedule.
#define IDD_SCHEDULE_CONTROL 227
#define IDD_SCHEDULE_DELAY 245
#define IDC_SCH_NONE 2071
#define IDC_SCH_TEMPERATURE 2072
#define IDC_RISE_COMBO 1943
#define IDC_RISE_EDIT 1940
#define IDC_RISE_NEW 1941
#define IDC_RISE_LIBRARY 1942
#define IDC_RISE_DESCRIPTION 1944
#define IDC_FALL_COMBO 1376
#define IDC_FALL_EDIT 1089
#define IDC_FALL_NEW 1090
#define IDC_FALL_LIBRARY 1947
#define IDC_FALL_DESCRIPTION 1125

// Report Control Signal.
#define IDD_REPORT_CONTROL 231
#define IDC_RPT_HEADER 1162
#define IDC_RPT_UNITS 1163
#define IDC_RPT_RESET 1222
#define IDC_RPT_GAIN 1879
#define IDC_RPT_DEFAULT_UNITS 1885
