#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QComboBox;
class QLabel;

namespace pelmora {

// The tooltip of a catalogue name shown in a control: the whole name. Every tooltip of a group,
// item or action name is made here, so what it tells is the same everywhere.
QString NameTip(const QString& name);

// Shows `name` in `label` within `room` pixels: whole where it fits, else cut with "..." and
// the whole name in the tooltip. A name that fits leaves the label as it was sized before.
void ShowName(QLabel* label, const QString& name, int room);

// Adds `entries` at the end of `combo`, a list whose entries may be wider than it: each of
// them cut in the list gets its tooltip, and the list itself shows the tooltip of the entry
// shown in it. `more(i)`, when given, is a line the tooltip of the list's entry i tells
// besides (empty: nothing), cut or not. The tooltips are made when asked for, so `more` must
// stay valid as long as the list. For one filling of a list: the list's size and font are
// taken as they are at the call.
void AddCutEntries(QComboBox* combo, const QStringList& entries,
                   std::function<QString(int)> more = {});

// Adds `entries` at the end of `combo`, each with a tooltip made when it is asked for, not as
// the list is filled: the list's entry i among them tells `tip(i)` (empty: none), i counting
// every entry of the list. The list's other entries keep their own tooltips. `tip` must stay
// valid as long as the list.
void AddEntriesWithTips(QComboBox* combo, const QStringList& entries,
                        std::function<QString(int)> tip);

} // namespace pelmora
