// "Delete by ZaroreDaz Coordinates": the rows and columns of points A and B, and the largest
// row and column of the grid.
#define IDD_DELETE_BY_COORDS 295
#define IDC_DELCOORD_A_ROW 2221
#define IDC_DELCOORD_A_COL 2222
#define IDC_DELCOORD_B_ROW 2223
#define IDC_DELCOORD_B_COL 2224
#define IDC_DELCOORD_MAX_ROW 2225
#define IDC_DELCOORD_MAX_COL 2226

// "Multiple Icon Deletion Options": the kinds to delete and the levels to delete them from.
#define IDD_ICON_DELETION 296
#define IDC_DELOPT_WALL 2250
#define IDC_DELOPT_ZONE 2251
#define IDC_DELOPT_PATH 2252
#define IDC_DELOPT_AHS 2253
#define IDC_DELOPT_SUPPLY 2254
#define IDC_DELOPT_RETURN 2255
#define IDC_DELOPT_DUCT 2256
#define IDC_DELOPT_SOURCE 2257
#define IDC_DELOPT_OCCUPANT 2258
#define IDC_DELOPT_CONTROL 2259
#define IDC_DELOPT_NOTE 2260
#define IDC_DELOPT_ALL_ICONS 2261
#define IDC_DELOPT_ALL_LEVELS 2262
#define IDC_DELOPT_LEVELS 1271

// "Duct System Coloring": the fans of the project and the colours of their systems.
#define IDD_DUCT_COLORING 293
#define IDC_DUCTCOL_LIST 1271
#define IDC_DUCTCOL_INLET_COLOR 2201
#define IDC_DUCTCOL_OUTLET_COLOR 2202
#define IDC_DUCTCOL_FAN_COLOR 2203
#define IDC_DUCTCOL_OUTLET 2206
#define IDC_DUCTCOL_INLET 2207
#define IDC_DUCTCOL_STARTING_FAN 2210
#define IDC_DUCTCOL_ALL_FANS 2211
#define IDC_DUCTCOL_CONTINUE 2212
#define IDC_DUCTCOL_STOP 2213
#define IDC_DUCTCOL_SET 2180
#define IDC_DUCTCOL_HEADING 2214
