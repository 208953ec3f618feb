/*
 * Holds the balance in memory and mirrors it to the save data. Init() loads and announces it; from
 * then on each change sets the member first and then calls StoreAndAnnounce(), which writes and
 * sends whatever the member holds. Listeners that ask for Money() during the event therefore
 * already get the new balance.
 */
#include "toolkit/progression/SimpleBank.h"

#include "core/facade/Pellam.h"
#include "engine/core/detail/FieldTraits.h"
#include "toolkit/progression/BucketGameplaySubmodule.h"
#include "toolkit/progression/detail/Wrapping.h"

namespace PellGameplay {

void SimpleBank::Describe(engine::TypeBuilder<SimpleBank>& t) {
    t.Operation("AddMoney", &SimpleBank::AddMoneyAmount);
}

void SimpleBank::Init() {
    m_money = PellCore::Pellam::GetLong(BucketGameplaySubmodule::SIMPLE_BANK_MONEY, 0);
    SendMoneyValueChanged(m_money);
}

void SimpleBank::StoreAndAnnounce() {
    PellCore::Pellam::SetLong(BucketGameplaySubmodule::SIMPLE_BANK_MONEY, m_money);
    SendMoneyValueChanged(m_money);
}

void SimpleBank::AddMoney(std::int64_t money) {
    m_money = detail::WrappingAdd(m_money, money);
    StoreAndAnnounce();
}

void SimpleBank::OverrideMoney(std::int64_t money) {
    m_money = money;
    StoreAndAnnounce();
}

bool SimpleBank::Purchase(std::int64_t cost) {
    // Refusal comes before any change, so a failed purchase neither writes nor raises an event. A
    // cost equal to the balance passes and leaves 0.
    if (m_money < cost) return false;
    m_money = detail::WrappingSubtract(m_money, cost);
    StoreAndAnnounce();
    return true;
}

}  // namespace PellGameplay
