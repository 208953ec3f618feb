/*
 * Types a message with a routine. SetText stops the routine in progress, empties the label and
 * starts Type, which passes code units to Append and waits between steps. Append converts them to
 * UTF-8 and adds them to what the label holds, so the label itself is the record of progress.
 * m_generation lets an ending routine tell whether a newer SetText has taken over.
 */
#include "toolkit/widgets/TextWriter.h"

#include "engine/core/Utf8.h"
#include "engine/core/detail/FieldTraits.h"
#include "toolkit/widgets/detail/WidgetAudio.h"

namespace PellGameplay {

void TextWriter::Describe(engine::TypeBuilder<TextWriter>& t) {
    t.Field("m_textComp", &TextWriter::m_textComp)
        .Operation("SetText", static_cast<void (TextWriter::*)(const std::string&)>(&TextWriter::SetText))
        .Operation("FinishMessage", &TextWriter::FinishMessage)
        .Operation("ClearMessage", &TextWriter::ClearMessage);
}

namespace {

bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u < 0xDC00; }
bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u < 0xE000; }

}  // namespace

void TextWriter::OnCreate() {
    if (!m_textComp) m_textComp = engine::MakeRef(GetObject().GetComponent<engine::ui::Text>());
}

void TextWriter::StopTyping() {
    if (m_typing) StopRoutine(m_typing);
    m_typing = {};
    m_isTyping = false;
    // A half left over from the stopped message would otherwise combine with the start of the next
    // one.
    m_pendingHighSurrogate = 0;
}

void TextWriter::SetText(const std::string& text, std::function<void()> callback) {
    StopTyping();
    if (auto* label = m_textComp.Get()) label->SetText({});
    // Kept as the typing shows it, so finishing early shows the same text.
    m_message = engine::utf8::Sanitize(text);
    // The routine runs at once up to its first wait: a short message may end (and its callback
    // start another) before StartRoutine returns.
    const std::uint64_t generation = ++m_generation;
    m_isTyping = true;
    engine::RoutineHandle handle = StartRoutine(Type(engine::utf8::DecodeToUtf16(text), std::move(callback), generation));
    // Keeps the handle only while this call's typing is still under way. Otherwise it would
    // overwrite the handle stored by a SetText made from the callback, or keep one for a finished
    // routine.
    if (generation == m_generation && m_isTyping) m_typing = handle;
}

void TextWriter::FinishMessage() {
    StopTyping();
    if (auto* label = m_textComp.Get()) label->SetText(m_message);
}

void TextWriter::ClearMessage() {
    if (auto* label = m_textComp.Get()) label->SetText({});
}

// A character made of two code units shows once both halves are typed.
void TextWriter::Append(const std::u16string& units, std::size_t from, std::size_t count) {
    std::string utf8;
    for (std::size_t k = from; k < from + count; ++k) {
        const char16_t u = units[k];
        if (IsHighSurrogate(u)) {
            // A first half followed by another first half can never be completed, so the earlier
            // one becomes the replacement character U+FFFD.
            if (m_pendingHighSurrogate) engine::utf8::Append(utf8, 0xFFFD);
            m_pendingHighSurrogate = u;
        } else if (IsLowSurrogate(u) && m_pendingHighSurrogate) {
            // Each half carries 10 bits: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 =
            // 0x1F600.
            engine::utf8::Append(utf8, 0x10000 + ((m_pendingHighSurrogate - 0xD800) << 10) + (u - 0xDC00));
            m_pendingHighSurrogate = 0;
        } else {
            if (m_pendingHighSurrogate) engine::utf8::Append(utf8, 0xFFFD);
            m_pendingHighSurrogate = 0;
            // A second half with no first half before it is replaced too.
            engine::utf8::Append(utf8, IsLowSurrogate(u) ? 0xFFFD : u);
        }
    }
    if (auto* label = m_textComp.Get()) label->SetText(label->GetText() + utf8);
}

engine::Routine TextWriter::Type(std::u16string message, std::function<void()> callback, std::uint64_t generation) {
    const std::size_t n = message.size();
    for (std::size_t i = 0; i < n; ++i) {
        Append(message, i, 1);
        auto* label = m_textComp.Get();
        if (message[i] == u'<' && label && label->m_richText && i + 2 < n && message[i + 2] == u'>') {
            // A one-letter tag: everything up to its closing tag goes in at once.
            for (std::size_t j = i + 2; j + 3 < n; ++j) {
                if (message[j] == u'<' && message[j + 1] == u'/' && message[j + 2] == message[i + 1]) {
                    // The "<" is already in the label, so this starts at i + 1. In "<b>hi</b>" i
                    // is 0 and the closing tag is found at j = 5: units 1 to 8 go in, i becomes 8
                    // and the loop goes on behind the tag.
                    Append(message, i + 1, j + 3 - i);
                    i = j + 3;
                    break;
                }
            }
        }
        if (m_sound) detail::PlayListedEffect(&PellAudio::AudioSoundList::Talk);
        m_sound = !m_sound;
        co_await engine::WaitSeconds(m_letterPause);
    }
    // Cleared before the callback runs: a SetText made there would otherwise find m_typing set and
    // stop the very routine it is called from.
    if (generation == m_generation) {
        m_typing = {};
        m_isTyping = false;
    }
    if (callback) callback();
}

}  // namespace PellGameplay
