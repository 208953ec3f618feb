#pragma once
// Shows the experience level and the progress within it (ExperienceManager): the labels
// "prefix L suffix" for the current and next level (shown as index + 1, with a space on each
// side of the number) and a bar whose fill moves towards the progress in steps of a quarter of
// the gap (at least m_stepValue). A fall of the bar, such as a level-up, is shown at once.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphics.h"

namespace PellGameplay {

class ExperienceWidget : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ExperienceWidget>& t);

    void OnCreate() override;
    void OnDestroy() override;

    // Rewrites both labels and snaps the bar to the manager's progress.
    void Init();
    void HandleLevelUp(int obj, int reward);
    void HandleXPChanged(float obj) { SetValue(obj, true); }
    void SetValue(float newValue, bool animate);
    // Starts the bar routine (once, at creation).
    void TransitionXPBar();

    engine::Ref<engine::ui::Text> m_levelText;      // optional
    engine::Ref<engine::ui::Text> m_nextLevelText;  // optional
    engine::Ref<engine::ui::Image> m_progressImage;
    std::string m_suffix;
    std::string m_prefix;
    // Must be positive; otherwise the bar snaps without animating (after one error).
    std::int32_t m_valueInterpSpeed = 4;
    float m_valueDelay = 0.03f;  // seconds between two steps
    float m_stepValue = 0.02f;   // smallest step, and the gap below which the bar snaps

private:
    engine::Routine MoveBar();
    void ShowFill(float fill);
    std::string LevelLabel(int shownLevel) const;

    float m_value = 0.f;
    float m_followValue = 0.f;
};

}  // namespace PellGameplay
