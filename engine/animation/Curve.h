#pragma once
// Keyframed float curves as designers author them: keys of time, value and in/out tangents,
// evaluated as cubic Hermite segments, constant before the first key and after the last.
// In files: { "keys": [ { "time": 0, "value": 0, "inTangent": 0, "outTangent": 2 }, ... ] }
// or just the list of keys; tangents default to 0.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/TypeRegistry.h"

namespace engine {

struct Keyframe {
    float time = 0.f;
    float value = 0.f;
    float inTangent = 0.f;
    float outTangent = 0.f;
};

class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<Keyframe> keys);

    // 0 for a curve without keys.
    float Evaluate(float time) const;
    const std::vector<Keyframe>& GetKeys() const { return m_keys; }
    void SetKeys(std::vector<Keyframe> keys);
    void AddKey(const Keyframe& key);
    bool Empty() const { return m_keys.empty(); }
    // Whether the keys last given to SetKeys were out of time order (they are kept sorted); an
    // authored curve reports it as a fault.
    bool KeysWereOutOfOrder() const { return m_keysWereOutOfOrder; }
    // Time of the last key minus time of the first (0 with fewer than two keys).
    float Duration() const;

    // A straight line from (t0, v0) to (t1, v1).
    static Curve Linear(float t0, float v0, float t1, float v1);
    // Flat tangents at both ends: a smooth start and stop.
    static Curve EaseInOut(float t0, float v0, float t1, float v1);
    static Curve Constant(float value);

private:
    std::vector<Keyframe> m_keys;  // sorted by time
    bool m_keysWereOutOfOrder = false;
};

class ValidationReport;
// The designer faults of an authored curve field: keys out of time order (played sorted) and,
// when keysRequired, a curve without keys.
void ReportCurveFaults(ValidationReport& report, const std::string& field, const Curve& curve, bool keysRequired,
                       std::string_view whenEmpty = {});

template <>
struct FieldTraits<Curve> {
    static std::string Read(const Json& j, Curve& v, LoadContext& ctx);
    // { "keys": [...] } with every key's four numbers.
    static void Write(const Curve& v, Json& out);
    static void Copy(const Curve& s, Curve& d, CopyContext&) { d = s; }
};

}  // namespace engine
