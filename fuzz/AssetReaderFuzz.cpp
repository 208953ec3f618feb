// The asset reader on arbitrary text, read as a scene or template file and as a data asset, with
// the engine's types registered (every kind of field: numbers, enumerations, vectors, references,
// assets, curves, action lists) and the authored assets beside it for templates. It may not crash; it builds objects no
// deeper than the reader's bound, which can be copied, or gives an error naming the file.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/AssetDatabase.h"
#include "engine/core/HierarchyCopy.h"
#include "engine/core/Log.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/integration/IntegrationTypes.h"
#include "engine/particles/ParticleTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"

namespace {

namespace fs = std::filesystem;

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

const fs::path& Folder() {
    static const fs::path folder = fs::temp_directory_path() / ("pell_fuzz_assets_" + std::to_string(::getpid()));
    return folder;
}

engine::AssetDatabase& Assets() {
    // The input's own folder first: "Fuzz" is the input; other paths reach the authored assets.
    static engine::AssetDatabase assets({Folder(), PELL_ASSET_DIR, PELL_GENERATED_ASSET_DIR});
    return assets;
}

int Height(const engine::SceneObject& root) {
    int height = 0;
    std::vector<std::pair<const engine::SceneObject*, int>> open{{&root, 1}};
    while (!open.empty()) {
        auto [object, level] = open.back();
        open.pop_back();
        height = std::max(height, level);
        for (auto& child : object->GetChildren()) open.emplace_back(child.get(), level + 1);
    }
    return height;
}

void RequireNamesTheFile(const std::string& error) {
    Require(!error.empty());
    Require(error.find("Fuzz.json") != std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEchoToStderr(false);
    engine::RegisterAnimationTypes();
    engine::RegisterAudioTypes();
    engine::RegisterIntegration();
    engine::RegisterParticleTypes();
    engine::RegisterPhysicsTypes();
    engine::RegisterRenderTypes();
    engine::ui::RegisterUiTypes();
    fs::create_directories(Folder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::ofstream(Folder() / "Fuzz.json", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    engine::AssetDatabase& assets = Assets();

    auto scene = assets.LoadSceneDescription("Fuzz");
    if (scene.Ok()) {
        for (auto& root : scene.Value()) {
            Require(Height(*root) <= engine::MAX_OBJECT_DEPTH);
            auto copy = engine::CopyHierarchy(*root);
            Require(copy && Height(*copy) == Height(*root));
        }
    } else {
        RequireNamesTheFile(scene.ErrorText());
    }

    auto asset = assets.Load<engine::DataAsset>("Fuzz");
    if (!asset.Ok()) RequireNamesTheFile(asset.ErrorText());
    asset = engine::Error{""};
    // Forget what this input loaded (the input itself, templates it named) for the next one.
    assets.UnloadUnused();
    return 0;
}
