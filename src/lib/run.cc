#include "lib/run.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "lib/router.h"
#include "os/random.h"
#include "os/thread.h"
#include "shell/built_in_assets.h"
#include "shell/shell.h"

namespace vellacor {
namespace {

constexpr int kStartFailed = 101;
constexpr std::size_t kConfigStack = 8u << 20;

[[noreturn]] void stop(const std::string& why) {
  std::fprintf(stderr, "%s\n", why.c_str());
  std::exit(kStartFailed);
}

AppConfig build_config() {
  std::optional<Result<AppConfig>> config;
  const Status started = os::run_on_thread("vellacor-config", kConfigStack, [&] {
    config.emplace(build_app_config(built_in_assets()));
  });
  if (!started.ok()) stop("unable to create thread with 8MiB stack: " + started.error());
  if (!config->ok()) stop("failed to create the configuration: " + config->error());
  return std::move(*config).value();
}

}  // namespace

void run() {
  std::setlocale(LC_ALL, "");
  // Bridge calls: the shell's dialog service is the only service carried (the page uses no
  // other); every name without a service prefix goes to dispatch_command.
  const CallHandler handler = route_call;
  const AppConfig config = build_config();
  if (Status started = start_window_system(config); !started.ok()) {
    stop("failed to build the shell: " + started.error());
  }
  const Result<std::string> key = os::random_hex(32);
  if (!key.ok()) stop("failed to build the shell: no bridge key: " + key.error());
  if (Status ran = run_main_window(config, key.value(), handler); !ran.ok()) {
    stop("Failed to setup app: " + ran.error());
  }
  std::exit(0);
}

}  // namespace vellacor
