/*
 * Pins down the text format that EncryptorClass produces and accepts. Encrypt output is compared
 * with host::Crypto called directly under the same key and IV, then fed back through Decrypt. The
 * remaining tests cover what is lost or refused: characters outside ASCII are replaced on the way
 * in, and bad cipher text or unprintable plain text comes back as a failed result.
 */
#include "game/economy/encryptor_class.h"

#include <gtest/gtest.h>

#include <cstring>

#include "host/io/crypto.h"

namespace {

// strlen stops at the first zero byte, so a key or IV containing one would count as too short
// here.
TEST(EncryptorClassTest, KeyAndIvHaveTheSizesOfTheCipher) {
    EXPECT_EQ(std::strlen(EncryptorClass::_Key), host::Crypto::kKeySize);
    EXPECT_EQ(std::strlen(EncryptorClass::_IV), host::Crypto::kIvSize);
}

TEST(EncryptorClassTest, EncryptsUnderTheBuildKeyAndDecryptsBack) {
    const std::string json = R"({"_Money":1.5})";
    const auto encrypted = EncryptorClass::Encrypt(json);
    ASSERT_TRUE(encrypted.ok()) << encrypted.error();
    EXPECT_EQ(
        encrypted.value(),
        host::Crypto::EncryptToBase64(json, EncryptorClass::_Key, EncryptorClass::_IV).value());
    EXPECT_EQ(encrypted.value().find('\n'), std::string::npos);
    const auto decrypted = EncryptorClass::Decrypt(encrypted.value());
    ASSERT_TRUE(decrypted.ok()) << decrypted.error();
    EXPECT_EQ(decrypted.value(), json);
}

TEST(EncryptorClassTest, CharactersOutsideAsciiBecomeQuestionMarks) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {{"caf\xC3\xA9", "caf?"},
                 {"\xE6\x97\xA5\xE6\x9C\xAC!",
                  "??"
                  "!"},
                 {"\xF0\x9F\x98\x80", "?"},
                 {"a\x80\x80z", "a??z"}};  // stray continuation bytes count one each
    for (const auto& c : cases) {
        const auto decrypted = EncryptorClass::Decrypt(EncryptorClass::Encrypt(c.in).value());
        ASSERT_TRUE(decrypted.ok());
        EXPECT_EQ(decrypted.value(), c.out);
    }
}

// The game writes only printable ASCII, so a plain text with any other byte is damage: a bit
// changed in the file garbles a whole block, and its text must not be read as a record.
TEST(EncryptorClassTest, PlainTextWithAByteOutsidePrintableAsciiIsRefused) {
    // The explicit length 3 keeps the zero byte, which would otherwise end the string after the
    // brace.
    for (const std::string& plain : {std::string("{\"a\":\"x\xFFy\"}"), std::string("{\n}"),
                                     std::string("{\x7F}"), std::string("{\0}", 3)}) {
        // Encrypted with the cipher directly, because Encrypt would turn a byte such as FF into a
        // question mark and Decrypt would never see it.
        const std::string file =
            host::Crypto::EncryptToBase64(plain, EncryptorClass::_Key, EncryptorClass::_IV).value();
        const auto decrypted = EncryptorClass::Decrypt(file);
        ASSERT_FALSE(decrypted.ok()) << plain;
        EXPECT_NE(decrypted.error().find("not printable ASCII"), std::string::npos)
            << decrypted.error();
    }
    // Space and tilde are the first and last printable ASCII characters, so both ends of the
    // accepted range are covered.
    const std::string printable = " ~{\"_Money\":1}";
    EXPECT_EQ(EncryptorClass::Decrypt(EncryptorClass::Encrypt(printable).value()).value(),
              printable);
}

TEST(EncryptorClassTest, TextThatIsNotOurCipherTextFails) {
    const std::string other(32, 'k');
    const std::string cases[] = {
        "not base64!",
        "QUJD",  // Base64, but not whole cipher blocks
        host::Crypto::EncryptToBase64("{\"_Money\":1}", other, EncryptorClass::_IV).value(),
    };
    for (const std::string& text : cases) {
        EXPECT_FALSE(EncryptorClass::Decrypt(text).ok()) << text;
    }
}

}  // namespace
