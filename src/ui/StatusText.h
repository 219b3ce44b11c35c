#pragma once

#include <QHash>
#include <QImage>
#include <QString>
#include <QWidget>

namespace pelmora {

// A line of text that changes often (a frame number with every frame): a new text only
// paints the widget again where the old or the new text lies, it never lays out its parent,
// and each text is kept as painted, so texts that come round again cost one copy.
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
    void resizeEvent(QResizeEvent* event) override;

private:
    // All that a painted text's looks depend on besides the text.
    struct TLooks {
        int Height = 0;
        qint64 Palette = 0;
        qreal Ratio = 1;
        QImage::Format Format = QImage::Format_Invalid;
        bool operator==(const TLooks&) const = default;
    };
    const QImage& Drawn(const TLooks& looks);
    QString FText;
    QString FWidest;
    TLooks FLooks;
    QHash<QString, QImage> FDrawn; // each text as painted, from the widget's left edge
    QImage FShown;                 // FText's picture among them, once found
    int FPainted = -1;             // how far the shown text reaches; -1: the whole width
};

} // namespace pelmora
