#pragma once
// A bot that plays the game as a person would, only by tapping: it queues pointer presses into
// the world's input as a finger would make them. It presses the start and continue buttons, taps
// to start a reloaded level, and taps when the cannon that holds the ragdoll would send it into
// another cannon or the goal. It reads the scene and never changes it.
//
// Call BeforeFrame() once before each World::Frame.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/bot/FlightPredictor.h"

class Cannon;
namespace engine {
class SceneObject;
class World;
}  // namespace engine

class GameBot {
public:
    // Catches deeper than this (units) are taken at once; the margin shrinks while the bot waits.
    static constexpr float SAFE_MARGIN = 0.45f;
    // Added to the margin per second of flight, units.
    static constexpr float FLIGHT_MARGIN = 0.12f;
    // A person waiting this long for a good shot lowers their standards, seconds.
    static constexpr double PATIENCE = 6.0;
    // After this long, seconds, they tap anyway.
    static constexpr double GIVE_UP = 20.0;
    // A person takes this long to react to a capture before tapping, seconds.
    static constexpr double REACTION_TIME = 0.35;
    // The first guess of the time from a tap to the launch, seconds; each launch corrects it.
    static constexpr double FIRST_LAUNCH_DELAY = 0.1;

    // Told once per capture, when the bot first weighs its shot: the held cannon, the predictor,
    // the bot's current guess of the time from a tap to the launch (seconds), the correction it
    // has learnt for this cannon, and the cannons already visited in this attempt.
    using CaptureObserver = std::function<void(const Cannon& held, const GameBotDetail::FlightPredictor& predictor,
                                               double launchDelay, const engine::Vec3& correction,
                                               const std::vector<const Cannon*>& visited)>;

    // A bot that doesn't aim taps once it has reacted to a capture, wherever the barrel points.
    explicit GameBot(engine::World& world, bool aims = true);

    void BeforeFrame();
    void SetCaptureObserver(CaptureObserver observer) { m_captureObserver = std::move(observer); }

private:
    void Tap(const engine::Vec2& screenPosition);
    bool PressButtonOf(engine::SceneObject& screen);
    void PlayLevel();
    engine::Vec2 PlayfieldPoint() const;
    // The key of a cannon's correction; a new level number first forgets the last level's.
    std::string CannonKey(const Cannon& cannon);
    void MeasureLaunch(double now);

    engine::World& m_world;
    bool m_aims = true;
    GameBotDetail::FlightPredictor m_predictor;
    bool m_releasePending = false;
    engine::Vec2 m_releaseAt{0.f};

    engine::Ref<engine::SceneObject> m_screen;  // the screen last seen on top
    double m_screenSince = 0.0;
    double m_lastPress = -1e9;

    engine::Ref<engine::SceneObject> m_level;   // the level instance being played
    std::vector<engine::Ref<Cannon>> m_visited;  // cannons that held the ragdoll in this attempt
    engine::Ref<Cannon> m_held;
    double m_heldSince = 0.0;
    bool m_heldObserved = false;
    CaptureObserver m_captureObserver;
    bool m_fired = false;
    double m_firedAt = 0.0;
    double m_launchDelay = FIRST_LAUNCH_DELAY;
    // How each cannon's launches differed from the prediction (velocity in the barrel's frame,
    // units per second); learnt from earlier launches and kept across attempts of one level, by
    // cannon path. Forgotten when the level number changes, so a long run keeps one level's worth.
    std::map<std::string, engine::Vec3> m_correction;
    std::int32_t m_correctionLevel = 0;
    engine::Vec3 m_expected{0.f};  // the launch velocity expected at the tap
    engine::Vec3 m_expectedUp{0.f, 1.f, 0.f};  // and the barrel's direction then
    engine::Ref<Cannon> m_measured;  // the cannon whose launch is being measured
    double m_launchedAt = 0.0;
};
