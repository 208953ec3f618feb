/*
 * Fills a line renderer with points sampled from a spline. OnFirstFrame creates the line and fills
 * it once, and OnPhysicsStep refills it while realtime updating is on. Both go through
 * AddPointsSpline, and a failed set-up leaves m_lr empty, which turns later steps into no-ops.
 */
#include "toolkit/motion/SplineDrawer.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/detail/FieldTraits.h"
#include "toolkit/motion/SplineSampling.h"
#include "toolkit/motion/detail/DrawerLine.h"
#include "engine/core/Validation.h"

namespace PellGameplay {

void SplineDrawer::Describe(engine::TypeBuilder<SplineDrawer>& t) {
    t.Field("m_updateInRealtime", &SplineDrawer::m_updateInRealtime)
        .Field("m_spline", &SplineDrawer::m_spline)
        .Field("m_lineRenderTemplate", &SplineDrawer::m_lineRenderTemplate)
        .Field("m_lineMat", &SplineDrawer::m_lineMat)
        .Field("m_lineCurve", &SplineDrawer::m_lineCurve)
        .Field("m_accuracy", &SplineDrawer::m_accuracy);
}

void SplineDrawer::OnFirstFrame() {
    if (!m_spline) {
        engine::Log::Error("Spline is null", &GetObject());
        return;
    }
    engine::LineRenderer* line = detail::CreateDrawerLine(*this, m_lineRenderTemplate, m_lineMat, m_lineCurve);
    m_lr = line ? engine::MakeRef(line) : engine::Ref<engine::LineRenderer>();
    AddPointsSpline();
}

// The flag is read on each step, so it can be switched while running, and redraws follow the
// physics rate rather than the frame rate.
void SplineDrawer::OnPhysicsStep() {
    // Nothing to draw into when the set-up found no spline or no line.
    if (m_updateInRealtime && m_lr && m_spline) AddPointsSpline();
}

void SplineDrawer::AddPointsSpline() {
    // Both references are resolved anew on each call, so a line or spline that has gone ends the
    // refill quietly.
    engine::LineRenderer* line = m_lr.Get();
    Spline* spline = m_spline.Get();
    if (!line || !spline) return;
    // The line's own list is refilled in place, so a rebuild on every step allocates nothing.
    if (!SampleSplineLine(*spline, m_accuracy, line->m_positions) && !m_accuracyReported) {
        m_accuracyReported = true;
        engine::Log::Error("SplineDrawer.m_accuracy " + std::to_string(m_accuracy) + " asks for more than " +
                               std::to_string(static_cast<int>(MAX_SPLINE_SAMPLES)) + " points; the line is empty",
                           &GetObject());
    }
}

// Covers the width curve only; an accuracy above the limit is reported when the line is filled.
void SplineDrawer::ReportFaults(engine::ValidationReport& report) const {
    engine::ReportCurveFaults(report, "m_lineCurve", m_lineCurve, false);
}

}  // namespace PellGameplay
