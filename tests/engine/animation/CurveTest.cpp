#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/animation/Curve.h"
#include "engine/core/detail/FieldTraits.h"

namespace engine {
namespace {

// Keys with tangents that differ on each side, so a swapped or mis-scaled tangent shows.
Curve TangentCurve() {
    return Curve({{2.f, 4.f, -1.f, 0.f}, {0.f, 0.f, 0.f, 2.f}, {3.f, 1.f, 0.f, 0.f}});  // out of order on purpose
}

struct CurveRow {
    float time;
    float expected;
};

TEST(Curve, EvaluatesHermiteSegmentsWithTangents) {
    // Expected values worked out by hand from the Hermite basis with segment-scaled tangents.
    const CurveRow rows[] = {
        {-1.f, 0.f},     // before the first key: its value
        {0.f, 0.f},      {0.5f, 1.28125f},  // s = 0.25 on [0, 2]
        {1.f, 2.75f},    // s = 0.5 on [0, 2]: 0.125*2*2 + 0.5*4 + 0.125*2*1
        {2.f, 4.f},      {2.5f, 2.5f},  // flat tangents on [2, 3]: the plain midpoint
        {3.f, 1.f},      {10.f, 1.f},   // after the last key: its value
    };
    Curve c = TangentCurve();
    for (const CurveRow& row : rows) EXPECT_NEAR(c.Evaluate(row.time), row.expected, 1e-5f) << "at t = " << row.time;
}

TEST(Curve, SlopesAtKeysFollowTheirTangents) {
    Curve c = TangentCurve();
    const float h = 1e-3f;
    EXPECT_NEAR((c.Evaluate(h) - c.Evaluate(0.f)) / h, 2.f, 1e-2f);         // out tangent of the first key
    EXPECT_NEAR((c.Evaluate(2.f) - c.Evaluate(2.f - h)) / h, -1.f, 1e-2f);  // in tangent of the second
    EXPECT_NEAR((c.Evaluate(2.f + h) - c.Evaluate(2.f)) / h, 0.f, 1e-2f);   // its out tangent
}

TEST(Curve, DegenerateCurvesAndTimes) {
    EXPECT_EQ(Curve().Evaluate(0.5f), 0.f);
    Curve single({{1.f, 7.f, 3.f, 3.f}});
    EXPECT_EQ(single.Evaluate(-5.f), 7.f);
    EXPECT_EQ(single.Evaluate(5.f), 7.f);
    EXPECT_EQ(TangentCurve().Evaluate(std::numeric_limits<float>::quiet_NaN()), 0.f);
    // Two keys at one time make a step.
    Curve step({{0.f, 0.f, 0.f, 0.f}, {1.f, 0.f, 0.f, 0.f}, {1.f, 5.f, 0.f, 0.f}, {2.f, 5.f, 0.f, 0.f}});
    EXPECT_NEAR(step.Evaluate(0.99f), 0.f, 1e-4f);
    EXPECT_EQ(step.Evaluate(1.5f), 5.f);
    EXPECT_NEAR(Curve::Linear(0.f, 0.f, 2.f, 10.f).Evaluate(0.6f), 3.f, 1e-5f);
    EXPECT_NEAR(Curve::EaseInOut(0.f, 0.f, 1.f, 1.f).Evaluate(0.25f), 0.15625f, 1e-5f);
}

TEST(Curve, ReadsKeysFromFilesAndNamesBadFields) {
    struct Row {
        const char* json;
        const char* error;  // empty: reads
    };
    const Row rows[] = {
        {R"({"keys": [{"time": 0, "value": 1}, {"time": 1, "value": 3, "inTangent": 2}]})", ""},
        {R"([{"time": 0, "value": 1}, {"time": 1, "value": 3, "inTangent": 2}])", ""},
        {R"({"keys": [{"time": 0}]})", "keys[0]: value: missing"},
        {R"([{"time": 0, "value": 0}, {"time": "1", "value": 0}])", "keys[1]: time: expected a number"},
        {R"({"points": []})", "expected { \"keys\": [...] }"},
        {R"(3)", "expected a list of keys"},
    };
    for (const Row& row : rows) {
        Curve c;
        LoadContext ctx;
        std::string error = FieldTraits<Curve>::Read(Json::parse(row.json), c, ctx);
        if (*row.error == 0) {
            EXPECT_EQ(error, "") << row.json;
            ASSERT_EQ(c.GetKeys().size(), 2u) << row.json;
            EXPECT_EQ(c.GetKeys()[0].outTangent, 0.f);
            EXPECT_EQ(c.GetKeys()[1].inTangent, 2.f);
            EXPECT_NEAR(c.Evaluate(1.f), 3.f, 1e-6f);
        } else {
            EXPECT_NE(error.find(row.error), std::string::npos) << row.json << " gave \"" << error << "\"";
        }
    }
}

}  // namespace
}  // namespace engine
