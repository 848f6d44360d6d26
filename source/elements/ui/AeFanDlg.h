// Fan and forced-flow model dialogs and the "Fan Performance" dialog with its chart.
#pragma once

#include "elements/ElementData.h"
#include "elements/FlowElement.h"

// New handlers of types 20..22: nonzero unless the user cancelled; on OK they set the
// element's type and give it a new data block.
int fan_cmf_new(FlowElement* element, FlowElement** list, void* owner);
int fan_cvf_new(FlowElement* element, FlowElement** list, void* owner);
int fan_fan_new(FlowElement* element, FlowElement** list, void* owner);
// Edit handlers of types 20..22 on the working copies of afe_edit: 1 OK, 2 Cancel.
int fan_cmf_edit(FlowElement* element, FlowElement** list, void* owner);
int fan_cvf_edit(FlowElement* element, FlowElement** list, void* owner);
int fan_fan_edit(FlowElement* element, FlowElement** list, void* owner);

// "Fan Performance" on the data: 1 OK (data updated), 0 Cancel (data unchanged).
int fan_performance_edit(FanData* data, void* owner);

// Puts the handlers of types 20..22 into afe_new_handlers / afe_edit_handlers.
void fan_dialogs_install();
