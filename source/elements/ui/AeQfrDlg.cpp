#include <windows.h>

#include "elements/ui/AeQfrDlg.h"

#include <cstddef>

#include "VORODID.h"
#include "core/Units.h"
#include "elements/ui/AePlrDlg.h"
#include "elements/ElementData.h"

namespace {

constexpr float NONE = -999.0f;
constexpr int16_t DIMLESS = UNITS_DIMENSIONLESS;
#define AT(T, f) (int16_t) offsetof(T, f)
#define N(a) (int)(sizeof a / sizeof a[0])

// Each coefficient takes 0 (a new element's, which Tab leaves as it is); OK wants one above 0.
const AfeField AB_FIELDS[] = {
    {IDC_EMD_E1, 0, DIMLESS, AT(QfrData, a), -1, NONE, NONE, false},
    {IDC_EMD_E2, 0, DIMLESS, AT(QfrData, b), -1, NONE, NONE, false},
};
const AfeField CRACK_FIELDS[] = {
    {IDC_EMD_E1, IDC_EMD_U1, UNITS_LENGTH, AT(QfrCrackData, length), AT(QfrCrackData, unit_length), NONE,
     NONE, false},
    {IDC_EMD_E2, IDC_EMD_U2, UNITS_LENGTH, AT(QfrCrackData, width), AT(QfrCrackData, unit_width), NONE, NONE,
     false},
    {IDC_EMD_E3, IDC_EMD_U3, UNITS_LENGTH, AT(QfrCrackData, depth), AT(QfrCrackData, unit_depth), NONE, NONE,
     false},
    {IDC_EMD_E4, 0, DIMLESS, AT(QfrCrackData, bends), -1, 0.0f, NONE, true},
};
const AfeField TEST2_FIELDS[] = {
    {IDC_EMD_E1, IDC_EMD_U1, UNITS_PRESSURE_DIFFERENCE, AT(QfrTest2Data, dp1), AT(QfrTest2Data, unit_dp1),
     0.0f, NONE, false},
    {IDC_EMD_E2, IDC_EMD_U2, UNITS_MASS_FLOW_RATE, AT(QfrTest2Data, flow1), AT(QfrTest2Data, unit_flow1),
     0.0f, NONE, false},
    {IDC_EMD_E3, IDC_EMD_U3, UNITS_PRESSURE_DIFFERENCE, AT(QfrTest2Data, dp2), AT(QfrTest2Data, unit_dp2),
     0.0f, NONE, false},
    {IDC_EMD_E4, IDC_EMD_U4, UNITS_MASS_FLOW_RATE, AT(QfrTest2Data, flow2), AT(QfrTest2Data, unit_flow2),
     0.0f, NONE, false},
};

const AfeDialogForm QAB{IDD_QFR_QAB, 1126, QfrQabDlgProc, 23, 25, AB_FIELDS, N(AB_FIELDS)};
const AfeDialogForm FAB{IDD_QFR_FAB, 1127, QfrFabDlgProc, 23, 25, AB_FIELDS, N(AB_FIELDS)};
const AfeDialogForm CRACK{IDD_QFR_CRACK, 1128, QfrCrackDlgProc, 0, 0, CRACK_FIELDS, N(CRACK_FIELDS)};
const AfeDialogForm TEST2{IDD_QFR_TEST2, 1129, QfrTest2DlgProc, 23, 25, TEST2_FIELDS, N(TEST2_FIELDS)};

}  // namespace

AFE_MODEL_DIALOG(QfrQabDlgProc, QAB, qfr_qab, FE_QFR_QAB)
AFE_MODEL_DIALOG(QfrFabDlgProc, FAB, qfr_fab, FE_QFR_FAB)
AFE_MODEL_DIALOG(QfrCrackDlgProc, CRACK, qfr_crack, FE_QFR_CRACK)
AFE_MODEL_DIALOG(QfrTest2DlgProc, TEST2, qfr_test2, FE_QFR_TEST2)

void qfr_dialogs_install() {
    afe_new_handlers[FE_QFR_QAB] = qfr_qab_new;
    afe_edit_handlers[FE_QFR_QAB] = qfr_qab_edit;
    afe_new_handlers[FE_QFR_FAB] = qfr_fab_new;
    afe_edit_handlers[FE_QFR_FAB] = qfr_fab_edit;
    afe_new_handlers[FE_QFR_CRACK] = qfr_crack_new;
    afe_edit_handlers[FE_QFR_CRACK] = qfr_crack_edit;
    afe_new_handlers[FE_QFR_TEST2] = qfr_test2_new;
    afe_edit_handlers[FE_QFR_TEST2] = qfr_test2_edit;
}
