/*
 * Declares a list model whose rows arrive together through setList and leave together through
 * clear, while the two role names are fixed at construction.
 */
#pragma once

#include <QtCore/QAbstractListModel>
#include <QtCore/QList>
#include <QtCore/QPair>

namespace Vorp {

// The loudspeaker match and move menus: pairs of texts under two roles.
class StringPairList : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    using Pair = QPair<QString, QString>;

    explicit StringPairList(QObject* parent = nullptr);
    StringPairList(const QByteArray& firstRole, const QByteArray& secondRole, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return m_pairs.size(); }
    // Refers to the live list, so copy it to keep the pairs past a clear or setList.
    const QList<Pair>& pairs() const { return m_pairs; }
    void clear();
    void setList(const QList<Pair>& pairs);

signals:
    void countChanged();

private:
    QList<Pair> m_pairs;
    QByteArray m_firstRole;
    QByteArray m_secondRole;
};

} // namespace Vorp
