#pragma once
// Draws a spline as a line through floor(m_accuracy) + 1 evenly spaced parameter samples, once
// before the first frame, and again on every physics step when m_updateInRealtime is set. The
// line is a child of this object: a copy of m_lineRenderTemplate (which must carry a line
// renderer), or a new "LineRender" object whose material and width curve the drawer sets.

#include <memory>

#include "engine/animation/Curve.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Sprites.h"
#include "toolkit/motion/Spline.h"

namespace PellGameplay {

class SplineDrawer : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<SplineDrawer>& t);
    void OnFirstFrame() override;
    void OnPhysicsStep() override;
    void ReportFaults(engine::ValidationReport& report) const override;

    // The line in use, or none.
    engine::LineRenderer* LineRender() const { return m_lr.Get(); }

    bool m_updateInRealtime = false;
    engine::Ref<Spline> m_spline;
    std::shared_ptr<const engine::Template> m_lineRenderTemplate;
    std::shared_ptr<engine::Material> m_lineMat;
    engine::Curve m_lineCurve;
    float m_accuracy = 100.f;  // samples per unit of t; authored within 2 to 1000

private:
    void AddPointsSpline();

    engine::Ref<engine::LineRenderer> m_lr;
    bool m_accuracyReported = false;  // a refused accuracy is logged once, not on every step
};

}  // namespace PellGameplay
