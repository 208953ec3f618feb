/*
 * Feeds made-up data to the progression managers so that the HUD has live values. Creation
 * prepares the façade, then the resources, then the ranking entries. The first frame starts three
 * independent loops: a countdown that restarts itself, a routine that changes points on a fixed
 * tick, and a routine that types messages. The loops do not call the widgets that show points,
 * score or resources; those values go to the managers and ranking entries. Only the timer and the
 * writer are driven directly.
 */
#include "toolkit/widgets/HudGalleryDriver.h"

#include <memory>

#include "audio/AudioAccess.h"
#include "audio/AudioInterface.h"
#include "core/facade/Keystone.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/core/detail/FieldTraits.h"
#include "toolkit/progression/ExperienceManager.h"
#include "toolkit/progression/GameplaySaveDataInterface.h"
#include "toolkit/progression/RandomAINameManager.h"
#include "toolkit/progression/Ranking.h"
#include "toolkit/progression/ResourcesManager.h"
#include "toolkit/progression/ScoreManager.h"

namespace PellGameplay {

void HudGalleryDriver::Describe(engine::TypeBuilder<HudGalleryDriver>& t) {
    t.Field("m_resources", &HudGalleryDriver::m_resources)
        .Field("m_opponentCount", &HudGalleryDriver::m_opponentCount)
        .Field("m_playerName", &HudGalleryDriver::m_playerName)
        .Field("m_tickSeconds", &HudGalleryDriver::m_tickSeconds)
        .Field("m_timer", &HudGalleryDriver::m_timer)
        .Field("m_countDownSeconds", &HudGalleryDriver::m_countDownSeconds)
        .Field("m_writer", &HudGalleryDriver::m_writer)
        .Field("m_messages", &HudGalleryDriver::m_messages)
        .Field("m_messagePause", &HudGalleryDriver::m_messagePause);
}

namespace {
// The audio manager the gallery made, when it had to; it lives as long as the façade uses it.
std::unique_ptr<PellAudio::AudioManager> s_galleryAudio;

// The gallery's font has no Chinese, Japanese or Korean letters (three-byte sequences in UTF-8);
// names written in them would show as boxes.
bool FitsTheFont(const std::string& name) {
    // Testing each byte is enough: in UTF-8, continuation bytes stay below 0xC0 and two-byte
    // sequences start below 0xE0. An accented "é" (C3 A9) passes, while a Chinese character
    // starting with E4 does not. Four-byte sequences, which start at 0xF0 or above, are refused
    // too.
    for (char c : name)
        if (static_cast<unsigned char>(c) >= 0xE0) return false;
    return true;
}

std::string NameThatFitsTheFont(RandomAINameManager& names) {
    std::string name = names.GetRandomName();
    // Redraws at most as many times as the list has names, so a list without a fitting name cannot
    // loop forever. The last name drawn is then returned even if it does not fit.
    for (std::size_t tries = names.NameList().size(); !FitsTheFont(name) && tries > 0; --tries) name = names.GetRandomName();
    return name;
}
}  // namespace

void HudGalleryDriver::SetUpFacade() {
    PellCore::Keystone& keystone = PellCore::Keystone::Instance();
    // The core and audio parts are checked separately, so whatever start-up has already installed
    // is kept and only the absent part is made here.
    if (!keystone.Core()) {
        auto saveData = std::make_shared<PellCore::SaveDataManager>();
        GameplaySaveDataInterface projectBuckets;
        saveData->Initialise(&projectBuckets);
        keystone.InitialiseCoreKeystone(saveData, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    if (!keystone.Audio()) {
        auto* audioInterface = GetObject().GetComponent<PellAudio::AudioInterface>();
        if (!audioInterface) {
            engine::Log::Error("HudGalleryDriver: no AudioInterface on the same object; the gallery stays silent",
                               &GetObject());
            // Leaves only the audio part unset; OnCreate() carries on with the resources and the
            // ranking.
            return;
        }
        s_galleryAudio = std::make_unique<PellAudio::AudioManager>();
        s_galleryAudio->Initialise(audioInterface);
        keystone.InitialiseAudioKeystone(s_galleryAudio.get());
    }
}

void HudGalleryDriver::OnCreate() {
    SetUpFacade();
    for (const std::string& resource : m_resources) ResourcesManager::Instance()->RegisterResource(resource);

    RandomAINameManager* names = RandomAINameManager::Instance();
    for (int i = 0; i < m_opponentCount; ++i) {
        auto* opponent = GetWorld()->CreateObject("Opponent", &GetObject())->AddComponent<RankedPlayer>();
        opponent->Init(NameThatFitsTheFont(*names), false);
        // Has to follow Init(), which clears the points. The upper bound of Range() is exclusive
        // for integers, so opponents start with 10 to 39 points.
        opponent->SetPoints(engine::Random::Range(10, 40));
        m_opponents.push_back(engine::MakeRef(opponent));
    }
    auto* player = GetWorld()->CreateObject("Player", &GetObject())->AddComponent<RankedPlayer>();
    player->Init(m_playerName, true);
    // The points are 0 already after Init(), but this call also marks a change, which Init() does
    // not, so the ranking gets sorted with the player's name and local flag in place.
    player->SetPoints(0);
    m_player = engine::MakeRef(player);
}

void HudGalleryDriver::OnFirstFrame() {
    StartCountDown();
    StartRoutine(ChangePoints());
    StartRoutine(TypeMessages());
}

void HudGalleryDriver::StartCountDown() {
    // The callback starts the next countdown when this one ends, which keeps the timer running
    // without a routine.
    if (TimerWidget* timer = m_timer.Get()) timer->StartCountDown(m_countDownSeconds, [this] { StartCountDown(); });
}

engine::Routine HudGalleryDriver::ChangePoints() {
    for (int tick = 0;; ++tick) {
        // Waiting comes first, so the starting values stay on screen for one tick.
        co_await engine::WaitSeconds(m_tickSeconds);
        if (!m_opponents.empty()) {
            const int which = engine::Random::Range(0, static_cast<int>(m_opponents.size()));
            // A destroyed opponent stays in the list as an empty reference; a draw that hits one
            // gives no points in that tick.
            if (RankedPlayer* opponent = m_opponents[static_cast<std::size_t>(which)].Get())
                opponent->AddPoints(engine::Random::Range(1, 6));
        }
        ScoreManager* score = ScoreManager::Instance();
        score->AddScore(engine::Random::Range(0, 4));
        // The player's points are set to the whole score, not increased by the gain, so the
        // ranking entry follows the score even when something else changes it.
        if (RankedPlayer* player = m_player.Get()) player->SetPoints(score->Score());
        // True for ticks 4, 9, 14 and so on, so resources and XP arrive on every fifth tick, about
        // every 2 seconds at the default 0.4.
        if (tick % 5 == 4) {
            for (const std::string& resource : m_resources)
                ResourcesManager::Instance()->Add(resource, engine::Random::Range(1, 4));
            ExperienceManager::Instance()->GiveXP(engine::Random::Range(5, 15));
        }
    }
}

engine::Routine HudGalleryDriver::TypeMessages() {
    // Ends at once when there are no messages or no writer is set, and the writer is tested again
    // before each message. The index wraps around: three messages run 0, 1, 2, 0.
    for (std::size_t next = 0; !m_messages.empty() && m_writer; next = (next + 1) % m_messages.size()) {
        // Shared with the writer's callback, which may outlive this routine.
        auto typed = std::make_shared<bool>(false);
        // Each message gets its own flag, so a late callback from an earlier message cannot end
        // the wait for this one.
        m_writer->SetText(m_messages[next], [typed] { *typed = true; });
        // A named awaiter: g++ 12 destroys a temporary one twice when the routine ends mid-wait.
        engine::WaitUntil untilTyped{[typed] { return *typed; }};
        co_await untilTyped;
        // The pause starts only once typing has finished, so long and short messages stay readable
        // for the same time.
        co_await engine::WaitSeconds(m_messagePause);
    }
}

}  // namespace PellGameplay
