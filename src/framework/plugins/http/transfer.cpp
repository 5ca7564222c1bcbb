/*
 * Runs one HTTP request through a libcurl easy handle on a thread the transfer owns and hands the
 * outcome to callers through callbacks. start() copies the limits out of the spec, then run()
 * configures curl and blocks in curl_easy_perform, while curl's header, write and progress
 * callbacks fill shared state under mutex_: first pending_head_ until the final head is published,
 * then chunks_ for the body. Consumers register with on_head() and read(); publish_head() and
 * flush_reads() match them with results and call them with the mutex released. cancel(),
 * drop_body() and the limits become a short or nonzero return from a curl callback, which makes
 * curl abort, after which run() publishes the failure that was recorded.
 */
#include "transfer.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <thread>

#include "cookie_jar.hpp"

namespace zelm::http {
namespace {

// How much body the transfer may hold for a slow reader before it waits.
constexpr std::size_t kMaxBuffered = 4u << 20;
// The most handed out by one read; larger queues go out over several reads.
constexpr std::size_t kMaxChunk = 1u << 20;
// Used when the spec leaves max_redirections empty; the header callback applies the same default,
// so both agree on whether curl will follow a Location.
constexpr std::uint32_t kDefaultRedirects = 10;

// Strips whitespace at both ends, including the CR LF curl leaves on header lines; the cast to
// unsigned char keeps std::isspace defined for bytes above 127.
std::string trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return std::string(text);
}

// ASCII case-insensitive comparison, used for header names.
bool iequals(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// curl follows a Location header on any 3xx answer, not only on the codes
// that name a redirect, so each of them is a hop to check.
bool may_redirect(long status) { return status >= 300 && status <= 399; }

// Where a Location header leads from the URL that answered it; empty when
// it cannot be resolved (curl would not follow it either).
std::string redirect_target(const char* from, const std::string& location) {
    CURLU* url = curl_url();
    std::string out;
    if (url && curl_url_set(url, CURLUPART_URL, from, 0) == CURLUE_OK &&
        curl_url_set(url, CURLUPART_URL, location.c_str(), CURLU_URLENCODE) == CURLUE_OK) {
        char* text = nullptr;
        if (curl_url_get(url, CURLUPART_URL, &text, 0) == CURLUE_OK && text) {
            out = text;
            curl_free(text);
        }
    }
    curl_url_cleanup(url);
    return out;
}

}  // namespace

void ensure_curl_ready() {
    // curl's global set-up is not safe to race with the first transfers.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Returns the first header whose name matches, ignoring case; later duplicates such as repeated
// Set-Cookie lines are not reachable through it.
std::optional<std::string> ResponseHead::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (iequals(key, name)) return value;
    }
    return std::nullopt;
}

// The spec fields the curl callbacks need are copied onto the transfer before the thread starts,
// so the callbacks never touch the spec that run() owns.
std::shared_ptr<Transfer> Transfer::start(RequestSpec spec) {
    ensure_curl_ready();
    std::shared_ptr<Transfer> transfer(new Transfer());
    transfer->max_redirections_ = spec.max_redirections;
    transfer->redirect_refusal_ = spec.redirect_refusal;
    transfer->max_body_bytes_ = spec.max_body_bytes;
    transfer->cookies_ = spec.cookies;
    if (spec.stall_timeout_s) transfer->stall_timeout_ = std::chrono::seconds(*spec.stall_timeout_s);
    transfer->last_activity_ = std::chrono::steady_clock::now();
    // The lambda holds its own shared_ptr, so the transfer lives at least until run() returns even
    // when the caller drops its pointer right away.
    transfer->thread_ = std::thread([transfer, spec = std::move(spec)]() mutable { transfer->run(std::move(spec)); });
    return transfer;
}

Transfer::~Transfer() {
    if (!thread_.joinable()) return;
    // The last reference goes either with the thread's own, as its function
    // returns, or elsewhere after that; only then is there one to wait for.
    if (thread_.get_id() == std::this_thread::get_id()) {
        // Joining its own thread would throw, so the thread is let go to finish the few steps left
        // after run() returns.
        thread_.detach();
    } else {
        thread_.join();
    }
}

// Runs on the transfer's own thread: builds the request on one easy handle, blocks in
// curl_easy_perform while the callbacks stream results out, then publishes any failure or a still
// missing head, serves waiting readers and frees the curl state.
void Transfer::run(RequestSpec spec) {
    CURL* easy = curl_easy_init();
    easy_ = easy;
    curl_slist* headers = nullptr;
    bool has_expect = false;
    for (const auto& [name, value] : spec.headers) {
        // A header with an empty value goes as "Name;", which tells curl to send it with nothing
        // after the colon; "Name:" would remove the header instead.
        auto line = value.empty() ? name + ";" : name + ": " + value;
        headers = curl_slist_append(headers, line.c_str());
        has_expect = has_expect || iequals(name, "expect");
    }
    // Without this curl waits for a "100 Continue" before larger uploads.
    if (!has_expect) headers = curl_slist_append(headers, "Expect:");

    // curl writes a readable error here during perform; the buffer lives in this frame, which
    // outlasts every use of the handle.
    char error_text[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(easy, CURLOPT_URL, spec.url.c_str());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error_text);
    // Keeps curl from using signals for timeouts, which matters when several threads run transfers
    // at once.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    // An empty string offers every encoding curl supports and makes it decode the body, so on_body
    // and the size cap see decoded bytes.
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);

    // POST needs no branch of its own: setting POSTFIELDS below already makes curl send a POST.
    if (spec.method == "GET") {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else if (spec.method == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else if (spec.method != "POST") {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, spec.method.c_str());
    }
    // curl does not copy POSTFIELDS; spec.body stays alive in this frame until perform returns.
    // Combined with CUSTOMREQUEST this also sends the body for methods such as PUT.
    if (spec.body) {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(spec.body->size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, spec.body->data());
    } else if (spec.method == "POST") {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t{0});
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, "");
    }

    // Example: max_redirections 3 gives FOLLOWLOCATION on with MAXREDIRS 3, and a fourth hop makes
    // curl fail; 0 turns following off, so a 3xx comes back as the final head.
    auto redirects = spec.max_redirections.value_or(kDefaultRedirects);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, redirects > 0 ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(redirects));
    if (spec.connect_timeout_ms) {
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(*spec.connect_timeout_ms));
    }
    // Always set, so that curl never reads proxy variables on its own.
    curl_easy_setopt(easy, CURLOPT_PROXY, spec.proxy.c_str());
    curl_easy_setopt(easy, CURLOPT_NOPROXY, spec.no_proxy.c_str());
    if (!spec.extra_ca_file.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, spec.extra_ca_file.c_str());
    if (!spec.verify_tls) {
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 0L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 0L);
        curl_easy_setopt(easy, CURLOPT_PROXY_SSL_VERIFYPEER, 0L);
        curl_easy_setopt(easy, CURLOPT_PROXY_SSL_VERIFYHOST, 0L);
    }
    if (spec.cookies) {
        // An empty COOKIEFILE turns on curl's cookie engine without reading any file.
        curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
        spec.cookies->attach(easy);
    }

    // All three callbacks get this raw pointer; it stays valid because the thread's own shared_ptr
    // keeps the transfer alive until run() returns.
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::on_header_line);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::on_body);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    // Progress callbacks are off by default; turning them on makes on_progress run periodically
    // even while no data arrives, which is what lets the stall timeout and cancellation act on an
    // idle connection.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Transfer::on_progress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);

    CURLcode code = curl_easy_perform(easy);
    if (spec.cookies) (void)spec.cookies->save();

    std::unique_lock lock(mutex_);
    done_ = true;
    // A failure recorded earlier by a callback (size cap, stall, refused redirect, cancel) keeps
    // its own text; only otherwise does curl's code become one, with the error buffer appended
    // when it says more than curl's generic message.
    if (code != CURLE_OK && !failure_) {
        std::string text = curl_easy_strerror(code);
        if (error_text[0] && text != error_text) text += ": " + std::string(error_text);
        failure_ = Error(cancelled_ ? std::string(kRequestCancelled) : "error sending request for url (" + spec.url + "): " + text);
    }
    // A head not yet published is published now: the failure if there is one, else the headers
    // collected so far with the last status and URL curl saw.
    if (!head_) {
        if (failure_) {
            publish_head(*failure_, lock);
        } else {
            ResponseHead head = pending_head_;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &head.status);
            char* url = nullptr;
            curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &url);
            if (url) head.url = url;
            publish_head(std::move(head), lock);
        }
    }
    // easy_ is cleared under the lock before cleanup, then flush_reads hands the end or the
    // failure to readers already waiting.
    easy_ = nullptr;
    flush_reads(lock);
    space_.notify_all();
    lock.unlock();
    curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
    // Set only after the handle and header list are freed, which is what ended() reports.
    ended_ = true;
}

// curl calls this once per header line of every response it reads, including 1xx answers,
// redirects and trailers, always on the transfer thread.
std::size_t Transfer::on_header_line(char* data, std::size_t size, std::size_t count, void* self_ptr) {
    auto* self = static_cast<Transfer*>(self_ptr);
    std::string_view line(data, size * count);
    std::unique_lock lock(self->mutex_);
    self->last_activity_ = std::chrono::steady_clock::now();
    if (self->head_) return size * count;  // trailers
    // A status line starts a new response, so headers of an earlier answer in the chain are
    // dropped. Example: "HTTP/1.1 404 Not Found\r\n" has spaces after "HTTP/1.1" and "404", so
    // status_text becomes "Not Found"; with no second space it stays empty.
    if (line.starts_with("HTTP/")) {
        self->pending_head_ = {};
        auto first = line.find(' ');
        auto second = first == std::string_view::npos ? first : line.find(' ', first + 1);
        if (second != std::string_view::npos) self->pending_head_.status_text = trimmed(line.substr(second + 1));
        return size * count;
    }
    auto text = trimmed(line);
    if (!text.empty()) {
        auto colon = text.find(':');
        // Lines without a colon are skipped; name and value are trimmed, so "Content-Type:
        // text/plain\r\n" yields the pair ("Content-Type", "text/plain").
        if (colon != std::string::npos) {
            self->pending_head_.headers.emplace_back(trimmed(std::string_view(text).substr(0, colon)),
                                                     trimmed(std::string_view(text).substr(colon + 1)));
        }
        return size * count;
    }
    // End of one response's headers: it is the final one unless curl goes on
    // to another (an informational answer, or a redirect it will follow).
    auto* easy = static_cast<CURL*>(self->easy_);
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    // Cookies are stored before anyone hears of the response, so that a
    // restart right after a sign-in keeps them.
    if (self->cookies_ && self->pending_head_.header("set-cookie")) {
        // The mutex is not held during the save and is taken back before pending_head_ is read
        // again.
        lock.unlock();
        (void)self->cookies_->save();
        lock.lock();
    }
    // 1xx answers other than 101 are followed by more headers, so nothing is published yet.
    if (status >= 100 && status < 200 && status != 101) return size * count;
    // A redirect that curl may not follow any more fails the transfer.
    auto limit = self->max_redirections_.value_or(kDefaultRedirects);
    const auto location = self->pending_head_.header("location");
    // With a Location on a 3xx and following on, curl goes on and this header set is not final; a
    // hop past MAXREDIRS makes curl fail, and run() publishes that error. A 3xx without Location,
    // or with following off, falls through and becomes the head.
    if (may_redirect(status) && location && limit > 0) {
        if (self->redirect_refusal_) {
            char* from = nullptr;
            curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &from);
            const auto target = redirect_target(from ? from : "", *location);
            if (auto refusal = self->redirect_refusal_(target)) {
                // Recording the failure before returning 0 lets run() keep the refusal text
                // instead of curl's write error.
                self->failure_ = Error(*refusal);
                return 0;  // aborts before curl follows
            }
        }
        return size * count;
    }
    // The final response: its head is published with the status and the URL after redirects while
    // the body is still to come.
    ResponseHead head = std::move(self->pending_head_);
    head.status = status;
    char* url = nullptr;
    curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &url);
    if (url) head.url = url;
    self->publish_head(std::move(head), lock);
    return size * count;
}

// curl hands body bytes here as they arrive; any return other than n makes curl abort the transfer
// with a write error.
std::size_t Transfer::on_body(char* data, std::size_t size, std::size_t count, void* self_ptr) {
    auto* self = static_cast<Transfer*>(self_ptr);
    std::size_t n = size * count;
    std::unique_lock lock(self->mutex_);
    if (self->cancelled_ || self->body_dropped_) return 0;
    self->last_activity_ = std::chrono::steady_clock::now();
    self->received_ += n;
    // received_ counts every byte handed over, so the cap covers the whole body: with a cap of
    // 1000 a 4096-byte body fails at the first write that passes 1000.
    if (self->max_body_bytes_ && self->received_ > *self->max_body_bytes_) {
        self->failure_ = Error("response body exceeds " + std::to_string(*self->max_body_bytes_) + " bytes");
        return 0;
    }
    // A fallback for body bytes that arrive before any head was published.
    if (!self->head_) {
        ResponseHead head = self->pending_head_;
        curl_easy_getinfo(static_cast<CURL*>(self->easy_), CURLINFO_RESPONSE_CODE, &head.status);
        self->publish_head(std::move(head), lock);
    }
    // Nothing to queue; 0 equals the count handed in, so curl sees no error.
    if (n == 0) return 0;
    self->chunks_.emplace_back(data, data + n);
    self->buffered_ += n;
    self->flush_reads(lock);
    // Blocks curl's thread while more than kMaxBuffered bytes wait, so curl stops reading the
    // socket until take_chunk, cancel or drop_body frees space; this call's bytes are already
    // queued, so the buffer can exceed the limit by one write.
    self->space_.wait(lock, [self] { return self->buffered_ <= kMaxBuffered || self->cancelled_ || self->body_dropped_; });
    return (self->cancelled_ || self->body_dropped_) ? 0 : n;
}

// curl calls this periodically, also while idle; a nonzero return aborts the transfer.
int Transfer::on_progress(void* self_ptr, long long, long long, long long, long long) {
    auto* self = static_cast<Transfer*>(self_ptr);
    std::lock_guard lock(self->mutex_);
    if (self->cancelled_ || self->body_dropped_) return 1;
    // Waiting on a slow reader is not a stall of the server.
    if (self->stall_timeout_ && self->buffered_ <= kMaxBuffered &&
        std::chrono::steady_clock::now() - self->last_activity_ > *self->stall_timeout_) {
        self->failure_ = Error("the server sent nothing for " + std::to_string(self->stall_timeout_->count()) + " s");
        return 1;
    }
    return 0;
}

// Stores the head, then calls each waiter with a copy while the mutex is released, so a waiter may
// call on_head, read or cancel without deadlock; the lock is held again on return because callers
// continue under it. Callers publish only while head_ is empty, so each waiter runs once.
void Transfer::publish_head(Result<ResponseHead> head, std::unique_lock<std::mutex>& lock) {
    head_ = std::move(head);
    auto waiters = std::move(head_waiters_);
    head_waiters_.clear();
    auto result = *head_;
    lock.unlock();
    for (auto& waiter : waiters) waiter(result);
    lock.lock();
}

// Called with mutex_ held. Returns false while nothing is queued and the transfer still runs;
// otherwise fills out with merged body bytes, the end marker or the failure.
bool Transfer::take_chunk(Result<Chunk>& out) {
    if (!chunks_.empty()) {
        Chunk chunk;
        // Pieces are merged while the result stays within kMaxChunk, but at least one is always
        // taken, so a single piece over 1 MiB goes out whole. Example: four queued pieces of 300
        // KiB give 900 KiB now and 300 KiB on the next read.
        while (!chunks_.empty() && (chunk.data.empty() || chunk.data.size() + chunks_.front().size() <= kMaxChunk)) {
            auto& front = chunks_.front();
            chunk.data.insert(chunk.data.end(), front.begin(), front.end());
            buffered_ -= front.size();
            chunks_.pop_front();
        }
        // The end flag rides on the last data chunk only when the transfer already finished
        // cleanly; otherwise a later empty chunk or the failure carries the end.
        chunk.end = done_ && !failure_ && chunks_.empty();
        end_delivered_ = chunk.end;
        // Freed space wakes on_body if it is waiting.
        space_.notify_all();
        out = std::move(chunk);
        return true;
    }
    if (!done_) return false;
    if (failure_) {
        out = *failure_;
    } else {
        out = Chunk{{}, true};
    }
    end_delivered_ = true;
    return true;
}

// Pairs waiting readers with results in arrival order, one per reader, until readers or
// deliverable results run out; each reader runs with the mutex released, so it may call read()
// again from inside.
void Transfer::flush_reads(std::unique_lock<std::mutex>& lock) {
    while (!readers_.empty()) {
        // Placeholder only; take_chunk overwrites it whenever it returns true.
        Result<Chunk> chunk = Error("");
        if (!take_chunk(chunk)) return;
        auto reader = std::move(readers_.front());
        readers_.pop_front();
        lock.unlock();
        reader(std::move(chunk));
        lock.lock();
    }
}

// A known head is handed over at once on the caller's thread, outside the lock; otherwise the
// callback waits in head_waiters_ and runs later on whichever thread publishes.
void Transfer::on_head(HeadCallback callback) {
    std::unique_lock lock(mutex_);
    if (!head_) {
        head_waiters_.push_back(std::move(callback));
        return;
    }
    auto head = *head_;
    lock.unlock();
    callback(std::move(head));
}

// The reader may run at once on this thread when a chunk or the end is ready, or later on the
// transfer thread or inside cancel().
void Transfer::read(ChunkCallback callback) {
    std::unique_lock lock(mutex_);
    readers_.push_back(std::move(callback));
    flush_reads(lock);
}

// Does nothing once cancelled or once the end was handed out. Otherwise it discards buffered body,
// marks the transfer done with kRequestCancelled so the next read gets that error, wakes a blocked
// on_body so it returns 0, and fails a head nobody has seen; run() keeps this failure text.
void Transfer::cancel() {
    std::unique_lock lock(mutex_);
    if (cancelled_ || (done_ && end_delivered_)) return;
    cancelled_ = true;
    chunks_.clear();
    buffered_ = 0;
    failure_ = Error(kRequestCancelled);
    done_ = true;
    space_.notify_all();
    if (!head_) publish_head(Error(kRequestCancelled), lock);
    flush_reads(lock);
}

// Discards queued body and stops further delivery, after which on_body and on_progress make curl
// abort. A running transfer is marked done with kRequestCancelled; one already done keeps its
// outcome, so a reader still gets its end or its failure.
void Transfer::drop_body() {
    std::unique_lock lock(mutex_);
    body_dropped_ = true;
    chunks_.clear();
    buffered_ = 0;
    space_.notify_all();
    if (!done_) {
        done_ = true;
        failure_ = Error(kRequestCancelled);
    }
    flush_reads(lock);
}

void Transfer::stop() {
    cancel();
    // join_mutex_ keeps concurrent stop() calls from joining twice, and the join is skipped on the
    // transfer thread because a thread cannot join itself.
    std::lock_guard lock(join_mutex_);
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

bool Transfer::finished() const {
    std::lock_guard lock(mutex_);
    return end_delivered_ || cancelled_ || body_dropped_;
}

// Blocks on a private condition variable until on_head delivers, possibly on the transfer thread;
// the captured locals stay in scope because this frame waits until out is set.
Result<ResponseHead> Transfer::wait_head() {
    std::mutex m;
    std::condition_variable cv;
    std::optional<Result<ResponseHead>> out;
    on_head([&](Result<ResponseHead> head) {
        std::lock_guard lock(m);
        out = std::move(head);
        cv.notify_all();
    });
    std::unique_lock lock(m);
    cv.wait(lock, [&] { return out.has_value(); });
    return std::move(*out);
}

// Issues one read at a time with fresh locals, appends each chunk and returns the first error as
// it is; the body is returned once a chunk with end set arrives.
Result<Bytes> Transfer::read_all() {
    Bytes body;
    for (;;) {
        std::mutex m;
        std::condition_variable cv;
        std::optional<Result<Chunk>> next;
        read([&](Result<Chunk> chunk) {
            std::lock_guard lock(m);
            next = std::move(chunk);
            cv.notify_all();
        });
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return next.has_value(); });
        if (!next->ok()) return next->error();
        auto& chunk = next->value();
        body.insert(body.end(), chunk.data.begin(), chunk.data.end());
        if (chunk.end) return body;
    }
}

}  // namespace zelm::http
