#pragma once

#include "ui/Dialogs.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

namespace pelmora::fixture {

// Answers the program's dialogs from queues and records what was asked.
struct TFakeDialogs : TDialogs {
    struct TShownError {
        QString Caption;
        QString Text;
    };
    std::vector<TShownError> Errors;
    std::function<void()> WhileErrorShown; // stands for events arriving under the modal box

    std::deque<std::optional<QString>> FileAnswers;
    std::vector<TFileDialogOptions> FileRequests;
    std::deque<std::optional<TColor>> ColorAnswers;
    std::vector<TColor> ColorRequests;
    // The hue picker: the value it starts on, then what it is answered (nothing: Cancel).
    // While it is open, WhileHuePickerShown gets its preview, to show hues as the user would.
    std::deque<std::optional<std::uint16_t>> HueAnswers;
    std::vector<std::uint16_t> HueRequests;
    std::function<void(const std::function<void(std::uint16_t)>& preview)> WhileHuePickerShown;
    std::vector<QString> Urls;
    int Beeps = 0;
    std::vector<QImage> Copied;
    int Depth = 24;

    std::deque<std::optional<TAnimatedExportChoice>> AnimatedAnswers;
    std::vector<TAnimatedExportChoice> AnimatedRequests;
    int ProgressBoxes = 0;
    std::int64_t ProgressSteps = 0;
    std::int64_t ProgressTotal = 0;
    std::int64_t CancelAtStep = -1; // the step at which the user presses Cancel; -1 never

    void ShowError(QWidget*, const QString& caption, const QString& text) override {
        Errors.push_back({caption, text});
        if (WhileErrorShown) WhileErrorShown();
    }
    std::optional<QString> OpenFile(QWidget*, const TFileDialogOptions& options) override {
        return NextFile(options);
    }
    std::optional<QString> SaveFile(QWidget*, const TFileDialogOptions& options) override {
        return NextFile(options);
    }
    std::optional<TColor> ChooseColor(QWidget*, TColor initial) override {
        ColorRequests.push_back(initial);
        if (ColorAnswers.empty()) return std::nullopt;
        auto answer = ColorAnswers.front();
        ColorAnswers.pop_front();
        return answer;
    }
    std::optional<std::uint16_t>
    ChooseHue(QWidget*, const THueTable&, std::uint16_t initial,
              const std::function<void(std::uint16_t)>& preview) override {
        HueRequests.push_back(initial);
        if (WhileHuePickerShown) WhileHuePickerShown(preview);
        if (HueAnswers.empty()) return std::nullopt;
        auto answer = HueAnswers.front();
        HueAnswers.pop_front();
        return answer;
    }
    void OpenUrl(const QString& target) override { Urls.push_back(target); }
    void Beep() override { ++Beeps; }
    int ScreenDepth(QWidget*) override { return Depth; }
    void CopyImage(const QImage& image) override { Copied.push_back(image); }
    std::optional<TAnimatedExportChoice>
    ChooseAnimatedExport(QWidget*, const TAnimatedExportChoice& initial) override {
        AnimatedRequests.push_back(initial);
        if (AnimatedAnswers.empty()) return std::nullopt;
        auto answer = AnimatedAnswers.front();
        AnimatedAnswers.pop_front();
        return answer;
    }
    // The unsaved-changes question: what each asked about, answered from the queue (Cancel
    // when it runs dry).
    std::vector<QString> UnsavedQuestions;
    std::deque<TUnsavedAnswer> UnsavedAnswers;
    TUnsavedAnswer AskUnsavedChanges(QWidget*, const QString& action) override {
        UnsavedQuestions.push_back(action);
        if (UnsavedAnswers.empty()) return TUnsavedAnswer::Cancel;
        const TUnsavedAnswer answer = UnsavedAnswers.front();
        UnsavedAnswers.pop_front();
        return answer;
    }
    // The folder chooser: where it started, answered from the queue (Cancel when it runs dry).
    QStringList FolderRequests;
    std::deque<std::optional<QString>> FolderAnswers;
    std::optional<QString> ChooseFolder(QWidget*, const QString&, const QString& start) override {
        FolderRequests.push_back(start);
        if (FolderAnswers.empty()) return std::nullopt;
        auto answer = FolderAnswers.front();
        FolderAnswers.pop_front();
        return answer;
    }
    // The offer to make a catalogue: the folders it was made for, answered from the queue
    // (declined when it runs dry).
    QStringList MakeCatalogueOffers;
    std::deque<bool> MakeCatalogueAnswers;
    bool AskMakeCatalogue(QWidget*, const QString& folder) override {
        MakeCatalogueOffers.push_back(folder);
        if (MakeCatalogueAnswers.empty()) return false;
        const bool answer = MakeCatalogueAnswers.front();
        MakeCatalogueAnswers.pop_front();
        return answer;
    }
    QStringList ProgressTexts;
    std::unique_ptr<TProgressBox> OpenProgress(QWidget*, const QString& text) override {
        ProgressTexts.push_back(text);
        ++ProgressBoxes;
        return std::make_unique<TFakeProgress>(*this);
    }

    // The multi-file dialog: answered from its queue (Cancel when it runs dry), what it was
    // asked recorded.
    std::deque<std::optional<QStringList>> FilesAnswers;
    std::vector<TFileDialogOptions> FilesRequests;
    std::optional<QStringList> OpenFiles(QWidget*, const TFileDialogOptions& options) override {
        FilesRequests.push_back(options);
        if (FilesAnswers.empty()) return std::nullopt;
        auto answer = FilesAnswers.front();
        FilesAnswers.pop_front();
        return answer;
    }

private:
    struct TFakeProgress : TProgressBox {
        explicit TFakeProgress(TFakeDialogs& owner) : Owner(owner) {}
        bool Step(std::int64_t done, std::int64_t total) override {
            Owner.ProgressSteps = done;
            Owner.ProgressTotal = total;
            return Owner.CancelAtStep < 0 || done < Owner.CancelAtStep;
        }
        TFakeDialogs& Owner;
    };

    std::optional<QString> NextFile(const TFileDialogOptions& options) {
        FileRequests.push_back(options);
        if (FileAnswers.empty()) return std::nullopt;
        auto answer = FileAnswers.front();
        FileAnswers.pop_front();
        return answer;
    }
};

} // namespace pelmora::fixture
