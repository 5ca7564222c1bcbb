#include "fetch_service.hpp"

#include <algorithm>
#include <iterator>

#include "framework/core/base64.hpp"
#include "client_config.hpp"
#include "framework/policy/scope.hpp"

namespace zelm::http {
namespace {

Error invalid_args(std::string_view command, std::string_view detail) {
    return Error("invalid args for command plugin:http|" + std::string(command) + ": " + std::string(detail));
}

Result<std::uint64_t> rid_of(const Json& args, std::string_view command) {
    if (!args.is_object() || !args.contains("rid") || !args["rid"].is_number_integer() || args["rid"].get<std::int64_t>() < 0) {
        return invalid_args(command, "rid must be a request id");
    }
    return args["rid"].get<std::uint64_t>();
}

Error invalid_rid(std::uint64_t rid) { return Error("the resource id " + std::to_string(rid) + " is invalid"); }

Json head_to_json(const ResponseHead& head, std::uint64_t rid) {
    Json headers = Json::array();
    for (const auto& [name, value] : head.headers) headers.push_back({name, value});
    return {{"status", head.status}, {"statusText", head.status_text}, {"url", head.url}, {"headers", headers}, {"rid", rid}};
}

}  // namespace

bool is_null_body_status(long status) {
    return status == 101 || status == 103 || status == 204 || status == 205 || status == 304;
}

FetchService::FetchService(FetchSettings settings) : settings_(std::move(settings)), jar_(std::make_shared<CookieJar>(settings_.cookie_file)) {}

FetchService::~FetchService() {
    std::vector<std::shared_ptr<Transfer>> started;
    {
        std::lock_guard lock(started_mutex_);
        started.swap(started_);
    }
    for (auto& transfer : started) transfer->stop();
}

void FetchService::keep_started(std::shared_ptr<Transfer> transfer) {
    std::vector<std::shared_ptr<Transfer>> ended;
    {
        std::lock_guard lock(started_mutex_);
        auto still_running = std::partition(started_.begin(), started_.end(), [](const auto& t) { return !t->ended(); });
        ended.assign(std::make_move_iterator(still_running), std::make_move_iterator(started_.end()));
        started_.erase(still_running, started_.end());
        started_.push_back(std::move(transfer));
    }
    // Their threads have let go of curl; joining only waits for them to return.
    for (auto& t : ended) t->stop();
}

Result<void> FetchService::open() {
    if (settings_.cookie_file.empty()) return {};
    return jar_->load();
}

std::size_t FetchService::open_requests() const {
    std::lock_guard lock(table_->mutex);
    return table_->entries.size();
}

std::shared_ptr<FetchService::Entry> FetchService::Table::find(std::uint64_t rid) {
    std::lock_guard lock(mutex);
    auto it = entries.find(rid);
    return it == entries.end() ? nullptr : it->second;
}

void FetchService::Table::forget(std::uint64_t rid) {
    std::lock_guard lock(mutex);
    entries.erase(rid);
}

Result<Json> FetchService::fetch(const Json& args, const Json& scope) {
    if (!args.is_object() || !args.contains("clientConfig")) return invalid_args("fetch", "missing clientConfig");
    auto config = parse_client_config(args["clientConfig"]);
    if (!config) return invalid_args("fetch", config.error().message);
    auto& request = config->request;
    if (auto refusal = policy::http_scope_refusal(scope, request.url)) return Error(*refusal);
    const auto page_proxy = config->proxies.for_url(request.url);
    // The whole request goes to the proxy, the page's key included: the page
    // may name only a proxy that it could reach itself.
    if (page_proxy) {
        if (auto refusal = policy::http_scope_refusal(scope, page_proxy->address)) return Error(*refusal);
    }
    // Every hop passes the same test as the first request.
    auto hop_scope = policy::UrlScope::from_json(scope);
    if (!hop_scope) return Error("url not allowed on the configured scope: " + request.url);
    request.redirect_refusal = [hop_scope = std::move(*hop_scope)](const std::string& url) {
        return policy::http_scope_refusal(hop_scope, url);
    };

    auto entry = std::make_shared<Entry>();
    if (page_proxy) {
        request.proxy = page_proxy->url;
        request.no_proxy = page_proxy->no_proxy;
        entry->proxy_from_page = true;
    }
    request.cookies = jar_;
    request.extra_ca_file = settings_.extra_ca_file;
    entry->unsent = std::move(request);
    std::lock_guard lock(table_->mutex);
    auto rid = table_->next_rid++;
    table_->entries.emplace(rid, std::move(entry));
    return Json(rid);
}

void FetchService::fetch_send(const Json& args, Reply reply) {
    auto rid = rid_of(args, "fetch_send");
    if (!rid) return reply(rid.error());
    auto entry = table_->find(*rid);
    if (!entry) return reply(invalid_rid(*rid));

    std::optional<RequestSpec> request;
    std::shared_ptr<Transfer> transfer;
    {
        std::lock_guard lock(table_->mutex);
        if (entry->cancelled) {
            table_->entries.erase(*rid);
            return reply(Error(kRequestCancelled));
        }
        if (entry->unsent) {
            request = std::move(entry->unsent);
            entry->unsent.reset();
            entry->waiting_send = std::move(reply);
        } else if (!entry->transfer) {
            return reply(invalid_rid(*rid));  // already on its way through another fetch_send
        }
        transfer = entry->transfer;
    }
    if (request) {
        // The system's proxy settings may take a while to read (a PAC script,
        // a lookup on the network). No lock is held meanwhile: fetch and
        // fetch_cancel take it on the UI thread.
        if (!entry->proxy_from_page) {
            request->proxy = resolve_proxy(request->url, env_proxies(settings_.env), settings_.system_proxy);
        }
        std::lock_guard lock(table_->mutex);
        // A cancel during the lookup has answered this send already.
        if (entry->cancelled) return;
        reply = std::move(entry->waiting_send);
        entry->waiting_send = nullptr;
        entry->transfer = Transfer::start(std::move(*request));
        transfer = entry->transfer;
    }
    if (request) keep_started(transfer);  // started just now, not by an earlier send
    transfer->on_head([table = table_, id = *rid, transfer, reply = std::move(reply)](Result<ResponseHead> head) {
        if (!head) {
            table->forget(id);
            return reply(head.error());
        }
        if (is_null_body_status(head->status)) {
            transfer->drop_body();
            table->forget(id);
        }
        reply(head_to_json(*head, id));
    });
}

void FetchService::fetch_read_body(const Json& args, Reply reply) {
    auto rid = rid_of(args, "fetch_read_body");
    if (!rid) return reply(rid.error());
    auto entry = table_->find(*rid);
    if (!entry || !entry->transfer) return reply(invalid_rid(*rid));
    entry->transfer->read([table = table_, id = *rid, reply = std::move(reply)](Result<Chunk> chunk) {
        if (!chunk) {
            table->forget(id);
            return reply(chunk.error());
        }
        auto& data = chunk->data;
        data.push_back(chunk->end ? 1 : 0);
        if (chunk->end) table->forget(id);
        reply(Json(base64_encode(data)));
    });
}

Result<Json> FetchService::fetch_cancel(const Json& args) {
    auto rid = rid_of(args, "fetch_cancel");
    if (!rid) return rid.error();
    auto entry = table_->find(*rid);
    if (!entry) return invalid_rid(*rid);
    std::shared_ptr<Transfer> transfer;
    Reply waiting_send;
    {
        std::lock_guard lock(table_->mutex);
        entry->cancelled = true;
        transfer = entry->transfer;
        waiting_send = std::move(entry->waiting_send);
        entry->waiting_send = nullptr;
        // An unsent request stays until fetch_send hears that it was cancelled.
        if (transfer || waiting_send) table_->entries.erase(*rid);
    }
    if (transfer) transfer->cancel();
    if (waiting_send) waiting_send(Error(kRequestCancelled));
    return Json(nullptr);
}

Result<Json> FetchService::fetch_cancel_body(const Json& args) {
    auto rid = rid_of(args, "fetch_cancel_body");
    if (!rid) return rid.error();
    auto entry = table_->find(*rid);
    if (!entry) return invalid_rid(*rid);
    if (entry->transfer) entry->transfer->drop_body();
    table_->forget(*rid);
    return Json(nullptr);
}

}  // namespace zelm::http
