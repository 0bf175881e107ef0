#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QJsonDocument>

QT_FORWARD_DECLARE_STRUCT(QJsonParseError)

namespace Vorp {

// QJsonDocument::fromJson for text from files and peers. Qt 5.15's parser
// leaks an object or array that a later member of the same name replaces
// (`{"a":{},"a":1}`), so a peer repeating a key could grow the program's
// memory at will, and of 17 or more members of one name it keeps the wrong
// one. Here the last member of a name wins; a text without repeated names
// gives Qt's document, and every text Qt's errors and offsets. It costs one
// pass over the text besides Qt's.
QJsonDocument parseJson(const QByteArray& text, QJsonParseError* error = nullptr);

} // namespace Vorp
