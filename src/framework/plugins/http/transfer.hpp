#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "framework/core/result.hpp"

namespace zelm::http {

class CookieJar;

using Headers = std::vector<std::pair<std::string, std::string>>;
using Bytes = std::vector<std::uint8_t>;

inline constexpr const char* kRequestCancelled = "Request cancelled";

// Initialises libcurl once per process; every user of curl calls it first.
void ensure_curl_ready();

struct RequestSpec {
    std::string method = "GET";
    std::string url;
    Headers headers;
    std::optional<Bytes> body;
    // Empty: follow up to the default limit; 0: never follow.
    std::optional<std::uint32_t> max_redirections;
    // Asked before each redirect is followed, with the absolute URL it leads
    // to; a refusal text fails the transfer with that text, before anything
    // (headers, body) goes to the new place.
    std::function<std::optional<std::string>(const std::string& url)> redirect_refusal;
    std::optional<std::uint64_t> connect_timeout_ms;
    // "" connects directly.
    std::string proxy;
    std::string no_proxy;

    // Settings of the host, never of the page.
    std::shared_ptr<CookieJar> cookies;
    std::filesystem::path extra_ca_file;  // trusted besides the system's CAs
    bool verify_tls = true;
    std::optional<std::uint64_t> max_body_bytes;
    // A transfer that receives nothing for this long fails.
    std::optional<std::uint32_t> stall_timeout_s;
};

struct ResponseHead {
    long status = 0;
    std::string status_text;
    std::string url;  // after redirects
    Headers headers;

    std::optional<std::string> header(std::string_view name) const;
};

struct Chunk {
    Bytes data;
    bool end = false;
};

// One HTTP request, run on a thread of its own. The head is announced as soon
// as the final response's headers are in (a streamed body may take long
// after that); the body is queued in chunks, and the transfer waits while the
// reader lags too far behind. The thread keeps the transfer alive while it
// runs; an owner that must outlive it (curl and TLS state included) calls stop().
class Transfer : public std::enable_shared_from_this<Transfer> {
public:
    using HeadCallback = std::function<void(Result<ResponseHead>)>;
    using ChunkCallback = std::function<void(Result<Chunk>)>;

    static std::shared_ptr<Transfer> start(RequestSpec spec);
    ~Transfer();

    // Calls back once the head is known, at once when it already is.
    void on_head(HeadCallback callback);
    // Calls back with the next part of the body; the last one has end set.
    void read(ChunkCallback callback);
    // Aborts the request: a waiting head or read fails with "Request cancelled".
    void cancel();
    // Drops the rest of the body.
    void drop_body();
    // Cancels, then waits until the thread has cleaned up its curl handle and
    // ended. From the transfer's own thread (a callback) it only cancels.
    void stop();
    // True once the end of the body was handed out or the transfer failed.
    bool finished() const;
    // True once the thread has let go of its curl handle.
    bool ended() const { return ended_.load(); }

    // Blocking forms for callers on their own threads.
    Result<ResponseHead> wait_head();
    Result<Bytes> read_all();

private:
    Transfer() = default;
    void run(RequestSpec spec);
    static std::size_t on_header_line(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t on_body(char* data, std::size_t size, std::size_t count, void* self);
    static int on_progress(void* self, long long, long long, long long, long long);
    void publish_head(Result<ResponseHead> head, std::unique_lock<std::mutex>& lock);
    void flush_reads(std::unique_lock<std::mutex>& lock);
    bool take_chunk(Result<Chunk>& out);

    std::thread thread_;
    std::mutex join_mutex_;  // stop() may come from several owners at once
    std::atomic<bool> ended_{false};
    void* easy_ = nullptr;
    std::optional<std::uint32_t> max_redirections_;
    std::function<std::optional<std::string>(const std::string& url)> redirect_refusal_;
    std::optional<std::uint64_t> max_body_bytes_;
    std::shared_ptr<CookieJar> cookies_;
    std::optional<std::chrono::seconds> stall_timeout_;

    mutable std::mutex mutex_;
    std::condition_variable space_;
    ResponseHead pending_head_;  // headers of the response being received
    std::optional<Result<ResponseHead>> head_;
    std::vector<HeadCallback> head_waiters_;
    std::deque<Bytes> chunks_;
    std::size_t buffered_ = 0;
    std::uint64_t received_ = 0;
    std::chrono::steady_clock::time_point last_activity_;
    std::deque<ChunkCallback> readers_;
    bool done_ = false;
    std::optional<Error> failure_;
    bool cancelled_ = false;
    bool body_dropped_ = false;
    bool end_delivered_ = false;
};

}  // namespace zelm::http
