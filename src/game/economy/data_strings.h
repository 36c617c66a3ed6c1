// The key texts of the preference store (integers under text keys). Absent keys read as the
// default the caller passes; the whole store is cleared by the settings reset, the save file not.
#pragma once

struct DataStrings {
    static constexpr const char* _SaveDataString = "SaveData";           // no reader or writer
    static constexpr const char* _LastScrollPos = "LastScrollPosition";  // no reader or writer
    // The new external level, written at the move to the next level; never read.
    static constexpr const char* _Level = "Level";
    // 1 = tap tutorial done: set by the HUD when it completes and by every save load whose
    // _LevelsCompleted is above 0.
    static constexpr const char* _TapTutorial = "TapTutorial";
    static constexpr const char* _TapReleaseTutorial = "TapReleaseTutorial";        // 1 = done
    static constexpr const char* _CameFromPreviousLevel = "CameFromPreviousLevel";  // unused
    static constexpr const char* _Money = "Money";                        // unused; money is saved
    static constexpr const char* _UnlockedVehicles = "UnlockedVehicles";  // unused
    // Read at level set-up with default 1; never written.
    static constexpr const char* _RatePopupState = "RatePopupState";
    // Read (default 0) and written at level set-up.
    static constexpr const char* _LevelPassedSinceLastPopup = "LevelPassedSinceLastPopup";
    static constexpr const char* _MusicVolume = "MusicVolume";  // 1 = on (default), 0 = off
    static constexpr const char* _SFXVolume = "SFXVolume";      // 1 = on (default), 0 = off
    static constexpr const char* _Vibrations = "Vibrations";    // 1 = on (default), 0 = off
    static constexpr const char* _ContentIDModified = "ContentIDModified";  // unused
    static constexpr const char* _OpenShopNextTime = "OpenShopNextTime";    // unused
    static constexpr const char* _OpenStarRerquirementPanel =
        "OpenStarRerquirementPanel";                                    // unused
    static constexpr const char* _SpeedLevel = "SpeedLevel";            // unused
    static constexpr const char* _MultiplierLevel = "MultiplierLevel";  // unused
    // The leaderboard rank, read and written by the leaderboard.
    static constexpr const char* _Rank = "Rank";
    // The level on whose start screen the leaderboard last showed itself (written there), so a
    // retried level does not show it again.
    static constexpr const char* _LeaderboardShownLevel = "LeaderboardShownLevel";
};
