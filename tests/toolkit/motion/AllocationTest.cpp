// Spline evaluation must not allocate: this test binary (kept apart from the other motion tests)
// counts every global allocation.

#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "tests/toolkit/motion/MotionTestSupport.h"
#include "toolkit/motion/Spline.h"

namespace {
std::size_t s_allocations = 0;
}

void* operator new(std::size_t size) {
    ++s_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++s_allocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
// g++ takes the free() in these replacements for a mismatched pair once it inlines them (-O1).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

using engine::Vec3;

TEST(SplineAllocation, EvaluationAndSearchAllocateNothing) {
    motion_test::MotionFixture f;
    for (bool distributed : {false, true}) {
        PellGameplay::Spline* s =
            f.MakeSpline(motion_test::MotionFixture::StraightChain({1.f, 2.f, 3.f, 0.5f}), {}, false, distributed);
        s->SetInWorldSpace(distributed);
        ASSERT_GT(s_allocations, 0u);  // building the spline allocated: the counter works
        std::size_t before = s_allocations;
        float sum = 0.f, t = 0.f;
        for (int i = 0; i <= 100; ++i) {
            Vec3 p = s->GetPoint(i / 100.f) + s->GetVelocity(i / 100.f) + s->GetPointInternal(i / 100.f, true);
            sum += p.x;
        }
        sum += s->GetLengthApproximately(0.f, 1.f, 1000.f);
        sum += s->FindClosestPoint(Vec3(2, 1, 0), t, 1000.f).x;
        EXPECT_EQ(s_allocations, before) << (distributed ? "distributed" : "plain");
        EXPECT_GT(sum, 0.f);
    }
}

}  // namespace
