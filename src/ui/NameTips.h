#pragma once

#include <QString>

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

// A list whose entries may be wider than it: each entry cut in the list gets its tooltip, and
// the list itself shows the tooltip of the entry shown in it. `more(i)`, when given, is a line
// entry i's tooltip tells besides (empty: nothing), cut or not. Call it once the list is filled;
// the tooltips are made when asked for, so `more` must stay valid as long as the list.
void TipCutEntries(QComboBox* combo, std::function<QString(int)> more = {});

// The tooltip of a filled list's entry i is `tip(i)` (empty: none), made when it is asked for,
// not for every entry as the list is filled.
void TipEntriesOnDemand(QComboBox* combo, std::function<QString(int)> tip);

} // namespace pelmora
