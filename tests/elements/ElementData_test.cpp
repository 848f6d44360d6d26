// Creation defaults of the airflow element types (SI and IP), the leakage one-shot IP
// defaults, the starting height of stairwells and shafts, and the new-element handler.
#include "elements/ElementData.h"

#include <gtest/gtest.h>

#include <cstring>

#include "ElementWorld.h"
#include "TestSupport.h"
#include "model/Levelw.h"
#include "model/ModelFlags.h"
#include "model/ModelList.h"

namespace {

struct ElementDataTest : ::testing::Test {
    ReporterReset reporter;
    FatalGuard fatal;
    Level* saved_current = level_current;
    void SetUp() override {
        element_world_reset();
        level_current = nullptr;
    }
    void TearDown() override {
        element_world_reset();
        level_current = saved_current;
    }
    template <class T>
    T defaults(int type, FlowElement* e = nullptr) {
        alignas(8) unsigned char block[FE_EDIT_BUFFER];
        std::memset(block, 0x5a, sizeof block);
        flow_element_defaults(type, block, e);
        T out;
        std::memcpy(&out, block, sizeof out);
        return out;
    }
};

TEST_F(ElementDataTest, PowerlawDefaultsSiAndIp) {
    auto orfc = defaults<PlrOrfcData>(FE_PLR_ORFC);
    EXPECT_EQ(orfc.head.laminar, 0);
    EXPECT_EQ(orfc.head.coef, 0);
    EXPECT_FLOAT_EQ(orfc.head.expt, 0.5f);
    EXPECT_FLOAT_EQ(orfc.area, 0.01f);
    EXPECT_FLOAT_EQ(orfc.diameter, 0.112838f);
    EXPECT_FLOAT_EQ(orfc.cd, 0.6f);
    EXPECT_FLOAT_EQ(orfc.reynolds, 30);
    EXPECT_EQ(orfc.unit_area + orfc.unit_diameter, 0);

    default_units = 1;
    default_flow_units = 3;
    orfc = defaults<PlrOrfcData>(FE_PLR_ORFC);
    EXPECT_EQ(orfc.unit_area, 1);
    EXPECT_EQ(orfc.unit_diameter, 1);
    auto t2 = defaults<PlrTest2Data>(FE_PLR_TEST2);
    EXPECT_FLOAT_EQ(t2.dp2, 10);
    EXPECT_FLOAT_EQ(t2.flow2, 0.029f);
    EXPECT_EQ(t2.unit_dp1, 1);
    EXPECT_EQ(t2.unit_dp2, 1);
    EXPECT_EQ(t2.unit_flow2, 3);
    auto crack = defaults<PlrCrackData>(FE_PLR_CRACK);
    EXPECT_EQ(crack.unit_length, 1);
    EXPECT_EQ(crack.unit_width, 3);
    default_units = 0;
    crack = defaults<PlrCrackData>(FE_PLR_CRACK);
    EXPECT_EQ(crack.unit_length, 0);
    EXPECT_EQ(crack.unit_width, 4);
    auto qcn = defaults<PlrData>(FE_PLR_FCN);
    EXPECT_FLOAT_EQ(qcn.coef, 0.01f);
    EXPECT_FLOAT_EQ(qcn.expt, 0.5f);
    auto bd = defaults<PlrDamperData>(FE_PLR_BDQ);
    EXPECT_FLOAT_EQ(bd.coef_neg, 1e-4f);
    EXPECT_FLOAT_EQ(bd.expt_neg, 0.5f);
}

TEST_F(ElementDataTest, OtherFamiliesDefaults) {
    default_units = 1;
    default_flow_units = 2;
    auto qc = defaults<QfrCrackData>(FE_QFR_CRACK);
    EXPECT_FLOAT_EQ(qc.depth, 0.05f);
    EXPECT_EQ(qc.bends, 2);
    EXPECT_EQ(qc.unit_length, 1);
    EXPECT_EQ(qc.unit_width, 3);
    EXPECT_EQ(qc.unit_depth, 3);
    auto door = defaults<DorData>(FE_DOR_DOOR);
    EXPECT_FLOAT_EQ(door.dt_min, 0.01f);
    EXPECT_FLOAT_EQ(door.cd, 0.78f);
    EXPECT_EQ(door.unit_dt + door.unit_height + door.unit_width, 3);
    auto pl2 = defaults<DorPl2Data>(FE_DOR_PL2);
    EXPECT_FLOAT_EQ(pl2.height2, 0.555556f);  // not 2 H / 9 until the dialog's OK
    auto cvf = defaults<ForcedFlowData>(FE_FAN_CVF);
    EXPECT_FLOAT_EQ(cvf.flow, 1.0f);
    EXPECT_EQ(cvf.unit, 1);
    auto fan = defaults<FanData>(FE_FAN_FAN);
    EXPECT_FLOAT_EQ(fan.head.expt, 0.5f);
    EXPECT_FLOAT_EQ(fan.cutoff, 0.1f);
    EXPECT_FLOAT_EQ(fan.area, 0.01f);
    EXPECT_EQ(fan.count, 0);
    EXPECT_EQ(fan.unit_area, 1);
    for (int i = 0; i < FAN_POINTS; i++) {
        EXPECT_EQ(fan.unit_pressure[i], 1);
        EXPECT_EQ(fan.unit_revised[i], 1);
        EXPECT_EQ(fan.unit_flow[i], 2);
    }
    default_units = 0;
    fan = defaults<FanData>(FE_FAN_FAN);
    EXPECT_EQ(fan.unit_flow[0], 0);  // the flow unit follows only the IP system
    auto spline = defaults<SplineData>(FE_CSF_PSF);
    EXPECT_EQ(spline.count, 0);
    EXPECT_EQ(spline.x, nullptr);
}

TEST_F(ElementDataTest, LeakageIpDefaultsOnlyOnce) {
    auto leak = defaults<PlrLeakData>(FE_PLR_LEAK1);  // SI leaves the flag set
    EXPECT_FLOAT_EQ(leak.head.expt, 0.65f);
    EXPECT_FLOAT_EQ(leak.cd, 0.6f);
    EXPECT_FLOAT_EQ(leak.dp_ref, 10);
    EXPECT_EQ(leak.unit_item, 2);
    EXPECT_EQ(leak.unit_area, 2);
    EXPECT_EQ(leak.unit_dp, 0);
    EXPECT_EQ(leak.reserved, 0);
    EXPECT_EQ(plr_leak_ip_once, 1);
    default_units = 1;
    leak = defaults<PlrLeakData>(FE_PLR_LEAK1);
    EXPECT_FLOAT_EQ(leak.cd, 1.0f);
    EXPECT_FLOAT_EQ(leak.dp_ref, 4.0f);
    EXPECT_EQ(leak.unit_item + leak.unit_length + leak.unit_area + leak.unit_dp, 4);
    leak = defaults<PlrLeakData>(FE_PLR_LEAK1);
    EXPECT_FLOAT_EQ(leak.cd, 0.6f);
    EXPECT_FLOAT_EQ(leak.dp_ref, 10);
    EXPECT_EQ(leak.unit_dp, 0);
    flow_element_state_reset();
    EXPECT_EQ(plr_leak_ip_once, 1);
}

TEST_F(ElementDataTest, StairAndShaftStartFromTheLevelBelow) {
    Level low{}, high{};
    low.next = &high;
    high.prev = &low;
    low.delHt = 4.5f;
    FlowElement e{};
    e.icon = 23;
    struct Case {
        Level* current;
        float height;
    };
    const Case cases[] = {{nullptr, 3.0f}, {&low, 3.0f}, {&high, 4.5f}};
    for (auto& c : cases) {
        level_current = c.current;
        auto stair = defaults<PlrStairData>(FE_PLR_STAIR, &e);
        auto shaft = defaults<PlrShaftData>(FE_PLR_SHAFT);
        EXPECT_FLOAT_EQ(stair.height, c.height);
        EXPECT_FLOAT_EQ(shaft.height, c.height);
        EXPECT_FLOAT_EQ(stair.area, 12.5f);
        EXPECT_EQ(shaft.head.expt, 0);
        EXPECT_FLOAT_EQ(shaft.perimeter, 10);
        EXPECT_FLOAT_EQ(shaft.roughness, 0.1f);
    }
    EXPECT_EQ(e.icon, 25);
    defaults<DorPl2Data>(FE_DOR_PL2, &e);
    EXPECT_EQ(e.icon, 24);
}

// Model dialog stand-in: names the element, changes a value, moves a leakage element to
// kind 3 and answers `dialog_answer`.
int dialog_answer = 1;
int model_dialog(FlowElement* e, FlowElement**, void*) {
    std::strcpy(e->name, "m1");
    if (e->type == FE_PLR_LEAK1) {
        auto* d = static_cast<PlrLeakData*>(e->data);
        d->area_area = 1e-4f;
        e->type = FE_PLR_LEAK3;
    } else {
        static_cast<PlrOrfcData*>(e->data)->cd = 0.9f;
    }
    return dialog_answer;
}

TEST_F(ElementDataTest, NewModelStoresItsBlockOnlyOnOk) {
    FlowElement e{};
    e.icon = 23;
    dialog_answer = 2;
    EXPECT_EQ(afe_model_new(&e, &afe_list, nullptr, FE_PLR_ORFC, model_dialog), 0);
    EXPECT_EQ(e.data, nullptr);
    EXPECT_EQ(project_pool, nullptr);
    EXPECT_EQ(afe_model_new(&e, &afe_list, nullptr, FE_PLR_ORFC, nullptr), 0);

    dialog_answer = 1;
    ASSERT_EQ(afe_model_new(&e, &afe_list, nullptr, FE_PLR_ORFC, model_dialog), 1);
    EXPECT_EQ(e.type, FE_PLR_ORFC);
    auto* d = static_cast<PlrOrfcData*>(e.data);
    ASSERT_NE(project_pool, nullptr);
    EXPECT_FLOAT_EQ(d->cd, 0.9f);
    EXPECT_FLOAT_EQ(d->reynolds, 30);

    // The leakage dialog decides the kind; a library element takes the library pool.
    library_mode = 1;
    FlowElement leak{};
    ASSERT_EQ(afe_model_new(&leak, &afe_lib_list, nullptr, FE_PLR_LEAK1, model_dialog), 1);
    EXPECT_EQ(leak.type, FE_PLR_LEAK3);
    ASSERT_NE(library_pool, nullptr);
    auto* c = reinterpret_cast<const char*>(library_pool);
    EXPECT_TRUE(leak.data >= (const void*)c && leak.data < (const void*)(c + library_pool->size));
    EXPECT_FLOAT_EQ(static_cast<PlrLeakData*>(leak.data)->area_area, 1e-4f);
}

}  // namespace
