// UTF-8 text in messages: quoting bytes that are not UTF-8 and cutting text on character
// boundaries, so a message built from a bad file or a long name is itself valid text.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsUtf8(std::string_view text);
/// `text` with every byte that is not part of a well-formed UTF-8 character written as
/// \xNN (upper-case hex). Well-formed text comes back unchanged.
std::string Utf8Escaped(std::string_view text);
/// The longest start of `text` of at most `maxBytes` bytes that ends on a character boundary.
std::string_view Utf8Head(std::string_view text, size_t maxBytes);
/// The longest end of `text` of at most `maxBytes` bytes that starts on a character boundary.
std::string_view Utf8Tail(std::string_view text, size_t maxBytes);

}  // namespace engine
