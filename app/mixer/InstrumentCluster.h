#pragma once

#include "InstrumentBase.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QList>
#include <QtCore/QMetaEnum>
#include <QtCore/QMultiMap>

namespace Vorp {

class InstrumentInfo;

// The instrument types the chooser shows (with a first "close" row), the
// instruments of the selected type, and the class-wide catalogue of all
// instruments that the input strips look up. One instance fills the
// catalogue for as long as it lives.
class InstrumentCluster : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int selectedInstrumentType READ selectedInstrumentType WRITE setSelectedInstrumentType NOTIFY
            selectedInstrumentTypeChanged)
    Q_PROPERTY(QList<QObject*> instruments READ instruments WRITE setInstruments NOTIFY instrumentsChanged)

public:
    explicit InstrumentCluster(QObject* parent = nullptr);
    ~InstrumentCluster() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int selectedInstrumentType() const { return m_selectedInstrumentType; }
    QList<QObject*> instruments() const { return m_instruments; }

    // The catalogue entry of instrument; with InstrNone of whichever type
    // lists it. Null when there is none (or no catalogue).
    static InstrumentInfo* findInstrument(int instrument, int instrumentType);
    // The instrument a type's list starts with (its last catalogue row).
    static InstrumentBase::Instrument firstInstrumentOfType(int instrumentType);
    // The catalogue entries of a type, last inserted first.
    static QList<InstrumentInfo*> instrumentsOfType(int instrumentType);

public slots:
    void setSelectedInstrumentType(int selectedInstrumentType);
    void setInstruments(const QList<QObject*>& instruments);
    void handleOnboardingStep(const QString& stepID);

signals:
    void selectedInstrumentTypeChanged(int selectedInstrumentType);
    void instrumentsChanged(const QList<QObject*>& instruments);
    void expandInstrumentCluster();
    void expandInstrument();

private:
    void fillRows();
    static void fillCatalogue();

    QList<InstrumentInfo*> m_rows;
    int m_selectedInstrumentType = -1;
    QList<QObject*> m_instruments;
    QMetaEnum m_typeEnum;
    QMetaEnum m_instrumentEnum;

    static QMultiMap<int, InstrumentInfo*> s_catalogue;
    // The cluster that filled the catalogue and empties it when it goes.
    static const InstrumentCluster* s_catalogueOwner;
};

} // namespace Vorp
