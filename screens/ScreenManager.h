#pragma once
// The stack of full-screen screens on the root canvas. Screens are created from screen templates
// (by asset path, "Prefabs/Screens/StartScreen", or from a template's Screen directly) as children
// of the root canvas; the top of the stack is the one shown. A covered screen stays alive,
// deactivated; a replaced or popped screen is destroyed at the end of the frame. The stack owns
// its screens: a screen leaves it only to be destroyed.

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/MonoSingleton.h"
#include "engine/ui/Canvas.h"
#include "screens/Screen.h"

namespace UI {

class ScreenManager : public PellCore::MonoSingleton<ScreenManager> {
public:
    static void Describe(engine::TypeBuilder<ScreenManager>& t);

    // Each returns the new screen, or none (after logging why) when the template cannot be used.
    Screen* PushScreen(std::string_view screenName, bool pushBehind);
    Screen* PushScreen(const Screen& screen, bool pushBehind);
    Screen* ReplaceScreen(std::string_view screenName, bool pushBehind);
    Screen* ReplaceScreen(const Screen& screen, bool pushBehind);
    // Keeps the lowest `stackLevel` screens and puts the new one on them.
    void ReplaceScreenAtStackLevel(std::string_view screenName, std::int32_t stackLevel);
    Screen* ReplaceScreenAtStackLevel(const Screen& screen, std::int32_t stackLevel);
    Screen* ReplaceAllScreens(std::string_view screenName);
    Screen* ReplaceAllScreens(const Screen& screen);
    // Destroys the top screen; the one it uncovers stays as it was (deactivated).
    void PopScreen();

    Screen* GetCurrentScreen() const;
    // Bottom first.
    const std::vector<engine::Ref<Screen>>& GetScreenStack() const { return m_screenStack; }
    int GetScreenStackCount() const { return static_cast<int>(m_screenStack.size()); }

    // New screens are placed under the canvas's object; until one is set, at the top level.
    // Takes the canvas scaler from the canvas's object.
    void SetRootCanvas(engine::ui::Canvas* canvas);
    engine::ui::Canvas* GetCanvas() const { return m_canvas.Get(); }
    // The scaler's reference resolution in pixels; zero without a scaler.
    engine::Vec2 GetCanvasRefResolution() const;
    // The root canvas's size in canvas units; zero without a canvas.
    engine::Vec2 GetCanvasResolution() const;

protected:
    void Init() override {}

private:
    const Screen* GetScreenModel(std::string_view path) const;
    Screen* CreateScreen(const Screen& model);
    void DoScreenSwap(Screen* prevScreen, Screen* newScreen);
    Screen* PopTop();
    void PlaceAt(Screen& screen, const Screen* prev) const;

    engine::Ref<engine::ui::Canvas> m_canvas;
    engine::Ref<engine::ui::CanvasScaler> m_canvasScaler;
    std::vector<engine::Ref<Screen>> m_screenStack;
    std::vector<engine::Ref<Screen>> m_screensToDestory;
};

}  // namespace UI
