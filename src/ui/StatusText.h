#pragma once

#include <QHash>
#include <QStaticText>
#include <QString>
#include <QWidget>

namespace pelmora {

// A line of text that changes often (a frame number with every frame): a new text only
// paints the widget again, it never lays out its parent, and each text's layout is kept, so
// texts that come round again cost no shaping.
class TStatusText : public QWidget {
    Q_OBJECT
public:
    explicit TStatusText(QWidget* parent = nullptr);

    QString text() const { return FText; }
    void setText(const QString& text);
    // The size it asks for holds `widest`, whatever it shows later.
    void SetWidest(const QString& widest);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString FText;
    QString FWidest;
    QHash<QString, QStaticText> FLaidOut;
    int FLineHeight = -1; // the font's, measured once per font
};

} // namespace pelmora
