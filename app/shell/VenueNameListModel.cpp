/*
 * Serves a flat list of names, each with a selection mark, to QML views. setNames refills it
 * inside a model reset, the selection slots find rows by name and announce just the changed ones,
 * and deleteSelected passes the marked names to the file service and leaves the entries as they
 * are. Of two equal names only the first can be marked.
 */
#include "VenueNameListModel.h"

#include "FileService.h"
#include "ServiceLocator.h"

namespace Vorp {

VenueNameListModel::VenueNameListModel(QObject* parent)
    : QAbstractListModel(parent)
{ }

int VenueNameListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a row, and rows of a flat list have no children.
    return parent.isValid() ? 0 : m_entries.size();
}

QVariant VenueNameListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_entries.size())
        return {};
    const Entry& entry = m_entries.at(index.row());
    switch (role) {
    case FileNameRole:
        return entry.fileName;
    case IsSelectedRole:
        return entry.isSelected;
    default:
        return {};
    }
}

QHash<int, QByteArray> VenueNameListModel::roleNames() const
{
    return { { FileNameRole, "fileName" }, { IsSelectedRole, "isSelected" } };
}

void VenueNameListModel::setNames(const QStringList& names)
{
    beginResetModel();
    m_entries.clear();
    for (const QString& name : names)
        m_entries.append({ name, false });
    endResetModel();
    emit rowCountChanged();
}

QString VenueNameListModel::getSelected() const
{
    for (const Entry& entry : m_entries) {
        if (entry.isSelected)
            return entry.fileName;
    }
    return QStringLiteral("");
}

void VenueNameListModel::setSelected(const QString& fileName, bool isSelected)
{
    for (int row = 0; row < m_entries.size(); ++row) {
        Entry& entry = m_entries[row];
        if (entry.fileName != fileName)
            continue;
        if (entry.isSelected != isSelected) {
            entry.isSelected = isSelected;
            emit dataChanged(index(row, 0), index(row, 0));
        }
        return;
    }
}

void VenueNameListModel::setOnlySelected(const QString& fileName, bool isSelected)
{
    // Walks a copy: setSelected writes to m_entries, and its dataChanged may run slots that change
    // the list.
    for (const Entry& entry : QList<Entry>(m_entries)) {
        // The target's own mark is cleared here as well, so selecting the selected name again
        // announces its row twice.
        if (entry.isSelected)
            setSelected(entry.fileName, false);
    }
    setSelected(fileName, isSelected);
}

void VenueNameListModel::deleteSelected()
{
    QStringList selected;
    for (const Entry& entry : qAsConst(m_entries)) {
        if (entry.isSelected)
            selected.append(entry.fileName);
    }
    ServiceLocator* locator = ServiceLocator::instance();
    if (locator != nullptr && locator->fileService() != nullptr)
        locator->fileService()->removeFiles(selected);
}

} // namespace Vorp
