/*
 * Evaluates, edits and measures a chain of cubic curves held in one flat point list. Evaluation
 * goes through Locate, which turns the chain parameter into a first point and a local parameter,
 * and then blends the four points found there. With distributed evaluation, DistributeParameter
 * first bends the parameter by the length shares that CalculateDistribution stored in OnCreate.
 * Edits write points or modes first and call EnforceMode last, so that the handles around an
 * anchor are corrected from final positions.
 */
#include "toolkit/motion/Spline.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/detail/FieldTraits.h"

namespace PellGameplay {

using engine::Vec3;

void Spline::Describe(engine::TypeBuilder<Spline>& t) {
    t.Field("m_points", &Spline::m_points)
        .Field("m_modes", &Spline::m_modes)
        .Field("m_loop", &Spline::m_loop)
        .Field("m_distributedEvaluation", &Spline::m_distributedEvaluation)
        .Field("m_isInWorldSpace", &Spline::m_isInWorldSpace)
        .Field("m_showDirection", &Spline::m_showDirection)
        .Field("m_directionColour", &Spline::m_directionColour)
        .Field("m_stepsPerCurve", &Spline::m_stepsPerCurve)
        .Field("m_directionScale", &Spline::m_directionScale)
        .Field("m_renderWhenNotSelected", &Spline::m_renderWhenNotSelected);
}

void Spline::OnCreate() {
    if (CurveCount() < 1) {
        engine::Log::Error("Spline needs at least four control points in m_points; it evaluates to the origin",
                           &GetObject());
        return;
    }
    if (static_cast<int>(m_modes.size()) < CurveCount() + 1)
        engine::Log::Error("Spline has " + std::to_string(m_modes.size()) + " entries in m_modes for " +
                               std::to_string(CurveCount() + 1) + " anchors; the missing ones count as Free",
                           &GetObject());
    CalculateDistribution();
}

// --- Cubic forms -----------------------------------------------------------------------------

Vec3 Spline::GetPoint(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float t) {
    t = std::clamp(t, 0.f, 1.f);
    float s = 1.f - t;
    return s * s * s * p0 + 3.f * s * s * t * p1 + 3.f * s * t * t * p2 + t * t * t * p3;
}

// The derivative is taken over the curve's local parameter: it is 3(p1 - p0) at t = 0 and 3(p3 -
// p2) at t = 1, so a handle lying on its anchor gives zero there.
Vec3 Spline::GetFirstDerivative(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float t) {
    t = std::clamp(t, 0.f, 1.f);
    float s = 1.f - t;
    return 3.f * s * s * (p1 - p0) + 6.f * s * t * (p2 - p1) + 3.f * t * t * (p3 - p2);
}

// --- Evaluation ------------------------------------------------------------------------------

void Spline::LocateCurve(float u, int& firstPoint, float& local) const {
    // Needs at least one curve, which callers ensure by checking for four points first. With two
    // curves, u = 0.75 gives x = 1.5, so curve 1, first point 3 and local 0.5.
    int n = CurveCount();
    float x = std::clamp(u, 0.f, 1.f) * static_cast<float>(n);
    // x reaches n for u = 1, and may round up to n for u just below 1: that stays on the last curve.
    int curve = std::min(static_cast<int>(x), n - 1);
    local = x - static_cast<float>(curve);
    firstPoint = 3 * curve;
}

// Reads t as a share of the total length and returns the plain chain parameter for it. With shares
// 0.25 and 0.75, t = 0.5 lies 0.25 into the second curve, so the result is 0.5 + 0.5 * (0.25 /
// 0.75), about 0.667. Speed is evened out between curves, not within one.
float Spline::DistributeParameter(float t) const {
    // The point list can be replaced after measuring, so the smaller count keeps the walk inside
    // both lists.
    int n = std::min(CurveCount(), static_cast<int>(m_segmentDistribution.size()));
    // Shares that were never measured (the object not yet created) leave t as it is.
    if (n < 1) return t;
    const float b = 1.f / static_cast<float>(CurveCount());
    const float* s = m_segmentDistribution.data();
    // A curve of zero length counts as fully passed, which avoids dividing by zero.
    auto fraction = [](float part, float share) { return share > 0.f ? part / share : 1.f; };
    float previous = s[0];
    if (t <= previous) return b * fraction(t, s[0]);
    // Float error can leave the running sum below t < 1: the walk stops at the last curve.
    int i = 1;
    for (; i < n - 1; ++i) {
        if (previous + s[i] >= t) break;
        previous += s[i];
    }
    if (i >= n) return 1.f;  // a single measured share and t beyond it
    return b * static_cast<float>(i) + b * fraction(t - previous, s[i]);
}

void Spline::Locate(float t, bool distributedEvaluation, int& firstPoint, float& local) const {
    // The end is set directly, so rounding in the length shares cannot keep t = 1 from landing
    // exactly on the last anchor.
    if (t >= 1.f) {
        firstPoint = ControlPointCount() - 4;
        local = 1.f;
        return;
    }
    LocateCurve(distributedEvaluation ? DistributeParameter(t) : t, firstPoint, local);
}

Vec3 Spline::GetPointInternal(float t, bool distributedEvaluation) const {
    int count = ControlPointCount();
    // Four points make the shortest curve. With one to three the first point is returned, with
    // none the origin.
    if (count < 4) return count > 0 ? m_points[0] : Vec3(0.f);
    int first;
    float local;
    Locate(t, distributedEvaluation, first, local);
    return GetPoint(m_points[first], m_points[first + 1], m_points[first + 2], m_points[first + 3], local);
}

Vec3 Spline::GetPoint(float t) const {
    Vec3 local = GetPointInternal(t, m_distributedEvaluation);
    return m_isInWorldSpace ? GetTransform().TransformPoint(local) : local;
}

Vec3 Spline::GetVelocity(float t) const {
    if (ControlPointCount() < 4) return Vec3(0.f);
    int first;
    float local;
    Locate(t, false, first, local);
    Vec3 d = GetFirstDerivative(m_points[first], m_points[first + 1], m_points[first + 2], m_points[first + 3], local);
    return d - GetTransform().GetLocalPosition();
}

// --- Editing ---------------------------------------------------------------------------------

bool Spline::IsValidPoint(int index, const char* operation) const {
    if (index >= 0 && index < ControlPointCount()) return true;
    engine::Log::Error(std::string("Spline.") + operation + ": control point " + std::to_string(index) +
                           " is outside m_points (" + std::to_string(ControlPointCount()) + " points)",
                       &GetObject());
    return false;
}

Spline::BezierControlPointMode Spline::ModeEntry(int modeIndex) const {
    // Reading a missing entry as Free lets EnforceMode leave those handles alone when m_modes is
    // too short.
    if (modeIndex < 0 || modeIndex >= static_cast<int>(m_modes.size())) return BezierControlPointMode::Free;
    return m_modes[static_cast<std::size_t>(modeIndex)];
}

Vec3 Spline::GetControlPoint(int index) const {
    if (!IsValidPoint(index, "GetControlPoint")) return Vec3(0.f);
    return m_points[static_cast<std::size_t>(index)];
}

void Spline::SetControlPoint(int index, const Vec3& worldOrLocal) {
    if (!IsValidPoint(index, "SetControlPoint")) return;
    Vec3 point = m_isInWorldSpace ? GetTransform().InverseTransformPoint(worldOrLocal) : worldOrLocal;
    const int count = ControlPointCount();
    auto& p = m_points;
    // Moving an anchor carries its handles by the same delta, which keeps the shape around it. In
    // a closed chain of 7 points, moving point 0 also shifts handles 1 and 5 and puts point 6 at
    // the same place. The delta must be taken before the anchor is overwritten.
    if (index % 3 == 0) {
        Vec3 delta = point - p[index];
        if (m_loop && index == 0) {
            p[1] += delta;
            p[count - 2] += delta;
            p[count - 1] = point;
        } else if (m_loop && index == count - 1) {
            p[0] = point;
            p[1] += delta;
            p[index - 1] += delta;
        } else {
            if (index > 0) p[index - 1] += delta;
            if (index + 1 < count) p[index + 1] += delta;
        }
    }
    p[index] = point;
    EnforceMode(index);
}

Spline::BezierControlPointMode Spline::GetControlPointMode(int index) const {
    return ModeEntry((index + 1) / 3);
}

void Spline::SetControlPointMode(int index, BezierControlPointMode mode) {
    int modeIndex = (index + 1) / 3;
    int last = static_cast<int>(m_modes.size()) - 1;
    // The sign of index is tested separately because integer division rounds toward zero: index -1
    // would give entry 0 and pass as valid.
    if (index < 0 || modeIndex > last) {
        engine::Log::Error("Spline.SetControlPointMode: control point " + std::to_string(index) +
                               " has no entry in m_modes (" + std::to_string(m_modes.size()) + " entries)",
                           &GetObject());
        return;
    }
    m_modes[modeIndex] = mode;
    // The two ends of a closed chain are one anchor, so their entries must change together.
    if (m_loop) {
        if (modeIndex == 0)
            m_modes[last] = mode;
        else if (modeIndex == last)
            m_modes[0] = mode;
    }
    EnforceMode(index);
}

// Keeps the handle on the side of index and recomputes the one across the anchor; when index is
// the anchor itself, the handle before it is kept. For index 4 the anchor is 3, handle 4 stays and
// handle 2 moves. In a closed chain the neighbours wrap past the duplicated end point, to 1 and
// count - 2.
void Spline::EnforceMode(int index) {
    const int modeIndex = (index + 1) / 3;
    const BezierControlPointMode mode = ModeEntry(modeIndex);
    const int lastEntry = static_cast<int>(m_modes.size()) - 1;
    // The end anchors of an open chain have a single handle, so there is nothing to match it with.
    if (mode == BezierControlPointMode::Free || (!m_loop && (modeIndex == 0 || modeIndex >= lastEntry))) return;

    const int count = ControlPointCount();
    const int middle = modeIndex * 3;
    // m_modes may hold more entries than there are anchors.
    if (middle >= count) return;
    int fixed, enforced;
    if (index <= middle) {
        fixed = middle - 1 < 0 ? count - 2 : middle - 1;
        enforced = middle + 1 >= count ? 1 : middle + 1;
    } else {
        fixed = middle + 1 >= count ? 1 : middle + 1;
        enforced = middle - 1 < 0 ? count - 2 : middle - 1;
    }
    auto& p = m_points;
    // This runs from the kept handle to the anchor, so adding it to the anchor continues the
    // straight line. Mirrored uses it whole; Aligned rescales it to the other handle's present
    // distance. With the anchor at 0, the kept handle at -2 and the other 1 away, Mirrored puts
    // that one at 2 and Aligned at 1.
    Vec3 tangent = p[middle] - p[fixed];
    if (mode == BezierControlPointMode::Aligned) {
        float length = glm::length(tangent);
        // A handle on top of its anchor gives no direction to align to.
        if (length <= 0.f) return;
        tangent = tangent / length * glm::distance(p[middle], p[enforced]);
    }
    p[enforced] = p[middle] + tangent;
}

// Closing overwrites the last point and mode with the first ones, and opening the chain again does
// not bring them back. EnforceMode(0) then adjusts handle 1 to suit the handle before the last
// point.
void Spline::SetLoop(bool loop) {
    m_loop = loop;
    if (!loop || m_points.empty()) return;
    if (!m_modes.empty()) m_modes.back() = m_modes.front();
    m_points.back() = m_points.front();
    EnforceMode(0);
}

void Spline::AddPointAtIndex(int point) {
    if (point <= 0) return;
    const int p = 3 * point;
    if (ControlPointCount() <= p) return;
    const Vec3 mid = (m_points[p - 3] + m_points[p]) * 0.5f;
    const Vec3 side(1.f, 0.f, 0.f);
    // Inserting before the curve's second handle leaves one old handle to each half. For point = 1
    // the order becomes p0, p1, mid - side, mid, mid + side, p2, p3, so the new anchor lands on
    // index 3, still a multiple of 3.
    m_points.insert(m_points.begin() + (p - 1), {mid - side, mid, mid + side});
    m_modes.push_back(m_modes.empty() ? BezierControlPointMode::Free : m_modes.back());
    EnforceMode(ControlPointCount() - 4);
    // A closed chain must have equal ends again after the mode list has grown.
    if (m_loop) {
        m_points.back() = m_points.front();
        m_modes.back() = m_modes.front();
        EnforceMode(0);
    }
}

void Spline::Reset() {
    m_points = {Vec3(1.f, 0.f, 0.f), Vec3(2.f, 0.f, 0.f), Vec3(3.f, 0.f, 0.f), Vec3(4.f, 0.f, 0.f)};
    m_modes = {BezierControlPointMode::Free, BezierControlPointMode::Free};
}

void Spline::InitSpline() {
    if (m_points.empty()) Reset();
}

// --- Measuring -------------------------------------------------------------------------------

float Spline::AccuracyToStepSize(float accuracy) {
    // The negated test also catches NaN. Accuracy 100 gives a step of 0.01, while 2 is held at 0.2
    // and 5000 at 0.001, which bounds the sampling loops to about 1000 steps.
    if (!(accuracy > 0.f)) return 0.2f;
    return std::clamp(1.f / accuracy, 0.001f, 0.2f);
}

// The two parameters may come in either order, and a range wholly outside 0 to 1 measures zero.
// Sampling is undistributed because the length shares are themselves computed from this result.
float Spline::GetLengthApproximately(float startNormalizedT, float endNormalizedT, float accuracy) const {
    const float lo = std::max(0.f, std::min(startNormalizedT, endNormalizedT));
    const float hi = std::min(1.f, std::max(startNormalizedT, endNormalizedT));
    const float step = (hi - lo) * AccuracyToStepSize(accuracy);
    Vec3 previous = GetPointInternal(lo, false);
    float sum = 0.f;
    if (step > 0.f) {
        for (int k = 1;; ++k) {
            // Multiplying by k keeps rounding error from building up over many steps. The last
            // chord, up to hi, is added after the loop.
            float u = lo + static_cast<float>(k) * step;
            if (!(u < hi)) break;
            Vec3 p = GetPointInternal(u, false);
            sum += glm::distance(p, previous);
            previous = p;
        }
    }
    return sum + glm::distance(GetPointInternal(hi, false), previous);
}

void Spline::CalculateDistribution() {
    const int n = CurveCount();
    m_segmentDistribution.assign(static_cast<std::size_t>(std::max(n, 0)), 0.f);
    if (n < 1) return;
    // The total uses about 100 chords for the whole chain, while each share uses as many for its
    // own curve, so the shares may not sum to exactly 1. DistributeParameter allows for that.
    const float total = GetLengthApproximately(0.f, 1.f, 100.f);
    const float fn = static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
        // A chain of zero length has no proportions: every curve takes an equal share.
        m_segmentDistribution[i] = total > 0.f ? GetLengthApproximately(i / fn, (i + 1) / fn, 100.f) / total : 1.f / fn;
    }
}

// Compares squared distances, which keep the order without a root, and on a tie the earliest
// sample wins. The position must be in the space GetPoint returns, which is local unless
// world-space mode is on. At the coarsest step of 0.2, the samples are 0, 0.2, 0.4, 0.6 and 0.8.
Vec3 Spline::FindClosestPoint(const Vec3& worldPos, float& normalizedT, float accuracy) const {
    normalizedT = -1.f;
    Vec3 result(0.f);
    float best = std::numeric_limits<float>::infinity();
    const float step = AccuracyToStepSize(accuracy);
    for (int k = 0;; ++k) {
        float t = static_cast<float>(k) * step;
        if (!(t < 1.f)) break;
        Vec3 p = GetPoint(t);
        Vec3 d = worldPos - p;
        float distance = glm::dot(d, d);
        if (distance < best) {
            best = distance;
            normalizedT = t;
            result = p;
        }
    }
    return result;
}

}  // namespace PellGameplay
