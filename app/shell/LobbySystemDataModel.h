#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QObject>
#include <QtCore/QStringList>

namespace Vorp {

// The description of one saved system: its name (also its folder's name),
// primary component, venue, genre and time of the last change. The list
// model owns every item; QML edits them through the list's roles.
class LobbySystemDataModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isNew READ isNew WRITE setIsNew NOTIFY isNewChanged)
    Q_PROPERTY(QString systemName READ systemName WRITE setSystemName NOTIFY systemNameChanged)
    Q_PROPERTY(QString systemType READ systemType WRITE setSystemType NOTIFY systemTypeChanged)
    Q_PROPERTY(int systemTypeIndex READ systemTypeIndex WRITE setSystemTypeIndex NOTIFY systemTypeIndexChanged)
    Q_PROPERTY(QString venueType READ venueType WRITE setVenueType NOTIFY venueTypeChanged)
    Q_PROPERTY(int venueTypeIndex READ venueTypeIndex WRITE setVenueTypeIndex NOTIFY venueTypeIndexChanged)
    Q_PROPERTY(bool venueLoaded READ venueLoaded WRITE setVenueLoaded NOTIFY venueLoadedChanged)
    Q_PROPERTY(QString genre READ genre WRITE setGenre NOTIFY genreChanged)
    Q_PROPERTY(QString date READ date WRITE setDate NOTIFY dateChanged)
    Q_PROPERTY(QStringList venueList READ venueList WRITE setVenueList NOTIFY venueListChanged)
    Q_PROPERTY(QStringList genreList READ genreList WRITE setGenreList NOTIFY genreListChanged)

public:
    // Dated now; sets the two shared lists again.
    explicit LobbySystemDataModel(QObject* parent = nullptr);

    // "MMM-dd-yyyy, hh:mm:zzz AP" in English month names, whatever the locale.
    static QString dateText(const QDateTime& time);

    // The eight keys of an index entry.
    QJsonObject toJsonObject() const;
    // A new item without parent; a missing key gives its type's default.
    static LobbySystemDataModel* fromJsonObject(const QJsonObject& json);

    bool isNew() const { return m_isNew; }
    QString systemName() const { return m_systemName; }
    QString systemType() const { return m_systemType; }
    int systemTypeIndex() const { return m_systemTypeIndex; }
    QString venueType() const { return m_venueType; }
    int venueTypeIndex() const { return m_venueTypeIndex; }
    bool venueLoaded() const { return m_venueLoaded; }
    QString genre() const { return m_genre; }
    QString date() const { return m_date; }
    QStringList venueList() const;
    QStringList genreList() const;

public slots:
    void setIsNew(bool isNew);
    void setSystemName(const QString& systemName);
    void setSystemType(const QString& systemType);
    void setSystemTypeIndex(int systemTypeIndex);
    void setVenueType(const QString& venueType);
    void setVenueTypeIndex(int venueTypeIndex);
    void setVenueLoaded(bool venueLoaded);
    void setGenre(const QString& genre);
    void setDate(const QString& date);
    // Both lists are shared by every item.
    void setVenueList(const QStringList& venueList);
    void setGenreList(const QStringList& genreList);

signals:
    void isNewChanged(bool isNew);
    void systemNameChanged(const QString& systemName);
    void systemTypeChanged(const QString& systemType);
    void systemTypeIndexChanged(int systemTypeIndex);
    void venueTypeChanged(const QString& venueType);
    void venueTypeIndexChanged(int venueTypeIndex);
    void venueLoadedChanged(bool venueLoaded);
    void genreChanged(const QString& genre);
    void dateChanged(const QString& date);
    void venueListChanged(const QStringList& venueList);
    void genreListChanged(const QStringList& genreList);

private:
    bool m_isNew = true;
    QString m_systemName;
    QString m_systemType;
    int m_systemTypeIndex = 0;
    QString m_venueType;
    int m_venueTypeIndex = 0;
    bool m_venueLoaded = false;
    QString m_genre;
    QString m_date;
};

} // namespace Vorp
