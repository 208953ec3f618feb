/*
 * Records the engine's calls on a component as text, so that a test can check which came and in
 * what order. A test points g_journal at a Journal; each hook then adds a line made of m_label, a
 * dot and the event, and Of picks out one label's events.
 */
#pragma once
// A component that records every engine call it receives into a shared journal.

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
// Test code: the Describe body stays here, beside the probe.
#include "engine/core/detail/FieldTraits.h"

namespace engine::testing {

struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string& who, const std::string& what) { lines.push_back(who + "." + what); }
    // The lines that start with who.
    std::vector<std::string> Of(const std::string& who) const {
        std::vector<std::string> out;
        // The dot is part of the prefix, so asking for "a" skips "ab.frame", while "a.frame" comes
        // back as "frame".
        for (auto& l : lines)
            if (l.rfind(who + ".", 0) == 0) out.push_back(l.substr(who.size() + 1));
        return out;
    }
};

// Not owned: it must be reset before the Journal it points to dies, or later hooks write through a
// dangling pointer. Null turns recording off.
inline Journal* g_journal = nullptr;

class Probe : public Component {
public:
    static void Describe(TypeBuilder<Probe>& t) {
        t.Field("m_label", &Probe::m_label).Field("m_partner", &Probe::m_partner).Field("m_count", &Probe::m_count);
        t.Operation("Ping", &Probe::Ping).Operation("Add", &Probe::Add);
    }
    void OnCreate() override { Log("create"); }
    void OnEnable() override { Log("enable"); }
    void OnDisable() override { Log("disable"); }
    void OnFirstFrame() override { Log("first"); }
    void OnFrame() override { Log("frame"); }
    void OnAfterFrame() override { Log("after"); }
    void OnPhysicsStep() override { Log("step"); }
    void OnApplicationPause(bool paused) override { Log(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { Log("quit"); }
    void OnDestroy() override { Log("destroy"); }
    void Ping() { Log("ping"); }
    // Changes the count without a journal line, unlike Ping.
    void Add(int n) { m_count += n; }

    std::string m_label = "probe";
    Ref<SceneObject> m_partner;
    int m_count = 0;

private:
    void Log(const std::string& what) {
        if (g_journal) g_journal->Add(m_label, what);
    }
};

inline void RegisterProbe() { TypeRegistry::Get().Register<Probe>("Probe"); }

}  // namespace engine::testing
