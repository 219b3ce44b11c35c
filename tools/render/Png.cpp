#include "Png.h"

#include "core/base/Error.h"
#include "core/base/Files.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

namespace pelmora::render {

std::vector<std::uint8_t> EncodePng(const TBitmap24& picture, std::optional<TColor> transparent) {
    // The bitmap's rows are padded to 4 bytes like a 24-bit QImage's, so Qt reads them in place.
    QImage image(picture.Bits(), picture.Width(), picture.Height(),
                 static_cast<qsizetype>(picture.Stride()), QImage::Format_BGR888);
    if (transparent) {
        image = image.convertToFormat(QImage::Format_ARGB32);
        const QRgb key = qRgb(RedOf(*transparent), GreenOf(*transparent), BlueOf(*transparent));
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if (row[x] == key) row[x] = key & 0x00FFFFFFu;
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "PNG"))
        throw Error("Cannot encode a picture of " + std::to_string(picture.Width()) + " x " +
                    std::to_string(picture.Height()) + " pixels as PNG");
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
            reinterpret_cast<const std::uint8_t*>(bytes.constData()) + bytes.size()};
}

void WritePng(const std::string& path, const TBitmap24& picture,
              std::optional<TColor> transparent) {
    WriteWholeFile(path, EncodePng(picture, transparent), path);
}

} // namespace pelmora::render
