// Desktop haptics: a short rumble on the first connected game controller, through SDL. Without a
// controller at start-up the back end reports itself unsupported.

#include <SDL.h>

#include <memory>

#include "haptics/HapticsManager.h"

namespace PellHaptics::Haptics {
namespace {

class HapticsGameController : public HapticsBase {
public:
    HapticsGameController() {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
        m_initialised = true;
        for (int i = 0; i < SDL_NumJoysticks() && !m_controller; ++i)
            if (SDL_IsGameController(i)) m_controller = SDL_GameControllerOpen(i);
    }
    ~HapticsGameController() override {
        if (m_controller) SDL_GameControllerClose(m_controller);
        if (m_initialised) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    HapticsGameController(const HapticsGameController&) = delete;
    HapticsGameController& operator=(const HapticsGameController&) = delete;

    bool IsSupported() override { return m_controller && SDL_GameControllerHasRumble(m_controller); }

    void Trigger(std::int32_t type) override {
        if (!m_controller) return;
        // Strength of the low- and high-frequency motors (0-65535) and the pulse length in ms.
        Uint16 low = 0x4000, high = 0x4000;
        Uint32 ms = 40;
        switch (type) {
            case HapticsManager::SELECTION: case HapticsManager::LIGHT: low = 0x2000; high = 0x3000; ms = 25; break;
            case HapticsManager::HEAVY: case HapticsManager::FAIL: low = 0xC000; high = 0x8000; ms = 80; break;
            default: break;
        }
        SDL_GameControllerRumble(m_controller, low, high, ms);
    }

private:
    SDL_GameController* m_controller = nullptr;
    bool m_initialised = false;
};

}  // namespace

std::unique_ptr<HapticsBase> CreatePlatformHaptics() { return std::make_unique<HapticsGameController>(); }

}  // namespace PellHaptics::Haptics
