#pragma once

#include <QtCore/QAbstractListModel>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QUuid>

#include <cstdint>

namespace TQ2 {
class Device;
}

namespace Vorp {

class SpeakerModel;

// An ordered list of loudspeakers for the views and the other models. It
// does not own them; a row goes by itself when its loudspeaker is disposed
// or destroyed, so no list keeps a dangling entry.
class SpeakerListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Roles
    {
        NameRole = Qt::UserRole + 1,
        TypeRole,
        SpkWidthRole,
        SpkHeightRole,
        GroupRole,
        ModelRole,
        UsedRole,
        LocateOnRole,
        SpkImageOffRole,
        SpkImgHtRole,
        SpkImgWdRole,
        FwStoredVersionRole,
        SpkIpAddressRole,
        FwCloudVersionRole,
        SpkFirmStatusRole,
        SpkUpdateCheckedRole,
        ProgressPercentageRole,
        SpkFwCldVersionTxtColorRole,
        FirmwareNoteRole
    };

    explicit SpeakerListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return m_deviceList.size(); }
    const QList<SpeakerModel*>& deviceList() const { return m_deviceList; }
    bool contains(const SpeakerModel* speaker) const;

    SpeakerModel* findUuid(const QUuid& id) const;
    // Null keys never match.
    SpeakerModel* findKey(const QUuid& key) const;
    QSet<QUuid> idSet() const;
    void replaceItem(SpeakerModel* oldModel, SpeakerModel* newModel);

public slots:
    // Nothing when the list holds it already.
    void add(Vorp::SpeakerModel* pmodel);
    // Out-of-range slots append; duplicates are not checked.
    void insert(int targSlot, Vorp::SpeakerModel* pmodel);
    void insertSorted(Vorp::SpeakerModel* pmodel);
    // Null outside the list.
    Vorp::SpeakerModel* deviceAt(int index) const;
    void replace(int index, Vorp::SpeakerModel* pmodel);
    void move(Vorp::SpeakerModel* pmodel, int targSlot);
    void remove(Vorp::SpeakerModel* pmodel);
    int indexOfItem(Vorp::SpeakerModel* devModel) const;
    QString getIdString(int index) const;
    void inGroupValChanged(Vorp::SpeakerModel* dev);
    QList<TQ2::Device*> getDevices() const;
    int numDevicesOfModel(const QString& model) const;
    int numDevicesOfType(int type) const;
    Vorp::SpeakerModel* findId(const QString& str) const;
    Vorp::SpeakerModel* findKeyString(const QString& key) const;
    Vorp::SpeakerModel* findDevice(TQ2::Device* device) const;
    Vorp::SpeakerModel* findDeviceId(std::uint32_t deviceId) const;
    Vorp::SpeakerModel* findLanbusId(const QString& id) const;
    void refreshListView();
    // Empties the list, then disposes of the loudspeakers that were in it.
    void removeAll();
    void onProgressChanged(Vorp::SpeakerModel* sender);
    void onSpeakerFirmwareStatusChanged(Vorp::SpeakerModel* sender);
    void onFirmwareNoteChanged(Vorp::SpeakerModel* sender);

signals:
    // The planned list's: the system is modified; both lists': re-check matching.
    void NotifyModelChanged();
    void NotifyListChanged();
    void countChanged();
    void countOnlineChanged();

private:
    void announceRows();
    void watch(SpeakerModel* pmodel);
    // A loudspeaker disposed or destroyed leaves every row it had.
    void drop(QObject* gone);
    void notifyRow(SpeakerModel* sender, int role);

    QList<SpeakerModel*> m_deviceList;
};

} // namespace Vorp
