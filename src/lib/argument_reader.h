// ArgumentReader decodes a command's arguments from its message body, one key at a time.
// Each reading method returns false on the first missing or ill-typed key and keeps that
// key's full rejection text; callers chain the reads with && so that later keys are not
// looked at once one has failed.
#pragma once

#include <string>
#include <vector>

#include "evidence/evidence_pair.h"
#include "shell/bridge_call.h"

namespace vellacor {

class ArgumentReader {
 public:
  explicit ArgumentReader(const BridgeMessage& message) : message_(message) {}

  bool text(const char* key, std::string& out);
  bool texts(const char* key, std::vector<std::string>& out);
  bool flag(const char* key, bool& out);
  bool pairs(const char* key, std::vector<EvidencePair>& out);

  // "invalid args `{key}` for command `{command}`: {reason}" for the key that failed.
  const std::string& error() const { return error_; }

 private:
  // The member under `key`, or nullptr after recording why there is none.
  const nlohmann::json* member(const char* key);
  bool reject(const char* key, const std::string& reason);

  const BridgeMessage& message_;
  std::string error_;
};

}  // namespace vellacor
