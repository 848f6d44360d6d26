// Copies of the project as version 2.1 and 2.0 files: the feature check, the sections that
// differ from the current form, and the copy through the scratch file.
#include "project/PrjSave21.h"

#include <cstring>
#include <string>
#include <vector>

#include "contaminants/ControlNode.h"
#include "contaminants/Filter.h"
#include "contaminants/Kinetic.h"
#include "contaminants/SourceSink.h"
#include "contaminants/Species.h"
#include "core/Error.h"
#include "core/FileReplace.h"
#include "core/Parse.h"
#include "core/Reader.h"
#include "core/Utils.h"
#include "elements/FlowElement.h"
#include "model/Azimuth.h"
#include "model/Control.h"
#include "model/Contssw.h"
#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/Levelw.h"
#include "model/ModelList.h"
#include "model/Notes.h"
#include "model/Occupants.h"
#include "model/Paths.h"
#include "model/Sources.h"
#include "model/System.h"
#include "model/Zones.h"
#include "project/ContamSections.h"
#include "project/ElemSections.h"
#include "project/LevelSections.h"
#include "project/ObjSections.h"
#include "project/PrjSave.h"
#include "project/Prjinout.h"
#include "model/Prjpack.h"
#include "model/RunControl.h"
#include "project/SchedSections.h"
#include "project/SharedWriters.h"
#include "schedules/Schedules.h"
#include "schedules/WindProfile.h"
#include "zaroredaz/Layers.h"

namespace {

template <class T>
int32_t num(const T* p) {
    return p ? (int32_t)p->number : 0;
}
int32_t zone_num(const Zone* z) { return z == &ambient_zone ? -1 : num(z); }
// ERROR message + referrer when n lies outside lo..count.
void ref_test(int32_t n, int32_t lo, int32_t count, const char* message, int32_t referrer) {
    if (n < lo || n > count) ERR_REPORT(SEV_ERROR, message, fmt_long(referrer));
}
int lim(int v, int max, bool on) { return on && v > max ? 0 : v; }
int below(int v, int max, bool on) { return on && v >= max ? 0 : v; }
int32_t list_count(const void* first) {
    int32_t n = 0;
    for (auto* e = static_cast<const Elmt*>(first); e; e = e->next) n++;
    return n;
}

void path_line(FILE* f, const char* path, const char* what, bool empty_is_null) {
    if (std::strcmp(path, "null") == 0 || (empty_is_null && !path[0]))
        std::fprintf(f, "null ! no %s\n", what);
    else
        std::fprintf(f, "%s ! %s\n", path, what);
}

void weather_line(FILE* f, const AmbientWeather& w, const char* comment) {
    std::fprintf(f, "%7.3f %8.1f %6.3f %5.1f %5.3f %d %d %d %d %d ! %s\n", (double)w.Ta, (double)w.Pb,
                 (double)w.Ws, (double)w.Wd, (double)w.rh, (int)w.day_type, (int)w.unit_Ta, (int)w.unit_Pb,
                 (int)w.unit_Ws, (int)w.unit_Wd, comment);
}

void solver_line(FILE* f, const ContaminantSolver& s, int ucc, const char* comment) {
    std::fprintf(f, "       %6d  %4d %9.2e %9.2e %5.3f %5.3f %3d ! %s\n", (int)s.slae, (int)s.maxi,
                 (double)s.relcnvg, (double)s.abscnvg, (double)s.relax, (double)s.gamma, ucc, comment);
}

const char* const kKindKeywords[] = {"sns", "sch", "set", "cvf", "dvf", "log", "pas", "mod", "hys",
                                     "abs", "bin", "dls", "dlx", "int", "rav", "inv", "and", "or",
                                     "xor", "add", "sub", "mul", "div", "sum", "avg", "max", "min",
                                     "lls", "uls", "lbs", "ubs", "llc", "ulc", "pc1", "pi1"};

int32_t sensor_object(ControlSensorData* d) {
    switch (d->object_kind) {
        case SENSED_ZONE:
            return d->object == &ambient_zone ? -1 : (d->object ? static_cast<Zone*>(d->object)->number : 0);
        case SENSED_PATH:
            return d->object ? static_cast<FlowPath*>(d->object)->number : 0;
        case SENSED_JUNCTION:
            return d->object ? static_cast<Junction*>(d->object)->number : 0;
        case SENSED_DUCT:
            return d->object ? static_cast<DuctSegment*>(d->object)->number : 0;
        case SENSED_OCCUPANT:
            return d->object ? static_cast<OccupantExposure*>(d->object)->number : 0;
        default:
            ERR_REPORT(SEV_ERROR, " Unidentified sensor pointer");
            return d->object_number;
    }
}

}  // namespace

void write_header_old(FILE* f, int version) {
    const bool v20 = version == 20;
    RunControl& rc = run_control;
    std::fprintf(f, "VorodiD %s  %d\n", v20 ? "2.0" : "2.1", (int)log_echo);
    std::fprintf(f, "%s\n", project_description);
    std::fputs("! rows cols ud uf    T   uT     N     wH  u  Ao    a\n", f);
    std::fprintf(f, "%6d %4d %2u %2u %7.3f %d %7.2f %5.2f %d %5.3f %5.3f\n", (int)grid_rows, (int)grid_cols,
                 (unsigned)default_units, (unsigned)default_flow_units, (double)default_temperature,
                 (int)temperature_unit, (double)wind_north, (double)wind_ref_height,
                 lim(wind_ref_height_unit, 5, v20), (double)wind_terrain_constant,
                 (double)wind_profile_exponent);
    std::fputs("! Ta       Pb      Ws    Wd    rh  day u..\n", f);
    weather_line(f, steady_weather, "steady simulation");
    weather_line(f, wind_display_weather, "wind pressure test");
    path_line(f, weather_file, "weather file", !v20);
    path_line(f, contaminant_file, "contaminant file", !v20);
    if (!v20) {
        path_line(f, cvf_file, "continuous values file", true);
        path_line(f, dvf_file, "discrete values file", true);
        path_line(f, wpc_settings.wpc_path, "WPC file", false);
        path_line(f, wpc_settings.ewc_path, "EWC file", false);
        std::fprintf(f, "%s\n", wpc_settings.description);
        std::fputs("!  Xref    Yref    Zref   angle u\n", f);
        std::fprintf(f, " %7.3f %7.3f %7.3f %6.2f %d\n", (double)wpc_settings.Xref, (double)wpc_settings.Yref,
                     (double)wpc_settings.Zref, (double)wpc_settings.angle, (int)wpc_settings.unit);
        std::fputs("! epsP epsS  tShift  dStart dEnd wp mf\n", f);
        char shift[16], start[16];
        std::snprintf(shift, sizeof shift, "%s", fmt_time_hms(wpc_settings.time_shift));
        std::snprintf(start, sizeof start, "%s", fmt_date_md(wpc_settings.day_start));
        std::fprintf(f, "  %.2f %.2f %s %5s %5s %2d %2d\n", (double)wpc_settings.epsP,
                     (double)wpc_settings.epsS, shift, start, fmt_date_md(wpc_settings.day_end),
                     (int)wpc_use_pressures, (int)wpc_use_contaminants);
    }
    std::fputs("! latd  longtd   tznr  altd  Tgrnd u..\n", f);
    std::fprintf(f, "%6.2f %7.2f %6.2f %5.0f %6.2f %d %d\n", (double)site_location.latd,
                 (double)site_location.longtd, (double)site_location.tznr, (double)site_location.altd,
                 (double)site_location.Tgrnd, (int)site_location.unit_Tgrnd,
                 lim(site_location.unit_altd, 5, v20));
    std::fputs("!sim_af afcalc afmaxi afrcnvg afacnvg afrelax uac\n", f);
    std::fprintf(f, "%6d %6d %6d %7g %7g %7.2f %3d\n", rc.sim_af > 1 ? 0 : (int)rc.sim_af, (int)rc.afcalc,
                 (int)rc.afmaxi, (double)rc.afrcnvg, (double)rc.afacnvg, (double)rc.afrelax,
                 lim(rc.uac, 2, v20));
    std::fputs("!   afslae aflmaxi aflcnvg afrseq aflinit Tadj\n", f);
    std::fprintf(f, "%9d %7d %7g %6d %7d %4d\n", (int)rc.afslae, (int)rc.aflmaxi, (double)rc.aflcnvg,
                 (int)rc.afrseq, (int)rc.aflinit, (int)rc.Tadj);
    std::fputs("!sim_mf method maxi   relcnvg   abscnvg relax gamma ucc\n", f);
    std::fprintf(f, "%6d       %6d %9.2e %9.2e %5.3f       %3d ! (cyclic)\n", (int)rc.sim_mf,
                 (int)rc.cyclic_maxi, (double)rc.cyclic_relcnvg, (double)rc.cyclic_abscnvg,
                 (double)rc.cyclic_relax, (int)rc.cyclic_ucc);
    solver_line(f, rc.nontrace, rc.nontrace_ucc, "(non-trace)");
    solver_line(f, rc.trace, rc.trace_ucc, "(trace)");
    std::fputs("!sim_vt tsdens relax tsmaxi\n", f);
    std::fprintf(f, "     0 %6d %6.2f %5d\n", (int)rc.tsdens, (double)rc.tsrelax, (int)rc.tsmaxi);
    std::fputs("!date_st time_st  date_0 time_0   date_1 time_1    t_step   t_list   t_scrn\n", f);
    const int32_t days[3] = {rc.date_st, rc.date_0, rc.date_1};
    const int32_t times[3] = {rc.time_st, rc.time_0, rc.time_1};
    for (int k = 0; k < 3; k++) {
        char d[16];
        std::snprintf(d, sizeof d, "%s", fmt_date_mmmdd(days[k]));
        std::fprintf(f, "%7s %s", d, fmt_time_hms(times[k]));
    }
    std::fprintf(f, "  %s", fmt_time_hms(rc.t_step));
    std::fprintf(f, " %s", fmt_time_hms(rc.t_list));
    std::fprintf(f, " %s\n", fmt_time_hms(rc.t_scrn));
    std::fputs("!restart  date  time\n", f);
    char d[16];
    std::snprintf(d, sizeof d, "%s", fmt_date_mmmdd(rc.rstdate));
    std::fprintf(f, "%7d  %5s %s\n", (int)rc.restart, d, fmt_time_hms(rc.rsttime));
    std::fputs("!list pfsave zfsave zcsave\n", f);
    std::fprintf(f, "%4d %6d %6d %6d\n", (int)rc.list, (int)rc.flags[0], (int)rc.flags[1], (int)rc.flags[2]);
    std::fputs(v20 ? "!abwf abwd abnf cbwf cbwd cbnf xbwf xbwd\n" : "!vol ach -bw cbw exp -bw age -bw\n", f);
    for (int i = 3; i <= 10; i++) std::fprintf(f, v20 ? "%4d " : "%3d ", (int)rc.flags[i]);
    std::fputs("\n!... _doDlg\n", f);
    for (int i = 11; i <= 31; i++) std::fprintf(f, " %d", (int)rc.flags[i]);
    std::fputs("\n-999\n", f);
}

int32_t write_species_old(FILE* f, int version) {
    const bool v20 = version == 20;
    int32_t n = section_list_number(species_list);
    int32_t used = 0;
    for (Species* s = species_list; s; s = s->next)
        if (s->sim_use) used++;
    if (used != ctm_count) ERR_REPORT(SEV_ERROR, " nctm mis-match");
    std::fprintf(f, "%d ! contaminants:\n", (int)used);
    if (used > 0) {
        std::fputs("  ", f);
        for (int32_t j = 0; j < ctm_count; j++)
            std::fprintf(f, " %d", Ctm && Ctm[j] ? (int)Ctm[j]->number : 0);
        std::fputs("\n", f);
    }
    std::fprintf(f, "%d ! species:\n", (int)n);
    if (n > 0)
        std::fputs(
            v20 ? "! # s t   molwt    decay       CCdef        Cp    u name\n"
                : "! # s t   molwt    mdiam       edens       decay       CCdef        Cp    u...  name\n",
            f);
    for (Species* s = species_list; s; s = s->next) {
        if (v20)
            std::fprintf(f, "%3d %d %d %8.4f %11.4e %11.4e %8.3f %d %s\n", (int)s->number, (int)s->sim_use,
                         (int)s->nontrace, s->molwt, s->decay, s->CCdef, s->Cp, below(s->conc_unit, 40, true),
                         s->name);
        else
            std::fprintf(f, "%3d %d %d %8.4f %11.4e %11.4e %11.4e %11.4e %8.3f %d %d %d %s\n", (int)s->number,
                         (int)s->sim_use, (int)s->nontrace, s->molwt, s->mdiam, s->edens, s->decay, s->CCdef,
                         s->Cp, (int)s->conc_unit, (int)s->diam_unit, (int)s->dens_unit, s->name);
        std::fprintf(f, "%s\n", s->description);
    }
    std::fputs("-999\n", f);
    return n;
}

void write_control_nodes_old(FILE* f, int version) {
    const bool v20 = version == 20;
    std::fprintf(f, "%d ! control nodes:\n", (int)control_node_count);
    if (control_node_count > 0) std::fputs("! # typ seq f n  c1  c2  s# data\n", f);
    for (int32_t i = 1; i <= control_node_count; i++) {
        ControlNode* node = CtLst ? CtLst[i] : nullptr;
        if (!node) {
            ERR_REPORT(SEV_FATAL, "Null pointer - control: ", fmt_long(i));
            return;
        }
        if (node->number != i) ERR_REPORT(SEV_ERROR, "Controls out of order");
        const int kind = node->kind;
        const int c1 = node->input1 ? (int)static_cast<ControlNode*>(node->input1)->number : 0;
        const int c2 = node->input2 ? (int)static_cast<ControlNode*>(node->input2)->number : 0;
        std::fprintf(f, "%3d %3s %3d %1u %1d %3d %3d %s\n", (int)node->number,
                     kind >= 0 && kind <= 34 ? kKindKeywords[kind] : "", (int)node->seq,
                     (unsigned)node->flags, (int)node->n, c1, c2, node->name);
        std::fprintf(f, "%s\n", node->description);
        const bool refused =
            kind < 0 || kind > 34 ||
            (v20 && (kind == CTRL_CVF || kind == CTRL_DVF || (kind >= CTRL_DLS && kind <= CTRL_RAV) ||
                     kind == CTRL_MAX || kind == CTRL_MIN));
        if (refused) {
            ERR_REPORT(SEV_ERROR, "Invalid element type ", fmt_long(kind));
            continue;
        }
        void* data = node->data;
        static const unsigned char zero[128] = {};
        if (!data) data = const_cast<unsigned char*>(zero);
        switch (kind) {
            case CTRL_SNS: {
                auto* d = static_cast<ControlSensorData*>(data);
                if (node->data) d->object_number = sensor_object(d);
                const char* species =
                    d->quantity == SENSE_MASS_FRACTION && d->species ? d->species->name : "none";
                std::fprintf(f, " %g %g %g %g %d %d %d %s\n", d->offset, d->gain, d->time_constant, d->fourth,
                             (int)d->object_number, (int)d->object_kind, (int)d->quantity, species);
                break;
            }
            case CTRL_SCH:
                std::fprintf(f, " %d\n", (int)num(static_cast<ControlScheduleData*>(data)->schedule));
                break;
            case CTRL_SET:
                std::fprintf(f, " %g\n", static_cast<ControlValueData*>(data)->value);
                break;
            case CTRL_CVF:
            case CTRL_DVF:
                std::fprintf(f, " %s\n", static_cast<ControlValueNameData*>(data)->name);
                break;
            case CTRL_LOG: {
                auto* d = static_cast<ControlReportData*>(data);
                std::fprintf(f, " %g %g %d %s %s\n", d->offset, d->gain, (int)d->units_state, d->header,
                             d->units);
                break;
            }
            case CTRL_MOD: {
                auto* d = static_cast<ControlModifierData*>(data);
                std::fprintf(f, " %g %g\n", d->offset, d->gain);
                break;
            }
            case CTRL_HYS: {
                auto* d = static_cast<ControlHysteresisData*>(data);
                std::fprintf(f, " %g %g %g\n", d->slack, d->slack_factor, d->third);
                break;
            }
            case CTRL_DLS: {
                auto* d = static_cast<ControlDelayScheduleData*>(data);
                std::fprintf(f, " %d %d\n", (int)num(d->rising), (int)num(d->falling));
                break;
            }
            case CTRL_DLX: {
                auto* d = static_cast<ControlDelayExpData*>(data);
                char rising[16];
                std::snprintf(rising, sizeof rising, "%s", fmt_time_hms(d->rising));
                std::fprintf(f, " %s %s\n", rising, fmt_time_hms(d->falling));
                break;
            }
            case CTRL_RAV:
                std::fprintf(f, " %s\n", fmt_time_hms(static_cast<ControlRunAvgData*>(data)->span));
                break;
            case CTRL_SUM:
            case CTRL_AVG:
            case CTRL_MAX:
            case CTRL_MIN: {
                auto* d = static_cast<ControlInputList*>(data);
                std::fprintf(f, " %d ", (int)d->count);
                for (int32_t k = 0; k < d->count; k++) {
                    auto* in =
                        d->items && k <= d->capacity ? static_cast<ControlNode*>(d->items[k]) : nullptr;
                    std::fprintf(f, " %d", in ? (int)in->number : 0);
                }
                std::fputs("\n", f);
                break;
            }
            case CTRL_LBS:
            case CTRL_UBS:
                std::fprintf(f, " %g\n", static_cast<ControlBandData*>(data)->width);
                break;
            case CTRL_PC1:
                std::fprintf(f, " %g\n", static_cast<ControlPropData*>(data)->kp);
                break;
            case CTRL_PI1: {
                auto* d = static_cast<ControlPiData*>(data);
                std::fprintf(f, " %g %g %g %g\n", d->kp, d->ki, d->third, d->fourth);
                break;
            }
            default:
                std::fputs("\n", f);
                break;
        }
    }
    std::fputs("-999\n", f);
}

void write_zones_old(FILE* f, int version) {
    const bool v20 = version == 20;
    const int32_t schedules = list_count(week_schedule_list), reactions = list_count(kinetic_list);
    std::fprintf(f, "%d ! zones:\n", (int)zone_count);
    if (zone_count > 0) std::fputs("! Z#  f  s#  c#  k#  l#  relHt    Vol  T0       P0  name u..\n", f);
    for (int32_t i = 1; i <= zone_count; i++) {
        Zone* z = ZnLst ? ZnLst[i] : nullptr;
        if (!z) {
            ERR_REPORT(SEV_FATAL, "Null pointer - zone: ", fmt_long(i));
            return;
        }
        if (z->number != i) ERR_REPORT(SEV_ERROR, "Zone number mis-match: ", fmt_long(i));
        const int32_t s = num(z->schedule), c = num(z->control), k = num(z->reaction), l = num(z->level);
        if (z->schedule) ref_test(s, 1, schedules, "Invalid week-schedule number, path ", i);
        if (z->control) ref_test(c, 1, control_node_count, "Invalid control node number, path ", i);
        if (z->reaction) ref_test(k, 1, reactions, "Invalid reaction number, path ", i);
        ref_test(l, 1, level_count, "Invalid level number, path ", i);
        std::fprintf(f, "%4d %2u %3d %3d %3d %3d %7.3f %5g %6g %7g %s %d %d %d %d\n", (int)z->number,
                     (unsigned)z->flags, (int)s, (int)c, (int)k, (int)l, (double)z->relHt, (double)z->Vol,
                     (double)z->T0, (double)z->P0, z->name, (int)z->unit_extra, (int)z->unit_temperature,
                     (int)z->unit_pressure, lim(z->unit_volume, 5, v20));
    }
    std::fputs("-999\n", f);
    if (!v20) {
        section_concentrations_write(f, ZnLst, zone_count, "zone", "! Z#");
        return;
    }
    std::fprintf(f, "%d ! initial concentrations:\n", (int)(zone_count * ctm_count));
    if (zone_count > 0 && ctm_count > 0) {
        section_concentrations_heading_write(f, "! Z#");
        for (int32_t i = 1; i <= zone_count; i++) section_concentrations_row_write(f, i, ZnLst[i]->CC0);
    }
    std::fputs("-999\n", f);
}

void write_paths_old(FILE* f, int version, int32_t filters) {
    const bool v20 = version == 20;
    const int32_t elements = list_count(afe_list), profiles = list_count(wind_profile_list),
                  schedules = list_count(week_schedule_list);
    std::fprintf(f, "%d ! flow paths:\n", (int)path_count);
    if (path_count > 0)
        std::fputs(
            v20 ? "! P#  f  n#  m#  e#  f#  w#  a#  s#  c#  l#  relHt  mult wPset wPmod wazm Fahs Xmax Xmin "
                  "icn dir u..\n"
                : "! P#  f  n#  m#  e#  f#  w#  a#  s#  c#  l#    X       Y      relHt  mult wPset wPmod "
                  "wazm "
                  "Fahs Xmax Xmin icn dir u..\n",
            f);
    for (int32_t i = 1; i <= path_count; i++) {
        FlowPath* p = PthLst ? PthLst[i] : nullptr;
        if (!p) {
            ERR_REPORT(SEV_FATAL, "Null pointer - path: ", fmt_long(i));
            return;
        }
        if (p->number != i) ERR_REPORT(SEV_ERROR, "Path number mis-match: ", fmt_long(i));
        const int32_t from = zone_num(p->from_zone), to = zone_num(p->to_zone);
        if (p->from_zone && from > 0) ref_test(from, 1, zone_count, "Invalid zone number, path ", i);
        if (p->to_zone && to > 0) ref_test(to, 1, zone_count, "Invalid zone number, path ", i);
        const int32_t e = num(p->element), fl = p->filter ? num(p->filter->element) : 0,
                      w = num(p->wind_profile), a = num(p->ahs), s = num(p->schedule), c = num(p->control),
                      l = num(p->level);
        if (p->element) ref_test(e, 1, elements, "Invalid flow element number, path ", i);
        if (p->filter) ref_test(fl, 1, filters, "Invalid filter number, path ", i);
        if (p->wind_profile) ref_test(w, 1, profiles, "Invalid wind profile number, path ", i);
        if (p->ahs) ref_test(a, 1, ahs_count, "Invalid AHS number, path ", i);
        if (p->schedule) ref_test(s, 1, schedules, "Invalid week-schedule number, path ", i);
        if (p->control) ref_test(c, 1, control_node_count, "Invalid control node number, path ", i);
        ref_test(l, 1, level_count, "Invalid level number, path ", i);
        unsigned flags = p->flags;
        if (v20) flags = (flags & 1u) | ((flags >> 3) << 1);
        std::fprintf(f, "%4d %2u %3d %3d %3d %3d %3d %3d %3d %3d %3d ", (int)p->number, flags, (int)from,
                     (int)to, (int)e, (int)fl, (int)w, (int)a, (int)s, (int)c, (int)l);
        if (v20)
            std::fprintf(f, "%7.3f %g %g %g %g %g %g %g %3u %2u %d %d %d\n", (double)p->relHt,
                         (double)p->mult, (double)p->wPset, (double)p->wPmod, (double)p->wazm,
                         (double)p->Fahs, (double)p->Xmax, (double)p->Xmin, (unsigned)p->icon,
                         (unsigned)p->orientation, lim(p->unit_relHt, 5, true), (int)p->unit_pressure,
                         (int)p->unit_flow);
        else
            std::fprintf(f, "%7.3f %7.3f %7.3f %g %g %g %g %g %g %g %3u %2u %d %d %d %d\n", (double)p->X,
                         (double)p->Y, (double)p->relHt, (double)p->mult, (double)p->wPset, (double)p->wPmod,
                         (double)p->wazm, (double)p->Fahs, (double)p->Xmax, (double)p->Xmin,
                         (unsigned)p->icon, (unsigned)p->orientation, (int)p->unit_relHt, (int)p->unit_xy,
                         (int)p->unit_pressure, (int)p->unit_flow);
    }
    std::fputs("-999\n", f);
}

void write_junctions_old(FILE* f, int version) {
    const bool v20 = version == 20;
    const int32_t profiles = list_count(wind_profile_list), schedules = list_count(week_schedule_list),
                  reactions = list_count(kinetic_list);
    std::fprintf(f, "%d ! duct junctions:\n", (int)junction_count);
    if (junction_count > 0)
        std::fputs(v20 ? "! J#  f t  z#  w# dct  k#  s#  c#  l#  relHt  T0 P0 wPset wPmod wazm u..\n"
                       : "! J#  f t  z#  w# dct  k#  s#  c#  l#    X       Y      relHt  T0 P0 wPset wPmod "
                         "wazm u..\n",
                   f);
    for (int32_t i = 1; i <= junction_count; i++) {
        Junction* j = JctLst ? JctLst[i] : nullptr;
        if (!j) {
            ERR_REPORT(SEV_FATAL, "Null pointer - junction: ", fmt_long(i));
            return;
        }
        const int32_t z = zone_num(j->zone);
        if (j->zone && z > 0) ref_test(z, 1, zone_count, "Invalid zone number, junction ", i);
        const int32_t w = num(j->wind_profile), d = num(j->dct), k = num(j->reaction), s = num(j->schedule),
                      c = num(j->control), l = num(j->level);
        if (j->wind_profile) ref_test(w, 1, profiles, "Invalid wind profile number, junction ", i);
        if (j->dct) ref_test(d, 1, duct_count, "Invalid duct number, junction ", i);
        if (j->reaction) ref_test(k, 1, reactions, "Invalid kinetic reaction number, junction ", i);
        if (j->schedule) ref_test(s, 1, schedules, "Invalid week-schedule number, junction ", i);
        if (j->control) ref_test(c, 1, control_node_count, "Invalid control node number, junction ", i);
        ref_test(l, 1, level_count, "Invalid level number, junction ", i);
        std::fprintf(f, "%4d  3 %1u %3d %3d %3d %3d %3d %3d %3d ", (int)j->number, (unsigned)j->type, (int)z,
                     (int)w, (int)d, (int)k, (int)s, (int)c, (int)l);
        if (v20)
            std::fprintf(f, "%7.3f %g %g %g %g %g %d %d %d %d %d %d\n", (double)j->relHt, (double)j->T0,
                         (double)j->P0, (double)j->wPset, (double)j->wPmod, (double)j->wazm,
                         lim(j->unit_relHt, 5, true), (int)j->unit_temperature, (int)j->unit_pressure,
                         (int)j->icon, (int)j->opposite, (int)j->orientation);
        else
            std::fprintf(f, "%7.3f %7.3f %7.3f %g %g %g %g %g %d %d %d %d %d %d %d\n", (double)j->X,
                         (double)j->Y, (double)j->relHt, (double)j->T0, (double)j->P0, (double)j->wPset,
                         (double)j->wPmod, (double)j->wazm, (int)j->unit_relHt, (int)j->unit_xy,
                         (int)j->unit_temperature, (int)j->unit_pressure, (int)j->icon, (int)j->opposite,
                         (int)j->orientation);
    }
    std::fputs("-999\n", f);
    std::fprintf(f, "%d ! initial %sconcentrations:\n", (int)(junction_count * ctm_count),
                 v20 ? "" : "junction ");
    if (junction_count > 0 && ctm_count > 0) {
        section_concentrations_heading_write(f, "! J#");
        for (int32_t i = 1; i <= junction_count; i++) section_concentrations_row_write(f, i, JctLst[i]->CC0);
    }
    std::fputs("-999\n", f);
}

void write_ducts_old(FILE* f, int version, int32_t filters) {
    const bool v20 = version == 20;
    const int32_t elements = list_count(dfe_list), schedules = list_count(week_schedule_list);
    std::fprintf(f, "%d ! duct segments:\n", (int)duct_count);
    if (duct_count > 0) std::fputs("! D#  f  n#  m#  e#  f#  s#  c# dir len Ain Aout sllc u..\n", f);
    for (int32_t i = 1; i <= duct_count; i++) {
        DuctSegment* d = DctLst ? DctLst[i] : nullptr;
        if (!d) {
            ERR_REPORT(SEV_FATAL, "Null pointer - duct: ", fmt_long(i));
            return;
        }
        if (d->number != i) ERR_REPORT(SEV_ERROR, "Duct number mis-match: ", fmt_long(i));
        const int32_t from = num(d->from), to = num(d->to), e = num(d->element),
                      fl = d->filter ? num(d->filter->element) : 0, s = num(d->schedule), c = num(d->control);
        if (d->from) ref_test(from, 1, junction_count, "Invalid junction number, duct ", i);
        if (d->to) ref_test(to, 1, junction_count, "Invalid junction number, duct ", i);
        ref_test(e, 1, elements, "Invalid duct element number, duct ", i);
        if (d->filter) ref_test(fl, 1, filters, "Invalid filter number, duct ", i);
        if (d->schedule) ref_test(s, 1, schedules, "Invalid week-schedule number, duct ", i);
        if (d->control) ref_test(c, 1, control_node_count, "Invalid control node number, duct ", i);
        unsigned flags = d->flags;
        if (v20) flags = (flags & 1u) | ((flags >> 3) << 1);
        std::fprintf(f, "%4d %2u %3d %3d %3d %3d %3d %3d %3d %g %g %g %g %d %d\n", (int)d->number, flags,
                     (int)from, (int)to, (int)e, (int)fl, (int)s, (int)c, (int)d->orientation, (double)d->len,
                     (double)d->Ain, (double)d->Aout, (double)d->sllc, lim(d->unit_length, 5, v20),
                     (int)d->unit_second);
    }
    std::fputs("-999\n", f);
}

void write_sources_old(FILE* f) {
    const int32_t elements = list_count(cse_list), schedules = list_count(week_schedule_list);
    std::fprintf(f, "%d ! source/sinks:\n", (int)css_count);
    if (css_count > 0) std::fputs("! #  z#  e#  s#  c#  mult  CC0\n", f);
    for (int32_t i = 1; i <= css_count; i++) {
        Css* c = CssLst ? CssLst[i] : nullptr;
        if (!c) {
            ERR_REPORT(SEV_FATAL, "Null pointer - source: ", fmt_long(i));
            return;
        }
        const int32_t z = num(c->zone), e = num(c->element), s = num(c->schedule), k = num(c->control);
        if (!c->zone) ERR_REPORT(SEV_ERROR, "Invalid zone number, source ", fmt_long(i));
        ref_test(e, 1, elements, "Invalid element number, source ", i);
        if (c->schedule) ref_test(s, 1, schedules, "Invalid week-schedule number, source ", i);
        if (c->control) ref_test(k, 0, control_node_count, "Invalid control node number, source ", i);
        std::fprintf(f, "%3d %3d %3d %3d %3d %g %g\n", (int)c->number, (int)z, (int)e, (int)s, (int)k,
                     (double)c->mult, (double)c->CC0);
    }
    std::fputs("-999\n", f);
}

int32_t write_occupancy_schedules_old(FILE* f) {
    int32_t n = section_list_number(occupancy_schedule_list);
    std::fprintf(f, "%d ! occupancy schedules:\n", (int)n);
    for (OccupancySchedule* o = occupancy_schedule_list; o; o = o->next) {
        std::fprintf(f, "%d %d %s\n%s\n", (int)o->number, (int)o->count, o->name, o->description);
        for (int k = 0; k < o->count; k++) {
            const int32_t z = o->zones ? zone_num(o->zones[k]) : 0;
            if (z != -1 && (z < 0 || z > zone_count))
                ERR_REPORT(SEV_ERROR, "Invalid zone number, schedule ", fmt_long(o->number));
            std::fprintf(f, " %s %d\n", fmt_time_hms(o->times ? o->times[k] : 0), (int)z);
        }
    }
    std::fputs("-999\n", f);
    return n;
}

void check_icons_v21() {
    for (Level* level = level_lowest; level; level = level->next)
        for (LevelIcon* icon = level->icons; icon; icon = icon->next) {
            char text[96];
            std::snprintf(text, sizeof text, ": level %d icon (%d %d %d %d)", (int)level->number,
                          (int)icon->code, (int)icon->col, (int)icon->row, (int)icon->number);
            const int code = icon->code;
            const int32_t n = icon->number;
            const char* bad = nullptr;
            if (code == 5 || code == 6) {
                if (n < -2 || n > zone_count || n == 0) bad = "Invalid zone #";
            } else if (code == 7) {
                if (n != -1) bad = "Invalid AMBT #";
            } else if (code == 11 || code == 12 || (code >= 14 && code <= 22)) {
                if (n != 0) bad = "Invalid wall #";
            } else if ((code >= 23 && code <= 25) || (code >= 27 && code <= 31) || code == 128 ||
                       code == 129) {
                if (n < 0 || n > path_count) bad = "Invalid path #";
            } else if (code == 42) {
                if (n < 0 || n > annotation_count) bad = "Invalid note #";
            } else if (code == 130) {
                if (n < 0 || n > ahs_count) bad = "Invalid AHS #";
            } else if (code == 131) {
                if (n < 0 || n > exposure_count) bad = "Invalid exposure #";
            } else if (code == 133) {
                if (n < 0 || n > css_count) bad = "Invalid source #";
            } else if (code >= 145 && code <= 151) {
                if (n < 0 || n > duct_count) bad = "Invalid duct #";
            } else if (code >= 154 && code <= 157) {
                if (n < 1 || n > duct_count) bad = "Invalid duct #";
            } else if (code >= 158 && code <= 164) {
                if (n < 0 || n > junction_count) bad = "Invalid junction #";
            } else if (code >= 168 && code <= 180) {
                if (n < 0 || n > control_node_count) bad = "Invalid link #";
            } else if (code >= 181 && code <= 186) {
                if (n < 0 || n > control_node_count) bad = "Invalid control #";
            } else {
                bad = "Invalid icon";
            }
            if (bad) ERR_REPORT(SEV_ERROR, bad, text);
        }
}

namespace {

void feature(std::string* text, bool* seen, const char* line) {
    if (*seen) return;
    *seen = true;
    *text += line;
}

}  // namespace

int element_features_append(char* out, size_t size) {
    std::string text;
    bool pf0 = false, gf0 = false, spf = false;
    for (FilterElement* e = filter_element_list; e; e = e->next) {
        if (e->model == FILTER_SIMPLE_PARTICLE) feature(&text, &pf0, "  Simple Particle filter elements\n");
        if (e->model == FILTER_SIMPLE_GASEOUS) feature(&text, &gf0, "  Simple Gaseous filter elements\n");
        if (e->model == FILTER_SUPER) feature(&text, &spf, "  Super filter elements\n");
    }
    bool seen[5] = {};
    for (SourceSinkElement* e = cse_list; e; e = e->next) {
        if (e->kind == CSE_DVS) feature(&text, &seen[0], "  Deposition Velocity sink elements\n");
        if (e->kind == CSE_DRS) feature(&text, &seen[1], "  Deposition Rate sink elements\n");
        if (e->kind == CSE_SUP) feature(&text, &seen[2], "  Super source/sink elements\n");
        if (e->kind == CSE_PLM) feature(&text, &seen[3], "  Power Law source elements\n");
        if (e->kind == CSE_PKM) feature(&text, &seen[4], "  Peak source elements\n");
    }
    for (FlowElement* e = afe_list; e; e = e->next)
        if (e->type > 22) {
            text += "  cubic spline airflow elements\n";
            break;
        }
    for (FlowElement* e = dfe_list; e; e = e->next)
        if (e->type > 36) {
            text += "  cubic spline ductflow elements\n";
            break;
        }
    int lines = 0;
    for (char c : text)
        if (c == '\n') lines++;
    std::strncat(out, text.c_str(), size - std::strlen(out) - 1);
    return lines;
}

void features_refuse(const char* text, const char* version, bool period) {
    if (log_file) {
        std::fprintf(log_file, "%s that do not exist in %s\n", text, version);
        std::fflush(log_file);
    }
    std::string head =
        std::string("This project cannot be saved as a ") + version + " project file because of ";
    std::string tail = std::string("features that do not exist in ") + version +
                       " are used in this project.  See the VorodiD log file for deatils" +
                       (period ? "." : "");
    ERR_REPORT(SEV_ERROR, head.c_str(), tail.c_str());
}

int project_check_v21() {
    char text[1024] = "This project cannot be saved as a 2.1 project file because of:\n";
    const size_t head = std::strlen(text);
    element_features_append(text, sizeof text);
    std::string more;
    bool seen[20] = {};
    static const char* const kinds[] = {"  Exponent control nodes\n",    "  Natural Log control nodes\n",
                                        "  Log Base 10 control nodes\n", "  Raise to a Power control nodes\n",
                                        "  Square Root control nodes\n", "  Polynomial control nodes\n",
                                        "  Sine control nodes\n",        "  Cosine control nodes\n",
                                        "  Tangent control nodes\n",     "  modulo control nodes\n",
                                        "  Ceiling control nodes\n",     "  Floor control nodes\n"};
    for (int32_t i = 1; i <= control_node_count; i++) {
        ControlNode* node = CtLst ? CtLst[i] : nullptr;
        if (!node) continue;
        if (node->kind == CTRL_SNS && node->data) {
            int q = static_cast<ControlSensorData*>(node->data)->quantity;
            if (q == SENSE_GAGE_PRESSURE) feature(&more, &seen[0], "  gage pressure sensors\n");
            if (q == SENSE_OCCUPANCY) feature(&more, &seen[1], "  zone occupancy sensors\n");
        }
        if (node->kind == CTRL_SUP) feature(&more, &seen[2], "  super control nodes\n");
        if (node->kind >= CTRL_EXP && node->kind <= CTRL_FLR)
            feature(&more, &seen[3 + node->kind - CTRL_EXP], kinds[node->kind - CTRL_EXP]);
    }
    std::strncat(text, more.c_str(), sizeof text - std::strlen(text) - 1);
    if (std::strlen(text) == head) return 0;
    features_refuse(text, "2.1", true);
    return 1;
}

int older_copy_write(const char* path, void (*sections)(FILE* f)) {
    if (project_device_refuse(path) != 0) return 1;
    FILE* f = file_scratch_open(project_temp_path, "w+");
    if (!f) {
        ERR_REPORT(SEV_ERROR,
                   "Could not open temporary file: ", file_in_the_way_said(project_temp_path).c_str());
        return 1;
    }
    if (project_status_text_hook) project_status_text_hook(" Saving project file");
    error_report(ERR_COUNT_RESET, __FILE__, __LINE__, "");
    std::vector<char> block((size_t)bigbuf_size);
    std::setvbuf(f, block.data(), _IOFBF, block.size());
    sections(f);
    const bool written = std::fflush(f) == 0 && !std::ferror(f);
    if (project_status_text_hook) project_status_text_hook("");
    if (!written) ERR_REPORT(SEV_ERROR, " Failed to write ", project_temp_path);
    if (error_report(ERR_COUNT_READ, __FILE__, __LINE__, "") != 0) {
        ERR_REPORT(SEV_ERROR, "Did not save project file because of errors");
        std::fclose(f);
        return 1;
    }
    // The copy, read back through the stream written, replaces the chosen file in one rename, and
    // only when all of it was copied.
    const int failed = file_replace_copy(f, project_temp_path, path);
    std::fclose(f);
    return failed;
}

namespace {

void sections_v21(FILE* f) {
    write_header_old(f, 21);
    write_species_old(f, 21);
    pack_icons_check();
    check_icons_v21();
    write_levels(f);
    int32_t days = write_day_schedules(day_schedule_list, f);
    write_week_schedules(week_schedule_list, days, f);
    write_wind_profiles(wind_profile_list, f);
    write_kinetic_reactions(kinetic_list, f);
    int32_t filters = write_filters_v21(filter_element_list, f);
    write_source_sink_elements(cse_list, f);
    write_flow_elements(afe_list, f, 0);
    write_flow_elements(dfe_list, f, 1);
    write_control_nodes_old(f, 21);
    write_ahs(f);
    write_zones_old(f, 21);
    write_paths_old(f, 21, filters);
    write_junctions_old(f, 21);
    write_ducts_old(f, 21, filters);
    write_sources_old(f);
    write_occupancy_schedules_old(f);
    write_exposures(f);
    write_annotations(f);
    std::fputs("* end project file.\n", f);
}

}  // namespace

int project_save_v21(const char* path) { return older_copy_write(path, sections_v21); }
