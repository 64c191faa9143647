// Feeds arbitrary bytes to the bridge's decoding: the first byte picks the command name, the
// rest is the message body, as JSON when it parses and as a raw bytes payload otherwise. Each
// reply must be one of the two forms, and a success must be valid JSON text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "evidence/evidence_pair.h"
#include "lib/router.h"

namespace {

const char* const kNames[] = {"scan_directory", "rename_files",        "read_file_base64",
                              "generate_excel", "plugin:fs|read_file", "unknown"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  using nlohmann::json;
  if (size == 0) return 0;
  const std::string name = kNames[data[0] % std::size(kNames)];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  json value = json::parse(text, nullptr, false);
  vellacor::BridgeMessage message{name, {}};
  if (value.is_discarded()) {
    message.body = std::vector<std::uint8_t>(data + 1, data + size);
  } else {
    message.body = value;
    (void)vellacor::read_pairs_argument(value);
  }
  int replies = 0;
  vellacor::route_call(message, {}, [&](vellacor::BridgeReply reply) {
    ++replies;
    if (reply.ok && json::parse(reply.text, nullptr, false).is_discarded()) std::abort();
  });
  if (replies != 1) std::abort();
  return 0;
}
