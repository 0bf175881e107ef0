#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace Vorp {

class ApplicationState;
class SpeakersModeModel;
class SystemFileWriter;
class VenueNameListModel;

// Keeps the loudspeaker venue as named show files ("<name>.js") in the
// documents folder's "KWD": the current show's name, saving, loading and
// starting a venue, deleting show files and the list of saved names. A show
// name becomes a file only as one flat name of that folder.
class FileService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString fileName READ fileName WRITE setFileName NOTIFY fileNameChanged)
    Q_PROPERTY(Vorp::VenueNameListModel* savedVenueNames READ savedVenueNames NOTIFY savedVenueNamesChanged)

public:
    // Show files and their folder are written and removed through files.
    FileService(SpeakersModeModel* speakers, SystemFileWriter& files, QObject* parent = nullptr);

    // The current show's name, "New Show" while it has none.
    QString fileName() const;
    VenueNameListModel* savedVenueNames() const { return m_savedVenueNames; }

    // The application's data folder (the firmware's download), made on first use.
    static QString appDataPath();
    // Has its next use make that folder again (the user folders were emptied
    // under a running process: between test cases).
    static void forgetMadeFolders();
    // The version written into the venue's map.
    static QString fileVersion();
    // The show files' folder, made by the first save of a show.
    static QString venueFolder();
    // The show file of a name: the part after its last dot replaced by ".js";
    // empty for a name that is no file of the venue folder.
    static QString showFilePath(const QString& name);
    // base when no show file has that name (start 0), else the first free
    // "base n" from start on.
    static QString uniqueVenueName(const QString& base, int start);

    struct NumberedName
    {
        QString base;
        int number = 0;
    };
    // "Gig 3" is Gig and 3; a name without a trailing number is itself and 0.
    static NumberedName splitTrailingNumber(const QString& name);

public slots:
    // Renames the current show; an empty or invalid name, or one whose file
    // exists, is refused.
    void setFileName(const QString& name);
    // Makes the named show, whose file exists, the current one without
    // reading it; anything else is ignored.
    void resumeShow(const QString& name);
    // Writes a changed venue with loudspeakers into the current show's file.
    void save();
    // Keeps a copy of a changed venue, then starts an empty, unnamed one.
    void newVenue();
    void replaceVenue(const QString& newFileName);
    // Makes the named show current and loads its file into the venue.
    void readVenue(const QString& newFileName);
    void refreshSavedVenueNames();
    void removeFiles(const QStringList& fileNames);
    // Whether the current show may take that name.
    bool isAvailableName(const QString& showName) const;

signals:
    void fileNameChanged();
    void savedVenueNamesChanged();
    // A show file has been loaded into the venue.
    void venueChanged();

private:
    ApplicationState* applicationState() const;
    bool venueNeedsSaving() const;
    void saveVenueCopy();
    void writeVenue(const QString& path);

    SpeakersModeModel* m_speakers;
    SystemFileWriter& m_fileWriter;
    QString m_fileName;
    QStringList m_savedNames;
    VenueNameListModel* m_savedVenueNames;
};

} // namespace Vorp
