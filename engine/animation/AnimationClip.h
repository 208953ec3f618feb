#pragma once
// An animation clip: curves that drive properties of an object and of objects below it, over a
// length in seconds, optionally looping, with events that call operations by name at set times.
//
// In files ("Animations/Cannon/BarrelFire.json"):
//   { "type": "AnimationClip", "m_length": 0.5, "m_loop": false,
//     "m_curves": [ { "path": "Barrel", "property": "localPosition.y", "curve": { "keys": [...] } } ],
//     "m_events": [ { "time": 0.25, "operation": "OnCannonFired" } ] }
// "path" is the object's path below the animated object ("" or absent: the object itself);
// "property" names one float of an animated property (AnimatedProperty.h). Times are seconds
// from the clip's start. Without "m_length" the clip ends at its last key or event.
// Designer faults, reported when the file loads: a length of 0 or less (the clip ends as soon as
// it starts), a curve without keys (it is skipped: the property keeps its value) and keys out of
// time order (played sorted).

#include <limits>
#include <string>
#include <vector>

#include "engine/animation/Curve.h"
#include "engine/core/AssetDatabase.h"

namespace engine {

struct ClipCurve {
    std::string path;
    std::string property;
    Curve curve;
    static void Describe(FieldBuilder<ClipCurve>& f);
};

// Calls the operation on the animated object's components (InvokeOperation, no argument).
struct ClipEvent {
    float time = 0.f;
    std::string operation;
    static void Describe(FieldBuilder<ClipEvent>& f);
};

class AnimationClip : public DataAsset {
public:
    static void Describe(FieldBuilder<AnimationClip>& f);
    std::string Validate() override;
    void ReportFaults(ValidationReport& report) const override;

    // Seconds; 0 for a clip that is over as soon as it starts.
    float GetLength() const { return m_length > 0.f ? m_length : 0.f; }
    bool IsLooping() const { return m_loop; }
    const std::vector<ClipCurve>& GetCurves() const { return m_curves; }
    // Sorted by time.
    const std::vector<ClipEvent>& GetEvents() const { return m_events; }

    // For clips built in code; call Finish once they are complete (sorts the events, fills in a
    // missing length).
    void SetLength(float seconds) { m_length = seconds; }
    void SetLooping(bool loop) { m_loop = loop; }
    void AddCurve(std::string path, std::string property, Curve curve);
    void AddEvent(float time, std::string operation);
    void Finish() { Validate(); }

private:
    float m_length = NOT_SET;  // until set, taken from the keys and events
    static constexpr float NOT_SET = std::numeric_limits<float>::quiet_NaN();
    bool m_loop = false;
    std::vector<ClipCurve> m_curves;
    std::vector<ClipEvent> m_events;
};

}  // namespace engine
