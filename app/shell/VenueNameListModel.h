#pragma once

#include <QtCore/QAbstractListModel>
#include <QtCore/QStringList>

namespace Vorp {

// The saved show names for QML, each with a selection mark; deleting the
// selected entries deletes their show files through the file service.
class VenueNameListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int rowCount READ count NOTIFY rowCountChanged)

public:
    enum Roles
    {
        FileNameRole = Qt::UserRole + 1,
        IsSelectedRole
    };

    explicit VenueNameListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return m_entries.size(); }

public slots:
    // Replaces every entry by one unselected entry per name.
    void setNames(const QStringList& names);
    // The first selected name in list order, "" without one.
    QString getSelected() const;
    // Marks the first entry of that name; names not listed are ignored.
    void setSelected(const QString& fileName, bool isSelected);
    void setOnlySelected(const QString& fileName, bool isSelected);
    void deleteSelected();

signals:
    void rowCountChanged();

private:
    struct Entry
    {
        QString fileName;
        bool isSelected = false;
    };
    QList<Entry> m_entries;
};

} // namespace Vorp
