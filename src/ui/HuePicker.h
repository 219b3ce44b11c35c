#pragma once

#include "core/hues/HueTable.h"

#include <QDialog>
#include <cstdint>
#include <functional>
#include <vector>

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QListView;

namespace pelmora {

class THueListModel;

// The hue numbers (from 1, in table order) that a filter text picks: an empty text picks
// every hue; otherwise the hue whose number the text is (decimal, or hexadecimal after "0x")
// and every hue whose name holds the text, letter case ignored. Never fails.
std::vector<int> MatchingHues(const THueTable& hues, const QString& filter);

// The hue a value names (number | kPartialHue for a partial one) as the window tells it:
// "Hue 1153" or "Hue 1153, partial".
QString HueText(std::uint16_t value);

// The game hue picker: every hue of the table as its 32-colour ramp with its number in decimal
// and hexadecimal and its name, a filter, and whether the hue is partial. Each change of the
// chosen hue or of "Partial" is passed to the preview while the dialog is open; closing it does
// not undo them (the caller does, on Cancel).
class THuePickerDlg : public QDialog {
    Q_OBJECT
public:
    // `initial`: a hue value to start on, or 0 for none; `hues` must outlive the dialog.
    THuePickerDlg(const THueTable& hues, std::uint16_t initial,
                  std::function<void(std::uint16_t)> preview, QWidget* parent = nullptr);

    // The chosen hue value, or 0 while none is chosen (OK is then disabled).
    std::uint16_t Value() const { return FValue; }

    QLineEdit* edtFilter = nullptr;
    QListView* lstHues = nullptr;
    QCheckBox* chkPartial = nullptr;
    QLabel* lblCount = nullptr;
    QDialogButtonBox* Buttons = nullptr;

private:
    void FilterChanged();
    void Choose(int number);
    void SelectCurrent();

    const THueTable& FHues;
    THueListModel* FModel = nullptr;
    std::function<void(std::uint16_t)> FPreview;
    int FNumber = 0;
    std::uint16_t FValue = 0;
};

} // namespace pelmora
