// Asset names are used exactly as written; only ".." parts and absolute names are
// refused. Atomic writes: temporary file, fsync, rename, then fsync of the folder.
#include "engine/storage/FileLocator.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTag = "files";

// An empty name stays empty; adding a slash would turn it into the root folder.
std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

std::string defaultWritableDir() {
    // XDG says a relative $XDG_DATA_HOME is to be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/surgery";
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return std::string(home) + "/.local/share/surgery";
    return (fs::temp_directory_path() / "surgery").string();
}

void emitFileWrite(const std::string& name) {
    // Engine::current() is reached only when an engine exists, so files can also be written
    // without one.
    if (Engine::hasCurrent()) Engine::current().trace().emit("file.write", {{"name", name}});
}

// write may take only part of the data, so the loop goes on from where it stopped, and it retries
// when a signal interrupts. On failure errno is left for the caller.
bool writeAll(int fd, const std::string& data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the rename itself last through a power loss. It reports nothing on failure, as the new
// file is already in place by then.
void syncFolderOf(const std::string& path) {
    fs::path dir = fs::path(path).parent_path();
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

FileLocator::FileLocator(std::string assetsDir, std::string writableDir, std::string generatedDir)
    : assetsDir_(std::move(assetsDir)), generatedDir_(std::move(generatedDir)) {
    if (writableDir.empty()) writableDir = defaultWritableDir();
    // From here on writablePath_ ends in a slash, so names can be appended directly.
    writablePath_ = withSlash(std::move(writableDir));
    std::error_code ec;
    fs::create_directories(writablePath_, ec);
    // A failure here is only logged, and the locator can still find and read assets.
    if (ec) logTagged(kTag, "cannot create the writable folder %s: %s", writablePath_.c_str(), ec.message().c_str());
}

// What fs::is_regular_file answers, without building a path of parts: lookups are many a scene.
bool FileLocator::isRegularFile(const std::string& path, std::int64_t& modifiedNs) {
    struct stat st;
    // stat follows symbolic links, so a link to a regular file counts. modifiedNs is set only on
    // success: 2 s and 5 ns become 2000000005.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    modifiedNs = std::int64_t{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec;
    return true;
}

bool FileLocator::isSafeName(const std::string& name) {
    if (name.empty() || name.front() == '/') return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        // Compares whole parts, so "a/../b" is refused while "a..b" passes.
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

std::string FileLocator::fullPathForFilename(const std::string& name) const {
    std::int64_t modifiedNs = 0;
    return fullPathForFilename(name, modifiedNs);
}

// The assets folder wins over the generated one when both hold the name. An empty assetsDir_ makes
// the name relative to the working directory, and an empty generatedDir_ turns the second lookup
// off.
std::string FileLocator::fullPathForFilename(const std::string& name, std::int64_t& modifiedNs) const {
    if (!isSafeName(name)) return {};
    std::string path = assetsDir_.empty() ? name : withSlash(assetsDir_) + name;
    if (isRegularFile(path, modifiedNs)) return path;
    if (generatedDir_.empty()) return {};
    std::string generated = withSlash(generatedDir_) + name;
    if (isRegularFile(generated, modifiedNs)) return generated;
    return {};
}

// A name not found and a file that cannot be read both give nullopt; an empty file gives an empty
// string.
std::optional<std::string> FileLocator::readAsset(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    if (path.empty()) return std::nullopt;
    return readFile(path);
}

bool FileLocator::writeFile(const std::string& relativeName, const std::string& data) const {
    if (!isSafeName(relativeName)) {
        logTagged(kTag, "refused to write \"%s\": not a name inside the writable folder", relativeName.c_str());
        return false;
    }
    std::string path = writablePath_ + relativeName;
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    // The error code is not checked: if the folder is missing, opening the temporary file fails
    // and is reported below.
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (!writeFileAtomically(path, data)) {
        logTagged(kTag, "cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    emitFileWrite(relativeName);
    return true;
}

// Cuts the writable folder off, so the event carries the same relative name writeFile would give;
// a path elsewhere is kept whole.
void FileLocator::noteWritten(const std::string& fullPath) const {
    std::string name = fullPath;
    if (name.compare(0, writablePath_.size(), writablePath_) == 0) name.erase(0, writablePath_.size());
    emitFileWrite(name);
}

std::optional<std::string> FileLocator::readFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string data;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);  // a folder, or an I/O error
            return std::nullopt;
        }
        if (n == 0) break;
        data.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return data;
}

bool FileLocator::writeFileAtomically(const std::string& path, const std::string& data) {
    // The temporary file sits beside the target, because rename replaces a file in one step only
    // within one file system.
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
    // close and unlink may change errno, and writeFile prints it, so the first error is saved here
    // and put back at the end.
    int savedErrno = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        errno = savedErrno;
        return false;
    }
    syncFolderOf(path);
    return true;
}

}  // namespace engine
