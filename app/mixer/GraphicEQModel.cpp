/*
 * Keeps one gain per band and serves it, with a colour from a fixed table, as the rows of a list
 * model. Gains are written through setGainAtBar(), which stores the value and tells the views
 * which row to read again. Band numbers are checked with isBand() before they index an array.
 */
#include "GraphicEQModel.h"

namespace Vorp {

namespace {

// Red at the low bands through orange, yellow and green to blue and violet.
const QColor barColours[GraphicEQModel::bandCount] = {
    { 190, 61, 55 },
    { 202, 74, 54 },
    { 213, 86, 54 },
    { 224, 98, 54 },
    { 234, 110, 53 },
    { 243, 124, 50 },
    { 246, 138, 40 },
    { 248, 151, 29 },
    { 249, 165, 19 },
    { 251, 179, 8 },
    { 241, 186, 3 },
    { 202, 175, 9 },
    { 165, 164, 17 },
    { 126, 154, 24 },
    { 88, 140, 32 },
    { 52, 130, 42 },
    { 49, 131, 67 },
    { 50, 135, 95 },
    { 52, 138, 121 },
    { 53, 141, 148 },
    { 54, 144, 176 },
    { 47, 135, 181 },
    { 30, 100, 160 },
    { 25, 109, 172 },
    { 14, 95, 168 },
    { 5, 82, 163 },
    { 33, 70, 151 },
    { 75, 60, 137 },
    { 116, 50, 112 },
    { 156, 40, 109 },
    { 197, 30, 94 },
};

} // namespace

GraphicEQModel::GraphicEQModel(QObject* parent)
    : QAbstractListModel(parent)
{ }

int GraphicEQModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is a band, and a band has no children.
    return parent.isValid() ? 0 : bandCount;
}

QVariant GraphicEQModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !isBand(index.row()))
        return {};
    switch (role) {
    case GainRole:
        return m_gains[index.row()];
    case BarColorRole:
        return barColours[index.row()];
    default:
        return {};
    }
}

QHash<int, QByteArray> GraphicEQModel::roleNames() const
{
    return { { GainRole, "gain" }, { BarColorRole, "barcolor" } };
}

bool GraphicEQModel::insertRows(int, int, const QModelIndex&)
{
    return false;
}

bool GraphicEQModel::removeRows(int, int, const QModelIndex&)
{
    return false;
}

void GraphicEQModel::setDoDraw(bool doDraw)
{
    m_doDraw = doDraw;
    emit doDrawChanged();
}

bool GraphicEQModel::isFlat() const
{
    // The comparison is exact, so a gain of 0.001 already makes the curve count as not flat.
    for (double gain : m_gains)
        if (gain != 0.0)
            return false;
    return true;
}

double GraphicEQModel::gainAt(int val) const
{
    return isBand(val) ? m_gains[val] : 0.0;
}

void GraphicEQModel::setGainAtBar(int x, double gain)
{
    if (!isBand(x))
        return;
    m_gains[x] = gain;
    // Only the gain role is named, since a band's colour never changes.
    emit dataChanged(index(x), index(x), { GainRole });
    emit isFlatChanged();
}

void GraphicEQModel::flattenAll()
{
    // Going through setGainAtBar() announces each row to the views. It also emits isFlatChanged()
    // once per band, 31 times before the last one below.
    for (int i = 0; i < bandCount; ++i)
        setGainAtBar(i, 0.0);
    emit isFlatChanged();
}

} // namespace Vorp
