#include "Command.h"
#include "FakeDialogs.h"
#include "demo/DemoGame.h"
#include "demo/DemoHues.h"
#include "fixture/PngFile.h"
#include "fixture/TempDir.h"
#include "ui/ImageView.h"
#include "ui/MainForm.h"

#include <QComboBox>
#include <gtest/gtest.h>
#include <sstream>

using namespace pelmora;
using namespace pelmora::fixture;

namespace {
void Pick(QComboBox* combo, int index) {
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}
} // namespace

// The demo folder with its sample character (who wears a partial hue on the cloak), hues
// chosen in the window for the body and the torso and a mounted action: pelmora-render given
// the same choices draws the same picture, pixel for pixel, the horse undyed in both.
TEST(HueRender, TheRendererDrawsTheWindowsHuesPixelForPixel) {
    TTempDir game;
    WriteDemoGame(game.Path());
    TFakeDialogs dialogs;
    TMainForm form(dialogs, game.Path());
    ASSERT_TRUE(dialogs.Errors.empty());
    form.LoadCharacterFile(QString::fromStdString(game / "demo.plm"));
    const int count = static_cast<int>(demo::DemoHues().size());
    const std::uint16_t body = 0x8000 | 250, torso = static_cast<std::uint16_t>(count - 3);
    dialogs.HueAnswers = {body, torso};
    form.miGameHueClick(0);
    form.miGameHueClick(2);
    Pick(form.cmbAction, 5); // Ride
    Pick(form.cmbDirection, 3);
    const TBitmap24& shown = form.Picture();
    ASSERT_TRUE(dialogs.Errors.empty());

    const std::string out = game / "hued.png";
    std::ostringstream sout, serr;
    const int code = render::RenderCommand(
        {"--game", game.Path(), "--character", game / "demo.plm", "--action", "5", "--direction",
         "3", "--size", std::to_string(shown.Width()) + "x" + std::to_string(shown.Height()),
         "--hue", "0:" + std::to_string(body), "--hue", "2:" + std::to_string(torso), "-o", out},
        sout, serr, false);
    ASSERT_EQ(code, 0) << serr.str();
    EXPECT_EQ(serr.str(), "") << "every hue is in the table";
    const TDecodedPng drawn = DecodePng(out);
    ASSERT_EQ(drawn.Width, shown.Width());
    ASSERT_EQ(drawn.Height, shown.Height());
    EXPECT_TRUE(drawn.Holds(0, 0, shown));

    // The hues made a difference: without them the renderer draws another picture.
    const std::string plain = game / "plain.png";
    ASSERT_EQ(render::RenderCommand({"--game", game.Path(), "--character", game / "demo.plm",
                                     "--action", "5", "--direction", "3", "-o", plain},
                                    sout, serr, false),
              0);
    EXPECT_FALSE(DecodePng(plain).Holds(0, 0, shown));
}
