#pragma once
// Frame timing of the current world. Times are seconds; "game time" is scaled by the time scale.

#include <cstdint>

namespace engine {

struct TimeState {
    float deltaTime = 0.f;           // scaled frame time (the fixed step inside physics steps)
    float unscaledDeltaTime = 0.f;
    double gameTime = 0.0;           // scaled time since the world started
    double fixedTime = 0.0;          // game time of the last physics step
    double unscaledTime = 0.0;
    float timeScale = 1.f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.f / 3.f;  // longer frames are cut to this, so physics cannot spiral
    int maxPhysicsStepsPerFrame = 8;
    std::uint64_t frameCount = 0;
    std::uint64_t physicsStepCount = 0;
    bool inPhysicsStep = false;
};

class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static double GameTime();
    static double UnscaledTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static float FixedDeltaTime();
    static std::uint64_t FrameCount();
};

}  // namespace engine
