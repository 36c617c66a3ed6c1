/*
 * Checks which links are passed to the backend and how the others are refused. Each row of the
 * table names either a link that must arrive unchanged or a fragment of the message its refusal
 * must log. The last test covers the service that answers when no backend is set up: it logs the
 * link instead of opening it.
 */
#include "host/platform/link_service.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/headless/simulated_links.h"
#include "host/core/log.h"
#include "host/core/trace.h"

namespace {

TEST(LinkService, OnlyWellFormedAbsoluteLinksAreHandedOn) {
    struct Case {
        std::string url;
        const char* problem;  // a fragment of the refusal, or nullptr when opened
    };
    const Case cases[] = {
        {"https://example.com/privacy", nullptr},
        {"market://details?id=com.example.game", nullptr},
        {"itms-apps://apps.apple.com/app/id123", nullptr},
        {"", "empty"},
        {"example.com/page", "no scheme"},
        {"://example.com", "no scheme"},
        {"1http://example.com", "start with a letter"},
        {"ht_tp://example.com", "invalid character"},
        {"https://exa mple.com", "space or a control character"},
        {"https://example.com/\nInjected", "space or a control character"},
        {"mailto:", "nothing after its scheme"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // Built anew for each case, so the counts below belong to this link alone.
        host::LogCapture log;
        host::TraceCapture trace;
        headless::SimulatedLinks links;
        links.OpenURL(c.url);
        if (c.problem == nullptr) {
            EXPECT_EQ(links.opened(), std::vector<std::string>{c.url});
            // An ASSERT, because the next line reads element 0 and must not run on an empty list.
            ASSERT_EQ(trace.Count("link"), 1);
            EXPECT_EQ(trace.Named("link")[0]["url"], c.url);
            EXPECT_EQ(log.Count(host::LogLevel::Warning), 0);
        } else {
            // A refusal must leave no opened link and no trace event, only the log message.
            EXPECT_TRUE(links.opened().empty());
            EXPECT_EQ(trace.Count("link"), 0);
            EXPECT_TRUE(log.Contains(c.problem));
            EXPECT_TRUE(log.Contains("refused"));
        }
    }
}

TEST(LinkService, WithoutABackendTheLinkIsLoggedAndNotOpened) {
    host::LogCapture log;
    host::LinkService::Current().OpenURL("https://example.com");
    EXPECT_TRUE(log.Contains("not opened: https://example.com"));
}

}  // namespace
