// Filter elements, filters and kinetic reactions: the model chooser, the element and super
// element dialogs, the three model data dialogs, "Filter Properties" and "Kinetic Reaction Data".
#pragma once

#define IDD_FILTER_PROPERTIES 262
#define IDD_FILTER_ELEMENT 263
#define IDD_FILTER_MODELS 264
#define IDD_FILTER_CEF_DATA 266
#define IDD_FILTER_PF0_DATA 270
#define IDD_FILTER_GF0_DATA 273
#define IDD_SUPER_FILTER 287
#define IDD_KINETIC_REACTION 205

#define IDC_FILTER_CHOICE 2017  // 2017 + model, models 0..3
#define IDC_FILTER_CHART 1448

#define IDC_FE_NAME 3700
#define IDC_FE_AREA 3701
#define IDC_FE_AREA_U 3702
#define IDC_FE_DEPTH 3703
#define IDC_FE_DEPTH_U 3704
#define IDC_FE_DENS 3705
#define IDC_FE_DENS_U 3706
#define IDC_FE_DESC 3707
#define IDC_FE_MASS 3708
#define IDC_FE_MASS_U 3709
#define IDC_FE_DATA 3710

#define IDC_SF_NAME 3720
#define IDC_SF_DESC 3721
#define IDC_SF_PARTS 3722
#define IDC_SF_AVAILABLE 3723
#define IDC_SF_ADD 3724
#define IDC_SF_DELETE 3725
#define IDC_SF_UP 3726
#define IDC_SF_DOWN 3727
#define IDC_SF_EDIT 3728
#define IDC_SF_NEW 3729
#define IDC_SF_TYPE 3730
#define IDC_SF_ELEMENT_DESC 3731

#define IDC_CEF_LIST 3740
#define IDC_CEF_SPECIES 3741
#define IDC_CEF_EFF 3742
#define IDC_CEF_ADD 3743
#define IDC_CEF_REPLACE 3744
#define IDC_CEF_DELETE 3745

#define IDC_PFD_LIST 3750
#define IDC_PFD_SIZE 3751
#define IDC_PFD_SIZE_U 3752
#define IDC_PFD_EFF 3753
#define IDC_PFD_ADD 3754
#define IDC_PFD_DELETE 3755

#define IDC_GF_SPECIES 3760
#define IDC_GF_LIST 3761
#define IDC_GF_LOAD 3762
#define IDC_GF_EFF 3763
#define IDC_GF_BREAK 3764
#define IDC_GF_ADD 3765
#define IDC_GF_DELETE 3766

#define IDC_FP_NUMBER 3780
#define IDC_FP_NAME 3781
#define IDC_FP_DESC 3782
#define IDC_FP_TYPE 3783
#define IDC_FP_LOADS 3784
#define IDC_FP_LOAD 3785
#define IDC_FP_REPLACE 3786
#define IDC_FP_NEW 3787
#define IDC_FP_EDIT 3788
#define IDC_FP_LIBRARY 3789

#define IDC_KR_NAME 3790
#define IDC_KR_DESC 3791
#define IDC_KR_PAIRS 3792
#define IDC_KR_REACTANT 3793
#define IDC_KR_PRODUCT 3794
#define IDC_KR_COEF 3795
#define IDC_KR_ADD 3796
#define IDC_KR_REPLACE 3797
#define IDC_KR_DELETE 3798
