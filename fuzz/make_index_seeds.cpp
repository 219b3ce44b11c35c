// Writes the seeds of index_merge_fuzz into the folder given: the shares of a small batch as
// the renderer writes them (NUL between two indexes), a whole index, and one whose path has a
// byte that is no UTF-8.

#include <filesystem>
#include <fstream>
#include <string>

namespace {
void Write(const std::filesystem::path& dir, const char* name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
}
std::string Share(int part, const std::string& entries) {
    return "{\n  \"shard\": {\"part\": " + std::to_string(part) +
           ", \"of\": 2, \"tasks\": 3, \"batch\": \"04fa56470f532e15\"},\n  \"files\": [" +
           entries + "\n  ]\n}\n";
}
const char* const kEntry = "{\"group\": 1, \"groupName\": \"Legs\", \"animation\": \"Kilt\", "
                           "\"safeName\": \"Kilt\", \"action\": 0, \"direction\": 1, \"file\": "
                           "\"w_Kilt_a0_d1.png\", \"frames\": 1, \"bounds\": {\"x\": 133, \"y\": "
                           "78, \"w\": 52, \"h\": 120}";
} // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    const std::string entry = kEntry;
    Write(dir, "shares",
          Share(1, "\n    " + entry + ", \"task\": 0},\n    " + entry + ", \"task\": 2}") +
              std::string(1, '\0') + Share(2, "\n    " + entry + ", \"task\": 1}"));
    Write(dir, "whole", "{\n  \"files\": [\n    " + entry + "}\n  ]\n}\n");
    Write(dir, "escaped",
          "{\n  \"files\": [\n    {\"file\": \"caf\\udce9.png\", \"bounds\": null}\n  ]\n}\n");
    return 0;
}
