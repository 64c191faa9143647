// Test support: runs a body in a forked child that first gives up root's rights, so that file
// permissions bind it as they bind a user even where the tests run as root. The body's text
// comes back to the parent, which makes its assertions there.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace vellacor::testing {

// The text that `body` returned in the child, or a text that says how the child failed.
inline std::string run_unprivileged(const std::function<std::string()>& body) {
  constexpr uid_t kNobody = 65534;
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return "<no pipe>";
  const pid_t child = ::fork();
  if (child < 0) return "<no fork>";
  if (child == 0) {
    ::close(pipe_fds[0]);
    if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(2);
    const std::string text = body();
    const ssize_t written = ::write(pipe_fds[1], text.data(), text.size());
    ::_exit(written == static_cast<ssize_t>(text.size()) ? 0 : 3);
  }
  ::close(pipe_fds[1]);
  std::string text;
  char chunk[256];
  for (ssize_t n; (n = ::read(pipe_fds[0], chunk, sizeof chunk)) > 0;) text.append(chunk, n);
  ::close(pipe_fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (status != 0) return "<child ended with status " + std::to_string(status) + ">";
  return text;
}

}  // namespace vellacor::testing
