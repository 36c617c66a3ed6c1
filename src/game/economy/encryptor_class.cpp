#include "game/economy/encryptor_class.h"

#include "host/io/crypto.h"

// This is the one source that sees the key and the IV (compile definitions set by the build).
const char* const EncryptorClass::_Key = VIRALRUSH_SAVE_KEY;
const char* const EncryptorClass::_IV = VIRALRUSH_SAVE_IV;

static_assert(sizeof(VIRALRUSH_SAVE_KEY) - 1 == host::Crypto::kKeySize,
              "VIRALRUSH_SAVE_KEY must be 32 characters");
static_assert(sizeof(VIRALRUSH_SAVE_IV) - 1 == host::Crypto::kIvSize,
              "VIRALRUSH_SAVE_IV must be 16 characters");

namespace {

// One '?' per UTF-8 sequence: a lead byte (or a stray continuation byte that follows no lead)
// becomes '?', the continuation bytes of a sequence are dropped with it.
std::string ToAscii(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool inSequence = false;
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x80) {
            out.push_back(ch);
            inSequence = false;
        } else if ((byte & 0xC0) == 0x80 && inSequence) {
            continue;
        } else {
            out.push_back('?');
            inSequence = (byte & 0xC0) == 0xC0;
        }
    }
    return out;
}

// Whether every byte is ASCII; folds the bytes with OR so the loop runs in wide steps.
bool IsAscii(std::string_view text) {
    unsigned char any = 0;
    for (const char ch : text)
        any |= static_cast<unsigned char>(ch);
    return any < 0x80;
}

}  // namespace

host::Result<std::string> EncryptorClass::Encrypt(std::string_view decrypted) {
    // A record is plain ASCII nearly always; it is encrypted as it stands then, without a copy.
    if (IsAscii(decrypted)) return host::Crypto::EncryptToBase64(decrypted, _Key, _IV);
    return host::Crypto::EncryptToBase64(ToAscii(decrypted), _Key, _IV);
}

host::Result<std::string> EncryptorClass::Decrypt(std::string_view encrypted) {
    host::Result<std::string> plain = host::Crypto::DecryptFromBase64(encrypted, _Key, _IV);
    if (!plain.ok()) return plain;
    // CBC carries no checksum: a changed bit garbles a whole block, and a garbled block is all
    // but certain to hold a byte that no record's text does.
    const std::string& text = plain.value();
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte > 0x7E) {
            return host::Failure{"the plain text holds the byte " + std::to_string(byte) + " at " +
                                 std::to_string(i) +
                                 ", which is not printable ASCII: it is damaged"};
        }
    }
    return plain;
}