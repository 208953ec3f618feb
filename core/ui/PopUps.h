#pragma once
// Modal pop-ups: copies of authored templates placed on top of the pop-up canvas.
//
// A pop-up is shown (counted, listening for the back event) from the moment its copy is prepared
// until its object is destroyed. Closing plays the negative button sound, then either plays the
// pop-up's "Outro" transition and finishes when it ends, or finishes at once: finishing runs the
// caller's closed callback and destroys the copy. The back event closes the only open pop-up,
// when that pop-up allows it; with two or more open it closes none.

#include <functional>
#include <memory>
#include <string_view>

#include "core/BaseBehaviour.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphics.h"

namespace PellCore::UI {

class UIAnimator;

class PopUpBase : public BaseBehaviour {
public:
    static constexpr std::string_view ANIM_OUTRO = "Outro";

    static void Describe(engine::TypeBuilder<PopUpBase>& t);

    ~PopUpBase() override = 0;

    // Copies popupTemplate onto the pop-up canvas and prepares its T. None, with the copy left
    // where it was made and not counted, when there is no canvas or the copy's root carries no T.
    template <class T>
    static T* ShowPopup(const std::shared_ptr<const engine::Template>& popupTemplate,
                        std::function<void()> closedCallback = {});
    // The same with a template loaded by asset path.
    template <class T>
    static T* ShowPopup(std::string_view path, std::function<void()> closedCallback);

    static bool IsTherePopupActive() { return s_popupsActive > 0; }
    static int NumPopupsActive() { return s_popupsActive; }

    // For the pop-up's close button.
    void OnClosedPopUpPressed() { Close(); }

    void OnDestroy() override;

protected:
    void Close();
    virtual bool AllowHardBackButtonPress() { return true; }

private:
    // The copy on the canvas, or none (after logging why when the template is missing).
    static engine::SceneObject* PlaceCopy(const std::shared_ptr<const engine::Template>& popupTemplate);
    static std::shared_ptr<const engine::Template> LoadTemplate(std::string_view path);
    void Prepare(std::function<void()> closedCallback);
    void Finish();
    void OnBackPressed();

    static inline int s_popupsActive = 0;
    std::function<void()> m_closedcallback;
    engine::Ref<UIAnimator> m_uiAnimator;
    bool m_shown = false;  // prepared and counted; only those are uncounted when they go
};

// The information pop-up: a body text and a close button.
class PopUpInfo : public PopUpBase {
public:
    static void Describe(engine::TypeBuilder<PopUpInfo>& t);

    // A non-empty bodyTextOverride replaces the template's body text.
    void Init(std::string_view bodyTextOverride);

    engine::Ref<engine::ui::Text> m_bodyText;
};

// Closes itself at the first once-a-second check that finds the device online; the back event
// never closes it.
class PopUpForceConnection : public PopUpBase {
public:
    static constexpr float CHECK_TIME = 1.f;  // seconds of game time between checks

    void OnFrame() override;

protected:
    bool AllowHardBackButtonPress() override { return false; }

private:
    float m_timer = CHECK_TIME;
};

template <class T>
T* PopUpBase::ShowPopup(const std::shared_ptr<const engine::Template>& popupTemplate,
                        std::function<void()> closedCallback) {
    engine::SceneObject* copy = PlaceCopy(popupTemplate);
    if (!copy) return nullptr;
    T* popup = copy->GetComponent<T>();
    if (!popup) return nullptr;
    static_cast<PopUpBase*>(popup)->Prepare(std::move(closedCallback));
    return popup;
}

template <class T>
T* PopUpBase::ShowPopup(std::string_view path, std::function<void()> closedCallback) {
    return ShowPopup<T>(LoadTemplate(path), std::move(closedCallback));
}

}  // namespace PellCore::UI
