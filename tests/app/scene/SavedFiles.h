#pragma once

#include <QtCore/QJsonValue>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <string>

namespace QuillonAppTest {

// Every value the program keeps in a home's folders, each under the place
// it lies: "<file below the home>#<JSON pointer>", e.g.
// ".local/share/Corvane/Quillon/MySystems/Round Trip/ch0#/preset/.eq.b1.gain".
// A loudspeaker in a list is named by its model and id, not its position
// ("#/Speakers/KWD312 {74572ed1-…}/gain"): moved to another group it moves
// in the list, and its values stay its own.
// A file that is not JSON is kept whole as one text value, so nothing the
// program writes goes unread; only its settings and caches are left out.
class SavedFiles
{
public:
    static SavedFiles read(const QString& home);

    const QMap<QString, QJsonValue>& values() const { return m_values; }
    QStringList files() const { return m_files; }
    // The folders below the home, sorted; the same left out.
    QStringList folders() const { return m_folders; }

    // The key with its file's and its own numbers (channel, band, array
    // position) and its loudspeaker made one, so that
    // "ch3#/auxSendsValues/1/auxSendGain1" and "ch0#/auxSendsValues/0/auxSendGain0"
    // are the same kind of value, and so are the gains of any two loudspeakers
    // ("#/Speakers/N/gain").
    static QString kindOf(const QString& key);

private:
    // An element's name in its list: the model and id of a loudspeaker, else
    // its position.
    static QString placeOf(const QJsonValue& element, int index);
    void readFile(const QString& home, const QString& path);
    void flatten(const QString& at, const QJsonValue& value);

    QMap<QString, QJsonValue> m_values;
    QStringList m_files;
    QStringList m_folders;
};

// A kind of saved value that is not the user's to edit, and why.
struct NotEdited
{
    const char* pattern; // a regular expression over kindOf(), or over the key
    const char* why;
};

// Keys of `before` that `edited` holds unchanged, or lost: no edit reached
// them. Each key counts on its own, so an edit that reaches one channel but
// not the next leaves the next one here. Keys whose kind (kindOf) matches an
// `exempt` pattern are left out. One line each.
std::string untouchedKeys(const SavedFiles& before, const SavedFiles& edited, const QList<NotEdited>& exempt);

// Where two readings of the folders differ, one line a key ("...#/gain:
// 0.5 then 0"), files that came or went among them; empty when they hold the
// same. Keys matching `volatileKeys` (a regular expression over the key) are
// not compared.
std::string changedValues(const SavedFiles& a, const SavedFiles& b, const QString& volatileKeys = QString());

} // namespace QuillonAppTest
