/*
 * Encrypts text with AES-256-CBC into Base64 and back, with OpenSSL doing the cipher and the code
 * below the Base64. Both directions check the key and IV sizes first and share RunCipher;
 * decryption decodes the text and checks its length in between. Failures are returned as a Result,
 * with the failing direction put in front of the reason.
 */
#include "host/crypto.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <memory>

namespace host {
namespace {

// A character's position is its 6-bit value: A is 0, a is 26, 0 is 52 and / is 63.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int kNotInAlphabet = -1;

// The value of each character in the alphabet, kNotInAlphabet for every other byte.
std::array<int, 256> MakeDecodeTable() {
    std::array<int, 256> table{};
    // Zero is the value of A, so a table left zeroed would accept every byte.
    table.fill(kNotInAlphabet);
    // Stops at 64 to leave out the string's terminating null. The cast keeps the index
    // non-negative where char is signed.
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = i;
    return table;
}

const std::array<int, 256>& DecodeTable() {
    static const std::array<int, 256> table = MakeDecodeTable();
    return table;
}

struct CipherDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherPtr = std::unique_ptr<EVP_CIPHER_CTX, CipherDeleter>;

const unsigned char* Bytes(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

unsigned char* Bytes(std::string& text) {
    return reinterpret_cast<unsigned char*>(text.data());
}

// OpenSSL takes the key and IV as bare pointers without a length, so a short one would be read
// past its end. RunCipher relies on this check having passed.
Result<void> CheckKeyAndIv(std::string_view key, std::string_view iv) {
    if (key.size() != Crypto::kKeySize) {
        return Failure{"the key must be 32 bytes, not " + std::to_string(key.size())};
    }
    if (iv.size() != Crypto::kIvSize) {
        return Failure{"the IV must be 16 bytes, not " + std::to_string(iv.size())};
    }
    return {};
}

// Runs AES-256-CBC one way over `input`. OpenSSL's error queue is emptied on the way out so
// that no failure here shows up in a later, unrelated report.
Result<std::string> RunCipher(bool encrypt, std::string_view input, std::string_view key,
                              std::string_view iv, const char* failure) {
    // EVP_CipherUpdate takes an int length, and the output can be up to a block longer than the
    // input; the limit keeps both within int.
    if (input.size() > static_cast<size_t>(INT_MAX) - Crypto::kBlockSize) {
        return Failure{"the text is too long to encrypt"};
    }
    CipherPtr ctx(EVP_CIPHER_CTX_new());
    // Padding adds 1 to 16 bytes when encrypting: 5 bytes become 16, and 16 become 32. One spare
    // block is therefore enough.
    std::string output(input.size() + Crypto::kBlockSize, '\0');
    int head = 0;
    int tail = 0;
    // The chain stops at the first failure, so a null context never reaches OpenSSL. The final
    // call writes behind the head bytes already produced; when decrypting it also checks the
    // padding, which is where a wrong key usually shows.
    const bool done = ctx != nullptr &&
                      EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, Bytes(key),
                                        Bytes(iv), encrypt ? 1 : 0) == 1 &&
                      EVP_CipherUpdate(ctx.get(), Bytes(output), &head, Bytes(input),
                                       static_cast<int>(input.size())) == 1 &&
                      EVP_CipherFinal_ex(ctx.get(), Bytes(output) + head, &tail) == 1;
    ERR_clear_error();
    if (!done) return Failure{failure};
    // Cuts the buffer to what was really written, such as 5 bytes after decrypting one block that
    // held 5.
    output.resize(static_cast<size_t>(head + tail));
    return output;
}

}  // namespace

Result<std::string> Crypto::EncryptToBase64(std::string_view plain, std::string_view key,
                                            std::string_view iv) {
    const Result<void> checked = CheckKeyAndIv(key, iv);
    if (!checked.ok()) return Failure{"cannot encrypt: " + checked.error()};
    const Result<std::string> cipher = RunCipher(true, plain, key, iv, "encryption failed");
    if (!cipher.ok()) return Failure{"cannot encrypt: " + cipher.error()};
    return Base64Encode(cipher.value());
}

Result<std::string> Crypto::DecryptFromBase64(std::string_view base64, std::string_view key,
                                              std::string_view iv) {
    const Result<void> checked = CheckKeyAndIv(key, iv);
    if (!checked.ok()) return Failure{"cannot decrypt: " + checked.error()};
    const Result<std::string> cipher = Base64Decode(base64);
    if (!cipher.ok()) return Failure{"cannot decrypt: " + cipher.error()};
    const size_t size = cipher.value().size();
    // Even empty text encrypts to one full block of padding, so zero bytes cannot be a result of
    // EncryptToBase64.
    if (size == 0 || size % kBlockSize != 0) {
        return Failure{"cannot decrypt: the cipher text is " + std::to_string(size) +
                       " bytes, not a whole number of 16-byte blocks"};
    }
    Result<std::string> plain =
        RunCipher(false, cipher.value(), key, iv, "wrong key or IV, or corrupt cipher text");
    if (!plain.ok()) return Failure{"cannot decrypt: " + plain.error()};
    return plain;
}

std::string Crypto::Base64Encode(std::string_view bytes) {
    std::string text;
    // Four characters for each started group of three bytes: 4 bytes give (4 + 2) / 3 * 4 = 8.
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t count = std::min<size_t>(3, bytes.size() - i);
        std::uint32_t group = 0;
        for (size_t k = 0; k < 3; ++k) {
            // Going through unsigned char avoids sign extension, which would spill into the
            // neighbouring bytes of the group. Missing bytes count as zero, which gives the zero
            // unused bits that Base64Decode insists on.
            const std::uint32_t byte = k < count ? static_cast<unsigned char>(bytes[i + k]) : 0;
            group = (group << 8) | byte;
        }
        for (size_t k = 0; k < 4; ++k) {
            // count bytes need count + 1 characters: the single byte 0x4D becomes T and Q, then
            // two padding signs.
            const bool used = k <= count;
            text += used ? kAlphabet[(group >> (18 - 6 * k)) & 0x3F] : '=';
        }
    }
    return text;
}

Result<std::string> Crypto::Base64Decode(std::string_view text) {
    // Empty text passes and decodes to an empty string; DecryptFromBase64 refuses that by its
    // size.
    if (text.size() % 4 != 0) {
        return Failure{"Base64 text of " + std::to_string(text.size()) +
                       " characters is not a multiple of four"};
    }
    size_t padding = 0;
    // Strips at most two signs. One further forward stays in the body and fails the alphabet
    // check, as do spaces and line breaks.
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') {
        ++padding;
    }
    const std::string_view body = text.substr(0, text.size() - padding);
    std::string bytes;
    bytes.reserve(body.size() * 3 / 4);
    std::uint32_t bits = 0;
    int bitCount = 0;
    for (size_t i = 0; i < body.size(); ++i) {
        const int value = DecodeTable()[static_cast<unsigned char>(body[i])];
        if (value == kNotInAlphabet) {
            return Failure{"Base64 text has a character outside the alphabet at position " +
                           std::to_string(i)};
        }
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            bytes += static_cast<char>((bits >> bitCount) & 0xFF);
            // Drops the bits just taken, so that only unused ones remain at the end. TQ== leaves
            // 0000 and is accepted; TR== leaves 0001 and is refused.
            bits &= (1u << bitCount) - 1;
        }
    }
    // What remains are the last character's unused bits; the encoder leaves them zero.
    if (bits != 0) return Failure{"Base64 text ends with non-zero unused bits"};
    return bytes;
}

}  // namespace host
