// The readers of the program's own text formats: pelmora.dat, a colour file and a character
// file. Any bytes must end in a result or a pelmora::Error, never in a crash or a sanitizer
// report.
//
// Input: up to three parts separated by NUL bytes (a NUL ends a text file's lines anyway):
//   catalogue lines \0 colour-file lines \0 character-file lines

#include "catalogue/Catalogue.h"
#include "catalogue/CharacterFile.h"
#include "catalogue/ColorLists.h"
#include "catalogue/Selection.h"
#include "core/base/Error.h"
#include "core/text/TextLines.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace pelmora;

namespace {
std::string NextPart(const std::string& bytes, std::size_t& position) {
    const std::size_t start = position;
    const std::size_t end = bytes.find('\0', start);
    position = end == std::string::npos ? bytes.size() : end + 1;
    return bytes.substr(start, (end == std::string::npos ? bytes.size() : end) - start);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::size_t position = 0;
    const TStrings catalogueLines = SplitLines(NextPart(bytes, position));
    const TStrings colorLines = SplitLines(NextPart(bytes, position));
    const TStrings characterLines = SplitLines(NextPart(bytes, position));

    TCatalogue catalogue;
    try {
        ParseCatalogue(catalogueLines, catalogue);
    } catch (const Error&) {
    }
    TStrings colors;
    try {
        ReadColorLines(colorLines, colors);
    } catch (const Error&) {
    }
    // Every group offers the colours read, so loaded tints are looked up in a real list.
    for (auto& group : catalogue.Groups)
        group.Colors = colors;

    // A load that fails changes nothing: the selection and every group's colour stay.
    TSelection selection = StartSelection(catalogue);
    const TSelection before = selection;
    std::vector<TLayerColor> colorsBefore;
    for (const auto& group : catalogue.Groups)
        colorsBefore.push_back(group.Color);
    try {
        ApplyCharacterLines(characterLines, catalogue, selection);
    } catch (const Error&) {
        if (selection != before) std::abort();
        for (std::size_t g = 0; g < catalogue.Groups.size(); ++g)
            if (!(catalogue.Groups[g].Color == colorsBefore[g])) std::abort();
    }
    if (selection.size() != catalogue.Groups.size()) std::abort();
    for (int g = 0; g < static_cast<int>(catalogue.Groups.size()); ++g) {
        const auto& choice = selection[static_cast<std::size_t>(g)];
        const auto items = ItemEntries(catalogue, g);
        const auto tints = ColorEntries(catalogue, g);
        if (choice.ItemIndex >= static_cast<int>(items.size())) std::abort();
        if (choice.ColorIndex < 0 || choice.ColorIndex >= static_cast<int>(tints.size()))
            std::abort();
        (void)ShownAnimation(catalogue, selection, g);
    }

    // What is saved must load again: joined fields split back into the same three, and the
    // tint is always integer text.
    const TStrings saved = CharacterLines(catalogue, selection);
    TCatalogue copy = catalogue;
    TSelection again;
    try {
        ApplyCharacterLines(saved, copy, again);
    } catch (const Error&) {
        std::abort();
    }
    return 0;
}
