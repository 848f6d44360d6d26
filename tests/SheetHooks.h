// Stand-ins for the property sheets of the building objects, for tests.
// sheets_answer_ok: every sheet answers OK on the record as it came (the data of the record
// do not matter to the test). sheets_define_valid: every sheet answers OK with the data a
// user must give before a save can succeed (a name, an element of the project's lists, a
// system for a supply or return point), or Cancel when the project offers nothing to choose.
#pragma once
#include <cstdio>
#include <cstring>

#include "contaminants/SourceSink.h"
#include "elements/FlowElement.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/ModelFlags.h"
#include "model/ModelList.h"
#include "model/Occupants.h"
#include "model/Paths.h"
#include "model/Sources.h"
#include "model/System.h"
#include "model/Zones.h"

// The hooks as the program left them when first asked (the stand-ins that answer Cancel):
// a fixture puts them back so that no test's sheets answer for the next test.
struct SheetHookSet {
    decltype(zone_sheet_hook) zone;
    decltype(path_sheet_hook) path;
    decltype(css_sheet_hook) css;
    decltype(duct_sheet_hook) duct;
    decltype(junction_sheet_hook) junction;
    decltype(exposure_sheet_hook) exposure;
    decltype(ahs_sheet_hook) ahs;
    decltype(ahs_terminal_sheet_hook) ahs_terminal;
};
inline void sheets_restore_defaults() {
    static const SheetHookSet first{zone_sheet_hook, path_sheet_hook,        css_sheet_hook,
                                    duct_sheet_hook, junction_sheet_hook,    exposure_sheet_hook,
                                    ahs_sheet_hook,  ahs_terminal_sheet_hook};
    zone_sheet_hook = first.zone;
    path_sheet_hook = first.path;
    css_sheet_hook = first.css;
    duct_sheet_hook = first.duct;
    junction_sheet_hook = first.junction;
    exposure_sheet_hook = first.exposure;
    ahs_sheet_hook = first.ahs;
    ahs_terminal_sheet_hook = first.ahs_terminal;
}

inline void sheets_answer_ok() {
    zone_sheet_hook = [](void*, Zone*) { return project_modified = 1, true; };
    path_sheet_hook = [](void*, FlowPath*, int) { return project_modified = 1, true; };
    css_sheet_hook = [](void*, Css*, int) { return project_modified = 1, true; };
    duct_sheet_hook = [](void*, DuctSegment*, int) { return project_modified = 1, true; };
    junction_sheet_hook = [](void*, Junction*, DuctSegment*) { return 1; };
    exposure_sheet_hook = [](void*, OccupantExposure*) { return true; };
    ahs_sheet_hook = [](void*, SimpleAhs*, SimpleAhs*, Zone*, Zone*, FlowPath*, FlowPath*) { return true; };
    ahs_terminal_sheet_hook = [](void*, FlowPath*, int) { return true; };
}

// A name "<prefix><n>" that no zone of the list (zones) or no system (systems) carries yet.
inline void sheet_unused_name(char* out, size_t size, const char* prefix, bool systems) {
    for (int n = 1;; n++) {
        std::snprintf(out, size, "%s%d", prefix, n);
        bool used = false;
        if (systems) {
            for (SimpleAhs* a = ahs_list; a && !used; a = a->next) used = std::strcmp(a->name, out) == 0;
        } else {
            for (int32_t i = 1; i <= zone_count && !used; i++) {
                Zone* z = model_list_at(zone_list, i);
                used = z && std::strcmp(z->name, out) == 0;
            }
        }
        if (!used) return;
    }
}

// The first airflow element that is not a super element, or none.
inline FlowElement* sheet_plain_airflow_element() {
    for (FlowElement* e = afe_list; e; e = e->next)
        if (e->type != FE_SUP_AFE) return e;
    return nullptr;
}

inline void sheets_define_valid() {
    zone_sheet_hook = [](void*, Zone* z) {
        if (!z->name[0]) sheet_unused_name(z->name, 16, "Z", false);
        project_modified = 1;
        return true;
    };
    path_sheet_hook = [](void*, FlowPath* p, int) {
        if (!p->element) p->element = sheet_plain_airflow_element();
        if (!p->element) return false;
        project_modified = 1;
        return true;
    };
    css_sheet_hook = [](void*, Css* css, int) {
        if (!css->element) css->element = cse_list;
        if (!css->element) return false;
        project_modified = 1;
        return true;
    };
    duct_sheet_hook = [](void*, DuctSegment* d, int) {
        if (!d->element) d->element = dfe_list;
        if (!d->element) return false;
        project_modified = 1;
        return true;
    };
    junction_sheet_hook = [](void*, Junction*, DuctSegment*) { return 1; };
    exposure_sheet_hook = [](void*, OccupantExposure*) { return true; };
    ahs_sheet_hook = [](void*, SimpleAhs* ahs, SimpleAhs*, Zone*, Zone*, FlowPath*, FlowPath*) {
        if (!ahs->name[0]) sheet_unused_name(ahs->name, 16, "S", true);
        return true;
    };
    ahs_terminal_sheet_hook = [](void*, FlowPath* p, int) {
        if (!p->ahs) p->ahs = ahs_list;
        return p->ahs != nullptr;
    };
}
