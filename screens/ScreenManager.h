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

    // New screens are placed under this object; until it is set they are placed at the top level.
    void SetRootCanvas(engine::SceneObject* canvas);
    engine::SceneObject* GetCanvas() const { return m_canvas.Get(); }

protected:
    void Init() override {}

private:
    const Screen* GetScreenModel(std::string_view path) const;
    Screen* CreateScreen(const Screen& model);
    void DoScreenSwap(Screen* prevScreen, Screen* newScreen);
    Screen* PopTop();
    void PlaceAt(Screen& screen, const Screen* prev) const;

    engine::Ref<engine::SceneObject> m_canvas;
    std::vector<engine::Ref<Screen>> m_screenStack;
    std::vector<engine::Ref<Screen>> m_screensToDestory;
};

}  // namespace UI
