/*
 * Shows level labels and a progress bar that trails behind the real progress. m_value is the
 * target and m_followValue is what the bar shows; events move the target, and an endless routine
 * closes the gap between the two. A level-up skips the animation by reading everything again from
 * the manager.
 */
#include "toolkit/widgets/ExperienceWidget.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/detail/FieldTraits.h"
#include "toolkit/progression/ExperienceManager.h"

namespace PellGameplay {

void ExperienceWidget::Describe(engine::TypeBuilder<ExperienceWidget>& t) {
    t.Field("m_levelText", &ExperienceWidget::m_levelText)
        .Field("m_nextLevelText", &ExperienceWidget::m_nextLevelText)
        .Field("m_progressImage", &ExperienceWidget::m_progressImage)
        .Field("m_suffix", &ExperienceWidget::m_suffix)
        .Field("m_prefix", &ExperienceWidget::m_prefix)
        .Field("m_valueInterpSpeed", &ExperienceWidget::m_valueInterpSpeed)
        .Field("m_valueDelay", &ExperienceWidget::m_valueDelay)
        .Field("m_stepValue", &ExperienceWidget::m_stepValue);
}

namespace {

// Compares with a tolerance that grows with the values: around 0.5 it is 0.0000005. The tiny fixed
// minimum keeps the tolerance above zero, so that 0 and 0 pass the strict comparison.
bool Approximately(float a, float b) {
    const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                     8.f * std::numeric_limits<float>::denorm_min());
    return std::fabs(a - b) < tolerance;
}

using XPDelegate = ExperienceManager::FloatDelegate;
using LevelDelegate = ExperienceManager::LevelUpDelegate;

}  // namespace

void ExperienceWidget::OnCreate() {
    if (!m_progressImage) engine::Log::Error("ExperienceWidget: m_progressImage is not set", &GetObject());
    if (m_valueInterpSpeed <= 0)
        engine::Log::Error("ExperienceWidget: m_valueInterpSpeed must be positive; the bar will not animate",
                           &GetObject());
    ExperienceManager::XPChanged += XPDelegate(this, &ExperienceWidget::HandleXPChanged);
    ExperienceManager::LevelUp += LevelDelegate(this, &ExperienceWidget::HandleLevelUp);
    // Comes before the routine starts, so the bar begins at the loaded progress instead of
    // climbing from 0.
    Init();
    TransitionXPBar();
}

void ExperienceWidget::OnDestroy() {
    ExperienceManager::XPChanged -= XPDelegate(this, &ExperienceWidget::HandleXPChanged);
    ExperienceManager::LevelUp -= LevelDelegate(this, &ExperienceWidget::HandleLevelUp);
}

std::string ExperienceWidget::LevelLabel(int shownLevel) const {
    return m_prefix + " " + std::to_string(shownLevel) + " " + m_suffix;
}

void ExperienceWidget::Init() {
    ExperienceManager* manager = ExperienceManager::Instance();
    if (!manager) return;
    const int level = manager->Level();
    if (engine::ui::Text* text = m_levelText.Get()) text->SetText(LevelLabel(level + 1));
    if (engine::ui::Text* text = m_nextLevelText.Get()) text->SetText(LevelLabel(level + 2));
    m_value = manager->CurrentXPNormalized();
    SetValue(m_value, false);
}

// Ignores the event's arguments, because Init() asks the manager for the level and the progress.
void ExperienceWidget::HandleLevelUp(int, int) { Init(); }

void ExperienceWidget::SetValue(float newValue, bool animate) {
    // An animated call with an unchanged target leaves the shown value alone, so a movement under
    // way continues. A new target first completes the previous movement: with 0.3 shown on the way
    // to 0.4, a call for 0.7 jumps to 0.4 and animates from there. Without animation the bar takes
    // the new value directly.
    if (!(animate && Approximately(newValue, m_value))) m_followValue = animate ? m_value : newValue;
    m_value = newValue;
    ShowFill(m_followValue);
}

void ExperienceWidget::TransitionXPBar() { StartRoutine(MoveBar()); }

engine::Routine ExperienceWidget::MoveBar() {
    for (;;) {
        // A falling target gives a negative gap, which is below a positive m_stepValue, so it
        // snaps as well.
        if (m_valueInterpSpeed <= 0 || Approximately(m_followValue, m_value) || m_value - m_followValue < m_stepValue) {
            m_followValue = m_value;
        } else {
            float step = (m_value - m_followValue) / static_cast<float>(m_valueInterpSpeed);
            // From 0.4 to 0.7 with the default speed of 4, the first step is 0.3 / 4 = 0.075 and
            // the next 0.225 / 4, about 0.056. At a gap of 0.06 the quarter would be 0.015, so the
            // minimum of 0.02 applies. Neither can overshoot, since smaller gaps have already
            // snapped above.
            m_followValue += std::max(step, m_stepValue);
        }
        ShowFill(m_followValue);
        co_await engine::WaitSeconds(m_valueDelay);
    }
}

void ExperienceWidget::ShowFill(float fill) {
    if (engine::ui::Image* image = m_progressImage.Get()) image->SetFillAmount(fill);
}

}  // namespace PellGameplay
