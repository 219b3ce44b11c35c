#pragma once

#include "ui/Dialogs.h"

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
    std::vector<QString> Urls;
    int Beeps = 0;
    std::vector<QImage> Copied;
    int Depth = 24;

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
    void OpenUrl(const QString& target) override { Urls.push_back(target); }
    void Beep() override { ++Beeps; }
    int ScreenDepth(QWidget*) override { return Depth; }
    void CopyImage(const QImage& image) override { Copied.push_back(image); }

private:
    std::optional<QString> NextFile(const TFileDialogOptions& options) {
        FileRequests.push_back(options);
        if (FileAnswers.empty()) return std::nullopt;
        auto answer = FileAnswers.front();
        FileAnswers.pop_front();
        return answer;
    }
};

} // namespace pelmora::fixture
