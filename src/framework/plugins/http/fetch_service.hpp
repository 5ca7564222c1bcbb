#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "cookie_jar.hpp"
#include "framework/core/json.hpp"
#include "framework/core/result.hpp"
#include "proxy.hpp"
#include "transfer.hpp"

namespace zelm::http {

struct FetchSettings {
    // Where the cookie jar lives; empty keeps cookies in memory only.
    std::filesystem::path cookie_file;
    // A CA trusted besides the system's; set by tests, never by a page.
    std::filesystem::path extra_ca_file;
    EnvLookup env = process_env();
    SystemProxyLookup system_proxy = system_proxy_lookup();
};

// The five fetch commands over a table of request ids. Arguments are the
// page's JSON; answers go to the reply callback, possibly from a transfer's
// thread.
class FetchService {
public:
    using Reply = std::function<void(Result<Json>)>;

    explicit FetchService(FetchSettings settings);
    // Cancels what is still running and waits for the transfers' threads, so
    // that none is left inside curl or TLS once the service (or the process) is gone.
    ~FetchService();
    FetchService(const FetchService&) = delete;
    FetchService& operator=(const FetchService&) = delete;

    // Reads the persisted cookies; an unreadable jar file is an error.
    Result<void> open();

    // {clientConfig} -> request id, after the URL passed the scope.
    Result<Json> fetch(const Json& args, const Json& scope);
    // {rid} -> {status, statusText, url, headers, rid} once the head is in.
    void fetch_send(const Json& args, Reply reply);
    // {rid} -> base64 of the next chunk plus a flag byte (1 at the end).
    void fetch_read_body(const Json& args, Reply reply);
    Result<Json> fetch_cancel(const Json& args);
    Result<Json> fetch_cancel_body(const Json& args);

    CookieJar& cookies() { return *jar_; }
    std::size_t open_requests() const;

private:
    struct Entry {
        std::optional<RequestSpec> unsent;
        bool proxy_from_page = false;
        std::shared_ptr<Transfer> transfer;
        // The answer of a fetch_send that is still looking up the proxy.
        Reply waiting_send;
        bool cancelled = false;
    };

    // Shared with the callbacks of running transfers, which the service's
    // destructor may call (as cancelled) before their threads end.
    struct Table {
        std::mutex mutex;
        std::uint64_t next_rid = 1;
        std::map<std::uint64_t, std::shared_ptr<Entry>> entries;

        std::shared_ptr<Entry> find(std::uint64_t rid);
        void forget(std::uint64_t rid);
    };

    // Every transfer started whose thread may still run, with or without an
    // entry: a cancel forgets the entry long before curl lets go.
    void keep_started(std::shared_ptr<Transfer> transfer);

    FetchSettings settings_;
    std::shared_ptr<CookieJar> jar_;
    std::shared_ptr<Table> table_ = std::make_shared<Table>();
    std::mutex started_mutex_;
    std::vector<std::shared_ptr<Transfer>> started_;
};

// Statuses whose response never has a body.
bool is_null_body_status(long status);

}  // namespace zelm::http
