#pragma once

#include "Command.h"
#include "catalogue/CharacterFile.h"
#include "compose/View.h"
#include "core/data/AnimFrame.h"
#include "core/data/UOData.h"
#include "fixture/GameFolder.h"
#include "fixture/PngFile.h"

#include <sstream>
#include <string>
#include <vector>

namespace pelmora::fixture {

// Three actions (one mounted; one name with quotes, one with a Latin-1 byte) and three groups.
// Every layer is a 4 x 4 block of its own palette index; the body's sits with its top-left
// corner on the anchor column, so the anchor can be found in a picture.
inline const char* const kRenderCatalogue = "+\r\n"
                                            "Walk,0,-1\r\n"
                                            "\"Ride \"\"fast\"\"\",5,0\r\n"
                                            "Caf\xE9,10,-1\r\n"
                                            "+\r\n"
                                            "; Body,\"\"\r\n"
                                            "\"Body one\",100,0\r\n"
                                            "\"Body two\",200,0\r\n"
                                            "; Hat, hat.txt\r\n"
                                            "\"Red hat\",300,0\r\n"
                                            "; Cloak,\"\"\r\n"
                                            "Cloak,400,0\r\n";

// Frame counts: body 5 (its first animation), 3 for every other animation, the mount 7.
struct TRenderFixture {
    TGameFolder Game;

    TRenderFixture() {
        AddBlockAnimations(Game.Anims, {100, 200, 300, 400}, 15, 6, -6);
        AddBlockMount(Game.Anims, 7, 40);
        Game.Dir().WriteText("pelmora.dat", kRenderCatalogue);
        Game.Dir().WriteText("hat.txt", "colours\r\n(255,0,0)\r\n(0,255,0)\r\n");
        Game.Dir().WriteText("outfit.plm", "Body,\"Body two\",0\r\n\"Hat\",\"Red hat\",255\r\n"
                                           "Cloak,Cloak,65280\r\n");
    }

    std::string Path() const { return Game.Path(); }
    std::string operator/(const std::string& name) const { return Game.Dir() / name; }
};

struct TRunResult {
    int Code = -1;
    std::string Out;
    std::string Err;
};

// The command in this process, standard error not a terminal unless asked.
inline TRunResult RunRender(const std::vector<std::string>& args, bool terminal = false) {
    std::ostringstream out, err;
    TRunResult result;
    result.Code = render::RenderCommand(args, out, err, terminal);
    result.Out = out.str();
    result.Err = err.str();
    return result;
}

// The viewer's picture for the same choices, built without the tool's code: the data set,
// the catalogue, the start selection (with a character file applied) and RenderView.
inline TBitmap24 ViewerPicture(const std::string& game, const TViewState& view, int width,
                               int height, const std::string& character = {}) {
    TUOData data(game);
    TCatalogue catalogue;
    LoadCatalogue(catalogue, game);
    TSelection selection = StartSelection(catalogue);
    if (!character.empty()) LoadCharacter(character, catalogue, selection);
    TBitmap24 picture(width, height);
    RenderView(picture, TViewSource{*data.AnimEntries, catalogue, selection}, view);
    return picture;
}

inline TViewState View(int action, int direction, int scale, TColor background,
                       std::int32_t frame) {
    TViewState v;
    v.Action = action;
    v.Direction = direction;
    v.Scale = scale;
    v.Background = background;
    v.Frame = frame;
    return v;
}

inline std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

} // namespace pelmora::fixture
