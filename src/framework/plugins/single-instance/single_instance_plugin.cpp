#include "single_instance_plugin.hpp"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <optional>
#include <thread>

namespace zelm::single_instance {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kMaxMessage = 1 << 20;
// Connections served at once. Each holds a descriptor of the process, so a
// client that opens ever more of them would otherwise starve the program of
// files; past the bound the oldest is given up on, and a launch, which sends
// its message as soon as it connects, is served long before it is the oldest.
constexpr std::size_t kMaxPeers = 64;
// How long the server stops taking connections when the process has no
// descriptor left for one and none to give up.
constexpr std::chrono::milliseconds kAcceptPause{100};
// The launch's message ends with a newline (the JSON holds none), the
// instance answers with a receipt, and the launch confirms it.
constexpr char kEndOfLaunch = '\n';
constexpr char kReceipt = '1';
constexpr char kConfirmation = '1';

Error system_error(const std::string& what) { return Error(what + ": " + std::strerror(errno)); }

Result<sockaddr_un> address_of(const std::filesystem::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const auto text = path.string();
    if (text.size() >= sizeof(address.sun_path)) return Error("socket path too long: " + text);
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return address;
}

bool peer_is_us(int fd) {
    ucred credentials{};
    socklen_t size = sizeof(credentials);
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) return false;
    return credentials.uid == ::getuid();
}

timeval timeval_of(std::chrono::milliseconds wait) {
    return {static_cast<time_t>(wait.count() / 1000), static_cast<suseconds_t>(wait.count() % 1000 * 1000)};
}

Error no_answer(std::chrono::milliseconds wait) {
    return Error("the running instance of the program did not answer for " + std::to_string(wait.count()) +
                 " ms; end it and start again");
}

// The running instance's socket, or nullopt when there is none: no file, or
// a stale one that nobody listens on. Any other failure is no proof that
// none runs, so it is not taken for one.
Result<std::optional<UniqueFd>> connect_to(const sockaddr_un& address, std::chrono::milliseconds wait) {
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (fd.get() < 0) return system_error("socket");
    // The send time-out bounds connect too: on an instance that takes no
    // connections (a stopped one, its backlog full) connect would otherwise
    // wait for good, holding the lock; it fails with EAGAIN instead.
    const auto timeout = timeval_of(wait);
    ::setsockopt(fd.get(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
    ::setsockopt(fd.get(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    while (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        if (errno == EINTR) continue;
        if (errno == ECONNREFUSED || errno == ENOENT) return std::optional<UniqueFd>();
        if (errno == EAGAIN) return no_answer(wait);
        return system_error("connect");
    }
    return std::optional<UniqueFd>(std::move(fd));
}

// One byte, retrying after signals: 1 read, 0 end of stream, -1 failure.
ssize_t recv_byte(int fd, char& byte) {
    ssize_t n = 0;
    while ((n = ::recv(fd, &byte, 1, 0)) < 0 && errno == EINTR) {
    }
    return n;
}

// Sends this launch's arguments, waits for the instance's receipt and
// confirms it. The instance acts only on the confirmation, so a launch that
// gives up before it (and ends with 1) leaves nothing behind; once the
// confirmation is sent, the instance has it whenever it gets to it.
Result<void> hand_over(int peer, const std::string& message, std::chrono::milliseconds wait) {
    if (!peer_is_us(peer)) return Error("the instance socket belongs to another user");
    const Error refused("the running instance of the program refused this launch's arguments");
    if (!send_all(peer, message + kEndOfLaunch)) {
        return errno == EAGAIN || errno == EWOULDBLOCK ? no_answer(wait) : refused;
    }
    char receipt = 0;
    const auto n = recv_byte(peer, receipt);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return no_answer(wait);
    if (n != 1 || receipt != kReceipt) return refused;
    // Fails only when the instance has given up on this launch: it shuts the
    // connection before it looks for a confirmation for the last time.
    if (!send_all(peer, std::string_view(&kConfirmation, 1))) return refused;
    return {};
}

// Held while a launch looks for the running instance and, finding none,
// replaces the socket, and while an instance takes its socket away at exit:
// without it two launches at once could each unlink the socket the other
// just bound, and both would run.
// flock has no timeout of its own, so the lock is tried again until `wait`
// has passed.
Result<UniqueFd> lock_instance(const std::filesystem::path& dir, std::chrono::milliseconds wait) {
    const auto path = dir / "instance.lock";
    UniqueFd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (fd.get() < 0) return system_error("open " + path.string());
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return system_error("lock " + path.string());
        if (std::chrono::steady_clock::now() >= deadline) {
            return Error("another launch of the program has held " + path.string() + " for " +
                         std::to_string(wait.count()) + " ms without starting or ending; end it and start again");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return fd;
}

using HandOver = std::pair<std::vector<std::string>, std::string>;

// A launch's connection as the instance serves it: first its message, then,
// once the receipt is sent, the confirmation, each before its deadline.
struct Peer {
    UniqueFd fd;
    Clock::time_point deadline;
    std::string text;               // the message so far
    std::optional<HandOver> launch;  // once its receipt is sent
    bool confirmed = false;
};

// Takes what the peer has sent without waiting for more; false once nothing
// more will come of it: it went away, broke the protocol or confirmed.
bool take_from(Peer& peer, std::chrono::milliseconds wait) {
    if (peer.launch) {
        char confirmation = 0;
        const auto n = recv_byte(peer.fd.get(), confirmation);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        peer.confirmed = n == 1 && confirmation == kConfirmation;
        return false;
    }
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::recv(peer.fd.get(), buffer, sizeof(buffer), 0)) < 0 && errno == EINTR) {
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    if (n <= 0) return false;
    const auto from = peer.text.size();
    peer.text.append(buffer, static_cast<std::size_t>(n));
    const auto end = peer.text.find(kEndOfLaunch, from);
    if (end == std::string::npos) return peer.text.size() <= kMaxMessage;
    // Nothing may come before the receipt: a confirmation sent early was
    // given for nothing.
    if (end + 1 != peer.text.size()) return false;
    peer.text.pop_back();
    auto launch = decode_launch(peer.text);
    if (!launch || !send_all(peer.fd.get(), std::string_view(&kReceipt, 1))) return false;
    peer.launch = std::move(*launch);
    peer.text = {};
    peer.deadline = Clock::now() + wait;
    return true;
}

// Ends the wait for a peer whose time is up (or whose place is needed): after
// the shutdown the launch can no longer send, so what it sent before is all
// it will ever have confirmed.
void give_up(Peer& peer) {
    if (!peer.launch) return;
    ::shutdown(peer.fd.get(), SHUT_RDWR);
    char confirmation = 0;
    peer.confirmed = recv_byte(peer.fd.get(), confirmation) == 1 && confirmation == kConfirmation;
}

// Milliseconds until `when`, rounded up so that a poll does not wake just
// before it; 0 once it has passed.
int poll_timeout(Clock::time_point when, Clock::time_point now) {
    if (when <= now) return 0;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(when - now).count();
    return static_cast<int>(std::min<decltype(left)>(left, 60'000));
}

}  // namespace

std::string encode_launch(const std::vector<std::string>& args, const std::string& cwd) {
    return Json({{"cwd", cwd}, {"args", args}}).dump(-1, ' ', false, Json::error_handler_t::replace);
}

Result<std::pair<std::vector<std::string>, std::string>> decode_launch(const std::string& text) {
    const auto json = Json::parse(text, nullptr, false);
    if (!json.is_object() || !json.value("cwd", Json()).is_string() || !json.value("args", Json()).is_array()) {
        return Error("malformed hand-over");
    }
    std::vector<std::string> args;
    for (const auto& arg : json["args"]) {
        if (!arg.is_string()) return Error("malformed hand-over");
        args.push_back(arg.get<std::string>());
    }
    return std::pair{std::move(args), json["cwd"].get<std::string>()};
}

Result<std::filesystem::path> instance_directory(const std::string& identifier,
                                                 const std::filesystem::path& without_runtime_dir) {
    std::filesystem::path base;
    std::filesystem::path dir;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/') {
        base = runtime;
        dir = base / (identifier + "-" + std::to_string(::getuid()));
    } else {
        base = without_runtime_dir;
        dir = base / "instance";
    }
    std::error_code ec;
    std::filesystem::create_directories(base, ec);
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return system_error("mkdir " + dir.string());
    struct stat info {};
    if (::lstat(dir.c_str(), &info) != 0) return system_error("stat " + dir.string());
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid()) {
        return Error(dir.string() + " is not a directory of this user");
    }
    if ((info.st_mode & 077) != 0 && ::chmod(dir.c_str(), 0700) != 0) return system_error("chmod " + dir.string());
    return dir;
}

SingleInstancePlugin::SingleInstancePlugin(SecondInstanceHandler handler, Launch launch)
    : handler_(std::move(handler)), launch_(std::move(launch)) {}

SingleInstancePlugin::~SingleInstancePlugin() { stop_listening(); }

void SingleInstancePlugin::stop_listening() {
    stopping_ = true;
    if (listener_ >= 0) {
        // Without the lock a launch could find the socket gone and bind its
        // own before this unlinks the path; best effort when it cannot be
        // taken.
        auto lock = lock_instance(socket_path_.parent_path(), launch_.wait);
        ::unlink(socket_path_.c_str());
    }
    if (wake_.get() >= 0) (void)!::eventfd_write(wake_.get(), 1);
    if (server_.joinable()) server_.join();
    if (listener_ >= 0) ::close(listener_);
    listener_ = -1;
}

Result<void> SingleInstancePlugin::turn_away(Error why) {
    std::cerr << why.message << '\n';
    launch_.exit_process(1);
    return why;
}

void SingleInstancePlugin::on_run_event(AppHandle&, RunEvent& event) {
    if (event.kind == RunEventKind::Exit) stop_listening();
}

Result<void> SingleInstancePlugin::setup(AppHandle& app) {
    app_ = &app;
    auto dir = instance_directory(app.context().identifier, app.paths().cache_dir);
    if (!dir) return dir.error();
    socket_path_ = *dir / "instance.sock";
    auto address = address_of(socket_path_);
    if (!address) return address.error();

    auto lock = lock_instance(*dir, launch_.wait);
    if (!lock) return turn_away(lock.error());
    auto running = connect_to(*address, launch_.wait);
    if (!running) return turn_away(running.error());
    if (*running) {
        lock->reset();  // the running instance stays; others may look for it too
        if (auto handed = hand_over((*running)->get(), encode_launch(launch_.args, launch_.cwd), launch_.wait);
            !handed) {
            return turn_away(handed.error());
        }
        launch_.exit_process(0);
        return Error("handed over to the running instance");
    }
    UniqueFd listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (listener.get() < 0) return system_error("socket");
    wake_.reset(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (wake_.get() < 0) return system_error("eventfd");
    ::unlink(socket_path_.c_str());  // stale: nobody answered on it, and nobody can bind meanwhile
    if (::bind(listener.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) != 0) {
        return system_error("bind " + socket_path_.string());
    }
    if (::listen(listener.get(), 8) != 0) return system_error("listen");
    listener_ = listener.release();
    server_ = std::thread([this] { serve(); });
    return {};
}

void SingleInstancePlugin::serve() {
    std::vector<Peer> peers;  // oldest first
    std::optional<Clock::time_point> accept_again;
    // Acts on the peer if it has confirmed, and closes its connection.
    const auto let_go = [this](Peer& peer) {
        if (peer.confirmed && app_) {
            app_->run_on_main([this, launch = std::move(*peer.launch)] {
                if (handler_) handler_(*app_, launch.first, launch.second);
            });
        }
        peer.fd.reset();
    };
    const auto drop_oldest = [&] {
        give_up(peers.front());
        let_go(peers.front());
        peers.erase(peers.begin());
    };
    while (!stopping_) {
        auto now = Clock::now();
        if (accept_again && *accept_again <= now) accept_again.reset();
        std::vector<pollfd> polled = {{wake_.get(), POLLIN, 0},
                                      {listener_, static_cast<short>(accept_again ? 0 : POLLIN), 0}};
        int timeout = accept_again ? poll_timeout(*accept_again, now) : -1;
        for (const auto& peer : peers) {
            polled.push_back({peer.fd.get(), POLLIN, 0});
            const auto until = poll_timeout(peer.deadline, now);
            timeout = timeout < 0 ? until : std::min(timeout, until);
        }
        if (::poll(polled.data(), polled.size(), timeout) < 0 && errno != EINTR) return;
        if (stopping_) return;

        now = Clock::now();
        for (std::size_t i = 0; i < peers.size(); ++i) {
            auto& peer = peers[i];
            if (polled[i + 2].revents != 0 && !take_from(peer, launch_.wait)) {
                let_go(peer);
            } else if (peer.deadline <= now) {
                give_up(peer);
                let_go(peer);
            }
        }
        std::erase_if(peers, [](const Peer& peer) { return peer.fd.get() < 0; });

        // One connection a turn, so that every peer is read between two.
        if ((polled[1].revents & POLLIN) == 0) continue;
        UniqueFd connection(::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
        if (connection.get() < 0) {
            if (errno == EINTR || errno == ECONNABORTED || errno == EAGAIN || errno == EWOULDBLOCK) continue;
            if (errno != EMFILE && errno != ENFILE && errno != ENOBUFS && errno != ENOMEM) return;
            // Out of descriptors: the oldest peer gives up its own, or, with
            // none, the connection waits in the backlog a while.
            if (peers.empty()) {
                accept_again = now + kAcceptPause;
            } else {
                drop_oldest();
            }
            continue;
        }
        if (!peer_is_us(connection.get())) continue;
        if (peers.size() >= kMaxPeers) drop_oldest();
        peers.push_back(Peer{.fd = std::move(connection), .deadline = now + launch_.wait});
    }
}

PluginPtr make_single_instance_plugin(SecondInstanceHandler on_second_instance, Launch launch) {
    return std::make_unique<SingleInstancePlugin>(std::move(on_second_instance), std::move(launch));
}

}  // namespace zelm::single_instance
