#pragma once
// A chain of cubic Bezier curves joined end to end, evaluated over one parameter t in [0, 1].
//
// Point layout: anchor, handle, handle, anchor, handle, handle, anchor, ... (3n + 1 points for n
// curves). Anchors sit at multiples of 3; the mode entry of point i is m_modes[(i + 1) / 3], so an
// anchor shares its entry with the handles on either side. A closed chain keeps its last point
// and last mode entry equal to its first.
//
// Points are in the object's local space. In world-space mode SetControlPoint takes and GetPoint
// returns world positions; lengths, GetVelocity and GetControlPoint stay local. Evaluation
// allocates nothing. The length shares used by distributed evaluation are measured once, when
// the component is created; edits afterwards do not re-measure them.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace PellGameplay {

class Spline : public engine::Component {
public:
    enum class BezierControlPointMode { Free = 0, Aligned = 1, Mirrored = 2 };

    static void Describe(engine::TypeBuilder<Spline>& t);
    void OnCreate() override;

    int ControlPointCount() const { return static_cast<int>(m_points.size()); }
    int CurveCount() const { return (ControlPointCount() - 1) / 3; }
    bool Loop() const { return m_loop; }
    void SetLoop(bool loop);
    // The point list itself. Replacing it touches neither the modes nor the length shares.
    std::vector<engine::Vec3>& Points() { return m_points; }
    const std::vector<engine::Vec3>& Points() const { return m_points; }
    void SetPoints(std::vector<engine::Vec3> points) { m_points = std::move(points); }

    engine::Vec3 GetControlPoint(int index) const;
    void SetControlPoint(int index, const engine::Vec3& point);
    BezierControlPointMode GetControlPointMode(int index) const;
    void SetControlPointMode(int index, BezierControlPointMode mode);

    engine::Vec3 GetPoint(float t) const;
    // Local-space position, with or without the length shares.
    engine::Vec3 GetPointInternal(float t, bool distributedEvaluation) const;
    // The chain's derivative at t (never distributed), minus the object's local position; local.
    engine::Vec3 GetVelocity(float t) const;
    // Splits curve number `point` (1 to CurveCount) at its anchors' midpoint.
    void AddPointAtIndex(int point);
    bool IsInWorldSpace() const { return m_isInWorldSpace; }
    void SetInWorldSpace(bool worldSpace) { m_isInWorldSpace = worldSpace; }
    bool DistributedEvaluation() const { return m_distributedEvaluation; }
    void SetDistributedEvaluation(bool distributed) { m_distributedEvaluation = distributed; }

    // The default chain (one straight curve along x) when there are no points yet.
    void InitSpline();
    void Reset();

    // Sum of about 1/AccuracyToStepSize(accuracy) chords between two parameters, in local units.
    float GetLengthApproximately(float startNormalizedT, float endNormalizedT, float accuracy) const;
    // The nearest of the samples t = 0, step, 2 step, ... < 1 (through GetPoint); writes its
    // parameter, or -1 when nothing was sampled.
    engine::Vec3 FindClosestPoint(const engine::Vec3& worldPos, float& normalizedT, float accuracy) const;

    static float AccuracyToStepSize(float accuracy);
    static engine::Vec3 GetPoint(const engine::Vec3& p0, const engine::Vec3& p1, const engine::Vec3& p2,
                                 const engine::Vec3& p3, float t);
    static engine::Vec3 GetFirstDerivative(const engine::Vec3& p0, const engine::Vec3& p1, const engine::Vec3& p2,
                                           const engine::Vec3& p3, float t);

    // Authoring display settings; nothing at run time reads them.
    bool ShowDirection() const { return m_showDirection; }
    bool RenderWhenNotSelected() const { return m_renderWhenNotSelected; }
    engine::Color GetDirectionColour() const { return m_directionColour; }
    float GetDirectionScale() const { return m_directionScale; }
    int GetDirectionStepSize() const { return m_stepsPerCurve; }

    const std::vector<float>& SegmentDistribution() const { return m_segmentDistribution; }

private:
    void CalculateDistribution();
    void EnforceMode(int index);
    BezierControlPointMode ModeEntry(int modeIndex) const;
    // Curve number and local parameter of a chain parameter u in [0, 1].
    void LocateCurve(float u, int& firstPoint, float& local) const;
    // As LocateCurve for a chain parameter t; t >= 1 is the end of the last curve.
    void Locate(float t, bool distributedEvaluation, int& firstPoint, float& local) const;
    float DistributeParameter(float t) const;
    bool IsValidPoint(int index, const char* operation) const;

    std::vector<engine::Vec3> m_points;
    std::vector<BezierControlPointMode> m_modes;
    bool m_loop = false;
    bool m_distributedEvaluation = false;
    bool m_isInWorldSpace = false;
    bool m_showDirection = false;
    engine::Color m_directionColour{0.f, 1.f, 0.f, 1.f};
    int m_stepsPerCurve = 10;
    float m_directionScale = 0.5f;
    bool m_renderWhenNotSelected = false;
    std::vector<float> m_segmentDistribution;  // measured at creation, not stored with the scene
};

}  // namespace PellGameplay

ENGINE_ENUM_NAMES(PellGameplay::Spline::BezierControlPointMode,
                  {"Free", PellGameplay::Spline::BezierControlPointMode::Free},
                  {"Aligned", PellGameplay::Spline::BezierControlPointMode::Aligned},
                  {"Mirrored", PellGameplay::Spline::BezierControlPointMode::Mirrored});
