#pragma once
// Pictures: pixel data kept in memory (so that sizes and layout work without a graphics context)
// and uploaded by the graphics backend when first drawn. Sprites are pictures with a border for
// slicing and a pixels-per-unit scale; PNG files under the asset roots load as sprites by path.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AssetDatabase.h"
#include "engine/render/Bounds.h"

namespace engine {

class Texture : public DataAsset {
public:
    enum class Format { RGBA8, ALPHA8 };

    Texture() = default;
    Texture(int width, int height, Format format, std::vector<std::uint8_t> pixels);
    ~Texture() override;

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    Format GetFormat() const { return m_format; }
    // Rows from the top; RGBA8 has 4 bytes per pixel, ALPHA8 one.
    const std::vector<std::uint8_t>& GetPixels() const { return m_pixels; }
    void SetPixels(int width, int height, Format format, std::vector<std::uint8_t> pixels);
    std::uint64_t GetVersion() const { return m_version; }

    // One plain white pixel, shared: what a sprite or image without a picture shows.
    static std::shared_ptr<Texture> White();
    // Reads a PNG (or any format stb_image reads); the error names the file.
    static Result<std::shared_ptr<Texture>> LoadFile(const std::string& file);

private:
    int m_width = 0, m_height = 0;
    Format m_format = Format::RGBA8;
    std::vector<std::uint8_t> m_pixels;
    std::uint64_t m_version = 0;
};

class Sprite : public DataAsset {
public:
    Sprite() = default;
    explicit Sprite(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100.f);

    const std::shared_ptr<Texture>& GetTexture() const { return m_texture; }
    // Size in pixels of the picture.
    Vec2 GetPixelSize() const;
    float GetPixelsPerUnit() const { return m_pixelsPerUnit; }
    void SetPixelsPerUnit(float ppu) { m_pixelsPerUnit = ppu > 0.f ? ppu : 100.f; }
    // Border in pixels kept unstretched when sliced: left, bottom, right, top.
    const Vec4& GetBorder() const { return m_border; }
    void SetBorder(const Vec4& border) { m_border = border; }

    // Loads "<path>.png" as a sprite (100 pixels per unit, no border).
    static Result<std::shared_ptr<DataAsset>> Load(const std::filesystem::path& file);

private:
    std::shared_ptr<Texture> m_texture;
    float m_pixelsPerUnit = 100.f;
    Vec4 m_border{0.f};
};

// Sprite fields in authored files hold the asset path of a PNG picture ("Sprites/Cannon").
void RegisterSpriteLoader(AssetDatabase& assets);
// Loads a sprite by asset path through the current world's asset database.
Result<std::shared_ptr<Sprite>> LoadSprite(std::string_view path);

template <>
struct FieldTraits<std::shared_ptr<Sprite>> : LoadedAssetFieldTraits<Sprite, &RegisterSpriteLoader> {};

}  // namespace engine
