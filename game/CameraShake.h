#pragma once
// Shakes what a camera draws for a moment (a launch's kick). Only the picture moves: the camera's
// transform, and so every test against the view (the ragdoll's failure margins), stays put.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"

class CameraShake : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<CameraShake>& t);

    // Starts a shake of the given strength (world units) that dies out over duration seconds of
    // unscaled time; a stronger shake replaces a weaker one under way.
    void Shake(float amplitude, float duration);
    // The shake of the main camera, if it has one.
    static CameraShake* OnMainCamera();
    float CurrentAmplitude() const;

    void OnCreate() override;
    void OnAfterFrame() override;
    void OnDisable() override;

    float m_frequency = 28.f;  // direction changes per second

private:
    engine::Ref<engine::Camera> m_camera;
    engine::RandomGenerator m_random{0x5a4e7u};
    float m_amplitude = 0.f;
    float m_duration = 0.f;
    float m_elapsed = 0.f;
    float m_sinceTurn = 0.f;
    engine::Vec2 m_from{0.f}, m_to{0.f};
};
