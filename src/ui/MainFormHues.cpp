#include "core/data/Expand5.h"
#include "ui/ColorCombo.h"
#include "ui/HuePicker.h"
#include "ui/MainForm.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

namespace pelmora {

void TMainForm::BuildHueMenu(int group, std::initializer_list<QWidget*> row) {
    // The menu itself is made when the row first asks for it: a menu for each of thousands of
    // rows would hold up the window's first picture.
    for (QWidget* control : row) {
        control->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(control, &QWidget::customContextMenuRequested, this,
                [this, group, control](const QPoint& at) {
                    const TGroupHueMenu& m = HueMenu(group);
                    const bool hued =
                        FCatalogue.Groups.at(static_cast<std::size_t>(group)).Color.IsHued();
                    m.NoHue->setEnabled(m.GameHue->isEnabled() && hued);
                    m.Menu->popup(control->mapToGlobal(at));
                });
    }
    HueMenus.emplace_back();
}

const TMainForm::TGroupHueMenu& TMainForm::HueMenu(int group) {
    TGroupHueMenu& menu = HueMenus.at(static_cast<std::size_t>(group));
    if (menu.Menu) return menu;
    menu.Menu = new QMenu(this);
    menu.Menu->setToolTipsVisible(true);
    menu.GameHue = menu.Menu->addAction(QStringLiteral("Game &Hue..."));
    menu.NoHue = menu.Menu->addAction(QStringLiteral("&No Hue"));
    // Without a table there is nothing to choose from: the items say why on hovering, in the
    // tool tip and in the status bar.
    const bool table = FData && FData->Hues;
    const QString why = table ? QString() : QString::fromStdString(FData ? FData->HuesProblem : "");
    for (QAction* item : {menu.GameHue, menu.NoHue}) {
        item->setEnabled(table);
        item->setToolTip(why);
        item->setStatusTip(why);
    }
    connect(menu.GameHue, &QAction::triggered, this, [this, group] { miGameHueClick(group); });
    connect(menu.NoHue, &QAction::triggered, this, [this, group] { miNoHueClick(group); });
    return menu;
}

void TMainForm::miGameHueClick(int group) {
    if (!FData || !FData->Hues) return;
    const TLayerColor before = FCatalogue.Groups.at(static_cast<std::size_t>(group)).Color;
    const auto chosen =
        FDialogs.ChooseHue(this, *FData->Hues, before.Hue(), [this, group](std::uint16_t value) {
            SetGroupHue(group, TLayerColor::Hued(value));
        });
    if (!chosen) {
        SetGroupHue(group, before);
        return;
    }
    // The hue replaces the tint, and the tint list goes back to its "none" entry.
    FSession.Hue(group, *chosen);
    ShowGroupHue(group);
}

void TMainForm::miNoHueClick(int group) {
    if (FSession.ClearHue(group)) ShowGroupHue(group);
}

void TMainForm::SetGroupHue(int group, const TLayerColor& color) {
    FSession.PreviewColor(group, color);
    ShowGroupHue(group);
}

void TMainForm::ShowGroupHue(int group) {
    ShowGroupChoice(static_cast<std::size_t>(group));
    Guarded([this] { DrawView(); });
}

void TMainForm::ShowGroupColor(std::size_t group) {
    if (group >= ColorCombos.size() || group >= FCatalogue.Groups.size()) return;
    TColorCombo* combo = ColorCombos[group];
    const TLayerColor& color = FCatalogue.Groups[group].Color;
    if (!color.IsHued()) {
        combo->ClearHue();
        return;
    }
    // The swatch is the middle of the hue's ramp; a hue the table lacks is drawn undyed, and
    // the tool tip says why.
    const THue* hue = FData && FData->Hues ? FData->Hues->Find(color.HueNumber()) : nullptr;
    QString tip = HueText(color.Hue());
    QColor swatch;
    if (hue) {
        const std::uint16_t c = hue->Colors[16];
        swatch = QColor(kExpand5[(c >> 10) & 31], kExpand5[(c >> 5) & 31], kExpand5[c & 31]);
    } else if (FData && FData->Hues) {
        tip += QStringLiteral(" (drawn undyed: not in the hue table)");
    } else {
        tip += QStringLiteral(" (drawn undyed: %1)")
                   .arg(QString::fromStdString(FData ? FData->HuesProblem : ""));
    }
    combo->ShowHue(swatch, tip);
}

} // namespace pelmora
