#pragma once
// Types a message into a text label one character (UTF-16 code unit) every m_letterPause
// seconds, with the talking sound on every second step. In a rich-text label a one-letter tag
// pair such as <b>word</b> appears in one step, opening tag to closing tag; longer tags are typed
// like text. The alternation of the sound carries over from one message to the next, starting
// with a silent step.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphics.h"

namespace PellGameplay {

class TextWriter : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<TextWriter>& t);

    void OnCreate() override;

    // Stops any typing, empties the label and types text (UTF-8); callback (optional) runs once
    // the whole message is in the label. An empty text calls it at once.
    void SetText(const std::string& text, std::function<void()> callback);
    void SetText(const std::string& text) { SetText(text, {}); }
    // Stops typing and shows the whole message; the stopped typing's callback is not called.
    void FinishMessage();
    // Empties the label; typing in progress goes on from there.
    void ClearMessage();
    bool IsTyping() const { return m_isTyping; }

    // The label; when not set, the label on the same object.
    engine::Ref<engine::ui::Text> m_textComp;

private:
    engine::Routine Type(std::u16string message, std::function<void()> callback, std::uint64_t generation);
    void Append(const std::u16string& units, std::size_t from, std::size_t count);
    void StopTyping();

    float m_letterPause = 0.015f;  // seconds between typing steps
    std::string m_message;
    bool m_sound = false;
    char16_t m_pendingHighSurrogate = 0;  // the first half of a character typed in two steps
    engine::RoutineHandle m_typing;
    bool m_isTyping = false;
    std::uint64_t m_generation = 0;  // which SetText the running typing belongs to
};

}  // namespace PellGameplay
