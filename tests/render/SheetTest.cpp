#include "RenderFixture.h"
#include "SheetJson.h"
#include "SheetLayout.h"
#include "core/base/Error.h"
#include "fixture/TempDir.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace pelmora;
using namespace pelmora::fixture;

namespace {
QJsonObject ReadJson(const std::string& path) {
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return doc.object();
}

// Checks the sheet against its description and every tile against the viewer's picture
// of the same choices.
void ExpectTilesAreViews(const TRenderFixture& f, const std::string& sheet, const std::string& json,
                         int scaleIndex, TColor background, const std::string& character = {}) {
    const QImage image(QString::fromStdString(sheet));
    const QJsonObject d = ReadJson(json);
    ASSERT_EQ(image.width(), d["width"].toInt());
    ASSERT_EQ(image.height(), d["height"].toInt());
    const QJsonArray frames = d["frames"].toArray();
    ASSERT_FALSE(frames.isEmpty());
    for (const QJsonValue& v : frames) {
        const QJsonObject t = v.toObject();
        const int action = t["action"].toInt(), direction = t["direction"].toInt();
        EXPECT_EQ(t["directionName"].toString().toStdString(), kDirectionNames[direction]);
        EXPECT_EQ(t["actionName"].toString(), d["actions"].toArray()[action].toString());
        const TBitmap24 view = ViewerPicture(
            f.Path(), View(action, direction, scaleIndex, background, t["frame"].toInt()),
            t["w"].toInt(), t["h"].toInt(), character);
        ASSERT_TRUE(SamePixels(image, t["x"].toInt(), t["y"].toInt(), view))
            << action << "/" << direction << "/" << t["frame"].toInt();
    }
}
} // namespace

TEST(Sheet, EveryTileIsTheViewersPictureAndTheJsonSaysWhere) {
    TRenderFixture f;
    f.Game.Write();
    TTempDir out;
    const TRunResult r = RunRender({"--game", f.Path(), "--sheet", out / "s.png", "--json",
                                    out / "s.json", "--all-actions", "--all-directions"});
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Err, "");
    const QJsonObject d = ReadJson(out / "s.json");
    EXPECT_EQ(d["image"].toString(), "s.png");
    EXPECT_EQ(d["tileWidth"].toInt(), 128);
    EXPECT_EQ(d["scale"].toInt(), 1);
    // Walk and Café show the body's 5 frames; Ride also draws the mount's 7.
    const QJsonArray rows = d["rows"].toArray();
    ASSERT_EQ(rows.size(), 24);
    for (int r2 = 0; r2 < 24; ++r2) {
        EXPECT_EQ(rows[r2].toObject()["action"].toInt(), r2 / 8);
        EXPECT_EQ(rows[r2].toObject()["direction"].toInt(), r2 % 8);
        EXPECT_EQ(rows[r2].toObject()["frames"].toInt(), r2 / 8 == 1 ? 7 : 5);
    }
    EXPECT_EQ(d["frames"].toArray().size(), 8 * (5 + 7 + 5));
    EXPECT_EQ(d["width"].toInt(), 7 * 128);
    EXPECT_EQ(d["height"].toInt(), 24 * 128);
    ExpectTilesAreViews(f, out / "s.png", out / "s.json", 0, 0);

    // A short row ends in background tiles.
    const QImage image(QString::fromStdString(out / "s.png"));
    for (int y = 0; y < 128; ++y)
        for (int x = 5 * 128; x < 7 * 128; ++x)
            ASSERT_EQ(image.pixel(x, y) & 0xFFFFFFu, 0u);
}

TEST(Sheet, OneActionInOneDirectionAtAnySizeScaleAndOutfit) {
    TRenderFixture f;
    f.Game.Write();
    TTempDir out;
    ASSERT_EQ(RunRender({"--game", f.Path(), "--character", f / "outfit.plm", "--sheet",
                         out / "s.png", "--json", out / "s.json", "--action", "2", "--direction",
                         "Up", "--size", "100x90", "--scale", "2", "--background", "#102030"})
                  .Code,
              0);
    const QJsonObject d = ReadJson(out / "s.json");
    // The outfit shows Body two (3 frames), the hat and the cloak (3 each).
    EXPECT_EQ(d["frames"].toArray().size(), 3);
    EXPECT_EQ(d["background"].toString(), "#102030");
    ExpectTilesAreViews(f, out / "s.png", out / "s.json", 1, RGBColor(0x10, 0x20, 0x30),
                        f / "outfit.plm");
}

TEST(Sheet, TheAnchorIsWhereTheFeetAre) {
    // The body's block lies right of the anchor column on the rows above the anchor row.
    for (const char* scale : {"1", "2", "4"}) {
        TRenderFixture f;
        f.Game.Write();
        TTempDir out;
        ASSERT_EQ(RunRender({"--game", f.Path(), "--sheet", out / "s.png", "--json", out / "s.json",
                             "--size", "301x450", "--scale", scale, "--background", "#FFFFFF"})
                      .Code,
                  0);
        const QJsonObject anchor = ReadJson(out / "s.json")["anchor"].toObject();
        const int x = anchor["x"].toInt(), y = anchor["y"].toInt();
        const QImage image(QString::fromStdString(out / "s.png"));
        EXPECT_NE(image.pixel(x, y - 1), qRgb(255, 255, 255)) << scale;
        EXPECT_EQ(image.pixel(x - 1, y - 1), qRgb(255, 255, 255)) << scale;
        EXPECT_EQ(image.pixel(x, y), qRgb(255, 255, 255)) << scale;
    }
}

TEST(Sheet, TransparentBackgroundAndEmptyTilesGetAlphaZero) {
    TRenderFixture f;
    f.Game.Write();
    TTempDir out;
    ASSERT_EQ(RunRender({"--game", f.Path(), "--sheet", out / "s.png", "--all-actions",
                         "--transparent", "--background", "#00FF00"})
                  .Code,
              0);
    const QImage image(QString::fromStdString(out / "s.png"));
    ASSERT_TRUE(image.hasAlphaChannel());
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(image.width() - 1, 0)), 0); // past Walk's 5 frames
    EXPECT_EQ(qAlpha(image.pixel(64, 95)), 255);
}

TEST(Sheet, FrameCountsComeFromTheLayersDrawn) {
    TRenderFixture f;
    // Walk, Down: the body's entry claims a million frames but holds the table of 5.
    auto entry = BlockEntry(5, 4, 4, 0, 42);
    entry[512] = 0x40, entry[513] = 0x42, entry[514] = 0x0F, entry[515] = 0;
    f.Game.Anims.SetEntry(100, entry);
    f.Game.Write();
    TUOData data(f.Path());
    TCatalogue catalogue;
    LoadCatalogue(catalogue, f.Path());
    TSelection selection = StartSelection(catalogue);
    const TViewSource source{*data.AnimEntries, catalogue, selection};
    EXPECT_LE(ActionFrameCount(source, 0, 0), static_cast<int>(entry.size() - 516) / 4);
    EXPECT_EQ(ActionFrameCount(source, 0, 1), 5);
    EXPECT_EQ(ActionFrameCount(source, 1, 6), 7); // the mount's
    selection[0].ItemIndex = -1;                  // nothing shown but the mount
    EXPECT_EQ(ActionFrameCount(source, 1, 2), 7);
    EXPECT_EQ(ActionFrameCount(source, 0, 2), 1); // nothing at all: one tile
    EXPECT_THROW(ActionFrameCount(source, 3, 0), Error);
}

TEST(Sheet, JsonStringsAreEscapedAndLatin1BecomesUtf8) {
    EXPECT_EQ(render::JsonString("Ride \"fast\" \\ now"), "\"Ride \\\"fast\\\" \\\\ now\"");
    EXPECT_EQ(render::JsonString("Caf\xE9"), "\"Caf\xC3\xA9\"");
    EXPECT_EQ(render::JsonString("\xFF\x80"), "\"\xC3\xBF\xC2\x80\"");
    EXPECT_EQ(render::JsonString(std::string("a\tb\n\x01\x7F")),
              "\"a\\u0009b\\u000a\\u0001\\u007f\"");

    TRenderFixture f;
    f.Game.Write();
    TTempDir out;
    ASSERT_EQ(
        RunRender({"--game", f.Path(), "--sheet", out / "s.png", "--json", out / "j/s.json"}).Code,
        1); // no folder j
    out.MakeDir("j");
    ASSERT_EQ(
        RunRender({"--game", f.Path(), "--sheet", out / "s.png", "--json", out / "j/s.json"}).Code,
        0);
    const QJsonObject d = ReadJson(out / "j/s.json");
    EXPECT_EQ(d["image"].toString(), "../s.png");
    const QJsonArray actions = d["actions"].toArray();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[1].toString(), QString::fromUtf8("Ride \"fast\""));
    EXPECT_EQ(actions[2].toString(), QString::fromUtf8("Caf\xC3\xA9"));
    EXPECT_EQ(d["directions"].toArray().size(), 8);
}
