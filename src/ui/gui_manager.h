// The operations behind the settings menu: pause and resume, the reset of every preference, and
// the outward links (privacy policy, the store page to rate the game, the maker's social-network
// profile). Each is a parameterless operation that scene data binds to a menu control.
#pragma once

#include <string>

#include "host/core/component.h"
#include "host/core/registry.h"

class GUIManager : public host::Component {
  public:
    // Each link starts as this build's value (CMake cache variables VIRALRUSH_PLAY_STORE_URL,
    // VIRALRUSH_APP_STORE_URL, VIRALRUSH_PRIVACY_POLICY_URL, VIRALRUSH_INSTAGRAM_PAGE_URL; empty
    // unless given) and scene data may replace it.
    std::string _PlayStoreURL;      // the Android store app's page of the game
    std::string _AppStoreURL;       // the iOS store app's page of the game
    std::string _PrivacyPolicyURL;  // web address of the privacy policy
    std::string _InstagramPageURL;  // the maker's profile in the social-network app

    GUIManager();

    // Global time scale exactly 0 / back to 1. The HUD's own pause button goes through the game
    // controller instead, which lets time crawl at 0.01.
    void PauseGame();
    void ResumeGame();
    // Empties the whole preference store (tutorial flags, the sound and vibration switches, the
    // rate popup counters, the leaderboard rank), puts time back to normal and reloads the scene.
    // The save file is left alone, so level, money and upgrades stay; the reloaded scene reads the
    // cleared preferences (all switches on) and its load sets the tap tutorial flag again once a
    // level has been completed.
    void ResetEverything();
    void OpenPrivacyPolicy();
    // iOS and the desktop open _AppStoreURL, Android _PlayStoreURL.
    void RateUs();
    void OpenInstagramPage();
    // Kept for the menu's bindings; a confirm step before the reset is not part of this menu.
    void AnimateConfirmPanel() {}

    static void Describe(host::TypeBuilder<GUIManager>& t);

  private:
    // Hands `url` to the system's link handler; an empty one (a build without that link) is
    // refused with a log line naming `what`.
    static void Open(const std::string& url, const char* what);
};
