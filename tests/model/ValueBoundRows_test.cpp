// The rows of a record's type, found as the table compiles, against a plain walk of the table:
// the same first row refused, in the table's order, and the same narrowest limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "core/Units.h"
#include "model/ValueBounds.h"

namespace {

// The first row of the record's type that the value at base lies beyond, walking every row the
// readers apply.
const ValueBound* walked_refusal(BoundRecord record, int type, const void* base) {
    for (size_t i = 0; i < value_bounds_count; i++) {
        const ValueBound& b = value_bounds[i];
        // A value the readers work out again is the dialogs' alone.
        if (value_bound_applies(b, record, type) && !b.worked_out && !value_bound_holds(b, value_bound_read(b, base)))
            return &b;
    }
    return nullptr;
}

constexpr int RECORDS = 32;  // beyond every record with rows

// The size of a record image that holds every row's value.
size_t image_size() {
    size_t size = 0;
    for (size_t i = 0; i < value_bounds_count; i++) size = std::max(size, (size_t)value_bounds[i].offset + 4);
    return size;
}

// Records at one base: every value a float of a pattern, or an int32_t; then, for each row of
// the record, its value at and just beyond each of its limits, every other value 0.
std::vector<std::vector<unsigned char>> record_images(int record) {
    const size_t size = image_size();
    std::vector<std::vector<unsigned char>> images;
    const auto filled = [&](auto value) {
        std::vector<unsigned char> image(size);
        for (size_t at = 0; at + 4 <= size; at += 4) {
            const auto v = value();
            std::memcpy(&image[at], &v, 4);
        }
        images.push_back(image);
    };
    for (float v : {0.0f, 0.5f, 1.0f, -1.0f, 1e-6f, 2.0f, 1e30f, -FLT_MAX, FLT_MAX})
        filled([v] { return v; });
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spread(-0.2f, 2.2f);
    for (int k = 0; k < 40; k++) filled([&] { return spread(random); });
    for (int32_t v : {0, 1, -1, 5, 14401, 100000}) filled([v] { return v; });
    for (size_t i = 0; i < value_bounds_count; i++) {
        const ValueBound& b = value_bounds[i];
        if (b.record != record) continue;
        for (float limit : {b.lo, b.hi}) {
            if (limit == FLT_MAX || limit == -FLT_MAX) continue;
            for (float v : {std::nextafter(limit, -FLT_MAX), limit, std::nextafter(limit, FLT_MAX)}) {
                std::vector<unsigned char> image(size);
                if (b.whole) {
                    const int32_t x = (int32_t)std::floor(v) + (v > limit ? 1 : 0) - (v < limit ? 1 : 0);
                    std::memcpy(&image[(size_t)b.offset], &x, 4);
                } else {
                    std::memcpy(&image[(size_t)b.offset], &v, 4);
                }
                images.push_back(image);
            }
        }
    }
    return images;
}

TEST(ValueBoundRows, TheRowsOfARecordsTypeRefuseAsAWalkOfTheTable) {
    int refusals = 0;
    for (int r = 0; r < RECORDS; r++) {
        const BoundRecord record = (BoundRecord)r;
        for (const std::vector<unsigned char>& image : record_images(r))
            for (int type = -1; type <= 64; type++) {
                const ValueBound* want = walked_refusal(record, type, image.data());
                ASSERT_EQ(value_bounds_refused(record, type, image.data()), want)
                    << "record " << r << ", type " << type;
                refusals += want != nullptr;
            }
    }
    EXPECT_GT(refusals, 1000);  // the images reach the rows' limits
}

TEST(ValueBoundRows, ARecordTypesLimitsAreTheNarrowestOfItsRows) {
    for (int r = 0; r < RECORDS; r++)
        for (int type = -1; type <= 64; type++) {
            float want_lo = -FLT_MAX, want_hi = FLT_MAX;
            for (size_t i = 0; i < value_bounds_count; i++)
                if (value_bound_applies(value_bounds[i], (BoundRecord)r, type)) {
                    want_lo = std::max(want_lo, value_bounds[i].lo);
                    want_hi = std::min(want_hi, value_bounds[i].hi);
                }
            float lo, hi;
            value_bounds_span((BoundRecord)r, type, &lo, &hi);
            EXPECT_EQ(lo, want_lo) << "record " << r << ", type " << type;
            EXPECT_EQ(hi, want_hi) << "record " << r << ", type " << type;
        }
    // A fraction's day schedule: its dialog's 0 to 1.
    float lo, hi;
    value_bounds_span(BOUND_DAY_SCHEDULE, UNITS_DIMENSIONLESS, &lo, &hi);
    EXPECT_EQ(lo, 0.0f);
    EXPECT_EQ(hi, 1.0f);
}

}  // namespace
