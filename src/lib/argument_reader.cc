#include "lib/argument_reader.h"

#include "base/json_decode.h"

namespace vellacor {

using json = nlohmann::json;

bool ArgumentReader::reject(const char* key, const std::string& reason) {
  error_ = invalid_args(key, message_.name, reason);
  return false;
}

const json* ArgumentReader::member(const char* key) {
  const auto* body = std::get_if<json>(&message_.body);
  if (!body) {
    reject(key, "command " + message_.name + " expected a value for key " + key +
                    " but the IPC call used a bytes payload");
    return nullptr;
  }
  if (body->is_object()) {
    const auto found = body->find(key);
    if (found != body->end()) return &*found;
  }
  reject(key, "command " + message_.name + " missing required key " + key);
  return nullptr;
}

bool ArgumentReader::text(const char* key, std::string& out) {
  const json* value = member(key);
  if (!value) return false;
  if (!value->is_string()) return reject(key, invalid_type(*value, "a string"));
  out = value->get<std::string>();
  return true;
}

bool ArgumentReader::texts(const char* key, std::vector<std::string>& out) {
  const json* value = member(key);
  if (!value) return false;
  if (!value->is_array()) return reject(key, invalid_type(*value, "a sequence"));
  std::vector<std::string> list;
  list.reserve(value->size());
  for (const json& element : *value) {
    if (!element.is_string()) return reject(key, invalid_type(element, "a string"));
    list.push_back(element.get<std::string>());
  }
  out = std::move(list);
  return true;
}

bool ArgumentReader::flag(const char* key, bool& out) {
  const json* value = member(key);
  if (!value) return false;
  if (!value->is_boolean()) return reject(key, invalid_type(*value, "a boolean"));
  out = value->get<bool>();
  return true;
}

bool ArgumentReader::pairs(const char* key, std::vector<EvidencePair>& out) {
  const json* value = member(key);
  if (!value) return false;
  auto pairs = read_pairs_argument(*value);
  if (!pairs.ok()) return reject(key, pairs.error());
  out = std::move(pairs).value();
  return true;
}

}  // namespace vellacor
