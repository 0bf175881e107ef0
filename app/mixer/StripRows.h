#pragma once

#include <QtCore/QList>

#include <functional>

namespace Vorp {

class MixerChModel;

// The strips a mixer type shows, in order: its inputs, the line input, the
// media player and its effect returns.
struct StripSet
{
    QList<MixerChModel*> inputs;
    MixerChModel* lineIn = nullptr;
    MixerChModel* player = nullptr;
    QList<MixerChModel*> fxReturns;

    int size() const { return inputs.size() + 2 + fxReturns.size(); }
};

// The row notifications of the list model that shows the rows, so that its
// views keep the delegates of rows that stay.
struct RowNotifier
{
    std::function<void(int first, int last)> beginInsert;
    std::function<void()> endInsert;
    std::function<void(int first, int last)> beginRemove;
    std::function<void()> endRemove;
};

// Brings rows, last made for this or another mixer type, to the strips of
// the set with the fewest changes: the inputs in front of the line input are
// cut or completed, then the effect returns at the end.
void followStripSet(QList<MixerChModel*>& rows, const StripSet& set, const RowNotifier& notify);

} // namespace Vorp
