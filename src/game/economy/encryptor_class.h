// Turns the save record's JSON text into the save file's text and back: ASCII bytes, AES-256-CBC
// with PKCS#7 padding under the build's key and IV, Base64.
#pragma once

#include <string>
#include <string_view>

#include "host/core/result.h"

class EncryptorClass {
  public:
    // The key (32 ASCII characters) and IV (16) come from the build settings VIRALRUSH_SAVE_KEY
    // and VIRALRUSH_SAVE_IV. The IV is the same for every save. Only files written under the
    // same pair can be read. Never log them.
    static const char* const _Key;
    static const char* const _IV;

    // Each character outside 7-bit ASCII (each UTF-8 sequence, or stray byte) becomes '?'
    // before encryption; the result is one line of standard Base64.
    static host::Result<std::string> Encrypt(std::string_view decrypted);
    // The exact reverse, for the texts the game encrypts: a record's JSON text, which holds only
    // printable 7-bit ASCII (0x20 to 0x7E; the writer escapes every other character). White
    // space in the Base64 text (a final line break, lines wrapped by a Base64 tool) is skipped.
    // Fails on text that is not Base64, is not whole cipher blocks or whose padding does not
    // check out, and on a plain text with any byte outside printable ASCII, which is damage (a
    // changed bit garbles a whole block). CBC carries no checksum, so a wrong key can still
    // pass: callers check the plain text's form.
    static host::Result<std::string> Decrypt(std::string_view encrypted);
};
