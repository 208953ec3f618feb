#pragma once
// What a canvas draws: images and texts. Each needs a rectangle transform on its object.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Texture.h"
#include "engine/render/detail/GraphicsDevice.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {

class RectTransform;

// Triangles in screen pixels, grouped into runs of one picture each, in drawing order.
class UiDrawList {
public:
    struct Run {
        const Texture* texture;
        std::vector<detail::ColorVertex> vertices;
        bool hasWhite = false;
        Vec2 whiteUv{0.f};
    };
    // The vertices to append to for a picture (nullptr: plain white), continuing the last run
    // when it has the same picture.
    std::vector<detail::ColorVertex>& For(const Texture* texture);
    // The same for a picture with a patch of full coverage at whiteUv (a font atlas).
    std::vector<detail::ColorVertex>& For(const Texture* texture, const Vec2& whiteUv);
    // For plain colour: continues the last run when its picture has a white patch, so plain
    // rectangles between texts add no draw call; uv is set to the point to sample.
    std::vector<detail::ColorVertex>& ForPlain(Vec2& uv);
    const std::vector<Run>& GetRuns() const { return m_runs; }

private:
    std::vector<Run> m_runs;
};

class Graphic : public Component {
public:
    static void Describe(TypeBuilder<Graphic>& t);

    const Color& GetColor() const { return m_color; }
    void SetColor(const Color& c) { m_color = c; }
    // A multiplier over the colour that controls set to show their state (pressed, disabled),
    // kept apart so that recolouring the element does not undo it.
    const Color& GetTint() const { return m_tint; }
    void SetTint(const Color& tint) { m_tint = tint; }
    // A fade over the colour's alpha that transitions set (1 = as authored), kept apart like the tint.
    float GetFade() const { return m_fade; }
    void SetFade(float fade) { m_fade = fade; }
    Color GetDrawColor() const;
    RectTransform* GetRectTransform() const;
    // Logs once that the element cannot be drawn for want of a rectangle transform.
    void ReportMissingRectTransform();
    // Adds this element's triangles; screenRect is its rectangle in pixels, pixelScale the
    // canvas's pixels per unit.
    virtual void Populate(UiDrawList& out, const Rect& screenRect, float pixelScale) = 0;

    Color m_color = Color::White();
    // Whether pointer presses land on it (and reach a selectable control above it).
    bool m_raycastTarget = true;

private:
    Color m_tint = Color::White();
    float m_fade = 1.f;
    bool m_reportedMissingRect = false;
};

enum class ImageType { SIMPLE, SLICED, FILLED };
enum class FillOrigin { LEFT, RIGHT };

// A rectangle of colour, or of a sprite tinted by the colour. FILLED shows the part
// m_fillAmount (0..1) of it, growing horizontally from m_fillOrigin.
class Image : public Graphic {
public:
    static void Describe(TypeBuilder<Image>& t);

    const std::shared_ptr<Sprite>& GetSprite() const { return m_sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { m_sprite = std::move(sprite); }
    float GetFillAmount() const { return m_fillAmount; }
    // Kept within 0..1.
    void SetFillAmount(float amount);

    void Populate(UiDrawList& out, const Rect& screenRect, float pixelScale) override;

    std::shared_ptr<Sprite> m_sprite;
    ImageType m_type = ImageType::SIMPLE;
    float m_fillAmount = 1.f;
    FillOrigin m_fillOrigin = FillOrigin::LEFT;
};

// A text in a TrueType font (the default font when none is set), laid out in its rectangle.
// Sizes are canvas units; glyphs are baked at the size they appear on screen.
class Text : public Graphic {
public:
    static void Describe(TypeBuilder<Text>& t);

    const std::string& GetText() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }
    // The font in use: m_font, or the default font.
    std::shared_ptr<Font> GetFont() const;
    TextSettings GetSettings(float pixelScale = 1.f) const;
    // The size the text takes unwrapped, and its height when wrapped to the rectangle's width.
    float GetPreferredWidth() const;
    float GetPreferredHeight() const;

    void Populate(UiDrawList& out, const Rect& screenRect, float pixelScale) override;

    std::string m_text;
    std::shared_ptr<Font> m_font;
    float m_fontSize = 14.f;
    TextAnchor m_alignment = TextAnchor::UPPER_LEFT;
    bool m_richText = true;
    bool m_wrap = true;
    float m_lineSpacing = 1.f;

private:
    // The last layout and what it was made from: most texts stay the same from frame to frame.
    struct CachedLayout {
        std::string text;
        const Font* font = nullptr;
        float fontSize = 0.f, pixelScale = 0.f, lineSpacing = 0.f;
        Color color;
        TextAnchor alignment = TextAnchor::UPPER_LEFT;
        bool richText = false, wrap = false;
        Vec2 box{-1.f};
        TextLayout layout;
    };
    CachedLayout m_cache;
};

}  // namespace engine::ui

ENGINE_ENUM_NAMES(engine::ui::ImageType, {"SIMPLE", engine::ui::ImageType::SIMPLE}, {"SLICED", engine::ui::ImageType::SLICED},
                  {"FILLED", engine::ui::ImageType::FILLED});
ENGINE_ENUM_NAMES(engine::ui::FillOrigin, {"LEFT", engine::ui::FillOrigin::LEFT}, {"RIGHT", engine::ui::FillOrigin::RIGHT});
