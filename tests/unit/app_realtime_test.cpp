// The audio callback must not allocate or lock. This program replaces the global
// allocation functions and the mutex lock with counting versions that count only
// on a thread that asked for it.

#include <dlfcn.h>
#include <pthread.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "app_fixture.h"

namespace {
thread_local bool counting = false;
thread_local int allocations = 0;
thread_local int locks = 0;

void* countedAllocation(std::size_t size) {
    if (counting) ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return countedAllocation(size); }
void* operator new[](std::size_t size) { return countedAllocation(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

extern "C" int pthread_mutex_lock(pthread_mutex_t* mutex) {
    using Lock = int (*)(pthread_mutex_t*);
    static const Lock realLock = reinterpret_cast<Lock>(dlsym(RTLD_NEXT, "pthread_mutex_lock"));
    if (counting) ++locks;
    return realLock(mutex);
}

namespace {

class AudioCallback : public SetUpApp {};

TEST_F(AudioCallback, NeitherAllocatesNorLocks) {
    std::vector<float> block(512 * 2);
    allocations = locks = 0;
    for (int round = 0; round < 200; ++round) {
        if (round == 100) {  // values written between blocks, as the keys do
            app->gain = 0.3f;
            app->cutoff = 2638;
        }
        counting = true;
        app->audioOut(block.data(), 512, 2);
        counting = false;
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(locks, 0);
}

// The counters themselves must see what they are meant to catch. The allocation
// function is called by name: a new-expression whose result is deleted at once
// may be left out by the compiler (clang does).
TEST(Counters, SeeAnAllocationAndALock) {
    allocations = locks = 0;
    counting = true;
    ::operator delete(::operator new(sizeof(int)));
    pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
    pthread_mutex_lock(&mutex);
    pthread_mutex_unlock(&mutex);
    counting = false;
    EXPECT_EQ(allocations, 1);
    EXPECT_EQ(locks, 1);
}

}  // namespace
