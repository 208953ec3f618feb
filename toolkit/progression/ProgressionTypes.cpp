/*
 * Enters the toolkit's progression types in the registry, each under a string equal to its class
 * name. The strings are literals, so renaming a class does not change its registered name, and a
 * type added to this group needs its own line here. ExpData goes through RegisterAsset because it
 * is a data asset.
 */
#include "toolkit/progression/ProgressionTypes.h"

#include "engine/core/TypeRegistry.h"
#include "toolkit/progression/ExpData.h"
#include "toolkit/progression/Experience.h"
#include "toolkit/progression/ExperienceManager.h"
#include "toolkit/progression/GameProgressManager.h"
#include "toolkit/progression/GameplaySaveDataInterface.h"
#include "toolkit/progression/RandomAINameManager.h"
#include "toolkit/progression/Ranking.h"
#include "toolkit/progression/ResourcesManager.h"
#include "toolkit/progression/ScoreManager.h"
#include "toolkit/progression/SimpleBank.h"

namespace PellGameplay {

void RegisterProgressionTypes() {
    auto& registry = engine::TypeRegistry::Get();
    registry.RegisterAsset<ExpData>("ExpData");
    registry.Register<Experience>("Experience");
    registry.Register<ExperienceManager>("ExperienceManager");
    registry.Register<ScoreManager>("ScoreManager");
    registry.Register<Ranking>("Ranking");
    registry.Register<RankedPlayer>("RankedPlayer");
    registry.Register<RandomAINameManager>("RandomAINameManager");
    registry.Register<SimpleBank>("SimpleBank");
    registry.Register<ResourcesManager>("ResourcesManager");
    registry.Register<GameProgressManager>("GameProgressManager");
    // The start-up object refers to this interface. The bucket it adds needs no entry of its own,
    // since the interface creates it in code.
    registry.Register<GameplaySaveDataInterface>("GameplaySaveDataInterface");
}

}  // namespace PellGameplay
