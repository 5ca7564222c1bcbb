/*
 * Decides whether a page may capture media devices. The page URL is reduced to its origin, and the
 * request passes when any grant matches that origin exactly, allows the requested frame and
 * includes every device asked for. The program's grants are built once, on first use.
 */
#include "framework/policy/media_capture.hpp"

#include <algorithm>

#include "framework/policy/acl.hpp"
#include "framework/policy/url.hpp"

namespace zelm::policy {

namespace {

// An unparsable page gives an empty origin, which media_capture_allowed refuses.
std::string origin_of_page(std::string_view page) {
    auto url = parse_url(page);
    return url ? url->origin() : std::string();
}

bool covers(const MediaCaptureGrant& grant, const MediaCaptureRequest& request, const std::string& origin) {
    // A grant with an empty origin matches nothing.
    if (grant.origin.empty() || grant.origin != origin) return false;
    if (grant.top_frame_only && !request.top_frame) return false;
    return std::ranges::all_of(request.devices, [&](CaptureDevice device) {
        return std::ranges::find(grant.devices, device) != grant.devices.end();
    });
}

}  // namespace

bool media_capture_allowed(std::span<const MediaCaptureGrant> grants, const MediaCaptureRequest& request) {
    if (request.devices.empty()) return false;
    const std::string origin = origin_of_page(request.page);
    if (origin.empty()) return false;
    return std::ranges::any_of(grants, [&](const MediaCaptureGrant& grant) { return covers(grant, request, origin); });
}

std::span<const MediaCaptureGrant> app_media_capture_grants() {
    static const std::vector<MediaCaptureGrant> grants{
        {{CaptureDevice::microphone}, app_permissions().local_origin, true},
    };
    return grants;
}

}  // namespace zelm::policy
