// The model world with empty duct and junction lists and a duct element (a Darcy-Colebrook
// duct of 0.05 flow area) for the sheets to give a segment, with helpers that draw duct runs
// and define junctions and segments on them.
#pragma once
#include <cstring>

#include "ModelWorld.h"
#include "model/Ducts.h"
#include "model/Jctns.h"

struct DuctWorld : ModelWorld {
    alignas(8) unsigned char element_data[128] = {};
    FlowElement element{};

    void SetUp() override {
        ModelWorld::SetUp();
        ducts_reset();
        junctions_reset();
        junction_last_elevation = 0.0f;
        sheets_answer_ok();
        element.type = FE_DCT_DWC;
        element.data = element_data;
        DuctShape shape{};
        shape.flow_area = 0.05f;
        std::memcpy(element_data + flow_element_sizes[FE_DCT_DWC] - sizeof shape, &shape, sizeof shape);
    }
    void TearDown() override {
        ducts_reset();
        junctions_reset();
        ModelWorld::TearDown();
    }

    static void vrun(int32_t col, int32_t r0, int32_t r1) {
        for (int32_t r = r0; r <= r1; r++) duct_layer[r][col] = CELL_DUCT_V;
    }
    static void hrun(int32_t row, int32_t c0, int32_t c1) {
        for (int32_t c = c0; c <= c1; c++) duct_layer[row][c] = CELL_DUCT_H;
    }
    // Junction icon `code` at (row, col), defined there; returns its number (0 when not).
    static int32_t junction(int32_t row, int32_t col, CellCode code) {
        duct_layer[row][col] = code;
        at(row, col);
        return junction_new_at_cursor(nullptr);
    }
    // Segment keyed at (row, col); returns its number (0 when not).
    static int32_t segment(int32_t row, int32_t col) {
        at(row, col);
        return duct_new_at_cursor(nullptr);
    }
};
