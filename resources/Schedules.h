// Day, week, occupancy and occupant week schedule dialogs.
#pragma once

// "Day Schedule".
#define IDD_DAY_SCHEDULE 160
#define IDC_DAY_NAME 1161
#define IDC_DAY_DESC 1159
#define IDC_DAY_RECTANGULAR 1368
#define IDC_DAY_TRAPEZOIDAL 1369
#define IDC_DAY_HOURS 2248
#define IDC_DAY_MINUTES 2249
#define IDC_DAY_SECONDS 2250
#define IDC_DAY_VALUE 1197
#define IDC_DAY_UNITS 1870
#define IDC_DAY_LIST 1271
#define IDC_DAY_INSERT 1372
#define IDC_DAY_DELETE 1373
#define IDC_DAY_PLOT 1380

// "Week Schedule" and "Occupant Week Schedule" (which has no name, units, library or plot).
#define IDD_WEEK_SCHEDULE 161
#define IDD_OCCUPANT_WEEK 206
#define IDC_WEEK_NAME 1374
#define IDC_WEEK_UNITS 1872
#define IDC_WEEK_DESC 1373
#define IDC_WEEK_DAYS 1271
#define IDC_WEEK_AVAILABLE 1377
#define IDC_WEEK_REPLACE 1371
#define IDC_WEEK_EDIT_DAY 1366
#define IDC_WEEK_NEW_DAY 1367
#define IDC_WEEK_LIBRARY 1795
#define IDC_WEEK_PLOT 1280

// "Occupancy Day Schedule".
#define IDD_OCCUPANCY_SCHEDULE 288
#define IDC_OCS_NAME 1161
#define IDC_OCS_DESC 1159
#define IDC_OCS_LIST 1271
#define IDC_OCS_HOURS 2248
#define IDC_OCS_MINUTES 2249
#define IDC_OCS_SECONDS 2250
#define IDC_OCS_LEVEL 1493
#define IDC_OCS_ZONE 1494
#define IDC_OCS_X 1014
#define IDC_OCS_Y 1015
#define IDC_OCS_H 1016
#define IDC_OCS_UNITS 1439
#define IDC_OCS_P1X 2092
#define IDC_OCS_P1Y 2093
#define IDC_OCS_P1H 2094
#define IDC_OCS_P2X 2095
#define IDC_OCS_P2Y 2096
#define IDC_OCS_P2H 2097
#define IDC_OCS_INSERT 1372
#define IDC_OCS_DELETE 1373
