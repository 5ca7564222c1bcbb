// zelm-asset-packer --input <folder> --output <file.cpp> --function <ns::name> [--quality 0-11]
//
// Writes the output only when its content changes, so an unchanged web build
// does not recompile the table.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "pack.hpp"

int main(int argc, char** argv) {
    std::string input, output, function;
    // Brotli's highest quality is used unless --quality is given.
    int quality = 11;
    // Arguments are read as flag/value pairs; a final flag with no value is silently ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string flag = argv[i];
        if (flag == "--input") input = argv[i + 1];
        else if (flag == "--output") output = argv[i + 1];
        else if (flag == "--function") function = argv[i + 1];
        else if (flag == "--quality") quality = std::atoi(argv[i + 1]);
        else {
            std::cerr << "zelm-asset-packer: unknown option " << flag << "\n";
            return 2;
        }
    }
    if (input.empty() || output.empty() || function.empty() || quality < 0 || quality > 11) {
        std::cerr << "usage: zelm-asset-packer --input <folder> --output <file.cpp> --function <ns::name> "
                     "[--quality 0-11]\n";
        return 2;
    }
    try {
        // Exceptions from reading or compressing the folder are caught below and turned into exit
        // status 1.
        std::string source = zelm::packer::emit_source(zelm::packer::pack_folder(input, quality), function);
        std::ifstream existing(output, std::ios::binary);
        if (existing) {
            std::ostringstream old;
            old << existing.rdbuf();
            // Returning here means the output is never opened for writing, so its timestamp stays
            // as it was.
            if (old.str() == source) return 0;
        }
        std::ofstream out(output, std::ios::binary | std::ios::trunc);
        out << source;
        // A failed open also sets the stream's failbit, so this check reports both an unwritable
        // path and a failed write.
        if (!out.flush()) {
            std::cerr << "zelm-asset-packer: cannot write " << output << "\n";
            return 1;
        }
    } catch (const std::exception& e) {
        // Status 2 means bad usage and status 1 means a failure while packing or writing.
        std::cerr << "zelm-asset-packer: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
