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
    if (!open())
        return false;
    const QByteArray text = document.toJson(format);
    if (m_digests.holds(path, text)) {
        // What an earlier failed write was to put there is there.
        FileProblems::shared()->resolve(path);
        return true;
    }
    if (JsonFile::saveText(path, text) != JsonFile::WriteStatus::Written)
        return false;
    m_digests.written(path, text);
    return true;
}

bool SystemFileWriter::holds(const QString& path, const QJsonDocument& document, QJsonDocument::JsonFormat format)
{
    return m_digests.holds(path, document.toJson(format));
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

QString SystemFileWriter::temporaryTarget(const QString& fileName)
{
    // QSaveFile's temporary: the file's own name, a dot and six letters or digits.
    static const QRegularExpression temporary(QStringLiteral("^(.+)\\.[A-Za-z0-9]{6}$"));
    const QRegularExpressionMatch match = temporary.match(fileName);
    return match.hasMatch() ? match.captured(1) : QString();
}

void SystemFileWriter::removeStaleTemporaries(
    SystemFileWriter* owner, const QString& folder, const std::function<bool(const QString& fileName)>& writtenHere)
{
    for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::Files | QDir::NoSymLinks)) {
        const QString target = temporaryTarget(entry.fileName());
        if (target.isEmpty() || !writtenHere(target))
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
