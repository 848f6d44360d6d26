#include <windows.h>

#include "schedules/ui/WthDlg.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "VORODID.h"
#include "contaminants/Species.h"
#include "core/Error.h"
#include "core/MoistAir.h"
#include "core/MsgBox.h"
#include "core/Parse.h"
#include "core/Units.h"
#include "model/Azimuth.h"
#include "model/ModelFlags.h"
#include "model/RunControl.h"
#include "model/ValueBounds.h"
#include "model/Zones.h"
#include "model/ui/SheetKit.h"
#include "results/WpcCheck.h"
#include "results/ui/RnCtlDlg.h"
#include "schedules/ui/WindDlg.h"
#include "schedules/ui/WindDraw.h"
#include "schedules/WindPressure.h"
#include "shell/EditRules.h"
#include "shell/Wutils.h"

namespace {

// The sheet's copies.
struct WeatherSheet {
    AmbientWeather ambient;
    AmbientWeather display;
    SiteLocation site;
    float north, height, terrain, exponent, modifier;
    int16_t height_unit;
};
WeatherSheet ws;

HWND item(HWND page, int id) { return GetDlgItem(page, id); }

// A field's limits: its row's in the table of bounds (the record's struct and kind from the row's
// record: WE weather, WI wind, ST site).
struct WE_ {
    using T = AmbientWeather;
    static constexpr BoundRecord record = BOUND_WEATHER;
};
struct WI_ {
    using T = WindSettings;
    static constexpr BoundRecord record = BOUND_WIND;
};
struct ST_ {
    using T = SiteLocation;
    static constexpr BoundRecord record = BOUND_SITE;
};
#define LO(R, type, f) value_bound_edge(R##_::record, type, offsetof(R##_::T, f), false, EDIT_NO_LIMIT)
#define HI(R, type, f) value_bound_edge(R##_::record, type, offsetof(R##_::T, f), true, EDIT_NO_LIMIT)

void text_set(HWND page, int id, double value, int digits) {
    SetDlgItemTextA(page, id, fmt_real(value, digits));
}

// ---------------------------------------------------------------------------------------------
// Weather

const SheetReal ambient_fields[] = {
    {IDC_AW_TA, IDC_AW_TA_UNITS, UNITS_TEMPERATURE, &ws.ambient.Ta, &ws.ambient.unit_Ta, LO(WE, 0, Ta), HI(WE, 0, Ta)},
    {IDC_AW_PB, IDC_AW_PB_UNITS, UNITS_PRESSURE, &ws.ambient.Pb, &ws.ambient.unit_Pb, LO(WE, 0, Pb), HI(WE, 0, Pb)},
    {IDC_AW_WS, IDC_AW_WS_UNITS, UNITS_SPEED, &ws.ambient.Ws, &ws.ambient.unit_Ws, LO(WE, 0, Ws), HI(WE, 0, Ws)},
    {IDC_AW_WD, 0, UNITS_DIMENSIONLESS, &ws.ambient.Wd, nullptr, LO(WE, 0, Wd), HI(WE, 0, Wd)},
    {IDC_AW_RH, 0, UNITS_DIMENSIONLESS, &ws.ambient.rh, nullptr, LO(WE, 0, rh), HI(WE, 0, rh)},
};
constexpr int AMBIENT_COUNT = sizeof ambient_fields / sizeof ambient_fields[0];

void humidity_show(HWND page) {
    const float W = humidity_ratio_from_rh(ws.ambient.Ta, ws.ambient.rh, ws.ambient.Pb);
    ws.ambient.humidity_ratio = W;
    text_set(page, IDC_AW_HUMIDITY, 1000.0 * W, 6);
    text_set(page, IDC_AW_MASS_FRACTION, W / (W + 1.0), 6);
}

void day_type_show(HWND page) {
    EditBinding b{};
    b.edit = item(page, IDC_AW_DAY_TYPE);
    b.short_value = &ws.ambient.day_type;
    edit_show_short(&b, &ws.ambient.day_type);
}

void ambient_apply(HWND) {
    const AmbientWeather& old = steady_weather;
    if (h2o_index >= 0 && ws.ambient.humidity_ratio != old.humidity_ratio && Ctm && h2o_index < ctm_count &&
        message_box("Update default H20 concentration based on humidity ratio (i.e. mass fraction of H2O)?",
                    "VOZORAR2", BOX_YESNO | BOX_ICONQUESTION) == IDYES) {
        const float W = ws.ambient.humidity_ratio, x = W / (W + 1.0f);
        if (Species* s = Ctm[h2o_index]) s->CCdef = x;
        if (ambient_zone.CC0) ambient_zone.CC0[h2o_index] = x;
    }
    ws.ambient.h2o_index = old.h2o_index;
    steady_weather = ws.ambient;
    project_modified = 1;
}


// ---------------------------------------------------------------------------------------------
// Wind

const SheetReal wind_fields[] = {
    {IDC_WN_NORTH, 0, UNITS_DIMENSIONLESS, &ws.north, nullptr, LO(WI, 0, north), HI(WI, 0, north)},
    {IDC_WN_HEIGHT, IDC_WN_HEIGHT_UNITS, UNITS_LENGTH, &ws.height, &ws.height_unit, LO(WI, 0, height),
     HI(WI, 0, height)},
    {IDC_WN_TERRAIN, 0, UNITS_DIMENSIONLESS, &ws.terrain, nullptr, LO(WI, 0, terrain), HI(WI, 0, terrain)},
    {IDC_WN_EXPONENT, 0, UNITS_DIMENSIONLESS, &ws.exponent, nullptr, LO(WI, 0, exponent), HI(WI, 0, exponent)},
};
constexpr int WIND_COUNT = sizeof wind_fields / sizeof wind_fields[0];

void modifier_show(HWND page) {
    ws.modifier = wind_speed_modifier(ws.terrain, ws.height, ws.exponent);
    text_set(page, IDC_WN_MODIFIER, ws.modifier, 4);
}

void wind_apply(HWND) {
    if (ws.north != wind_north &&
        message_box("Rotate azimuth angles for existing paths?", "VOZORAR2", BOX_YESNOCANCEL | BOX_ICONQUESTION) ==
            IDYES)
        azimuths_rotate(wind_north, ws.north);
    wind_north = ws.north;
    if ((ws.height != wind_ref_height || ws.terrain != wind_terrain_constant ||
         ws.exponent != wind_profile_exponent) &&
        message_box("Revise wind pressure modifiers for existing paths?", "VOZORAR2",
                    BOX_YESNOCANCEL | BOX_ICONQUESTION) == IDYES)
        wind_modifiers_revise(ws.modifier);
    wind_ref_height = ws.height;
    wind_ref_height_unit = ws.height_unit;
    wind_terrain_constant = ws.terrain;
    wind_profile_exponent = ws.exponent;
    wind_speed_modifier_default = ws.modifier;
    project_modified = 1;
}


// ---------------------------------------------------------------------------------------------
// Location

const SheetReal location_fields[] = {
    {IDC_LC_LATITUDE, 0, UNITS_DIMENSIONLESS, &ws.site.latd, nullptr, LO(ST, 0, latd), HI(ST, 0, latd)},
    {IDC_LC_LONGITUDE, 0, UNITS_DIMENSIONLESS, &ws.site.longtd, nullptr, LO(ST, 0, longtd), HI(ST, 0, longtd)},
    {IDC_LC_TIME_ZONE, 0, UNITS_DIMENSIONLESS, &ws.site.tznr, nullptr, LO(ST, 0, tznr), HI(ST, 0, tznr)},
    {IDC_LC_ALTITUDE, IDC_LC_ALTITUDE_UNITS, UNITS_LENGTH, &ws.site.altd, &ws.site.unit_altd, LO(ST, 0, altd),
     HI(ST, 0, altd)},
};
constexpr int LOCATION_COUNT = sizeof location_fields / sizeof location_fields[0];


// ---------------------------------------------------------------------------------------------
// Wind Pressure Display

const SheetReal display_fields[] = {
    {IDC_WD_TA, IDC_WD_TA_UNITS, UNITS_TEMPERATURE, &ws.display.Ta, &ws.display.unit_Ta, LO(WE, 1, Ta), HI(WE, 1, Ta)},
    {IDC_WD_PB, IDC_WD_PB_UNITS, UNITS_PRESSURE, &ws.display.Pb, &ws.display.unit_Pb, LO(WE, 1, Pb), HI(WE, 1, Pb)},
    {IDC_WD_WS, IDC_WD_WS_UNITS, UNITS_SPEED, &ws.display.Ws, &ws.display.unit_Ws, LO(WE, 1, Ws), HI(WE, 1, Ws)},
    {IDC_WD_WD, 0, UNITS_DIMENSIONLESS, &ws.display.Wd, nullptr, LO(WE, 1, Wd), HI(WE, 1, Wd)},
};
constexpr int DISPLAY_COUNT = sizeof display_fields / sizeof display_fields[0];


// ---------------------------------------------------------------------------------------------
// The pages: their fields, read when left, and what each page adds.

struct WeatherPageDef {
    const SheetReal* fields;
    int count;
    DWORD topic;
    void (*show)(HWND page);                          // after the fields, and again on activation
    void (*changed)(HWND page, int id, int changed);  // after a field's command
    bool (*command)(HWND page, int id, int code);     // a control of the page's own, or null
    void (*apply)(HWND page);
};

void no_show(HWND) {}
void no_change(HWND, int, int) {}

bool day_type_command(HWND page, int id, int code) {
    if (id != IDC_AW_DAY_TYPE) return false;
    if (field_left(page, code)) {
        EditBinding b{};
        b.edit = item(page, id);
        b.short_value = &ws.ambient.day_type;
        edit_read_short(&b, 1, 12, (int16_t)EDIT_NO_LIMIT);
    }
    return true;
}

void ambient_show(HWND page) {
    day_type_show(page);
    humidity_show(page);
}
void ambient_changed(HWND page, int id, int changed) {
    if (changed && id != IDC_AW_WS && id != IDC_AW_WD) humidity_show(page);
}
void wind_changed(HWND page, int, int changed) {
    if (changed) modifier_show(page);
}
void location_changed(HWND page, int id, int) {
    if (dialog_leaving(page)) return;
    if (id == IDC_LC_TIME_ZONE && time_zone_suspect(ws.site.tznr, ws.site.longtd))
        ERR_REPORT(SEV_WARNING, "Time zone may be incorrect for the longitude given");
    if (id == IDC_LC_ALTITUDE) ws.ambient.Pb = altitude_pressure(ws.site.altd);
}
void location_apply(HWND) {
    ws.site.sin_lat = (float)std::sin(ws.site.latd * 0.0174532925);
    ws.site.cos_lat = (float)std::cos(ws.site.latd * 0.0174532925);
    site_location = ws.site;
    project_modified = 1;
}
void display_apply(HWND) {
    wind_display_weather = ws.display;
    project_modified = 1;
}

const WeatherPageDef page_defs[] = {
    {ambient_fields, AMBIENT_COUNT, 1906, ambient_show, ambient_changed, day_type_command, ambient_apply},
    {wind_fields, WIND_COUNT, 1907, modifier_show, wind_changed, nullptr, wind_apply},
    {location_fields, LOCATION_COUNT, 1908, no_show, location_changed, nullptr, location_apply},
    {display_fields, DISPLAY_COUNT, 1909, no_show, no_change, nullptr, display_apply},
};

INT_PTR weather_page_proc(HWND page, UINT message, WPARAM wparam, LPARAM lparam, const WeatherPageDef& def) {
    switch (message) {
        case WM_INITDIALOG:
            sheet_reals_show(page, def.fields, def.count);
            def.show(page);
            return TRUE;
        case WM_HELP:
            sheet_kit_help(page, def.topic);
            return TRUE;
        case WM_COMMAND: {
            const int id = LOWORD(wparam), code = HIWORD(wparam);
            if (def.command && def.command(page, id, code)) return TRUE;
            int changed = 0;
            if (!sheet_reals_command(page, def.fields, def.count, wparam, &changed)) return FALSE;
            if (field_left(page, code) || code == CBN_SELCHANGE) def.changed(page, id, changed);
            return TRUE;
        }
        case WM_NOTIFY:
            switch (sheet_kit_code(lparam)) {
                case PSN_SETACTIVE:
                    // A pressure set by the Location page shows.
                    sheet_reals_show(page, def.fields, def.count);
                    def.show(page);
                    return TRUE;
                case PSN_KILLACTIVE:
                    sheet_kit_keep(page, PSN_KILLACTIVE, sheet_reals_refused(page, def.fields, def.count));
                    return TRUE;
                case PSN_APPLY:
                    if (!dialog_fields_settle(page)) {
                        sheet_kit_keep(page, PSN_APPLY, 1);
                        return TRUE;
                    }
                    def.apply(page);
                    sheet_kit_keep(page, PSN_APPLY, 0);
                    return TRUE;
            }
            return FALSE;
    }
    return FALSE;
}

INT_PTR CALLBACK AmbientWeatherPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam) {
    return weather_page_proc(page, message, wparam, lparam, page_defs[0]);
}
INT_PTR CALLBACK WindPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam) {
    return weather_page_proc(page, message, wparam, lparam, page_defs[1]);
}
INT_PTR CALLBACK LocationPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam) {
    return weather_page_proc(page, message, wparam, lparam, page_defs[2]);
}
INT_PTR CALLBACK WindDisplayPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam) {
    return weather_page_proc(page, message, wparam, lparam, page_defs[3]);
}

}  // namespace

INT_PTR weather_wind_sheet_show(HWND owner) {
    ws.ambient = steady_weather;
    ws.display = wind_display_weather;
    ws.site = site_location;
    ws.north = wind_north;
    ws.height = wind_ref_height;
    ws.height_unit = wind_ref_height_unit;
    ws.terrain = wind_terrain_constant;
    ws.exponent = wind_profile_exponent;
    ws.modifier = wind_speed_modifier_default;
    static const SheetPageDef pages[] = {
        {IDD_WEATHER_AMBIENT, AmbientWeatherPageProc, "Weather"},
        {IDD_WEATHER_WIND, WindPageProc, "Wind"},
        {IDD_WEATHER_LOCATION, LocationPageProc, "Location"},
        {IDD_WEATHER_DISPLAY, WindDisplayPageProc, "Wind Pressure Display"},
    };
    return sheet_kit_run(owner, "Weather and Wind Parameters", pages, 4, 0);
}

static int simulation_weather_sheet(HWND owner) { return weather_wind_sheet_show(owner) > 0; }

void wind_dialogs_install() {
    wind_profile_dialog_install();
    wpc_check_install();
    wind_view_install();
    simulation_weather_sheet_hook = simulation_weather_sheet;
}
