#pragma once
// Colours its targets from the palette of the current level number: when created, and again at
// every LevelLoaded. Mesh renderers are coloured through their shared material, so every
// renderer that shares it takes the colour too. Background gradients take the colour at the end
// their place names (the top for GRADIENT_TOP_COLOR, the bottom for GRADIENT_BOTTOM_COLOR, both
// ends otherwise), so a palette's background reaches the screen. m_tint multiplies the palette's
// colour, for shades of it (a darker ground under a lighter sky); white leaves it as it is.

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Graphics.h"
#include "game/ProjectPalette.h"

class Recolour : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<Recolour>& t);

    void OnCreate() override;
    void OnDestroy() override;

    // Designer-set.
    ProjectPaletteManager::Location m_location = ProjectPaletteManager::Location::BACKGROUND_COLOR;
    std::vector<engine::Ref<engine::SpriteRenderer>> m_sprites;
    std::vector<engine::Ref<engine::ui::Image>> m_images;
    std::vector<engine::Ref<engine::Camera>> m_camera;  // their background colour
    std::vector<engine::Ref<engine::ui::Text>> m_text;
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> m_skinnedMeshRenderers;
    std::vector<engine::Ref<engine::MeshRenderer>> m_meshRenderers;
    std::vector<engine::Ref<engine::BackgroundGradient>> m_gradients;
    engine::Color m_tint = engine::Color::White();

private:
    void Colour();
};
