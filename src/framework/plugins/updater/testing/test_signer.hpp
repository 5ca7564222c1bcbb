#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

// A minisign key pair made with the minisign command in a temporary
// directory, to sign test packages the way a release is signed.
namespace zelm::testing {

class TestSigner {
public:
    TestSigner() {
        char templ[] = "/tmp/zelm-signer-XXXXXX";
        if (!mkdtemp(templ)) throw std::runtime_error("mkdtemp failed");
        dir_ = templ;
        run("minisign -G -W -f -p " + path("key.pub") + " -s " + path("key.sec"));
    }
    ~TestSigner() { std::filesystem::remove_all(dir_); }

    // The public key file's text.
    std::string public_key() const { return read(dir_ / "key.pub"); }

    // The signature file's text; legacy signs the data itself, not its hash.
    // An empty trusted comment leaves minisign's default, which names the
    // time and the file only.
    std::string sign(const std::vector<std::uint8_t>& data, bool legacy = false,
                     const std::string& trusted_comment = "zelm-desktop 0.0.2") const {
        auto file = dir_ / "data";
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        run(std::string("minisign -S") + (legacy ? " -l" : "") + " -s " + path("key.sec") + " -m " + file.string() + " -x " +
            path("data.minisig") + (trusted_comment.empty() ? "" : " -t '" + trusted_comment + "'"));
        return read(dir_ / "data.minisig");
    }

    const std::filesystem::path& dir() const { return dir_; }
    std::filesystem::path secret_key_file() const { return dir_ / "key.sec"; }

private:
    std::string path(const char* name) const { return (dir_ / name).string(); }
    static void run(const std::string& command) {
        if (std::system((command + " </dev/null >/dev/null 2>&1").c_str()) != 0) throw std::runtime_error("failed: " + command);
    }
    static std::string read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path dir_;
};

}  // namespace zelm::testing
