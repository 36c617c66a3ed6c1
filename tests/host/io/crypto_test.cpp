#include "host/io/crypto.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using host::Crypto;

// Fixed key and IV; the expected texts come from
// `openssl enc -aes-256-cbc -K <hex of kKey> -iv <hex of kIv> -base64 -A`.
const std::string kKey = "0123456789abcdef0123456789ABCDEF";
const std::string kIv = "fedcba9876543210";
const std::string kSavePlain = R"({"_Money":12.5,"_ExternalLevel":3})";
const std::string kSaveCipher = "18Qa86hcCAtVaxCq1LocZL3QcYJtO2qMSe9DLBYnrNsA1keJiKzFBkO03NkNOIXk";

TEST(CryptoTest, MatchesTheOpensslCommandLine) {
    const struct {
        std::string plain;
        std::string base64;
    } cases[] = {
        {kSavePlain, kSaveCipher},
        {"", "P2OQkDZaD+XcHzc+qpEFLw=="},
        {"0123456789abcdef", "pyGr0KY8/LmPbml2tpqhItZxRiHPHf525i+UUUbSUic="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plain);
        const auto encrypted = Crypto::EncryptToBase64(c.plain, kKey, kIv);
        ASSERT_TRUE(encrypted.ok()) << encrypted.error();
        EXPECT_EQ(encrypted.value(), c.base64);
        const auto decrypted = Crypto::DecryptFromBase64(c.base64, kKey, kIv);
        ASSERT_TRUE(decrypted.ok()) << decrypted.error();
        EXPECT_EQ(decrypted.value(), c.plain);
    }
}

TEST(CryptoTest, RoundTripsEveryLengthAroundTheBlockSize) {
    std::string bytes;
    for (int i = 0; i < 300; ++i)
        bytes += static_cast<char>(i * 7);
    for (const size_t length : {0, 1, 15, 16, 17, 31, 32, 33, 48, 300}) {
        SCOPED_TRACE(length);
        const std::string plain = bytes.substr(0, length);
        const auto encrypted = Crypto::EncryptToBase64(plain, kKey, kIv);
        ASSERT_TRUE(encrypted.ok()) << encrypted.error();
        // PKCS#7 always pads, so a whole block is added to a block-size multiple.
        EXPECT_EQ(Crypto::Base64Decode(encrypted.value()).value().size(), (length / 16 + 1) * 16);
        const auto decrypted = Crypto::DecryptFromBase64(encrypted.value(), kKey, kIv);
        ASSERT_TRUE(decrypted.ok()) << decrypted.error();
        EXPECT_EQ(decrypted.value(), plain);
    }
}

TEST(CryptoTest, KeyAndIvOfTheWrongLengthAreRefused) {
    const struct {
        std::string key;
        std::string iv;
        const char* names;
    } cases[] = {
        {"", kIv, "key"}, {kKey.substr(0, 31), kIv, "key"}, {kKey + "x", kIv, "key"},
        {kKey, "", "IV"}, {kKey, kIv.substr(0, 15), "IV"},  {kKey, kIv + "x", "IV"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key + " / " + c.iv);
        const auto encrypted = Crypto::EncryptToBase64("text", c.key, c.iv);
        ASSERT_FALSE(encrypted.ok());
        EXPECT_NE(encrypted.error().find(c.names), std::string::npos) << encrypted.error();
        EXPECT_FALSE(Crypto::DecryptFromBase64(kSaveCipher, c.key, c.iv).ok());
    }
}

TEST(CryptoTest, WrongKeyFailsWithoutShowingTheKeyOrText) {
    const std::string wrongKey = "0123456789abcdef0123456789ABCDEX";
    const auto decrypted = Crypto::DecryptFromBase64(kSaveCipher, wrongKey, kIv);
    ASSERT_FALSE(decrypted.ok());
    EXPECT_NE(decrypted.error().find("wrong key"), std::string::npos) << decrypted.error();
    EXPECT_EQ(decrypted.error().find(wrongKey), std::string::npos);
    EXPECT_EQ(decrypted.error().find(kKey), std::string::npos);
    EXPECT_EQ(decrypted.error().find(kSaveCipher), std::string::npos);
    // A failure leaves nothing behind that spoils the next call.
    EXPECT_TRUE(Crypto::DecryptFromBase64(kSaveCipher, kKey, kIv).ok());
}

TEST(CryptoTest, DamagedCipherTextFails) {
    const std::string cases[] = {
        "",                         // no block at all
        kSaveCipher.substr(0, 40),  // cut inside a Base64 group
        kSaveCipher.substr(0, 44),  // cut inside a block
        Crypto::Base64Encode(
            Crypto::Base64Decode(kSaveCipher).value().substr(0, 32)),  // a block lost
        kSaveCipher.substr(0, 20) + "!" + kSaveCipher.substr(21),      // not Base64
        kSaveCipher.substr(0, 40) + "\n",                              // cut, then a line break
        kSaveCipher.substr(0, 62) + "A=",                              // one byte short, re-padded
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        const auto decrypted = Crypto::DecryptFromBase64(text, kKey, kIv);
        ASSERT_FALSE(decrypted.ok());
        EXPECT_EQ(decrypted.error().rfind("cannot decrypt: ", 0), 0u) << decrypted.error();
    }
}

TEST(Base64Test, EncodesAndDecodesTheRfcVectors) {
    const struct {
        const char* bytes;
        const char* text;
    } cases[] = {{"", ""},
                 {"f", "Zg=="},
                 {"fo", "Zm8="},
                 {"foo", "Zm9v"},
                 {"foob", "Zm9vYg=="},
                 {"fooba", "Zm9vYmE="},
                 {"foobar", "Zm9vYmFy"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(Crypto::Base64Encode(c.bytes), c.text);
        const auto decoded = Crypto::Base64Decode(c.text);
        ASSERT_TRUE(decoded.ok()) << decoded.error();
        EXPECT_EQ(decoded.value(), c.bytes);
    }
}

TEST(Base64Test, RoundTripsEveryByteValue) {
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    const std::string text = Crypto::Base64Encode(bytes);
    EXPECT_NE(text.find('+'), std::string::npos);
    EXPECT_NE(text.find('/'), std::string::npos);
    EXPECT_EQ(Crypto::Base64Decode(text).value(), bytes);
}

TEST(Base64Test, RefusesEverythingButTheCanonicalForm) {
    const char* cases[] = {
        "Zg=",      // length not a multiple of four
        "Zg",       // padding left out
        "Z===",     // too much padding
        "====",     // padding only
        "Zg=a",     // padding inside
        "=Zm9",     // padding first
        "Zh==",     // unused bits set
        "Zm9=",     // unused bits set
        "Zm9-",     // the URL-safe alphabet
        "Zm9_",     // the URL-safe alphabet
        "Zm9\xc3",  // a byte above 127
        // White space is skipped, and what is left must still be canonical.
        "Zm 9",      // three characters
        "Zg=\n",     // length not a multiple of four
        "Zg\n",      // padding left out
        "Zg = a",    // padding inside
        "= Zm9",     // padding first
        "Zh==\r\n",  // unused bits set
        "Zm9v\n!",   // a character outside the alphabet
        "\xa0Zm9v",  // a no-break space is no white space here
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Crypto::Base64Decode(text).ok());
    }
    EXPECT_FALSE(Crypto::Base64Decode(std::string("Zm\0v", 4)).ok());
}

TEST(Base64Test, SkipsWhiteSpaceAroundAndInsideTheText) {
    const char* cases[] = {
        "Zm9vYg==\n",   "Zm9vYg==\r\n",    " Zm9vYg== ", "\tZm9v\nYg==\n",
        "Zm9v\r\nYg==", "Z m 9 v Y g = =", "Zm9vYg=\n=", "\n\n Zm9vYg==\v\f\n",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        const auto decoded = Crypto::Base64Decode(text);
        ASSERT_TRUE(decoded.ok()) << decoded.error();
        EXPECT_EQ(decoded.value(), "foob");
    }
    // An error's position counts only the characters that are not white space.
    const auto bad = Crypto::Base64Decode("Zm9v\nY!==");
    ASSERT_FALSE(bad.ok());
    EXPECT_NE(bad.error().find("position 5"), std::string::npos) << bad.error();
}

TEST(CryptoTest, DecryptsTextWrappedByBase64Tools) {
    // `openssl enc -base64` (no -A) breaks its output every 64 characters; MIME every 76.
    const auto wrap = [](const std::string& text, size_t width, const char* lineBreak) {
        std::string out;
        for (size_t i = 0; i < text.size(); i += width)
            out += text.substr(i, width) + lineBreak;
        return out;
    };
    const std::string longPlain(200, 'x');
    const std::string longCipher = Crypto::EncryptToBase64(longPlain, kKey, kIv).value();
    ASSERT_GT(longCipher.size(), 76u * 2);
    const struct {
        std::string text;
        std::string plain;
    } cases[] = {
        {kSaveCipher + "\n", kSavePlain},
        {wrap(longCipher, 64, "\n"), longPlain},
        {wrap(longCipher, 76, "\r\n"), longPlain},
        {"  " + longCipher + " \n", longPlain},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto decrypted = Crypto::DecryptFromBase64(c.text, kKey, kIv);
        ASSERT_TRUE(decrypted.ok()) << decrypted.error();
        EXPECT_EQ(decrypted.value(), c.plain);
    }
}

}  // namespace
