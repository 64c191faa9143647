#include "evidence/data_url.h"

#include "base/base64.h"
#include "os/path_parts.h"
#include "os/read_file.h"

namespace vellacor {
namespace {

std::string_view media_type(std::string_view path) {
  const auto extension = os::split_file_name(os::file_name_of(path)).extension;
  if (extension && (os::extension_is(*extension, "jpg") || os::extension_is(*extension, "jpeg"))) {
    return "image/jpeg";
  }
  if (extension && os::extension_is(*extension, "bmp")) return "image/bmp";
  return "image/png";
}

}  // namespace

Result<std::string> read_file_base64(std::string_view path) {
  const auto content = os::read_whole_file(std::string(path));
  if (!content.ok()) return fail("ファイルの読み込みに失敗しました: " + content.error());
  const std::string_view type = media_type(path);
  std::string url;
  url.reserve(5 + type.size() + 8 + (content.value().size() + 2) / 3 * 4);
  url += "data:";
  url += type;
  url += ";base64,";
  base64_append(url, content.value());
  return url;
}

}  // namespace vellacor
