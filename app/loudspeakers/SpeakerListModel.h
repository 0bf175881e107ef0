#pragma once

#include <QtCore/QAbstractListModel>
#include <QtCore/QList>

namespace Vorp {

class SpeakerModel;

// An ordered list of loudspeakers for the views and the other models; it does
// not own them. Declared early with adding, lookup and emptying.
class SpeakerListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit SpeakerListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    int count() const { return m_deviceList.size(); }
    const QList<SpeakerModel*>& deviceList() const { return m_deviceList; }

public slots:
    // Nothing when the list holds it already.
    void add(Vorp::SpeakerModel* pmodel);
    // Null outside the list.
    Vorp::SpeakerModel* deviceAt(int index) const;
    // Empties the list, then disposes of the loudspeakers that were in it.
    void removeAll();

signals:
    void NotifyModelChanged();
    void NotifyListChanged();
    void countChanged();
    void countOnlineChanged();

private:
    void announceRows();

    QList<SpeakerModel*> m_deviceList;
};

} // namespace Vorp
