/*
 * Translates between animation files and their text names. AnimFileTag holds the spellings that
 * AnimFileOfTag compares against, and AnimFileNamed adds "anim" and refuses unknown text.
 */
#include "core/data/AnimFileKind.h"

#include "core/text/Windows1252.h"

namespace pelmora {

const char* AnimFileTag(TAnimFile file) {
    switch (file) {
    case TAnimFile::Anim2:
        return "anim2";
    case TAnimFile::Anim3:
        return "anim3";
    case TAnimFile::Anim4:
        return "anim4";
    case TAnimFile::Anim5:
        return "anim5";
    case TAnimFile::Packed:
        return "uop";
    default:
        return "";
    }
}

TAnimFile AnimFileOfTag(const std::string& tag) {
    // A new tagged file needs a place in this list as well as a case in AnimFileTag.
    for (TAnimFile file : {TAnimFile::Anim2, TAnimFile::Anim3, TAnimFile::Anim4, TAnimFile::Anim5,
                           TAnimFile::Packed})
        if (SameIgnoringCase(tag, AnimFileTag(file))) return file;
    // Catalogues written before the field existed carry notes there, which meant anim.mul.
    return TAnimFile::Anim;
}

std::optional<TAnimFile> AnimFileNamed(std::string_view name) {
    if (SameIgnoringCase(name, "anim")) return TAnimFile::Anim;
    const TAnimFile file = AnimFileOfTag(std::string(name));
    // "anim" was accepted above, so Anim here means that no tag matched.
    if (file == TAnimFile::Anim) return std::nullopt;
    return file;
}

} // namespace pelmora
