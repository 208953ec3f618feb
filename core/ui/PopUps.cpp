/*
 * Carries a pop-up from template to destruction. PlaceCopy puts the copy on the canvas, and
 * Prepare counts it, announces it and subscribes it to the back event. Close leads to Finish, and
 * OnDestroy undoes what Prepare did, however the object came to its end.
 */
#include "core/ui/PopUps.h"

#include "audio/AudioAccess.h"
#include "core/CoreEvents.h"
#include "core/facade/Keystone.h"
#include "core/UIEvents.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/detail/FieldTraits.h"
#include "engine/ui/Canvas.h"
#include "screens/UIAnimator.h"

namespace PellCore::UI {

void PopUpBase::Describe(engine::TypeBuilder<PopUpBase>& t) {
    t.Operation("OnClosedPopUpPressed", &PopUpBase::OnClosedPopUpPressed);
}

void PopUpInfo::Describe(engine::TypeBuilder<PopUpInfo>& t) {
    t.Field("m_bodyText", &PopUpInfo::m_bodyText);
}

using Events::CoreEvents;
using Events::UIEvents;

PopUpBase::~PopUpBase() = default;

engine::SceneObject* PopUpBase::PlaceCopy(const std::shared_ptr<const engine::Template>& popupTemplate) {
    engine::World* world = engine::World::Current();
    if (!popupTemplate) {
        engine::Log::Error("PopUpBase.ShowPopup: there is no pop-up template to show");
        return nullptr;
    }
    if (!world) return nullptr;
    engine::SceneObject* copy = world->Instantiate(*popupTemplate);
    Keystone::CoreAccess* core = Keystone::Instance().Core();
    engine::ui::Canvas* canvas = core ? core->GetCanvas() : nullptr;
    if (!canvas) return nullptr;
    copy->GetTransform().SetParent(&canvas->GetObject().GetTransform(), false);
    // Last among its siblings, so a pop-up shown later lies above one that is still open.
    copy->GetTransform().SetAsLastSibling();
    return copy;
}

std::shared_ptr<const engine::Template> PopUpBase::LoadTemplate(std::string_view path) {
    engine::World* world = engine::World::Current();
    if (!world || !world->GetAssets()) return nullptr;
    auto loaded = world->GetAssets()->LoadTemplate(path);
    // ShowPopup hands the null result on to PlaceCopy, so a failed load logs twice: the reason
    // here, then the missing template.
    if (!loaded.Ok()) {
        engine::Log::Error("PopUpBase.ShowPopup: " + loaded.ErrorText());
        return nullptr;
    }
    return loaded.Value();
}

void PopUpBase::Prepare(std::function<void()> closedCallback) {
    m_closedcallback = std::move(closedCallback);
    m_shown = true;
    ++s_popupsActive;
    m_uiAnimator = engine::MakeRef(GetObject().GetComponent<UIAnimator>());
    // Sent after the increment, so the first pop-up announces 1; OnDestroy sends after its
    // decrement and announces 0 once the last has gone.
    UIEvents::SendPopUpShownEvent(s_popupsActive);
    CoreEvents::SystemBackPressed += Delegate<>(this, &PopUpBase::OnBackPressed);
}

void PopUpBase::Close() {
    if (GetObject().IsBeingDestroyed()) return;
    if (Keystone::AudioAccess* audio = Keystone::Instance().Audio())
        if (auto sounds = audio->GetAudioSoundList())
            audio->PlaySFX(sounds->ButtonNegative, 0, true, false, {}, PellAudio::AudioManager::CHANNEL_SFX, 1.f);

    UIAnimator* animator = m_uiAnimator.Get();
    if (animator && animator->HasAnimationStateWithName(ANIM_OUTRO)) {
        // The object may be destroyed before the outro ends, so the callback holds a reference it
        // can test instead of a bare this.
        engine::Ref<PopUpBase> self = GetRef<PopUpBase>();
        animator->PlayAnimation(std::string(ANIM_OUTRO), [self] {
            if (PopUpBase* popup = self.Get()) popup->Finish();
        });
        return;
    }
    Finish();
}

void PopUpBase::Finish() {
    // Tested again because an outro can end after destruction has begun; the caller's callback
    // must not run then.
    if (GetObject().IsBeingDestroyed()) return;
    std::function<void()> callback = m_closedcallback;
    if (callback) callback();
    // Destruction follows the callback, so this pop-up still counts while the caller's code runs:
    // a second one shown from there brings the count from 1 to 2.
    if (engine::World* world = GetWorld()) world->Destroy(&GetObject());
}

void PopUpBase::OnDestroy() {
    BaseBehaviour::OnDestroy();
    if (!m_shown) return;
    m_shown = false;
    --s_popupsActive;
    UIEvents::SendPopUpShownEvent(s_popupsActive);
    // Names the same object and method as the subscription in Prepare; an entry left behind would
    // call a pop-up that no longer exists.
    CoreEvents::SystemBackPressed -= Delegate<>(this, &PopUpBase::OnBackPressed);
}

void PopUpBase::OnBackPressed() {
    if (NumPopupsActive() == 1 && AllowHardBackButtonPress()) Close();
}

void PopUpInfo::Init(std::string_view bodyTextOverride) {
    if (bodyTextOverride.empty()) return;
    if (engine::ui::Text* text = m_bodyText.Get()) text->SetText(std::string(bodyTextOverride));
}

void PopUpForceConnection::OnFrame() {
    // At 0.25 s a frame the timer goes from 1 to 0 on the fourth frame, which makes the check.
    m_timer -= engine::Time::DeltaTime();
    if (m_timer > 0.f) return;
    Keystone::CoreAccess* core = Keystone::Instance().Core();
    if (core && !core->IsAirplaneMode()) Close();
    // Set to the full interval and not added to, so one long frame leads to one check and not to
    // several in a row.
    m_timer = CHECK_TIME;
}

}  // namespace PellCore::UI
