/*
 * Turns byte strings into the Base64 text of their AES-256-CBC cipher text and back, through
 * OpenSSL's EVP interface. Encryption checks the key and IV sizes, runs the cipher and encodes its
 * output; decryption checks the sizes, decodes the text, checks for whole blocks and only then
 * runs the cipher the other way. A failing step ends the chain, and the public methods put what
 * they were doing in front of its error text. The one thing kept between calls is the decode
 * table, built once and then only read.
 */
#include "host/io/crypto.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <iterator>
#include <memory>

namespace host {
namespace {

// A character's position is its six-bit value: 'A' is 0, '/' is 63. Lookups mask with 0x3F, so
// they never reach the terminating zero.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Must stay negative: valid values are 0 to 63, so a set sign bit in several values ORed together
// can only come from this one.
constexpr int kNotInAlphabet = -1;

// The value of each character in the alphabet, kNotInAlphabet for every other byte.
std::array<int, 256> MakeDecodeTable() {
    std::array<int, 256> table{};
    table.fill(kNotInAlphabet);
    // Stops at 64 to leave out the terminating zero. '=' gets no value either, so the decoder
    // refuses padding anywhere but at the end.
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = i;
    return table;
}

const std::array<int, 256>& DecodeTable() {
    // Built on the first call; C++ makes the initialisation of a local static safe when several
    // threads arrive at once.
    static const std::array<int, 256> table = MakeDecodeTable();
    return table;
}

// The white space that line-wrapping Base64 tools and text editors put into a text.
bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The strict decoder, on a text without white space.
Result<std::string> DecodeCompact(std::string_view text);

struct CipherDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherPtr = std::unique_ptr<EVP_CIPHER_CTX, CipherDeleter>;

// Unsigned matters to the encoder too: where char is signed, a byte such as 0xFF would widen to a
// negative number and spoil the bits of its neighbours.
const unsigned char* Bytes(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

// Chosen for a non-const string, to write into it; the string must already have its full size.
unsigned char* Bytes(std::string& text) {
    return reinterpret_cast<unsigned char*>(text.data());
}

// OpenSSL gets the key and IV as bare pointers and reads 32 and 16 bytes whatever the views hold,
// so a shorter one must be stopped here.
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
    // EVP counts lengths in int. The block kept in reserve lets the padded output length, head +
    // tail, fit in an int as well.
    if (input.size() > static_cast<size_t>(INT_MAX) - Crypto::kBlockSize) {
        return Failure{"the text is too long to encrypt"};
    }
    CipherPtr ctx(EVP_CIPHER_CTX_new());
    // Padding adds 1 to 16 bytes, so one extra block is always enough: 16 bytes of plain text
    // become 32.
    std::string output(input.size() + Crypto::kBlockSize, '\0');
    int head = 0;
    int tail = 0;
    // The && chain stops at the first failure, so a null context is never used and the final step
    // writes only after an update has set head.
    const bool done = ctx != nullptr &&
                      EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, Bytes(key),
                                        Bytes(iv), encrypt ? 1 : 0) == 1 &&
                      EVP_CipherUpdate(ctx.get(), Bytes(output), &head, Bytes(input),
                                       static_cast<int>(input.size())) == 1 &&
                      EVP_CipherFinal_ex(ctx.get(), Bytes(output) + head, &tail) == 1;
    ERR_clear_error();
    if (!done) return Failure{failure};
    // Cuts the spare room off. Encrypting 5 bytes gives head 0 and tail 16, so the 21-byte buffer
    // shrinks to 16.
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
    // Zero is refused as well, because even an empty plain text encrypts to one full block.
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
    const auto* in = Bytes(bytes);
    const size_t n = bytes.size();
    // Rounds up to whole groups, so 4 bytes take (4 + 2) / 3 * 4 = 8 characters. Filling with '='
    // means the padding is already in place and the code below only overwrites what carries data.
    std::string text((n + 2) / 3 * 4, '=');
    char* out = text.data();
    size_t i = 0;
    // Whole groups of three bytes first, written straight into the sized text.
    for (; i + 3 <= n; i += 3, out += 4) {
        // For example "Man" is 0x4D616E, which splits into 19, 22, 5 and 46 and gives "TWFu".
        const std::uint32_t group = (std::uint32_t{in[i]} << 16) | (std::uint32_t{in[i + 1]} << 8) |
                                    std::uint32_t{in[i + 2]};
        out[0] = kAlphabet[(group >> 18) & 0x3F];
        out[1] = kAlphabet[(group >> 12) & 0x3F];
        out[2] = kAlphabet[(group >> 6) & 0x3F];
        out[3] = kAlphabet[group & 0x3F];
    }
    const size_t rest = n - i;
    if (rest == 0) return text;
    // The missing bytes count as zero bits. A lone "M" is 0x4D0000, whose first two values are 19
    // and 16, giving "TQ==".
    std::uint32_t group = std::uint32_t{in[i]} << 16;
    if (rest == 2) group |= std::uint32_t{in[i + 1]} << 8;
    out[0] = kAlphabet[(group >> 18) & 0x3F];
    out[1] = kAlphabet[(group >> 12) & 0x3F];
    if (rest == 2) out[2] = kAlphabet[(group >> 6) & 0x3F];
    return text;
}

Result<std::string> Crypto::Base64Decode(std::string_view text) {
    // The strict decoder refuses any white space, so a text it takes has none; the scan for
    // white space is paid only by a text that it refuses.
    Result<std::string> strict = DecodeCompact(text);
    // Without white space the first error stands, since its position already fits the text;
    // otherwise the text is decoded again from a stripped copy.
    if (strict.ok() || std::none_of(text.begin(), text.end(), IsWhiteSpace)) return strict;
    std::string compact;
    compact.reserve(text.size());
    std::copy_if(text.begin(), text.end(), std::back_inserter(compact),
                 [](char c) { return !IsWhiteSpace(c); });
    Result<std::string> bytes = DecodeCompact(compact);
    if (bytes.ok()) return bytes;
    return Failure{bytes.error() + " (white space not counted)"};
}

namespace {

Result<std::string> DecodeCompact(std::string_view text) {
    if (text.size() % 4 != 0) {
        return Failure{"Base64 text of " + std::to_string(text.size()) +
                       " characters is not a multiple of four"};
    }
    size_t padding = 0;
    // Takes at most two; a third '=' stays in the body and is refused there as outside the
    // alphabet. The size test keeps the index from wrapping on an empty text.
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') {
        ++padding;
    }
    const std::string_view body = text.substr(0, text.size() - padding);
    const std::array<int, 256>& table = DecodeTable();
    // Exact also for a partial group: 2 characters give 1 byte, 3 give 2.
    std::string bytes(body.size() * 3 / 4, '\0');
    char* out = bytes.data();
    // Finds the exact position for the error by scanning on from the start of a group known to
    // hold a bad character.
    auto bad = [&](size_t from) -> Result<std::string> {
        size_t at = from;
        while (at < body.size() && table[static_cast<unsigned char>(body[at])] != kNotInAlphabet)
            ++at;
        return Failure{"Base64 text has a character outside the alphabet at position " +
                       std::to_string(at)};
    };
    size_t i = 0;
    // Whole groups of four characters; a character outside the alphabet makes the OR negative.
    for (; i + 4 <= body.size(); i += 4, out += 3) {
        const int a = table[static_cast<unsigned char>(body[i])];
        const int b = table[static_cast<unsigned char>(body[i + 1])];
        const int c = table[static_cast<unsigned char>(body[i + 2])];
        const int d = table[static_cast<unsigned char>(body[i + 3])];
        if ((a | b | c | d) < 0) return bad(i);
        const auto group = static_cast<std::uint32_t>((a << 18) | (b << 12) | (c << 6) | d);
        out[0] = static_cast<char>((group >> 16) & 0xFF);
        out[1] = static_cast<char>((group >> 8) & 0xFF);
        out[2] = static_cast<char>(group & 0xFF);
    }
    const size_t rest = body.size() - i;
    if (rest == 0) return bytes;
    // Two or three characters before the padding carry one or two bytes.
    int value[3] = {0, 0, 0};
    for (size_t k = 0; k < rest; ++k) {
        value[k] = table[static_cast<unsigned char>(body[i + k])];
        if (value[k] < 0) return bad(i);
    }
    if (rest == 1) return Failure{"Base64 text ends with a lone character"};
    // "TQ==" gives 19 and 16, so 0x4D0000 and the byte 'M'. "TR==" gives 0x4D1000, the same byte
    // with a stray bit, and is refused below.
    const auto group =
        static_cast<std::uint32_t>((value[0] << 18) | (value[1] << 12) | (value[2] << 6));
    out[0] = static_cast<char>((group >> 16) & 0xFF);
    if (rest == 3) out[1] = static_cast<char>((group >> 8) & 0xFF);
    // The unused low bits of the last character must be zero, as the encoder leaves them.
    const std::uint32_t unused = rest == 2 ? (group & 0xFFFF) : (group & 0xFF);
    if (unused != 0) return Failure{"Base64 text ends with non-zero unused bits"};
    return bytes;
}

}  // namespace

}  // namespace host
