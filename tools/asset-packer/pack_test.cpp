/*
 * Exercises pack_folder and emit_source on a small temporary site that the fixture rebuilds before
 * each test. The tests check that each Brotli stream decodes back to its plain bytes, that keys
 * are sorted, and that script hashes follow key order. They also check that only inline scripts
 * get per-page hashes and that the emitted source is stable and free of the folder path. Further
 * cases cover the error on a missing folder, a known CSP digest, and literal escaping.
 */
#include "pack.hpp"

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <brotli/decode.h>
#include <gtest/gtest.h>

#include "cxx_literal.hpp"

namespace zelm::packer {
namespace {
namespace fs = std::filesystem;

class PackFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes running at the same time from sharing a
        // folder.
        root_ = fs::temp_directory_path() / ("zelm-pack-test-" + std::to_string(::getpid()));
        // Leftovers from an earlier run that did not reach TearDown are cleared first.
        fs::remove_all(root_);
        write("index.html", "<html><script>theme()</script><script src=\"/assets/a.js\"></script></html>");
        write("assets/b.mjs", "export const b = 2;");
        write("assets/a.js", "import './b.mjs';");
        write("assets/style.css", "body{}");
        // The empty file checks that a zero-length input still gets a key and a decodable stream.
        write("empty.txt", "");
    }
    void TearDown() override { fs::remove_all(root_); }

    void write(const std::string& relative, const std::string& text) {
        fs::path path = root_ / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    fs::path root_;
};

// The output buffer holds exactly the expected size, so a stream that decodes to more bytes fails
// instead of overrunning.
std::string decode(const std::string& packed, std::size_t size) {
    std::string out(size, '\0');
    std::size_t out_size = size;
    EXPECT_EQ(BrotliDecoderDecompress(packed.size(), reinterpret_cast<const std::uint8_t*>(packed.data()), &out_size,
                                      reinterpret_cast<std::uint8_t*>(out.data())),
              BROTLI_DECODER_RESULT_SUCCESS);
    out.resize(out_size);
    return out;
}

TEST_F(PackFolder, KeysSortedStreamsDecodeAndScriptsHashed) {
    Pack pack = pack_folder(root_, 11);
    std::vector<std::string> keys;
    for (const auto& f : pack.files) {
        keys.push_back(f.key);
        EXPECT_EQ(decode(f.brotli, f.plain.size()), f.plain) << f.key;
    }
    // Byte-wise order puts "/assets/..." before "/empty.txt" and that before "/index.html".
    EXPECT_EQ(keys, (std::vector<std::string>{"/assets/a.js", "/assets/b.mjs", "/assets/style.css", "/empty.txt",
                                              "/index.html"}));
    // Only the .js and .mjs files are hashed, in key order, so a.js comes before b.mjs and the
    // stylesheet is absent.
    EXPECT_EQ(pack.script_hashes,
              (std::vector<std::string>{csp_hash("import './b.mjs';"), csp_hash("export const b = 2;")}));
    ASSERT_EQ(pack.pages.size(), 1u);
    EXPECT_EQ(pack.pages[0].key, "/index.html");
    // The page lists only its inline theme() script; the script loaded by src is not hashed here.
    EXPECT_EQ(pack.pages[0].script_hashes, std::vector<std::string>{csp_hash("theme()")});
}

TEST_F(PackFolder, EmittedSourceDependsOnContentOnly) {
    std::string first = emit_source(pack_folder(root_, 5), "zelm::test::assets");
    EXPECT_EQ(emit_source(pack_folder(root_, 5), "zelm::test::assets"), first);
    // The namespace is taken from the part of the qualified name before the last "::".
    EXPECT_NE(first.find("namespace zelm::test {"), std::string::npos);
    // The temporary path must not appear, or the same content packed from another folder would
    // emit a different source.
    EXPECT_EQ(first.find(root_.string()), std::string::npos);
    write("assets/a.js", "changed");
    EXPECT_NE(emit_source(pack_folder(root_, 5), "zelm::test::assets"), first);
}

TEST(PackFolderErrors, MissingFolderThrows) {
    EXPECT_THROW(pack_folder("/nonexistent/zelm/folder", 5), std::runtime_error);
}

TEST(CspHash, KnownDigest) {
    // SHA-256 of the empty string.
    EXPECT_EQ(csp_hash(""), "'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU='");
}

TEST(CxxLiteral, EscapesWhatAStringLiteralCannotHold) {
    EXPECT_EQ(cxx_string_literal("ab", ""), "\"ab\"");
    // The NUL becomes \000 and the following '1' stays a plain digit, because the escape always
    // has exactly three digits.
    EXPECT_EQ(cxx_string_literal(std::string("\0" "1", 2), ""), "\"\\0001\"");
    EXPECT_EQ(cxx_string_literal("\"\\?", ""), "\"\\042\\134\\077\"");
    // A per_line of 2 splits "abcd" into two indented literals joined by a newline.
    EXPECT_EQ(cxx_string_literal("abcd", "  ", 2), "  \"ab\"\n  \"cd\"");
    EXPECT_EQ(cxx_string_literal("", "  "), "  \"\"");
}

}  // namespace
}  // namespace zelm::packer
