// Decode and PNG encode through Debian's compiled stb (libstb): no
// STB_IMAGE_IMPLEMENTATION here. Encoding goes to memory first, then one atomic write.
#include "engine/core/Image.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include "engine/storage/FileLocator.h"

namespace engine {

// The byte count is worked out in size_t, so a large picture does not overflow int. A 2 x 3 image
// gets 24 zero bytes.
Image Image::clear(int width, int height) {
    Image img;
    img.width = width;
    img.height = height;
    img.rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    return img;
}

namespace {

// Takes over the buffer stb_image allocated: whatever the outcome, a non-null one is freed here,
// so callers must not touch it afterwards.
std::optional<Image> fromStb(unsigned char* pixels, int w, int h) {
    if (!pixels) return std::nullopt;
    // A few stray bytes can pass for a picture of no pixels: that is no picture.
    if (w <= 0 || h <= 0) {
        // The buffer is not null even though it holds no pixels, so it still has to be given back.
        stbi_image_free(pixels);
        return std::nullopt;
    }
    Image img;
    img.width = w;
    img.height = h;
    // Counts four bytes a pixel whatever the source format, which holds because both loaders ask
    // stb_image for 4 channels.
    img.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return img;
}

// stb may hand over its output in several pieces, so each one is appended. The context is the
// string whose address writePng passes.
void appendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

bool writePng(const std::string& path, int w, int h, int channels, const std::uint8_t* pixels) {
    std::string bytes;
    // The last argument is the row stride in bytes. Rows are packed without padding, so 10 RGB
    // pixels make a stride of 30. A failed encode returns before the file is touched.
    if (!stbi_write_png_to_func(appendBytes, &bytes, w, h, channels, pixels, w * channels)) return false;
    return FileLocator::writeFileAtomically(path, bytes);
}

}  // namespace

std::optional<Image> Image::load(const std::string& path) {
    int w = 0, h = 0, n = 0;
    // A statement of its own because argument order is unspecified: nested in the fromStb call, w
    // and h could be copied while still 0. n receives the file's own channel count, which is not
    // needed.
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &n, 4);  // before w and h are read
    return fromStb(pixels, w, h);
}

std::optional<Image> Image::loadFromMemory(const std::string& bytes) {
    // stb takes the length as an int, so a longer buffer is refused rather than passed with a
    // wrong length.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
    int w = 0, h = 0, n = 0;
    auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    unsigned char* pixels = stbi_load_from_memory(data, static_cast<int>(bytes.size()), &w, &h, &n, 4);
    return fromStb(pixels, w, h);
}

bool Image::probe(const std::string& bytes, int& width, int& height) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return false;
    int n = 0;
    auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    // Width and height may already be written when this gives false, so callers may use them only
    // after true.
    return stbi_info_from_memory(data, static_cast<int>(bytes.size()), &width, &height, &n) == 1 && width > 0 &&
           height > 0;
}

namespace {

// The bytes 0, 0, 1, 0 give 256. Each is widened to unsigned first, since shifting a promoted int
// by 24 could reach its sign bit.
std::uint32_t bigEndian32(const unsigned char* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// A PNG whose header stb_image's info accepts without reading past it: an
// IHDR chunk first and no palette (a palette sends it on to later chunks).
// Its checks, in its order; anything else is left to stb_image itself.
bool plainPngSize(const unsigned char* b, std::size_t n, int& width, int& height) {
    static constexpr unsigned char kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    // The 33 bytes are the signature (8), chunk length (4), chunk type (4), the IHDR data (13) and
    // its checksum (4). The checksum is not compared.
    if (n < 33 || std::memcmp(b, kSignature, 8) != 0 || bigEndian32(b + 8) != 13 || std::memcmp(b + 12, "IHDR", 4) != 0)
        return false;
    const std::uint32_t w = bigEndian32(b + 16), h = bigEndian32(b + 20);
    const unsigned depth = b[24], color = b[25], compression = b[26], filter = b[27], interlace = b[28];
    constexpr std::uint32_t kLargest = 1u << 24;  // stb_image's largest side
    if (w > kLargest || h > kLargest || w == 0 || h == 0) return false;
    if (depth != 1 && depth != 2 && depth != 4 && depth != 8 && depth != 16) return false;
    // Leaves color types 0, 2, 4 and 6: gray, RGB, gray with alpha and RGBA.
    if (color > 6 || color == 3 || (color & 1) || compression || filter || interlace > 1) return false;
    // Bit 2 means three color channels instead of one, bit 4 adds alpha: type 6 gives 4 channels,
    // type 4 gives 2.
    const std::uint32_t channels = (color & 2 ? 3 : 1) + (color & 4 ? 1 : 0);
    // Divides instead of multiplying, as w * h * channels could wrap in 32 bits. With w 20000 and
    // 4 channels the limit is 13421 rows, so a height of 13422 is left to stb_image.
    if ((1u << 30) / w / channels < h) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace

bool Image::probeFile(const std::string& path, int& width, int& height) {
    unsigned char head[33];
    std::size_t got = 0;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        while (got < sizeof head) {
            // A read may return fewer bytes than asked, so the loop goes on from offset got. End
            // of file or an error leaves got below 33, which plainPngSize rejects.
            const ssize_t n = ::pread(fd, head + got, sizeof head - got, static_cast<off_t>(got));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        ::close(fd);
    }
    // A file that could not be opened arrives here with got at 0 and falls through to stbi_info,
    // which then sets the failure reason.
    if (plainPngSize(head, got, width, height)) return true;
    int n = 0;
    return stbi_info(path.c_str(), &width, &height, &n) != 0;
}

bool Image::savePngWithoutAlpha(const std::string& path) const {
    if (!isValid()) return false;
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    // Alpha is dropped, not blended: a fully transparent (200, 100, 50, 0) is saved as opaque
    // (200, 100, 50). The isValid check above keeps both indexes within their buffers.
    for (std::size_t i = 0, j = 0; i < rgba.size(); i += 4, j += 3) std::memcpy(&rgb[j], &rgba[i], 3);
    return writePng(path, width, height, 3, rgb.data());
}

bool Image::savePng(const std::string& path) const {
    if (!isValid()) return false;
    return writePng(path, width, height, 4, rgba.data());
}

}  // namespace engine
