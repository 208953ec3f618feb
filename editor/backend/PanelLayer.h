#pragma once
// The editor's panels through Dear ImGui: input from the platform's events (SDL) and drawing
// through the engine's graphics device, so the panels need no second OpenGL path.

#include <functional>
#include <memory>
#include <string>

namespace editor {

class PanelLayer {
public:
    PanelLayer();
    ~PanelLayer();
    PanelLayer(const PanelLayer&) = delete;
    PanelLayer& operator=(const PanelLayer&) = delete;

    void BeginFrame(float deltaTime);
    // Draws what the frame's panels built, over everything drawn so far.
    void EndFrame(int drawableWidth, int drawableHeight);
    void SetTitle(const std::string& title);
    // While `hold` says so, closing the window does not reach the engine's window: the request is
    // kept here for the editor to ask about (unsaved changes), and taken once.
    void HoldCloseWhile(std::function<bool()> hold);
    bool TakeCloseRequest();
    // Whether the key that types this letter (on the user's keyboard layout) went down this frame.
    // The panels' key table is indexed by the platform's key positions, not by characters.
    static bool LetterPressed(char letter);

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

}  // namespace editor
