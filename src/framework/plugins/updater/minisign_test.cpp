/*
 * Tests verify_minisign with keys and signatures from a TestSigner created once for the suite. One
 * test accepts the key and signature as file text and as base64 of it, and the key as its bare
 * second line, for both signature kinds. The other refuses tampered data, another key, an edited
 * trusted comment, and malformed keys and signatures.
 */
#include "minisign.hpp"

#include <gtest/gtest.h>

#include "framework/core/base64.hpp"
#include "testing/test_signer.hpp"

namespace zelm::updater {
namespace {

std::string b64(const std::string& text) { return base64_encode(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()); }

class Minisign : public ::testing::Test {
protected:
    // One signer serves every test in the suite and is freed after the last one.
    static void SetUpTestSuite() { signer = new testing::TestSigner(); }
    static void TearDownTestSuite() { delete signer; }
    static inline testing::TestSigner* signer = nullptr;
    const std::vector<std::uint8_t> data{'p', 'a', 'c', 'k', 'a', 'g', 'e'};
};

TEST_F(Minisign, AcceptsSignaturesInEveryCarriedForm) {
    auto key = signer->public_key();
    // Everything after the first newline, which is the key's base64 line.
    auto key_line = key.substr(key.find('\n') + 1);
    for (bool legacy : {false, true}) {
        auto sig = signer->sign(data, legacy);
        EXPECT_TRUE(verify_minisign(key, sig, data).ok()) << legacy;
        EXPECT_TRUE(verify_minisign(b64(key), b64(sig), data).ok()) << legacy;
        EXPECT_TRUE(verify_minisign(key_line, sig, data).ok()) << legacy;
    }
}

TEST_F(Minisign, RefusesAnythingThatDoesNotVerify) {
    auto key = signer->public_key();
    auto sig = signer->sign(data);
    auto tampered = data;
    tampered[3] ^= 0x01;
    EXPECT_FALSE(verify_minisign(key, sig, tampered).ok());

    testing::TestSigner other;
    EXPECT_FALSE(verify_minisign(other.public_key(), sig, data).ok());

    auto changed_comment = sig;
    // Relies on the signer's trusted comment containing "0.0.2"; otherwise find answers npos and
    // replace throws std::out_of_range.
    changed_comment.replace(changed_comment.find("0.0.2"), 5, "9.9.9");
    EXPECT_FALSE(verify_minisign(key, changed_comment, data).ok());

    // Each of these keys must be refused, including file text whose second line is empty.
    for (const char* bad_key : {"", "   ", "not base64!", "RWQ=", "untrusted comment: x\n"}) {
        auto result = verify_minisign(bad_key, sig, data);
        EXPECT_FALSE(result.ok()) << bad_key;
    }
    // Empty, non-minisign and truncated signatures are all refused.
    for (const std::string& bad_sig : {std::string(""), std::string("garbage"), sig.substr(0, sig.size() / 2)}) {
        EXPECT_FALSE(verify_minisign(key, bad_sig, data).ok());
    }
}

}  // namespace
}  // namespace zelm::updater
