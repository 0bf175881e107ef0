#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QJsonDocument>

QT_FORWARD_DECLARE_STRUCT(QJsonParseError)

namespace Vorp {

// QJsonDocument::fromJson for text from files and peers. Qt 5.15's parser
// leaks an object or array that a later member of the same name replaces
// (`{"a":{},"a":1}`), so a peer repeating a key could grow the program's
// memory at will. Such a value is checked on its own and then blanked out
// before Qt parses the whole; the document (the last member wins) and
// whether the text parses stay Qt's.
QJsonDocument parseJson(const QByteArray& text, QJsonParseError* error = nullptr);

} // namespace Vorp
