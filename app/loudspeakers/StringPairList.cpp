/*
 * Keeps the pairs in m_pairs and serves them to views under two roles, Qt::UserRole + 1 for the
 * first text and + 2 for the second. setList replaces the whole content by way of clear, and both
 * wrap their change in the row notifications that attached views rely on.
 */
#include "StringPairList.h"

namespace Vorp {

StringPairList::StringPairList(QObject* parent)
    : StringPairList("first", "second", parent)
{ }

StringPairList::StringPairList(const QByteArray& firstRole, const QByteArray& secondRole, QObject* parent)
    : QAbstractListModel(parent)
    , m_firstRole(firstRole)
    , m_secondRole(secondRole)
{ }

int StringPairList::rowCount(const QModelIndex&) const
{
    return m_pairs.size();
}

QVariant StringPairList::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_pairs.size())
        return QVariant();
    if (role == Qt::UserRole + 1)
        return m_pairs.at(index.row()).first;
    if (role == Qt::UserRole + 2)
        return m_pairs.at(index.row()).second;
    return QVariant();
}

QHash<int, QByteArray> StringPairList::roleNames() const
{
    return { { Qt::UserRole + 1, m_firstRole }, { Qt::UserRole + 2, m_secondRole } };
}

void StringPairList::clear()
{
    // An empty list has no last row to name, so nothing is announced.
    if (m_pairs.isEmpty())
        return;
    beginRemoveRows(QModelIndex(), 0, m_pairs.size() - 1);
    m_pairs.clear();
    endRemoveRows();
    emit countChanged();
}

void StringPairList::setList(const QList<Pair>& pairs)
{
    // Replacing a filled list signals countChanged twice, first with a count of zero.
    clear();
    if (pairs.isEmpty())
        return;
    beginInsertRows(QModelIndex(), 0, pairs.size() - 1);
    m_pairs = pairs;
    endInsertRows();
    emit countChanged();
}

} // namespace Vorp
