// The save file's readers on arbitrary bytes: Base64, decryption and the record's JSON, in the
// order the game reads a save back (GameSaveHelper::RetrieveData). Whatever the bytes, each step
// answers with a value or an error; a record that reads writes back to text that reads as the
// same record. The bytes are also tried as the plain text of a save, encrypted and read back the
// game's way, so that the record reader sees them past the decryption (as the game would after
// a save of that text).
#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "fuzz_targets.h"
#include "game/economy/encryptor_class.h"
#include "game/economy/saved_data.h"
#include "host/io/crypto.h"

namespace fuzz {
namespace {

void ReadRecord(std::string_view text) {
    const host::Result<SavedData> record = SavedData::FromJsonText(text);
    if (!record.ok()) return;
    const host::Result<SavedData> again = SavedData::FromJsonText(record.value().ToJsonText());
    if (!again.ok() || !(again.value() == record.value())) std::abort();
}

}  // namespace

int FuzzSaveRecord(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)host::Crypto::Base64Decode(text);
    if (const host::Result<std::string> plain = EncryptorClass::Decrypt(text); plain.ok())
        ReadRecord(plain.value());
    ReadRecord(text);
    const host::Result<std::string> sealed = EncryptorClass::Encrypt(text);
    if (!sealed.ok()) return 0;
    const host::Result<std::string> opened = EncryptorClass::Decrypt(sealed.value());
    // A record is kept as ASCII (each UTF-8 sequence becomes '?'), and a decrypted text with a
    // byte the game never writes (a control character) is refused as damage; so printable ASCII,
    // and only that, must come back exactly as it went in.
    const bool printable = std::all_of(text.begin(), text.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) <= 0x7E;
    });
    if (printable && (!opened.ok() || opened.value() != text)) std::abort();
    if (opened.ok()) ReadRecord(opened.value());
    return 0;
}

}  // namespace fuzz
