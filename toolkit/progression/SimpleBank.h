#pragma once
// One coin balance, kept in the save-data store through the façade under "simple_bank_money"
// (a key of BucketGameplaySubmodule). Every change is stored at once and announced through
// MoneyValueChanged (also the balance loaded at Init).
// The balance has no lower limit: AddMoney with a negative amount may take it below 0,
// Purchase never does.

#include <cstdint>

#include "core/Events.h"
#include "core/MonoSingleton.h"
#include "engine/core/TypeRegistry.h"

namespace PellGameplay {

class SimpleBank : public PellCore::MonoSingleton<SimpleBank> {
public:
    using LongDelegate = PellCore::Delegate<std::int64_t>;
    // The new balance.
    static inline PellCore::Event<std::int64_t> MoneyValueChanged;

    std::int64_t Money() const { return m_money; }

    void AddMoney(std::int64_t money);
    void OverrideMoney(std::int64_t money);
    // Deducts the cost when the balance covers it; false (changing nothing) when it does not.
    bool Purchase(std::int64_t cost);
    bool CanAfford(std::int64_t cost) const { return m_money >= cost; }

    static void SendMoneyValueChanged(std::int64_t newValue) { MoneyValueChanged.Send(newValue); }

    // AddMoney for buttons and action lists, whose arguments are 32-bit.
    void AddMoneyAmount(int money) { AddMoney(money); }

    static void Describe(engine::TypeBuilder<SimpleBank>& t);

protected:
    void Init() override;

private:
    void StoreAndAnnounce();

    std::int64_t m_money = 0;
};

}  // namespace PellGameplay
