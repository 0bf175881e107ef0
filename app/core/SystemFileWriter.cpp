#include "SystemFileWriter.h"

#include "FileProblems.h"
#include "JsonFile.h"

#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>

namespace Vorp {

SystemFileWriter::SystemFileWriter(QObject* parent)
    : QObject(parent)
{ }

bool SystemFileWriter::save(const QString& path, const QJsonDocument& document, QJsonDocument::JsonFormat format)
{
    return open() && JsonFile::save(path, document, format) == JsonFile::WriteStatus::Written;
}

bool SystemFileWriter::remove(const QString& path)
{
    return open() && removeFile(path);
}

bool SystemFileWriter::removeFile(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return true;
    if (file.remove()) {
        FileProblems::shared()->resolve(path);
        return true;
    }
    qWarning() << "Could not remove" << path << file.errorString();
    FileProblems::shared()->report(path, QStringLiteral("Could not remove %1: %2").arg(path, file.errorString()));
    return false;
}

bool SystemFileWriter::save(
    SystemFileWriter* owner, const QString& path, const QJsonDocument& document, QJsonDocument::JsonFormat format)
{
    if (owner != nullptr)
        return owner->save(path, document, format);
    return JsonFile::save(path, document, format) == JsonFile::WriteStatus::Written;
}

bool SystemFileWriter::remove(SystemFileWriter* owner, const QString& path)
{
    return owner != nullptr ? owner->remove(path) : removeFile(path);
}

void SystemFileWriter::removeStaleTemporaries(SystemFileWriter* owner, const QString& folder)
{
    static const QRegularExpression temporary(QStringLiteral("^.+\\.[A-Za-z0-9]{6}$"));
    for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::Files | QDir::NoSymLinks)) {
        if (!temporary.match(entry.fileName()).hasMatch())
            continue;
        qWarning() << "Removing what a save that did not finish left:" << entry.filePath();
        remove(owner, entry.filePath());
    }
}

void SystemFileWriter::saveSystem()
{
    if (open())
        emit saving();
}

void SystemFileWriter::quitSave()
{
    if (m_quitSaveDone)
        return;
    saveSystem();
    m_quitSaveDone = true;
    m_shut.store(true);
}

} // namespace Vorp
