#pragma once

#include <curl/curl.h>

#include <array>
#include <filesystem>
#include <mutex>
#include <string>

#include "framework/core/result.hpp"

namespace zelm::http {

// The cookies every request of the plugin shares, kept in one file so that a
// signed-in session outlives a restart. The file holds session cookies, so it
// is written readable by its owner only, and replaced atomically.
class CookieJar {
public:
    explicit CookieJar(std::filesystem::path file);
    ~CookieJar();
    CookieJar(const CookieJar&) = delete;
    CookieJar& operator=(const CookieJar&) = delete;

    // Reads the file when it exists; a missing file is an empty jar.
    Result<void> load();
    // Writes the jar when its cookies changed since the last load or save.
    Result<void> save();

    // Lets an easy handle read and store cookies here.
    void attach(CURL* easy);
    const std::filesystem::path& file() const { return file_; }

private:
    static void lock(CURL*, curl_lock_data data, curl_lock_access, void* self);
    static void unlock(CURL*, curl_lock_data data, void* self);
    std::string serialize();

    std::filesystem::path file_;
    CURLSH* share_;
    std::array<std::mutex, CURL_LOCK_DATA_LAST> locks_;
    std::mutex save_mutex_;
    std::string saved_;
};

}  // namespace zelm::http
