// Feeds arbitrary bytes to the save file's readers: Base64, decryption and the record's JSON.
// Whatever the bytes, each must answer with a value or an error, never crash or leak; a record
// that reads must write back to text that reads as the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/economy/encryptor_class.h"
#include "game/economy/saved_data.h"
#include "host/io/crypto.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)host::Crypto::Base64Decode(text);
    (void)EncryptorClass::Decrypt(text);
    const host::Result<SavedData> record = SavedData::FromJsonText(text);
    if (record.ok()) {
        const host::Result<SavedData> again = SavedData::FromJsonText(record.value().ToJsonText());
        if (!again.ok() || !(again.value() == record.value())) std::abort();
    }
    return 0;
}
