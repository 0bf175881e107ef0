/*
 * Turns the current rows into those of a strip set in place, announcing every insertion and
 * removal before it happens, as Qt's list models require.
 */
#include "StripRows.h"

namespace Vorp {

void followStripSet(QList<MixerChModel*>& rows, const StripSet& set, const RowNotifier& notify)
{
    const int n = set.inputs.size();
    const int total = set.size();
    // The line input follows the inputs directly, so its row is also the number of inputs now
    // shown; -1 means the rows were not filled yet.
    const int p = rows.indexOf(set.lineIn);
    if (p < 0) {
        notify.beginInsert(0, total - 1);
        rows = set.inputs;
        rows.append(set.lineIn);
        rows.append(set.player);
        rows.append(set.fxReturns);
        notify.endInsert();
    } else if (n < p) {
        // With 12 inputs shown and 8 wanted, rows 8 to 11 go and the line input moves up to row 8.
        notify.beginRemove(n, p - 1);
        rows.erase(rows.begin() + n, rows.begin() + p);
        notify.endRemove();
    } else if (p < n) {
        notify.beginInsert(p, n - 1);
        for (int i = p; i < n; ++i)
            rows.insert(i, set.inputs.at(i));
        notify.endInsert();
    }
    // Mixer types differ by one effect return at the most.
    if (rows.size() < total) {
        notify.beginInsert(rows.size(), rows.size());
        rows.append(set.fxReturns.last());
        notify.endInsert();
    } else if (rows.size() > total) {
        notify.beginRemove(rows.size() - 1, rows.size() - 1);
        rows.removeLast();
        notify.endRemove();
    }
}

} // namespace Vorp
