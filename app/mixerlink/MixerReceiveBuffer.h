#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>

namespace Vorp {

// The bytes received from the mixer and not yet cut into lines. Carriage
// returns are dropped wherever they stand; lines are cut at "\n" with a read
// offset, so cutting a line does not move the rest.
class MixerReceiveBuffer
{
public:
    enum class Header
    {
        Incomplete,
        Complete,
        TooLong
    };

    // Takes the chunk up to the first line that grows past lineLimit bytes,
    // however the line's bytes were cut into chunks: from there on the rest
    // of the chunk, and any later one, is not taken, and the buffer is overlong.
    void append(const QByteArray& chunk, int lineLimit);
    bool overlong() const { return m_overlong; }
    // Drops the header block, everything through the first empty line. An
    // incomplete header is kept until it passes limit bytes.
    Header takeHeader(int limit);

    // The first line without its "\n"; false when no line is complete.
    bool takeLine(QByteArray& line);
    bool dropLine();
    bool startsWith(const QByteArray& prefix) const;
    bool contains(const QByteArray& text) const;
    // Without a search: a long line arriving in many reads is not scanned again at each.
    bool hasLine() const { return m_data.size() - m_read > m_lastLine; }

    // The filter of the window in which the application keeps its own state:
    // for each word in turn, the text from each of its occurrences up to the
    // next "\n" is cut out and returned; every other complete line is dropped
    // (and appended to dropped when given).
    QList<QByteArray> takeSyncLines(const QList<QByteArray>& words, QList<QByteArray>* dropped = nullptr);

    // Bytes not yet cut into lines.
    int size() const { return m_data.size() - m_read; }
    // Bytes after the last complete line: the line still arriving.
    int unfinishedLine() const { return m_lastLine; }
    void clear();

private:
    void appendTaken(const QByteArray& chunk);

    QByteArray m_data;
    int m_read = 0;
    // Bytes after the last "\n" taken.
    int m_lastLine = 0;
    bool m_overlong = false;
};

} // namespace Vorp
