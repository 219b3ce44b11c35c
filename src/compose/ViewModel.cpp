/*
 * Keeps the viewer's choices in a model and turns them into the source and view state that the
 * composition draws from. ChooseMount does the search in the data set and stores its result;
 * ViewSourceOf later passes that stored mount on without searching again.
 */
#include "compose/ViewModel.h"

#include <iterator>

namespace pelmora {

TViewModel StartModel(const TCatalogue& catalogue) {
    TViewModel model;
    model.Selection = StartSelection(catalogue);
    model.View.Action = catalogue.Actions.empty() ? -1 : 0;
    return model;
}

bool ChooseMount(TViewModel& model, const TUOData& data, std::optional<std::int32_t> body) {
    if (!body) {
        model.MountBody.reset();
        model.Mount.reset();
        return true;
    }
    return ChooseMount(model, data, TRideable{*body, {}, std::nullopt, RiderDropOf(*body)});
}

bool ChooseMount(TViewModel& model, const TUOData& data, const TRideable& mount) {
    model.MountBody = mount.Body;
    model.Mount = LocateMount(*data.AnimEntries, data.AnimationFiles.get(), mount.Body);
    if (!model.Mount) return false;
    // The search result replaces the whole block, so the graphic and drop have to be put in after
    // it.
    model.Mount->Graphic = mount.Graphic;
    model.Mount->RiderDrop = mount.RiderDrop;
    return true;
}

int FixedScale(const TViewModel& model, int shownSide) {
    if (model.View.Scale != TViewModel::kFitScale) return model.View.Scale;
    // With 300 pixels of room, 128 and 256 fit and 512 does not, so index 1 is chosen; with no
    // room index 0 remains.
    int best = 0;
    for (int i = 0; i < static_cast<int>(std::size(kScaleNames)); ++i)
        if (kCanvasSize * ScaleFactor(i) <= shownSide) best = i;
    return best;
}

TViewState DrawnView(const TViewModel& model, int shownSide) {
    TViewState view = model.View;
    view.Scale = FixedScale(model, shownSide);
    return view;
}

TViewSource ViewSourceOf(const TUOData& data, const TCatalogue& catalogue, const TViewModel& model,
                         const TTrials& trials) {
    TViewSource source{*data.AnimEntries,         catalogue,
                       model.Selection,           data.Hues.get(),
                       data.AnimationFiles.get(), trials.empty() ? nullptr : &trials};
    source.Mount = model.Mount;
    return source;
}

} // namespace pelmora
