/*
 * Turns a pointer press into a click sound through a chain of checks that ends at the first
 * failure: effects switch, sound list, press, then the selected object.
 */
#include "audio/AudioAutoButton.h"

#include "audio/AudioAccess.h"
#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"

void AudioAutoButton::OnAfterFrame() {
    PellCore::Keystone::AudioAccess* audio = PellCore::Keystone::Instance().Audio();
    if (!audio || !audio->SFXEnabled()) return;
    auto sounds = audio->GetAudioSoundList();
    // The list is null until the manager has a delegate that supplies one, and an entry may hold
    // no clip.
    if (!sounds || !sounds->AutoButton.audioClip) return;
    if (!engine::Input::GetPointerDown()) return;
    engine::ui::EventSystem* events = engine::ui::EventSystem::Current();
    engine::SceneObject* selected = events ? events->GetSelected() : nullptr;
    if (!selected || !selected->GetComponent<engine::ui::Selectable>()) return;
    if (selected->CompareTag(DONT_TRIGGER_AUTO_SOUND_TAG)) return;
    PellCore::Pellam::PlayOneShotSFX(sounds->AutoButton, 1.f, PellAudio::AudioManager::CHANNEL_SFX, 1.f);
}
