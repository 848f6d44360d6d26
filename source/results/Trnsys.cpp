// The TRNSYS input file.
#include "results/Trnsys.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "project/ProjectName.h"
#include "core/Error.h"
#include "core/Utils.h"
#include "elements/ElementData.h"
#include "elements/FlowElement.h"
#include "model/Levelw.h"
#include "model/Paths.h"
#include "model/Zones.h"
#include "project/Prjinout.h"
#include "model/RunControl.h"
#include "results/ExportFile.h"
#include "schedules/WindProfile.h"

namespace {

const uint16_t SYSTEM_OWN = PATH_AHS_RECIRC | PATH_AHS_OUTDOOR | PATH_AHS_EXHAUST;

bool powerlaw(int type) { return type >= FE_PLR_ORFC && type <= FE_PLR_SHAFT; }

struct Trnsys {
    int32_t Z = 0, N = 0, P = 0;
    std::map<const FlowElement*, int32_t> e_nr;
    std::map<const WindProfile*, int32_t> profile_nr;
    int32_t elements = 0, profiles = 0;
    std::vector<char> outs;  // (N + 1) x (N + 1)

    char& out(int32_t i, int32_t j) { return outs[(size_t)i * (N + 1) + j]; }
    int32_t zone_nr(const Zone* z) const { return !z || z == &ambient_zone || z->number < 1 ? N : z->number; }

    void number() {
        Z = zone_count;
        N = Z + 1;
        for (const WindProfile* w = wind_profile_list; w; w = w->next) profile_nr[w] = ++profiles;
        for (const FlowElement* e = afe_list; e; e = e->next)
            e_nr[e] = powerlaw(e->type) || e->type == FE_DOR_PL2 ? ++elements : 0;
        outs.assign((size_t)(N + 1) * (N + 1), 0);
        for (int32_t i = 1; i <= path_count; i++) {
            const FlowPath* p = PthLst[i];
            if (!p || (p->flags & SYSTEM_OWN)) continue;
            const int32_t a = zone_nr(p->from_zone), b = zone_nr(p->to_zone);
            if (p->flags & PATH_AHS_POINT) {
                out(b, a) = 1;
                P++;
                continue;
            }
            const int type = p->element ? p->element->type : -1;
            if (powerlaw(type) || type == FE_DOR_PL2) {
                out(a, b) = out(b, a) = 1;
                P += type == FE_DOR_PL2 ? 2 : 1;
            } else if (type == FE_FAN_CMF) {
                out(b, a) = 1;
                P++;
            } else {
                ERR_REPORT(SEV_ERROR, "Invalid flow element in path", std::to_string(i).c_str());
            }
        }
    }
};

double height_of(float relHt, const Level* l) { return (double)relHt + (l ? l->refHt : 0.0f); }

const char* level_of(const Zone* z) { return z && z->level ? z->level->name : ""; }

void file_write(FILE* f, Trnsys& t, const char* path) {
    const RunControl& rc = run_control;
    std::fprintf(f, "%d\n", rc.list);
    std::fprintf(f, "%d %d %d %d\n", t.profiles, t.elements, t.N, t.P);
    std::fprintf(f, "%d %g %g %g %d\n", rc.afmaxi, rc.afrelax, rc.afrcnvg, rc.afacnvg, rc.Tadj);
    std::fprintf(f, "%g %g %g\n", steady_weather.Pb, steady_weather.Ws, steady_weather.Wd);

    std::fprintf(f, "%d wind pressure profiles:\n", -999);
    for (const WindProfile* w = wind_profile_list; w; w = w->next) {
        const int rows = w->fit == WIND_FIT_TRIG ? 1 : w->count;
        std::fprintf(f, "%d %d %d\n", t.profile_nr[w], w->fit, rows);
        for (int i = 0; i < rows; i++) {
            if (w->fit == WIND_FIT_LINEAR)
                std::fprintf(f, " %g %g %g %g %g\n", w->angle[i], w->cp[i], 0.0, 0.0, 0.0);
            else if (w->fit == WIND_FIT_SPLINE && w->spline && w->spline[i]) {
                const SplineRowF& r = *w->spline[i];
                std::fprintf(f, " %g %g %g %g %g\n", r.x, r.a, r.b, r.c, r.d);
            } else if (w->fit == WIND_FIT_TRIG && w->trig)
                std::fprintf(f, " %g %g %g %g %g\n", w->trig[0], w->trig[1], w->trig[2], w->trig[3], 0.0);
            else
                std::fprintf(f, " %g %g %g %g %g\n", 0.0, 0.0, 0.0, 0.0, 0.0);
        }
    }

    std::fprintf(f, "%d flow elements:\n", -999);
    for (const FlowElement* e = afe_list; e; e = e->next) {
        const int32_t n = t.e_nr[e];
        if (!n || !e->data) continue;
        const PlrData* d = static_cast<const PlrData*>(e->data);
        std::fprintf(f, "%d %g %g %g\n", n, d->laminar, d->coef, d->expt);
    }

    std::fprintf(f, "%d zones:\n", -999);
    for (int32_t i = 1; i <= t.Z; i++) {
        const Zone* z = ZnLst[i];
        if (!z) continue;
        std::fprintf(f, "%d %d %g %g %g %.3f \n", i, (z->flags & ZONE_VARIABLE_PRESSURE) ? 0 : 1, z->T0, z->P0,
                     z->Vol, height_of(z->relHt, z->level));
    }
    std::fprintf(f, "%d 1 %g 0 0 0\n", t.N, steady_weather.Ta);

    std::fprintf(f, "%d paths:\n", -999);
    int32_t k = 1, q = t.N + 4;
    for (int32_t i = 1; i <= path_count; i++) {
        const FlowPath* p = PthLst[i];
        if (!p || (p->flags & SYSTEM_OWN)) continue;
        const int32_t c = t.zone_nr(p->from_zone), d = t.zone_nr(p->to_zone);
        if (p->flags & PATH_AHS_POINT) {
            std::fprintf(f, "%d %d %d 0.0 0 0 1 %d 0 0.0 0.0 %g\n", k++, c, d, q++, p->Fahs);
            continue;
        }
        const int type = p->element ? p->element->type : -1;
        if (type == FE_FAN_CMF) {
            // The forced flow is the fan's one input; a schedule adds no opening input.
            std::fprintf(f, "%d %d %d 0.0 0 0 1.0 %d 0 0.0 0.0 %g\n", k++, c, d, q++, p->wazm);
            continue;
        }
        const double h = height_of(p->relHt, p->level);
        const int32_t opening = p->schedule ? q++ : 0;
        const int32_t e = p->element ? t.e_nr[p->element] : 0;
        if (!e) ERR_REPORT(SEV_ERROR, "Incorrect element for path number ", std::to_string(i).c_str());
        const int32_t wind = p->wind_profile ? t.profile_nr[p->wind_profile] : 0;
        auto line = [&](int32_t nr, double height, int law) {
            std::fprintf(f, "%d %d %d %.3f %d %d %g %d %d %g %g 1.0\n", nr, c, d, height, law, e, p->mult, opening,
                         wind, p->wPmod, p->wazm);
        };
        if (type == FE_DOR_PL2 && p->element->data) {
            const double half = static_cast<const DorPl2Data*>(p->element->data)->height2 / 2;
            line(k, h + half, 1);
            line(k + 1, h - half, 1);
            k += 2;
        } else if (powerlaw(type)) {
            line(k++, h, type == FE_PLR_QCN ? 2 : type == FE_PLR_FCN ? 3 : 1);
        }
    }

    int32_t outputs = 0;
    for (int32_t i = 1; i <= t.N; i++)
        for (int32_t j = 1; j <= t.N; j++) outputs += t.out(i, j);
    std::fprintf(f, "%d inputs & outputs:\n", -999);
    std::fprintf(f, "%d %d\n", q - 1, outputs);
    int32_t o = 0;
    for (int32_t i = 1; i <= t.N; i++)
        for (int32_t j = 1; j <= t.N; j++)
            if (t.out(i, j)) std::fprintf(f, "%d %d %d\n", ++o, i, j);
    std::fprintf(f, "%d end-of-data\n\n", -999);

    std::fputs("       ********** REQUIRED INPUTS **********\n\n", f);
    for (int32_t i = 1; i <= t.Z; i++)
        if (const Zone* z = ZnLst[i]) std::fprintf(f, "%10d     Temperature of zone %s/%s\n", i, z->name, level_of(z));
    std::fprintf(f, "%10d     Ambient Temperature\n", t.N);
    std::fprintf(f, "%10d     Barometric Pressure\n", t.N + 1);
    std::fprintf(f, "%10d     Wind Speed\n", t.N + 2);
    std::fprintf(f, "%10d     Wind Direction\n", t.N + 3);
    int32_t input = t.N + 4;
    for (int32_t i = 1; i <= path_count; i++) {
        const FlowPath* p = PthLst[i];
        if (!p || (p->flags & SYSTEM_OWN)) continue;
        const Zone *a = p->from_zone, *b = p->to_zone;
        const char* an = a ? a->name : "";
        const char* bn = b ? b->name : "";
        if (p->flags & PATH_AHS_POINT)
            std::fprintf(f, "%10d     System flow from zone %s/%s to zone %s/%s\n", input++, an, level_of(a), bn,
                         level_of(b));
        else if (p->element && p->element->type == FE_FAN_CMF)
            std::fprintf(f, "%10d     Forced flow from zone %s/%s to zone %s/%s\n", input++, an, level_of(a), bn,
                         level_of(b));
        else if (p->schedule)
            std::fprintf(f, "%10d     Adjustable opening from zone %s/%s to zone %s/%s (path %d)\n", input++, an,
                         level_of(a), bn, level_of(b), i);
    }

    std::fputs("\n       ********** AVAILABLE OUTPUTS **********\n\n", f);
    o = 0;
    for (int32_t i = 1; i <= t.N; i++)
        for (int32_t j = 1; j <= t.N; j++) {
            if (!t.out(i, j)) continue;
            const Zone* zi = i < t.N ? ZnLst[i] : nullptr;
            const Zone* zj = j < t.N ? ZnLst[j] : nullptr;
            if (zi && zj)
                std::fprintf(f, "%10d     Flow from zone %s/%s to zone %s/%s\n", ++o, zj->name, level_of(zj), zi->name,
                             level_of(zi));
            else if (zi)
                std::fprintf(f, "%10d     Flow from zone Ambient to zone %s/%s\n", ++o, zi->name, level_of(zi));
            else if (zj)
                std::fprintf(f, "%10d     Flow from zone %s/%s to zone Ambient\n", ++o, zj->name, level_of(zj));
            else
                ++o;
        }
    std::fprintf(f, "\nend of: %s\n", path);
}

void status_text(const std::string& text) {
    if (project_status_text_hook) project_status_text_hook(text.c_str());
}

}  // namespace

int write_trnsys_file() {
    if (project_name[0] == '\0' || project_name[0] == ' ') {
        ERR_REPORT(SEV_ERROR, "Project name must be defined.");
        return 1;
    }
    if (!level_current || level_current->name[0] == '\0' || level_current->name[0] == ' ') {
        ERR_REPORT(SEV_ERROR, "Building level must be defined (F8)");
        return 1;
    }
    status_text(std::string("Creating ") + project_name + ".AIR file");
    char path[PROJECT_PATH_SIZE];
    path_make(path, project_drive, project_dir, project_name, ".air");
    FILE* f = export_file_create(path);
    if (!f) {
        ERR_REPORT(SEV_ERROR, "Could not open TRNSYS file: ", path);
        return 1;
    }
    Trnsys t;
    t.number();
    file_write(f, t, path);
    if (export_file_close(f)) return 1;
    status_text(std::string(project_name) + ".AIR file created");
    return 0;
}
