/*
 * Keeps a deque for age and a set for lookup, changed together so both hold the same identifiers.
 */
#include "SeenList.h"

#include <QtCore/QtGlobal>

SeenList::SeenList(int capacity)
    : m_capacity(qMax(capacity, 1))
{ }

void SeenList::assign(const QJsonArray& stored)
{
    m_order.clear();
    m_set.clear();
    for (const QJsonValue& value : stored) {
        if (value.isString() && !m_set.contains(value.toString()))
            append(value.toString());
    }
}

QJsonArray SeenList::toJson() const
{
    QJsonArray array;
    for (const QString& identifier : m_order)
        array.append(identifier);
    return array;
}

bool SeenList::add(const QString& identifier)
{
    if (m_set.contains(identifier))
        return false;
    append(identifier);
    return true;
}

// Callers check for absence first: a repeat would sit twice in the deque, and dropping one copy
// would unlist the other.
void SeenList::append(const QString& identifier)
{
    m_order.push_back(identifier);
    m_set.insert(identifier);
    // With capacity 2, adding c to a, b drops a.
    while (static_cast<int>(m_order.size()) > m_capacity) {
        m_set.remove(m_order.front());
        m_order.pop_front();
    }
}
