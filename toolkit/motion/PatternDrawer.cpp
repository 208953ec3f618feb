/*
 * Turns the POSITION movements of an object into visible lines. OnCreate makes sure a movement
 * exists, and OnFirstFrame asks LineSegments for the end points and creates one line for each
 * pair. The lines are set once, so later changes to a movement's end points do not move them.
 */
#include "toolkit/motion/PatternDrawer.h"

#include "engine/core/detail/FieldTraits.h"
#include "toolkit/motion/PatternMovement.h"
#include "toolkit/motion/detail/DrawerLine.h"
#include "engine/core/Validation.h"

namespace PellGameplay {

void PatternDrawer::Describe(engine::TypeBuilder<PatternDrawer>& t) {
    t.Field("m_lineRenderTemplate", &PatternDrawer::m_lineRenderTemplate)
        .Field("m_lineMat", &PatternDrawer::m_lineMat)
        .Field("m_lineCurve", &PatternDrawer::m_lineCurve);
}

void PatternDrawer::OnCreate() {
    // A movement added here has the default type DELAY, so it yields no line until its type is
    // changed.
    if (!GetObject().GetComponent<PatternMovement>()) GetObject().AddComponent<PatternMovement>();
}

std::vector<std::pair<engine::Vec3, engine::Vec3>> PatternDrawer::LineSegments(const engine::SceneObject& object) {
    std::vector<std::pair<engine::Vec3, engine::Vec3>> lines;
    for (PatternMovement* m : object.GetComponents<PatternMovement>())
        if (m->PatternType() == PatternMovement::TYPE::POSITION) lines.emplace_back(m->Initial(), m->End());
    return lines;
}

void PatternDrawer::OnFirstFrame() {
    // The returned vector lives until the loop ends, so the references into it stay valid.
    for (auto& [initial, end] : LineSegments(GetObject()))
        if (engine::LineRenderer* line = detail::CreateDrawerLine(*this, m_lineRenderTemplate, m_lineMat, m_lineCurve))
            line->SetPositions({initial, end});
}

void PatternDrawer::ReportFaults(engine::ValidationReport& report) const {
    engine::ReportCurveFaults(report, "m_lineCurve", m_lineCurve, false);
}

}  // namespace PellGameplay
