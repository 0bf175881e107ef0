/*
 * Turns a home's folders into one flat map from place to value, and compares two such maps as text
 * a test can print. SavedFiles::read() walks the folders, readFile() parses a file and flatten()
 * descends to its leaves, with placeOf() naming list elements on the way. The comparisons use keys
 * and values alone and return an empty string when there is nothing to report. Maps and lists are
 * sorted, so two runs print in the same order.
 */
#include "SavedFiles.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

#include <algorithm>
#include <cmath>

namespace QuillonAppTest {

namespace {

std::string shown(const QJsonValue& value)
{
    // Tested first because an array would store an undefined value as null, and a missing key
    // would read like a saved null.
    if (value.isUndefined())
        return "(none)";
    // A JSON document holds an array or an object, not a bare value, so 0.5 is written as [0.5]
    // and the brackets are cut off.
    const QByteArray text = QJsonDocument(QJsonArray { value }).toJson(QJsonDocument::Compact);
    return text.mid(1, text.size() - 2).toStdString();
}

} // namespace

SavedFiles SavedFiles::read(const QString& home)
{
    SavedFiles saved;
    // Hidden is needed because the program's data lies below dot folders such as .local.
    QDirIterator it(
        home, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    // The program's settings, caches and instance lock are not a system's
    // files.
    const QStringList notSystems { home + QStringLiteral("/.config/"), home + QStringLiteral("/.cache/"),
        home + QStringLiteral("/.local/share/Quillon/quillon.lock") };
    while (it.hasNext()) {
        const QString path = it.next();
        // The added slash makes a folder match its own prefix: "/.config" is left out with its
        // contents, while "/.configs" stays.
        if (std::any_of(notSystems.begin(), notSystems.end(),
                [&](const QString& top) { return (path + QLatin1Char('/')).startsWith(top); }))
            continue;
        if (it.fileInfo().isDir())
            saved.m_folders.append(QDir(home).relativeFilePath(path));
        else
            saved.readFile(home, path);
    }
    saved.m_files.sort();
    saved.m_folders.sort();
    return saved;
}

void SavedFiles::readFile(const QString& home, const QString& path)
{
    const QString relative = QDir(home).relativeFilePath(path);
    m_files.append(relative);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // An entry under the file's root key makes an unreadable file show up in a comparison.
        m_values.insert(relative + QLatin1Char('#'), QStringLiteral("(does not open)"));
        return;
    }
    const QByteArray text = file.readAll();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    // An empty file does not parse either and is kept as an empty text.
    if (error.error != QJsonParseError::NoError)
        m_values.insert(relative + QLatin1Char('#'), QString::fromUtf8(text));
    else if (document.isArray())
        flatten(relative + QLatin1Char('#'), document.array());
    else
        flatten(relative + QLatin1Char('#'), document.object());
}

void SavedFiles::flatten(const QString& at, const QJsonValue& value)
{
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        // Without an entry of its own, an emptied object or list would vanish from the map instead
        // of showing as {} or [].
        if (object.isEmpty())
            m_values.insert(at, value);
        for (auto it = object.begin(); it != object.end(); ++it)
            flatten(at + QLatin1Char('/') + it.key(), it.value());
    } else if (value.isArray()) {
        const QJsonArray array = value.toArray();
        if (array.isEmpty())
            m_values.insert(at, value);
        for (int i = 0; i < array.size(); ++i)
            flatten(at + QLatin1Char('/') + placeOf(array.at(i), i), array.at(i));
    } else {
        m_values.insert(at, value);
    }
}

QString SavedFiles::placeOf(const QJsonValue& element, int index)
{
    // toObject() gives an empty object for numbers and texts, so they fall through to the index.
    // Two elements with the same model and id would share one key, and the later would replace the
    // earlier.
    const QJsonObject object = element.toObject();
    const QString id = object.value(QLatin1String("idString")).toString();
    if (id.isEmpty())
        return QString::number(index);
    return object.value(QLatin1String("modelname")).toString() + QLatin1Char(' ') + id;
}

QString SavedFiles::kindOf(const QString& key)
{
    static const QRegularExpression devices(QStringLiteral("/[^/#]* \\{[0-9a-fA-F-]+\\}(/|$)"));
    static const QRegularExpression numbers(QStringLiteral("[0-9]+"));
    QString kind = key;
    // Loudspeakers go first: once the digits of an id were N, the hexadecimal pattern would no
    // longer match it. "ch12#/aux/3" becomes "chN#/aux/N".
    return kind.replace(devices, QStringLiteral("/N\\1")).replace(numbers, QStringLiteral("N"));
}

std::string untouchedKeys(const SavedFiles& before, const SavedFiles& edited, const QList<NotEdited>& exempt)
{
    QList<QRegularExpression> rules;
    for (const NotEdited& rule : exempt)
        rules.append(QRegularExpression(QRegularExpression::anchoredPattern(QLatin1String(rule.pattern))));
    const auto& now = edited.values();
    std::string found;
    for (auto it = before.values().begin(); it != before.values().end(); ++it) {
        // Undefined marks a lost key, which a default of null would confuse with a saved null.
        const QJsonValue is = now.value(it.key(), QJsonValue(QJsonValue::Undefined));
        if (!is.isUndefined() && is != it.value())
            continue;
        const QString kind = SavedFiles::kindOf(it.key());
        if (std::none_of(rules.begin(), rules.end(), [&](const QRegularExpression& rule) {
                return rule.match(kind).hasMatch() || rule.match(it.key()).hasMatch();
            }))
            found += it.key().toStdString() + (is.isUndefined() ? " (lost)" : ": stays " + shown(is)) + "\n";
    }
    return found;
}

std::string changedValues(const SavedFiles& a, const SavedFiles& b, const QString& volatileKeys)
{
    // An empty pattern would match every key and hide every difference; (?!) matches nothing.
    // Unlike the exemptions above, this pattern may match anywhere in the key.
    const QRegularExpression skip(volatileKeys.isEmpty() ? QStringLiteral("(?!)") : volatileKeys);
    QSet<QString> keys;
    for (const QString& key : a.values().keys())
        keys.insert(key);
    for (const QString& key : b.values().keys())
        keys.insert(key);
    QStringList sorted = keys.values();
    sorted.sort();
    std::string found;
    for (const QString& key : sorted) {
        const QJsonValue was = a.values().value(key, QJsonValue(QJsonValue::Undefined));
        const QJsonValue is = b.values().value(key, QJsonValue(QJsonValue::Undefined));
        // The mixer's lines carry six significant figures.
        const bool near = was.isDouble() && is.isDouble() && std::abs(was.toDouble() - is.toDouble()) < 1e-6;
        // 0.1234567 and 0.1234570 count as the same, 0.12345 and 0.12346 do not. The tolerance is
        // absolute, whatever the size of the values.
        if (was != is && !near && !skip.match(key).hasMatch())
            found += key.toStdString() + ": " + shown(was) + " then " + shown(is) + "\n";
    }
    return found;
}

} // namespace QuillonAppTest
