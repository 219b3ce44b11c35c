// pelmora-art OUTDIR: draws the About box's picture and the program's icon from the demo
// character, a knight in plate, so the program's own art comes from its own generator.
//
//   about.png  101 x 155, 256 colours: the knight at x2 on black
//   icon.png    32 x 32,   16 colours: the whole knight at half size
#include "catalogue/CharacterFile.h"
#include "compose/View.h"
#include "core/base/Error.h"
#include "core/data/UOData.h"
#include "demo/DemoGame.h"

#include <QImage>
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

using namespace pelmora;

namespace {
// Character lines with comma-separated fields, so a name holding a blank is quoted inside the
// string. main applies them against the demo game's catalogue; a changed name should be one found
// there.
const TStrings kKnight = {
    "Body,Man,0",
    "Legs,\"Plate leggings\",0",
    "Torso,\"Plate armour\",0",
    "\"Head gear\",\"Plumed helm\",0",
    "Cloak,\"Long cloak\",255",
    "Weapon,\"Long sword\",0",
};

// The first QImage only borrows the bitmap's pixels. Converting it to another format makes a copy
// of its own, so the result stays valid after `picture` is gone.
QImage ToImage(const TBitmap24& picture) {
    return QImage(picture.Bits(), picture.Width(), picture.Height(),
                  static_cast<qsizetype>(picture.Stride()), QImage::Format_BGR888)
        .convertToFormat(QImage::Format_RGB32);
}

// The picture cut to `size` around the middle of what is drawn on the black ground.
QImage CropAroundFigure(const QImage& image, QSize size, int lift) {
    // Starts empty and grows pixel by pixel. The mask drops the alpha byte, which is set even on
    // black; pure black pixels of the figure count as ground.
    QRect drawn;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0) drawn |= QRect(x, y, 1, 1);
    // A positive lift moves the centre up, which puts the figure lower in the cut.
    const QPoint centre = drawn.center() - QPoint(0, lift);
    // An odd size lies evenly about the centre: 101 leaves 50 pixels on either side. Where the cut
    // reaches past the image, QImage::copy fills with zero, which is black here too.
    return image.copy(QRect(centre - QPoint(size.width() / 2, size.height() / 2), size));
}

// A palette of at most `count` colours for the image: k-means over its pixels, started from
// its most frequent colours.
QList<QRgb> ReducedPalette(const QImage& image, int count) {
    std::map<QRgb, int> frequency;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++frequency[image.pixel(x, y) | 0xFF000000];
    // The count comes first in the pair, so sorting backwards puts the most used colour in front.
    // Equal counts fall back to the colour value, which keeps the result the same from run to run.
    std::vector<std::pair<int, QRgb>> byUse;
    for (auto [colour, n] : frequency)
        byUse.push_back({n, colour});
    std::sort(byUse.rbegin(), byUse.rend());
    std::vector<QRgb> centres;
    // An image with no more than `count` colours gets one centre per colour, and the rounds below
    // leave those unchanged.
    for (std::size_t i = 0; i < byUse.size() && static_cast<int>(i) < count; ++i)
        centres.push_back(byUse[i].second);
    const auto distance = [](QRgb a, QRgb b) {
        const int dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b), db = qBlue(a) - qBlue(b);
        return dr * dr + dg * dg + db * db;
    };
    for (int round = 0; round < 16; ++round) {
        std::vector<std::array<long, 4>> sums(centres.size(), {0, 0, 0, 0});
        for (auto [colour, n] : frequency) {
            std::size_t best = 0;
            for (std::size_t c = 1; c < centres.size(); ++c)
                if (distance(colour, centres[c]) < distance(colour, centres[best])) best = c;
            // Weighted by use: three pixels of red 10 and one of red 20 give (30 + 20) / 4 = 12
            // after the whole-number division.
            sums[best][0] += long{qRed(colour)} * n;
            sums[best][1] += long{qGreen(colour)} * n;
            sums[best][2] += long{qBlue(colour)} * n;
            sums[best][3] += n;
        }
        // A centre that drew no colour keeps its place, which also avoids dividing by zero.
        for (std::size_t c = 0; c < centres.size(); ++c)
            if (sums[c][3] > 0)
                centres[c] = qRgb(static_cast<int>(sums[c][0] / sums[c][3]),
                                  static_cast<int>(sums[c][1] / sums[c][3]),
                                  static_cast<int>(sums[c][2] / sums[c][3]));
    }
    return QList<QRgb>(centres.begin(), centres.end());
}

void Save(const QImage& image, const std::string& path) {
    if (!image.save(QString::fromStdString(path), "PNG")) throw Error(msg::CannotCreateFile(path));
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pelmora-art OUTDIR\n");
        return 2;
    }
    try {
        const std::string out = argv[1];
        const std::string game =
            (std::filesystem::temp_directory_path() / "pelmora-art-game").string();
        WriteDemoGame(game);
        TUOData data(game);
        TCatalogue catalogue;
        LoadCatalogue(catalogue, game);
        TSelection selection;
        ApplyCharacterLines(kKnight, catalogue, selection);
        TViewState view;
        view.Action = 2; // Stand
        view.Direction = 1;

        view.Scale = 1;
        TBitmap24 large(256, 256);
        RenderView(large, TViewSource{*data.AnimEntries, catalogue, selection}, view);
        const QImage about = CropAroundFigure(ToImage(large), QSize(101, 155), 0);
        Save(about.convertToFormat(QImage::Format_Indexed8, ReducedPalette(about, 256),
                                   Qt::ThresholdDither),
             out + "/about.png");

        view.Scale = 0;
        TBitmap24 small(128, 128);
        RenderView(small, TViewSource{*data.AnimEntries, catalogue, selection}, view);
        // Smooth scaling blends neighbouring pixels into new colours, so the 16 are chosen after
        // it, from the 32 x 32 result.
        const QImage icon = CropAroundFigure(ToImage(small), QSize(64, 64), 0)
                                .scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        Save(icon.convertToFormat(QImage::Format_Indexed8, ReducedPalette(icon, 16),
                                  Qt::ThresholdDither),
             out + "/icon.png");
        std::filesystem::remove_all(game);
    } catch (const Error& e) {
        std::fprintf(stderr, "%s\n", ErrorBoxText(e.message()).c_str());
        return 1;
    }
    return 0;
}
