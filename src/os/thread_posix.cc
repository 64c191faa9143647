/*
 * Starts one thread with the chosen stack size, hands it the job and joins it before returning.
 * The pthread calls return their error code instead of setting errno, so `rc` carries the first
 * failure and later steps are skipped.
 */
#include <pthread.h>

#include "os/os_error.h"
#include "os/thread.h"

namespace vellacor::os {
namespace {

// Holds only pointers to what the caller owns, and itself lives on the caller's stack; the join in
// run_on_thread keeps all of it alive while the job runs.
struct ThreadStart {
  const char* name;
  const std::function<void()>* job;
};

void* thread_main(void* arg) {
  const auto* start = static_cast<const ThreadStart*>(arg);
  pthread_setname_np(pthread_self(), start->name);  // a name too long is no reason to fail
  (*start->job)();
  return nullptr;
}

}  // namespace

Status run_on_thread(const char* name, std::size_t stack_size, const std::function<void()>& job) {
  pthread_attr_t attr;
  int rc = pthread_attr_init(&attr);
  if (rc == 0) rc = pthread_attr_setstacksize(&attr, stack_size);
  ThreadStart start{name, &job};
  pthread_t thread;
  if (rc == 0) rc = pthread_create(&thread, &attr, thread_main, &start);
  pthread_attr_destroy(&attr);
  if (rc != 0) return fail(error_text(rc));
  rc = pthread_join(thread, nullptr);
  if (rc != 0) return fail(error_text(rc));
  return ok_status();
}

}  // namespace vellacor::os
