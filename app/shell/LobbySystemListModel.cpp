/*
 * Keeps the list of saved systems, each with a folder and an index entry, and decides which one
 * the mixer and loudspeaker models work on. Row 0 is a placeholder, so saved systems start at row
 * 1. Opening a row saves the old system, switches the mixer type where needed and loads the new
 * folder through currentLobbySystemChanged. Edits, removals and copies rewrite the index after
 * touching the folder. Items are passed as plain pointers, so a removed one is kept until the
 * queued removal slot has run.
 */
#include "LobbySystemListModel.h"

#include "ApplicationState.h"
#include "LobbyDeviceListModel.h"
#include "LobbySystemModels.h"
#include "LobbySystemModelsAdapter.h"
#include "ServiceLocator.h"
#include "core/ApplicationFolders.h"
#include "core/FileProblems.h"
#include "core/FlatName.h"
#include "core/InputBounds.h"
#include "core/JsonFile.h"
#include "core/PropertyConventions.h"
#include "core/SystemFileWriter.h"
#include "loudspeakers/SpeakersModeModel.h"
#include "mixer/MixerModel.h"

#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>

#include <algorithm>
#include <vector>

namespace Vorp {

namespace {

const QString placeholderName = QStringLiteral("Create New System");
const QString indexFileName = QStringLiteral("mySystems.json");
// Lies beside the systems' folders and serves while no system is current. systemFolder refuses
// this name and the index file's, so no system can be placed over either.
const QString defaultFolderName = QStringLiteral("default");

// These keys hold list rows, not names: the last opened system, then the last one of each type.
// loadLobbySystems translates them when it skips entries.
const QString lastLobbySystemKey = QStringLiteral("lastLobbySystem");
const QString lastSpeakerKey = QStringLiteral("lastLobbySystemSpeaker");
const QString lastWm12Key = QStringLiteral("lastLobbySystemWm12");
const QString lastWm16Key = QStringLiteral("lastLobbySystemWm16");
const QString lastWm24Key = QStringLiteral("lastLobbySystemWm24");
const QString systemsKey = QStringLiteral("lobbySystems");

QString indexPath()
{
    return LobbySystemListModel::mySystemsFolder() + QLatin1Char('/') + indexFileName;
}

QString now()
{
    return LobbySystemDataModel::dateText(QDateTime::currentDateTime());
}

// A system folder that is a link leads out of the application's folders:
// it is removed as a link and never followed.
bool isLinked(const QString& folder)
{
    return QFileInfo(folder).isSymLink();
}

} // namespace

LobbySystemListModel* LobbySystemListModel::instance(
    MixerModel* mixerModel, SpeakersModeModel* speakersModel, SystemFileWriter& files)
{
    // The list lives as long as the models it drives: it goes with the first
    // of them, and a scene made again in the same process gets a list of its
    // own, read from the disk, over its models. Going writes nothing: the
    // index was last written by the owner's save on quitting.
    static QPointer<LobbySystemListModel> list;
    // The arguments count only while no list exists; later calls get the living list whatever they
    // pass.
    if (list.isNull()) {
        auto* models = new LobbySystemModelsAdapter(mixerModel, speakersModel);
        list = new LobbySystemListModel(models, files);
        // The adapter is made first because the list needs it in its constructor, and is then
        // handed to the list so that both go together.
        models->setParent(list);
        // The list is also the context of both connections, so deleting it with the first model
        // drops the connection to the second. Either model may be null.
        for (QObject* owner : std::initializer_list<QObject*> { mixerModel, speakersModel })
            if (owner != nullptr)
                connect(owner, &QObject::destroyed, list, [] { delete list.data(); });
    }
    return list;
}

LobbySystemListModel::LobbySystemListModel(LobbySystemModels* models, SystemFileWriter& files, QObject* parent)
    : QAbstractListModel(parent)
    , m_models(models)
    , m_fileWriter(files)
{
    // What is written only with the next write of the index (a genre, the
    // venue's effect applied) reaches the disk with the next save.
    connect(&m_fileWriter, &SystemFileWriter::saving, this, &LobbySystemListModel::saveLobbySystems);
    connect(m_models, &LobbySystemModels::wmModelStringChanged, this, &LobbySystemListModel::onWmModelChanged);
    // The placeholder must be in place before loadLobbySystems runs, since that numbers the saved
    // systems from the current size of the list, which is then 1.
    auto* placeholder = new LobbySystemDataModel;
    placeholder->setSystemName(placeholderName);
    m_systems.append(placeholder);
    setSystemCount();
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(application, &QGuiApplication::applicationStateChanged, this,
            &LobbySystemListModel::onApplicationStateChanged);
    // Direct, so the folder is loaded inside the emit: when setCurrentLobbySystem goes on to
    // remember the row and write the index, the models already hold the new system.
    connect(this, &LobbySystemListModel::currentLobbySystemChanged, this,
        &LobbySystemListModel::onCurrentLobbySystemChanged, Qt::DirectConnection);
    // Queued, so the removed item is dropped only on a later pass of the event loop, after the
    // call that removed it and other receivers of the signal have finished with the pointer.
    connect(
        this, &LobbySystemListModel::systemRemoved, this, &LobbySystemListModel::onSystemRemoved, Qt::QueuedConnection);
    if (ServiceLocator* locator = ServiceLocator::instance(); locator && locator->applicationState())
        connect(locator->applicationState(), &ApplicationState::inMixerModeChanged, this,
            &LobbySystemListModel::onInMixerModeChanged);
    connect(this, &LobbySystemListModel::syncSend, m_models, &LobbySystemModels::syncSend);
    connect(this, &LobbySystemListModel::disconnectTimeElapsed, m_models, &LobbySystemModels::disconnectTimeElapsed);
    connect(m_models, &LobbySystemModels::allCommandsReceived, this, &LobbySystemListModel::onAllCommandsReceived);
    connect(m_models, &LobbySystemModels::receiveFromMixer, this, &LobbySystemListModel::onReceiveFromMixer);
    connect(m_models, &LobbySystemModels::fxModelChanged, this, &LobbySystemListModel::onFxModelChanged);
    connect(m_models, &LobbySystemModels::dataSent, this, &LobbySystemListModel::onDataSent);
    // Comes last, with the connections made. Rows are appended without insert notices, which is
    // fine here because no view can be attached during construction.
    loadLobbySystems();
}

// An edited item that was never added belongs to nobody else and is deleted here. takeRow clears
// the editing pointer when it moves an item to m_removed, so no item is deleted twice.
LobbySystemListModel::~LobbySystemListModel()
{
    if (!m_systems.contains(m_editingLobbySystem))
        delete m_editingLobbySystem;
    qDeleteAll(m_systems);
    qDeleteAll(m_removed);
}

int LobbySystemListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_systems.size();
}

QVariant LobbySystemListModel::data(const QModelIndex& index, int role) const
{
    // An invalid index has row -1, for which itemAt gives null.
    const LobbySystemDataModel* item = itemAt(index.row());
    if (item == nullptr || !index.isValid())
        return {};
    switch (role) {
    case NameRole:
        return item->systemName();
    case DateRole:
        return item->date();
    case SystemTypeRole:
        return item->systemType();
    case SystemTypeIndexRole:
        return item->systemTypeIndex();
    case VenueTypeRole:
        return item->venueType();
    case VenueTypeIndexRole:
        return item->venueTypeIndex();
    case GenreRole:
        return item->genre();
    default:
        return {};
    }
}

// Setting the value a row already has succeeds without a new date or a write of the index. A real
// change updates the item, announces the role and the new date, and leaves the folder, the models
// and the index to afterEdit.
bool LobbySystemListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    LobbySystemDataModel* item = itemAt(index.row());
    if (item == nullptr || !index.isValid())
        return false;
    const int row = index.row();
    // Read before the switch changes it: afterEdit needs to know which type the files in the
    // folder were written for.
    const int oldTypeIndex = item->systemTypeIndex();
    bool typeChanged = false;
    bool venueChanged = false;
    const auto changed = [&](int changedRole) {
        emit dataChanged(index, index, { changedRole });
        item->setDate(now());
        emit dataChanged(index, index, { DateRole });
    };
    switch (role) {
    case NameRole:
        if (value.toString() == item->systemName())
            return true;
        // The only edit here that can fail. renameSystem moves the folder before it changes the
        // name, so a refusal leaves the row as it was.
        if (!renameSystem(item, value.toString()))
            return false;
        changed(NameRole);
        break;
    case SystemTypeRole:
        if (value.toString() == item->systemType())
            return true;
        item->setSystemType(value.toString());
        changed(SystemTypeRole);
        break;
    case SystemTypeIndexRole:
        if (value.toInt() == item->systemTypeIndex())
            return true;
        item->setSystemTypeIndex(value.toInt());
        changed(SystemTypeIndexRole);
        typeChanged = true;
        break;
    case VenueTypeRole:
        if (value.toString() == item->venueType())
            return true;
        item->setVenueType(value.toString());
        changed(VenueTypeRole);
        break;
    case VenueTypeIndexRole:
        if (value.toInt() == item->venueTypeIndex())
            return true;
        item->setVenueTypeIndex(value.toInt());
        changed(VenueTypeIndexRole);
        venueChanged = true;
        break;
    case GenreRole:
        // Reaches the index with its next write.
        item->setGenre(value.toString());
        return true;
    default:
        break;
    }
    afterEdit(row, typeChanged, oldTypeIndex, venueChanged);
    return true;
}

Qt::ItemFlags LobbySystemListModel::flags(const QModelIndex& index) const
{
    return QAbstractListModel::flags(index) | Qt::ItemIsEditable;
}

QHash<int, QByteArray> LobbySystemListModel::roleNames() const
{
    return {
        { NameRole, "name" },
        { DateRole, "date" },
        { SystemTypeRole, "systemType" },
        { SystemTypeIndexRole, "systemTypeIndex" },
        { VenueTypeRole, "venueType" },
        { VenueTypeIndexRole, "venueTypeIndex" },
        { GenreRole, "genre" },
    };
}

QString LobbySystemListModel::mySystemsFolder()
{
    return dataFolder + QStringLiteral("/MySystems");
}

// Maps a name to its folder, or to an empty path when it cannot be one. Callers use the empty path
// as the sign of a refused name, so it must be checked before anything is made or removed there.
QString LobbySystemListModel::systemFolder(const QString& systemName)
{
    if (systemName == defaultFolderName || systemName == indexFileName)
        return {};
    return flatNamePath(mySystemsFolder(), systemName);
}

// Finds the lowest free number. With "New System 1" and "New System 3" listed and an unlisted
// folder "New System 2" on disk, the result is "New System 4". The set spares a walk through the
// list for each number tried.
QString LobbySystemListModel::lobbySystemDefaultName()
{
    QSet<QString> taken;
    taken.reserve(m_systems.size());
    for (const LobbySystemDataModel* item : qAsConst(m_systems))
        taken.insert(item->systemName());
    QString name;
    for (int n = 1;; ++n) {
        name = QStringLiteral("New System %1").arg(n);
        if (!taken.contains(name) && !takenOnDisk(name))
            break;
    }
    compareAndStore(this, m_lobbySystemDefaultName, name, &LobbySystemListModel::lobbySystemDefaultNameChanged);
    return m_lobbySystemDefaultName;
}

// Builds on m_currentLobbySystem, so that pointer has to be set before currentLobbySystemChanged
// is emitted, whose slot loads from this path.
QString LobbySystemListModel::systemPath() const
{
    const QString folder = folderOf(m_currentLobbySystem);
    return folder.isEmpty() ? mySystemsFolder() + QLatin1Char('/') + defaultFolderName : folder;
}

bool LobbySystemListModel::lobbySystemExists(const QString& systemName) const
{
    return std::any_of(m_systems.cbegin(), m_systems.cend(),
        [&](const LobbySystemDataModel* item) { return item->systemName() == systemName; });
}

// Gives the text to show for a name that cannot be used, or an empty text for a good one. A row
// from 1 up means that system is being renamed; other values mean a new system.
QString LobbySystemListModel::systemNameProblem(const QString& systemName, int row) const
{
    if (systemName.trimmed().isEmpty())
        return QStringLiteral("Enter a name for the system.");
    const LobbySystemDataModel* own = row >= 1 && row < m_systems.size() ? m_systems.at(row) : nullptr;
    // Must come before the search of the list, which would find the row's own name and report it
    // as taken.
    if (own != nullptr && own->systemName() == systemName)
        return {};
    if (lobbySystemExists(systemName))
        return QStringLiteral("'%1' already exits.").arg(systemName);
    if (systemName == defaultFolderName || systemName == indexFileName)
        return QStringLiteral("'%1' is a name reserved by the application.").arg(systemName);
    // This check and the one on length come before the general one below, so that the user reads
    // the precise cause instead of the catch-all text.
    if (!systemName.isValidUtf16())
        return QStringLiteral("A system's name cannot hold a broken character (half of a surrogate pair).");
    if (const int bytes = flatNameBytes(systemName); bytes > longestFlatNameBytes)
        return QStringLiteral("A system's name can be at most %1 bytes long, and this one is %2 (a letter outside A "
                              "to Z takes two to four).")
            .arg(longestFlatNameBytes)
            .arg(bytes);
    if (systemFolder(systemName).isEmpty())
        return QStringLiteral("A system's name cannot be '.' or '..' nor hold '/', '\\' or control characters.");
    if (takenOnDisk(systemName))
        return QStringLiteral("My Systems already holds a folder named '%1' that no listed system uses; it is kept as "
                              "it is. Choose another name.")
            .arg(systemName);
    return {};
}

QVariant LobbySystemListModel::getIndexData(int ind, int role) const
{
    // A row outside the list makes an invalid index, which data answers with an empty value.
    return data(index(ind, 0), role);
}

bool LobbySystemListModel::setIndexData(int ind, const QVariant& value, int role)
{
    return setData(index(ind, 0), value, role);
}

// The new item stays outside the list, with neither row nor folder, until addSystemToExistingList
// takes it. Starting another one first discards it, in setEditingLobbySystem.
void LobbySystemListModel::createNewSystem(const QString& systemName)
{
    auto* item = new LobbySystemDataModel;
    item->setSystemName(systemName);
    setEditingLobbySystem(item);
}

// Takes a mixer's model word, such as "wm12", and derives both the shown type and the type index
// from it. Opening follows at once; a refused name also discards the new item, so nothing is left
// being edited.
bool LobbySystemListModel::createNewSystemAndSync(const QString& systemName, const QString& systemType)
{
    createNewSystem(systemName);
    LobbySystemDataModel* item = m_editingLobbySystem;
    item->setSystemType(LobbyDeviceListModel::deviceName(systemType));
    item->setSystemTypeIndex(MixerModel::wmModelFromString(systemType));
    item->setVenueType(QStringLiteral("NONE"));
    item->setVenueTypeIndex(0);
    if (addSystemToExistingList(true))
        return true;
    cancelCreatedSystem();
    return false;
}

// deleting a null pointer does nothing, so calling this with no item being edited is harmless.
void LobbySystemListModel::cancelCreatedSystem()
{
    // An item of the list being edited stays the list's.
    if (!m_systems.contains(m_editingLobbySystem))
        delete m_editingLobbySystem;
    m_editingLobbySystem = nullptr;
}

// Turns the edited item into a saved system. On refusal it stays the edited item, so the caller
// can correct its name and try again or cancel.
bool LobbySystemListModel::addSystemToExistingList(bool load)
{
    LobbySystemDataModel* item = m_editingLobbySystem;
    if (item == nullptr)
        return false;
    const QString folder = systemFolder(item->systemName());
    // Two rows of one name would share one folder; a folder of that name no
    // row lists holds someone's files, which a new system must not take over.
    if (folder.isEmpty() || lobbySystemExists(item->systemName()) || takenOnDisk(item->systemName())) {
        qWarning() << "Refused system name" << item->systemName();
        return false;
    }
    // From here on the list owns the item. It goes in at the end, so the remembered rows of other
    // systems stay right.
    item->setIsNew(false);
    const int row = m_systems.size();
    beginInsertRows(QModelIndex(), row, row);
    m_systems.append(item);
    setSystemCount();
    m_fileWriter.makeFolder(folder);
    endInsertRows();
    // Written before opening, because opening a mixer system may only start a switch of the mixer
    // type and return without writing the index.
    saveLobbySystems();
    if (load)
        setCurrentLobbySystem(row);
    m_editingLobbySystem = nullptr;
    return true;
}

// With a live mixer connected the new system is not opened from here.
void LobbySystemListModel::systemCreated(int ind)
{
    if (m_models->mixerIsDisconnected() || m_models->mixerInOfflineMode())
        setCurrentLobbySystem(ind);
}

void LobbySystemListModel::removeSystemFromExistingList(int ind)
{
    // Row 0 is the placeholder, no saved system.
    if (ind > 0 && ind < m_systems.size())
        removeSystemFromExistingList(m_systems.at(ind));
}

// Removes the row and its folder, corrects the stored rows, waits, and then reports the removal.
// The current system's pointer may still name the removed item until onSystemRemoved runs.
void LobbySystemListModel::removeSystemFromExistingList(LobbySystemDataModel* system)
{
    int* const remembered[] = { &m_lastLobbySystem, &m_lastLobbySystemSpeaker, &m_lastLobbySystemWm12,
        &m_lastLobbySystemWm16, &m_lastLobbySystemWm24 };
    std::vector<LobbySystemDataModel*> rememberedItems;
    // Stored rows are turned into items first, because removal shifts the rows below. If row 2
    // goes, a remembered row 4 comes back as 3; a remembered row 2 is no longer found and becomes
    // -1.
    for (const int* row : remembered)
        rememberedItems.push_back(*row > 0 ? itemAt(*row) : nullptr);

    const int row = m_systems.indexOf(system);
    if (row > 0)
        takeRow(row, system);

    for (std::size_t i = 0; i < rememberedItems.size(); ++i)
        *remembered[i] = rememberedItems[i] != nullptr ? m_systems.indexOf(rememberedItems[i]) : -1;
    // Becomes -1 when the removed system was the current one, though m_currentLobbySystem itself
    // is cleared only later.
    setCurrentSystemIndex(m_systems.indexOf(m_currentLobbySystem));

    // Events are handled here and during the wait, so other slots of this list can run in between.
    // The stored rows therefore have to be right before this point.
    QCoreApplication::processEvents();
    QEventLoop wait;
    QTimer::singleShot(m_removalWait, &wait, &QEventLoop::quit);
    wait.exec();
    emit systemRemoved(system);
}

void LobbySystemListModel::takeRow(int row, LobbySystemDataModel* item)
{
    beginRemoveRows(QModelIndex(), row, row);
    m_systems.removeAt(row);
    setSystemCount();
    // The editing pointer would outlive the item, which onSystemRemoved deletes, so it is cleared
    // and announced now.
    if (item == m_editingLobbySystem) {
        m_editingLobbySystem = nullptr;
        emit editingLobbySystemChanged(nullptr);
    }
    const QString folder = folderOf(item);
    // A failure is logged and noticed by the owner.
    m_fileWriter.removeFolder(folder);
    // Deleted once the removal has been reported: until then the list may
    // still hold it as the current system.
    m_removed.insert(item);
    endRemoveRows();
}

// Puts the copy at the end, so no existing row moves. An empty text means success, but also that
// there was no such row.
QString LobbySystemListModel::duplicateSystem(int ind)
{
    if (LobbySystemDataModel* item = itemAt(ind))
        return duplicateSystem(m_systems.size(), item);
    return {};
}

// Copies the folder first and adds the row only when that worked. A position below 1 is refused,
// as row 0 belongs to the placeholder.
QString LobbySystemListModel::duplicateSystem(int ind, LobbySystemDataModel* system)
{
    if (system == nullptr || ind < 1 || ind > m_systems.size())
        return {};
    const QString base = system->systemName() + QStringLiteral(" - Copy");
    // For "Hall" the names tried are "Hall - Copy", then "Hall - Copy (1)", "Hall - Copy (2)" and
    // so on, until neither a row nor a folder has the name.
    QString name = base;
    for (int n = 1; lobbySystemExists(name) || takenOnDisk(name); ++n)
        name = base + QStringLiteral(" (%1)").arg(n);
    const QString source = folderOf(system);
    const QString target = systemFolder(name);
    // A name that fits may stop fitting here: " - Copy" adds seven bytes, which can take it past
    // the longest folder name.
    if (source.isEmpty() || target.isEmpty()) {
        qWarning() << "Refused system name" << name;
        return QStringLiteral("'%1' could not be duplicated: '%2' cannot be a system's name.")
            .arg(system->systemName(), name);
    }
    // copyRecursively leaves out links found inside a folder but would read through the top folder
    // itself, so that one is checked here.
    for (const QString& folder : { source, target })
        if (isLinked(folder)) {
            qWarning() << "Not duplicated, the system folder is a link:" << folder;
            return QStringLiteral("'%1' could not be duplicated: the folder '%2' is a link to another folder.")
                .arg(system->systemName(), QDir(mySystemsFolder()).relativeFilePath(folder));
        }
    // The models may hold changes the folder does not have yet; without this save the copy would
    // miss them.
    if (system == m_currentLobbySystem)
        saveData(system);
    // A folder left behind under the copy's name is not the copy's to remove.
    const bool targetExisted = QFileInfo::exists(target);
    QString failed;
    // A system that was never opened may have no folder. Its listings are then empty, and the copy
    // just gets an empty folder.
    if (!copyRecursively(source, target, false, &failed)) {
        if (!targetExisted)
            m_fileWriter.removeFolder(target);
        return QStringLiteral("'%1' could not be duplicated: '%2' could not be copied.")
            .arg(system->systemName(), QDir(source).relativeFilePath(failed));
    }
    beginInsertRows(QModelIndex(), ind, ind);
    // The constructor has dated the copy now, so the original's date is not taken over.
    auto* copy = new LobbySystemDataModel;
    copy->setIsNew(false);
    copy->setSystemName(name);
    copy->setSystemTypeIndex(system->systemTypeIndex());
    copy->setSystemType(system->systemType());
    copy->setVenueType(system->venueType());
    copy->setVenueTypeIndex(system->venueTypeIndex());
    copy->setGenre(system->genre());
    m_systems.insert(ind, copy);
    setSystemCount();
    endInsertRows();
    saveLobbySystems();
    return {};
}

// Copies the files of one level, then calls itself for each subfolder, and stops at the first
// failure. Without override, files already in the target are kept and do not count as failures.
bool LobbySystemListModel::copyRecursively(
    const QString& srcFilePath, const QString& tgtFilePath, bool override, QString* failed)
{
    // Links are not followed: a shared system folder may point anywhere, even
    // at the home folder. Devices, sockets and pipes are no system files.
    const QDir source(srcFilePath);
    const QDir::Filters filters = QDir::NoDotAndDotDot | QDir::NoSymLinks;
    const QStringList folders = source.entryList(QDir::AllDirs | filters, QDir::Unsorted);
    const QStringList files = source.entryList(QDir::Files | filters, QDir::Unsorted);
    const auto fail = [&](const QString& path) {
        qWarning() << "Could not copy" << path << "to" << tgtFilePath;
        if (failed != nullptr)
            *failed = path;
        return false;
    };
    if (!m_fileWriter.makeFolder(tgtFilePath))
        return fail(srcFilePath);
    for (const QString& name : files) {
        const QString target = tgtFilePath + QLatin1Char('/') + name;
        if (QFileInfo::exists(target) && !override)
            continue;
        if (!m_fileWriter.copy(source.filePath(name), target))
            return fail(source.filePath(name));
    }
    for (const QString& name : folders) {
        // The deeper call has already stored the failing path in failed, so it is only passed up
        // here and not replaced by the folder's own path.
        if (!copyRecursively(source.filePath(name), tgtFilePath + QLatin1Char('/') + name, override, failed))
            return false;
    }
    return true;
}

void LobbySystemListModel::setEditingLobbySystem(int ind)
{
    setEditingLobbySystem(itemAt(ind));
}

// The list does not own an item being edited unless it has a row, so this method has to discard a
// replaced one itself.
void LobbySystemListModel::setEditingLobbySystem(LobbySystemDataModel* system)
{
    if (system == m_editingLobbySystem)
        return;
    // A new item given up for another is nobody's any more.
    if (m_editingLobbySystem != nullptr && !m_systems.contains(m_editingLobbySystem))
        m_editingLobbySystem->deleteLater();
    // null is announced first, so that whatever is bound to the old item lets go before the new
    // one appears. deleteLater above keeps the old item alive meanwhile.
    m_editingLobbySystem = nullptr;
    emit editingLobbySystemChanged(nullptr);
    m_editingLobbySystem = system;
    emit editingLobbySystemChanged(system);
}

// Opens a row and, without a live mixer, first brings the simulated mixer to the row's type. With
// a live mixer, or when offline with that type already simulated, the row is opened directly. A
// row outside the list closes the current system.
void LobbySystemListModel::setCurrentLobbySystem(int ind)
{
    LobbySystemDataModel* item = itemAt(ind);
    if (item == nullptr) {
        setCurrentLobbySystem(nullptr, false);
        return;
    }
    const bool offline = m_models->mixerInOfflineMode();
    if (!offline && !m_models->mixerIsDisconnected()) {
        setCurrentLobbySystem(item, false);
        return;
    }
    const int type = item->systemTypeIndex();
    if (offline && m_models->wmModel() == type) {
        setCurrentLobbySystem(item, false);
        return;
    }
    // Saved before the type changes, while the models still hold the old system's state.
    if (m_currentLobbySystem != nullptr)
        saveData(m_currentLobbySystem);
    // Has to precede the switch, because onWmModelChanged finds the row through this memory. For
    // type 2 and row 5, the wm16 row becomes 5, and the word "wm16" then opens row 5.
    if (type != 0)
        rememberRow(type, ind);
    // Cleared without a signal: otherwise the next open would save the old system again, from
    // models already switched to another type. The type index goes to -1 because onWmModelChanged
    // ignores the switch while it is 0.
    m_currentLobbySystem = nullptr;
    m_currentSystemTypeIndex = -1;
    // The mixer announces the simulated type; onWmModelChanged then opens the row.
    m_models->simulateWmType(type);
    // Speakers only has no mixer row to look up in onWmModelChanged, so the item is opened here.
    if (type == 0)
        setCurrentLobbySystem(item, false);
}

// The common end of the ways to open or close a system. The old one is saved before the pointer
// moves, the properties are updated before the signal, and the index is written last. Asking for
// the system that is already current does nothing.
void LobbySystemListModel::setCurrentLobbySystem(LobbySystemDataModel* currentLobbySystem, bool resetSpeaker)
{
    if (currentLobbySystem == m_currentLobbySystem)
        return;
    if (m_currentLobbySystem != nullptr)
        saveData(m_currentLobbySystem);
    m_currentLobbySystem = currentLobbySystem;
    if (currentLobbySystem != nullptr) {
        setCurrentSystemIndex(m_systems.indexOf(currentLobbySystem));
        mirrorCurrentSystem(currentLobbySystem);
        emit currentLobbySystemChanged(currentLobbySystem);
        const int type = currentLobbySystem->systemTypeIndex();
        if (type == 0) {
            // Type 0 has its own memory, as rememberRow knows only the three mixer types.
            // onInMixerModeChanged uses this row to return to the loudspeakers.
            m_lastLobbySystemSpeaker = m_currentSystemIndex;
        } else {
            rememberRow(type, m_currentSystemIndex);
            if (resetSpeaker)
                m_lastLobbySystemSpeaker = -1;
        }
        m_lastLobbySystem = m_currentSystemIndex;
        saveLobbySystems();
        return;
    }
    setCurrentSystemIndex(-1);
    mirrorCurrentSystem(nullptr);
    emit currentLobbySystemChanged(nullptr);
    if (resetSpeaker)
        m_lastLobbySystemSpeaker = -1;
    saveLobbySystems();
    // After closing, the row last used with the simulated model may be opened instead. If there is
    // none, the call comes back here with null, which is already current, so it ends at the first
    // check.
    if (m_models->wmModel() != 0)
        onWmModelChanged(m_models->wmModelString());
}

void LobbySystemListModel::setSyncAction(SyncAction action)
{
    if (action == m_syncAction)
        return;
    m_syncAction = action;
    emit syncActionChanged(action);
    // True for SyncPrompt and SyncSend, false for SyncNew and SyncReceive: while the user has not
    // chosen, or has chosen to send, the mixer's reports must not replace the system's own
    // settings.
    emit syncSend(action == SyncPrompt || action == SyncSend);
}

void LobbySystemListModel::setSelectedIpAddress(const QString& selectedIpAddress)
{
    compareAndStore(this, m_selectedIpAddress, selectedIpAddress, &LobbySystemListModel::selectedIpAddressChanged);
}

void LobbySystemListModel::setSelectedWmModel(const QString& selectedWmModel)
{
    compareAndStore(this, m_selectedWmModel, selectedWmModel, &LobbySystemListModel::selectedWmModelChanged);
}

// Returns the first system of the type that holds no settings yet, or null. The three ignored
// files do not count as settings, and neither do links or subfolders. A missing folder counts as
// empty and is made before the system is returned.
LobbySystemDataModel* LobbySystemListModel::firstEmptySystem(int wmModel)
{
    const QStringList ignored
        = { QStringLiteral("auxAndMaster"), QStringLiteral("fxPreset"), QStringLiteral("groupAndPair") };
    for (LobbySystemDataModel* item : qAsConst(m_systems)) {
        if (item->systemTypeIndex() != wmModel)
            continue;
        const QString folder = folderOf(item);
        if (folder.isEmpty())
            continue;
        if (!QFileInfo::exists(folder)) {
            m_fileWriter.makeFolder(folder);
            return item;
        }
        QStringList files = QDir(folder).entryList(QDir::Files | QDir::NoSymLinks | QDir::NoDotAndDotDot);
        for (const QString& name : ignored)
            files.removeAll(name);
        if (files.isEmpty())
            return item;
    }
    return nullptr;
}

void LobbySystemListModel::onSystemRemoved(LobbySystemDataModel* system)
{
    // Done by hand instead of through setCurrentLobbySystem, which would first save the models'
    // state for a system whose folder has been removed.
    if (system != nullptr && system == m_currentLobbySystem) {
        m_currentLobbySystem = nullptr;
        mirrorCurrentSystem(nullptr);
        setCurrentSystemIndex(-1);
        emit currentLobbySystemChanged(nullptr);
    }
    saveLobbySystems();
    // True only for an item takeRow has put there, so a system that was not taken out of the list
    // is not deleted.
    if (m_removed.remove(system))
        system->deleteLater();
}

// Opens the row last used with the model now simulated, and so completes the switch begun in
// setCurrentLobbySystem. With a live mixer, or while a speakers-only system is current, the change
// is left alone.
void LobbySystemListModel::onWmModelChanged(const QString& wmModel)
{
    if (!m_models->mixerInOfflineMode() || m_currentSystemTypeIndex == 0)
        return;
    // The system asked for since opens with its own switch; opening this one
    // first would load it, and build its mixer's screen, for nothing.
    if (m_models->mixerSwitchSuperseded())
        return;
    int row = m_lastLobbySystem;
    if (wmModel == QLatin1String("wm12"))
        row = m_lastLobbySystemWm12;
    else if (wmModel == QLatin1String("wm16"))
        row = m_lastLobbySystemWm16;
    else if (wmModel == QLatin1String("wm24"))
        row = m_lastLobbySystemWm24;
    // An empty word names no model, so the last opened row goes through the overload that can
    // switch the type itself. With a known word the type already fits, and without a remembered
    // row the current system is closed.
    if (wmModel.isEmpty())
        setCurrentLobbySystem(row);
    else
        setCurrentLobbySystem(row > 0 ? itemAt(row) : nullptr, false);
}

// The first activation opens the last system; before it, other states are ignored. After that each
// change of state saves the current system, since a suspended application can be ended without
// further notice.
void LobbySystemListModel::onApplicationStateChanged(Qt::ApplicationState state)
{
    if (!m_activated) {
        if (state != Qt::ApplicationActive)
            return;
        m_activated = true;
        if (m_lastLobbySystem > 0 && m_lastLobbySystem < m_systems.size())
            setCurrentLobbySystem(m_lastLobbySystem);
        return;
    }
    if (m_currentLobbySystem != nullptr)
        saveData(m_currentLobbySystem);
}

// Loads the models for the system just made current. Without a live mixer both sides come from the
// folder; with one, the sync action decides whether the folder or the mixer supplies the settings.
// A null system skips the loading but still reaches the connection step at the end.
void LobbySystemListModel::onCurrentLobbySystemChanged(LobbySystemDataModel* system)
{
    if (system != nullptr) {
        const QString path = systemPath();
        // Made on first opening; the models save into it.
        m_fileWriter.makeFolder(path);
        m_fileWriter.removeStaleTemporaries(path);
        const int type = system->systemTypeIndex();
        if (m_models->mixerIsDisconnected() || m_models->mixerInOfflineMode()) {
            if (type != 0) {
                m_models->mixerLoadSystemData(path);
                m_models->speakersLoadSystemData(path);
            } else {
                m_models->speakersLoadSystemData(path);
                m_models->connectToLastDeviceConnected();
            }
        } else {
            switch (m_syncAction) {
            case SyncNew:
                m_models->mixerFinishLoading(path, type, true);
                m_models->speakersFinishLoading(path);
                // A new system goes on to load its folder as SyncSend does.
                [[fallthrough]];
            case SyncSend:
                // With an empty key nothing is loaded from the folder.
                if (!m_models->wmModelKey().isEmpty()) {
                    if (type != 0)
                        m_models->mixerLoadSystemData(path);
                    m_models->speakersLoadSystemData(path);
                }
                break;
            case SyncReceive:
                // The mixer's state comes with the connection chosen for the
                // system. Without one nothing brings it, and a mixer system
                // would stay with emptied strips: the user chooses instead.
                if (type == 0 || mixerChosen()) {
                    m_models->mixerFinishLoading(path, type, false);
                    break;
                }
                // Without a chosen mixer a mixer system ends up in the prompt case.
                [[fallthrough]];
            case SyncPrompt:
                m_models->mixerFinishLoading(path, type, false);
                emit promptSendReceive();
                break;
            }
        }
    }
    if (mixerChosen()) {
        m_models->connectToDevice(m_selectedIpAddress, m_selectedWmModel);
        // The choice serves for one connection. Left in place, it would connect to the same mixer
        // again whenever another system is opened.
        m_selectedIpAddress.clear();
        m_selectedWmModel.clear();
    }
}

// On leaving mixer mode with no system current, returns to the last loudspeaker system. Before the
// first activation nothing is done, since that opens the last system itself.
void LobbySystemListModel::onInMixerModeChanged(bool inMixerMode)
{
    if (!m_activated || inMixerMode)
        return;
    if (m_lastLobbySystemSpeaker >= m_systems.size())
        m_lastLobbySystemSpeaker = -1;
    if (m_currentSystemIndex > 0)
        return;
    if (m_lastLobbySystemSpeaker > 0)
        setCurrentLobbySystem(itemAt(m_lastLobbySystemSpeaker), false);
}

// Ends the exchange that follows a connection: the state is saved, then sent or asked about as the
// action says. A speakers-only system has no mixer state and is skipped.
void LobbySystemListModel::onAllCommandsReceived()
{
    if (m_currentSystemTypeIndex == 0)
        return;
    // The link ignores what the mixer reports while sync send is set, so the
    // saved state is the system's own.
    m_models->mixerSaveSystemData();
    if (m_syncAction == SyncSend)
        m_models->mixerSendSystemData(systemPath());
    else if (m_syncAction == SyncPrompt)
        emit promptSendReceive();
    // Comes after the tests above, which still need the old action. It also emits syncSend(false)
    // when leaving SyncSend or SyncPrompt.
    setSyncAction(SyncReceive);
}

// Applies the venue's effect once per system. With venue index 2 and no mixer being received from,
// setFxVenueType(2) is called, the flag is set and saved, and later calls return at the first
// test.
void LobbySystemListModel::onFxModelChanged()
{
    LobbySystemDataModel* system = m_currentLobbySystem;
    if (system == nullptr || system->systemTypeIndex() == 0 || system->venueLoaded())
        return;
    // A live mixer whose settings are being received keeps its effects, which
    // are now the system's: recalling the venue's reverb would overwrite them.
    const bool receiving = (m_syncAction == SyncReceive || m_syncAction == SyncNew) && !m_models->mixerIsDisconnected()
        && !m_models->mixerInOfflineMode();
    if (!receiving)
        m_models->setFxVenueType(system->venueTypeIndex());
    system->setVenueLoaded(true);
    // Written at once: recalled again after a crash, the venue's effect would
    // replace the user's.
    saveLobbySystems();
}

void LobbySystemListModel::onReceiveFromMixer(bool receive)
{
    setSyncAction(receive ? SyncReceive : SyncPrompt);
}

void LobbySystemListModel::onDataSent()
{
    setSyncAction(SyncReceive);
}

bool LobbySystemListModel::mixerChosen() const
{
    return !m_selectedIpAddress.isEmpty() && !m_selectedWmModel.isEmpty();
}

LobbySystemDataModel* LobbySystemListModel::itemAt(int row) const
{
    return row >= 0 && row < m_systems.size() ? m_systems.at(row) : nullptr;
}

// exists follows links and is false for one whose target is gone, so links are asked about
// separately. A refused name has no folder and counts as not taken.
bool LobbySystemListModel::takenOnDisk(const QString& systemName)
{
    const QString folder = systemFolder(systemName);
    return !folder.isEmpty() && (QFileInfo::exists(folder) || QFileInfo(folder).isSymLink());
}

QString LobbySystemListModel::folderOf(const LobbySystemDataModel* item) const
{
    return item != nullptr ? systemFolder(item->systemName()) : QString();
}

// Moves the folder and then the name, in that order, because folderOf derives the old path from
// the name the item still has.
bool LobbySystemListModel::renameSystem(LobbySystemDataModel* item, const QString& systemName)
{
    const QString target = systemFolder(systemName);
    if (target.isEmpty()) {
        qWarning() << "Refused system name" << systemName;
        return false;
    }
    const QString source = folderOf(item);
    const bool current = item == m_currentLobbySystem;
    // What the models hold goes with the folder.
    if (current)
        saveData(item);
    bool renamed = false;
    // An existing target is never merged into or replaced. A system not yet opened may have no
    // folder to move, so the new one is simply made.
    if (lobbySystemExists(systemName) || QFileInfo::exists(target))
        renamed = false;
    else if (!QFileInfo::exists(source))
        renamed = m_fileWriter.makeFolder(target);
    else
        renamed = m_fileWriter.rename(source, target);
    if (!renamed) {
        qWarning() << "Failed to rename directory" << source << "to" << target;
        return false;
    }
    item->setSystemName(systemName);
    // The models were working in the old folder, which no longer exists under that name, so they
    // are given the new path. The mixer is told only if the system has one.
    if (current) {
        if (item->systemTypeIndex() != 0)
            m_models->mixerSetSystemPath(target);
        m_models->speakersSaveSystemData(target);
    }
    return true;
}

// Leaves an empty folder under the same name, so the system keeps its row and path.
void LobbySystemListModel::wipeFolder(LobbySystemDataModel* item)
{
    const QString folder = folderOf(item);
    // A failure is logged and noticed by the owner.
    m_fileWriter.removeFolder(folder);
    m_fileWriter.makeFolder(folder);
}

// Carries an edit from setData through to the folder, the models and the index. A row that is not
// current needs no more than the folder and the index.
void LobbySystemListModel::afterEdit(int row, bool typeChanged, int oldTypeIndex, bool venueChanged)
{
    LobbySystemDataModel* item = m_systems.at(row);
    // Files written for one mixer model must not be loaded into another. A change away from
    // speakers only keeps the folder, as it held no mixer's settings.
    if (typeChanged && oldTypeIndex != 0)
        wipeFolder(item);
    if (item == m_currentLobbySystem) {
        if (typeChanged) {
            // Closed and opened again because setCurrentLobbySystem does nothing for the system
            // that is already current, and the new type needs a full load.
            setCurrentLobbySystem(nullptr, false);
            const bool offline = m_models->mixerInOfflineMode();
            if (offline || m_models->wmModel() == item->systemTypeIndex()) {
                // The live mixer has its own settings and the system has just gained one, so the
                // user is asked which side to keep.
                if (oldTypeIndex == 0 && !offline && !m_models->mixerIsDisconnected())
                    setSyncAction(SyncPrompt);
                setCurrentLobbySystem(row);
            }
        } else {
            mirrorCurrentSystem(item);
            if (venueChanged) {
                m_models->setFxVenueType(item->venueTypeIndex());
                // The venue has just been applied; without the flag onFxModelChanged would apply
                // it again over later changes to the effect.
                item->setVenueLoaded(true);
            }
        }
    }
    saveLobbySystems();
}

// Reads the index into rows once, at construction. An index that is damaged, too large or past the
// bound is kept under another name first, and if that fails m_indexBlocked stops later writes, so
// what it held is not overwritten.
void LobbySystemListModel::loadLobbySystems()
{
    m_fileWriter.makeFolder(mySystemsFolder());
    JsonFile::ReadResult result = JsonFile::read(indexPath());
    if (result.status == JsonFile::ReadStatus::Missing)
        return;
    // When the large file names no systems this goes on, and it is treated as damaged.
    if (result.status == JsonFile::ReadStatus::TooLarge && setAsideIndexTooLarge())
        return;
    QString damage = result.error;
    if (result.status == JsonFile::ReadStatus::Read && !result.document.isObject())
        damage = QStringLiteral("no object");
    else if (result.status != JsonFile::ReadStatus::Read && damage.isEmpty())
        damage = QStringLiteral("empty");
    if (!damage.isEmpty()) {
        const QString keptAs = setAsideDamagedIndex(damage);
        if (keptAs.isEmpty())
            return;
        // The strict read has failed, so the copy set aside is read again for what can still be
        // had. If that yields no object either, the list stays empty but the index may be written
        // anew.
        result = JsonFile::readLenient(keptAs);
        if (result.status != JsonFile::ReadStatus::Read || !result.document.isObject())
            return;
    }
    const QJsonObject root = result.document.object();
    if (root.isEmpty())
        return;

    const QJsonArray entries = root.value(systemsKey).toArray();
    const int bound = InputBounds::savedSystems();
    const bool pastBound = entries.size() > bound;
    if (pastBound && !keepIndexPastBound(entries.size(), bound))
        m_indexBlocked = true;
    // Rows of the file (row 0 being the placeholder) to rows of the list, so
    // a skipped entry moves no remembered row onto another system.
    std::vector<int> rowOfFileRow { 0 };
    rowOfFileRow.reserve(static_cast<std::size_t>(qMin(entries.size(), bound)) + 1);
    // Starts with the placeholder's name, so a saved entry cannot repeat it.
    QSet<QString> names { placeholderName };
    int tooLong = 0;
    for (const QJsonValue& value : entries) {
        const QJsonValue name = value.toObject().value(QStringLiteral("systemName"));
        // The size counts the placeholder too, so with a bound of 2 the third entry is the first
        // one left out. Skipped entries count towards the bound.
        if (rowOfFileRow.size() > static_cast<std::size_t>(bound))
            continue;
        if (!name.isString() || systemFolder(name.toString()).isEmpty() || names.contains(name.toString())) {
            rowOfFileRow.push_back(-1);
            // No folder can be named so: the name is refused, not the files.
            if (const int bytes = flatNameBytes(name.toString()); bytes > longestFlatNameBytes) {
                ++tooLong;
                qWarning() << qPrintable(QStringLiteral("Skipped a saved system whose name is longer than a "
                                                        "folder's name can be (%1 bytes, at most %2):")
                                             .arg(bytes)
                                             .arg(longestFlatNameBytes))
                           << name.toString().left(64);
                continue;
            }
            if (!name.toString().isValidUtf16()) {
                qWarning() << "Skipped a saved system whose name holds a broken character (half of a surrogate "
                              "pair):"
                           << name.toString();
                continue;
            }
            qWarning() << "Skipped a saved system of invalid, missing or repeated name" << name;
            continue;
        }
        names.insert(name.toString());
        // Noted before the append, when the size still equals the row the item is about to get.
        rowOfFileRow.push_back(m_systems.size());
        m_systems.append(LobbySystemDataModel::fromJsonObject(value.toObject()));
    }
    // No folder is made here: a system's folder is made when the system is
    // first opened, so the start costs nothing on disk per system.
    setSystemCount();

    const auto rememberedRow = [&](const QString& key, int type) {
        // A missing key reads as 0, the placeholder's row. Callers open a remembered row only when
        // it is above 0, so 0 and -1 both mean none.
        const int fileRow = root.value(key).toInt();
        if (fileRow < 0 || fileRow >= static_cast<int>(rowOfFileRow.size()))
            return -1;
        const int row = rowOfFileRow[static_cast<std::size_t>(fileRow)];
        // A row whose system has another type is forgotten, or a switch to wm12 could open a
        // system made for wm24. -1 accepts any type.
        if (row < 0 || (type >= 0 && m_systems.at(row)->systemTypeIndex() != type))
            return -1;
        return row;
    };
    m_lastLobbySystem = rememberedRow(lastLobbySystemKey, -1);
    m_lastLobbySystemSpeaker = rememberedRow(lastSpeakerKey, 0);
    m_lastLobbySystemWm12 = rememberedRow(lastWm12Key, 1);
    m_lastLobbySystemWm16 = rememberedRow(lastWm16Key, 2);
    m_lastLobbySystemWm24 = rememberedRow(lastWm24Key, 3);

    if (tooLong > 0)
        FileProblems::shared()->report(indexPath() + QStringLiteral(" (names)"),
            QStringLiteral("The list of saved systems names %1 system(s) whose name is longer than a folder's name "
                           "can be (at most %2 bytes); they are not listed.")
                .arg(tooLong)
                .arg(longestFlatNameBytes));
    if (!damage.isEmpty() && m_systems.size() > 1) {
        FileProblems::shared()->report(indexPath() + QStringLiteral(" (read)"),
            QStringLiteral("The list of saved systems was damaged (%1). What could still be read of it is listed "
                           "(%2 systems); the damaged list was kept as \"%3\".")
                .arg(damage)
                .arg(m_systems.size() - 1)
                .arg(QFileInfo(m_damagedIndex).fileName()));
    }
    // The index now says what is listed; what it held before is kept aside.
    if (pastBound || !damage.isEmpty())
        saveLobbySystems();
}

// Returns true when the index has been dealt with, moved or not, and loading should stop; false
// hands it on as a damaged file.
bool LobbySystemListModel::setAsideIndexTooLarge()
{
    const QString path = indexPath();
    // Size and count are taken before the move, after which the path no longer holds the file.
    const qint64 bytes = QFileInfo(path).size();
    const qint64 entries = JsonFile::countKeys(path, QByteArrayLiteral("systemName"));
    // A large file naming no system is no list of them.
    if (entries <= 0)
        return false;
    const QString keptAs = m_fileWriter.setAside(path, QStringLiteral(".all"));
    // Counted in millions of bytes with one decimal: 73,400,000 bytes is shown as "73.4 MB".
    const QString size = QStringLiteral("%1 MB").arg(double(bytes) / 1e6, 0, 'f', 1);
    const QString held = QStringLiteral("%1 saved systems").arg(entries);
    if (keptAs.isEmpty()) {
        m_indexBlocked = true;
        qWarning() << "The saved-systems index" << path << "holds" << entries << "systems in" << bytes
                   << "bytes, more than is read, and cannot be moved aside; it is left as it is";
        FileProblems::shared()->report(path + QStringLiteral(" (read)"),
            QStringLiteral("The list of saved systems holds %1 (%2), more than can be read at once. It could not be "
                           "moved aside, so no system is listed and changes to the list are not saved.")
                .arg(held, size));
        return true;
    }
    qWarning() << "The saved-systems index" << path << "holds" << entries << "systems in" << bytes
               << "bytes, more than is read; it was kept whole as" << keptAs;
    FileProblems::shared()->report(path + QStringLiteral(" (bound)"),
        QStringLiteral("The list of saved systems holds %1 (%2), more than can be read at once, so none is listed. "
                       "The whole list was kept as \"%3\", and the systems' folders are untouched.")
            .arg(held, size, QFileInfo(keptAs).fileName()));
    return true;
}

// Returns the name the index was kept under, or an empty text when it could not be moved. The name
// also stays in m_damagedIndex for keepIndexPastBound and the closing report of loadLobbySystems.
QString LobbySystemListModel::setAsideDamagedIndex(const QString& reason)
{
    const QString path = indexPath();
    m_damagedIndex = m_fileWriter.setAside(path);
    if (!m_damagedIndex.isEmpty()) {
        qWarning() << "Damaged saved-systems index" << path << "(" << reason << ") set aside as" << m_damagedIndex;
        FileProblems::shared()->report(path + QStringLiteral(" (read)"),
            QStringLiteral("The list of saved systems was damaged (%1) and no system could be read from it. It was "
                           "kept as \"%2\".")
                .arg(reason, QFileInfo(m_damagedIndex).fileName()));
        return m_damagedIndex;
    }
    qWarning() << "Damaged saved-systems index" << path << "(" << reason
               << ") cannot be set aside; it is left as it is";
    m_indexBlocked = true;
    FileProblems::shared()->report(path + QStringLiteral(" (read)"),
        QStringLiteral("The list of saved systems is damaged (%1) and could not be set aside. No system is listed, and "
                       "changes to the list are not saved.")
            .arg(reason));
    return {};
}

bool LobbySystemListModel::keepIndexPastBound(int entries, int bound)
{
    // The damaged index, when there was one, already holds every entry.
    const QString copy
        = m_damagedIndex.isEmpty() ? m_fileWriter.keepCopy(indexPath(), QStringLiteral(".all")) : m_damagedIndex;
    qWarning() << "The saved-systems index holds" << entries << "systems; the first" << bound
               << "are read, the whole index is kept as" << copy;
    FileProblems::shared()->report(indexPath() + QStringLiteral(" (bound)"),
        copy.isEmpty()
            ? QStringLiteral("The list of saved systems holds %1 systems; only the first %2 are listed. The list "
                             "could not be copied aside, so changes to it are not saved.")
                  .arg(entries)
                  .arg(bound)
            : QStringLiteral("The list of saved systems holds %1 systems; only the first %2 are listed. The whole "
                             "list was kept as \"%3\".")
                  .arg(entries)
                  .arg(bound)
                  .arg(QFileInfo(copy).fileName()));
    // False makes the caller block the index: writing the shortened list would otherwise destroy
    // the only full one.
    return !copy.isEmpty();
}

// Writes the whole index anew from the rows. It is called after each change that must last, and
// again whenever the file writer announces a save.
void LobbySystemListModel::saveLobbySystems()
{
    if (m_indexBlocked)
        return;
    QJsonArray systems;
    // Leaves out the placeholder. Row 1 becomes the first entry, which is the numbering
    // loadLobbySystems expects for the remembered rows.
    for (int row = 1; row < m_systems.size(); ++row)
        systems.append(m_systems.at(row)->toJsonObject());
    m_fileWriter.makeFolder(mySystemsFolder());
    const QJsonObject root {
        { systemsKey, systems },
        { lastLobbySystemKey, m_lastLobbySystem },
        { lastSpeakerKey, m_lastLobbySystemSpeaker },
        { lastWm12Key, m_lastLobbySystemWm12 },
        { lastWm16Key, m_lastLobbySystemWm16 },
        { lastWm24Key, m_lastLobbySystemWm24 },
    };
    m_fileWriter.save(indexPath(), QJsonDocument(root));
}

// The item only tells whether there is a mixer part to save. No path is passed, so this has to run
// while the models still hold that system.
void LobbySystemListModel::saveData(const LobbySystemDataModel* system)
{
    if (system->systemTypeIndex() != 0)
        m_models->mixerSaveSystemData();
    m_models->speakersSaveSystemData();
}

// Copies the system into the list's own properties. Without a system the indexes become -1, not 0,
// because 0 stands for speakers only and would make onWmModelChanged ignore the mixer.
void LobbySystemListModel::mirrorCurrentSystem(const LobbySystemDataModel* system)
{
    setCurrentSystemName(system != nullptr ? system->systemName() : QString());
    setCurrentSystemType(system != nullptr ? system->systemType() : QString());
    setCurrentVenueType(system != nullptr ? system->venueType() : QString());
    setCurrentGenre(system != nullptr ? system->genre() : QString());
    setCurrentSystemTypeIndex(system != nullptr ? system->systemTypeIndex() : -1);
    setCurrentVenueTypeIndex(system != nullptr ? system->venueTypeIndex() : -1);
}

// Type 0 and unknown types are ignored; the loudspeaker row is kept by setCurrentLobbySystem.
void LobbySystemListModel::rememberRow(int typeIndex, int row)
{
    switch (typeIndex) {
    case 1:
        m_lastLobbySystemWm12 = row;
        break;
    case 2:
        m_lastLobbySystemWm16 = row;
        break;
    case 3:
        m_lastLobbySystemWm24 = row;
        break;
    default:
        break;
    }
}

// The count includes the placeholder, so it is 1 when no system is saved. It has to be called
// after each change to m_systems.
void LobbySystemListModel::setSystemCount()
{
    compareAndStore(this, m_systemCount, static_cast<int>(m_systems.size()), &LobbySystemListModel::systemCountChanged);
}

void LobbySystemListModel::setCurrentSystemIndex(int value)
{
    compareAndStore(this, m_currentSystemIndex, value, &LobbySystemListModel::currentSystemIndexChanged);
}

void LobbySystemListModel::setCurrentSystemName(const QString& value)
{
    compareAndStore(this, m_currentSystemName, value, &LobbySystemListModel::currentSystemNameChanged);
}

void LobbySystemListModel::setCurrentSystemType(const QString& value)
{
    compareAndStore(this, m_currentSystemType, value, &LobbySystemListModel::currentSystemTypeChanged);
}

void LobbySystemListModel::setCurrentVenueType(const QString& value)
{
    compareAndStore(this, m_currentVenueType, value, &LobbySystemListModel::currentVenueTypeChanged);
}

void LobbySystemListModel::setCurrentGenre(const QString& value)
{
    compareAndStore(this, m_currentGenre, value, &LobbySystemListModel::currentGenreChanged);
}

void LobbySystemListModel::setCurrentSystemTypeIndex(int value)
{
    compareAndStore(this, m_currentSystemTypeIndex, value, &LobbySystemListModel::currentSystemTypeIndexChanged);
}

void LobbySystemListModel::setCurrentVenueTypeIndex(int value)
{
    compareAndStore(this, m_currentVenueTypeIndex, value, &LobbySystemListModel::currentVenueTypeIndexChanged);
}

} // namespace Vorp
