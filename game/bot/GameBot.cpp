/*
 * Each frame, turns what the player would see into at most one queued press, whose release goes
 * out on the next call. Start and level-complete screens get a press on a button; the game screen
 * gets a tap that starts an idle level or fires the cannon holding the ragdoll. The aiming bot
 * picks its moment by comparing the flight predicted for a tap now with that for a tap one frame
 * later. A launch then feeds back into later shots through the measured tap-to-launch delay and a
 * per-cannon velocity correction.
 */
#include "game/bot/GameBot.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/Cannon.h"
#include "game/CannonFuse.h"
#include "game/LevelManager.h"
#include "game/PlayerController.h"
#include "game/detail/Rotation.h"
#include "screens/game/GameScreens.h"
#include "screens/ScreenManager.h"

namespace {

// A person looks at a new screen for a moment before pressing its button, seconds.
constexpr double READ_TIME = 0.4;
// And presses again if nothing happened, seconds.
constexpr double PRESS_AGAIN = 1.5;
// A launch is measured this long after it, once the joints have shared the push out, seconds.
constexpr double MEASURE_AFTER = 0.05;
// How much of each launch's surprise goes into the cannon's correction.
constexpr float LEARNING_RATE = 0.7f;

}  // namespace

GameBot::GameBot(engine::World& world, bool aims) : m_world(world), m_aims(aims), m_predictor(world) {}

// Queues only the press. BeforeFrame queues the release at the same point on its next call, so
// down and up fall in different frames.
void GameBot::Tap(const engine::Vec2& screenPosition) {
    m_world.GetInput().Queue({engine::InputEvent::Kind::POINTER_DOWN, screenPosition});
    m_releasePending = true;
    m_releaseAt = screenPosition;
}

// Away from the top and bottom, where screens keep their texts and buttons.
engine::Vec2 GameBot::PlayfieldPoint() const {
    return {engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.45f};
}

// Observe comes before the early returns so that path tracking misses no frame. A release takes up
// the whole call, so no new press is queued while the old one is still down.
void GameBot::BeforeFrame() {
    m_predictor.Observe();
    if (m_releasePending) {
        m_world.GetInput().Queue({engine::InputEvent::Kind::POINTER_UP, m_releaseAt});
        m_releasePending = false;
        return;
    }
    const double now = m_world.GetTime().gameTime;
    auto* screens = m_world.FindObjectOfType<UI::ScreenManager>();
    UI::Screen* top = screens ? screens->GetCurrentScreen() : nullptr;
    engine::SceneObject* screenObject = top ? &top->GetObject() : nullptr;
    // With no screen on top the ref is emptied, so a screen that comes back later gets its full
    // reading time again.
    if (screenObject != m_screen.Get()) {
        m_screen = screenObject ? screenObject->GetRef() : engine::Ref<engine::SceneObject>{};
        m_screenSince = now;
    }
    if (!top) return;
    if (dynamic_cast<StartScreen*>(top) || dynamic_cast<LevelCompleteScreen*>(top)) {
        // The button search comes last because it taps as a side effect. m_lastPress moves only
        // when a button was found, so a screen whose buttons aren't interactable yet is tried
        // again next frame.
        if (now - m_screenSince >= READ_TIME && now - m_lastPress >= PRESS_AGAIN && PressButtonOf(*screenObject))
            m_lastPress = now;
        return;
    }
    if (dynamic_cast<GameScreen*>(top)) PlayLevel();
}

bool GameBot::PressButtonOf(engine::SceneObject& screen) {
    for (engine::ui::Button* button : screen.GetComponentsInChildren<engine::ui::Button>(false)) {
        if (!button->IsInteractable()) continue;
        auto* rect = button->GetObject().GetComponent<engine::ui::RectTransform>();
        if (!rect) continue;
        Tap(rect->GetScreenRect().Center());
        return true;
    }
    return false;
}

// Call this before looking into m_correction: it may clear the map, since the same object path can
// mean another cannon in another level.
std::string GameBot::CannonKey(const Cannon& cannon) {
    auto* levels = m_world.FindObjectOfType<LevelManager>();
    const std::int32_t level = levels ? levels->GetCurrentLevel() : 0;
    if (level != m_correctionLevel) {
        m_correction.clear();
        m_correctionLevel = level;
    }
    return cannon.GetObject().GetPath();
}

// Does nothing until MEASURE_AFTER has passed, then measures once and resets m_measured. If the
// ragdoll is gone by then, the launch teaches nothing.
void GameBot::MeasureLaunch(double now) {
    Cannon* cannon = m_measured.Get();
    engine::SceneObject* ragdoll = cannon ? cannon->HeldRagdoll() : nullptr;
    if (!cannon || now - m_launchedAt < MEASURE_AFTER) return;
    if (ragdoll) {
        const engine::Vec3 seen = GameBotDetail::FlightPredictor::MeasureLaunch(*ragdoll, now - m_launchedAt);
        engine::Vec3& correction = m_correction[CannonKey(*cannon)];
        // The error is turned into the barrel's frame so that it holds for other barrel angles.
        // With the barrel along +x and a launch 1 unit per second too fast, it becomes (0, 1, 0)
        // and adds 0.7 to y. m_expected already includes the old correction, so only the remaining
        // error is added.
        correction = glm::clamp(correction + GameDetail::FromToRotation(m_expectedUp, {0, 1, 0}) * (seen - m_expected) * LEARNING_RATE,
                                engine::Vec3(-4.f), engine::Vec3(4.f));
    }
    m_measured.Reset();
}

void GameBot::PlayLevel() {
    auto* levels = m_world.FindObjectOfType<LevelManager>();
    auto* player = m_world.FindObjectOfType<PlayerController>();
    Level* level = levels ? levels->ActiveLevel() : nullptr;
    if (!level || !player || !player->CanUpdate()) return;
    const double now = m_world.GetTime().gameTime;
    // Corrections and the launch delay survive a new attempt; only the state of the current run is
    // dropped.
    if (&level->GetObject() != m_level.Get()) {  // a new attempt
        m_level = level->GetObject().GetRef();
        m_visited.clear();
        m_held.Reset();
        m_fired = false;
    }
    if (level->CurrentLevelStatus() == LevelStatus::IDLE) {
        if (now - m_screenSince >= READ_TIME && now - m_lastPress >= PRESS_AGAIN) {
            Tap(PlayfieldPoint());
            m_lastPress = now;
        }
        return;
    }
    if (level->CurrentLevelStatus() != LevelStatus::PLAYING) return;

    MeasureLaunch(now);
    Cannon* held = player->ActiveCannon();
    // This must precede the check on held below, which returns while the ragdoll is in flight, and
    // the capture code, which overwrites m_held.
    if (m_fired && m_held && !m_held->IsFull()) {
        // Launched: learn how long the barrel took from the tap to the firing moment.
        m_launchDelay = std::clamp(now - m_firedAt, 0.0, 1.0);
        m_fired = false;
        m_measured = m_held;
        m_launchedAt = now;
    }
    if (!held || !held->IsFull()) return;
    if (held != m_held.Get()) {  // a new capture
        m_held = engine::MakeRef(held);
        m_heldSince = now;
        m_heldObserved = false;
        m_fired = false;
        m_visited.push_back(m_held);
    }
    if (m_fired) return;

    std::vector<const Cannon*> skip;
    // The held cannon is in this list too, so a shot that falls back into it doesn't count as
    // progress.
    for (auto& ref : m_visited)
        if (ref) skip.push_back(ref.Get());
    const double waited = now - m_heldSince;
    if (waited < REACTION_TIME) return;
    if (!m_aims) {
        Tap(PlayfieldPoint());
        m_fired = true;
        m_firedAt = now;
        return;
    }
    // The margin stays at 0.45 for 6 seconds and then falls in a straight line to 0 at 12: after 9
    // seconds it is 0.225.
    float margin = waited < PATIENCE ? SAFE_MARGIN
                                     : SAFE_MARGIN * static_cast<float>(std::max(0.0, 1.0 - (waited - PATIENCE) / PATIENCE));
    // A burning fuse hurries a person: any catch will do as it runs out.
    if (const CannonFuse* fuse = GameBotDetail::FuseOf(m_world, *held); fuse && fuse->IsBurning())
        margin = std::min(margin, SAFE_MARGIN * fuse->TimeLeft() / fuse->m_fuseTime);
    // The floor keeps the two shots apart in time even when the frame's delta is zero.
    const double frame = std::max<double>(m_world.GetTime().deltaTime, 1.0 / 120.0);
    const auto known = m_correction.find(CannonKey(*held));
    const engine::Vec3 correction = known == m_correction.end() ? engine::Vec3(0.f) : known->second;
    if (!m_heldObserved && m_captureObserver) m_captureObserver(*held, m_predictor, m_launchDelay, correction, skip);
    m_heldObserved = true;
    // A tap now fires about m_launchDelay later, so the barrel is predicted for that moment.
    const auto nowShot = m_predictor.PredictLaunch(*held, m_launchDelay, correction);
    const auto nextShot = m_predictor.PredictLaunch(*held, m_launchDelay + frame, correction);
    const bool ahead = nowShot.end == GameBotDetail::FlightEnd::GOAL ||
                       (nowShot.end == GameBotDetail::FlightEnd::CANNON &&
                        std::find(skip.begin(), skip.end(), nowShot.cannon) == skip.end());
    // Long flights carry small errors far: they need a wider margin.
    const bool good = ahead && nowShot.clearance >= margin + FLIGHT_MARGIN * nowShot.time;
    // While the same target gets deeper the bot waits, and so taps near the peak. A different
    // target next frame is no reason to wait.
    const bool betterNext = nextShot.end == nowShot.end && nextShot.cannon == nowShot.cannon &&
                            nextShot.clearance > nowShot.clearance;
    if ((good && !betterNext) || waited > GIVE_UP) {
        Tap(PlayfieldPoint());
        m_fired = true;
        m_firedAt = now;
        // MeasureLaunch compares the real launch with these, so they must come from the shot the
        // tap was meant for.
        m_expected = nowShot.launchVelocity;
        m_expectedUp = nowShot.launchUp;
    }
}
