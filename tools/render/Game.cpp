#include "Game.h"

#include "catalogue/CharacterFile.h"
#include "core/base/Error.h"

namespace pelmora::render {

TRenderGame OpenGame(const std::string& dir, const std::string& characterFile) {
    if (!IsGameFolder(dir)) throw Error(kNotAGameFolder);
    TRenderGame game;
    game.Data = std::make_unique<TUOData>(dir);
    LoadCatalogue(game.Catalogue, dir);
    game.Selection = StartSelection(game.Catalogue);
    // Unlike the window, which keeps what a failing file applied before it failed, a render
    // stops: a half-applied outfit is not the character that was asked for.
    if (!characterFile.empty()) LoadCharacter(characterFile, game.Catalogue, game.Selection);
    return game;
}

} // namespace pelmora::render
