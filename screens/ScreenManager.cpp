/*
 * Loads a screen template, copies it under the root canvas and keeps the copies as a stack whose
 * top is m_screenStack.back(). The overloads that take a path resolve it through GetScreenModel
 * and hand the model to the overload that takes a Screen. A call that adds a screen creates the
 * copy first, then edits the stack, puts removed screens in m_screensToDestory and ends with
 * DoScreenSwap, which deactivates the old top and empties that queue. Because creation comes
 * first, a failed load or copy leaves the stack as it was.
 */
#include "screens/ScreenManager.h"

#include <string>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/detail/FieldTraits.h"

namespace UI {

void ScreenManager::Describe(engine::TypeBuilder<ScreenManager>& t) {
    t.Field("m_canvas", &ScreenManager::m_canvas)
        .Field("m_canvasScaler", &ScreenManager::m_canvasScaler)
        .Operation("PopScreen", &ScreenManager::PopScreen);
}

const Screen* ScreenManager::GetScreenModel(std::string_view path) const {
    engine::AssetDatabase* assets = GetWorld()->GetAssets();
    if (!assets) {
        engine::Log::Error("ScreenManager: no asset database to load the screen \"" + std::string(path) + "\"",
                           &GetObject());
        return nullptr;
    }
    auto loaded = assets->LoadTemplate(path);
    if (!loaded.Ok()) {
        engine::Log::Error("ScreenManager: cannot load the screen \"" + std::string(path) + "\": " + loaded.ErrorText(),
                           &GetObject());
        return nullptr;
    }
    const Screen* screen = loaded.Value()->GetRoot().GetComponent<Screen>();
    if (!screen)
        engine::Log::Error("ScreenManager: the template \"" + std::string(path) + "\" has no Screen on its root",
                           &GetObject());
    return screen;
}

// Null is returned only after the copy has been destroyed, so a caller that gets null has nothing
// to clean up and must leave the stack alone.
Screen* ScreenManager::CreateScreen(const Screen& model) {
    // The copy keeps the template's placement relative to the canvas.
    engine::ui::Canvas* canvas = m_canvas.Get();
    engine::SceneObject* copy = GetWorld()->Instantiate(model.GetObject(), canvas ? &canvas->GetObject() : nullptr);
    Screen* screen = copy->GetComponent<Screen>();
    if (!screen) {
        // Its own creation call removed it; nothing of it is kept.
        engine::Log::Error("ScreenManager: the copy of \"" + model.GetObject().GetName() + "\" lost its Screen",
                           &GetObject());
        GetWorld()->Destroy(copy);
    }
    return screen;
}

// Removes the top entry but does not destroy its screen; the caller has to queue it. Null means an
// empty stack or an entry whose reference no longer resolves, and in the second case the entry is
// still removed.
Screen* ScreenManager::PopTop() {
    if (m_screenStack.empty()) return nullptr;
    Screen* top = m_screenStack.back().Get();
    m_screenStack.pop_back();
    return top;
}

Screen* ScreenManager::GetCurrentScreen() const {
    return m_screenStack.empty() ? nullptr : m_screenStack.back().Get();
}

// Draws the new screen just behind prev by taking prev's index among the canvas's children.
void ScreenManager::PlaceAt(Screen& screen, const Screen* prev) const {
    if (prev) screen.GetTransform().SetSiblingIndex(prev->GetTransform().GetSiblingIndex());
}

Screen* ScreenManager::PushScreen(std::string_view screenName, bool pushBehind) {
    const Screen* model = GetScreenModel(screenName);
    return model ? PushScreen(*model, pushBehind) : nullptr;
}

Screen* ScreenManager::PushScreen(const Screen& screen, bool pushBehind) {
    Screen* created = CreateScreen(screen);
    if (!created) return nullptr;
    // Read before the push, after which GetCurrentScreen would return the new screen.
    Screen* prev = GetCurrentScreen();
    m_screenStack.push_back(engine::MakeRef(created));
    if (pushBehind) PlaceAt(*created, prev);
    DoScreenSwap(prev, created);
    return created;
}

Screen* ScreenManager::ReplaceScreen(std::string_view screenName, bool pushBehind) {
    const Screen* model = GetScreenModel(screenName);
    return model ? ReplaceScreen(*model, pushBehind) : nullptr;
}

Screen* ScreenManager::ReplaceScreen(const Screen& screen, bool pushBehind) {
    Screen* created = CreateScreen(screen);
    if (!created) return nullptr;
    Screen* prev = PopTop();
    // prev has left the stack but its object still exists, so its sibling index can be read.
    if (pushBehind) PlaceAt(*created, prev);
    // Queued before DoScreenSwap, which destroys whatever the queue holds at that moment.
    if (prev) m_screensToDestory.push_back(engine::MakeRef(prev));
    m_screenStack.push_back(engine::MakeRef(created));
    DoScreenSwap(prev, created);
    return created;
}

void ScreenManager::ReplaceScreenAtStackLevel(std::string_view screenName, std::int32_t stackLevel) {
    if (const Screen* model = GetScreenModel(screenName)) ReplaceScreenAtStackLevel(*model, stackLevel);
}

// With three screens and stackLevel 1, the top two are popped and queued, the bottom one stays,
// and the stack ends with two entries. A level at or above the current count pops nothing, so the
// call acts as a push; a negative level counts as 0 and replaces them all.
Screen* ScreenManager::ReplaceScreenAtStackLevel(const Screen& screen, std::int32_t stackLevel) {
    Screen* created = CreateScreen(screen);
    if (!created) return nullptr;
    Screen* prev = GetCurrentScreen();
    const std::size_t keep = stackLevel < 0 ? 0 : static_cast<std::size_t>(stackLevel);
    while (m_screenStack.size() > keep) {
        Screen* top = PopTop();
        if (top) m_screensToDestory.push_back(engine::MakeRef(top));
    }
    m_screenStack.push_back(engine::MakeRef(created));
    DoScreenSwap(prev, created);
    return created;
}

Screen* ScreenManager::ReplaceAllScreens(std::string_view screenName) {
    const Screen* model = GetScreenModel(screenName);
    return model ? ReplaceAllScreens(*model) : nullptr;
}

Screen* ScreenManager::ReplaceAllScreens(const Screen& screen) { return ReplaceScreenAtStackLevel(screen, 0); }

void ScreenManager::PopScreen() {
    if (m_screenStack.empty()) {
        engine::Log::Error("ScreenManager: PopScreen with no screen on the stack", &GetObject());
        return;
    }
    Screen* prev = PopTop();
    Screen* uncovered = GetCurrentScreen();
    if (prev) m_screensToDestory.push_back(engine::MakeRef(prev));
    DoScreenSwap(prev, uncovered);
}

// Deactivating comes first, so a screen that waits for its destruction at the end of the frame is
// hidden at once. A prevScreen that was not queued is just covered and lives on. Queue entries
// that no longer resolve are skipped.
void ScreenManager::DoScreenSwap(Screen* prevScreen, Screen* /*newScreen*/) {
    // The new screen is visible already: screens are created active.
    if (prevScreen) prevScreen->GetObject().SetActive(false);
    for (auto& queued : m_screensToDestory)
        if (Screen* screen = queued.Get()) GetWorld()->Destroy(&screen->GetObject());
    m_screensToDestory.clear();
}

// Screens already on the stack are not moved to the new canvas. Null clears both references, and
// both resolution getters then return zero.
void ScreenManager::SetRootCanvas(engine::ui::Canvas* canvas) {
    m_canvas = engine::MakeRef(canvas);
    m_canvasScaler = engine::MakeRef(canvas ? canvas->GetObject().GetComponent<engine::ui::CanvasScaler>() : nullptr);
}

engine::Vec2 ScreenManager::GetCanvasRefResolution() const {
    engine::ui::CanvasScaler* scaler = m_canvasScaler.Get();
    return scaler ? scaler->GetReferenceResolution() : engine::Vec2(0.f);
}

engine::Vec2 ScreenManager::GetCanvasResolution() const {
    engine::ui::Canvas* canvas = m_canvas.Get();
    return canvas ? canvas->GetSize() : engine::Vec2(0.f);
}

}  // namespace UI
