// "Building Check Problems": a modeless pop-up with the list of problems of the last check.
#define IDD_BUILDING_CHECK 305
#define IDC_CHECK_LIST 2286
#define IDC_CHECK_RERUN 2
#define IDC_CHECK_RUN 3
