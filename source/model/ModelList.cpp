// Numbered lists of building objects: the parts shared by every kind.
#include "model/ModelList.h"

#include <string>

#include "core/Error.h"

PoolBlock* project_pool = nullptr;

int16_t default_units = 0;
int16_t default_flow_units = 0;
float default_temperature = 293.15f;
int16_t temperature_unit = 0;

void model_defaults_reset() {
    default_units = 0;
    default_flow_units = 0;
    default_temperature = 293.15f;
    temperature_unit = 0;
}

void (*model_repaint_hook)() = nullptr;

void (*model_clip_release_hook)(int32_t kind, int32_t number) = nullptr;

void* project_record_alloc(size_t size, const char* tag) {
    if (!project_pool) project_pool = pool_create(PROJECT_POOL_BLOCK, "block");
    return pool_alloc(&project_pool, size, tag);
}

void project_pool_release() {
    if (project_pool) project_pool = pool_free(project_pool, "block");
}

void model_list_report_missing(const ModelListKind& kind, int32_t number) {
    std::string n = std::to_string(number);
    const char* text = kind.get_error ? kind.get_error : "Could not get record ";
    error_report(SEV_ERROR, __FILE__, __LINE__, text, n.c_str(),
                 kind.get_error_suffix ? kind.get_error_suffix : "", "");
}

void model_list_report_bad_number(const ModelListKind& kind, int32_t number) {
    std::string n = std::to_string(number);
    error_report(SEV_ERROR, __FILE__, __LINE__, "Invalid number for ", kind.array_tag, ": ", n.c_str(), "");
}

void model_list_clip_release(const ModelListKind& kind, int32_t number) {
    if (kind.clip_kind != CLIP_KIND_NONE && model_clip_release_hook)
        model_clip_release_hook(kind.clip_kind, number);
}
