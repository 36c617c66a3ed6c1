/*
 * Turns a SavedData into compact JSON text and back. Writing appends the fields in a fixed order
 * to one string. Reading is a single pass by RecordReader, whose methods share the position pos_
 * and return false at the first problem; shapeError_ then tells a wrong value from broken syntax.
 * A record that parses still goes through NeverWritten, which refuses values outside the game's
 * ranges. Scene data takes the same road: FromJson dumps the parsed value to text and hands it to
 * FromJsonText, so both sources obey one set of rules.
 */
#include "game/economy/saved_data.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

// The save is read and written on the main thread at every scene load and save, so the record
// has its own writer and a small reader that knows its shape, rather than going through a JSON
// document tree (several times slower for the 100 level entries).

namespace {

// --- writing --------------------------------------------------------------------------------

// The shortest text that reads back as the same float, with ".0" on whole numbers so it reads
// as a fraction-capable number (0 as 0.0, 0.1f as 0.1, 1e-7f as 1e-07).
void AppendFloat(std::string& out, float value) {
    if (!std::isfinite(value)) {
        out += "null";  // JSON has no spelling for it; reading it back fails, by design
        return;
    }
    char buffer[64];
    // to_chars ignores the locale, so the decimal mark is a point everywhere. It writes no
    // terminating zero: written.ptr marks the end of the text.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    const std::string_view text(buffer, static_cast<size_t>(written.ptr - buffer));
    out += text;
    // 100 comes out as "100" and gets ".0"; 0.1 has a point and 1e-07 an exponent, so both stay as
    // they are. Adding ".0" after an exponent would break the JSON.
    if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

void AppendInt(std::string& out, int value) {
    // The longest int, -2147483648, takes 11 characters, so the conversion cannot run out of room.
    char buffer[16];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, written.ptr);
}

// An unescaped quote would end the string early, and an unescaped backslash would swallow the
// character after it. ReadEscape undoes each escape made here.
void AppendString(std::string& out, std::string_view text) {
    out += '"';
    for (const char ch : text) {
        switch (ch) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            // The cast to unsigned char matters where char is signed: a UTF-8 byte such as 0xC3
            // would be negative there, count as below 0x20 and be escaped.
            default:
                // Escaped to keep the text printable ASCII, which is all a save file may hold.
                if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x",
                                  static_cast<unsigned>(static_cast<unsigned char>(ch)));
                    out += escaped;
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
}

// The keys are fixed text that needs no escaping. They must match the names ReadLevel compares
// with, or the value would be skipped as unknown on the next load.
void AppendLevel(std::string& out, const SavedData::LevelDetails& level) {
    out += "{\"_UnlockState\":";
    AppendInt(out, static_cast<int>(level._UnlockState));
    out += ",\"_ContentID\":";
    AppendString(out, level._ContentID);
    out += ",\"_StarsAcquired\":";
    AppendInt(out, level._StarsAcquired);
    out += ",\"_IsLevelCompleted\":";
    out += level._IsLevelCompleted ? "true" : "false";
    out += ",\"_IsLockedAsPremium\":";
    out += level._IsLockedAsPremium ? "true" : "false";
    out += ",\"_IsLockedAsVideoAd\":";
    out += level._IsLockedAsVideoAd ? "true" : "false";
    out += '}';
}

// --- reading --------------------------------------------------------------------------------

// A JSON number as written: integers keep their exact value, others their double value.
struct Number {
    bool integral = false;  // no fraction or exponent in the text
    // Set only for an integer that does not fit long long; a number with a fraction or exponent
    // shows its overflow as infinity in real.
    bool outOfRange = false;
    long long integer = 0;
    double real = 0;
};

// Reads one record from JSON text. Syntax errors become "not valid JSON (at byte N)", and never
// quote the text, which is the plain save; shape errors name the field.
class RecordReader {
  public:
    // Keeps a view, not a copy, so the text must outlive the reader.
    explicit RecordReader(std::string_view text) : text_(text) {}

    host::Result<SavedData> Read() {
        SavedData data;
        SkipSpace();
        if (Peek() != '{') {
            // A valid value of another type, such as [1], gets the message below. A broken one,
            // such as [1 without its closing bracket, is a syntax error, and so is empty text.
            if (pos_ >= text_.size() || !SkipValue(0)) return Syntax();
            return host::Failure{"expected a JSON object"};
        }
        if (!ReadRecord(data)) return Failed();
        SkipSpace();
        // Only white space may follow the object, so {} x is refused.
        if (pos_ != text_.size()) return Syntax();
        return data;
    }

  private:
    // SkipValue recurses once per level of nesting, so this bound keeps deeply nested input from
    // exhausting the stack.
    static constexpr int kMaxDepth = 64;

    host::Failure Syntax() const {
        return host::Failure{"not valid JSON (at byte " + std::to_string(pos_) + ")"};
    }
    // Only Shape fills shapeError_, so an empty one means that the syntax broke.
    host::Failure Failed() const {
        return shapeError_.empty() ? Syntax() : host::Failure{shapeError_};
    }
    // The path of a field is built only for the error: "_Money", "_CompleteLevels[2]" (key
    // empty) or "_CompleteLevels[2]._StarsAcquired".
    bool Shape(std::string_view key, const char* what) {
        // level_ is -1 outside the list, so a record field such as _Money gets no prefix.
        if (level_ >= 0) {
            shapeError_ = "_CompleteLevels[" + std::to_string(level_) + "]";
            if (!key.empty()) shapeError_ += ".";
        }
        shapeError_ += key;
        shapeError_ += ": ";
        shapeError_ += what;
        // The result is false in every case, so a reader can return it directly and the failure
        // travels up to Read.
        return false;
    }

    // Gives '\0' at the end of the text, which matches none of the characters the callers look
    // for, so they need no bounds check of their own.
    char Peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
    void SkipSpace() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' ||
                                       text_[pos_] == '\n' || text_[pos_] == '\r'))
            ++pos_;
    }
    // White space stays skipped even when ch is not found.
    bool Expect(char ch) {
        SkipSpace();
        if (Peek() != ch) return false;
        ++pos_;
        return true;
    }
    // Moves pos_ only on a full match, so several words can be tried in turn. What follows the
    // word is not checked here: for a member value truex, the x makes the next Expect fail.
    bool Literal(std::string_view word) {
        if (text_.substr(pos_, word.size()) != word) return false;
        pos_ += word.size();
        return true;
    }

    // Walks the members of an object; `member` reads the value of each key.
    template <class F>
    bool Members(F&& member) {
        if (!Expect('{')) return false;
        // An empty object ends here. After a comma the loop demands another key, so a trailing
        // comma as in {"a":1,} is refused.
        if (Expect('}')) return true;
        do {
            SkipSpace();
            if (!ReadString(key_) || !Expect(':')) return false;
            SkipSpace();
            // Nested objects reuse key_: a callback reads its key only before it reads a nested
            // value (a list of levels, an unknown member).
            if (!member(std::string_view(key_))) return false;
        } while (Expect(','));
        return Expect('}');
    }

    // Keys may come in any order. A key that occurs twice sets its field twice, so the last one
    // counts.
    bool ReadRecord(SavedData& d) {
        return Members([&](std::string_view key) {
            if (key == "_Money") return ReadFloat(key, d._Money);
            if (key == "_LevelsCompleted") return ReadInt(key, d._LevelsCompleted);
            if (key == "_ExternalLevel") return ReadInt(key, d._ExternalLevel);
            if (key == "_BonusLevelCompleted") return ReadInt(key, d._BonusLevelCompleted);
            if (key == "_NumberOfBonusCompleted") return ReadInt(key, d._NumberOfBonusCompleted);
            if (key == "_BonusLevelInterval") return ReadInt(key, d._BonusLevelInterval);
            if (key == "_IncomeIncrementLevel") return ReadInt(key, d._IncomeIncrementLevel);
            if (key == "_ShootCountIncrementLevel")
                return ReadInt(key, d._ShootCountIncrementLevel);
            if (key == "_PostCountIncrementLevel") return ReadInt(key, d._PostCountIncrementLevel);
            if (key == "_RatePopupState") return ReadInt(key, d._RatePopupState);
            if (key == "_LevelPassedSinceLastPopup")
                return ReadInt(key, d._LevelPassedSinceLastPopup);
            if (key == "_CompleteLevels") return ReadLevels(key, d._CompleteLevels);
            // The record itself is depth 0, so the value of an unknown member starts at 1.
            return SkipValue(1);
        });
    }

    bool ReadLevels(std::string_view key, std::vector<SavedData::LevelDetails>& levels) {
        if (Peek() != '[') return WrongType(key, "expected a list");
        ++pos_;
        // Built aside and moved in only once the whole list has been read. A repeated key
        // therefore replaces the earlier list instead of extending it.
        std::vector<SavedData::LevelDetails> out;
        out.reserve(SavedData::kDefaultLevelCount);
        if (!Expect(']')) {
            do {
                SkipSpace();
                // Set before the entry is read so that Shape can name it: the third entry is index
                // 2. The reset afterwards keeps the list prefix out of errors about later record
                // fields.
                level_ = static_cast<int>(out.size());
                if (!ReadLevel(out.emplace_back())) return false;
                level_ = -1;
            } while (Expect(','));
            if (!Expect(']')) return false;
        }
        levels = std::move(out);
        return true;
    }

    bool ReadLevel(SavedData::LevelDetails& level) {
        // With an empty key the path stops at the entry itself: "_CompleteLevels[2]: expected an
        // object".
        if (Peek() != '{') return WrongType("", "expected an object");
        return Members([&](std::string_view key) {
            if (key == "_UnlockState") return ReadState(key, level._UnlockState);
            if (key == "_ContentID") return ReadText(key, level._ContentID);
            if (key == "_StarsAcquired") return ReadInt(key, level._StarsAcquired);
            if (key == "_IsLevelCompleted") return ReadBool(key, level._IsLevelCompleted);
            if (key == "_IsLockedAsPremium") return ReadBool(key, level._IsLockedAsPremium);
            if (key == "_IsLockedAsVideoAd") return ReadBool(key, level._IsLockedAsVideoAd);
            // The record, the list and the entry lie above this value, hence depth 3.
            return SkipValue(3);
        });
    }

    // A value of another type than the field's: check its syntax first, so that broken JSON
    // is reported as such.
    bool WrongType(std::string_view key, const char* what) {
        // The key may point into key_, which skipping a nested object overwrites: keep a copy.
        const std::string field(key);
        // When SkipValue fails, Shape is not called and shapeError_ stays empty, which makes
        // Failed report a syntax error.
        return SkipValue(1) && Shape(field, what);
    }

    bool ReadInt(std::string_view path, int& field) {
        if (!IsNumberStart()) return WrongType(path, "expected a number");
        Number n;
        if (!ReadNumber(n)) return false;
        // 1e2 and 3.0 are accepted as 100 and 3, while 1.5 is refused. Infinity, the result of
        // 1e400, passes this test and is caught by the range check below.
        if (!n.integral && std::trunc(n.real) != n.real)
            return Shape(path, "expected a whole number");
        // A double holds both 32-bit limits exactly, so the comparison is sound. outOfRange is
        // tested as well because integer stays 0 when the digits do not fit long long, and 0 would
        // look valid.
        const double value = n.integral ? static_cast<double>(n.integer) : n.real;
        if (n.outOfRange || value < std::numeric_limits<int>::min() ||
            value > std::numeric_limits<int>::max())
            return Shape(path, "out of the 32-bit range");
        field = n.integral ? static_cast<int>(n.integer) : static_cast<int>(n.real);
        return true;
    }

    bool ReadFloat(std::string_view path, float& field) {
        if (!IsNumberStart()) return WrongType(path, "expected a number");
        Number n;
        if (!ReadNumber(n)) return false;
        // An integer too large for long long is taken from real, so 100000000000000000000 is still
        // accepted as an amount.
        const float value = static_cast<float>(
            n.integral && !n.outOfRange ? static_cast<double>(n.integer) : n.real);
        // Refuses 1e400, for example, which ReadNumber hands over as infinity.
        if (!std::isfinite(value)) return Shape(path, "out of the float range");
        field = value;
        return true;
    }

    bool ReadBool(std::string_view path, bool& field) {
        if (Literal("true")) {
            field = true;
            return true;
        }
        if (Literal("false")) {
            field = false;
            return true;
        }
        // Neither Literal call moved pos_, so WrongType checks the value from its first character.
        return WrongType(path, "expected true or false");
    }

    bool ReadText(std::string_view path, std::string& field) {
        if (Literal("null")) {
            field.clear();
            return true;
        }
        if (Peek() != '"') return WrongType(path, "expected a string");
        return ReadString(field);
    }

    bool ReadState(std::string_view path, LevelState& field) {
        // Read as an int first, so that a number outside the enum, such as 3, is refused before
        // the cast.
        int raw = 0;
        if (!ReadInt(path, raw)) return false;
        if (raw < static_cast<int>(LevelState::Unlocked) ||
            raw > static_cast<int>(LevelState::Completed))
            return Shape(path, "expected 0 (Unlocked), 1 (Locked) or 2 (Completed)");
        field = static_cast<LevelState>(raw);
        return true;
    }

    // A minus sign alone gets through here and is then refused by ReadNumber as a syntax error.
    bool IsNumberStart() const { return Peek() == '-' || (Peek() >= '0' && Peek() <= '9'); }

    // The JSON number grammar: -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
    bool ReadNumber(Number& n) {
        const size_t start = pos_;
        // Demands at least one digit, so "1." and "1e" are refused.
        auto digits = [&] {
            const size_t from = pos_;
            while (Peek() >= '0' && Peek() <= '9')
                ++pos_;
            return pos_ > from;
        };
        if (Peek() == '-') ++pos_;
        // A leading zero stands alone: in 012 the number ends after the 0, and the 1 makes the
        // caller's next Expect fail.
        if (Peek() == '0') {
            ++pos_;
        } else if (!digits()) {
            return false;
        }
        n.integral = true;
        if (Peek() == '.') {
            ++pos_;
            n.integral = false;
            if (!digits()) return false;
        }
        if (Peek() == 'e' || Peek() == 'E') {
            ++pos_;
            n.integral = false;
            if (Peek() == '+' || Peek() == '-') ++pos_;
            if (!digits()) return false;
        }
        const char* first = text_.data() + start;
        const char* last = text_.data() + pos_;
        if (n.integral) {
            const auto r = std::from_chars(first, last, n.integer);
            n.outOfRange = r.ec == std::errc::result_out_of_range;
            // Gives ReadFloat a value to use; ReadInt refuses the number by its flag.
            if (n.outOfRange) std::from_chars(first, last, n.real);
            return true;
        }
        const auto r = std::from_chars(first, last, n.real);
        // from_chars reports overflow and underflow with the same code and leaves real unchanged,
        // so the sign of the exponent decides: 1e-400 becomes 0 and 1e400 becomes infinity, which
        // ReadInt and ReadFloat refuse.
        if (r.ec == std::errc::result_out_of_range) {
            // Too small rounds to zero; too large stays out of range.
            const bool tiny =
                std::string_view(first, pos_ - start).find("e-") != std::string_view::npos ||
                std::string_view(first, pos_ - start).find("E-") != std::string_view::npos;
            n.real = tiny ? 0.0 : std::numeric_limits<double>::infinity();
        }
        return true;
    }

    static int HexDigit(char ch) {
        if (ch >= '0' && ch <= '9') return ch - '0';
        if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
        if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
        return -1;
    }
    // Takes exactly four digits: 00e9 gives 0xE9. It stops at the first other character without
    // passing it.
    bool ReadHex4(unsigned& value) {
        value = 0;
        for (int i = 0; i < 4; ++i) {
            const int d = HexDigit(Peek());
            if (d < 0) return false;
            value = value * 16 + static_cast<unsigned>(d);
            ++pos_;
        }
        return true;
    }
    // The first byte carries the length mark and each later byte six bits: 0xE9 becomes C3 A9, and
    // 0x1F600 becomes F0 9F 98 80. Surrogates have no UTF-8 form, so ReadEscape must combine or
    // refuse them before calling this.
    static void AppendUtf8(std::string& out, unsigned cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    // Expects pos_ just past the backslash and appends the decoded character to out.
    bool ReadEscape(std::string& out) {
        const char ch = Peek();
        ++pos_;
        switch (ch) {
            case '"':
                out += '"';
                return true;
            case '\\':
                out += '\\';
                return true;
            case '/':
                out += '/';
                return true;
            case 'b':
                out += '\b';
                return true;
            case 'f':
                out += '\f';
                return true;
            case 'n':
                out += '\n';
                return true;
            case 'r':
                out += '\r';
                return true;
            case 't':
                out += '\t';
                return true;
            case 'u':
                break;
            default:
                return false;
        }
        unsigned cp = 0;
        if (!ReadHex4(cp)) return false;
        if (cp >= 0xDC00 && cp <= 0xDFFF) return false;  // a low surrogate on its own
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            unsigned low = 0;
            if (!Literal("\\u") || !ReadHex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        AppendUtf8(out, cp);
        return true;
    }
    // Replaces the content of out rather than adding to it. On failure out may hold the part read
    // so far.
    bool ReadString(std::string& out) {
        if (Peek() != '"') return false;
        ++pos_;
        out.clear();
        while (pos_ < text_.size()) {
            // Plain runs are copied at once; only escapes go character by character.
            size_t end = pos_;
            while (end < text_.size() && text_[end] != '"' && text_[end] != '\\' &&
                   static_cast<unsigned char>(text_[end]) >= 0x20)
                ++end;
            out.append(text_.data() + pos_, end - pos_);
            pos_ = end;
            if (pos_ >= text_.size()) return false;
            // The run stopped at a quote, a backslash or a raw control character. JSON does not
            // allow the last inside a string, so it fails below.
            const char ch = text_[pos_++];
            if (ch == '"') return true;
            if (ch != '\\' || !ReadEscape(out)) return false;
        }
        return false;
    }

    // Checks and passes over any JSON value (a member this record does not know).
    bool SkipValue(int depth) {
        // Counts the value about to be read: one at depth 64 is still accepted, one at 65 is
        // refused.
        if (depth > kMaxDepth) return false;
        SkipSpace();
        const char ch = Peek();
        if (ch == '"') {
            // A local rather than key_, so the key that the caller still holds stays intact.
            std::string ignored;
            return ReadString(ignored);
        }
        if (ch == '{') {
            return Members([&](std::string_view) { return SkipValue(depth + 1); });
        }
        if (ch == '[') {
            ++pos_;
            if (Expect(']')) return true;
            do {
                if (!SkipValue(depth + 1)) return false;
            } while (Expect(','));
            return Expect(']');
        }
        if (IsNumberStart()) {
            Number ignored;
            return ReadNumber(ignored);
        }
        return Literal("true") || Literal("false") || Literal("null");
    }

    std::string_view text_;
    size_t pos_ = 0;
    int level_ = -1;  // the level entry being read, or -1
    std::string key_;
    std::string shapeError_;
};

// --- values ---------------------------------------------------------------------------------

// The first field holding a value the game never writes, as "<field>: <what>", or "" when there
// is none: each such value is damage, or an edit that the derived values could not hold.
std::string NeverWritten(const SavedData& d) {
    // Gives "" for an acceptable value, otherwise text such as "_ExternalLevel: 0 is below 1".
    const auto below = [](const char* field, int value, int least) {
        return value < least ? std::string(field) + ": " + std::to_string(value) + " is below " +
                                   std::to_string(least)
                             : std::string();
    };
    // Both ends are inclusive: 1 and 46341 pass, while 0 and 46342 are refused.
    const auto upgrade = [&below](const char* field, int value) {
        if (value > SavedData::kMaxUpgradeLevel)
            return std::string(field) + ": " + std::to_string(value) + " is above " +
                   std::to_string(SavedData::kMaxUpgradeLevel);
        return below(field, value, 1);
    };
    // -0 is not below 0: a purchase that spends all the money may leave it.
    if (d._Money < 0) return "_Money: a negative amount";
    // All these checks run before the loop starts, and the first problem in this order is the one
    // returned. _BonusLevelInterval and _RatePopupState are not checked, so any 32-bit value
    // passes.
    for (const std::string& problem : {
             below("_LevelsCompleted", d._LevelsCompleted, 0),
             below("_ExternalLevel", d._ExternalLevel, 1),
             below("_BonusLevelCompleted", d._BonusLevelCompleted, 0),
             below("_NumberOfBonusCompleted", d._NumberOfBonusCompleted, 0),
             upgrade("_IncomeIncrementLevel", d._IncomeIncrementLevel),
             upgrade("_ShootCountIncrementLevel", d._ShootCountIncrementLevel),
             upgrade("_PostCountIncrementLevel", d._PostCountIncrementLevel),
             below("_LevelPassedSinceLastPopup", d._LevelPassedSinceLastPopup, 0),
         }) {
        if (!problem.empty()) return problem;
    }
    // Of an entry only the stars need a check here: ReadState has already limited the state, and
    // the rest are flags and text.
    for (size_t i = 0; i < d._CompleteLevels.size(); ++i) {
        if (d._CompleteLevels[i]._StarsAcquired < 0)
            return "_CompleteLevels[" + std::to_string(i) +
                   "]._StarsAcquired: " + std::to_string(d._CompleteLevels[i]._StarsAcquired) +
                   " is below 0";
    }
    return {};
}

}  // namespace

std::string SavedData::ToJsonText() const {
    std::string out;
    // An estimate that saves regrowing the string: 100 entries reserve 400 + 100 * 140 = 14400
    // bytes. Longer text still fits, since the string grows as needed.
    out.reserve(400 + _CompleteLevels.size() * 140);
    // A new field needs its key here and a branch in ReadRecord; without the branch its value
    // would be written but skipped on loading. If its range is limited, it needs a check in
    // NeverWritten too.
    out += "{\"_Money\":";
    AppendFloat(out, _Money);
    out += ",\"_LevelsCompleted\":";
    AppendInt(out, _LevelsCompleted);
    out += ",\"_ExternalLevel\":";
    AppendInt(out, _ExternalLevel);
    out += ",\"_BonusLevelCompleted\":";
    AppendInt(out, _BonusLevelCompleted);
    out += ",\"_NumberOfBonusCompleted\":";
    AppendInt(out, _NumberOfBonusCompleted);
    out += ",\"_BonusLevelInterval\":";
    AppendInt(out, _BonusLevelInterval);
    out += ",\"_IncomeIncrementLevel\":";
    AppendInt(out, _IncomeIncrementLevel);
    out += ",\"_ShootCountIncrementLevel\":";
    AppendInt(out, _ShootCountIncrementLevel);
    out += ",\"_PostCountIncrementLevel\":";
    AppendInt(out, _PostCountIncrementLevel);
    out += ",\"_RatePopupState\":";
    AppendInt(out, _RatePopupState);
    out += ",\"_LevelPassedSinceLastPopup\":";
    AppendInt(out, _LevelPassedSinceLastPopup);
    out += ",\"_CompleteLevels\":";
    out += '[';
    for (size_t i = 0; i < _CompleteLevels.size(); ++i) {
        // Commas go only between entries, so an empty list is written as [].
        if (i > 0) out += ',';
        AppendLevel(out, _CompleteLevels[i]);
    }
    out += "]}";
    return out;
}

host::Result<SavedData> SavedData::FromJsonText(std::string_view text) {
    host::Result<SavedData> read = RecordReader(text).Read();
    if (!read.ok()) return read;
    // Runs on the finished record, so a syntax or shape error anywhere in the text is reported
    // before a value out of the game's range.
    const std::string never = NeverWritten(read.value());
    if (!never.empty()) return host::Failure{never + ", which the game never writes"};
    return read;
}

host::Result<SavedData> SavedData::FromJson(const nlohmann::json& json) {
    if (!json.is_object()) return host::Failure{"expected a JSON object"};
    // Invalid UTF-8 is replaced by U+FFFD, where the default handler would throw. Nesting deeper
    // than 64 levels is still refused, although the value is already parsed.
    return FromJsonText(json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

bool host::FieldTraits<SavedData>::Read(SavedData& v, const nlohmann::json& j, host::LoadContext&,
                                        std::string& err) {
    host::Result<SavedData> read = SavedData::FromJson(j);
    if (!read.ok()) {
        err = read.error();
        return false;
    }
    // Assigned only after success, so a failed read leaves v as it was.
    v = std::move(read).value();
    return true;
}
