// The description of the cursor cell: each kind's texts in Normal, Results and Wind Pressure
// mode, the value formatters and arrows, the bounded pieces and their join, and what the
// floating window does with a description.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "StateReset.h"
#include "TestSupport.h"
#include "shell/AppState.h"
#include "contaminants/ControlNode.h"
#include "contaminants/Filter.h"
#include "contaminants/SourceSink.h"
#include "core/Units.h"
#include "elements/ElementData.h"
#include "elements/FlowElement.h"
#include "model/Control.h"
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
#include "schedules/Schedules.h"
#include "schedules/WindPressure.h"
#include "schedules/WindProfile.h"
#include "shell/DisplayMode.h"
#include "zaroredaz/Layers.h"
#include "shell/StatusText.h"

namespace {

void world_reset() {
    state_reset_all();
    h2o_index = -1;
}

std::string m2() { return units_name(UNITS_AREA, 0); }
std::string m3() { return units_name(UNITS_VOLUME, 0); }

struct Status : ::testing::Test {
    ReporterReset reporter;
    LogCapture log;
    StatusContext ctx{};
    FlowElement door{}, leak2{}, leak3{};
    FilterElement hepa{};
    Filter filter{}, empty_filter{};
    WeekSchedule week{};
    WindProfile profile{};

    void SetUp() override {
        world_reset();
        grid_rows = 20;
        grid_cols = 20;
        sketch_arrays_alloc();
        sketch_layers_clear(0);
        level_insert(nullptr, 0.0f);
        std::strcpy(door.name, "door");
        door.type = FE_PLR_ORFC;
        std::strcpy(leak2.name, "crack");
        leak2.type = FE_PLR_LEAK2;
        std::strcpy(leak3.name, "wall");
        leak3.type = FE_PLR_LEAK3;
        std::strcpy(hepa.name, "hepa");
        filter.element = &hepa;
        std::strcpy(week.name, "wk");
        std::strcpy(profile.name, "prof");
    }
    void TearDown() override { world_reset(); }

    std::string text(int32_t row, int32_t col, StatusCell* cell = nullptr) {
        StatusText t;
        StatusCell c = status_describe(ctx, row, col, &t);
        if (cell) *cell = c;
        EXPECT_LE(t.count, status_slot_count);
        for (const auto& s : t.slots) EXPECT_LT(strnlen(s, status_slot_size), (size_t)status_slot_size);
        char out[status_head_size];
        status_text_join(&t, out);
        return out;
    }
    static void icon(int32_t row, int32_t col, CellCode code, int32_t n) {
        icon_layer[row][col] = code;
        object_layer[row][col] = n;
    }
    static void duct(int32_t row, int32_t col, CellCode code, int32_t n) {
        duct_layer[row][col] = code;
        object_layer[row][col] = n;
    }
    FlowPath path() {
        FlowPath p{};
        p.element = &door;
        p.mult = 2;
        p.X = 1;
        p.Y = 2;
        p.relHt = 0.5f;
        p.orientation = ORIENT_RIGHT;
        p.wazm = 270;
        return p;
    }
};

// ---- formatters ----

TEST(StatusFormat, PathArrowsPointWithTheFlow) {
    struct Case {
        int32_t o;
        double v;
        char want;
    } cases[] = {{1, 1, '^'},  {2, 1, '>'},  {3, 1, '^'},  {4, 1, 'v'},  {5, 1, '<'},  {6, 1, 'v'},
                 {1, -1, 'v'}, {2, -1, '<'}, {3, -1, 'v'}, {4, -1, '^'}, {5, -1, '>'}, {6, -1, '^'},
                 {2, 0, '>'},  {0, 1, 0},    {0, -1, 'v'}, {7, 1, 'v'},  {13, 1, 0},   {-3, 1, 0}};
    for (const auto& c : cases) EXPECT_EQ(status_path_arrow(c.o, c.v), c.want) << c.o << " " << c.v;
}

TEST(StatusFormat, ValuesPrintWidthFiveWithTheirUnit) {
    model_defaults_reset();
    char buf[64];
    status_flow_text(buf, sizeof buf, 0, 1.0);
    EXPECT_STREQ(buf, "     1 kg/s");
    status_flow_text(buf, sizeof buf, ORIENT_RIGHT, -0.01);
    EXPECT_STREQ(buf, " <  0.01 kg/s");
    status_flow_text(buf, sizeof buf, 13, 1.0);  // an orientation without an arrow
    EXPECT_STREQ(buf, "     1 kg/s");
    status_pressure_text(buf, sizeof buf, ORIENT_UP, 123456.7);
    EXPECT_STREQ(buf, " ^ 123457 Pa");  // six digits need no padding
    char tiny[6];
    status_flow_text(tiny, sizeof tiny, 2, 1.0);
    EXPECT_STREQ(tiny, " >   ");
}

// ---- the kinds ----

TEST_F(Status, FlowPathInNormalMode) {
    struct Case {
        const char* what;
        FlowElement* element;
        bool profile, named_filter, filter_without_element, schedule;
        std::string want;
    } cases[] = {
        {"plain", &door, false, false, false, false,
         " Path(1): door; Mult: 2; Flt: <none>; Sched: <none>; (1, 2, 0.5) m"},
        {"leakage per length", &leak2, false, false, false, false,
         " Path(2): crack; Mult: 2 m; Flt: <none>; Sched: <none>; (1, 2, 0.5) m"},
        {"leakage per area", &leak3, false, false, false, false,
         " Path(3): wall; Mult: 2 " + m2() + "; Flt: <none>; Sched: <none>; (1, 2, 0.5) m"},
        {"wind profile", &door, true, false, false, false,
         " Path(4): door; Mult: 2; Azm 270.0; Flt: <none>; Sched: <none>; (1, 2, 0.5) m"},
        {"filter and schedule", &door, false, true, false, true,
         " Path(5): door; Mult: 2; Flt: hepa; Sched: wk; (1, 2, 0.5) m"},
        {"filter without element", &door, false, false, true, false,
         " Path(6): door; Mult: 2; Flt: <none>; Sched: <none>; (1, 2, 0.5) m"},
    };
    for (const auto& c : cases) {
        FlowPath p = path();
        p.element = c.element;
        if (c.profile) p.wind_profile = &profile;
        if (c.named_filter) p.filter = &filter;
        if (c.filter_without_element) p.filter = &empty_filter;
        if (c.schedule) p.schedule = &week;
        int32_t n = path_add(&p);
        icon(5, 5, CELL_PATH_SMALL, n);
        StatusCell cell;
        EXPECT_EQ(text(5, 5, &cell), c.want) << c.what;
        EXPECT_EQ(cell.described, 1);
        EXPECT_EQ(cell.notify, STATUS_NOTIFY_NONE);
    }
}

StatusFlow step_flow{5, 0.01f, 0};
int flow_lookup(int32_t, StatusFlow* out) {
    *out = step_flow;
    return 1;
}

TEST_F(Status, FlowPathInResultsMode) {
    FlowPath p = path();
    icon(5, 5, CELL_PATH_SMALL, path_add(&p));
    ctx.view_mode = VIEW_RESULTS;
    ctx.path_flows = 1;
    ctx.path_flow = flow_lookup;
    step_flow = {5, 0.01f, 0};
    EXPECT_EQ(text(5, 5), " Path(1): door; >     5 Pa; >  0.01 kg/s; (1, 2, 0.5) m");
    step_flow = {-5, -0.01f, 0.02f};
    EXPECT_EQ(text(5, 5), " Path(1): door; <     5 Pa; <  0.01 kg/s >  0.02 kg/s; (1, 2, 0.5) m");
    // Results mode without path flows: the model data
    ctx.path_flows = 0;
    EXPECT_EQ(text(5, 5), " Path(1): door; Mult: 2; Flt: <none>; Sched: <none>; (1, 2, 0.5) m");
}

TEST_F(Status, FlowPathInWindPressureMode) {
    FlowPath p = path();
    p.flags = PATH_WIND;
    p.wP = 12;
    p.wind_profile = &profile;
    p.wPmod = 0.8f;
    level_current->refHt = 3;
    icon(5, 5, CELL_PATH_SMALL, path_add(&p));
    zone_layer[5][4] = ZONE_AMBIENT;
    zone_layer[5][6] = 3;
    ctx.view_mode = VIEW_WIND_PRESSURE;
    EXPECT_EQ(text(5, 5),
              " Path(1): door; >    12 Pa; Azimuth: 270; Profile: prof; Modifier: 0.8; "
              "Absolute: (1, 2, 3.5) m; (1, 2, 0.5) m");
    zone_layer[5][4] = 2;  // ambient on the right: the arrow points left
    zone_layer[5][6] = ZONE_AMBIENT;
    EXPECT_NE(text(5, 5).find(" <    12 Pa"), std::string::npos);
    // an interior path shows its model data
    FlowPath q = path();
    icon(6, 6, CELL_PATH_SMALL, path_add(&q));
    EXPECT_EQ(text(6, 6), " Path(2): door; Mult: 2; Flt: <none>; Sched: <none>; (1, 2, 0.5) m");
}

// A record stored while the Wind Pressure view shows gets its wind pressure at once, and the
// cursor text of the view shows it: a path's with the wind arrow, a terminal's with its
// opposite orientation; outside the view nothing is recomputed.
TEST_F(Status, RecordsStoredInWindPressureModeShowTheirNewPressure) {
    static int repaints;
    repaints = 0;
    wind_view_stored_hooks_install([] { repaints++; });
    FlowPath p = path();
    p.flags = PATH_WIND;
    p.wPset = 7;
    p.wP = 99;
    int32_t np = path_add(&p);
    icon(5, 5, CELL_PATH_SMALL, np);
    zone_layer[5][4] = ZONE_AMBIENT;
    zone_layer[5][6] = 3;
    Junction j{};
    j.type = JUNCTION_TYPE_AMBIENT;
    j.zone = &ambient_zone;
    j.opposite = ORIENT_UP;
    j.wazm = 90;
    j.wPset = 5;
    int32_t nj = junction_add(&j);
    duct(8, 8, CELL_TERMINAL_DOWN, nj);
    EXPECT_EQ(model_list_at(path_list, np)->wP, 99);  // Normal mode: stored as given
    EXPECT_EQ(terminal_wind_pressure(nj), 0);
    EXPECT_EQ(repaints, 0);

    view_mode = VIEW_WIND_PRESSURE;
    wind_pressure_type = WIND_SOURCE_USER;
    for (float wPset : {-3.0f, 4.5f}) {
        FlowPath edit = *model_list_at(path_list, np);
        edit.wPset = wPset;
        path_put(&edit, np);
        Junction je = *model_list_at(junction_list, nj);
        je.wPset = 2 * wPset;
        junction_put(&je, nj);
        EXPECT_EQ(model_list_at(path_list, np)->wP, wPset);
        EXPECT_EQ(terminal_wind_pressure(nj), 2 * wPset);
    }
    EXPECT_EQ(repaints, 4);
    ctx = status_context_build();
    EXPECT_EQ(text(5, 5),
              " Path(1): door; >   4.5 Pa; Azimuth: 270; Absolute: (1, 2, 0.5) m; (1, 2, 0.5) m");
    EXPECT_EQ(text(8, 8), " Terminal point(1) ^     9 Pa; Azimuth: 90; Absolute: (0, 0, 0) m");
    // a path no longer wind-exposed: no pressure
    FlowPath edit = *model_list_at(path_list, np);
    edit.flags = 0;
    path_put(&edit, np);
    EXPECT_EQ(model_list_at(path_list, np)->wP, 0);
}

TEST_F(Status, WindArrowsPointAwayFromTheAmbientSide) {
    zone_layer[5][5] = 4;
    struct Case {
        int32_t o;
        int32_t ambient_row, ambient_col;
        double v;
        char want;
    } cases[] = {
        {1, 4, 5, 1, 'v'},  {4, 4, 5, -1, '^'}, {1, 6, 5, 1, '^'},  {1, 6, 5, -1, 'v'}, {2, 5, 4, 1, '>'},
        {5, 5, 4, -1, '<'}, {2, 5, 6, 1, '<'},  {5, 5, 6, -1, '>'}, {3, 0, 0, 1, 'v'},  {6, 0, 0, -1, '^'},
        {1, 0, 0, 1, 0},    {2, 0, 0, 1, 0},    {7, 4, 5, 1, 0},
    };
    for (const auto& c : cases) {
        for (int r = 4; r <= 6; r++)
            for (int k = 4; k <= 6; k++) zone_layer[r][k] = 4;
        if (c.ambient_row) zone_layer[c.ambient_row][c.ambient_col] = ZONE_AMBIENT;
        EXPECT_EQ(status_wind_arrow(c.o, c.v, 5, 5), c.want) << c.o << " " << c.v;
    }
    // off the grid counts as ambient
    EXPECT_EQ(status_wind_arrow(1, 1, 0, 5), 'v');
    zone_layer[5][grid_cols - 2] = 4;
    EXPECT_EQ(status_wind_arrow(2, 1, 5, grid_cols - 1), '<');
}

TEST_F(Status, UndefinedObjectsAndCellsWithoutDescription) {
    struct Case {
        CellCode icon, duct, link;
        int32_t object, node, zone;
        int32_t links_shown;
        std::string want;
        int32_t notify;
    } cases[] = {
        {CELL_PATH_SMALL, 0, 0, 0, 0, 1, 0, "Undefined flow icon", 0},
        {CELL_AHS, 0, 0, 0, 0, 1, 0, "Undefined flow icon", 0},
        {CELL_AHS_SUPPLY, 0, 0, 0, 0, 1, 0, "Undefined flow icon", 0},
        {CELL_PATH_FAN_H, 0, 0, 7, 0, 1, 0, "Undefined flow icon", 0},  // a number without a record
        {CELL_SOURCE, 0, 0, 0, 0, 1, 0, "Undefined source/sink icon", 0},
        {CELL_OCCUPANT, 0, 0, 0, 0, 1, 0, "Undefined exposure icon", 0},
        {CELL_ANNOTATION, 0, 0, 0, 0, 1, 0, " Undefined annotation", 0},
        {0, CELL_JUNCTION_UP, 0, 0, 0, 1, 0, " Undefined duct junction", 0},
        {0, CELL_TERMINAL, 0, 0, 0, 1, 0, " Undefined duct terminal point", STATUS_NOTIFY_JUNCTION},
        {0, CELL_DUCT_H, 0, 0, 0, 1, 0, " Undefined duct segment", 0},
        {0, CELL_DUCT_CROSS, 0, 0, 0, 1, 0, " Undefined duct segment", 0},
        {0, 166, 0, 0, 0, 1, 0, "", 0},  // a duct code of no kind
        {0, 0, CELL_CONTROL_NODE, 0, 0, 1, 1, "Undefined control node icon", 0},
        {0, 0, CELL_SUBNODE_IN, 0, 0, 1, 1, "Undefined control node icon", 0},
        {0, 0, CELL_SENSOR_RIGHT, 0, 0, 1, 1, "Undefined control sensor icon", 0},
        {0, 0, CELL_SENSOR_RIGHT, 0, 5, 1, 1, "Undefined control sensor icon", 0},  // no such node
        {0, 0, CELL_ACTUATOR_LEFT, 0, 3, 1, 1, "", 0},
        {0, 0, CELL_LINK_H, 0, 3, 1, 1, "", 0},
        {0, 0, CELL_CONTROL_NODE, 0, 3, 1, 0, "", 0},  // links hidden: the zone is not described
        {0, 0, 0, 0, 0, ZONE_WALL, 0, "Wall", 0},
        {0, 0, 0, 0, 0, ZONE_UNDEFINED, 0, "Undefined zone icon", 0},
        {0, 0, 0, 0, 0, 0, 0, "Undefined zone", 0},
        {0, 0, 0, 0, 0, -4, 0, "", 0},
        {0, 0, 0, 0, 0, ZONE_AMBIENT, 0, " Zone: Ambt", 0},
        {0, 0, 0, 0, 0, 9, 0, "", 0},  // a zone number without a record
    };
    for (const auto& c : cases) {
        icon_layer[5][5] = c.icon;
        duct_layer[5][5] = c.duct;
        link_layer[5][5] = c.link;
        object_layer[5][5] = c.object;
        link_data_layer[5][5] = c.node;
        zone_layer[5][5] = c.zone;
        ctx.show_control_links = c.links_shown;
        StatusCell cell;
        EXPECT_EQ(text(5, 5, &cell), c.want) << (int)c.icon << " " << (int)c.duct << " " << (int)c.link;
        EXPECT_EQ(cell.notify, c.notify) << (int)c.icon << " " << (int)c.duct << " " << (int)c.link;
    }
    // described: a defined icon or duct, a numbered control node with links shown, the ambient icon
    StatusCell cell;
    icon_layer[5][5] = CELL_AMBIENT;
    object_layer[5][5] = -1;
    link_layer[5][5] = 0;
    duct_layer[5][5] = 0;
    text(5, 5, &cell);
    EXPECT_EQ(cell.described, 1);
    icon_layer[5][5] = CELL_ZONE;
    object_layer[5][5] = -2;
    text(5, 5, &cell);
    EXPECT_EQ(cell.described, 0);
    text(0, 0, &cell);  // the ambient seed
    EXPECT_EQ(cell.described, 1);
    EXPECT_EQ(text(-1, 3), "");
    EXPECT_EQ(text(3, 20), "");
}

TEST_F(Status, AirHandlingSystemAndItsPoints) {
    Zone zs{}, zr{};
    zs.Vol = 12.5f;
    zr.Vol = 7;
    int32_t nzs = zone_add(&zs), nzr = zone_add(&zr);
    FlowPath ps = path(), pr = path(), px = path();
    ps.filter = &filter;
    ps.X = 4;
    ps.unit_xy = 1;  // the inlet shows in feet
    pr.schedule = &week;
    int32_t nps = path_add(&ps), npr = path_add(&pr), npx = path_add(&px);
    AhsLst = static_cast<SimpleAhs**>(vector_alloc(1, 4, sizeof(SimpleAhs*), "AhsLst"));
    ahs_capacity = 4;
    SimpleAhs a{};
    a.number = 1;
    std::strcpy(a.name, "ahu");
    std::strcpy(a.description, "main unit");
    a.supply_zone = nzs;
    a.return_zone = nzr;
    a.outdoor_path = nps;
    a.recirc_path = npr;
    a.exhaust_path = npx;
    AhsLst[1] = &a;
    icon(5, 5, CELL_AHS, 1);
    const std::string ft = units_name(UNITS_LENGTH, 1);
    char inlet[64];
    std::snprintf(inlet, sizeof inlet, "; OA Inlet (%g, %g, %g) %s", units_convert(4, 1, 2, 1),
                  units_convert(2, 1, 2, 1), units_convert(0.5, 1, 2, 1), ft.c_str());
    EXPECT_EQ(text(5, 5),
              " System(1): ahu; main unit; OA Sched: wk; OA Flt: hepa; Rec Flt: <none>; Vsup: 12.50 " + m3() +
                  "; Vret: 7.00 " + m3() + inlet);
    ctx.path_flows = 1;
    ctx.path_flow = flow_lookup;
    step_flow = {1, -0.5f, 0};
    EXPECT_EQ(text(5, 5),
              std::string(" System(1): ahu; O/A:   0.5 kg/s; R/A:   0.5 kg/s; X/A:   0.5 kg/s") + inlet);

    FlowPath sp = path();
    sp.ahs = &a;
    sp.Fahs = 0.25f;
    sp.schedule = &week;
    int32_t nsp = path_add(&sp);
    icon(6, 6, CELL_AHS_SUPPLY, nsp);
    icon(7, 7, CELL_AHS_RETURN, nsp);
    ctx.path_flows = 0;
    EXPECT_EQ(text(6, 6), " Supply(4) from ahu:   0.25 kg/s; Flt: <none>; Sched: wk; (1, 2, 0.5) m");
    ctx.path_flows = 1;
    EXPECT_EQ(text(7, 7), "Return(4) to ahu:    0.5 kg/s; (1, 2, 0.5) m");
    AhsLst[1] = nullptr;
}

TEST_F(Status, SourceExposureAndNote) {
    SourceSinkElement e{};
    std::strcpy(e.name, "co2");
    Css c{};
    c.element = &e;
    c.mult = 3;
    c.x_max = 1;
    c.y_max = 2;
    c.relHt_max = 3;
    icon(5, 5, CELL_SOURCE, css_add(&c));
    EXPECT_EQ(text(5, 5), " Source/Sink(1): co2; Mult: 3; Sched: <none>; Min (0, 0, 0) m; Max (1, 2, 3) m ");

    OccupancySchedule occ{};
    std::strcpy(occ.name, "office");
    OccupantExposure x{};
    std::strcpy(x.description, "worker");
    x.mult = 1;
    x.body_weight = 70;
    x.peak_inhalation = 0.0002f;
    x.occupancy[0] = &occ;
    icon(6, 6, CELL_OCCUPANT, exposure_add(&x));
    StatusCell cell;
    EXPECT_EQ(text(6, 6, &cell),
              " Exposure(1); worker; Mult: 1; BW: 70.000 kg; IR: 0.000 kg/s; Sched[Sunday]: office");
    EXPECT_EQ(cell.notify, STATUS_NOTIFY_EXPOSURE);

    Annotation note{};
    std::strcpy(note.text, "check this door");
    icon(7, 7, CELL_ANNOTATION, annotation_add(&note));
    EXPECT_EQ(text(7, 7), "NOTE(1): check this door");
}

TEST_F(Status, DuctSegment) {
    DuctPowerData data{};
    flow_element_defaults(FE_DCT_FCN, &data, nullptr);
    FlowElement de{};
    std::strcpy(de.name, "main");
    de.type = FE_DCT_FCN;
    de.data = &data;
    Junction from{};
    int32_t nj = junction_add(&from);
    DuctSegment d{};
    d.element = &de;
    d.len = 2.5f;
    d.orientation = ORIENT_LEFT;
    d.from = model_list_at(junction_list, nj);
    d.filter = &filter;
    int32_t n = duct_add(&d);
    duct(5, 5, CELL_DUCT_H, n);
    duct(5, 6, CELL_SEGMENT_LEFT, n);
    char af[32];
    int ua = data.shape.unit_area;
    std::snprintf(af, sizeof af, "; Af: %.2f %s", units_convert(data.shape.flow_area, 1, UNITS_AREA, ua),
                  units_name(UNITS_AREA, ua));
    StatusCell cell;
    EXPECT_EQ(text(5, 5, &cell),
              std::string(" Duct (1): main; L: 2.50 m") + af + "; Flt: hepa; Sched: <none>");
    EXPECT_EQ(cell.described, 0);  // a run cell
    text(5, 6, &cell);
    EXPECT_EQ(cell.described, 1);  // its icon

    ctx.view_mode = VIEW_RESULTS;
    ctx.path_flows = 1;
    ctx.duct_flow = flow_lookup;
    step_flow = {2, 0.1f, 0};
    ctx.junction_result = [](int32_t, StatusNodeResult* r) {
        *r = StatusNodeResult{293.15f, 1, 1.2f};
        return 1;
    };
    double v = 0.1 / (1.2f * data.shape.flow_area);
    char vel[32];
    std::snprintf(vel, sizeof vel, "%.3g", v);
    std::string t = text(5, 5);
    EXPECT_EQ(t.substr(0, 39), " Duct (1): main; <     2 Pa; <   0.1 kg");
    EXPECT_NE(t.find("; Vel: "), std::string::npos);
    EXPECT_NE(t.find(" m/s; Flt: hepa; Sched: <none>"), std::string::npos);
    // no density to divide by: no velocity
    ctx.junction_result = nullptr;
    EXPECT_EQ(text(5, 5), " Duct (1): main; <     2 Pa; <   0.1 kg/s; Flt: hepa; Sched: <none>");
}

TEST_F(Status, JunctionResultsFillTwelvePieces) {
    DuctPowerData data{};
    flow_element_defaults(FE_DCT_FCN, &data, nullptr);
    FlowElement de{};
    std::strcpy(de.name, "riser");
    de.type = FE_DCT_FCN;
    de.data = &data;
    Junction j{};
    j.T0 = 293.15f;
    j.X = 1;
    j.Y = 2;
    j.relHt = 3;
    int32_t nj = junction_add(&j);
    DuctSegment d{};
    d.element = &de;
    d.len = 3;
    d.orientation = ORIENT_SINK;
    d.from = model_list_at(junction_list, nj);
    model_list_at(junction_list, nj)->dct = model_list_at(duct_list, duct_add(&d));
    duct(5, 5, CELL_JUNCTION_DOWN, nj);

    std::string normal = text(5, 5);
    EXPECT_EQ(normal.substr(0, 58), " Junction(1); T: 293.1 K; (1, 2, 3) m ; Downward Duct(1): ");
    EXPECT_NE(normal.find("; L: 3.00 m, Af: "), std::string::npos);
    EXPECT_NE(normal.find("; Flt: <none>; Sched: <none>"), std::string::npos);

    ctx.view_mode = VIEW_RESULTS;
    ctx.zone_results = 1;
    ctx.path_flows = 1;
    ctx.junction_result = [](int32_t, StatusNodeResult* r) {
        *r = StatusNodeResult{300, -2.5f, 1.2f};
        return 1;
    };
    ctx.duct_flow = flow_lookup;
    ctx.leak_flow = [](int32_t, StatusFlow* f) {
        *f = StatusFlow{0, -0.003f, 0};
        return 1;
    };
    step_flow = {4, 0.2f, 0};
    StatusText t;
    StatusCell cell = status_describe(ctx, 5, 5, &t);
    EXPECT_EQ(t.count, 12);
    EXPECT_EQ(cell.notify, STATUS_NOTIFY_JUNCTION);
    EXPECT_STREQ(t.head, " Junction(1)");
    EXPECT_STREQ(t.slots[0], "; T: 300.0 K");
    EXPECT_STREQ(t.slots[1], "; Pg: -2.5 ");
    EXPECT_STREQ(t.slots[2], "Pa ");
    EXPECT_STREQ(t.slots[6], "; Leak in ");
    EXPECT_STREQ(t.slots[7], " 0.003 kg/s");
    EXPECT_STREQ(t.slots[8], "; Downward Duct(1): riser;");
    EXPECT_STREQ(t.slots[9], " v     4 Pa;");
    EXPECT_STREQ(t.slots[10], " v   0.2 kg/s");
    EXPECT_EQ(std::string(t.slots[11]).substr(0, 7), "; Vel: ");

    // a leak below 1e-6 is not shown
    ctx.leak_flow = [](int32_t, StatusFlow* f) {
        *f = StatusFlow{0, 5e-7f, 0};
        return 1;
    };
    EXPECT_EQ(text(5, 5).find("Leak"), std::string::npos);
    // Results without path flows: the downward segment by name only
    ctx.path_flows = 0;
    std::string r = text(5, 5);
    EXPECT_EQ(r.substr(r.size() - 26), "; Downward Duct(1): riser;");
}

TEST_F(Status, BalanceTerminal) {
    Junction j{};
    j.type = JUNCTION_TYPE_TERMINAL;
    j.T0 = 293.15f;
    j.loss_coef = 1.5f;
    j.balance_coef = 0.25f;
    j.face_area = 0.05f;
    j.design_flow = 0.1f;
    j.balance = 1;
    j.orientation = ORIENT_DOWN;
    j.filter = &filter;
    int32_t nj = junction_add(&j);
    DuctPowerData data{};
    flow_element_defaults(FE_DCT_FCN, &data, nullptr);
    FlowElement de{};
    std::strcpy(de.name, "drop");
    de.type = FE_DCT_FCN;
    de.data = &data;
    DuctSegment d{};
    d.len = 3;
    d.element = &de;
    model_list_at(junction_list, nj)->dct = model_list_at(duct_list, duct_add(&d));
    duct(5, 5, CELL_TERMINAL_DOWN, nj);
    char af[32];
    int ua = data.shape.unit_area;
    std::snprintf(af, sizeof af, ", Af: %.2f %s", units_convert(data.shape.flow_area, 1, UNITS_AREA, ua),
                  units_name(UNITS_AREA, ua));
    StatusText t;
    StatusCell cell = status_describe(ctx, 5, 5, &t);
    EXPECT_EQ(t.count, 12);
    EXPECT_EQ(cell.notify, STATUS_NOTIFY_JUNCTION);
    char out[status_head_size];
    status_text_join(&t, out);
    EXPECT_EQ(std::string(out),
              " Terminal point(1); T: 293.1 K; Flt: hepa; Sched: <none>; (0, 0, 0) m ; Cl: 1.5, "
              "Cb: 0.25; Af: 0.05 " +
                  m2() + "; Fdes: 0.1 kg/s; Downward Duct(1): drop; L: 3.00 m" + af +
                  "; Flt: <none>; Sched: <none>");

    ctx.view_mode = VIEW_RESULTS;
    ctx.path_flows = 1;
    ctx.terminal_flow = flow_lookup;
    step_flow = {0, 0.12f, 0};
    ctx.junction_result = [](int32_t, StatusNodeResult* r) {
        *r = StatusNodeResult{293.15f, 3, 1.2f};
        return 1;
    };
    cell = status_describe(ctx, 5, 5, &t);
    EXPECT_EQ(t.count, 12);
    status_text_join(&t, out);
    EXPECT_EQ(std::string(out),
              " Terminal point(1); Flow: v  0.12 kg/s; Fdes:    0.1 kg/s; Cl: 1.5, Cb: 0.25; Vel: 2 m/s"
              "; T: 293.1 K; Pg: 3 Pa ; Density: 1.2 kg/m\xB3 ");

    // Results mode without path flows, or Wind Pressure mode inside: nothing beyond the head
    ctx.path_flows = 0;
    EXPECT_EQ(text(5, 5), " Terminal point(1)");
    ctx.view_mode = VIEW_WIND_PRESSURE;
    EXPECT_EQ(text(5, 5), " Terminal point(1)");
    // at ambient: its wind data
    model_list_at(junction_list, nj)->type = JUNCTION_TYPE_AMBIENT;
    model_list_at(junction_list, nj)->opposite = ORIENT_UP;
    model_list_at(junction_list, nj)->wazm = 90;
    ctx.terminal_wind_pressure = [](int32_t) { return -4.0f; };
    EXPECT_EQ(text(5, 5), " Terminal point(1) v     4 Pa; Azimuth: 90; Absolute: (0, 0, 0) m");
}

TEST_F(Status, ZoneAndAmbient) {
    Zone z{};
    std::strcpy(z.name, "office");
    z.Vol = 30;
    z.T0 = 293.15f;
    z.P0 = 10;
    z.schedule = &week;
    int32_t nz = zone_add(&z);
    zone_layer[5][5] = nz;
    StatusCell cell;
    EXPECT_EQ(text(5, 5, &cell),
              " Zone(1): office / <1>; CONSTANT PRESSURE ZONE: 10 Pa; Tconst: 293.15 K  Tsched: wk"
              "; Vol: 30 " +
                  m3() + "  Area: 10 " + m2() + "  Ht: 3.0 m");
    EXPECT_EQ(cell.notify, STATUS_NOTIFY_NONE);
    Zone* stored = model_list_at(zone_list, nz);
    stored->flags = ZONE_VARIABLE_PRESSURE;
    stored->schedule = nullptr;
    stored->axis = 1;
    stored->X2 = 5;
    EXPECT_EQ(text(5, 5), " Zone(1): office / <1>; Tconst: 293.15 K; Vol: 30 " + m3() + "  Area: 10 " + m2() +
                              "  Ht: 3.0 m; 1D axis (0, 0, 0):(5, 0, 0) m ");

    ctx.view_mode = VIEW_RESULTS;
    ctx.zone_results = 1;
    ctx.zone_concs = 1;
    ctx.step_Pb = 101325;
    ctx.zone_result = [](int32_t, StatusNodeResult* r) {
        *r = StatusNodeResult{293.15f, 2, 1.2f};
        return 1;
    };
    stored->axis = 0;
    EXPECT_EQ(text(5, 5, &cell), " Zone(1): office / <1>; T: 293.15 K; Pg: 2 Pa ; Density: 1.2 kg/m\xB3 ");
    EXPECT_EQ(cell.notify, STATUS_NOTIFY_ZONE);
    h2o_index = 0;
    ctx.zone_h2o = [](int32_t, float* x) {
        *x = 0.007f;
        return 1;
    };
    std::string humid = text(5, 5);
    EXPECT_NE(humid.find("; RH  "), std::string::npos) << humid;
    EXPECT_NE(humid.find("%; Tdp "), std::string::npos) << humid;

    // the ambient
    ctx = StatusContext{};
    zone_layer[6][6] = ZONE_AMBIENT;
    EXPECT_EQ(text(6, 6, &cell), " Zone: Ambt");
    EXPECT_EQ(cell.described, 0);
    ctx.view_mode = VIEW_WIND_PRESSURE;
    ctx.test_wind_speed = 4;
    ctx.test_wind_direction = 180;
    ctx.weather_wind_speed = 6;
    ctx.weather_wind_direction = 90;
    ctx.wpc_pressure = 101000;
    ctx.wpc_density = 1.19f;
    struct Case {
        int32_t type;
        const char* want;
    } cases[] = {
        {0, " Zone: Ambt; wind speed = 4 m/s; direction = 180 deg"},
        {1, " Zone: Ambt; wind speed = 6 m/s; direction = 90 deg"},
        {2, " Zone: Ambt; Pbar = 101000 Pa; Density: 1.19 kg/m\xB3"},
    };
    for (const auto& c : cases) {
        ctx.wind_pressure_type = c.type;
        EXPECT_EQ(text(6, 6), c.want);
    }
    ctx.view_mode = VIEW_RESULTS;
    ctx.zone_results = 1;
    ctx.step_Ta = 293.15f;
    ctx.step_Pb = 101325;
    ctx.step_wind_speed = 3;
    ctx.step_wind_direction = 45;
    level_current->refHt = 10;
    std::string amb = text(6, 6, &cell);
    EXPECT_EQ(amb.substr(0, 37), " Zone: Ambt; T: 293.15 K; Pambt: -118") << amb;
    EXPECT_NE(amb.find("; ws: 3.0 m/s @ 45 deg; Density: 1.20"), std::string::npos) << amb;
    EXPECT_EQ(cell.notify, STATUS_NOTIFY_ZONE);
    ctx.wpc_in_use = 1;
    EXPECT_EQ(text(6, 6).find("ws:"), std::string::npos);
}

TEST_F(Status, ControlNodesAndSensors) {
    ControlSensorData s{};
    s.x = 1;
    s.y = 2;
    s.rel_height = 1.5f;
    ControlNode n{};
    n.kind = CTRL_SNS;
    std::strcpy(n.name, "<none>");
    std::strcpy(n.description, "room sensor");
    n.data = &s;
    int32_t nn = control_node_add(&n);
    ControlNode m{};
    m.kind = CTRL_SUM;
    std::strcpy(m.name, "total");
    int32_t nm = control_node_add(&m);
    link_layer[5][5] = CELL_SENSOR_DOWN;
    link_data_layer[5][5] = nn;
    link_layer[6][6] = CELL_CONTROL_NODE;
    link_data_layer[6][6] = nm;
    zone_layer[5][5] = zone_layer[6][6] = ZONE_AMBIENT;
    EXPECT_EQ(text(5, 5), "");  // links hidden
    ctx.show_control_links = 1;
    StatusCell cell;
    EXPECT_EQ(text(5, 5, &cell), " Control(1); room sensor; (1, 2, 1.5) m");
    EXPECT_EQ(cell.described, 1);
    EXPECT_EQ(text(6, 6), " Control(2); total");
}

// Names and descriptions as long as their records hold, with no terminator in the record:
// every piece stays within its slot and the head within its buffer.
TEST_F(Status, LongestNamesStayInTheirSlots) {
    Zone z{};
    std::memset(z.name, 'Z', sizeof z.name);
    WeekSchedule w{};
    std::memset(w.name, 'W', sizeof w.name);
    z.schedule = &w;
    z.axis = 1;
    z.X1 = z.Y1 = z.Z1 = -123456.7f;
    z.X2 = z.Y2 = z.Z2 = -765432.1f;
    std::memset(level_current->name, 'L', sizeof level_current->name);
    zone_layer[5][5] = zone_add(&z);
    std::string t = text(5, 5);
    EXPECT_EQ(t.substr(0, 58), " Zone(1): " + std::string(32, 'Z') + " / " + std::string(13, 'L'));
    EXPECT_NE(t.find("  Tsched: " + std::string(16, 'W') + ";"), std::string::npos);

    OccupantExposure x{};
    std::memset(x.description, 'D', sizeof x.description);
    icon(6, 6, CELL_OCCUPANT, exposure_add(&x));
    StatusText st;
    status_describe(ctx, 6, 6, &st);
    EXPECT_EQ(std::string(st.slots[0]), "; " + std::string(61, 'D'));

    Annotation note{};
    std::memset(note.text, 'N', sizeof note.text);
    icon(7, 7, CELL_ANNOTATION, annotation_add(&note));
    EXPECT_EQ(text(7, 7), "NOTE(1): " + std::string(72, 'N'));

    ControlNode n{};
    std::memset(n.name, 'A', sizeof n.name);
    std::memset(n.description, 'B', sizeof n.description);
    link_layer[8][8] = CELL_SUPER_NODE;
    link_data_layer[8][8] = control_node_add(&n);
    ctx.show_control_links = 1;
    EXPECT_EQ(text(8, 8), " Control(1); " + std::string(16, 'A') + "; " + std::string(61, 'B'));

    FlowElement e{};
    std::memset(e.name, 'E', sizeof e.name);
    FilterElement fe{};
    std::memset(fe.name, 'F', sizeof fe.name);
    Filter f{};
    f.element = &fe;
    FlowPath p = path();
    p.element = &e;
    p.filter = &f;
    p.schedule = &w;
    p.number = 0;
    p.mult = -1.23456e-30f;
    p.X = p.Y = p.relHt = -3.4e38f;
    icon(9, 9, CELL_PATH_SMALL, path_add(&p));
    t = text(9, 9);
    EXPECT_EQ(t.substr(0, 25), " Path(1): " + std::string(15, 'E'));
    EXPECT_NE(t.find("; Flt: " + std::string(16, 'F') + ";"), std::string::npos);
}

TEST(StatusJoin, DropsTheFirstSlotThatCrossesTheLimitAndEveryLaterOne) {
    StatusText t;
    status_text_clear(&t);
    status_head_printf(&t, "%s", std::string(700, 'h').c_str());
    status_slot_printf(&t, "%s", std::string(63, 'a').c_str());  // 763: fits
    status_slot_printf(&t, "");                                  // empty: skipped
    status_slot_printf(&t, "%s", std::string(10, 'b').c_str());  // 773: dropped
    status_slot_printf(&t, "%s", "c");                           // would fit, but the total keeps growing
    char out[status_head_size];
    status_text_join(&t, out);
    EXPECT_EQ(std::string(out), std::string(700, 'h') + std::string(63, 'a'));

    status_text_clear(&t);
    status_head_printf(&t, "%s", std::string(800, 'h').c_str());  // the head itself is cut
    EXPECT_EQ(strlen(t.head), 767u);
    status_slot_printf(&t, "x");
    status_text_join(&t, out);
    EXPECT_EQ(strlen(out), 767u);

    // more pieces than slots: counted, nothing written past the slots
    status_text_clear(&t);
    for (int i = 0; i < 15; i++) status_slot_printf(&t, "%d;", i);
    status_slot_append(&t, "more");
    EXPECT_EQ(t.count, 15);
    EXPECT_STREQ(t.slots[11], "11;");
    status_text_clear(&t);
    status_slot_append(&t, "nothing to extend");
    EXPECT_EQ(t.count, 0);
    EXPECT_STREQ(t.slots[0], "");
    status_slot_printf(&t, "%s", std::string(60, 'p').c_str());
    status_slot_append(&t, ";;;;;;");
    EXPECT_EQ(std::string(t.slots[0]), std::string(60, 'p') + ";;;");
}

TEST(StatusFloating, WhatTheFloatingWindowDoes) {
    struct Case {
        int on, suppressed, described;
        bool differs, exists, visible;
        FloatingStatusStep want;
    } cases[] = {
        {0, 0, 1, true, false, false, {true, false, false, false, false}},  // option off: hide
        {0, 1, 1, true, true, true, {false, false, false, false, false}},   // off and suppressed
        {1, 1, 1, true, true, true, {false, false, false, false, false}},   // a modal dialog is up
        {1, 0, 1, true, true, false, {false, true, true, false, true}},     // shown
        {1, 0, 1, true, true, true, {false, true, false, false, true}},     // new text
        {1, 0, 1, false, true, true, {false, false, false, false, true}},   // same text stays shown
        {1, 0, 1, false, true, false, {false, true, true, false, true}},
        {1, 0, 0, true, true, true, {false, false, false, true, false}},  // not described: hidden
        {1, 0, 0, true, false, false, {false, false, false, false, false}},
        {1, 0, 1, true, false, false, {false, true, false, false, false}},  // no window yet
    };
    for (const auto& c : cases) {
        FloatingStatusStep s =
            floating_status_step(c.on, c.suppressed, c.described, c.differs, c.exists, c.visible);
        EXPECT_EQ(s.hide_all, c.want.hide_all);
        EXPECT_EQ(s.copy_text, c.want.copy_text);
        EXPECT_EQ(s.show, c.want.show);
        EXPECT_EQ(s.hide, c.want.hide);
        EXPECT_EQ(s.invalidate, c.want.invalidate);
    }
}

std::string shown;
StatusCell shown_cell;

TEST_F(Status, UpdateDescribesTheCursorCellAndShowsIt) {
    status_show_hook = [](const char* text, const StatusCell& cell) {
        shown = text;
        shown_cell = cell;
    };
    status_context_hook = [](StatusContext* c) { c->zone_results = 0; };
    show_control_links = 1;
    zone_layer[4][3] = ZONE_WALL;
    cursor_row = 4;
    cursor_col = 3;
    sketch_status_update();
    EXPECT_EQ(shown, "Wall");
    EXPECT_STREQ(status_text_last, "Wall");
    link_layer[4][3] = CELL_CONTROL_NODE;
    sketch_status_update();
    EXPECT_EQ(shown, "Undefined control node icon");
    show_control_links = 0;
    sketch_status_update();
    EXPECT_EQ(shown, "");
    EXPECT_EQ(shown_cell.described, 0);
    EXPECT_EQ(error_report(ERR_COUNT_READ, "", 0, ""), 0);
    char level[64];
    status_level_text(level, sizeof level);
    EXPECT_STREQ(level, " Level <1>: 1 of 1");
}

}  // namespace
