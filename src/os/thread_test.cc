/*
 * Starts real threads through run_on_thread and looks at them from inside the job. The job writes
 * its findings into the test's own variables, which can be read without a lock once the call has
 * returned, since the thread has been joined by then.
 */
#include "os/thread.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <cstring>

namespace vellacor::os {
namespace {

TEST(Thread, JobRunsOnANamedThreadWithTheStackAskedFor) {
  std::size_t stack_size = 0;
  // Linux limits a thread name to 16 bytes with its closing NUL; "config-builder" takes 15.
  char name[16] = {};
  bool other_thread = false;
  const pthread_t caller = pthread_self();
  const Status status = run_on_thread("config-builder", 8u << 20, [&] {
    pthread_attr_t attr;
    // A failed ASSERT leaves only the lambda, and the checks after the join still run.
    ASSERT_EQ(pthread_getattr_np(pthread_self(), &attr), 0);
    pthread_attr_getstacksize(&attr, &stack_size);
    pthread_attr_destroy(&attr);
    pthread_getname_np(pthread_self(), name, sizeof name);
    other_thread = !pthread_equal(caller, pthread_self());
  });
  ASSERT_TRUE(status.ok()) << status.error();
  EXPECT_TRUE(other_thread);
  EXPECT_GE(stack_size, 8u << 20);
  EXPECT_STREQ(name, "config-builder");
}

// One byte is below the smallest stack that pthreads accepts, so the thread is never created and
// the job must not run.
TEST(Thread, ImpossibleStackIsAnOsErrorText) {
  const Status status = run_on_thread("x", 1, [] { ADD_FAILURE() << "job ran"; });
  ASSERT_FALSE(status.ok());
  EXPECT_NE(status.error().find("(os error "), std::string::npos);
}

}  // namespace
}  // namespace vellacor::os
