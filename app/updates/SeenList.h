#pragma once

#include <QtCore/QJsonArray>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <deque>

// A first-seen list of the usage analytics: identifiers in the order they
// were first seen, at most a capacity of them; a new one past it drops the
// oldest. Lookups take constant time whatever the length.
class SeenList
{
public:
    explicit SeenList(int capacity = 1000);

    // The strings of a stored list, the newest kept when there are more
    // than the capacity; other values are skipped.
    void assign(const QJsonArray& stored);
    QJsonArray toJson() const;

    // Records the identifier; false when it was already there.
    bool add(const QString& identifier);
    bool contains(const QString& identifier) const { return m_set.contains(identifier); }
    int size() const { return static_cast<int>(m_order.size()); }
    bool isEmpty() const { return m_order.empty(); }

private:
    void append(const QString& identifier);

    int m_capacity;
    std::deque<QString> m_order;
    QSet<QString> m_set;
};
