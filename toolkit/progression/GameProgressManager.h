#pragma once
// One progress level, kept in the save-data store under "progress_manager_level". It raises no
// events. (The game's own level number is a separate value.)

#include <cstdint>

#include "core/MonoSingleton.h"
#include "engine/core/TypeRegistry.h"

namespace PellGameplay {

class GameProgressManager : public PellCore::MonoSingleton<GameProgressManager> {
public:
    static constexpr const char* PROGRESS_MANAGER_LEVEL = "progress_manager_level";

    // The singleton's level.
    static int Level();

    void LevelCompleted();
    void SetLevel(int level);

    static void Describe(engine::TypeBuilder<GameProgressManager>& t) {
        t.Operation("LevelCompleted", &GameProgressManager::LevelCompleted)
            .Operation("SetLevel", &GameProgressManager::SetLevel);
    }

protected:
    void Init() override;

private:
    std::int32_t m_currentLevel = 0;
};

}  // namespace PellGameplay
