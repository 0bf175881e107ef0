#pragma once

#include <QtCore/QAbstractListModel>

namespace Vorp {

class MixerModel;

// One mixer group (VCA), numbered 0 to 5. So far what the root model calls:
// its number, by which a strip's group finds it; no members yet.
class ViewGroupModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int groupIndex READ groupIndex WRITE setGroupIndex NOTIFY groupIndexChanged)

public:
    ViewGroupModel(MixerModel* mixerModel, QObject* parent);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    int groupIndex() const { return m_groupIndex; }

public slots:
    void setGroupIndex(int groupIndex);

signals:
    void groupIndexChanged(int groupIndex);

private:
    int m_groupIndex = -1;
};

} // namespace Vorp
