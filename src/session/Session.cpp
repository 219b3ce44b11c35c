/*
 * Changes the state of one viewing and tells the observers what changed. An operation first writes
 * to FModel, to a group's colour in Catalogue or to the playing, unsaved and name fields, and then
 * calls Tell once with the bits joined, so an observer that reads the session back finds the
 * finished state. A group's look is held in two places: the list entries in FModel.Selection and
 * the colour in effect in Catalogue.Groups; Tint and Hue set both. Stepping and exporting read
 * through Data, which has to be set first.
 */
#include "session/Session.h"

#include "codec/Bmp.h"
#include "compose/Export.h"
#include "compose/Zoom.h"
#include "core/text/Integers.h"
#include "export/Naming.h"

#include <algorithm>
#include <climits>

namespace pelmora {

void TSession::Watch(TSessionObserver* observer) {
    // The list holds bare pointers it does not own, so an observer has to Unwatch before it is
    // destroyed. A second Watch of the same one is ignored; otherwise it would hear every change
    // twice.
    if (std::find(FObservers.begin(), FObservers.end(), observer) == FObservers.end())
        FObservers.push_back(observer);
}

void TSession::Unwatch(TSessionObserver* observer) {
    FObservers.erase(std::remove(FObservers.begin(), FObservers.end(), observer), FObservers.end());
}

void TSession::Tell(unsigned changes) {
    if (changes == 0) return;
    // The clock ticks many times a second, and mostly one observer watches: it is told
    // without a copy of the list.
    if (FObservers.size() == 1) {
        // Nothing reads the list after this call, so the observer may Unwatch itself inside it.
        FObservers.front()->SessionChanged(changes);
        return;
    }
    // An observer may stop watching as it is told.
    const std::vector<TSessionObserver*> observers = FObservers;
    for (TSessionObserver* observer : observers)
        observer->SessionChanged(changes);
}

void TSession::Start() {
    const TViewModel start = StartModel(Catalogue);
    unsigned changes = 0;
    // The bits come from comparing the old model with the new one, so this has to precede the
    // assignment.
    if (start.Selection != FModel.Selection) changes |= kSelectionChanged;
    if (start.View != FModel.View) changes |= kViewChanged;
    if (start.PaceMs != FModel.PaceMs) changes |= kPaceChanged;
    if (FPlaying) changes |= kPlayingChanged;
    FModel = start;
    FPlaying = false;
    Tell(changes);
}

void TSession::Tick() {
    std::int32_t& frame = FModel.View.Frame;
    // Tested before adding, since going past INT32_MAX would be signed overflow.
    frame = frame == INT32_MAX ? 0 : frame + 1;
    Tell(kFrameChanged);
}

bool TSession::Step(int delta) {
    if (FPlaying) return false;
    // Counted for a step forward too, so a failure comes before the frame is touched. Only the
    // sign of `delta` matters: with 5 frames, -3 at frame 0 shows frame 4, and 0 moves forward
    // just as 1 does.
    const std::int32_t count =
        ActionFrameCount(Source(), FModel.View.Action, FModel.View.Direction);
    std::int32_t& frame = FModel.View.Frame;
    if (delta < 0)
        frame = frame == 0 ? count - 1 : frame - 1;
    else
        frame = frame == INT32_MAX ? 0 : frame + 1;
    Tell(kFrameChanged);
    return true;
}

void TSession::JumpTo(std::int32_t frame) {
    FModel.View.Frame = std::max(frame, 0);
    Tell(kFrameChanged);
}

void TSession::Animate(bool on) {
    // Compared before FPlaying is overwritten. Stopping a playing animation at frame 7 sends the
    // playing and frame bits in one call; stopping again at frame 0 sends nothing.
    unsigned changes = FPlaying != on ? kPlayingChanged : 0;
    FPlaying = on;
    if (!on && FModel.View.Frame != 0) {
        FModel.View.Frame = 0;
        changes |= kFrameChanged;
    }
    Tell(changes);
}

void TSession::PlayPause() {
    FPlaying = !FPlaying;
    Tell(kPlayingChanged);
}

void TSession::SetPace(int milliseconds) {
    if (FModel.PaceMs == milliseconds) return;
    FModel.PaceMs = milliseconds;
    Tell(kPaceChanged);
}

void TSession::Pick(int group, int index) {
    FModel.Selection.at(static_cast<std::size_t>(group)).ItemIndex = index;
    // Mark runs while the argument is worked out, so the unsaved mark is already set when an
    // observer hears of the pick.
    Tell(kSelectionChanged | Mark(true));
}

void TSession::SetAction(int action) {
    FModel.View.Action = action;
    Tell(kViewChanged);
}

void TSession::SetDirection(int direction) {
    FModel.View.Direction = direction;
    Tell(kViewChanged);
}

void TSession::SetScale(int scale) {
    FModel.View.Scale = scale;
    Tell(kViewChanged);
}

void TSession::SetBackground(TColor background) {
    FModel.View.Background = background;
    Tell(kViewChanged);
}

void TSession::Tint(int group, int index, TColor custom) {
    TGroupChoice& choice = FModel.Selection.at(static_cast<std::size_t>(group));
    const TAnimationGroup& shown = Catalogue.Groups.at(static_cast<std::size_t>(group));
    const int entries = static_cast<int>(shown.Colors.size());
    // With 3 colours, 0 is none, 1 to 3 are the colours, 4 is custom and 5 throws. Both at() calls
    // and this test come before the first write.
    if (index < 0 || index > entries + 1) throw std::out_of_range("tint list entry");
    // The list shows the entry chosen even when it is no colour.
    choice.ColorIndex = index;
    const TLayerColor color =
        index == 0 ? TLayerColor{}
        : index == entries + 1
            ? TLayerColor(custom)
            : TLayerColor(ParseInteger(shown.Colors[static_cast<std::size_t>(index - 1)]));
    Catalogue.Groups[static_cast<std::size_t>(group)].Color = color;
    Tell(kSelectionChanged | Mark(true));
}

void TSession::PreviewColor(int group, const TLayerColor& color) {
    Catalogue.Groups.at(static_cast<std::size_t>(group)).Color = color;
    Tell(kSelectionChanged);
}

void TSession::Hue(int group, std::uint16_t value) {
    TAnimationGroup& shown = Catalogue.Groups.at(static_cast<std::size_t>(group));
    // Both lookups are checked before anything is written, so a group missing from either leaves
    // the two as they were.
    FModel.Selection.at(static_cast<std::size_t>(group)).ColorIndex = 0;
    shown.Color = TLayerColor::Hued(value);
    Tell(kSelectionChanged | Mark(true));
}

bool TSession::ClearHue(int group) {
    TAnimationGroup& shown = Catalogue.Groups.at(static_cast<std::size_t>(group));
    // A plain tint is not hued and so survives this call.
    if (!shown.Color.IsHued()) return false;
    shown.Color = TLayerColor{};
    Tell(kSelectionChanged | Mark(true));
    return true;
}

int TSession::ShownSide(int width, int height) const {
    // A zoom outranks the scale list, fit included. Unzoomed, a list factor of 3 gives 128 * 3 =
    // 384 whatever the room.
    if (FModel.ZoomSide) return *FModel.ZoomSide;
    if (FModel.View.Scale == TViewModel::kFitScale)
        return FModel.AnyFactor ? TZoom::AnyFit(width, height) : TZoom::WholeFit(width, height);
    return kCanvasSize * ScaleFactor(FModel.View.Scale);
}

bool TSession::ZoomBy(int steps, int shownSide) {
    // The caller passes the side because a fit depends on the room's size, which the session does
    // not keep. Where Step gives back the same side no zoom is set, so a fitted view goes on
    // fitting.
    const int side = TZoom::Step(shownSide, steps);
    if (steps == 0 || side == shownSide) return false;
    FModel.ZoomSide = side;
    Tell(kZoomChanged);
    return true;
}

bool TSession::ZoomToChosen() {
    if (!FModel.ZoomSide) return false;
    FModel.ZoomSide.reset();
    Tell(kZoomChanged);
    return true;
}

void TSession::SetAnyFactor(bool any) {
    if (FModel.AnyFactor == any) return;
    FModel.AnyFactor = any;
    Tell(kZoomChanged);
}

void TSession::SetChecker(bool checker) {
    if (FModel.Checker == checker) return;
    FModel.Checker = checker;
    Tell(kZoomChanged);
}

TCharacterLoad TSession::LoadCharacterFile(const std::string& path, const std::string& name) {
    // LoadCharacter works on a copy, so when it throws, the model's selection, the name and the
    // mark are still the old ones.
    TSelection selection = FModel.Selection;
    const TCharacterLoad load = LoadCharacter(path, Catalogue, selection);
    FModel.Selection = std::move(selection);
    FCharacterName = name;
    Tell(kSelectionChanged | kCharacterChanged | Mark(false));
    return load;
}

void TSession::SaveCharacterFile(const std::string& path, const std::string& name) {
    // The game's files are never replaced, whatever name the user gives.
    SaveCharacter(path, Catalogue, FModel.Selection, Data ? Data->HeldFiles() : TFileSet{});
    // Reached only when SaveCharacter did not throw, so a failed save leaves an unsaved outfit
    // marked unsaved.
    FCharacterName = name;
    Tell(kCharacterChanged | Mark(false));
}

unsigned TSession::Mark(bool modified) {
    // Returns the bit instead of telling, so the caller can join it to its own: a second Pick in a
    // row sends the selection bit alone.
    if (FModified == modified) return 0;
    FModified = modified;
    return kModifiedChanged;
}

void TSession::SetModified(bool modified) {
    if (const unsigned changes = Mark(modified)) Tell(changes);
}

void TSession::SetCharacterName(const std::string& name) {
    FCharacterName = name;
    Tell(kCharacterChanged);
}

TExportResult TSession::ExportSeries(const std::string& target, int width, int height, int side,
                                     int bitsPerPixel) {
    const TViewState& view = FModel.View;
    TExportJob job;
    job.Views = {{view.Action, view.Direction}};
    job.Format = &BmpFormat();
    job.Naming = &SeriesNaming();
    job.SeriesFrames = ExportFrameCount(*Data->AnimEntries, Catalogue, Data->AnimationFiles.get());
    job.Look = {DrawnView(FModel, side).Scale, width, height, view.Background, side};
    job.BitsPerPixel = bitsPerPixel;
    job.Target = target;
    job.Keep = Data->HeldFiles();
    TExportResult result = RunExport(Source(), Catalogue, job);
    // Reset only after RunExport, so an export that throws keeps the frame shown.
    FModel.View.Frame = 0;
    Tell(kFrameChanged);
    return result;
}

} // namespace pelmora
