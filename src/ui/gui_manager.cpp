/*
 * Implements the menu operations on three global services: time scale, preferences and links. The
 * link operations all go through Open, which handles a missing address in one place, so an
 * unconfigured build still has working controls that merely log.
 */
#include "ui/gui_manager.h"

#include "host/core/engine.h"
#include "host/core/log.h"
#include "host/core/time.h"
#include "host/io/prefs.h"
#include "host/platform/link_service.h"
#include "host/platform/platform.h"

// The build passes each link as a string literal; a build configured without it gets "".
#ifndef VIRALRUSH_PLAY_STORE_URL
#define VIRALRUSH_PLAY_STORE_URL ""
#endif
#ifndef VIRALRUSH_APP_STORE_URL
#define VIRALRUSH_APP_STORE_URL ""
#endif
#ifndef VIRALRUSH_PRIVACY_POLICY_URL
#define VIRALRUSH_PRIVACY_POLICY_URL ""
#endif
#ifndef VIRALRUSH_INSTAGRAM_PAGE_URL
#define VIRALRUSH_INSTAGRAM_PAGE_URL ""
#endif

// Copies the build's links in as defaults. An empty one is a valid state here and is dealt with
// only when its control is used.
GUIManager::GUIManager()
    : _PlayStoreURL(VIRALRUSH_PLAY_STORE_URL),
      _AppStoreURL(VIRALRUSH_APP_STORE_URL),
      _PrivacyPolicyURL(VIRALRUSH_PRIVACY_POLICY_URL),
      _InstagramPageURL(VIRALRUSH_INSTAGRAM_PAGE_URL) {}

void GUIManager::PauseGame() {
    host::Time::SetTimeScale(0);
}

void GUIManager::ResumeGame() {
    host::Time::SetTimeScale(1);
}

void GUIManager::ResetEverything() {
    // Cleared before the reload, so that the new scene finds no old preferences when it starts.
    host::Prefs::Current().DeleteAll();
    // Lifts a PauseGame still in force; the menu may have stopped time before the reset was
    // chosen.
    host::Time::SetTimeScale(1);
    host::Engine::Current().ReloadCurrentScene();
}

void GUIManager::OpenPrivacyPolicy() {
    Open(_PrivacyPolicyURL, "privacy policy");
}

void GUIManager::RateUs() {
    // There is no default case: a platform kind added later opens nothing until it gets a case of
    // its own.
    switch (host::Platform::Current().Kind()) {
        case host::PlatformKind::IOS:
        case host::PlatformKind::Desktop:
            Open(_AppStoreURL, "iOS store");
            return;
        case host::PlatformKind::Android:
            Open(_PlayStoreURL, "Android store");
            return;
    }
}

void GUIManager::OpenInstagramPage() {
    Open(_InstagramPageURL, "social-network page");
}

// The text in `what` goes only into the log line, so it can be reworded without affecting which
// link opens.
void GUIManager::Open(const std::string& url, const char* what) {
    if (url.empty()) {
        host::Log::Warning(std::string("no ") + what + " link in this build; nothing opened");
        return;
    }
    host::LinkService::Current().OpenURL(url);
}

void GUIManager::Describe(host::TypeBuilder<GUIManager>& t) {
    t.Field("_PlayStoreURL", &GUIManager::_PlayStoreURL);
    t.Field("_AppStoreURL", &GUIManager::_AppStoreURL);
    t.Field("_PrivacyPolicyURL", &GUIManager::_PrivacyPolicyURL);
    t.Field("_InstagramPageURL", &GUIManager::_InstagramPageURL);
    t.Operation("PauseGame", &GUIManager::PauseGame);
    t.Operation("ResumeGame", &GUIManager::ResumeGame);
    t.Operation("ResetEverything", &GUIManager::ResetEverything);
    t.Operation("OpenPrivacyPolicy", &GUIManager::OpenPrivacyPolicy);
    t.Operation("RateUs", &GUIManager::RateUs);
    t.Operation("OpenInstagramPage", &GUIManager::OpenInstagramPage);
    t.Operation("AnimateConfirmPanel", &GUIManager::AnimateConfirmPanel);
}
