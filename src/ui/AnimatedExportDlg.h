#pragma once

#include "ui/Dialogs.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QSpinBox;

namespace pelmora {

// The animated export's dialog: format, what, frame time, background, crop and target, with a
// Browse button for the target whose ending follows the format.
class TAnimatedExportDlg : public QDialog {
    Q_OBJECT
public:
    TAnimatedExportDlg(const TAnimatedExportChoice& initial, QWidget* parent);

    TAnimatedExportChoice Choice() const;

    QComboBox* cmbFormat = nullptr;
    QComboBox* cmbWhat = nullptr;
    QSpinBox* spnDelay = nullptr;
    QComboBox* cmbBackground = nullptr;
    QComboBox* cmbCrop = nullptr;
    QSpinBox* spnMargin = nullptr;
    QLineEdit* edtTarget = nullptr;

private:
    void FormatChanged();
    void Browse();
};

} // namespace pelmora
