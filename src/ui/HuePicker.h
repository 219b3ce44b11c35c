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
class QTimer;

namespace pelmora {

class THueListModel;

// The hue numbers (from 1, in table order) that a filter text picks: an empty text picks
// every hue; otherwise the hue whose number the text is (decimal, or hexadecimal after "0x")
// and every hue whose name holds the text, letter case ignored. Never fails.
std::vector<int> MatchingHues(const THueTable& hues, const QString& filter);

// The hue number a filter text is (decimal, or hexadecimal after "0x", blanks around it
// ignored), or 0 when it is no such number. Whether the table holds it is not asked.
int HueNumberOf(const QString& filter);

// A hue's name as lists and tool tips show it: its control characters as '?'.
QString ShownHueName(const THue& hue);

// The hue a value names (number | kPartialHue for a partial one) as the window tells it:
// "Hue 1153" or "Hue 1153, partial".
QString HueText(std::uint16_t value);

// The game hue picker: every hue of the table as its 32-colour ramp with its number in decimal
// and hexadecimal and its name, a filter, and whether the hue is partial. The chosen hue is the
// highlighted row: the user's click or arrow key, or what the filter settles on once typing
// pauses (tmrSettle) or Enter is pressed: the hue whose number was typed, else the only hue
// left. A filter that hides the highlighted row clears the choice. Each change of the chosen
// hue or of "Partial" is passed to the preview while the dialog is open, so hues passed on the
// way to a typed number are never shown; closing the dialog does not undo them (the caller
// does, on Cancel).
class THuePickerDlg : public QDialog {
    Q_OBJECT
public:
    // `initial`: a hue value to start on, or 0 for none; `hues` must outlive the dialog.
    THuePickerDlg(const THueTable& hues, std::uint16_t initial,
                  std::function<void(std::uint16_t)> preview, QWidget* parent = nullptr);

    // The chosen hue value, or 0 while no row is highlighted (OK and Enter then do nothing).
    std::uint16_t Value() const { return FValue; }

    // How long typing must pause before the filter's hue is chosen, in milliseconds.
    static constexpr int kSettleMs = 300;

    QLineEdit* edtFilter = nullptr;
    QListView* lstHues = nullptr;
    QCheckBox* chkPartial = nullptr;
    QLabel* lblCount = nullptr;
    QDialogButtonBox* Buttons = nullptr;
    QTimer* tmrSettle = nullptr;

    // Settles a pending filter first, and closes only with a hue chosen.
    void accept() override;

private:
    void FilterChanged();
    void Settle();
    void Choose(int number);
    void Unchoose();
    void SelectCurrent();

    const THueTable& FHues;
    THueListModel* FModel = nullptr;
    std::function<void(std::uint16_t)> FPreview;
    int FNumber = 0;
    std::uint16_t FValue = 0;
    // The value the view shows now, so a hue is previewed once however it is reached.
    std::uint16_t FPreviewed = 0;
    bool FSelecting = false;
};

} // namespace pelmora
