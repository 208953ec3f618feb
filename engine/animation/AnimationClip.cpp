/*
 * Maps clips to their file fields and brings them into the state playback relies on, with events
 * in time order and a length filled in. Validate does both the repair and the rejection, returning
 * the first problem as text or an empty string on success. ReportFaults changes nothing and
 * describes clips that load but play oddly.
 */
#include "engine/animation/AnimationClip.h"

#include "engine/core/detail/FieldTraits.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Validation.h"

namespace engine {

void ClipCurve::Describe(FieldBuilder<ClipCurve>& f) {
    f.Field("path", &ClipCurve::path).Field("property", &ClipCurve::property).Field("curve", &ClipCurve::curve);
}

void ClipEvent::Describe(FieldBuilder<ClipEvent>& f) {
    f.Field("time", &ClipEvent::time).Field("operation", &ClipEvent::operation);
}

void AnimationClip::Describe(FieldBuilder<AnimationClip>& f) {
    f.Field("m_length", &AnimationClip::m_length)
        .Field("m_loop", &AnimationClip::m_loop)
        .Field("m_curves", &AnimationClip::m_curves)
        .Field("m_events", &AnimationClip::m_events);
}

std::string AnimationClip::Validate() {
    // Stable, so events at the same time fire in the order they were written. The indices in the
    // messages below count in sorted order.
    std::stable_sort(m_events.begin(), m_events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    for (std::size_t i = 0; i < m_events.size(); ++i) {
        const ClipEvent& e = m_events[i];
        std::string at = "m_events[" + std::to_string(i) + "]";
        if (!std::isfinite(e.time) || e.time < 0.f) return at + ".time: expected a time of at least 0";
        if (e.operation.empty()) return at + ".operation: missing";
    }
    for (std::size_t i = 0; i < m_curves.size(); ++i)
        if (m_curves[i].property.empty()) return "m_curves[" + std::to_string(i) + "].property: missing";
    if (std::isinf(m_length)) return "m_length: expected a number of seconds";
    // NaN marks a length that was not given, which is why infinity is refused separately above.
    // With the last key at 0.5 and an event at 0.75 the length becomes 0.75; with neither keys nor
    // events it is 0.
    if (std::isnan(m_length)) {
        float end = 0.f;
        for (auto& c : m_curves)
            if (!c.curve.Empty()) end = std::max(end, c.curve.GetKeys().back().time);
        for (auto& e : m_events) end = std::max(end, e.time);
        m_length = end;
    }
    return {};
}

void AnimationClip::ReportFaults(ValidationReport& report) const {
    // Written as a negation so that a NaN length is reported as well.
    if (!(m_length > 0.f))
        report.Fault("m_length", ShortNumber(m_length) + " s: the clip ends as soon as it starts");
    for (std::size_t i = 0; i < m_curves.size(); ++i)
        ReportCurveFaults(report, "m_curves[" + std::to_string(i) + "].curve", m_curves[i].curve, true,
                          "it is skipped and \"" + m_curves[i].property + "\" keeps its value");
}

void AnimationClip::AddCurve(std::string path, std::string property, Curve curve) {
    m_curves.push_back({std::move(path), std::move(property), std::move(curve)});
}

void AnimationClip::AddEvent(float time, std::string operation) { m_events.push_back({time, std::move(operation)}); }

}  // namespace engine
