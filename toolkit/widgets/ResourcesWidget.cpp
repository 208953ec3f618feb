/*
 * Connects one named resource to a counting text. Its starting value is read from the manager, and
 * later values arrive through the manager's change event; both go to SetValue of the base class,
 * and Show writes a value to the label.
 */
#include "toolkit/widgets/ResourcesWidget.h"

#include "engine/core/Log.h"
#include "engine/core/detail/FieldTraits.h"
#include "toolkit/progression/ResourcesManager.h"
#include "toolkit/widgets/detail/CounterText.h"

namespace PellGameplay {

void ResourcesWidget::Describe(engine::TypeBuilder<ResourcesWidget>& t) {
    t.Field("m_currentValue", &ResourcesWidget::m_currentValue)
        .Field("m_resource", &ResourcesWidget::m_resource)
        .Field("m_resourceSuffix", &ResourcesWidget::m_resourceSuffix)
        .Field("m_resourcePrefix", &ResourcesWidget::m_resourcePrefix)
        .Field("m_valueInterpSpeed", &ResourcesWidget::m_valueInterpSpeed)
        .Field<float>("m_valueDelay", &ResourcesWidget::m_valueDelay);
}

void ResourcesWidget::OnCreate() {
    // Only reported: the widget still subscribes and counts, and Show then writes nothing.
    if (!m_currentValue) engine::Log::Error("ResourcesWidget: m_currentValue is not set", &GetObject());
    ResourcesManager::ResourceValueChanged +=
        ResourcesManager::StringLongDelegate(this, &ResourcesWidget::HandleResourceChanged);
    Init();
    StartCounting();
}

void ResourcesWidget::OnDestroy() {
    ResourcesManager::ResourceValueChanged -=
        ResourcesManager::StringLongDelegate(this, &ResourcesWidget::HandleResourceChanged);
}

void ResourcesWidget::Init() {
    ResourcesManager* resources = ResourcesManager::Instance();
    // Without a manager the widget starts from 0.
    m_value = resources ? resources->GetResource(m_resource) : 0;
    // The flag is false here and true for a change event, which separates showing a value at once
    // from counting towards it.
    SetValue(m_value, false);
}

void ResourcesWidget::HandleResourceChanged(const std::string& resource, std::int64_t newAmmount) {
    // The event carries changes of other resources too, so the name decides.
    if (resource == m_resource) SetValue(newAmmount, true);
}

void ResourcesWidget::Show(std::int64_t value) {
    if (engine::ui::Text* text = m_currentValue.Get())
        text->SetText(detail::CounterText(m_resourcePrefix, value, m_resourceSuffix));
}

}  // namespace PellGameplay
