#include "Command.h"
#include "FakeDialogs.h"
#include "demo/DemoGame.h"
#include "fixture/TempDir.h"
#include "ui/MainForm.h"

#include <QComboBox>
#include <QLabel>
#include <QStatusBar>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

using namespace pelmora;
using namespace pelmora::fixture;

namespace {

struct TTryFixture {
    TTempDir Dir;
    std::string Game = Dir / "game";
    TFakeDialogs Dialogs;

    TTryFixture() {
        WriteDemoGame(Game);
        // The woman's walk as a sheet with its JSON, drawn by the renderer.
        Dir.WriteText("woman.plm", "Body,Woman,0\r\n");
        std::ostringstream out, err;
        EXPECT_EQ(
            render::RenderCommand({"--game", Game, "--character", Dir / "woman.plm", "--sheet",
                                   Dir / "woman.png", "--json", Dir / "woman.json", "--action", "0",
                                   "--all-directions", "--transparent", "--quiet"},
                                  out, err, false),
            0)
            << err.str();
    }

    static std::vector<std::uint8_t> Bytes(const TMainForm& form) {
        const TBitmap24& p = form.Picture();
        return {p.Bits(), p.Bits() + p.Stride() * static_cast<std::size_t>(p.Height())};
    }
};

} // namespace

// The woman's frames tried on the man's row: the row says so, the view shows exactly what the
// woman's own row shows, and Stop Trying brings the man back. A cancelled dialog or a file the
// importer cannot use changes nothing.
TEST(TryFrames, TriedFramesShowInPlaceOfTheRowsAnimationUntilStopped) {
    TTryFixture f;
    TMainForm form(f.Dialogs, f.Game);
    ASSERT_TRUE(form.Ready());
    const auto man = TTryFixture::Bytes(form);
    EXPECT_FALSE(form.miAnimStopTrying->isEnabled());
    EXPECT_FALSE(form.miAnimWritePatched->isEnabled());

    form.miTryFramesClick(); // cancelled
    EXPECT_EQ(f.Dialogs.FilesRequests.size(), 1u);
    EXPECT_FALSE(form.Trying(0));

    f.Dialogs.FilesAnswers = {QStringList{QString::fromStdString(f.Dir / "missing.png")}};
    form.miTryFramesClick();
    ASSERT_EQ(f.Dialogs.Errors.size(), 1u);
    EXPECT_TRUE(f.Dialogs.Errors[0].Text.contains("missing.png"))
        << f.Dialogs.Errors[0].Text.toStdString();
    EXPECT_FALSE(form.Trying(0));
    EXPECT_EQ(TTryFixture::Bytes(form), man);

    f.Dialogs.FilesAnswers = {QStringList{QString::fromStdString(f.Dir / "woman.png")}};
    form.miTryFramesClick();
    EXPECT_EQ(f.Dialogs.Errors.size(), 1u);
    EXPECT_TRUE(form.Trying(0));
    EXPECT_EQ(form.GroupLabels[0]->text(), "Body (trying)");
    EXPECT_EQ(form.ItemCombos[0]->currentText(), "Man");
    EXPECT_TRUE(form.miAnimStopTrying->isEnabled());
    const auto tried = TTryFixture::Bytes(form);
    EXPECT_NE(tried, man);

    form.StopTrying();
    EXPECT_FALSE(form.Trying(0));
    EXPECT_EQ(form.GroupLabels[0]->text(), "Body");
    EXPECT_EQ(TTryFixture::Bytes(form), man);

    const int woman = form.ItemCombos[0]->findText("Woman");
    ASSERT_GE(woman, 0);
    form.ItemCombos[0]->setCurrentIndex(woman);
    emit form.ItemCombos[0]->activated(woman);
    EXPECT_EQ(TTryFixture::Bytes(form), tried);
}

// Write Patched Copy puts the tried frames in the shown animation's block of a copy: the window
// opened on the game with that copy shows them where the man was. The game folder itself is
// refused, with the reason in the error box.
TEST(TryFrames, WritePatchedCopyWritesWhatIsTried) {
    TTryFixture f;
    TMainForm form(f.Dialogs, f.Game);
    f.Dialogs.FilesAnswers = {QStringList{QString::fromStdString(f.Dir / "woman.png")}};
    form.miTryFramesClick();
    ASSERT_TRUE(form.Trying(0));
    const auto tried = TTryFixture::Bytes(form);

    f.Dialogs.FolderAnswers = {QString::fromStdString(f.Game)};
    form.miWritePatchedCopyClick();
    ASSERT_EQ(f.Dialogs.Errors.size(), 1u);
    EXPECT_TRUE(f.Dialogs.Errors[0].Text.contains("never written"));

    const std::string out = f.Dir / "out";
    f.Dialogs.FolderAnswers = {QString::fromStdString(out)};
    form.miWritePatchedCopyClick();
    EXPECT_EQ(f.Dialogs.Errors.size(), 1u);
    EXPECT_EQ(f.Dialogs.ProgressTotal, 1);
    EXPECT_TRUE(form.StatusBar1->currentMessage().startsWith("Wrote 3 files"))
        << form.StatusBar1->currentMessage().toStdString();
    for (const char* name : {"anim.idx", "anim.mul", "lines.txt"})
        EXPECT_TRUE(std::filesystem::exists(InDir(out, name))) << name;

    const std::string copy = f.Dir / "copy";
    std::filesystem::copy(f.Game, copy);
    for (const char* name : {"anim.idx", "anim.mul"})
        std::filesystem::copy_file(InDir(out, name), InDir(copy, name),
                                   std::filesystem::copy_options::overwrite_existing);
    TFakeDialogs dialogs;
    TMainForm patched(dialogs, copy);
    EXPECT_EQ(patched.ItemCombos[0]->currentText(), "Man");
    EXPECT_EQ(TTryFixture::Bytes(patched), tried);
}
