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
// A file that is not JSON is kept whole as one text value, so nothing the
// program writes goes unread; only its settings and caches are left out.
class SavedFiles
{
public:
    static SavedFiles read(const QString& home);

    const QMap<QString, QJsonValue>& values() const { return m_values; }
    QStringList files() const { return m_files; }

    // The key with its file's and its own numbers (channel, band, array
    // position) made one, so that "ch3#/auxSendsValues/1/auxSendGain1" and
    // "ch0#/auxSendsValues/0/auxSendGain0" are the same kind of value.
    static QString kindOf(const QString& key);

private:
    void readFile(const QString& home, const QString& path);
    void flatten(const QString& at, const QJsonValue& value);

    QMap<QString, QJsonValue> m_values;
    QStringList m_files;
};

// A kind of saved value that is not the user's to edit, and why.
struct NotEdited
{
    const char* pattern; // a regular expression over kindOf()
    const char* why;
};

// Kinds of values (kindOf) of `edited` that hold what `before` held in
// every place: no edit reached them. A kind that `before` had and `edited`
// lost counts as well. Those matching `exempt` are left out. One line each.
std::string untouchedKinds(const SavedFiles& before, const SavedFiles& edited, const QList<NotEdited>& exempt);

// Where two readings of the folders differ, one line a key ("...#/gain:
// 0.5 then 0"), files that came or went among them; empty when they hold the
// same. Keys matching `volatileKeys` (a regular expression over the key) are
// not compared.
std::string changedValues(const SavedFiles& a, const SavedFiles& b, const QString& volatileKeys = QString());

} // namespace QuillonAppTest
