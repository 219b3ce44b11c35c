#include "core/data/AnimFileKind.h"

#include "core/data/EntryLayout.h"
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
    for (TAnimFile file : {TAnimFile::Anim2, TAnimFile::Anim3, TAnimFile::Anim4, TAnimFile::Anim5,
                           TAnimFile::Packed})
        if (SameIgnoringCase(tag, AnimFileTag(file))) return file;
    // Catalogues written before the field existed carry notes there, which meant anim.mul.
    return TAnimFile::Anim;
}

std::int64_t BodyBlockIn(TAnimFile file, std::int32_t body) {
    const std::int64_t b = body;
    switch (file) {
    case TAnimFile::Anim:
    case TAnimFile::Anim4:
    case TAnimFile::Anim5:
        return entry::BodyBlock(body);
    case TAnimFile::Anim2:
        return b < 200 ? b * 110 : 22000 + (b - 200) * 65;
    case TAnimFile::Anim3:
        if (b < 300) return b * 65;
        if (b < 400) return 33000 + (b - 300) * 110;
        return 35000 + (b - 400) * 175;
    case TAnimFile::Packed:
        return b * kPackedBlock;
    case TAnimFile::Unknown:
        break;
    }
    return -1;
}

// Not the distance to the next body's block: in anim3.mul the ranges overlap.
std::int64_t BlockSizeIn(TAnimFile file, std::int32_t body) {
    switch (file) {
    case TAnimFile::Anim:
    case TAnimFile::Anim4:
    case TAnimFile::Anim5:
        return body < 200 ? 110 : body < 400 ? 65 : 175;
    case TAnimFile::Anim2:
        return body < 200 ? 110 : 65;
    case TAnimFile::Anim3:
        return body < 300 ? 65 : body < 400 ? 110 : 175;
    case TAnimFile::Packed:
        return kPackedBlock;
    case TAnimFile::Unknown:
        break;
    }
    return 0;
}

} // namespace pelmora
