#pragma once
// Names for computer opponents from a built-in list of 253, handed out in an order shuffled once
// at start-up: each name once per pass, then the same order again.

#include <string>
#include <vector>

#include "core/MonoSingleton.h"

class RandomAINameManager : public PellCore::MonoSingleton<RandomAINameManager> {
public:
    RandomAINameManager();

    std::string GetRandomName();
    // In stored order until Init shuffles it.
    const std::vector<std::string>& NameList() const { return m_nameList; }

protected:
    void Init() override;

private:
    int m_currentIndex = 0;
    std::vector<std::string> m_nameList;
};
