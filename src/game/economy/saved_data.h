// The player's saved progress: the record that the save component keeps in memory and writes,
// as compact JSON, into the encrypted save file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/economy/level_state.h"
#include "host/core/field_traits.h"
#include "host/core/result.h"

// Fields in declaration order, which is also the order of the keys in the file. Each key is the
// field's name, leading underscore included.
struct SavedData {
    // One entry of the level list; stored only (nothing in the game reads it yet).
    struct LevelDetails {
        LevelState _UnlockState = LevelState::Unlocked;  // stored as its number
        std::string _ContentID;                          // "" when the entry has no text
        int _StarsAcquired = 0;
        bool _IsLevelCompleted = false;
        bool _IsLockedAsPremium = false;
        bool _IsLockedAsVideoAd = false;

        bool operator==(const LevelDetails&) const = default;
    };

    // The number of entries a load adds when it finds the level list empty.
    static constexpr int kDefaultLevelCount = 100;
    // The highest upgrade level: the last L for which L * (L - 1), the core of the cost
    // formula, fits in 32 bits. A purchase never raises a level past it.
    static constexpr int kMaxUpgradeLevel = 46341;

    float _Money = 0;                           // changed only through the HUD's AddMoney
    int _LevelsCompleted = 0;                   // highest external level reached
    int _ExternalLevel = 1;                     // the external level to play
    int _BonusLevelCompleted = 0;               // stored only
    int _NumberOfBonusCompleted = 0;            // stored only
    int _BonusLevelInterval = 4;                // stored only
    int _IncomeIncrementLevel = 1;              // level of the income upgrade
    int _ShootCountIncrementLevel = 1;          // level of the shoot-count upgrade
    int _PostCountIncrementLevel = 1;           // level of the post-count upgrade
    int _RatePopupState = 1;                    // stored only (the rate popup uses the preferences)
    int _LevelPassedSinceLastPopup = 1;         // stored only
    std::vector<LevelDetails> _CompleteLevels;  // stored only

    bool operator==(const SavedData&) const = default;

    // The compact JSON text (no white space, only printable ASCII apart from the bytes of
    // non-ASCII text, which the encryption turns into '?'), keys in declaration order. _Money is
    // written as the shortest decimal that reads back as the same float, with ".0" on whole numbers
    // (0 as 0.0, 0.1f as 0.1). _ContentID bytes pass through as they are (JSON escapes aside).
    std::string ToJsonText() const;

    // Reads a record from JSON text: one object, any white space. Absent keys keep their
    // construction defaults and unknown keys are ignored; numbers may take any JSON number form,
    // but an integer field must hold a whole number in the 32-bit range, _Money a finite float, the
    // flags booleans, _UnlockState one of the three states and _ContentID a string (or null, read
    // as ""). Anything else is an error that names the field, e.g.
    // "_CompleteLevels[2]._StarsAcquired: expected a whole number". Broken JSON is reported with
    // the byte where it breaks, never with its content (the plain save). Nesting deeper than 64
    // levels is refused. So is a value the game never writes, naming the field: negative money
    // or counts (_LevelsCompleted, the two bonus counts, _LevelPassedSinceLastPopup,
    // _StarsAcquired), an _ExternalLevel below 1, an upgrade level outside 1 to
    // kMaxUpgradeLevel.
    static host::Result<SavedData> FromJsonText(std::string_view text);
    // The same rules for a JSON value that is already parsed (scene data).
    static host::Result<SavedData> FromJson(const nlohmann::json& json);
};

// Scene data gives a SavedData in the same JSON form as the save file.
template <>
struct host::FieldTraits<SavedData> : host::PlainCopy<SavedData> {
    static const char* Name() { return "SavedData"; }
    static bool Read(SavedData& v, const nlohmann::json& j, host::LoadContext&, std::string& err);
};
