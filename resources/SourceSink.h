// Source/sink elements: the model chooser, the model dialogs, the super element dialog and the
// two pages of the placed source/sink's sheet.
#pragma once

#define IDD_CSE_MODELS 136
#define IDC_CSE_CHOICE 2000  // 2000 + kind, kinds 0..10

// Model dialogs (one template per kind, common controls).
#define IDD_CSE_CCF 137
#define IDD_CSE_CUT 138
#define IDD_CSE_PRS 139
#define IDD_CSE_EDS 140
#define IDD_CSE_BLS 141
#define IDD_CSE_BRS 219
#define IDD_CSE_DRS 257
#define IDD_CSE_DVS 271
#define IDD_CSE_PLM 297
#define IDD_CSE_PKM 298
#define IDC_CSM_NAME 3500
#define IDC_CSM_DESC 3501
#define IDC_CSM_SPECIES 3502
#define IDC_CSM_V1 3510  // value edits 3510..3513
#define IDC_CSM_U1 3520  // units combos 3520..3523

#define IDD_CSE_SUPER 300
#define IDC_CSS_NAME 3530
#define IDC_CSS_DESC 3531
#define IDC_CSS_PARTS 2252
#define IDC_CSS_AVAILABLE 2254
#define IDC_CSS_ADD 3532
#define IDC_CSS_REMOVE 3533
#define IDC_CSS_EDIT 3534
#define IDC_CSS_NEW 3535
#define IDC_CSS_SPECIES 3536
#define IDC_CSS_MODEL 3537
#define IDC_CSS_ELEMENT_DESC 3538

// "Source/sink Properties": page 1 (element) and page 2 (multiplier, schedule, location).
#define IDD_CSS_PAGE1 134
#define IDD_CSS_PAGE2 135
#define IDC_CSP_NUMBER 3540
#define IDC_CSP_EDIT 1233
#define IDC_CSP_NEW 1234
#define IDC_CSP_DESC 1236
#define IDC_CSP_ELEMENT 1237
#define IDC_CSP_LIBRARY 3541
#define IDC_CSP_MODEL 3542
#define IDC_CSP_FORMULA 3543
#define IDC_CSP_PNAMES 3544
#define IDC_CSP_PVALUES 3545
#define IDC_CSP_PUNITS 3546
#define IDC_CSP_SPECIES 3547
#define IDC_CSP_MULT 3550
#define IDC_CSP_CC0 3551
#define IDC_CSP_CC0_UNITS 3552
#define IDC_CSP_XMIN 3553
#define IDC_CSP_YMIN 3554
#define IDC_CSP_HMIN 3555
#define IDC_CSP_XMAX 3556
#define IDC_CSP_YMAX 3557
#define IDC_CSP_HMAX 3558
#define IDC_CSP_LUNITS 3559
