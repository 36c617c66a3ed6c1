#include "util/text_util.h"

#include <cmath>
#include <cstdint>
#include <optional>

namespace util {

namespace {

struct Decoded {
    char32_t codePoint;
    std::size_t length;
};

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The code point starting at `at`, or nothing when the bytes there are not valid UTF-8
// (truncated, overlong, a surrogate or past U+10FFFF).
std::optional<Decoded> DecodeAt(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return Decoded{lead, 1};

    // The lead byte gives the sequence length, its payload bits, and the smallest code point
    // that needs that many bytes (anything below is an overlong form).
    struct Form {
        unsigned char mask, marker, payload;
        std::size_t length;
        char32_t smallest;
    };
    static constexpr Form kForms[] = {
        {0xE0, 0xC0, 0x1F, 2, 0x80},
        {0xF0, 0xE0, 0x0F, 3, 0x800},
        {0xF8, 0xF0, 0x07, 4, 0x10000},
    };
    const Form* form = nullptr;
    for (const Form& f : kForms) {
        if ((lead & f.mask) == f.marker) form = &f;
    }
    if (form == nullptr) return std::nullopt;
    const std::size_t length = form->length;
    const char32_t smallest = form->smallest;
    char32_t codePoint = lead & form->payload;
    if (text.size() - at < length) return std::nullopt;

    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[at + i]);
        if (!IsContinuation(byte)) return std::nullopt;
        codePoint = (codePoint << 6) | (byte & 0x3F);
    }
    if (codePoint < smallest || codePoint > 0x10FFFF) return std::nullopt;
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF) return std::nullopt;
    return Decoded{codePoint, length};
}

bool IsWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Channel `index` of a colour written with `perChannel` (1 or 2) hex digits per channel, in
// 0..255; -1 when a digit is not hex. One digit stands for itself twice ("F" is "FF").
int Channel(std::string_view digits, std::size_t perChannel, std::size_t index) {
    const int high = HexDigit(digits[index * perChannel]);
    const int low = perChannel == 1 ? high : HexDigit(digits[index * perChannel + 1]);
    if (high < 0 || low < 0) return -1;
    return high * 16 + low;
}

int EightBit(float channel) {
    if (std::isnan(channel)) return 0;
    return static_cast<int>(std::lround(Clamp01(channel) * 255.0f));
}

}  // namespace

std::string RemoveWhitespace(std::string_view utf8) {
    std::string kept;
    kept.reserve(utf8.size());
    std::size_t at = 0;
    while (at < utf8.size()) {
        const std::optional<Decoded> decoded = DecodeAt(utf8, at);
        const std::size_t length = decoded ? decoded->length : 1;
        if (!decoded || !IsWhiteSpace(decoded->codePoint)) kept.append(utf8.substr(at, length));
        at += length;
    }
    return kept;
}

Color GetColor(std::string_view hex, double alpha) {
    const auto a = static_cast<float>(alpha);
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);

    std::size_t perChannel = 0;
    switch (hex.size()) {
        case 3:
        case 4:
            perChannel = 1;
            break;
        case 6:
        case 8:
            perChannel = 2;
            break;
        default:
            return {1, 1, 1, a};
    }
    // Every digit must be hex, the alpha digits included, even though alpha is replaced.
    const std::size_t channels = hex.size() / perChannel;
    int values[4] = {0, 0, 0, 0};
    for (std::size_t i = 0; i < channels; ++i) {
        values[i] = Channel(hex, perChannel, i);
        if (values[i] < 0) return {1, 1, 1, a};
    }
    return {values[0] / 255.0f, values[1] / 255.0f, values[2] / 255.0f, a};
}

bool ColorMatchs(Color a, Color b) {
    return EightBit(a.r) == EightBit(b.r) && EightBit(a.g) == EightBit(b.g) &&
           EightBit(a.b) == EightBit(b.b);
}

Vec3 Rotate(Vec3 v, float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {v.x * c - v.z * s, v.x * s + v.z * c, 0};
}

}  // namespace util
