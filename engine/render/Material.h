#pragma once
// A material: how a mesh, sprite or line is coloured. Materials are shared assets, so setting
// the colour of a material changes every renderer that uses it.
// In files: { "type": "Material", "m_color": [r, g, b, a], "m_lit": true, "m_texture": "Sprites/Wood" }

#include <memory>

#include "engine/core/AssetDatabase.h"
#include "engine/render/Texture.h"

namespace engine {

class Material : public DataAsset {
public:
    static void Describe(FieldBuilder<Material>& t);

    Material() = default;
    explicit Material(Color color, bool lit = true) : m_color(color), m_lit(lit) {}

    const Color& GetColor() const { return m_color; }
    void SetColor(const Color& color) { m_color = color; }
    // Lit materials take the scene's directional light and ambient light; unlit ones show their colour.
    bool IsLit() const { return m_lit; }
    void SetLit(bool lit) { m_lit = lit; }
    const std::shared_ptr<Sprite>& GetTexture() const { return m_texture; }
    void SetTexture(std::shared_ptr<Sprite> texture) { m_texture = std::move(texture); }

    // The material of renderers that have none: white and lit. Shared like any other.
    static std::shared_ptr<Material> Default();

    Color m_color = Color::White();
    bool m_lit = true;
    std::shared_ptr<Sprite> m_texture;
};

}  // namespace engine
