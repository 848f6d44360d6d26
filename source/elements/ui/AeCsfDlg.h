// Cubic-spline model dialog "Cubic Spline Fit AFE Data" with its points list and chart.
#pragma once

#include "elements/ElementData.h"
#include "elements/FlowElement.h"

// New spline element of `type` (23..26 airflow, 37..40 duct): 1 OK (type and a new data
// block set), 0 Cancel.
int csf_new(FlowElement* element, FlowElement** list, void* owner, int type);
// Edits the element's points: 1 OK (data points at a new block), 0 Cancel (unchanged).
int csf_edit(FlowElement* element, FlowElement** list, void* owner, int type);
// Type the next dialog works for.
void csf_dialog_type(int type);

// Puts the handlers of types 23..26 into afe_new_handlers / afe_edit_handlers.
void csf_dialogs_install();
