/*
 * Connects the bank's change event to a counting text. At creation it subscribes, shows the
 * current balance without animation and starts the counting; later balances arrive through the
 * event and are animated. The counting itself is inherited, and this class supplies the divisor
 * and the drawing of a value.
 */
#include "toolkit/widgets/CoinWidget.h"

#include "engine/core/Log.h"
#include "engine/core/detail/FieldTraits.h"
#include "toolkit/progression/SimpleBank.h"
#include "toolkit/widgets/detail/CounterText.h"

namespace PellGameplay {

void CoinWidget::Describe(engine::TypeBuilder<CoinWidget>& t) {
    t.Field("m_currentMoney", &CoinWidget::m_currentMoney)
        .Field("m_currencySuffix", &CoinWidget::m_currencySuffix)
        .Field("m_currencyPrefix", &CoinWidget::m_currencyPrefix)
        .Field<float>("m_valueDelay", &CoinWidget::m_valueDelay);
}

void CoinWidget::OnCreate() {
    if (!m_currentMoney) engine::Log::Error("CoinWidget: m_currentMoney is not set", &GetObject());
    SimpleBank::MoneyValueChanged += SimpleBank::LongDelegate(this, &CoinWidget::HandleMoneyEarned);
    SetMoneyText();
    StartCounting();
}

void CoinWidget::OnDestroy() {
    // A delegate built from the same object and method as in OnCreate() identifies the
    // subscription to remove.
    SimpleBank::MoneyValueChanged -= SimpleBank::LongDelegate(this, &CoinWidget::HandleMoneyEarned);
}

void CoinWidget::SetMoneyText() {
    SimpleBank* bank = SimpleBank::Instance();
    // Without a bank the widget shows 0.
    SetValue(bank ? bank->Money() : 0, false);
}

void CoinWidget::Show(std::int64_t value) {
    if (engine::ui::Text* text = m_currentMoney.Get()) text->SetText(detail::CounterText(m_currencyPrefix, value, m_currencySuffix));
}

}  // namespace PellGameplay
