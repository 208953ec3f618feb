#pragma once
// Plays the sound list's AutoButton click whenever the pointer goes down on a UI control, unless
// effects are off or the control's object is tagged DONT_TRIGGER_AUTO_SOUND_TAG. One sits on the
// start-up object; it reaches the sounds through the façade.

#include "engine/core/Component.h"

class AudioAutoButton : public engine::Component {
public:
    static constexpr const char* DONT_TRIGGER_AUTO_SOUND_TAG = "DontTriggerAutoButtonSound";
    void OnAfterFrame() override;
};
