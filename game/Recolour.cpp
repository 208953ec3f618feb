/*
 * Multiplies one palette colour by a tint and writes it to lists of sprites, images, cameras,
 * texts, meshes and gradients. Colour does all of this work; OnCreate runs it once and subscribes
 * it to the LevelLoaded event, and OnDestroy takes the subscription back. The colour is looked up
 * afresh on each call, so nothing is carried over from one level to the next.
 */
#include "game/Recolour.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/core/detail/FieldTraits.h"
#include "game/GameplayEvents.h"
#include "game/LevelManager.h"

void Recolour::Describe(engine::TypeBuilder<Recolour>& t) {
    t.Field("m_location", &Recolour::m_location)
        .Field("m_sprites", &Recolour::m_sprites)
        .Field("m_images", &Recolour::m_images)
        .Field("m_camera", &Recolour::m_camera)
        .Field("m_text", &Recolour::m_text)
        .Field("m_skinnedMeshRenderers", &Recolour::m_skinnedMeshRenderers)
        .Field("m_meshRenderers", &Recolour::m_meshRenderers)
        .Field("m_gradients", &Recolour::m_gradients)
        .Field("m_tint", &Recolour::m_tint);
}

void Recolour::OnCreate() {
    GameplayEvents::LevelLoaded += GameplayEvents::BasicDelegate(this, &Recolour::Colour);
    // The object's own sprite is coloured even if the designer left it out; the search keeps it
    // from being listed twice.
    if (auto* own = GetObject().GetComponent<engine::SpriteRenderer>()) {
        const bool listed =
            std::any_of(m_sprites.begin(), m_sprites.end(), [own](const auto& s) { return s.Get() == own; });
        if (!listed) m_sprites.push_back(engine::MakeRef(own));
    }
    // A LevelLoaded raised before this subscription never reached this component, so it colours
    // itself once now.
    Colour();
}

// Without this the event hub would go on calling a destroyed component.
void Recolour::OnDestroy() { GameplayEvents::LevelLoaded -= GameplayEvents::BasicDelegate(this, &Recolour::Colour); }

void Recolour::Colour() {
    // The event hub is class-wide: a level loaded in another world (the game an authoring view
    // runs for a check) is not this one's, and its palette manager is not this level's.
    if (GetWorld() != engine::World::Current()) return;
    ProjectPaletteManager* palettes = ProjectPaletteManager::Instance();
    LevelManager* levels = LevelManager::Instance();
    // If either manager is absent the targets keep their colours until the next LevelLoaded.
    if (!palettes || !levels) return;
    const engine::Color p = palettes->GetColourForlocation(levels->GetCurrentLevel(), m_location);
    // Channel by channel, alpha included: a palette red of 0.8 under a tint of 0.5 gives 0.4. It
    // starts from the palette's colour and not the target's, so repeated calls don't darken it
    // further.
    const engine::Color c{p.r * m_tint.r, p.g * m_tint.g, p.b * m_tint.b, p.a * m_tint.a};
    for (auto& s : m_sprites)
        if (auto* sprite = s.Get()) sprite->SetColor(c);
    for (auto& i : m_images)
        if (auto* image = i.Get()) image->SetColor(c);
    for (auto& k : m_camera)
        if (auto* camera = k.Get()) camera->SetBackgroundColor(c);
    for (auto& t : m_text)
        if (auto* text = t.Get()) text->SetColor(c);
    auto colourMaterial = [&c](engine::MeshRenderer* renderer) {
        if (renderer && renderer->GetSharedMaterial()) renderer->GetSharedMaterial()->SetColor(c);
    };
    for (auto& r : m_skinnedMeshRenderers) colourMaterial(r.Get());
    for (auto& r : m_meshRenderers) colourMaterial(r.Get());
    for (auto& g : m_gradients) {
        engine::BackgroundGradient* gradient = g.Get();
        if (!gradient) continue;
        if (m_location != ProjectPaletteManager::Location::GRADIENT_BOTTOM_COLOR) gradient->SetTopColor(c);
        if (m_location != ProjectPaletteManager::Location::GRADIENT_TOP_COLOR) gradient->SetBottomColor(c);
    }
}
