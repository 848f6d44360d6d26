// Identifiers of the resource script.
//
// The main menu, its reduced variant, the pop-up menus, the accelerator tables, the
// program icon and the cell pointers are named resources, loaded by their names:
// menus "VOZORAR2", "VOZORAR2_DISABLED", "POPMENU1" .. "POPMENU4"; accelerator tables
// "VOZORAR2", "VOZORAR2_DISABLED", "VOZORAR2_DISABLED_2"; icon "VOZORAR2"; cursors
// "IDC_CELL1", "IDC_CELL2", "IDC_CELL3", "IDC_CELL4", "IDC_CELL5", "IDC_CELL8",
// "IDC_CELL16". None of those names may be defined here.
#pragma once

// Child windows of the main window.
#define ID_ZAROREDAZ_WINDOW 4
#define ID_TOOLBAR 104
#define ID_STATUS_BAR 4059

// Bitmaps and icons.
#define IDB_TOOLBAR 104  // 18 images of 16 x 15 pixels side by side
#define IDI_SMALL_OPENING 308
#define IDI_LARGE_OPENING 309
#define IDB_ARROW_UP 316  // arrow pictures, each as a bitmap and as an icon
#define IDB_ARROW_DOWN 317
#define IDB_ARROW_LEFT 318
#define IDB_ARROW_RIGHT 319
#define IDI_ARROW_UP 316
#define IDI_ARROW_DOWN 317
#define IDI_ARROW_LEFT 318
#define IDI_ARROW_RIGHT 319

// Toolbar buttons; each one's tooltip is the string of the same identifier.
#define IDTB_NEW_PROJECT 1
#define IDTB_OPEN_PROJECT 2
#define IDTB_SAVE_PROJECT 3
#define IDTB_CUT 4
#define IDTB_COPY 5
#define IDTB_PASTE 6
#define IDTB_DRAW_WALLS 8
#define IDTB_DRAW_BOXES 9
#define IDTB_DRAW_DUCTS 10
#define IDTB_DRAW_LINKS 11
#define IDTB_DELETE_BOX 12
#define IDTB_DELETE_REGION 13
#define IDTB_LEVEL_UP 14
#define IDTB_LEVEL_DOWN 15
#define IDTB_LARGER_CELLS 42
#define IDTB_SMALLER_CELLS 43
#define IDTB_FIND 44
#define IDTB_REPLACE 45

// File menu.
#define IDM_RECENT_FIRST 70  // 70 + index of the entry in the recent projects list
#define IDM_RECENT_LAST 79
#define IDM_NEW_PROJECT 100
#define IDM_OPEN_PROJECT 101
#define IDM_SAVE_PROJECT 102
#define IDM_SAVE_PROJECT_AS 103
#define IDM_EXIT 106
#define IDM_PROJECT_DESCRIPTION 251
#define IDM_SAVE_BITMAP 4074
#define IDM_RECENT_NONE 4106  // the "none" item of an empty recent projects list
#define IDM_FILE_CVF 4134
#define IDM_FILE_DVF 4145
#define IDM_FILE_CTM 4146
#define IDM_FILE_PLD 4147
#define IDM_FILE_WEATHER 4148
#define IDM_FILE_WPC 4149
#define IDM_FILE_BAL 4150
#define IDM_FILE_VAL 4151
#define IDM_FILE_ACH 4152
#define IDM_FILE_AGE 4153
#define IDM_FILE_EBW 4154
#define IDM_FILE_CONTROLS_LOG 4155
#define IDM_FILE_CBW 4159
#define IDM_FILE_CSM 4160
#define IDM_FILE_SOLVER_LOG 4161
#define IDM_FILE_PROGRAM_LOG 4163
#define IDM_SAVE_V21 4178  // the older-format copies have no menu item or key
#define IDM_SAVE_V20 4181
#define IDM_SAVE_V10 4184

// Edit menu.
#define IDM_CUT 201
#define IDM_COPY 202
#define IDM_PASTE 203
#define IDM_FIND 204
#define IDM_REPLACE 205
#define IDM_DELETE 4030
#define IDM_DELETE_NETWORK 4116

// View menu.
#define IDM_LARGER_ICONS 252
#define IDM_SMALLER_ICONS 253
#define IDM_FLOATING_STATUS 285
#define IDM_DUCT_COLORING 293
#define IDM_COLOR_DUCTS 294
#define IDM_NORMAL_MODE 300
#define IDM_RESULTS_MODE 301
#define IDM_WIND_PRESSURE_MODE 302
#define IDM_NEXT_STEP 4034
#define IDM_PREVIOUS_STEP 4035
#define IDM_LAST_STEP 4036
#define IDM_FIRST_STEP 4037
#define IDM_OPTIONS 4053
#define IDM_RESULTS_DISPLAY 4061
#define IDM_CONTROL_LINKS 4071
#define IDM_COLOR_ZONES 4088
#define IDM_JUMP_AHEAD 4111
#define IDM_JUMP_BACK 4112
#define IDM_GO_TO_DATE 4113
#define IDM_WIND_TYPE_WPC 4120
#define IDM_WIND_TYPE_WEATHER 4121
#define IDM_WIND_TYPE_USER 4122
#define IDM_NAVIGATOR 4165

// Level menu.
#define IDM_REVEAL_BELOW 400
#define IDM_EDIT_LEVEL 401
#define IDM_DELETE_LEVEL 402
#define IDM_COPY_LEVEL 403
#define IDM_INSERT_ABOVE 404
#define IDM_INSERT_BELOW 405
#define IDM_PASTE_ABOVE 406
#define IDM_PASTE_BELOW 407
#define IDM_LEVEL_UP 408
#define IDM_LEVEL_DOWN 409
#define IDM_LEVEL_TOP 410
#define IDM_LEVEL_BOTTOM 411
#define IDM_LEVEL_GO_TO 412
#define IDM_CHECK_LEVEL 4027

// Tools menu.
#define IDM_DRAW_WALLS 4011
#define IDM_DRAW_BOXES 4012
#define IDM_DRAW_LINKS 4014
#define IDM_DRAW_DUCTS 4015
#define IDM_DELETE_BOX 4097
#define IDM_DELETE_REGION 4099
#define IDM_DELETE_BY_COORDS 4102
#define IDM_ICON_ZONE 4040  // first item of the Draw Icon submenu
#define IDM_ICON_PHANTOM 4041
#define IDM_ICON_AMBIENT 4042
#define IDM_ICON_PATH 4043
#define IDM_ICON_AHS 4044
#define IDM_ICON_SUPPLY 4045
#define IDM_ICON_RETURN 4046
#define IDM_ICON_SOURCE 4047
#define IDM_ICON_EXPOSURE 4048
#define IDM_ICON_NOTE 4049

// Data menu.
#define IDM_SUPER_ELEMENTS 257
#define IDM_CONTAMINANTS 4017
#define IDM_AIRFLOW_ELEMENTS 4018
#define IDM_SOURCE_SINKS 4019
#define IDM_DUCT_ELEMENTS 4020
#define IDM_WIND_PROFILES 4055
#define IDM_FILTERS 4056
#define IDM_KINETIC_REACTIONS 4057
#define IDM_OCCUPANCY_SCHEDULES 4058
#define IDM_WEEK_DIMENSIONLESS 4067
#define IDM_WEEK_TEMPERATURE 4068
#define IDM_DAY_DIMENSIONLESS 4069
#define IDM_DAY_TEMPERATURE 4070
#define IDM_SPECIES 4073
#define IDM_SELECT_CVF 4077
#define IDM_SELECT_DVF 4078

// Weather and Simulation menus.
#define IDM_SIM_PARAMETERS 4022
#define IDM_CREATE_INPUT_FILE 4024
#define IDM_RUN_SIMULATION 4026
#define IDM_WEATHER_DATA 4029
#define IDM_EXPORT_RESULTS 4038
#define IDM_PLOT_CONTAMINANTS 4051
#define IDM_PLOT_AIRFLOW 4052
#define IDM_SHAFT_REPORT 4054
#define IDM_PLOT_EXPOSURE 4060
#define IDM_CREATE_TRNSYS 4062
#define IDM_CREATE_WPC 4075

// Help menu.
#define IDM_HELP_CONTENTS 900
#define IDM_ABOUT 904

// The greyed top items of the reduced menu "VOZORAR2_DISABLED".
#define IDM_OFF_FILE 4901
#define IDM_OFF_EDIT 4902
#define IDM_OFF_VIEW 4903
#define IDM_OFF_LEVEL 4904
#define IDM_OFF_TOOLS 4905
#define IDM_OFF_WEATHER 4906
#define IDM_OFF_SIMULATION 4907

// ZaroreDaz pop-up menus "POPMENU1" (icons) and "POPMENU2" .. "POPMENU4" (plots).
#define IDM_POP_AMBIENT 4001
#define IDM_POP_PHANTOM 4002
#define IDM_POP_PATH 4003
#define IDM_POP_ZONE 4004
#define IDM_POP_AHS 4005
#define IDM_POP_SUPPLY 4006
#define IDM_POP_RETURN 4007
#define IDM_POP_SOURCE 4008
#define IDM_POP_EXPOSURE 4009
#define IDM_POP_NOTE 4010
#define IDM_POP_PLOT_CONTAMINANTS 4192
#define IDM_POP_PLOT_AIRFLOW 4193
#define IDM_POP_PLOT_EXPOSURE 4196

// Color Picker: radio button 2100 + n and square 2140 + n of colour number n; 2099 the default.
#define IDD_COLOR_PICKER 290
#define IDC_COLOR_DEFAULT 2099
#define IDC_COLOR_FIRST 2100
#define IDC_COLOR_SQUARE_FIRST 2140

// About box "AboutBox": the dates of the program file and of the solver file.
#define IDC_ABOUT_PROGRAM_DATE 1951
#define IDC_ABOUT_SOLVER_DATE 1952

// Open dialog preview: template 250 below the file list with the first two lines of the file.
#define IDD_FILE_PREVIEW 250
#define IDC_PREVIEW_VERSION 1960
#define IDC_PREVIEW_DESCRIPTION 1961

// "Annotation" (also the Project Description): one edit of 70 characters.
#define IDD_ANNOTATION 101
#define IDC_ANNOTATION_TEXT 1170

// "Level Data".
#define IDD_LEVEL_DATA 113
#define IDC_LEVEL_LIST 1271
#define IDC_LEVEL_HEADING 1272
#define IDC_LEVEL_GO_TO 2224
#define IDC_LEVEL_REPLACE 1420
#define IDC_LEVEL_NAME 1161
#define IDC_LEVEL_UNITS 1481
#define IDC_LEVEL_ELEVATION 1078
#define IDC_LEVEL_HEIGHT 1163

// "Revuzi Derazuver": a sizable pop-up with both scroll bars and no controls; the window sizes
// itself from the grid when it opens.
#define IDD_NAVIGATOR 310

#include "Check.h"
#include "Chart.h"
#include "ElemDlg.h"
#include "Find.h"
#include "ObjectSheets.h"
#include "ZonePathSheets.h"
#include "Draw.h"
#include "Results.h"
#include "Library.h"
#include "RunCtl.h"
#include "Exports.h"
#include "Control.h"
#include "Schedules.h"
#include "Wind.h"
#include "Species.h"
#include "SourceSink.h"
#include "Filters.h"
#include "Plots.h"
