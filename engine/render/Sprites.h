#pragma once
// Sprite renderers and line renderers: blended geometry drawn after the meshes, in ascending
// sorting order and, within one order, in the order the renderers were enabled.

#include <memory>
#include <vector>

#include "engine/animation/Curve.h"
#include "engine/render/Material.h"
#include "engine/render/Renderers.h"
#include "engine/render/Texture.h"

namespace engine {

enum class SpriteDrawMode { SIMPLE, SLICED, TILED };

// A picture (or plain white) on a rectangle in the object's x-y plane, centred on the object.
// SIMPLE draws the picture at its own size (pixels over pixels per unit; 1 x 1 without one).
// SLICED and TILED draw it at m_size: sliced keeps the border unstretched, tiled repeats the
// picture, so stretching m_size.y lengthens a pillar along the object's up axis.
class SpriteRenderer : public Renderer {
public:
    static void Describe(TypeBuilder<SpriteRenderer>& t);

    const Color& GetColor() const { return m_color; }
    void SetColor(const Color& c) { m_color = c; }
    const std::shared_ptr<Sprite>& GetSprite() const { return m_sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { m_sprite = std::move(sprite); }
    // The drawn size in the object's units (m_size, or the picture's own size when SIMPLE).
    Vec2 GetDrawnSize() const;

    void Render(RenderContext& context) override;

    std::shared_ptr<Sprite> m_sprite;
    Color m_color = Color::White();
    SpriteDrawMode m_drawMode = SpriteDrawMode::SIMPLE;
    Vec2 m_size{1.f, 1.f};
    int m_sortingOrder = 0;
};

// A strip through points, facing the camera, as wide as the width curve says at each point
// (the curve runs over 0..1 along the line's length; a line without a curve is 1 wide) times
// the width multiplier. Coloured by its material (white when none) times m_color.
class LineRenderer : public Renderer {
public:
    static void Describe(TypeBuilder<LineRenderer>& t);

    int GetPositionCount() const { return static_cast<int>(m_positions.size()); }
    // Growing adds points at the origin; shrinking drops the last ones.
    void SetPositionCount(int count);
    Vec3 GetPosition(int index) const;
    // An index outside 0..count-1 is ignored.
    void SetPosition(int index, const Vec3& position);
    void SetPositions(std::vector<Vec3> positions) { m_positions = std::move(positions); }
    const std::vector<Vec3>& GetPositions() const { return m_positions; }
    const Curve& GetWidthCurve() const { return m_widthCurve; }
    void SetWidthCurve(Curve curve) { m_widthCurve = std::move(curve); }
    const std::shared_ptr<Material>& GetSharedMaterial() const { return m_material; }
    void SetSharedMaterial(std::shared_ptr<Material> material) { m_material = std::move(material); }
    // Width at a fraction 0..1 of the line's length.
    float GetWidthAt(float fraction) const;

    void Render(RenderContext& context) override;
    void ReportFaults(ValidationReport& report) const override;

    std::vector<Vec3> m_positions;
    bool m_useWorldSpace = true;
    Curve m_widthCurve;
    float m_widthMultiplier = 1.f;
    std::shared_ptr<Material> m_material;
    Color m_color = Color::White();
    int m_sortingOrder = 0;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::SpriteDrawMode, {"SIMPLE", engine::SpriteDrawMode::SIMPLE},
                  {"SLICED", engine::SpriteDrawMode::SLICED}, {"TILED", engine::SpriteDrawMode::TILED});
