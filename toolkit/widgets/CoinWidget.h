#pragma once
// Shows the bank balance (SimpleBank) as prefix + "{0:n0}" + suffix and counts towards every new
// balance a quarter of the remaining gap per step.

#include <cstdint>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphics.h"
#include "toolkit/widgets/detail/CounterWidgetBase.h"

namespace PellGameplay {

class CoinWidget : public detail::CounterWidgetBase {
public:
    static void Describe(engine::TypeBuilder<CoinWidget>& t);

    void OnCreate() override;
    void OnDestroy() override;

    // Shows the bank's balance at once.
    void SetMoneyText();
    void HandleMoneyEarned(std::int64_t newAmmount) { SetValue(newAmmount, true); }

    engine::Ref<engine::ui::Text> m_currentMoney;
    std::string m_currencySuffix;
    std::string m_currencyPrefix;

protected:
    void Show(std::int64_t value) override;
    int Divisor() const override { return 4; }
};

}  // namespace PellGameplay
