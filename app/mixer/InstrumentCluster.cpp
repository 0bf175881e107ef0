/*
 * Supplies the instrument chooser with its rows of types and with the instruments of the chosen
 * type, and answers look-ups in one catalogue shared by the whole class. Each cluster builds its
 * own type rows, but only one that finds no catalogue owner fills the catalogue, so a cluster has
 * to exist before the static look-ups find anything. Choosing a type copies pointers from the
 * catalogue into the instruments property. Two onboarding steps are passed on as signals to expand
 * a list.
 */
#include "InstrumentCluster.h"

#include "InstrumentInfo.h"
#include "shell/OnBoardingWizard.h"

namespace Vorp {

// Keyed by InstrumentType, with several instruments to a key. The entries belong to the catalogue,
// and what the look-ups return are plain pointers into it, valid only until the owning cluster is
// destroyed.
QMultiMap<int, InstrumentInfo*> InstrumentCluster::s_catalogue;
const InstrumentCluster* InstrumentCluster::s_catalogueOwner = nullptr;

namespace {

QString icon(const char* name)
{
    return QStringLiteral("qrc:///Icons/") + QLatin1String(name) + QStringLiteral(".png");
}

} // namespace

InstrumentCluster::InstrumentCluster(QObject* parent)
    : QAbstractListModel(parent)
    , m_typeEnum(QMetaEnum::fromType<InstrumentBase::InstrumentType>())
    , m_instrumentEnum(QMetaEnum::fromType<InstrumentBase::Instrument>())
{
    fillRows();
    // A cluster made while another owns the catalogue shares it as it is; filling it again would
    // list every instrument twice, as a QMultiMap keeps duplicates. Once the owner is gone, the
    // next cluster constructed fills it anew.
    if (s_catalogueOwner == nullptr) {
        s_catalogueOwner = this;
        fillCatalogue();
    }
    // Without a wizard at this moment the cluster stays unconnected, as the connection is not
    // tried again later.
    if (auto* wizard = OnBoardingWizard::instance())
        connect(wizard, &OnBoardingWizard::currentStepChanged, this, &InstrumentCluster::handleOnboardingStep);
}

InstrumentCluster::~InstrumentCluster()
{
    // The type rows are created without a QObject parent, so nothing else deletes them.
    qDeleteAll(m_rows);
    if (s_catalogueOwner != this)
        return;
    // The entries go before the map is cleared, since clearing frees only the pointers. Resetting
    // the owner afterwards lets a later cluster take over.
    qDeleteAll(s_catalogue);
    s_catalogue.clear();
    s_catalogueOwner = nullptr;
}

void InstrumentCluster::fillRows()
{
    struct Row
    {
        InstrumentBase::InstrumentType type;
        const char* name;
        const char* active;
        const char* inactive;
    };
    // In the order of the InstrumentType values, one row for each, so that a row's number equals
    // its type: row 1 is Drums, row 11 is Others.
    static const Row rows[] = {
        { InstrumentBase::InstrNone, "CLOSE", "CloseIcon", "CloseIcon" },
        { InstrumentBase::Drums, "Drums", "Icon_InsDrumsActive", "Icon_InsDrumsInactive" },
        { InstrumentBase::Bass, "Bass", "Icon_InsBassActive", "Icon_InsBassInactive" },
        { InstrumentBase::Guitar, "Guitar", "Icon_InsGuitarActive", "Icon_InsGuitarInactive" },
        { InstrumentBase::Vocal, "Vocal", "Icon_InsVocalActive", "Icon_InsVocalInactive" },
        { InstrumentBase::Keyboard, "Keyboard", "Icon_InsKeyboardActive", "Icon_InsKeyboardInactive" },
        { InstrumentBase::Brass, "Brass", "Icon_InsBrassActive", "Icon_InsBrassInactive" },
        { InstrumentBase::Woodwinds, "Woodwinds", "Icon_InsWoodwindsActive", "Icon_InsWoodwindsInactive" },
        { InstrumentBase::Strings, "Strings", "Icon_InsStringActive", "Icon_InsStringsInactive" },
        { InstrumentBase::Percussion, "Percussion", "Icon_InsPercussionActive", "Icon_InsPercussionInactive" },
        { InstrumentBase::DJ, "DJ", "Icon_InsDJLineActive", "Icon_InsDJlineInactive" },
        { InstrumentBase::Others, "Others", "Icon_InsOthersActive", "Icon_InsOthersInactive" },
    };
    for (const Row& row : rows) {
        // The active icon is given twice, for the normal and the active state: Drums shows
        // Icon_InsDrumsActive in both and differs only when inactive. The instrument is UnKnown
        // because the row stands for a whole type.
        m_rows.append(new InstrumentInfo(row.type, InstrumentBase::UnKnown, QString::fromLatin1(row.name),
            icon(row.active), icon(row.active), icon(row.inactive), QString(), QString()));
    }
}

void InstrumentCluster::fillCatalogue()
{
    struct Entry
    {
        InstrumentBase::InstrumentType type;
        InstrumentBase::Instrument instrument;
        const char* name;
        const char* icon;
        const char* colour;
        const char* preset;
    };
    using B = InstrumentBase;
    // The order within a type matters, as its last row comes first in every list. Drums reads
    // Overhead, Tom, HiHat, Snare, Kick, so adding a row at the end of a type changes what
    // firstInstrumentOfType() returns for it.
    static const Entry entries[] = {
        { B::Drums, B::Kick, "Kick", "Icon_Drum-Kick", "#98287F", "Kick Drum" },
        { B::Drums, B::Snare, "Snare", "Icon_Drum-Snare", "#98287F", "Snare Drum 1" },
        { B::Drums, B::HiHat, "HiHat", "Icon_Drum-Hi", "#98287F", "Hi Hat" },
        { B::Drums, B::Tom, "Tom", "Icon_Drum-Tom", "#98287F", "Tom Tom" },
        { B::Drums, B::Overhead, "Overhead", "Icon_Drum-Overhead", "#98287F", "Drums OH" },
        { B::Bass, B::AcousticBass, "Acoustic Bass", "Icon_Bass-Acoustic", "#5A5EA2", "Bass Gtr" },
        { B::Bass, B::ElectricBass, "Electric Bass", "Icon_Bass-Electric", "#5A5EA2", "Bass Gtr" },
        { B::Bass, B::UprightBass, "Upright Bass", "Icon_Bass-Upright", "#5A5EA2", "Bass Gtr" },
        { B::Guitar, B::AcousticGuitar, "Acoustic Guitar", "Icon_Guitar-Acoustic", "#70b9A9", "Acoustic 1" },
        { B::Guitar, B::ElectricGuitar, "Electric Guitar", "Icon_Guitar-Electric", "#70b9A9", "Electric Gtr" },
        { B::Vocal, B::Male, "Male", "Icon_Vocal-male", "#2545A9", "Male Vocal 1" },
        { B::Vocal, B::Female, "Female", "Icon_Vocal-Female", "#2545A9", "Female Vocal 1" },
        { B::Vocal, B::Background, "Background", "Icon_Vocal-Background", "#2545A9", "BG Vocals" },
        { B::Vocal, B::Speech, "Speech", "Icon_Vocal-Speech", "#2545A9", "Female Vocal 1" },
        { B::Keyboard, B::Piano, "Piano", "Icon_Keyboard-Piano", "#473985", "Piano" },
        { B::Keyboard, B::Organ, "Organ", "Icon_Keyboard-Organ", "#473985", "Piano" },
        { B::Keyboard, B::Electric, "Electric", "Icon_Keyboard-Electric", "#473985", "Synthesizer" },
        { B::Brass, B::Trumpet, "Trumpet", "Icon_Brass-Trumpet", "#C16C00", "Brass 1" },
        { B::Brass, B::Trombone, "Trombone", "Icon_Brass-Trombone", "#C16C00", "Brass 1" },
        { B::Brass, B::Tuba, "Tuba", "Icon_Brass-Tuba", "#C16C00", "Brass 1" },
        { B::Woodwinds, B::Saxophone, "Saxophone", "Icon_Woodwinds-Saxophone", "#524429", "Male Vocal 1" },
        { B::Woodwinds, B::Clarinet, "Clarinet", "Icon_Woodwinds-Clarinet", "#524429", "Female Vocal 1" },
        { B::Strings, B::Violin, "Violin", "Icon_Strings-Violin", "#626803", "Acoustic 1" },
        { B::Strings, B::Viola, "Viola", "Icon_Strings-Viola", "#626803", "Acoustic 1" },
        { B::Strings, B::Cello, "Cello", "Icon_Strings-Cello", "#626803", "Acoustic 1" },
        { B::Percussion, B::Bongos, "Bongos", "Icon_Percussion-Bongos", "#815184", "Tom Tom" },
        { B::Percussion, B::Conga, "Conga", "Icon_Percussion-Congo", "#815184", "Tom Tom" },
        { B::Percussion, B::Bells, "Bells", "Icon_Percussion-Bells", "#815184", "" },
        { B::Percussion, B::Mallet, "Mallet", "Icon_Percussion-Mallet", "#815184", "" },
        { B::Percussion, B::Metallic, "Metallic", "Icon_Percussion-Gong", "#815184", "Hi Hat" },
        { B::Percussion, B::Tambourine, "Tambourine", "Icon_Percussion-Tambourine", "#815184", "Hi Hat" },
        { B::DJ, B::DJStereo, "DJ (Mono)", "Icon_DJ-DJ", "#6223A3", "Synthesizer" },
        { B::Others, B::Ukelele, "Ukelele", "Icon_Others-Ukelele", "#5E3947", "Acoustic 1" },
        { B::Others, B::Mandolin, "Mandolin", "Icon_Others-Mandolin", "#5E3947", "Acoustic 1" },
        { B::Others, B::Accordian, "Accordian", "Icon_Others-Accordian", "#5E3947", "Acoustic 1" },
        { B::Others, B::Harmonica, "Harmonica", "Icon_Others-Harmonica", "#5E3947", "Male Vocal 1" },
        { B::Others, B::Mic, "Mic", "Icon_Others-Mic", "#5E3947", "Male Vocal 1" },
        { B::Others, B::DI, "DI", "Icon_Others-DI", "#5E3947", "Synthesizer" },
        { B::Others, B::RVBi, "RVBi", "Icon_Others-Mic", "#5E3947", "Male Vocal 1" },
        { B::Others, B::LineIN, "Line In", "LineIN", "#5E3947", "Male Vocal 1" },
    };
    for (const Entry& entry : entries) {
        s_catalogue.insert(entry.type,
            new InstrumentInfo(entry.type, entry.instrument, QString::fromUtf8(entry.name), icon(entry.icon), icon(""),
                icon(""), QString::fromLatin1(entry.colour), QString::fromUtf8(entry.preset)));
    }
}

int InstrumentCluster::rowCount(const QModelIndex& parent) const
{
    // The count comes from the enumeration and the rows from fillRows(); both are 12 now. A type
    // added to InstrumentType needs a row there too, or the view gets a last row for which data()
    // returns nothing.
    return parent.isValid() ? 0 : m_typeEnum.keyCount();
}

QVariant InstrumentCluster::data(const QModelIndex& index, int role) const
{
    // Checked against the rows really held, not against rowCount(), so a shorter table cannot be
    // read past its end.
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return {};
    const InstrumentInfo* row = m_rows.at(index.row());
    // The roles are plain numbers from 0 and overlap Qt's built-in ones: 0 is also
    // Qt::DisplayRole, so a standard item view would show the type's number as its text.
    switch (role) {
    case 0:
        return row->instrumentType();
    case 1:
        return row->instrumentName();
    case 2:
        return row->instrumentIconNormal();
    case 3:
        return row->instrumentIconActive();
    case 4:
        return row->instrumentIconInactive();
    default:
        return {};
    }
}

QHash<int, QByteArray> InstrumentCluster::roleNames() const
{
    // The numbers must match the cases in data(), and the names are what QML delegates use.
    return { { 0, "instrumentType" }, { 1, "instrumentName" }, { 2, "instrumentNormalIcon" },
        { 3, "instrumentActiveIcon" }, { 4, "instrumentInActiveIcon" } };
}

QList<InstrumentInfo*> InstrumentCluster::instrumentsOfType(int instrumentType)
{
    // QMultiMap gives a key's values most recently inserted first.
    return s_catalogue.values(instrumentType);
}

InstrumentInfo* InstrumentCluster::findInstrument(int instrument, int instrumentType)
{
    // A given type is binding: Kick asked for under Bass yields null, although Drums lists it.
    if (instrumentType != InstrumentBase::InstrNone) {
        for (InstrumentInfo* info : instrumentsOfType(instrumentType)) {
            if (info->instrument() == instrument)
                return info;
        }
        return nullptr;
    }
    // Relies on the type numbers running from 1 without gaps. The catalogue has 11 types, so the
    // loop tries 0 to 11; 0 has no entries, and the "<=" is needed to reach Others, which is 11.
    // An empty catalogue gives a count of 0 and ends in null.
    const int typeCount = s_catalogue.uniqueKeys().size();
    for (int type = 0; type <= typeCount; ++type) {
        for (InstrumentInfo* info : instrumentsOfType(type)) {
            if (info->instrument() == instrument)
                return info;
        }
    }
    return nullptr;
}

InstrumentBase::Instrument InstrumentCluster::firstInstrumentOfType(int instrumentType)
{
    const QList<InstrumentInfo*> entries = instrumentsOfType(instrumentType);
    // For Bass this is UprightBass, the last of its three rows. A type without entries, such as
    // InstrNone, gives UnKnown.
    return entries.isEmpty() ? InstrumentBase::UnKnown : entries.first()->instrument();
}

void InstrumentCluster::setSelectedInstrumentType(int selectedInstrumentType)
{
    // The member starts at -1, which is no type, so even a first choice of InstrNone gets through
    // and is announced. Choosing the current type again does not rebuild the list, even if
    // setInstruments() has replaced it meanwhile.
    if (m_selectedInstrumentType == selectedInstrumentType)
        return;
    m_selectedInstrumentType = selectedInstrumentType;
    QList<QObject*> instruments;
    // The list takes the catalogue's own entries, not copies, as QObject pointers for QML.
    // InstrNone leaves it empty.
    for (InstrumentInfo* info : instrumentsOfType(selectedInstrumentType))
        instruments.append(info);
    // Set before the type is announced, so a handler of selectedInstrumentTypeChanged() already
    // finds the new type's instruments.
    setInstruments(instruments);
    emit selectedInstrumentTypeChanged(m_selectedInstrumentType);
}

void InstrumentCluster::setInstruments(const QList<QObject*>& instruments)
{
    // Compares pointers and their order, not the contents of the entries.
    if (m_instruments == instruments)
        return;
    m_instruments = instruments;
    emit instrumentsChanged(m_instruments);
}

void InstrumentCluster::handleOnboardingStep(const QString& stepID)
{
    // Any other step is ignored.
    if (stepID == QLatin1String("OB_INSTRUMENT_TYPE"))
        emit expandInstrumentCluster();
    else if (stepID == QLatin1String("OB_INSTRUMENT"))
        emit expandInstrument();
}

} // namespace Vorp
