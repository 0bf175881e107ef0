#pragma once

#include "FileDigests.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <atomic>
#include <functional>

namespace Vorp {

// Owns the writing of a system's files: the saved-systems index, the
// loudspeakers ("speakers.json"), the show, the mixer files, the LanBus store
// and its preset copies. The composition root makes one and hands it to every
// writer. A save of the system (the autosave's, the user's, the one on
// quitting) asks every holder of the system's state to write it, in the order
// they connected. The save on quitting runs once and is the last write of the
// run: tearing the models down afterwards empties the venue, the lists and the
// mixer's strips, which is not the user's edit, so from then on every write is
// refused. A failed write is logged and noticed for the user (FileProblems).
//
// A writer made without an owner (tests, tools) writes straight through; the
// static forms below take such a null owner.
class SystemFileWriter : public QObject
{
    Q_OBJECT

public:
    explicit SystemFileWriter(QObject* parent = nullptr);

    // False once the save on quitting has run. Read from the mixer link's
    // thread too (the LanBus store).
    bool open() const { return !m_shut.load(); }
    bool quitSaveDone() const { return m_quitSaveDone; }

    // The document into path, replaced whole or not at all; a file that
    // holds its bytes already is not written again (each write syncs, and
    // most of a system is the same from one autosave to the next). False
    // when refused (shut) or failed; a failure is noticed until a later write
    // of the file succeeds.
    bool save(
        const QString& path, const QJsonDocument& document, QJsonDocument::JsonFormat format = QJsonDocument::Indented);
    // Whether path holds what save() of the document would write.
    bool holds(
        const QString& path, const QJsonDocument& document, QJsonDocument::JsonFormat format = QJsonDocument::Indented);
    // Removes path; true when it is gone. Refused once shut; a failure is
    // noticed.
    bool remove(const QString& path);

    static bool takes(const SystemFileWriter* owner) { return owner == nullptr || owner->open(); }
    static bool save(SystemFileWriter* owner, const QString& path, const QJsonDocument& document,
        QJsonDocument::JsonFormat format = QJsonDocument::Indented);
    static bool remove(SystemFileWriter* owner, const QString& path);
    // A save killed mid-write leaves its temporary ("name.XXXXXX": six
    // letters or digits) beside the file, which is still whole. Removes from
    // folder the temporaries of the files whose names writtenHere takes, and
    // nothing else: the user may keep files of their own in a system's folder.
    static void removeStaleTemporaries(SystemFileWriter* owner, const QString& folder,
        const std::function<bool(const QString& fileName)>& writtenHere);
    // The file that the temporary fileName stands in for, or an empty name
    // when fileName is no temporary.
    static QString temporaryTarget(const QString& fileName);

public slots:
    // Every holder of the system's state writes it (saving()); nothing once
    // shut.
    void saveSystem();
    // saveSystem() once, then shut: later calls do nothing.
    void quitSave();

signals:
    // For every holder of a system's state: write it now through this.
    void saving();

private:
    static bool removeFile(const QString& path);

    FileDigests m_digests;
    std::atomic<bool> m_shut { false };
    bool m_quitSaveDone = false;
};

} // namespace Vorp
