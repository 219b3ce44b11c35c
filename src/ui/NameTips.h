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
// entry i's tooltip tells besides (empty: nothing), cut or not. The tooltips are made when asked
// for, so `more` must stay valid as long as the list. Cheapest given before the list is filled
// (see TipEntriesOnDemand); the list's size and font are taken as they are at the call.
void TipCutEntries(QComboBox* combo, std::function<QString(int)> more = {});

// The tooltip of a list's entry i is `tip(i)` (empty: none), made when it is asked for, not for
// every entry as the list is filled. Given to an empty list, it only replaces the list's model,
// which later entries are added to; entries already there are moved to the new model, and the
// current entry stays. Given again, the new `tip` replaces the old.
void TipEntriesOnDemand(QComboBox* combo, std::function<QString(int)> tip);

} // namespace pelmora
