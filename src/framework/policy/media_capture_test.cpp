/*
 * Checks media_capture_allowed against the program's own grants and a hand-made one. Origins must
 * match exactly, so a longer host, another port or another scheme is refused. Subframes, devices
 * outside the grant and requests for no device are refused as well.
 */
#include "framework/policy/media_capture.hpp"

#include <gtest/gtest.h>

namespace zelm::policy {
namespace {

using enum CaptureDevice;

// Paths do not matter: the bare origin and a deep chat path both pass, since only the origin is
// compared. about:blank and the empty page fail because they give no origin.
TEST(MediaCapture, OnlyTheAppsTopFrameGetsTheMicrophone) {
    struct Case {
        const char* name;
        MediaCaptureRequest request;
        bool allowed;
    };
    const Case cases[] = {
        {"app page, microphone", {{microphone}, "zelm-app://localhost/chat/agt_1", true}, true},
        {"app origin as given", {{microphone}, "zelm-app://localhost", true}, true},
        {"app page in a subframe", {{microphone}, "zelm-app://localhost/", false}, false},
        {"camera", {{camera}, "zelm-app://localhost/", true}, false},
        {"microphone and camera", {{microphone, camera}, "zelm-app://localhost/", true}, false},
        {"screen", {{display}, "zelm-app://localhost/", true}, false},
        {"nothing asked", {{}, "zelm-app://localhost/", true}, false},
        {"remote console page", {{microphone}, "https://agent-1.console.example.test/", true}, false},
        {"loopback page", {{microphone}, "http://127.0.0.1:4173/", true}, false},
        {"look-alike host", {{microphone}, "zelm-app://localhost.evil.test/", true}, false},
        {"other port", {{microphone}, "zelm-app://localhost:8080/", true}, false},
        {"other scheme", {{microphone}, "https://localhost/", true}, false},
        {"no page yet", {{microphone}, "", true}, false},
        {"not a URL", {{microphone}, "about:blank", true}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(media_capture_allowed(app_media_capture_grants(), c.request), c.allowed) << c.name;
    }
}

// A grant with top_frame_only false admits a subframe. One device outside the grant fails the
// whole request even in the top frame, and an empty grant list refuses everything.
TEST(MediaCapture, AGrantMustCoverEveryDeviceAndMayAdmitSubframes) {
    const MediaCaptureGrant grants[] = {{{microphone, camera}, "https://meet.example.test", false}};
    EXPECT_TRUE(media_capture_allowed(grants, {{microphone, camera}, "https://meet.example.test/room", false}));
    EXPECT_FALSE(media_capture_allowed(grants, {{microphone, display}, "https://meet.example.test/room", true}));
    EXPECT_FALSE(media_capture_allowed({}, {{microphone}, "https://meet.example.test/", true}));
}

}  // namespace
}  // namespace zelm::policy
