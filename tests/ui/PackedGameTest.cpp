/*
 * Runs the whole way from a game folder to a drawn, dressed figure. The catalogue command runs in
 * the test's own process and must finish before the form is made, since the form reads its
 * catalogue while it is constructed.
 */
#include "CatalogueCommand.h"
#include "DemoFolder.h"
#include "FakeDialogs.h"
#include "fixture/TempDir.h"
#include "ui/MainForm.h"

#include <QComboBox>
#include <gtest/gtest.h>
#include <sstream>

using namespace pelmora;
using namespace pelmora::fixture;

// A current client's folder: packed art, map and multi files, and a catalogue made by
// pelmora-catalogue from the folder's own tables.
TEST(PackedGame, TheViewerShowsTheGeneratedCatalogueAndDrawsTheFigure) {
    TTempDir dir;
    WriteDemoFolder(dir.Path(), TDemoLayout::Packed);
    std::ostringstream out, err;
    ASSERT_EQ(RunCatalogueCommand({"--game", dir.Path()}, out, err), 0) << err.str();

    TFakeDialogs dialogs;
    TMainForm form(dialogs, dir.Path());
    EXPECT_TRUE(dialogs.Errors.empty());
    std::vector<std::string> groups;
    for (const auto& group : form.Catalogue().Groups)
        groups.push_back(group.Name);
    EXPECT_EQ(groups, (std::vector<std::string>{"Body", "Trousers", "Leg armour", "Skirt and kilt",
                                                "Chest armour", "Tunic and sash", "Robe", "Cloak",
                                                "Head gear", "One-handed weapon",
                                                "Two-handed weapon and shield"}));
    ASSERT_EQ(form.ItemCombos.size(), groups.size());
    EXPECT_EQ(form.ItemCombos[0]->currentText(), "Man");
    EXPECT_EQ(form.cmbAction->count(), 35);

    // The start view is the bare body; the sample character dresses it in six groups.
    const auto drawn = [&] {
        // Counts the pixels that differ from the background, which is 0 at the start; each call
        // looks at the picture as it is then.
        int pixels = 0;
        for (int y = 0; y < form.Picture().Height(); ++y)
            for (int x = 0; x < form.Picture().Width(); ++x)
                pixels += form.Picture().Pixel(x, y) != 0;
        return pixels;
    };
    const int body = drawn();
    EXPECT_GT(body, 500);
    // The fake dialog hands out this path when the load asks for a file, so it has to be set
    // before the click.
    dialogs.FileAnswers = {QString::fromStdString(dir / "demo.plm")};
    form.miFileLoadClick();
    EXPECT_TRUE(dialogs.Errors.empty());
    int dressed = 0;
    // The body has no "none" and always counts, so six means the body and five worn groups.
    for (QComboBox* combo : form.ItemCombos)
        dressed += combo->currentText() != "none";
    EXPECT_EQ(dressed, 6);
    EXPECT_EQ(form.ItemCombos[8]->currentText(), "Feathered cap");
    EXPECT_GT(drawn(), body);
}
