// AES-256-CBC with PKCS#7 padding, and the standard Base64 text form of its output.
#pragma once

#include <string>
#include <string_view>

#include "host/core/result.h"

namespace host {

// Byte strings travel as std::string (any byte value, embedded zeros included). Nothing here
// logs, and no error text repeats a key, an IV or a plain text.
class Crypto {
  public:
    static constexpr size_t kKeySize = 32;
    static constexpr size_t kIvSize = 16;
    static constexpr size_t kBlockSize = 16;

    // Encrypts `plain` under a 32-byte key and a 16-byte IV and returns the cipher text as
    // Base64. Empty text is one block of padding.
    static Result<std::string> EncryptToBase64(std::string_view plain, std::string_view key,
                                               std::string_view iv);
    // The exact reverse (white space in the Base64 text is skipped, see Base64Decode). Fails
    // on text that is not Base64, cipher text that is not whole blocks, and padding that does
    // not check out. CBC carries no checksum: a wrong key is caught only through the padding,
    // which a garbled last block still passes about once in 256 times, and a wrong IV garbles
    // only the first block (so it goes unnoticed in longer texts). A caller that must be sure
    // checks the plain text's own form as well.
    static Result<std::string> DecryptFromBase64(std::string_view base64, std::string_view key,
                                                 std::string_view iv);

    // Base64 of RFC 4648: the standard alphabet, '=' padding to a multiple of four characters.
    static std::string Base64Encode(std::string_view bytes);
    // White space (blanks, tabs, line breaks: CR, LF, VT, FF) is skipped wherever it stands,
    // around the text and inside it, as line-wrapping tools (76 or 64 characters a line) and
    // editors that add a final line break leave it. Everything else is strict: without the
    // white space, the length must be a multiple of four, '=' may only end the text (at most
    // two), no other character outside the alphabet, and the unused bits of the last character
    // must be zero, so each byte string has exactly one accepted text apart from white space.
    // Positions in an error count the characters that are not white space.
    static Result<std::string> Base64Decode(std::string_view text);
};

}  // namespace host
