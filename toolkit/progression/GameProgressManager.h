#pragma once
// One progress level, kept in the save-data store through the façade under
// "progress_manager_level" (a key of BucketGameplaySubmodule). It raises no events. (The game's
// own level number is a separate value.)

#include <cstdint>

#include "core/MonoSingleton.h"
#include "engine/core/TypeRegistry.h"

namespace PellGameplay {

class GameProgressManager : public PellCore::MonoSingleton<GameProgressManager> {
public:
    // The singleton's level.
    static int Level();

    void LevelCompleted();
    void SetLevel(int level);

    static void Describe(engine::TypeBuilder<GameProgressManager>& t);

protected:
    void Init() override;

private:
    std::int32_t m_currentLevel = 0;
};

}  // namespace PellGameplay
