// Temporary minimal version (replaced by the storage work).
#include "engine/storage/FileLocator.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

FileLocator::FileLocator(std::string assetsDir, std::string writableDir) : assetsDir_(std::move(assetsDir)) {
    if (writableDir.empty()) {
        const char* home = std::getenv("HOME");
        writableDir = std::string(home ? home : "/tmp") + "/.local/share/surgery";
    }
    std::filesystem::create_directories(writableDir);
    writablePath_ = writableDir;
    if (writablePath_.back() != '/') writablePath_ += '/';
}

std::string FileLocator::fullPathForFilename(const std::string& name) const {
    if (name.empty() || name.find("..") != std::string::npos || name[0] == '/') return {};
    std::string p = assetsDir_ + "/" + name;
    return std::filesystem::is_regular_file(p) ? p : std::string{};
}

std::optional<std::string> FileLocator::readAsset(const std::string& name) const {
    std::string p = fullPathForFilename(name);
    if (p.empty()) return std::nullopt;
    return readFile(p);
}

std::optional<std::string> FileLocator::readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool FileLocator::writeFileAtomically(const std::string& path, const std::string& data) {
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << data;
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    return !ec;
}

bool FileLocator::writeFile(const std::string& relativeName, const std::string& data) const {
    return writeFileAtomically(writablePath_ + relativeName, data);
}

void FileLocator::noteWritten(const std::string&) const {}

}  // namespace engine
