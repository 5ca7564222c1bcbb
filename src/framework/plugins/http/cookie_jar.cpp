/*
 * Keeps one libcurl share handle so that every easy handle attached to it uses the same cookies,
 * DNS cache and TLS sessions. libcurl locks each kind of data through lock and unlock. load reads
 * a Netscape cookie file into the share, and serialize reads the share back out as text. save
 * writes that text to a private file only when it differs from the last text loaded or saved.
 */
#include "cookie_jar.hpp"

#include "framework/core/private_file.hpp"
#include "transfer.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

namespace zelm::http {
namespace {

using EasyPtr = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;

// A short-lived easy handle bound to the share. Cookie-list options set through it act on the
// shared store.
EasyPtr easy_on(CookieJar& jar) {
    EasyPtr easy(curl_easy_init(), &curl_easy_cleanup);
    // An empty cookie file switches the cookie engine on without reading a file.
    curl_easy_setopt(easy.get(), CURLOPT_COOKIEFILE, "");
    jar.attach(easy.get());
    return easy;
}

}  // namespace

// The comma operator runs ensure_curl_ready before curl_share_init, so the share is never created
// before libcurl is ready.
CookieJar::CookieJar(std::filesystem::path file) : file_(std::move(file)), share_((ensure_curl_ready(), curl_share_init())) {
    curl_share_setopt(share_, CURLSHOPT_LOCKFUNC, &CookieJar::lock);
    curl_share_setopt(share_, CURLSHOPT_UNLOCKFUNC, &CookieJar::unlock);
    curl_share_setopt(share_, CURLSHOPT_USERDATA, this);
    // Cookies, DNS and TLS sessions are shared across every easy handle given to attach.
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
}

CookieJar::~CookieJar() { curl_share_cleanup(share_); }

// Both shared and exclusive access take the same mutex for that kind of data, so access is always
// exclusive.
void CookieJar::lock(CURL*, curl_lock_data data, curl_lock_access, void* self) {
    static_cast<CookieJar*>(self)->locks_[data].lock();
}

void CookieJar::unlock(CURL*, curl_lock_data data, void* self) {
    static_cast<CookieJar*>(self)->locks_[data].unlock();
}

void CookieJar::attach(CURL* easy) { curl_easy_setopt(easy, CURLOPT_SHARE, share_); }

// A missing file is treated as an empty jar. Only a file that exists but cannot be opened is an
// error.
Result<void> CookieJar::load() {
    std::ifstream in(file_);
    if (!in) {
        if (std::filesystem::exists(file_)) return make_error("cannot read " + file_.string());
        return {};
    }
    auto easy = easy_on(*this);
    std::string line;
    while (std::getline(in, line)) {
        // Netscape lines; "#HttpOnly_" lines are cookies, other "#" lines comments.
        if (line.empty() || (line.front() == '#' && !line.starts_with("#HttpOnly_"))) continue;
        // Passing a Netscape line through CURLOPT_COOKIELIST adds that cookie to the shared store.
        curl_easy_setopt(easy.get(), CURLOPT_COOKIELIST, line.c_str());
    }
    // Recording the loaded state means a save right after load writes nothing.
    std::lock_guard guard(save_mutex_);
    saved_ = serialize();
    return {};
}

std::string CookieJar::serialize() {
    auto easy = easy_on(*this);
    curl_slist* cookies = nullptr;
    curl_easy_getinfo(easy.get(), CURLINFO_COOKIELIST, &cookies);
    std::string text = "# Netscape HTTP Cookie File\n";
    for (auto* item = cookies; item; item = item->next) text.append(item->data).push_back('\n');
    curl_slist_free_all(cookies);
    return text;
}

// The save is skipped when nothing changed and the file exists. saved_ moves forward only after
// the write succeeds, so a failed write is retried on the next save.
Result<void> CookieJar::save() {
    std::lock_guard guard(save_mutex_);
    auto text = serialize();
    if (text == saved_ && std::filesystem::exists(file_)) return {};
    if (auto written = write_private_file(file_, text); !written) return written;
    saved_ = std::move(text);
    return {};
}

}  // namespace zelm::http
