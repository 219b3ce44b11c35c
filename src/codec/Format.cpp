#include "codec/Format.h"

#include "codec/Bmp.h"
#include "codec/Gif.h"
#include "codec/Png.h"
#include "codec/WebP.h"
#include "core/base/Error.h"

namespace pelmora {

void TImageFormat::WritePicture(const std::string&, const TPicture&) const {
    throw Error(std::string(Name()) + " files hold no single picture");
}

void TImageFormat::WriteAnimation(const std::string&, std::span<const TAnimationFrame>, int) const {
    throw Error(std::string(Name()) + " files hold no animation");
}

namespace {
bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
        if (x != y) return false;
    }
    return true;
}
} // namespace

std::span<const TImageFormat* const> AllFormats() {
    static const TImageFormat* const formats[] = {&BmpFormat(), &PngFormat(), &GifFormat(),
                                                  &WebPFormat()};
    return formats;
}

const TImageFormat* FindFormat(std::string_view nameOrExtension) {
    if (!nameOrExtension.empty() && nameOrExtension.front() == '.')
        nameOrExtension.remove_prefix(1);
    for (const TImageFormat* format : AllFormats()) {
        if (SameIgnoringAsciiCase(format->Name(), nameOrExtension)) return format;
        for (std::string_view extension : format->Extensions())
            if (SameIgnoringAsciiCase(extension, nameOrExtension)) return format;
    }
    return nullptr;
}

const TImageFormat* FormatOfFile(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return nullptr;
    return FindFormat(path.substr(dot + 1));
}

} // namespace pelmora
