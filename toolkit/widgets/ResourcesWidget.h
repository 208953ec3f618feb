#pragma once
// Shows one resource of the resources manager as prefix + "{0:n0}" + suffix and counts towards
// every new value of that resource. The resource must be registered before the widget is created.

#include <cstdint>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphics.h"
#include "toolkit/widgets/detail/CounterWidgetBase.h"

namespace PellGameplay {

class ResourcesWidget : public detail::CounterWidgetBase {
public:
    static void Describe(engine::TypeBuilder<ResourcesWidget>& t);

    void OnCreate() override;
    void OnDestroy() override;

    // Shows the resource's current value at once.
    void Init();
    // Follows only this widget's resource (compared exactly).
    void HandleResourceChanged(const std::string& resource, std::int64_t newAmmount);

    engine::Ref<engine::ui::Text> m_currentValue;
    std::string m_resource;
    std::string m_resourceSuffix;
    std::string m_resourcePrefix;
    // The gap is divided by this each step; 0 or less moves one unit per step.
    std::int32_t m_valueInterpSpeed = 4;

protected:
    void Show(std::int64_t value) override;
    int Divisor() const override { return m_valueInterpSpeed; }
};

}  // namespace PellGameplay
