/*
 * Checks the row that lets the user choose what the figure rides: when it appears, what it offers
 * and how a choice changes the mounted view. The tests put animation entries, and where needed a
 * tiledata.mul, into the game before opening the form, since the row is settled at the start. They
 * then pick a mount and compare the window's picture with one that RenderView composes from
 * freshly read data and the same mount block. An empty mount stands for the horse the catalogue
 * itself names.
 */
#include "ViewerFixture.h"
#include "compose/Mount.h"
#include "writers/TileDataWriter.h"

#include <QComboBox>
#include <QLabel>
#include <gtest/gtest.h>

using namespace pelmora;
using namespace pelmora::fixture;

namespace {

// The viewer's game with tiledata's mount items riding the horse and body 30, whose High
// block (3300) holds a walk and an idle of its own; `mountedAction`: the catalogue keeps its
// mounted "Ride along".
struct TMountViewer : TViewerFixture {
    // Everything is put in place here, before a test calls Open. Body 30 starts at entry 30 * 110
    // = 3300, and each action takes five entries, one a step: 3300 to 3304 for action 0 and 3305
    // to 3309 for action 1. The two actions get different values (26 and 50 against 30 and 51), so
    // drawing the wrong one changes the picture.
    explicit TMountViewer(bool mountedAction = true) {
        for (int action : {0, 1})
            for (int step = 0; step < 5; ++step)
                Game.Anims.SetEntry(3300 + action * 5 + step,
                                    BlockEntry(2, 26 + 4 * action, 4, -13, 50 + action));
        TTileData table;
        table.Items.resize(32);
        table.Items[1] = WearableTile("horse", kMountLayer, kHorseBody);
        // The plural mark in the name must not reach the list, which shows plain "ostard".
        table.Items[2] = WearableTile("ostard%s%", kMountLayer, 30);
        WriteTileData(Game.Dir() / "tiledata.mul", table);
        if (!mountedAction)
            Game.Dir().WriteText("pelmora.dat", "+\r\nWalk,0,-1\r\nRun,5,-1\r\n+\r\n; Body,\"\"\r\n"
                                                "\"Body one\",100,0\r\n+\r\n");
    }

    // Composes the start outfit in action 1 with the given mount. The form must be open already,
    // as the picture takes its size and the catalogue from it; without a mount the catalogue's own
    // horse is drawn.
    std::vector<std::uint8_t> Expected(const std::optional<TMountBlock>& mount) const {
        // Kept in a variable because the source built below refers to its tables while RenderView
        // runs.
        const TUOData data(Game.Path());
        TBitmap24 picture(Form->imgAnim->width(), Form->imgAnim->height());
        TViewState view;
        view.Action = 1;
        RenderView(picture,
                   TViewSource{*data.AnimEntries, Form->Catalogue(),
                               StartSelection(Form->Catalogue()), data.Hues.get(),
                               data.AnimationFiles.get(), nullptr, mount},
                   view);
        return {picture.Bits(),
                picture.Bits() + picture.Stride() * static_cast<std::size_t>(picture.Height())};
    }
};

} // namespace

TEST(MountRow, OffersTheRiddenBodiesAndRedrawsWithTheChosenOne) {
    TMountViewer f;
    TMainForm& form = f.Open();
    ASSERT_TRUE(f.Dialogs.Errors.empty());
    ASSERT_NE(form.cmbMount, nullptr);
    ASSERT_EQ(form.cmbMount->count(), 2);
    EXPECT_EQ(form.cmbMount->itemText(0), QString::fromUtf8("0x3EA0 \u00B7 Body 226 horse"));
    EXPECT_EQ(form.cmbMount->itemText(1), "Body 30 ostard");
    // The catalogue's horse comes first and is chosen at the start, so a user who never touches
    // the row sees the usual mounted view.
    EXPECT_EQ(form.cmbMount->currentIndex(), 0);
    EXPECT_EQ(form.lblMount->text(), "Mount");
    // The row under the three groups, lined up with their lists.
    EXPECT_EQ(form.cmbMount->geometry(), QRect(80, 22 * 3 + 5, 150, 18));

    TViewerFixture::Pick(form.cmbAction, 1);
    const auto horse = f.PictureBytes();
    EXPECT_EQ(horse, f.Expected(std::nullopt));
    TViewerFixture::Pick(form.cmbMount, 1);
    const auto ridden = f.PictureBytes();
    EXPECT_NE(ridden, horse);
    TUOData data(f.Game.Path());
    EXPECT_EQ(ridden, f.Expected(LocateMount(*data.AnimEntries, data.AnimationFiles.get(), 30)));
    EXPECT_EQ(form.Model().MountBody, 30) << "the row's choice is the model's";
    EXPECT_EQ(form.Model().Mount, LocateMount(*data.AnimEntries, data.AnimationFiles.get(), 30));
    // The mount is not part of the character file, so it leaves the outfit unmodified.
    EXPECT_FALSE(form.Modified());
    EXPECT_EQ(form.windowTitle(), "Pelmora");
    // Walking shows no mount, whichever is chosen.
    TViewerFixture::Pick(form.cmbAction, 0);
    // Taken while body 30 is still chosen; going back to the horse must then leave the walking
    // picture as it is.
    const auto walking = f.PictureBytes();
    TViewerFixture::Pick(form.cmbMount, 0);
    EXPECT_EQ(f.PictureBytes(), walking);
    // Choosing the first entry empties both fields again instead of storing body 226, so the
    // drawing falls back to the catalogue's mount.
    EXPECT_FALSE(form.Model().MountBody || form.Model().Mount) << "the catalogue's horse";
    TViewerFixture::Pick(form.cmbAction, 1);
    EXPECT_EQ(f.PictureBytes(), horse);
    EXPECT_TRUE(f.Dialogs.Errors.empty());
}

TEST(MountRow, OffersTheClientsMountsByGraphicAndSeatsTheRiderAsTheGameDoes) {
    // Body 122 (a MONSTER by its number, High block 13420) rides as the client's 0x3EB4, its
    // rider 9 pixels higher; the folder's tiledata need not name it.
    TViewerFixture f;
    // Body 122 starts at entry 122 * 110 = 13420; five entries fill one action, one a step.
    for (int step = 0; step < 5; ++step)
        f.Game.Anims.SetEntry(13420 + step, BlockEntry(2, 26, 4, -13, 50));
    TMainForm& form = f.Open();
    ASSERT_NE(form.cmbMount, nullptr);
    ASSERT_EQ(form.cmbMount->count(), 2);
    EXPECT_EQ(form.cmbMount->itemText(1), QString::fromUtf8("0x3EB4 \u00B7 Body 122"));
    TViewerFixture::Pick(form.cmbAction, 1);
    TViewerFixture::Pick(form.cmbMount, 1);
    ASSERT_TRUE(form.Model().Mount);
    EXPECT_EQ(form.Model().Mount->Graphic, 0x3EB4);
    // The drop counts downwards, so -9 lifts the rider by 9 pixels.
    EXPECT_EQ(form.Model().Mount->RiderDrop, -9);
    TUOData data(f.Game.Path());
    // LocateMount finds the block by the body alone. The graphic and the rider's drop are filled
    // in by hand below to give the block the form must have made.
    std::optional<TMountBlock> seated =
        LocateMount(*data.AnimEntries, data.AnimationFiles.get(), 122);
    ASSERT_TRUE(seated);
    seated->Graphic = 0x3EB4;
    seated->RiderDrop = -9;
    EXPECT_EQ(form.Model().Mount, seated);
    TBitmap24 picture(form.imgAnim->width(), form.imgAnim->height());
    TViewState view;
    view.Action = 1;
    RenderView(picture,
               TViewSource{*data.AnimEntries, form.Catalogue(), StartSelection(form.Catalogue()),
                           data.Hues.get(), data.AnimationFiles.get(), nullptr, seated},
               view);
    EXPECT_EQ(f.PictureBytes(),
              (std::vector<std::uint8_t>{
                  picture.Bits(),
                  picture.Bits() + picture.Stride() * static_cast<std::size_t>(picture.Height())}));
    EXPECT_TRUE(f.Dialogs.Errors.empty());
}

TEST(MountRow, NoChoiceNoRow) {
    // Without tiledata, or with only the horse to ride, or without a mounted action.
    TViewerFixture plain;
    // A null pointer means the row was never built, not that it is hidden, so code using cmbMount
    // or lblMount has to allow for null.
    EXPECT_EQ(plain.Open().cmbMount, nullptr);
    TMountViewer noMountedAction(false);
    EXPECT_EQ(noMountedAction.Open().cmbMount, nullptr);
    EXPECT_EQ(noMountedAction.Form->lblMount, nullptr);
    TViewerFixture horseOnly;
    TTileData table;
    table.Items.resize(32);
    table.Items[1] = WearableTile("horse", kMountLayer, kHorseBody);
    // Body 31 has no animation entries and is dropped from the offer. That leaves the horse alone,
    // and a single entry is no choice.
    table.Items[2] = WearableTile("ghost", kMountLayer, 31); // no data
    WriteTileData(horseOnly.Game.Dir() / "tiledata.mul", table);
    EXPECT_EQ(horseOnly.Open().cmbMount, nullptr);
}
