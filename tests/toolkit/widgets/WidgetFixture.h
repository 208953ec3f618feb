#pragma once
// A world for the widget tests: the façade's save data with the gameplay bucket, helpers that
// build labels and widgets the way a loaded screen does (fields in place before creation), and
// frames of 0.05 s, so that a counter with its default delay of 0.03 s takes one step a frame.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/testing/WorldFixture.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/RectTransform.h"
#include "tests/toolkit/progression/GameplaySaveData.h"
#include "toolkit/progression/ProgressionTypes.h"
#include "toolkit/widgets/WidgetTypes.h"

namespace widgets_test {

struct WidgetFixture : ::testing::Test {
    static constexpr float FRAME = 0.05f;

    engine::testing::WorldFixture f;
    progression_test::GameplaySaveData saveData;

    WidgetFixture() {
        PellGameplay::RegisterProgressionTypes();
        PellGameplay::RegisterWidgetTypes();
    }

    engine::ui::Text* AddText(const std::string& name, engine::SceneObject* parent = nullptr) {
        engine::SceneObject* o = f.world.CreateObject(name, parent);
        o->AddComponent<engine::ui::RectTransform>();
        return o->AddComponent<engine::ui::Text>();
    }
    engine::SceneObject* AddObject(const std::string& name, engine::SceneObject* parent = nullptr) {
        return f.world.CreateObject(name, parent);
    }

    // A widget whose fields setup fills in before it is created.
    template <class T>
    T* AddWidget(const std::string& name, const std::function<void(T&)>& setup = {}) {
        engine::SceneObject* o = f.world.CreateObject(name);
        o->SetActive(false);
        T* widget = o->AddComponent<T>();
        if (setup) setup(*widget);
        o->SetActive(true);
        return widget;
    }

    void Step(int frames = 1) { f.Step(frames, FRAME); }

    // The label's text after each of the next frames.
    std::vector<std::string> Record(const engine::ui::Text& label, int frames) {
        std::vector<std::string> shown;
        for (int i = 0; i < frames; ++i) {
            Step();
            shown.push_back(label.GetText());
        }
        return shown;
    }
};

// A list of texts from numbers, for comparing recorded labels.
inline std::vector<std::string> Texts(std::initializer_list<long long> numbers) {
    std::vector<std::string> out;
    for (long long n : numbers) out.push_back(std::to_string(n));
    return out;
}

}  // namespace widgets_test
