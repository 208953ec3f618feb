/*
 * Checks the helpers that keep 64-bit integers and bools in a preference store with no entry types
 * of their own for them. Longs are stored as decimal text and bools as the ints 1 and 0. Each test
 * compares the helper's view with the raw entry, so the stored format is pinned as well as the
 * round trip.
 */
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/testing/WorldFixture.h"
#include "toolkit/progression/PreferenceStoreExtension.h"

namespace {

using PellGameplay::PreferenceStoreExtension;

TEST(PreferenceStoreExtension, GetLongParsesDecimalTextAndFallsBack) {
    struct Case {
        std::optional<std::string> stored;  // none: the key is missing
        std::int64_t expected;
    };
    // A missing key gives the fallback 77, but text that is not a whole decimal number gives 0.
    // Outer white space and one sign are accepted, and a number past the 64-bit range gives 0
    // instead of the nearest limit.
    const Case cases[] = {
        {std::nullopt, 77},
        {"", 77},
        {" -42 ", -42},
        {"\t+7\n", 7},
        {"0", 0},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        {"9223372036854775808", 0},  // out of range
        {"abc", 0},
        {"12abc", 0},
        {"1 2", 0},
        {"   ", 0},
        {"+-1", 0},
        {"--1", 0},
        {"0x10", 0},
        {"1.5", 0},
    };
    for (const Case& c : cases) {
        // A fresh store for each case, so "k" never holds the text of the case before.
        engine::testing::WorldFixture fixture;
        SCOPED_TRACE(c.stored ? "\"" + *c.stored + "\"" : "missing");
        if (c.stored) fixture.preferences->SetString("k", *c.stored);
        EXPECT_EQ(PreferenceStoreExtension::GetLong("k", 77), c.expected);
    }
}

TEST(PreferenceStoreExtension, SetLongWritesDecimalTextThatReadsBack) {
    engine::testing::WorldFixture fixture;
    for (std::int64_t value : {std::int64_t{-42}, std::int64_t{0}, std::numeric_limits<std::int64_t>::min(),
                               std::int64_t{5000000000}}) {
        PreferenceStoreExtension::SetLong("k", value);
        EXPECT_EQ(fixture.preferences->GetString("k"), std::to_string(value));
        // The fallback 1 is not among the values written, so a failed read cannot pass unnoticed.
        EXPECT_EQ(PreferenceStoreExtension::GetLong("k", 1), value);
    }
    fixture.preferences->SetInt("int", 9);  // not a text entry: reads as missing
    EXPECT_EQ(PreferenceStoreExtension::GetLong("int", 3), 3);
}

TEST(PreferenceStoreExtension, BoolsAreTheIntsOneAndZero) {
    engine::testing::WorldFixture fixture;
    EXPECT_TRUE(PreferenceStoreExtension::GetBool("missing", true));
    EXPECT_FALSE(PreferenceStoreExtension::GetBool("missing", false));
    fixture.preferences->SetInt("two", 2);
    // The fallback serves missing keys only. A stored int other than 1 reads as false, even when
    // the fallback is true.
    EXPECT_FALSE(PreferenceStoreExtension::GetBool("two", true));
    fixture.preferences->SetInt("zero", 0);
    EXPECT_FALSE(PreferenceStoreExtension::GetBool("zero", true));

    PreferenceStoreExtension::SetBool("flag", true);
    EXPECT_EQ(fixture.preferences->GetInt("flag", -1), 1);
    EXPECT_TRUE(PreferenceStoreExtension::GetBool("flag", false));
    PreferenceStoreExtension::SetBool("flag", false);
    EXPECT_EQ(fixture.preferences->GetInt("flag", -1), 0);
}

}  // namespace
