/*
 * Runs real threads through the Thread wrapper and checks starting, joining, stopping and locking.
 * Each test that starts a thread passes Start the address of a local, which the entry function
 * casts back from Data(), so that local must outlive the thread. The entry's return value is read
 * through ExitCode after Join.
 */
#include "Platform/Platform_Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace {

int ReturnData(Thread* self)
{
    return *static_cast<int*>(self->Data());
}

TEST(Thread, StartThenJoinEndsNotRunningWithTheEntrysAnswer)
{
    Thread thread;
    thread.Join();  // never started: nothing to wait for
    int answer = 7;
    ASSERT_TRUE(thread.Start(&ReturnData, &answer));
    thread.Join();
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(thread.ExitCode(), 7);
    thread.Join();  // already joined

    // The wrapper can run again once its thread has ended.
    answer = 9;
    ASSERT_TRUE(thread.Start(&ReturnData, &answer));
    thread.Join();
    EXPECT_EQ(thread.ExitCode(), 9);

    EXPECT_FALSE(thread.Start(nullptr, nullptr));
    EXPECT_EQ(thread.ErrorCode(), EINVAL);
}

struct Counting {
    Mutex lock{"CounterMutex"};
    long counter = 0;
};

int CountMillion(Thread* self)
{
    auto* shared = static_cast<Counting*>(self->Data());
    for (int i = 0; i < 1000000; ++i) {
        // Taken anew on each pass so the two threads interleave; without it, increments could be
        // lost and the sum fall below 2 x 1000000.
        MutexLock hold(shared->lock);
        ++shared->counter;
    }
    return 0;
}

TEST(Mutex, TwoThreadsIncrementingUnderOneLockGiveTheExactSum)
{
    Counting shared;
    Thread a;
    Thread b;
    ASSERT_TRUE(a.Start(&CountMillion, &shared));
    ASSERT_TRUE(b.Start(&CountMillion, &shared));
    a.Join();
    b.Join();
    // Read without the lock, which is sound only because both threads are joined.
    EXPECT_EQ(shared.counter, 2000000);
}

TEST(Mutex, KeepsItsNameWithinBounds)
{
    EXPECT_STREQ(Mutex("OggMutex").Name(), "OggMutex");
    const char longName[] = "a name much longer than any lock of the engine will ever carry";
    Mutex truncated(longName);
    // Compares just the characters kept, so the stored name must be a prefix of the long one; the
    // next check proves that something was cut.
    EXPECT_EQ(std::strncmp(truncated.Name(), longName, std::strlen(truncated.Name())), 0);
    EXPECT_LT(std::strlen(truncated.Name()), sizeof longName - 1);
}

struct Worker {
    // Atomic because the worker writes the flags while the test's thread polls them without a
    // lock.
    std::atomic<bool> started{false};
    std::atomic<bool> sawStop{false};
};

// Loops until its owner asks it to stop, reading the flag under the lock once per pass.
int LoopUntilStopped(Thread* self)
{
    auto* worker = static_cast<Worker*>(self->Data());
    worker->started = true;
    while (!self->StopRequested())
        Platform_Sleep(1);
    worker->sawStop = true;
    return 3;
}

TEST(Thread, StopFlagEndsALoopingThread)
{
    Worker worker;
    Thread thread;
    ASSERT_TRUE(thread.Start(&LoopUntilStopped, &worker));
    // Ensures the entry is running before the checks below, so the second Start meets a busy
    // wrapper.
    while (!worker.started)
        Platform_Sleep(1);
    EXPECT_TRUE(thread.IsRunning());
    EXPECT_FALSE(thread.Start(&LoopUntilStopped, &worker));
    EXPECT_EQ(thread.ErrorCode(), EBUSY);

    thread.RequestStop();
    thread.Join();
    EXPECT_TRUE(worker.sawStop);
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(thread.ExitCode(), 3);

    // A new start does not inherit the old stop request.
    Worker second;
    ASSERT_TRUE(thread.Start(&LoopUntilStopped, &second));
    while (!second.started)
        Platform_Sleep(1);
    EXPECT_FALSE(thread.StopRequested());
    thread.RequestStop();
    thread.Join();
}

TEST(Thread, DestructorStopsAndJoinsARunningThread)
{
    // Declared outside the inner block so it outlives the thread and can be read after the
    // destructor.
    Worker worker;
    {
        Thread thread;
        ASSERT_TRUE(thread.Start(&LoopUntilStopped, &worker));
    }
    EXPECT_TRUE(worker.sawStop);
}

}  // namespace
