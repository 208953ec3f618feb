/*
 * Keeps a row of dots in step with the active level's cannons, driven by two gameplay events and
 * the frame update. Build recreates everything from the level; OnRagdollEnteredCannon then records
 * each new cannon and starts a pop that OnFrame runs down. m_dots and m_pop share one index and
 * must grow and clear together, while m_reached holds cannons in order of arrival.
 */
#include "screens/game/CannonProgress.h"

#include <algorithm>

#include "engine/core/detail/FieldTraits.h"
#include "engine/core/SceneObject.h"
#include "engine/core/detail/FieldTraits.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/Cannon.h"
#include "game/GameplayEvents.h"
#include "game/LevelManager.h"

namespace {
constexpr float POP_TIME = 0.35f;
}

void CannonProgress::Describe(engine::TypeBuilder<CannonProgress>& t) {
    t.Field("m_dotSize", &CannonProgress::m_dotSize)
        .Field("m_spacing", &CannonProgress::m_spacing)
        .Field("m_emptyColor", &CannonProgress::m_emptyColor)
        .Field("m_reachedColor", &CannonProgress::m_reachedColor);
}

void CannonProgress::OnCreate() {
    GameplayEvents::RagdollEnteredCannon += GameplayEvents::CannonDelegate(this, &CannonProgress::OnRagdollEnteredCannon);
    GameplayEvents::LevelLoaded += GameplayEvents::BasicDelegate(this, &CannonProgress::Build);
    // Covers a level that was loaded before this component subscribed.
    Build();
}

void CannonProgress::OnDestroy() {
    GameplayEvents::RagdollEnteredCannon -= GameplayEvents::CannonDelegate(this, &CannonProgress::OnRagdollEnteredCannon);
    GameplayEvents::LevelLoaded -= GameplayEvents::BasicDelegate(this, &CannonProgress::Build);
}

void CannonProgress::Build() {
    for (auto& dot : m_dots)
        if (auto* d = dot.Get()) GetWorld()->Destroy(&d->GetObject());
    m_dots.clear();
    m_pop.clear();
    m_cannons.clear();
    m_reached.clear();
    // Found, not made: the screen may be shown where no level manager lives.
    const LevelManager* levels = GetWorld()->FindObjectOfType<LevelManager>();
    const Level* level = levels ? levels->ActiveLevel() : nullptr;
    // The old row has been cleared by now, so without a level the total is 0 and no new dots are
    // made.
    if (!level) return;
    for (const Cannon* c : level->GetObject().GetComponentsInChildren<Cannon>()) m_cannons.push_back(c);
    const float n = static_cast<float>(m_cannons.size());
    // Three cannons with size 34 and spacing 18 make a row of 138, and the dot centres fall at x
    // -52, 0 and 52. The max keeps the spacing from going negative when there are no cannons.
    const float row = n * m_dotSize + std::max(n - 1.f, 0.f) * m_spacing;
    for (std::size_t i = 0; i < m_cannons.size(); ++i) {
        engine::SceneObject* o = GetWorld()->CreateObject("Dot", &GetObject());
        const float x = -row * 0.5f + m_dotSize * 0.5f + static_cast<float>(i) * (m_dotSize + m_spacing);
        o->AddComponent<engine::ui::RectTransform>()->SetFixed({0.5f, 0.5f}, engine::Vec2(m_dotSize), {x, 0.f});
        auto* dot = o->AddComponent<engine::ui::RoundedRect>();
        dot->m_cornerRadius = m_dotSize;
        dot->m_raycastTarget = false;
        dot->SetColor(m_emptyColor);
        m_dots.push_back(dot->GetRef<engine::ui::RoundedRect>());
        m_pop.push_back(0.f);
    }
}

void CannonProgress::OnRagdollEnteredCannon(Cannon* cannon) {
    if (!cannon || std::find(m_cannons.begin(), m_cannons.end(), cannon) == m_cannons.end()) return;
    if (std::find(m_reached.begin(), m_reached.end(), cannon) != m_reached.end()) return;
    m_reached.push_back(cannon);
    // Dots light from the left by order of arrival, so the second cannon reached lights the second
    // dot, whichever cannon it is.
    const std::size_t i = m_reached.size() - 1;
    if (i >= m_dots.size()) return;
    if (auto* dot = m_dots[i].Get()) dot->SetColor(m_reachedColor);
    m_pop[i] = POP_TIME;
}

void CannonProgress::OnFrame() {
    // Unscaled, so the pop keeps its pace when game time is slowed or stopped.
    const float dt = engine::Time::UnscaledDeltaTime();
    for (std::size_t i = 0; i < m_dots.size(); ++i) {
        auto* dot = m_dots[i].Get();
        if (!dot) continue;
        m_pop[i] = std::max(0.f, m_pop[i] - dt);
        // Up to 1.6 times its size at once, back to its size as the pop runs out.
        const float k = m_pop[i] / POP_TIME;
        // Halfway through the pop k is 0.5 and the scale is 1.15; the square makes the dot shrink
        // fast at first and gently at the end.
        const float s = 1.f + 0.6f * k * k;
        dot->GetTransform().SetLocalScale({s, s, 1.f});
    }
}
