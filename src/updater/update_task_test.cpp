#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <thread>

#include "framework/plugins/http/testing/loopback_server.hpp"
#include "framework/plugins/updater/updater.hpp"
#include "framework/plugins/updater/testing/test_signer.hpp"
#include "sentry_init/testing/envelope_sink.hpp"

extern char** environ;

namespace zelm::updater {
namespace {

using namespace std::chrono_literals;
using testing::Connection;
using testing::HttpRequest;

std::vector<std::uint8_t> read_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A release: a ZIP whose installer writes its arguments to a marker file.
struct Release {
    std::filesystem::path dir;
    std::filesystem::path marker;
    std::vector<std::uint8_t> package;

    // With a version, the package names it in a "version" file.
    explicit Release(const char* version = nullptr) {
        char templ[] = "/tmp/zelm-release-XXXXXX";
        dir = mkdtemp(templ);
        marker = dir / "installed";
        std::filesystem::create_directories(dir / "pkg");
        std::ofstream(dir / "pkg/install") << "#!/bin/sh\necho \"$@\" > '" << marker.string() << "'\n";
        std::filesystem::permissions(dir / "pkg/install", std::filesystem::perms(0755));
        if (version) std::ofstream(dir / "pkg/version") << version << "\n";
        std::string zip = "cd '" + (dir / "pkg").string() + "' && zip -q ../package.zip *";
        if (std::system(zip.c_str()) != 0) throw std::runtime_error("zip failed");
        package = read_file(dir / "package.zip");
    }
    ~Release() { std::filesystem::remove_all(dir); }

    bool installed_within(std::chrono::milliseconds limit) const {
        for (auto waited = 0ms; waited < limit; waited += 50ms) {
            if (std::filesystem::exists(marker) && std::filesystem::file_size(marker) > 0) return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }
};

// The download server: a manifest and a package, each replaceable per test.
struct UpdateServer {
    std::mutex mutex;
    std::string manifest_query;
    int manifest_status = 200;
    std::string manifest_body;
    bool manifest_hangs = false;
    int package_status = 200;
    std::vector<std::uint8_t> package;
    int package_requests = 0;
    // Where "/moved/<path>" sends its client, with the path appended.
    std::string moved_to;
    testing::LoopbackServer server{[this](const HttpRequest& r, Connection& c) { handle(r, c); }, &testing::shared_test_ca()};

    void handle(const HttpRequest& r, Connection& c) {
        std::unique_lock lock(mutex);
        if (r.target.starts_with("/desktop/manifest.json")) {
            manifest_query = r.target.substr(r.target.find('?') + 1);
            if (manifest_hangs) {
                lock.unlock();
                std::this_thread::sleep_for(6s);
                return;
            }
            c.respond(manifest_status, manifest_body, {{"Content-Type", "application/json"}});
        } else if (r.target.starts_with("/moved/")) {
            c.respond(302, "", {{"Location", moved_to + r.target.substr(6)}});
        } else if (r.target == "/package.zip") {
            ++package_requests;
            std::string body(package.begin(), package.end());
            c.respond(package_status, package_status == 200 ? body : "not here");
        } else {
            c.respond(404, "");
        }
    }

    std::string endpoint() const {
        return server.base_url() + "/desktop/manifest.json?target={{target}}&arch={{arch}}&current_version={{current_version}}";
    }
    Json manifest(const std::string& version, const std::string& signature) const {
        return {{"version", version}, {"url", server.base_url() + "/package.zip"}, {"signature", signature}, {"notes", "fixes"}};
    }
};

struct ProbeRun {
    int exit_code = -1;
    std::chrono::milliseconds took{0};
};

ProbeRun run_probe(const Json& settings) {
    char templ[] = "/tmp/zelm-probe-XXXXXX";
    std::filesystem::path dir = mkdtemp(templ);
    auto file = dir / "settings.json";
    std::ofstream(file) << settings.dump();
    std::string probe = ZELM_UPDATE_PROBE;
    std::string file_text = file.string();
    std::vector<char*> argv = {probe.data(), file_text.data(), nullptr};
    auto started = std::chrono::steady_clock::now();
    pid_t pid = 0;
    EXPECT_EQ(::posix_spawn(&pid, probe.c_str(), nullptr, nullptr, argv.data(), environ), 0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::filesystem::remove_all(dir);
    ProbeRun run;
    run.took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class UpdateTask : public ::testing::Test {
protected:
    static void SetUpTestSuite() { signer = new testing::TestSigner(); }
    static void TearDownTestSuite() { delete signer; }
    static inline testing::TestSigner* signer = nullptr;

    Json settings(const std::string& pubkey) const {
        return {{"endpoints", {updates.endpoint()}},
                {"pubkey", pubkey},
                {"currentVersion", "0.0.1"},
                {"caFile", testing::shared_test_ca().ca_cert.string()},
                {"timeout", 2}};
    }
    void offer(const std::string& version, const std::vector<std::uint8_t>& signed_bytes) {
        updates.manifest_body = updates.manifest(version, signer->sign(signed_bytes)).dump();
    }

    Release release;
    UpdateServer updates;
};

TEST_F(UpdateTask, ASignedNewerPackageIsInstalledAndTheProcessEndsWithZero) {
    updates.package = release.package;
    offer("0.0.2", release.package);
    auto run = run_probe(settings(signer->public_key()));
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_TRUE(release.installed_within(5s));
    EXPECT_EQ(updates.manifest_query, "target=linux&arch=" + UpdaterConfig::current_arch() + "&current_version=0.0.1");
}

TEST_F(UpdateTask, NothingIsInstalledWithoutAValidSignatureOrANewerVersion) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string pubkey;  // "" = the empty key of this build
        bool downloads;
    };
    auto tampered = release.package;
    tampered[tampered.size() / 2] ^= 0x01;
    const Case cases[] = {
        {"empty public key", [&] { offer("0.0.2", release.package); }, "", false},
        {"malformed public key", [&] { offer("0.0.2", release.package); }, "RWQgarbage", false},
        {"tampered byte", [&] { updates.package = tampered; offer("0.0.2", release.package); }, "key", true},
        {"equal version", [&] { offer("0.0.1", release.package); }, "key", false},
        {"older version", [&] { offer("0.0.0", release.package); }, "key", false},
        {"no update (204)", [&] { updates.manifest_status = 204; }, "key", false},
        {"malformed manifest", [&] { updates.manifest_body = "{\"version\": 2"; }, "key", false},
        {"manifest server error", [&] { updates.manifest_status = 500; }, "key", false},
        {"package 404", [&] { offer("0.0.2", release.package); updates.package_status = 404; }, "key", true},
    };
    for (const auto& c : cases) {
        {
            std::lock_guard lock(updates.mutex);
            updates.manifest_status = 200;
            updates.package_status = 200;
            updates.package = release.package;
            updates.package_requests = 0;
        }
        c.arrange();
        auto run = run_probe(settings(c.pubkey == "key" ? signer->public_key() : c.pubkey));
        EXPECT_EQ(run.exit_code, 3) << c.name;
        EXPECT_EQ(updates.package_requests > 0, c.downloads) << c.name;
        EXPECT_FALSE(release.installed_within(300ms)) << c.name;
    }
}

TEST_F(UpdateTask, ASignedPackageInstallsOnlyAsTheVersionItNames) {
    struct Case {
        const char* name;
        const char* trusted_comment;
        const char* version_file;  // null: the package names none
        const char* offered;
        bool installs;
    };
    const Case cases[] = {
        {"comment names the offered version", "zelm-desktop 0.0.3", nullptr, "0.0.3", true},
        {"nothing names a version", "timestamp:1767225600\tfile:package.zip", nullptr, "0.0.3", false},
        {"minisign's default comment", "", nullptr, "0.0.3", false},
        {"a date is no version", "built 2025.01.02", nullptr, "0.0.3", false},
        {"a date beside the package's version", "built 2025.01.02", "0.0.3", "0.0.3", true},
        {"old package offered as newer", "zelm-desktop 0.0.2", nullptr, "0.0.3", false},
        {"file name of another version", "file:zelm-desktop_0.0.2_amd64.zip", nullptr, "0.0.3", false},
        {"package names the offered version", "timestamp:1767225600", "0.0.3", "0.0.3", true},
        {"package names another version", "timestamp:1767225600", "0.0.2", "0.0.3", false},
    };
    for (const auto& c : cases) {
        Release named(c.version_file);
        updates.package = named.package;
        updates.manifest_body =
            updates.manifest(c.offered, signer->sign(named.package, false, c.trusted_comment)).dump();
        auto run = run_probe(settings(signer->public_key()));
        EXPECT_EQ(run.exit_code, c.installs ? 0 : 3) << c.name;
        EXPECT_EQ(named.installed_within(c.installs ? 5000ms : 300ms), c.installs) << c.name;
    }
}

TEST_F(UpdateTask, APackageSignedByTheReleaseScriptInstallsAsItsVersionOnly) {
    auto sign_as = [&](const char* version) {
        Release unnamed;
        auto zip = unnamed.dir / "package.zip";
        const std::string command = std::string(ZELM_SIGN_SCRIPT) + " '" + zip.string() + "' " + version + " '" +
                                    signer->secret_key_file().string() + "' >'" + (unnamed.dir / "signature").string() +
                                    "' 2>/dev/null </dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream in(unnamed.dir / "signature");
        std::string signature;
        std::getline(in, signature);
        updates.package = read_file(zip);
        return signature;
    };
    // Offered as another version, the package refuses; its own installs.
    updates.manifest_body = updates.manifest("0.0.4", sign_as("0.0.3")).dump();
    EXPECT_EQ(run_probe(settings(signer->public_key())).exit_code, 3);
    updates.manifest_body = updates.manifest("0.0.3", sign_as("0.0.3")).dump();
    EXPECT_EQ(run_probe(settings(signer->public_key())).exit_code, 0);
}

TEST_F(UpdateTask, NoHopOfTheCheckOrTheDownloadGoesOverPlainHttp) {
    std::atomic<int> plain_requests{0};
    testing::LoopbackServer plain([&](const HttpRequest&, Connection& c) {
        ++plain_requests;
        c.respond(200, "");
    });
    updates.moved_to = plain.base_url();
    updates.package = release.package;
    offer("0.0.2", release.package);

    auto moved_manifest = settings(signer->public_key());
    moved_manifest["endpoints"] = {updates.server.base_url() + "/moved/desktop/manifest.json"};
    EXPECT_EQ(run_probe(moved_manifest).exit_code, 3);

    auto manifest = updates.manifest("0.0.2", signer->sign(release.package));
    manifest["url"] = updates.server.base_url() + "/moved/package.zip";
    updates.manifest_body = manifest.dump();
    EXPECT_EQ(run_probe(settings(signer->public_key())).exit_code, 3);

    EXPECT_EQ(plain_requests.load(), 0);
    EXPECT_EQ(updates.package_requests, 0);
    EXPECT_FALSE(release.installed_within(300ms));
}

TEST_F(UpdateTask, AnOversizedPackageIsNotInstalled) {
    updates.package = release.package;
    offer("0.0.2", release.package);
    auto capped = settings(signer->public_key());
    capped["maxDownloadBytes"] = release.package.size() - 1;
    EXPECT_EQ(run_probe(capped).exit_code, 3);
    EXPECT_FALSE(release.installed_within(300ms));
}

TEST_F(UpdateTask, AServerThatNeverAnswersEndsThePass) {
    updates.manifest_hangs = true;
    auto run = run_probe(settings(signer->public_key()));
    EXPECT_EQ(run.exit_code, 3);
    EXPECT_LT(run.took, 6s);
}

TEST_F(UpdateTask, AnUnbuildableUpdaterIsReportedOnceAtErrorLevel) {
    testing::EnvelopeSink sink;
    for (const Json& endpoints : {Json::array(), Json::array({"http://plain.example/manifest.json"})}) {
        auto unusable = settings(signer->public_key());
        unusable["endpoints"] = endpoints;
        unusable["dsn"] = sink.dsn();
        EXPECT_EQ(run_probe(unusable).exit_code, 3);
    }
    auto received = sink.wait_for(2);
    ASSERT_EQ(received.size(), 2u);
    for (const auto& envelope : received) {
        EXPECT_EQ(envelope.event["level"], "error");
        EXPECT_EQ(envelope.event["message"]["formatted"].get<std::string>().rfind("updater unavailable: ", 0), 0u);
    }
    // A usable updater that finds nothing reports nothing.
    updates.manifest_status = 204;
    auto quiet = settings(signer->public_key());
    quiet["dsn"] = sink.dsn();
    EXPECT_EQ(run_probe(quiet).exit_code, 3);
    EXPECT_EQ(sink.wait_for(3, 300ms).size(), 2u);
}

}  // namespace
}  // namespace zelm::updater
