#pragma once

#include "catalogue/Catalogue.h"
#include "catalogue/Selection.h"
#include "core/base/Files.h"
#include "core/data/AnimFrame.h"
#include "core/data/UOData.h"
#include "demo/DemoGame.h"
#include "export/ExportJob.h"
#include "fixture/TempDir.h"
#include "import/ImportJob.h"

#include <filesystem>
#include <map>
#include <string>

namespace pelmora::fixture {

// The demo game folder, an export of its first body alone (every action unmounted, so each
// picture is the body's own frame), and helpers to compare entries after an import.
// What the viewer's animated export writes: an animated GIF or WebP, PNG frames, a sheet.
enum class TExportKind { Gif, WebP, PngFrames, Sheet };

struct TImportFixture {
    TTempDir Dir;
    std::string Game = Dir / "game";
    std::string Exported = Dir / "exported";
    std::string Out = Dir / "out";
    static constexpr std::int32_t kBody = 400;    // the demo's man, in anim.mul
    static constexpr std::int32_t kNewBody = 420; // a block past the index's end

    TImportFixture() {
        WriteDemoGame(Game);
        Dir.MakeDir("exported");
    }

    // Every file of the game folder and its bytes, to show it was never written.
    std::map<std::string, std::vector<std::uint8_t>> GameBytes() const {
        std::map<std::string, std::vector<std::uint8_t>> files;
        for (const auto& e : std::filesystem::directory_iterator(Game))
            files[e.path().filename().string()] = ReadWholeFile(e.path().string(), "");
        return files;
    }

    // Exports the views of the body alone through the viewer's export, on a 128 x 128 picture
    // at scale 1, so the canvas anchor (64, 96) is each picture's.
    std::vector<std::string> Export(TExportKind kind, const std::vector<TActionView>& views,
                                    const std::string& target, bool transparent = true,
                                    TColor background = 0) {
        TUOData data(Game);
        TCatalogue catalogue;
        LoadCatalogue(catalogue, Game);
        for (auto& action : catalogue.Actions)
            action.MountOffset = -1;
        const TSelection selection = StartSelection(catalogue);
        const TViewSource source{*data.AnimEntries, catalogue, selection};
        TExportJob job;
        job.Format = FindFormat(kind == TExportKind::Gif    ? "gif"
                                : kind == TExportKind::WebP ? "webp"
                                                            : "png");
        job.Draws = kind == TExportKind::Sheet ? TExportDraws::Sheet : TExportDraws::EveryFrame;
        job.Views = views;
        job.TagViews = views.size() > 1;
        job.Look = {0, 128, 128, background};
        job.Transparent = transparent;
        job.Target = InDir(Exported, target);
        if (kind == TExportKind::Sheet) job.JsonTarget = SheetJsonName(job.Target);
        std::vector<std::string> written;
        for (const TExportedFile& file : RunExport(source, catalogue, job).Files)
            written.push_back(file.Name);
        return written;
    }

    static std::vector<TActionView> AllViews(int actions) {
        std::vector<TActionView> views;
        for (int a = 0; a < actions; ++a)
            for (int d = 0; d < 8; ++d)
                views.push_back({a, d});
        return views;
    }

    TImportResult Import(std::vector<std::string> frames, const TImportLook& look = {},
                         std::optional<int> action = std::nullopt, const std::string& json = {}) {
        TImportJob job;
        job.Game = Game;
        job.Out = Out;
        job.Body = kNewBody;
        job.Frames = std::move(frames);
        job.Json = json;
        job.Action = action;
        job.Look = look;
        return RunImport(job, [](const std::string&) {});
    }
};

// Entry `n` of an index and data pair drawn frame by frame on the viewer's canvas, mirrored
// and not, or nothing when absent.
inline std::vector<TBitmap24> DrawnEntry(const TResource& anims, std::int32_t n) {
    TMemoryStream entry;
    ReadEntry(entry, anims, n);
    std::vector<TBitmap24> pictures;
    std::int32_t count = 0;
    if (!ReadFrameCount(entry, count)) return pictures;
    for (std::int32_t f = 0; f < count; ++f)
        for (bool mirror : {false, true}) {
            TBitmap24& canvas = pictures.emplace_back(128, 128);
            canvas.Fill(RGBColor(255, 0, 255));
            DrawAnimFrame(entry, canvas, 64, 96, mirror, 0, f);
        }
    return pictures;
}

inline bool SamePictures(const std::vector<TBitmap24>& a, const std::vector<TBitmap24>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        for (int y = 0; y < 128; ++y)
            if (std::memcmp(a[i].Row(y), b[i].Row(y), 128 * 3) != 0) return false;
    return true;
}

} // namespace pelmora::fixture
