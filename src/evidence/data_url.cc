#include "evidence/data_url.h"

#include <cerrno>
#include <new>

#include "base/base64.h"
#include "os/large_buffer.h"
#include "os/os_error.h"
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

// Pieces are a multiple of 3 bytes, so each one's Base64 text simply follows the last one's.
constexpr size_t kPieceSize = 3 * (64 << 10);

constexpr const char* kReadFailure = "ファイルの読み込みに失敗しました: ";

}  // namespace

// A file too large for memory (a sparse file, say) fails like any other read.
Result<std::string> read_file_base64_json(std::string_view path) try {
  const std::string_view type = media_type(path);
  std::string url;
  const Status read = os::read_file_pieces(
      std::string(path), kPieceSize,
      [&](std::uint64_t size) {
        url.reserve(2 + 5 + type.size() + 8 + (size + 2) / 3 * 4);
        os::advise_large_buffer(url.data(), url.capacity());
        url += '"';
        url += "data:";
        url += type;
        url += ";base64,";
      },
      [&](std::string_view piece) { base64_append(url, piece); });
  if (!read.ok()) return fail(kReadFailure + read.error());
  url += '"';
  return url;
} catch (const std::bad_alloc&) {
  return fail(kReadFailure + os::error_text(ENOMEM));
}

}  // namespace vellacor
