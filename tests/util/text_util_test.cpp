/*
 * Checks helpers for text, colours and vectors, mostly with tables of cases. Whitespace removal
 * works on UTF-8, so Between turns code points into bytes and the tests settle which ones go,
 * which look-alikes stay and that malformed bytes pass through. The colour tests cover parsing,
 * the white fallback and comparison at eight bits per channel. The last test fixes which axes
 * Rotate reads and writes.
 */
#include "util/text_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace {

using namespace util;

// UTF-8 of one code point between an "x" and a "y".
std::string Between(char32_t c) {
    // The letters on both sides show that only the code point goes: a removed one leaves exactly
    // "xy".
    std::string out = "x";
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // Two bytes carry 5 and 6 bits: U+00A0 becomes C2 A0.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // Three bytes carry 4, 6 and 6 bits: U+2028 becomes E2 80 A8. This reaches U+FFFF only, so
        // a larger code point must not be passed in.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    out += 'y';
    return out;
}

TEST(TextUtilTest, RemoveWhitespaceDropsBlanksTabsAndNewlines) {
    EXPECT_EQ(RemoveWhitespace(" a b\t"), "ab");
    EXPECT_EQ(RemoveWhitespace("Mat\r\n\v\fName "), "MatName");
    EXPECT_EQ(RemoveWhitespace(""), "");
    EXPECT_EQ(RemoveWhitespace(" \t "), "");
    // A hex escape swallows every hex digit after it, so the letter following one in these
    // literals must not be a digit or a to f.
    EXPECT_EQ(RemoveWhitespace("h\xC3\xA9llo w\xC3\xB6rld"), "h\xC3\xA9llow\xC3\xB6rld");
}

TEST(TextUtilTest, RemoveWhitespaceKnowsEveryUnicodeSpace) {
    const char32_t spaces[] = {0x09,   0x0A,   0x0B,   0x0C,   0x0D,   0x20,
                               0x85,   0xA0,   0x1680, 0x2000, 0x2005, 0x200A,
                               0x2028, 0x2029, 0x202F, 0x205F, 0x3000};
    for (const char32_t space : spaces) {
        EXPECT_EQ(RemoveWhitespace(Between(space)), "xy")
            << std::hex << static_cast<std::uint32_t>(space);
    }
    // Look-alikes that are not white space stay: zero-width space, Mongolian vowel separator,
    // word joiner, byte-order mark, and code points sharing a space's last byte.
    const char32_t kept[] = {0x200B, 0x180E, 0x2060, 0xFEFF, 0x0120, 0x2100, 0x3020};
    for (const char32_t c : kept) {
        const std::string text = Between(c);
        EXPECT_EQ(RemoveWhitespace(text), text) << std::hex << static_cast<std::uint32_t>(c);
    }
}

TEST(TextUtilTest, RemoveWhitespaceKeepsBytesThatAreNotUtf8) {
    const std::string cases[] = {
        "a\xC2",             // truncated two-byte sequence at the end
        "a\xE2\x80 b",       // truncated three-byte sequence before a blank
        "\xC0\xA0",          // overlong form of U+0020
        "\xE0\x80\xA0",      // overlong form of U+0020
        "\xED\xA0\x80",      // a surrogate
        "\xA0\x85",          // continuation bytes alone (the low bytes of U+00A0, U+0085)
        "\xF4\x90\x80\x80",  // past U+10FFFF
        "\xFF\xFE",          // never valid
    };
    for (const std::string& text : cases) {
        // The blank is the only valid white space in these cases, so removing it gives the
        // expected text: a broken sequence before a blank keeps its bytes and must not take the
        // blank with it.
        std::string expected = text;
        expected.erase(std::remove(expected.begin(), expected.end(), ' '), expected.end());
        EXPECT_EQ(RemoveWhitespace(text), expected);
    }
}

void ExpectColor(Color got, Color want) {
    // The tolerance is far below one eight-bit step, about 0.0039, so a channel off by one fails.
    EXPECT_NEAR(got.r, want.r, 1e-6f);
    EXPECT_NEAR(got.g, want.g, 1e-6f);
    EXPECT_NEAR(got.b, want.b, 1e-6f);
    EXPECT_NEAR(got.a, want.a, 1e-6f);
}

// Short forms double each digit, so 1 becomes 0x11. Alpha digits are accepted but give way to the
// argument: both "#1234" and "11223300" end with 0.25.
TEST(TextUtilTest, GetColorParsesHtmlHexAndReplacesAlpha) {
    const struct {
        const char* hex;
        Color want;
    } cases[] = {
        {"FF0000", {1, 0, 0, 0.25f}},
        {"#00ff00", {0, 1, 0, 0.25f}},
        {"F00", {1, 0, 0, 0.25f}},
        {"#1234", {0x11 / 255.0f, 0x22 / 255.0f, 0x33 / 255.0f, 0.25f}},
        {"11223300", {0x11 / 255.0f, 0x22 / 255.0f, 0x33 / 255.0f, 0.25f}},
        {"80C0FF", {128 / 255.0f, 192 / 255.0f, 1, 0.25f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hex);
        ExpectColor(GetColor(c.hex, 0.25), c.want);
    }
}

// The cases cover wrong lengths, a second #, a blank and non-hex letters; "red" has a valid length
// but r is no hex digit. The fallback still takes the requested alpha.
TEST(TextUtilTest, GetColorGivesWhiteForTextThatIsNoColour) {
    const char* cases[] = {"",         "#",          "GG0000", "12345",   "FF00 0",
                           "##FF0000", "FF0000FF00", "red",    "FF00G0FF"};
    for (const char* hex : cases) {
        SCOPED_TRACE(hex);
        ExpectColor(GetColor(hex, 0.5), Color{1, 1, 1, 0.5f});
    }
}

// Channels are compared after scaling to 255: 0.5 and 0.501 give 127.5 and 127.755, which both
// round to 128, while 0.2 and 0.21 give 51 and 53.55 and differ. NaN counts as 0.
TEST(TextUtilTest, ColorMatchsComparesEightBitRgb) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        Color a, b;
        bool match;
    } cases[] = {
        {{0.2f, 0.4f, 0.6f, 1}, {0.2f, 0.4f, 0.6f, 0}, true},  // alpha ignored
        {{0.5f, 0, 0}, {0.501f, 0, 0}, true},                  // both 128
        {{0.5f, 0, 0}, {0.5f + 1 / 255.0f, 0, 0}, false},
        {{0, 0, 0.2f}, {0, 0, 0.21f}, false},
        {{1.5f, -1, 0}, {1, 0, 0}, true},  // clamped before rounding
        {{nan, 0, 0}, {0, 0, 0}, true},
        {{0, 1, 0}, {0, 0, 1}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ColorMatchs(c.a, c.b), c.match) << c.a.r << "," << c.a.g << "," << c.a.b << " vs "
                                                  << c.b.r << "," << c.b.g << "," << c.b.b;
    }
}

// The expected values follow x cos - z sin for x and x sin + z cos for y. The input's y plays no
// part: {2, 7, 3} turned by 0 gives {2, 3, 0}.
TEST(TextUtilTest, RotateMixesXAndZIntoXAndY) {
    const struct {
        Vec3 v;
        float radians;
        Vec3 want;
    } cases[] = {
        {{1, 5, 0}, kPi / 2, {0, 1, 0}},
        {{0, 5, 1}, kPi / 2, {-1, 0, 0}},
        {{2, 7, 3}, 0, {2, 3, 0}},
        {{1, 0, 0}, kPi, {-1, 0, 0}},
    };
    for (const auto& c : cases) {
        const Vec3 got = Rotate(c.v, c.radians);
        EXPECT_NEAR(got.x, c.want.x, 1e-5f);
        EXPECT_NEAR(got.y, c.want.y, 1e-5f);
        // Compared exactly, because z is a constant 0 and not a rounded result.
        EXPECT_EQ(got.z, 0.0f);
    }
}

}  // namespace
