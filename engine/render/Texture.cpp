/*
 * Keeps picture data in memory and wraps it as sprites that the asset database can load from PNG
 * files. A file is decoded to RGBA pixels by Texture::LoadFile, wrapped by Sprite::Load and
 * reached by asset path through LoadSprite. Each change of pixels raises a version number, by
 * which the graphics device notices that its copy is out of date.
 */
#include "engine/render/Texture.h"

#include <stb_image.h>

#include "engine/core/World.h"
#include "engine/render/detail/GraphicsDevice.h"

namespace engine {

Texture::Texture(int width, int height, Format format, std::vector<std::uint8_t> pixels) {
    SetPixels(width, height, format, std::move(pixels));
}

// The device finds its copy by this object's address, so the copy must go before another texture
// can be created at the same address.
Texture::~Texture() { detail::GraphicsDevice::ForgetResource(this); }

void Texture::SetPixels(int width, int height, Format format, std::vector<std::uint8_t> pixels) {
    const std::size_t expected =
        static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)) *
        (format == Format::RGBA8 ? 4u : 1u);
    // A 2 x 3 picture needs 24 bytes as RGBA8 and 6 as ALPHA8. Anything else is replaced by a
    // single magenta pixel, so the stored size and data agree.
    if (width <= 0 || height <= 0 || pixels.size() != expected) {
        // A picture whose data does not match its size would read out of bounds on upload.
        width = height = 1;
        format = Format::RGBA8;
        pixels = {255, 0, 255, 255};
    }
    m_width = width;
    m_height = height;
    m_format = format;
    m_pixels = std::move(pixels);
    ++m_version;
}

std::shared_ptr<Texture> Texture::White() {
    static auto white = std::make_shared<Texture>(1, 1, Format::RGBA8, std::vector<std::uint8_t>{255, 255, 255, 255});
    return white;
}

Result<std::shared_ptr<Texture>> Texture::LoadFile(const std::string& file) {
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds, which is why the copy below counts 4
    // bytes per pixel.
    stbi_uc* data = stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (!data) return Error{file + ": cannot read the picture: " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown")};
    std::vector<std::uint8_t> pixels(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u);
    stbi_image_free(data);
    return std::make_shared<Texture>(w, h, Format::RGBA8, std::move(pixels));
}

Sprite::Sprite(std::shared_ptr<Texture> texture, float pixelsPerUnit) : m_texture(std::move(texture)) {
    SetPixelsPerUnit(pixelsPerUnit);
}

Vec2 Sprite::GetPixelSize() const {
    return m_texture ? Vec2(static_cast<float>(m_texture->GetWidth()), static_cast<float>(m_texture->GetHeight())) : Vec2(0.f);
}

Result<std::shared_ptr<DataAsset>> Sprite::Load(const std::filesystem::path& file) {
    auto texture = Texture::LoadFile(file.string());
    if (!texture.Ok()) return Error{texture.ErrorText()};
    return std::static_pointer_cast<DataAsset>(std::make_shared<Sprite>(texture.Value()));
}

void RegisterSpriteLoader(AssetDatabase& assets) {
    assets.RegisterLoader<Sprite>({".png"}, [](const std::filesystem::path& file, std::string_view, AssetDatabase& db) {
        auto loaded = Sprite::Load(file);
        if (!loaded.Ok()) return Result<std::shared_ptr<DataAsset>>(Error{db.DisplayName(file) + ": " + loaded.ErrorText()});
        return loaded;
    });
}

Result<std::shared_ptr<Sprite>> LoadSprite(std::string_view path) {
    World* world = World::Current();
    if (!world || !world->GetAssets()) return Error{"no asset database to load \"" + std::string(path) + "\""};
    // The loader has to be known before Load is asked for a sprite, so it is registered here on
    // every call.
    RegisterSpriteLoader(*world->GetAssets());
    return world->GetAssets()->Load<Sprite>(path);
}

}  // namespace engine
