// Idle polls are cheap: reading an empty keyboard or an unchanged mouse
// allocates nothing, so a program's waiting loop costs next to nothing.
#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/pc/pc_fixture.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

// A counting global allocator for this test binary (malloc underneath).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    if (counting) ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

TEST(IdlePoll, EmptyKeyboardAndMouseReadsAllocateNothing) {
    long during = -1;
    pctest::run_program([&] {
        pc::mouse(0);
        pc::inkey();
        pc::mouse(3);
        allocations = 0;
        counting = true;
        for (int i = 0; i < 1000; ++i) {
            if (!pc::inkey().empty()) break;
            pc::mouse(3);
        }
        counting = false;
        during = allocations;
    });
    EXPECT_EQ(during, 0);
}

}  // namespace
