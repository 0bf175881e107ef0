#pragma once

#include "FileDigests.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <atomic>

namespace Vorp {

// Owns the writing of the user's files: the saved-systems index and the
// systems' folders, the loudspeakers ("speakers.json"), the show, the mixer
// files, the LanBus store, the presets and the mixer connected last. The
// composition root makes one and hands it to every holder's constructor by
// reference; nothing writes, renames or removes such a file, nor makes its
// folder, but through it. A save of the system (the autosave's, the user's,
// the one on quitting) asks every holder of the system's state to write it,
// in the order they connected. The save on quitting runs once and is the last
// write of the run: tearing the models down afterwards empties the venue, the
// lists and the mixer's strips, which is not the user's edit, so from then on
// every write is refused. A failed write is logged and noticed for the user
// (FileProblems).
class SystemFileWriter : public QObject
{
    Q_OBJECT

public:
    explicit SystemFileWriter(QObject* parent = nullptr);

    // False once the save on quitting has run: the one quit gate of the run.
    bool open() const { return !m_shut.load(); }

    // The document into path, replaced whole or not at all; a file that
    // holds its bytes already is not written again (each write syncs, and
    // most of a system is the same from one autosave to the next). False
    // when refused (shut) or failed; a failure is noticed until a later write
    // of the file succeeds, and its reason goes to error when given.
    bool save(const QString& path, const QJsonDocument& document,
        QJsonDocument::JsonFormat format = QJsonDocument::Indented, QString* error = nullptr);
    // Whether path holds what save() of the document would write.
    bool holds(
        const QString& path, const QJsonDocument& document, QJsonDocument::JsonFormat format = QJsonDocument::Indented);
    // Makes the folder path with the folders above it; true when it is there.
    // Refused once shut; a failure is logged (the write into it then fails
    // with the system's reason).
    bool makeFolder(const QString& path);
    // Removes the file path; true when it is gone. Refused once shut; a
    // failure is noticed.
    bool remove(const QString& path);
    // Removes the folder path with what it holds; one that is a link is
    // removed as a link and never followed. True when it is gone.
    bool removeFolder(const QString& path);
    // Moves the file or folder from to to; never over something already there.
    bool rename(const QString& from, const QString& to);
    // Copies the file from to to, replacing what is there whole or not at all.
    bool copy(const QString& from, const QString& to);
    // Moves a damaged file out of the way, so that a later save cannot
    // overwrite what it still holds (JsonFile::setAside); the new path, empty
    // when refused or failed.
    QString setAside(const QString& path, const QString& suffix = QStringLiteral(".damaged"));
    // Copies path aside whole while only a part of it is used
    // (JsonFile::keepCopy); the copy's path, empty when refused or failed.
    QString keepCopy(const QString& path, const QString& suffix);

    // A save killed mid-write leaves its temporary beside the file, which is
    // still whole. Removes such temporaries from folder, known by the name
    // only the application gives them (AtomicFile), and nothing else: the
    // user may keep files of their own in a system's folder, named as they like.
    void removeStaleTemporaries(const QString& folder);

public slots:
    // Every holder of the system's state writes it (saving()); nothing once
    // shut.
    void saveSystem();
    // saveSystem() once, then shut (shut()): later calls do nothing.
    void quitSave();

signals:
    // For every holder of a system's state: write it now through this.
    void saving();
    // Once, right after the save on quitting: for the composition root, which
    // tears the models down only now.
    void shut();

private:
    bool removeFile(const QString& path);

    FileDigests m_digests;
    std::atomic<bool> m_shut { false };
};

} // namespace Vorp
