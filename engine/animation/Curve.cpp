/*
 * Holds keyframes in time order, evaluates the curve between them and converts it from and to
 * JSON. SetKeys sorts and AddKey inserts in place, and the binary search in Evaluate depends on
 * that order. Reading collects keys first and passes them through SetKeys, so a file's keys are
 * sorted in the same way as keys given in code.
 */
#include "engine/animation/Curve.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Validation.h"
#include "engine/core/detail/FieldTraits.h"

namespace engine {

Curve::Curve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

void Curve::SetKeys(std::vector<Keyframe> keys) {
    m_keys = std::move(keys);
    // This has to run before the sort, which would hide the answer. Keys of equal time count as in
    // order, and the stable sort keeps them as given, so two keys at one time can form a step.
    m_keysWereOutOfOrder = !std::is_sorted(m_keys.begin(), m_keys.end(),
                                           [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    std::stable_sort(m_keys.begin(), m_keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

void Curve::AddKey(const Keyframe& key) {
    // The new key goes after existing keys of the same time, which matches the stable order of
    // SetKeys.
    auto at = std::upper_bound(m_keys.begin(), m_keys.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    m_keys.insert(at, key);
}

float Curve::Duration() const { return m_keys.size() < 2 ? 0.f : m_keys.back().time - m_keys.front().time; }

float Curve::Evaluate(float time) const {
    if (m_keys.empty()) return 0.f;
    // NaN compares false everywhere and would walk past the last key.
    if (!(time > m_keys.front().time)) return m_keys.front().value;
    if (time >= m_keys.back().time) return m_keys.back().value;
    // The time now lies strictly between the first and last key, so hi is neither begin nor end
    // and hi - 1 exists. Where inner keys share a time, evaluating at exactly that time starts
    // from the last of them.
    auto hi = std::upper_bound(m_keys.begin(), m_keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *hi;
    const Keyframe& a = *(hi - 1);
    float dt = b.time - a.time;
    if (dt <= 0.f) return b.value;
    // s runs from 0 to 1 across the segment. Tangents are slopes in value per unit of time, so
    // they are multiplied by dt to fit that range. From (0, 0) to (2, 10) with flat tangents, time
    // 0.5 gives s = 0.25 and h01 = 0.15625, so the result is 1.5625.
    float s = (time - a.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
    // With both tangents equal to the slope, the cubic reduces to the straight line: (0, 0) to (2,
    // 10) gives 5. Equal times would divide by zero, so they get slope 0.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.f;
    return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) { return Curve({{t0, v0, 0, 0}, {t1, v1, 0, 0}}); }

// The second key changes no value but gives the curve a Duration of 1.
Curve Curve::Constant(float value) { return Curve({{0, value, 0, 0}, {1, value, 0, 0}}); }

std::string FieldTraits<Curve>::Read(const Json& j, Curve& v, LoadContext& ctx) {
    const Json* keys = &j;
    if (j.is_object()) {
        if (!j.contains("keys")) return "expected { \"keys\": [...] }";
        keys = &j["keys"];
    }
    if (!keys->is_array()) return "expected a list of keys, found " + detail::JsonTypeName(*keys);
    std::vector<Keyframe> out;
    for (std::size_t i = 0; i < keys->size(); ++i) {
        const Json& k = (*keys)[i];
        std::string at = "keys[" + std::to_string(i) + "]: ";
        if (!k.is_object()) return at + "expected an object";
        Keyframe key;
        // Each name is paired with the address of the member it fills, so one loop reads all four.
        // An absent tangent keeps the Keyframe default.
        for (auto [name, field] : {std::pair{"time", &key.time}, std::pair{"value", &key.value},
                                   std::pair{"inTangent", &key.inTangent}, std::pair{"outTangent", &key.outTangent}}) {
            if (!k.contains(name)) {
                if (std::string(name) == "time" || std::string(name) == "value") return at + name + ": missing";
                continue;
            }
            std::string error = FieldTraits<float>::Read(k[name], *field, ctx);
            if (!error.empty()) return at + name + ": " + error;
        }
        out.push_back(key);
    }
    // v is assigned only after every key has been read, so a failed read leaves the old curve
    // whole.
    v.SetKeys(std::move(out));
    return {};
}

void FieldTraits<Curve>::Write(const Curve& v, Json& out) {
    Json keys = Json::array();
    for (const Keyframe& key : v.GetKeys()) {
        Json& k = keys.emplace_back(Json::object());
        for (auto [name, field] : {std::pair{"time", key.time}, std::pair{"value", key.value},
                                   std::pair{"inTangent", key.inTangent}, std::pair{"outTangent", key.outTangent}})
            FieldTraits<float>::Write(field, k[name]);
    }
    out = Json::object();
    out["keys"] = std::move(keys);
}

void ReportCurveFaults(ValidationReport& report, const std::string& field, const Curve& curve, bool keysRequired,
                       std::string_view whenEmpty) {
    if (curve.Empty() && keysRequired) report.Fault(field, "the curve has no keys; " + std::string(whenEmpty));
    if (curve.KeysWereOutOfOrder())
        report.Fault(field, "the keys are not in time order; they are played sorted by time");
}

}  // namespace engine
