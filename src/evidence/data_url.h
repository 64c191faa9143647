// The image data URL behind read_file_base64: the whole file as
// "data:{mime};base64,{standard padded Base64}", the media type chosen from the extension
// alone (jpg/jpeg -> image/jpeg, bmp -> image/bmp, anything else -> image/png), given as the
// quoted JSON string that is the command's reply. A failed read gives
// "ファイルの読み込みに失敗しました: {os error text}".
#pragma once

#include <string>
#include <string_view>

#include "base/result.h"

namespace vellacor {

// Built in one buffer: a data URL holds only characters that JSON leaves unescaped, so the
// reply of a large image needs no second copy.
Result<std::string> read_file_base64_json(std::string_view path);

}  // namespace vellacor
