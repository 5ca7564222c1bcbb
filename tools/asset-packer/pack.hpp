#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zelm::packer {

struct PackedFile {
    std::string key;  // "/" + the path in the folder, '/'-separated
    std::string plain;
    std::string brotli;
};

struct PagePack {
    std::string key;
    std::vector<std::string> script_hashes;
};

struct Pack {
    std::vector<PackedFile> files;           // sorted by key
    std::vector<std::string> script_hashes;  // of the script files, in key order
    std::vector<PagePack> pages;             // pages with inline scripts, in key order
};

// "'sha256-<base64 of the SHA-256 digest>'", the form of a CSP hash source.
std::string csp_hash(std::string_view bytes);

std::string brotli_encode(std::string_view plain, int quality);

// Reads every regular file under `folder`. Throws std::runtime_error when the
// folder cannot be read.
Pack pack_folder(const std::filesystem::path& folder, int quality);

// The C++ source defining `const zelm::policy::PackedAssets& <function>()`.
// Depends only on the pack, so equal folders give equal sources.
std::string emit_source(const Pack& pack, std::string_view qualified_function);

}  // namespace zelm::packer
