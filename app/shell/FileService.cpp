/*
 * Stores the venue as one JSON file per show and loads it back. Names become paths through
 * showFilePath(), where an empty result means the name is refused. Writing runs from save() or
 * saveVenueCopy() through venueNeedsSaving() to writeVenue(), which clears the unsaved mark only
 * after the writer has succeeded. Loading runs from replaceVenue() to readVenue(), which hands the
 * parsed map to the loudspeaker model. Both directions share m_fileName, which is empty while the
 * show has no name.
 */
#include "FileService.h"

#include "ApplicationState.h"
#include "ServiceLocator.h"
#include "VenueNameListModel.h"
#include "core/FileProblems.h"
#include "core/FlatName.h"
#include "core/JsonFile.h"
#include "core/SystemFileWriter.h"
#include "loudspeakers/SpeakersModeModel.h"

#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonObject>
#include <QtCore/QStandardPaths>

namespace Vorp {

namespace {

const QString defaultShowName = QStringLiteral("New Show");
const QString showExtension = QStringLiteral(".js");

QString folderPath(QStandardPaths::StandardLocation location, const QString& below)
{
    // The cleaned absolute form has no trailing slash or ".." in it. showFilePath() compares
    // folders as text and depends on that.
    return QDir::cleanPath(QDir(QStandardPaths::writableLocation(location) + below).absolutePath());
}

// The firmware's download folder is made on its first use, and again after
// forgetMadeFolders().
bool appDataFolderMade = false;

const QString& madeOnce(const QString& folder, bool& made)
{
    if (!made) {
        QDir().mkpath(folder);
        made = true;
    }
    return folder;
}

// A refused name counts as having no file, so uniqueVenueName() may hand it straight back. Its
// callers therefore still check the path for being empty.
bool showFileExists(const QString& name)
{
    const QString path = FileService::showFilePath(name);
    return !path.isEmpty() && QFileInfo::exists(path);
}

} // namespace

FileService::FileService(SpeakersModeModel* speakers, SystemFileWriter& files, QObject* parent)
    : QObject(parent)
    , m_speakers(speakers)
    , m_fileWriter(files)
    , m_savedVenueNames(new VenueNameListModel(this))
{
    emit fileNameChanged();
    refreshSavedVenueNames();
}

QString FileService::fileName() const
{
    return m_fileName.isEmpty() ? defaultShowName : m_fileName;
}

QString FileService::appDataPath()
{
    static const QString folder = folderPath(QStandardPaths::AppDataLocation, {});
    return madeOnce(folder, appDataFolderMade);
}

void FileService::forgetMadeFolders()
{
    appDataFolderMade = false;
}

QString FileService::fileVersion()
{
    return QStringLiteral("1.0");
}

QString FileService::venueFolder()
{
    static const QString folder = folderPath(QStandardPaths::DocumentsLocation, QStringLiteral("/KWD"));
    return folder;
}

QString FileService::showFilePath(const QString& name)
{
    QString path = flatNamePath(venueFolder(), name);
    if (path.isEmpty())
        return {};
    // The extension is replaced, not added: "Gig.js" stays Gig.js, and "Gig.v2" loses three
    // characters, the suffix and its dot, and becomes Gig.js too. Names that differ only after the
    // last dot share one file.
    const QString suffix = QFileInfo(path).suffix();
    if (!suffix.isEmpty())
        path.chop(suffix.size() + 1);
    path += showExtension;
    // "." and ".." lose their dot to the suffix and stay inside the folder.
    return QFileInfo(path).path() == venueFolder() ? path : QString();
}

QString FileService::uniqueVenueName(const QString& base, int start)
{
    // Start 0 stands for a name without a number, so the bare base is tried first and numbering
    // begins at 1. With "Gig" and "Gig 1" taken, the result is "Gig 2".
    if (start == 0) {
        if (!showFileExists(base))
            return base;
        start = 1;
    }
    for (int n = start; n < 10000; ++n) {
        const QString candidate = base + QLatin1Char(' ') + QString::number(n);
        if (!showFileExists(candidate))
            return candidate;
    }
    return base + QStringLiteral(" 10000");
}

FileService::NumberedName FileService::splitTrailingNumber(const QString& name)
{
    QStringList parts = name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // At least two parts are needed, so a show called "1984" keeps its name instead of becoming an
    // empty base with a number. Joining the rest puts single spaces between the words.
    if (parts.size() >= 2) {
        bool isNumber = false;
        const int number = parts.last().toInt(&isNumber);
        if (isNumber) {
            parts.removeLast();
            return { parts.join(QLatin1Char(' ')), number };
        }
    }
    return { name, 0 };
}

void FileService::setFileName(const QString& name)
{
    if (name.isEmpty() || name == m_fileName)
        return;
    const QString path = showFilePath(name);
    if (path.isEmpty()) {
        qWarning() << "Refused show name" << name;
        return;
    }
    // No file is renamed here; only the name for the next save changes. Taking a name whose file
    // exists would let that save replace another show.
    if (QFileInfo::exists(path))
        return;
    m_fileName = name;
    emit fileNameChanged();
}

void FileService::resumeShow(const QString& name)
{
    if (name.isEmpty() || name == m_fileName)
        return;
    const QString path = showFilePath(name);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    m_fileName = name;
    emit fileNameChanged();
}

void FileService::save()
{
    if (!venueNeedsSaving())
        return;
    // An unnamed show gets the first free name, "New Show" or "New Show 1" and so on, so it does
    // not overwrite an earlier unnamed one.
    const QString path = showFilePath(m_fileName.isEmpty() ? uniqueVenueName(defaultShowName, 0) : m_fileName);
    if (path.isEmpty())
        return;
    writeVenue(path);
    // The name is read back from the path so that it matches the file: a show called "Gig.v2" is
    // called Gig from here on.
    m_fileName = QFileInfo(path).completeBaseName();
    emit fileNameChanged();
}

void FileService::newVenue()
{
    // The copy has to be taken before the venue is emptied. The mark is cleared last, so that a
    // change reported by the emptying does not leave the new venue marked as unsaved.
    saveVenueCopy();
    m_speakers->clearVenue();
    m_fileName.clear();
    emit fileNameChanged();
    if (ApplicationState* state = applicationState())
        state->clearDirty();
}

void FileService::replaceVenue(const QString& newFileName)
{
    if (m_speakers->venueDevices()->count() > 0) {
        saveVenueCopy();
        m_speakers->clearVenue();
        if (ApplicationState* state = applicationState())
            state->clearDirty();
    }
    readVenue(newFileName);
}

void FileService::readVenue(const QString& newFileName)
{
    const QString path = showFilePath(newFileName);
    if (path.isEmpty()) {
        qWarning() << "Refused show name" << newFileName;
        return;
    }
    // The new name is taken before the file is read. It stays when the file is missing, unreadable
    // or empty; a damaged or too large file brings the previous name back, with a second
    // fileNameChanged.
    const QString previousName = m_fileName;
    m_fileName = QFileInfo(path).completeBaseName();
    emit fileNameChanged();

    const JsonFile::ReadResult result = JsonFile::read(path);
    QString damage = result.error;
    switch (result.status) {
    case JsonFile::ReadStatus::Missing:
    case JsonFile::ReadStatus::Unreadable:
        qWarning() << "Show file not read" << path << result.error;
        FileProblems::shared()->report(path + QStringLiteral(" (read)"), QStringLiteral("Could not open ") + path);
        return;
    case JsonFile::ReadStatus::Empty:
        return;
    case JsonFile::ReadStatus::TooLarge:
    case JsonFile::ReadStatus::Damaged:
        break;
    case JsonFile::ReadStatus::Read:
        // Valid JSON with an array at the top is no venue. It has no parser error to show, so it
        // gets its own text and is handled as damage.
        if (result.document.isObject()) {
            m_speakers->fromVariant(QVariant(result.document.object().toVariantMap()));
            emit venueChanged();
            return;
        }
        damage = QStringLiteral("not an object");
        break;
    }
    // The damaged file keeps its name to itself: a later save must not overwrite it.
    qWarning() << "Damaged show file" << path << damage;
    m_fileName = previousName;
    emit fileNameChanged();
    FileProblems::shared()->report(path + QStringLiteral(" (read)"), QStringLiteral("Error parsing venue ") + damage);
}

void FileService::refreshSavedVenueNames()
{
    m_savedNames.clear();
    const QStringList files
        = QDir(venueFolder())
              .entryList({ QStringLiteral("*") + showExtension }, QDir::Files, QDir::Name | QDir::LocaleAware);
    for (const QString& file : files)
        m_savedNames.append(file.left(file.lastIndexOf(showExtension)));
    m_savedVenueNames->setNames(m_savedNames);
    emit savedVenueNamesChanged();
}

void FileService::removeFiles(const QStringList& fileNames)
{
    for (const QString& name : fileNames) {
        const QString path = showFilePath(name);
        if (path.isEmpty())
            qWarning() << "Refused show name" << name;
        else if (QFileInfo(path).isFile())
            m_fileWriter.remove(path);
    }
    refreshSavedVenueNames();
}

bool FileService::isAvailableName(const QString& showName) const
{
    // The current show's own file usually exists, so without this test a show could not keep its
    // name.
    if (showName == m_fileName)
        return true;
    const QString path = showFilePath(showName);
    return !path.isEmpty() && !QFileInfo::exists(path);
}

ApplicationState* FileService::applicationState() const
{
    ServiceLocator* locator = ServiceLocator::instance();
    return locator != nullptr ? locator->applicationState() : nullptr;
}

bool FileService::venueNeedsSaving() const
{
    const ApplicationState* state = applicationState();
    // Without an application state nobody can say whether the venue changed, and nothing is
    // written.
    return m_speakers->venueDevices()->count() > 0 && state != nullptr && state->modelDirty();
}

void FileService::saveVenueCopy()
{
    if (!venueNeedsSaving())
        return;
    QString name;
    if (m_fileName.isEmpty()) {
        name = uniqueVenueName(defaultShowName, 0);
    } else {
        // The copy takes the next free number: if "Gig 3" has a file, the copy becomes "Gig 4",
        // and a stored "Gig" is copied to "Gig 1". m_fileName is left alone, since the callers
        // replace it next.
        const NumberedName numbered = splitTrailingNumber(m_fileName);
        name = uniqueVenueName(numbered.base, numbered.number);
    }
    const QString path = showFilePath(name);
    if (!path.isEmpty())
        writeVenue(path);
}

void FileService::writeVenue(const QString& path)
{
    // Refused after the save on quitting (the venue being emptied is no
    // edit); a failure is noticed for the user by the writer. Either way the
    // venue stays unsaved. The folder is made by the same owner: a folder
    // that cannot be made fails the save with the system's reason.
    m_fileWriter.makeFolder(venueFolder());
    if (!m_fileWriter.save(path, QJsonDocument::fromVariant(m_speakers->toVariant())))
        return;
    if (ApplicationState* state = applicationState())
        state->clearDirty();
    refreshSavedVenueNames();
}

} // namespace Vorp
