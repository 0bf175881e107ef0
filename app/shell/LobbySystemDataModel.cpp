/*
 * Holds the facts of one saved system and turns them into an index entry and back. The setters
 * pass their field, the new value and the matching change signal to compareAndStore, which is how
 * edits reach QML. The venue and genre choices live outside the items, in two function-local
 * statics that the constructor fills. LobbySystemListModel creates, keeps and deletes the items.
 */
#include "LobbySystemDataModel.h"

#include "core/PropertyConventions.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonValue>
#include <QtCore/QLocale>

namespace Vorp {

namespace {

// A function-local static exists from its first use, whatever order other static objects are set
// up in. The returned reference lets setVenueList write the one copy that every item reads.
QStringList& sharedVenueList()
{
    static QStringList list;
    return list;
}

QStringList& sharedGenreList()
{
    static QStringList list;
    return list;
}

} // namespace

LobbySystemDataModel::LobbySystemDataModel(QObject* parent)
    : QObject(parent)
    , m_date(dateText(QDateTime::currentDateTime()))
{
    // Set through the setter, so each new item puts the standard choices back: a list changed
    // through one item lasts only until the next item is built.
    setVenueList({ QStringLiteral("NONE"), QStringLiteral("SMALL VENUE\nUp to 100 Occupancy"),
        QStringLiteral("MEDIUM VENUE\n100 - 200 Occupancy"), QStringLiteral("LARGE VENUE\n200 & more Occupancy") });
    setGenreList({ QStringLiteral("ALL"), QStringLiteral("POP"), QStringLiteral("ROCK"), QStringLiteral("CLASSICAL"),
        QStringLiteral("COUNTRY"), QStringLiteral("WESTERN"), QStringLiteral("ROMANCE"), QStringLiteral("JAZZ"),
        QStringLiteral("SOFT ROCK"), QStringLiteral("TECHNO"), QStringLiteral("FOLK"), QStringLiteral("REGGAE"),
        QStringLiteral("METAL") });
}

// AP switches hh to the twelve-hour clock: 14:05 on 3 February 2024 gives a text that starts
// "Feb-03-2024, 02:05" and ends in "PM".
QString LobbySystemDataModel::dateText(const QDateTime& time)
{
    return QLocale::c().toString(time, QStringLiteral("MMM-dd-yyyy, hh:mm:zzz AP"));
}

// isNew is left out because whatever stands in the index is a saved system, and the two lists
// because the constructor supplies them. The keys must stay the ones fromJsonObject reads.
QJsonObject LobbySystemDataModel::toJsonObject() const
{
    return {
        { QStringLiteral("systemName"), m_systemName },
        { QStringLiteral("systemType"), m_systemType },
        { QStringLiteral("systemTypeIndex"), m_systemTypeIndex },
        { QStringLiteral("venueType"), m_venueType },
        { QStringLiteral("venueTypeIndex"), m_venueTypeIndex },
        { QStringLiteral("venueLoaded"), m_venueLoaded },
        { QStringLiteral("genre"), m_genre },
        { QStringLiteral("date"), m_date },
    };
}

LobbySystemDataModel* LobbySystemDataModel::fromJsonObject(const QJsonObject& json)
{
    auto* item = new LobbySystemDataModel;
    item->setIsNew(false);
    // Going through toVariant converts a value stored as another JSON type: a type index written
    // as the text "2" still becomes 2.
    item->setSystemName(json.value(QStringLiteral("systemName")).toVariant().toString());
    item->setSystemType(json.value(QStringLiteral("systemType")).toVariant().toString());
    item->setSystemTypeIndex(json.value(QStringLiteral("systemTypeIndex")).toVariant().toInt());
    item->setVenueType(json.value(QStringLiteral("venueType")).toVariant().toString());
    item->setVenueTypeIndex(json.value(QStringLiteral("venueTypeIndex")).toVariant().toInt());
    item->setVenueLoaded(json.value(QStringLiteral("venueLoaded")).toVariant().toBool());
    item->setGenre(json.value(QStringLiteral("genre")).toVariant().toString());
    // The constructor has already dated the item now, so an entry without a date must overwrite
    // that with an empty text.
    item->setDate(json.value(QStringLiteral("date")).toVariant().toString());
    return item;
}

QStringList LobbySystemDataModel::venueList() const
{
    return sharedVenueList();
}

QStringList LobbySystemDataModel::genreList() const
{
    return sharedGenreList();
}

void LobbySystemDataModel::setIsNew(bool isNew)
{
    compareAndStore(this, m_isNew, isNew, &LobbySystemDataModel::isNewChanged);
}

void LobbySystemDataModel::setSystemName(const QString& systemName)
{
    compareAndStore(this, m_systemName, systemName, &LobbySystemDataModel::systemNameChanged);
}

void LobbySystemDataModel::setSystemType(const QString& systemType)
{
    compareAndStore(this, m_systemType, systemType, &LobbySystemDataModel::systemTypeChanged);
}

void LobbySystemDataModel::setSystemTypeIndex(int systemTypeIndex)
{
    compareAndStore(this, m_systemTypeIndex, systemTypeIndex, &LobbySystemDataModel::systemTypeIndexChanged);
}

void LobbySystemDataModel::setVenueType(const QString& venueType)
{
    compareAndStore(this, m_venueType, venueType, &LobbySystemDataModel::venueTypeChanged);
}

void LobbySystemDataModel::setVenueTypeIndex(int venueTypeIndex)
{
    compareAndStore(this, m_venueTypeIndex, venueTypeIndex, &LobbySystemDataModel::venueTypeIndexChanged);
}

void LobbySystemDataModel::setVenueLoaded(bool venueLoaded)
{
    compareAndStore(this, m_venueLoaded, venueLoaded, &LobbySystemDataModel::venueLoadedChanged);
}

void LobbySystemDataModel::setGenre(const QString& genre)
{
    compareAndStore(this, m_genre, genre, &LobbySystemDataModel::genreChanged);
}

void LobbySystemDataModel::setDate(const QString& date)
{
    compareAndStore(this, m_date, date, &LobbySystemDataModel::dateChanged);
}

// The change signal comes from this item alone; other items share the new list but do not announce
// it.
void LobbySystemDataModel::setVenueList(const QStringList& venueList)
{
    compareAndStore(this, sharedVenueList(), venueList, &LobbySystemDataModel::venueListChanged);
}

void LobbySystemDataModel::setGenreList(const QStringList& genreList)
{
    compareAndStore(this, sharedGenreList(), genreList, &LobbySystemDataModel::genreListChanged);
}

} // namespace Vorp
