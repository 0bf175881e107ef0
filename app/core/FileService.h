#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

namespace Vorp {

class SpeakersModeModel;

// Keeps the loudspeaker venue as named show files in the documents folder.
// Declared early with the show name and the calls the application state and
// the locator make; it reads and writes no file yet.
class FileService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString fileName READ fileName WRITE setFileName NOTIFY fileNameChanged)

public:
    explicit FileService(SpeakersModeModel* speakers, QObject* parent = nullptr);

    // The current show's name, "New Show" while it has none.
    QString fileName() const;

    // The show files' folder, made on first use.
    static QString venueFolder();
    // The show file of a name: the part after its last dot replaced by ".js".
    static QString showFilePath(const QString& name);

public slots:
    // Renames the current show; an empty name, or one whose file exists, is refused.
    void setFileName(const QString& name);
    // Writes the venue into the current show's file.
    void save();
    // Makes the named show current and loads its file into the venue.
    void readVenue(const QString& newFileName);

signals:
    void fileNameChanged();
    void venueChanged();

private:
    SpeakersModeModel* m_speakers;
    QString m_fileName;
};

} // namespace Vorp
